// Pixel access for the graphics layer's own loops (not for other modules): row pointers,
// colour decoding and encoding, scoped surface locks, exact division helpers.
//
// Two accessors with one interface: Fast32 for 4-byte pixels with 8-bit channels (decoding
// by the format's shifts, inline), Generic for any other format (SDL_GetRGBA/SDL_MapRGBA).
// Both give exactly the components SDL_GetRGBA/SDL_MapRGBA give.
#ifndef RUV_ENGINE_PIXELACCESS_H
#define RUV_ENGINE_PIXELACCESS_H

#include <SDL/SDL.h>

#include <cstdint>
#include <cstdio>

#include "engine/GraphAPI.h"

namespace pixels {

struct Rgba {
  int r, g, b, a;
};

// One pixel of any depth, read or written at its address; other depths read as 0 and are
// not written.
inline Uint32 ReadRawPixel(const Uint8* p, int bytesPerPixel) {
  switch (bytesPerPixel) {
    case 1:
      return *p;
    case 2:
      return *reinterpret_cast<const Uint16*>(p);
    case 3:
      return p[0] | p[1] << 8 | p[2] << 16;
    case 4:
      return *reinterpret_cast<const Uint32*>(p);
    default:
      return 0;
  }
}

inline void WriteRawPixel(Uint8* p, int bytesPerPixel, Uint32 value) {
  switch (bytesPerPixel) {
    case 1:
      *p = static_cast<Uint8>(value);
      break;
    case 2:
      *reinterpret_cast<Uint16*>(p) = static_cast<Uint16>(value);
      break;
    case 3:
      p[0] = static_cast<Uint8>(value);
      p[1] = static_cast<Uint8>(value >> 8);
      p[2] = static_cast<Uint8>(value >> 16);
      break;
    case 4:
      *reinterpret_cast<Uint32*>(p) = value;
      break;
    default:
      break;
  }
}

inline bool IsFast32(const SDL_Surface* s) {
  const SDL_PixelFormat* f = s->format;
  return f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0 && (f->Amask == 0 || f->Aloss == 0);
}

class Fast32 {
 public:
  explicit Fast32(SDL_Surface* s)
      : pixels_(static_cast<Uint8*>(s->pixels)),
        pitch_(s->pitch),
        w_(s->w),
        h_(s->h),
        rs_(s->format->Rshift),
        gs_(s->format->Gshift),
        bs_(s->format->Bshift),
        as_(s->format->Ashift),
        amask_(s->format->Amask) {}
  int Width() const { return w_; }
  int Height() const { return h_; }
  bool HasAlpha() const { return amask_ != 0; }
  Uint8* Row(int y) const { return pixels_ + static_cast<ptrdiff_t>(y) * pitch_; }
  Uint32 Raw(const Uint8* row, int x) const { return reinterpret_cast<const Uint32*>(row)[x]; }
  void PutRaw(Uint8* row, int x, Uint32 v) const { reinterpret_cast<Uint32*>(row)[x] = v; }
  int Alpha(Uint32 p) const { return amask_ ? static_cast<int>((p >> as_) & 255) : 255; }
  int Red(Uint32 p) const { return static_cast<int>((p >> rs_) & 255); }
  Rgba Get(Uint32 p) const {
    return {static_cast<int>((p >> rs_) & 255), static_cast<int>((p >> gs_) & 255), static_cast<int>((p >> bs_) & 255),
            Alpha(p)};
  }
  // Components are taken modulo 256, as SDL_MapRGBA's byte arguments are.
  Uint32 Map(int r, int g, int b, int a) const {
    return (static_cast<Uint32>(r & 255) << rs_) | (static_cast<Uint32>(g & 255) << gs_) |
           (static_cast<Uint32>(b & 255) << bs_) | ((static_cast<Uint32>(a & 255) << as_) & amask_);
  }
  Uint32 MapRGB(int r, int g, int b) const { return Map(r, g, b, 255); }

