#include "engine/Dzwieki.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include "engine/GraphAPI.h"
#include "engine/MusicPlayer.h"
#include "engine/SceneManager.h"
#include "support/DrawingKit.h"
#include "support/MixerKit.h"
#include "support/SoundBytes.h"
#include "support/WavFile.h"

namespace {

struct Counts {
  int starts = 0;
  int finishes = 0;
};

int CountStart(void* data, void*) {
  ++static_cast<Counts*>(data)->starts;
  return 0;
}

int CountFinish(void* data, void*) {
  ++static_cast<Counts*>(data)->finishes;
  return 0;
}

// The mixer as the graphics layer opens it (dummy audio driver), and two WAV files.
class DzwiekiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(ruvtest::OpenMixer());
    ASSERT_TRUE(ruvtest::WriteWav(ShortWav(), 30));
    ASSERT_TRUE(ruvtest::WriteWav(LongWav(), 5000));
  }
  static void TearDownTestSuite() {
    std::remove(ShortWav().c_str());
    std::remove(LongWav().c_str());
  }
  static std::string ShortWav() { return ruvtest::TempWavPath("ruv-dzwieki-short"); }
  static std::string LongWav() { return ruvtest::TempWavPath("ruv-dzwieki-long"); }

  void SetUp() override { Dzwieki::SetGlobalVol(100); }
  void TearDown() override { Dzwieki::SetGlobalVol(100); }

  void Watch(Dzwieki& sound) {
    sound.SetUserData(&counts);
    sound.SetOnStart(&CountStart);
    sound.SetOnFinish(&CountFinish);
  }

  // Waits until the sound has an end to report. The mixer's thread keeps real time only when it
  // gets a core: on a busy machine the short sound may take many times its length, so the
  // limit (60 s) only stops a test whose sound never ends.
  static bool WaitForEnd(Dzwieki& sound) {
    for (int waited = 0; waited < 60000 && !sound.GetFinished(); waited += 10) SDL_Delay(10);
    return sound.GetFinished() != 0;
  }

  Counts counts;
};

TEST(DzwiekiVolume, MixerVolumeIsRoundedAndLimited) {
  struct Case {
    long long v, g;
    int expected;
  } cases[] = {
      {80, 50, 51},    // 80 x 50 / 10000 x 128 + 0.5 = 51.7
      {160, 50, 102},  // after a load at 50
      {100, 100, 128}, {50, 100, 64}, {1, 100, 1}, {0, 100, 0}, {100, 0, 0},
      {-5, 100, 0},  {1000, 100, 128}, {LLONG_MAX / 2, 100, 128},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Dzwieki::MixerVolume(c.v, c.g), c.expected) << c.v << " at " << c.g;
}

TEST(DzwiekiVolume, GlobalVolumeIsClamped) {
  Dzwieki::SetGlobalVol(150);
  EXPECT_EQ(Dzwieki::GetGlobalVol(), 100);
  Dzwieki::SetGlobalVol(-3);
  EXPECT_EQ(Dzwieki::GetGlobalVol(), 0);
  Dzwieki::SetGlobalVol(100);
}

TEST_F(DzwiekiTest, LoadAndSetVolFollowTheGlobalVolumeWithoutOverflow) {
  Dzwieki sound;
  Dzwieki::SetGlobalVol(50);
  sound.Load(ShortWav().c_str());
  ASSERT_NE(sound.GetChunk(), nullptr);
  sound.SetVol(80);
  EXPECT_EQ(Mix_VolumeChunk(sound.GetChunk(), -1), 51);
  sound.Load(ShortWav().c_str());
  EXPECT_EQ(sound.GetVol(), 160);
  EXPECT_EQ(Mix_VolumeChunk(sound.GetChunk(), -1), 102);

  // Every load doubles the stored volume: it saturates instead of overflowing.
  for (int i = 0; i < 40; ++i) sound.Load(ShortWav().c_str());
  EXPECT_EQ(sound.GetVol(), INT_MAX);
  EXPECT_EQ(Mix_VolumeChunk(sound.GetChunk(), -1), 128);

  // A global volume of 0: the chunk is silent and the stored volume stays.
  sound.SetVol(70);
  Dzwieki::SetGlobalVol(0);
  sound.Load(ShortWav().c_str());
  EXPECT_EQ(sound.GetVol(), 70);
  EXPECT_EQ(Mix_VolumeChunk(sound.GetChunk(), -1), 0);

  // ChangeVol ignores both the stored and the global volume.
  sound.ChangeVol(50);
  EXPECT_EQ(Mix_VolumeChunk(sound.GetChunk(), -1), 64);
  EXPECT_EQ(sound.GetVol(), 70);
}

