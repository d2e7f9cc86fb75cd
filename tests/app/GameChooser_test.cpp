// The program chooser in-process: its menu from configs/progs/menu.db, a left press on an item
// naming the next program (or none) and ending the run, a press beside the menu doing nothing.
#include "app/GameChooser.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/MouseCursor.h"
#include "engine/SceneManager.h"
#include "engine/ProgramLoop.h"
#include "engine/xqCanvas.h"
#include "scene/xqMenu.h"
#include "support/DrawingKit.h"
#include "support/EventKit.h"

namespace {

// Five items of 100 x 20 below each other from (10, 10); "more" only opens a submenu.
const char* kMenu =
    "<chooser>\n"
    "\t<size> 100 20 </size>\n"
    "\t<menu> 10 10 bottom\n"
    "\t\t<asmgame> Script_games right bottom\n\t\t</asmgame>\n"
    "\t\t<zorv> Animation_editor right bottom\n\t\t</zorv>\n"
    "\t\t<ptbuilder> Walk_paths right bottom\n\t\t</ptbuilder>\n"
    "\t\t<more> More right bottom\n\t\t\t<exit> Quit right bottom\n\t\t\t</exit>\n\t\t</more>\n"
    "\t\t<exit> Quit right bottom\n\t\t</exit>\n"
    "\t</menu>\n"
    "</chooser>\n";

// Each test runs in a 320 x 240 video with a fresh temporary folder as working directory, holding
// configs/progs/menu.db, and its own current scene; frame delay is 0 until teardown puts back 33.
class ChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ruvtest::StartVideo(320, 240);
    char pattern[] = "/tmp/ruv-chooser-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    std::filesystem::create_directories(folder + "/configs/progs");
    std::ofstream(folder + "/configs/progs/menu.db") << kMenu;
    ASSERT_EQ(chdir(folder.c_str()), 0);
    scene = std::make_unique<SceneManager>();
    SceneManager::Current = scene.get();
    GameAPI::FrameDelay = 0;
    // Pending events are drained so the chooser sees only what each test pushes.
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
  }
  void TearDown() override {
    scene.reset();
    SceneManager::Current = nullptr;
    GameAPI::FrameDelay = 33;
    // The folder is left before it is removed, since it is the working directory.
    EXPECT_EQ(chdir("/"), 0);
    std::filesystem::remove_all(folder);
  }

  // Runs a chooser that gets a left press at (x, y), then the window's close.
  std::string ChooseAt(int x, int y) {
    // Presetting "exit" means a press that names no program still leaves "exit" as the answer.
    ActiveProgram = "exit";
    // Both the scene's record of the pointer and the SDL pointer are put at (x, y) for the press.
    SceneManager::MouseX = x;
    SceneManager::MouseY = y;
    SDL_WarpMouse(static_cast<Uint16>(x), static_cast<Uint16>(y));
    // The press is queued ahead of the quit, so it is handled first; the quit ends a run the press
    // did not end.
    ruvtest::PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    ruvtest::PushQuit();
    GameChooser chooser;
    chooser.Run();
    EXPECT_EQ(chooser.GetMenu(), nullptr);
    EXPECT_EQ(chooser.GetStdBkg(), nullptr);
    // A quit left unread when the press ended the run is drained so the next case starts empty.
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    return ActiveProgram.GetText();
  }

  std::string folder;
  std::unique_ptr<SceneManager> scene;
};

TEST_F(ChooserTest, APressOnAnItemNamesTheNextProgram) {
  struct Case {
    int y;
    const char* next;
  } cases[] = {{15, "asmgame"}, {35, "zorv"}, {55, "ptbuilder"}, {75, "exit"}, {95, "exit"}, {200, "exit"}};
  for (const Case& c : cases) EXPECT_EQ(ChooseAt(20, c.y), c.next) << c.y;
  EXPECT_EQ(scene->GetImageCount(), 0);
}

TEST_F(ChooserTest, ThePressEndsTheRunAndAMissDoesNot) {
  struct Probe : GameChooser {
    int presses = 0;
    void OnLeftDown() override {
      GameChooser::OnLeftDown();
      // A press counts only when the chooser is no longer running after handling it.
      presses += IsRunning() ? 0 : 1;
    }
  };
  ActiveProgram = "exit";
  // x 300 lies right of the menu's 10 to 110 span.
  SceneManager::MouseX = 300;
  SceneManager::MouseY = 200;
  ruvtest::PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);  // beside the menu: goes on
  ruvtest::PushQuit();
  Probe chooser;
  EXPECT_STREQ(chooser.Run(), "exit");
  EXPECT_EQ(chooser.presses, 0);
}

TEST_F(ChooserTest, TheMenuShowsOnTheStandardBackgroundWithTheSystemPointer) {
  struct Probe : GameChooser {
    // cursorShown starts at -1 so a skipped OnInit fails its check.
    int images = 0, cursorShown = -1;
    void OnInit() override {
      GameChooser::OnInit();
      images = SceneManager::Current->GetImageCount();
      cursorShown = MouseCursor::Current->IsVisible();
      ASSERT_NE(GetMenu(), nullptr);
      EXPECT_EQ(GetMenu()->GetChildren().size(), 5u);
      EXPECT_EQ(GetStdBkg()->GetWidth(), 320);
      // Stopping here ends the run without any queued event.
      Stop();
    }
  };
  // The engine pointer is shown first, so its hidden state in OnInit comes from the chooser.
  MouseCursor::Current->Show();
  Probe chooser;
  chooser.Run();
  EXPECT_EQ(chooser.images, 2);
  EXPECT_EQ(chooser.cursorShown, 0);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  EXPECT_EQ(MouseCursor::Current->IsVisible(), 0);  // stays hidden after the chooser
}

}  // namespace
