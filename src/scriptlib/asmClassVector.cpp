// The script class "vector": the dispatch of its built-in methods over the list of the
// current element type.
#include "scriptlib/asmClassVector.h"

#include <cstdio>
#include <cstring>

#include "scene/ScriptLookup.h"
#include "script/BuiltinSupport.h"
#include "script/ScriptError.h"
#include "script/asmClass.h"
#include "script/asmVarReg.h"

// Null until CreateClassDescriptor builds it from kMethodNames.
asmClass* asmClassVector::ClassDescriptor = nullptr;

namespace {

// Method names in index order, TEXT-style by position, exactly VECTOR_METHOD_COUNT entries.
const char* const kMethodNames[asmClassVector::VECTOR_METHOD_COUNT] = {
    "get",  "set",      "add",    "find",     "type",  "remove",  "size",   "removeat", "sort",
    "load", "save",     "contains", "free",   "beginadd", "hash", "print",  "resize",   "swap",
    "last", "findfrom", "addbegin", "empty",  "getvectype", "pop", "first", "copy"};

// Indexed by TYPE_INT, TYPE_REAL and TYPE_STRING. "type" searches it, while "getvectype" and Print
// read it.
const char* const kTypeNames[] = {"int", "real", "string"};

// A popped value in the element type of a list: its int, real or text form.
template <class T>
T ValueOf(asmVar* value);
template <>
int ValueOf<int>(asmVar* value) {
  return value->GetInt();
}
template <>
float ValueOf<float>(asmVar* value) {
  return value->GetReal();
}
template <>
xqString ValueOf<xqString>(asmVar* value) {
  return xqString(value->GetString());
}

// The marker below the values of "beginadd".
bool IsBeginMarker(asmVar* value) {
  // Only a value whose text is exactly "begin" counts as the marker. A null text does not.
  const char* text = value->GetString();
  return text != nullptr && std::strcmp(text, "begin") == 0;
}

}  // namespace

// Unlike the drawable classes, a vector joins no scene list.
asmClassVector::asmClassVector(asmClass* descriptor, const char* name) : asmClassObj(descriptor) {
  SetName(name);
}

void asmClassVector::CreateClassDescriptor() {
  NewBuiltinDescriptor(ClassDescriptor, kMethodNames, VECTOR_METHOD_COUNT);
}

void asmClassVector::DeleteClassDescriptor() { DeleteBuiltinDescriptor(ClassDescriptor); }

asmClassObj* asmClassVector::Create(asmClass* descriptor, const char* name) {
  return new asmClassVector(descriptor, name);
}

asmClassVector* GetVectorVar(const char* name) { return GetVarOfKind<asmClassVector>(name, "not a vector:"); }

void asmClassVector::CallBuiltIn(int index) {
  // Methods about the type or about all three lists are handled here. Every other index goes to
  // RunOnList for the current type.
  switch (index) {
    case VECTOR_TYPE: {
      const char* word = PopArgString();
      // The three names are searched in order, and chosen reaches 3 only when none match, which is
      // fatal. For example, "real" stops at 1.
      unsigned chosen = 0;
      while (chosen < 3 && std::strcmp(word, kTypeNames[chosen]) != 0) chosen++;
      if (chosen == 3) FatalMessage("\nvector unknown type %s", word);
      // Only the type changes. The three lists stay exactly as they were.
      type = chosen;
      return;
    }
    case VECTOR_GETVECTYPE: PushArg(kTypeNames[type]); return;
    case VECTOR_FREE:
      // Clears all three lists, not only the current one.
      strings.free();
      ints.free();
      reals.free();
      return;
    case VECTOR_COPY: {
      asmClassVector* other = GetVectorVar(PopArgString());
      // When GetVectorVar gives null, nothing is copied.
      if (other == nullptr) return;
      // Assignment from itself keeps the list.
      if (type == TYPE_INT) ints = other->ints;
      else if (type == TYPE_REAL) reals = other->reals;
      else strings = other->strings;
      return;
    }
    case VECTOR_PRINT: Print(); return;
    default: break;
  }
  // Only out-of-range indexes are fatal. Every in-range index that gets here has a case in
  // RunOnList.
  if (index < 0 || index >= VECTOR_METHOD_COUNT) FatalMessage("\nvector unknown built in method %d", index);
  // TYPE_STRING, and any type other than int or real, works on strings.
  if (type == TYPE_INT) RunOnList(ints, index);
  else if (type == TYPE_REAL) RunOnList(reals, index);
  else RunOnList(strings, index);
}

