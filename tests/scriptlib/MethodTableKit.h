// The method table of a built-in class descriptor read back as name -> index, so a test can
// compare every name and index of a class with the class's documented table at once (a name
// too many, one missing, or one on the wrong index all show).
#pragma once

#include <map>
#include <string>

#include "foundation/NameTrie.h"
#include "foundation/xqString.h"
#include "script/asmClass.h"

namespace ruvtest {

inline std::map<std::string, int> MethodTable(const asmClass* descriptor) {
  std::map<std::string, int> table;
  if (descriptor == nullptr) return table;
  xqString** names = nullptr;
  int count = 0;
  descriptor->GetMethods()->CollectNames(names, count);
  for (int i = 0; i < count; i++) {
    const char* name = names[i]->GetText();
    NameTrie<asmMethod>* entry = descriptor->FindMethod(name);
    table[name] = entry != nullptr ? entry->value : -1;
    delete names[i];
  }
  delete[] names;
  return table;
}

}  // namespace ruvtest