TEST_F(DzwiekiTest, AnEndByItselfIsMarkedOnceAndLeavesTheTable) {
  Dzwieki sound;
  Watch(sound);
  sound.Load(ShortWav().c_str());
  sound.Play(0);
  EXPECT_EQ(counts.starts, 1);
  const int channel = sound.GetChannel();
  ASSERT_GE(channel, 0);
  EXPECT_LT(channel, 64);
  EXPECT_EQ(Dzwieki::ChannelOwner(channel), &sound);
  EXPECT_EQ(sound.IsPlaying(), 1);

  ASSERT_TRUE(WaitForEnd(sound));
  EXPECT_EQ(sound.IsPlaying(), 0);
  EXPECT_EQ(sound.GetChannel(), -1);
  EXPECT_EQ(Dzwieki::ChannelOwner(channel), nullptr);
  EXPECT_EQ(sound.TakeFinished(), 1);
  EXPECT_EQ(sound.TakeFinished(), 0);
  EXPECT_EQ(counts.finishes, 0);  // the reaction is the main thread's, when the scene asks
  sound.Finished();
  EXPECT_EQ(counts.finishes, 1);
  EXPECT_NE(sound.GetChunk(), nullptr);  // kept: free-after-play is off
}

TEST_F(DzwiekiTest, APlayedWavIsReportedOnceByTheSceneInALaterFrame) {
  ruvtest::StartVideo(320, 200);
  SceneManager scene;
  SceneManager* const previous = SceneManager::Current;
  SceneManager::Current = &scene;
  Dzwieki sound;
  Watch(sound);
  sound.Load(ShortWav().c_str());
  scene.AddSound(&sound);
  sound.Play(0);
  ASSERT_EQ(sound.IsPlaying(), 1);
  int frames = 0;
  for (; frames < 1800 && counts.finishes == 0; ++frames) {  // frames of 33 ms, 60 s at most
    SDL_Delay(33);
    scene.DispatchFinishedSounds();
  }
  EXPECT_EQ(counts.finishes, 1);
  EXPECT_GT(frames, 0);
  for (int more = 0; more < 5; ++more) {
    SDL_Delay(33);
    scene.DispatchFinishedSounds();
  }
  EXPECT_EQ(counts.finishes, 1);  // once
  EXPECT_EQ(sound.GetChannel(), -1);
  scene.RemoveSound(&sound);
  SceneManager::Current = previous;
}

TEST_F(DzwiekiTest, StopReportsOnlyWhenAsked) {
  Dzwieki sound;
  sound.Load(LongWav().c_str());

  sound.Play(0);
  sound.Stop(0);
  EXPECT_EQ(sound.IsPlaying(), 0);
  EXPECT_EQ(sound.GetChannel(), -1);
  EXPECT_EQ(sound.GetFinished(), 0);

  sound.Play(0);
  const int channel = sound.GetChannel();
  sound.Stop(1);
  EXPECT_EQ(sound.GetFinished(), 1);
  EXPECT_EQ(Dzwieki::ChannelOwner(channel), nullptr);

  // A stop with 0 of a sound no longer playing withdraws the pending report.
  sound.Stop(0);
  EXPECT_EQ(sound.GetFinished(), 0);

  // An endless loop that is stopped is reported too.
  sound.Play(-1);
  EXPECT_EQ(sound.GetLoopCount(), -1);
  sound.Stop(1);
  EXPECT_EQ(sound.IsPlaying(), 0);
  EXPECT_EQ(sound.GetFinished(), 1);
}

