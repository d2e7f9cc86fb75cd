// The dynamically typed slot of the script machine: every stack entry, local, register and
// "def" variable. It owns one value of each kind and forwards every operation to the active
// one; the other two keep their contents while inactive.
// A typed assignment chooses the type of a slot that has none and otherwise converts into
// the current type; the setas forms (used by pushes and registers) force the type.
#ifndef RUV_SCRIPT_ASMVARREG_H
#define RUV_SCRIPT_ASMVARREG_H

#include "script/asmVar.h"

class asmVarReg final : public asmVar {
 public:
  explicit asmVarReg(asmClass* cls = nullptr, const char* name = nullptr);
  ~asmVarReg() override;

  void SetName(const char* name) override;
  void CallMethod(const char* name) override;
  void CallBuiltIn(int index) override;
  void SetClass(asmClass* descriptor) override;
  int GetType() override;
  void Set(asmVar* other) override;
  int GetInt() override;
  const char* GetString() override;
  float GetReal() override;
  void SetInt(int a) override;
  void SetReal(float x) override;
  void SetString(const xqString& s) override;
  void SetString(const char* s) override;
  int Cmp(asmVar* other) override;
  int Cmp(int a) override;
  int Cmp(float x) override;
  int Cmp(const char* s) override;
  void Add(asmVar* other) override;
  void Add(float x) override;
  void Add(int a) override;
  void Add(const xqString& s) override;
  void AddR(float x) override;
  void AddR(int a) override;
  void AddR(const xqString& s) override;
  // Text arguments of these operations stay refused by asmVar whatever the slot holds.
  using asmVar::Sub;
  using asmVar::SubR;
  using asmVar::Mul;
  using asmVar::MulR;
  using asmVar::Div;
  using asmVar::DivR;
  void Sub(asmVar* other) override;
  void Sub(int a) override;
  void Sub(float x) override;
  void SubR(int a) override;
  void SubR(float x) override;
  void Mul(asmVar* other) override;
  void Mul(int a) override;
  void Mul(float x) override;
  void MulR(int a) override;
  void MulR(float x) override;
  void Div(asmVar* other) override;
  void Div(int a) override;
  void Div(float x) override;
  void DivR(int a) override;
  void DivR(float x) override;
  // ReleaseScriptState of the slot and of its three values (at the end of a script run).
  void ReleaseSlotState();
  // Gives the three values their class descriptors ("int", "real", "string").
  virtual void SetClasses(asmClass* intClass, asmClass* realClass, asmClass* stringClass);

  void UseInt() {
    active = &intValue;
    activeType = VAR_INT;
  }
  void UseReal() {
    active = &realValue;
    activeType = VAR_REAL;
  }
  void UseString() {
    active = &stringValue;
    activeType = VAR_STRING;
  }
  void Clear() {
    active = nullptr;
    activeType = VAR_NONE;
  }
  // The active value, null when the slot has no type.
  asmVar* Active() const { return active; }

  // The int value when it is the active one, else null (the interpreter's int arithmetic).
  asmVarInt* ActiveInt() { return activeType == VAR_INT ? &intValue : nullptr; }
  // The same for the string value (the interpreter's joined texts and copies of texts).
  asmVarString* ActiveString() { return activeType == VAR_STRING ? &stringValue : nullptr; }

  void setas(int a) {
    UseInt();
    intValue.Value() = a;
  }
  void setas(float x) {
    UseReal();
    realValue.Value() = x;
  }
  void setas(const char* s);
  void setas(const xqString& s);
  // Copies type and value of another value.
  void setas(asmVar* other);

 private:
  asmVar* Require(const char* message);

  asmVar* active = nullptr;
  signed char activeType = VAR_NONE;  // the type code of the active value
  asmVarInt intValue;
  asmVarReal realValue;
  asmVarString stringValue;
};

#endif
