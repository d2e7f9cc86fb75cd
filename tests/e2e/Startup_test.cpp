// The `ruv` executable from start to end: exit codes and messages of start-up, the default
// configuration, and the program loop's names.
#include <signal.h>

#include <string>

#include <gtest/gtest.h>

#include "support/FontKit.h"
#include "support/GameFolder.h"

namespace {

using ruvtest::GameFolder;
using ruvtest::RunResult;

std::string Config(const std::string& keys) { return "<ruv_config>\n" + keys + "</ruv_config>\n"; }

const char* kWindow = "\t<windebug> 320 200 32 0 </windebug>\n";

TEST(StartupE2E, SdlThatCannotStartEndsWithMinusOne) {
  GameFolder game;
  const RunResult run = game.Run(30, {{"SDL_VIDEODRIVER", "no-such-driver"}});
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_EQ(run.out.rfind("unable to initiazlize SDL: ", 0), 0u) << run.out;
  EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;  // one line, nothing else
}

TEST(StartupE2E, NamesWithNothingToRunEndNormally) {
  for (const char* name : {"exit", "somethingelse", " asmgame"}) {
    GameFolder game;
    game.SetConfig(Config(std::string(kWindow) + "\t<activegame>" + name + "</activegame>\n"));
    const RunResult run = game.Run();
    EXPECT_EQ(run.exitCode, 0) << name << "\n" << run.out << run.err;
    EXPECT_EQ(run.out, "") << name;
  }
}

TEST(StartupE2E, WithoutConfigurationTheScriptGamesRun) {
  // Every key at its default: an 800 x 600 window at the desktop's depth and "asmgame", which
  // finds no "scripts/game" here.
  GameFolder game;
  game.RemoveFile("configs/ruv_config");
  RunResult run = game.Run();
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_EQ(run.out, "\nfailed to open asm file! scripts/game\n");

  // The same with the key written out.
  game.SetConfig(Config(std::string(kWindow) + "\t<activegame>asmgame</activegame>\n"));
  run = game.Run();
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "\nfailed to open asm file! scripts/game\n");
}

// Keys side by side at the top, with no node around them, are all read; a configuration not
// read whole says so first, and the keys it read count. A game folder without "scripts/game"
// shows whether "activegame" was read: "asmgame" would end with "failed to open asm file!".
TEST(StartupE2E, EveryKeyOfTheConfigurationIsReadOrTheStartSaysWhichWasNot) {
  const std::string incomplete = "\nconfiguration configs/ruv_config is incomplete: ";
  const struct {
    std::string config, out;
  } cases[] = {
      {std::string(kWindow) + "<activegame>exit</activegame>\n", ""},
      {"<window> Rootless </window>\r\n" + std::string(kWindow) + "\t<activegame>exit</activegame>\r\n", ""},
      {"<ruv_config>\n" + std::string(kWindow) + "\t<activegame>exit</activegame>\n", incomplete + "the file ends early\n"},
      {Config(std::string(kWindow) + "\t<activegame>exit</activegame>\n") + "activegame asmgame\n",
       incomplete + "text outside its nodes\n"},
  };
  for (const auto& c : cases) {
    GameFolder game;
    game.SetConfig(c.config);
    const RunResult run = game.Run();
    EXPECT_EQ(run.exitCode, 0) << c.config << run.out << run.err;
    EXPECT_EQ(run.out, c.out) << c.config;
  }
}

TEST(StartupE2E, AScriptGameRunsToItsEndAndTheProcessEndsWithZero) {
  GameFolder game;
  game.SetConfig(Config(std::string(kWindow) + "\t<activegame>asmgame</activegame>\n"));
  game.SetScript("main.asm",
                 "new string, s\n"
                 "push \"only\"\n"
                 "call gameapi, play\n"
                 "game only\n"
                 "method init\n"
                 "mov s, \"running\"\n"
                 "call s, print\n"
                 "call gameapi, exit\n"
                 "end game\n");
  const RunResult run = game.Run();
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "\nstring s: running\n");
}

TEST(StartupE2E, AScreenKeyChoosesAModeAndAVideoModeThatCannotBeSetEndsWithOne) {
  GameFolder game;
  game.SetConfig(Config(
      "\t<screen> 640 480 32 0 0 </screen>\n"
      "\t<appoffsetx> 600 700 </appoffsetx>\n"
      "\t<appsize> 1024 768 </appsize>\n"
      "\t<resolutions>\n\t\t<res> 640 480 640 480 </res>\n\t</resolutions>\n"
      "\t<window> Screen_test </window>\n"
      "\t<activegame>exit</activegame>\n"));
  RunResult run = game.Run();
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "");

  // The dummy driver cannot allocate a screen this large (a sanitizer build is told to let
  // the allocation fail instead of reporting it).
  game.SetConfig(Config("\t<windebug> 65535 65535 32 0 </windebug>\n\t<activegame>exit</activegame>\n"));
  run = game.Run(30, {{"ASAN_OPTIONS", "allocator_may_return_null=1"}});
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_EQ(run.out.rfind("unable to set video mode: ", 0), 0u) << run.out;
}

