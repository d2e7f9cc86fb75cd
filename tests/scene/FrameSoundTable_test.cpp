// Per-frame sound tables: reading sound-bank documents (numbering, checks of every index),
// the table's size, and cues that play sounds and banks when the animation sets their frames.
#include "scene/FrameSoundTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/SceneManager.h"
#include "foundation/TempFolderTest.h"
#include "scene/Animacja.h"
#include "scene/xqSndBank.h"
#include "support/DrawingKit.h"
#include "support/MixerKit.h"
#include "support/WavFile.h"

namespace {

int CountStart(void* data, void*) {
  ++*static_cast<int*>(data);
  return 0;
}

class SoundTableTest : public TempFolderTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(ruvtest::OpenMixer()); }

  void SetUp() override {
    TempFolderTest::SetUp();
    ruvtest::StartVideo(320, 240);
    scene = std::make_unique<SceneManager>();
    SceneManager::Current = scene.get();
    ASSERT_TRUE(ruvtest::WriteWav(Path("long.wav"), 5000));
    // Two actions of three and two frames.
    for (int frames : {3, 2}) {
      AkcjaAnimacji* action = animation.AddAction("a");
      for (int i = 0; i < frames; i++) action->AddFrame(&blank, -1, "f", 0, 0);
    }
  }
  void TearDown() override {
    animation.Clear();
    SceneManager::Current = nullptr;
    scene.reset();
    TempFolderTest::TearDown();
  }

  // A document of seven sounds (all the long WAV) with the given "set" and "anima" sections.
  std::string Document(const std::string& sets, const std::string& cues) {
    std::string wav = "<wav>\n";
    for (int i = 0; i < 7; i++) wav += "<s> " + std::to_string(90 + i) + " " + Path("long.wav") + " </s>\n";
    return Write("bank.db", "<doc>\n" + wav + "</wav>\n<set>\n" + sets + "</set>\n<anima>\n" + cues + "</anima>\n</doc>\n");
  }
  // Counts the starts of every sound of the animation's table.
  void WatchSounds() {
    FrameSoundTable* table = animation.GetSoundTable();
    for (int i = 0; i < table->GetSoundCount(); i++) {
      table->GetSound(i)->SetUserData(&starts[i]);
      table->GetSound(i)->SetOnStart(&CountStart);
    }
  }

  std::unique_ptr<SceneManager> scene;
  Image blank;
  Animacja animation;
  int starts[7] = {};
};

TEST_F(SoundTableTest, DocumentEntriesAreNumberedByOrderAndEveryIndexIsChecked) {
  const std::string path = Write("doc.db",
                                 "<root><wav><a> 7 one.wav </a><b> 3 two.wav </b><c>junk</c></wav>"
                                 "<set><x> 0 ra <m> 1 </m><m> 9 </m><m> -1 </m><m> 2 </m></x><y> 1 </y></set>"
                                 "<anima><c> 0 2 c 1 </c><c> 1 0 sx 1s </c><c> 0 0 c 2s </c><c> 0 1 c 3 </c>"
                                 "<c> -1 0 c 0 </c><c> 0 0 </c><c> 1 1 s -2 </c></anima></root>");
  SoundBankDocument document;
  ASSERT_EQ(LoadSoundBankDocument(path.c_str(), document), 1);
  EXPECT_EQ(document.files, (std::vector<std::string>{"one.wav", "two.wav", ""}));
  EXPECT_EQ(document.sounds, (std::vector<int>{0, 1, 2}));
  ASSERT_EQ(document.banks.size(), 2u);
  EXPECT_EQ(document.banks[0].flags, "ra");
  EXPECT_EQ(document.banks[0].members, (std::vector<int>{1, 2}));
  EXPECT_EQ(document.banks[1].flags, "");
  EXPECT_TRUE(document.banks[1].members.empty());
  ASSERT_EQ(document.cues.size(), 2u);  // bank 2, sound 3, action -1, a short entry and id -2 are dropped
  EXPECT_EQ(document.cues[0].frame, 2);
  EXPECT_EQ(document.cues[0].restart, 1);
  EXPECT_EQ(document.cues[0].isBank, 0);
  EXPECT_EQ(document.cues[1].isBank, 1);
  EXPECT_EQ(document.cues[1].stop, 1);
  EXPECT_EQ(document.cues[1].restart, 0);

  EXPECT_EQ(LoadSoundBankDocument(Path("missing.db").c_str(), document), 0);
  const std::string noWav = Write("nowav.db", "<root><set><x> 0 r </x></set></root>");
  EXPECT_EQ(LoadSoundBankDocument(noWav.c_str(), document), 0);
  testing::internal::CaptureStdout();
  animation.LoadSoundBank(noWav.c_str());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n no wavs to load ");
  EXPECT_EQ(animation.GetSoundTable(), nullptr);
  EXPECT_EQ(scene->GetSoundCount(), 0);
}

