// Animations: playing, ticking and the order of their events, frame changes, drawing, hit
// masks, copies and clones, editing, and animations without actions or frames.
#include "scene/Animacja.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/SceneManager.h"
#include "scene/WalkLink.h"
#include "scene/xqFilter.h"
#include "support/DrawingKit.h"

namespace {

using ruvtest::PixelOf;
using ruvtest::RGBA;

// An animation that writes down its events: s(tart), e(nd of frame), f(inish), and the frame
// set as a digit ("0", "1", ...), in the order they come.
class RecordingAnimation : public Animacja {
 public:
  std::string events;
  void OnStart() override { events += 's'; }
  void OnFinish() override { events += 'f'; }
  void OnEndFrame() override { events += 'e'; }
  void OnSetFrame() override { events += std::to_string(GetFrameNr()); }
};

// A stand-in for the path finder: writes "W" for a step and "R" for a restart into the
// animation's event record.
class FakeWalk : public WalkLink {
 public:
  explicit FakeWalk(RecordingAnimation* walker) : walker(walker) {}
  void Step() override { walker->events += 'W'; }
  void RestartWalk() override { walker->events += 'R'; }
  RecordingAnimation* walker;
};

const RGBA kColours[] = {{200, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 200, 255}, {90, 90, 90, 255}};

class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ruvtest::StartVideo(320, 240);
    scene = std::make_unique<SceneManager>();
    SceneManager::Current = scene.get();
  }
  void TearDown() override {
    SceneManager::Current = nullptr;
    scene.reset();
  }

  // Four 4 x 4 images of the colours above; actions "a" .. with the given frame counts, frame
  // i of every action showing image i % 4 at offset (i, 2i) and named by its number.
  static void Build(Animacja& animation, std::initializer_list<int> frameCounts) {
    for (const RGBA& c : kColours) {
      Image* image = new Image();
      ruvtest::MakePicture(image, 0, 0, 4, 4, c);
      animation.AddImage(image);
    }
    char name[] = "a";
    for (int count : frameCounts) {
      AkcjaAnimacji* action = animation.AddAction(name);
      name[0]++;
      for (int i = 0; i < count; i++)
        action->AddFrame(animation.GetImageAt(i % 4), i % 4, std::to_string(i).c_str(), i, 2 * i);
    }
  }
  static std::string Ticks(RecordingAnimation& animation, int ticks) {
    animation.events.clear();
    for (int i = 0; i < ticks; i++) animation.Tick();
    return animation.events;
  }
  static RGBA Screen(int x, int y) { return PixelOf(GraphAPI::ScreenSurface, x, y); }
  static void ClearScreen() { GraphAPI::FillScreenRGBA(10, 20, 30, 255); }

  std::unique_ptr<SceneManager> scene;
};

TEST_F(AnimationTest, EndOfFrameComesBeforeEachFrameChangeAndFinishAfterTheLast) {
  RecordingAnimation animation;
  Build(animation, {3});
  animation.SetDelay(2);
  animation.Play(0);
  EXPECT_EQ(animation.events, "0s");  // the frame is set before the start event
  EXPECT_EQ(Ticks(animation, 2), "e1");
  EXPECT_EQ(Ticks(animation, 2), "e2");
  EXPECT_EQ(Ticks(animation, 2), "ef");
  EXPECT_EQ(animation.GetFrameNr(), 2);
  EXPECT_EQ(animation.IsPlaying(), 0);
  EXPECT_EQ(animation.IsVisible(), 1);
  EXPECT_EQ(Ticks(animation, 4), "");

  animation.GetCurrentAction()->SetHide(1);
  animation.Play(-1);  // replays the current action
  Ticks(animation, 6);
  EXPECT_EQ(animation.events, "e1e2ef");
  EXPECT_EQ(animation.IsVisible(), 0);
}

TEST_F(AnimationTest, LoopingActionRestartsAtFrameZeroAndShowsItself) {
  RecordingAnimation animation;
  Build(animation, {2});
  animation.GetCurrentAction()->SetLoop(1);
  animation.SetDelay(1);
  animation.Play(0);
  animation.Hide();
  EXPECT_EQ(Ticks(animation, 3), "e1e0e1");
  EXPECT_EQ(animation.IsVisible(), 1);
  EXPECT_EQ(animation.IsPlaying(), 1);
}

