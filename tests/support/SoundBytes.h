// Sound files made byte by byte by the tests, good and crafted: WAV files with any format
// chunk (PCM, IMA ADPCM, Microsoft ADPCM), Ogg pages around any packet, and the chunks,
// blocks, frames and tracks of AIFF, VOC, FLAC, MP3 and MIDI files. Header only, so the tests
// of the lowest layer use it without the test support library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ruvtest {

inline void PutLE(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A WAV file: "RIFF", "WAVE", a format chunk of the fields below (extra bytes after its 16),
// then a data chunk. dataLength < 0 declares the data's real length.
struct WavSpec {
  uint16_t encoding = 1;  // 1 PCM, 2 Microsoft ADPCM, 0x11 IMA ADPCM
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  int blockAlign = -1;  // < 0: channels x bits / 8
  std::string extra;
  std::string data = std::string(400, '\0');
  int64_t dataLength = -1;
  std::string chunksBeforeFormat;  // whole chunks, header included
};

inline std::string MakeWavBytes(const WavSpec& spec) {
  const uint32_t align = spec.blockAlign >= 0 ? static_cast<uint32_t>(spec.blockAlign) : spec.channels * spec.bits / 8u;
  std::string format;
  PutLE(format, spec.encoding, 2);
  PutLE(format, spec.channels, 2);
  PutLE(format, spec.rate, 4);
  PutLE(format, static_cast<uint64_t>(spec.rate) * align, 4);
  PutLE(format, align, 2);
  PutLE(format, spec.bits, 2);
  format += spec.extra;
  std::string body = "WAVE" + spec.chunksBeforeFormat + "fmt ";
  PutLE(body, format.size(), 4);
  body += format + "data";
  PutLE(body, spec.dataLength >= 0 ? static_cast<uint64_t>(spec.dataLength) : spec.data.size(), 4);
  body += spec.data;
  std::string wav = "RIFF";
  PutLE(wav, body.size(), 4);
  return wav + body;
}

// 4-bit ADPCM of the encoding: `blocks` blocks (zeros) of `blockAlign` bytes holding
// `samplesPerBlock` samples per channel; the format's extra bytes start with their own
// number, `extraSize`, and the samples per block.
inline WavSpec AdpcmSpec(uint16_t encoding, uint16_t channels, int blockAlign, uint16_t extraSize,
                         uint16_t samplesPerBlock, int blocks) {
  WavSpec spec;
  spec.encoding = encoding;
  spec.channels = channels;
  spec.bits = 4;
  spec.blockAlign = blockAlign;
  PutLE(spec.extra, extraSize, 2);
  PutLE(spec.extra, samplesPerBlock, 2);
  spec.data.assign(static_cast<size_t>(blockAlign > 0 ? blockAlign : 1) * blocks, '\0');
  return spec;
}

// IMA ADPCM: blocks of `blockAlign` bytes holding `samplesPerBlock` samples per channel, every
// block header with step index `stepIndex`.
inline WavSpec ImaAdpcmSpec(uint16_t channels, int blockAlign, uint16_t samplesPerBlock, int blocks,
                            unsigned char stepIndex = 0) {
  WavSpec spec = AdpcmSpec(0x11, channels, blockAlign, 2, samplesPerBlock, blocks);
  for (int b = 0; b < blocks && blockAlign > 0; ++b)
    for (int c = 0; c < channels && 4 * c + 2 < blockAlign; ++c) spec.data[b * blockAlign + 4 * c + 2] = static_cast<char>(stepIndex);
  return spec;
}

// Microsoft ADPCM with the standard seven coefficient pairs (`coefficients` declared), every
// block header with predictor `predictor`.
inline WavSpec MsAdpcmSpec(uint16_t channels, int blockAlign, uint16_t samplesPerBlock, int blocks,
                           unsigned char predictor = 0, uint16_t coefficients = 7) {
  static const int16_t kPairs[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
  WavSpec spec = AdpcmSpec(2, channels, blockAlign, 32, samplesPerBlock, blocks);
  PutLE(spec.extra, coefficients, 2);
  for (const auto& pair : kPairs) {
    PutLE(spec.extra, static_cast<uint16_t>(pair[0]), 2);
    PutLE(spec.extra, static_cast<uint16_t>(pair[1]), 2);
  }
  for (int b = 0; b < blocks && blockAlign > 0; ++b)
    for (int c = 0; c < channels; ++c) {
      spec.data[b * blockAlign + c] = static_cast<char>(predictor);
      spec.data[b * blockAlign + channels + 2 * c] = 16;  // the first delta
    }
  return spec;
}

// One Ogg page around one packet (no checksum: the engine's check does not read it).
inline std::string OggPage(const std::string& packet, uint64_t position, unsigned char flags = 0) {
  std::string page = "OggS";
  page.push_back('\0');
  page.push_back(static_cast<char>(flags));
  PutLE(page, position, 8);
  PutLE(page, 1, 4);  // stream serial
  PutLE(page, 0, 4);  // page number
  PutLE(page, 0, 4);  // checksum
  size_t left = packet.size();
  std::string lacing;
  while (left >= 255) {
    lacing.push_back(static_cast<char>(255));
    left -= 255;
  }
  lacing.push_back(static_cast<char>(left));
  page.push_back(static_cast<char>(lacing.size()));
  return page + lacing + packet;
}

// A Vorbis identification packet naming channels and rate (30 bytes).
inline std::string VorbisIdPacket(unsigned char channels, uint32_t rate) {
  std::string packet("\x01vorbis", 7);
  PutLE(packet, 0, 4);  // version
  packet.push_back(static_cast<char>(channels));
  PutLE(packet, rate, 4);
  PutLE(packet, 0, 4);
  PutLE(packet, 80000, 4);
  PutLE(packet, 0, 4);
  packet.push_back(static_cast<char>(0xB8));  // block sizes 256 and 2048
  packet.push_back('\x01');                   // framing
  return packet;
}


// ---- AIFF, VOC, FLAC, MP3 and MIDI ----

inline void PutBE(std::string& out, uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// An IFF chunk (AIFF, 8SVX): tag, big-endian length, body, a pad byte after an odd body.
inline std::string IffChunk(const char* tag, const std::string& body) {
  std::string chunk(tag, 4);
  PutBE(chunk, body.size(), 4);
  chunk += body;
  if (body.size() % 2) chunk.push_back('\0');
  return chunk;
}

// "FORM" of a type around whole chunks.
inline std::string IffForm(const char* type, const std::string& chunks) {
  std::string form = "FORM";
  PutBE(form, chunks.size() + 4, 4);
  return form + std::string(type, 4) + chunks;
}

// An AIFF COMM chunk's body: channels, frames, bits, the rate as an 80-bit float.
inline std::string AiffComm(uint16_t channels, uint32_t frames, uint16_t bits, uint32_t rate) {
  std::string body;
  PutBE(body, channels, 2);
  PutBE(body, frames, 4);
  PutBE(body, bits, 2);
  int top = 0;
  while (rate >> (top + 1)) ++top;
  PutBE(body, rate == 0 ? 0 : 16383 + top, 2);
  PutBE(body, rate == 0 ? 0 : static_cast<uint64_t>(rate) << (63 - top), 8);
  return body;
}

// An AIFF file of silence: a COMM chunk, then the SSND chunk of its frames.
inline std::string AiffBytes(uint16_t channels, uint32_t frames, uint16_t bits, uint32_t rate) {
  const std::string samples(static_cast<size_t>(frames) * channels * (bits / 8), '\0');
  return IffForm("AIFF", IffChunk("COMM", AiffComm(channels, frames, bits, rate)) +
                             IffChunk("SSND", std::string(8, '\0') + samples));
}

// A Creative Voice file around its blocks (the terminator not included).
inline std::string VocBytes(const std::string& blocks) {
  std::string voc("Creative Voice File\x1a", 20);
  PutLE(voc, 26, 2);
  PutLE(voc, 0x010A, 2);
  PutLE(voc, 0x1129, 2);
  return voc + blocks;
}

// A VOC block: type, 24-bit length, body.
inline std::string VocBlock(unsigned char type, const std::string& body) {
  std::string block(1, static_cast<char>(type));
  PutLE(block, body.size(), 3);
  return block + body;
}

// A VOC 8-bit sound block (type 1) of a rate code and samples.
inline std::string VocSound(unsigned char rateCode, size_t samples) {
  return VocBlock(1, std::string(1, static_cast<char>(rateCode)) + std::string(1, '\0') + std::string(samples, '\x80'));
}

// FLAC's checksums: CRC-8 over a frame header, CRC-16 over a frame.
inline uint8_t FlacCrc8(const std::string& bytes) {
  uint8_t crc = 0;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int i = 0; i < 8; ++i) crc = static_cast<uint8_t>(crc & 0x80 ? (crc << 1) ^ 0x07 : crc << 1);
  }
  return crc;
}

inline uint16_t FlacCrc16(const std::string& bytes) {
  uint16_t crc = 0;
  for (unsigned char byte : bytes) {
    crc ^= static_cast<uint16_t>(byte << 8);
    for (int i = 0; i < 8; ++i) crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x8005 : crc << 1);
  }
  return crc;
}

