// The built-in types and objects of the script language, and the life of their class
// descriptors over one script start.
//
// Each built-in type word and built-in object has one line in the tables below: the language
// owns the words and their kinds, and the value types ("def", "int", "real", "string") fill
// their lines here. Every other class plugs in from above through asmInterpreter::
// RegisterBuiltin, which fills its line: the address of its static descriptor pointer, its
// descriptor builder and deleter, and a factory that makes an object from (descriptor, name).
// A type whose class was not plugged in still has its word (with an empty placeholder class),
// and creating one is the fatal script error naming the type; a built-in object without a
// factory is not made.
#include <cstdio>
#include <cstring>
#include <string>

#include "script/BuiltinSupport.h"
#include "script/asmClass.h"
#include "script/asmClassObj.h"
#include "script/asmInterpreter.h"
#include "script/asmMachine.h"
#include "script/asmVar.h"
#include "script/asmVarReg.h"

namespace {

// The "def" descriptor: an empty class (a "def" value answers its current sub-value's methods).
asmClass* defDescriptor = nullptr;
void CreateDefDescriptor() { defDescriptor = new asmClass(); }
void DeleteDefDescriptor() {
  delete defDescriptor;
  defDescriptor = nullptr;
}

asmClassObj* NewInt(asmClass* descriptor, const char* name) { return new asmVarInt(descriptor, name); }
asmClassObj* NewReal(asmClass* descriptor, const char* name) { return new asmVarReal(descriptor, name); }
asmClassObj* NewString(asmClass* descriptor, const char* name) {
  return new asmVarString(descriptor, name);
}
asmClassObj* NewDef(asmClass* descriptor, const char* name) {
  asmVarReg* value = new asmVarReg(descriptor, name);
  value->SetClasses(asmVarInt::ClassDescriptor, asmVarReal::ClassDescriptor,
                    asmVarString::ClassDescriptor);
  return value;
}

// Type words, in the order their descriptors are built (value types first, then the classes
// of the engine). Fields: word, kind, descriptor, builder, deleter, factory.
asmBuiltinHooks typeHooks[] = {
    {"def", 7, &defDescriptor, CreateDefDescriptor, DeleteDefDescriptor, NewDef},
    {"int", 4, &asmVarInt::ClassDescriptor, asmVarInt::CreateClassDescriptor,
     asmVarInt::DeleteClassDescriptor, NewInt},
    {"real", 5, &asmVarReal::ClassDescriptor, asmVarReal::CreateClassDescriptor,
     asmVarReal::DeleteClassDescriptor, NewReal},
    {"string", 6, &asmVarString::ClassDescriptor, asmVarString::CreateClassDescriptor,
     asmVarString::DeleteClassDescriptor, NewString},
    {"font", 18, nullptr, nullptr, nullptr, nullptr},
    {"anima", 9, nullptr, nullptr, nullptr, nullptr},
    {"img", 15, nullptr, nullptr, nullptr, nullptr},
    {"snd", 8, nullptr, nullptr, nullptr, nullptr},
    {"vector", 11, nullptr, nullptr, nullptr, nullptr},
    {"db", 12, nullptr, nullptr, nullptr, nullptr},
    {"text", 14, nullptr, nullptr, nullptr, nullptr},
    {"menu", 13, nullptr, nullptr, nullptr, nullptr},
    {"timer", 10, nullptr, nullptr, nullptr, nullptr},
    {"path", 16, nullptr, nullptr, nullptr, nullptr},
    {"button", 17, nullptr, nullptr, nullptr, nullptr},
    {"filter", 19, nullptr, nullptr, nullptr, nullptr},
};
const int kTypeCount = sizeof typeHooks / sizeof typeHooks[0];

// Built-in objects, made in this order. The "gameapi" factory also makes game objects.
asmBuiltinHooks objectHooks[] = {
    {"gameapi", -1, nullptr, nullptr, nullptr, nullptr},
    {"engine", -1, nullptr, nullptr, nullptr, nullptr},
    {"mouse", -1, nullptr, nullptr, nullptr, nullptr},
    {"keyboard", -1, nullptr, nullptr, nullptr, nullptr},
};
const int kObjectCount = sizeof objectHooks / sizeof objectHooks[0];

// Placeholder descriptors of type words whose class has no builder yet (owned here).
asmClass* placeholders[kTypeCount] = {};

void BuildDescriptor(asmBuiltinHooks& hooks) {
  if (hooks.createDescriptor != nullptr) hooks.createDescriptor();
}

void DeleteDescriptor(asmBuiltinHooks& hooks) {
  if (hooks.deleteDescriptor != nullptr) hooks.deleteDescriptor();
}

// The slots get the value descriptors and their names: "_stack0".., "_local0".., "_regax"...
void PrepareSlots() {
  asmClass* ints = asmVarInt::ClassDescriptor;
  asmClass* reals = asmVarReal::ClassDescriptor;
  asmClass* strings = asmVarString::ClassDescriptor;
  std::string name;
  for (int i = 0; i < asmMachine::StackSize; i++) {
    name = "_stack" + std::to_string(i);
    asmMachine::Stack[i].SetClasses(ints, reals, strings);
    asmMachine::Stack[i].SetName(name.c_str());
    asmMachine::SpecialStack[i].SetClasses(ints, reals, strings);
    asmMachine::SpecialStack[i].SetName(name.c_str());
  }
  for (int i = 0; i < asmMachine::LocalsSize; i++) {
    name = "_local" + std::to_string(i);
    asmMachine::Locals[i].SetClasses(ints, reals, strings);
    asmMachine::Locals[i].SetName(name.c_str());
  }
  for (int i = 0; i < asmMachine::RegisterCount; i++) {
    name = std::string("_reg") + static_cast<char>('a' + i) + "x";
    asmMachine::Registers[i].SetClasses(ints, reals, strings);
    asmMachine::Registers[i].SetName(name.c_str());
  }
}

}  // namespace

