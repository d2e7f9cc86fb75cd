// Built-in methods of the value types "int", "real" and "string": conversions, value files,
// mathematics, text search and editing. Arguments are popped last first; results pushed.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/ValueFiles.h"
#include "script/BuiltinSupport.h"
#include "script/ScriptError.h"
#include "script/ValueMath.h"
#include "script/asmClass.h"
#include "script/asmInterpreter.h"
#include "script/asmVar.h"

// Each descriptor stays null until its CreateClassDescriptor runs, and the matching
// DeleteClassDescriptor hands it to DeleteBuiltinDescriptor.
asmClass* asmVarInt::ClassDescriptor = nullptr;
asmClass* asmVarReal::ClassDescriptor = nullptr;
asmClass* asmVarString::ClassDescriptor = nullptr;

namespace {

// Used by print, so a value without a name prints as "null" instead of passing a null pointer to
// printf.
const char* NameOrNull(const char* name) { return name != nullptr ? name : "null"; }

// Integer power by squaring: the same wrapped result as repeated multiplication, without
// a loop as long as the exponent.
int WrappedPower(int base, int exponent) {
  // Starting from 1 makes exponent 0 and every negative exponent return 1. Example: 3 to the 5th
  // (binary 101) gives result 3 and base 9, then a clear bit and base 81, then result 3*81 = 243.
  // That takes three rounds instead of five multiplications.
  int result = 1;
  while (exponent > 0) {
    if (exponent & 1) result = WrapMul(result, base);
    base = WrapMul(base, base);
    exponent >>= 1;
  }
  return result;
}

// Converts degrees to radians for sin, cos, tg and ctg: 90 * kDegree is a quarter turn, so sin of
// 90 gives 1.
const double kDegree = 3.141592653589793 / 180;

// Scratch text for results built from a value's text; PushArg copies it at once.
xqString& ResultArea() {
  // One static area serves every string value, so a method must be done with it before any other
  // call reuses it.
  static xqString area;
  return area;
}

}  // namespace

// --- int ---

namespace {
// CallBuiltIn receives these numbers and kIntNames is indexed by them, so a new method goes into
// the enum and the name table at the same position, before INT_METHOD_COUNT.
enum IntMethod { INT_GET, INT_SET, INT_LOAD, INT_SAVE, INT_ABS, INT_SQRT, INT_PRINT, INT_RAND, INT_LENGTH,
                 INT_SGN, INT_POW, INT_TO_R, INT_TO_S, INT_METHOD_COUNT };
const char* const kIntNames[INT_METHOD_COUNT] = {"get",   "set",  "load",   "save", "abs", "sqrt", "print",
                                                 "rand", "length", "sgn", "pow", "to_r", "to_s"};
}  // namespace

void asmVarInt::CreateClassDescriptor() {
  NewBuiltinDescriptor(ClassDescriptor, kIntNames, INT_METHOD_COUNT);
  ClassDescriptor->SetName("int");
  // A second name for get: i.to_i() pushes the int unchanged.
  RegisterMethod(ClassDescriptor->GetMethods(), "to_i", INT_GET);
}

void asmVarInt::DeleteClassDescriptor() { DeleteBuiltinDescriptor(ClassDescriptor); }

void asmVarInt::CallBuiltIn(int index) {
  switch (index) {
    case INT_GET:
      PushArg(value);
      break;
    case INT_SET:
      value = PopArgInt();
      break;
    case INT_LOAD: {
      // In i.load(path, default) the default comes off the stack before the path.
      int defaultValue = PopArgInt();
      xqString path(PopArgString());
      LoadIntSetting(value, path.GetText(), defaultValue);
      break;
    }
    case INT_SAVE: {
      xqString path(PopArgString());
      WriteIntFile(value, path.GetText());
      break;
    }
    case INT_ABS:
      // Negation is done as 0 - value through WrapSub rather than unary minus, so -7 gives 7.
      PushArg(value < 0 ? WrapSub(0, value) : value);
      break;
    case INT_SQRT:
      // The root of a negative value has no int; it reads as 0.
      PushArg(value < 0 ? 0 : static_cast<int>(std::sqrt(static_cast<double>(value))));
      break;
    case INT_PRINT:
      std::printf("\nint %s: %d\n", NameOrNull(GetName()), value);
      break;
    case INT_RAND:
      // rand needs a positive int as its range, and a result lies in 0 .. value - 1; for example,
      // 6 gives 0 to 5.
      if (value <= 0) FatalMessage("\nasmVarInt->rand(i) error i = %d\n", value);
      PushArg(std::rand() % value);
      break;
    case INT_LENGTH: {
      // length(x, y) ignores the int's own value, and y pops first. The squares are summed in
      // double so large coordinates do not overflow int; 3 and 4 give 5.
      double y = PopArgInt();
      double x = PopArgInt();
      PushArg(TruncToInt(std::sqrt(x * x + y * y)));
      break;
    }
    case INT_SGN:
      PushArg(value < 0 ? -1 : (value > 0 ? 1 : 0));
      break;
    case INT_POW:
      // The int is the base and the argument is the exponent, so 2.pow(10) gives 1024; a negative
      // exponent gives 1.
      PushArg(WrappedPower(value, PopArgInt()));
      break;
    case INT_TO_R:
      // The value is pushed as float, so ints beyond 2^24 can lose their lowest digits.
      PushArg(static_cast<float>(value));
      break;
    case INT_TO_S:
      PushArg(GetString());
      break;
    default:
      // Any index outside the enum goes to FatalMessage, unlike anima, which only prints.
      FatalMessage("\nunknown int built in method %d\n", index);
  }
}

