// Sound files made byte by byte by the tests, good and crafted: WAV files with any format
// chunk (PCM, IMA ADPCM, Microsoft ADPCM), and Ogg pages around any packet. Header only, so
// the tests of the lowest layer use it without the test support library.
#pragma once

#include <cstdint>
#include <string>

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

}  // namespace ruvtest
