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
//  - AIFF ("FORM" ... "AIFF"): 8- and 16-bit PCM, as effects and as music; for effects also
//    Amiga 8SVX ("FORM" ... "8SVX", 8-bit mono), which the music reader does not take;
//  - VOC ("Creative Voice File"): effects only (the mixer reads no VOC music);
//  - FLAC ("fLaC"): 16-bit stereo with its length given, the only layout both of the mixer's
//    FLAC readers play; as music, only frames the music reader does not copy onto themselves
//    (it would a first frame of more than 4096 samples);
//  - MP3 (MPEG audio layers I to III, ID3v2 tags before it or not, handed to the mixer without
//    them): music only;
//  - MIDI ("MThd"): music only, played with the system's General MIDI sound font;
//  - as music only, the tracker modules MOD, S3M, XM and IT (see TrackerModuleCheck.h): the
//    mixer reads them as music and never as a sound effect.
// Everything else (AIFF-C, FLAC in an Ogg stream, ...) is refused: the mixer cannot read it,
// or the engine cannot check it.
// What the mixer's readers trust, and the check therefore holds to: every chunk, block,
// frame, track and event lies inside the file, as the reader walks it; a rate the converter
// takes and a channel count it handles; a decoded effect of bounded size; FLAC frames that
// all agree with the stream's own header; MP3 frames that all share one layout; MIDI events
// whose lengths stay within their track.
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
enum class SoundFormat {
  Refused,
  Wav,
  OggVorbis,
  TrackerModule,
  // AIFF, VOC, FLAC, MP3 and MIDI:
  Aiff,
  Voc,
  Flac,
  Mp3,
  Midi,
};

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
// A MIDI file holds at most this many events: the synthesizer keeps each one in memory (a
// few dozen bytes apiece), and a long piece has a few hundred thousand.
constexpr uint32_t kMaxMidiEvents = uint32_t{1} << 20;
// The mixer's output rate (opened by the graphics layer).
constexpr uint32_t kMixerRate = 44100;

// The format of the bytes when the mixer may read them for that use, else Refused.
SoundFormat Check(const unsigned char* bytes, size_t size, SoundUse use);

// Where the mixer is to read checked bytes of that format from: past an MP3 file's ID3v2 tags
// (libmad takes no tags and would look for frames inside them), else 0.
size_t AudioStart(const unsigned char* bytes, size_t size, SoundFormat format);

// Reads the regular file at path whole (at most kMaxFileBytes) into bytes and checks it;
// Refused (bytes emptied) when it cannot be read, is larger, or fails the checks.
SoundFormat ReadChecked(const char* path, SoundUse use, std::vector<unsigned char>& bytes);

}  // namespace soundfile