TEST_F(AnimationTest, PausedAnimationKeepsItsCounterAndStopRaisesFinishOnlyWhenFiring) {
  RecordingAnimation animation;
  Build(animation, {3});
  animation.SetDelay(3);
  animation.Play(0);
  Ticks(animation, 2);
  animation.Pause();
  EXPECT_EQ(Ticks(animation, 5), "");
  EXPECT_EQ(animation.GetTickCount(), 2);
  animation.Resume();
  EXPECT_EQ(Ticks(animation, 1), "e1");

  animation.events.clear();
  animation.Stop(false);
  animation.Stop(true);
  EXPECT_EQ(animation.events, "f");
  EXPECT_EQ(Ticks(animation, 6), "");
}

TEST_F(AnimationTest, PlayingByIndexAndNameAndTheNoneValues) {
  RecordingAnimation animation;
  Build(animation, {3, 5, 6});
  animation.Play(1);
  EXPECT_EQ(animation.IsPlaying(), 2);
  EXPECT_EQ(animation.IsPlayingAction(1), 2);
  EXPECT_EQ(animation.IsPlayingAction(0), 0);
  EXPECT_EQ(animation.IsPlayingActionByName("b"), 2);
  EXPECT_EQ(animation.IsPlayingActionByName("c"), 0);
  animation.SetFrame(3);
  animation.Play(3);  // the action count: the current action from frame 0
  EXPECT_EQ(animation.GetActionNr(), 1);
  EXPECT_EQ(animation.GetFrameNr(), 0);

  animation.events.clear();
  EXPECT_EQ(animation.GetActionNrByName("zz"), 3);
  animation.PlayByName("zz");
  EXPECT_EQ(animation.events, "");
  animation.PlayByName("c");
  EXPECT_STREQ(animation.GetActionName(), "c");

  EXPECT_EQ(animation.GetNameOfAction(3), nullptr);
  EXPECT_STREQ(animation.GetNameOfAction(0), "a");
  EXPECT_STREQ(animation.GetNameOfFrame(-1, 4), "4");
  EXPECT_STREQ(animation.GetNameOfFrameByName("a", 2), "2");
  EXPECT_EQ(animation.GetNameOfFrame(0, 3), nullptr);
  EXPECT_EQ(animation.GetNameOfFrame(7, 0), nullptr);
  EXPECT_EQ(animation.GetNrOfFrame(-1, "5"), 5);
  EXPECT_EQ(animation.GetNrOfFrameByName("b", "5"), -1);
  EXPECT_EQ(animation.GetNrOfFrame(9, "1"), -1);
  EXPECT_EQ(animation.GetNofFrames(), 6);
  EXPECT_EQ(animation.GetNofFramesOfAction(0), 3);
  EXPECT_EQ(animation.GetNofFramesOfAction(3), 0);
  EXPECT_EQ(animation.GetNofFramesByName("b"), 5);
  EXPECT_EQ(animation.GetNofFramesByName("q"), 0);
}

TEST_F(AnimationTest, ChangingTheActionKeepsTheFrameNumberWhenTheNewActionHasIt) {
  struct Case {
    const char* to;
    int frame;
  } cases[] = {{"b", 0}, {"c", 4}};
  for (const Case& c : cases) {
    RecordingAnimation animation;
    Build(animation, {5, 3, 6});
    animation.SetActionFrame(0, 4);
    animation.ChangeActionByName(c.to);
    EXPECT_STREQ(animation.GetActionName(), c.to);
    EXPECT_EQ(animation.GetFrameNr(), c.frame) << c.to;
  }
}

TEST_F(AnimationTest, SettingTheCurrentFrameAgainStillRaisesTheFrameSetting) {
  RecordingAnimation animation;
  Build(animation, {3});
  animation.SetActionFrame(0, 1);
  animation.SetActionFrame(0, 1);
  animation.SetActionFrame(0, 7);  // out of range: frame 0
  animation.SetActionFrame(4, 1);  // no such action: nothing
  EXPECT_EQ(animation.events, "110");
}

