#include "script/asmMethod.h"

#include "script/asmInterpreter.h"

asmMethod::asmMethod(const char* methodName) : name(methodName) {}

asmMethod::~asmMethod() = default;

namespace {

BlockPool& MethodPool() {
  static BlockPool* pool = new BlockPool(sizeof(asmMethod));
  return *pool;
}

}  // namespace

void* asmMethod::operator new(size_t size) { return MethodPool().Take(size); }

void asmMethod::operator delete(void* method, size_t size) { MethodPool().Give(method, size); }

void asmMethod::AddInstruction(const asmInstruction& instruction) { AppendInstruction() = instruction; }

asmInstruction& asmMethod::AppendInstruction() {
  if (code.capacity() == 0) code.reserve(kFirstCapacity);
  code.emplace_back();
  return code.back();
}

void asmMethod::Run() {
  if (asmInterpreter::Current != nullptr) asmInterpreter::Current->Execute(*this);
}
