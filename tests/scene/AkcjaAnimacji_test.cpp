// Animation actions: frames with sound names by position, lookups, copies, and the action's
// own stepping.
#include "scene/AkcjaAnimacji.h"

#include <gtest/gtest.h>

#include <string>

#include "support/DrawingKit.h"

namespace {

class ActionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ruvtest::StartVideo(320, 240);
    for (int i = 0; i < 4; i++) ruvtest::MakePicture(&pictures[i], 0, 0, 4 + i, 4, {i * 60, 0, 0, 255});
  }

  // An action with frames named by the letters of names, frame i showing picture i % 4 at
  // offset (i, -i), and the sound "s<i>" on every frame.
  void Fill(AkcjaAnimacji& action, const std::string& names) {
    for (size_t i = 0; i < names.size(); i++) {
      std::string name(1, names[i]);
      int n = static_cast<int>(i);
      action.AddFrame(&pictures[i % 4], n, name.c_str(), n, -n);
      action.SetFrameSound(n, ("s" + std::to_string(i)).c_str());
    }
  }
  // Frame names in order, and the sound names by position ("-" for none).
  static std::string Names(AkcjaAnimacji& action) {
    std::string names;
    for (int i = 0; i < action.GetFrameCount(); i++) names += action.GetNameOfFrame(i);
    return names;
  }
  static std::string Sounds(AkcjaAnimacji& action) {
    std::string sounds;
    for (int i = 0; i < action.GetFrameCount(); i++) {
      const char* sound = action.GetFrameSound(i);
      sounds += std::string(sounds.empty() ? "" : " ") + (sound != nullptr ? sound : "-");
    }
    return sounds;
  }

  Image pictures[4];
};

TEST_F(ActionTest, DescriptionFramesShareTheirPictureAtTheOriginWithTheOffsetAsHotSpot) {
  AkcjaAnimacji action;
  action.SetZ(5);
  pictures[1].x = 30;  // a stored position of the bank image is not the frame's
  action.AddFrame(&pictures[1], 1, "walk1", -12, -40);
  Obraz* frame = action.GetFrame(0);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetImage()->img, pictures[1].img);
  EXPECT_EQ(frame->GetPosX(), 0);
  EXPECT_EQ(frame->GetScreenX(), -12);
  EXPECT_EQ(frame->GetScreenY(), -40);
  EXPECT_EQ(frame->GetSourceIndex(), 1);
  EXPECT_STREQ(frame->GetFrameName(), "walk1");
  EXPECT_EQ(frame->GetZ(), 5);
  EXPECT_EQ(action.GetFrameSound(0), nullptr);
}

TEST_F(ActionTest, LookupsAndTheirNoneValues) {
  AkcjaAnimacji action;
  Fill(action, "abca");
  EXPECT_EQ(action.FindFrame("a"), 0);  // the lower of two
  EXPECT_EQ(action.FindFrame("c"), 2);
  EXPECT_EQ(action.FindFrame("z"), -1);
  EXPECT_EQ(action.GetNameOfFrame(4), nullptr);
  EXPECT_EQ(action.GetNameOfFrame(-1), nullptr);
  action.SetFrameNr(3);
  EXPECT_EQ(action.GetNextFrame(), nullptr);  // the last frame
  EXPECT_STREQ(action.GetCurrentFrameName(), "a");
  action.SetFrameNr(2);
  EXPECT_EQ(action.GetNextFrame(), action.GetFrame(3));
  action.Stop(true);
  EXPECT_EQ(action.GetFrameNr(), 3);
  EXPECT_FALSE(action.IsPlaying());
}

TEST_F(ActionTest, SoundNamesBelongToPositions) {
  AkcjaAnimacji action;
  Fill(action, "ABC");
  action.SetFrameSound(1, "");        // an empty name keeps the earlier one
  action.SetFrameSound(3, "beyond");  // an index equal to the count changes nothing
  action.SetFrameSound(1, "step");
  EXPECT_EQ(Sounds(action), "s0 step s2");

  Obraz source;
  source.SetImage(&pictures[3]);
  source.SetFrameName("n");
  action.InsertFrame(&source, 0);
  EXPECT_EQ(Names(action), "AnBC");
  EXPECT_EQ(Sounds(action), "s0 step s2 -");  // the new empty holder is the last
  action.InsertFrame(&source, 9);             // past the count: nothing
  action.InsertFrame(&source, 4);             // the end
  EXPECT_EQ(Names(action), "AnBCn");

  action.SwapFrames(0, 4);
  EXPECT_EQ(Names(action), "nnBCA");
  action.SwapFrames(0, 5);
  EXPECT_EQ(Names(action), "nnBCA");
}

