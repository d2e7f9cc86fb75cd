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