TEST_F(AnimationTest, TheCurrentFrameIsDrawnAtThePositionPlusItsOffset) {
  Animacja animation;
  Build(animation, {3});
  animation.SetPos(100, 50);
  animation.SetFrame(2);
  EXPECT_EQ(animation.GetPosX(), 100);
  EXPECT_EQ(animation.GetScreenX(), 102);
  EXPECT_EQ(animation.GetScreenY(), 54);
  EXPECT_EQ(animation.GetLodX(), 2);
  EXPECT_EQ(animation.GetWidth(), 4);
  ClearScreen();
  animation.Draw();
  EXPECT_EQ(Screen(102, 54), kColours[2]);
  EXPECT_EQ(Screen(105, 57), kColours[2]);
  EXPECT_EQ(Screen(106, 54), (RGBA{10, 20, 30, 255}));
  EXPECT_EQ(Screen(101, 54), (RGBA{10, 20, 30, 255}));
  animation.Hide();
  ClearScreen();
  animation.Draw();
  EXPECT_EQ(Screen(102, 54), (RGBA{10, 20, 30, 255}));
}

TEST_F(AnimationTest, AdditiveDrawingAddsTheFrameToTheScreenWithoutTouchingItsImage) {
  Animacja animation;
  Build(animation, {1});
  GraphAPI::FillRGBA(animation.GetImageAt(0), 100, 0, 0, 255);
  animation.SetDrawMode(1, 0);
  animation.SetPos(10, 10);
  ClearScreen();
  animation.Draw();
  // The add of full strength: (100 x 254 + 10 x 255) >> 8 and (20 x 255) >> 8 ...
  EXPECT_EQ(Screen(11, 11), (RGBA{109, 19, 29, 255}));
  EXPECT_EQ(PixelOf(animation.GetImageAt(0)->img, 1, 1), (RGBA{100, 0, 0, 255}));
  // A frame added after the mode was set draws through a scratch copy of its own.
  animation.GetCurrentAction()->AddFrame(animation.GetImageAt(1), 1, "x", 0, 0);
  animation.SetFrame(1);
  ClearScreen();
  animation.Draw();
  EXPECT_EQ(Screen(11, 11), (RGBA{9, 218, 29, 255}));
  EXPECT_EQ(PixelOf(animation.GetImageAt(1)->img, 1, 1), kColours[1]);
}

TEST_F(AnimationTest, FramesShareTheHitMasksOfTheirImages) {
  Animacja animation;
  Build(animation, {2});
  GraphAPI::FillRGBA(animation.GetImageAt(1), 0, 0, 0, 0);
  EXPECT_EQ(animation.HasBitmask(), 0);
  animation.BuildBitmask(0);
  EXPECT_EQ(animation.HasBitmask(), 1);
  animation.SetPos(20, 20);
  EXPECT_EQ(animation.IsIn(21, 21, 1, 1), 1);
  animation.SetFrame(1);  // transparent picture at offset (1, 2)
  EXPECT_EQ(animation.IsIn(22, 23, 1, 1), 0);
  EXPECT_EQ(animation.IsIn(22, 23, 1, 0), 1);
  EXPECT_EQ(animation.GetCurrentFrame()->GetImage()->bitmask, animation.GetImageAt(1)->bitmask);
}

TEST_F(AnimationTest, CopiesShareImagesAndSoundTableAndOutliveTheirSource) {
  auto source = std::make_unique<Animacja>();
  Build(*source, {2, 3});
  source->SetZ(4);
  source->SetDelay(3);
  source->SetPos(30, 40);
  source->SetActionFrame(1, 2);
  source->GetActionAt(1)->SetLoop(1);
  source->GetActionAt(1)->SetFrameSound(1, "step");
  Animacja copy(source.get());
  EXPECT_EQ(copy.GetNofActions(), 2);
  EXPECT_EQ(copy.GetImageCount(), 0);  // the images stay the source's
  EXPECT_EQ(copy.GetZ(), 4);
  EXPECT_EQ(copy.GetDelay(), 3);
  EXPECT_EQ(copy.GetActionAt(1)->GetDelay(), 3);
  EXPECT_EQ(copy.GetPosX(), 30);
  EXPECT_EQ(copy.GetActionNr(), 1);
  EXPECT_EQ(copy.GetActionAt(1)->GetLoop(), 1);
  EXPECT_STREQ(copy.GetActionAt(1)->GetFrameSound(1), "step");
  EXPECT_EQ(copy.GetActionAt(1)->GetFrame(2)->GetImage()->img, source->GetImageAt(2)->img);

  // The source reloads, then dies: the copy still draws its pictures.
  source->LoadFromImageBank("/nonexistent/bank");
  source.reset();
  copy.SetActionFrame(1, 2);
  ClearScreen();
  copy.Draw();
  EXPECT_EQ(Screen(32, 44), kColours[2]);

  Animacja second(&copy);
  copy.Clear();
  EXPECT_EQ(second.GetNofActions(), 2);
  second.SetActionFrame(0, 1);
  ClearScreen();
  second.Draw();
  EXPECT_EQ(Screen(31, 42), kColours[1]);
}

