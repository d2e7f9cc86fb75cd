// Buttons: which picture shows in each state, which events come, hot zones, the hover cursor
// and moving a button before it has pictures.
#include "scene/xqButton.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "engine/MouseCursor.h"
#include "engine/SceneManager.h"
#include "engine/xqCanvas.h"
#include "support/DrawingKit.h"

namespace {

class RecordingButton : public xqButton {
public:
  std::string events;
  void OnMoveOn() override { events += "on "; }
  void OnMoveOff() override { events += "off "; }
  void OnClick() override { events += "click "; }
  void OnRel() override { events += "rel "; }
};

class ButtonTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ruvtest::StartVideo(800, 600);
    scene = std::make_unique<SceneManager>();
    SceneManager::Current = scene.get();
    for (auto* picture : {&normal, &over, &pressed}) {
      *picture = std::make_unique<xqCanvas>(100, 100, 40, 20);
      (*picture)->Fill(200, 10, 10, 255);
    }
  }
  void TearDown() override
  {
    normal.reset();
    over.reset();
    pressed.reset();
    scene.reset();
    SceneManager::Current = nullptr;
  }

  // Which of the three pictures are shown: "n", "o", "p" in that order.
  std::string Shown() const
  {
    std::string shown;
    if (normal->IsVisible())
      shown += 'n';
    if (over->IsVisible())
      shown += 'o';
    if (pressed->IsVisible())
      shown += 'p';
    return shown;
  }

  std::unique_ptr<SceneManager> scene;
  std::unique_ptr<xqCanvas> normal, over, pressed;
};

TEST_F(ButtonTest, NewButtonIsDisabledUntilItGetsPictures)
{
  RecordingButton button;
  EXPECT_EQ(1, button.IsDisabled());
  EXPECT_EQ(0, button.OnMouseMove(110, 110));
  EXPECT_EQ(0, button.OnMouseDown(110, 110));
  EXPECT_EQ(0, button.OnMouseUp(110, 110));
  normal->SetZ(4);
  button.SetImages(normal.get(), nullptr, nullptr);
  EXPECT_EQ(0, button.IsDisabled());
  EXPECT_EQ(4, button.GetSortZ());
  EXPECT_EQ(normal->GetId(), button.GetSortId());
  EXPECT_EQ(normal.get(), button.GetOver());
  EXPECT_EQ(normal.get(), button.GetPressed());
}

// The three pictures through a whole visit: hover, press, move while pressed, release, leave.
TEST_F(ButtonTest, PicturesFollowThePointer)
{
  RecordingButton button;
  button.SetImages(normal.get(), over.get(), pressed.get());
  EXPECT_EQ("n", Shown());
  struct Step {
    const char* action;
    int x, y, answer;
    const char* shown;
    const char* events;
  } steps[] = {
      {"move", 10, 10, 0, "n", ""},
      {"move", 110, 110, 1, "o", "on "},
      {"down", 110, 110, 1, "p", "click "},
      {"move", 111, 110, 1, "o", ""},  // a pressed look lasts until the pointer moves
      {"down", 111, 110, 1, "p", "click "},
      {"up", 111, 110, 1, "o", "rel "},
      {"up", 300, 300, 0, "o", ""},
      {"move", 300, 300, 0, "n", "off "},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << step.action << " " << step.x << "," << step.y);
    button.events.clear();
    std::string action = step.action;
    int answer = action == "move" ? button.OnMouseMove(step.x, step.y)
                 : action == "down" ? button.OnMouseDown(step.x, step.y)
                                    : button.OnMouseUp(step.x, step.y);
    EXPECT_EQ(step.answer, answer);
    EXPECT_EQ(step.shown, Shown());
    EXPECT_EQ(step.events, button.events);
  }
}

// A release counts where the pressed picture is hit: shown from a press on the button until the
// pointer moves, so a press that began elsewhere, or a move after the press, raises no "onrel";
// with the shown check off, any release over the button does.
TEST_F(ButtonTest, AReleaseRaisesOnRelOnlyWhereThePressedPictureIsHit)
{
  RecordingButton button;
  button.SetImages(normal.get(), over.get(), pressed.get());
  button.OnMouseMove(110, 110);
  EXPECT_EQ(0, button.OnMouseUp(110, 110));  // pressed elsewhere, released over it
  button.OnMouseDown(110, 110);
  button.OnMouseMove(112, 110);
  EXPECT_EQ(0, button.OnMouseUp(112, 110));  // moved after the press
  button.OnMouseDown(112, 110);
  EXPECT_EQ(1, button.OnMouseUp(112, 110));
  EXPECT_EQ("on click click rel ", button.events);
  button.events.clear();
  button.SetHitFlags(0, 1);
  EXPECT_EQ(1, button.OnMouseUp(115, 110));
  EXPECT_EQ("rel ", button.events);
}

