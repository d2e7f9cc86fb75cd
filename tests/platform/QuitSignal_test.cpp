#include "platform/QuitSignal.h"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <thread>

namespace {

TEST(QuitSignal, InterruptTerminateAndHangupLeaveOneRequestUntilItIsTaken) {
  platform::WatchQuitSignals();
  EXPECT_FALSE(platform::QuitPending());
  EXPECT_EQ(platform::QuitPendingForMs(), -1);
  EXPECT_FALSE(platform::TakeQuitRequest());

  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    raise(signal);  // the process goes on
    EXPECT_TRUE(platform::QuitPending()) << signal;
    usleep(30000);
    raise(signal);  // a second request keeps the first one's time
    EXPECT_GE(platform::QuitPendingForMs(), 25) << signal;
    EXPECT_TRUE(platform::TakeQuitRequest()) << signal;
    EXPECT_FALSE(platform::QuitPending()) << signal;
    EXPECT_FALSE(platform::TakeQuitRequest()) << signal;
  }
}

// A sleep ends when a request is pending, whether it came before the sleep or during it (the
// other thread's signal may come at either time); the request stays for the caller to take.
TEST(QuitSignal, ASleepOfAnyLengthEndsOnARequest) {
  platform::WatchQuitSignals();
  EXPECT_FALSE(platform::SleepUnlessQuit(0));
  EXPECT_FALSE(platform::SleepUnlessQuit(-5));
  EXPECT_FALSE(platform::SleepUnlessQuit(1));

  raise(SIGTERM);
  EXPECT_TRUE(platform::SleepUnlessQuit(INT_MAX));
  EXPECT_TRUE(platform::SleepUnlessQuit(0));
  EXPECT_TRUE(platform::TakeQuitRequest());

  std::thread signaller([] { kill(getpid(), SIGINT); });
  EXPECT_TRUE(platform::SleepUnlessQuit(INT_MAX));
  signaller.join();
  EXPECT_TRUE(platform::TakeQuitRequest());
}

}  // namespace
