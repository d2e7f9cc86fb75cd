// Row kernels for packed 32-bit pixels (alpha in the top byte). Each kernel has a per-pixel
// form (the formula itself, used for row tails, for pixels the vector form does not cover and
// where SSE2 is missing) and an SSE2 form over four pixels at a time on 16-bit lanes, with
// exact truncating division by 255: (x * 0x8081) >> 23 equals x / 255 for 0 <= x <= 66298.
#include "engine/PackedKernels.h"

#include "engine/PixelAccess.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace packed {

bool IsPacked(const SDL_Surface* s) {
  return s && pixels::IsFast32(s) && s->format->Amask == 0xFF000000u;
}

bool SameLayout(const SDL_Surface* a, const SDL_Surface* b) {
  return IsPacked(a) && IsPacked(b) && a->format->Rmask == b->format->Rmask &&
         a->format->Gmask == b->format->Gmask && a->format->Bmask == b->format->Bmask;
}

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

#if defined(__SSE2__)

inline __m128i Load(const Uint32* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(Uint32* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
inline __m128i Div255(__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7); }
// Each pixel's alpha lane copied into its four 16-bit lanes.
inline __m128i Alpha16(__m128i p16) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(p16, 0xFF), 0xFF); }
inline __m128i AlphaOf(__m128i v) { return _mm_and_si128(v, _mm_set1_epi32(static_cast<int>(0xFF000000u))); }
inline __m128i IsZero32(__m128i v) { return _mm_cmpeq_epi32(v, _mm_setzero_si128()); }
inline __m128i Select(__m128i keep, __m128i kept, __m128i fresh) {
  return _mm_or_si128(_mm_and_si128(keep, kept), _mm_andnot_si128(keep, fresh));
}
inline bool All(__m128i mask) { return _mm_movemask_epi8(mask) == 0xFFFF; }
inline bool Any(__m128i mask) { return _mm_movemask_epi8(mask) != 0; }
const int kRgbMask = 0x00FFFFFF;

#endif

}  // namespace

void BlendRow(const Uint32* s, Uint32* d, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), c255 = _mm_set1_epi16(255), rgb = _mm_set1_epi32(kRgbMask);
  for (; i + 4 <= n; i += 4) {
    const __m128i sv = Load(s + i), dv = Load(d + i);
    const __m128i keep = _mm_or_si128(IsZero32(AlphaOf(sv)), IsZero32(AlphaOf(dv)));
    if (All(keep)) continue;
    const __m128i sL = _mm_unpacklo_epi8(sv, zero), sH = _mm_unpackhi_epi8(sv, zero);
    const __m128i dL = _mm_unpacklo_epi8(dv, zero), dH = _mm_unpackhi_epi8(dv, zero);
    const __m128i aL = Alpha16(sL), aH = Alpha16(sH);
    const __m128i rL = Div255(_mm_add_epi16(_mm_mullo_epi16(aL, sL), _mm_mullo_epi16(_mm_sub_epi16(c255, aL), dL)));
    const __m128i rH = Div255(_mm_add_epi16(_mm_mullo_epi16(aH, sH), _mm_mullo_epi16(_mm_sub_epi16(c255, aH), dH)));
    const __m128i r = _mm_or_si128(_mm_and_si128(_mm_packus_epi16(rL, rH), rgb), AlphaOf(dv));
    Store(d + i, Select(keep, dv, r));
  }
#endif
  for (; i < n; ++i) d[i] = BlendPixel(s[i], d[i]);
}

void LinearDodgeRow(const Uint32* s, Uint32* d, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), rgb = _mm_set1_epi32(kRgbMask);
  for (; i + 4 <= n; i += 4) {
    const __m128i sv = Load(s + i), dv = Load(d + i);
    const __m128i keep = _mm_or_si128(IsZero32(AlphaOf(sv)), IsZero32(AlphaOf(dv)));
    if (All(keep)) continue;
    const __m128i sL = _mm_unpacklo_epi8(sv, zero), sH = _mm_unpackhi_epi8(sv, zero);
    const __m128i dL = _mm_unpacklo_epi8(dv, zero), dH = _mm_unpackhi_epi8(dv, zero);
    // A saturated sum stands for a result above 255, which is clamped anyway.
    const __m128i rL = Div255(_mm_adds_epu16(_mm_mullo_epi16(sL, Alpha16(sL)), _mm_mullo_epi16(dL, Alpha16(dL))));
    const __m128i rH = Div255(_mm_adds_epu16(_mm_mullo_epi16(sH, Alpha16(sH)), _mm_mullo_epi16(dH, Alpha16(dH))));
    const __m128i r = _mm_or_si128(_mm_and_si128(_mm_packus_epi16(rL, rH), rgb), AlphaOf(dv));
    Store(d + i, Select(keep, dv, r));
  }
#endif
  for (; i < n; ++i) d[i] = LinearDodgePixel(s[i], d[i]);
}

