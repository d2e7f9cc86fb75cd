// The animation editor's frames display driven through its keys and mouse in the real frame
// loop: frames moved by keys, placed along a line, a mouse trail or evenly, copied into the
// ring, highlighted, made the background; and the file panel's field that takes the keys.
#include <gtest/gtest.h>

#include <string>

#include "EditorKit.h"
#include "engine/GraphAPI.h"
#include "engine/xqCanvas.h"
#include "scene/MotionPoint.h"

namespace {

using ruvtest::RGBA;
using Editor = ruvtest::EditorTest;

TEST_F(Editor, ArrowsMoveTheFramesAndSpaceAlignsThemToTheDrawWindowAndTheFloor) {
  ShowPicture(10, 20);
  script->Click(600, 300);  // the draw window, the picture still shown
  script->Key(SDLK_RIGHT).Key(SDLK_DOWN);
  script->Then([this] { ExpectShownAt(0, 301, 1); });
  script->Key(SDLK_DOWN, {SDLK_SPACE});
  script->Then([this] { EXPECT_EQ(Shown(0)->GetEndY(), editor->GetFloorMarker()->GetScreenY()); });
  script->Key(SDLK_RIGHT, {SDLK_SPACE});
  script->Then([this] { EXPECT_EQ(Shown(0)->GetEndX(), editor->GetDrawFrame()->GetEndX()); });
  script->Key(SDLK_UP, {SDLK_SPACE}).Key(SDLK_LEFT, {SDLK_SPACE});
  script->Then([this] { ExpectShownAt(0, 300, 0); });
  // Delete empties the frames display; arrows then do nothing.
  script->Key(SDLK_DELETE).Key(SDLK_RIGHT);
  script->Then([this] { EXPECT_TRUE(editor->GetFramesDisplay().IsEmpty()); });
  Run();
}

TEST_F(Editor, LeftShiftSpreadsTheFramesAlongTheDragAndLeftCtrlAlongTheMouseTrail) {
  ShowThreeFrames();
  script->Then([this] { ASSERT_EQ(editor->GetFramesDisplay().Count(), 3); });
  script->Drag({{400, 100}, {460, 130}}, {SDLK_LSHIFT});
  script->Then([this] {
    ExpectShownAt(0, 300, 0);
    ExpectShownAt(1, 320, 10);
    ExpectShownAt(2, 340, 20);
  });
  // The trail: the last frame at the point before the newest, the others evenly behind it.
  script->MoveMouse(400, 100).Press(SDL_BUTTON_LEFT, {SDLK_LCTRL});
  script->Then([this] { EXPECT_EQ(editor->GetState(), zorv2Game::kFramesAlongMouse); });
  script->MoveMouse(400, 130).MoveMouse(400, 160).MoveMouse(400, 190);
  script->KeyDown(SDLK_LSHIFT).Release(SDL_BUTTON_LEFT);  // released with Shift: the trail stays
  script->Then([this] {
    ExpectShownAt(0, 300, 0);
    ExpectShownAt(1, 300, 30);
    ExpectShownAt(2, 300, 60);
    EXPECT_NE(editor->GetTrail(), nullptr);
    EXPECT_EQ(editor->GetState(), zorv2Game::kInitial);
  });
  script->KeyUp(SDLK_LSHIFT).ReleaseKeys();
  // The next Ctrl press goes on with the same trail from its start.
  script->MoveMouse(600, 400).Press(SDL_BUTTON_LEFT, {SDLK_LCTRL}).MoveMouse(400, 220);
  script->Release(SDL_BUTTON_LEFT).ReleaseKeys();
  script->Then([this] {
    EXPECT_EQ(editor->GetTrail(), nullptr);  // released without Shift
    ExpectShownAt(1, 300, 30);
    ExpectShownAt(2, 300, 60);
  });
  // With nothing shown a Ctrl press drops any trail and stays in state 0.
  script->MoveMouse(400, 100).Press(SDL_BUTTON_LEFT, {SDLK_LCTRL}).MoveMouse(400, 300);
  script->KeyDown(SDLK_LSHIFT).Release(SDL_BUTTON_LEFT).KeyUp(SDLK_LSHIFT).ReleaseKeys();
  script->Then([this] { EXPECT_NE(editor->GetTrail(), nullptr); });
  script->Key(SDLK_DELETE);
  script->MoveMouse(450, 100).Press(SDL_BUTTON_LEFT, {SDLK_LCTRL});
  script->Then([this] {
    EXPECT_EQ(editor->GetTrail(), nullptr);
    EXPECT_EQ(editor->GetState(), zorv2Game::kInitial);
  });
  script->Release(SDL_BUTTON_LEFT).ReleaseKeys();
  Run();
}

TEST_F(Editor, ShiftLSpreadsTheFramesBetweenTheFirstAndTheLast) {
  ShowThreeFrames();
  script->Then([this] { Shown(2)->Move(40, 80); });
  script->Key(SDLK_TAB).Key(SDLK_TAB).Key(SDLK_DOWN);  // a frame marked
  // All marked; Left Shift alone widens the marks to a run and shows them.
  script->Key(SDLK_a, {SDLK_LCTRL}).KeyDown(SDLK_LSHIFT).KeyUp(SDLK_LSHIFT);
  script->Then([this] { ASSERT_EQ(editor->GetFramesDisplay().Count(), 3); });
  script->Key(SDLK_l, {SDLK_LSHIFT});
  script->Then([this] {
    ExpectShownAt(0, 300, 0);
    ExpectShownAt(1, 320, 40);
    ExpectShownAt(2, 340, 80);
  });
  Run();
}

TEST_F(Editor, RightClicksCopyFramesIntoTheRingAndHideCopies) {
  ShowPicture(10, 20);
  for (int i = 0; i < 5; i++) script->Click(305, 5, SDL_BUTTON_RIGHT);
  script->Then([this] {
    for (int i = 0; i < zorv2Game::kCopyRingSize; i++) {
      Obraz* copy = editor->GetCopyTarget(i);
      EXPECT_TRUE(copy->IsVisible()) << i;
      EXPECT_EQ(copy->GetZ(), 50);
      EXPECT_EQ(copy->GetImage()->img, Shown(0)->GetImage()->img);
      EXPECT_EQ(copy->GetScreenX(), 300);
    }
  });
  script->Click(600, 300).Key(SDLK_RIGHT, {SDLK_SPACE});  // the frame away
  script->Click(305, 5, SDL_BUTTON_RIGHT);
  script->Then([this] {
    int hidden = 0;
    for (int i = 0; i < zorv2Game::kCopyRingSize; i++) hidden += !editor->GetCopyTarget(i)->IsVisible();
    EXPECT_EQ(hidden, 1);
  });
  Run();
}

TEST_F(Editor, TheHighlightTheListsPanelAndTheBackground) {
  ShowPicture(10, 20);
  script->Key(SDLK_1, {SDLK_LCTRL});
  script->Then([this] {
    EXPECT_TRUE(editor->GetHighlight()->IsVisible());
    EXPECT_EQ(editor->GetHighlight()->GetScreenX(), 300);
    EXPECT_EQ(editor->GetHighlight()->GetWidth(), 10);
  });
  script->Key(SDLK_1, {SDLK_LCTRL});
  script->Then([this] { EXPECT_FALSE(editor->GetHighlight()->IsVisible()); });
  script->Key(SDLK_h, {SDLK_LCTRL});
  script->Then([this] {
    EXPECT_EQ(editor->GetListsSlid(), 1);
    EXPECT_EQ(editor->GetImagesList()->GetScreenX(), -300);
    ExpectShownAt(0, 300, 0);
  });
  script->Key(SDLK_h, {SDLK_LCTRL});
  // Shift+PageUp scrolls the active list.
  script->Key(SDLK_PAGEUP, {SDLK_LSHIFT});
  script->Then([this] { EXPECT_EQ(editor->GetImagesList()->GetRoot()->GetScreenY(), 100); });
  // Ctrl+Shift+B: the shown frame becomes the background, at the draw window's corner.
  script->Key(SDLK_b, {SDLK_LCTRL, SDLK_LSHIFT});
  script->Then([this] {
    EXPECT_EQ(editor->GetBackground()->GetWidth(), 10);
    EXPECT_EQ(editor->GetBackground()->GetScreenX(), 300);
    EXPECT_EQ(ruvtest::PixelOf(editor->GetBackground()->GetImage()->img, 5, 5), (RGBA{200, 30, 30, 255}));
  });
  // Ctrl+B: a background picture from a file.
  script->Then([] { WritePicture("bkg/sky.png", 40, 30, RGBA{10, 20, 200, 255}); });
  OpenFile("bkg/", "sky.png", SDLK_b);
  script->Then([this] {
    EXPECT_EQ(editor->GetBackground()->GetWidth(), 40);
    EXPECT_EQ(ruvtest::PixelOf(editor->GetBackground()->GetImage()->img, 0, 0), (RGBA{10, 20, 200, 255}));
  });
  Run();
}

// Ctrl+Shift+B makes the frame's picture the background at the draw window's corner and leaves
// the frame where it stood: the next save writes the frame's own place.
TEST_F(Editor, AFrameMadeTheBackgroundKeepsItsPlace) {
  ShowPicture(10, 20);
  script->Key(SDLK_RETURN).Key(SDLK_TAB).Key(SDLK_TAB);  // an action; the draw window
  script->Drag({{305, 5}, {335, 45}});
  script->Key(SDLK_TAB).Key(SDLK_TAB);  // the animation window, its frame marked
  script->Key(SDLK_b, {SDLK_LCTRL, SDLK_LSHIFT});
  script->Then([this] {
    ExpectShownAt(0, 330, 40);
    EXPECT_EQ(editor->GetBackground()->GetScreenX(), 300);
    EXPECT_EQ(editor->GetBackground()->GetWidth(), 10);
  });
  SaveFile("walk.zrv");
  Run();
  EXPECT_EQ(Read("walk.zrv"), "<delay>\t1\n<files>\t0\n\t<< >>\twalk.w16\n<action>\tnew\n\t<f>\t0\thero.png\t30\t40\n</action>\n");
}

// The file panel's field that takes the keys is marked by a bright frame: the path field when
// the panel opens, the file field after Enter or a click on it, neither once it closes.
TEST_F(Editor, TheFieldThatTakesTheKeysIsMarked) {
  const RGBA marked{250, 210, 80, 255}, plain{160, 160, 200, 255};
  auto frames = [](RGBA path, RGBA file) {
    // The top-left corner of each field's frame, as drawn.
    EXPECT_EQ(ruvtest::PixelOf(GraphAPI::ScreenSurface, 360, 10), path);
    EXPECT_EQ(ruvtest::PixelOf(GraphAPI::ScreenSurface, 360, 34), file);
  };
  script->Key(SDLK_l, {SDLK_LCTRL}).Wait();
  script->Then([&] { frames(marked, plain); });
  script->Key(SDLK_RETURN).Wait();
  script->Then([&] { frames(plain, marked); });
  script->Click(500, 15).Wait();
  script->Then([&] {
    EXPECT_TRUE(editor->IsActiveText(editor->GetPathField()));
    frames(marked, plain);
  });
  script->Key(SDLK_ESCAPE);
  script->Then([this] {
    EXPECT_FALSE(editor->GetFilePanel().IsVisible());
    EXPECT_EQ(editor->GetState(), zorv2Game::kInitial);
  });
  script->Key(SDLK_s, {SDLK_LCTRL}).Wait();
  script->Then([&] { frames(marked, plain); });
  Run();
}

// The draw window shows frames only inside itself: a frame dragged to (-90, -90), larger than
// the window, its copy, the highlight over it and the preview cover the window and nothing left
// of it (the gap between the lists, the status lines, the lists' column once slid away).
TEST_F(Editor, FramesAreShownOnlyInsideTheDrawWindow) {
  const RGBA red{200, 30, 30, 255};
  // The frame's red, also under the highlight's yellow.
  auto reddish = [](RGBA c) { return c.r > 150 && c.g < 120 && c.b < 120; };
  auto expectNothingLeftOfTheWindow = [&reddish](const char* what) {
    for (int y = 0; y < 600; y += 2)
      for (int x = 0; x < 300; x += 5)
        if (reddish(ruvtest::PixelOf(GraphAPI::ScreenSurface, x, y))) {
          ADD_FAILURE() << what << " shown at " << x << "," << y;
          return;
        }
  };
  ShowPicture(1000, 1000);
  script->Key(SDLK_RETURN).Key(SDLK_TAB).Key(SDLK_TAB);  // an action of it; the draw window
  script->Drag({{500, 300}, {410, 210}}).Wait();
  script->Then([&] {
    ExpectShownAt(0, 210, -90);
    EXPECT_EQ(ruvtest::PixelOf(GraphAPI::ScreenSurface, 300, 0), red);
    EXPECT_EQ(ruvtest::PixelOf(GraphAPI::ScreenSurface, 799, 599), red);
    expectNothingLeftOfTheWindow("the frame");
  });
  script->Click(500, 300, SDL_BUTTON_RIGHT).Key(SDLK_1, {SDLK_LCTRL}).Wait();  // a copy; the highlight
  script->Then([&] { expectNothingLeftOfTheWindow("the copy and the highlight"); });
  // The action made to loop and played: the preview, the lists slid away.
  script->Key(SDLK_TAB).Key(SDLK_TAB).Key(SDLK_UP).Key(SDLK_l, {SDLK_LSHIFT}).Key(SDLK_p, {SDLK_LCTRL}).Wait();
  script->Then([&] {
    EXPECT_EQ(editor->GetState(), zorv2Game::kPlaying);
    EXPECT_EQ(editor->GetListsSlid(), 1);
    EXPECT_EQ(ruvtest::PixelOf(GraphAPI::ScreenSurface, 799, 599), red);
    expectNothingLeftOfTheWindow("the preview");
  });
  Run();
}

}  // namespace
