// Script games that once hung, crashed or ate memory in the engine: each must now end by
// itself, within the time limit, with the output and exit code given.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include <string>
#include <utility>
#include <vector>

#include "support/GameFolder.h"

namespace {

struct Case {
  const char* name;
  const char* init;      // the body of game g's "init" (the game exits after it)
  const char* expected;  // standard output
  int exitCode;
};

// A hit mask with a margin of 16383 around a 64 x 64 image at (100, 100) used to take about
// 10^12 steps to build; hit tests then answer by the margin.
const char kHugeMaskMargin[] =
    "new img, a\npush 64\npush 64\npush 10\npush 20\npush 30\npush 255\ncall a, create\n"
    "push 100\npush 100\ncall a, setpos\npush 16383\ncall a, bitmask\n"
    "push 5000\npush 5000\npush 1\npush 1\ncall a, isin\npop n\ncall n, print\n"
    "push 20000\npush 20000\npush 1\npush 1\ncall a, isin\npop n\ncall n, print\n";

// Hot-spot offsets at the int limits on an image that becomes the drawn and the system
// cursor: negating INT_MIN and shifting the saved background overflowed.
const char kCursorHotSpotAtTheLimits[] =
    "new img, a\npush 8\npush 8\npush 1\npush 2\npush 3\npush 255\ncall a, create\n"
    "push 2147483647\npush -2147483648\ncall a, setlodxy\npush \"a\"\ncall mouse, setcursor\n"
    "push \"a\"\ncall mouse, setsyscursor\npush 10\npush 10\ncall mouse, setpos\ncall engine, redraw\n"
    "push 20\npush 20\ncall mouse, setpos\ncall engine, redraw\n";

// An image placed at the end of the int range: its rectangle's end overflowed in pixel reads.
const char kPixelsAtTheIntLimit[] =
    "new img, a\npush 8\npush 8\npush 1\npush 2\npush 3\npush 255\ncall a, create\n"
    "push 2147483645\npush 2147483645\ncall a, setpos\npush 2147483646\npush 2147483646\n"
    "call a, getrgb\npop n\ncall n, print\npop n\npop n\n";

const Case kCases[] = {
    {"huge hit-mask margin", kHugeMaskMargin, "\nint n: 1\n\nint n: 0\n", 0},
    {"cursor hot spot at the int limits", kCursorHotSpotAtTheLimits, "", 0},
    {"pixels at the int limit", kPixelsAtTheIntLimit, "\nint n: 3\n", 0},
};

TEST(RobustnessE2E, FormerHangsAndCrashesEndWithTheirOutput) {
  for (const Case& c : kCases) {
    ruvtest::GameFolder folder;
    folder.SetConfig("<ruv_config>\n\t<windebug> 320 200 32 0 </windebug>\n</ruv_config>\n");
    folder.SetScript("main.asm", std::string("new int, n\npush \"g\"\ncall gameapi, play\ngame g\nmethod init\n") +
                                     c.init + "call gameapi, exit\nend game\n");
    const ruvtest::RunResult r = folder.Run(60);
    EXPECT_FALSE(r.timedOut) << c.name;
    EXPECT_EQ(r.signal, 0) << c.name << r.err;
    EXPECT_EQ(r.exitCode, c.exitCode) << c.name << r.err;
    EXPECT_EQ(r.out, c.expected) << c.name;
  }
}

}  // namespace