// A FLAC stream header: "fLaC" and its STREAMINFO block (the last metadata block unless
// more follow).
inline std::string FlacHeader(unsigned channels, unsigned bits, uint32_t rate, uint64_t totalSamples,
                              uint16_t maxBlock = 4096, bool last = true) {
  std::string flac = "fLaC";
  flac.push_back(static_cast<char>(last ? 0x80 : 0));
  PutBE(flac, 34, 3);
  PutBE(flac, 16, 2);
  PutBE(flac, maxBlock, 2);
  PutBE(flac, 0, 6);  // frame sizes unknown
  PutBE(flac, (static_cast<uint64_t>(rate) << 44) | (static_cast<uint64_t>(channels - 1) << 41) |
                  (static_cast<uint64_t>(bits - 1) << 36) | totalSamples, 8);
  return flac + std::string(16, '\0');  // MD5
}

// One FLAC frame of constant 16-bit subframes: numbered `number`, `samples` long, with the
// channel assignment, sample size and rate codes of its header (0: "as the stream's header").
// `variable` numbers it by sample. `channels` subframes follow.
struct FlacFrameSpec {
  uint64_t number = 0;
  uint16_t samples = 1024;
  unsigned channelCode = 1;  // two independent channels
  unsigned bitsCode = 4;     // 16 bits
  unsigned rateCode = 0;
  unsigned channels = 2;
  bool variable = false;
};