// Copies read one shared list of actions until one of them, or their source, changes an action
// or a frame (copy on write); each plays its own frames meanwhile.
TEST_F(AnimationTest, CopiesShareTheirActionsUntilOneOfThemChangesAnAction) {
  auto source = std::make_unique<RecordingAnimation>();
  Build(*source, {2, 3});
  source->SetDelay(2);
  RecordingAnimation first, second;
  first.CopyFrom(source.get());
  second.CopyFrom(source.get());
  EXPECT_FALSE(source->SharesActions());
  EXPECT_TRUE(first.SharesActions());
  EXPECT_TRUE(second.SharesActions());

  // Playing, delays, frame settings and queries keep the list shared; each copy has its frame.
  first.Play(1);
  second.SetDelay(1);
  second.Play(1);
  EXPECT_EQ(Ticks(first, 2), "e1");
  EXPECT_EQ(Ticks(second, 2), "e1e2");
  EXPECT_EQ(first.GetFrameNr(), 1);
  EXPECT_EQ(second.GetFrameNr(), 2);
  EXPECT_STREQ(second.GetCurrentFrameName(), "2");
  EXPECT_EQ(source->GetFrameNr(), 0);
  EXPECT_EQ(first.GetNrOfFrame(1, "2"), 2);
  second.SetActionFrame(0, 1);
  EXPECT_EQ(second.GetImage()->img, source->GetImageAt(1)->img);
  Animacja ofACopy(&first);  // shares the same list
  EXPECT_TRUE(ofACopy.SharesActions());
  EXPECT_TRUE(first.SharesActions() && second.SharesActions());

  // A copy that changes an action makes its own list; the others do not see the change.
  first.GetActionAt(1)->SetLoop(1);
  first.AddFrameToAction(source->GetCurrentFrame(), 0);
  EXPECT_FALSE(first.SharesActions());
  EXPECT_EQ(first.GetFrameNr(), 1);  // still playing where it was
  EXPECT_EQ(first.GetActionAt(1)->GetDelay(), 2);
  EXPECT_EQ(first.GetNofFramesOfAction(0), 3);
  EXPECT_EQ(second.GetNofFramesOfAction(0), 2);
  EXPECT_EQ(source->GetNofFramesOfAction(0), 2);
  EXPECT_EQ(Ticks(first, 4), "e2e0");  // loops now
  EXPECT_TRUE(second.SharesActions());
  EXPECT_EQ(second.GetActionAt(1)->GetLoop(), 0);
  EXPECT_EQ(second.GetActionAt(1)->GetDelay(), 1);  // its own delay, taken when it made its list

  // The source changed: copies made before keep what they had, copies made after take it.
  source->GetActionAt(0)->SetFrameSound(1, "step");
  Animacja later(source.get());
  EXPECT_STREQ(later.GetActionAt(0)->GetFrameSound(1), "step");
  EXPECT_EQ(ofACopy.GetActionAt(0)->GetFrameSound(1), nullptr);

  // The source dies first: a copy still sharing the list draws its frames.
  Animacja last(&later);
  source.reset();
  last.SetPos(30, 40);
  last.SetActionFrame(1, 2);
  ClearScreen();
  last.Draw();
  EXPECT_EQ(Screen(32, 44), kColours[2]);
}