TEST_F(DzwiekiTest, PlayWhilePlayingRestartsWithoutReport) {
  Dzwieki sound;
  Watch(sound);
  sound.Load(LongWav().c_str());
  sound.Play(0);
  sound.Play(2);
  EXPECT_EQ(counts.starts, 2);
  EXPECT_EQ(sound.IsPlaying(), 1);
  EXPECT_EQ(sound.GetLoopCount(), 2);
  EXPECT_EQ(sound.GetFinished(), 0);
  EXPECT_EQ(Dzwieki::ChannelOwner(sound.GetChannel()), &sound);

  sound.PlayIf();  // playing: nothing
  EXPECT_EQ(counts.starts, 2);
  sound.Stop(0);
  sound.PlayIf();
  EXPECT_EQ(counts.starts, 3);
}

TEST_F(DzwiekiTest, LazySoundHoldsAChunkOnlyWhilePlaying) {
  Dzwieki sound;
  sound.SetStartStopFlag(0, 1);
  sound.Load(ShortWav().c_str());
  EXPECT_EQ(sound.GetChunk(), nullptr);
  EXPECT_STREQ(sound.GetFileName(), ShortWav().c_str());
  sound.Play(0);
  EXPECT_NE(sound.GetChunk(), nullptr);
  EXPECT_EQ(sound.GetPreload(), 0);
  ASSERT_TRUE(WaitForEnd(sound));
  ASSERT_EQ(sound.TakeFinished(), 1);
  sound.Finished();
  EXPECT_EQ(sound.GetChunk(), nullptr);

  // Stopped by hand it is freed at once.
  sound.Play(0);
  ASSERT_NE(sound.GetChunk(), nullptr);
  sound.Stop(1);
  EXPECT_EQ(sound.GetChunk(), nullptr);
}

// Sounds loaded with another share its loaded WAV: each plays on its own channel, and the
// WAV lives as long as one of them holds it, whichever dies first (checked by the sanitizers).
TEST_F(DzwiekiTest, ASharedLoadOutlivesTheSoundItWasLoadedWith) {
  auto first = std::make_unique<Dzwieki>();
  first->Load(LongWav().c_str());
  ASSERT_NE(first->GetChunk(), nullptr);
  Dzwieki second;
  second.LoadSharedWith(*first);
  EXPECT_EQ(second.GetChunk(), first->GetChunk());
  EXPECT_STREQ(second.GetFileName(), LongWav().c_str());
  EXPECT_EQ(second.GetVol(), first->GetVol());
  first->Play(-1);
  second.Play(0);
  EXPECT_NE(second.GetChannel(), first->GetChannel());
  first.reset();
  EXPECT_EQ(second.IsPlaying(), 1);
  second.Stop(0);
  second.Play(0);
  EXPECT_EQ(second.IsPlaying(), 1);
  second.FreeChunk();
  EXPECT_EQ(second.GetChunk(), nullptr);

  // A source that holds nothing gives nothing.
  Dzwieki lazy, follower;
  lazy.SetStartStopFlag(0, 1);
  lazy.Load(LongWav().c_str());
  follower.LoadSharedWith(lazy);
  EXPECT_EQ(follower.GetChunk(), nullptr);
}

TEST_F(DzwiekiTest, LoopReplaysWhenTheEndIsReported) {
  Dzwieki sound;
  sound.Load(ShortWav().c_str());
  sound.Loop();
  sound.Play(0);
  ASSERT_TRUE(WaitForEnd(sound));
  ASSERT_EQ(sound.TakeFinished(), 1);
  sound.Finished();
  EXPECT_EQ(sound.IsPlaying(), 1);
  sound.Stop(0);
}

TEST_F(DzwiekiTest, PauseAndResumeReachTheChannel) {
  Dzwieki sound;
  sound.Load(LongWav().c_str());
  sound.Play(0);
  const int channel = sound.GetChannel();
  sound.Pause();
  EXPECT_EQ(sound.IsPaused(), 1);
  EXPECT_EQ(Mix_Paused(channel), 1);
  sound.Resume();
  EXPECT_EQ(sound.IsPaused(), 0);
  EXPECT_EQ(Mix_Paused(channel), 0);
  sound.Stop(0);
}

TEST_F(DzwiekiTest, TheHookIgnoresChannelsOutsideTheTableAndEmptyEntries) {
  for (int channel : {-1, -1000, Dzwieki::ChannelTableSize, 100000}) Dzwieki::ChannelFinished(channel);
  Dzwieki::ClearChannels();
  Dzwieki::ChannelFinished(3);
  EXPECT_EQ(Dzwieki::ChannelOwner(3), nullptr);
  EXPECT_EQ(Dzwieki::ChannelOwner(-1), nullptr);
  EXPECT_EQ(Dzwieki::ChannelOwner(Dzwieki::ChannelTableSize), nullptr);
}

