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

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Startup.h"
#include "foundation/xqBase.h"
#include "scene/FrameSoundTable.h"
#include "scene/MenuFiles.h"
#include "support/GameFolder.h"
#include "support/PngFile.h"
#include "support/WalkGraphText.h"
#include "support/WavFile.h"

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

std::string SourceDir() {
  const char* dir = std::getenv("RUV_SOURCE_DIR");
  return dir != nullptr && *dir != 0 ? dir : ".";
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool StartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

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

// Runs the claims in one `ruv` start in a folder holding `files` (a "configs/ruv_config" among
// them replaces the default one) and compares what each printed.
void RunClaims(const std::vector<Claim>& claims, const Files& files = {}, const std::string& more = "") {
  ruvtest::GameFolder folder;
  for (const auto& file : files) folder.WriteFile(file.first, file.second);
  folder.SetScript("main.asm", ClaimsSource(claims, more));
  const ruvtest::RunResult result = folder.Run(120);
  EXPECT_EQ(result.exitCode, 0) << result.out << "\n" << result.err;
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
      {{"scripts/menu.db", block}});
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
          {"the bank is made", makeBank, ""},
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
      {{"scripts/anims/hero.zrv", block},
       {"scripts/anims/steps.db", soundBank},
       {"scripts/anims/p0.png", Png(10, 20, 200, 0, 0)},
       {"scripts/anims/p1.png", Png(12, 20, 0, 200, 0)},
       {"scripts/anims/p2.png", Png(14, 24, 0, 0, 200)},
       {"scripts/anims/make.zrv",
        "<delay> 1 <files> 3 scripts/anims/p0.png scripts/anims/p1.png scripts/anims/p2.png\n"
        "<action> a <f> 0 a 0 0 <f> 1 b 0 0 <f> 2 c 0 0\n"},
       {"scripts/sounds/step1.wav", ruvtest::MakeWav(50)},
       {"scripts/sounds/step2.wav", ruvtest::MakeWav(50)}},
      "new string, ev\nmov ev, \"step\"\nclass stepper\nmethod play\ncall ev, print\nend method\nend class\n");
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
            {{"configs/ruv_config", block}, {"configs/icon.png", Png(32, 32, 0, 0, 255)}});
}

// Runs a command line with /bin/sh; its standard output, and its exit code in `code`.
std::string Shell(const std::string& command, int& code) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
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

bool HasMake() {
  int code = 0;
  Shell("make --version >/dev/null 2>&1", code);
  return code == 0;
}

// "make TARGET  # what it does": the target exists and its commands (a dry run, nothing is
// built) do what the comment says.
void RunMakeExample(const std::string& block) {
  if (!HasMake()) GTEST_SKIP() << "no make here";
  const std::vector<std::pair<std::string, std::vector<std::string>>> targets = {
      {"run", {"--target ruv", "cd demo && ../build/ruv"}},
      {"test", {"-DRUV_SANITIZE=ON", "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", "ctest"}},
  };
  for (const auto& target : targets) {
    const std::string line = "make " + target.first + " ";
    const size_t at = block.find(line);
    ASSERT_NE(at, std::string::npos) << "the README's example has no line " << line;
    int code = 0;
    const std::string out = Shell("make -n -s -C '" + SourceDir() + "' " + target.first + " 2>&1", code);
    EXPECT_EQ(code, 0) << line << "\n" << out;
    for (const std::string& command : target.second)
      EXPECT_NE(out.find(command), std::string::npos) << line << " does not run `" << command << "`:\n" << out;
  }
}

// "make newgame DIR=...", then the line that plays the folder: make's dry run names the folder
// given and the line to play it, the folder is made as the target makes it, and the README's
// second line plays it (with the folder's first script ended after its first frame).
void RunNewGameExample(const std::string& block) {
  if (!HasMake()) GTEST_SKIP() << "no make here";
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
