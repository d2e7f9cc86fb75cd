// Script games end to end with the real executable: games follow each other through "play",
// run real frames until the script ends them, and wrong game names and misuse of "gameapi"
// end the process with the exact message and exit code 1.
#include <gtest/gtest.h>

#include <string>

#include "support/GameFolder.h"
#include "support/ScriptRun.h"
#include "support/WavFile.h"

namespace {

using ruvtest::Lines;

TEST(GameRunning, GamesFollowEachOtherUntilExit) {
  ruvtest::GameFolder folder;
  ASSERT_TRUE(ruvtest::WriteWav(folder.Path() + "/short.wav", 100));
  // "intro" hands over from its "init" (no frame runs); "level" runs frames until its music
  // has ended, then names the last game, which ends the program.
  folder.SetScript("main.asm",
                   Lines({"new string, ev", "push \"intro\"", "call gameapi, play",
                          "game intro", "method init", "mov ev, \"intro\"", "call ev, print",
                          "push \"level\"", "call gameapi, play", "method exit",
                          "mov ev, \"intro done\"", "call ev, print", "end game",
                          "game level", "method init", "call gameapi, getgamename", "pop ev",
                          "call ev, print", "push \"short.wav\"", "call gameapi, loadmusic",
                          "call gameapi, startmusic", "method onmusicfin",
                          "mov ev, \"music ended\"", "call ev, print", "push \"last\"",
                          "call gameapi, play", "end game", "game last", "method init",
                          "call gameapi, getnextgame", "pop ev", "call ev, print",
                          "call gameapi, exit", "end game"}));
  ruvtest::RunResult r = folder.Run();
  EXPECT_EQ(r.out,
            "\nstring ev: intro\n\nstring ev: intro done\n\nstring ev: level\n"
            "\nstring ev: music ended\n\nstring ev: exit\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

// "endmusic" from a timer's tick: with 0 no "onmusicfin" follows; with 1 the game's
// "onmusicfin" runs in the same frame (after the timers, before the next tick).
TEST(GameRunning, EndMusicFromATimerReportsTheEndInTheSameFrame) {
  ruvtest::GameFolder folder;
  ASSERT_TRUE(ruvtest::WriteWav(folder.Path() + "/long.wav", 5000));
  folder.SetScript("main.asm",
                   Lines({"new int, n", "new string, ev", "push \"g\"", "call gameapi, play",
                          "game g", "method init", "new timer, t", "push 1", "call t, setcycle",
                          "push 1000", "call t, settick", "push \"ontick\"", "push \"ticked\"",
                          "call t, addmethod", "push \"long.wav\"", "call gameapi, loadmusic",
                          "call gameapi, startmusic", "call t, play", "method ticked",
                          "call t, gettick", "pop n", "call n, print", "cmp n, 1", "jne second",
                          "push 0", "call gameapi, endmusic", "ret", "second:", "cmp n, 2",
                          "jne third", "call gameapi, startmusic", "push 1",
                          "call gameapi, endmusic", "ret", "third:", "call gameapi, exit",
                          "method onmusicfin", "mov ev, \"fin\"", "call ev, print",
                          "call gameapi, exit", "end game"}));
  ruvtest::RunResult r = folder.Run();
  EXPECT_EQ(r.out, "\nint n: 1\n\nint n: 2\n\nstring ev: fin\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

// Loading ends with the "init" of every module in source order and the top-level code last,
// where the last "play" chooses the game; "new" in a game runs the new object's "init" at
// once with the game as its builder; the game finds itself by name.
TEST(GameRunning, StartOrderBuildersAndTheGameByName) {
  ruvtest::GameFolder folder;
  folder.SetScript("main.asm",
                   Lines({"new string, ev", "push \"nosuch\"", "call gameapi, play", "push \"g\"",
                          "call gameapi, play", "mov ev, \"top\"", "call ev, print",
                          // keys of no game: nothing happens
                          "call keyboard, pause", "module m1", "method init", "new string, s1",
                          "mov s1, \"m1\"", "call s1, print", "end module", "module m2",
                          "method init", "new string, s2", "mov s2, \"m2\"", "call s2, print",
                          "end module", "class c", "method init", "cthis getbuildername", "pop ev",
                          "call ev, print", "call engine, actclassname", "pop ev", "call ev, print",
                          "end class", "game g", "method init", "call g, getname", "pop ev",
                          "call ev, print", "new c, obj", "call obj, getfullname", "pop ev",
                          "call ev, print", "call engine, actclassname", "pop ev", "call ev, print",
                          "call gameapi, exit", "end game"}));
  ruvtest::RunResult r = folder.Run();
  EXPECT_EQ(r.out,
            "\nstring s1: m1\n\nstring s2: m2\n\nstring ev: top\n\nstring ev: g\n\nstring ev: g\n"
            "\nstring ev: obj\n\nstring ev: gobj\n\nstring ev: g\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;

  // Without "play" no game runs: every "init" ran and the program ends.
  folder.SetScript("main.asm", Lines({"module m", "method init", "new int, k", "call k, print",
                                      "end module", "game g", "method init", "call gameapi, exit",
                                      "end game"}));
  r = folder.Run();
  EXPECT_EQ(r.out, "\nint k: 0\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

// A name is looked up again whenever the answer may change: the same method of a module
// finds each game's own variable, an object entered with "addtogamevars" under another
// name, and nothing once that object is gone.
TEST(GameRunning, NamesFollowTheRunningGameAndItsReferences) {
  ruvtest::RunResult r = ruvtest::RunGameScript(Lines({
      "push \"g1\"", "call gameapi, play",
      "module m", "method show", "call gv, print", "end method",
      "method probe", "call alias, hello", "end method", "end module",
      "class thing", "method hello", "new string, said", "mov said, \"hello\"",
      "call said, print", "delete said", "end method", "end class",
      "game g1", "method init", "new int, gv", "mov gv, 1", "call m, show", "call m, show",
      "push \"g2\"", "call gameapi, play", "end game",
      "game g2", "method init", "new int, gv", "mov gv, 2", "call m, show", "new thing, t",
      "push \"alias\"", "call t, addtogamevars", "call m, probe", "delete t", "call m, probe",
      "end game"}));
  EXPECT_EQ(r.out,
            "\nint gv: 1\n\nint gv: 1\n\nint gv: 2\n\nstring said: hello\n"
            "\ngame : g2\nclass : m\nmethod: probe within probe\n\nno such var: alias\n");
  EXPECT_EQ(r.exitCode, 1) << r.err;
}

TEST(GameRunning, WrongGamesAndGameMethodsOutsideAGameAreFatal) {
  struct Case {
    const char* what;
    std::string source;
    std::string out;
  } cases[] = {
      {"unknown name", Lines({"push \"nosuch\"", "call gameapi, play"}),
       "\nno such class to new object: nosuch\n"},
      {"a class", Lines({"push \"c\"", "call gameapi, play", "class c", "method f", "end class"}),
       "\nno such game to play: c\n"},
      {"a module", Lines({"push \"m\"", "call gameapi, play", "module m", "end module"}),
       "\nno such game to play: m\n"},
      // A built-in type word is no class of the script: the message of a missing class.
      {"a type word", Lines({"push \"int\"", "call gameapi, play"}), "\nno such class int\n"},
      {"a type word without its class yet", Lines({"push \"path\"", "call gameapi, play"}),
       "\nno such class path\n"},
      {"pause before any game", Lines({"call gameapi, pause"}),
       "\ncall game method not within game!\n"},
      {"exit before any game", Lines({"call gameapi, exit"}),
       "\ncall game method not within game!\n"},
      // Without a running game there is no game variable table to enter an object in.
      {"addtogamevars before any game", Lines({"push \"hero\"", "cthis addtogamevars"}),
       "\naddtogamevars not within game: hero\n"},
      {"buildfullname before any game", Lines({"cthis buildfullname"}),
       "\nbuildfullname not within game: global\n"},
      // Inside a game an error shows the game, the active object and the method.
      {"missing variable in a game",
       Lines({"push \"g\"", "call gameapi, play", "game g", "method init", "cthis step",
              "method step", "call nothing, print", "end game"}),
       "\ngame : g\nclass : g\nmethod: step within step\n\nno such var: nothing\n"},
      {"a game method in a module's init",
       Lines({"module m", "method init", "call gameapi, getgamename", "end module"}),
       "\ncall game method not within game!\n"},
      // The context names the object whose method runs and the method called.
      {"error in a method of an object of the game",
       Lines({"push \"g\"", "call gameapi, play", "class c", "method f", "call zz, print",
              "end class", "game g", "method init", "new c, x", "call x, f", "end game"}),
       "\ngame : g\nclass : x\nmethod: f within f\n\nno such var: zz\n"},
      {"an object made twice in a game",
       Lines({"push \"g\"", "call gameapi, play", "class c", "end class", "game g",
              "method init", "new c, x", "new c, x", "end game"}),
       "\ngame : g\nclass : g\nmethod: init within init\n\nthere's already declared object x\n"},
      // The messages of the classes' own methods carry the place as well.
      {"a position outside a list in a game",
       Lines({"push \"g\"", "call gameapi, play", "game g", "method init", "new vector, v", "push 3",
              "call v, get", "end game"}),
       "\ngame : g\nclass : g\nmethod: get within init\n\nxqvector::get wrong pos 3\n"},
      {"a row outside a table in a game",
       Lines({"push \"g\"", "call gameapi, play", "game g", "method init", "new db, d", "push 5",
              "call d, getcolsno", "end game"}),
       "\ngame : g\nclass : g\nmethod: getcolsno within init\nasmClassDB::GetColsNo: row behind range 5\n"},
      {"a random number below 0 in a game",
       Lines({"push \"g\"", "call gameapi, play", "game g", "method init", "new int, i", "call i, rand",
              "end game"}),
       "\ngame : g\nclass : g\nmethod: rand within init\n\nasmVarInt->rand(i) error i = 0\n"},
      {"a table file that is not there in a game",
       Lines({"push \"g\"", "call gameapi, play", "game g", "method init", "new db, d",
              "push \"nothere.db\"", "call d, load", "end game"}),
       "\ngame : g\nclass : g\nmethod: load within init\nfailed to open nothere.db\n"},
      {"a division by 0 in a game",
       Lines({"push \"g\"", "call gameapi, play", "game g", "method init", "new int, i", "div 5, i",
              "end game"}),
       "\ngame : g\nclass : g\nmethod: init within init\n\ndivision by 0\n"},
      // A game that names a class as the next game fails when its loop returns, with no game
      // running any more.
      {"a game playing a class",
       Lines({"push \"g\"", "call gameapi, play", "class c", "end class", "game g",
              "method init", "push \"c\"", "call gameapi, play", "end game"}),
       "\nno such game to play: c\n"},
  };
  for (const Case& c : cases) {
    ruvtest::RunResult r = ruvtest::RunGameScript(c.source);
    EXPECT_EQ(r.out, c.out) << c.what;
    EXPECT_EQ(r.exitCode, 1) << c.what << "\n" << r.err;
  }
}

}  // namespace
