// Timers: periods counted in frames or milliseconds, tick events before the finish event,
// restarts, pause and resume.
#include "scene/xqTimery.h"

#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <string>

namespace {

// Writes down the events of a timer in order: s(tart), t(ick), f(inish).
class RecordingTimer : public xqTimery {
public:
  std::string events;
  void OnStart() override { events += 's'; }
  void OnTick() override { events += 't'; }
  void OnFinish() override { events += 'f'; }
  int LastTick() const { return lastTick; }
};

std::string TickTimes(RecordingTimer& timer, int times)
{
  timer.events.clear();
  for (int i = 0; i < times; i++)
    timer.Tick();
  return timer.events;
}

TEST(xqTimery, FrameModeCountsTicksAndFinishesAtTheLastPeriod)
{
  struct Case {
    int framePeriod, cycles, ticks;
    const char* events;
  } cases[] = {
      {2, 1, 1, ""},        // half a period
      {2, 1, 2, "f"},       // finish on the second tick
      {2, 3, 8, "ttf"},     // N - 1 ticks, then the finish, then nothing
      {1, 1, 5, "f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.framePeriod << " frames x " << c.cycles << ", " << c.ticks << " ticks");
    RecordingTimer timer;
    timer.SetTick(c.framePeriod);
    timer.SetCycles(c.cycles);
    timer.Play();
    EXPECT_EQ("s", timer.events);
    EXPECT_EQ(c.events, TickTimes(timer, c.ticks));
  }
}

TEST(xqTimery, MillisecondModeFiresAtMostOncePerTick)
{
  RecordingTimer timer;
  timer.SetDelay(0);  // every frame is a full period
  timer.SetCycles(3);
  timer.Play();
  EXPECT_EQ("ttf", TickTimes(timer, 5));
  EXPECT_EQ(0, timer.IsPlaying());

  timer.SetDelay(1000000);  // far away
  timer.Play();
  EXPECT_EQ("", TickTimes(timer, 3));
  EXPECT_EQ(1, timer.IsPlaying());
}

TEST(xqTimery, PlayRestartsWithoutFinishAndStopFiresOnlyWhenAsked)
{
  RecordingTimer timer;
  timer.SetTick(2);
  timer.SetCycles(2);
  timer.Play();
  timer.Tick();
  timer.Play();  // restart: a new start event, no finish, a fresh period and cycle count
  EXPECT_EQ("ss", timer.events);
  EXPECT_EQ("tf", TickTimes(timer, 4));
  timer.Play();
  timer.events.clear();
  timer.Stop(false);
  EXPECT_EQ("", timer.events);
  EXPECT_EQ("", TickTimes(timer, 4));  // a stopped timer does nothing
  timer.Stop(true);
  EXPECT_EQ("f", timer.events);
}

TEST(xqTimery, InvalidCyclesAndFramePeriodsKeepTheOldValues)
{
  xqTimery timer;
  EXPECT_EQ(1, timer.GetCycles());
  timer.SetCycles(4);
  timer.SetCycles(0);
  timer.SetCycles(-2);
  EXPECT_EQ(4, timer.GetCycles());
  timer.SetTick(3);
  timer.SetTick(0);
  EXPECT_EQ(3, timer.GetFramePeriod());
}

TEST(xqTimery, PausedTimeIsAddedOnceAndOnlyAfterAPause)
{
  ASSERT_EQ(0, SDL_Init(SDL_INIT_TIMER));
  RecordingTimer timer;
  timer.SetDelay(1000000);
  timer.Play();
  int started = timer.LastTick();
  timer.Resume();  // never paused: nothing changes
  EXPECT_EQ(started, timer.LastTick());

  timer.Pause();
  EXPECT_EQ("", TickTimes(timer, 2));  // a paused timer does nothing
  SDL_Delay(20);
  timer.Pause();  // pausing again does not move the start of the pause
  timer.Resume();
  int resumed = timer.LastTick();
  EXPECT_GE(resumed - started, 20);
  timer.Resume();  // a second resume does not add the pause again
  EXPECT_EQ(resumed, timer.LastTick());
}

TEST(xqTimery, PlayedWhilePausedStartsItsPeriodAtTheResume)
{
  // Play while paused takes "now" as the start of the period; the resume then adds the whole
  // pause, so the period starts later still: no firing until the delay has passed after that.
  ASSERT_EQ(0, SDL_Init(SDL_INIT_TIMER));
  RecordingTimer timer;
  timer.SetDelay(1000000);
  timer.Pause();
  SDL_Delay(20);
  timer.Play();
  timer.Resume();
  EXPECT_EQ("", TickTimes(timer, 3));
  EXPECT_EQ(1, timer.IsPlaying());
}

TEST(xqTimery, TickCallbackGetsUserDataAndSender)
{
  struct Seen {
    void* userData = nullptr;
    void* sender = nullptr;
    int calls = 0;
  };
  static Seen seen;
  xqTimery timer;
  int marker = 0;
  timer.SetUserData(&marker);
  timer.SetTickCallback([](void* userData, void* sender) {
    seen.userData = userData;
    seen.sender = sender;
    seen.calls++;
    return 0;
  });
  timer.SetTick(1);
  timer.SetCycles(2);
  timer.Play();
  timer.Tick();
  EXPECT_EQ(1, seen.calls);
  EXPECT_EQ(&marker, seen.userData);
  EXPECT_EQ(&timer, seen.sender);
}

}  // namespace
