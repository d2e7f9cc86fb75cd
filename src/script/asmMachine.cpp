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
uint64_t asmMachine::Generation = 1;
const char* asmMachine::callSiteName = nullptr;
uint32_t* asmMachine::callSiteCache = nullptr;

namespace {

// A name shown by errors: a pointer to a text that lives long enough, or an own copy (kept
// buffer, so copying allocates nothing once warm).
struct ShownName {
  const char* text = "";
  xqString copy;
  void Keep(const char* name) { text = name != nullptr ? name : "null"; }
  void Copy(const char* name) {
    copy.Set(name != nullptr ? name : "null");
    text = copy.GetText();
  }
};

// The call name and one method name per nesting level of running script bodies.
ShownName callName;
std::vector<ShownName>& MethodNames() {
  static std::vector<ShownName> names(asmMachine::MaxCallDepth);
  return names;
}
int methodDepth = 0;
asmClassObj* callChain[asmMachine::MaxCallDepth];
int callCount = 0;

}  // namespace

void asmMachine::SetCallName(const char* name) { callName.Copy(name); }
void asmMachine::SetStableCallName(const char* name) { callName.Keep(name); }

const char* asmMachine::GetCallName() { return callName.text; }

void asmMachine::EnterMethod(const char* name, bool stable) {
  if (methodDepth >= MaxCallDepth) ScriptError("stack overflow");
  ShownName& shown = MethodNames()[methodDepth];
  if (stable)
    shown.Keep(name);
  else
    shown.Copy(name);
  methodDepth++;
}

void asmMachine::LeaveMethod() {
  if (methodDepth > 0) methodDepth--;
}

const char* asmMachine::CurrentMethodName() {
  if (methodDepth == 0) return "";
  return MethodNames()[methodDepth - 1].text;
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
  // The names shown may have lived in the compiled code of the run that ends.
  callName.Keep("");
  callSiteName = nullptr;
  callSiteCache = nullptr;
  NamesChanged();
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