namespace {

const char kConfig320[] = "<ruv_config>\n\t<windebug> 320 200 32 0 </windebug>\n</ruv_config>\n";

// Music files no format can be (empty, named without a music extension, so the mixer sniffs
// their first bytes) loaded 200 times under a limit of 128 descriptors: each failed load
// used to keep its file open, and every later open failed, the picture's included.
TEST(RobustnessE2E, FailedMusicLoadsLeaveNoDescriptorOpen) {
  ruvtest::GameFolder folder;
  folder.SetConfig(kConfig320);
  folder.WriteFile("m1.dat", "");
  folder.WriteFile("m2.dat", "");
  folder.SetScript("main.asm",
                   "new int, i\nnew int, n\nmov i, 0\n"
                   "again:\npush \"m1.dat\"\ncall engine, loadmusic\npush \"m2.dat\"\ncall engine, loadmusic\n"
                   "add i, 1\npop i\ncmp i, 200\njl again\n"
                   "new img, p\npush \"configs/stdarrow.png\"\ncall p, load\n"
                   "call p, getw\npop n\ncall n, print\ncall p, geth\npop n\ncall n, print\n");
  folder.SetOpenFileLimit(128);
  const ruvtest::RunResult r = folder.Run(60);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "\nint n: 12\n\nint n: 19\n") << r.err;
}

// Ctrl+C and SIGTERM quit as the window's close does, exit code 0: taken by the frame loop
// (the game's "exit" runs), and also when a script caught in an endless loop never returns
// to it, at the top level or in a game's start code. Each signal comes at the first moment
// the process takes one (while it still starts up) and again once it settled in its loop.
TEST(RobustnessE2E, AnEndlessScriptLoopEndsOnInterruptAndTerminate) {
  using Moment = ruvtest::GameFolder::SignalMoment;
  struct Case {
    const char* name;
    const char* source;
    const char* expected;  // once settled; a signal during start-up may end it before the game
  } cases[] = {
      {"top-level jump", "spin:\njmp spin\n", ""},
      {"game start code",
       "push \"g\"\ncall gameapi, play\ngame g\nmethod init\nspin:\nadd 1, 1\npop $a\njmp spin\nend game\n", ""},
      {"a method called again and again", "method m\nret\nstart:\ncthis m\njmp start\n", ""},
      {"an idle frame loop",
       "new int, n\npush \"g\"\ncall gameapi, play\ngame g\nmethod exit\ncall n, print\nend game\n",
       "\nint n: 0\n"},
  };
  for (const Case& c : cases) {
    for (int signal : {SIGINT, SIGTERM}) {
      for (Moment moment : {Moment::kHandlersSet, Moment::kSettled}) {
        const std::string what = std::string(c.name) + " " + std::to_string(signal) +
                                 (moment == Moment::kSettled ? " settled" : " at start");
        ruvtest::GameFolder folder;
        folder.SetConfig(kConfig320);
        folder.SetScript("main.asm", c.source);
        folder.SetSignal(signal, moment);
        const ruvtest::RunResult r = folder.Run(60);
        EXPECT_FALSE(r.timedOut) << what;
        EXPECT_EQ(r.signal, 0) << what;
        EXPECT_EQ(r.exitCode, 0) << what << r.out << r.err;
        if (moment == Moment::kSettled || r.out != "") {
          EXPECT_EQ(r.out, c.expected) << what;
        }
      }
    }
  }
}