TEST_F(ButtonTest, OnlyANormalPictureServesAllThreeStates)
{
  RecordingButton button;
  button.SetImages(normal.get(), nullptr, nullptr);
  EXPECT_EQ(1, button.OnMouseMove(105, 105));
  EXPECT_EQ(1, button.OnMouseDown(105, 105));
  EXPECT_EQ(1, button.OnMouseUp(105, 105));
  EXPECT_EQ("on click rel ", button.events);
  EXPECT_TRUE(normal->IsVisible());
  EXPECT_EQ(nullptr, button.GetShown());
}

TEST_F(ButtonTest, TransparentPixelIsNotAHitWhilePixelsAreChecked)
{
  GraphAPI::PutRGBA(normal->GetImage(), 0, 0, 0, 0, 0, 0);  // the top-left pixel is see-through
  RecordingButton button;
  button.SetImages(normal.get(), nullptr, nullptr);
  EXPECT_EQ(0, button.OnMouseDown(100, 100));
  EXPECT_EQ(1, button.OnMouseDown(101, 100));
  button.SetHitFlags(1, 0);
  EXPECT_EQ(1, button.OnMouseDown(100, 100));
  normal->Hide();
  EXPECT_EQ(0, button.OnMouseDown(101, 100));  // hidden pictures are not hit
  button.SetHitFlags(0, 0);
  EXPECT_EQ(1, button.OnMouseDown(101, 100));
}

TEST_F(ButtonTest, HotZoneReactsInsideItsRectangleAndIsNeverDrawn)
{
  RecordingButton button;
  button.SetRect(10, 20, 50, 60);
  EXPECT_EQ(1, button.OnMouseDown(10, 20));
  EXPECT_EQ(1, button.OnMouseDown(49, 59));
  EXPECT_EQ(0, button.OnMouseDown(50, 59));
  EXPECT_EQ(0, button.OnMouseDown(9, 30));
  EXPECT_EQ(nullptr, button.GetRect()->GetImage()->img);
  EXPECT_FALSE(scene->HasImage(button.GetRect()));

  // The cursor offset is added to the pointer before the test.
  button.SetCursorOffset(-5, 0);
  EXPECT_EQ(1, button.OnMouseDown(54, 30));
}

// A script may set any int as the cursor offset ("setcursorpos"): the moved point is held at
// the int limits (no overflow) and hits nothing; sums that fit stay exact.
TEST_F(ButtonTest, CursorOffsetsAtTheIntLimitsHitNothing)
{
  RecordingButton button;
  button.SetImages(normal.get(), nullptr, nullptr);
  for (int offset : {INT_MAX, INT_MIN}) {
    button.SetCursorOffset(offset, offset);
    for (int p : {110, 800, -1}) {
      EXPECT_EQ(0, button.OnMouseMove(p, p)) << offset << " " << p;
      EXPECT_EQ(0, button.OnMouseDown(p, p)) << offset << " " << p;
      EXPECT_EQ(0, button.OnMouseUp(p, p)) << offset << " " << p;
    }
  }
  EXPECT_EQ("", button.events);
  button.SetCursorOffset(INT_MAX, 0);
  EXPECT_EQ(1, button.OnMouseMove(INT_MIN + 111, 110));  // INT_MIN + 111 + INT_MAX = 110
  EXPECT_EQ("on ", button.events);
}

TEST_F(ButtonTest, HideAndShowKeepTheNormalPictureAndReEnable)
{
  RecordingButton button;
  button.SetImages(normal.get(), over.get(), pressed.get());
  button.OnMouseMove(110, 110);
  EXPECT_EQ("o", Shown());
  button.Hide();  // over and pressed go, the normal picture is left as it is
  EXPECT_EQ("", Shown());
  normal->Show();
  button.Hide();
  EXPECT_EQ("n", Shown());

  button.Disable();
  EXPECT_EQ("", Shown());
  button.Hide();  // enables again: reacts wherever the normal picture can be hit
  EXPECT_EQ(0, button.IsDisabled());
  button.Show();
  EXPECT_EQ("n", Shown());
  EXPECT_EQ(1, button.IsVisible());
}

TEST_F(ButtonTest, HoverCursorIsTakenAndDisableRestoresTheStandardOne)
{
  xqCanvas hand(0, 0, 3, 3);
  hand.Fill(0, 0, 0, 255);
  RecordingButton button;
  button.SetImages(normal.get(), nullptr, nullptr);
  button.SetCursorImage(&hand);
  button.OnMouseMove(110, 110);
  EXPECT_EQ(3, MouseCursor::Current->GetImg()->GetWidth());
  EXPECT_EQ(1, button.IsInside());
  Obraz* hovered = MouseCursor::Current->GetImg();
  button.Disable();
  EXPECT_EQ(0, button.IsInside());
  EXPECT_NE(hovered, MouseCursor::Current->GetImg());
  EXPECT_EQ(0, button.OnMouseMove(110, 110));  // disabled: no reaction
}

