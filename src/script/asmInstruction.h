// Compiled form of one script instruction: its run-time operation and up to two decoded
// operands. Operands are decoded once while compiling, so the interpreter's hot loop reads
// kinds and numbers and never re-parses text.
#pragma once

#include "foundation/xqString.h"

class asmInterpreter;
class asmInstruction;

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

// One operand, owned by its instruction.
struct asmOperand {
  int kind = OPERAND_NAME;
  int intValue = 0;       // register number, local number, int literal or jump target
  float realValue = 0.0f; // real literal
  xqString text;          // name, string literal or label name; absent for numbers, $N, $x
};

// A run-time operation: takes the instruction and the program counter, returns the next
// program counter (-1 ends the method).
typedef int (asmInterpreter::*asmRunOperation)(asmInstruction* instruction, int pc);

class asmInstruction {
 public:
  asmInstruction() = default;
  ~asmInstruction();
  asmInstruction(const asmInstruction&) = delete;
  asmInstruction& operator=(const asmInstruction&) = delete;

  // Runs the instruction on the one interpreter; returns the next program counter.
  inline int Execute(int pc);

  asmRunOperation operation = nullptr;
  asmOperand* operand1 = nullptr;  // owned; null when the instruction has none
  asmOperand* operand2 = nullptr;  // owned; null when the instruction has none
};