// Every file-reading method given a named pipe (which no writer ever opens) answers as for a
// missing file, at once: the same output and exit code as a run where the name names nothing,
// except that a load whose default is then written says that the pipe is not a file to write.
TEST(RobustnessE2E, ANamedPipeIsAMissingFileForEveryReader) {
  struct Case {
    const char* what;
    const char* file;    // the name given, made a named pipe in one run and absent in the other
    const char* script;  // loads it and shows what it got
    const char* description = "";  // "g.zrv", when given, naming the file as its image bank
    bool writesDefault = false;    // a missing file gets the default written
  } cases[] = {
      {"img", "f.png", "new img, x\npush \"f.png\"\ncall x, load\ncall x, getw\npop n\ncall n, print\n"},
      {"text loadtxt", "f.txt",
       "new text, x\npush \"f.txt\"\npush 1\npush 2\npush 3\ncall x, loadtxt\ncall x, get\npop s\ncall s, print\n", "", true},
      {"text picture", "f.png", "new text, x\npush \"f.png\"\ncall x, load\ncall x, getw\npop n\ncall n, print\n"},
      {"font", "f.ttf", "new font, x\npush \"f.ttf\"\npush 12\ncall x, load\ncall x, getsize\npop n\ncall n, print\n"},
      {"int", "f.int", "new int, x\npush \"f.int\"\npush 7\ncall x, load\ncall x, print\n", "", true},
      {"real", "f.real", "new real, x\npush \"f.real\"\npush 1.5\ncall x, load\ncall x, print\n", "", true},
      {"string", "f.str", "new string, x\npush \"f.str\"\npush \"none\"\ncall x, load\ncall x, print\n", "", true},
      {"path", "f.ptf",
       "new path, x\npush \"f.ptf\"\npush 10\npush 10\npush 2.0\npush 0\ncall x, build\npush 1\npush 1\n"
       "call x, iswayto\npop n\ncall n, print\n"},
      {"anima", "f.zrv", "new anima, x\npush \"f.zrv\"\ncall x, load\ncall x, nofactions\npop n\ncall n, print\n"},
      {"menu", "f.db", "new menu, x\npush \"f.db\"\ncall x, load\ncall x, getid\npop n\ncall n, print\n"},
      {"vector", "f.vec", "new vector, x\npush \"f.vec\"\ncall x, load\ncall x, size\npop n\ncall n, print\n"},
      {"db", "f.tab", "new db, x\npush \"f.tab\"\ncall x, load\n"},
      {"snd", "f.wav", "new snd, x\npush \"f.wav\"\ncall x, load\ncall x, loaded\npop n\ncall n, print\n"},
      {"music", "f.ogg", "push \"f.ogg\"\ncall engine, loadmusic\ncall engine, getactmusic\npop s\ncall s, print\n"},
      {"image bank", "f.ruv", "new anima, x\npush \"g.zrv\"\ncall x, load\ncall x, getw\npop n\ncall n, print\n",
       "<delay> 1\n<files> 1 f.ruv\n<action> a\n\t<f> 0 f 0 0\n</action>\n"},
      {"configuration", "configs/ruv_config", "mov n, 1\ncall n, print\n"},
      {"script source", "scripts/main.asm", ""},
  };
  for (const Case& c : cases) {
    ruvtest::RunResult runs[2];
    for (int piped = 0; piped < 2; piped++) {
      ruvtest::GameFolder folder;
      folder.SetConfig(kConfig320);
      folder.SetScript("main.asm", std::string("new int, n\nnew string, s\n") + c.script);
      if (c.description[0] != '\0') folder.WriteFile("g.zrv", c.description);
      folder.RemoveFile(c.file);
      if (piped) {
        ASSERT_EQ(mkfifo((folder.Path() + "/" + c.file).c_str(), 0600), 0);
      }
      runs[piped] = folder.Run(30);
      EXPECT_FALSE(runs[piped].timedOut) << c.what << (piped ? " piped" : " missing");
    }
    const std::string notSaved = c.writesDefault ? "\n" + std::string(c.file) + " not saved: not a plain file\n" : "";
    EXPECT_EQ(runs[1].out, notSaved + runs[0].out) << c.what;
    EXPECT_EQ(runs[1].exitCode, runs[0].exitCode) << c.what << runs[1].err;
  }
}

