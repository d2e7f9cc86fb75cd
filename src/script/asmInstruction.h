// Compiled form of one script instruction: its opcode and up to two decoded operands.
// Operands are decoded once while compiling, so the interpreter's hot loop reads kinds and
// numbers and never re-parses text. A method's instructions lie contiguous in its body.
#pragma once

#include <cstdint>

class asmClassObj;

// Opcodes, in the order of the instruction set (the values are the compiled form).
enum asmOpcode {
  OP_AND, OP_OR, OP_MOV, OP_CMP, OP_JMP, OP_JE, OP_JNE, OP_JL, OP_JLE, OP_JA, OP_JAE,
  OP_ADD, OP_MUL, OP_DIV, OP_SUB, OP_CLASS, OP_MODULE, OP_GAME, OP_END, OP_NEW, OP_PUSH,
  OP_POP, OP_RET, OP_CALL, OP_CTHIS, OP_CLPARENT, OP_PARENT, OP_METHOD, OP_LOCALINT,
  OP_LOCALSTRING, OP_LOCALREAL, OP_PSAX, OP_POPAX, OP_SPUSH, OP_SPOP, OP_NEG, OP_CMPJE,
  OP_CMPJNE, OP_CMPJAE, OP_CMPJLE, OP_CMPJA, OP_CMPJL, OP_SPUSHS, OP_CMP0, OP_DELETE,
  OP_LOCALDEF, OP_CMPST, OP_COUNT,
  // Forms the compiler gives instructions whose operands are all locals (the _INT forms: an
  // int literal as the second); each runs as its plain opcode whenever a value there holds
  // no int, or the running frame does not lie wholly inside the locals.
  OP_ADD_LOCALS = OP_COUNT,  // "add" carrying the next "pop"
  OP_SUB_LOCALS,
  OP_MUL_LOCALS,
  OP_CMP_LOCALS,             // "cmp", carrying a jump or not
  OP_ADD_LOCAL_INT,
  OP_SUB_LOCAL_INT,
  OP_MUL_LOCAL_INT,
  OP_CMP_LOCAL_INT,
  OP_ALL_FORMS
};

// Operand kinds (the values are part of the compiled form and of error behaviour).
enum asmOperandKind {
  OPERAND_INT = 0,        // int literal
  OPERAND_REAL = 1,       // real literal (32-bit float)
  OPERAND_STRING = 2,     // string literal
  OPERAND_NAMEREF = 3,    // [name]: the name is the text value of the variable `name`
  OPERAND_REGREF = 4,     // [$x]: the name is the text value of register x
  OPERAND_LOCALREF = 5,   // [$N]: the name is the text value of local N
  OPERAND_NAME = 6,       // name of an object or variable
  OPERAND_LOCAL = 7,      // $N: local N of the running frame
  OPERAND_REGISTER = 8,   // $x: register x (a = ax ... j = jx)
  OPERAND_LABEL = 9       // jump target: label name until resolved, then instruction index
};

class asmClass;

// What a name resolved to, remembered by the operand that named it. It holds while the
// key object and the running game are those it was found for and no name table, class or
// builder changed since (asmMachine::Generation); otherwise the name is looked up again, so
// a remembered name always gives what a fresh lookup would.
// Besides, what holds for other active objects:
//  - a name found among the active object's own variables has a slot number in that class
//    (asmClass::VariableSlot); each object remembers the entries of its own variables by
//    slot, so another object of the class finds its own variable of that name at once (its
//    own variables come first in every lookup, whatever else changed);
//  - a name found outside the active object's own variables stands for the same object for
//    every active object of the same builder that has no variable of that name (the lookup
//    goes on with the builder's variables and then tables that are the same for all);
//  - a method name found in the called object's class table, or among the common methods,
//    is that for every object of the class until a table changes.
struct asmNameCache {
  uint64_t generation = 0;           // 0: nothing remembered
  const asmClassObj* key = nullptr;  // the active object (names) or the called object (methods)
  const asmClassObj* game = nullptr; // the running game then
  void* found = nullptr;             // the object, or the method-table entry
  const asmClass* keyClass = nullptr;  // names: the class of the slot; methods: the class the
                                       // method was found for (null: found for key only)
  // Names found outside the key's own variables: the key's builder then. Such a name stands
  // for the same object for every active object of that builder without a variable of its
  // own under the name.
  const asmClassObj* builder = nullptr;
  bool outside = false;
  int number = 0;                    // the common method's number (methods) or the slot (names)
};

// The caches of the running interpreter's operands, by number (asmOperand::cache). Number
// 0 is what every operand has until it first remembers something: it never holds (its
// generation is 0) and is never written; the interpreter then gives the operand a cache of
// its own (asmInterpreter::NewNameCache), so only operands that name something have one.
extern asmNameCache* asmNameCaches;
inline asmNameCache& NameCacheOf(uint32_t number) { return asmNameCaches[number]; }

// The first byte of the running interpreter's compiled texts (names, literals, labels), where
// operands find their texts; null while there are none.
extern const char* asmTexts;

// One operand, part of its instruction.
struct asmOperand {
  int intValue = 0;        // register number, local number, int literal or jump target
  union {
    float realValue = 0.0f;  // real literal
    int localOffset;         // $N: the bytes from the slot of $0 to that of $N (0 when far off)
    uint32_t cache;          // names, and the method name of a call: the number of its cache
                             // (0: none yet)
  };
  // Where the text lies among the compiled texts (0: none): name, string literal or label
  // name; none for numbers, $N and $x. Compiled texts live as long as the compiled code.
  uint32_t textAt = 0;
  unsigned char kind = OPERAND_NAME;

  const char* Text() const { return textAt != 0 ? asmTexts + textAt : nullptr; }
};

// How an instruction runs together with the next one: set as the compiler appends the
// next one, taken back where a jump turns out to land on the next one.
enum asmFusion {
  FUSED_NONE = 0,
  FUSED_POP = 1,   // "add"/"sub"/"mul" whose result the next "pop" stores
  FUSED_JUMP = 2   // "cmp" followed by a conditional jump
};

struct asmInstruction {
  unsigned char opcode = OP_RET;
  unsigned char fusion = FUSED_NONE;
  asmOperand operand1;  // meaningful when the opcode takes operands
  asmOperand operand2;
};