TEST_F(ActionTest, RemovingTheCurrentLastFrameLeavesTheNewLastOneCurrent) {
  AkcjaAnimacji action;
  Fill(action, "ABC");
  action.SetFrameNr(2);
  action.RemoveFrame(2);
  EXPECT_EQ(action.GetFrameNr(), 1);
  EXPECT_EQ(Names(action), "AB");
  EXPECT_EQ(Sounds(action), "s0 s1");
  action.RemoveFrame(5);
  action.RemoveFrame(0);
  action.RemoveFrame(0);
  EXPECT_EQ(action.GetFrameCount(), 0);
  EXPECT_EQ(action.GetCurrentFrame(), nullptr);
}

TEST_F(ActionTest, CopyTakesFramesAndSoundsButKeepsItsOwnNameAndFlags) {
  AkcjaAnimacji source, copy;
  Fill(source, "ABC");
  source.SetFrameName("walk");
  source.SetLoop(1);
  copy.SetFrameName("mine");
  copy.SetHide(1);
  copy.SetZ(3);
  Fill(copy, "Z");
  copy.CopyFrom(&source);
  EXPECT_EQ(Names(copy), "ABC");
  EXPECT_EQ(Sounds(copy), "s0 s1 s2");
  EXPECT_STREQ(copy.GetFrameName(), "mine");
  EXPECT_EQ(copy.GetLoop(), 0);
  EXPECT_EQ(copy.GetHide(), 1);
  EXPECT_EQ(copy.GetFrame(1)->GetImage()->img, pictures[1].img);
  EXPECT_EQ(copy.GetFrame(1)->GetScreenY(), -1);
  EXPECT_EQ(copy.GetFrame(1)->GetZ(), 3);
}

TEST_F(ActionTest, OwnSteppingAdvancesEveryDelayTicksAndStopsOnTheLastFrame) {
  struct Case {
    int delay;
    int ticks;
    int frame;
    bool playing;
  } cases[] = {
      {3, 2, 0, true}, {3, 3, 1, true}, {3, 6, 2, true}, {3, 9, 2, false}, {1, 10, 2, false},
      {0, 10, 0, true},  // a delay of 0 never advances
  };
  for (const Case& c : cases) {
    AkcjaAnimacji action;
    Fill(action, "ABC");
    action.SetDelay(c.delay);
    action.Play();
    for (int i = 0; i < c.ticks; i++) action.Tick();
    EXPECT_EQ(action.GetFrameNr(), c.frame) << c.delay << " " << c.ticks;
    EXPECT_EQ(action.IsPlaying(), c.playing) << c.delay << " " << c.ticks;
  }
  AkcjaAnimacji paused;
  Fill(paused, "AB");
  paused.SetDelay(1);
  paused.Play();
  paused.Pause();
  paused.Tick();
  EXPECT_EQ(paused.GetFrameNr(), 0);
  EXPECT_EQ(paused.IsPaused(), 0);  // pausing an action only clears its playing flag
  paused.Resume();
  paused.Tick();
  EXPECT_EQ(paused.GetFrameNr(), 1);
}

TEST_F(ActionTest, AnActionWithoutFramesStepsAndAnswersWithoutFrames) {
  AkcjaAnimacji action;
  action.SetDelay(1);
  action.Play();
  action.Tick();
  action.Tick();
  EXPECT_FALSE(action.IsPlaying());
  EXPECT_EQ(action.GetFrameNr(), 0);
  EXPECT_EQ(action.GetCurrentFrame(), nullptr);
  EXPECT_EQ(action.GetNextFrame(), nullptr);
  EXPECT_EQ(action.GetCurrentFrameName(), nullptr);
  action.PlayFrameSound();
}

}  // namespace
