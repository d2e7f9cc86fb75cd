// The demo game in a real window (see WindowKit.h): the title, the room, the menu and the
// program chooser, clicked and typed at with xdotool and checked on screenshots.
//
// The colours sampled are those of demo/scripts/make_media.py and demo/scripts/demo.asm.
#include <string>

#include <gtest/gtest.h>

#include "DemoFolder.h"
#include "WindowKit.h"

namespace {

using ruvtest::Rgb;

class DemoWindow : public ruvtest::WindowTest {
 protected:
  void SetUp() override
  {
    WindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    std::string why;
    ASSERT_TRUE(ruvtest::CopyDemo(game_, why)) << why;
    title_ = "ruv demo game";
  }

  // Makes the game start with the program chooser.
  void StartWithTheChooser()
  {
    std::string config = game_.ReadFile("configs/ruv_config");
    const std::string from = "<activegame>asmgame</activegame>";
    const size_t at = config.find(from);
    ASSERT_NE(at, std::string::npos) << config;
    config.replace(at, from.size(), "<activegame>gamechooser</activegame>");
    game_.SetConfig(config);
  }
};

// Colours of the pictures (make_media.py) and of the images the script makes (demo.asm).
const Rgb kTitleTop{24, 28, 72};
const Rgb kLetters{250, 210, 60};
const Rgb kBar{250, 210, 60};
const Rgb kStartNormal{60, 110, 200};
const Rgb kStartOver{90, 150, 240};
const Rgb kWall{222, 205, 170};
const Rgb kFloor{128, 84, 48};
const Rgb kCrate{150, 100, 50};
const Rgb kBackNormal{60, 110, 200};
const Rgb kWhite{255, 255, 255};
const Rgb kMenuItem{40, 60, 140};  // demo/scripts/menu.db and demo/configs/progs/menu.db
const Rgb kBlack{0, 0, 0};

TEST_F(DemoWindow, TitleButtonLeadsToTheRoomAndEscapeQuits)
{
  ASSERT_TRUE(StartGameInItsWindow()) << NoWindow();

  // The title: the loaded picture (sky, letters), the bar the script made, the button, and
  // the drawn arrow at the pointer (white inside, hot spot at its top-left pixel). The
  // bouncing ball stays between y 270 and 395, away from every sample.
  Point(700, 20);
  std::string wrong = WaitFor({{"sky at the top-left", 5, 5, kTitleTop},
                               {"the letter R", 288, 97, kLetters},
                               {"the bar made by the script", 400, 252, kBar},
                               {"the button, normal", 310, 425, kStartNormal},
                               {"the drawn arrow", 702, 25, kWhite}},
                              10);
  ASSERT_EQ(wrong, "") << game_.ReadFile("stdout.log");

  // The pointer over the button shows its over picture, and the cursor becomes the hand
  // (drawn 4 pixels left of the pointer, white inside).
  Point(330, 440);
  wrong = WaitFor({{"the button, pointer over it", 310, 425, kStartOver},
                   {"the hand cursor", 330, 443, kWhite}},
                  5);
  ASSERT_EQ(wrong, "");

  // A click (press and release on the button) starts the room: its loaded picture and the
  // crate the script drew. The ball bounces above y 365.
  X("xdotool click 1");
  wrong = WaitFor({{"the wall", 30, 375, kWall},
                   {"the floor", 400, 590, kFloor},
                   {"the crate made by the script", 605, 380, kCrate},
                   {"the BACK button", 650, 550, kBackNormal}},
                  10);
  ASSERT_EQ(wrong, "") << game_.ReadFile("stdout.log");

  // Escape ends the demo normally.
  X("xdotool key Escape");
  EXPECT_EQ(WaitForExit(10), 0) << game_.ReadFile("stdout.log");
  EXPECT_EQ(game_.ReadFile("stdout.log"), "\nstring msg: title\n\nstring msg: room\n");
}

TEST_F(DemoWindow, TheMenuOpensItsSubmenusSetsTheVolumeAndLeadsToTheRoom)
{
  ASSERT_TRUE(StartGameInItsWindow()) << NoWindow();

  // The top level only: "Menu" at (20, 556), 130 x 32, with a black border.
  Point(700, 20);
  std::string wrong = WaitFor({{"the item Menu", 26, 560, kMenuItem}, {"its border", 20, 556, kBlack}}, 10);
  ASSERT_EQ(wrong, "") << game_.ReadFile("stdout.log");
  ASSERT_TRUE(WaitWhileShown({"no submenu yet", 26, 528, kMenuItem}, 1));

  // "Menu" opens its submenu upwards: "Quit", "Sound", "Go to the room".
  ClickAt(60, 570);
  wrong = WaitFor({{"Quit", 26, 528, kMenuItem}, {"Sound", 26, 496, kMenuItem}, {"Go to the room", 26, 464, kMenuItem}},
                  10);
  ASSERT_EQ(wrong, "") << game_.ReadFile("stdout.log");

  // "Sound" opens the items of the list file to its right: Loud, Quiet, Silent.
  ClickAt(60, 508);
  wrong = WaitFor({{"Loud", 156, 496, kMenuItem}, {"Quiet", 156, 464, kMenuItem}, {"Silent", 156, 432, kMenuItem}}, 10);
  ASSERT_EQ(wrong, "") << game_.ReadFile("stdout.log");
  Point(230, 300);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  SaveScreenshot("demo-menu.png");

  // Choosing one closes the menu down to its top level.
  ClickAt(215, 476);
  EXPECT_TRUE(WaitWhileShown({"Quiet", 156, 464, kMenuItem}, 10)) << "the submenu stayed open";
  EXPECT_TRUE(WaitWhileShown({"Quit", 26, 528, kMenuItem}, 10)) << "the submenu stayed open";
  ASSERT_EQ(WaitFor({{"Menu still there", 26, 560, kMenuItem}}, 10), "");

  // "Go to the room" starts the room.
  ClickAt(60, 570);
  WaitFor({{"Go to the room", 26, 464, kMenuItem}}, 10);
  ClickAt(60, 476);
  wrong = WaitFor({{"the wall", 30, 375, kWall}, {"the floor", 400, 590, kFloor}}, 10);
  ASSERT_EQ(wrong, "") << game_.ReadFile("stdout.log");
  X("xdotool key Escape");
  EXPECT_EQ(WaitForExit(10), 0) << game_.ReadFile("stdout.log");
  EXPECT_EQ(game_.ReadFile("stdout.log"), "\nstring msg: title\n\nstring msg: room\n");
}

TEST_F(DemoWindow, TheProgramChooserStartsTheDemoOrQuits)
{
  // Four items of 240 x 44 below each other from (280, 180): "Play the demo" (asmgame),
  // "Animation editor" (zorv), "Walk-path editor" (ptbuilder), "Quit" (exit).
  StartWithTheChooser();
  ASSERT_TRUE(StartGameInItsWindow()) << NoWindow();
  std::string wrong = WaitFor({{"Play the demo", 290, 186, kMenuItem},
                               {"Animation editor", 290, 230, kMenuItem},
                               {"Walk-path editor", 290, 274, kMenuItem},
                               {"Quit", 290, 318, kMenuItem},
                               {"the black screen", 20, 20, kBlack}},
                              10);
  ASSERT_EQ(wrong, "") << game_.ReadFile("stdout.log");
  SaveScreenshot("chooser.png");

  // A press beside the menu does nothing; a press on "Play the demo" runs the script games.
  ClickAt(100, 500);
  ClickAt(400, 200);
  wrong = WaitFor({{"the title's sky", 5, 5, kTitleTop}, {"the bar made by the script", 400, 252, kBar}}, 10);
  ASSERT_EQ(wrong, "") << game_.ReadFile("stdout.log");
  X("xdotool key Escape");
  EXPECT_EQ(WaitForExit(10), 0) << game_.ReadFile("stdout.log");
  EXPECT_EQ(game_.ReadFile("stdout.log"), "\nstring msg: title\n");
}

TEST_F(DemoWindow, TheProgramChoosersQuitEndsTheProcess)
{
  StartWithTheChooser();
  ASSERT_TRUE(StartGameInItsWindow()) << NoWindow();
  ASSERT_EQ(WaitFor({{"Quit", 290, 318, kMenuItem}}, 10), "");
  ClickAt(400, 334);
  EXPECT_EQ(WaitForExit(10), 0);
  EXPECT_EQ(game_.ReadFile("stdout.log"), "");
}

}  // namespace