TEST_F(DzwiekiTest, ASoundThatDiesWhilePlayingLeavesNoTableEntry) {
  Dzwieki* sound = new Dzwieki();
  sound->Load(LongWav().c_str());
  sound->Play(-1);
  const int channel = sound->GetChannel();
  ASSERT_GE(channel, 0);
  delete sound;
  EXPECT_EQ(Dzwieki::ChannelOwner(channel), nullptr);
  EXPECT_EQ(Mix_Playing(channel), 0);
}

TEST_F(DzwiekiTest, NoFreeChannelStartsNothing) {
  Mix_AllocateChannels(1);
  Dzwieki first, second;
  Watch(second);
  first.Load(LongWav().c_str());
  second.Load(LongWav().c_str());
  first.Play(0);
  second.Play(0);
  EXPECT_EQ(second.IsPlaying(), 0);
  EXPECT_EQ(second.GetChannel(), -1);
  EXPECT_EQ(counts.starts, 0);
  first.Stop(0);
  Mix_AllocateChannels(64);
}

TEST_F(DzwiekiTest, WithoutTheMixerNothingLoadsOrPlays) {
  GraphAPI::AudioOpened = 0;
  Dzwieki sound;
  Watch(sound);
  sound.Load(ShortWav().c_str());
  sound.Play(0);
  GraphAPI::AudioOpened = 1;
  EXPECT_EQ(sound.GetChunk(), nullptr);
  EXPECT_EQ(sound.GetFileName(), nullptr);
  EXPECT_EQ(sound.IsPlaying(), 0);
  EXPECT_EQ(counts.starts, 0);

  // An unreadable file: no chunk, play does nothing.
  sound.Load("/tmp/ruv-no-such-sound.wav");
  sound.Play(0);
  EXPECT_EQ(sound.GetChunk(), nullptr);
  EXPECT_EQ(counts.starts, 0);
}

}  // namespace

namespace {

// A sound object that dies after the graphics layer closed the mixer at exit (a static made
// before the mixer opened), still looping, and music still playing: both are released
// before the mixer closes, so the process ends cleanly.
TEST(DzwiekiShutdown, SoundsAndMusicStillPlayingAtExitAreReleasedBeforeTheMixerCloses) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string wav = ruvtest::TempWavPath("ruv-dzwieki-exit");
  ASSERT_TRUE(ruvtest::WriteWav(wav, 3000));
  EXPECT_EXIT(
      {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        static Dzwieki lingering;
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO);
        GraphAPI::Init(64, 64, 32, 0, 0);
        lingering.Load(wav.c_str());
        lingering.Play(-1);
        MusicPlayer::Current.Load(wav.c_str(), 0);
        MusicPlayer::Current.Play(-1, 0);
        const bool playing = lingering.IsPlaying() && MusicPlayer::Playing.load();
        // The child's own file: a threadsafe death test runs the whole test again in the child,
        // which never gets past this block. The open sound and music keep reading it.
        std::remove(wav.c_str());
        std::exit(playing ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
  std::remove(wav.c_str());
}

}  // namespace

namespace {

// A file the mixer cannot take safely is a file that cannot be read: no chunk, and a play
// starts nothing and reports nothing. Lazy sounds are checked at the play that reads them.
TEST_F(DzwiekiTest, AFileThatFailsTheChecksLeavesTheSoundSilent) {
  const std::string path = ruvtest::TempWavPath("ruv-dzwieki-crafted");
  ruvtest::WavSpec zeroAlign = ruvtest::ImaAdpcmSpec(1, 0, 1017, 1);
  for (const std::string& bytes : {ruvtest::MakeWavBytes(zeroAlign), std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14)}) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    for (int preload : {1, 0}) {
      Dzwieki sound;
      Watch(sound);
      sound.SetStartStopFlag(preload, 0);
      sound.Load(path.c_str());
      sound.Play(0);
      EXPECT_EQ(sound.GetChunk(), nullptr);
      EXPECT_EQ(sound.IsPlaying(), 0);
      EXPECT_EQ(counts.starts, 0);
    }
  }
  std::remove(path.c_str());
}

}  // namespace
