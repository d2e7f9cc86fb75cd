#include "foundation/SoundFileCheck.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "foundation/ByteOrder.h"
#include "foundation/TextHelpers.h"
#include "foundation/TrackerModuleCheck.h"

namespace soundfile {
namespace {

using byteorder::Be16;
using byteorder::Be32;
using byteorder::Le16;
using byteorder::Le32;
using byteorder::Le64;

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

// ---- AIFF, VOC, FLAC, MP3 and MIDI ----

// Mix_LoadWAV_RW copies a decoded effect into its conversion buffer of the length rounded
// down by a mask of the frame size, times the converter's growth: a frame size that is no
// power of two (6 channels) makes that buffer shorter than what is copied unless the growth
// (16 bits from 8, stereo from mono, a higher rate) makes up for it. The WAV and VOC readers
// round the length the same way first; the AIFF reader does not.
bool MixerCopyFits(uint64_t length, unsigned bytesPerSample, unsigned channels, uint64_t rate) {
  const uint64_t frameBytes = uint64_t{bytesPerSample} * channels;
  uint64_t growth = 1;
  if (bytesPerSample == 1) growth *= 2;
  if (channels == 1) growth *= 2;
  if (rate / 100 < kMixerRate / 100) growth *= 2;
  return (length & ~(frameBytes - 1)) * growth >= length;
}

// The rate of an AIFF COMM chunk's 80-bit float as SDL_mixer reads it (0: none it can hold).
uint32_t AiffRate(const unsigned char* sane) {
  if ((sane[0] & 0x80) || sane[0] <= 0x3F || sane[0] > 0x40 || (sane[0] == 0x40 && sane[1] > 0x1C)) return 0;
  const uint32_t mantissa = (uint32_t{sane[2]} << 23) | (uint32_t{sane[3]} << 15) | (uint32_t{sane[4]} << 7) |
                            (uint32_t{sane[5]} >> 1);
  return mantissa >> (29 - sane[1]);
}

// An AIFF (or, for effects, 8SVX) file as both of SDL_mixer's readers walk it: chunk after
// chunk from byte 12 until both the format and the sound data were met, the effect reader
// skipping a pad byte after a chunk of odd length and the music reader not; the values of the
// last format chunk before the stop count. Every chunk walked lies inside the file, is not
// empty (the readers stop there) and holds what is read of it; the samples lie inside the
// sound data chunk.
SoundFormat CheckAiff(const unsigned char* bytes, size_t size, SoundUse use) {
  if (size < 12 || !IsTag(bytes, "FORM")) return SoundFormat::Refused;
  const bool amiga = IsTag(bytes + 8, "8SVX");
  if (!IsTag(bytes + 8, "AIFF") && !(amiga && use == SoundUse::Effect)) return SoundFormat::Refused;
  // The effect reader takes a form length that reads "AIFF" for a form type read already.
  if (Be32(bytes + 4) == 0x46464941) return SoundFormat::Refused;
  const char* formatTag = amiga ? "VHDR" : "COMM";
  const char* dataTag = amiga ? "BODY" : "SSND";
  unsigned channels = 0, bits = 0;
  uint64_t frames = 0, rate = 0, start = 0, dataEnd = 0;
  bool haveFormat = false, haveData = false;
  for (size_t pos = 12; !haveFormat || !haveData;) {
    if (size - pos < 8) return SoundFormat::Refused;
    const unsigned char* tag = bytes + pos;
    const uint32_t length = Be32(bytes + pos + 4);
    const size_t body = pos + 8;
    if (length == 0 || length > size - body) return SoundFormat::Refused;
    const unsigned char* b = bytes + body;
    if (IsTag(tag, formatTag)) {
      if (length < (amiga ? 14u : 18u)) return SoundFormat::Refused;
      if (amiga) {  // 8-bit mono; the sound data chunk's length gives the frames
        channels = 1;
        bits = 8;
        rate = Be16(b + 12);
      } else {
        channels = Be16(b);
        frames = Be32(b + 2);
        bits = Be16(b + 6);
        rate = AiffRate(b + 8);
      }
      haveFormat = true;
    } else if (IsTag(tag, dataTag)) {
      if (amiga) {
        frames = length;
        start = body;
      } else {
        if (length < 8) return SoundFormat::Refused;
        start = body + 8 + uint64_t{Be32(b)};
      }
      dataEnd = body + length;
      haveData = true;
    } else if (IsTag(tag, "COMM") || IsTag(tag, "SSND") || IsTag(tag, "VHDR") || IsTag(tag, "BODY")) {
      return SoundFormat::Refused;  // the other form's chunks: the effect reader takes them too
    }
    pos = body + length;
    if (use == SoundUse::Effect && (length & 1) && pos < size) ++pos;
  }
  if ((bits != 8 && bits != 16) || !ChannelsFit(channels) || !RateFits(rate) || frames == 0)
    return SoundFormat::Refused;
  const uint64_t length = frames * channels * (bits / 8);
  if (start > dataEnd || length > dataEnd - start) return SoundFormat::Refused;
  if (use == SoundUse::Music) return SoundFormat::Aiff;
  return ConvertedEffectFits(frames, channels, rate) && MixerCopyFits(length, bits / 8, channels, rate)
             ? SoundFormat::Aiff
             : SoundFormat::Refused;
}

// A Creative Voice file as SDL_mixer's reader takes it, step by step: the blocks from the
// offset in its header, each block's length and rate code, the sound blocks' bytes counted
// into the effect as the reader grows its buffer. The reader is refused whatever it would
// trip on: a rate code that divides by zero (a silence block against a 16-bit rate code, an
// extended block before any channel count) or gives a rate out of range, a block read past
// the end of the file, a block length below its own header, sound before the block that sets
// its sample size, and sound the reader writes without having counted it (a block after a
// terminator or after an empty block).
class VocWalk {
 public:
  VocWalk(const unsigned char* bytes, size_t size) : bytes_(bytes), size_(size) {}