inline std::string FlacFrame(const FlacFrameSpec& spec) {
  std::string frame("\xff", 1);
  frame.push_back(static_cast<char>(spec.variable ? 0xF9 : 0xF8));
  frame.push_back(static_cast<char>(0x70 | spec.rateCode));  // block size in 16 bits after the number
  frame.push_back(static_cast<char>((spec.channelCode << 4) | (spec.bitsCode << 1)));
  if (spec.number < 0x80) {
    frame.push_back(static_cast<char>(spec.number));
  } else {  // two bytes of UTF-8 (up to 2047)
    frame.push_back(static_cast<char>(0xC0 | (spec.number >> 6)));
    frame.push_back(static_cast<char>(0x80 | (spec.number & 0x3F)));
  }
  PutBE(frame, spec.samples - 1u, 2);
  frame.push_back(static_cast<char>(FlacCrc8(frame)));
  for (unsigned c = 0; c < spec.channels; ++c) frame += std::string("\x00\x01\x00", 3);  // constant 256
  PutBE(frame, FlacCrc16(frame), 2);
  return frame;
}

// A 16-bit stereo FLAC stream at 44100 Hz of `frames` frames of 1024 samples.
inline std::string FlacBytes(int frames) {
  std::string flac = FlacHeader(2, 16, 44100, 1024u * frames);
  for (int i = 0; i < frames; ++i) {
    FlacFrameSpec spec;
    spec.number = i;
    flac += FlacFrame(spec);
  }
  return flac;
}

// An MPEG audio frame of its four header bytes and zeros (a layer III frame of zeros decodes
// to silence).
inline std::string MpegFrame(uint32_t header, size_t length) {
  std::string frame;
  PutBE(frame, header, 4);
  return frame + std::string(length - 4, '\0');
}

// MPEG 1 layer III, 128 kbit/s, 44100 Hz, joint stereo: 417 bytes.
const uint32_t kMp3Stereo44100 = 0xFFFB9064;
const size_t kMp3Stereo44100Length = 417;

// A MIDI file of format 0 or 1 around tracks of events given whole (delta times included).
inline std::string MidiBytes(const std::vector<std::string>& trackEvents, unsigned format = 0) {
  std::string midi = "MThd";
  PutBE(midi, 6, 4);
  PutBE(midi, format, 2);
  PutBE(midi, trackEvents.size(), 2);
  PutBE(midi, 96, 2);
  for (const std::string& events : trackEvents) {
    midi += "MTrk";
    PutBE(midi, events.size(), 4);
    midi += events;
  }
  return midi;
}

// A track's events for a note of middle C, with its end.
const std::string kMidiNote("\x00\x90\x3c\x64\x60\x3c\x00\x00\xff\x2f\x00", 11);

}  // namespace ruvtest
