// Script start: loading "scripts/game", the "init" queue, objects of script classes,
// modules and games, lookup by name, the built-in type table and "delete" safety.
#include "script/asmInterpreter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "script/asmClassObj.h"
#include "script/asmMachine.h"
#include "script/asmVar.h"
#include "support/ScriptRun.h"

using ruvtest::Lines;
using ruvtest::RunInterpreter;
using ruvtest::RunScript;
using ruvtest::ScriptFolder;
using ruvtest::ScriptResult;

namespace {

TEST(ScriptStart, CountingLoopPrintsSumRealAndRemainder) {
  ScriptFolder folder;
  folder.WriteFile("scripts/game", "t1.asm\n");
  folder.WriteFile("scripts/t1.asm",
                   Lines({"new int, i", "new int, sum", "new real, f", "mov i, 1", "loop:",
                          "add sum, i", "pop sum", "add i, 1", "pop i", "cmp i, 10", "jle loop",
                          "call sum, print", "add 2.9, i", "pop f", "call f, print", "div 7, -2",
                          "mov i, $d", "call i, print"}));
  ScriptResult r = RunInterpreter(folder);
  EXPECT_EQ(r.out, "\nint sum: 55\n\nreal f: 13.9\n\nint i: 1\n");
  EXPECT_EQ(r.exitCode, 0);

  // Operands are separated by a comma: a blank between them is a wrong separator.
  folder.WriteFile("scripts/t1.asm", "new int i\n");
  r = RunInterpreter(folder);
  EXPECT_EQ(r.out, "\nwrong separator new int i\n\n");
  EXPECT_EQ(r.exitCode, 1);
}

TEST(ScriptStart, SourceMustBeAReadableRegularFile) {
  // The message names the file it tried.
  struct Case {
    const char* what;
    const char* gameFile;  // null: no scripts/game
    bool makeFolder;       // scripts/<name> is a folder
    const char* out;
  } cases[] = {
      {"missing scripts/game", nullptr, false, "\nfailed to open asm file! scripts/game\n"},
      {"empty scripts/game", "", false, "\nfailed to open asm file! scripts/game names no file\n"},
      {"blank scripts/game", " \t\r\n", false, "\nfailed to open asm file! scripts/game names no file\n"},
      {"missing source", "none.asm\r\n", false, "\nfailed to open asm file! scripts/none.asm\n"},
      {"source is a folder", "dir.asm\n", true, "\nfailed to open asm file! scripts/dir.asm\n"},
  };
  for (const Case& c : cases) {
    ScriptFolder folder;
    folder.WriteFile("scripts/keep", "");
    if (c.gameFile) folder.WriteFile("scripts/game", c.gameFile);
    if (c.makeFolder) folder.WriteFile("scripts/dir.asm/x", "");
    ScriptResult r = RunInterpreter(folder);
    EXPECT_EQ(r.out, c.out) << c.what;
    EXPECT_EQ(r.exitCode, 1) << c.what;
  }
}

TEST(ScriptStart, SourceNameIsTrimmedAndLinesMayEndWithCrLf) {
  for (const char* gameFile : {"\t main.asm \n\n", "main.asm\r\n", "\r\n main.asm\r\n\r\n"}) {
    ScriptFolder folder;
    folder.WriteFile("scripts/game", gameFile);
    folder.WriteFile("scripts/main.asm", "new int, a\r\nmov a, 4\r\ncall a, print\r\n");
    ScriptResult r = RunInterpreter(folder);
    EXPECT_EQ(r.out, "\nint a: 4\n") << gameFile;
    EXPECT_EQ(r.exitCode, 0) << gameFile;
  }
}

// The source is read in blocks: lines across the blocks' seams, lines longer than a block,
// carriage returns and a last line without a line end read as in one piece.
TEST(ScriptStart, LinesAcrossReadBlocksAndVeryLongLines) {
  std::string source = "new string, s\r\n";
  for (int seam : {65536, 131072, 262144}) {
    while (source.size() < static_cast<size_t>(seam) - 10) source += "; padding line\n";
    source += "mov s, \"across " + std::to_string(seam) + "\"\r\ncall s, print\n";
  }
  source += "; " + std::string(200000, 'x') + "\n";
  source += "push \"" + std::string(100000, 'y') + "\"\npop s\ncall s, length\npop s\ncall s, print\n";
  source += "mov s, \"never\"\ncall s, print";  // no line end: not compiled
  ScriptFolder folder;
  folder.SetScript("main.asm", source);
  ScriptResult r = RunInterpreter(folder);
  EXPECT_EQ(r.out, "\nstring s: across 65536\n\nstring s: across 131072\n\nstring s: across 262144\n"
                   "\nstring s: 100000\n");
  EXPECT_EQ(r.exitCode, 0);
}

TEST(ScriptStart, ModulesInitInOrderOfTheirEndThenGlobalCode) {
  ScriptResult r = RunScript(Lines({
      "new string, g",
      "mov g, \"global\"",
      "call g, print",
      "module second",
      "method init",
      "new string, s",
      "mov s, \"second\"",
      "call s, print",
      "end method",
      "module first",
      "method init",
      "new string, s",
      "mov s, \"first\"",
      "call s, print",
      "end method",
      "end module",
      "module third",
      "method init",
      "new string, s",
      "mov s, \"third\"",
      "call s, print",
      "end method",
      "end module",
  }));
  // "end module" makes an object of the current class: "first", then "third"; "second" is
  // never ended, so never made. The global code runs last.
  EXPECT_EQ(r.out, "\nstring s: first\n\nstring s: third\n\nstring g: global\n");
  EXPECT_EQ(r.exitCode, 0);
}

TEST(ScriptStart, ObjectsWithoutInitNeverRunTheGlobalCode) {
  ScriptResult r = RunScript(Lines({
      "class thing",
      "method hello",
      "new int, n",
      "mov n, 7",
      "call n, print",
      "end method",
      "end class",
      "new thing, t",    // made while compiling: queued, has no "init"
      "module m",
      "end module",     // module without "init"
      "new int, count",
      "add count, 1",
      "pop count",
      "call count, print",
      "call t, hello",
      "call t, init",   // no "init" of its own: nothing runs
  }));
  EXPECT_EQ(r.out, "\nint count: 1\n\nint n: 7\n");
  EXPECT_EQ(r.exitCode, 0);
}

TEST(ScriptStart, NewOfScriptClassWhileRunningCallsItsInitAtOnceWithBuilder) {
  ScriptResult r = RunScript(Lines({
      "class thing",
      "method init",
      "cthis getbuildername",
      "new string, b",
      "pop b",
      "call b, print",
      "end method",
      "end class",
      "module maker",
      "method init",
      "new thing, t",
      "new string, after",
      "mov after, \"after\"",
      "call after, print",
      "end method",
      "end module",
  }));
  EXPECT_EQ(r.out, "\nstring b: maker\n\nstring after: after\n");
  EXPECT_EQ(r.exitCode, 0);
}

TEST(ScriptStart, NamesAreFoundInTheActiveObjectFirstThenInTheGlobalObjects) {
  ScriptResult r = RunScript(Lines({
      "module x",
      "end module",        // the module object "x" is a global object
      "new int, x",        // a variable "x" of the global object
      "module y",          // a module object has no builder
      "method show",
      "call x, gettype",
      "end method",
      "end module",
      "class c",
      "method show",
      "call x, gettype",
      "end method",
      "end class",
      "new c, o",          // made by the global object, its builder
      "call x, gettype",   // from the global code: its own variable
      "new string, t",
      "pop t",
      "call t, print",
      "call y, show",      // from y: the global object "x" comes before global's variables
      "pop t",
      "call t, print",
      "call o, show",      // from o: its builder's variables come before the global objects
      "pop t",
      "call t, print",
  }));
  EXPECT_EQ(r.out, "\nstring t: int\n\nstring t: x\n\nstring t: int\n");
  EXPECT_EQ(r.exitCode, 0);
}

// A stand-in frame loop: runs the game's "init", then takes the next game's name from the
// game's variable "next" (a script would call "play" of "gameapi").
void RunGameOnce(asmClassObj* game, xqString& nextGameName) {
  game->CallMethod("init");
  NameTrie<asmClassObj>* next = game->GetVars()->Find("next");
  nextGameName = next != nullptr && next->payload != nullptr
                     ? static_cast<asmVar*>(next->payload->AsValue())->GetString()
                     : "exit";
}

asmClassObj* MakePlainGame(asmClass* descriptor, const char*) { return new asmClassObj(descriptor); }

TEST(ScriptStart, GamesRunOneAfterAnotherUntilExit) {
  ScriptFolder folder;
  folder.SetScript("main.asm", Lines({
      "new int, runs",
      "game first",
      "method init",
      "add runs, 1",
      "pop runs",
      "call runs, print",
      "call first, getidobj",  // the game finds itself by name
      "new int, id",
      "pop id",
      "call id, print",
      "new string, next",
      "mov next, \"first\"",
      "cmp runs, 2",
      "jl again",
      "mov next, \"second\"",
      "again:",
      "end method",
      "end game",
      "game second",
      "method init",
      "new string, s",
      "mov s, \"second\"",
      "call s, print",
      "end method",
      "end game",
  }));
  ScriptResult r = RunInterpreter(folder, [](asmInterpreter& interpreter) {
    asmInterpreter::GameRunner = RunGameOnce;
    asmInterpreter::FindObjectHooks("gameapi")->factory = MakePlainGame;
    interpreter.nextGameName = "exit";
    interpreter.Load();
    interpreter.nextGameName = "first";
    interpreter.RunGames();
  });
  // The first game runs twice, each time as a new object with a new id.
  ASSERT_EQ(r.exitCode, 0) << r.out;
  std::string out = r.out;
  EXPECT_EQ(out.find("\nint runs: 1\n\nint id: "), 0u) << out;
  size_t second = out.find("\nint runs: 2\n\nint id: ");
  ASSERT_NE(second, std::string::npos) << out;
  std::string firstId = out.substr(23, out.find('\n', 23) - 23);
  std::string secondId = out.substr(second + 23, out.find('\n', second + 23) - second - 23);
  EXPECT_NE(firstId, secondId);
  EXPECT_NE(out.find("\nstring s: second\n"), std::string::npos) << out;
}

TEST(ScriptStart, AGameNameThatIsNoGameOrNoFrameLoopIsAScriptError) {
  ScriptFolder folder;
  folder.SetScript("main.asm", "class c\nend class\ngame g\nend game\n");
  auto playing = [](const char* name, bool withLoop) {
    return [name, withLoop](asmInterpreter& interpreter) {
      asmInterpreter::GameRunner = withLoop ? RunGameOnce : nullptr;
      asmInterpreter::FindObjectHooks("gameapi")->factory = MakePlainGame;
      interpreter.Load();
      interpreter.nextGameName = name;
      interpreter.RunGames();
    };
  };
  ScriptResult r = RunInterpreter(folder, playing("c", true));
  EXPECT_EQ(r.out, "\nno such game to play: c\n");
  EXPECT_EQ(r.exitCode, 1);
  r = RunInterpreter(folder, playing("g", false));
  EXPECT_EQ(r.out, "\ngames can't run in this program: g\n");
  EXPECT_EQ(r.exitCode, 1);
}

// A method run with a register's value active makes its objects and bindings there. The
// registers outlive a script run; what the run left in them goes with the run.
TEST(ScriptStart, ObjectsMadeInSlotsDoNotOutliveTheScriptRun) {
  ScriptFolder folder;
  folder.WriteFile("scripts/first.asm", Lines({
      "class c",
      "method hello",
      "new string, s",
      "mov s, \"stale\"",
      "call s, print",
      "end method",
      "end class",
      "method make",
      "new c, o",
      "end method",
      "method greet",
      "call o, hello",
      "end method",
      "mov $a, 1",
      "call $a, make",
      "push \"bound\"",
      "push \"greet\"",
      "call $a, addmethod",
      "call $a, bound",
  }));
  folder.WriteFile("scripts/second.asm", Lines({
      "method probe",
      "call o, hello",
      "end method",
      "mov $a, 2",
      "call $a, bound",  // no binding of the first run is left
      "call $a, probe",  // nor its objects
  }));
  folder.WriteFile("scripts/game", "first.asm\n");
  ScriptResult r = RunInterpreter(folder, [&folder](asmInterpreter& interpreter) {
    interpreter.Run();
    // The next script start in the same process.
    std::ofstream(folder.Path() + "/scripts/game") << "second.asm\n";
    interpreter.Reset();
    interpreter.Run();
  });
  EXPECT_EQ(r.out, "\nstring s: stale\n\nno such var: o\n");
  EXPECT_EQ(r.exitCode, 1);
}

}  // namespace
