#include "script/asmMethod.h"

#include "script/asmInterpreter.h"

asmMethod::asmMethod(const char* methodName) : name(methodName) {}

asmMethod::~asmMethod() = default;

void asmMethod::AddInstruction(const asmInstruction& instruction) { code.push_back(instruction); }

void asmMethod::Run() {
  if (asmInterpreter::Current != nullptr) asmInterpreter::Current->Execute(*this);
}
