// The demo game (demo/), played headless by the real executable: it starts without a script
// error, runs its two games and ends cleanly on its own when asked for the self-running tour.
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
  // The normal demo never ends by itself: after a few seconds it still runs the title (its
  // timer keeps the ball moving). A script error would have ended it at once; its stdout, cut
  // off by the kill, holds at most the title's log line.
  GameFolder game;
  std::string why;
  ASSERT_TRUE(ruvtest::CopyDemo(game, why)) << why;
  const RunResult run = game.Run(4);
  EXPECT_TRUE(run.timedOut) << "ended by itself with " << run.exitCode << "\n" << run.out << run.err;
  const std::string titleLog = "\nstring msg: title\n";
  EXPECT_EQ(titleLog.compare(0, run.out.size(), run.out), 0) << run.out;
  EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("AddressSanitizer"), std::string::npos) << run.err;
}

}  // namespace