// Every writer given a named pipe fails as it does for a folder of that name, at once, naming
// what is in the way: nothing waits for a reader (a signal could not end that wait) and the
// pipe stays a pipe.
TEST(RobustnessE2E, ANamedPipeIsNoFileForAnyWriter) {
  const char kPicture[] = "new img, x\npush 4\npush 4\npush 1\npush 2\npush 3\npush 255\ncall x, create\n";
  struct Case {
    const char* what;
    const char* file;    // the name given, made a named pipe in one run and a folder in the other
    std::string script;  // writes it, then prints 1
  } cases[] = {
      {"int", "f.int", "new int, x\nmov x, 3\npush \"f.int\"\ncall x, save\n"},
      {"vector", "f.vec", "new vector, x\npush 3\ncall x, add\npush \"f.vec\"\ncall x, save\n"},
      {"db", "f.tab", "new db, x\npush \"f.tab\"\ncall x, save\n"},
      {"img bmp", "f.bmp", std::string(kPicture) + "push \"f.bmp\"\ncall x, save\n"},
      {"img ruv", "f.ruv", std::string(kPicture) + "push \"f.ruv\"\ncall x, save\n"},
      {"img w16", "f.w16", std::string(kPicture) + "push \"f.w16\"\ncall x, save\n"},
  };
  for (const Case& c : cases) {
    ruvtest::RunResult runs[2];
    for (int piped = 0; piped < 2; piped++) {
      ruvtest::GameFolder folder;
      folder.SetConfig(kConfig320);
      folder.SetScript("main.asm", "new int, n\nmov n, 1\n" + c.script + "call n, print\n");
      const std::string path = folder.Path() + "/" + c.file;
      folder.RemoveFile(c.file);
      if (piped) {
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
      } else {
        ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
      }
      runs[piped] = folder.Run(30);
      EXPECT_FALSE(runs[piped].timedOut) << c.what << (piped ? " piped" : " folder");
      struct stat info;
      ASSERT_EQ(stat(path.c_str(), &info), 0) << c.what;
      EXPECT_TRUE(piped ? S_ISFIFO(info.st_mode) : S_ISDIR(info.st_mode)) << c.what;
    }
    std::string piped = runs[1].out;
    const size_t reason = piped.find("not a plain file");
    if (reason != std::string::npos) piped.replace(reason, 16, "a folder has that name");
    EXPECT_EQ(piped, runs[0].out) << c.what;
    EXPECT_EQ(runs[1].exitCode, runs[0].exitCode) << c.what << runs[1].err;
  }
}

// A quit during long work that a file or the script sized ends the process there, as a quit
// does (exit code 0), instead of once the work is done: a menu of 200,000 items built from its
// description or from an item list, a vector of 10,000,000 values read, a text of 64 Mi
// characters changed. The signal comes once
// the line before the work is out (the menu's once it computed a second: while it builds);
// after the work comes a division by 0, an error that no look at a pending quit precedes, so
// a run that finished the work first ends with it, whatever the machine's speed.
TEST(RobustnessE2E, AQuitEndsLongLoadsAndChanges) {
  using Moment = ruvtest::GameFolder::SignalMoment;
  const std::string before = "new int, n\nmov n, 1\ncall n, print\n";
  const std::string after = "div n, 0\n";
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    std::string script;  // between the line printed and the division
    Moment moment;
  };
  std::string menu = "<menu> 10 10 bottom\n", list = "200002\nright bottom\n";
  for (int i = 0; i < 200000; i++) {
    menu += "<i" + std::to_string(i) + "> Item_" + std::to_string(i) + " right bottom\n</i" + std::to_string(i) + ">\n";
    list += "Item\n";
  }
  menu += "</menu>\n";
  std::string values = "10000000\n";
  values.reserve(80000010);
  for (int i = 0; i < 10000000; i++) values += "1234567\n";
  const Case cases[] = {
      // Signalled once it computed a while: after reading the description, while building.
      {"menu load", {{"big", menu}}, "new menu, m\npush \"big\"\ncall m, load\n", Moment::kSettled},
      {"menu item list",
       {{"small", "<menu> 10 10 bottom\n<main> Menu right bottom\n</main>\n</menu>\n"}, {"bigvec", list}},
       "new menu, m\npush \"small\"\ncall m, load\ncall n, print\npush \"main\"\npush \"bigvec\"\n"
       "call m, addback\n",
       Moment::kHandlersSet},
      {"vector load", {{"big", values}}, "new vector, v\npush \"big\"\ncall v, load\n", Moment::kHandlersSet},
      {"change", {},
       "new string, s\nnew int, i\npush \"ab\"\ncall s, set\nagain:\nadd s, s\npop s\nadd i, 1\npop i\n"
       "cmp i, 25\njl again\ncall n, print\npush \"a\"\npush \"xyz\"\ncall s, change\n",
       Moment::kHandlersSet},
  };
  for (const Case& c : cases) {
    ruvtest::GameFolder folder;
    folder.SetConfig(kConfig320);
    for (const auto& file : c.files) folder.WriteFile(file.first, file.second);
    folder.SetScript("main.asm", before + c.script + after);
    // Where the script prints its line twice, the signal waits for the second.
    const bool twice = c.script.find("call n, print") != std::string::npos;
    folder.SetSignal(SIGTERM, c.moment, twice ? "\nint n: 1\n\nint n: 1\n" : "\nint n: 1\n");
    const ruvtest::RunResult r = folder.Run(600);
    EXPECT_FALSE(r.timedOut) << c.what;
    EXPECT_EQ(r.signal, 0) << c.what;
    EXPECT_EQ(r.exitCode, 0) << c.what << r.err;
    EXPECT_EQ(r.out.find("division by 0"), std::string::npos) << c.what << ": the work ran to its end";
  }
}