  SoundFormat Check() {
    static const char kSignature[] = "Creative Voice File\x1a";
    if (size_ < 22 || std::memcmp(bytes_, kSignature, 20) != 0) return SoundFormat::Refused;
    pos_ = Le16(bytes_ + 20);
    if (pos_ > size_ || !NextBlock() || rateCode_ == kNoRate || sampleBytes_ == 0) return SoundFormat::Refused;
    if (channels_ == 0) channels_ = dataChannels_;
    uint64_t total = rest_;
    for (;;) {
      // One read of the reader: the rest of the block it holds, or of the next one when it
      // holds none (which its buffer has no room for).
      if (rest_ == 0) {
        if (!NextBlock()) return SoundFormat::Refused;
        if (rest_ != 0) return SoundFormat::Refused;
        break;
      }
      uint64_t done = rest_;
      if (!silent_) {
        if (rest_ > size_ - pos_) return SoundFormat::Refused;
        pos_ += rest_;
        if (sampleBytes_ == 2) done >>= 1;
      }
      rest_ = 0;
      if (done == 0) break;
      if (!NextBlock()) return SoundFormat::Refused;
      total += rest_;
      if (total > kMaxConvertedEffectBytes) return SoundFormat::Refused;
    }
    if ((channels_ != 1 && channels_ != 2) || !RateFits(rate_)) return SoundFormat::Refused;
    const uint64_t frameBytes = uint64_t{sampleBytes_} * channels_;
    return total >= frameBytes && ConvertedEffectFits(total / frameBytes, channels_, rate_) ? SoundFormat::Voc
                                                                                            : SoundFormat::Refused;
  }

 private:
  static constexpr uint32_t kNoRate = 0xFFFFFFFF;

  bool Has(uint64_t count) const { return count <= size_ - pos_; }

  // The rate the reader stores for the effect, which must be one the converter takes.
  bool SetRate(uint64_t rate) {
    rate_ = rate;
    return RateFits(rate);
  }

