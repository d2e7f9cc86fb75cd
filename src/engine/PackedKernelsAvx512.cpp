// The packed row kernels compiled for AVX-512 (sixteen pixels at a time, byte and word
// operations of AVX512BW); PackedKernels.cpp calls them only when the processor has them.
#if defined(__x86_64__) || defined(__i386__)

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw"))), apply_to = function)
#else
#pragma GCC target("avx512f,avx512bw")
// GCC 12 takes the deliberately undefined vectors inside its own AVX-512 headers for
// uninitialised ones.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif

#include <immintrin.h>

#include "engine/PackedKernelsImpl.h"

namespace packed {
namespace {

// Comparisons give masks in AVX-512; the kernels want vectors of all-ones lanes, so each
// comparison widens its mask back. MoveMask only summarises, which is all the kernels ask of
// it: -1 when every lane is set, 0 when none is, 1 otherwise.
struct Avx512 {
  using T = __m512i;
  static const int kPixels = 16;
  static const int kAllMask = -1;
  static T Load(const Uint32* p) { return _mm512_loadu_si512(p); }
  static void Store(Uint32* p, T v) { _mm512_storeu_si512(p, v); }
  static T Zero() { return _mm512_setzero_si512(); }
  static T Set16(short v) { return _mm512_set1_epi16(v); }
  static T Set32(int v) { return _mm512_set1_epi32(v); }
  // Unpack and pack work within each 128-bit quarter, so a pack undoes its unpacks in place.
  static T UnpackLo8(T a, T b) { return _mm512_unpacklo_epi8(a, b); }
  static T UnpackHi8(T a, T b) { return _mm512_unpackhi_epi8(a, b); }
  static T PackUs16(T a, T b) { return _mm512_packus_epi16(a, b); }
  static T Mullo16(T a, T b) { return _mm512_mullo_epi16(a, b); }
  static T MulhiU16(T a, T b) { return _mm512_mulhi_epu16(a, b); }
  template <int N>
  static T Srli16(T a) {
    return _mm512_srli_epi16(a, N);
  }
  static T Add16(T a, T b) { return _mm512_add_epi16(a, b); }
  static T Sub16(T a, T b) { return _mm512_sub_epi16(a, b); }
  static T AddsU16(T a, T b) { return _mm512_adds_epu16(a, b); }
  static T And(T a, T b) { return _mm512_and_si512(a, b); }
  static T Or(T a, T b) { return _mm512_or_si512(a, b); }
  static T AndNot(T a, T b) { return _mm512_andnot_si512(a, b); }
  static T SubsU16(T a, T b) { return _mm512_subs_epu16(a, b); }
  static T CmpGt16(T a, T b) { return _mm512_maskz_set1_epi16(_mm512_cmpgt_epi16_mask(a, b), -1); }
  template <int N>
  static T Slli16(T a) {
    return _mm512_slli_epi16(a, N);
  }
  static T CmpEq32(T a, T b) { return _mm512_maskz_set1_epi32(_mm512_cmpeq_epi32_mask(a, b), -1); }
  static int MoveMask(T a) {
    const __mmask64 m = _mm512_movepi8_mask(a);
    return m == ~__mmask64(0) ? -1 : (m != 0 ? 1 : 0);
  }
  using F = __m512;
  template <int N>
  static T Srli32(T a) {
    return _mm512_srli_epi32(a, N);
  }
  template <int N>
  static T Slli32(T a) {
    return _mm512_slli_epi32(a, N);
  }
  static T Add32(T a, T b) { return _mm512_add_epi32(a, b); }
  static T Sub32(T a, T b) { return _mm512_sub_epi32(a, b); }
  static T Madd16(T a, T b) { return _mm512_madd_epi16(a, b); }
  static T Min16(T a, T b) { return _mm512_min_epi16(a, b); }
  static F ToFloat(T a) { return _mm512_cvtepi32_ps(a); }
  static T Trunc(F a) { return _mm512_cvttps_epi32(a); }
  static F Div(F a, F b) { return _mm512_div_ps(a, b); }
  static F Mul(F a, F b) { return _mm512_mul_ps(a, b); }
  static F SetF(float v) { return _mm512_set1_ps(v); }
  static T Alpha16(T p) { return _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(p, 0xFF), 0xFF); }
};

}  // namespace

