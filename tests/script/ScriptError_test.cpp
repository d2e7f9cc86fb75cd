#include "script/ScriptError.h"

#include "script/ScriptMachineKit.h"
#include "support/ChildRun.h"

namespace {

using ScriptErrors = ScriptMachineTest;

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

TEST_F(ScriptErrors, FatalMessageIsPrintedAsGiven) {
  ruvtest::ChildResult result = ruvtest::RunInChild([] { FatalMessage("%s%d", "abc", 5); });
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "abc5");
}

}  // namespace