 private:
  Uint8* pixels_;
  int pitch_, w_, h_;
  Uint32 rs_, gs_, bs_, as_, amask_;
};

class Generic {
 public:
  explicit Generic(SDL_Surface* s)
      : s_(s), pixels_(static_cast<Uint8*>(s->pixels)), pitch_(s->pitch), bpp_(s->format->BytesPerPixel) {}
  int Width() const { return s_->w; }
  int Height() const { return s_->h; }
  bool HasAlpha() const { return s_->format->Amask != 0; }
  Uint8* Row(int y) const { return pixels_ + static_cast<ptrdiff_t>(y) * pitch_; }
  Uint32 Raw(const Uint8* row, int x) const { return ReadRawPixel(row + x * bpp_, bpp_); }
  void PutRaw(Uint8* row, int x, Uint32 v) const { WriteRawPixel(row + x * bpp_, bpp_, v); }
  Rgba Get(Uint32 p) const {
    Uint8 r, g, b, a;
    SDL_GetRGBA(p, s_->format, &r, &g, &b, &a);
    return {r, g, b, a};
  }
  int Alpha(Uint32 p) const { return Get(p).a; }
  int Red(Uint32 p) const { return Get(p).r; }
  Uint32 Map(int r, int g, int b, int a) const {
    return SDL_MapRGBA(s_->format, static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b),
                       static_cast<Uint8>(a));
  }
  Uint32 MapRGB(int r, int g, int b) const {
    return SDL_MapRGB(s_->format, static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b));
  }

 private:
  SDL_Surface* s_;
  Uint8* pixels_;
  int pitch_, bpp_;
};

// Calls fn with an accessor for every surface: all Fast32 when every surface allows it, else all
// Generic (two instantiations per operation).
template <class Fn>
void WithAccess(SDL_Surface* a, Fn fn) {
  if (IsFast32(a))
    fn(Fast32(a));
  else
    fn(Generic(a));
}
template <class Fn>
void WithAccess(SDL_Surface* a, SDL_Surface* b, Fn fn) {
  if (IsFast32(a) && IsFast32(b))
    fn(Fast32(a), Fast32(b));
  else
    fn(Generic(a), Generic(b));
}
template <class Fn>
void WithAccess(SDL_Surface* a, SDL_Surface* b, SDL_Surface* c, Fn fn) {
  if (IsFast32(a) && IsFast32(b) && IsFast32(c))
    fn(Fast32(a), Fast32(b), Fast32(c));
  else
    fn(Generic(a), Generic(b), Generic(c));
}

// Locks a surface for the scope when SDL requires it. ok() is false when the lock failed (the
// message "Can't lock screen: ..." has been printed); the operation must then be skipped.
// Locking the same surface twice is fine (SDL counts locks).
class ScopedLock {
 public:
  explicit ScopedLock(SDL_Surface* s) : s_(s), locked_(false), ok_(true) {
    if (s_ && SDL_MUSTLOCK(s_)) {
      if (SDL_LockSurface(s_) < 0) {
        std::fprintf(stderr, "Can't lock screen: %s\n", SDL_GetError());
        ok_ = false;
      } else {
        locked_ = true;
      }
    }
  }
  ~ScopedLock() {
    if (locked_) SDL_UnlockSurface(s_);
  }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;
  bool ok() const { return ok_; }

 private:
  SDL_Surface* s_;
  bool locked_, ok_;
};

// Exact truncating n / 255 for 0 <= n.
inline unsigned Div255(unsigned n) { return n / 255u; }

// Exact truncating n / d for 0 <= n < 2^24 and 1 <= d <= 255, by a reciprocal table.
struct Reciprocals {
  uint64_t m[256];
  Reciprocals() {
    m[0] = 0;
    for (unsigned d = 1; d < 256; ++d) m[d] = ((uint64_t(1) << 32) + d - 1) / d;
  }
};
extern const Reciprocals kReciprocals;
inline unsigned DivSmall(unsigned n, unsigned d) { return static_cast<unsigned>((n * kReciprocals.m[d]) >> 32); }

// Exact n / d for a varying divisor d (1..255) and n < 65536, the way the packed kernels divide
// on 16-bit lanes (one lane here). The reciprocal m = floor(65535 / d) is one single-precision
// division: 65535 / d is either an integer or at least 1/255 away from one, far more than the
// rounding error, so truncating the rounded quotient gives the floor.
inline unsigned Reciprocal16(unsigned d) { return static_cast<unsigned>(65535.0f / static_cast<float>(d)); }
// With m > 65536 / d - 1, q = (n * m) >> 16 is n / d or one less; the remainder n - q * d
// (below 2d) tells which.
inline unsigned DivByReciprocal16(unsigned n, unsigned d, unsigned m) {
  const unsigned q = (n * m) >> 16;
  return n - q * d > d - 1 ? q + 1 : q;
}

// Range [lo, hi) of steps k (0 <= k < count) for which start + k stays inside [0, size).
inline void NarrowSpan(int& lo, int& hi, long long start, int size) {
  if (-start > lo) lo = -start > hi ? hi : static_cast<int>(-start);
  const long long end = static_cast<long long>(size) - start;
  if (end < hi) hi = end < lo ? lo : static_cast<int>(end);
}

}  // namespace pixels

#endif
