// The script class "snd": one sound effect on a mixer channel, driven by its built-in methods,
// that calls the script when it starts ("onstart") and when the frame loop reports its end
// ("onfinish"), when those events are bound. Its events replace the sound's engine callbacks.
// Messages call it "sound".
#pragma once

#include "engine/Dzwieki.h"

class asmClass;

class asmClassDzwieki : public Dzwieki {
 public:
  enum {
    SND_LOAD = 0,
    SND_PLAY = 1,
    SND_STOP = 2,
    SND_ISPLAYING = 3,
    SND_PAUSE = 4,
    SND_RESUME = 5,
    SND_LOOP = 6,
    SND_PLAYIF = 7,
    SND_SETVOL = 8,
    SND_SETSTARTSTOPFLAG = 9,
    SND_PLAYLOOP = 10,
    SND_GETVOL = 11,
    SND_LOADED = 12,
    SND_CHANGEVOL = 13,
    SND_METHOD_COUNT = 14
  };

  // No chunk, volume 100, preload on; class set, named, registered with the scene's sounds.
  asmClassDzwieki(asmClass* descriptor, const char* name);
  // Leaves the scene's sound list; the sound stops and its chunk is freed.
  ~asmClassDzwieki() override;

  void CallBuiltIn(int index) override;

  void OnFinish() override;
  void OnStart() override;

  // The "snd" descriptor, built and deleted at every script start and end.
  static asmClass* ClassDescriptor;
  static void CreateClassDescriptor();
  static void DeleteClassDescriptor();
  // Factory of the interpreter's type table.
  static asmClassObj* Create(asmClass* descriptor, const char* name);
};