// The sections side by side at the top, with no node around them, are all read; a bank not
// read whole says which file it is and why, and keeps what was read.
TEST_F(SoundTableTest, SectionsSideBySideAreReadAndABankNotReadWholeSaysSo) {
  const std::string sections = "<wav> <s> 0 a.wav </s> <s> 0 b.wav </s> </wav>\r\n<set> <b> 0 r <m> 1 </m> </b> </set>\n"
                               "<anima> <c> 0 1 c 0s </c> </anima>\n";
  const std::string side = Write("side.db", sections);
  const std::string cut = Write("cut.db", sections + "<anima> <c> 0 0 c 1 </c>");
  for (const std::string& path : {side, cut}) {
    SCOPED_TRACE(path);
    testing::internal::CaptureStdout();
    SoundBankDocument document;
    ASSERT_EQ(LoadSoundBankDocument(path.c_str(), document), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              path == side ? "" : "\nsound bank " + cut + " is incomplete: the file ends early\n");
    EXPECT_EQ(document.sounds.size(), 2u);
    ASSERT_EQ(document.banks.size(), 1u);
    EXPECT_EQ(document.banks[0].members, (std::vector<int>{1}));
    ASSERT_EQ(document.cues.size(), 1u);
    EXPECT_TRUE(document.cues[0].isBank);
  }
}

// Entries naming the same file share one loaded sound; each entry stays a sound of its own.
TEST_F(SoundTableTest, EachSoundFileIsReadOnceAndSharedByTheEntriesNamingIt) {
  ASSERT_TRUE(ruvtest::WriteWav(Path("short.wav"), 30));
  std::string wav;
  for (const char* name : {"long.wav", "short.wav", "long.wav", "short.wav", "long.wav"})
    wav += "<s> 0 " + Path(name) + " </s>\n";
  const std::string path = Write("shared.db", "<doc>\n<wav>\n" + wav + "</wav>\n</doc>\n");
  SoundBankDocument document;
  ASSERT_EQ(LoadSoundBankDocument(path.c_str(), document), 1);
  EXPECT_EQ(document.files, (std::vector<std::string>{Path("long.wav"), Path("short.wav")}));
  EXPECT_EQ(document.sounds, (std::vector<int>{0, 1, 0, 1, 0}));
  animation.LoadSoundBank(path.c_str());
  FrameSoundTable* table = animation.GetSoundTable();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->GetSoundCount(), 5);
  EXPECT_NE(table->GetSound(0)->GetChunk(), nullptr);
  EXPECT_NE(table->GetSound(0)->GetChunk(), table->GetSound(1)->GetChunk());
  EXPECT_EQ(table->GetSound(0)->GetChunk(), table->GetSound(2)->GetChunk());
  EXPECT_EQ(table->GetSound(0)->GetChunk(), table->GetSound(4)->GetChunk());
  EXPECT_EQ(table->GetSound(1)->GetChunk(), table->GetSound(3)->GetChunk());
  EXPECT_NE(table->GetSound(0), table->GetSound(2));
  EXPECT_EQ(scene->GetSoundCount(), 5);
  table->GetSound(0)->Play(0);
  table->GetSound(2)->Play(0);
  EXPECT_EQ(table->GetSound(0)->IsPlaying() + table->GetSound(2)->IsPlaying(), 2);
}

// A table loaded again holds the second document alone: the first one's sounds leave the scene
// and its cues are gone, while a sound that played dies without leaving its channel behind.
TEST_F(SoundTableTest, LoadingAgainReplacesWhatTheFirstLoadMade) {
  FrameSoundTable table;
  table.Init(&animation);
  ASSERT_EQ(table.Load(Document("<b> 0 r <m> 1 </m></b>", "<c> 0 1 c 0s </c><c> 1 1 c 6 </c>").c_str()), 1);
  table.GetSound(6)->Play(0);
  const int channel = table.GetSound(6)->GetChannel();
  ASSERT_EQ(Dzwieki::ChannelOwner(channel), table.GetSound(6));
  std::string wav = "<s> 0 " + Path("long.wav") + " </s>";
  ASSERT_EQ(table.Load(Write("two.db", "<doc><wav>" + wav + wav + "</wav><anima><c> 1 0 s 1 </c></anima></doc>").c_str()), 1);
  EXPECT_EQ(Dzwieki::ChannelOwner(channel), nullptr);
  EXPECT_EQ(table.GetSoundCount(), 2);
  EXPECT_EQ(table.GetBankCount(), 0);
  EXPECT_EQ(scene->GetSoundCount(), 2);
  EXPECT_EQ(table.GetCue(0, 1), nullptr);
  EXPECT_EQ(table.GetCue(1, 1), nullptr);
  ASSERT_NE(table.GetCue(1, 0), nullptr);
  EXPECT_EQ(table.GetCue(1, 0)->sound, table.GetSound(1));
  EXPECT_EQ(table.GetCue(1, 0)->stop, 1);
  table.Clear();
  EXPECT_EQ(scene->GetSoundCount(), 0);
}

