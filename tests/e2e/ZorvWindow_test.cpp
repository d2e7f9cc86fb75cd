// The animation editor in a real window (see WindowKit.h): `ruv` in a folder whose
// configuration names "zorv", driven with xdotool's keys and mouse as a user works it; the
// description, the bank and the remembered fields it writes are compared byte for byte.
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "WindowKit.h"
#include "support/DrawingKit.h"
#include "tools/PngWriter.h"

namespace {

// Little-endian 32-bit numbers, one after another.
std::string Words(std::initializer_list<unsigned> values)
{
  std::string bytes;
  for (unsigned v : values)
    for (int i = 0; i < 4; i++)
      bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
  return bytes;
}

class ZorvWindow : public ruvtest::WindowTest {
 protected:
  void SetUp() override
  {
    WindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    game_.SetConfig("<ruv_config>\n\t<windebug> 800 600 32 0 </windebug>\n\t<window> zorv_editor </window>\n"
                    "\t<activegame>zorv</activegame>\n</ruv_config>\n");
    game_.WriteFile("zorv_factory/.keep", "");
    title_ = "zorv editor";
  }

  // Keys and text typed into the window with a pause between keys longer than a frame.
  void Keys(const std::string& keys) { X("xdotool key --delay 60 " + keys); }
  // (xdotool reads the text as UTF-8 only in a UTF-8 locale.)
  void Type(const std::string& text) { X("LC_ALL=C.UTF-8 xdotool type --delay 60 '" + text + "'"); }

  // A press at one point of the window, a move to another, a release: the engine handles the
  // press and the release where they were made, each after the move to its place.
  void Drag(int x1, int y1, int x2, int y2)
  {
    Point(x1, y1);
    X("xdotool mousedown 1");
    Point(x2, y2);
    X("xdotool mouseup 1");
  }

  // pics/hero.png: 3 x 2 opaque red pixels.
  void WriteRedPicture()
  {
    ruvtest::StartVideo(800, 600);
    Image picture;
    ruvtest::MakePicture(&picture, 0, 0, 3, 2, ruvtest::RGBA{255, 0, 0, 255});
    game_.WriteFile("pics/.keep", "");
    ASSERT_EQ(SavePng(picture.img, (game_.Path() + "/pics/hero.png").c_str()), 1);
  }

  // Types the path and the name of pics/hero.png into the file panel (Return still to come).
  void LoadRedPicture()
  {
    Point(700, 580);
    Keys("ctrl+l");
    Type("pics/");
    Keys("Return");
    Type("hero.png");
  }

