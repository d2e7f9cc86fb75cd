#include "foundation/Utf8.h"

namespace {

// How many continuation bytes follow lead byte b, and the range its first one must lie in
// (narrower after E0, ED, F0 and F4: no overlong forms, surrogates or code points past
// U+10FFFF). -1 for a byte that starts no sequence.
int Continuations(unsigned char b, unsigned char& low, unsigned char& high) {
  low = 0x80;
  high = 0xBF;
  if (b < 0x80) return 0;
  if (b >= 0xC2 && b <= 0xDF) return 1;
  if (b >= 0xE0 && b <= 0xEF) {
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;
    return 2;
  }
  if (b >= 0xF0 && b <= 0xF4) {
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
    return 3;
  }
  return -1;
}

}  // namespace

std::string Utf8Character(unsigned long codePoint) {
  std::string out;
  if (codePoint == 0 || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) return out;
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
  return out;
}

size_t LastCharacterStart(const char* text, size_t length) {
  if (length == 0) return 0;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  // The lead byte is at most three bytes before the last; what follows it must be exactly
  // the continuations it asks for, each in its range.
  for (size_t back = 1; back <= 4 && back <= length; ++back) {
    const size_t start = length - back;
    unsigned char low = 0, high = 0;
    const int more = Continuations(bytes[start], low, high);
    if (more < 0) continue;  // a continuation byte (or a stray one): look further back
    if (static_cast<size_t>(more) != back - 1) break;
    for (size_t i = start + 1; i < length; ++i) {
      if (bytes[i] < low || bytes[i] > high) return length - 1;
      low = 0x80;
      high = 0xBF;
    }
    return start;
  }
  return length - 1;
}

std::string ValidUtf8(const char* text) {
  std::string out;
  if (text == nullptr) return out;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0) {
    unsigned char low = 0, high = 0;
    const int more = Continuations(*p, low, high);
    if (more < 0) {
      out += kUtf8Replacement;
      ++p;
      continue;
    }
    // The terminator fits no range, so a cut sequence stops at it.
    int fitting = 0;
    while (fitting < more && p[1 + fitting] >= low && p[1 + fitting] <= high) {
      ++fitting;
      low = 0x80;
      high = 0xBF;
    }
    if (fitting == more)
      out.append(reinterpret_cast<const char*>(p), static_cast<size_t>(1 + more));
    else
      out += kUtf8Replacement;
    p += 1 + fitting;
  }
  return out;
}