// A frame delay of weeks (the longest "setloopdelay", or "setfps" with a tiny rate) used to
// hold the frame loop in one sleep that no signal ended. SIGTERM, sent once the delay is
// printed and the main thread sleeps between frames, now ends the game as any quit does: its
// "exit" method runs and the exit code is 0. The delay itself stays as the script set it.
TEST(RobustnessE2E, AQuitEndsALongFrameDelay) {
  const struct {
    const char* setDelay;
    const char* delayLine;
  } cases[] = {
      {"push 2147483647\ncall engine, setloopdelay\n", "\nint n: 2147483647\n"},
      {"push 0.000001\ncall engine, setfps\n", "\nint n: 1000000000\n"},
  };
  for (const auto& c : cases) {
    ruvtest::GameFolder folder;
    folder.SetConfig(kConfig320);
    folder.SetScript("main.asm", std::string("new int, n\nnew string, s\npush \"g\"\ncall gameapi, play\n"
                                             "game g\nmethod init\n") +
                                     c.setDelay +
                                     "call engine, getloopdelay\npop n\ncall n, print\n"
                                     "method exit\nmov s, \"quit\"\ncall s, print\nend game\n");
    folder.SetSignal(SIGTERM, ruvtest::GameFolder::SignalMoment::kSettled, c.delayLine);
    const ruvtest::RunResult r = folder.Run(600);
    EXPECT_FALSE(r.timedOut) << c.setDelay;
    EXPECT_EQ(r.signal, 0) << c.setDelay;
    EXPECT_EQ(r.exitCode, 0) << c.setDelay << r.err;
    EXPECT_EQ(r.out, std::string(c.delayLine) + "\nstring s: quit\n") << c.setDelay;
  }
}

