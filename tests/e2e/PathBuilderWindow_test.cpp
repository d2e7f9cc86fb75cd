// The walk-path editor ("activegame" "ptbuilder") in a real window under Xvfb, worked with
// xdotool as a user works it: keys, clicks at graph positions, Ctrl+S with a typed file name,
// a load and a save that fail with work on the screen, region ids, panning, right-click
// removal, a background, the menu's Exit. The walk-graph files it writes are compared line for
// line, and what it said of each file command on standard output. Skipped where Xvfb, xdotool
// or ImageMagick are missing (see WindowKit.h). With RUV_SCREENSHOT_DIR set it leaves the
// README's picture of the editor there.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "DemoFolder.h"
#include "WindowKit.h"
#include "support/WalkGraphText.h"

namespace {

using ruvtest::Rgb;
using ruvtest::WalkGraphText;

class PathBuilderWindow : public ruvtest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::string why;
    ASSERT_TRUE(ruvtest::CopyDemo(game_, why)) << why;
    game_.SetConfig(
        "<ruv_config>\n\t<windebug> 800 600 32 0 </windebug>\n\t<window> walk-path_editor </window>\n"
        "\t<font> configs/fonts/normal.ttf 12 250 250 250 </font>\n\t<activegame>ptbuilder</activegame>\n"
        "</ruv_config>\n");
    title_ = "walk-path editor";
    ASSERT_TRUE(StartGameInItsWindow()) << NoWindow();
  }

  // An xdotool command. The engine handles the events in the order they come, clicks where they
  // were made and modifiers as they were held then, so nothing waits between commands. (xdotool
  // reads a text to type as UTF-8 only in a UTF-8 locale.)
  void Do(const std::string& command) { X("LC_ALL=C.UTF-8 xdotool " + command); }
  std::string At(int x, int y) { return std::to_string(window_x_ + x) + " " + std::to_string(window_y_ + y); }
  void Click(int x, int y, int button = 1) { Do("mousemove " + At(x, y) + " click " + std::to_string(button)); }
  // The file once it holds what is expected (it is written when Enter is handled).
  std::string FileWhen(const std::string& name, const std::string& expected) {
    std::string text;
    const auto end = ruvtest::WaitBound(30);
    do {
      text = game_.ReadFile(name);
      if (text == expected) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (ruvtest::Clock::now() < end);
    return text;
  }
};