  // The reader's step to the next block holding sound or silence (rest_ its byte count, 0 at
  // the end); false where the reader fails or trips.
  bool NextBlock() {
    silent_ = false;
    while (rest_ == 0) {
      if (pos_ >= size_) return true;
      const unsigned char type = bytes_[pos_++];
      if (type == 0) return true;
      if (!Has(3)) {
        pos_ = size_;
        return true;
      }
      const uint32_t length = bytes_[pos_] | (bytes_[pos_ + 1] << 8) | (bytes_[pos_ + 2] << 16);
      pos_ += 3;
      const unsigned char* b = bytes_ + pos_;
      switch (type) {
        case 1:  // sound: rate code, packing
          if (!Has(2) || length < 2 || b[1] != 0) return false;
          if (!extended_) {
            if (b[0] == 0 || (rateCode_ != kNoRate && b[0] != rateCode_)) return false;
            rateCode_ = b[0];
            // Stored in 16 bits: codes above 240 give rates that do not fit.
            if (b[0] > 240 || !SetRate(static_cast<uint64_t>(1000000.0 / (256 - b[0])))) return false;
            dataChannels_ = 1;
          }
          pos_ += 2;
          extended_ = false;
          rest_ = length - 2;
          sampleBytes_ = 1;
          return true;
        case 9: {  // sound: rate, bits, channels, codec, reserved
          if (!Has(12) || length < 12) return false;
          const uint32_t rate = Le32(b);
          if (rate == 0 || (rateCode_ != kNoRate && rate != rateCode_) || !SetRate(rate)) return false;
          rateCode_ = rate;
          if (b[4] != 8 && b[4] != 16) return false;
          sampleBytes_ = b[4] / 8;
          dataChannels_ = b[5];
          pos_ += 12;
          rest_ = length - 12;
          return true;
        }
        case 2:  // more sound
          rest_ = length;
          return true;
        case 3: {  // silence: length, rate code
          if (!Has(3) || b[2] == 0) return false;
          uint32_t period = Le16(b);
          if (rateCode_ != kNoRate && b[2] != rateCode_) {
            const uint32_t divisor = 256 - rateCode_;
            if (divisor == 0) return false;
            period = static_cast<uint16_t>(static_cast<uint32_t>(period * (256 - b[2])) / divisor);
          } else {
            rateCode_ = b[2];
          }
          pos_ += 3;
          rest_ = period;
          silent_ = true;
          return true;
        }
        case 8: {  // extended: 16-bit rate code, packing, mode; the next sound block follows
          if (!Has(4)) return false;
          const uint32_t code = Le16(b);
          if (code == 0 || (rateCode_ != kNoRate && code != rateCode_) || b[2] != 0) return false;
          extended_ = true;
          rateCode_ = code;
          if (b[3] != 0) channels_ = 2;
          if (channels_ == 0 || !SetRate((256000000 / (65536 - code)) / channels_)) return false;
          pos_ += 4;
          break;
        }
        case 4:  // a marker: the reader skips its two bytes, then its length again
          if (!Has(uint64_t{length} + 2)) return false;
          pos_ += uint64_t{length} + 2;
          break;
        default:  // repeats, text and the rest: skipped
          if (!Has(length)) return false;
          pos_ += length;
          break;
      }
    }
    return true;
  }

