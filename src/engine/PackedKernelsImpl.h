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
typename V::T Div255(typename V::T x) {
  return V::template Srli16<7>(V::MulhiU16(x, V::Set16(static_cast<short>(0x8081))));
}
template <class V>
typename V::T AlphaOf(typename V::T v) {
  return V::And(v, V::Set32(kAlphaMask));
}
template <class V>
typename V::T IsZero32(typename V::T v) {
  return V::CmpEq32(v, V::Zero());
}
template <class V>
typename V::T Select(typename V::T keep, typename V::T kept, typename V::T fresh) {
  return V::Or(V::And(keep, kept), V::AndNot(keep, fresh));
}
template <class V>
bool All(typename V::T mask) {
  return V::MoveMask(mask) == V::kAllMask;
}
template <class V>
bool Any(typename V::T mask) {
  return V::MoveMask(mask) != 0;
}

// ---- 32-bit lane helpers for the pixels that need a division by a varying alpha ----
// Values below 65536 in 32-bit lanes; x / 255 through the 16-bit form (the high halves are 0).
// Divisions by a varying d (1..255) go through single precision: for integers n < 2^24 the
// correctly rounded quotient truncates to exactly n / d.

template <class V>
typename V::T Channel(typename V::T v, int k) {
  const typename V::T byte = V::Set32(255);
  switch (k) {
    case 0: return V::And(v, byte);
    case 1: return V::And(V::template Srli32<8>(v), byte);
    default: return V::And(V::template Srli32<16>(v), byte);
  }
}
// a * b + c * e on 32-bit lanes holding values below 2^15.
template <class V>
typename V::T MulAdd(typename V::T a, typename V::T b, typename V::T c, typename V::T e) {
  return V::Madd16(V::Or(a, V::template Slli32<16>(c)), V::Or(b, V::template Slli32<16>(e)));
}
template <class V>
typename V::T Quotient(typename V::T n, typename V::T d) {
  return V::Trunc(V::Div(V::ToFloat(n), V::ToFloat(d)));
}
template <class V>
typename V::T PackChannels(typename V::T c0, typename V::T c1, typename V::T c2, typename V::T a) {
  return V::Or(V::Or(c0, V::template Slli32<8>(c1)), V::Or(V::template Slli32<16>(c2), V::template Slli32<24>(a)));
}

// BlitAlpha's full formula for a vector of pixels; sa holds sa in every byte of its pixel.
// Lanes where oa = 0 come out as garbage and must be kept by the caller.
template <class V>
typename V::T BlitAlphaGeneral(typename V::T sv, typename V::T dv, typename V::T sa, typename V::T& oaZero) {
  using T = typename V::T;
  const T sa32 = V::template Srli32<24>(sa), da32 = V::template Srli32<24>(dv);
  const T zero = V::Zero();
  const T oa = V::Add32(sa32, Div255<V>(V::Madd16(V::Sub32(V::Set32(255), sa32), da32)));
  oaZero = V::CmpEq32(oa, zero);
  const T w = V::Sub32(oa, sa32);
  T c[3];
  for (int k = 0; k < 3; ++k)
    c[k] = Quotient<V>(MulAdd<V>(w, Channel<V>(dv, k), Channel<V>(sv, k), sa32), oa);
  return PackChannels<V>(c[0], c[1], c[2], oa);
}

