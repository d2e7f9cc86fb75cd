// The script class "snd": the dispatch of its built-in methods over Dzwieki and its two
// events as script calls.
#include "scriptlib/asmClassDzwieki.h"

#include <string>

#include "engine/SceneManager.h"
#include "foundation/TextHelpers.h"
#include "script/BuiltinSupport.h"
#include "script/ScriptError.h"
#include "script/asmClass.h"

asmClass* asmClassDzwieki::ClassDescriptor = nullptr;

namespace {

// Method names in the order of the SND_ enum: method i is dispatched as case i.
const char* const kMethodNames[asmClassDzwieki::SND_METHOD_COUNT] = {
    "load",     "play",  "stop",   "isplaying",        "pause",    "resume", "loop",
    "playif",   "setvol", "setstartstopflag", "playloop", "getvol", "loaded", "changevol"};

}  // namespace

asmClassDzwieki::asmClassDzwieki(asmClass* descriptor, const char* name) : Dzwieki() {
  ReplaceClass(descriptor);
  SetName(name);
  // The sound registers only when a scene is current; the destructor removes it under the same
  // test.
  if (SceneManager::Current != nullptr) SceneManager::Current->AddSound(this);
}

asmClassDzwieki::~asmClassDzwieki() {
  if (SceneManager::Current != nullptr) SceneManager::Current->RemoveSound(this);
}

void asmClassDzwieki::CreateClassDescriptor() { NewBuiltinDescriptor(ClassDescriptor, kMethodNames, SND_METHOD_COUNT); }

void asmClassDzwieki::DeleteClassDescriptor() { DeleteBuiltinDescriptor(ClassDescriptor); }

asmClassObj* asmClassDzwieki::Create(asmClass* descriptor, const char* name) {
  return new asmClassDzwieki(descriptor, name);
}

void asmClassDzwieki::CallBuiltIn(int index) {
  switch (index) {
    case SND_LOAD: {
      // The path is copied out of the popped slot before Load runs.
      std::string path = PopArgString();
      Load(path.c_str());
      break;
    }
    // "play" and "playloop" share Play and differ only in the value passed.
    case SND_PLAY: Play(0); break;
    case SND_PLAYLOOP: Play(-1); break;
    case SND_PLAYIF: PlayIf(); break;
    // "stop" takes one int from the script and passes it through to Stop.
    case SND_STOP: Stop(PopArgInt()); break;
    case SND_ISPLAYING: PushArg(IsPlaying()); break;
    case SND_PAUSE: Pause(); break;
    case SND_RESUME: Resume(); break;
    case SND_LOOP: Loop(); break;
    case SND_SETVOL: SetVol(PopArgInt()); break;
    case SND_CHANGEVOL: ChangeVol(PopArgInt()); break;
    case SND_GETVOL: PushArg(volume); break;
    case SND_SETSTARTSTOPFLAG: {
      int freeAfterPlayFlag = PopArgInt();
      int preloadFlag = PopArgInt();
      // The script order is (preload, free after play).
      SetStartStopFlag(preloadFlag, freeAfterPlayFlag);
      break;
    }
    case SND_LOADED: {
      const char* path = GetFileName();
      // A sound counts as loaded when its chunk is in memory, or when preload is off and its file
      // exists. Example: preload off, chunk null, file present gives 1; with preload on, the same
      // case gives 0.
      int loaded = chunk != nullptr || (!preload && path != nullptr && FileExists(path));
      PushArg(loaded ? 1 : 0);
      break;
    }
    default: FatalMessage("sound unknown built in method %d\n", index);
  }
}

void asmClassDzwieki::OnFinish() {
  // The event is called only when the script bound it; OnStart below does the same.
  if (HasEvent(EVENT_ONFINISH)) CallMethod("onfinish");
}

void asmClassDzwieki::OnStart() {
  if (HasEvent(EVENT_ONSTART)) CallMethod("onstart");
}
