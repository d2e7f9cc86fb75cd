// The built-in objects "engine", "mouse" and "keyboard" in the real executable: present from the
// start, usable from top-level code and from a game, and strict about the objects named to them.
#include <gtest/gtest.h>

#include <string>

#include "support/GameFolder.h"
#include "support/ScriptRun.h"

namespace {

using ruvtest::Lines;

// The expected values decode in script order: a rate of 60.0 gives a delay of 17; "mkdir" answers
// 0 for a new folder, 1 when it already exists and -1 for a nested path whose parent is missing;
// both "fileexist" checks give 1, the second after "chdir" into "saves"; "varexist" gives 1 and
// the engine's type is the empty string.
TEST(EngineObjects, EngineMouseAndKeyboardFromTopLevelCodeAndAGame) {
  ruvtest::GameFolder folder;
  // The script returns to the game folder with "chdir" "..", so the later file check and the
  // game's own paths are again relative to the game folder.
  folder.SetScript(
      "main.asm",
      Lines({"new int, n", "new string, s",
             // The frame delay from a rate.
             "push 60.0", "call engine, setfps", "call engine, getloopdelay", "pop n", "call n, print",
             // Folders and files, relative to the game folder.
             "push \"saves\"", "call engine, mkdir", "pop n", "call n, print",
             "push \"saves\"", "call engine, mkdir", "pop n", "call n, print",
             "push \"saves/x/y\"", "call engine, mkdir", "pop n", "call n, print",
             "push \"configs/ruv_config\"", "call engine, fileexist", "pop n", "call n, print",
             "push \"saves\"", "call engine, chdir", "pop n", "push \"../configs/ruv_config\"",
             "call engine, fileexist", "pop n", "call n, print", "push \"..\"", "call engine, chdir",
             "pop n",
             // The three objects exist; the engine has no type name.
             "push \"keyboard\"", "call engine, varexist", "pop n", "call n, print",
             "call engine, gettype", "pop s", "call s, print",
             "push \"g\"", "call gameapi, play",
             "game g", "method init",
             "call engine, actclassname", "pop s", "call s, print",
             "push 30", "push 20", "call mouse, setpos", "call mouse, getpos", "pop n", "call n, print",
             "pop n", "call n, print",
             "push \"space\"", "call keyboard, iskey", "pop n", "call n, print",
             "call keyboard, pause", "call keyboard, resume",
             "call gameapi, exit", "end game"}));
  ruvtest::RunResult r = folder.Run();
  // "getpos" leaves y on top, so the first pop prints 20 and the second prints 30; "iskey" gives 0
  // because no key is held while the game runs headless.
  EXPECT_EQ(r.out,
            "\nint n: 17\n\nint n: 0\n\nint n: 1\n\nint n: -1\n\nint n: 1\n\nint n: 1\n\nint n: 1\n"
            "\nstring s: \n\nstring s: g\n\nint n: 20\n\nint n: 30\n\nint n: 0\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // "saves/." exists only if "mkdir" made a real folder inside the game folder rather than in some
  // other working directory.
  EXPECT_TRUE(folder.HasFile("saves/.")) << "the folder made by the script";
}

// Every case must stop the process with exit code 1 and exactly the message shown; inside a game
// the message is preceded by the game, class and method lines.
TEST(EngineObjects, NamingAnObjectOfAnotherKindIsFatal) {
  struct Case {
    const char* what;
    std::string source;
    std::string out;
  } cases[] = {
      {"a value as the cursor", Lines({"new int, n", "push \"n\"", "call mouse, setcursor"}),
       "\nnot an image: n\n"},
      {"a missing image", Lines({"push \"nothing\"", "call engine, removeimg"}), "\nno such var: nothing\n"},
      {"a built-in object as the button cursor",
       Lines({"push \"g\"", "call gameapi, play", "game g", "method init", "push \"keyboard\"",
              "call engine, stdbutcursor", "end game"}),
       "\ngame : g\nclass : g\nmethod: stdbutcursor within init\n\nnot an image: keyboard\n"},
  };
  for (const Case& c : cases) {
    // Each case runs in a fresh game folder, so no state from an earlier case carries over.
    ruvtest::RunResult r = ruvtest::RunGameScript(c.source);
    EXPECT_EQ(r.out, c.out) << c.what;
    EXPECT_EQ(r.exitCode, 1) << c.what << "\n" << r.err;
  }
}

}  // namespace
