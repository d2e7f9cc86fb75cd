// Value operations of the script values. Int arithmetic wraps like the processor's 32-bit
// arithmetic; conversions from real to int truncate toward zero.
#include "script/asmVar.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/TextHelpers.h"
#include "foundation/ValueFiles.h"
#include "script/BuiltinSupport.h"
#include "script/ScriptError.h"
#include "script/ValueMath.h"
#include "script/asmMachine.h"

namespace {

// The rule of real comparisons: 0 when equal, -1 when the argument is greater, else 1.
int CompareReal(float v, float x) {
  // Equal values give 0 before any ordering test. A NaN on either side fails both tests and gives
  // 1. Example: CompareReal(2, 3) sees 3 > 2 and gives -1.
  if (v == x) return 0;
  return x > v ? -1 : 1;
}

// Null text reads as empty, so the strcmp, join and parse calls below always get a real string.
const char* TextOf(const char* s) { return s != nullptr ? s : ""; }
const char* TextOf(const xqString& s) { return s.GetText() != nullptr ? s.GetText() : ""; }

// Every division entry checks its divisor here before dividing. The fatal message ends the
// process, just as ForbiddenInstruction relies on it doing.
void CheckDivisor(bool zero) {
  if (zero) FatalMessage("\ndivision by 0\n");
}

// Quotient and remainder of the processor's signed division; the smallest int divided by
// -1 gives itself with remainder 0 instead of a trap.
void DivideInts(int dividend, int divisor, int& quotient, int& remainder) {
  // Divisor -1 is handled apart because INT_MIN / -1 overflows in C++. Negating with wrapping
  // gives 0 - INT_MIN = INT_MIN with remainder 0.
  if (divisor == -1) {
    quotient = WrapSub(0, dividend);
    remainder = 0;
    return;
  }
  // C++ division truncates toward zero, and the remainder takes the dividend's sign: -7 / 2 gives
  // quotient -3, remainder -1.
  quotient = dividend / divisor;
  remainder = dividend % divisor;
}

// Scratch text for joined strings; PushArg copies it at once.
xqString& JoinArea() {
  // One buffer shared by every join: a later join overwrites an earlier one, so each result must
  // be pushed before the next join starts.
  static xqString area;
  return area;
}

// Left is copied before right is appended, so either argument may be one of the static print
// buffers below.
void PushJoined(const char* left, const char* right) {
  xqString& area = JoinArea();
  area.Set(left);
  area.Append(right);
  PushArg(area);
}

// Returns a static buffer that the next PrintInt overwrites. Callers copy it or use it at once,
// through Set, strcmp or a join.
const char* PrintInt(int v) {
  static char buffer[kIntTextSize + 1];
  FormatInt(buffer, v);
  return buffer;
}

// %f always prints six decimals, so 1.5 gives "1.500000". Even the largest float fits in the 64
// bytes.
const char* PrintReal(float x) {
  static char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(x));
  return buffer;
}

}  // namespace

// --- asmVar: every operation forbidden unless a value class implements it ---

asmVar::asmVar(asmClass* cls, const char* name) : asmClassObj(cls), type(VAR_NONE) {
  // Marks the object as a value, so asmVar::Of accepts it. The type stays VAR_NONE until a
  // subclass constructor sets it.
  isValue = true;
  SetName(name);
}

asmVar::~asmVar() = default;

void asmVar::ForbiddenInstruction(const char* operation) {
  // Does not return. The Get and Cmp stubs below have no return statement and depend on that.
  FatalMessage("\nforbidden instruction %s\n", operation);
}