namespace avx512 {

void BlendRow(const Uint32* s, Uint32* d, int n) { BlendRowT<Avx512>(s, d, n); }
void LinearDodgeRow(const Uint32* s, Uint32* d, int n) { LinearDodgeRowT<Avx512>(s, d, n); }
void BlitAddRow(const Uint32* s, Uint32* d, int n, int a) { BlitAddRowT<Avx512>(s, d, n, a); }
void BlitAlphaRow(const Uint32* s, Uint32* d, int n, int a) { BlitAlphaRowT<Avx512>(s, d, n, a); }
// LoupeRowT written with AVX-512's own means: masks for the pixels a case settles, selects by
// mask, per-pixel values copied into both words of their lane by a byte shuffle, masked loads
// and stores for the last pixels. The arithmetic and its exactness are LoupeRowT's.
void LoupeRow(const Uint32* l, Uint32* d, const Uint32* m, int n, int opacity, bool first) {
  const __m512i top = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
  const __m512i rgb = _mm512_set1_epi32(0x00FFFFFF);
  const __m512i even = _mm512_set1_epi32(0x00FF00FF);
  const __m512i full = _mm512_set1_epi32(255);      // 255 in the low word of each lane
  const __m512i fullWords = _mm512_set1_epi16(255);  // 255 in both words
  const __m512i ones = _mm512_set1_epi16(1);
  const __m512i opacity32 = _mm512_set1_epi32(opacity);
  const __m512i magic = _mm512_set1_epi16(static_cast<short>(0x8081));
  // The low word of each lane into both of its words.
  const __m512i both = _mm512_broadcast_i32x4(_mm_setr_epi8(0, 1, 0, 1, 4, 5, 4, 5, 8, 9, 8, 9, 12, 13, 12, 13));
  auto div255 = [&](__m512i x) { return _mm512_srli_epi16(_mm512_mulhi_epu16(x, magic), 7); };
  for (int i = 0; i < n; i += 16) {
    const __mmask16 live = n - i >= 16 ? __mmask16(0xFFFF) : static_cast<__mmask16>((1u << (n - i)) - 1);
    const __m512i mv = _mm512_maskz_loadu_epi32(live, m + i);
    const __mmask16 lensClear = _mm512_testn_epi32_mask(mv, top);
    if ((lensClear | static_cast<__mmask16>(~live)) == 0xFFFF) continue;
    const __m512i lv = _mm512_maskz_loadu_epi32(live, l + i);
    __m512i la = _mm512_srli_epi32(lv, 24);
    if (opacity != 255) la = div255(_mm512_mullo_epi16(la, opacity32));
    const __mmask16 keep = lensClear | _mm512_testn_epi32_mask(la, la) | static_cast<__mmask16>(~live);
    if (keep == 0xFFFF) continue;
    const __m512i dv = _mm512_maskz_loadu_epi32(live, d + i);
    const __m512i lens = _mm512_srli_epi32(mv, 24);
    const __m512i layerColour = _mm512_and_si512(lv, rgb);
    __m512i out;
    if (first) {
      out = _mm512_or_si512(layerColour, _mm512_slli_epi32(div255(_mm512_mullo_epi16(la, lens)), 24));
    } else {
      const __m512i da = _mm512_srli_epi32(dv, 24);
      // la = 255 or d.a = 0: the layer's colour with alpha la.
      const __mmask16 simple = _mm512_cmpeq_epi32_mask(la, full) | _mm512_testn_epi32_mask(dv, top);
      const __m512i simpleOut = _mm512_or_si512(layerColour, _mm512_slli_epi32(la, 24));
      if ((keep | simple) == 0xFFFF) {
        out = simpleOut;
      } else {
        const __m512i laW = _mm512_shuffle_epi8(la, both);
        const __m512i lE = _mm512_and_si512(lv, even), lO = _mm512_srli_epi16(lv, 8);
        const __m512i dE = _mm512_and_si512(dv, even), dO = _mm512_srli_epi16(dv, 8);
        __m512i general;
        if ((keep | simple | _mm512_cmpeq_epi32_mask(da, full)) == 0xFFFF) {
          // Onto an opaque pixel: oa = 255, c = (l.c * la + d.c * (255 - la)) / 255, alpha = lens.
          const __m512i keepW = _mm512_sub_epi16(fullWords, laW);
          const __m512i cE = div255(_mm512_add_epi16(_mm512_mullo_epi16(lE, laW), _mm512_mullo_epi16(dE, keepW)));
          const __m512i cO = div255(_mm512_add_epi16(_mm512_mullo_epi16(lO, laW), _mm512_mullo_epi16(dO, keepW)));
          general = _mm512_ternarylogic_epi32(_mm512_or_si512(cE, _mm512_slli_epi16(cO, 8)), rgb,
                                              _mm512_slli_epi32(lens, 24), 0xEA);
        } else {
          // u = d.a * (255 - la) = 255 q + r; oa = la + q; c = (l.c * la + d.c * q + d.c * r / 255) / oa.
          const __m512i u = _mm512_mullo_epi16(da, _mm512_sub_epi16(full, la));
          const __m512i q = div255(u);
          const __m512i r = _mm512_sub_epi16(u, _mm512_mullo_epi16(q, full));
          const __m512i oa = _mm512_add_epi16(la, q);
          const __m512i qW = _mm512_shuffle_epi8(q, both), rW = _mm512_shuffle_epi8(r, both);
          const __m512i oaW = _mm512_shuffle_epi8(oa, both);
          const __m512i rec = _mm512_shuffle_epi8(
              _mm512_cvttps_epi32(_mm512_div_ps(_mm512_set1_ps(65535.0f), _mm512_cvtepi32_ps(oa))), both);
          // floor(n / oa) by the reciprocal with one correction, at most 255; a numerator beyond
          // 16 bits saturates, its quotient is above 255 either way.
          auto colour = [&](__m512i lc, __m512i dc) {
            const __m512i numerator = _mm512_adds_epu16(
                _mm512_mullo_epi16(lc, laW),
                _mm512_add_epi16(_mm512_mullo_epi16(dc, qW), div255(_mm512_mullo_epi16(dc, rW))));
            __m512i quotient = _mm512_mulhi_epu16(numerator, rec);
            const __m512i rest = _mm512_sub_epi16(numerator, _mm512_mullo_epi16(quotient, oaW));
            quotient = _mm512_mask_add_epi16(quotient, _mm512_cmpge_epu16_mask(rest, oaW), quotient, ones);
            return _mm512_min_epu16(quotient, fullWords);
          };
          const __m512i cE = colour(lE, dE), cO = colour(lO, dO);
          general = _mm512_ternarylogic_epi32(_mm512_or_si512(cE, _mm512_slli_epi16(cO, 8)), rgb,
                                              _mm512_slli_epi32(div255(_mm512_mullo_epi16(oa, lens)), 24), 0xEA);
        }
        out = _mm512_mask_mov_epi32(general, simple, simpleOut);
      }
    }
    _mm512_mask_storeu_epi32(d + i, live, _mm512_mask_mov_epi32(out, keep, dv));
  }
}
void FadeRow(const Uint32* s, Uint32* d, int n, int a) { FadeRowT<Avx512>(s, d, n, a); }
void FadedBlendRow(const Uint32* s, Uint32* d, int n, int opacity) { FadedBlendRowT<Avx512>(s, d, n, opacity); }
// SdlBlendRowT written with AVX-512's own means: masks for the clear and opaque pixels, one
// three-way logic operation for each select, masked loads and stores for the last pixels.
bool SdlBlendRow(const Uint32* s, Uint32* d, int n) {
  const __m512i top = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
  const __m512i rgb = _mm512_set1_epi32(0x00FFFFFF);
  const __m512i even = _mm512_set1_epi32(0x00FF00FF);
  const __m512i highBytes = _mm512_set1_epi32(static_cast<int>(0xFF00FF00u));
  const __m512i bothWords = _mm512_set1_epi32(0x00010001);
  // Each pixel's alpha byte into the low byte of both of its 16-bit words.
  const __m512i alphas = _mm512_broadcast_i32x4(_mm_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1));
  bool allOpaque = true;
  for (int i = 0; i < n; i += 16) {
    const __mmask16 live = n - i >= 16 ? __mmask16(0xFFFF) : static_cast<__mmask16>((1u << (n - i)) - 1);
    const __m512i sv = _mm512_maskz_loadu_epi32(live, s + i);
    const __mmask16 clear = _mm512_testn_epi32_mask(sv, top);
    const __mmask16 opaque = _mm512_cmpge_epu32_mask(sv, top);
    if ((opaque & live) != live) allOpaque = false;
    if ((clear | static_cast<__mmask16>(~live)) == 0xFFFF) continue;
    const __m512i dv = _mm512_maskz_loadu_epi32(live, d + i);
    // The source's colour with the destination's top byte: bits of sv where rgb is set, of dv elsewhere.
    const __m512i copied = _mm512_ternarylogic_epi32(sv, dv, rgb, 0xE4);
    if ((opaque | static_cast<__mmask16>(~live)) == 0xFFFF) {
      _mm512_mask_storeu_epi32(d + i, live, copied);
      continue;
    }
    // a in both words, 256 for an opaque pixel.
    const __m512i alpha = _mm512_shuffle_epi8(sv, alphas);
    const __m512i a = _mm512_mask_add_epi32(alpha, opaque, alpha, bothWords);
    const __m512i cE = _mm512_srli_epi16(
        _mm512_add_epi16(_mm512_slli_epi16(dv, 8),
                         _mm512_mullo_epi16(_mm512_sub_epi16(_mm512_and_si512(copied, even), _mm512_and_si512(dv, even)), a)),
        8);
    const __m512i cO = _mm512_add_epi16(
        _mm512_and_si512(dv, highBytes),
        _mm512_mullo_epi16(_mm512_sub_epi16(_mm512_srli_epi16(copied, 8), _mm512_srli_epi16(dv, 8)), a));
    // cE has its high bytes clear: cE | (cO & highBytes).
    _mm512_mask_storeu_epi32(d + i, live, _mm512_ternarylogic_epi32(cE, cO, highBytes, 0xF8));
  }
  return allOpaque;
}

}  // namespace avx512
}  // namespace packed

#if defined(__clang__)
#pragma clang attribute pop
#endif

#endif