// --- real ---

namespace {
enum RealMethod { REAL_GET, REAL_SET, REAL_LOAD, REAL_SAVE, REAL_ABS, REAL_SQRT, REAL_PRINT, REAL_LENGTH,
                  REAL_RADSIN, REAL_RADCOS, REAL_RADTG, REAL_RADCTG, REAL_GETPI, REAL_SIN, REAL_COS, REAL_TG,
                  REAL_CTG, REAL_GETE, REAL_LOG, REAL_POW, REAL_POWF, REAL_ASIN, REAL_ACOS, REAL_SGN, REAL_TO_I,
                  REAL_TO_S, REAL_METHOD_COUNT };
const char* const kRealNames[REAL_METHOD_COUNT] = {
    "get", "set", "load", "save", "abs",  "sqrt", "print", "length", "radsin", "radcos", "radtg", "radctg", "getpi",
    "sin", "cos", "tg",   "ctg",  "gete", "log",  "pow",   "powf",   "asin",   "acos",   "sgn",   "to_i",   "to_s"};
}  // namespace

void asmVarReal::CreateClassDescriptor() {
  NewBuiltinDescriptor(ClassDescriptor, kRealNames, REAL_METHOD_COUNT);
  ClassDescriptor->SetName("real");
  RegisterMethod(ClassDescriptor->GetMethods(), "to_r", REAL_GET);
}

void asmVarReal::DeleteClassDescriptor() { DeleteBuiltinDescriptor(ClassDescriptor); }

