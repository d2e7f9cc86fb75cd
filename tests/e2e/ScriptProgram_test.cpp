// The script program as a user runs it: `ruv` in a game folder reads "scripts/game",
// compiles the named source, runs the "init" calls and ends; errors print their message
// and end with exit code 1.
#include <gtest/gtest.h>

#include <string>

#include "support/GameFolder.h"

using ruvtest::GameFolder;
using ruvtest::RunResult;

namespace {

TEST(ScriptProgram, CountingLoopEndsWithoutGame) {
  GameFolder folder;
  folder.WriteFile("scripts/game", "t1.asm\n");
  folder.WriteFile("scripts/t1.asm",
                   "new int, i\nnew int, sum\nnew real, f\nmov i, 1\nloop:\nadd sum, i\npop sum\n"
                   "add i, 1\npop i\ncmp i, 10\njle loop\ncall sum, print\nadd 2.9, i\npop f\n"
                   "call f, print\ndiv 7, -2\nmov i, $d\ncall i, print\n");
  RunResult r = folder.Run();
  EXPECT_EQ(r.out, "\nint sum: 55\n\nreal f: 13.9\n\nint i: 1\n");
  EXPECT_EQ(r.exitCode, 0);
}

TEST(ScriptProgram, ErrorsPrintTheirMessageAndEndWithOne) {
  struct Case {
    const char* source;  // null: no source file at all
    const char* out;
  } cases[] = {
      {nullptr, "\nfailed to open asm file!\n"},
      {"mov a b\n", "\nwrong separator mov a b\n\n"},
      {"jmp nowhere\n", "\nno such label nowhere\n"},
      {"call missing, print\n", "\nno such var: missing\n"},
      {"pop $a\n", "\nInterpPop  : stack pointer < 0\n"},
      {"method down\ncthis down\nend method\ncthis down\n", "\nstack overflow\n"},
  };
  for (const Case& c : cases) {
    GameFolder folder;
    if (c.source != nullptr)
      folder.SetScript("main.asm", c.source);
    else
      folder.WriteFile("scripts/game", "main.asm\n");
    RunResult r = folder.Run();
    EXPECT_EQ(r.out, c.out) << (c.source ? c.source : "(no source)");
    EXPECT_EQ(r.exitCode, 1) << (c.source ? c.source : "(no source)");
  }
}

TEST(ScriptProgram, ErrorsInAGamePrintTheGameContext) {
  GameFolder folder;
  folder.SetScript("main.asm",
                   "game g\n"
                   "method init\n"
                   "cthis helper\n"
                   "end method\n"
                   "method helper\n"
                   "call missing, print\n"
                   "end method\n"
                   "end game\n"
                   "push \"g\"\n"
                   "call gameapi, play\n");
  RunResult r = folder.Run();
  EXPECT_EQ(r.out, "\ngame : g\nclass : g\nmethod: helper within helper\n\nno such var: missing\n");
  EXPECT_EQ(r.exitCode, 1);
}

TEST(ScriptProgram, TheGameNamedLastStartsAndBuildsObjectsAtOnce) {
  GameFolder folder;
  folder.SetScript("main.asm",
                   "class thing\n"
                   "method init\n"
                   "cthis getbuildername\n"
                   "new string, builder\n"
                   "pop builder\n"
                   "call builder, print\n"
                   "end method\n"
                   "end class\n"
                   "game a\n"
                   "method init\n"
                   "new string, s\n"
                   "mov s, \"a runs\"\n"
                   "call s, print\n"
                   "call gameapi, exit\n"
                   "end method\n"
                   "end game\n"
                   "game b\n"
                   "method init\n"
                   "new thing, t\n"
                   "call gameapi, exit\n"
                   "end method\n"
                   "end game\n"
                   "push \"a\"\n"
                   "call gameapi, play\n"
                   "push \"b\"\n"
                   "call gameapi, play\n");
  RunResult r = folder.Run();
  EXPECT_EQ(r.out, "\nstring builder: b\n");
  EXPECT_EQ(r.exitCode, 0);
}

}  // namespace