TEST_F(SoundTableTest, TheTableKnowsItsSizeSoCuesOutsideItAreIgnored) {
  animation.LoadSoundBank(Document("", "<c> 0 2 c 0 </c><c> 1 2 c 1 </c><c> 2 0 c 2 </c><c> 1 1 c 3 </c>"
                                       "<c> 1 1 c 4 </c>").c_str());
  FrameSoundTable* table = animation.GetSoundTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(scene->GetSoundCount(), 7);
  EXPECT_EQ(table->GetActionCount(), 2);
  EXPECT_EQ(table->GetFrameCount(0), 3);
  EXPECT_NE(table->GetCue(0, 2), nullptr);
  EXPECT_EQ(table->GetCue(1, 2), nullptr);  // action 1 has two frames
  EXPECT_EQ(table->GetCue(1, 1)->sound, table->GetSound(4));  // the later entry wins
  WatchSounds();
  // Frames and actions the animation gains later are outside the table.
  animation.GetActionAt(1)->AddFrame(&blank, -1, "f", 0, 0);
  animation.AddAction("new")->AddFrame(&blank, -1, "f", 0, 0);
  animation.SetActionFrame(1, 2);
  animation.SetActionFrame(2, 0);
  table->PlayCue(-1, 0);
  table->PlayCue(0, 99);
  for (int count : starts) EXPECT_EQ(count, 0);

  animation.Clear();  // the table's sounds leave the scene with it
  EXPECT_EQ(scene->GetSoundCount(), 0);
}

TEST_F(SoundTableTest, ARestartCuePlaysItsSoundAgainEveryTimeAndAnIdleCueOnlyWhenItStopped) {
  animation.LoadSoundBank(Document("", "<c> 0 2 c 0 </c><c> 0 1 x 1 </c>").c_str());
  WatchSounds();
  for (int i = 0; i < 3; i++) animation.SetActionFrame(0, 2);  // also when already there
  EXPECT_EQ(starts[0], 3);
  for (int i = 0; i < 3; i++) animation.SetActionFrame(0, 1);
  EXPECT_EQ(starts[1], 1);
  animation.GetSoundTable()->GetSound(1)->Stop(0);
  animation.SetActionFrame(0, 1);
  EXPECT_EQ(starts[1], 2);
  EXPECT_EQ(animation.GetSoundTable()->GetLastCue(), animation.GetSoundTable()->GetCue(0, 1));
}

TEST_F(SoundTableTest, ABankCuePlaysItsMembersInTurn) {
  animation.LoadSoundBank(
      Document("<b> 0 x <m> 0 </m></b><b> 0 ra <m> 4 </m><m> 5 </m><m> 6 </m></b>", "<c> 0 1 c 1s </c><c> 1 0 s 1s </c>")
          .c_str());
  WatchSounds();
  FrameSoundTable* table = animation.GetSoundTable();
  xqSndBank* bank = table->GetBank(1);
  ASSERT_NE(bank, nullptr);
  EXPECT_EQ(bank->GetMode(), xqSndBank::MODE_IN_TURN);  // 'r' wins over 'a'
  const int order[] = {4, 5, 6, 4};
  for (int member : order) {
    animation.SetActionFrame(0, 1);
    EXPECT_EQ(bank->GetLastPlayed(), table->GetSound(member));
  }
  // Without the restart flag the next member waits until the one played last has stopped.
  animation.SetActionFrame(1, 0);
  EXPECT_EQ(bank->GetLastPlayed(), table->GetSound(4));
  bank->GetLastPlayed()->Stop(0);
  animation.SetActionFrame(1, 0);
  EXPECT_EQ(bank->GetLastPlayed(), table->GetSound(5));
  table->StopLastCue();  // the cue's stop flag: Dzwieki::Stop on the bank itself
  EXPECT_EQ(starts[4] + starts[5] + starts[6], 5);
}

TEST_F(SoundTableTest, CopiesShareTheTableAndItLivesAsLongAsOneOfThem) {
  animation.LoadSoundBank(Document("", "<c> 0 0 c 0 </c>").c_str());
  auto copy = std::make_unique<Animacja>(&animation);
  EXPECT_EQ(copy->GetSoundTable(), animation.GetSoundTable());
  animation.Clear();
  EXPECT_EQ(scene->GetSoundCount(), 7);
  ASSERT_NE(copy->GetSoundTable(), nullptr);
  copy->SetActionFrame(0, 1);
  copy->SetActionFrame(0, 0);
  EXPECT_EQ(copy->GetSoundTable()->GetLastCue(), copy->GetSoundTable()->GetCue(0, 0));
  copy.reset();
  EXPECT_EQ(scene->GetSoundCount(), 0);
}

}  // namespace