// Sizes no machine holds end the program with the bound's message and exit code 1 before
// anything is allocated; within a game the message follows where it happened.
TEST(RobustnessE2E, SizesPastTheirBoundsEndTheProgram) {
  const struct {
    const char* script;
    const char* expected;
  } cases[] = {
      {"new db, t\npush 2147483647\npush 2147483647\ncall t, setsize\n",
       "\ndb setsize too large, at most 16777216 rows and 16777216 cells: 2147483647 x 2147483647\n"},
      {"new db, t\npush 100000\npush 100000\ncall t, setsize\n",
       "\ndb setsize too large, at most 16777216 rows and 16777216 cells: 100000 x 100000\n"},
      {"new db, t\npush 16777217\npush 0\ncall t, setsize\n",
       "\ndb setsize too large, at most 16777216 rows and 16777216 cells: 16777217 x 0\n"},
      {"new vector, v\npush 2147483647\npush 1\ncall v, resize\n",
       "\nxqvector too long: 2147483647, at most 16777216\n"},
      {"push \"g\"\ncall gameapi, play\ngame g\nmethod init\nnew vector, v\npush \"string\"\ncall v, type\n"
       "push 16777217\npush \"x\"\ncall v, resize\nend game\n",
       "\ngame : g\nclass : g\nmethod: resize within init\n\nxqvector too long: 16777217, at most 16777216\n"},
  };
  for (const auto& c : cases) {
    ruvtest::GameFolder folder;
    folder.SetConfig(kConfig320);
    folder.SetScript("main.asm", c.script);
    const ruvtest::RunResult r = folder.Run(120);
    EXPECT_EQ(r.exitCode, 1) << c.script << r.err;
    EXPECT_EQ(r.out, c.expected) << c.script;
  }
}

// A quit is final: Ctrl+C, SIGTERM or SIGHUP, sent once the game runs, makes the game's "exit"
// run once, and then the process ends whatever "exit" does: a "play" of another game or of its
// own starts nothing (exit code 0), and an "exit" that never ends is ended as any script loop
// is, saying so, with exit code 1.
TEST(RobustnessE2E, AQuitEndsTheProcessWhateverTheGamesExitDoes) {
  const std::string cut = "\nexit not finished: the quit cut it short\n";
  const struct {
    const char* what;
    const char* exitTail;  // after "exit" printed its line
    std::string said;      // after the line of "exit"
    int code;
  } cases[] = {
      {"exit plays another game", "push \"h\"\ncall gameapi, play\n", "", 0},
      {"exit plays its own game", "push \"g\"\ncall gameapi, play\n", "", 0},
      {"exit loops for ever", "spin:\nadd 1, 1\npop $a\njmp spin\n", cut, 1},
      {"exit calls a method again and again", "again:\ncthis m\njmp again\nmethod m\n", cut, 1},
  };
  for (const auto& c : cases) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
      const std::string what = std::string(c.what) + " " + std::to_string(signal);
      ruvtest::GameFolder folder;
      folder.SetConfig(kConfig320);
      folder.SetScript("main.asm", std::string("new string, s\npush \"g\"\ncall gameapi, play\ngame g\nmethod init\n"
                                               "mov s, \"started\"\ncall s, print\nmethod exit\nmov s, \"exit\"\n"
                                               "call s, print\n") +
                                       c.exitTail +
                                       "end game\ngame h\nmethod init\nmov s, \"h started\"\ncall s, print\nend game\n");
      folder.SetSignal(signal, ruvtest::GameFolder::SignalMoment::kSettled, "\nstring s: started\n");
      const ruvtest::RunResult r = folder.Run(60);
      EXPECT_FALSE(r.timedOut) << what;
      EXPECT_EQ(r.signal, 0) << what;
      EXPECT_EQ(r.exitCode, c.code) << what << r.err;
      EXPECT_EQ(r.out, "\nstring s: started\n\nstring s: exit\n" + c.said) << what;
    }
  }
}

// The processes of the process group `group` that are still alive (a zombie is not).
std::vector<pid_t> LiveProcessesOfGroup(pid_t group) {
  std::vector<pid_t> live;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return live;
  while (struct dirent* entry = readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    if (pid <= 0) continue;
    // Read through rdbuf, which fails quietly when the process goes meanwhile (an iterator
    // over the stream throws).
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::ostringstream text;
    text << in.rdbuf();
    const std::string stat = text.str();
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    int parent = 0, processGroup = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %d %d", &state, &parent, &processGroup) == 3 &&
        processGroup == group && state != 'Z' && state != 'X')
      live.push_back(pid);
  }
  closedir(proc);
  return live;
}

