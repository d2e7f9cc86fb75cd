// Row kernels for packed 32-bit pixels (alpha in the top byte): the per-pixel formulas and
// vector forms (PackedKernelsImpl.h), run with AVX-512 or AVX2 when the processor has them, else
// SSE2, else pixel by pixel.
#include "engine/PackedKernels.h"

#include "engine/PackedKernelsImpl.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace packed {

// A null surface is not packed, and neither is one whose alpha mask is anything but the whole top
// byte, such as a surface without alpha (mask 0).
bool IsPacked(const SDL_Surface* s) { return s && pixels::IsFast32(s) && s->format->Amask == 0xFF000000u; }

bool SameLayout(const SDL_Surface* a, const SDL_Surface* b) {
  // The alpha masks already match, since IsPacked fixes them to the top byte. So equal red, green
  // and blue masks let the kernels treat the same byte of both pixels as the same channel.
  return IsPacked(a) && IsPacked(b) && a->format->Rmask == b->format->Rmask && a->format->Gmask == b->format->Gmask &&
         a->format->Bmask == b->format->Bmask;
}

namespace {

#if defined(__SSE2__)
// The vector operations the templated kernels of PackedKernelsImpl.h are written against, mapped
// onto SSE2 for four pixels per 128-bit vector. Avx2 and Avx512 supply the same names on wider
// vectors.
struct Sse2 {
  using T = __m128i;
  static const int kPixels = 4;
  // MoveMask gives one bit per byte of a 16-byte vector, so a vector whose lanes are all set reads
  // 0xFFFF.
  static const int kAllMask = 0xFFFF;
  static T Load(const Uint32* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void Store(Uint32* p, T v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  static T Zero() { return _mm_setzero_si128(); }
  static T Set16(short v) { return _mm_set1_epi16(v); }
  static T Set32(int v) { return _mm_set1_epi32(v); }
  static T UnpackLo8(T a, T b) { return _mm_unpacklo_epi8(a, b); }
  static T UnpackHi8(T a, T b) { return _mm_unpackhi_epi8(a, b); }
  static T PackUs16(T a, T b) { return _mm_packus_epi16(a, b); }
  static T Mullo16(T a, T b) { return _mm_mullo_epi16(a, b); }
  static T MulhiU16(T a, T b) { return _mm_mulhi_epu16(a, b); }
  template <int N>
  static T Srli16(T a) {
    return _mm_srli_epi16(a, N);
  }
  static T Add16(T a, T b) { return _mm_add_epi16(a, b); }
  static T Sub16(T a, T b) { return _mm_sub_epi16(a, b); }
  static T AddsU16(T a, T b) { return _mm_adds_epu16(a, b); }
  static T And(T a, T b) { return _mm_and_si128(a, b); }
  static T Or(T a, T b) { return _mm_or_si128(a, b); }
  static T AndNot(T a, T b) { return _mm_andnot_si128(a, b); }
  static T SubsU16(T a, T b) { return _mm_subs_epu16(a, b); }
  // A signed comparison: each word becomes all ones where a is greater, else zero.
  static T CmpGt16(T a, T b) { return _mm_cmpgt_epi16(a, b); }
  template <int N>
  static T Slli16(T a) {
    return _mm_slli_epi16(a, N);
  }
  static T CmpEq32(T a, T b) { return _mm_cmpeq_epi32(a, b); }
  static int MoveMask(T a) { return _mm_movemask_epi8(a); }
  using F = __m128;
  template <int N>
  static T Srli32(T a) {
    return _mm_srli_epi32(a, N);
  }
  template <int N>
  static T Slli32(T a) {
    return _mm_slli_epi32(a, N);
  }
  static T Add32(T a, T b) { return _mm_add_epi32(a, b); }
  static T Sub32(T a, T b) { return _mm_sub_epi32(a, b); }
  // Multiplies signed words and adds each adjacent pair of products into one 32-bit lane.
  static T Madd16(T a, T b) { return _mm_madd_epi16(a, b); }
  static T Min16(T a, T b) { return _mm_min_epi16(a, b); }
  static F ToFloat(T a) { return _mm_cvtepi32_ps(a); }
  // Rounds toward zero.
  static T Trunc(F a) { return _mm_cvttps_epi32(a); }
  static F Div(F a, F b) { return _mm_div_ps(a, b); }
  static F Mul(F a, F b) { return _mm_mul_ps(a, b); }
  static F SetF(float v) { return _mm_set1_ps(v); }
  // Each shuffle copies the top word of its 64-bit half into all four words of that half. For a
  // pixel unpacked to words (b, g, r, a) this fills all four with its alpha: 0x80112233 gives
  // 0x33, 0x22, 0x11, 0x80, then 0x80 four times.
  static T Alpha16(T p) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, 0xFF), 0xFF); }
};
#endif