TEST_F(ButtonTest, PausedButtonIgnoresTheMouseAndKeepsItsPictures)
{
  RecordingButton button;
  button.SetImages(normal.get(), over.get(), pressed.get());
  button.OnMouseMove(110, 110);
  button.Pause();
  EXPECT_EQ(0, button.OnMouseDown(110, 110));
  EXPECT_EQ(0, button.OnMouseMove(500, 500));
  EXPECT_EQ("o", Shown());
  button.Resume();
  EXPECT_EQ(1, button.OnMouseDown(110, 110));
}

// Moving a button moves the pictures it has and its own rectangle; a button placed before its
// pictures are set only moves the rectangle.
TEST_F(ButtonTest, SetPosMovesWhatExists)
{
  RecordingButton bare;
  bare.SetPos(30, 40);
  EXPECT_EQ(30, bare.GetRect()->GetPosX());
  EXPECT_EQ(40, bare.GetRect()->GetPosY());

  RecordingButton button;
  button.SetImages(normal.get(), over.get(), nullptr);
  button.SetPos(7, 8);
  for (xqCanvas* picture : {normal.get(), over.get()}) {
    EXPECT_EQ(7, picture->GetPosX());
    EXPECT_EQ(8, picture->GetPosY());
  }
  EXPECT_EQ(100, pressed->GetPosX());  // not the button's

  RecordingButton zone;
  zone.SetRect(0, 0, 10, 10);
  zone.SetPos(200, 200);
  EXPECT_EQ(1, zone.OnMouseDown(205, 205));
  EXPECT_EQ(0, zone.OnMouseDown(5, 5));
}

// A picture that dies or is deleted stands in for by the others; a deleted button lets go of
// its pictures and leaves the button list.
TEST_F(ButtonTest, LostPicturesAreReplacedAndADeletedButtonLetsGoOfAll)
{
  for (bool pictureDeleted : {false, true}) {
    SCOPED_TRACE(pictureDeleted ? "deleted" : "died");
    auto lostOver = std::make_unique<xqCanvas>(100, 100, 40, 20);
    auto cursor = std::make_unique<xqCanvas>(0, 0, 4, 4);
    RecordingButton button;
    scene->AddButton(&button);
    button.SetImages(normal.get(), lostOver.get(), lostOver.get());
    button.SetCursorImage(cursor.get());
    if (pictureDeleted) {
      lostOver->Withdraw();
      cursor->Withdraw();
    } else {
      lostOver.reset();
      cursor.reset();
    }
    EXPECT_EQ(button.GetOver(), normal.get());
    EXPECT_EQ(button.GetPressed(), normal.get());
    EXPECT_EQ(button.GetCursorImage(), nullptr);
    EXPECT_EQ(scene->PressButtons(110, 110), 1);

    button.Withdraw();
    EXPECT_EQ(button.GetNormal(), nullptr);
    EXPECT_EQ(button.GetOver(), nullptr);
    EXPECT_EQ(scene->PressButtons(110, 110), 0);
  }
}

TEST(ButtonOrder, HighestZThenHighestIdComesFirst)
{
  ruvtest::StartVideo(800, 600);
  SceneManager scene;
  SceneManager::Current = &scene;
  xqCanvas low, high, tieOld, tieNew;
  low.SetZ(1);
  high.SetZ(9);
  tieOld.SetZ(5);
  tieNew.SetZ(5);
  xqButton a, b, c, d;
  a.SetImages(&low, nullptr, nullptr);
  b.SetImages(&tieOld, nullptr, nullptr);
  c.SetImages(&high, nullptr, nullptr);
  d.SetImages(&tieNew, nullptr, nullptr);
  for (xqButton* button : {&a, &b, &c, &d})
    scene.AddButton(button);
  EXPECT_EQ(&c, scene.GetButtonAt(0));
  EXPECT_EQ(&d, scene.GetButtonAt(1));
  EXPECT_EQ(&b, scene.GetButtonAt(2));
  EXPECT_EQ(&a, scene.GetButtonAt(3));
  EXPECT_EQ(1, CompareButtons(&a, &b));
  EXPECT_EQ(0, CompareButtons(&c, &d));
  EXPECT_EQ(1, CompareButtons(&b, &d));
  for (xqButton* button : {&a, &b, &c, &d})
    scene.RemoveButton(button);
  SceneManager::Current = nullptr;
}

}  // namespace
