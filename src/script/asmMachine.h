// The run-time state of the script machine, shared by the interpreter, the call by name and
// the built-in methods: the slot arrays (process lifetime), their indexes, the registers,
// the active object, the running game and the names shown by fatal errors.
// Main thread only.
#ifndef RUV_SCRIPT_ASMMACHINE_H
#define RUV_SCRIPT_ASMMACHINE_H

#include <cstdint>

#include "foundation/xqString.h"
#include "platform/QuitSignal.h"
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
#include "foundation/ProcessEnd.h"
#endif
#include "script/asmVarReg.h"

class asmClass;
class asmClassObj;
struct asmNameCache;

enum { REG_AX = 0, REG_BX = 1, REG_CX = 2, REG_DX = 3 };

struct asmMachine {
  static const int StackSize = 1000;
  static const int LocalsSize = 1000;
  static const int RegisterCount = 10;
  // Nested calls of found methods (script bodies, built-ins, common methods) beyond this
  // are the script error "stack overflow", so script recursion never exhausts the C stack.
  static const int MaxCallDepth = 1000;

  static asmVarReg Stack[StackSize];         // main stack
  static int StackIndex;                     // its top slot, -1 when empty
  static asmVarReg SpecialStack[StackSize];  // "spush"/"spop"
  static int SpecialIndex;                   // -1 when empty
  static asmVarReg Locals[LocalsSize];       // $N is Locals[LocalsBase + N]
  static int LocalsBase;                     // -1 at start
  static int FrameSize;                      // highest local declared in the running method
  static asmVarReg Registers[RegisterCount]; // ax .. jx
  static int CompareFlag;
  static int TraceLevel;                     // "setdebugstate": 0 none, 1 to 4

  static asmClassObj* ActiveObject;  // the object whose method runs
  // The game being run, null between games and while loading. Whoever changes it, or the
  // global object or class, calls NamesChanged.
  static asmClassObj* RunningGame;
  static asmClassObj* GlobalObject;  // the object "global"
  static asmClass* GlobalClass;      // the class "global"

  // Counts the changes that can alter what a name or a method name stands for: an object
  // entered in or taken out of a variable table, an object deleted, a builder, class or
  // bound method changed, a method table changed, another game, a new script start.
  // Remembered lookups (asmNameCache) hold only while it stays the same.
  static uint64_t Generation;
  static void NamesChanged() { Generation++; }

  // The name last passed to a call by name. SetCallName keeps a copy; SetStableCallName
  // keeps the pointer, for names that live as long as the compiled code.
  static void SetCallName(const char* name);
  static void SetStableCallName(const char* name) { callNameText = name != nullptr ? name : "null"; }
  static const char* GetCallName() { return callNameText; }
  // The name under which the innermost running script body was called, one per nesting
  // level; empty before any. stable as for the call name.
  static void EnterMethod(const char* name, bool stable = false) {
    if (methodDepth >= MaxCallDepth) MethodsTooDeep();
    if (stable)
      methodNameTexts[methodDepth] = name != nullptr ? name : "null";
    else
      CopyMethodName(name);
    methodDepth++;
  }
  static void LeaveMethod() {
    if (methodDepth > 0) methodDepth--;
  }
  static const char* CurrentMethodName() { return methodDepth == 0 ? "" : methodNameTexts[methodDepth - 1]; }

  // A call instruction announces its method name and the cache it remembers the lookup in
  // just before the call by name; the call by name on whichever object takes it (once).
  // What is announced is where the call instruction keeps its cache's number (0 until it
  // first remembers).
  static void AnnounceCallSite(const char* name, uint32_t* cache) {
    callSiteName = name;
    callSiteCache = cache;
  }
  static uint32_t* TakeCallSite(const char* name) {
    uint32_t* cache = callSiteName == name ? callSiteCache : nullptr;
    callSiteName = nullptr;
    callSiteCache = nullptr;
    return cache;
  }

  // The number of objects made in the process so far, which is the serial number of the next
  // one (asmClassObj::Serial). Never reset, never decreasing: an object whose serial is at least
  // the count at some moment was made after that moment.
  static uint64_t ObjectsMade;

  // The objects in use, outermost first: a call by name pushes the called object around
  // running the method, and the engine pushes an object around an operation of its that may
  // run script code (asmObjectInUse). Each entry remembers how many objects had been made when
  // it was pushed (its mark).
  static void PushCall(asmClassObj* object) {
    if (callCount - useCount >= MaxCallDepth) MethodsTooDeep();
    callMarks[callCount] = ObjectsMade;
    callChain[callCount++] = object;
  }
  static void PopCall() {
    if (callCount > 0) callCount--;
  }
  // The same for the engine's operations: they do not count toward MaxCallDepth, which limits
  // the script's own nesting, and have as many places again of their own.
  static void PushUse(asmClassObj* object);
  static void PopUse() {
    if (useCount > 0) useCount--;
    PopCall();
  }
  static int CallCount() { return callCount; }
  static asmClassObj* CallChain(int i);