void asmVar::SetClass(asmClass* descriptor) { ReplaceClass(descriptor); }
int asmVar::GetType() { return type; }
// Each stub names its operation in the fatal message. A value class overrides only what it
// supports, so asmVarString, for example, still lands here for Sub, Mul and Div, and no shown
// class overrides Save or Load.
void asmVar::Set(asmVar*) { ForbiddenInstruction("Set"); }
int asmVar::GetInt() { ForbiddenInstruction("GetInt"); }
const char* asmVar::GetString() { ForbiddenInstruction("GetString"); }
float asmVar::GetReal() { ForbiddenInstruction("GetReal"); }
void asmVar::SetInt(int) { ForbiddenInstruction("SetInt"); }
void asmVar::SetReal(float) { ForbiddenInstruction("SetReal"); }
void asmVar::SetString(const xqString&) { ForbiddenInstruction("SetString"); }
void asmVar::SetString(const char*) { ForbiddenInstruction("SetString"); }
void asmVar::Save() { ForbiddenInstruction("Save"); }
void asmVar::Load() { ForbiddenInstruction("Load"); }
int asmVar::Cmp(asmVar*) { ForbiddenInstruction("Cmp"); }
int asmVar::Cmp(int) { ForbiddenInstruction("Cmp"); }
int asmVar::Cmp(float) { ForbiddenInstruction("Cmp"); }
int asmVar::Cmp(const char*) { ForbiddenInstruction("Cmp"); }
void asmVar::Add(asmVar*) { ForbiddenInstruction("Add"); }
void asmVar::Add(float) { ForbiddenInstruction("Add"); }
void asmVar::Add(int) { ForbiddenInstruction("Add"); }
void asmVar::Add(const xqString&) { ForbiddenInstruction("Add"); }
void asmVar::AddR(float) { ForbiddenInstruction("AddR"); }
void asmVar::AddR(int) { ForbiddenInstruction("AddR"); }
void asmVar::AddR(const xqString&) { ForbiddenInstruction("AddR"); }
void asmVar::Sub(asmVar*) { ForbiddenInstruction("Sub"); }
void asmVar::Sub(int) { ForbiddenInstruction("Sub"); }
void asmVar::Sub(const xqString&) { ForbiddenInstruction("Sub"); }
void asmVar::SubR(const xqString&) { ForbiddenInstruction("SubR"); }
void asmVar::Sub(float) { ForbiddenInstruction("Sub"); }
void asmVar::SubR(int) { ForbiddenInstruction("SubR"); }
void asmVar::SubR(float) { ForbiddenInstruction("SubR"); }
void asmVar::Mul(asmVar*) { ForbiddenInstruction("Mul"); }
void asmVar::Mul(int) { ForbiddenInstruction("Mul"); }
void asmVar::Mul(float) { ForbiddenInstruction("Mul"); }
void asmVar::Mul(const xqString&) { ForbiddenInstruction("Mul"); }
void asmVar::MulR(const xqString&) { ForbiddenInstruction("MulR"); }
void asmVar::MulR(int) { ForbiddenInstruction("MulR"); }
void asmVar::MulR(float) { ForbiddenInstruction("MulR"); }
void asmVar::Div(asmVar*) { ForbiddenInstruction("Div"); }
void asmVar::Div(int) { ForbiddenInstruction("Div"); }
void asmVar::Div(float) { ForbiddenInstruction("Div"); }
void asmVar::Div(const xqString&) { ForbiddenInstruction("Div"); }
void asmVar::DivR(const xqString&) { ForbiddenInstruction("DivR"); }
void asmVar::DivR(int) { ForbiddenInstruction("DivR"); }
void asmVar::DivR(float) { ForbiddenInstruction("DivR"); }

// --- asmVarInt ---

asmVarInt::asmVarInt(asmClass* cls, const char* name) : asmVar(cls, name), value(0) { type = VAR_INT; }

// Reads the other value through its own GetInt, so a real is truncated and a string is parsed.
void asmVarInt::Set(asmVar* other) { value = other->GetInt(); }
int asmVarInt::GetInt() { return value; }
// The printed digits are copied out of the static PrintInt buffer into ScratchText, so a later
// PrintInt call does not change the returned text.
const char* asmVarInt::GetString() {
  xqString& printed = ScratchText();
  printed.Set(PrintInt(value));
  return printed.GetText();
}
float asmVarInt::GetReal() { return static_cast<float>(value); }
void asmVarInt::SetInt(int a) { value = a; }
// Truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
void asmVarInt::SetReal(float x) { value = TruncToInt(x); }
void asmVarInt::SetString(const xqString& s) { value = TextToInt(TextOf(s)); }
void asmVarInt::SetString(const char* s) { value = TextToInt(TextOf(s)); }

// Compares as ints: another value holding real 2.7 counts as 2, so it equals an int 2.
int asmVarInt::Cmp(asmVar* other) { return Cmp(other->GetInt()); }
int asmVarInt::Cmp(int a) { return value < a ? -1 : (value > a ? 1 : 0); }
// A real argument switches to real comparison: value 2 against 2.5 gives -1.
int asmVarInt::Cmp(float x) { return CompareReal(static_cast<float>(value), x); }
int asmVarInt::Cmp(const char* s) { return Cmp(TextToInt(TextOf(s))); }

