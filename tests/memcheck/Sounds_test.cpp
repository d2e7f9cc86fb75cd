// Sound files under valgrind's memcheck, which sees inside SDL and SDL_mixer where the
// sanitizers cannot: the sound fuzz target's seeds (crafted WAV and Ogg files that made SDL
// write out of bounds, divide by zero or free twice, good WAV and Ogg files of every encoding
// the engine reads, files of formats it refuses) through "snd", the music of "engine" and
// "gameapi" and the sound banks of "anima", in one game. RUV_EXE is the engine under memcheck
// (tests/memcheck/CMakeLists.txt): any error it sees ends the run with 99.
#include <gtest/gtest.h>

#include "support/SoundFileGame.h"

namespace {

TEST(MemcheckSounds, EverySeedThroughEveryPathWithoutAnError) { ruvtest::ExpectEverySoundSeedPlaysOrStaysSilent(600); }

}  // namespace
