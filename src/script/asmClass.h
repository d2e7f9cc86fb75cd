// A script class descriptor: the class name and its method table. An entry's value is a
// built-in method index (0 and above), -2 for a script method (payload: its body) or -1 for
// an inner node of the table. Bodies made by NewMethod are owned by their entry; inherited
// and bound entries share another class's body.
#ifndef RUV_SCRIPT_ASMCLASS_H
#define RUV_SCRIPT_ASMCLASS_H

#include <string>
#include <vector>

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
  // The class's own method table (without what it shares with a base, see below).
  NameTrie<asmMethod>* GetMethods() const { return methods; }
  // The entry of methodName, null when absent (an inner node is returned with value -1):
  // the class's own entry, else the base's.
  NameTrie<asmMethod>* FindMethod(const char* methodName) const;

  // A class that inherits ("parent") before declaring any method of its own, from a class
  // that can change no more, shares that class's table as its base instead of copying
  // it: it answers as if the base's entries had been copied under its own.
  asmClass* GetBase() const { return base; }
  void ShareBase(asmClass* parent);
  // Makes the shared entries copies in the own table (under the own ones); no base after.
  void CopyBaseIn();
  // Every method name of the class, its base's included, in key order, each once.
  std::vector<std::string> MethodNames() const;
  // Prints every method name, its base's included, in key order, one per line ("printmethods").
  void DumpMethods() const;
  // A new empty owned body under methodName; fatal when the class already owns one.
  asmMethod* NewMethod(const char* methodName);
  // The entry NewMethod made last.
  NameTrie<asmMethod>* LastCreated() const { return lastCreated; }
  // Shares the value and body of source's entry of methodName (owns flag clear).
  void InheritMethod(const char* methodName, NameTrie<asmMethod>* sourceTable);
  // The same from an entry found elsewhere (null: nothing).
  void InheritEntry(const char* methodName, NameTrie<asmMethod>* source);

  // The number of a variable name in the class, given at its first request: objects of the
  // class remember their own variables by these numbers (asmClassObj::OwnSlot).
  int VariableSlot(const char* variableName);

 private:
  NameTrie<asmMethod>* methods;  // owned
  xqString name;
  NameTrie<asmMethod>* lastCreated = nullptr;
  asmClass* base = nullptr;      // not owned (a class of the type table)
  NameTrie<int>* slots = nullptr;  // owned; variable name -> slot number
  int slotCount = 0;
};

#endif