// Pushes the sum and leaves value unchanged. WrapAdd wraps, so INT_MAX + 1 pushes INT_MIN.
void asmVarInt::Add(asmVar* other) { PushArg(WrapAdd(value, other->GetInt())); }
// The real is truncated first, so value 5 plus 1.9 pushes the int 6.
void asmVarInt::Add(float x) { PushArg(WrapAdd(value, TruncToInt(x))); }
void asmVarInt::Add(int a) { PushArg(WrapAdd(value, a)); }
void asmVarInt::Add(const xqString& s) { PushArg(WrapAdd(value, TextToInt(TextOf(s)))); }
// With the real on the left the sum stays real: 1.5 + 5 pushes 6.5.
void asmVarInt::AddR(float x) { PushArg(x + static_cast<float>(value)); }
void asmVarInt::AddR(int a) { PushArg(WrapAdd(a, value)); }
// Text on the left means a join: "n=" + 5 pushes "n=5".
void asmVarInt::AddR(const xqString& s) { PushJoined(TextOf(s), PrintInt(value)); }
void asmVarInt::Sub(asmVar* other) { PushArg(WrapSub(value, other->GetInt())); }
void asmVarInt::Sub(int a) { PushArg(WrapSub(value, a)); }
void asmVarInt::Sub(float x) { PushArg(WrapSub(value, TruncToInt(x))); }
// Computes argument minus value: with value 3, SubR(10) pushes 7.
void asmVarInt::SubR(int a) { PushArg(WrapSub(a, value)); }
void asmVarInt::SubR(float x) { PushArg(x - static_cast<float>(value)); }
void asmVarInt::Mul(asmVar* other) { PushArg(WrapMul(value, other->GetInt())); }
void asmVarInt::Mul(int a) { PushArg(WrapMul(a, value)); }
// Multiplies in float, then truncates: 3 * 0.5 pushes 1.
void asmVarInt::Mul(float x) { PushArg(TruncToInt(static_cast<float>(value) * x)); }
void asmVarInt::MulR(int a) { PushArg(WrapMul(a, value)); }
void asmVarInt::MulR(float x) { PushArg(TruncToInt(static_cast<float>(value) * x)); }

void asmVarInt::Div(asmVar* other) { Div(other->GetInt()); }
// The quotient goes to ax and the remainder to dx: 7 / -2 leaves -3 and 1.
void asmVarInt::Div(int a) {
  CheckDivisor(a == 0);
  int quotient, remainder;
  DivideInts(value, a, quotient, remainder);
  SetReg(REG_AX, quotient);
  SetReg(REG_DX, remainder);
}
void asmVarInt::Div(float x) {
  // The real divisor is tested against 0.0, so 0.4 passes and 5 / 0.4 = 12.5 stores 12.
  CheckDivisor(x == 0.0f);
  SetReg(REG_AX, TruncToInt(static_cast<float>(value) / x));
}
void asmVarInt::DivR(int a) {
  // Here the receiver is the divisor, and only ax is written.
  CheckDivisor(value == 0);
  int quotient, remainder;
  DivideInts(a, value, quotient, remainder);
  SetReg(REG_AX, quotient);
}
void asmVarInt::DivR(float x) {
  CheckDivisor(value == 0);
  // The quotient stays real: argument 7.0 over value 2 stores 3.5 in ax.
  SetReg(REG_AX, x / static_cast<float>(value));
}

// --- asmVarReal ---

asmVarReal::asmVarReal(asmClass* cls, const char* name) : asmVar(cls, name), value(0.0f) { type = VAR_REAL; }

// Takes the other value as a real, so an int 3 becomes 3.0 and a string is parsed.
void asmVarReal::Set(asmVar* other) { value = other->GetReal(); }
int asmVarReal::GetInt() { return TruncToInt(value); }
// Goes through PrintReal, so 2.5 reads back as "2.500000".
const char* asmVarReal::GetString() {
  xqString& printed = ScratchText();
  printed.Set(PrintReal(value));
  return printed.GetText();
}
float asmVarReal::GetReal() { return value; }
void asmVarReal::SetInt(int a) { value = static_cast<float>(a); }
void asmVarReal::SetReal(float x) { value = x; }
void asmVarReal::SetString(const xqString& s) { value = TextToFloat(TextOf(s)); }
void asmVarReal::SetString(const char* s) { value = TextToFloat(TextOf(s)); }

// Every comparison of a real is done in float, whatever the argument's type.
int asmVarReal::Cmp(asmVar* other) { return CompareReal(value, other->GetReal()); }
int asmVarReal::Cmp(int a) { return CompareReal(value, static_cast<float>(a)); }
int asmVarReal::Cmp(float x) { return CompareReal(value, x); }
int asmVarReal::Cmp(const char* s) { return CompareReal(value, TextToFloat(TextOf(s))); }