TEST_F(PathBuilderWindow, KeysAndClicksBuildAGraphThatIsSavedLineForLine) {
  // The menu bar at the top and the state text's box at the bottom are drawn.
  std::string wrong = WaitFor({{"the menu's first item", 4, 4, Rgb{46, 75, 124}},
                                            {"the state text's box", 4, 590, Rgb{30, 34, 44}}},
                                     15);
  ASSERT_EQ(wrong, "") << game_.ReadFile("stdout.log");

  // "v", a chain of clicks back to its start, Esc; a right click on a line removes that edge.
  Do("key v");
  for (const auto& p : std::vector<std::pair<int, int>>{{100, 410}, {300, 410}, {300, 540}, {100, 540}, {103, 413}})
    Click(p.first, p.second);
  Do("key Escape");
  Click(200, 411, 3);
  Do("key ctrl+s");
  Do("key Delete");
  Do("type walk.ptf");
  Do("key Return");
  const std::string first = WalkGraphText(4,
                                          {"0 100 410 0.000000 0", "1 300 410 0.000000 0", "2 300 540 0.000000 0",
                                           "3 100 540 0.000000 0"},
                                          {"0 3", "1 2", "2 1", "2 3", "3 2", "3 0"});
  EXPECT_EQ(FileWhen("walk.ptf", first), first);

  // A graph name with a typo loads nothing and a save into a folder that is not there writes
  // nothing: the graph stays on the screen and the field keeps "walk.ptf" for the next save.
  Do("key ctrl+o");
  Do("key Delete");
  Do("type wlk.ptf");
  Do("key Return");
  Do("key ctrl+s");
  Do("key Delete");
  Do("type nowhere/walk.ptf");
  Do("key Return");

  // A region id for vertex 2; vertex 3 removed with a right click; a pan, then a new vertex
  // joined to vertex 1: the file is written relative to the background all the same.
  Do("key p");
  Click(298, 542);
  Do("key BackSpace");
  Do("type 7");
  Do("key Return");
  Do("key v");
  Click(105, 535, 3);
  Do("mousemove " + At(400, 300));
  // Space held long enough for the keyboard to repeat it (key repeat starts after half a
  // second): the repeated presses, some of them behind the press of the button, leave it held.
  // The pan does not depend on how many come.
  Do("keydown space sleep 0.8");
  Do("mousedown 1");
  Do("mousemove " + At(430, 320));
  Do("mousemove " + At(460, 340));
  Do("mouseup 1");
  Do("keyup space");
  Click(360, 450);  // vertex 1, moved by (60, 40): a chain starts there
  Click(560, 450);  // a new vertex in the free slot, joined to it
  Do("key Escape");
  Do("key ctrl+s");
  Do("key Return");
  const std::string second = WalkGraphText(4,
                                           {"0 100 410 0.000000 0", "1 300 410 0.000000 0", "2 300 540 0.000000 7",
                                            "3 500 410 0.000000 0"},
                                           {"1 2", "1 3", "2 1", "3 1"});
  EXPECT_EQ(FileWhen("walk.ptf", second), second);

  // A background (the demo's room), the chain grown over its floor, a preview of the demo's
  // character on every vertex, and depths spread over a range selection with the slider:
  // knob 1 dragged to 187 for all, then knob 2 with Shift to 60, from the front of the floor
  // (lowest on the screen) to its back.
  Do("key ctrl+l");
  Do("key Delete");
  Do("type scripts/pics/room.png");
  Do("key Return");
  Do("key v");
  for (const auto& p : std::vector<std::pair<int, int>>{{500, 410}, {660, 450}, {560, 540}, {300, 540}})
    Click(p.first, p.second);
  Do("key Escape");
  Do("key ctrl+k");
  Do("key Delete");
  Do("type scripts/anims/hero.zrv");
  Do("key Return");
  Do("key z");
  Do("mousemove " + At(50, 380) + " mousedown 1");
  Do("mousemove " + At(400, 500));
  Do("mousemove " + At(720, 570) + " mouseup 1");
  Do("mousemove " + At(750, 60 + 127) + " mousedown 1");
  Do("mousemove " + At(750, 230));
  Do("mousemove " + At(750, 60 + 187) + " mouseup 1");
  Do("mousemove " + At(778, 60 + 187) + " keydown shift mousedown 1");
  Do("mousemove " + At(778, 150));
  Do("mousemove " + At(778, 60 + 60) + " mouseup 1 keyup shift");
  Do("mousemove " + At(620, 300));
  wrong = WaitFor({{"the room's wall", 20, 300, Rgb{222, 205, 170}},
                                {"the room's floor", 400, 560, Rgb{128, 84, 48}},
                                {"the depth slider's bar", 750, 200, Rgb{90, 90, 100}}},
                         10);
  EXPECT_EQ(wrong, "");
  SaveScreenshot("ptbuilder.png");
  Do("key ctrl+s");
  Do("key Return");
  auto depth = [](int byte) {
    char text[32];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(static_cast<float>(byte - 127) / 127.0f));
    return std::string(text);
  };
  const std::string third = WalkGraphText(6,
                                          {"0 100 410 " + depth(123) + " 0", "1 300 410 " + depth(102) + " 0",
                                           "2 300 540 " + depth(187) + " 7", "3 500 410 " + depth(81) + " 0",
                                           "4 660 450 " + depth(144) + " 0", "5 560 540 " + depth(165) + " 0"},
                                          {"1 2", "1 3", "2 1", "2 5", "3 1", "3 4", "4 3", "4 5", "5 4", "5 2"});
  EXPECT_EQ(FileWhen("walk.ptf", third), third);

  // The menu's Exit ends the editor; the fields remember their names.
  Do("key Escape");
  Click(40, 10);
  Click(40, 10 + 22 * 5);
  EXPECT_EQ(WaitForExit(10), 0) << game_.ReadFile("stdout.log") << game_.ReadFile("stderr.log");
  EXPECT_EQ(game_.ReadFile("configs/ptbuilder_graph"), "walk.ptf");
  EXPECT_EQ(game_.ReadFile("configs/ptbuilder_background"), "scripts/pics/room.png");
  EXPECT_EQ(game_.ReadFile("configs/ptbuilder_animation"), "scripts/anims/hero.zrv");
  // Every load and save said what it did, one line each.
  EXPECT_EQ(game_.ReadFile("stdout.log"),
            "walk.ptf saved\nwlk.ptf not loaded: no such file\nnowhere/walk.ptf not saved: no such folder\n"
            "walk.ptf saved\nscripts/pics/room.png loaded\nscripts/anims/hero.zrv loaded: 6 previews\nwalk.ptf saved\n");
}

// Letters past ASCII typed on a German keyboard (its own keys for the a-umlaut and the sharp
// s): the graph is saved under the name typed and opens again under it, and the field remembers
// it. Backspace takes off a whole letter.
TEST_F(PathBuilderWindow, LettersPastAsciiNameTheGraphAsTyped) {
  ASSERT_NO_FATAL_FAILURE(UseGermanKeyboard());
  Do("key v");
  Click(100, 410);
  Click(100, 410, 3);
  Do("key ctrl+s Delete");
  Do("type 'b\xC3\xA4" "den.ptf\xC3\x9F'");
  Do("key BackSpace Return");
  const std::string graph = WalkGraphText(1, {"0 100 410 0.000000 0"}, {});
  EXPECT_EQ(FileWhen("b\xC3\xA4" "den.ptf", graph), graph);
  Do("key ctrl+o Delete");
  Do("type 'b\xC3\xA4" "den.ptf'");
  Do("key Return Escape");
  Click(40, 10);
  Click(40, 10 + 22 * 5);  // the menu's Exit
  EXPECT_EQ(WaitForExit(10), 0) << game_.ReadFile("stdout.log") << game_.ReadFile("stderr.log");
  EXPECT_EQ(game_.ReadFile("configs/ptbuilder_graph"), "b\xC3\xA4" "den.ptf");
  EXPECT_EQ(game_.ReadFile("stdout.log"), "b\xC3\xA4" "den.ptf saved\nb\xC3\xA4" "den.ptf loaded\n");
}

}  // namespace
