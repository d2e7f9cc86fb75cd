// What every built-in method needs: arguments come from the main script stack, where the
// caller pushed them in script order (so the last argument is popped first); results are
// pushed on the same stack. Also the registration of names in the lookup tables.
#ifndef RUV_SCRIPT_BUILTINSUPPORT_H
#define RUV_SCRIPT_BUILTINSUPPORT_H

#include "foundation/NameTrie.h"
#include "foundation/xqString.h"

class asmClass;
class asmClassObj;
class asmMethod;
class asmVar;
class asmVarReg;

// Pushes a new top slot of that type and value; the 1001st slot is "stack overflow".
void PushArg(int value);
void PushArg(float value);
void PushArg(const char* value);
void PushArg(const xqString& value);

// Copies the top slot (type and value) into register reg (0 ax, 1 bx, ...), pops it and
// returns the register. An empty stack is StackError("PopArg").
asmVarReg* PopArg(int reg);
// Pops the top slot and returns its text (never null), valid until that slot is written again.
const char* PopArgString();
int PopArgInt();
float PopArgReal();

// Register reg becomes an int or a real with that value.
void SetReg(int reg, int value);
void SetReg(int reg, float value);

// Nonzero when text exists and is not "null" (scripts pass "null" for no object).
int IsNotNull(const char* text);

// The value behind obj; an object that is not a value (an image, a timer) is the fatal
// script error "not a value:" with the name it was found under.
asmVar* RequireValue(asmClassObj* obj, const char* name);

void RegisterType(NameTrie<asmClass>* table, const char* name, int kind, asmClass* descriptor);
void RegisterMethod(NameTrie<asmMethod>* table, const char* name, int index);
void RegisterName(NameTrie<int>* table, const char* name, int value);

// A method name of a built-in class and its index; several names may share one index.
struct MethodName {
  const char* name;
  int index;
};

// Deletes descriptor and puts in its place a new one whose methods are names[i] on index i,
// or the (name, index) pairs of methods, registered in the order given.
void NewBuiltinDescriptor(asmClass*& descriptor, const char* const* names, int count);
void NewBuiltinDescriptor(asmClass*& descriptor, const MethodName* methods, int count);
// Deletes descriptor; the pointer is cleared.
void DeleteBuiltinDescriptor(asmClass*& descriptor);

#endif
