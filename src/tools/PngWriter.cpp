#include "tools/PngWriter.h"

#include <climits>
#include <string>
#include <vector>

#include "engine/GraphAPI.h"
#include "foundation/TextHelpers.h"

namespace {

unsigned long Crc32(const unsigned char* data, size_t length, unsigned long crc = 0) {
  static unsigned long table[256];
  static bool made = false;
  if (!made) {
    for (unsigned long n = 0; n < 256; n++) {
      unsigned long c = n;
      for (int k = 0; k < 8; k++) c = (c & 1) ? 0xEDB88320UL ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    made = true;
  }
  crc = crc ^ 0xFFFFFFFFUL;
  for (size_t i = 0; i < length; i++) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFUL;
}

void PutBig32(std::string& out, unsigned long value) {
  out += static_cast<char>((value >> 24) & 0xFF);
  out += static_cast<char>((value >> 16) & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
  out += static_cast<char>(value & 0xFF);
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
  PutBig32(out, static_cast<unsigned long>(data.size()));
  std::string typed(type, 4);
  typed += data;
  out += typed;
  PutBig32(out, Crc32(reinterpret_cast<const unsigned char*>(typed.data()), typed.size()));
}

// A zlib stream of stored blocks holding the bytes.
std::string StoredZlib(const std::vector<unsigned char>& raw) {
  std::string out("\x78\x01", 2);
  size_t at = 0;
  do {
    size_t n = raw.size() - at;
    if (n > 65535) n = 65535;
    bool last = at + n == raw.size();
    out += static_cast<char>(last ? 1 : 0);
    out += static_cast<char>(n & 0xFF);
    out += static_cast<char>((n >> 8) & 0xFF);
    out += static_cast<char>(~n & 0xFF);
    out += static_cast<char>((~n >> 8) & 0xFF);
    out.append(reinterpret_cast<const char*>(raw.data()) + at, n);
    at += n;
  } while (at < raw.size());
  unsigned long a = 1, b = 0;
  for (unsigned char byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBig32(out, (b << 16) | a);
  return out;
}

}  // namespace

int SavePng(SDL_Surface* surface, const char* path) {
  if (surface == nullptr || path == nullptr || surface->w <= 0 || surface->h <= 0) return 0;
  const int w = surface->w, h = surface->h;
  std::vector<unsigned char> raw;
  raw.reserve(static_cast<size_t>(h) * (1 + 4 * static_cast<size_t>(w)));
  bool locked = !SDL_MUSTLOCK(surface) || SDL_LockSurface(surface) == 0;
  if (!locked) return 0;
  for (int y = 0; y < h; y++) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < w; x++) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(GraphAPI::GetSurfacePixel(surface, x, y), surface->format, &r, &g, &b, &a);
      raw.push_back(r);
      raw.push_back(g);
      raw.push_back(b);
      raw.push_back(a);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);

  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  PutBig32(header, static_cast<unsigned long>(w));
  PutBig32(header, static_cast<unsigned long>(h));
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", StoredZlib(raw));
  PutChunk(png, "IEND", std::string());

  if (png.size() > static_cast<size_t>(INT_MAX)) return 0;
  return WriteWholeFile(path, png.data(), static_cast<int>(png.size())) ? 1 : 0;
}
