// Sound files through every path a script has to them, with the real executable: the sound
// fuzz target's seeds (crafted WAV and Ogg files that crashed, hung or leaked inside SDL, good
// files of every format read, files of formats the engine refuses) loaded and played as a
// "snd", as music of "engine" and of "gameapi", and through sound banks of "anima". A file the
// engine cannot take safely is treated as one that cannot be read: silent sound, no music,
// and the game goes on to its end.
#include <gtest/gtest.h>

#include <string>

#include "support/GameFolder.h"
#include "support/SoundFileGame.h"

namespace {

TEST(SoundFiles, EverySeedPlaysOrStaysSilentAndTheGameEnds) {
  const std::vector<ruvtest::SoundFileCase> cases = ruvtest::SoundSeeds();
  ASSERT_GE(cases.size(), 20u);
  ruvtest::GameFolder folder;
  const std::string expected = ruvtest::SetUpSoundFileGame(folder, cases);
  const ruvtest::RunResult r = folder.Run(120);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Three ints per file, in the order of the names: the first difference names the file.
  for (size_t i = 0, at = 0; i < cases.size(); ++i) {
    const size_t length = 3 * std::string("\nint n: 0\n").size();
    EXPECT_EQ(r.out.substr(at, length), expected.substr(at, length)) << cases[i].name;
    at += length;
  }
  EXPECT_EQ(r.out, expected);
}

}  // namespace
