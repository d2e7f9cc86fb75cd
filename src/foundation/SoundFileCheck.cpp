#include "foundation/SoundFileCheck.h"

#include <cstdio>
#include <cstring>

#include "foundation/TextHelpers.h"
#include "foundation/TrackerModuleCheck.h"

namespace soundfile {
namespace {

uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t Le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

uint64_t Le64(const unsigned char* p) { return Le32(p) | (static_cast<uint64_t>(Le32(p + 4)) << 32); }

bool IsTag(const unsigned char* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

bool RateFits(uint64_t rate) { return rate >= kMinRate && rate <= kMaxRate; }

bool ChannelsFit(unsigned channels) { return channels == 1 || channels == 2 || channels == 4 || channels == 6; }

// The growth of a sound raised to the mixer's rate, as a power of two at least as large as
// the steps SDL's converter takes (each doubling, and the final step up, doubles its buffer).
uint64_t RateGrowth(uint64_t rate) {
  uint64_t growth = 1;
  while (rate * growth < kMixerRate) growth *= 2;
  return growth;
}

// Whether an effect of that many frames, decoded whole and converted to 16-bit stereo at the
// mixer's rate (with room to spare for the converter's own rounding up), stays in bounds.
bool ConvertedEffectFits(uint64_t frames, unsigned channels, uint64_t rate) {
  const uint64_t bytesPerFrame = 2 * (channels > 2 ? channels : 2);
  const uint64_t growth = RateGrowth(rate) * 2;
  // Each factor is small (frames below 2^32, the rest below 2^8): no overflow in 64 bits.
  return frames * bytesPerFrame * growth <= kMaxConvertedEffectBytes;
}

// ---- WAV ----

// One chunk of a RIFF file: its tag, where its bytes start, and how many.
struct Chunk {
  const unsigned char* tag;
  size_t body;
  uint32_t length;
};

// The chunk at pos, whose bytes must lie inside the file; pos moves past it. SDL reads the
// chunks one after the other without padding them to even lengths, and so does this.
bool NextChunk(const unsigned char* bytes, size_t size, size_t& pos, Chunk& chunk) {
  if (size - pos < 8) return false;
  chunk.tag = bytes + pos;
  chunk.length = Le32(bytes + pos + 4);
  if (chunk.length > size - pos - 8) return false;
  chunk.body = pos + 8;
  pos = chunk.body + chunk.length;
  return true;
}

const uint16_t kPcm = 0x0001, kMsAdpcm = 0x0002, kImaAdpcm = 0x0011;

// The format chunk's fields that the readers use.
struct WavFormat {
  uint16_t encoding, channels, blockAlign, bitsPerSample;
  uint32_t rate;
  uint32_t samplesPerBlock;  // ADPCM only
};

// IMA ADPCM as SDL decodes it: a block starts with a 4-byte header per channel (first sample,
// step index, reserved), then 4 bytes per channel for each 8 samples; the decoder writes
// whole groups of 8, so only block sizes made of whole groups are safe. It steps from block to
// block by the bytes it decoded, so these must make up the block exactly (as every encoder
// writes them), or it reads the next block's header from inside a block.
bool ImaLayoutFits(const unsigned char* format, uint32_t formatLength, WavFormat& wav) {
  if (formatLength < 20 || wav.bitsPerSample != 4 || wav.channels < 1 || wav.channels > 2) return false;
  wav.samplesPerBlock = Le16(format + 18);
  const uint32_t spb = wav.samplesPerBlock;
  if (spb < 1 || (spb - 1) % 8 != 0) return false;
  return wav.blockAlign == wav.channels * (4 + (spb - 1) / 2);
}

// Microsoft ADPCM as SDL decodes it: the format chunk carries the samples per block and the
// standard seven coefficient pairs; a block starts with 7 header bytes per channel, then one
// byte per two samples, decoded in pairs, and these make up the block exactly (as for IMA).
bool MsLayoutFits(const unsigned char* format, uint32_t formatLength, WavFormat& wav) {
  if (formatLength < 50 || wav.bitsPerSample != 4 || wav.channels < 1 || wav.channels > 2) return false;
  wav.samplesPerBlock = Le16(format + 18);
  const uint32_t spb = wav.samplesPerBlock;
  if (Le16(format + 20) != 7 || spb < 2 || (spb - 2) * wav.channels % 2 != 0) return false;
  return wav.blockAlign == 7 * wav.channels + (spb - 2) * wav.channels / 2;
}

// Every block's header holds values that index the decoders' tables: IMA's step index
// (0..88) and Microsoft's predictor (0..6).
bool AdpcmBlocksFit(const unsigned char* data, uint32_t length, const WavFormat& wav) {
  for (uint32_t start = 0; length - start >= wav.blockAlign; start += wav.blockAlign) {
    const unsigned char* block = data + start;
    for (unsigned c = 0; c < wav.channels; ++c) {
      if (wav.encoding == kImaAdpcm && block[4 * c + 2] > 88) return false;
      if (wav.encoding == kMsAdpcm && block[c] > 6) return false;
    }
  }
  return true;
}

// The chunks in the order both of SDL's WAV readers take them: "fact" and "LIST" chunks may
// come before the format chunk, anything may come between it and the data chunk, and every
// chunk read lies inside the file.
SoundFormat CheckWav(const unsigned char* bytes, size_t size, SoundUse use) {
  if (size < 12 || !IsTag(bytes, "RIFF") || !IsTag(bytes + 8, "WAVE")) return SoundFormat::Refused;
  size_t pos = 12;
  Chunk chunk;
  do {
    if (!NextChunk(bytes, size, pos, chunk)) return SoundFormat::Refused;
  } while (IsTag(chunk.tag, "fact") || IsTag(chunk.tag, "LIST"));
  if (!IsTag(chunk.tag, "fmt ") || chunk.length < 16) return SoundFormat::Refused;
  const unsigned char* format = bytes + chunk.body;
  const uint32_t formatLength = chunk.length;
  WavFormat wav{Le16(format), Le16(format + 2), Le16(format + 12), Le16(format + 14), Le32(format + 4), 0};
  if (!RateFits(wav.rate)) return SoundFormat::Refused;
  switch (wav.encoding) {
    case kPcm:
      if ((wav.bitsPerSample != 8 && wav.bitsPerSample != 16) || !ChannelsFit(wav.channels))
        return SoundFormat::Refused;
      break;
    case kImaAdpcm:
      // The music reader plays PCM only.
      if (use != SoundUse::Effect || !ImaLayoutFits(format, formatLength, wav)) return SoundFormat::Refused;
      break;
    case kMsAdpcm:
      if (use != SoundUse::Effect || !MsLayoutFits(format, formatLength, wav)) return SoundFormat::Refused;
      break;
    default:
      return SoundFormat::Refused;
  }
  do {
    if (!NextChunk(bytes, size, pos, chunk)) return SoundFormat::Refused;
  } while (!IsTag(chunk.tag, "data"));
  if (use == SoundUse::Music) return SoundFormat::Wav;  // streamed: nothing is decoded whole

  const unsigned char* data = bytes + chunk.body;
  uint64_t frames;
  if (wav.encoding == kPcm) {
    frames = chunk.length / (wav.channels * (wav.bitsPerSample / 8u));
  } else {
    if (!AdpcmBlocksFit(data, chunk.length, wav)) return SoundFormat::Refused;
    frames = static_cast<uint64_t>(chunk.length / wav.blockAlign) * wav.samplesPerBlock;
  }
  return ConvertedEffectFits(frames, wav.channels, wav.rate) ? SoundFormat::Wav : SoundFormat::Refused;
}

// ---- Ogg Vorbis ----

// A Vorbis stream starts with its identification packet, alone at the start of the body of
// its stream's first page: type 1, "vorbis", version, channels, rate, ... (30 bytes).
const unsigned char kVorbisId[] = {0x01, 'v', 'o', 'r', 'b', 'i', 's'};
const size_t kVorbisIdLength = 30;
const size_t kOggPageHeader = 27;

// Every page in the file is found the way the Ogg reader resynchronises (at any byte where
// "OggS" stands, whatever lies around it); every Vorbis identification packet found there must
// name a layout the mixer converts, since each link of a chained file may name its own. The
// file must start with such a page. For an effect, SDL_mixer sizes its buffer from the
// streams' last sample positions: every page's position must keep it in bounds.
SoundFormat CheckOggVorbis(const unsigned char* bytes, size_t size, SoundUse use) {
  if (size < kOggPageHeader || !IsTag(bytes, "OggS")) return SoundFormat::Refused;
  bool startsWithVorbis = false;
  uint64_t streams = 0, largestPosition = 0, lowestRate = kMaxRate;
  unsigned mostChannels = 1;
  for (size_t pos = 0; size - pos >= kOggPageHeader; ++pos) {
    const void* next = std::memchr(bytes + pos, 'O', size - pos - kOggPageHeader + 1);
    if (next == nullptr) break;
    pos = static_cast<size_t>(static_cast<const unsigned char*>(next) - bytes);
    const unsigned char* page = bytes + pos;
    if (!IsTag(page, "OggS")) continue;
    const size_t segments = page[26];
    if (size - pos - kOggPageHeader < segments) continue;
    const size_t body = pos + kOggPageHeader + segments;
    size_t bodyLength = 0;
    for (size_t s = 0; s < segments; ++s) bodyLength += page[kOggPageHeader + s];
    const uint64_t position = Le64(page + 6);
    if (position != ~uint64_t{0} && position > largestPosition) largestPosition = position;
    if (size - body < sizeof kVorbisId || std::memcmp(bytes + body, kVorbisId, sizeof kVorbisId) != 0) continue;
    if (bodyLength < kVorbisIdLength || size - body < kVorbisIdLength) return SoundFormat::Refused;
    const unsigned channels = bytes[body + 11];
    const uint32_t rate = Le32(bytes + body + 12);
    if (!ChannelsFit(channels) || !RateFits(rate)) return SoundFormat::Refused;
    if (pos == 0) startsWithVorbis = true;
    ++streams;
    if (channels > mostChannels) mostChannels = channels;
    if (rate < lowestRate) lowestRate = rate;
  }
  if (!startsWithVorbis) return SoundFormat::Refused;
  if (use == SoundUse::Music) return SoundFormat::OggVorbis;
  // A link's length is its last position less its first; the first may lie up to a page of
  // packets (255 x 4096 samples) before zero. Positions past 2^32 are refused outright.
  if (largestPosition >= (uint64_t{1} << 32) || streams > 64) return SoundFormat::Refused;
  const uint64_t frames = streams * (largestPosition + (uint64_t{1} << 20));
  return ConvertedEffectFits(frames, mostChannels, lowestRate) ? SoundFormat::OggVorbis : SoundFormat::Refused;
}

}  // namespace

SoundFormat Check(const unsigned char* bytes, size_t size, SoundUse use) {
  if (bytes == nullptr || size > kMaxFileBytes) return SoundFormat::Refused;
  if (size >= 4 && IsTag(bytes, "RIFF")) return CheckWav(bytes, size, use);
  if (size >= 4 && IsTag(bytes, "OggS")) return CheckOggVorbis(bytes, size, use);
  if (use == SoundUse::Music && trackermodule::Check(bytes, size) != TrackerFormat::None)
    return SoundFormat::TrackerModule;
  return SoundFormat::Refused;
}

SoundFormat ReadChecked(const char* path, SoundUse use, std::vector<unsigned char>& bytes) {
  std::FILE* file = OpenFileToRead(path);
  const bool read = ReadRestOfFile(file, kMaxFileBytes, bytes);
  if (file != nullptr) std::fclose(file);
  const SoundFormat format = read ? Check(bytes.data(), bytes.size(), use) : SoundFormat::Refused;
  if (format == SoundFormat::Refused) std::vector<unsigned char>().swap(bytes);
  return format;
}

}  // namespace soundfile
