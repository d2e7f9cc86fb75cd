/*
 * Checks asmVarReg, a register slot that keeps an int, a real and a string value and makes one of
 * them active. The first typed setter chooses the active type, setas switches it, and the plain
 * setters and Set convert into whatever type is active. Arithmetic, division and comparison go to
 * the active value, and any use before a type is chosen ends the process with a message.
 */
#include "script/asmVarReg.h"

#include <functional>

#include "script/ScriptMachineKit.h"
#include "support/ChildRun.h"

namespace {

using Slots = ScriptMachineTest;

// After 2.5 makes the slot a real, SetInt(3) is stored as the real 3.0 and prints "3.000000".
// Set(&slot) on the string slot gives "4" because the source is now an int.
TEST_F(Slots, FirstTypedAssignmentChoosesTheTypeLaterOnesConvert) {
  asmVarReg slot;
  EXPECT_EQ(slot.Active(), nullptr);
  slot.SetReal(2.5f);
  EXPECT_EQ(slot.GetType(), VAR_REAL);
  slot.SetInt(3);
  EXPECT_EQ(slot.GetType(), VAR_REAL) << "the plain setters convert into the current type";
  EXPECT_STREQ(slot.GetString(), "3.000000");
  slot.setas(4);
  EXPECT_EQ(slot.GetType(), VAR_INT) << "setas forces the type";

  asmVarReg text;
  asmVarString source;
  source.SetString("hello");
  text.Set(&source);
  EXPECT_EQ(text.GetType(), VAR_STRING);
  EXPECT_STREQ(text.GetString(), "hello");
  text.Set(&slot);
  EXPECT_STREQ(text.GetString(), "4") << "a typed slot converts into its own type";

  asmVarReg copy;
  copy.setas(&slot);
  EXPECT_EQ(copy.GetType(), VAR_INT);
  EXPECT_EQ(copy.GetInt(), 4);
  copy.Clear();
  EXPECT_EQ(copy.Active(), nullptr);
}

// Switching the active value with UseString or UseInt keeps what the other values hold: the int 5
// survives setas("abc"). A string that was never set reads "null".
TEST_F(Slots, InactiveValuesKeepTheirContents) {
  asmVarReg slot;
  slot.setas(5);
  slot.UseString();
  EXPECT_STREQ(slot.GetString(), "null");
  slot.UseInt();
  EXPECT_EQ(slot.GetInt(), 5);
  slot.setas("abc");
  slot.UseInt();
  EXPECT_EQ(slot.GetInt(), 5);
  slot.UseString();
  EXPECT_STREQ(slot.GetString(), "abc");
}

// Add on a string slot pushes the joined text. Div on the int 7 by 2 puts the quotient 3 in ax and
// the remainder 1 in dx.
TEST_F(Slots, OperationsForwardToTheActiveValue) {
  asmVarReg slot;
  slot.setas("x");
  slot.Add(1);
  EXPECT_EQ(TopText(), "x1");
  slot.setas(7);
  slot.Div(2);
  EXPECT_EQ(Reg(REG_AX).GetInt(), 3);
  EXPECT_EQ(Reg(REG_DX).GetInt(), 1);
  EXPECT_GT(slot.Cmp(6), 0);

  asmVarReg named(nullptr, "v");
  EXPECT_STREQ(named.GetName(), "v");
  named.setas(1.5f);
  EXPECT_STREQ(named.Active()->GetName(), "v") << "the values carry the slot's name";
}

// Reads, comparisons, arithmetic and calls on a slot without a type are fatal. Div on a string
// slot, a text operand for Mul, and Load stay forbidden even once a type is set.
TEST_F(Slots, SlotWithoutTypeCannotBeUsed) {
  struct FatalCase {
    const char* what;
    std::function<void()> op;
    const char* out;
  };
  const FatalCase cases[] = {
      {"read", [] { asmVarReg s; s.GetInt(); }, "\ncan't get var from register!"},
      {"type", [] { asmVarReg s; s.GetType(); }, "\nunknown register type\n"},
      {"compare", [] { asmVarReg s; s.Cmp(1); }, "\nunknown register type\n"},
      {"add", [] { asmVarReg s; s.Add(1); }, "\ncan't set var to register!"},
      {"call", [] { asmVarReg s; s.CallMethod("get"); }, "\nunknown value of register!"},
      {"copy from a slot without type", [] { asmVarReg a, b; a.setas(&b); }, "\nunknown register type\n"},
      {"string slot Div", [] { asmVarReg s; s.setas("a"); s.Div(2); }, "\nforbidden instruction Div\n"},
      {"text argument of Mul even with a type", [] { asmVarReg s; s.setas(2); s.Mul(xqString("3")); },
       "\nforbidden instruction Mul\n"},
      {"Load", [] { asmVarReg s; s.setas(2); s.Load(); }, "\nforbidden instruction Load\n"},
  };
  // Each case runs in a child because the call ends the process.
  for (const FatalCase& c : cases) {
    ruvtest::ChildResult result = ruvtest::RunInChild(c.op);
    EXPECT_EQ(result.exitCode, 1) << c.what;
    EXPECT_EQ(result.out, c.out) << c.what;
  }
}

}  // namespace
