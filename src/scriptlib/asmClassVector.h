// The script class "vector": a growable list whose element type the script switches between
// int, real and string. It keeps one list of each type side by side; switching the type
// converts and clears nothing, and every method works on the list of the current type,
// converting popped values to that type. Lists are saved and loaded as vector files. Not
// drawn, not on the scene.
#pragma once

#include "foundation/xqString.h"
#include "foundation/xqVector.h"
#include "script/asmClassObj.h"

class asmClass;

class asmClassVector : public asmClassObj {
 public:
  enum {
    VECTOR_GET = 0,
    VECTOR_SET = 1,
    VECTOR_ADD = 2,
    VECTOR_FIND = 3,
    VECTOR_TYPE = 4,
    VECTOR_REMOVE = 5,
    VECTOR_SIZE = 6,
    VECTOR_REMOVEAT = 7,
    VECTOR_SORT = 8,
    VECTOR_LOAD = 9,
    VECTOR_SAVE = 10,
    VECTOR_CONTAINS = 11,
    VECTOR_FREE = 12,
    VECTOR_BEGINADD = 13,
    VECTOR_HASH = 14,
    VECTOR_PRINT = 15,
    VECTOR_RESIZE = 16,
    VECTOR_SWAP = 17,
    VECTOR_LAST = 18,
    VECTOR_FINDFROM = 19,
    VECTOR_ADDBEGIN = 20,
    VECTOR_EMPTY = 21,
    VECTOR_GETVECTYPE = 22,
    VECTOR_POP = 23,
    VECTOR_FIRST = 24,
    VECTOR_COPY = 25,
    VECTOR_METHOD_COUNT = 26
  };
  // Element types, as "type" names them.
  enum { TYPE_INT = 0, TYPE_REAL = 1, TYPE_STRING = 2 };

  // Three empty lists, type int; class set, named.
  asmClassVector(asmClass* descriptor, const char* name);

  void CallBuiltIn(int index) override;
  // Deleted and waiting to be freed: the lists go, as if cleared.
  void ReleaseContents() override {
    strings.release();
    ints.release();
    reals.release();
  }

  unsigned GetType() const { return type; }
  xqVector<xqString>& Strings() { return strings; }
  xqVector<int>& Ints() { return ints; }
  xqVector<float>& Reals() { return reals; }

  // The "vector" descriptor, built and deleted at every script start and end.
  static asmClass* ClassDescriptor;
  static void CreateClassDescriptor();
  static void DeleteClassDescriptor();
  // Factory of the interpreter's type table.
  static asmClassObj* Create(asmClass* descriptor, const char* name);

 private:
  template <class T>
  void RunOnList(xqVector<T>& list, int index);
  void Print();

  unsigned type = TYPE_INT;
  xqVector<xqString> strings;
  xqVector<int> ints;
  xqVector<float> reals;
};

// The "vector" object under name. No object is "no such var:", an object of another kind is
// the fatal script error "not a vector:" with the name.
asmClassVector* GetVectorVar(const char* name);