  // The one rule of an object's end. A script's "delete" takes the object and everything it
  // owns out of the world at once (asmClassObj::Withdraw: no name finds it, it leaves the
  // scene's lists, raises no event, sounds no more), and frees it at once when nothing in use
  // can hold it or anything it owns: when it was made after the innermost entry of the call
  // chain was pushed (ObjectsMade then). Everything in use was made before the entry that
  // holds it was pushed, and everything an object owns was made after it; an engine operation
  // under way holds only objects made before it handed control to the script code that runs
  // now, which it did through an entry of the chain; and between the innermost entry and the
  // "delete" only script code runs, which holds nothing but the chain.
  // Any other deleted object may still be used by an operation or a script method under way:
  // it lets go of its heavy memory at once (asmClassObj::ReleaseContents), and the machine
  // keeps the empty shell until the same rule holds for it where script code takes control
  // back from a call it made (ReleaseReturned), or until a safe point.
  static void Dispose(asmClassObj* object);
  // Script code takes control back from a call it made (the call instructions, "new" of a
  // script class): frees every waiting object made after the innermost entry of the chain was
  // pushed. Only the interpreter calls it: engine code that a call returns to may hold more.
  static void ReleaseReturned() {
    if (disposedCount > 0) ReleaseMadeSince(callCount > 0 ? callMarks[callCount - 1] : 0);
  }
  // A safe point: frees every deleted object when nothing at all is in use (no call, no
  // engine operation). Called by the frame loop at the top of a frame and before drawing,
  // after the script's global code and each "init", and when a game ends.
  static void ReleaseDeleted() {
    if (callCount == 0 && disposedCount > 0) FreeDisposed();
  }
  // Deleted objects waiting to be freed.
  static int DisposedCount() { return disposedCount; }
  // A dying object is no longer the builder of any deleted one waiting for release.
  static void ForgetBuilder(const asmClassObj* dying);

  // A quit (Ctrl+C, SIGTERM, SIGHUP, the window's close) is taken by the frame loop within a
  // frame, and the game's "exit" then runs. A script still running platform::kQuitGraceMs after
  // the request never returns to the frame loop (an endless loop, in "init" or in an event),
  // and "exit" has as long from the take (time spent saving not counted): checked at every
  // backward jump and every call, the quit then ends the process (EndForQuit: with 0, or with
  // 1 and a line when it cuts "exit" short).
  static void CheckPendingQuit() {
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // Fuzz builds give every script run a budget of checks, so that no input loops for ever.
    if (--FuzzChecksLeft < 0) EndProcess(0);
#endif
    if (platform::QuitAsked()) EndOnOverdueQuit();
  }
  static void EndOnOverdueQuit();
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  static long long FuzzChecksLeft;
#endif

  // Start values of every script start: both stacks empty, locals base -1, frame size 0,
  // no active object, no running game, no method running, an empty call chain; every deleted
  // object is released.
  static void ResetIndexes();
  // Frees every deleted object now, whatever is in use: only where no engine operation and
  // no script code can hold one (the start and the end of a script run).
  static void FreeDisposed();

 private:
  static const char* callSiteName;
  static uint32_t* callSiteCache;
  static int callCount;
  static int useCount;
  static int disposedCount;
  static asmClassObj* callChain[2 * MaxCallDepth];  // calls, and the engine's uses
  static uint64_t callMarks[2 * MaxCallDepth];      // ObjectsMade when each entry was pushed
  static const char* callNameText;
  static const char* methodNameTexts[MaxCallDepth];
  static int methodDepth;
  // The method name of this nesting level kept as a copy (for names that may change).
  static void CopyMethodName(const char* name);
  // Frees the waiting objects whose serial is at least mark, the newest first.
  static void ReleaseMadeSince(uint64_t mark);
  // Calls nested deeper than MaxCallDepth: the script error "stack overflow".
  [[noreturn]] static void MethodsTooDeep();
};

// Marks an object in use while an engine operation of it runs script code (an event handler):
// nothing made before it is freed meanwhile, and no safe point releases anything
// (asmMachine::Dispose, asmMachine::ReleaseDeleted).
class asmObjectInUse {
 public:
  explicit asmObjectInUse(asmClassObj* object) { asmMachine::PushUse(object); }
  ~asmObjectInUse() { asmMachine::PopUse(); }
  asmObjectInUse(const asmObjectInUse&) = delete;
  asmObjectInUse& operator=(const asmObjectInUse&) = delete;
};

#endif
