// Sound files under valgrind's memcheck, which sees inside SDL and SDL_mixer where the
// sanitizers cannot: the sound fuzz target's seeds (crafted WAV, Ogg, AIFF, VOC, FLAC, MP3 and
// MIDI files that made SDL or SDL_mixer write out of bounds, divide by zero, hang or free
// twice, good files of every format and encoding the engine reads, files of formats it
// refuses) through "snd", the music of "engine" and "gameapi" and the sound banks of "anima",
// in one game. RUV_EXE is the engine under memcheck (tests/memcheck/CMakeLists.txt): any error
// it sees ends the run with 99.
#include <gtest/gtest.h>

#include "support/SoundFileGame.h"

namespace {

TEST(MemcheckSounds, EverySeedThroughEveryPathWithoutAnError) { ruvtest::ExpectEverySoundSeedPlaysOrStaysSilent(600); }

}  // namespace
