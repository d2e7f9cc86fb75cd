#include "script/asmMethod.h"

#include "script/asmInterpreter.h"

asmMethod::asmMethod(const char* methodName) : name(methodName) {}

asmMethod::~asmMethod() = default;

namespace {

// Most methods are short: their first instructions take one allocation.
const size_t kFirstCapacity = 8;

}  // namespace

void asmMethod::AddInstruction(const asmInstruction& instruction) { AppendInstruction() = instruction; }

asmInstruction& asmMethod::AppendInstruction() {
  if (code.capacity() == 0) code.reserve(kFirstCapacity);
  code.emplace_back();
  return code.back();
}

void asmMethod::Run() {
  if (asmInterpreter::Current != nullptr) asmInterpreter::Current->Execute(*this);
}