void asmVarReal::CallBuiltIn(int index) {
  // A double copy of the value: the trig, log and pow cases compute on it in double and narrow
  // only the result to float.
  double v = value;
  switch (index) {
    case REAL_GET:
      PushArg(value);
      break;
    case REAL_SET:
      value = PopArgReal();
      break;
    case REAL_LOAD: {
      // load(path, default): the default pops first, as for int.
      float defaultValue = PopArgReal();
      xqString path(PopArgString());
      LoadFloatSetting(value, path.GetText(), defaultValue);
      break;
    }
    case REAL_SAVE: {
      xqString path(PopArgString());
      WriteFloatFile(value, path.GetText());
      break;
    }
    case REAL_ABS:
      PushArg(std::fabs(value));
      break;
    case REAL_SQRT:
      // The root of a negative value is NaN here, unlike int's sqrt, which gives 0.
      PushArg(std::sqrt(value));
      break;
    case REAL_PRINT:
      std::printf("\nreal %s: %g\n", NameOrNull(GetName()), v);
      break;
    case REAL_LENGTH: {
      // Unlike int's length, the sum of squares is taken in float, so the float overload of sqrt
      // runs; 3 and 4 give 5.
      float y = PopArgReal();
      float x = PopArgReal();
      PushArg(std::sqrt(x * x + y * y));
      break;
    }
    case REAL_RADSIN:
      // The rad variants take the value in radians; the plain sin, cos, tg and ctg below take
      // degrees.
      PushArg(static_cast<float>(std::sin(v)));
      break;
    case REAL_RADCOS:
      PushArg(static_cast<float>(std::cos(v)));
      break;
    case REAL_RADTG:
      PushArg(static_cast<float>(std::tan(v)));
      break;
    case REAL_RADCTG:
      // The cotangent is computed as 1 / tan, so at 0 the division gives infinity rather than an
      // error.
      PushArg(static_cast<float>(1.0 / std::tan(v)));
      break;
    case REAL_GETPI:
      // getpi and gete ignore the value and push a constant.
      PushArg(3.14159265358979f);
      break;
    case REAL_SIN:
      // In degrees: 30.sin() is the sine of 30 * kDegree, which is 0.5.
      PushArg(static_cast<float>(std::sin(v * kDegree)));
      break;
    case REAL_COS:
      PushArg(static_cast<float>(std::cos(v * kDegree)));
      break;
    case REAL_TG:
      PushArg(static_cast<float>(std::tan(v * kDegree)));
      break;
    case REAL_CTG:
      PushArg(static_cast<float>(1.0 / std::tan(v * kDegree)));
      break;
    case REAL_GETE:
      PushArg(2.7182817f);
      break;
    case REAL_LOG:
      // Natural logarithm: 0 gives negative infinity and negative values give NaN.
      PushArg(static_cast<float>(std::log(v)));
      break;
    case REAL_POW: {
      double exponent = PopArgReal();
      // The value is the base, so 2.pow(10) gives 1024.
      PushArg(static_cast<float>(std::pow(v, exponent)));
      break;
    }
    case REAL_POWF: {
      // powf(base, exponent) ignores the value and the exponent pops first, so powf(2, 3) gives 8.
      double exponent = PopArgReal();
      double base = PopArgReal();
      PushArg(static_cast<float>(std::pow(base, exponent)));
      break;
    }
    case REAL_ASIN:
      // asin and acos return radians; arguments outside -1 .. 1 give NaN.
      PushArg(static_cast<float>(std::asin(v)));
      break;
    case REAL_ACOS:
      PushArg(static_cast<float>(std::acos(v)));
      break;
    case REAL_SGN:
      // A NaN fails both comparisons and gives 0.
      PushArg(value < 0 ? -1 : (value > 0 ? 1 : 0));
      break;
    case REAL_TO_I:
      PushArg(TruncToInt(value));
      break;
    case REAL_TO_S:
      PushArg(GetString());
      break;
    default:
      FatalMessage("\nunknown real built in method %d\n", index);
  }
}

// --- string ---

namespace {
enum StringMethod { STR_GET, STR_SET, STR_LOAD, STR_SAVE, STR_GETB, STR_PRINT, STR_SUB, STR_GETE, STR_LENGTH,
                    STR_CLEAR, STR_CONTAINS, STR_CHANGE, STR_FIND, STR_FINDFROM, STR_TO_I, STR_TO_R, STR_ISPTR,
                    STR_TO_U, STR_TO_L, STR_GETBYTE, STR_SETBYTE, STR_CMPALPH, STR_RFIND, STR_METHOD_COUNT };
const char* const kStringNames[STR_METHOD_COUNT] = {
    "get",  "set",   "load",     "save",     "getb", "print", "sub",  "gete",    "length",  "clear",   "contains", "change",
    "find", "findfrom", "to_i", "to_r", "isptr", "to_u", "to_l", "getbyte", "setbyte", "cmpalph", "rfind"};
}  // namespace

// Built by hand instead of through NewBuiltinDescriptor. Any old descriptor is deleted first, each
// name is registered with its index, and "to_s" is added as a second name for get.
void asmVarString::CreateClassDescriptor() {
  DeleteClassDescriptor();
  ClassDescriptor = new asmClass();
  ClassDescriptor->SetName("string");
  for (int i = 0; i < STR_METHOD_COUNT; i++) {
    RegisterMethod(ClassDescriptor->GetMethods(), kStringNames[i], i);
    if (i == STR_TO_R) RegisterMethod(ClassDescriptor->GetMethods(), "to_s", STR_GET);
  }
}

void asmVarString::DeleteClassDescriptor() { DeleteBuiltinDescriptor(ClassDescriptor); }

