#include "script/asmMethod.h"

#include <cstring>

#include "script/asmInstruction.h"
#include "script/asmInterpreter.h"

asmMethod::asmMethod(const char* methodName) : name(methodName) {}

asmMethod::~asmMethod() {
  for (int i = 0; i < count; i++) delete instructions[i];
  delete[] instructions;
}

void asmMethod::AddInstruction(asmInstruction* instruction) {
  if (count % 32 == 0) {
    asmInstruction** grown = new asmInstruction*[capacity + 32];
    if (count > 0) std::memcpy(grown, instructions, sizeof(asmInstruction*) * count);
    delete[] instructions;
    instructions = grown;
    capacity += 32;
  }
  instructions[count++] = instruction;
}

void asmMethod::Run() {
  int pc = 0;
  while (pc >= 0 && pc < count) pc = instructions[pc]->Execute(pc);
}
