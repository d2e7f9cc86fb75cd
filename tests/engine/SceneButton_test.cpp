// The scene list reaches buttons only through SceneButton: a button of its own kind is
// ordered by (z, id), offered presses from the top down, paused and resumed with the scene,
// and leaving every button puts the standard cursor picture (the cursor's own copy) back.
#include "engine/SceneButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/MouseCursor.h"
#include "engine/SceneManager.h"
#include "engine/xqCanvas.h"
#include "support/DrawingKit.h"

namespace {

// A square of 10 x 10 at (x, 0) that takes presses and hovering inside it and logs them.
class SquareButton : public SceneButton {
public:
  SquareButton(const char* label, int x, int z, int id, std::string& log)
      : SceneButton(nullptr), label(label), x(x), z(z), id(id), log(log) {}
  int OnMouseMove(int px, int py) override { return Inside(px, py); }
  int OnMouseDown(int px, int py) override
  {
    if (!Inside(px, py) || paused)
      return 0;
    log += label;
    return 1;
  }
  int OnMouseUp(int, int) override { return 0; }
  void Pause() override { paused = 1; }
  void Resume() override { paused = 0; }
  int GetSortZ() const override { return z; }
  int GetSortId() const override { return id; }

private:
  int Inside(int px, int py) const { return px >= x && px < x + 10 && py >= 0 && py < 10; }
  const char* label;
  int x, z, id;
  int paused = 0;
  std::string& log;
};

class SceneButtonTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ruvtest::StartVideo(320, 240);
    scene = std::make_unique<SceneManager>();
    SceneManager::Current = scene.get();
  }
  void TearDown() override
  {
    scene.reset();
    SceneManager::Current = nullptr;
  }
  std::unique_ptr<SceneManager> scene;
};

TEST_F(SceneButtonTest, PressesGoFromTheHighestZAndIdDownAndWaitWhilePaused)
{
  std::string log;
  SquareButton low("low", 0, 1, 9, log), high("high", 0, 5, 1, log), later("later", 0, 5, 2, log),
      aside("aside", 50, 0, 0, log);
  for (SceneButton* button : {static_cast<SceneButton*>(&low), static_cast<SceneButton*>(&high),
                              static_cast<SceneButton*>(&later), static_cast<SceneButton*>(&aside)})
    scene->AddButton(button);
  EXPECT_EQ(scene->GetButtonAt(0), &later);
  EXPECT_EQ(scene->GetButtonAt(1), &high);
  EXPECT_EQ(scene->GetButtonAt(2), &low);
  EXPECT_EQ(CompareButtons(&high, &later), 1);
  EXPECT_EQ(CompareButtons(&later, &high), 0);

  EXPECT_EQ(scene->PressButtons(5, 5), 1);
  EXPECT_EQ(scene->PressButtons(55, 5), 1);
  EXPECT_EQ(scene->PressButtons(200, 5), 0);
  EXPECT_EQ(log, "lateraside");
  scene->PauseAll();
  EXPECT_EQ(scene->PressButtons(5, 5), 0);
  scene->ResumeAll();
  EXPECT_EQ(scene->PressButtons(5, 5), 1);
  EXPECT_EQ(log, "laterasidelater");
}

TEST_F(SceneButtonTest, LeavingEveryButtonPutsBackTheStandardCursorsOwnCopy)
{
  std::string log;
  SquareButton button("b", 0, 0, 0, log);
  scene->AddButton(&button);
  xqCanvas standard(0, 0, 6, 4);
  SceneButton::SetStdCursor(&standard);
  Obraz* copy = SceneButton::GetStdCursor();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, static_cast<Obraz*>(&standard));
  EXPECT_EQ(copy->GetWidth(), 6);

  xqCanvas other(0, 0, 3, 3);
  MouseCursor::Current->SetCursor(&other);
  scene->HoverButtons(5, 5);
  EXPECT_TRUE(scene->IsHovering());
  scene->HoverButtons(100, 100);
  EXPECT_FALSE(scene->IsHovering());
  EXPECT_EQ(MouseCursor::Current->GetImg()->GetWidth(), 6);

  SceneButton::SetStdCursor(nullptr);  // none: the cursor keeps what it shows
  EXPECT_EQ(SceneButton::GetStdCursor(), nullptr);
  MouseCursor::Current->SetCursor(&other);
  scene->ResetHover();
  EXPECT_EQ(MouseCursor::Current->GetImg()->GetWidth(), 3);
  scene->RemoveButton(&button);
}

}  // namespace