TEST_F(AnimationTest, ClonesAreRegisteredCopiesWithTheirIndexes) {
  Animacja first;
  Build(first, {1});
  Animacja** set = new Animacja*[1]{&first};
  first.MakeClones(set, 2);
  EXPECT_EQ(first.GetNofClones(), 3);
  EXPECT_EQ(set[0], &first);
  for (int i = 1; i < 3; i++) {
    EXPECT_EQ(set[i]->GetCloneIndex(), i);
    EXPECT_TRUE(scene->HasImage(set[i]));
    EXPECT_EQ(set[i]->GetNofActions(), 1);
  }
  delete set[1];
  delete set[2];
  delete[] set;
  EXPECT_EQ(scene->GetImageCount(), 0);
}

TEST_F(AnimationTest, EditingActions) {
  Animacja animation;
  Build(animation, {1, 2, 3});
  animation.InsertActionCopy(animation.GetActionAt(2), 0);  // a copy of "c" at index 1
  EXPECT_EQ(animation.GetNofActions(), 4);
  EXPECT_STREQ(animation.GetNameOfAction(1), "c");
  EXPECT_EQ(animation.GetNofFramesOfAction(1), 3);
  animation.InsertActionCopy(animation.GetActionAt(0), 5);  // past the count: nothing
  animation.SwapActions(0, 3);
  EXPECT_STREQ(animation.GetNameOfAction(0), "c");
  animation.SetActionFrame(3, 0);
  animation.RemoveAction(3);
  EXPECT_EQ(animation.GetActionNr(), 2);  // the current one was past the last
  animation.AddFrameToActionByName(animation.GetCurrentFrame(), "b");
  EXPECT_EQ(animation.GetNofFramesByName("b"), 3);
  Image duplicate;
  GraphAPI::CopyImage(animation.GetImageAt(2), &duplicate);
  EXPECT_EQ(animation.AddImage(&duplicate), 2);  // the surface is listed already
  EXPECT_EQ(animation.AddImage(nullptr), -1);
}

TEST_F(AnimationTest, AppendedActionsKeepTheirPicturesUnderTheNewImageIndexes) {
  Animacja base, extra;
  Build(base, {1});
  Build(extra, {3});
  Image* shared = new Image();
  GraphAPI::CopyImage(base.GetImageAt(0), shared);  // a surface base already has
  extra.AddImage(shared);                            // index 4 of extra
  extra.GetActionAt(0)->AddFrame(shared, 4, "s", 0, 0);
  base.AppendAnimation(&extra);
  EXPECT_EQ(extra.GetImageCount(), 0);
  EXPECT_EQ(base.GetImageCount(), 8);
  EXPECT_EQ(base.GetNofActions(), 2);
  AkcjaAnimacji* appended = base.GetActionAt(1);
  EXPECT_EQ(appended->GetFrame(1)->GetSourceIndex(), 5);
  EXPECT_EQ(base.GetImageAt(5)->img, appended->GetFrame(1)->GetImage()->img);
  EXPECT_EQ(appended->GetFrame(3)->GetSourceIndex(), 0);
}

TEST_F(AnimationTest, AnAnimationWithoutActionsOrFramesPlaysTicksAndDrawsNothing) {
  RecordingAnimation empty;
  empty.SetPos(7, 8);
  EXPECT_EQ(empty.GetImage()->img, nullptr);
  EXPECT_EQ(empty.GetWidth(), 0);
  EXPECT_EQ(empty.GetScreenX(), 7);
  EXPECT_EQ(empty.GetCurrentFrame(), nullptr);
  EXPECT_EQ(empty.GetActionName(), nullptr);
  EXPECT_EQ(empty.GetCurrentFrameName(), nullptr);
  EXPECT_EQ(empty.GetNofFrames(), 0);
  empty.Play(0);
  empty.SetSmooth(1);
  EXPECT_EQ(Ticks(empty, 2), "ef");
  empty.Draw();
  empty.ChangeAction(2);
  empty.BuildBitmask(1);
  empty.SetDrawMode(1, 0);
  empty.Draw();

  RecordingAnimation frameless;
  frameless.AddAction("nothing")->SetLoop(1);
  frameless.Play(0);
  EXPECT_EQ(Ticks(frameless, 2), "e0e0");
  EXPECT_EQ(frameless.GetImage()->img, nullptr);
  frameless.Draw();
  frameless.RemoveAction(0);
  EXPECT_EQ(Ticks(frameless, 1), "ef");
}

