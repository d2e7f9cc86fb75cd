#include "script/asmMachine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "foundation/ProcessEnd.h"
#include "script/asmClassObj.h"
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
int asmMachine::callCount = 0;
int asmMachine::useCount = 0;
int asmMachine::disposedCount = 0;
uint32_t* asmMachine::callSiteCache = nullptr;
uint64_t asmMachine::ObjectsMade = 0;

asmClassObj* asmMachine::callChain[2 * asmMachine::MaxCallDepth];
uint64_t asmMachine::callMarks[2 * asmMachine::MaxCallDepth];
const char* asmMachine::callNameText = "";
const char* asmMachine::methodNameTexts[asmMachine::MaxCallDepth];
int asmMachine::methodDepth = 0;

namespace {

// Copies of names that may change while they are shown by errors (kept buffers, so copying
// allocates nothing once warm): the call name and one method name per nesting level.
xqString& CallNameCopy() {
  static xqString copy;
  return copy;
}
std::vector<xqString>& MethodNameCopies() {
  static std::vector<xqString> copies(asmMachine::MaxCallDepth);
  return copies;
}

// Objects deleted by a script that wait to be freed, owned here: a heap with the newest (the
// highest serial) on top, so that whatever may be freed is found without looking at the rest.
// Never destroyed: objects that die in the process's static teardown still look at it.
std::vector<asmClassObj*>& Disposed() {
  static std::vector<asmClassObj*>* disposed = new std::vector<asmClassObj*>();
  return *disposed;
}
bool MadeEarlier(const asmClassObj* a, const asmClassObj* b) { return a->Serial() < b->Serial(); }

// Set while waiting objects are freed (their destructors may end calls that would free more).
bool freeingDisposed = false;
// Set while every waiting object is freed: their builders are forgotten first.
bool freeingAll = false;

}  // namespace

void asmMachine::SetCallName(const char* name) {
  xqString& copy = CallNameCopy();
  copy.Set(name != nullptr ? name : "null");
  callNameText = copy.GetText();
}

void asmMachine::CopyMethodName(const char* name) {
  xqString& copy = MethodNameCopies()[methodDepth];
  copy.Set(name != nullptr ? name : "null");
  methodNameTexts[methodDepth] = copy.GetText();
}

void asmMachine::MethodsTooDeep() { ScriptError("stack overflow"); }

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
  useCount = 0;
  FreeDisposed();
  // The names shown may have lived in the compiled code of the run that ends.
  callNameText = "";
  callSiteName = nullptr;
  callSiteCache = nullptr;
  NamesChanged();
}

#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
long long asmMachine::FuzzChecksLeft = 0;
#endif

void asmMachine::EndOnOverdueQuit() {
  if (platform::QuitOverdue()) EndForQuit();
}

void asmMachine::PushUse(asmClassObj* object) {
  if (useCount >= MaxCallDepth) ScriptError("stack overflow");
  useCount++;
  callChain[callCount++] = object;
}

asmClassObj* asmMachine::CallChain(int i) { return i >= 0 && i < callCount ? callChain[i] : nullptr; }

void asmMachine::Dispose(asmClassObj* object) {
  if (object == nullptr) return;
  NamesChanged();
  const bool held = callCount > 0 && object->Serial() < callMarks[callCount - 1];
  object->Withdraw(held);
  if (!held) {
    delete object;
    return;
  }
  if (asmClassObj* builder = object->GetBuilder()) builder->MarkBuilderOfWaiting();
  std::vector<asmClassObj*>& disposed = Disposed();
  disposed.push_back(object);
  std::push_heap(disposed.begin(), disposed.end(), MadeEarlier);
  disposedCount = static_cast<int>(disposed.size());
}

void asmMachine::ReleaseMadeSince(uint64_t mark) {
  if (freeingDisposed) return;
  freeingDisposed = true;
  std::vector<asmClassObj*>& disposed = Disposed();
  // An object is made after its builder: the builder of one freed here waits longer, if at all.
  while (!disposed.empty() && disposed.front()->Serial() >= mark) {
    std::pop_heap(disposed.begin(), disposed.end(), MadeEarlier);
    asmClassObj* object = disposed.back();
    disposed.pop_back();
    disposedCount = static_cast<int>(disposed.size());
    delete object;
  }
  freeingDisposed = false;
}

void asmMachine::FreeDisposed() {
  if (freeingDisposed) return;
  freeingDisposed = true;
  freeingAll = true;
  std::vector<asmClassObj*>& disposed = Disposed();
  // Nothing runs any more that could look up a method through a deleted object's builder;
  // forgetting them all first spares every destructor below a search of the list.
  for (asmClassObj* object : disposed) object->SetBuilder(nullptr);
  while (!disposed.empty()) {
    asmClassObj* object = disposed.back();
    disposed.pop_back();
    disposedCount = static_cast<int>(disposed.size());
    delete object;
  }
  freeingAll = false;
  freeingDisposed = false;
}

void asmMachine::ForgetBuilder(const asmClassObj* dying) {
  if (freeingAll) return;
  for (asmClassObj* object : Disposed())
    if (object->GetBuilder() == dying) object->SetBuilder(nullptr);
}
