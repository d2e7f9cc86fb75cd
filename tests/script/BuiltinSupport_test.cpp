/*
 * Checks the helpers that built-in methods use to read arguments from the machine's shared stack
 * and to leave results there or in registers, along with the value check, the null-text test and
 * name registration. Each test starts from the empty machine that ScriptMachineTest sets up. Paths
 * that end the process run through ruvtest::RunInChild, so the exit code and the printed message
 * can be checked while the test run goes on.
 */
#include "script/BuiltinSupport.h"

#include "script/ScriptMachineKit.h"
#include "script/asmClass.h"
#include "script/asmMethod.h"
#include "support/ChildRun.h"

namespace {

using BuiltinArgs = ScriptMachineTest;

// Four pushes give depth 4, and the pops take them back in reverse order; a pop converts the slot
// to the type asked for, so the int 7 reads as "7" and the text "12x" reads as 12.
TEST_F(BuiltinArgs, LastArgumentIsPoppedFirst) {
  PushArg(1);
  PushArg(2.5f);
  PushArg("three");
  PushArg(xqString("four"));
  EXPECT_EQ(Depth(), 4);
  EXPECT_STREQ(PopArgString(), "four");
  EXPECT_STREQ(PopArgString(), "three");
  EXPECT_FLOAT_EQ(PopArgReal(), 2.5f);
  EXPECT_EQ(PopArgInt(), 1);
  EXPECT_EQ(Depth(), 0);

  PushArg(7);
  EXPECT_STREQ(PopArgString(), "7") << "an int slot read as text";
  PushArg("12x");
  EXPECT_EQ(PopArgInt(), 12);
}

// PushArg sets the slot's type whatever it held before; PopArg copies the top into the named
// register and returns that register, so two pushes and one PopArg leave depth 1.
TEST_F(BuiltinArgs, PushForcesTheSlotTypeAndPopArgCopiesIntoARegister) {
  asmMachine::Stack[0].setas("old text");
  PushArg(5);
  EXPECT_EQ(Top().GetType(), VAR_INT) << "whatever the slot held before";
  PushArg(2.0f);
  asmVarReg* bx = PopArg(REG_BX);
  EXPECT_EQ(bx, &Reg(REG_BX));
  EXPECT_EQ(bx->GetType(), VAR_REAL);
  EXPECT_FLOAT_EQ(bx->GetReal(), 2.0f);
  EXPECT_EQ(Depth(), 1);
  SetReg(REG_CX, 3);
  EXPECT_EQ(Reg(REG_CX).GetInt(), 3);
  SetReg(REG_CX, 0.5f);
  EXPECT_EQ(Reg(REG_CX).GetType(), VAR_REAL);
}

TEST_F(BuiltinArgs, StackLimits) {
  // Filling every slot leaves StackIndex at StackSize - 1, and the push after that ends the
  // process, so it runs in a child.
  for (int i = 0; i < asmMachine::StackSize; i++) PushArg(i);
  EXPECT_EQ(asmMachine::StackIndex, 999) << "the 1000th push succeeds";
  ruvtest::ChildResult overflow = ruvtest::RunInChild([] { PushArg(1); });
  EXPECT_EQ(overflow.exitCode, 1);
  EXPECT_EQ(overflow.out, "\nstack overflow\n");
  // Empties the stack so that the pops below underflow.
  asmMachine::StackIndex = -1;

  ruvtest::ChildResult underflow = ruvtest::RunInChild([] { PopArgInt(); });
  EXPECT_EQ(underflow.exitCode, 1);
  EXPECT_EQ(underflow.out, "\nPopArg  : stack pointer < 0\n");
  ruvtest::ChildResult underflowReg = ruvtest::RunInChild([] { PopArg(REG_AX); });
  EXPECT_EQ(underflowReg.out, "\nPopArg  : stack pointer < 0\n");
}

// Value objects and register slots come back as given; a plain object ends the process with the
// label in the message.
TEST_F(BuiltinArgs, ObjectThatIsNotAValueIsRefused) {
  asmVarInt value;
  EXPECT_EQ(RequireValue(&value, "n"), &value);
  asmVarReg slot;
  EXPECT_EQ(RequireValue(&slot, "s"), &slot);
  ruvtest::ChildResult result = ruvtest::RunInChild([] {
    asmClassObj image(nullptr);
    RequireValue(&image, "picture");
  });
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "\nobject is not a value: picture\n");
}

// Only a null pointer and the exact text "null" count as no object.
TEST_F(BuiltinArgs, NullTextMeansNoObject) {
  EXPECT_FALSE(IsNotNull(nullptr));
  EXPECT_FALSE(IsNotNull("null"));
  EXPECT_TRUE(IsNotNull(""));
  EXPECT_TRUE(IsNotNull("nullx"));
}

TEST_F(BuiltinArgs, RegistrationSetsValuesAndPayloads) {
  NameTrie<asmMethod> methods;
  RegisterMethod(&methods, "get", 0);
  RegisterMethod(&methods, "getb", 4);
  EXPECT_EQ(methods.Find("get")->value, 0);
  EXPECT_EQ(methods.Find("getb")->value, 4);
  // Registering "get" leaves "ge" as an inner node holding -1, which is not a method.
  EXPECT_EQ(methods.Find("ge")->value, -1);

  NameTrie<asmClass> types;
  asmClass descriptor;
  RegisterType(&types, "int", 4, &descriptor);
  EXPECT_EQ(types.Find("int")->value, 4);
  EXPECT_EQ(types.Find("int")->payload, &descriptor);
  EXPECT_FALSE(types.Find("int")->owns) << "the table only refers to the descriptor";
  // Cleared so the table no longer points at the local descriptor when both go out of scope.
  types.Find("int")->payload = nullptr;
}

}  // namespace