TEST_F(AnimationTest, ADelayOfZeroKeepsTheFrame) {
  RecordingAnimation animation;
  Build(animation, {3});
  animation.SetDelay(0);
  animation.SetSmooth(1);
  animation.Play(0);
  EXPECT_EQ(Ticks(animation, 10), "");
  EXPECT_EQ(animation.GetFrameNr(), 0);
}

TEST_F(AnimationTest, SmoothModeMarksAFadeBetweenFrameChangesWhenTheNextFrameDiffers) {
  RecordingAnimation animation;
  Build(animation, {3});
  // Frame 2 shows frame 1's picture at frame 1's place: no fade between them.
  AkcjaAnimacji* action = animation.GetCurrentAction();
  action->RemoveFrame(2);
  action->AddFrame(animation.GetImageAt(1), 1, "2", 1, 2);
  animation.SetDelay(4);
  animation.PlaySmooth(0);
  EXPECT_EQ(animation.GetSmooth(), 1);
  Ticks(animation, 1);
  EXPECT_EQ(animation.IsFadePending(), 1);
  Ticks(animation, 3);  // now on frame 1, whose next frame looks the same
  EXPECT_EQ(animation.GetFrameNr(), 1);
  Ticks(animation, 1);
  EXPECT_EQ(animation.IsFadePending(), 0);
  // A looping action fades from its last frame to its first.
  action->SetLoop(1);
  Ticks(animation, 4);
  EXPECT_EQ(animation.GetFrameNr(), 2);
  EXPECT_EQ(animation.IsFadePending(), 1);
  animation.SetSmooth(0);
  EXPECT_EQ(animation.IsFadePending(), 0);
}

TEST_F(AnimationTest, ACrossFadeDrawsTheFrameFadingOutAndTheNextFadingInWithoutEvents) {
  RecordingAnimation animation;
  Build(animation, {2});
  GraphAPI::FillRGBA(animation.GetImageAt(0), 255, 0, 0, 255);
  GraphAPI::FillRGBA(animation.GetImageAt(1), 0, 0, 255, 255);
  // Both frames at the same place: only the pictures fade.
  animation.GetCurrentAction()->GetFrame(1)->SetLod(0, 0);
  animation.SetPos(40, 40);
  animation.SetDelay(4);
  animation.PlaySmooth(0);
  // After ticks 1, 2, 3: red drawn with opacity 255, 191, 127, then blue over it with 63, 127,
  // 191 (on black; SDL's blending may round by one).
  const int redKept[] = {192, 95, 32};
  const int blue[] = {63, 127, 191};
  for (int tick = 0; tick < 3; tick++) {
    Ticks(animation, 1);
    ASSERT_EQ(animation.IsFadePending(), 1);
    animation.events.clear();
    GraphAPI::FillScreenRGBA(0, 0, 0, 255);
    animation.Draw();
    RGBA seen = Screen(41, 41);
    EXPECT_NEAR(seen.r, redKept[tick], 2) << tick;
    EXPECT_NEAR(seen.b, blue[tick], 2) << tick;
    EXPECT_EQ(animation.events, "");  // no frame-setting event from drawing
    EXPECT_EQ(animation.GetFrameNr(), 0);
    EXPECT_EQ(animation.IsFadePending(), 0);
    EXPECT_EQ(animation.GetFilter(), nullptr);
    EXPECT_EQ(PixelOf(animation.GetImageAt(0)->img, 0, 0), (RGBA{255, 0, 0, 255}));
  }
  // Without a pending fade the frame is drawn as it is.
  GraphAPI::FillScreenRGBA(0, 0, 0, 255);
  animation.Draw();
  EXPECT_EQ(Screen(41, 41), (RGBA{255, 0, 0, 255}));
  EXPECT_EQ(Ticks(animation, 1), "e1");
}

