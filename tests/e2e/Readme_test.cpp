// README.md against the running program.
//
// Every example of the README (an indented block after an empty line) is read out of README.md
// itself and run as written: the menu description, the animation description with the sound
// bank beside it, and the configuration through the real `ruv` in a small game folder, the
// sound bank's document through its reader, and the shell commands through `make` as a dry run
// (the new game folder is made and played for real). So an example that is edited wrongly, or
// one added without its line in the table below, fails here.
//
// Then the claims of its paragraphs and tables that a program run can show: each is a line of a
// table below (the README's words, a script, what it prints), run through the real `ruv`.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/Startup.h"
#include "foundation/xqBase.h"
#include "scene/FrameSoundTable.h"
#include "scene/MenuFiles.h"
#include "support/FontKit.h"
#include "support/GameFolder.h"
#include "support/PngFile.h"
#include "support/TextLines.h"
#include "support/WalkGraphText.h"
#include "support/WavFile.h"

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

std::string SourceDir() {
  const char* dir = std::getenv("RUV_SOURCE_DIR");
  return dir != nullptr && *dir != 0 ? dir : ".";
}

using ruvtest::ReadLines;
using ruvtest::StartsWith;

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
  return text;
}

// The examples: runs of lines indented by four blanks that begin after an empty line, without
// their indent, each line followed by a line end.
std::vector<std::string> ExampleBlocks(const std::vector<std::string>& lines) {
  std::vector<std::string> blocks;
  bool inside = false;
  for (size_t i = 0; i < lines.size(); i++) {
    const bool indented = StartsWith(lines[i], "    ") && lines[i].find_first_not_of(' ') != std::string::npos;
    if (indented && !inside && (i == 0 || lines[i - 1].empty())) {
      blocks.emplace_back();
      inside = true;
    } else if (!indented) {
      inside = false;
    }
    if (inside) blocks.back() += lines[i].substr(4) + "\n";
  }
  return blocks;
}

std::string FirstLine(const std::string& block) { return block.substr(0, block.find('\n')); }

// `push` of each value, in order.
std::string Push(std::initializer_list<std::string> values) {
  std::string lines;
  for (const std::string& value : values) lines += "push " + value + "\n";
  return lines;
}

// Calls a method and prints its `results` results, the first pushed first.
std::string Shown(const std::string& call, int results = 1) {
  std::string lines = "call " + call + "\n";
  for (int i = results; i >= 1; i--) lines += "pop $" + std::string(1, static_cast<char>('j' - i + 1)) + "\n";
  for (int i = 1; i <= results; i++) lines += "push $" + std::string(1, static_cast<char>('j' - i + 1)) + "\ncthis out\n";
  return lines;
}

// A w x h PNG of one colour.
std::string Png(int w, int h, unsigned char r, unsigned char g, unsigned char b, unsigned char a = 255) {
  std::vector<unsigned char> pixels;
  for (int i = 0; i < w * h; i++) pixels.insert(pixels.end(), {r, g, b, a});
  return ruvtest::MakePng(w, h, 6, pixels);
}

// Global methods every run has:
//   out    pops a value and prints it ("int 9", "real 9.5", "string ab": one line each);
//   pixel  pops x, y and prints the red, green and blue of the scene's pictures at that point
//          as they are drawn now (texts drawn glyph by glyph and menus are not pictures).
const char* kHelpers =
    "method out\n"
    "pop $j\n"
    "call $j, print\n"
    "end method\n"
    "method pixel\n"
    "pop $i\npop $h\n"
    "new img, pixel_shot\n"
    "push 0\npush 0\ncall pixel_shot, setpos\n"
    "push 800\npush 600\npush 0\npush 0\npush 0\npush 255\ncall pixel_shot, create\n"
    "call pixel_shot, blitscreen\n"
    "push $h\npush $i\ncall pixel_shot, getrgb\n"
    "delete pixel_shot\n"
    "pop $i\npop $h\npop $g\n"
    "push $g\ncthis out\npush $h\ncthis out\npush $i\ncthis out\n"
    "end method\n";

// The printed values of `out` shortened to one line each: "int 9".
std::string Shortened(std::string text) {
  for (const char* type : {"int", "real", "string"})
    text = Replace(text, std::string("\n") + type + " _regjx: ", std::string(type) + " ");
  return text;
}

// ---------------------------------------------------------------------------------------------
// Claims: what the README says, a script that shows it, what the script prints.
//
// The claims of one run are one source: each claim's script is the "init" of a game of its own,
// which prints the claim's number, runs the script and plays the next claim's game, so a
// script's objects die with its game and its events come in that game's frames. In a script:
//   - `cthis out` prints the top of the stack; `cthis pixel` a colour of the scene (above);
//   - NEXT names the next claim's game: a script that uses it chooses the next game itself
//     (from an event); any other ends after its "init";
//   - a line "@methods" ends the "init": what follows are more methods of the claim's game;
//   - labels are written `@name`, made unique for each claim.
struct Claim {
  std::string said;    // the README's words it checks
  std::string script;
  std::string out;
};

std::string ClaimGame(size_t index) { return "claim" + std::to_string(index); }

std::string ClaimsSource(const std::vector<Claim>& claims, const std::string& more) {
  std::string source = std::string(kHelpers) + more;
  for (size_t i = 0; i < claims.size(); i++) {
    const std::string prefix = "c" + std::to_string(i) + "_";
    std::string script = Replace(claims[i].script, "@", prefix);
    std::string methods;
    const size_t split = script.find(prefix + "methods\n");
    if (split != std::string::npos) {
      methods = script.substr(split + (prefix + "methods\n").size());
      script = script.substr(0, split);
    }
    const std::string next = i + 1 < claims.size() ? ClaimGame(i + 1) : "exit";
    const bool choosesNext = script.find("NEXT") != std::string::npos || methods.find("NEXT") != std::string::npos;
    source += "game " + ClaimGame(i) + "\nmethod init\n";
    source += "new string, claim\nmov claim, \"" + std::to_string(i) + "\"\ncall claim, print\ndelete claim\n";
    source += Replace(script, "NEXT", next);
    if (!choosesNext) source += "push \"" + next + "\"\ncall gameapi, play\n";
    source += "end method\n" + Replace(methods, "NEXT", next) + "end game\n";
  }
  return source + "push \"" + ClaimGame(0) + "\"\ncall gameapi, play\n";
}

// What a run of claims starts with: files written into the game folder first (a
// "configs/ruv_config" among them replaces the default one), more source before the claims'
// games (classes, global code), the environment of the run, and what it prints before the
// first claim.
struct Setup {
  Files files{};
  std::string more{};
  std::vector<std::pair<std::string, std::string>> env{};
  std::string before{};
  std::vector<std::string> removed{};      // files of the folder taken away first
  std::string sourceName = "main.asm";     // what "scripts/game" names
};