void asmVarString::CallBuiltIn(int index) {
  // A string with no buffer counts as length 0, so every range check below treats it as empty.
  int length = text.GetText() != nullptr ? text.GetLength() : 0;
  xqString& result = ResultArea();
  switch (index) {
    case STR_GET:
      PushArg(GetString());
      break;
    case STR_SET:
      SetString(PopArgString());
      break;
    case STR_LOAD: {
      xqString defaultText(PopArgString());
      xqString path(PopArgString());
      LoadStringSetting(text, path.GetText(), defaultText.GetText());
      break;
    }
    case STR_SAVE: {
      xqString path(PopArgString());
      WriteTextFile(GetString(), path.GetText());
      break;
    }
    case STR_GETB: {
      // getb(start, count): count pops first, and a count of zero or less also yields the empty
      // text.
      int count = PopArgInt();
      int start = PopArgInt();
      // A start outside the text reads nothing.
      if (start < 0 || start >= length || count <= 0)
        result.Set("");
      else
        result.AssignMid(text, start, count);
      PushArg(result);
      break;
    }
    case STR_PRINT:
      std::printf("\nstring %s: %s\n", NameOrNull(GetName()), GetString());
      break;
    case STR_SUB:
      PopArg(0);
      break;
    case STR_GETE: {
      // gete(offset, count) makes the same checks as getb, with offset held against the same
      // length.
      int count = PopArgInt();
      int offset = PopArgInt();
      if (offset < 0 || offset >= length || count <= 0)
        result.Set("");
      else
        result.AssignFromEnd(text, offset, count);
      PushArg(result);
      break;
    }
    case STR_LENGTH:
      PushArg(length);
      break;
    case STR_CLEAR:
      text.Trim();
      break;
    case STR_CONTAINS:
      // contains pushes its answer as the int 1 or 0.
      PushArg(text.Contains(PopArgString()) ? 1 : 0);
      break;
    case STR_CHANGE: {
      // change(from, to): to pops first; the text is edited in place and nothing is pushed.
      xqString to(PopArgString());
      xqString from(PopArgString());
      text.ReplaceAll(from.GetText(), to.GetText());
      break;
    }
    case STR_FIND:
      // find always searches from the start of the text.
      PushArg(text.Find(PopArgString(), 0));
      break;
    case STR_FINDFROM: {
      // findfrom(start, pattern): the pattern pops first. A start outside 0 .. length - 1 pushes
      // -1 without searching, so an empty text always gives -1.
      const char* pattern = PopArgString();
      int start = PopArgInt();
      PushArg(start < 0 || start >= length ? -1 : text.Find(pattern, start));
      break;
    }
    case STR_TO_I:
      PushArg(GetInt());
      break;
    case STR_TO_R:
      PushArg(GetReal());
      break;
    case STR_ISPTR: {
      // A name that names nothing answers 0; asking never ends the game.
      asmInterpreter* interpreter = asmInterpreter::Current;
      // Without a running interpreter the answer is 0 as well.
      PushArg(interpreter != nullptr && interpreter->FindVar(GetString()) != nullptr ? 1 : 0);
      break;
    }
    case STR_TO_U:
    case STR_TO_L: {
      // to_u and to_l work on a copy in the result area, leaving the string itself unchanged. Only
      // ASCII letters change, so "Ab1" gives "AB1" or "ab1".
      result.Set(GetString());
      char* at = result.GetText();
      for (int i = 0; i < result.GetLength(); i++) {
        if (index == STR_TO_U && at[i] >= 'a' && at[i] <= 'z') at[i] = static_cast<char>(at[i] - 'a' + 'A');
        if (index == STR_TO_L && at[i] >= 'A' && at[i] <= 'Z') at[i] = static_cast<char>(at[i] - 'A' + 'a');
      }
      PushArg(result);
      break;
    }
    case STR_GETBYTE: {
      int position = PopArgInt();
      // getbyte(position) reads the byte as signed char, so bytes 128 to 255 come back as -128 to
      // -1. A position outside the text pushes -1, the same number as byte 255.
      PushArg(position < 0 || position >= length ? -1 : static_cast<int>(static_cast<signed char>(text.GetText()[position])));
      break;
    }
    case STR_SETBYTE: {
      // setbyte(position, code): code pops first and only its low eight bits are stored, so 321
      // stores 65. A position outside the text is ignored, and the length never changes.
      int code = PopArgInt();
      int position = PopArgInt();
      if (position >= 0 && position < length) text.GetText()[position] = static_cast<char>(code & 0xFF);
      break;
    }
    case STR_CMPALPH:
      // cmpalph pushes Compare's result for the argument text.
      PushArg(text.Compare(PopArgString()));
      break;
    case STR_RFIND:
      PushArg(text.FindLast(PopArgString()));
      break;
    default:
      FatalMessage("\nunknown string built in method %d\n", index);
  }
}
