// Script values: "int" (asmVarInt), "real" (asmVarReal) and "string" (asmVarString), all
// script objects so that built-in methods can be called on them by name.
// asmVar declares every value operation; a value class implements the ones that make sense
// for it and the others end the process with "forbidden instruction ". Arithmetic never
// changes the receiver: Add, Sub and Mul push their result on the main script stack, Div
// and DivR store the quotient in register ax (and the int remainder in dx).
// R forms compute argument op receiver.
#ifndef RUV_SCRIPT_ASMVAR_H
#define RUV_SCRIPT_ASMVAR_H

#include "script/asmClassObj.h"

// Type codes of values (also the kinds of the type words "int", "real", "string", "def").
enum { VAR_NONE = -1, VAR_INT = 4, VAR_REAL = 5, VAR_STRING = 6, VAR_REG = 7 };

class asmVar : public asmClassObj {
 public:
  asmVar(asmClass* cls, const char* name);
  ~asmVar() override;

  virtual void SetClass(asmClass* descriptor);
  virtual int GetType();
  virtual void Set(asmVar* other);
  virtual int GetInt();
  // The value as text; for numbers the text lives in this value until its next GetString.
  virtual const char* GetString();
  virtual float GetReal();
  virtual void SetInt(int a);
  virtual void SetReal(float x);
  virtual void SetString(const xqString& s);
  virtual void SetString(const char* s);
  virtual void Save();
  virtual void Load();
  // Sign orders the receiver against the argument: negative when the receiver is smaller.
  virtual int Cmp(asmVar* other);
  virtual int Cmp(int a);
  virtual int Cmp(float x);
  virtual int Cmp(const char* s);
  virtual void Add(asmVar* other);
  virtual void Add(float x);
  virtual void Add(int a);
  virtual void Add(const xqString& s);
  virtual void AddR(float x);
  virtual void AddR(int a);
  virtual void AddR(const xqString& s);
  virtual void Sub(asmVar* other);
  virtual void Sub(int a);
  virtual void Sub(const xqString& s);
  virtual void SubR(const xqString& s);
  virtual void Sub(float x);
  virtual void SubR(int a);
  virtual void SubR(float x);
  virtual void Mul(asmVar* other);
  virtual void Mul(int a);
  virtual void Mul(float x);
  virtual void Mul(const xqString& s);
  virtual void MulR(const xqString& s);
  virtual void MulR(int a);
  virtual void MulR(float x);
  virtual void Div(asmVar* other);
  virtual void Div(int a);
  virtual void Div(float x);
  virtual void Div(const xqString& s);
  virtual void DivR(const xqString& s);
  virtual void DivR(int a);
  virtual void DivR(float x);

  // The value behind obj, or null for an object that is not a value (inline AsValue).
  static asmVar* Of(asmClassObj* obj) { return obj->IsValue() ? static_cast<asmVar*>(obj) : nullptr; }

  int IsInt() { return GetType() == VAR_INT; }
  int IsString() { return GetType() == VAR_STRING; }
  // The type code of this object itself (VAR_REG for a slot, whatever it holds); no
  // virtual call.
  int TypeCode() const { return type; }

 protected:
  [[noreturn]] static void ForbiddenInstruction(const char* operation);

  signed char type;  // VAR_INT .. VAR_REG; VAR_NONE until a value class sets it
};

class asmVarInt final : public asmVar {
 public:
  explicit asmVarInt(asmClass* cls = nullptr, const char* name = nullptr);

  using asmVar::Sub;
  using asmVar::SubR;
  using asmVar::Mul;
  using asmVar::MulR;
  using asmVar::Div;
  using asmVar::DivR;
  void CallBuiltIn(int index) override;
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

  static void CreateClassDescriptor();
  static void DeleteClassDescriptor();
  static asmClass* ClassDescriptor;

  // The value itself, for the interpreter's int arithmetic without virtual calls.
  int& Value() { return value; }

 private:
  int value;
};

class asmVarReal final : public asmVar {
 public:
  explicit asmVarReal(asmClass* cls = nullptr, const char* name = nullptr);

  using asmVar::Sub;
  using asmVar::SubR;
  using asmVar::Mul;
  using asmVar::MulR;
  using asmVar::Div;
  using asmVar::DivR;
  void CallBuiltIn(int index) override;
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

  static void CreateClassDescriptor();
  static void DeleteClassDescriptor();
  static asmClass* ClassDescriptor;

  float& Value() { return value; }

 private:
  float value;
};

class asmVarString final : public asmVar {
 public:
  explicit asmVarString(asmClass* cls = nullptr, const char* name = nullptr);

  void CallBuiltIn(int index) override;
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

  // The value itself (the text field), for the built-in methods that edit it in place.
  xqString& Text() { return text; }

  static void CreateClassDescriptor();
  static void DeleteClassDescriptor();
  static asmClass* ClassDescriptor;

 private:
  xqString text;  // "null" until assigned
};

#endif
