// Scene timers: a tick event after every period, the finish event after the last one.
#include "scene/xqTimery.h"

#include <SDL/SDL.h>

#include "foundation/WrapMath.h"

namespace {
int Now() { return static_cast<int>(SDL_GetTicks()); }
}  // namespace

xqTimery::xqTimery()
    : delay(0), running(false), cycles(1), remaining(0), lastTick(0), pauseStart(0), framePeriod(0),
      countdown(0), tickCallback(EmptyCallback)
{
  userData = nullptr;
  sender = this;
}

xqTimery::~xqTimery() = default;

void xqTimery::Pause()
{
  if (paused)
    return;
  paused = 1;
  pauseStart = Now();
}

void xqTimery::Resume()
{
  if (!paused)
    return;
  paused = 0;
  lastTick = WrapAdd(lastTick, WrapSub(Now(), pauseStart));
}

int xqTimery::IsPlaying() { return running ? 1 : 0; }

void xqTimery::Play()
{
  Stop(false);
  remaining = cycles;
  lastTick = Now();
  running = true;
  countdown = framePeriod;
  OnStart();
}

void xqTimery::SetDelay(int ms) { delay = ms; }

void xqTimery::Stop(bool fire)
{
  running = false;
  if (fire)
    OnFinish();
}

void xqTimery::OnTick() { tickCallback(userData, sender); }

void xqTimery::Tick()
{
  if (paused || !running)
    return;
  if (framePeriod > 0) {
    countdown--;
    if (countdown > 0)
      return;
    countdown = framePeriod;
    Fire();
    return;
  }
  // The difference is taken on 32 bits (right across the wrap of SDL's tick count) and read
  // as signed: a period that starts in the future (a timer played while paused, then
  // resumed) has not elapsed yet.
  int elapsed = WrapSub(Now(), lastTick);
  if (elapsed >= delay) {
    lastTick = Now();
    Fire();
  }
}

void xqTimery::SetCycles(int newCycles)
{
  if (newCycles > 0)
    cycles = newCycles;
}

void xqTimery::SetTick(int frames)
{
  if (frames > 0)
    framePeriod = frames;
}

void xqTimery::SetTickCallback(TickCallback callback) { tickCallback = callback ? callback : EmptyCallback; }

// One period is over: a tick event, or the finish event after the last period. The event may
// run script code that deletes the timer, so nothing follows it.
void xqTimery::Fire()
{
  int before = remaining;
  remaining = before - 1;
  if (before != 1)
    OnTick();
  else
    Stop(true);
}
