/*
 * Checks the fatal-error routines. Each one prints its message and ends the process with exit code
 * 1. While a game runs, each first prints where the script was: the game's name, the active
 * object's name, and the called method within the entered one. Every case runs in a child process
 * so that its output can be compared.
 */
#include "script/ScriptError.h"

#include <string>

#include "foundation/ProcessEnd.h"
#include "script/ScriptMachineKit.h"
#include "support/ChildRun.h"

namespace {

using ScriptErrors = ScriptMachineTest;

// With no running game only the message prints, its two parts joined by one space; StackError adds
// "  : stack pointer < 0" after the given name.
TEST_F(ScriptErrors, WithoutRunningGameNoContext) {
  ruvtest::ChildResult two = ruvtest::RunInChild([] { ScriptError("no such var:", "x"); });
  EXPECT_EQ(two.exitCode, 1);
  EXPECT_EQ(two.out, "\nno such var: x\n");
  ruvtest::ChildResult one = ruvtest::RunInChild([] { ScriptError("stack overflow"); });
  EXPECT_EQ(one.exitCode, 1);
  EXPECT_EQ(one.out, "\nstack overflow\n");
  ruvtest::ChildResult stack = ruvtest::RunInChild([] { StackError("InterpPop"); });
  EXPECT_EQ(stack.out, "\nInterpPop  : stack pointer < 0\n");
}

// The context is printed before the message: the running game's name, the active object's name on
// the class line, the call name within the entered method, then a blank line.
TEST_F(ScriptErrors, WhileAGameRunsContextComesFirst) {
  ruvtest::ChildResult result = ruvtest::RunInChild([] {
    asmClassObj game(nullptr);
    game.SetName("intro");
    asmClassObj hero(nullptr);
    hero.SetName("hero");
    asmMachine::RunningGame = &game;
    asmMachine::ActiveObject = &hero;
    asmMachine::EnterMethod("onclick");
    asmMachine::SetCallName("walk");
    ScriptError("unknown format");
  });
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "\ngame : intro\nclass : hero\nmethod: walk within onclick\n\nunknown format\n");
}

// The buffer is freed before the error, yet "moved" still prints, so EnterMethod and SetCallName
// keep their own copies; a null active object prints as "null".
TEST_F(ScriptErrors, NamesInTheContextAreOwnedCopies) {
  ruvtest::ChildResult result = ruvtest::RunInChild([] {
    asmClassObj game(nullptr);
    game.SetName("g");
    asmMachine::RunningGame = &game;
    asmMachine::ActiveObject = nullptr;
    char* buffer = new char[16];
    snprintf(buffer, 16, "%s", "moved");
    asmMachine::EnterMethod(buffer);
    asmMachine::SetCallName(buffer);
    delete[] buffer;
    ScriptError("boom");
  });
  EXPECT_EQ(result.out, "\ngame : g\nclass : null\nmethod: moved within moved\n\nboom\n");
}

// FatalMessage and FatalEnd print the same place lines as ScriptError, followed by their formatted
// text with no newline added.
TEST_F(ScriptErrors, EveryFatalEndNamesThePlaceWhileAGameRuns) {
  // A class's own message and a lower layer's go through the routine of the script errors.
  struct Case {
    const char* what;
    void (*fail)();
    const char* message;
  } cases[] = {
      {"FatalMessage", [] { FatalMessage("failed to open %s\n", "x.db"); }, "failed to open x.db\n"},
      {"FatalEnd", [] { FatalEnd("\nxqvector::get wrong pos %d\n", 3); }, "\nxqvector::get wrong pos 3\n"},
  };
  for (const Case& c : cases) {
    // The child runs the case's function through a reference to c, which outlives the child's run.
    ruvtest::ChildResult result = ruvtest::RunInChild([&c] {
      asmClassObj game(nullptr);
      game.SetName("g");
      asmMachine::RunningGame = &game;
      asmMachine::ActiveObject = &game;
      asmMachine::EnterMethod("init");
      asmMachine::SetCallName("load");
      c.fail();
    });
    EXPECT_EQ(result.exitCode, 1) << c.what;
    EXPECT_EQ(result.out, std::string("\ngame : g\nclass : g\nmethod: load within init\n") + c.message) << c.what;
  }
}

// Without a running game FatalMessage prints exactly the formatted text, with no newline on either
// side.
TEST_F(ScriptErrors, FatalMessageIsPrintedAsGiven) {
  ruvtest::ChildResult result = ruvtest::RunInChild([] { FatalMessage("%s%d", "abc", 5); });
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "abc5");
}

}  // namespace
