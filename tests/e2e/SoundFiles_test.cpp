// Sound files through every path a script has to them, with the real executable: the sound
// fuzz target's seeds (crafted WAV and Ogg files that crashed, hung or leaked inside SDL, good
// files of every format read, files of formats the engine refuses) loaded and played as a
// "snd", as music of "engine" and of "gameapi", and through sound banks of "anima". A file the
// engine cannot take safely is treated as one that cannot be read: silent sound, no music,
// and the game goes on to its end.
#include <gtest/gtest.h>

#include "support/SoundFileGame.h"

namespace {

TEST(SoundFiles, EverySeedPlaysOrStaysSilentAndTheGameEnds) { ruvtest::ExpectEverySoundSeedPlaysOrStaysSilent(120); }

}  // namespace