void BlitAddRow(const Uint32* s, Uint32* d, int n, int a) {
  int i = 0;
#if defined(__SSE2__)
  if (a <= 256) {  // keeps s.a * a within 16 bits
    const __m128i zero = _mm_setzero_si128(), c255 = _mm_set1_epi16(255), a16 = _mm_set1_epi16(static_cast<short>(a));
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
      const __m128i sv = Load(s + i), dv = Load(d + i);
      const __m128i keep = IsZero32(AlphaOf(sv));
      if (All(keep)) continue;
      const __m128i sL = _mm_unpacklo_epi8(sv, zero), sH = _mm_unpackhi_epi8(sv, zero);
      const __m128i dL = _mm_unpacklo_epi8(dv, zero), dH = _mm_unpackhi_epi8(dv, zero);
      const __m128i saL = _mm_srli_epi16(_mm_mullo_epi16(Alpha16(sL), a16), 8);
      const __m128i saH = _mm_srli_epi16(_mm_mullo_epi16(Alpha16(sH), a16), 8);
      const __m128i rL = _mm_srli_epi16(_mm_adds_epu16(_mm_mullo_epi16(sL, saL), _mm_mullo_epi16(dL, c255)), 8);
      const __m128i rH = _mm_srli_epi16(_mm_adds_epu16(_mm_mullo_epi16(sH, saH), _mm_mullo_epi16(dH, c255)), 8);
      Store(d + i, Select(keep, dv, _mm_or_si128(_mm_packus_epi16(rL, rH), opaque)));
    }
  }
#endif
  for (; i < n; ++i) d[i] = BlitAddPixel(s[i], d[i], static_cast<unsigned>(a));
}

void BlitAlphaRow(const Uint32* s, Uint32* d, int n, int a) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), c255 = _mm_set1_epi16(255), a16 = _mm_set1_epi16(static_cast<short>(a));
  const __m128i ones = _mm_cmpeq_epi32(zero, zero), opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; i + 4 <= n; i += 4) {
    const __m128i sv = Load(s + i), dv = Load(d + i);
    const __m128i sClear = IsZero32(AlphaOf(sv));
    if (All(sClear)) continue;
    const __m128i sL = _mm_unpacklo_epi8(sv, zero), sH = _mm_unpackhi_epi8(sv, zero);
    const __m128i saL = Div255(_mm_mullo_epi16(Alpha16(sL), a16)), saH = Div255(_mm_mullo_epi16(Alpha16(sH), a16));
    const __m128i sa = _mm_packus_epi16(saL, saH);  // sa in every byte of its pixel
    // sa = 0 leaves the pixel as it is; where the destination is opaque or sa = 255 the
    // result alpha is 255 and the division is by 255; any other pixel takes the plain formula.
    const __m128i keep = _mm_or_si128(sClear, IsZero32(sa));
    const __m128i simple = _mm_or_si128(_mm_cmpeq_epi32(AlphaOf(dv), opaque), _mm_cmpeq_epi32(sa, ones));
    if (Any(_mm_andnot_si128(_mm_or_si128(keep, simple), ones))) {
      for (int k = i; k < i + 4; ++k) d[k] = BlitAlphaPixel(s[k], d[k], static_cast<unsigned>(a));
      continue;
    }
    if (All(keep)) continue;
    const __m128i dL = _mm_unpacklo_epi8(dv, zero), dH = _mm_unpackhi_epi8(dv, zero);
    const __m128i rL = Div255(_mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(c255, saL), dL), _mm_mullo_epi16(sL, saL)));
    const __m128i rH = Div255(_mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(c255, saH), dH), _mm_mullo_epi16(sH, saH)));
    Store(d + i, Select(keep, dv, _mm_or_si128(_mm_packus_epi16(rL, rH), opaque)));
  }
#endif
  for (; i < n; ++i) d[i] = BlitAlphaPixel(s[i], d[i], static_cast<unsigned>(a));
}

void LoupeRow(const Uint32* l, Uint32* d, const Uint32* m, int n, int opacity, bool first) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), op16 = _mm_set1_epi16(static_cast<short>(opacity));
  const __m128i ones = _mm_cmpeq_epi32(zero, zero), rgb = _mm_set1_epi32(kRgbMask);
  for (; i + 4 <= n; i += 4) {
    const __m128i mv = Load(m + i);
    const __m128i mClear = IsZero32(AlphaOf(mv));
    if (All(mClear)) continue;
    const __m128i lv = Load(l + i), dv = Load(d + i);
    const __m128i lL = _mm_unpacklo_epi8(lv, zero), lH = _mm_unpackhi_epi8(lv, zero);
    const __m128i laL = Div255(_mm_mullo_epi16(Alpha16(lL), op16)), laH = Div255(_mm_mullo_epi16(Alpha16(lH), op16));
    const __m128i la = _mm_packus_epi16(laL, laH);
    const __m128i keep = _mm_or_si128(mClear, IsZero32(la));
    if (All(keep)) continue;
    __m128i alpha;
    if (first) {
      const __m128i mL = Alpha16(_mm_unpacklo_epi8(mv, zero)), mH = Alpha16(_mm_unpackhi_epi8(mv, zero));
      alpha = _mm_packus_epi16(Div255(_mm_mullo_epi16(laL, mL)), Div255(_mm_mullo_epi16(laH, mH)));
    } else {
      const __m128i simple = _mm_or_si128(_mm_cmpeq_epi32(la, ones), IsZero32(AlphaOf(dv)));
      if (Any(_mm_andnot_si128(_mm_or_si128(keep, simple), ones))) {
        for (int k = i; k < i + 4; ++k)
          d[k] = LoupePixel(l[k], d[k], m[k], static_cast<unsigned>(opacity), false);
        continue;
      }
      alpha = la;
    }
    const __m128i r = _mm_or_si128(_mm_and_si128(lv, rgb), AlphaOf(alpha));
    Store(d + i, Select(keep, dv, r));
  }
#endif
  for (; i < n; ++i) d[i] = LoupePixel(l[i], d[i], m[i], static_cast<unsigned>(opacity), first);
}

}  // namespace packed
