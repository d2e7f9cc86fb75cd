#include "platform/QuitSignal.h"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

TEST(QuitSignal, InterruptAndTerminateLeaveOneRequestUntilItIsTaken) {
  platform::WatchQuitSignals();
  EXPECT_FALSE(platform::QuitPending());
  EXPECT_EQ(platform::QuitPendingForMs(), -1);
  EXPECT_FALSE(platform::TakeQuitRequest());

  for (int signal : {SIGINT, SIGTERM}) {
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

}  // namespace
