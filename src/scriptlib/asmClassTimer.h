// The script class "timer": a scene timer counting milliseconds or frames that calls the
// script at its start ("onstart"), after each period but the last ("ontick") and at its end
// ("onfinish"), when those events are bound. Its events replace the timer's engine callbacks.
#pragma once

#include "scene/xqTimery.h"

class asmClass;

class asmClassTimer : public xqTimery {
 public:
  enum {
    TIMER_SETDELAY = 0,
    TIMER_ISPLAYING = 1,
    TIMER_PAUSE = 2,
    TIMER_PLAY = 3,
    TIMER_RESUME = 4,
    TIMER_SETTICK = 5,
    TIMER_STOP = 6,
    TIMER_SETCYCLE = 7,
    TIMER_GETTICK = 8,
    TIMER_GETDELAY = 9
  };

  // Delay 0, one cycle, not running, millisecond mode; class set, registered with the
  // scene's timer list, named.
  asmClassTimer(asmClass* descriptor, const char* name);
  // Leaves the scene's timer list.
  ~asmClassTimer() override;

  void CallBuiltIn(int index) override;

  void OnFinish() override;
  void OnStart() override;
  void OnTick() override;

  // The "timer" descriptor, built and deleted at every script start and end.
  static asmClass* ClassDescriptor;
  static void CreateClassDescriptor();
  static void DeleteClassDescriptor();
  // Factory of the interpreter's type table.
  static asmClassObj* Create(asmClass* descriptor, const char* name);
};