// The screen area (x, y, 60 x 50) painted with a pattern of colours, and read back.
void PaintPattern(int x0, int y0) {
  for (int y = y0; y < y0 + 50; y++)
    for (int x = x0; x < x0 + 60; x++)
      ruvtest::SetPixelOf(GraphAPI::ScreenSurface, x, y, RGBA{(x * 7) % 256, (y * 5) % 256, (x * y) % 256, 255});
}
std::vector<Uint32> ReadArea(int x0, int y0) {
  std::vector<Uint32> pixels;
  for (int y = y0; y < y0 + 50; y++)
    for (int x = x0; x < x0 + 60; x++) pixels.push_back(GraphAPI::GetSurfacePixel(GraphAPI::ScreenSurface, x, y));
  return pixels;
}

TEST_F(AnimationTest, ACrossFadeDrawsPixelForPixelWhatItsTwoFadeFiltersDraw) {
  // Pictures of every alpha, of different sizes, at different hot-spots, cut by the clip.
  RecordingAnimation animation;
  const int sizes[3][2] = {{14, 10}, {9, 16}, {20, 7}};
  for (int i = 0; i < 3; i++) {
    Image* image = new Image();
    ruvtest::MakePicture(image, 0, 0, sizes[i][0], sizes[i][1], RGBA{0, 0, 0, 0});
    for (int y = 0; y < sizes[i][1]; y++)
      for (int x = 0; x < sizes[i][0]; x++)
        ruvtest::SetPixelOf(image->img, x, y,
                            RGBA{(x * 30 + i * 80) % 256, (y * 17) % 256, 100 + i * 50, (x * 41 + y * 23 + i * 64) % 256});
    animation.AddImage(image);
  }
  AkcjaAnimacji* action = animation.AddAction("fade");
  const int spots[3][2] = {{0, 0}, {5, -3}, {-4, 6}};
  for (int i = 0; i < 3; i++)
    action->AddFrame(animation.GetImageAt(i), i, std::to_string(i).c_str(), spots[i][0], spots[i][1]);
  action->SetLoop(1);
  animation.SetPos(30, 30);
  animation.SetClip(28, 27, 44, 60);
  animation.SetDelay(4);
  animation.PlaySmooth(0);
  // The same frames at the same place, drawn through two filters as a cross-fade draws them.
  Animacja twin(&animation);
  twin.SetClip(28, 27, 44, 60);

  int fades = 0;
  for (int tick = 0; tick < 12; tick++) {
    Ticks(animation, 1);
    if (!animation.IsFadePending()) continue;
    fades++;
    const int counter = animation.GetTickCount();
    const int frame = animation.GetFrameNr();
    PaintPattern(10, 10);
    animation.Draw();
    const std::vector<Uint32> drawn = ReadArea(10, 10);

    PaintPattern(10, 10);
    twin.SetFrame(frame);
    xqFilter out, in;
    out.Link(&twin);
    out.SetOpacity((4 - counter + 1) * 255 / 4);
    out.DrawToScreen();
    out.Unlink();
    twin.SetFrame((frame + 1) % 3);
    if (twin.HasVisiblePart()) {
      in.Link(&twin);
      in.SetOpacity(counter * 255 / 4);
      in.DrawToScreen();
      in.Unlink();
    }
    EXPECT_EQ(drawn, ReadArea(10, 10)) << "tick " << tick;
    EXPECT_EQ(animation.GetFrameNr(), frame);
  }
  EXPECT_EQ(fades, 9);
}

TEST_F(AnimationTest, APathFinderStepsEveryFrameBeforeTheEventAndRestartsInsteadOfEnding) {
  auto animation = std::make_unique<RecordingAnimation>();
  Build(*animation, {2});
  animation->SetDelay(2);
  FakeWalk walk(animation.get());
  animation->SetPathFinder(&walk);
  animation->Play(0);
  EXPECT_EQ(Ticks(*animation, 4), "We1WeR");
  animation->Pause();
  EXPECT_EQ(Ticks(*animation, 4), "");
  // Deleted by a script, it lets go of the walk link at once and walks no more.
  animation->Resume();
  animation->Withdraw();
  EXPECT_EQ(animation->GetPathFinder(), nullptr);
  EXPECT_EQ(Ticks(*animation, 4).find_first_of("WR"), std::string::npos);
}

}  // namespace
