/*
 * Tests the music player against a real mixer: the volume mapping, when a load reuses or replaces
 * a piece, playing with and without fade, pausing, stopping, freeing, and that no load leaves a
 * file descriptor open. The suite writes two WAV files once and removes them at the end. Each test
 * has its own player, but all tests share the static Playing and Finished flags and the mixer's
 * global music volume, so TearDown frees the piece and resets them. WaitForEnd polls Finished,
 * which is set when a piece ends, instead of sleeping for a fixed time.
 */
#include "engine/MusicPlayer.h"

#include <dirent.h>

#include <cstdio>
#include <string>

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include "engine/GraphAPI.h"
#include "support/MixerKit.h"
#include "support/SoundBytes.h"
#include "support/WavFile.h"

namespace {

// The mixer as the graphics layer opens it (dummy audio driver), and two pieces.
class MusicPlayerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(ruvtest::OpenMixer());
    // The short piece lasts 50 ms, so it ends within a test; the long one must still be playing
    // when a test checks Mix_PlayingMusic.
    ASSERT_TRUE(ruvtest::WriteWav(ShortPiece(), 50));
    ASSERT_TRUE(ruvtest::WriteWav(LongPiece(), 5000));
  }
  static void TearDownTestSuite() {
    std::remove(ShortPiece().c_str());
    std::remove(LongPiece().c_str());
  }
  static std::string ShortPiece() { return ruvtest::TempWavPath("ruv-music-short"); }
  static std::string LongPiece() { return ruvtest::TempWavPath("ruv-music-long"); }

  void SetUp() override { player.SetVol(100); }
  // The mixer's music volume is global, so it is put back through MusicPlayer::Current, and
  // Finished is cleared; otherwise the next test would start with a leftover volume or end report.
  void TearDown() override {
    player.Free();
    MusicPlayer::Finished = 0;
    MusicPlayer::Current.SetVol(100);
  }

  static bool WaitForEnd() {
    // Checks every 10 ms and gives up after 6000 checks, about a minute, then returns whether an
    // end was reported.
    for (int waited = 0; waited < 60000 && !MusicPlayer::Finished.load(); waited += 10) SDL_Delay(10);
    return MusicPlayer::Finished.load() != 0;
  }

  MusicPlayer player;
};

// MixerVolume scales a percent to 0..128 and truncates: 99 gives 99·128/100 = 126.72, so 126, and
// 1 gives 1.28, so 1. Values out of range are limited, and 2^40 still gives 128.
TEST(MusicPlayerVolume, PercentToMixerVolumeTruncates) {
  struct Case {
    long long percent;
    int expected;
  } cases[] = {{50, 64}, {100, 128}, {99, 126}, {1, 1}, {0, 0}, {-10, 0}, {150, 128}, {1LL << 40, 128}};
  for (const Case& c : cases) EXPECT_EQ(MusicPlayer::MixerVolume(c.percent), c.expected) << c.percent;
}

TEST_F(MusicPlayerTest, AVolumeSetBeforeLoadingIsAppliedToTheNextPiece) {
  player.SetVol(50);
  EXPECT_EQ(player.GetVol(), 50);
  player.Load(LongPiece().c_str(), 0);
  ASSERT_NE(player.GetMusic(), nullptr);
  // Mix_VolumeMusic(-1) only reads the value: the 50 set before loading became 64 at the mixer
  // when the piece loaded.
  EXPECT_EQ(Mix_VolumeMusic(-1), 64);
  player.SetVol(150);  // remembered as given, limited at the mixer
  EXPECT_EQ(player.GetVol(), 150);
  EXPECT_EQ(Mix_VolumeMusic(-1), 128);
}