// A quit holds no shell command up ("engine" "system"): the command, in a process group of
// its own, is ended with everything it started, and the script goes on as after any command.
// During the global code or a game's start code, the quit is then taken as usual (no game
// starts after the global code; the game's "exit" runs); in the game's "exit", which runs
// after the quit was taken, the command is ended once the quit's grace is over, and the
// process with it, saying it cut "exit" short (exit code 1). Each command prints its shell's id
// (its group's) and "ready"; the signal comes after "ready" (in "exit", once the game runs).
TEST(RobustnessE2E, AQuitEndsARunningCommandAndWhatItStarted) {
  auto Say = [](const std::string& text) { return "mov s, \"" + text + "\"\ncall s, print\n"; };
  auto System = [](const std::string& command) { return "push \"" + command + "\"\ncall engine, system\n"; };
  const std::string sleeper = "echo group $$; echo ready; exec sleep 300";
  const std::string looper = "echo group $$; echo ready; while :; do sleep 1; done";
  const std::string stubborn = "trap '' TERM; echo group $$; sleep 300 & sleep 301 & echo ready; wait";
  const std::string gameG = "push \"g\"\ncall gameapi, play\ngame g\n";
  const struct {
    const char* what;
    int signal;
    std::string source;
    std::string signalAfter;
    std::string expected;  // without the command's lines
    int code = 0;
  } cases[] = {
      {"a sleep in the global code", SIGTERM,
       "new string, s\n" + System(sleeper) + Say("after") + gameG + "method init\n" + Say("g started") + "end game\n",
       "ready\n", "\nstring s: after\n"},
      {"a command that never ends, in a game's start code", SIGINT,
       "new string, s\n" + gameG + "method init\n" + System(looper) + Say("after") + "method exit\n" + Say("exit") + "end game\n",
       "ready\n", "\nstring s: after\n\nstring s: exit\n"},
      {"children that ignore SIGTERM", SIGTERM,
       "new string, s\n" + gameG + "method init\n" + System(stubborn) + Say("after") + "method exit\n" + Say("exit") + "end game\n",
       "ready\n", "\nstring s: after\n\nstring s: exit\n"},
      {"a sleep in the game's exit", SIGTERM,
       "new string, s\n" + gameG + "method init\n" + Say("started") + "method exit\n" + System(sleeper) +
           Say("exit done") + "end game\n",
       "\nstring s: started\n", "\nstring s: started\n\nexit not finished: the quit cut it short\n", 1},
  };
  for (const auto& c : cases) {
    ruvtest::GameFolder folder;
    folder.SetConfig(kConfig320);
    folder.SetScript("main.asm", c.source);
    folder.SetSignal(c.signal, ruvtest::GameFolder::SignalMoment::kHandlersSet, c.signalAfter);
    const ruvtest::RunResult r = folder.Run(60);
    EXPECT_FALSE(r.timedOut) << c.what;
    EXPECT_EQ(r.signal, 0) << c.what;
    EXPECT_EQ(r.exitCode, c.code) << c.what << r.err;
    std::string scriptLines;
    pid_t group = 0;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("group ", 0) == 0)
        group = static_cast<pid_t>(std::atoi(line.c_str() + 6));
      else if (line != "ready")
        scriptLines += line + "\n";
    }
    EXPECT_EQ(scriptLines, c.expected) << c.what << "\n" << r.out;
    ASSERT_GT(group, 0) << c.what << "\n" << r.out;
    // Processes killed a moment ago may take a while to be gone: a bound, not a delay.
    std::vector<pid_t> left = LiveProcessesOfGroup(group);
    for (int i = 0; i < 1000 && !left.empty(); i++) {
      usleep(10000);
      left = LiveProcessesOfGroup(group);
    }
    EXPECT_TRUE(left.empty()) << c.what << ": " << left.size() << " processes of the command left";
    if (!left.empty()) kill(-group, SIGKILL);
  }
}

}  // namespace
