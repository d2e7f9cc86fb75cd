// Sound banks: the flags word, and playing at random, in turn and all at once.
#include "scene/xqSndBank.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/MixerKit.h"
#include "support/WavFile.h"

namespace {

// Start callback that adds one to the counter passed as user data, so each member counts its own
// starts.
int CountStart(void* data, void*) {
  ++*static_cast<int*>(data);
  return 0;
}

class SoundBankTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The mixer is opened and the sound file written once for the suite, and a failure of either
    // stops the suite.
    ASSERT_TRUE(ruvtest::OpenMixer());
    ASSERT_TRUE(ruvtest::WriteWav(Wav(), 5000));
  }
  static void TearDownTestSuite() { std::remove(Wav().c_str()); }
  static std::string Wav() { return ruvtest::TempWavPath("ruv-sndbank"); }

  void SetUp() override {
    for (int i = 0; i < 3; i++) {
      // All three members load the same file and join the bank in order, members[0] first.
      members[i].Load(Wav().c_str());
      members[i].SetUserData(&starts[i]);
      members[i].SetOnStart(&CountStart);
      bank.AddSound(&members[i]);
    }
  }
  void TearDown() override {
    // Every member is stopped before the fixture and its members are destroyed.
    for (Dzwieki& member : members) member.Stop(0);
  }

  Dzwieki members[3];
  int starts[3] = {0, 0, 0};
  xqSndBank bank;
};

TEST(SoundBankFlags, TheFlagsWordChoosesTheModeAndTheFirstMemberInTurn) {
  struct Case {
    const char* flags;
    int mode;
  } cases[] = {{"r", 1}, {"ra", 1}, {"ar", 1}, {"a", 2}, {"", 0}, {"xyz", 0}, {"t", 0}};
  Dzwieki a, b, c;
  for (const Case& entry : cases) {
    xqSndBank bank;
    bank.AddSound(&a);
    bank.AddSound(&b);
    bank.AddSound(&c);
    bank.AddSound(nullptr);
    bank.SetFlags(entry.flags);
    EXPECT_EQ(bank.GetMode(), entry.mode) << entry.flags;
    EXPECT_EQ(bank.GetCount(), 3);
  }
  for (int i = 0; i < 20; i++) {
    xqSndBank bank;
    bank.AddSound(&a);
    bank.AddSound(&b);
    // With "rt" the first member in turn is picked at random, so it may vary over the twenty runs
    // but always stays one of the two members.
    bank.SetFlags("rt");
    EXPECT_GE(bank.GetNext(), 0);
    EXPECT_LT(bank.GetNext(), 2);
  }
  xqSndBank empty;
  empty.SetFlags("r");  // without members the flags change nothing
  EXPECT_EQ(empty.GetMode(), 0);
  empty.PlayNext();
  EXPECT_EQ(empty.IsPlaying(), 0);
  EXPECT_EQ(empty.GetLastPlayed(), nullptr);
}

TEST_F(SoundBankTest, InTurnPlaysTheMembersOneAfterAnotherAndPlayIfWaitsForTheLastOne) {
  bank.SetFlags("r");
  EXPECT_EQ(bank.IsPlaying(), 0);
  // In turn wraps round, so members[0] plays again after members[2].
  const Dzwieki* expected[] = {&members[0], &members[1], &members[2], &members[0]};
  for (const Dzwieki* member : expected) {
    bank.Play(0);
    EXPECT_EQ(bank.GetLastPlayed(), member);
    EXPECT_EQ(bank.IsPlaying(), 1);
  }
  bank.PlayIf();  // the member played last still plays
  EXPECT_EQ(bank.GetLastPlayed(), &members[0]);
  bank.StopCurrent();
  EXPECT_EQ(members[0].IsPlaying(), 0);
  // Once the current member is stopped, PlayIf plays the next one in turn, members[1].
  bank.PlayIf();
  EXPECT_EQ(bank.GetLastPlayed(), &members[1]);
}

TEST_F(SoundBankTest, AllAtOncePlaysEveryMemberAndRandomPlaysOne) {
  bank.SetFlags("a");
  // All at once starts each of the three members and leaves no last played member, while random
  // mode then starts just one.
  bank.PlayNext();
  EXPECT_EQ(starts[0] + starts[1] + starts[2], 3);
  EXPECT_EQ(bank.GetLastPlayed(), nullptr);
  bank.SetFlags("");
  bank.PlayNext();
  EXPECT_EQ(starts[0] + starts[1] + starts[2], 4);
  ASSERT_NE(bank.GetLastPlayed(), nullptr);
  bank.Clear();
  EXPECT_EQ(bank.GetCount(), 0);
  EXPECT_EQ(bank.GetLastPlayed(), nullptr);
}

}  // namespace