void asmVarReal::Add(asmVar* other) { PushArg(other->GetReal() + value); }
void asmVarReal::Add(float x) { PushArg(value + x); }
void asmVarReal::Add(int a) { PushArg(value + static_cast<float>(a)); }
// The atof result is a double, so the sum is formed in double and then narrowed to float.
void asmVarReal::Add(const xqString& s) { PushArg(static_cast<float>(std::atof(TextOf(s)) + value)); }
void asmVarReal::AddR(float x) { PushArg(value + x); }
void asmVarReal::AddR(int a) { PushArg(value + static_cast<float>(a)); }
// Text on the left means a join: "x=" + 1.5 pushes "x=1.500000".
void asmVarReal::AddR(const xqString& s) { PushJoined(TextOf(s), PrintReal(value)); }
void asmVarReal::Sub(asmVar* other) { PushArg(value - other->GetReal()); }
void asmVarReal::Sub(int a) { PushArg(value - static_cast<float>(a)); }
void asmVarReal::Sub(float x) { PushArg(value - x); }
void asmVarReal::SubR(int a) { PushArg(static_cast<float>(a) - value); }
void asmVarReal::SubR(float x) { PushArg(x - value); }
void asmVarReal::Mul(asmVar* other) { PushArg(other->GetReal() * value); }
void asmVarReal::Mul(int a) { PushArg(value * static_cast<float>(a)); }
void asmVarReal::Mul(float x) { PushArg(value * x); }
void asmVarReal::MulR(int a) { PushArg(static_cast<float>(a) * value); }
void asmVarReal::MulR(float x) { PushArg(value * x); }
void asmVarReal::Div(asmVar* other) { Div(other->GetReal()); }
// An int divisor is checked for zero before the conversion. Reals get no remainder, so only ax is
// written.
void asmVarReal::Div(int a) {
  CheckDivisor(a == 0);
  SetReg(REG_AX, value / static_cast<float>(a));
}
void asmVarReal::Div(float x) {
  CheckDivisor(x == 0.0f);
  SetReg(REG_AX, value / x);
}
// The receiver is the divisor: value 4 with DivR(2) stores 0.5.
void asmVarReal::DivR(int a) {
  CheckDivisor(value == 0.0f);
  SetReg(REG_AX, static_cast<float>(a) / value);
}
void asmVarReal::DivR(float x) {
  CheckDivisor(value == 0.0f);
  SetReg(REG_AX, x / value);
}

// --- asmVarString ---

asmVarString::asmVarString(asmClass* cls, const char* name) : asmVar(cls, name), text("null") {
  type = VAR_STRING;
}

void asmVarString::Set(asmVar* other) {
  // Assigning a string to itself is skipped, so text.Set never receives its own buffer.
  if (other == this) return;
  text.Set(other->GetString());
}
// The text is parsed again on each read; no number is cached.
int asmVarString::GetInt() { return TextToInt(TextOf(text)); }
const char* asmVarString::GetString() { return TextOf(text); }
float asmVarString::GetReal() { return TextToFloat(TextOf(text)); }
// Numbers are stored as their printed text: SetReal(1.5) stores "1.500000".
void asmVarString::SetInt(int a) { text.Set(PrintInt(a)); }
void asmVarString::SetReal(float x) { text.Set(PrintReal(x)); }
void asmVarString::SetString(const xqString& s) { text.Set(s.GetText()); }
void asmVarString::SetString(const char* s) { text.Set(s); }

// A byte-wise strcmp of the texts. Numbers are printed first, so "9" against Cmp(10) is positive
// because '9' sorts after '1'.
int asmVarString::Cmp(asmVar* other) { return std::strcmp(TextOf(text), TextOf(other->GetString())); }
int asmVarString::Cmp(int a) { return std::strcmp(TextOf(text), PrintInt(a)); }
// The real is printed with six decimals, so text "2.5" does not equal Cmp(2.5), which compares
// against "2.500000".
int asmVarString::Cmp(float x) { return std::strcmp(TextOf(text), PrintReal(x)); }
int asmVarString::Cmp(const char* s) { return std::strcmp(TextOf(text), TextOf(s)); }

// The other value's text is fetched before joining. For a number it lives in that value's scratch
// text, not in the join area.
void asmVarString::Add(asmVar* other) {
  const char* right = other->GetString();
  PushJoined(TextOf(text), TextOf(right));
}
void asmVarString::Add(float x) { PushJoined(TextOf(text), PrintReal(x)); }
void asmVarString::Add(int a) { PushJoined(TextOf(text), PrintInt(a)); }
void asmVarString::Add(const xqString& s) { PushJoined(TextOf(text), TextOf(s)); }
// Reversed: the argument comes first, so AddR(5) on "px" pushes "5px".
void asmVarString::AddR(float x) { PushJoined(PrintReal(x), TextOf(text)); }
void asmVarString::AddR(int a) { PushJoined(PrintInt(a), TextOf(text)); }
void asmVarString::AddR(const xqString& s) { PushJoined(TextOf(s), TextOf(text)); }
