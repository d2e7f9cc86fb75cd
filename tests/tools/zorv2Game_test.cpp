// The animation editor's windows, states and commands, driven through its keys and mouse in
// the real frame loop: the status lines, the value dialog, frames moved by keys and drags,
// placed along a line or a mouse trail, the copy ring, the lists' commands and the background.
#include <gtest/gtest.h>

#include <string>

#include "EditorKit.h"
#include "engine/xqCanvas.h"
#include "scene/MotionPoint.h"

namespace {

using ruvtest::RGBA;

class Editor : public ruvtest::EditorTest {
protected:
  // hero.png (w x h) loaded, its picture the images list's cursor and so the frames display.
  void ShowPicture(int w, int h) {
    WritePicture("hero.png", w, h, RGBA{200, 30, 30, 255});
    OpenFile("", "hero.png");
    EnterNextGroup();
  }
  // An action of three frames of hero.png, all of them shown, the draw window active.
  void ShowThreeFrames() {
    ShowPicture(10, 20);
    script->Key(SDLK_RETURN).Key(SDLK_SPACE).Key(SDLK_SPACE);
    script->Key(SDLK_TAB);  // the animation window: the cursor on the last pasted frame
    script->Key(SDLK_UP).Key(SDLK_UP).Key(SDLK_UP);  // up to the action: all its frames shown
    script->Key(SDLK_TAB);
  }
  Obraz* Shown(int i) { return editor->GetFramesDisplay().At(i); }
  void ExpectShownAt(int i, int x, int y) {
    ASSERT_NE(Shown(i), nullptr);
    EXPECT_EQ(Shown(i)->GetScreenX(), x) << "frame " << i;
    EXPECT_EQ(Shown(i)->GetScreenY(), y) << "frame " << i;
  }
  std::string StateLine() { return TextOf(editor->GetStateLine()); }
};

TEST_F(Editor, TabCyclesTheWindowsAndTheLinesTellStateWindowAndMouse) {
  script->Then([this] {
    EXPECT_EQ(StateLine(), "state: initial");
    EXPECT_EQ(TextOf(editor->GetActiveWindowLine()), "active window: images");
    EXPECT_TRUE(editor->GetImagesList()->IsRootHeadSelected());
  });
  script->Key(SDLK_TAB);
  script->Then([this] { EXPECT_EQ(TextOf(editor->GetActiveWindowLine()), "active window: animation"); });
  script->Key(SDLK_TAB);
  script->Then([this] { EXPECT_EQ(TextOf(editor->GetActiveWindowLine()), "active window: draw"); });
  script->Key(SDLK_TAB);
  script->Then([this] { EXPECT_EQ(TextOf(editor->GetActiveWindowLine()), "active window: images"); });
  script->MoveMouse(123, 45).Wait();
  script->Then([this] { EXPECT_EQ(TextOf(editor->GetMousePositionLine()), "mouse pos: 123 45"); });
  // A click on a list activates its window; one in the draw window the draw window.
  script->Click(100, 285);  // the animation list's root line
  script->Then([this] { EXPECT_EQ(editor->GetActiveWindow(), zorv2Game::kAnimationWindow); });
  script->Click(500, 300);
  script->Then([this] { EXPECT_EQ(editor->GetActiveWindow(), zorv2Game::kDrawWindow); });
  script->Click(100, 400);  // inside a list but on no line: not taken
  script->Then([this] { EXPECT_EQ(editor->GetActiveWindow(), zorv2Game::kDrawWindow); });
  script->Click(100, 9);
  script->Then([this] { EXPECT_EQ(editor->GetActiveWindow(), zorv2Game::kImagesWindow); });
  Run();
}

TEST_F(Editor, TheValueDialogClampsTheDelayAndTheMove) {
  ShowPicture(4, 4);
  script->Key(SDLK_d, {SDLK_LCTRL});
  script->Then([this] {
    EXPECT_EQ(editor->GetState(), zorv2Game::kSetDelay);
    EXPECT_EQ(StateLine(), "state: set delay");
    EXPECT_TRUE(editor->GetValueDialog().IsVisible());
    EXPECT_EQ(TextOf(editor->GetValueField()), "0");
    EXPECT_TRUE(editor->IsActiveText(editor->GetValueField()));
  });
  script->Type("9").Key(SDLK_ESCAPE);  // Esc: nothing taken
  script->Then([this] {
    EXPECT_EQ(editor->GetState(), zorv2Game::kInitial);
    EXPECT_FALSE(editor->GetValueDialog().IsVisible());
    EXPECT_EQ(editor->GetFrameDelay(), 0);
  });
  SetValue(SDLK_d, "abc");
  script->Then([this] { EXPECT_EQ(editor->GetFrameDelay(), 1); });
  SetValue(SDLK_m, "-5000");
  script->Then([this] {
    EXPECT_EQ(editor->GetMoveAmount(), -1000);
    ExpectShownAt(0, 300 - 1000, 0);
    EXPECT_FALSE(editor->GetValueDialog().IsVisible());
    EXPECT_TRUE(editor->IsActiveText(editor->GetValueField()));  // it stays the active field
  });
  SetValue(SDLK_m, "25", {SDLK_LSHIFT});  // Shift+Enter: downward
  script->Then([this] {
    EXPECT_EQ(editor->GetMoveAmount(), 25);
    ExpectShownAt(0, -700, 25);
  });
  Run();
}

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

TEST_F(Editor, DragsMoveTheFramesTheChosenPictureOrTheBackground) {
  ShowPicture(10, 20);
  script->MoveMouse(305, 5).Press(SDL_BUTTON_LEFT).MoveMouse(325, 15);
  script->Then([this] {
    EXPECT_EQ(editor->GetState(), zorv2Game::kMoveAll);
    EXPECT_EQ(editor->GetActiveWindow(), zorv2Game::kDrawWindow);
  });
  script->Release(SDL_BUTTON_LEFT);
  script->Then([this] {
    ExpectShownAt(0, 320, 10);
    EXPECT_EQ(editor->GetState(), zorv2Game::kInitial);
    EXPECT_EQ(StateLine(), "state: move all");  // the release sets no state text
  });
  // 'm' held: the picture under the mouse moves, until 'm' is let go.
  script->KeyDown(SDLK_m).MoveMouse(322, 12).Press(SDL_BUTTON_LEFT).MoveMouse(342, 17);
  script->Release(SDL_BUTTON_LEFT);
  script->Then([this] {
    EXPECT_EQ(editor->GetState(), zorv2Game::kMoveChosen);
    ExpectShownAt(0, 340, 15);
  });
  script->Key(SDLK_LEFT);  // the arrows move the chosen picture
  script->KeyUp(SDLK_m);
  script->Then([this] {
    EXPECT_EQ(editor->GetState(), zorv2Game::kInitial);
    ExpectShownAt(0, 339, 15);
  });
  // Space held: the background and its companion.
  script->Drag({{500, 300}, {530, 320}}, {SDLK_SPACE});
  script->Then([this] {
    EXPECT_EQ(editor->GetBackground()->GetScreenX(), 330);
    EXPECT_EQ(editor->GetBackground()->GetScreenY(), 20);
    ExpectShownAt(0, 339, 15);
  });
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

TEST_F(Editor, ActionAndFrameCommandsOfTheAnimationWindow) {
  ShowThreeFrames();
  script->Key(SDLK_TAB).Key(SDLK_TAB);  // back to the animation window, the action marked
  script->Key(SDLK_l, {SDLK_LSHIFT}).Key(SDLK_h, {SDLK_LSHIFT});
  script->Then([this] {
    ActionManager* action = editor->GetAnimationList()->GroupAt(0);
    EXPECT_EQ(action->GetLoop(), 1);
    EXPECT_EQ(action->GetHide(), 1);
  });
  script->Key(SDLK_l, {SDLK_LSHIFT});
  script->Key(SDLK_n, {SDLK_LCTRL});  // the action's frames numbered
  script->Then([this] {
    ActionManager* action = editor->GetAnimationList()->GroupAt(0);
    EXPECT_EQ(action->GetLoop(), 0);
    EXPECT_EQ(TextOf(action->EntryAt(2)), "2");
  });
  // Into the frames: sound names copied and pasted, one frame renamed, all marked.
  script->Key(SDLK_DOWN).Key(SDLK_SPACE, {SDLK_LSHIFT}).Type("step").Key(SDLK_RETURN);
  script->Key(SDLK_f, {SDLK_LCTRL});
  script->Key(SDLK_DOWN).Key(SDLK_f, {SDLK_LCTRL, SDLK_LSHIFT});
  script->Key(SDLK_n, {SDLK_LCTRL});
  script->Then([this] {
    ActionManager* action = editor->GetAnimationList()->GroupAt(0);
    EXPECT_EQ(editor->GetSoundClipboard().GetText(), std::string("step"));
    EXPECT_STREQ(action->EntryAt(1)->GetItem()->GetSoundName(), "step");
    EXPECT_EQ(TextOf(action->EntryAt(1)), "0");
    EXPECT_EQ(action->GetMarks().Count(), 1);
  });
  script->Key(SDLK_a, {SDLK_LCTRL});
  script->Then([this] { EXPECT_EQ(editor->GetAnimationList()->GroupAt(0)->GetMarks().Count(), 3); });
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

}  // namespace