// Read on every dispatch, so a LimitVectorBits call takes effect from the next row call. At 512
// every form the processor has may run.
int vectorBitsAllowed = 512;

#if defined(__x86_64__) || defined(__i386__)
bool HasAvx2() {
  // The processor is asked once, on the first call. The allowance is checked outside the cached
  // value so it can still change later.
  static const bool has = __builtin_cpu_supports("avx2");
  return has && vectorBitsAllowed >= 256;
}
bool HasAvx512() {
  // All three are needed, because the AVX-512 kernels use word and byte operations and byte
  // permutes beyond AVX512F.
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512vbmi");
  return has && vectorBitsAllowed >= 512;
}
#else
// Off x86 neither wide form exists, so dispatch goes to SSE2 when it was compiled in, else to the
// per-pixel loops.
bool HasAvx2() { return false; }
bool HasAvx512() { return false; }
#endif

}  // namespace

// Any value below 256 keeps both wider forms off, and 256 up to 511 allows AVX2 only. The value is
// not checked.
void LimitVectorBits(int bits) { vectorBitsAllowed = bits; }

void BlendRow(const Uint32* s, Uint32* d, int n) {
#if defined(__SSE2__)
  // The widest allowed form is tried first, and the processor check runs once per row call.
  if (HasAvx512())
    avx512::BlendRow(s, d, n);
  else if (HasAvx2())
    avx2::BlendRow(s, d, n);
  else
    BlendRowT<Sse2>(s, d, n);
#else
  for (int i = 0; i < n; ++i) d[i] = BlendPixel(s[i], d[i]);
#endif
}

void LinearDodgeRow(const Uint32* s, Uint32* d, int n) {
#if defined(__SSE2__)
  if (HasAvx512())
    avx512::LinearDodgeRow(s, d, n);
  else if (HasAvx2())
    avx2::LinearDodgeRow(s, d, n);
  else
    LinearDodgeRowT<Sse2>(s, d, n);
#else
  for (int i = 0; i < n; ++i) d[i] = LinearDodgePixel(s[i], d[i]);
#endif
}

void BlitAddRow(const Uint32* s, Uint32* d, int n, int a) {
#if defined(__SSE2__)
  if (HasAvx512())
    avx512::BlitAddRow(s, d, n, a);
  else if (HasAvx2())
    avx2::BlitAddRow(s, d, n, a);
  else
    BlitAddRowT<Sse2>(s, d, n, a);
#else
  // a is passed on as unsigned; its range (up to 255 x 65536) is the header's.
  for (int i = 0; i < n; ++i) d[i] = BlitAddPixel(s[i], d[i], static_cast<unsigned>(a));
#endif
}

void BlitAlphaRow(const Uint32* s, Uint32* d, int n, int a) {
#if defined(__SSE2__)
  if (HasAvx512())
    avx512::BlitAlphaRow(s, d, n, a);
  else if (HasAvx2())
    avx2::BlitAlphaRow(s, d, n, a);
  else
    BlitAlphaRowT<Sse2>(s, d, n, a);
#else
  for (int i = 0; i < n; ++i) d[i] = BlitAlphaPixel(s[i], d[i], static_cast<unsigned>(a));
#endif
}

