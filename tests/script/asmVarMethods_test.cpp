// Built-in methods of "int", "real" and "string", called by name as scripts call them.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "foundation/TextHelpers.h"
#include "script/BuiltinSupport.h"
#include "script/ScriptMachineKit.h"
#include "script/asmInterpreter.h"
#include "support/ChildRun.h"

namespace {

// A pushed argument: an int, a real or a text.
struct Arg {
  // These implicit constructors let a brace list such as {3, 4} or {path, 5} mix ints, doubles and
  // texts. A double is narrowed to float, so 4.25 and 1.5 stay exact.
  Arg(int v) : kind(VAR_INT), i(v) {}
  Arg(double v) : kind(VAR_REAL), r(static_cast<float>(v)) {}
  Arg(const char* v) : kind(VAR_STRING), s(v) {}
  // kind picks which of the three fields CallOn pushes; the other two keep their defaults.
  int kind;
  int i = 0;
  float r = 0;
  const char* s = nullptr;
};

// The methods are reached through CallMethod by name, the same route a script takes, with their
// arguments placed on the machine stack first.
class ValueMethods : public ScriptMachineTest {
 protected:
  // Pushes the arguments in script order, calls method on value; returns the text of what
  // it pushed ("" when nothing) and checks that it popped all arguments.
  std::string CallOn(asmVar& value, const char* method, std::vector<Arg> args = {}) {
    // The depth before the pushes lets the code detect one pushed result and pop it, and then
    // check that the method consumed exactly its own arguments.
    int before = asmMachine::StackIndex;
    // Arguments go on in list order, so the last one ends on top.
    for (const Arg& a : args) {
      if (a.kind == VAR_INT) PushArg(a.i);
      if (a.kind == VAR_REAL) PushArg(a.r);
      if (a.kind == VAR_STRING) PushArg(a.s);
    }
    value.CallMethod(method);
    std::string pushed;
    // Methods such as "set" push nothing. pushed then stays "" and lastType keeps its earlier
    // value, so lastType is checked only right after a call that pushes.
    if (asmMachine::StackIndex > before) {
      lastType = Top().GetType();
      pushed = Top().GetString();
      // Popping the result first is what lets the check below compare the depth with the arguments
      // alone.
      asmMachine::StackIndex--;
    }
    // Fails when a method leaves an argument behind or pops too many. The method name is added to
    // the failure message.
    EXPECT_EQ(asmMachine::StackIndex, before) << method;
    return pushed;
  }

  // The pid keeps parallel runs apart. Removing any leftover file means each "load" starts with
  // the file missing, which the default-value checks rely on.
  std::string TempPath(const char* name) {
    std::string path = "/tmp/ruv-values-" + std::to_string(getpid()) + "-" + name;
    std::remove(path.c_str());
    return path;
  }

  // The buffer is freed with delete[]. A failed read becomes "<missing>", so a file that was never
  // written shows up as a mismatch.
  static std::string FileText(const std::string& path) {
    char* data = ReadWholeFile(path.c_str());
    std::string text = data != nullptr ? data : "<missing>";
    delete[] data;
    return text;
  }