  const unsigned char* bytes_;
  size_t size_;
  size_t pos_ = 0;
  uint64_t rest_ = 0;
  bool silent_ = false;
  bool extended_ = false;
  uint32_t rateCode_ = kNoRate;
  uint64_t rate_ = 0;
  unsigned sampleBytes_ = 0;  // 0 until a sound block sets it
  unsigned dataChannels_ = 0;
  unsigned channels_ = 0;
};

SoundFormat CheckVoc(const unsigned char* bytes, size_t size, SoundUse use) {
  if (use != SoundUse::Effect) return SoundFormat::Refused;
  return VocWalk(bytes, size).Check();
}

// FLAC's checksums: CRC-8 (polynomial 0x07) over a frame header, CRC-16 (0x8005) over a frame.
uint8_t Crc8(const unsigned char* p, size_t n) {
  uint8_t crc = 0;
  while (n--) {
    crc ^= *p++;
    for (int i = 0; i < 8; ++i) crc = static_cast<uint8_t>(crc & 0x80 ? (crc << 1) ^ 0x07 : crc << 1);
  }
  return crc;
}

uint16_t Crc16Step(uint16_t crc, unsigned char byte) {
  static const auto table = [] {
    std::array<uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
      uint16_t c = static_cast<uint16_t>(i << 8);
      for (int b = 0; b < 8; ++b) c = static_cast<uint16_t>(c & 0x8000 ? (c << 1) ^ 0x8005 : c << 1);
      t[i] = c;
    }
    return t;
  }();
  return static_cast<uint16_t>((crc << 8) ^ table[(crc >> 8) ^ byte]);
}

struct FlacInfo {
  uint32_t maxBlock, rate, channels, bits;
  uint64_t totalSamples;
};

struct FlacFrame {
  bool variable;     // numbered by sample rather than by frame
  uint64_t number;   // frame or first sample number
  uint32_t samples;  // block size
  size_t headerEnd;
};

// The frame header at pos, when its sync, codes and CRC-8 are valid and it agrees with the
// stream's header: block size within its largest, the same rate, channels and sample size.
bool FlacFrameAt(const unsigned char* bytes, size_t size, size_t pos, const FlacInfo& info, FlacFrame& frame) {
  static const uint32_t kRates[12] = {0, 88200, 176400, 192000, 8000, 16000, 22050, 24000, 32000, 44100, 48000, 96000};
  static const uint32_t kBits[8] = {0, 8, 12, 0, 16, 20, 24, 32};
  if (size - pos < 6 || bytes[pos] != 0xFF || (bytes[pos + 1] & 0xFE) != 0xF8) return false;
  const unsigned char* h = bytes + pos;
  frame.variable = h[1] & 1;
  const unsigned blockCode = h[2] >> 4, rateCode = h[2] & 15, channelCode = h[3] >> 4, bitsCode = (h[3] >> 1) & 7;
  if (blockCode == 0 || rateCode == 15 || channelCode > 10 || bitsCode == 3 || (h[3] & 1)) return false;
  // The number, coded as UTF-8 is (up to 7 bytes).
  size_t at = 4;
  unsigned extra = 0;
  uint64_t number = h[at];
  if (number >= 0x80) {
    if (number == 0xFF || (number & 0xC0) == 0x80) return false;
    for (unsigned mask = 0x40; number & mask; mask >>= 1) ++extra;
    number &= (0x3Fu >> extra);
  }
  ++at;
  if (extra > (frame.variable ? 6u : 5u) || size - pos < at + extra + 4) return false;
  for (unsigned i = 0; i < extra; ++i, ++at) {
    if ((h[at] & 0xC0) != 0x80) return false;
    number = (number << 6) | (h[at] & 0x3F);
  }
  frame.number = number;
  uint32_t samples = blockCode == 1 ? 192 : blockCode <= 5 ? 576u << (blockCode - 2) : blockCode >= 8 ? 256u << (blockCode - 8) : 0;
  if (blockCode == 6) samples = h[at++] + 1u;
  if (blockCode == 7) samples = Be16(h + at) + 1u, at += 2;
  uint32_t rate = rateCode < 12 ? kRates[rateCode] : 0;
  if (rateCode == 12) rate = h[at++] * 1000u;
  if (rateCode == 13) rate = Be16(h + at), at += 2;
  if (rateCode == 14) rate = Be16(h + at) * 10u, at += 2;
  if (size - pos < at + 1 || Crc8(h, at) != h[at]) return false;
  frame.samples = samples;
  frame.headerEnd = pos + at + 1;
  const uint32_t channels = channelCode < 8 ? channelCode + 1 : 2;
  return samples <= info.maxBlock && (rateCode == 0 || rate == info.rate) && channels == info.channels &&
         (bitsCode == 0 || kBits[bitsCode] == info.bits);
}

// SDL_mixer's FLAC music reader decodes into 8 KiB at a time and keeps what a frame has
// beyond that in an overflow buffer, which it empties 8 KiB at a time by copying its rest onto
// itself: with more than 16 KiB left the two ranges overlap (memcpy), which the sanitizers and
// valgrind report. The first frame is decoded whole into the overflow when the play seeks to
// the start; then each refill empties the overflow and decodes frames until 8 KiB are full.
// Whether an overflow ever holds more than 16 KiB follows from the block sizes alone.
bool FlacMusicCopiesFit(const std::vector<uint32_t>& blockSizes) {
  const uint64_t kRead = 8192;
  uint64_t overflow = uint64_t{blockSizes[0]} * 4;
  size_t next = 1;
  for (;;) {
    if (overflow > 2 * kRead) return false;
    uint64_t room = kRead;
    if (overflow > room) {
      overflow -= room;
      continue;
    }
    room -= overflow;
    overflow = 0;
    while (room > 0 && next < blockSizes.size()) {
      const uint64_t bytes = uint64_t{blockSizes[next++]} * 4;
      if (bytes > room) overflow = bytes - room;
      room = bytes >= room ? 0 : room - bytes;
    }
    if (next == blockSizes.size() && overflow == 0) return true;
  }
}

// A FLAC stream as both of the mixer's readers take it: the stream's header first (its
// STREAMINFO block), every metadata block inside the file, then the frames one after the
// other, each ending where its CRC-16 holds and the next frame's sync code (or the file's
// end) follows; nothing else lies between them. (The CRC-16 starts from 0, so it holds at the
// end of every whole frame whatever was walked before it: no frame header is passed over.) Both readers size what they write by the stream's header, so every frame must
// agree with it, and they play 16-bit stereo only, of a length given. An effect is written
// from sample 0 into a buffer of the stream's length: the frames are numbered in order from 0
// and their samples make up that length exactly.
SoundFormat CheckFlac(const unsigned char* bytes, size_t size, SoundUse use) {
  if (size < 42 || !IsTag(bytes, "fLaC") || (bytes[4] & 0x7F) != 0 || (bytes[5] << 16 | bytes[6] << 8 | bytes[7]) != 34)
    return SoundFormat::Refused;
  const unsigned char* si = bytes + 8;
  FlacInfo info;
  info.maxBlock = Be16(si + 2);
  info.rate = (uint32_t{si[10]} << 12) | (uint32_t{si[11]} << 4) | (si[12] >> 4);
  info.channels = ((si[12] >> 1) & 7) + 1u;
  info.bits = (((si[12] & 1) << 4) | (si[13] >> 4)) + 1u;
  info.totalSamples = (uint64_t{si[13] & 15u} << 32) | Be32(si + 14);
  if (info.channels != 2 || info.bits != 16 || info.totalSamples == 0 || !RateFits(info.rate) || info.maxBlock < 16)
    return SoundFormat::Refused;
  size_t pos = 4;
  for (bool last = false; !last;) {
    if (size - pos < 4) return SoundFormat::Refused;
    last = bytes[pos] & 0x80;
    const unsigned type = bytes[pos] & 0x7F;
    const size_t length = (size_t{bytes[pos + 1]} << 16) | (size_t{bytes[pos + 2]} << 8) | bytes[pos + 3];
    if ((type == 0 && pos != 4) || type == 127 || length > size - pos - 4) return SoundFormat::Refused;
    pos += 4 + length;
  }
  uint64_t samples = 0, frames = 0;
  std::vector<uint32_t> blockSizes;
  FlacFrame frame;
  if (!FlacFrameAt(bytes, size, pos, info, frame)) return SoundFormat::Refused;
  const bool variable = frame.variable;
  while (pos < size) {
    if (frame.variable != variable || frame.number != (variable ? samples : frames)) return SoundFormat::Refused;
    samples += frame.samples;
    ++frames;
    if (use == SoundUse::Music) blockSizes.push_back(frame.samples);  // only music's copies depend on them
    uint16_t crc = 0;
    for (size_t at = pos; at < frame.headerEnd; ++at) crc = Crc16Step(crc, bytes[at]);
    size_t end = frame.headerEnd;
    FlacFrame next{};
    // Where the CRC-16 comes to 0 a frame may end (its checksum holds): it does when the file
    // ends there or a sync code starts there, whose header must then be valid.
    for (;; ++end) {
      if (end == size) {
        if (crc != 0) return SoundFormat::Refused;
        break;
      }
      if (crc == 0 && end > frame.headerEnd + 2 && bytes[end] == 0xFF && size - end >= 2 &&
          (bytes[end + 1] & 0xFE) == 0xF8) {
        if (!FlacFrameAt(bytes, size, end, info, next)) return SoundFormat::Refused;
        break;
      }
      crc = Crc16Step(crc, bytes[end]);
    }
    pos = end;
    frame = next;
  }
  if (samples > info.totalSamples) return SoundFormat::Refused;
  if (use == SoundUse::Music) return FlacMusicCopiesFit(blockSizes) ? SoundFormat::Flac : SoundFormat::Refused;
  return samples == info.totalSamples && ConvertedEffectFits(samples, 2, info.rate) ? SoundFormat::Flac
                                                                                    : SoundFormat::Refused;
}

// The header of an MPEG audio frame (layers I to III, MPEG 1, 2 and 2.5).
struct MpegFrame {
  unsigned version;  // 3: MPEG 1, 2: MPEG 2, 0: MPEG 2.5
  unsigned layer;    // 1 to 3
  uint32_t rate;
  unsigned channels;
  uint32_t samples;  // per channel
  size_t length;     // bytes, header included
};

// The frame header at pos, when its sync and fields are valid and it gives its own length
// (a free-format bit rate does not: libmad then looks for the next frame to learn it).
bool MpegFrameAt(const unsigned char* bytes, size_t size, size_t pos, MpegFrame& frame) {
  static const uint16_t kRates[3] = {44100, 48000, 32000};
  static const uint16_t kBitRates[2][3][15] = {
      {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
       {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
       {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
      {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
  if (size - pos < 4 || bytes[pos] != 0xFF || (bytes[pos + 1] & 0xE0) != 0xE0) return false;
  const unsigned char* h = bytes + pos;
  frame.version = (h[1] >> 3) & 3;
  frame.layer = 4 - ((h[1] >> 1) & 3);
  const unsigned bitRateCode = h[2] >> 4, rateCode = (h[2] >> 2) & 3, padding = (h[2] >> 1) & 1;
  if (frame.version == 1 || frame.layer == 4 || bitRateCode == 0 || bitRateCode == 15 || rateCode == 3 ||
      (h[3] & 3) == 2)
    return false;
  const bool mpeg1 = frame.version == 3;
  frame.rate = kRates[rateCode] >> (mpeg1 ? 0 : frame.version == 2 ? 1 : 2);
  frame.channels = (h[3] >> 6) == 3 ? 1 : 2;
  const uint32_t bitRate = kBitRates[mpeg1 ? 0 : 1][frame.layer - 1][bitRateCode] * 1000u;
  if (frame.layer == 1) {
    frame.samples = 384;
    frame.length = (12 * bitRate / frame.rate + padding) * 4;
  } else {
    frame.samples = frame.layer == 3 && !mpeg1 ? 576 : 1152;
    frame.length = frame.samples / 8 * bitRate / frame.rate + padding;
  }
  return frame.length >= 4;
}

bool SameMpegLayout(const MpegFrame& a, const MpegFrame& b) {
  return a.version == b.version && a.layer == b.layer && a.rate == b.rate && a.channels == b.channels;
}

// libmad's output buffer for one frame (SDL_mixer's MAD_OUTPUT_BUFFER_SIZE), which the
// converter turns into the mixer's format in place.
const uint64_t kMadOutputBytes = 8192;

// The largest a frame of that layout grows in the converter on its way to 16-bit stereo at
// the mixer's rate: stereo from mono, then doubled while the rate stays below half the
// mixer's (by hundreds of Hz, as SDL compares them), then stretched the rest of the way.
uint64_t MpegConvertedBytes(const MpegFrame& frame) {
  uint64_t bytes = uint64_t{frame.samples} * 2 * 2;
  uint64_t rate = frame.rate;
  while (rate * 2 / 100 <= kMixerRate / 100) {
    bytes *= 2;
    rate *= 2;
  }
  if (rate / 100 < kMixerRate / 100) bytes = (bytes * kMixerRate + rate - 1) / rate + 8;
  return bytes;
}

// Where an MP3 file's audio starts: past its ID3v2 tags, each of the size its header gives.
size_t Mp3AudioStart(const unsigned char* bytes, size_t size) {
  size_t pos = 0;
  while (size - pos >= 10 && std::memcmp(bytes + pos, "ID3", 3) == 0) {
    const unsigned char* tag = bytes + pos;
    if ((tag[6] | tag[7] | tag[8] | tag[9]) & 0x80) break;
    const size_t length = 10 + ((size_t{tag[6]} << 21) | (size_t{tag[7]} << 14) | (size_t{tag[8]} << 7) | tag[9]) +
                          (tag[5] & 0x10 ? 10 : 0);
    if (length > size - pos) break;
    pos += length;
  }
  return pos;
}

// An MP3 file as libmad finds its frames, once the engine hands it the bytes past the ID3v2
// tags (libmad knows no tags and would look for frames inside them): the first frame is taken
// as it stands, and each next one where the last one ends; where no frame stands there,
// libmad looks byte by byte for one that another frame's sync follows. Every frame header
// met on that way counts, confirmed or not (a buffer refill can make libmad take one
// unconfirmed). SDL_mixer sets its converter by the first frame and decodes every frame into
// a buffer of 8 KiB: all frames share the first one's layout (version, layer, rate, mono or
// stereo), and that layout converted fits the buffer (a frame at 8000, 11025 or 12000 Hz does
// not). A free-format frame (no bit rate) is refused: libmad measures it by searching.
SoundFormat CheckMp3(const unsigned char* bytes, size_t size, SoundUse use) {
  if (use != SoundUse::Music) return SoundFormat::Refused;
  size_t pos = Mp3AudioStart(bytes, size);
  MpegFrame first, frame;
  if (!MpegFrameAt(bytes, size, pos, first)) return SoundFormat::Refused;
  bool locked = true;
  while (pos < size && size - pos >= 4) {
    if (bytes[pos] == 0xFF && (bytes[pos + 1] & 0xE0) == 0xE0 && (bytes[pos + 2] >> 4) == 0 &&
        (bytes[pos + 2] & 0x0C) != 0x0C && (bytes[pos + 1] & 0x06) != 0)
      return SoundFormat::Refused;  // free format
    if (!MpegFrameAt(bytes, size, pos, frame)) {
      locked = false;
      ++pos;
      continue;
    }
    if (!SameMpegLayout(first, frame)) return SoundFormat::Refused;
    const size_t after = pos + frame.length;
    if (!locked && after <= size - 2 && !(bytes[after] == 0xFF && (bytes[after + 1] & 0xE0) == 0xE0)) {
      ++pos;
      continue;
    }
    locked = true;
    pos = after;
  }
  return MpegConvertedBytes(first) <= kMadOutputBytes ? SoundFormat::Mp3 : SoundFormat::Refused;
}

// A variable-length number of a MIDI file (at most 4 bytes) at pos, before end.
bool MidiNumber(const unsigned char* bytes, size_t end, size_t& pos, uint32_t& value) {
  value = 0;
  for (int i = 0; i < 4; ++i) {
    if (pos >= end) return false;
    const unsigned char byte = bytes[pos++];
    value = (value << 7) | (byte & 0x7F);
    if (!(byte & 0x80)) return true;
  }
  return false;
}

// The lengths the synthesizer reads its meta events by; 0 for a type of any length.
uint32_t MidiMetaLength(unsigned type) {
  switch (type) {
    case 0x20: case 0x21: return 1;
    case 0x2F: return 0;
    case 0x51: return 3;
    case 0x54: return 5;
    case 0x58: return 4;
    case 0x59: return 2;
    default: return ~uint32_t{0};
  }
}

// One track's events: every event inside the track, channel messages with their data bytes
// (after a status byte, or by running status), system exclusive and meta events with their
// lengths, the meta events the player reads with the lengths it reads, and an end-of-track
// event last.
bool MidiTrackFits(const unsigned char* bytes, size_t pos, size_t end, uint32_t& events) {
  unsigned status = 0;
  for (;;) {
    uint32_t delta, length;
    if (!MidiNumber(bytes, end, pos, delta) || pos >= end || ++events > kMaxMidiEvents) return false;
    unsigned byte = bytes[pos];
    if (byte == 0xFF) {
      if (end - pos < 2) return false;
      const unsigned type = bytes[pos + 1];
      pos += 2;
      if (!MidiNumber(bytes, end, pos, length) || length > end - pos) return false;
      const uint32_t expected = MidiMetaLength(type);
      if (expected != ~uint32_t{0} && length != expected) return false;
      pos += length;
      if (type == 0x2F) return true;
    } else if (byte == 0xF0 || byte == 0xF7) {
      ++pos;
      if (!MidiNumber(bytes, end, pos, length) || length > end - pos) return false;
      pos += length;
    } else {
      if (byte >= 0xF0) return false;  // no system common or real-time messages in a file
      if (byte & 0x80) {
        status = byte;
        ++pos;
      } else if (status == 0) {
        return false;
      }
      const size_t dataBytes = (status & 0xE0) == 0xC0 ? 1 : 2;
      if (end - pos < dataBytes) return false;
      for (size_t i = 0; i < dataBytes; ++i)
        if (bytes[pos + i] & 0x80) return false;
      pos += dataBytes;
    }
  }
}

// A Standard MIDI File: its header ("MThd": format 0 to 2, at least one track, a time
// division), then chunks up to its tracks ("MTrk"; others are passed over), each inside the
// file with every event of every track inside its track.
SoundFormat CheckMidi(const unsigned char* bytes, size_t size, SoundUse use) {
  if (use != SoundUse::Music || size < 14 || !IsTag(bytes, "MThd")) return SoundFormat::Refused;
  const uint32_t headerLength = Be32(bytes + 4);
  const unsigned format = Be16(bytes + 8), tracks = Be16(bytes + 10), division = Be16(bytes + 12);
  if (headerLength < 6 || headerLength > size - 8 || format > 2 || tracks == 0 || division == 0)
    return SoundFormat::Refused;
  uint32_t events = 0;
  size_t pos = 8 + headerLength;
  for (unsigned found = 0; found < tracks;) {
    if (size - pos < 8) return SoundFormat::Refused;
    const uint32_t length = Be32(bytes + pos + 4);
    const size_t body = pos + 8;
    if (length > size - body) return SoundFormat::Refused;
    if (IsTag(bytes + pos, "MTrk")) {
      if (!MidiTrackFits(bytes, body, body + length, events)) return SoundFormat::Refused;
      ++found;
    }
    pos = body + length;
  }
  return SoundFormat::Midi;
}

}  // namespace

SoundFormat Check(const unsigned char* bytes, size_t size, SoundUse use) {
  if (bytes == nullptr || size > kMaxFileBytes) return SoundFormat::Refused;
  if (size >= 4 && IsTag(bytes, "RIFF")) return CheckWav(bytes, size, use);
  if (size >= 4 && IsTag(bytes, "OggS")) return CheckOggVorbis(bytes, size, use);
  // AIFF, VOC, FLAC, MIDI, then MP3 (which has no tag of its own), in SDL_mixer's order:
  if (size >= 4 && IsTag(bytes, "FORM")) return CheckAiff(bytes, size, use);
  if (size >= 4 && IsTag(bytes, "Crea")) return CheckVoc(bytes, size, use);
  if (size >= 4 && IsTag(bytes, "fLaC")) return CheckFlac(bytes, size, use);
  if (size >= 4 && IsTag(bytes, "MThd")) return CheckMidi(bytes, size, use);
  if (CheckMp3(bytes, size, use) == SoundFormat::Mp3) return SoundFormat::Mp3;
  if (use == SoundUse::Music && trackermodule::Check(bytes, size) != TrackerFormat::None)
    return SoundFormat::TrackerModule;
  return SoundFormat::Refused;
}

size_t AudioStart(const unsigned char* bytes, size_t size, SoundFormat format) {
  return format == SoundFormat::Mp3 ? Mp3AudioStart(bytes, size) : 0;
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