TEST_F(MusicPlayerTest, TheEngineKeepsAPieceLoadedTwiceAGameAlwaysReloads) {
  player.Load(LongPiece().c_str(), 0);
  Mix_Music* first = player.GetMusic();
  player.Play(-1, 0);
  player.Load(LongPiece().c_str(), 0);
  // The same path with local flag 0 keeps the same Mix_Music and does not interrupt playback.
  EXPECT_EQ(player.GetMusic(), first);
  EXPECT_EQ(MusicPlayer::Playing.load(), 1);
  EXPECT_EQ(Mix_PlayingMusic(), 1);  // not interrupted

  player.Load(LongPiece().c_str(), 1);  // by a game: reloaded, stopped without report
  EXPECT_EQ(player.IsLocal(), 1);
  EXPECT_EQ(MusicPlayer::Playing.load(), 0);
  EXPECT_EQ(MusicPlayer::Finished.load(), 0);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_STREQ(player.GetFileName(), LongPiece().c_str());

  // Whether to reload depends on the stored flag as well as the argument: after a local load, even
  // a flag-0 load of the same path reloads and stores 0.
  player.Load(LongPiece().c_str(), 0);  // the stored flag is 1: reloaded again
  EXPECT_EQ(player.IsLocal(), 0);

  // The argument points at the player's own stored name, which the reload replaces; the stored
  // name must still equal the path afterwards.
  player.Load(player.GetFileName(), 1);  // its own stored name: reloaded from that path
  EXPECT_STREQ(player.GetFileName(), LongPiece().c_str());
  EXPECT_NE(player.GetMusic(), nullptr);
}

TEST_F(MusicPlayerTest, PlayWithFadeWhilePlayingRestartsWithoutFade) {
  player.Load(LongPiece().c_str(), 0);
  player.Play(-1, 0);
  player.Play(-1, 2000);
  EXPECT_EQ(Mix_FadingMusic(), MIX_NO_FADING);
  EXPECT_EQ(MusicPlayer::Playing.load(), 1);
  EXPECT_EQ(MusicPlayer::Finished.load(), 0);
  player.Stop(0);
  player.Play(1, 2000);  // not playing: fades in
  EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_IN);
}

TEST_F(MusicPlayerTest, AnEndIsReportedByTheHookOrByStopWhenAsked) {
  player.Load(ShortPiece().c_str(), 0);
  player.Play(1, 0);
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(MusicPlayer::Playing.load(), 0);

  player.Play(-1, 0);
  EXPECT_EQ(MusicPlayer::Finished.load(), 0);  // cleared by the new play
  player.Stop(0);
  EXPECT_EQ(MusicPlayer::Finished.load(), 0);  // the hook's report inside the halt is replaced
  EXPECT_EQ(MusicPlayer::Playing.load(), 0);
  player.Play(-1, 0);
  // Stop(1) asks for the end to be reported although the piece was stopped rather than finished.
  player.Stop(1);
  EXPECT_EQ(MusicPlayer::Finished.load(), 1);
}

TEST_F(MusicPlayerTest, PauseAndResumeOnlyWhilePlaying) {
  player.Load(LongPiece().c_str(), 0);
  player.Pause();  // loaded, not playing: nothing
  EXPECT_EQ(Mix_PausedMusic(), 0);
  player.Play(-1, 0);
  player.Pause();
  EXPECT_EQ(Mix_PausedMusic(), 1);
  EXPECT_EQ(MusicPlayer::Playing.load(), 1);
  player.Resume();
  EXPECT_EQ(Mix_PausedMusic(), 0);
}

TEST_F(MusicPlayerTest, FreeForgetsThePieceAndNothingHappensWithout) {
  player.Load(LongPiece().c_str(), 1);
  player.Play(-1, 0);
  player.Free();
  EXPECT_EQ(player.GetMusic(), nullptr);
  EXPECT_EQ(player.GetFileName(), nullptr);
  EXPECT_EQ(player.IsLocal(), 1);  // the local flag stays as it was
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  player.Play(-1, 0);
  EXPECT_EQ(MusicPlayer::Playing.load(), 0);

  // The flag is restored at once, so later tests see the mixer open.
  GraphAPI::AudioOpened = 0;  // mixer not opened: loads nothing
  player.Load(LongPiece().c_str(), 0);
  GraphAPI::AudioOpened = 1;
  EXPECT_EQ(player.GetMusic(), nullptr);
}

