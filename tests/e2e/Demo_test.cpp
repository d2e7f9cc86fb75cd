// The demo game (demo/), played headless by the real executable: it starts without a script
// error, runs its two games and ends cleanly on its own when asked for the self-running tour.
#include <signal.h>

#include <string>

#include <gtest/gtest.h>

#include "DemoFolder.h"
#include "support/GameFolder.h"

namespace {

using ruvtest::GameFolder;
using ruvtest::RunResult;

// Sanitizer reports and the script machine's fatal messages all go to stdout or stderr.
void ExpectNoFault(const RunResult& run)
{
  EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("AddressSanitizer"), std::string::npos) << run.err;
  EXPECT_EQ(run.signal, 0) << run.out << run.err;
}

TEST(DemoE2E, TheTourPlaysTitleThenRoomAndEndsWithZero)
{
  // With the file "autoplay" in the folder the title moves on to the room by itself and the
  // room ends the demo: every "init", image, button, timer and sound of both games runs.
  GameFolder game;
  std::string why;
  ASSERT_TRUE(ruvtest::CopyDemo(game, why)) << why;
  game.WriteFile("autoplay", "");
  const RunResult run = game.Run(60);
  EXPECT_FALSE(run.timedOut) << run.out;
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "\nstring msg: title\n\nstring msg: room\n");
  ExpectNoFault(run);
}

TEST(DemoE2E, WithoutTheTourTheTitleWaitsForThePlayer)
{
  // The normal demo never ends by itself: once the title has said so and waits between
  // frames, it is still there (a script error would have ended it at once with 1), and a
  // SIGTERM then ends it as the window's close does, having shown only the title.
  GameFolder game;
  std::string why;
  ASSERT_TRUE(ruvtest::CopyDemo(game, why)) << why;
  const std::string titleLog = "\nstring msg: title\n";
  game.SetSignal(SIGTERM, GameFolder::SignalMoment::kSettled, titleLog);
  const RunResult run = game.Run(60);
  EXPECT_FALSE(run.timedOut) << run.out;
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.out, titleLog);
  ExpectNoFault(run);
}

}  // namespace