  // Waits until the game wrote the file; false after the time given.
  bool WaitForFile(const std::string& path, int seconds)
  {
    const auto end = ruvtest::WaitBound(seconds);
    while (ruvtest::Clock::now() < end) {
      if (game_.HasFile(path))
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
};

// A picture of 3 x 2 opaque red pixels, loaded through the file panel, made an action by Enter,
// moved by a drag in the draw window, a name with a typo that loads nothing, and Ctrl+S: the
// description names the 16-bit bank beside it, and the bank holds the picture at its place with
// one colour run and one alpha run per row; each command said what it did.
TEST_F(ZorvWindow, KeysAndADragMakeAnActionThatSavesByteForByte)
{
  ASSERT_NO_FATAL_FAILURE(WriteRedPicture());
  ASSERT_TRUE(StartGameInItsWindow()) << NoWindow();
  LoadRedPicture();
  Keys("Return Down Right Down Return Tab");  // the picture; an action of it; the animation window
  Drag(310, 5, 330, 15);
  // A typo in the file's name loads nothing and leaves the action and the fields alone.
  Keys("ctrl+l Return Delete");
  Type("hro.png");
  Keys("Return");
  Keys("ctrl+s Delete Return Delete");
  Type("walk.zrv");
  Keys("Return");
  ASSERT_TRUE(WaitForFile("walk.w16", 10)) << game_.ReadFile("stdout.log");
  kill(game_pid_, SIGTERM);  // quits like the window's close
  EXPECT_EQ(WaitForExit(10), 0) << game_.ReadFile("stdout.log") << game_.ReadFile("stderr.log");

  EXPECT_EQ(game_.ReadFile("walk.zrv"),
            "<delay>\t1\n<files>\t0\n\t<< >>\twalk.w16\n<action>\tnew\n\t<f>\t0\thero.png\t20\t10\n</action>\n");
  const std::string colourRow = std::string("\x03\x00\xF8", 3);
  const std::string alphaRow = std::string("\x03\xFF", 2);
  EXPECT_EQ(game_.ReadFile("walk.w16"),
            Words({1, 0, 0, 0, 3, 2, 0, 0, 3, 2, 0}) + std::string("\x01", 1) + Words({4 + 3 * 2}) + colourRow +
                colourRow + alphaRow + alphaRow);
  EXPECT_EQ(game_.ReadFile("zorv_factory/txtpath"), "");
  EXPECT_EQ(game_.ReadFile("zorv_factory/txtfile"), "walk.zrv");
  // Every load and save said what it did, one line each.
  EXPECT_EQ(game_.ReadFile("stdout.log"),
            "pics/hero.png loaded\npics/hro.png not loaded: no such file\nwalk.zrv saved with its bank walk.w16\n");
}

// Space held for a second (long enough for the keyboard to repeat it) in the images window
// pastes the marked picture once, and a drag with it held moves the background; held in the
// animation window it begins a name edit once, types no blanks, and the drag ends the edit and
// moves the background again. The description saved holds the two frames, named as before.
TEST_F(ZorvWindow, SpaceHeldForASecondPastesOnceAndADragWithItMovesTheBackground)
{
  ASSERT_NO_FATAL_FAILURE(WriteRedPicture());
  ASSERT_TRUE(StartGameInItsWindow()) << NoWindow();
  LoadRedPicture();
  Keys("Return Down Right Down Return");  // the picture marked; an action "new" of it
  X("xdotool keydown space sleep 1");
  Drag(500, 300, 520, 310);
  X("xdotool keyup space");
  const ruvtest::Rgb companion{240, 200, 60};
  std::string wrong = WaitFor({{"the background's corner, moved", 300 + 20 + 4, 10 + 4, companion}}, 10);
  EXPECT_EQ(wrong, "") << game_.ReadFile("stdout.log");
  Keys("Tab Tab");  // from the draw window on to the animation window, the pasted frame marked
  X("xdotool keydown space sleep 1");
  Drag(500, 300, 530, 330);
  X("xdotool keyup space");
  wrong = WaitFor({{"the background's corner, moved again", 300 + 50 + 4, 40 + 4, companion}}, 10);
  EXPECT_EQ(wrong, "") << game_.ReadFile("stdout.log");
  Keys("ctrl+s Delete Return Delete");
  Type("walk.zrv");
  Keys("Return");
  ASSERT_TRUE(WaitForFile("walk.w16", 10)) << game_.ReadFile("stdout.log");
  kill(game_pid_, SIGTERM);
  EXPECT_EQ(WaitForExit(10), 0) << game_.ReadFile("stdout.log") << game_.ReadFile("stderr.log");

  EXPECT_EQ(game_.ReadFile("walk.zrv"), "<delay>\t1\n<files>\t0\n\t<< >>\twalk.w16\n<action>\tnew\n"
                                        "\t<f>\t0\thero.png\t0\t0\n\t<f>\t0\thero.png\t0\t0\n</action>\n");
  const std::string colourRow = std::string("\x03\x00\xF8", 3);
  const std::string alphaRow = std::string("\x03\xFF", 2);
  EXPECT_EQ(game_.ReadFile("walk.w16"),
            Words({1, 0, 0, 0, 3, 2, 0, 0, 3, 2, 0}) + std::string("\x01", 1) + Words({4 + 3 * 2}) + colourRow +
                colourRow + alphaRow + alphaRow);
  EXPECT_EQ(game_.ReadFile("stdout.log"), "pics/hero.png loaded\nwalk.zrv saved with its bank walk.w16\n");
}

// A name typed as a paste tool types it, 200 characters a second, so that a doubled letter's
// release and second press often reach the X server together, and then as fast as the
// connection carries it, more keys in a frame than SDL's queue holds: every character arrives,
// and the description is saved under the whole name both times.
TEST_F(ZorvWindow, ANameTypedAsFastAsAPasteToolTypesItLosesNoKey)
{
  ASSERT_NO_FATAL_FAILURE(WriteRedPicture());
  ASSERT_TRUE(StartGameInItsWindow()) << NoWindow();
  LoadRedPicture();
  Keys("Return Down Right Down Return");  // the picture marked; an action "new" of it
  std::string name;
  for (int i = 0; i < 15; i++)
    name += "bookkeeper_2000_";
  for (const char* delay : {"5", "0"}) {
    const std::string file = name + delay;
    Keys("ctrl+s Delete Return Delete");
    X("xdotool type --delay " + std::string(delay) + " '" + file + ".zrv'");
    Keys("Return");
    ASSERT_TRUE(WaitForFile(file + ".w16", 60)) << "typed with --delay " << delay << ":\n" << game_.ReadFile("stdout.log");
    EXPECT_EQ(game_.ReadFile(file + ".zrv"),
              "<delay>\t1\n<files>\t0\n\t<< >>\t" + file + ".w16\n<action>\tnew\n\t<f>\t0\thero.png\t0\t0\n</action>\n");
  }
  kill(game_pid_, SIGTERM);
  EXPECT_EQ(WaitForExit(10), 0) << game_.ReadFile("stdout.log") << game_.ReadFile("stderr.log");
  EXPECT_EQ(game_.ReadFile("zorv_factory/txtfile"), name + "0.zrv");
}

// Letters past ASCII typed on a German keyboard (its own keys for the a-umlaut and the sharp
// s): the description and its bank are saved under the name typed, and load again under it.
// Backspace takes off a whole letter.
TEST_F(ZorvWindow, LettersPastAsciiNameTheFilesAsTyped)
{
  ASSERT_NO_FATAL_FAILURE(WriteRedPicture());
  ASSERT_NO_FATAL_FAILURE(UseGermanKeyboard());
  ASSERT_TRUE(StartGameInItsWindow()) << NoWindow();
  LoadRedPicture();
  Keys("Return Down Right Down Return");  // the picture marked; an action "new" of it
  Keys("ctrl+s Delete Return Delete");
  Type("G\xC3\xA4ste.zrv\xC3\x9F");
  Keys("BackSpace Return");
  ASSERT_TRUE(WaitForFile("G\xC3\xA4ste.w16", 10)) << game_.ReadFile("stdout.log");
  Keys("ctrl+l Delete Return Delete");
  Type("G\xC3\xA4ste.zrv");
  Keys("Return");
  kill(game_pid_, SIGTERM);
  EXPECT_EQ(WaitForExit(10), 0) << game_.ReadFile("stdout.log") << game_.ReadFile("stderr.log");
  EXPECT_EQ(game_.ReadFile("G\xC3\xA4ste.zrv"),
            "<delay>\t1\n<files>\t0\n\t<< >>\tG\xC3\xA4ste.w16\n<action>\tnew\n\t<f>\t0\thero.png\t0\t0\n</action>\n");
  EXPECT_EQ(game_.ReadFile("zorv_factory/txtfile"), "G\xC3\xA4ste.zrv");
  EXPECT_EQ(game_.ReadFile("stdout.log"), "pics/hero.png loaded\nG\xC3\xA4ste.zrv saved with its bank G\xC3\xA4ste.w16\n"
                                          "G\xC3\xA4ste.zrv loaded\n");
}

// Two poses of a figure, loaded and made one action whose frames are spread by a Left Shift
// drag and moved by a plain drag: the window shows the lists, the frames, the highlight and the
// status lines. With RUV_SCREENSHOT_DIR set this is the README's picture (make screenshots).
TEST_F(ZorvWindow, TheWindowShowsTheListsTheFramesAndTheStatusLines)
{
  using ruvtest::RGBA;
  const RGBA skin{240, 200, 160, 255}, coat{60, 110, 200, 255}, boots{90, 50, 30, 255};
  {
    ruvtest::StartVideo(800, 600);
    game_.WriteFile("pics/.keep", "");
    for (int pose = 0; pose < 2; pose++) {
      Image figure;
      // 40 x 64 cells of 2 x 2 pixels.
      ruvtest::MakePicture(&figure, 0, 0, 80, 128, RGBA{0, 0, 0, 0});
      for (int py = 0; py < 128; py++) {
        for (int px = 0; px < 80; px++) {
          int x = px / 2, y = py / 2;
          int dx = x - 20, dy = y - 10;
          bool head = dx * dx + dy * dy <= 64;
          bool body = x >= 12 && x < 28 && y >= 19 && y < 44;
          bool legs = y >= 44 && ((x >= 12 + 4 * pose && x < 18 + 4 * pose) || (x >= 22 - 4 * pose && x < 28 - 4 * pose));
          if (head) ruvtest::SetPixelOf(figure.img, px, py, skin);
          if (body) ruvtest::SetPixelOf(figure.img, px, py, coat);
          if (legs) ruvtest::SetPixelOf(figure.img, px, py, boots);
        }
      }
      std::string path = game_.Path() + "/pics/walk" + std::to_string(pose) + ".png";
      ASSERT_EQ(SavePng(figure.img, path.c_str()), 1);
    }
  }
  ASSERT_TRUE(StartGameInItsWindow()) << NoWindow();
  Point(700, 580);
  Keys("ctrl+l");
  Type("pics/");
  Keys("Return");
  Type("walk0.png");
  Keys("Return ctrl+l Return Delete");
  Type("walk1.png");
  Keys("Return");
  // The first pose's picture, an action of it, the second pose's after it.
  Keys("Right Down Return Down Right Down space Tab Up Up");
  X("xdotool keydown Shift_L");
  Drag(400, 300, 600, 300);
  X("xdotool keyup Shift_L");
  Drag(320, 30, 440, 230);
  Keys("ctrl+1");
  Point(650, 560);
  const ruvtest::Rgb coatSeen{60, 110, 200}, background{52, 54, 62};
  // The first frame lies under the highlight; the second shows its own colours.
  std::string wrong = WaitFor({{"the second frame's coat", 400 + 120 + 40, 200 + 60, coatSeen},
                               {"the draw window", 700, 100, background}},
                              10);
  EXPECT_EQ(wrong, "") << game_.ReadFile("stdout.log");
  SaveScreenshot("zorv.png");
}

}  // namespace