// The methods that work on one list. Value arguments (and the position of "get") come
// through register ax, the value of "set" through bx.
template <class T>
void asmClassVector::RunOnList(xqVector<T>& list, int index) {
  switch (index) {
    case VECTOR_GET: {
      int position = PopArg(0)->GetInt();
      PushArg(list.get(position));
      break;
    }
    case VECTOR_SET: {
      // The value comes from bx before the position is popped, and it replaces the element at that
      // position.
      T value = ValueOf<T>(PopArg(1));
      int position = PopArgInt();
      list.set(position, value);
      break;
    }
    case VECTOR_ADD: list.add(ValueOf<T>(PopArg(0))); break;
    case VECTOR_ADDBEGIN: list.addBegin(ValueOf<T>(PopArg(0))); break;
    // Pops until the "begin" marker, which is consumed and never stored. For example, begin, 1, 2,
    // 3 puts 1 2 3 ahead of the old elements. In a string vector, a value equal to "begin" ends
    // the loop early.
    case VECTOR_BEGINADD:
      // The values pushed after "begin" end up in front, in the order they were pushed.
      for (asmVar* value = PopArg(0); !IsBeginMarker(value); value = PopArg(0)) list.addBegin(ValueOf<T>(value));
      break;
    case VECTOR_FIND: PushArg(list.find(ValueOf<T>(PopArg(0)))); break;
    case VECTOR_FINDFROM: {
      int start = PopArgInt();
      // The start position comes from the stack, the value from ax.
      PushArg(list.find(ValueOf<T>(PopArg(0)), start));
      break;
    }
    case VECTOR_CONTAINS: PushArg(list.contains(ValueOf<T>(PopArg(0))) ? 1 : 0); break;
    case VECTOR_REMOVE: list.remove(ValueOf<T>(PopArg(0))); break;
    case VECTOR_REMOVEAT: list.removeAt(PopArgInt()); break;
    case VECTOR_POP: {
      // The last element is pushed first and then removed at size minus one.
      T last = list.last();
      PushArg(last);
      list.removeAt(list.size() - 1);
      break;
    }
    case VECTOR_LAST: PushArg(list.last()); break;
    // "first" reads index 0 through get.
    case VECTOR_FIRST: PushArg(list.get(0)); break;
    case VECTOR_SIZE: PushArg(list.size()); break;
    case VECTOR_EMPTY: PushArg(list.size() == 0 ? 1 : 0); break;
    case VECTOR_SWAP: {
      int j = PopArgInt();
      int i = PopArgInt();
      list.swap(i, j);
      break;
    }
    // Any nonzero argument is passed as true.
    case VECTOR_SORT: list.sort(PopArgInt() != 0); break;
    // The script's "hash" shuffles the list.
    case VECTOR_HASH: list.shuffle(); break;
    case VECTOR_RESIZE: {
      // The value comes from ax, and the count is popped after it. The count is checked against
      // kMaxVectorSize before fill runs.
      T value = ValueOf<T>(PopArg(0));
      int count = PopArgInt();
      if (count > kMaxVectorSize) vectorvalue::TooLong(count);  // before any value is made
      list.fill(count, value);
      break;
    }
    case VECTOR_LOAD: {
      // The path is held in an xqString for the duration of the call.
      xqString path(PopArgString());
      list.load(path.GetText());
      break;
    }
    case VECTOR_SAVE: {
      xqString path(PopArgString());
      list.save(path.GetText());
      break;
    }
    default: break;
  }
}

// Prints a header line with the name ("null" when unnamed) and the type, then the elements of the
// current list only.
void asmClassVector::Print() {
  const char* name = GetName();
  std::printf("vector %s type(%s) :\n", name != nullptr ? name : "null", kTypeNames[type]);
  if (type == TYPE_INT) {
    for (int i = 0; i < ints.size(); i++) std::printf("%d ", ints.get(i));
  } else if (type == TYPE_REAL) {
    // As a standard output stream prints a float: six significant digits.
    for (int i = 0; i < reals.size(); i++) std::printf("%g ", static_cast<double>(reals.get(i)));
  } else {
    // Strings are printed by the list's own print.
    strings.print();
  }
  std::printf("\n");
}
