/*
 * Script class descriptors: their method tables, a lookup that falls back through a shared base
 * chain, and how entries come to own or share method bodies. FindMethod and MethodNames walk the
 * class and then each base in turn; CopyBaseIn turns that sharing into copied entries. Every
 * change to a table or to the base calls asmMachine::NamesChanged, so earlier name lookups are
 * redone.
 */
#include "script/asmClass.h"

#include <algorithm>
#include <cstdio>

#include "script/ScriptError.h"
#include "script/asmMachine.h"
#include "script/asmMethod.h"

asmClass::asmClass() : methods(new NameTrie<asmMethod>()), name("") {}

asmClass::~asmClass() {
  delete methods;
  delete slots;
}

// Numbers go out in order of first request: "x" then "y" get 0 and 1, and asking for "x" again
// gives 0. The result is -1 only when the table cannot add the name.
int asmClass::VariableSlot(const char* variableName) {
  if (slots == nullptr) slots = new NameTrie<int>();
  NameTrie<int>* entry = slots->Add(variableName);
  if (entry == nullptr) return -1;
  if (entry->value < 0) entry->value = slotCount++;
  return entry->value;
}

// A real entry of the nearest class wins. An inner node is returned only when no class in the
// chain has a real entry, and then it is the first one met.
NameTrie<asmMethod>* asmClass::FindMethod(const char* methodName) const {
  NameTrie<asmMethod>* inner = nullptr;
  for (const asmClass* at = this; at != nullptr; at = at->base) {
    NameTrie<asmMethod>* entry = at->methods->Find(methodName, 0);
    if (entry == nullptr) continue;
    if (entry->value != METHOD_NONE) return entry;
    if (inner == nullptr) inner = entry;
  }
  return inner;
}

void asmClass::ShareBase(asmClass* parent) {
  base = parent;
  asmMachine::NamesChanged();
}

namespace {

// Names in key order: bytes compared as signed, a prefix before its extensions.
struct SignedOrder {
  // Bytes above 127 compare as negative and sort before ASCII. On a common prefix the shorter name
  // comes first: "get" before "getname".
  bool operator()(const std::string& a, const std::string& b) const {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; i++) {
      signed char x = static_cast<signed char>(a[i]), y = static_cast<signed char>(b[i]);
      if (x != y) return x < y;
    }
    return a.size() < b.size();
  }
};

}  // namespace

std::vector<std::string> asmClass::MethodNames() const {
  std::vector<std::string> names;
  for (const asmClass* at = this; at != nullptr; at = at->base) {
    xqString** list = nullptr;
    int count = 0;
    at->methods->CollectNames(list, count);
    for (int i = 0; i < count; i++) names.push_back(list[i]->GetText());
    ArrayResize(list, count, -count);
  }
  std::sort(names.begin(), names.end(), SignedOrder());
  // After sorting, a name present in both a class and its base appears once.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

void asmClass::DumpMethods() const {
  if (base == nullptr) {
    methods->DumpEntries();
    return;
  }
  for (const std::string& name : MethodNames()) std::printf("%s\n", name.c_str());
}

void asmClass::CopyBaseIn() {
  if (base == nullptr) return;
  asmClass* shared = base;
  base = nullptr;
  for (const std::string& methodName : shared->MethodNames()) {
    NameTrie<asmMethod>* own = methods->Find(methodName.c_str(), 0);
    // An own built-in or script entry stays. A missing entry or an inner node takes the shared
    // one, which shared->FindMethod resolves through shared's own bases.
    if (own != nullptr && own->value != METHOD_NONE) continue;  // declared here: newer
    InheritEntry(methodName.c_str(), shared->FindMethod(methodName.c_str()));
  }
}

asmMethod* asmClass::NewMethod(const char* methodName) {
  NameTrie<asmMethod>* entry = methods->Add(methodName);
  // Only an owned body is fatal. An entry that merely shares a body through InheritEntry is taken
  // over, and the body it shared is not deleted.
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
  InheritEntry(methodName, sourceTable->Find(methodName, 0));
}

void asmClass::InheritEntry(const char* methodName, NameTrie<asmMethod>* source) {
  if (source == nullptr) return;
  NameTrie<asmMethod>* entry = methods->Add(methodName);
  // Copying an entry onto itself would delete the very body it is about to share.
  if (entry == nullptr || entry == source) return;
  if (entry->owns && entry->payload != nullptr) delete entry->payload;
  entry->value = source->value;
  entry->payload = source->payload;
  entry->owns = false;
  asmMachine::NamesChanged();
}