asmBuiltinHooks* asmInterpreter::FindTypeHooks(int kind) {
  for (asmBuiltinHooks& hooks : typeHooks)
    if (hooks.kind == kind) return &hooks;
  return nullptr;
}

asmBuiltinHooks* asmInterpreter::FindObjectHooks(const char* name) {
  if (name == nullptr) return nullptr;
  for (asmBuiltinHooks& hooks : objectHooks)
    if (std::strcmp(hooks.word, name) == 0) return &hooks;
  return nullptr;
}

bool asmInterpreter::RegisterBuiltin(const asmBuiltinHooks& hooks) {
  if (hooks.word == nullptr) return false;
  asmBuiltinHooks* line = FindObjectHooks(hooks.word);
  for (asmBuiltinHooks& type : typeHooks)
    if (std::strcmp(type.word, hooks.word) == 0) line = &type;
  if (line == nullptr) return false;
  line->descriptor = hooks.descriptor;
  line->createDescriptor = hooks.createDescriptor;
  line->deleteDescriptor = hooks.deleteDescriptor;
  line->factory = hooks.factory;
  return true;
}

void asmInterpreter::CreateBuiltins() {
  asmClassObj::InitTables();
  for (asmBuiltinHooks& hooks : objectHooks) {
    BuildDescriptor(hooks);
    if (hooks.factory == nullptr) continue;
    asmClass* descriptor = hooks.descriptor != nullptr ? *hooks.descriptor : nullptr;
    NameTrie<asmClassObj>* entry = globalObjects->Add(hooks.word);
    entry->payload = hooks.factory(descriptor, hooks.word);
    entry->value = 1;
    entry->owns = true;
    asmMachine::NamesChanged();
  }
  for (int i = 0; i < kTypeCount; i++) {
    BuildDescriptor(typeHooks[i]);
    if (typeHooks[i].kind == 6) PrepareSlots();  // after the three value descriptors
  }
  for (int i = 0; i < kTypeCount; i++)
    if (typeHooks[i].createDescriptor == nullptr) placeholders[i] = new asmClass();
}

void asmInterpreter::DeleteClassDescriptors() {
  for (asmBuiltinHooks& hooks : typeHooks) DeleteDescriptor(hooks);
  for (asmBuiltinHooks& hooks : objectHooks) DeleteDescriptor(hooks);
  for (asmClass*& placeholder : placeholders) {
    delete placeholder;
    placeholder = nullptr;
  }
  asmClassObj::FreeTables();
}

void asmInterpreter::InitTypes() {
  delete types;
  types = new NameTrie<asmClass>();
  for (int i = 0; i < kTypeCount; i++) {
    asmBuiltinHooks& hooks = typeHooks[i];
    asmClass* descriptor = hooks.descriptor != nullptr ? *hooks.descriptor : placeholders[i];
    if (descriptor == nullptr)
      std::printf("\n%s == NULL!", hooks.word);
    else
      descriptor->SetName(hooks.word);
    RegisterType(types, hooks.word, hooks.kind, descriptor);
  }
}