// Loupe's stacking formula for later layers (la not 255, d.a not 0).
template <class V>
typename V::T LoupeGeneral(typename V::T lv, typename V::T dv, typename V::T mv, typename V::T la) {
  using T = typename V::T;
  const T la32 = V::template Srli32<24>(la), da32 = V::template Srli32<24>(dv), m32 = V::template Srli32<24>(mv);
  const T keep = V::Sub32(V::Set32(255), la32);
  const T oa = V::Add32(la32, Div255<V>(V::Madd16(da32, keep)));
  const typename V::F keepF = V::ToFloat(keep), f255 = V::SetF(255.0f);
  T c[3];
  for (int k = 0; k < 3; ++k) {
    const T shade = V::Madd16(Channel<V>(dv, k), da32);  // d.c * d.a
    const T under = V::Trunc(V::Div(V::Mul(V::ToFloat(shade), keepF), f255));
    const T num = V::Add32(V::Madd16(Channel<V>(lv, k), la32), under);
    c[k] = V::Min16(Quotient<V>(num, oa), V::Set32(255));
  }
  return PackChannels<V>(c[0], c[1], c[2], Div255<V>(V::Madd16(oa, m32)));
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
  const T zero = V::Zero(), c255 = V::Set16(255), a16 = V::Set16(static_cast<short>(a));
  const T ones = V::CmpEq32(zero, zero), opaque = V::Set32(kAlphaMask), rgb = V::Set32(kRgbMask);
  int i = 0;
  for (; i + V::kPixels <= n; i += V::kPixels) {
    const T sv = V::Load(s + i), dv = V::Load(d + i);
    const T sClear = IsZero32<V>(AlphaOf<V>(sv));
    if (All<V>(sClear)) continue;
    const T sL = V::UnpackLo8(sv, zero), sH = V::UnpackHi8(sv, zero);
    const T saL = Div255<V>(V::Mullo16(V::Alpha16(sL), a16)), saH = Div255<V>(V::Mullo16(V::Alpha16(sH), a16));
    const T sa = V::PackUs16(saL, saH);  // sa in every byte of its pixel
    // sa = 0 leaves the pixel as it is. Where the destination is opaque or sa = 255, the
    // result alpha is 255 and the division is by 255; where the destination is clear, the
    // result is the source colour with alpha sa. Any other pixel takes the plain formula.
    const T keep = V::Or(sClear, IsZero32<V>(sa));
    const T dAlpha = AlphaOf<V>(dv);
    const T toOpaque = V::Or(V::CmpEq32(dAlpha, opaque), V::CmpEq32(sa, ones));
    const T ontoClear = IsZero32<V>(dAlpha);
    if (All<V>(keep)) continue;
    if (Any<V>(V::AndNot(V::Or(keep, V::Or(toOpaque, ontoClear)), ones))) {
      T oaZero;
      const T general = BlitAlphaGeneral<V>(sv, dv, sa, oaZero);
      V::Store(d + i, Select<V>(V::Or(keep, oaZero), dv, general));
      continue;
    }
    const T dL = V::UnpackLo8(dv, zero), dH = V::UnpackHi8(dv, zero);
    const T rL = Div255<V>(V::Add16(V::Mullo16(V::Sub16(c255, saL), dL), V::Mullo16(sL, saL)));
    const T rH = Div255<V>(V::Add16(V::Mullo16(V::Sub16(c255, saH), dH), V::Mullo16(sH, saH)));
    const T mixed = V::Or(V::PackUs16(rL, rH), opaque);
    const T fresh = V::Or(V::And(sv, rgb), AlphaOf<V>(sa));
    V::Store(d + i, Select<V>(keep, dv, Select<V>(toOpaque, mixed, fresh)));
  }
  for (; i < n; ++i) d[i] = BlitAlphaPixel(s[i], d[i], static_cast<unsigned>(a));
}

template <class V>
void LoupeRowT(const Uint32* l, Uint32* d, const Uint32* m, int n, int opacity, bool first) {
  using T = typename V::T;
  const T zero = V::Zero(), op16 = V::Set16(static_cast<short>(opacity));
  const T ones = V::CmpEq32(zero, zero), rgb = V::Set32(kRgbMask);
  int i = 0;
  for (; i + V::kPixels <= n; i += V::kPixels) {
    const T mv = V::Load(m + i);
    const T mClear = IsZero32<V>(AlphaOf<V>(mv));
    if (All<V>(mClear)) continue;
    const T lv = V::Load(l + i), dv = V::Load(d + i);
    const T lL = V::UnpackLo8(lv, zero), lH = V::UnpackHi8(lv, zero);
    const T laL = Div255<V>(V::Mullo16(V::Alpha16(lL), op16)), laH = Div255<V>(V::Mullo16(V::Alpha16(lH), op16));
    const T la = V::PackUs16(laL, laH);
    const T keep = V::Or(mClear, IsZero32<V>(la));
    if (All<V>(keep)) continue;
    T alpha;
    if (first) {
      const T mL = V::Alpha16(V::UnpackLo8(mv, zero)), mH = V::Alpha16(V::UnpackHi8(mv, zero));
      alpha = V::PackUs16(Div255<V>(V::Mullo16(laL, mL)), Div255<V>(V::Mullo16(laH, mH)));
    } else {
      const T simple = V::Or(V::CmpEq32(la, ones), IsZero32<V>(AlphaOf<V>(dv)));
      if (Any<V>(V::AndNot(V::Or(keep, simple), ones))) {
        const T plain = V::Or(V::And(lv, rgb), AlphaOf<V>(la));
        const T general = LoupeGeneral<V>(lv, dv, mv, la);
        V::Store(d + i, Select<V>(keep, dv, Select<V>(simple, plain, general)));
        continue;
      }
      alpha = la;
    }
    const T r = V::Or(V::And(lv, rgb), AlphaOf<V>(alpha));
    V::Store(d + i, Select<V>(keep, dv, r));
  }
  for (; i < n; ++i) d[i] = LoupePixel(l[i], d[i], m[i], static_cast<unsigned>(opacity), first);
}

}  // namespace

namespace avx2 {
// Present on x86 builds; call only when the processor has AVX2.
void BlendRow(const Uint32* s, Uint32* d, int n);
void LinearDodgeRow(const Uint32* s, Uint32* d, int n);
void BlitAddRow(const Uint32* s, Uint32* d, int n, int a);
void BlitAlphaRow(const Uint32* s, Uint32* d, int n, int a);
void LoupeRow(const Uint32* l, Uint32* d, const Uint32* m, int n, int opacity, bool first);
}  // namespace avx2

}  // namespace packed

#endif
