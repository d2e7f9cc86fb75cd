// The script class "timer" in-process: its methods called by name, frames counted by the
// scene's per-frame tick. (Its script events run end to end in tests/e2e.)
#include "scriptlib/asmClassTimer.h"

#include <initializer_list>

#include "BuiltinObjectKit.h"
#include "MethodTableKit.h"
#include "engine/SceneManager.h"
#include "support/DrawingKit.h"

namespace {

class TimerTest : public SceneObjectTest {
 protected:
  void SetUp() override {
    SceneObjectTest::SetUp();
    timer = Adopt("t", new asmClassTimer(asmClassTimer::ClassDescriptor, "t"));
  }

  void Call(const char* method, std::initializer_list<int> args = {}) {
    for (int arg : args) PushArg(arg);
    timer->CallMethod(method);
  }
  int Query(const char* method) {
    Call(method);
    return PopInt();
  }
  void Frames(int count) {
    for (int i = 0; i < count; i++) scene->TickTimers();
  }

  asmClassTimer* timer = nullptr;
};

TEST_F(TimerTest, NewTimerIsListedIdleWithOneCycle) {
  ASSERT_EQ(scene->GetTimerCount(), 1);
  EXPECT_EQ(scene->GetTimerAt(0), timer);
  EXPECT_EQ(Query("isplaying"), 0);
  EXPECT_EQ(Query("getdelay"), 0);
  EXPECT_EQ(timer->GetCycles(), 1);
  EXPECT_EQ(Query("gettick"), 1);  // before any play: the count of periods
  Call("settick", {3});
  EXPECT_EQ(Query("gettick"), 3);
  Forget("t");
  EXPECT_EQ(scene->GetTimerCount(), 0);
}

TEST_F(TimerTest, EveryMethodNameSelectsItsIndex) {
  const std::map<std::string, int> expected = {
      {"setdelay", 0}, {"delay", 0}, {"isplaying", 1}, {"pause", 2},    {"play", 3},
      {"resume", 4},   {"settick", 5}, {"stop", 6},    {"setcycle", 7}, {"gettick", 8},
      {"getdelay", 9},
  };
  EXPECT_EQ(ruvtest::MethodTable(asmClassTimer::ClassDescriptor), expected);
}

TEST_F(TimerTest, FrameModeFiresEveryNthFrameWhateverTheDelay) {
  Call("setdelay", {1});
  Call("setcycle", {5});
  Call("settick", {3});
  Call("setcycle", {0});  // ignored: the mode and period stay
  Call("settick", {0});   // ignored: three cycles stay
  EXPECT_EQ(timer->GetFramePeriod(), 5);
  EXPECT_EQ(timer->GetCycles(), 3);
  Call("play");
  EXPECT_EQ(Query("isplaying"), 1);
  Frames(4);
  EXPECT_EQ(Query("gettick"), 0);
  Frames(1);
  EXPECT_EQ(Query("gettick"), 1);
  Frames(5);
  EXPECT_EQ(Query("gettick"), 2);
  Frames(5);
  EXPECT_EQ(Query("isplaying"), 0);
  EXPECT_EQ(Query("gettick"), 3);
  Call("play");  // starts over
  EXPECT_EQ(Query("gettick"), 0);
  EXPECT_EQ(Depth(), 0);
}

TEST_F(TimerTest, PausedTimerCountsNoFramesAndStopEndsIt) {
  Call("delay", {100000});  // "delay" is "setdelay"
  EXPECT_EQ(Query("getdelay"), 100000);
  Call("setcycle", {2});
  Call("settick", {4});
  Call("play");
  Call("pause");
  Frames(10);
  EXPECT_EQ(Query("gettick"), 0);
  Call("resume");
  Frames(2);
  EXPECT_EQ(Query("gettick"), 1);
  Call("stop", {0});
  EXPECT_EQ(Query("isplaying"), 0);
  Frames(10);
  EXPECT_EQ(Query("gettick"), 1);
}

TEST_F(TimerTest, MillisecondTimerFiresAtMostOnceAFrame) {
  // Looked at once a frame: periods that passed between two frames are not made up, and a
  // period shorter than a frame lasts a frame.
  Call("setdelay", {1});
  Call("settick", {100});
  Call("play");
  SDL_Delay(5);  // five periods and more
  Frames(1);
  EXPECT_EQ(Query("gettick"), 1);
  SDL_Delay(5);
  Frames(1);
  EXPECT_EQ(Query("gettick"), 2);
  Call("setdelay", {0});
  Frames(3);
  EXPECT_EQ(Query("gettick"), 5);
}

TEST_F(TimerTest, UnknownIndexIsFatal) {
  ruvtest::ChildResult r = ruvtest::RunInChild([&] { timer->CallBuiltIn(10); });
  EXPECT_EQ(r.out, "timer unknown built in method 10\n");
  EXPECT_EQ(r.exitCode, 1);
}

}  // namespace