// Runs the claims in one `ruv` start and compares what each printed.
void RunClaims(const std::vector<Claim>& claims, const Setup& setup = {}) {
  ruvtest::GameFolder folder;
  for (const auto& file : setup.files) folder.WriteFile(file.first, file.second);
  for (const std::string& file : setup.removed) folder.RemoveFile(file);
  folder.SetScript(setup.sourceName, ClaimsSource(claims, setup.more));
  const ruvtest::RunResult result = folder.Run(120, setup.env);
  EXPECT_EQ(result.exitCode, 0) << result.out << "\n" << result.err;
  // "On Linux": messages go to the process's own standard output, never into files.
  EXPECT_FALSE(folder.HasFile("stdout.txt") || folder.HasFile("stderr.txt"));
  EXPECT_EQ(result.out.substr(0, result.out.find("\nstring claim: 0\n")), setup.before);
  for (size_t i = 0; i < claims.size(); i++) {
    const std::string marker = "\nstring claim: " + std::to_string(i) + "\n";
    const size_t start = result.out.find(marker);
    if (start == std::string::npos) {
      ADD_FAILURE() << claims[i].said << ": the claim did not run\n" << claims[i].script;
      continue;
    }
    const size_t from = start + marker.size();
    const size_t end = result.out.find("\nstring claim: " + std::to_string(i + 1) + "\n", from);
    const std::string said = Shortened(result.out.substr(from, end == std::string::npos ? std::string::npos : end - from));
    EXPECT_EQ(said, claims[i].out) << claims[i].said << "\n" << claims[i].script;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The examples, each run as the README says it is used.
namespace {

std::string ReadmePath() { return SourceDir() + "/README.md"; }

// Hit-tests the menu m at (x, y) and prints the answer, the name and the label of the item hit
// last.
std::string MenuHit(int x, int y) {
  return Push({std::to_string(x), std::to_string(y), "1", "0"}) + Shown("m, isin") + Shown("m, getcheckedname") +
         Shown("m, getcheckedtxt");
}

// The menu description: read by its reader, then as "scripts/menu.db" by a script, which
// shows its items where the description puts them.
void RunMenuExample(const std::string& block) {
  ruvtest::GameFolder folder;
  folder.WriteFile("menu.db", block);
  MenuDescription read;
  ASSERT_TRUE(ReadMenuDescription((folder.Path() + "/menu.db").c_str(), read));
  EXPECT_EQ(std::vector<int>({read.width, read.height, read.red, read.green, read.blue, read.alpha, read.border,
                              read.hasSubbutton, read.subWidth, read.subHeight, read.hasMenu, read.x, read.y}),
            std::vector<int>({130, 32, 40, 60, 140, 255, 2, 1, 120, 26, 1, 20, 556}));
  EXPECT_EQ(read.direction, "right");
  ASSERT_EQ(read.items.size(), 2u) << "the items main and quit";
  const std::vector<std::string> main = {read.items[0].name, read.items[0].label, read.items[0].submenuDirection,
                                         read.items[0].itemDirection};
  const std::vector<std::string> quit = {read.items[1].name, read.items[1].label};
  EXPECT_EQ(main, std::vector<std::string>({"main", "Menu", "top", "top"}));
  EXPECT_EQ(quit, std::vector<std::string>({"quit", "Quit"}));
  EXPECT_EQ(read.items[1].parent, 0);
  // Its comments give the defaults: the same description without those four keys.
  std::string bare;
  for (const std::string& line : ReadLines(folder.Path() + "/menu.db"))
    if (line.find("<size>") == std::string::npos && line.find("<color>") == std::string::npos &&
        line.find("<border>") == std::string::npos && line.find("<subbutton>") == std::string::npos)
      bare += line + "\n";
  folder.WriteFile("bare.db", bare);
  MenuDescription defaults;
  ASSERT_TRUE(ReadMenuDescription((folder.Path() + "/bare.db").c_str(), defaults));
  EXPECT_EQ(std::vector<int>({defaults.width, defaults.height, defaults.red, defaults.green, defaults.blue,
                              defaults.alpha, defaults.border, defaults.hasSubbutton, static_cast<int>(defaults.items.size())}),
            std::vector<int>({80, 30, 255, 10, 10, 200, 2, 0, 2}));

  const std::string load = "new menu, m\n" + Push({"\"scripts/menu.db\""}) + "call m, load\n";
  RunClaims(
      {
          {"Only the top level shows at first: `show` with an item's name opens the submenus on the way to it, "
           "`hide` with 0 closes them all",
           load + Push({"\"main\""}) + Shown("m, isvisible") + Push({"\"quit\""}) + Shown("m, isvisible") +
               Push({"\"quit\""}) + "call m, show\n" + Push({"\"quit\""}) + Shown("m, isvisible") +
               Push({"\"main\""}) + Shown("m, isvissub") + Push({"0"}) + "call m, hide\n" + Push({"\"quit\""}) +
               Shown("m, isvisible"),
           "int 1\nint 0\nint 1\nint 1\nint 0\n"},
          {"<menu> 20 556 right: first item's x, y; <size> 130 32: item background; <main> Menu: name (tag), label",
           load + MenuHit(20, 556) + MenuHit(149, 587) + MenuHit(150, 587) + MenuHit(20, 588),
           "int 1\nstring main\nstring Menu\nint 1\nstring main\nstring Menu\nint 0\nstring main\nstring Menu\n"
           "int 0\nstring main\nstring Menu\n"},
          {"<main> ... top top: its submenu opens on top; <subbutton> 120 26: another size for deeper items; "
           "<quit> Quit",
           load + Push({"\"quit\""}) + "call m, show\n" + MenuHit(20, 524) + MenuHit(139, 549) + MenuHit(140, 549) +
               MenuHit(20, 523),
           "int 1\nstring quit\nstring Quit\nint 1\nstring quit\nstring Quit\nint 0\nstring quit\nstring Quit\n"
           "int 0\nstring quit\nstring Quit\n"},
      },
      {{{"scripts/menu.db", block}}});
}

// The animation description, as "scripts/anims/hero.zrv", with its image bank "hero.w16" (three
// pictures 10, 12 and 14 pixels wide, made by the script from picture files) and the sound bank
// of the next example as "steps.db" beside it. "step" is an object whose "play" prints "step".
void RunAnimationExample(const std::string& block) {
  std::string soundBank;
  for (const std::string& other : ExampleBlocks(ReadLines(ReadmePath())))
    if (FirstLine(other) == "<sounds>") soundBank = other;
  ASSERT_FALSE(soundBank.empty()) << "the README's sound bank example is gone";
  const std::string makeBank =
      "new anima, maker\n" + Push({"\"scripts/anims/make.zrv\""}) + "call maker, load\n" +
      Push({"\"scripts/anims/hero.w16\""}) + "call maker, saveimages\ndelete maker\n";
  const std::string load = "new stepper, step\nnew anima, a\n" + Push({"\"scripts/anims/hero.zrv\""}) + "call a, load\n";
  const std::string logFrame = Shown("a, actionname") + Shown("a, framename") + Shown("a, getw");
  RunClaims(
      {
          {"saveimages writes every picture into one bank (hero.w16, read back below)", makeBank, ""},
          {"<delay> 3; <action> walk, <action> jump; <f> picture, frame name, offset from the position",
           load + Shown("a, getdelay") + Shown("a, nofactions") + Push({"0"}) + Shown("a, nameofaction") +
               Push({"1"}) + Shown("a, nameofaction") + Push({"\"walk\""}) + Shown("a, nofframes") +
               Push({"\"jump\""}) + Shown("a, nofframes") + Push({"\"walk\"", "1"}) + Shown("a, nameofframe") +
               Push({"100", "200"}) + "call a, setpos\n" + Push({"\"jump\""}) + "call a, play\n" + Shown("a, getw") +
               Shown("a, lodx") + Shown("a, lody") + Shown("a, getpx") + Shown("a, getpy") + Shown("a, getposx"),
           "int 3\nint 2\nstring walk\nstring jump\nint 2\nint 1\nstring w1\nint 14\nint -24\nint -70\nint 76\n"
           "int 130\nint 100\n"},
          {"<files> 0 hero.w16: the pictures from the bank beside it; <loop> walk starts again after its last "
           "frame; <snd> walk 1 step: frame 1 of walk calls play of the object step",
           load + "new int, seen\n" + Push({"\"onsetframe\"", "\"@frame\""}) + "call a, addmethod\n" +
               Push({"\"walk\""}) + "call a, play\n@methods\nmethod @frame\n" + logFrame +
               "add seen, 1\npop seen\ncmp seen, 4\njl @more\npush \"NEXT\"\ncall gameapi, play\n@more:\nend method\n",
           "string walk\nstring w0\nint 10\n\nstring ev: step\nstring walk\nstring w1\nint 12\n"
           "string walk\nstring w0\nint 10\n\nstring ev: step\nstring walk\nstring w1\nint 12\n"},
          {"<hide> jump hides the animation after its last frame",
           load + Push({"\"onfinish\"", "\"@finished\""}) + "call a, addmethod\n" + Push({"\"jump\""}) +
               "call a, play\n" + Shown("a, isvisible") + "@methods\nmethod @finished\n" + Shown("a, isvisible") +
               "push \"NEXT\"\ncall gameapi, play\nend method\n",
           "int 1\nint 0\n"},
      },
      {{{"scripts/anims/hero.zrv", block},
       {"scripts/anims/steps.db", soundBank},
       {"scripts/anims/p0.png", Png(10, 20, 200, 0, 0)},
       {"scripts/anims/p1.png", Png(12, 20, 0, 200, 0)},
       {"scripts/anims/p2.png", Png(14, 24, 0, 0, 200)},
       {"scripts/anims/make.zrv",
        "<delay> 1 <files> 3 scripts/anims/p0.png scripts/anims/p1.png scripts/anims/p2.png\n"
        "<action> a <f> 0 a 0 0 <f> 1 b 0 0 <f> 2 c 0 0\n"},
       {"scripts/sounds/step1.wav", ruvtest::MakeWav(50)},
       {"scripts/sounds/step2.wav", ruvtest::MakeWav(50)}},
       "new string, ev\nmov ev, \"step\"\nclass stepper\nmethod play\ncall ev, print\nend method\nend class\n"});
}

// The sound bank, read by its reader: two sounds, bank 0 of both in turn, and a cue on frame 1
// of action 0 that restarts bank 0.
void RunSoundBankExample(const std::string& block) {
  ruvtest::GameFolder folder;
  folder.WriteFile("steps.db", block);
  SoundBankDocument document;
  ASSERT_EQ(LoadSoundBankDocument((folder.Path() + "/steps.db").c_str(), document), 1);
  EXPECT_EQ(document.files, (std::vector<std::string>{"scripts/sounds/step1.wav", "scripts/sounds/step2.wav"}));
  EXPECT_EQ(document.sounds, (std::vector<int>{0, 1}));
  ASSERT_EQ(document.banks.size(), 1u);
  EXPECT_EQ(document.banks[0].flags, "r");
  EXPECT_EQ(document.banks[0].members, (std::vector<int>{0, 1}));
  ASSERT_EQ(document.cues.size(), 1u);
  const SoundBankDocument::Cue& cue = document.cues[0];
  EXPECT_EQ(std::vector<int>({cue.action, cue.frame, cue.stop, cue.restart, cue.isBank, cue.index}),
            std::vector<int>({0, 1, 0, 1, 1, 0}));
}

// The configuration: read by start-up's reader, then as "configs/ruv_config" (with a picture
// at the icon's path) of a script game, which finds an 800 x 600 window and the default font
// at its size.
void RunConfigurationExample(const std::string& block) {
  xqBase document;
  ruvtest::GameFolder folder;
  folder.WriteFile("ruv_config", block);
  ASSERT_EQ(document.Load((folder.Path() + "/ruv_config").c_str()), 1);
  StartupConfig read;
  ReadStartupConfig(document, read);
  EXPECT_FALSE(read.hasScreen);
  EXPECT_EQ(std::vector<int>({read.debugWidth, read.debugHeight, read.debugBpp, read.debugDesktopDepth}),
            std::vector<int>({800, 600, 32, 0}));
  EXPECT_EQ(std::vector<std::string>({read.caption, read.iconPath, read.fontPath, read.activeGame}),
            std::vector<std::string>({"My game", "configs/icon.png", "configs/fonts/normal.ttf", "asmgame"}));
  EXPECT_EQ(std::vector<int>({read.fontSize, read.fontRed, read.fontGreen, read.fontBlue}),
            std::vector<int>({12, 250, 250, 250}));

  RunClaims({{"<windebug> 800 600 32 0; <font> configs/fonts/normal.ttf 12 ...; <activegame>asmgame",
              Shown("engine, getscreenres", 2) + Shown("engine, getappsize", 2) + "new text, t\n" +
                  Push({"\"ab\""}) + "call t, set\n" + Shown("t, getw"),
              "int 800\nint 600\nint 800\nint 600\nint 15\n"}},
            {{{"configs/ruv_config", block}, {"configs/icon.png", Png(32, 32, 0, 0, 255)}}});
}

// Runs a command line with /bin/sh; its standard output, and its exit code in `code`. A make
// that runs these tests (make test) hands its own flags down: they are not the command's.
std::string Shell(const std::string& command, int& code) {
  std::string out;
  FILE* pipe = popen(("unset MAKEFLAGS MFLAGS MAKELEVEL; " + command).c_str(), "r");
  if (pipe == nullptr) {
    code = -1;
    return out;
  }
  char buffer[4096];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
  const int status = pclose(pipe);
  code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

// "make run", "make test": the targets exist and their commands (a dry run, nothing is built)
// do what the README says they do.
void RunMakeExample(const std::string& block) {
  for (const char* target : {"run", "test"})
    EXPECT_NE(block.find(std::string("make ") + target + " "), std::string::npos) << "no make " << target;
  // The example's commands and the claims of "What the make targets run".
  const std::vector<std::pair<std::string, std::vector<std::string>>> targets = {
      {"run", {"--target ruv demo_assets", "cd demo && ../build/ruv"}},
      {"build", {"--target ruv demo_assets"}},
      {"test", {"-DRUV_SANITIZE=ON", "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", "ctest"}},
      {"test JOBS=2", {"cmake --build build-test -j 2"}},
      {"memcheck", {"autoplay", "valgrind --tool=memcheck", "--errors-for-leak-kinds=definite"}},
      {"fuzz", {"-max_total_time=600"}},
      {"clean", {"rm -rf build build-test build-fuzz"}},
  };
  for (const auto& target : targets) {
    int code = 0;
    const std::string out = Shell("make -n -s -C '" + SourceDir() + "' " + target.first + " 2>&1", code);
    EXPECT_EQ(code, 0) << "make " << target.first << "\n" << out;
    for (const std::string& command : target.second)
      EXPECT_NE(out.find(command), std::string::npos) << "make " << target.first << " does not run `" << command << "`:\n" << out;
  }
}

// "make newgame DIR=...", then the line that plays the folder: make's dry run names the folder
// given and the line to play it, the folder is made as the target makes it, and the README's
// second line plays it (with the folder's first script ended after its first frame).
void RunNewGameExample(const std::string& block) {
  const std::string makeLine = FirstLine(block);
  const std::string playLine = FirstLine(block.substr(makeLine.size() + 1));
  ASSERT_TRUE(StartsWith(makeLine, "make newgame DIR=")) << makeLine;
  ruvtest::GameFolder home;
  const std::string folder = home.Path() + "/mygame";
  const std::string env = "HOME='" + home.Path() + "' ";
  int code = 0;
  const std::string dryRun =
      Shell(env + "sh -c '" + Replace(makeLine, "make ", "make -n -s -C \"" + SourceDir() + "\" ") + "' 2>&1", code);
  EXPECT_EQ(code, 0) << dryRun;
  EXPECT_NE(dryRun.find("demo/newgame.sh \"" + folder + "\""), std::string::npos) << makeLine << "\n" << dryRun;
  EXPECT_NE(dryRun.find("play it: cd " + folder + " && "), std::string::npos) << makeLine << "\n" << dryRun;

  Shell("sh '" + SourceDir() + "/demo/newgame.sh' '" + folder + "' >/dev/null 2>&1", code);
  ASSERT_EQ(code, 0);
  home.WriteFile("mygame/scripts/main.asm",
                 home.ReadFile("mygame/scripts/main.asm") +
                     "new timer, readme_end\npush 1\ncall readme_end, setcycle\npush \"onfinish\"\n"
                     "push \"readme_end_now\"\ncall readme_end, addmethod\ncall readme_end, play\n"
                     "method readme_end_now\ncall gameapi, exit\nend method\n");
  const char* exe = std::getenv("RUV_EXE");
  ASSERT_TRUE(exe != nullptr && *exe != 0) << "RUV_EXE names the executable";
  ASSERT_NE(playLine.find("/path/to/ruv/build/ruv"), std::string::npos) << playLine;
  const std::string out = Shell(
      env + "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy sh -c '" + Replace(playLine, "/path/to/ruv/build/ruv", exe) +
          "' 2>/dev/null",
      code);
  EXPECT_EQ(out, "\nstring greeting: main: hello\n") << playLine;
  EXPECT_EQ(code, 0) << playLine;
}

TEST(ReadmeExamples, EveryExampleRunsAsWritten) {
  const std::vector<std::pair<std::string, std::function<void(const std::string&)>>> examples = {
      {"make run     # install what is missing, build, play the demo game in a window", RunMakeExample},
      {"<menu_file>", RunMenuExample},
      {"<delay> 3                      << a new frame every third frame of the game >>", RunAnimationExample},
      {"<sounds>", RunSoundBankExample},
      {"make newgame DIR=$HOME/mygame", RunNewGameExample},
      {"<ruv_config>", RunConfigurationExample},
  };
  const std::vector<std::string> blocks = ExampleBlocks(ReadLines(ReadmePath()));
  ASSERT_FALSE(blocks.empty()) << "cannot read " << ReadmePath();
  EXPECT_EQ(blocks.size(), examples.size()) << "an example of the README without its line here, or the other way round";
  for (const std::string& block : blocks) {
    bool known = false;
    for (const auto& example : examples) {
      if (example.first != FirstLine(block)) continue;
      known = true;
      SCOPED_TRACE("the README's example " + example.first);
      example.second(block);
    }
    EXPECT_TRUE(known) << "an example of the README without its line in this table:\n" << block;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The claims of the README's paragraphs and tables, section by section.
namespace {

// "Texts and menus".
TEST(ReadmeClaims, TextsAndMenus) {
  const std::string text = "new text, t\n" + Push({"\"a b\""}) + "call t, set\n";
  // Items of 80 x 30 from (300, 300) down: "a" (label A_b) opens right, its items going down;
  // "b" opens left, its items going up; "c" has no submenu of its own.
  const std::string description =
      "<m>\n<menu> 300 300 bottom\n"
      "\t<a> A_b right bottom\n\t\t<a1> A1 right bottom\n\t\t</a1>\n\t\t<a2> A2 right bottom\n\t\t</a2>\n\t</a>\n"
      "\t<b> B left top\n\t\t<b1> B1 right bottom\n\t\t</b1>\n\t\t<b2> B2 right bottom\n\t\t</b2>\n\t</b>\n"
      "\t<c> C right bottom\n\t</c>\n"
      "</menu>\n</m>\n";
  const std::string load = "new menu, m\n" + Push({"\"scripts/m.db\""}) + "call m, load\n";
  RunClaims(
      {
          {"A text shows its words (set) glyph by glyph, or rendered once in a colour of its own with createtxt "
           "(red, green, blue)",
           text + Shown("t, getw") + Push({"255", "0", "0"}) + "call t, createtxt\n" + Shown("t, getw") +
               Shown("t, getcolor", 3),
           "int 27\nint 19\nint 255\nint 0\nint 0\n"},
          {"a font object (load with a TrueType file and a point size) given to a text with setfont renders it "
           "through createtxt",
           "new font, f\n" + Push({"\"configs/fonts/normal.ttf\"", "40"}) + "call f, load\n" + text +
               Push({"\"f\""}) + "call t, setfont\n" + Shown("t, geth") + Push({"1", "2", "3"}) +
               "call t, createtxt\n" + Shown("t, geth"),
           "int 40\nint 48\n"},
          {"setbkg lays the text on a background (x, y, width, height, red, green, blue, alpha)",
           text + Push({"100", "50", "60", "20", "10", "200", "30", "255"}) + "call t, setbkg\n" + Shown("t, getpx") +
               Shown("t, getpy") + Shown("t, getw") + Shown("t, geth") + Push({"101", "51"}) + "cthis pixel\n",
           "int 100\nint 50\nint 60\nint 20\nint 10\nint 200\nint 30\n"},
          {"letall, letalf and letcyph set which characters typing may add",
           text + "call t, lock\n" + Shown("t, unlocked") + "call t, letall\n" + Shown("t, unlocked") +
               "call t, lock\ncall t, letalf\n" + Shown("t, unlocked") + "call t, lock\ncall t, letcyph\n" +
               Shown("t, unlocked"),
           "int 0\nint 1\nint 1\nint 1\n"},
          {"Directions are right, bottom, top and left; in a label _ shows as a space; default size 80 30",
           load + Push({"300", "300", "1", "0"}) + Shown("m, isin") + Shown("m, getcheckedtxt") +
               Push({"379", "329", "1", "0"}) + Shown("m, isin") + Shown("m, getcheckedname") +
               Push({"300", "330", "1", "0"}) + Shown("m, isin") + Shown("m, getcheckedname") +
               Push({"\"a2\""}) + "call m, show\n" + Push({"380", "330", "1", "0"}) + Shown("m, isin") +
               Shown("m, getcheckedname") + Push({"\"b2\""}) + "call m, show\n" + Push({"220", "300", "1", "0"}) +
               Shown("m, isin") + Shown("m, getcheckedname") + Push({"220", "330", "1", "0"}) + Shown("m, isin") +
               Shown("m, getcheckedname") + Push({"\"a\""}) + Shown("m, isvissub"),
           "int 1\nstring A b\nint 1\nstring a\nint 1\nstring b\nint 1\nstring a2\nint 1\nstring b2\nint 1\n"
           "string b1\nint 0\n"},
          {"addback with a vec file (a count, then words): the first two entries are the side and the direction, "
           "the others the labels (items 1, 2, ...), shown as they are, _ included",
           load + Push({"\"c\"", "\"scripts/list.vec\""}) + "call m, addback\n" + Push({"\"2\""}) + "call m, show\n" +
               Push({"380", "360", "1", "0"}) + Shown("m, isin") + Shown("m, getcheckedname") +
               Shown("m, getcheckedtxt") + Push({"380", "390", "1", "0"}) + Shown("m, isin") +
               Shown("m, getcheckedname") + Shown("m, getcheckedtxt"),
           "int 1\nstring 1\nstring X_y\nint 1\nstring 2\nstring Z\n"},
          {"addfront with a .db document whose submenu nodes hold the entries",
           load + Push({"\"c\"", "\"scripts/list.db\""}) + "call m, addfront\n" + Push({"\"1\""}) + "call m, show\n" +
               Push({"220", "360", "1", "0"}) + Shown("m, isin") + Shown("m, getcheckedname") +
               Shown("m, getcheckedtxt") + Push({"220", "330", "1", "0"}) + Shown("m, isin") +
               Shown("m, getcheckedname") + Shown("m, getcheckedtxt"),
           "int 1\nstring 2\nstring Q\nint 1\nstring 1\nstring P\n"},
          {"rewind with an item and a page size of 3 or more pages its list with Previous and Next items, next "
           "and prev turn the pages",
           load + Push({"\"c\"", "\"scripts/five.vec\""}) + "call m, addback\n" + Push({"\"1\""}) + "call m, show\n" +
               Push({"\"c\"", "3"}) + "call m, rewind\n" + Push({"\"2\""}) + Shown("m, isvisible") +
               Push({"\"3\""}) + Shown("m, isvisible") + Push({"\"Next\""}) + Shown("m, isvisible") +
               Push({"\"c\""}) + "call m, next\n" + Push({"\"Previous\""}) + Shown("m, isvisible") +
               Push({"\"3\""}) + Shown("m, isvisible") + Push({"\"2\""}) + Shown("m, isvisible") +
               Push({"\"c\""}) + "call m, prev\n" + Push({"\"Previous\""}) + Shown("m, isvisible") +
               Push({"\"2\""}) + Shown("m, isvisible"),
           "int 1\nint 0\nint 1\nint 1\nint 1\nint 0\nint 0\nint 1\n"},
      },
      {{{"scripts/m.db", description},
        {"scripts/list.vec", "4\nright\nbottom\nX_y\nZ\n"},
        {"scripts/five.vec", "7\nright\nbottom\none\ntwo\nthree\nfour\nfive\n"},
        {"scripts/list.db",
         "<l>\n\t<submenu> left </submenu>\n\t<submenu> top </submenu>\n\t<submenu> P </submenu>\n"
         "\t<submenu> Q </submenu>\n</l>\n"}}});
}


// "Animations" (the description and its sound bank are the examples above).
TEST(ReadmeClaims, Animations) {
  const std::string load = "new anima, a\n" + Push({"\"scripts/anims/two.zrv\""}) + "call a, load\n";
  const std::string log = "new string, ev\n";
  auto Log = [](const std::string& word) { return "mov ev, \"" + word + "\"\ncall ev, print\n"; };
  const std::string bindAll = Push({"\"onstart\"", "\"@started\""}) + "call a, addmethod\n" +
                              Push({"\"onendframe\"", "\"@ended\""}) + "call a, addmethod\n" +
                              Push({"\"onsetframe\"", "\"@set\""}) + "call a, addmethod\n" +
                              Push({"\"onfinish\"", "\"@finished\""}) + "call a, addmethod\n";
  const std::string handlers = "method @started\n" + Log("start") + "end method\nmethod @ended\n" + Log("end") +
                               "end method\nmethod @set\ncall a, framename\npop $j\ncall $j, print\nend method\n";
  RunClaims(
      {
          {"<files> 2 pics/a.png pics/b.png gives picture files instead (paths from the game folder); a picture "
           "number of -1 shows nothing; play takes an action's number or name",
           "new img, back\n" + Push({"90", "90"}) + "call back, setpos\n" + Push({"40", "40", "255", "255", "255", "255"}) +
               "call back, create\n" + load + Push({"100", "100"}) + "call a, setpos\n" + Push({"\"go\""}) +
               "call a, play\n" + Shown("a, getw") + Push({"105", "105"}) + "cthis pixel\n" + Push({"0", "1"}) +
               "call a, setframe\n" + Shown("a, getw") + Push({"1"}) + "call a, play\n" + Shown("a, actionname") +
               Push({"105", "105"}) + "cthis pixel\n",
           "int 10\nint 255\nint 0\nint 0\nint 16\nstring none\nint 255\nint 255\nint 255\n"},
          {"onstart when an action starts, onendframe when a frame's time is up, then onsetframe with the next "
           "frame shown, and onfinish after the last frame of an action that does not loop",
           load + log + bindAll + Push({"\"go\""}) + "call a, play\n@methods\n" + handlers + "method @finished\n" +
               Log("finish") + "push \"NEXT\"\ncall gameapi, play\nend method\n",
           "string f0\n\nstring ev: start\n\nstring ev: end\nstring f1\n\nstring ev: end\n\nstring ev: finish\n"},
          {"(or on stop with 1)",
           load + log + Push({"\"onfinish\"", "\"@finished\""}) + "call a, addmethod\n" + Push({"\"go\""}) +
               "call a, play\n" + Push({"0"}) + "call a, stop\n" + Log("stopped") + Push({"\"go\""}) +
               "call a, play\n" + Push({"1"}) + "call a, stop\n" + Log("stopped") + "@methods\nmethod @finished\n" +
               Log("finish") + "end method\n",
           "\nstring ev: stopped\n\nstring ev: finish\n\nstring ev: stopped\n"},
          {"playsmooth cross-fades from frame to frame; copy shares another animation's pictures; subload adds "
           "the actions of another description",
           load + Push({"\"go\""}) + "call a, playsmooth\n" + Shown("a, actionname") + Push({"-1"}) +
               Shown("a, isplaying") + "new anima, b\n" + Push({"\"a\""}) + "call b, copy\n" + Shown("b, nofactions") +
               Push({"\"go\""}) + "call b, play\n" + Shown("b, getw") + Push({"\"scripts/anims/two.zrv\""}) +
               "call a, subload\n" + Shown("a, nofactions") + Push({"2"}) + Shown("a, nameofaction"),
           "string go\nint 1\nint 2\nint 10\nint 4\nstring go\n"},
          {"<bank> steps.db: a sound bank, beside the description (one without sounds says so)",
           "new anima, a\n" + Push({"\"scripts/anims/banked.zrv\""}) + "call a, load\n", "\n no wavs to load "},
      },
      {{{"scripts/anims/banked.zrv", "<delay> 1\n<bank> silent.db\n<files> 0 none.w16\n<action> a\n<f> -1 a 0 0\n"},
        {"scripts/anims/silent.db", "<sounds>\n</sounds>\n"},
        {"scripts/anims/two.zrv",
         "<delay> 1\n<files> 2 pics/a.png pics/b.png\n<action> go\n<f> 0 f0 0 0\n<f> 1 f1 -5 0\n"
         "<action> none\n<f> -1 e 0 0\n</action>\n"},
        {"pics/a.png", Png(10, 10, 255, 0, 0)},
        {"pics/b.png", Png(16, 8, 0, 255, 0)}}});
}


// "Image filters": a 20 x 10 picture at (100, 100), red on its left half and blue on its right,
// drawn through the filter f.
TEST(ReadmeClaims, ImageFilters) {
  std::vector<unsigned char> halves;
  for (int i = 0; i < 20 * 10; i++) {
    const bool left = i % 20 < 10;
    halves.insert(halves.end(), {static_cast<unsigned char>(left ? 255 : 0), 0, static_cast<unsigned char>(left ? 0 : 255), 255});
  }
  const std::string picture = "new img, p\n" + Push({"\"scripts/halves.png\""}) + "call p, load\n" +
                              Push({"100", "100"}) + "call p, setpos\nnew filter, f\n" + Push({"\"p\""}) + "call f, link\n";
  const std::string place = Shown("p, getpx") + Shown("p, getpy") + Shown("p, getw") + Shown("p, geth");
  RunClaims(
      {
          {"While linked, the image's size, drawn position and hit tests are those of the filtered picture "
           "(getpx, getw, ... on the filter give the same); setpivottype 0 (the default) centres it on the image",
           picture + Push({"2.0"}) + "call f, setzoom\n" + place + Shown("f, getpx") + Shown("f, getw") +
               Push({"91", "96", "1", "0"}) + Shown("p, isin"),
           "int 90\nint 95\nint 40\nint 20\nint 90\nint 40\nint 1\n"},
          {"turned (setangle, rotate: degrees, counter-clockwise)",
           picture + Push({"90.0"}) + "call f, setangle\n" + Shown("p, getw") + Shown("p, geth") +
               Push({"110", "98"}) + "cthis pixel\n" + Push({"110", "112"}) + "cthis pixel\n" + Push({"90.0"}) +
               "call f, rotate\n" + Shown("f, getangle"),
           // The turned picture is 12 x 20: the turn pads it by a pixel on either side.
           "int 12\nint 20\nint 0\nint 0\nint 255\nint 255\nint 0\nint 0\nreal 180\n"},
          {"faded (setopacity 0 to 255)",
           picture + Push({"0"}) + "call f, setopacity\n" + Push({"105", "105"}) + "cthis pixel\n" + Push({"255"}) +
               "call f, setopacity\n" + Push({"105", "105"}) + "cthis pixel\n",
           "int 0\nint 0\nint 0\nint 255\nint 0\nint 0\n"},
          {"other images composed over it as layers (blend, ...; the layer images need not be shown "
           "themselves); a deleted layer is dropped",
           picture + "new img, g\n" + Push({"100", "100"}) + "call g, setpos\n" +
               Push({"20", "10", "0", "255", "0", "255"}) + "call g, create\ncall g, hide\n" + Push({"\"g\""}) +
               "call f, blend\n" + Push({"105", "105"}) + "cthis pixel\ndelete g\n" + Push({"105", "105"}) +
               "cthis pixel\n",
           "int 0\nint 255\nint 0\nint 255\nint 0\nint 0\n"},
          {"1 keeps the image's position point and scales its hot-spot offset, 2 turns it about the position point",
           picture + Push({"-10", "-4"}) + "call p, setlodxy\n" + Push({"1"}) + "call f, setpivottype\n" +
               Push({"2.0"}) + "call f, setzoom\n" + Shown("p, getpx") + Shown("p, getpy") + Push({"0", "0"}) +
               "call p, setlodxy\n" + Push({"2"}) + "call f, setpivottype\n" + Push({"180.0", "1.0"}) +
               "call f, setanglezoom\n" + Shown("p, getpx") + Shown("p, getpy") + Shown("p, getex") + Shown("p, getey"),
           // Turned by 180 about (100, 100), its centre (110, 105) goes to (90, 95); the turn pads the
           // picture by a line above and below.
           "int 80\nint 92\nint 80\nint 89\nint 100\nint 101\n"},
          {"An image given a new picture is drawn without the filter until the filter links it again (link) or "
           "renders again (a change of angle, zoom or layers)",
           picture + Push({"2.0"}) + "call f, setzoom\n" + Push({"\"scripts/halves.png\""}) + "call p, load\n" +
               Push({"100", "100"}) + "call p, setpos\n" + Shown("p, getw") + Push({"\"p\""}) + "call f, link\n" +
               Shown("p, getw") + Push({"\"scripts/halves.png\""}) + "call p, load\n" + Shown("p, getw") +
               Push({"3.0"}) + "call f, setzoom\n" + Shown("p, getw"),
           "int 20\nint 40\nint 20\nint 60\n"},
          {"Deleting the image or the filter unlinks the other",
           picture + Push({"2.0"}) + "call f, setzoom\ndelete f\n" + Shown("p, getw") + "new filter, f2\n" +
               Push({"\"p\""}) + "call f2, link\n" + Push({"2.0"}) + "call f2, setzoom\ndelete p\n" +
               Push({"100", "100", "0", "0"}) + Shown("f2, isin"),
           "int 20\nint 0\n"},
      },
      {{{"scripts/halves.png", ruvtest::MakePng(20, 10, 6, halves)}}});
}


// A w x h PNG, red where `opaque` says (by x) and transparent elsewhere: by its alpha, or, when
// `keyed`, as a paletted picture whose transparent index is a colour key.
std::string Stencil(int w, int h, const std::function<bool(int)>& opaque, bool keyed = false) {
  std::vector<unsigned char> pixels;
  for (int i = 0; i < w * h; i++) {
    const bool on = opaque(i % w);
    if (keyed)
      pixels.push_back(on ? 1 : 0);
    else
      pixels.insert(pixels.end(), {255, 0, 0, static_cast<unsigned char>(on ? 255 : 0)});
  }
  if (keyed) return ruvtest::MakePng(w, h, 3, pixels, std::string("\0\0\0\xff\0\0", 6), std::string("\0\xff", 2));
  return ruvtest::MakePng(w, h, 6, pixels);
}

// "Walking": a character "hero" of the sixteen actions, each one frame of a 20 x 20 picture, and
// a path w built from picture, description and walk-graph files.
TEST(ReadmeClaims, Walking) {
  std::string hero = "<delay> 1\n<files> 1 scripts/man.png\n";
  for (const char* base : {"go", "stand"})
    for (const char* direction : {"uu", "ru", "rr", "rd", "dd", "ld", "ll", "lu"})
      hero += std::string("<action> ") + base + direction + "\n<f> 0 x 0 0\n";
  // Point 0 at (100, 300) reaches point 3 at (300, 300) through point 1 (depth 1, region 3) or
  // through point 2 (200 pixels lower): with the default 300 pixels a unit of depth point 2's
  // way is the shorter, with 10 point 1's.
  const std::string graph = ruvtest::WalkGraphText(
      4, {"0 100 300 0 0", "1 200 300 1 3", "2 200 500 0 0", "3 300 300 0 0"}, {"0 1", "1 3", "0 2", "2 3"});
  const std::string character = "new anima, hero\n" + Push({"\"scripts/hero.zrv\""}) + "call hero, load\n" +
                                Push({"0"}) + "call hero, play\nnew path, w\n";
  auto Build = [](const std::string& file, const std::string& step, const std::string& speed,
                  const std::string& stepY = "") {
    return Push({"\"" + file + "\"", step, stepY.empty() ? step : stepY, speed, "0"}) + "call w, build\n" +
           Push({"\"hero\""}) + "call w, linkanima\n";
  };
  auto At = [](int x, int y) { return Push({std::to_string(x), std::to_string(y)}) + "call hero, setpos\n"; };
  auto Goto = [](int x, int y) { return Push({std::to_string(x), std::to_string(y)}) + Shown("w, goto"); };
  RunClaims(
      {
          {"a picture of the walkable area: a point every step where the picture is opaque, each joined to its "
           "eight neighbours (all in region 0)",
           character + Build("scripts/gap.png", "10", "5.0") + Push({"0"}) + Shown("w, getbyname") + Push({"1"}) +
               Shown("w, getxver") + At(0, 0) + Goto(20, 0) + Build("scripts/full.png", "10", "5.0") + At(0, 0) +
               Goto(20, 10) + Push({"0"}) + Shown("w, getbyname") + Build("scripts/keyed.png", "10", "5.0") +
               Push({"1"}) + Shown("w, getxver"),
           // A colour key is no transparency: a picture without alpha is walkable everywhere.
           "int 0\nint 20\nint -1\nint 0\nint 0\nint 10\n"},
          {"an animation description: the first frame of each action paints a region, and a point belongs to the "
           "first action whose frame covers it (region = the action's number)",
           character + Build("scripts/regions.zrv", "10", "5.0") + Push({"1"}) + Shown("w, getbyname") +
               Push({"2"}) + Shown("w, getxver") + Push({"0"}) + Shown("w, getbyname"),
           "int 2\nint 20\nint 0\n"},
          {"Steps must lie between 1 and the screen's size and the speed between 0 and the screen's height "
           "(exclusive), else the graph stays empty; a grid of more than 1048576 points gives no graph either",
           character + At(100, 300) + Build("scripts/w.ptf", "0", "5.0") + Goto(300, 300) +
               Build("scripts/w.ptf", "801", "5.0", "10") + Goto(300, 300) + Build("scripts/w.ptf", "10", "5.0", "601") +
               Goto(300, 300) + Build("scripts/w.ptf", "800", "5.0", "600") +
               Goto(300, 300) + Build("scripts/w.ptf", "10", "600.0") + Goto(300, 300) +
               Build("scripts/w.ptf", "10", "0.0") + Goto(300, 300) + Build("scripts/w.ptf", "10", "599.0") +
               Goto(300, 300) + Build("scripts/huge.png", "1", "5.0") + At(0, 0) + Goto(10, 10),
           "int -1\nint -1\nint -1\nint 0\nint -1\nint -1\nint 0\nint -1\n"},
          {"the costs are the distances between the points, a unit of depth counting setzsize pixels (half the "
           "screen's height by default); disable/enable take a region out of the graph and back",
           character + At(100, 300) + Build("scripts/w.ptf", "10", "5.0") + Goto(300, 300) + Push({"1"}) +
               Shown("w, getanver") + Push({"10.0"}) + "call w, setzsize\n" + Build("scripts/w.ptf", "10", "5.0") +
               Goto(300, 300) + Push({"1"}) + Shown("w, getanver") + Push({"3"}) + "call w, disable\n" +
               Push({"3"}) + Shown("w, isenabled") + Goto(300, 300) + Push({"1"}) + Shown("w, getanver") +
               Push({"3"}) + "call w, enable\n" + Goto(300, 300) + Push({"1"}) + Shown("w, getanver"),
           "int 0\nint 2\nint 0\nint 1\nint 0\nint 0\nint 2\nint 0\nint 1\n"},
          {"goto x, y pushes 0 and starts a walk ...; the path calls onvisit at every point and onfinish at the "
           "end; stand then shows the standing action of the last direction",
           character + "new int, visits\n" + At(100, 300) + Push({"10.0"}) + "call w, setzsize\n" +
               Build("scripts/w.ptf", "10", "20.0") +
               Push({"\"onvisit\"", "\"@visited\""}) + "call w, addmethod\n" +
               Push({"\"onfinish\"", "\"@finished\""}) + "call w, addmethod\n" + Goto(300, 300) +
               "@methods\nmethod @visited\nadd visits, 1\npop visits\nend method\nmethod @finished\n" +
               "push visits\ncthis out\n" + Shown("hero, actionname") + "call w, stand\n" + Shown("hero, actionname") +
               Shown("w, getidgo") + "push \"NEXT\"\ncall gameapi, play\nend method\n",
           "int 0\nint 3\nstring gorr\nstring standrr\nint 3\n"},
          {"linkfilter scales the character with the depth of the points",
           character + At(200, 300) + Build("scripts/w.ptf", "10", "5.0") + "call w, linkfilter\ncall w, scalean\n" +
               Shown("hero, getw") + At(100, 300) + "call w, scalean\n" + Shown("hero, getw"),
           "int 40\nint 20\n"},
      },
      {{{"scripts/hero.zrv", hero},
        {"scripts/man.png", Png(20, 20, 200, 200, 0)},
        {"scripts/w.ptf", graph},
        {"scripts/gap.png", Stencil(30, 10, [](int x) { return x < 10 || x >= 20; })},
        {"scripts/keyed.png", Stencil(30, 10, [](int x) { return x < 10 || x >= 20; }, true)},
        {"scripts/full.png", Stencil(30, 20, [](int) { return true; })},
        {"scripts/huge.png", Stencil(1100, 1000, [](int) { return true; })},
        {"scripts/left.png", Png(20, 10, 255, 0, 0)},
        {"scripts/regions.zrv",
         "<delay> 1\n<files> 2 scripts/left.png scripts/left.png\n<action> l\n<f> 0 l 0 0\n<action> r\n"
         "<f> 1 r 10 0\n"}}});
}


std::string Config(const std::string& keys) { return "<ruv_config>\n" + keys + "</ruv_config>\n"; }

// The screen's size, the application's size and its offset on the screen.
const std::string kSizes =
    Shown("engine, getscreenres", 2) + Shown("engine, getappsize", 2) + Shown("engine, getscreenoffset", 2);

// "Configuration": each configuration is a start of its own.
TEST(ReadmeClaims, ScreenAndApplicationSizes) {
  const std::vector<std::pair<std::string, Claim>> runs = {
      {Config("<screen> 1024 768 32 0 0 </screen>\n<windebug> 320 200 32 0 </windebug>\n<appsize> 1000 500 </appsize>\n"),
       {"screen: the wanted screen (absent: windebug is used); appsize: fitted to the screen's height, 1000 500 on a "
        "1024 x 768 screen becomes 1536 x 768, centred on the screen",
        kSizes, "int 1024\nint 768\nint 1536\nint 768\nint 256\nint 0\n"}},
      {Config("<screen> 1024 768 32 0 0 </screen>\n<appsize> 800 600 </appsize>\n"),
       {"appsize: 800 600 becomes 1024 x 768", kSizes, "int 1024\nint 768\nint 1024\nint 768\nint 0\nint 0\n"}},
      {Config("<screen> 1024 768 32 0 0 </screen>\n<appsize> 500 400 </appsize>\n"),
       {"appsize: the application's own size, in which the game is laid out, centred on the screen (a screen "
        "height not below AW: no fit)",
        kSizes, "int 1024\nint 768\nint 500\nint 400\nint -262\nint -184\n"}},
      {Config("<screen> 1024 768 32 0 0 </screen>\n<appsize> 640 0 </appsize>\n"),
       {"appsize: a width or height of 0 or less counts as absent (default: the size of the video mode)", kSizes,
        "int 1024\nint 768\nint 1024\nint 768\nint 0\nint 0\n"}},
      {Config("<windebug> 1024 768 32 0 </windebug>\n<appsize> 1000 500 </appsize>\n"),
       {"appsize: read only with screen", kSizes, "int 1024\nint 768\nint 1024\nint 768\nint 0\nint 0\n"}},
      {Config("<screen> 640 480 32 0 0 </screen>\n<appsize> 1000 500 </appsize>\n"
              "<resolutions>\n<res> 640 480 800 600 </res>\n</resolutions>\n"),
       {"resolutions: a display that takes any size (SDL's dummy video driver does) leaves the screen size unset "
        "and no row matches",
        kSizes, "int 640\nint 480\nint 960\nint 480\nint 160\nint 0\n"}},
  };
  for (const auto& run : runs) RunClaims({run.second}, {{{"configs/ruv_config", run.first}}});
}

TEST(ReadmeClaims, BitsPerPixel) {
  // "A bits-per-pixel value from 1 to 31 that is not a multiple of 8 is rounded up ...; 0 takes
  // the display's own depth, and a value below 0 or above 32 ends the process".
  for (const std::pair<const char*, int>& depth :
       std::vector<std::pair<const char*, int>>{{"15", 0}, {"0", 0}, {"33", 1}, {"-8", 1}}) {
    ruvtest::GameFolder folder;
    folder.SetConfig(Config(std::string("<windebug> 320 200 ") + depth.first + " 0 </windebug>\n<activegame>exit</activegame>\n"));
    const ruvtest::RunResult result = folder.Run();
    EXPECT_EQ(result.exitCode, depth.second) << depth.first << "\n" << result.out;
    EXPECT_EQ(result.out.empty() ? "" : result.out.substr(0, result.out.find(':')),
              depth.second == 0 ? "" : "unable to set video mode")
        << depth.first;
  }
}

TEST(ReadmeClaims, ConfigurationKeysAndAGameFolder) {
  const std::string words = "new text, t\n" + Push({"\"ab\""}) + "call t, set\n" + Shown("t, getw");
  // Without its configuration: an 800 x 600 window, the default font at size 12.
  RunClaims({{"configs/ruv_config: without it every key keeps its default (windebug 800 600 32 1; font "
              "configs/fonts/normal.ttf 12; activegame asmgame)",
              Shown("engine, getscreenres", 2) + words, "int 800\nint 600\nint 15\n"}},
            {{}, "", {}, "", {"configs/ruv_config"}});
  RunClaims({{"A key may stand at any depth; the first node of its name counts; a number missing at the end of a "
              "text keeps the default",
              Shown("engine, getscreenres", 2) + words, "int 640\nint 600\nint 30\n"}},
            {{{"configs/ruv_config", Config("<a>\n<windebug> 640 </windebug>\n</a>\n<windebug> 320 200 32 0 </windebug>\n"
                                            "<font> configs/fonts/normal.ttf 24 </font>\n")}}});
  RunClaims({{"Keys may also stand side by side at the top, with no node around them", Shown("engine, getscreenres", 2),
              "int 640\nint 480\n"}},
            {{{"configs/ruv_config", "<window> Rootless </window>\n<windebug> 640 480 32 0 </windebug>\n"}}});
  RunClaims({{"A file that is not read whole says so at start, and the keys read count", Shown("engine, getscreenres", 2),
              "int 640\nint 480\n"}},
            {{{"configs/ruv_config", "<ruv_config>\n\t<windebug> 640 480 32 0 </windebug>\n"}},
             "",
             {},
             "\nconfiguration configs/ruv_config is incomplete: the file ends early\n"});
  RunClaims({{"Without the font no text shows (ruv says \"TTF_OpenFont: Couldn't open configs/fonts/normal.ttf\" "
              "at start)",
              words, "int 0\n"}},
            {{}, "", {}, "TTF_OpenFont: Couldn't open configs/fonts/normal.ttf\n", {"configs/fonts/normal.ttf"}});
  RunClaims({{"nor with a font the engine does not draw at the configured size, which is not opened either and "
              "says why",
              words, "int 0\n"}},
            {{{"configs/fonts/normal.ttf", ruvtest::CraftedFont(ruvtest::ExtremeLines())}},
             "",
             {},
             "TTF_OpenFont: configs/fonts/normal.ttf: line height 49153 at 12 points is outside 1 to 16383\n"});
  RunClaims({{"scripts/game: one line: the name of the script source to run, relative to scripts/", "", ""}},
            {{}, "", {}, "", {}, "first/game.asm"});

  // Pictures in the formats read, under names that do not tell them, a lossless WEBP and an
  // icon stored as PNG.
  Files pictures;
  std::string loads = "new img, f\n";
  for (const char* name : {"good_tiff_rgb.tif", "good_webp.webp", "good_lbm_24.lbm", "good_xv.xv", "good_ico_32.ico",
                           "good_cur.cur", "good_png.png", "webp_lossless", "ico_png_entry"}) {
    std::ifstream in(SourceDir() + "/tests/fuzz/corpus/picture/" + name, std::ios::binary);
    pictures.push_back({"pic" + std::to_string(pictures.size()), std::string(std::istreambuf_iterator<char>(in), {})});
    loads += Push({"\"" + pictures.back().first + "\""}) + "call f, load\n" + Shown("f, getw");
  }
  RunClaims({{"Pictures are read in PNG, ..., TIFF, WEBP, LBM, XV thumbnail, ICO and CUR files, told apart by their "
              "content; not read: WEBP files other than the simple lossy kind (lossless ...) and icons stored as PNG",
              loads, "int 4\nint 4\nint 4\nint 4\nint 4\nint 4\nint 4\nint 0\nint 0\n"}},
            {pictures});

  // "getspecialpath" with "appdata": $XDG_DATA_HOME when it is an absolute path, else
  // ~/.local/share, made when missing, no trailing /.
  ruvtest::GameFolder home;
  const std::string appData = Push({"\"appdata\""}) + Shown("engine, getspecialpath") + Push({"\"appdata\""}) +
                              "call engine, getspecialpath\ncall engine, chdir\ncthis out\n";
  RunClaims({{"getspecialpath with appdata answers $XDG_DATA_HOME when it is an absolute path", appData,
              "string " + home.Path() + "/data\nint 0\n"}},
            {{}, "", {{"XDG_DATA_HOME", home.Path() + "/data"}}});
  RunClaims({{"else ~/.local/share (made when missing, no trailing /)", appData,
              "string " + home.Path() + "/.local/share\nint 0\n"}},
            {{}, "", {{"XDG_DATA_HOME", "data"}, {"HOME", home.Path()}}});
}


// "Layout of the source": a row for every folder of src/, bottom up, each including the folders
// of the rows before it ("foundation" and "platform" share the bottom and include neither the
// other). The include check itself is tests/LayerOrder.cmake, which keeps the same order.
TEST(ReadmeClaims, TheLayoutTableNamesEveryFolderOfSrcWithWhatItMayInclude) {
  std::vector<std::string> folders, mayInclude;
  for (const std::string& line : ReadLines(ReadmePath())) {
    if (!StartsWith(line, "| `src/")) continue;
    folders.push_back(line.substr(7, line.find('`', 7) - 7));
    mayInclude.push_back(line.substr(line.rfind('|', line.size() - 2) + 2));
    mayInclude.back() = mayInclude.back().substr(0, mayInclude.back().size() - 2);
  }
  std::vector<std::string> present;
  for (const auto& entry : std::filesystem::directory_iterator(SourceDir() + "/src"))
    if (entry.is_directory()) present.push_back(entry.path().filename().string());
  std::sort(present.begin(), present.end());
  std::vector<std::string> listed = folders;
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, present) << "the README's layout table and the folders of src/";
  ASSERT_GE(folders.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(folders.begin(), folders.begin() + 2),
            std::vector<std::string>({"foundation", "platform"}));
  for (size_t i = 0; i < folders.size(); i++) {
    std::string expected;
    if (i < 2) {
      expected = "itself only";
    } else if (i + 1 == folders.size()) {
      expected = "all the others";
    } else {
      for (size_t j = 0; j < i; j++) expected += (j > 0 ? ", " : "") + folders[j];
    }
    EXPECT_EQ(mayInclude[i], expected) << "src/" << folders[i];
  }
}

}  // namespace