  // Starts as VAR_NONE until some call pushes a result.
  int lastType = VAR_NONE;
};

// pushed is the expected text of the result, and "" means the method pushes nothing.
struct MethodCase {
  const char* value;  // the receiver's initial value, as text
  const char* method;
  std::vector<Arg> args;
  const char* pushed;
};

TEST_F(ValueMethods, IntMethods) {
  // Worked values from the table: abs of INT_MIN gives INT_MIN back, because the negation wraps.
  // sqrt of 10 truncates to 3, and sqrt of -4 gives 0. length ignores the receiver: sqrt(3*3 +
  // 4*4) is 5. pow with -1 gives 1. rand of 1 gives 0. to_r prints six decimals.
  const MethodCase cases[] = {
      {"7", "get", {}, "7"},
      {"7", "to_i", {}, "7"},
      {"-7", "abs", {}, "7"},
      {"-2147483648", "abs", {}, "-2147483648"},
      {"10", "sqrt", {}, "3"},
      {"-4", "sqrt", {}, "0"},
      {"0", "length", {3, 4}, "5"},
      {"-9", "sgn", {}, "-1"},
      {"0", "sgn", {}, "0"},
      {"2", "pow", {10}, "1024"},
      {"2", "pow", {-1}, "1"},
      {"3", "pow", {2147483647}, "-1431655765"},  // wrapped, and no loop of 2^31 steps
      {"1", "rand", {}, "0"},
      {"5", "to_r", {}, "5.000000"},
      {"5", "to_s", {}, "5"},
      {"5", "set", {9}, ""},
  };
  // Each case gets a fresh receiver, so a "set" in one case cannot affect the next.
  for (const MethodCase& c : cases) {
    asmVarInt value(asmVarInt::ClassDescriptor, "i");
    value.SetString(c.value);
    EXPECT_EQ(CallOn(value, c.method, c.args), c.pushed) << c.value << " " << c.method;
  }
  // The table compares text only. Here the effect of "set", which pushes nothing, is read back
  // with GetInt, and the types pushed by to_r and to_s are read through lastType.
  asmVarInt value(asmVarInt::ClassDescriptor, "i");
  CallOn(value, "set", {9});
  EXPECT_EQ(value.GetInt(), 9);
  CallOn(value, "to_r");
  EXPECT_EQ(lastType, VAR_REAL);
  CallOn(value, "to_s");
  EXPECT_EQ(lastType, VAR_STRING);
}

// The trig methods take degrees: sin 30 and cos 60 give 0.5, and tg and ctg of 45 give 1. radsin
// takes radians and is compared with std::sin. getpi, gete, powf and length ignore the receiver.
TEST_F(ValueMethods, RealMethods) {
  struct RealCase {
    float value;
    const char* method;
    std::vector<Arg> args;
    float pushed;
  };
  // Worked values: pow raises the receiver, 2 to the 3rd gives 8. powf uses both arguments, 2 to
  // the 5th gives 32. asin of 1 gives pi/2 in radians. log of 1 gives 0.
  const RealCase cases[] = {
      {45, "ctg", {}, 1.0f},      {30, "sin", {}, 0.5f},       {60, "cos", {}, 0.5f},
      {45, "tg", {}, 1.0f},       {0, "getpi", {}, 3.1415927f}, {0, "gete", {}, 2.7182817f},
      {-2.5f, "abs", {}, 2.5f},   {9, "sqrt", {}, 3.0f},      {2, "pow", {3.0}, 8.0f},
      {0, "powf", {2.0, 5.0}, 32.0f}, {0, "length", {3.0, 4.0}, 5.0f}, {1, "asin", {}, 1.5707964f},
      {0.5f, "radsin", {}, std::sin(0.5f)}, {1, "log", {}, 0.0f},   {1.5f, "to_r", {}, 1.5f},
  };
  for (const RealCase& c : cases) {
    asmVarReal value(asmVarReal::ClassDescriptor, "r");
    value.SetReal(c.value);
    std::string pushed = CallOn(value, c.method, c.args);
    // Every method in this table, including getpi and length, pushes a real.
    EXPECT_EQ(lastType, VAR_REAL) << c.method;
    // The pushed text has six decimals and is parsed back, so the check allows a 1e-5 difference.
    EXPECT_NEAR(std::atof(pushed.c_str()), c.pushed, 1e-5) << c.method;
  }
  // to_i truncates toward zero: -2.7 gives -2, not -3. to_s prints the real with six decimals.
  asmVarReal value(asmVarReal::ClassDescriptor, "r");
  value.SetReal(-2.7f);
  EXPECT_EQ(CallOn(value, "to_i"), "-2");
  EXPECT_EQ(lastType, VAR_INT);
  EXPECT_EQ(CallOn(value, "sgn"), "-1");
  EXPECT_EQ(CallOn(value, "to_s"), "-2.700000");
  CallOn(value, "set", {4.25});
  EXPECT_FLOAT_EQ(value.GetReal(), 4.25f);
}

TEST_F(ValueMethods, StringMethods) {
  // getb(start, count) copies count bytes from start and stops at the end: {4, 10} gives "ef". A
  // negative start, a start at the length or a count of 0 give "". gete(skip, count) counts from
  // the end instead: {1, 2} leaves out the last byte and gives "de".
  const MethodCase cases[] = {
      {"abcdef", "getb", {2, 3}, "cde"},
      {"abcdef", "getb", {4, 10}, "ef"},
      {"abcdef", "getb", {-2, 4}, ""},
      {"abcdef", "getb", {6, 1}, ""},
      {"abcdef", "getb", {1, 0}, ""},
      {"abcdef", "gete", {0, 2}, "ef"},
      {"abcdef", "gete", {1, 2}, "de"},
      {"abcdef", "gete", {-3, 2}, ""},
      {"abcdef", "gete", {9, 2}, ""},
      {"abcdef", "length", {}, "6"},
      {"abcabc", "find", {"c"}, "2"},
      {"abcabc", "find", {"x"}, "-1"},
      {"abcabc", "findfrom", {1, "a"}, "3"},
      {"abcabc", "findfrom", {-5, "a"}, "-1"},
      {"abcabc", "findfrom", {6, "a"}, "-1"},
      {"abcabc", "rfind", {"b"}, "4"},
      {"abcabc", "contains", {"ca"}, "1"},
      {"abcabc", "contains", {"cb"}, "0"},
      {"aB1", "to_u", {}, "AB1"},
      {"aB1", "to_l", {}, "ab1"},
      {"abc", "getbyte", {1}, "98"},
      {"abc", "getbyte", {3}, "-1"},
      {"abc", "getbyte", {-1}, "-1"},
      {"\xe9", "getbyte", {0}, "-23"},
      {"abc", "cmpalph", {"abd"}, "-1"},
      {"ab", "cmpalph", {"abc"}, "1"},
      {" 42x", "to_i", {}, "42"},
      {"2.5", "to_r", {}, "2.500000"},
      {"txt", "to_s", {}, "txt"},
      {"txt", "sub", {7}, ""},
  };
  // find, rfind and findfrom give zero-based positions, or -1 when nothing is found. findfrom {1,
  // "a"} starts at position 1 and finds 3. getbyte reads signed bytes: 0xe9 is 233, which reads as
  // 233 - 256 = -23, and an index outside the text gives -1. to_i skips the leading space and
  // stops at 'x'.
  for (const MethodCase& c : cases) {
    asmVarString value(asmVarString::ClassDescriptor, "s");
    value.SetString(c.value);
    EXPECT_EQ(CallOn(value, c.method, c.args), c.pushed) << c.value << " " << c.method;
    // to_u pushes an upper-case copy. The receiver's own text must stay as it was set.
    if (std::string(c.method) == "to_u") {
      EXPECT_STREQ(value.GetString(), c.value) << "the value is unchanged";
    }
  }
}

// clear trims spaces, tabs and newlines at both ends and keeps the space inside. change works in
// one pass without rescanning, so "aaaa" becomes "aa", not "a".
TEST_F(ValueMethods, StringMethodsThatEditTheValue) {
  asmVarString value(asmVarString::ClassDescriptor, "s");
  value.SetString(" \t a b \n");
  CallOn(value, "clear");
  EXPECT_STREQ(value.GetString(), "a b");
  value.SetString("aaaa");
  CallOn(value, "change", {"aa", "a"});
  EXPECT_STREQ(value.GetString(), "aa");
  value.SetString("abc");
  // Only the low byte of 0x158 is stored: 0x58, which is 'X'.
  CallOn(value, "setbyte", {1, 0x158});
  EXPECT_STREQ(value.GetString(), "aXc") << "the low byte of the code";
  CallOn(value, "setbyte", {3, 'Z'});
  CallOn(value, "setbyte", {-1, 'Z'});
  EXPECT_STREQ(value.GetString(), "aXc") << "positions outside the text change nothing";
  CallOn(value, "set", {"new"});
  EXPECT_STREQ(value.GetString(), "new");
}

// isptr pushes 1 when the text names a global object of the interpreter and 0 otherwise. An
// unknown name does not end the process.
TEST_F(ValueMethods, IsptrAsksWithoutEndingTheGame) {
  asmInterpreter interpreter;
  asmVarInt* known = new asmVarInt(asmVarInt::ClassDescriptor, "known");
  interpreter.globalObjects->Add("known")->payload = known;
  asmVarString value(asmVarString::ClassDescriptor, "s");
  value.SetString("known");
  EXPECT_EQ(CallOn(value, "isptr"), "1");
  value.SetString("unknown");
  EXPECT_EQ(CallOn(value, "isptr"), "0");
}

// load(path, default) on a missing file sets the default and also writes it to the file. save
// writes the value's text, and load reads it back exactly, including INT_MIN, a real with six
// decimals, and a text with newlines.
TEST_F(ValueMethods, ValueFiles) {
  std::string intPath = TempPath("int");
  asmVarInt i(asmVarInt::ClassDescriptor, "i");
  CallOn(i, "load", {intPath.c_str(), 5});
  EXPECT_EQ(i.GetInt(), 5) << "a missing file gets the default";
  EXPECT_EQ(FileText(intPath), "5") << "which is also written";
  // Written as -2147483647 - 1 because 2147483648 does not fit an int literal, so negating it
  // would not give an int.
  i.SetInt(-2147483647 - 1);
  CallOn(i, "save", {intPath.c_str()});
  EXPECT_EQ(FileText(intPath), "-2147483648") << "numbers are written whole";
  i.SetInt(0);
  CallOn(i, "load", {intPath.c_str(), 5});
  EXPECT_EQ(i.GetInt(), -2147483647 - 1);
  // Overwrites the file with text that holds no number, to check that load then keeps the current
  // value.
  FILE* junk = std::fopen(intPath.c_str(), "w");
  std::fputs("junk", junk);
  std::fclose(junk);
  i.SetInt(7);
  CallOn(i, "load", {intPath.c_str(), 5});
  EXPECT_EQ(i.GetInt(), 7) << "a file without a number leaves the value as it was";

  std::string realPath = TempPath("real");
  asmVarReal r(asmVarReal::ClassDescriptor, "r");
  r.SetReal(-12345.5f);
  CallOn(r, "save", {realPath.c_str()});
  EXPECT_EQ(FileText(realPath), "-12345.500000");
  r.SetReal(0);
  CallOn(r, "load", {realPath.c_str(), 1.0});
  EXPECT_FLOAT_EQ(r.GetReal(), -12345.5f);

  std::string textPath = TempPath("text");
  asmVarString s(asmVarString::ClassDescriptor, "s");
  CallOn(s, "load", {textPath.c_str(), "first run"});
  EXPECT_STREQ(s.GetString(), "first run");
  EXPECT_EQ(FileText(textPath), "first run");
  s.SetString("two\nlines\n");
  CallOn(s, "save", {textPath.c_str()});
  s.SetString("");
  CallOn(s, "load", {textPath.c_str(), "x"});
  EXPECT_STREQ(s.GetString(), "two\nlines\n");
  // Removes the three files so nothing is left in /tmp.
  std::remove(intPath.c_str());
  std::remove(realPath.c_str());
  std::remove(textPath.c_str());
}

// GiveClasses supplies the slot's descriptors, so a call by name goes to the methods of whichever
// type setas made active: sin for the real and length for the string.
TEST_F(ValueMethods, DefSlotAnswersTheMethodsOfItsCurrentValue) {
  asmVarReg def(nullptr, "d");
  GiveClasses(def);
  def.setas(30.0f);
  EXPECT_NEAR(std::atof(CallOn(def, "sin").c_str()), 0.5, 1e-6);
  def.setas("abc");
  EXPECT_EQ(CallOn(def, "length"), "3");
}

// Each value's print writes a newline, then its type, name and value. The real prints as "2.5",
// not in six-decimal form.
TEST_F(ValueMethods, PrintAndFatalMethods) {
  ruvtest::ChildResult printed = ruvtest::RunInChild([] {
    asmVarInt i(asmVarInt::ClassDescriptor, "count");
    i.SetInt(3);
    i.CallMethod("print");
    asmVarReal r(asmVarReal::ClassDescriptor, "speed");
    r.SetReal(2.5f);
    r.CallMethod("print");
    asmVarString s(asmVarString::ClassDescriptor, "title");
    s.SetString("hi");
    s.CallMethod("print");
  });
  EXPECT_EQ(printed.out, "\nint count: 3\n\nreal speed: 2.5\n\nstring title: hi\n");

  struct FatalCase {
    const char* what;
    std::function<void()> op;
    const char* out;
  };
  // rand of 0 is fatal. CallBuiltIn with an index outside a kind's table (13 for int, 26 for real,
  // -1 for string) reports that index, and a slot with no active value cannot take calls.
  const FatalCase cases[] = {
      {"rand of 0", [] { asmVarInt i(asmVarInt::ClassDescriptor, "i"); i.CallMethod("rand"); },
       "\nasmVarInt->rand(i) error i = 0\n"},
      {"unknown int", [] { asmVarInt i; i.CallBuiltIn(13); }, "\nunknown int built in method 13\n"},
      {"unknown real", [] { asmVarReal r; r.CallBuiltIn(26); }, "\nunknown real built in method 26\n"},
      {"unknown string", [] { asmVarString s; s.CallBuiltIn(-1); }, "\nunknown string built in method -1\n"},
      {"def without value", [] { asmVarReg d; d.CallMethod("sin"); }, "\nunknown value of register!"},
  };
  // Each case ends the process, so it runs in a child, and both the exit code and the exact output
  // are checked.
  for (const FatalCase& c : cases) {
    ruvtest::ChildResult result = ruvtest::RunInChild(c.op);
    EXPECT_EQ(result.exitCode, 1) << c.what;
    EXPECT_EQ(result.out, c.out) << c.what;
  }
}

}  // namespace
