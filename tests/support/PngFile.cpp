/*
 * Builds PNG bytes by hand: each row gets filter byte 0, the rows go into a zlib stream of stored,
 * uncompressed deflate blocks with an Adler-32 trailer, and that stream becomes IDAT after IHDR
 * and the optional PLTE and tRNS. Chunk writes each chunk's length, type, data and a CRC-32 over
 * type plus data; Put32 writes big-endian.
 */
#include "support/PngFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace ruvtest {

namespace {

void Put32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 255);
}

uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

void Chunk(std::string& png, const char* type, const std::string& data) {
  Put32(png, static_cast<uint32_t>(data.size()));
  const std::string typed = type + data;
  png += typed;
  Put32(png, Crc32(typed));
}

}  // namespace

std::string MakePng(int w, int h, int colourType, const std::vector<unsigned char>& pixels,
                    const std::string& palette, const std::string& alphas) {
  // Only type 6 takes four bytes a pixel; any other type is read as one byte a pixel, so pixels
  // must hold w x h x bytesPerPixel bytes.
  const int bytesPerPixel = colourType == 6 ? 4 : 1;
  std::string raw;
  for (int y = 0; y < h; ++y) {
    raw += '\0';  // no row filter
    raw.append(reinterpret_cast<const char*>(pixels.data()) + y * w * bytesPerPixel, w * bytesPerPixel);
  }
  std::string zlib = "\x78\x01";
  uint32_t a = 1, b = 0;
  for (unsigned char byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  // A stored block holds at most 65535 bytes and only the last has 1 as its first byte; 70000 raw
  // bytes give blocks of 65535 and 4465.
  for (size_t at = 0; at < raw.size(); at += 65535) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    zlib += static_cast<char>(at + n == raw.size() ? 1 : 0);
    zlib += static_cast<char>(n & 255);
    zlib += static_cast<char>(n >> 8);
    zlib += static_cast<char>(~n & 255);
    zlib += static_cast<char>((~n >> 8) & 255);
    zlib.append(raw, at, n);
  }
  Put32(zlib, (b << 16) | a);
  std::string header;
  Put32(header, static_cast<uint32_t>(w));
  Put32(header, static_cast<uint32_t>(h));
  // Bit depth 8, then compression, filter and interlace 0.
  header += static_cast<char>(8);
  header += static_cast<char>(colourType);
  header += std::string(3, '\0');
  std::string png = "\x89PNG\r\n\x1a\n";
  Chunk(png, "IHDR", header);
  if (!palette.empty()) Chunk(png, "PLTE", palette);
  if (!alphas.empty()) Chunk(png, "tRNS", alphas);
  Chunk(png, "IDAT", zlib);
  Chunk(png, "IEND", "");
  return png;
}

}  // namespace ruvtest
