#include "script/asmMachine.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "foundation/ProcessEnd.h"
#include "script/ScriptError.h"

asmVarReg asmMachine::Stack[asmMachine::StackSize];
int asmMachine::StackIndex = -1;
asmVarReg asmMachine::SpecialStack[asmMachine::StackSize];
int asmMachine::SpecialIndex = -1;
asmVarReg asmMachine::Locals[asmMachine::LocalsSize];
int asmMachine::LocalsBase = -1;
int asmMachine::FrameSize = 0;
asmVarReg asmMachine::Registers[asmMachine::RegisterCount];
int asmMachine::CompareFlag = 0;
int asmMachine::TraceLevel = 0;
asmClassObj* asmMachine::ActiveObject = nullptr;
asmClassObj* asmMachine::RunningGame = nullptr;
asmClassObj* asmMachine::GlobalObject = nullptr;
asmClass* asmMachine::GlobalClass = nullptr;

namespace {

// The call name and one method name per nesting level of running script bodies. Each level
// keeps its buffer, so entering a method copies the name without allocating once warm.
xqString callName("");
std::vector<xqString>& MethodNames() {
  static std::vector<xqString> names;
  return names;
}
int methodDepth = 0;
asmClassObj* callChain[asmMachine::MaxCallDepth];
int callCount = 0;

}  // namespace

void asmMachine::SetCallName(const char* name) { callName.Set(name != nullptr ? name : "null"); }

const char* asmMachine::GetCallName() { return callName.GetText() != nullptr ? callName.GetText() : ""; }

void asmMachine::EnterMethod(const char* name) {
  if (methodDepth >= MaxCallDepth) ScriptError("stack overflow");
  std::vector<xqString>& names = MethodNames();
  if (static_cast<int>(names.size()) <= methodDepth) names.resize(methodDepth + 1);
  names[methodDepth].Set(name != nullptr ? name : "null");
  methodDepth++;
}

void asmMachine::LeaveMethod() {
  if (methodDepth > 0) methodDepth--;
}

const char* asmMachine::CurrentMethodName() {
  if (methodDepth == 0) return "";
  const char* text = MethodNames()[methodDepth - 1].GetText();
  return text != nullptr ? text : "";
}

void asmMachine::ResetIndexes() {
  StackIndex = -1;
  SpecialIndex = -1;
  LocalsBase = -1;
  FrameSize = 0;
  CompareFlag = 0;
  ActiveObject = nullptr;
  RunningGame = nullptr;
  methodDepth = 0;
  callCount = 0;
}

#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
long long asmMachine::FuzzChecksLeft = 0;
#endif

void asmMachine::EndOnUntakenQuit() {
  if (platform::QuitPendingForMs() < QuitGraceMs) return;
  EndProcess(0);
}

void asmMachine::PushCall(asmClassObj* object) {
  if (callCount >= MaxCallDepth) ScriptError("stack overflow");
  callChain[callCount++] = object;
}

void asmMachine::PopCall() {
  if (callCount > 0) callCount--;
}

int asmMachine::CallCount() { return callCount; }

asmClassObj* asmMachine::CallChain(int i) { return i >= 0 && i < callCount ? callChain[i] : nullptr; }
