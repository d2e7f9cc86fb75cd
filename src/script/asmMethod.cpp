/*
 * Manages a method body: objects come from one shared pool sized for an asmMethod, the instruction
 * vector always ends in an extra closing slot, a cached scan finds the local numbers, and Run
 * hands the body to the current interpreter.
 */
#include "script/asmMethod.h"

#include "script/asmInterpreter.h"

asmMethod::asmMethod(const char* methodName) : name(methodName) {}

asmMethod::~asmMethod() = default;

namespace {

BlockPool& MethodPool() {
  // Created on first use and never freed, so the pool stays valid for a delete at any time until
  // the process ends.
  static BlockPool* pool = new BlockPool(sizeof(asmMethod));
  return *pool;
}

}  // namespace

void* asmMethod::operator new(size_t size) { return MethodPool().Take(size); }

void asmMethod::operator delete(void* method, size_t size) { MethodPool().Give(method, size); }

void asmMethod::AddInstruction(const asmInstruction& instruction) { AppendInstruction() = instruction; }

asmInstruction& asmMethod::AppendInstruction() {
  if (code.empty()) {
    code.reserve(kFirstCapacity);
    code.emplace_back();  // the closing "ret"
  }
  // The closing "ret" becomes the new instruction, and a new one closes the body.
  code.emplace_back();
  // First call: reserve, add slots 0 and 1, return slot 0. Each later call returns the old closing
  // slot. The reference is invalidated by the next append.
  return code[code.size() - 2];
}

void asmMethod::CountLocals() {
  int count = GetCount();
  lowestLocal = 0;
  highestLocal = -1;
  bool any = false;
  for (int i = 0; i < count; i++) {
    for (const asmOperand* operand : {&code[i].operand1, &code[i].operand2}) {
      if (operand->kind != OPERAND_LOCAL) continue;
      if (!any || operand->intValue < lowestLocal) lowestLocal = operand->intValue;
      if (!any || operand->intValue > highestLocal) highestLocal = operand->intValue;
      any = true;
    }
  }
  // Keyed by instruction count, so LocalNumbers rescans only after instructions are added.
  localsCounted = count;
}

void asmMethod::Run() {
  if (asmInterpreter::Current != nullptr) asmInterpreter::Current->Execute(*this);
}