// Descriptors open in this process.
int OpenDescriptors() {
  // Counts the entries of /proc/self/fd, which include "." and ".." and the directory's own
  // descriptor; these are the same on every call, so only differences between counts matter.
  int count = 0;
  if (DIR* folder = opendir("/proc/self/fd")) {
    while (readdir(folder) != nullptr) ++count;
    closedir(folder);
  }
  return count;
}

TEST_F(MusicPlayerTest, NoLoadLeavesAFileOpenWhetherItFailsOrThePieceIsFreed) {
  const std::string base = ruvtest::TempWavPath("ruv-music-bad");
  const std::string empty = base + ".dat", shortFile = base + "-short.dat",
                    noise = base + "-noise.dat", fakeWav = base + ".wav", fakeOgg = base + ".ogg";
  // Five bad files: an empty one, one holding only a RIFF tag, and text under a plain ending, a
  // .wav ending and an .ogg ending. Readers chosen by ending and readers chosen by content
  // therefore both see bad data.
  std::FILE* files[] = {std::fopen(empty.c_str(), "wb"), std::fopen(shortFile.c_str(), "wb"),
                        std::fopen(noise.c_str(), "wb"), std::fopen(fakeWav.c_str(), "wb"),
                        std::fopen(fakeOgg.c_str(), "wb")};
  std::fputs("RIFF", files[1]);
  for (int k = 2; k < 5; ++k) std::fputs("not music at all, only text", files[k]);
  for (std::FILE* file : files) std::fclose(file);

  const int before = OpenDescriptors();
  // A folder, a device and a missing path are added. Each path is loaded both as local and not,
  // and after every load the descriptor count must be back where it started.
  for (const std::string& path : {empty, shortFile, noise, fakeWav, fakeOgg, std::string("/tmp"),
                                  std::string("/dev/null"), base + "-missing.dat"}) {
    for (int local : {0, 1}) {
      player.Load(path.c_str(), local);
      EXPECT_EQ(player.GetMusic(), nullptr) << path;
      EXPECT_EQ(OpenDescriptors(), before) << path;
    }
  }
  player.Load(LongPiece().c_str(), 1);
  ASSERT_NE(player.GetMusic(), nullptr);
  player.Play(-1, 0);
  // Loading over a playing piece and then freeing must also close whatever the loads opened.
  player.Load(ShortPiece().c_str(), 1);  // replaces the playing piece
  ASSERT_NE(player.GetMusic(), nullptr);
  player.Free();
  EXPECT_EQ(OpenDescriptors(), before);
  for (const std::string& path : {empty, shortFile, noise, fakeWav, fakeOgg}) std::remove(path.c_str());
}

}  // namespace

namespace {

// The piece plays from the bytes checked at the load: the file may change or go afterwards,
// and a piece whose bytes fail the checks never reaches the mixer.
TEST_F(MusicPlayerTest, APiecePlaysFromTheBytesCheckedAtItsLoad) {
  const std::string path = ruvtest::TempWavPath("ruv-music-changing");
  ASSERT_TRUE(ruvtest::WriteWav(path, 50));
  player.Load(path.c_str(), 1);
  ASSERT_NE(player.GetMusic(), nullptr);
  // After the load, the file's bytes are replaced by a valid WAV with an 8 Hz rate; the player
  // must keep playing what it checked.
  ruvtest::WavSpec eightHertz;
  eightHertz.rate = 8;
  {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    const std::string bytes = ruvtest::MakeWavBytes(eightHertz);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  player.Play(0, 0);
  EXPECT_TRUE(WaitForEnd());  // the 50 ms piece, not the 8 Hz one
  // Loading the rewritten file gives no piece, so the 8 Hz WAV fails the load checks and never
  // reaches the mixer.
  player.Load(path.c_str(), 1);
  EXPECT_EQ(player.GetMusic(), nullptr);
  std::remove(path.c_str());
}

}  // namespace