TEST(StartupE2E, ScreenSizesNoSurfaceCouldHoldAreRefusedBeforeSdlSeesThem) {
  // SDL's dummy driver computes its buffer size in int: these used to reach it and end in
  // a wrapped allocation (a sanitizer abort) or gigabytes of memory. No allocator options.
  GameFolder game;
  for (const char* mode : {"2147483647 24 32 0", "64 2147483647 32 0", "2147483647 1 16384 16384",
                           "16384 16 32 0", "-640 480 32 0", "320 200 64 0"}) {
    game.SetConfig(Config(std::string("\t<windebug> ") + mode + " </windebug>\n\t<activegame>exit</activegame>\n"));
    const RunResult run = game.Run();
    EXPECT_EQ(run.signal, 0) << mode << run.err;
    EXPECT_EQ(run.exitCode, 1) << mode << run.out << run.err;
    EXPECT_EQ(run.out.rfind("unable to set video mode: ", 0), 0u) << mode << run.out;
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << mode << run.err;
  }
}

TEST(StartupE2E, AFontSizeBeyondTheLimitOpensNoFontAndStartUpGoesOn) {
  // 16384 points would render 94 glyphs of about 16384 x 19000 pixels each.
  GameFolder game;
  game.SetConfig(Config(std::string(kWindow) +
                        "\t<font> configs/fonts/normal.ttf 16384 1 2 3 </font>\n"
                        "\t<activegame>exit</activegame>\n"));
  const RunResult run = game.Run();
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "TTF_OpenFont: point size 16384 is larger than 1000\n");
}

TEST(StartupE2E, ADefaultFontOfLinesNoPictureHoldsOpensNoFontAndStartUpGoesOn) {
  // Lines of 49,153 pixels at 12 points (16,385 at 4), whose 94 glyph pictures took minutes
  // and gigabytes, and upside down a line of negative height that SDL_ttf took as the height
  // of every glyph picture. The game then draws a text in the default font.
  const struct {
    bool upsideDown;
    int pointSize;
    const char* refusal;
  } cases[] = {
      {false, 12, "line height 49153 at 12 points is outside 1 to 16383"},
      {false, 4, "line height 16385 at 4 points is outside 1 to 16383"},
      {true, 12, "line height -49151 at 12 points is outside 1 to 16383"},
  };
  for (const auto& c : cases) {
    GameFolder game;
    game.WriteFile("configs/fonts/normal.ttf", ruvtest::CraftedFont(ruvtest::ExtremeLines(c.upsideDown)));
    game.SetConfig(Config(std::string(kWindow) + "\t<font> configs/fonts/normal.ttf " +
                          std::to_string(c.pointSize) + " 250 250 250 </font>\n"));
    game.SetScript("main.asm",
                   "push \"g\"\ncall gameapi, play\ngame g\nmethod init\nnew text, t\npush \"Hi there\"\n"
                   "call t, set\ncall engine, redraw\npush 1\npush 2\npush 3\ncall t, createtxt\n"
                   "call engine, redraw\ncall gameapi, exit\nret\nend method\nend game\n");
    const RunResult run = game.Run();
    EXPECT_EQ(run.exitCode, 0) << c.refusal << run.err;
    EXPECT_EQ(run.out, std::string("TTF_OpenFont: configs/fonts/normal.ttf: ") + c.refusal + "\n");
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
  }
}

TEST(StartupE2E, AnUnreadableFontIsReportedAndStartUpGoesOn) {
  GameFolder game;
  game.SetConfig(Config(std::string(kWindow) +
                        "\t<font> configs/fonts/missing.ttf 14 1 2 3 </font>\n"
                        "\t<activegame>exit</activegame>\n"));
  const RunResult run = game.Run();
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.rfind("TTF_OpenFont: ", 0), 0u) << run.out;
  EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
}

TEST(StartupE2E, OverlongWordsAndOddNumbersInTheConfigurationAreHarmless) {
  GameFolder game;
  const std::string longWord(5000, 'x');
  game.SetConfig(Config(
      "\t<screen> 99999999999 -5 32 0 0 </screen>\n"
      "\t<windebug> 320 </windebug>\n"
      "\t<appsize> 0 0 </appsize>\n"
      "\t<window> " + longWord + " " + longWord + " </window>\n"
      "\t<font> " + longWord + " </font>\n"
      "\t<activegame>exit</activegame>\n"));
  // "screen" wins over "windebug"; its size cannot be set, which ends the process with 1,
  // never with a crash.
  const RunResult run = game.Run(30, {{"ASAN_OPTIONS", "allocator_may_return_null=1"}});
  EXPECT_EQ(run.signal, 0) << run.err;
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_EQ(run.out.rfind("unable to set video mode: ", 0), 0u) << run.out;
  EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;

  // The same words with a window that can be set: start-up goes on to the end.
  game.SetConfig(Config(std::string(kWindow) +
                        "\t<window> " + longWord + " " + longWord + " </window>\n"
                        "\t<activegame>exit</activegame>\n"));
  const RunResult second = game.Run();
  EXPECT_EQ(second.exitCode, 0) << second.out << second.err;
  EXPECT_EQ(second.out, "");
}

}  // namespace

namespace {

// What a script printed is out line by line, also into a pipe: a process killed outright
// (SIGKILL, as a crash or a hang ends) leaves every complete line it wrote. The kill comes
// only once the line was read; buffered output would never show it and the run would time out.
TEST(StartupE2E, PrintedLinesAreOutBeforeTheProcessDies) {
  GameFolder game;
  game.SetConfig(Config(kWindow));
  game.SetScript("main.asm", "new int, n\nmov n, 7\ncall n, print\nspin:\njmp spin\n");
  game.SetSignal(SIGKILL, GameFolder::SignalMoment::kHandlersSet, "\nint n: 7\n");
  const RunResult run = game.Run(60);
  EXPECT_FALSE(run.timedOut) << run.out;
  EXPECT_EQ(run.signal, SIGKILL);
  EXPECT_EQ(run.out, "\nint n: 7\n");
}

}  // namespace