void LoupeRow(const Uint32* l, Uint32* d, const Uint32* m, int n, int opacity, bool first) {
#if defined(__SSE2__)
  if (HasAvx512())
    avx512::LoupeRow(l, d, m, n, opacity, first);
  else if (HasAvx2())
    avx2::LoupeRow(l, d, m, n, opacity, first);
  else
    LoupeRowT<Sse2>(l, d, m, n, opacity, first);
#else
  for (int i = 0; i < n; ++i) d[i] = LoupePixel(l[i], d[i], m[i], static_cast<unsigned>(opacity), first);
#endif
}

void FadeRow(const Uint32* s, Uint32* d, int n, int a) {
#if defined(__SSE2__)
  if (HasAvx512())
    avx512::FadeRow(s, d, n, a);
  else if (HasAvx2())
    avx2::FadeRow(s, d, n, a);
  else
    FadeRowT<Sse2>(s, d, n, a);
#else
  // FadePixel reads only the source, so the old d[i] is overwritten, not blended.
  for (int i = 0; i < n; ++i) d[i] = FadePixel(s[i], static_cast<unsigned>(a));
#endif
}

void FadedBlendRow(const Uint32* s, Uint32* d, int n, int opacity) {
#if defined(__SSE2__)
  if (HasAvx512())
    avx512::FadedBlendRow(s, d, n, opacity);
  else if (HasAvx2())
    avx2::FadedBlendRow(s, d, n, opacity);
  else
    FadedBlendRowT<Sse2>(s, d, n, opacity);
#else
  for (int i = 0; i < n; ++i) d[i] = FadedBlendPixel(s[i], d[i], static_cast<unsigned>(opacity));
#endif
}

bool SdlBlendRow(const Uint32* s, Uint32* d, int n) {
#if defined(__SSE2__)
  if (HasAvx512()) return avx512::SdlBlendRow(s, d, n);
  if (HasAvx2()) return avx2::SdlBlendRow(s, d, n);
  return SdlBlendRowT<Sse2>(s, d, n);
#else
  // An empty row (n = 0) counts as all opaque.
  bool allOpaque = true;
  for (int i = 0; i < n; ++i) {
    // Once a pixel is not opaque the flag stays false, but every pixel is still blended.
    allOpaque = allOpaque && (s[i] >> 24) == 255;
    d[i] = SdlBlendPixel(s[i], d[i]);
  }
  return allOpaque;
#endif
}

bool SdlBlendRows(const Uint32* s, long sStride, Uint32* d, long dStride, int w, int h) {
#if defined(__SSE2__)
  if (HasAvx512()) return avx512::SdlBlendRows(s, sStride, d, dStride, w, h);
  if (HasAvx2()) return avx2::SdlBlendRows(s, sStride, d, dStride, w, h);
  // Each row calls the SSE2 template directly, so the processor is not checked again for every
  // row.
  return EachRow(s, sStride, d, dStride, w, h, [](const Uint32* a, Uint32* b, int n) { return SdlBlendRowT<Sse2>(a, b, n); });
#else
  // Without SSE2 each row runs the per-pixel loop of SdlBlendRow above.
  return EachRow(s, sStride, d, dStride, w, h, [](const Uint32* a, Uint32* b, int n) { return SdlBlendRow(a, b, n); });
#endif
}

void FadedBlendRows(const Uint32* s, long sStride, Uint32* d, long dStride, int w, int h, int opacity) {
#if defined(__SSE2__)
  // These return early; only without AVX2 does the row loop below run.
  if (HasAvx512()) return avx512::FadedBlendRows(s, sStride, d, dStride, w, h, opacity);
  if (HasAvx2()) return avx2::FadedBlendRows(s, sStride, d, dStride, w, h, opacity);
#endif
  // Each row goes through FadedBlendRow and its dispatch again, which then picks the SSE2 form (or
  // the per-pixel loop).
  EachRow(s, sStride, d, dStride, w, h, [opacity](const Uint32* a, Uint32* b, int n) {
    FadedBlendRow(a, b, n, opacity);
    // FadedBlendRow reports nothing about opacity, so the lambda gives false and EachRow's result
    // is not used.
    return false;
  });
}

}  // namespace packed
