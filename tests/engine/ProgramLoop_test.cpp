// The program loop over its table: a name runs the runner entered for it, a program may name
// the next one, and any name without an entry ends the loop.
#include "engine/ProgramLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/QuitSignal.h"

namespace {

std::vector<std::string> runs;

// A chooser-like program: names "second" while it runs.
void RunFirst() {
  runs.push_back("first:" + std::string(ActiveProgram.GetText()));
  ActiveProgram = "second";
}
void RunSecond() { runs.push_back("second:" + std::string(ActiveProgram.GetText())); }
void RunReplaced() { runs.push_back("replaced"); }

TEST(ProgramLoop, NamesWithNothingToRunEndTheLoop) {
  for (const char* name : {"no-such-program", "", "ASMGAME", "exit"}) {
    ActiveProgram = name;
    RunProgramLoop();
    EXPECT_TRUE(ActiveProgram.Equals("exit")) << name;
  }
  RunProgram(nullptr);
  EXPECT_TRUE(ActiveProgram.Equals("exit"));
  EXPECT_EQ(FindProgram(nullptr), nullptr);
}

TEST(ProgramLoop, RunsTheEnteredProgramsByNameUntilNoneNamesAnother) {
  RegisterProgram("first", &RunFirst);
  RegisterProgram("second", &RunReplaced);
  RegisterProgram("second", &RunSecond);  // entering a name again replaces its runner
  EXPECT_EQ(FindProgram("first"), &RunFirst);
  EXPECT_EQ(FindProgram("second"), &RunSecond);
  EXPECT_EQ(FindProgram("Second"), nullptr);  // names are compared exactly
  runs.clear();
  ActiveProgram = "first";
  RunProgramLoop();
  // Each run starts with the name reset to "exit"; only the first named another program.
  EXPECT_EQ(runs, (std::vector<std::string>{"first:exit", "second:exit"}));
  EXPECT_TRUE(ActiveProgram.Equals("exit"));
}

// A quit is final: one asked for while a program runs ends the loop even when that program
// named another (a chooser that was clicked as the quit came), and one asked for before the
// loop starts runs nothing.
TEST(ProgramLoop, AQuitEndsTheLoopWhateverNameWasWritten) {
  RegisterProgram("quitting", [] {
    runs.push_back("quitting");
    ActiveProgram = "second";
    platform::AskQuit();
  });
  RegisterProgram("second", &RunSecond);
  runs.clear();
  platform::ForgetQuit();
  ActiveProgram = "quitting";
  RunProgramLoop();
  EXPECT_EQ(runs, (std::vector<std::string>{"quitting"}));

  runs.clear();
  ActiveProgram = "second";
  RunProgramLoop();
  EXPECT_TRUE(runs.empty());
  platform::ForgetQuit();
}

}  // namespace
