#include "script/asmClass.h"

#include "script/ScriptError.h"
#include "script/asmMachine.h"
#include "script/asmMethod.h"

asmClass::asmClass() : methods(new NameTrie<asmMethod>()), name("") {}

asmClass::~asmClass() { delete methods; }

NameTrie<asmMethod>* asmClass::FindMethod(const char* methodName) const {
  return methods->Find(methodName, 0);
}

asmMethod* asmClass::NewMethod(const char* methodName) {
  NameTrie<asmMethod>* entry = methods->Add(methodName);
  if (entry == nullptr || (entry->payload != nullptr && entry->owns))
    FatalMessage("method %s already in use\n", methodName != nullptr ? methodName : "");
  // An entry that only shares another class's body is taken over; the shared body stays.
  asmMethod* body = new asmMethod(methodName);
  entry->payload = body;
  entry->value = METHOD_SCRIPT;
  entry->owns = true;
  lastCreated = entry;
  asmMachine::NamesChanged();
  return body;
}

void asmClass::InheritMethod(const char* methodName, NameTrie<asmMethod>* sourceTable) {
  if (sourceTable == nullptr) return;
  NameTrie<asmMethod>* source = sourceTable->Find(methodName, 0);
  if (source == nullptr) return;
  NameTrie<asmMethod>* entry = methods->Add(methodName);
  if (entry == nullptr || entry == source) return;
  if (entry->owns && entry->payload != nullptr) delete entry->payload;
  entry->value = source->value;
  entry->payload = source->payload;
  entry->owns = false;
  asmMachine::NamesChanged();
}
