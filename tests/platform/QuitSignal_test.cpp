#include "platform/QuitSignal.h"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <thread>

namespace {

// A request is taken once and then stays asked for: a quit is final. A second signal keeps the
// first one's time while the request waits, and forces the quit; taking it starts the wait
// again (the grace of the game's "exit").
TEST(QuitSignal, InterruptTerminateAndHangupLeaveOneRequestThatStaysAskedFor) {
  platform::WatchQuitSignals();
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    platform::ForgetQuit();
    EXPECT_FALSE(platform::QuitAsked());
    EXPECT_FALSE(platform::QuitPending());
    EXPECT_EQ(platform::QuitWaitedMs(), -1);
    EXPECT_FALSE(platform::TakeQuitRequest());
    EXPECT_FALSE(platform::QuitStopsWork());

    raise(signal);  // the process goes on
    EXPECT_TRUE(platform::QuitPending()) << signal;
    EXPECT_TRUE(platform::QuitStopsWork()) << signal;  // untaken: long work stops at once
    EXPECT_FALSE(platform::QuitOverdue()) << signal;
    EXPECT_TRUE(platform::TakeQuitRequest()) << signal;
    EXPECT_FALSE(platform::QuitStopsWork()) << signal;  // taken: the game's "exit" has its grace
    platform::ForgetQuit();
    raise(signal);
    const long long askedAt = platform::QuitRequestedAtMs.load();
    usleep(30000);
    EXPECT_FALSE(platform::QuitForced()) << signal;
    raise(signal);
    EXPECT_TRUE(platform::QuitForced()) << signal;
    EXPECT_GE(platform::QuitWaitedMs(), 25) << signal;
    EXPECT_TRUE(platform::TakeQuitRequest()) << signal;
    EXPECT_GE(-platform::QuitRequestedAtMs.load(), askedAt + 25) << signal;  // the wait restarted
    EXPECT_FALSE(platform::QuitPending()) << signal;
    EXPECT_TRUE(platform::QuitAsked()) << signal;
    EXPECT_TRUE(platform::QuitStopsWork()) << signal;  // forced: long work stops at once
    usleep(30000);
    raise(signal);
    EXPECT_FALSE(platform::TakeQuitRequest()) << signal;
    EXPECT_GE(platform::QuitWaitedMs(), 25) << signal;
  }
  platform::ForgetQuit();
}

// The window's close asks as a signal does, and asking again leaves the quit taken; once the
// grace has passed since the take, the quit is overdue: whatever still runs stops.
TEST(QuitSignal, AQuitIsOverdueOnceTheGracePassed) {
  platform::ForgetQuit();
  platform::AskQuit();
  EXPECT_TRUE(platform::QuitPending());
  EXPECT_TRUE(platform::TakeQuitRequest());
  platform::AskQuit();  // the close again: still taken
  EXPECT_FALSE(platform::QuitPending());
  while (platform::QuitWaitedMs() < platform::kQuitGraceMs) {
    EXPECT_FALSE(platform::QuitOverdue());
    usleep(20000);
  }
  EXPECT_TRUE(platform::QuitOverdue());
  EXPECT_TRUE(platform::QuitStopsWork());
  platform::ForgetQuit();
  EXPECT_FALSE(platform::QuitAsked());
}

// A save under way holds the quit's clock: the wait stands still, before the take and after
// it, and the time the save took is not counted afterwards; nothing stops for the quit in the
// middle of the save, not even a forced one.
TEST(QuitSignal, ASaveUnderWayHoldsTheQuitsClock) {
  platform::ForgetQuit();
  platform::AskQuit();
  platform::SetSaveUnderWay(true);
  EXPECT_TRUE(platform::SaveUnderWay());
  const long long waited = platform::QuitWaitedMs();
  usleep(60000);
  EXPECT_EQ(platform::QuitWaitedMs(), waited);
  EXPECT_FALSE(platform::QuitStopsWork());  // pending, but a save is under way
  platform::SetSaveUnderWay(false);
  EXPECT_FALSE(platform::SaveUnderWay());
  EXPECT_LT(platform::QuitWaitedMs(), 50);
  EXPECT_TRUE(platform::QuitStopsWork());

  EXPECT_TRUE(platform::TakeQuitRequest());
  platform::SetSaveUnderWay(true);
  usleep(60000);
  platform::SetSaveUnderWay(false);
  EXPECT_LT(platform::QuitWaitedMs(), 50);

  platform::AskQuit();
  EXPECT_TRUE(platform::QuitStopsWork());
  platform::SetSaveUnderWay(true);
  EXPECT_FALSE(platform::QuitStopsWork());
  platform::SetSaveUnderWay(false);
  platform::ForgetQuit();
}

// A sleep ends when a request is pending, whether it came before the sleep or during it (the
// other thread's signal may come at either time); the request stays for the caller to take.
TEST(QuitSignal, ASleepOfAnyLengthEndsOnARequest) {
  platform::WatchQuitSignals();
  platform::ForgetQuit();
  EXPECT_FALSE(platform::SleepUnlessQuit(0));
  EXPECT_FALSE(platform::SleepUnlessQuit(-5));
  EXPECT_FALSE(platform::SleepUnlessQuit(1));

  raise(SIGTERM);
  EXPECT_TRUE(platform::SleepUnlessQuit(INT_MAX));
  EXPECT_TRUE(platform::SleepUnlessQuit(0));
  EXPECT_TRUE(platform::TakeQuitRequest());

  platform::ForgetQuit();
  std::thread signaller([] { kill(getpid(), SIGINT); });
  EXPECT_TRUE(platform::SleepUnlessQuit(INT_MAX));
  signaller.join();
  EXPECT_TRUE(platform::TakeQuitRequest());
  // A taken request cuts no sleep short: whoever took it is on the way out already.
  EXPECT_FALSE(platform::SleepUnlessQuit(1));
}

}  // namespace
