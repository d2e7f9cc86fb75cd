/*
 * Checks the three value kinds, int, real and string, on their own: how each converts to and from
 * the others, what type and text their arithmetic pushes, how division fills the ax and dx
 * registers, what sign comparisons return, and which operations end the process. Results are read
 * from the machine stack and registers that the ScriptMachineTest fixture provides, and each
 * pushed result is popped again so the next case starts from the same depth.
 */
#include "script/asmVar.h"

#include <climits>
#include <cmath>
#include <functional>
#include <string>

#include "script/ScriptMachineKit.h"
#include "support/ChildRun.h"

namespace {

using Values = ScriptMachineTest;

// An int truncates a real toward zero (-2.9 gives -2) and reads the leading digits of a text after
// its spaces ("  12abc" gives 12). Reals print with six decimals.
TEST_F(Values, ConversionsFollowEachValueKind) {
  asmVarInt i;
  asmVarReal r;
  asmVarString s;
  i.SetInt(7);
  EXPECT_STREQ(i.GetString(), "7");
  EXPECT_FLOAT_EQ(i.GetReal(), 7.0f);
  i.SetReal(-2.9f);
  EXPECT_EQ(i.GetInt(), -2);
  i.SetString("  12abc");
  EXPECT_EQ(i.GetInt(), 12);

  r.SetReal(2.5f);
  EXPECT_STREQ(r.GetString(), "2.500000");
  r.SetReal(-2.7f);
  EXPECT_EQ(r.GetInt(), -2);
  r.SetString("3.25x");
  EXPECT_FLOAT_EQ(r.GetReal(), 3.25f);
  r.SetReal(1e30f);
  EXPECT_EQ(r.GetInt(), INT_MIN) << "a real beyond the int range converts like the processor, not undefined";

  // A fresh string reads as "null" as text but as 0 as an int.
  EXPECT_STREQ(s.GetString(), "null") << "a fresh string";
  EXPECT_EQ(s.GetInt(), 0);
  s.SetInt(-7);
  EXPECT_STREQ(s.GetString(), "-7");
  s.SetReal(1.5f);
  EXPECT_STREQ(s.GetString(), "1.500000");
  s.SetString(static_cast<const char*>(nullptr));
  EXPECT_STREQ(s.GetString(), "") << "a string without text reads as the empty text";

  r.SetReal(1.9f);
  // Set converts through the receiver's own type: the real 1.9 becomes the int 1, which then
  // becomes the text "1".
  i.Set(&r);
  EXPECT_EQ(i.GetInt(), 1);
  s.Set(&i);
  EXPECT_STREQ(s.GetString(), "1");
  EXPECT_EQ(i.GetType(), VAR_INT);
  EXPECT_TRUE(i.IsInt());
  EXPECT_TRUE(s.IsString());
  EXPECT_EQ(r.GetType(), VAR_REAL);
}

// One arithmetic operation, the type and the text of what it pushes.
struct PushCase {
  const char* what;
  std::function<void()> op;
  int type;
  const char* text;
};

// Arithmetic pushes one result and never changes the receiver. Plain methods put the receiver on
// the left, and the R forms put the argument on the left. The result type depends on both
// operands, as the table shows: SubR by a real gives a real, but MulR by a real stays an int.
TEST_F(Values, ArithmeticPushesResultOfTheRightType) {
  asmVarInt i7;
  i7.SetInt(7);
  asmVarInt big;
  big.SetInt(INT_MAX);
  asmVarReal r;
  r.SetReal(2.5f);
  asmVarString ab;
  ab.SetString("ab");
  xqString five("5");
  xqString x("x");
  // Worked values: in Add(2.9) the 2.9 is truncated first, so 7 + 2 = 9. In Mul(2.5) the product
  // 17.5 is truncated to 17. SubR(10) gives 10 - 7 = 3. On the real 2.5, SubR(10) gives 7.5.
  // INT_MAX + 1 wraps to INT_MIN.
  const PushCase cases[] = {
      {"int + real truncates the real first", [&] { i7.Add(2.9f); }, VAR_INT, "9"},
      {"real + int (reversed) is a real", [&] { i7.AddR(2.9f); }, VAR_REAL, "9.900000"},
      {"int + text reads the text as int", [&] { i7.Add(five); }, VAR_INT, "12"},
      {"text + int joins", [&] { i7.AddR(x); }, VAR_STRING, "x7"},
      {"int - real", [&] { i7.Sub(2.9f); }, VAR_INT, "5"},
      {"int - int reversed", [&] { i7.SubR(10); }, VAR_INT, "3"},
      {"real - int reversed", [&] { i7.SubR(0.5f); }, VAR_REAL, "-6.500000"},
      {"int * real truncates the product", [&] { i7.Mul(2.5f); }, VAR_INT, "17"},
      {"real * int reversed stays int", [&] { i7.MulR(2.5f); }, VAR_INT, "17"},
      {"int * other value", [&] { i7.Mul(&r); }, VAR_INT, "14"},
      {"int overflow wraps", [&] { big.Add(1); }, VAR_INT, "-2147483648"},
      {"int * huge real converts without trap", [&] { i7.Mul(1e30f); }, VAR_INT, "-2147483648"},
      {"real + other value", [&] { r.Add(&i7); }, VAR_REAL, "9.500000"},
      {"real + text", [&] { r.Add(five); }, VAR_REAL, "7.500000"},
      {"text + real joins", [&] { r.AddR(x); }, VAR_STRING, "x2.500000"},
      {"int - real reversed on a real", [&] { r.SubR(10); }, VAR_REAL, "7.500000"},
      {"string + int", [&] { ab.Add(5); }, VAR_STRING, "ab5"},
      {"int + string", [&] { ab.AddR(5); }, VAR_STRING, "5ab"},
      {"string + real", [&] { ab.Add(0.5f); }, VAR_STRING, "ab0.500000"},
      {"string + other value", [&] { ab.Add(&i7); }, VAR_STRING, "ab7"},
      {"text + string", [&] { ab.AddR(x); }, VAR_STRING, "xab"},
  };
  for (const PushCase& c : cases) {
    int before = Depth();
    c.op();
    // This is an ASSERT so that a case that pushed nothing ends the test before the pop below
    // removes an entry the case did not push.
    ASSERT_EQ(Depth(), before + 1) << c.what;
    EXPECT_EQ(Top().GetType(), c.type) << c.what;
    EXPECT_EQ(TopText(), c.text) << c.what;
    asmMachine::StackIndex--;
  }
  EXPECT_EQ(i7.GetInt(), 7) << "arithmetic never changes the receiver";
}

// Division pushes nothing; it writes the registers. DivR(2) computes 2 / 7 = 0 into ax. dx was set
// to 99 beforehand to show that it is left alone.
TEST_F(Values, DivisionFillsAxAndDx) {
  asmVarInt i;
  i.SetInt(7);
  Reg(REG_DX).setas(99);
  i.DivR(2);
  EXPECT_EQ(Reg(REG_AX).GetInt(), 0);
  EXPECT_EQ(Reg(REG_DX).GetInt(), 99) << "DivR by an int leaves dx alone";
  i.Div(2);
  EXPECT_EQ(Reg(REG_AX).GetInt(), 3);
  EXPECT_EQ(Reg(REG_DX).GetInt(), 1);
  // The quotient truncates toward zero: 7 / -2 gives -3 and remainder 1.
  i.Div(-2);
  EXPECT_EQ(Reg(REG_AX).GetInt(), -3);
  EXPECT_EQ(Reg(REG_DX).GetInt(), 1) << "the remainder has the sign of the dividend";
  // An int divided by the real 2.0 still gives the int 3. DivR(14.0) gives the real 14 / 7 = 2.0.
  i.Div(2.0f);
  EXPECT_EQ(Reg(REG_AX).GetType(), VAR_INT);
  EXPECT_EQ(Reg(REG_AX).GetInt(), 3);
  i.DivR(14.0f);
  EXPECT_EQ(Reg(REG_AX).GetType(), VAR_REAL);
  EXPECT_FLOAT_EQ(Reg(REG_AX).GetReal(), 2.0f);

  asmVarReal r;
  r.SetReal(7.0f);
  // A real receiver gives a real quotient: 7 / 2 = 3.5, and DivR(14) gives 14 / 7 = 2.
  r.Div(2);
  EXPECT_EQ(Reg(REG_AX).GetType(), VAR_REAL);
  EXPECT_FLOAT_EQ(Reg(REG_AX).GetReal(), 3.5f);
  r.DivR(14);
  EXPECT_FLOAT_EQ(Reg(REG_AX).GetReal(), 2.0f);

  // INT_MIN / -1 overflows an int. The expected result is INT_MIN with remainder 0, and the
  // process must not stop.
  asmVarInt smallest;
  smallest.SetInt(INT_MIN);
  smallest.Div(-1);
  EXPECT_EQ(Reg(REG_AX).GetInt(), INT_MIN) << "no trap";
  EXPECT_EQ(Reg(REG_DX).GetInt(), 0);
  asmVarInt minusOne;
  minusOne.SetInt(-1);
  // The reversed form divides INT_MIN by the receiver -1, with the same result.
  minusOne.DivR(INT_MIN);
  EXPECT_EQ(Reg(REG_AX).GetInt(), INT_MIN);
  EXPECT_EQ(Depth(), 0) << "divisions push nothing";
}

// Cmp is checked only for its sign. Ints compare with reals without truncation: 1 is above 0.5 and
// below 1.5.
TEST_F(Values, ComparisonsGiveTheSign) {
  asmVarInt smallest;
  smallest.SetInt(INT_MIN);
  asmVarInt largest;
  largest.SetInt(INT_MAX);
  asmVarInt one;
  one.SetInt(1);
  EXPECT_LT(smallest.Cmp(1), 0) << "a wrapped difference would be positive";
  EXPECT_GT(largest.Cmp(-1), 0);
  EXPECT_LT(smallest.Cmp(&largest), 0);
  EXPECT_EQ(one.Cmp("1"), 0);
  EXPECT_GT(one.Cmp(0.5f), 0);
  EXPECT_LT(one.Cmp(1.5f), 0);

  asmVarReal r;
  r.SetReal(3.5f);
  // A real receiver parses a text argument as a number, so 3.5 is below 10 even though the text
  // "3.5" sorts after "10".
  EXPECT_EQ(r.Cmp("3.5"), 0) << "numeric, not textual";
  EXPECT_LT(r.Cmp("10"), 0);
  EXPECT_GT(r.Cmp(3), 0);
  EXPECT_GT(r.Cmp(&one), 0);

  // A string receiver compares against the argument printed as text: 3.5 prints as "3.500000" and
  // 12 as "12".
  asmVarString s;
  s.SetString("3.500000");
  EXPECT_EQ(s.Cmp(3.5f), 0) << "against the printed real";
  s.SetString("abc");
  EXPECT_LT(s.Cmp("abd"), 0);
  EXPECT_EQ(s.Cmp("abc"), 0);
  s.SetString("12");
  EXPECT_EQ(s.Cmp(12), 0);
  EXPECT_GT(s.Cmp(&one), 0) << "texts compare as texts: 12 after 1";
}

// Strings refuse Sub and Mul, and ints and reals refuse a text operand for Sub and DivR. A zero
// divisor is fatal whether it is an int, a real or the text "0". In the reversed forms the fresh
// receiver, which holds 0, is the divisor.
TEST_F(Values, ForbiddenOperationsAndDivisionByZeroEndTheProcess) {
  struct FatalCase {
    const char* what;
    std::function<void()> op;
    const char* out;
  };
  const FatalCase cases[] = {
      {"string Sub", [] { asmVarString s; s.Sub(1); }, "\nforbidden instruction Sub\n"},
      {"string Mul", [] { asmVarString s; s.Mul(2.0f); }, "\nforbidden instruction Mul\n"},
      {"int Sub text", [] { asmVarInt i; i.Sub(xqString("1")); }, "\nforbidden instruction Sub\n"},
      {"real DivR text", [] { asmVarReal r; r.DivR(xqString("1")); }, "\nforbidden instruction DivR\n"},
      {"Save", [] { asmVarInt i; i.Save(); }, "\nforbidden instruction Save\n"},
      {"int by 0", [] { asmVarInt i; i.Div(0); }, "\ndivision by 0\n"},
      {"int by other 0", [] { asmVarInt i; asmVarString z; z.SetString("0"); i.Div(&z); }, "\ndivision by 0\n"},
      {"int by real 0", [] { asmVarInt i; i.Div(0.0f); }, "\ndivision by 0\n"},
      {"reversed by an int 0", [] { asmVarInt i; i.DivR(5); }, "\ndivision by 0\n"},
      {"real by 0", [] { asmVarReal r; r.Div(0); }, "\ndivision by 0\n"},
      {"reversed by a real 0", [] { asmVarReal r; r.DivR(1.0f); }, "\ndivision by 0\n"},
  };
  // Each case runs in a child because the call ends the process.
  for (const FatalCase& c : cases) {
    ruvtest::ChildResult result = ruvtest::RunInChild(c.op);
    EXPECT_EQ(result.exitCode, 1) << c.what;
    EXPECT_EQ(result.out, c.out) << c.what;
  }
}

}  // namespace
