/*
 * Implements the helpers that built-in script methods call. The argument helpers work on the
 * script machine's shared stack, whose top slot is at StackIndex, and on its register array. The
 * registration helpers store a name with a kind, index or value in a NameTrie, and rebuild a
 * built-in class descriptor from a list of method names.
 */
#include "script/BuiltinSupport.h"

#include <cstring>

#include "script/ScriptError.h"
#include "script/asmClass.h"
#include "script/asmClassObj.h"
#include "script/asmMachine.h"
#include "script/asmVarReg.h"

namespace {

asmVarReg& NewTopSlot() {
  // The check comes before the increment, so the new top index always stays below StackSize.
  if (asmMachine::StackIndex + 1 >= asmMachine::StackSize) ScriptError("stack overflow");
  return asmMachine::Stack[++asmMachine::StackIndex];
}

asmVarReg& PopTopSlot() {
  // A negative StackIndex means the stack is empty. The popped slot stays in the array, so its
  // text is readable until the next push reuses it.
  if (asmMachine::StackIndex < 0) StackError("PopArg");
  return asmMachine::Stack[asmMachine::StackIndex--];
}

asmVarReg& Register(int reg) {
  // A register number outside 0 to RegisterCount - 1 is a fatal message rather than a script
  // error.
  if (reg < 0 || reg >= asmMachine::RegisterCount) FatalMessage("\nno such register %d\n", reg);
  return asmMachine::Registers[reg];
}

}  // namespace

void PushArg(int value) { NewTopSlot().setas(value); }
void PushArg(float value) { NewTopSlot().setas(value); }
void PushArg(const char* value) { NewTopSlot().setas(value); }
void PushArg(const xqString& value) { NewTopSlot().setas(value); }

asmVarReg* PopArg(int reg) {
  // The register is checked before the stack is popped.
  asmVarReg& target = Register(reg);
  asmVarReg& top = PopTopSlot();
  target.setas(&top);
  return &target;
}

const char* PopArgString() {
  const char* text = PopTopSlot().GetString();
  return text != nullptr ? text : "";
}
int PopArgInt() { return PopTopSlot().GetInt(); }
float PopArgReal() { return PopTopSlot().GetReal(); }

void SetReg(int reg, int value) { Register(reg).setas(value); }
void SetReg(int reg, float value) { Register(reg).setas(value); }

// For example, "null" gives 0, while "" and "Null" give 1.
int IsNotNull(const char* text) { return text != nullptr && std::strcmp(text, "null") != 0; }

asmVar* RequireValue(asmClassObj* obj, const char* name) {
  asmVar* value = obj != nullptr ? obj->AsValue() : nullptr;
  if (value == nullptr) ScriptError("object is not a value:", name);
  return value;
}

void RegisterType(NameTrie<asmClass>* table, const char* name, int kind, asmClass* descriptor) {
  NameTrie<asmClass>* entry = table->Add(name);
  // When Add returns no entry, nothing is stored.
  if (entry == nullptr) return;
  entry->value = kind;
  entry->payload = descriptor;
  entry->owns = false;
}

void RegisterMethod(NameTrie<asmMethod>* table, const char* name, int index) {
  NameTrie<asmMethod>* entry = table->Add(name);
  if (entry != nullptr) entry->value = index;
  // The machine is told of a name change even when Add returned no entry.
  asmMachine::NamesChanged();
}

void RegisterName(NameTrie<int>* table, const char* name, int value) {
  NameTrie<int>* entry = table->Add(name);
  if (entry != nullptr) entry->value = value;
}

void NewBuiltinDescriptor(asmClass*& descriptor, const char* const* names, int count) {
  // Deleting a null descriptor does nothing, so a first build needs no special case.
  delete descriptor;
  descriptor = new asmClass();
  for (int i = 0; i < count; i++) RegisterMethod(descriptor->GetMethods(), names[i], i);
}

void NewBuiltinDescriptor(asmClass*& descriptor, const MethodName* methods, int count) {
  delete descriptor;
  descriptor = new asmClass();
  for (int i = 0; i < count; i++) RegisterMethod(descriptor->GetMethods(), methods[i].name, methods[i].index);
}

void DeleteBuiltinDescriptor(asmClass*& descriptor) {
  delete descriptor;
  descriptor = nullptr;
}
