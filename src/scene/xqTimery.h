// xqTimery: the scene timer. It fires a tick event after every period and a finish event after a
// given number of periods; the period is counted in milliseconds of SDL's tick count or, after
// SetTick, in frames (calls of Tick, once per frame from the scene list).
#pragma once

#include "engine/Sygnal.h"

class xqTimery : public Sygnal {
public:
  typedef int (*TickCallback)(void* userData, void* sender);

  xqTimery();
  ~xqTimery() override;

  // Pause remembers when, so the paused time does not count; pausing a paused timer and resuming
  // a running one change nothing, so the paused time is added to the period exactly once.
  void Pause() override;
  void Resume() override;

  virtual int IsPlaying();
  virtual void Play();  // restart from a full cycle count and a fresh period; start event
  virtual void SetDelay(int ms);
  virtual void Stop(bool fire);  // with fire, the finish event
  virtual void OnTick();         // calls the tick callback (the script class raises "ontick")
  void Tick() override;          // once per frame
  virtual void SetCycles(int cycles);  // ignored unless above 0

  void SetTick(int frames);  // frame mode with this many frames per period; ignored unless above 0
  void SetTickCallback(TickCallback callback);

  int GetDelay() const { return delay; }
  int GetCycles() const { return cycles; }
  int GetRemaining() const { return remaining; }
  int GetFramePeriod() const { return framePeriod; }

protected:
  void Fire();

  int delay;
  bool running;
  int cycles;
  int remaining;
  int lastTick;
  int pauseStart;
  int framePeriod;
  int countdown;
  TickCallback tickCallback;
};
