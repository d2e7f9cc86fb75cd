// The script class "snd" in-process with the mixer open on the dummy audio driver: its methods
// called by name, the volumes it stores and applies, what "loaded" tells, and the ends it
// reports. (Its script events run end to end in tests/e2e.)
#include "scriptlib/asmClassDzwieki.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include <cstdio>
#include <initializer_list>
#include <string>

#include "BuiltinObjectKit.h"
#include "MethodTableKit.h"
#include "engine/GraphAPI.h"
#include "engine/SceneManager.h"
#include "support/DrawingKit.h"
#include "support/MixerKit.h"
#include "support/WavFile.h"

namespace {

// The video mode and the mixer are opened, and the WAV file is written, once for the whole suite;
// the file is removed after the last test, while each test gets a new sound "s".
class SoundTest : public SceneObjectTest {
 protected:
  static void SetUpTestSuite() {
    ruvtest::StartVideo(320, 240);
    ASSERT_TRUE(ruvtest::OpenMixer());
    ASSERT_TRUE(ruvtest::WriteWav(LongWav(), 5000));
  }
  static void TearDownTestSuite() { std::remove(LongWav().c_str()); }
  static std::string LongWav() { return ruvtest::TempWavPath("ruv-snd-long"); }

  void SetUp() override {
    SceneObjectTest::SetUp();
    sound = Adopt("s", new asmClassDzwieki(asmClassDzwieki::ClassDescriptor, "s"));
  }

  // Pushes integer arguments in order and then calls the method by name.
  void Call(const char* method, std::initializer_list<int> args = {}) {
    for (int arg : args) PushArg(arg);
    sound->CallMethod(method);
  }
  void Load(const std::string& path) {
    PushArg(path.c_str());
    sound->CallMethod("load");
  }
  // For methods that push one integer result, which is popped off the stack here.
  int Query(const char* method) {
    Call(method);
    return PopInt();
  }

  asmClassDzwieki* sound = nullptr;
};

TEST_F(SoundTest, NewSoundIsListedWithFullVolumeAndPreload) {
  ASSERT_EQ(scene->GetSoundCount(), 1);
  EXPECT_EQ(scene->GetSoundAt(0), sound);
  EXPECT_EQ(Query("getvol"), 100);
  EXPECT_EQ(sound->GetPreload(), 1);
  EXPECT_EQ(Query("loaded"), 0);
  Forget("s");
  EXPECT_EQ(scene->GetSoundCount(), 0);
}

TEST_F(SoundTest, EveryMethodNameSelectsItsIndex) {
  const std::map<std::string, int> expected = {
      {"load", 0},   {"play", 1},   {"stop", 2},     {"isplaying", 3},        {"pause", 4},
      {"resume", 5}, {"loop", 6},   {"playif", 7},   {"setvol", 8},           {"setstartstopflag", 9},
      {"playloop", 10}, {"getvol", 11}, {"loaded", 12}, {"changevol", 13},
  };
  EXPECT_EQ(ruvtest::MethodTable(asmClassDzwieki::ClassDescriptor), expected);
}

TEST_F(SoundTest, SetvolIsStoredButChangevolOnlyReachesTheChunk) {
  Load(LongWav());
  ASSERT_NE(sound->GetChunk(), nullptr);
  Call("setvol", {50});
  EXPECT_EQ(Query("getvol"), 50);
  // A volume of -1 only reads the chunk's volume; 50 of 100 becomes 64 on the mixer's 0 to 128
  // scale, and 25 becomes 32.
  EXPECT_EQ(Mix_VolumeChunk(sound->GetChunk(), -1), 64);
  Call("changevol", {25});
  EXPECT_EQ(Query("getvol"), 50);  // the volume stored before
  EXPECT_EQ(Mix_VolumeChunk(sound->GetChunk(), -1), 32);
}

// With preload 0 the file is not loaded into a chunk, yet "loaded" is 1 when the file exists.
// After each case the flag is set back to 1 and the chunk is freed, so the next case starts
// without a chunk.
TEST_F(SoundTest, LoadedTellsAChunkOrAFileWaitingToBeLoaded) {
  std::string missing = ruvtest::TempWavPath("ruv-snd-missing");
  struct Case {
    int preload;
    std::string path;
    int loaded;
  } cases[] = {
      {1, LongWav(), 1}, {1, missing, 0}, {0, LongWav(), 1}, {0, missing, 0},
  };
  for (const Case& c : cases) {
    Call("setstartstopflag", {c.preload, 0});
    Load(c.path);
    EXPECT_EQ(Query("loaded"), c.loaded) << c.preload << " " << c.path;
    EXPECT_EQ(sound->GetChunk() != nullptr, c.preload == 1 && c.loaded == 1);
    Call("setstartstopflag", {1, 0});
    sound->FreeChunk();
  }
}

TEST_F(SoundTest, PlayStopAndTheEndsTheyReport) {
  Load(LongWav());
  Call("play");
  EXPECT_EQ(Query("isplaying"), 1);
  int channel = sound->GetChannel();
  Call("playif");  // already playing: not restarted
  EXPECT_EQ(sound->GetChannel(), channel);
  // Stop with 0 records no end, while stop with 1 sets the finished flag.
  Call("stop", {0});
  EXPECT_EQ(Query("isplaying"), 0);
  EXPECT_EQ(sound->GetFinished(), 0);  // no end to report
  Call("playloop");
  EXPECT_EQ(sound->GetLoopCount(), -1);
  Call("pause");
  EXPECT_EQ(sound->IsPaused(), 1);
  Call("resume");
  EXPECT_EQ(sound->IsPaused(), 0);
  Call("stop", {1});
  EXPECT_EQ(Query("isplaying"), 0);
  EXPECT_EQ(sound->GetFinished(), 1);  // reported at the next delivery
  // No method in the sequence left a value on the stack.
  EXPECT_EQ(Depth(), 0);
}

TEST_F(SoundTest, UnknownIndexIsFatal) {
  // Index 14 is one past the last method, 13; the call ends the process, so it runs in a child.
  ruvtest::ChildResult r = ruvtest::RunInChild([&] { sound->CallBuiltIn(14); });
  EXPECT_EQ(r.out, "sound unknown built in method 14\n");
  EXPECT_EQ(r.exitCode, 1);
}

}  // namespace
