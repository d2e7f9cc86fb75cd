/*
 * Forwards each operation of a dynamically typed slot to whichever of its three owned values is
 * active, as chosen by active and activeType. Require is the common gate: on a slot with no type
 * it reports the caller's message through FatalMessage, so reading, comparing, arithmetic and
 * method calls all need a type first. The typed setters and Set give an untyped slot a type and
 * otherwise hand the value to the active one for conversion, while the setas forms switch the type
 * outright. GetInt, GetString and GetReal read the active value directly when the wanted type is
 * already active.
 */
#include "script/asmVarReg.h"

#include "script/ScriptError.h"

asmVarReg::asmVarReg(asmClass* cls, const char* name) : asmVar(cls, name) {
  type = VAR_REG;
  // SetName from asmVar's constructor ran before the three values existed.
  SetName(name);
}

asmVarReg::~asmVarReg() = default;

asmVar* asmVarReg::Require(const char* message) {
  if (active == nullptr) FatalMessage("%s", message);
  return active;
}

// Each of the three values carries the slot's name, so print shows it whichever type is active.
void asmVarReg::SetName(const char* name) {
  asmVar::SetName(name);
  intValue.SetName(name);
  realValue.SetName(name);
  stringValue.SetName(name);
}

void asmVarReg::CallMethod(const char* name) { Require("\nunknown value of register!")->CallMethod(name); }
void asmVarReg::CallBuiltIn(int index) { Require("\ncan't set var to register!")->CallBuiltIn(index); }
void asmVarReg::SetClass(asmClass* descriptor) { asmVar::SetClass(descriptor); }
int asmVarReg::GetType() { return Require("\nunknown register type\n")->GetType(); }

void asmVarReg::Set(asmVar* other) {
  if (other == this) return;
  // An untyped slot takes over other's type and value through setas; a typed one keeps its type
  // and lets the active value convert.
  if (active == nullptr) {
    setas(other);
    return;
  }
  active->Set(other);
}

// The common cases without a second virtual call: the active value's own conversions.
int asmVarReg::GetInt() {
  if (activeType == VAR_INT) return intValue.Value();
  return Require("\ncan't get var from register!")->GetInt();
}
const char* asmVarReg::GetString() {
  // The qualified call skips virtual dispatch.
  if (activeType == VAR_STRING) return stringValue.asmVarString::GetString();
  return Require("\ncan't get var from register!")->GetString();
}
float asmVarReg::GetReal() {
  if (activeType == VAR_REAL) return realValue.Value();
  return Require("\ncan't get var from register!")->GetReal();
}

void asmVarReg::SetInt(int a) {
  // Only an untyped slot becomes int here; a real slot receiving 3 passes it to its real value's
  // SetInt.
  if (active == nullptr) UseInt();
  active->SetInt(a);
}
void asmVarReg::SetReal(float x) {
  if (active == nullptr) UseReal();
  active->SetReal(x);
}
void asmVarReg::SetString(const xqString& s) {
  if (active == nullptr) UseString();
  active->SetString(s);
}
void asmVarReg::SetString(const char* s) {
  if (active == nullptr) UseString();
  active->SetString(s);
}

int asmVarReg::Cmp(asmVar* other) { return Require("\nunknown register type\n")->Cmp(other); }
int asmVarReg::Cmp(int a) { return Require("\nunknown register type\n")->Cmp(a); }
int asmVarReg::Cmp(float x) { return Require("\nunknown register type\n")->Cmp(x); }
int asmVarReg::Cmp(const char* s) { return Require("\nunknown register type\n")->Cmp(s); }

// Each generated forwarder calls the same op on the active value and reaches Require's error on an
// untyped slot.
#define RUV_FORWARD(op, argType) \
  void asmVarReg::op(argType arg) { Require("\ncan't set var to register!")->op(arg); }
RUV_FORWARD(Add, asmVar*)
RUV_FORWARD(Add, float)
RUV_FORWARD(Add, int)
RUV_FORWARD(Add, const xqString&)
RUV_FORWARD(AddR, float)
RUV_FORWARD(AddR, int)
RUV_FORWARD(AddR, const xqString&)
RUV_FORWARD(Sub, asmVar*)
RUV_FORWARD(Sub, int)
RUV_FORWARD(Sub, float)
RUV_FORWARD(SubR, int)
RUV_FORWARD(SubR, float)
RUV_FORWARD(Mul, asmVar*)
RUV_FORWARD(Mul, int)
RUV_FORWARD(Mul, float)
RUV_FORWARD(MulR, int)
RUV_FORWARD(MulR, float)
RUV_FORWARD(Div, asmVar*)
RUV_FORWARD(Div, int)
RUV_FORWARD(Div, float)
RUV_FORWARD(DivR, int)
RUV_FORWARD(DivR, float)
#undef RUV_FORWARD

void asmVarReg::ReleaseSlotState() {
  ReleaseScriptState();
  intValue.ReleaseScriptState();
  realValue.ReleaseScriptState();
  stringValue.ReleaseScriptState();
}

void asmVarReg::SetClasses(asmClass* intClass, asmClass* realClass, asmClass* stringClass) {
  intValue.SetClass(intClass);
  realValue.SetClass(realClass);
  stringValue.SetClass(stringClass);
}

void asmVarReg::setas(const char* s) {
  UseString();
  stringValue.SetString(s);
}
void asmVarReg::setas(const xqString& s) {
  UseString();
  stringValue.SetString(s);
}

void asmVarReg::setas(asmVar* other) {
  if (other == this) return;
  // Another slot: its active value read directly (the same values its operations give).
  if (other->TypeCode() == VAR_REG) {
    asmVarReg* slot = static_cast<asmVarReg*>(other);
    switch (slot->activeType) {
      case VAR_INT:
        setas(slot->intValue.Value());
        return;
      case VAR_REAL:
        setas(slot->realValue.Value());
        return;
      default:
        break;
    }
  }
  int otherType = other->GetType();
  switch (otherType) {
    case VAR_INT:
      setas(other->GetInt());
      break;
    case VAR_REAL:
      setas(other->GetReal());
      break;
    case VAR_STRING:
      setas(other->GetString());
      break;
    default:
      FatalMessage("\nasmvarreg::setas no such type %d\n", otherType);
  }
}
