// Internal to the packed row kernels (PackedKernels.cpp, PackedKernelsAvx2.cpp): the per-pixel
// formulas and the vector kernels written once over a vector traits class V (SSE2 or AVX2),
// whose operations work on 128-bit lanes of 16-bit or 32-bit values. Everything here has
// internal linkage, so each file compiles its own copy for its own instruction set.
#ifndef RUV_ENGINE_PACKEDKERNELSIMPL_H
#define RUV_ENGINE_PACKEDKERNELSIMPL_H

#include <SDL/SDL.h>

#include "engine/PixelAccess.h"

namespace packed {
namespace {

using pixels::DivSmall;

// The vector helpers are inlined into the row loops (a call would pass every vector through
// memory).
#if defined(__GNUC__)
#define RUV_VECTOR_INLINE inline __attribute__((always_inline))
#else
#define RUV_VECTOR_INLINE inline
#endif

inline unsigned Ch(Uint32 p, int k) { return (p >> (8 * k)) & 255u; }
inline Uint32 Pack(unsigned c0, unsigned c1, unsigned c2, unsigned a) { return c0 | c1 << 8 | c2 << 16 | a << 24; }
inline unsigned Min255(unsigned v) { return v < 256 ? v : 255; }

inline Uint32 BlendPixel(Uint32 s, Uint32 d) {
  const unsigned sa = s >> 24, da = d >> 24;
  if (!sa || !da) return d;
  const unsigned keep = 255 - sa;
  return Pack((sa * Ch(s, 0) + keep * Ch(d, 0)) / 255, (sa * Ch(s, 1) + keep * Ch(d, 1)) / 255,
              (sa * Ch(s, 2) + keep * Ch(d, 2)) / 255, da);
}

inline Uint32 LinearDodgePixel(Uint32 s, Uint32 d) {
  const unsigned sa = s >> 24, da = d >> 24;
  if (!sa || !da) return d;
  return Pack(Min255((Ch(s, 0) * sa + Ch(d, 0) * da) / 255), Min255((Ch(s, 1) * sa + Ch(d, 1) * da) / 255),
              Min255((Ch(s, 2) * sa + Ch(d, 2) * da) / 255), da);
}

inline Uint32 BlitAddPixel(Uint32 s, Uint32 d, unsigned a) {
  const unsigned alpha = s >> 24;
  if (!alpha) return d;
  const unsigned sa = (alpha * a) >> 8;
  return Pack(Min255((Ch(s, 0) * sa + Ch(d, 0) * 255) >> 8), Min255((Ch(s, 1) * sa + Ch(d, 1) * 255) >> 8),
              Min255((Ch(s, 2) * sa + Ch(d, 2) * 255) >> 8), 255);
}

inline Uint32 BlitAlphaPixel(Uint32 s, Uint32 d, unsigned a) {
  const unsigned alpha = s >> 24;
  if (!alpha) return d;
  const unsigned sa = alpha * a / 255;
  if (sa == 255) return (s & 0x00FFFFFFu) | 0xFF000000u;
  const unsigned oa = (sa + (255 - sa) * (d >> 24) / 255) & 255;
  if (!oa) return d;
  const unsigned w = oa - sa;
  return Pack(DivSmall(w * Ch(d, 0) + Ch(s, 0) * sa, oa), DivSmall(w * Ch(d, 1) + Ch(s, 1) * sa, oa),
              DivSmall(w * Ch(d, 2) + Ch(s, 2) * sa, oa), oa);
}

inline Uint32 FadePixel(Uint32 s, unsigned a) { return (s & 0x00FFFFFFu) | ((s >> 24) * a / 255) << 24; }
// SDL's blend of a pixel whose alpha is first multiplied by opacity (1..255) over a pixel
// without alpha: each colour byte becomes (d x (256 - a) + s x a) >> 8 (d moved by (s - d) x a /
// 256, rounded down), an opaque result copies the colour; the destination's top byte stays.
inline Uint32 FadedBlendPixel(Uint32 s, Uint32 d, unsigned opacity) {
  const unsigned a = ((s >> 24) * opacity + 1) * 257 >> 16;  // (s.a x opacity) / 255, exactly
  if (!a) return d;
  if (a == 255) return (s & 0x00FFFFFFu) | (d & 0xFF000000u);
  const unsigned keep = 256 - a;
  return Pack((Ch(d, 0) * keep + Ch(s, 0) * a) >> 8, (Ch(d, 1) * keep + Ch(s, 1) * a) >> 8,
              (Ch(d, 2) * keep + Ch(s, 2) * a) >> 8, d >> 24);
}

// SDL's blend of a pixel with alpha over another: FadedBlendPixel at full opacity.
inline Uint32 SdlBlendPixel(Uint32 s, Uint32 d) {
  const unsigned a = s >> 24;
  if (!a) return d;
  if (a == 255) return (s & 0x00FFFFFFu) | (d & 0xFF000000u);
  const unsigned keep = 256 - a;
  return Pack((Ch(d, 0) * keep + Ch(s, 0) * a) >> 8, (Ch(d, 1) * keep + Ch(s, 1) * a) >> 8,
              (Ch(d, 2) * keep + Ch(s, 2) * a) >> 8, d >> 24);
}

inline Uint32 LoupePixel(Uint32 l, Uint32 d, Uint32 m, unsigned opacity, bool first) {
  const unsigned lens = m >> 24;
  if (!lens) return d;
  const unsigned la = (l >> 24) * opacity / 255;
  if (!la) return d;
  if (first) return (l & 0x00FFFFFFu) | (la * lens / 255) << 24;
  const unsigned da = d >> 24;
  if (la == 255 || da == 0) return (l & 0x00FFFFFFu) | la << 24;
  const unsigned keep = 255 - la;
  const unsigned oa = la + da * keep / 255;
  return Pack(Min255(DivSmall(Ch(l, 0) * la + Ch(d, 0) * da * keep / 255, oa)),
              Min255(DivSmall(Ch(l, 1) * la + Ch(d, 1) * da * keep / 255, oa)),
              Min255(DivSmall(Ch(l, 2) * la + Ch(d, 2) * da * keep / 255, oa)), oa * lens / 255);
}

const int kRgbMask = 0x00FFFFFF;
const int kAlphaMask = static_cast<int>(0xFF000000u);

// Exact x / 255 on 16-bit lanes for x <= 66298: (x * 0x8081) >> 23.
template <class V>
RUV_VECTOR_INLINE typename V::T Div255(typename V::T x) {
  return V::template Srli16<7>(V::MulhiU16(x, V::Set16(static_cast<short>(0x8081))));
}
template <class V>
RUV_VECTOR_INLINE typename V::T AlphaOf(typename V::T v) {
  return V::And(v, V::Set32(kAlphaMask));
}
template <class V>
RUV_VECTOR_INLINE typename V::T IsZero32(typename V::T v) {
  return V::CmpEq32(v, V::Zero());
}
template <class V>
RUV_VECTOR_INLINE typename V::T Select(typename V::T keep, typename V::T kept, typename V::T fresh) {
  return V::Or(V::And(keep, kept), V::AndNot(keep, fresh));
}
template <class V>
RUV_VECTOR_INLINE bool All(typename V::T mask) {
  return V::MoveMask(mask) == V::kAllMask;
}
template <class V>
RUV_VECTOR_INLINE bool Any(typename V::T mask) {
  return V::MoveMask(mask) != 0;
}

// ---- kernels on 32-bit lanes and on even and odd bytes ----
// BlitAlpha and Loupe keep one pixel per 32-bit lane: per-pixel values (alphas, their products
// and quotients) sit in the low 16 bits of the lane with the high 16 bits 0, so the 16-bit
// operations work on them directly. Colours are split into the even bytes (0 and 2) and the odd
// bytes (1 and 3, the alpha) of each pixel, each byte in a 16-bit word, and a per-pixel value
// is spread over both words of its lane. Divisions by a per-pixel alpha d (1..255) multiply by
// the reciprocal m = floor(65535 / d), taken once per pixel (pixels::Reciprocal16), and correct
// the quotient by one (pixels::DivByReciprocal16): exact for numerators below 65536.

const int kByteMask = 0x00FF00FF;

template <class V>
RUV_VECTOR_INLINE typename V::T Alpha32(typename V::T v) {
  return V::template Srli32<24>(v);
}
template <class V>
RUV_VECTOR_INLINE typename V::T Even(typename V::T v) {
  return V::And(v, V::Set32(kByteMask));
}
template <class V>
RUV_VECTOR_INLINE typename V::T Odd(typename V::T v) {
  return V::template Srli16<8>(v);
}
// Words of at most 255 back to bytes.
template <class V>
RUV_VECTOR_INLINE typename V::T Bytes(typename V::T even, typename V::T odd) {
  return V::Or(even, V::template Slli16<8>(odd));
}
// A per-pixel value (low word of its lane) in both words of the lane.
template <class V>
RUV_VECTOR_INLINE typename V::T Both(typename V::T v) {
  return V::Or(v, V::template Slli32<16>(v));
}
// floor(65535 / d) per lane for d = 1..255; lanes with d = 0 give an unused value.
template <class V>
RUV_VECTOR_INLINE typename V::T Reciprocal16(typename V::T d) {
  return V::Trunc(V::Div(V::SetF(65535.0f), V::ToFloat(d)));
}
// floor(n / d) on 16-bit words for n < 65536, d = 1..255 (dLess = d - 1, m its reciprocal).
template <class V>
RUV_VECTOR_INLINE typename V::T DivByReciprocal16(typename V::T n, typename V::T d, typename V::T dLess,
                                                  typename V::T m) {
  const typename V::T q = V::MulhiU16(n, m);
  return V::Sub16(q, V::CmpGt16(V::Sub16(n, V::Mullo16(q, d)), dLess));
}
// min(v, 255) on unsigned 16-bit words.
template <class V>
RUV_VECTOR_INLINE typename V::T Min255W(typename V::T v) {
  return V::Sub16(v, V::SubsU16(v, V::Set16(255)));
}

template <class V>
void BlendRowT(const Uint32* s, Uint32* d, int n) {
  using T = typename V::T;
  const T zero = V::Zero(), c255 = V::Set16(255), rgb = V::Set32(kRgbMask);
  int i = 0;
  for (; i + V::kPixels <= n; i += V::kPixels) {
    const T sv = V::Load(s + i), dv = V::Load(d + i);
    const T keep = V::Or(IsZero32<V>(AlphaOf<V>(sv)), IsZero32<V>(AlphaOf<V>(dv)));
    if (All<V>(keep)) continue;
    const T sL = V::UnpackLo8(sv, zero), sH = V::UnpackHi8(sv, zero);
    const T dL = V::UnpackLo8(dv, zero), dH = V::UnpackHi8(dv, zero);
    const T aL = V::Alpha16(sL), aH = V::Alpha16(sH);
    const T rL = Div255<V>(V::Add16(V::Mullo16(aL, sL), V::Mullo16(V::Sub16(c255, aL), dL)));
    const T rH = Div255<V>(V::Add16(V::Mullo16(aH, sH), V::Mullo16(V::Sub16(c255, aH), dH)));
    const T r = V::Or(V::And(V::PackUs16(rL, rH), rgb), AlphaOf<V>(dv));
    V::Store(d + i, Select<V>(keep, dv, r));
  }
  for (; i < n; ++i) d[i] = BlendPixel(s[i], d[i]);
}

template <class V>
void LinearDodgeRowT(const Uint32* s, Uint32* d, int n) {
  using T = typename V::T;
  const T zero = V::Zero(), rgb = V::Set32(kRgbMask);
  int i = 0;
  for (; i + V::kPixels <= n; i += V::kPixels) {
    const T sv = V::Load(s + i), dv = V::Load(d + i);
    const T keep = V::Or(IsZero32<V>(AlphaOf<V>(sv)), IsZero32<V>(AlphaOf<V>(dv)));
    if (All<V>(keep)) continue;
    const T sL = V::UnpackLo8(sv, zero), sH = V::UnpackHi8(sv, zero);
    const T dL = V::UnpackLo8(dv, zero), dH = V::UnpackHi8(dv, zero);
    // A saturated sum stands for a result above 255, which is clamped anyway.
    const T rL = Div255<V>(V::AddsU16(V::Mullo16(sL, V::Alpha16(sL)), V::Mullo16(dL, V::Alpha16(dL))));
    const T rH = Div255<V>(V::AddsU16(V::Mullo16(sH, V::Alpha16(sH)), V::Mullo16(dH, V::Alpha16(dH))));
    const T r = V::Or(V::And(V::PackUs16(rL, rH), rgb), AlphaOf<V>(dv));
    V::Store(d + i, Select<V>(keep, dv, r));
  }
  for (; i < n; ++i) d[i] = LinearDodgePixel(s[i], d[i]);
}

template <class V>
void BlitAddRowT(const Uint32* s, Uint32* d, int n, int a) {
  using T = typename V::T;
  int i = 0;
  if (a <= 256) {  // keeps s.a * a within 16 bits
    const T zero = V::Zero(), c255 = V::Set16(255), a16 = V::Set16(static_cast<short>(a));
    const T opaque = V::Set32(kAlphaMask);
    for (; i + V::kPixels <= n; i += V::kPixels) {
      const T sv = V::Load(s + i), dv = V::Load(d + i);
      const T keep = IsZero32<V>(AlphaOf<V>(sv));
      if (All<V>(keep)) continue;
      const T sL = V::UnpackLo8(sv, zero), sH = V::UnpackHi8(sv, zero);
      const T dL = V::UnpackLo8(dv, zero), dH = V::UnpackHi8(dv, zero);
      const T saL = V::template Srli16<8>(V::Mullo16(V::Alpha16(sL), a16));
      const T saH = V::template Srli16<8>(V::Mullo16(V::Alpha16(sH), a16));
      const T rL = V::template Srli16<8>(V::AddsU16(V::Mullo16(sL, saL), V::Mullo16(dL, c255)));
      const T rH = V::template Srli16<8>(V::AddsU16(V::Mullo16(sH, saH), V::Mullo16(dH, c255)));
      V::Store(d + i, Select<V>(keep, dv, V::Or(V::PackUs16(rL, rH), opaque)));
    }
  }
  for (; i < n; ++i) d[i] = BlitAddPixel(s[i], d[i], static_cast<unsigned>(a));
}

template <class V>
void BlitAlphaRowT(const Uint32* s, Uint32* d, int n, int a) {
  using T = typename V::T;
  const T full = V::Set32(255), a32 = V::Set32(a), c255 = V::Set16(255), one = V::Set16(1);
  const T opaque = V::Set32(kAlphaMask), rgb = V::Set32(kRgbMask);
  int i = 0;
  for (; i + V::kPixels <= n; i += V::kPixels) {
    const T sv = V::Load(s + i);
    const T sAlpha = Alpha32<V>(sv);
    if (All<V>(IsZero32<V>(sAlpha))) continue;
    const T sa = Div255<V>(V::Mullo16(sAlpha, a32));
    // sa = 0 (also where s.a = 0) leaves the pixel as it is.
    const T keep = IsZero32<V>(sa);
    const int keepBits = V::MoveMask(keep);
    if (keepBits == V::kAllMask) continue;
    const T dv = V::Load(d + i);
    const T da = Alpha32<V>(dv);
    const T ontoClear = IsZero32<V>(da);
    const T saW = Both<V>(sa);
    const T sE = Even<V>(sv), sO = Odd<V>(sv), dE = Even<V>(dv), dO = Odd<V>(dv);
    T out;
    if (All<V>(V::Or(V::Or(keep, ontoClear), V::Or(V::CmpEq32(da, full), V::CmpEq32(sa, full))))) {
      // Onto an opaque pixel, or with sa = 255, the result is opaque and the division is by 255;
      // onto a clear pixel it is the source colour with alpha sa.
      const T inv = V::Sub16(c255, saW);
      const T cE = Div255<V>(V::Add16(V::Mullo16(inv, dE), V::Mullo16(sE, saW)));
      const T cO = Div255<V>(V::Add16(V::Mullo16(inv, dO), V::Mullo16(sO, saW)));
      out = V::Or(Bytes<V>(cE, cO), opaque);
      if (Any<V>(ontoClear)) out = Select<V>(ontoClear, V::Or(V::And(sv, rgb), V::template Slli32<24>(sa)), out);
    } else {
      // oa = sa + (255 - sa) * d.a / 255; w = oa - sa; c = (w * d.c + s.c * sa) / oa
      const T oa = V::Add16(sa, Div255<V>(V::Mullo16(V::Sub16(full, sa), da)));
      const T oaW = Both<V>(oa), oaLess = V::Sub16(oaW, one), m = Both<V>(Reciprocal16<V>(oa));
      const T wW = V::Sub16(oaW, saW);
      const T cE = DivByReciprocal16<V>(V::Add16(V::Mullo16(wW, dE), V::Mullo16(sE, saW)), oaW, oaLess, m);
      const T cO = DivByReciprocal16<V>(V::Add16(V::Mullo16(wW, dO), V::Mullo16(sO, saW)), oaW, oaLess, m);
      out = V::Or(V::And(Bytes<V>(cE, cO), rgb), V::template Slli32<24>(oa));
    }
    if (keepBits != 0) out = Select<V>(keep, dv, out);
    V::Store(d + i, out);
  }
  for (; i < n; ++i) d[i] = BlitAlphaPixel(s[i], d[i], static_cast<unsigned>(a));
}

template <class V>
void FadeRowT(const Uint32* s, Uint32* d, int n, int a) {
  using T = typename V::T;
  const T a32 = V::Set32(a), rgb = V::Set32(kRgbMask);
  int i = 0;
  for (; i + V::kPixels <= n; i += V::kPixels) {
    const T sv = V::Load(s + i);
    const T alpha = Div255<V>(V::Mullo16(Alpha32<V>(sv), a32));
    V::Store(d + i, V::Or(V::And(sv, rgb), V::template Slli32<24>(alpha)));
  }
  for (; i < n; ++i) d[i] = FadePixel(s[i], static_cast<unsigned>(a));
}

template <class V>
void LoupeRowT(const Uint32* l, Uint32* d, const Uint32* m, int n, int opacity, bool first) {
  using T = typename V::T;
  const T full = V::Set32(255), op32 = V::Set32(opacity), one = V::Set16(1), c255 = V::Set16(255);
  const T rgb = V::Set32(kRgbMask);
  int i = 0;
  for (; i + V::kPixels <= n; i += V::kPixels) {
    const T mv = V::Load(m + i);
    const T lens = Alpha32<V>(mv);
    const T lensClear = IsZero32<V>(lens);
    if (All<V>(lensClear)) continue;
    const T lv = V::Load(l + i);
    const T la = opacity == 255 ? Alpha32<V>(lv) : Div255<V>(V::Mullo16(Alpha32<V>(lv), op32));
    const T keep = V::Or(lensClear, IsZero32<V>(la));
    const int keepBits = V::MoveMask(keep);
    if (keepBits == V::kAllMask) continue;
    const T dv = V::Load(d + i);
    T out;
    if (first) {
      out = V::Or(V::And(lv, rgb), V::template Slli32<24>(Div255<V>(V::Mullo16(la, lens))));
    } else {
      const T da = Alpha32<V>(dv);
      // la = 255 or d.a = 0: the layer's colour with alpha la.
      const T simple = V::Or(V::CmpEq32(la, full), IsZero32<V>(da));
      const int simpleBits = V::MoveMask(simple);
      const T settled = V::Or(keep, simple);
      if (All<V>(settled)) {
        out = V::Or(V::And(lv, rgb), V::template Slli32<24>(la));
      } else {
        const T laW = Both<V>(la), keepW = V::Sub16(c255, laW);
        const T lE = Even<V>(lv), lO = Odd<V>(lv), dE = Even<V>(dv), dO = Odd<V>(dv);
        T general;
        if (All<V>(V::Or(settled, V::CmpEq32(da, full)))) {
          // Onto an opaque pixel: oa = 255, c = (l.c * la + d.c * (255 - la)) / 255, alpha = lens.
          const T cE = Div255<V>(V::Add16(V::Mullo16(lE, laW), V::Mullo16(dE, keepW)));
          const T cO = Div255<V>(V::Add16(V::Mullo16(lO, laW), V::Mullo16(dO, keepW)));
          general = V::Or(V::And(Bytes<V>(cE, cO), rgb), V::template Slli32<24>(lens));
        } else {
          // oa = la + d.a * (255 - la) / 255; c = (l.c * la + d.c * d.a * (255 - la) / 255) / oa.
          // With u = d.a * (255 - la) = 255 q + r: d.c * u / 255 = d.c * q + d.c * r / 255.
          const T u = V::Mullo16(da, V::Sub16(full, la));
          const T q = Div255<V>(u);
          const T r = V::Sub16(u, V::Mullo16(q, full));
          const T oa = V::Add16(la, q);
          const T qW = Both<V>(q), rW = Both<V>(r), oaW = Both<V>(oa), oaLess = V::Sub16(oaW, one);
          const T rec = Both<V>(Reciprocal16<V>(oa));
          // A numerator beyond 16 bits saturates: its quotient is above 255 either way.
          const T nE = V::AddsU16(V::Mullo16(lE, laW), V::Add16(V::Mullo16(dE, qW), Div255<V>(V::Mullo16(dE, rW))));
          const T nO = V::AddsU16(V::Mullo16(lO, laW), V::Add16(V::Mullo16(dO, qW), Div255<V>(V::Mullo16(dO, rW))));
          const T cE = Min255W<V>(DivByReciprocal16<V>(nE, oaW, oaLess, rec));
          const T cO = Min255W<V>(DivByReciprocal16<V>(nO, oaW, oaLess, rec));
          general = V::Or(V::And(Bytes<V>(cE, cO), rgb), V::template Slli32<24>(Div255<V>(V::Mullo16(oa, lens))));
        }
        out =
            simpleBits == 0 ? general : Select<V>(simple, V::Or(V::And(lv, rgb), V::template Slli32<24>(la)), general);
      }
    }
    if (keepBits != 0) out = Select<V>(keep, dv, out);
    V::Store(d + i, out);
  }
  for (; i < n; ++i) d[i] = LoupePixel(l[i], d[i], m[i], static_cast<unsigned>(opacity), first);
}

}  // namespace

// Each colour byte: (d x (256 - a) + s x a) >> 8 = (d x 256 + (s - d) x a) >> 8, on 16-bit words
// modulo 2^16 (the exact value lies in 0..65280). An opaque pixel takes a = 256, which gives s,
// and a clear one a = 0, which gives d. The source's alpha byte is replaced by the destination's
// first, so that the blend leaves the destination's top byte as it was.
template <class V>
bool SdlBlendRowT(const Uint32* s, Uint32* d, int n) {
  using T = typename V::T;
  const T full = V::Set32(255), rgb = V::Set32(kRgbMask), top = V::Set32(kAlphaMask);
  const T highBytes = V::Set32(static_cast<int>(0xFF00FF00u));
  bool allOpaque = true;
  int i = 0;
  for (; i + V::kPixels <= n; i += V::kPixels) {
    const T sv = V::Load(s + i);
    const T a = Alpha32<V>(sv);
    if (All<V>(IsZero32<V>(a))) {
      allOpaque = false;
      continue;
    }
    const T opaque = V::CmpEq32(a, full);
    const T dv = V::Load(d + i);
    const T copied = V::Or(V::And(sv, rgb), V::And(dv, top));
    if (All<V>(opaque)) {
      V::Store(d + i, copied);
      continue;
    }
    allOpaque = false;
    const T aW = Both<V>(V::Sub32(a, opaque));
    const T cE = V::template Srli16<8>(
        V::Add16(V::template Slli16<8>(dv), V::Mullo16(V::Sub16(Even<V>(copied), Even<V>(dv)), aW)));
    const T cO = V::Add16(V::And(dv, highBytes), V::Mullo16(V::Sub16(Odd<V>(copied), Odd<V>(dv)), aW));
    V::Store(d + i, V::Or(cE, V::And(cO, highBytes)));
  }
  for (; i < n; ++i) {
    allOpaque = allOpaque && (s[i] >> 24) == 255;
    d[i] = SdlBlendPixel(s[i], d[i]);
  }
  return allOpaque;
}

// SdlBlendRowT with each alpha first scaled by the opacity: below full opacity no pixel's alpha
// reaches 255, so each pixel blends with a = s.a x opacity / 255 = mulhi(s.a, 257 opacity + 1)
// (exact for opacity below 255), and a = 0 leaves the destination as it is.
template <class V>
void FadedBlendRowT(const Uint32* s, Uint32* d, int n, int opacity) {
  if (opacity >= 255) {
    SdlBlendRowT<V>(s, d, n);
    return;
  }
  using T = typename V::T;
  const T step = V::Set16(static_cast<short>(257 * opacity + 1));
  const T rgb = V::Set32(kRgbMask), top = V::Set32(kAlphaMask);
  const T highBytes = V::Set32(static_cast<int>(0xFF00FF00u));
  int i = 0;
  for (; i + V::kPixels <= n; i += V::kPixels) {
    const T sv = V::Load(s + i);
    // s.a in the low word of each lane, so the high word's product is 0.
    const T a = V::MulhiU16(Alpha32<V>(sv), step);
    if (All<V>(IsZero32<V>(a))) continue;
    const T dv = V::Load(d + i);
    const T copied = V::Or(V::And(sv, rgb), V::And(dv, top));
    const T aW = Both<V>(a);
    const T cE = V::template Srli16<8>(
        V::Add16(V::template Slli16<8>(dv), V::Mullo16(V::Sub16(Even<V>(copied), Even<V>(dv)), aW)));
    const T cO = V::Add16(V::And(dv, highBytes), V::Mullo16(V::Sub16(Odd<V>(copied), Odd<V>(dv)), aW));
    V::Store(d + i, V::Or(cE, V::And(cO, highBytes)));
  }
  for (; i < n; ++i) d[i] = FadedBlendPixel(s[i], d[i], static_cast<unsigned>(opacity));
}

// The rows of a rectangle, row(source row, destination row, w) for h rows (strides in pixels),
// with the rows six ahead fetched while a row is worked: the pictures drawn are many and small,
// their rows and the destination's lie apart, and the processor's own prefetch starts late.
// The source rows are fetched without keeping them in the second-level cache (each is read
// once), so that the destination's stay there. True when every row answered true.
template <class RowFn>
RUV_VECTOR_INLINE bool EachRow(const Uint32* s, long sStride, Uint32* d, long dStride, int w, int h, RowFn row) {
  const int ahead = 6;
  auto fetch = [&](int j) {
    const char* sr = reinterpret_cast<const char*>(s + j * sStride);
    const char* dr = reinterpret_cast<const char*>(d + j * dStride);
    for (int k = 0; k < w * 4; k += 64) {
      __builtin_prefetch(sr + k, 0, 0);
      __builtin_prefetch(dr + k, 1);
    }
  };
  for (int j = 0; j < ahead && j < h; ++j) fetch(j);
  bool all = true;
  for (int j = 0; j < h; ++j) {
    if (j + ahead < h) fetch(j + ahead);
    all = row(s + j * sStride, d + j * dStride, w) && all;
  }
  return all;
}

namespace avx2 {
// Present on x86 builds; call only when the processor has AVX2.
void BlendRow(const Uint32* s, Uint32* d, int n);
void LinearDodgeRow(const Uint32* s, Uint32* d, int n);
void BlitAddRow(const Uint32* s, Uint32* d, int n, int a);
void BlitAlphaRow(const Uint32* s, Uint32* d, int n, int a);
void LoupeRow(const Uint32* l, Uint32* d, const Uint32* m, int n, int opacity, bool first);
void FadeRow(const Uint32* s, Uint32* d, int n, int a);
void FadedBlendRow(const Uint32* s, Uint32* d, int n, int opacity);
bool SdlBlendRow(const Uint32* s, Uint32* d, int n);
bool SdlBlendRows(const Uint32* s, long sStride, Uint32* d, long dStride, int w, int h);
void FadedBlendRows(const Uint32* s, long sStride, Uint32* d, long dStride, int w, int h, int opacity);
}  // namespace avx2

namespace avx512 {
// Present on x86 builds; call only when the processor has AVX512F, AVX512BW and AVX512VBMI.
void BlendRow(const Uint32* s, Uint32* d, int n);
void LinearDodgeRow(const Uint32* s, Uint32* d, int n);
void BlitAddRow(const Uint32* s, Uint32* d, int n, int a);
void BlitAlphaRow(const Uint32* s, Uint32* d, int n, int a);
void LoupeRow(const Uint32* l, Uint32* d, const Uint32* m, int n, int opacity, bool first);
void FadeRow(const Uint32* s, Uint32* d, int n, int a);
void FadedBlendRow(const Uint32* s, Uint32* d, int n, int opacity);
bool SdlBlendRow(const Uint32* s, Uint32* d, int n);
bool SdlBlendRows(const Uint32* s, long sStride, Uint32* d, long dStride, int w, int h);
void FadedBlendRows(const Uint32* s, long sStride, Uint32* d, long dStride, int w, int h, int opacity);
}  // namespace avx512

}  // namespace packed

#endif
