// A script class descriptor: the class name and its method table. An entry's value is a
// built-in method index (0 and above), -2 for a script method (payload: its body) or -1 for
// an inner node of the table. Bodies made by NewMethod are owned by their entry; inherited
// and bound entries share another class's body.
#ifndef RUV_SCRIPT_ASMCLASS_H
#define RUV_SCRIPT_ASMCLASS_H

#include "foundation/NameTrie.h"
#include "foundation/xqString.h"

class asmMethod;

enum { METHOD_NONE = -1, METHOD_SCRIPT = -2 };

class asmClass {
 public:
  asmClass();
  asmClass(const asmClass&) = delete;
  asmClass& operator=(const asmClass&) = delete;
  virtual ~asmClass();

  const char* GetName() const { return name.GetText(); }
  void SetName(const char* text) { name.Set(text); }
  NameTrie<asmMethod>* GetMethods() const { return methods; }
  // The entry of methodName, null when absent (an inner node is returned with value -1).
  NameTrie<asmMethod>* FindMethod(const char* methodName) const;
  // A new empty owned body under methodName; fatal when the class already owns one.
  asmMethod* NewMethod(const char* methodName);
  // The entry NewMethod made last.
  NameTrie<asmMethod>* LastCreated() const { return lastCreated; }
  // Shares the value and body of source's entry of methodName (owns flag clear).
  void InheritMethod(const char* methodName, NameTrie<asmMethod>* sourceTable);

 private:
  NameTrie<asmMethod>* methods;  // owned
  xqString name;
  NameTrie<asmMethod>* lastCreated = nullptr;
};

#endif
