// The script class "timer": the dispatch of its built-in methods over xqTimery and its three
// events as script calls.
#include "scriptlib/asmClassTimer.h"

#include <iterator>

#include "engine/SceneManager.h"
#include "script/BuiltinSupport.h"
#include "script/ScriptError.h"
#include "script/asmClass.h"

// Null until CreateClassDescriptor builds it from kMethods.
asmClass* asmClassTimer::ClassDescriptor = nullptr;

namespace {

// "setdelay" and "delay" share index 0. The count comes from std::size when the descriptor is
// built.
const MethodName kMethods[] = {
    {"setdelay", asmClassTimer::TIMER_SETDELAY}, {"delay", asmClassTimer::TIMER_SETDELAY},
    {"isplaying", asmClassTimer::TIMER_ISPLAYING}, {"pause", asmClassTimer::TIMER_PAUSE},
    {"play", asmClassTimer::TIMER_PLAY},         {"resume", asmClassTimer::TIMER_RESUME},
    {"settick", asmClassTimer::TIMER_SETTICK},   {"stop", asmClassTimer::TIMER_STOP},
    {"setcycle", asmClassTimer::TIMER_SETCYCLE}, {"gettick", asmClassTimer::TIMER_GETTICK},
    {"getdelay", asmClassTimer::TIMER_GETDELAY},
};

}  // namespace

// Registration depends on SceneManager::Current at this moment; with none, the timer joins no
// timer list.
asmClassTimer::asmClassTimer(asmClass* descriptor, const char* name) : xqTimery() {
  ReplaceClass(descriptor);
  if (SceneManager::Current != nullptr) SceneManager::Current->AddTimer(this);
  SetName(name);
}

asmClassTimer::~asmClassTimer() {
  if (SceneManager::Current != nullptr) SceneManager::Current->RemoveTimer(this);
}

void asmClassTimer::CreateClassDescriptor() {
  NewBuiltinDescriptor(ClassDescriptor, kMethods, static_cast<int>(std::size(kMethods)));
}

void asmClassTimer::DeleteClassDescriptor() { DeleteBuiltinDescriptor(ClassDescriptor); }

asmClassObj* asmClassTimer::Create(asmClass* descriptor, const char* name) {
  return new asmClassTimer(descriptor, name);
}

void asmClassTimer::CallBuiltIn(int index) {
  switch (index) {
    case TIMER_SETDELAY: SetDelay(PopArgInt()); break;
    // Reads the delay field directly.
    case TIMER_GETDELAY: PushArg(delay); break;
    // The script's "settick" calls SetCycles, and "setcycle" below calls SetTick.
    case TIMER_SETTICK: SetCycles(PopArgInt()); break;
    case TIMER_SETCYCLE: SetTick(PopArgInt()); break;
    // Ticks done so far are cycles minus remaining. For example, 10 cycles with 3 remaining gives
    // 7.
    case TIMER_GETTICK: PushArg(cycles - remaining); break;
    case TIMER_PLAY: Play(); break;
    // Any nonzero argument is passed as true.
    case TIMER_STOP: Stop(PopArgInt() != 0); break;
    case TIMER_ISPLAYING: PushArg(IsPlaying()); break;
    case TIMER_PAUSE: Pause(); break;
    case TIMER_RESUME: Resume(); break;
    // Any index other than the ten listed is fatal.
    default: FatalMessage("timer unknown built in method %d\n", index);
  }
}

// Each event calls its script method only when that event is bound, so an unbound timer runs with
// no script calls.
void asmClassTimer::OnFinish() {
  if (HasEvent(EVENT_ONFINISH)) CallMethod("onfinish");
}

void asmClassTimer::OnStart() {
  if (HasEvent(EVENT_ONSTART)) CallMethod("onstart");
}

void asmClassTimer::OnTick() {
  if (HasEvent(EVENT_ONTICK)) CallMethod("ontick");
}
