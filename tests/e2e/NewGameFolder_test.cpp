// A new game folder as demo/newgame.sh makes it (and `make newgame` through it): the real `ruv`
// plays it as it is, headless, with its own configuration, font, cursor arrow and first script.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/GameFolder.h"

namespace {

std::string SourceDir() {
  const char* dir = std::getenv("RUV_SOURCE_DIR");
  return dir != nullptr && *dir != 0 ? dir : ".";
}

// Runs demo/newgame.sh with the folder; its exit code (-1 when it did not exit).
int MakeNewGame(const std::string& folder) {
  const std::string command = "sh '" + SourceDir() + "/demo/newgame.sh' '" + folder + "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Ends the first game after its first frame, whatever that game does: a timer of one frame
// made by the global code, whose "onfinish" ends the program.
const char* kEndAfterFirstFrame =
    "new timer, test_end\n"
    "push 1\n"
    "call test_end, setcycle\n"
    "push \"onfinish\"\n"
    "push \"test_end_now\"\n"
    "call test_end, addmethod\n"
    "call test_end, play\n"
    "method test_end_now\n"
    "    call gameapi, exit\n"
    "    ret\n"
    "end method\n";

TEST(NewGameFolderTest, TheMadeFolderHoldsWhatRuvReadsAndItsFirstScriptPlays) {
  ruvtest::GameFolder scratch;
  ASSERT_EQ(MakeNewGame(scratch.Path() + "/my game"), 0);

  for (const char* file : {"configs/ruv_config", "configs/fonts/normal.ttf", "configs/stdarrow.png", "scripts/game",
                           "scripts/main.asm"})
    EXPECT_TRUE(scratch.HasFile(std::string("my game/") + file)) << file;
  EXPECT_EQ(scratch.ReadFile("my game/scripts/game"), "main.asm\n");
  const std::string config = scratch.ReadFile("my game/configs/ruv_config");
  EXPECT_NE(config.find("<window> my_game </window>"), std::string::npos) << config;
  EXPECT_NE(config.find("<activegame>asmgame</activegame>"), std::string::npos) << config;

  // The first script as made, ended after the first frame of its game: the game's "init" ran
  // (it prints its greeting, makes a picture and a text in the folder's font) and nothing
  // else was printed.
  scratch.WriteFile("my game/scripts/main.asm", scratch.ReadFile("my game/scripts/main.asm") + kEndAfterFirstFrame);
  scratch.SetWorkingFolder("my game");
  const ruvtest::RunResult run = scratch.Run();
  EXPECT_EQ(run.out, "\nstring greeting: main: hello\n") << run.err;
  EXPECT_EQ(run.exitCode, 0) << run.err;

  // A script of the author's own plays in the folder too.
  scratch.WriteFile("my game/scripts/mine.asm", std::string("new string, s\nmov s, \"mine\"\ncall s, print\n"));
  scratch.WriteFile("my game/scripts/game", "mine.asm\n");
  const ruvtest::RunResult mine = scratch.Run();
  EXPECT_EQ(mine.out, "\nstring s: mine\n") << mine.err;
  EXPECT_EQ(mine.exitCode, 0) << mine.err;
}

TEST(NewGameFolderTest, AFolderThatExistsIsLeftAlone) {
  ruvtest::GameFolder scratch;
  scratch.WriteFile("old/scripts/game", "keep.asm\n");
  EXPECT_EQ(MakeNewGame(scratch.Path() + "/old"), 2);
  EXPECT_EQ(scratch.ReadFile("old/scripts/game"), "keep.asm\n");
  EXPECT_FALSE(scratch.HasFile("old/configs/ruv_config"));
  EXPECT_EQ(MakeNewGame(""), 2);
}

}  // namespace
