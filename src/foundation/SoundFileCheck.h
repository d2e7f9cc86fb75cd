// The edge between sound files and the mixer: every sound effect and every piece of music is
// read here once, bounded in size, and its bytes are checked against what SDL and SDL_mixer
// trust before they see them (their readers crash, loop or allocate without limit on a crafted
// header: a rate the converter cannot reach 44100 Hz from, no channels, an ADPCM block of
// zero bytes, a chunk longer than the file). The mixer is then handed these very bytes, from
// memory, so the file cannot change between the check and the read.
//
// Formats read, recognised by their bytes (never by the file name):
//  - WAV ("RIFF" ... "WAVE"): 8- and 16-bit PCM; for sound effects also IMA ADPCM and
//    Microsoft ADPCM (the music reader plays PCM only);
//  - Ogg Vorbis ("OggS" with a Vorbis stream);
//  - as music only, the tracker modules MOD, S3M, XM and IT (see TrackerModuleCheck.h): the
//    mixer reads them as music and never as a sound effect.
// Everything else (AIFF, VOC, FLAC, MP3, MIDI, ...) is refused: the engine cannot check it,
// and the mixer's readers of those formats trust their headers.
//
// No SDL here: a pure reading of bytes, so the checks are tested (and fuzzed) on their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// What the bytes are read for: a sound effect is decoded whole into memory at the load
// (SDL_LoadWAV_RW, SDL_mixer's Ogg loader), music is streamed by SDL_mixer's music readers.
enum class SoundUse { Effect, Music };

// The format of bytes that passed the checks; Refused for every other.
enum class SoundFormat { Refused, Wav, OggVorbis, TrackerModule };

namespace soundfile {

// Limits, chosen to hold any sound a game ships while keeping every size the mixer computes
// far inside its 32-bit arithmetic:
//  - a file is read whole only up to 256 MiB (25 minutes of CD-quality WAV);
//  - sample rates from 2000 Hz to 384000 Hz: SDL 1.2's converter reaches the mixer's 44100 Hz
//    by halving or doubling the rate once per step, each step one of ten filter slots on the
//    stack; 2000 Hz takes 4 doublings and 384000 Hz 3 halvings, which with the sample format
//    (2), channel (1) and final rate (1) filters stays within the slots (rates of 1 or 8 Hz
//    overflow them, 0 Hz loops for ever);
//  - 1, 2, 4 or 6 channels, the layouts SDL 1.2's converter turns into stereo (0 loops for
//    ever); 1 or 2 for ADPCM, whose decoders keep state for two channels;
//  - an effect decoded and converted to 16-bit stereo at 44100 Hz takes at most 1 GiB, so
//    the mixer's int-sized conversion buffer (length x growth factor) cannot overflow.
constexpr size_t kMaxFileBytes = size_t{256} << 20;
constexpr uint32_t kMinRate = 2000;
constexpr uint32_t kMaxRate = 384000;
constexpr uint64_t kMaxConvertedEffectBytes = uint64_t{1} << 30;
// The mixer's output rate (opened by the graphics layer).
constexpr uint32_t kMixerRate = 44100;

// The format of the bytes when the mixer may read them for that use, else Refused.
SoundFormat Check(const unsigned char* bytes, size_t size, SoundUse use);

// Reads the regular file at path whole (at most kMaxFileBytes) into bytes and checks it;
// Refused (bytes emptied) when it cannot be read, is larger, or fails the checks.
SoundFormat ReadChecked(const char* path, SoundUse use, std::vector<unsigned char>& bytes);

}  // namespace soundfile
