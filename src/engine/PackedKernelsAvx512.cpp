// The packed row kernels compiled for AVX-512 (sixteen pixels at a time, byte and word
// operations of AVX512BW, byte permutes of AVX512VBMI); PackedKernels.cpp calls them only when
// the processor has them.
#if defined(__x86_64__) || defined(__i386__)

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw,avx512vbmi"))), apply_to = function)
#else
#pragma GCC target("avx512f,avx512bw,avx512vbmi")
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
// Byte permutes between packed pixels and planes: plane k of 32 pixels is a vector of 32 words,
// word p holding byte k of pixel p (pixels 0-15 in the first source vector, 16-31 in the
// second); `out` puts two vectors of byte pairs (planes 0 | 1 << 8 and 2 | 3 << 8) back into
// the pixels 0-15 and 16-31.
struct PlaneMoves {
  __m512i plane[4];
  __m512i out[2];
};

const PlaneMoves& Moves() {
  static const PlaneMoves moves = [] {
    PlaneMoves built;
    alignas(64) unsigned char bytes[64];
    for (int k = 0; k < 4; k++) {
      for (int p = 0; p < 32; p++) {
        bytes[2 * p] = static_cast<unsigned char>(p < 16 ? 4 * p + k : 64 + 4 * (p - 16) + k);
        bytes[2 * p + 1] = 0;  // zeroed by the permute's mask
      }
      built.plane[k] = _mm512_load_si512(bytes);
    }
    for (int half = 0; half < 2; half++) {
      for (int q = 0; q < 16; q++) {
        const int p = 16 * half + q;
        bytes[4 * q] = static_cast<unsigned char>(2 * p);
        bytes[4 * q + 1] = static_cast<unsigned char>(2 * p + 1);
        bytes[4 * q + 2] = static_cast<unsigned char>(64 + 2 * p);
        bytes[4 * q + 3] = static_cast<unsigned char>(64 + 2 * p + 1);
      }
      built.out[half] = _mm512_load_si512(bytes);
    }
    return built;
  }();
  return moves;
}

inline __m512i Div255Words(__m512i x) {
  return _mm512_srli_epi16(_mm512_mulhi_epu16(x, _mm512_set1_epi16(static_cast<short>(0x8081))), 7);
}

// floor(65535 / v) of every word v = 0..255 (65535 for 0, unused), by looking it up in a table
// of 256 words: four permutes of 64 entries each, the last three kept to the words of their range.
struct Reciprocals16 {
  __m512i part[8];
};

const Reciprocals16& ReciprocalTable() {
  static const Reciprocals16 table = [] {
    Reciprocals16 built;
    alignas(64) unsigned short words[256];
    for (int v = 0; v < 256; v++) words[v] = static_cast<unsigned short>(v == 0 ? 65535 : 65535 / v);
    for (int k = 0; k < 8; k++) built.part[k] = _mm512_load_si512(words + 32 * k);
    return built;
  }();
  return table;
}

inline __m512i ReciprocalWords(__m512i v, const Reciprocals16& table) {
  __m512i rec = _mm512_permutex2var_epi16(table.part[0], v, table.part[1]);
  for (int k = 1; k < 4; k++)
    rec = _mm512_mask_mov_epi16(rec, _mm512_cmpge_epu16_mask(v, _mm512_set1_epi16(static_cast<short>(64 * k))),
                                _mm512_permutex2var_epi16(table.part[2 * k], v, table.part[2 * k + 1]));
  return rec;
}

// A later loupe layer over 32 pixels a step, on planes: the per-pixel values (alphas, the
// stacking terms, the reciprocal of the new alpha) fill every word of a vector and no word is
// spent on an alpha channel's colour. The arithmetic and its exactness are LoupeRowT's.
void LoupeLaterRow(const Uint32* l, Uint32* d, const Uint32* m, int n, int opacity) {
  const PlaneMoves& moves = Moves();
  const Reciprocals16& reciprocals = ReciprocalTable();
  const __mmask64 lowBytes = 0x5555555555555555ull;
  const __m512i full = _mm512_set1_epi16(255);
  const __m512i ones = _mm512_set1_epi16(1);
  const __m512i opacityStep = _mm512_set1_epi16(static_cast<short>(opacity * 257 + 1));
  auto plane = [&](int k, __m512i a, __m512i b) { return _mm512_maskz_permutex2var_epi8(lowBytes, a, moves.plane[k], b); };
  for (int i = 0; i < n; i += 32) {
    const int left = n - i;
    const __mmask16 live0 = left >= 16 ? __mmask16(0xFFFF) : static_cast<__mmask16>((1u << left) - 1);
    const __mmask16 live1 =
        left >= 32 ? __mmask16(0xFFFF) : left <= 16 ? __mmask16(0) : static_cast<__mmask16>((1u << (left - 16)) - 1);
    const __mmask32 live = static_cast<__mmask32>(live0) | static_cast<__mmask32>(live1) << 16;
    const __m512i m0 = _mm512_maskz_loadu_epi32(live0, m + i), m1 = _mm512_maskz_loadu_epi32(live1, m + i + 16);
    const __m512i lens = plane(3, m0, m1);
    const __mmask32 lensClear = _mm512_testn_epi16_mask(lens, lens);
    if ((lensClear | ~live) == 0xFFFFFFFFu) continue;
    const __m512i l0 = _mm512_maskz_loadu_epi32(live0, l + i), l1 = _mm512_maskz_loadu_epi32(live1, l + i + 16);
    __m512i la = plane(3, l0, l1);
    // (l.a * opacity) / 255 = mulhi(l.a, opacity * 257 + 1) for opacity below 255 (see below).
    if (opacity != 255) la = _mm512_mulhi_epu16(la, opacityStep);
    const __mmask32 keep = lensClear | _mm512_testn_epi16_mask(la, la) | ~live;
    if (keep == 0xFFFFFFFFu) continue;
    const __m512i d0 = _mm512_maskz_loadu_epi32(live0, d + i), d1 = _mm512_maskz_loadu_epi32(live1, d + i + 16);
    const __m512i da = plane(3, d0, d1);
    // la = 255 or d.a = 0: the layer's colour with alpha la.
    const __mmask32 simple = _mm512_cmpeq_epi16_mask(la, full) | _mm512_testn_epi16_mask(da, da);
    const __mmask32 settled = keep | simple;
    const bool allSettled = settled == 0xFFFFFFFFu;
    // Onto an opaque pixel: c = (l.c * la + d.c * (255 - la)) / 255, alpha = lens.
    const bool ontoOpaque = !allSettled && (settled | _mm512_cmpeq_epi16_mask(da, full)) == 0xFFFFFFFFu;
    // Otherwise u = d.a * (255 - la) = 255 q + r; oa = la + q;
    // c = (l.c * la + d.c * q + d.c * r / 255) / oa, by the reciprocal with one correction.
    // d.c * r / 255 = mulhi(d.c, step) with step = ceil(r * 65536 / 255) = r * 257 + (r > 0): the
    // product overshoots d.c * r / 255 by less than 255 / 65536, less than the 1 / 255 that lies
    // between a quotient with a remainder and the next whole number.
    __m512i q = ones, step = ones, oa = ones, rec = ones, alpha = lens;
    if (!allSettled && !ontoOpaque) {
      const __m512i u = _mm512_mullo_epi16(da, _mm512_sub_epi16(full, la));
      q = Div255Words(u);
      const __m512i r = _mm512_sub_epi16(u, _mm512_mullo_epi16(q, full));
      const __m512i r257 = _mm512_mullo_epi16(r, _mm512_set1_epi16(257));
      step = _mm512_mask_add_epi16(r257, _mm512_test_epi16_mask(r, r), r257, ones);
      oa = _mm512_add_epi16(la, q);
      rec = ReciprocalWords(oa, reciprocals);
      alpha = Div255Words(_mm512_mullo_epi16(oa, lens));
    }
    auto colour = [&](int k) {
      const __m512i lc = plane(k, l0, l1), dc = plane(k, d0, d1);
      __m512i c = lc;
      if (ontoOpaque) {
        c = Div255Words(_mm512_add_epi16(_mm512_mullo_epi16(lc, la), _mm512_mullo_epi16(dc, _mm512_sub_epi16(full, la))));
      } else if (!allSettled) {
        // A numerator beyond 16 bits saturates: its quotient is above 255 either way.
        const __m512i numerator = _mm512_adds_epu16(
            _mm512_mullo_epi16(lc, la),
            _mm512_add_epi16(_mm512_mullo_epi16(dc, q), _mm512_mulhi_epu16(dc, step)));
        c = _mm512_mulhi_epu16(numerator, rec);
        const __m512i rest = _mm512_sub_epi16(numerator, _mm512_mullo_epi16(c, oa));
        c = _mm512_min_epu16(_mm512_mask_add_epi16(c, _mm512_cmpge_epu16_mask(rest, oa), c, ones), full);
      }
      // At full opacity a settled pixel is the layer's own (stored below), else its colour.
      return opacity == 255 || simple == 0 ? c : _mm512_mask_mov_epi16(c, simple, lc);
    };
    const __m512i colours[3] = {colour(0), colour(1), colour(2)};
    if (opacity != 255 && simple != 0) alpha = _mm512_mask_mov_epi16(alpha, simple, la);
    const __m512i low = _mm512_or_si512(colours[0], _mm512_slli_epi16(colours[1], 8));
    const __m512i high = _mm512_or_si512(colours[2], _mm512_slli_epi16(alpha, 8));
    // Kept pixels are not stored; at full opacity the settled ones are the layer's pixels.
    const __mmask32 written = opacity == 255 ? ~settled : ~keep;
    _mm512_mask_storeu_epi32(d + i, static_cast<__mmask16>(written), _mm512_permutex2var_epi8(low, moves.out[0], high));
    if (live1 != 0)
      _mm512_mask_storeu_epi32(d + i + 16, static_cast<__mmask16>(written >> 16),
                               _mm512_permutex2var_epi8(low, moves.out[1], high));
    if (opacity == 255) {
      const __mmask32 layers = simple & ~keep;
      _mm512_mask_storeu_epi32(d + i, static_cast<__mmask16>(layers), l0);
      _mm512_mask_storeu_epi32(d + i + 16, static_cast<__mmask16>(layers >> 16), l1);
    }
  }
}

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
  if (!first) {
    LoupeLaterRow(l, d, m, n, opacity);
    return;
  }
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
bool SdlBlendRow(const Uint32* s, Uint32* d, int n);

// FadedBlendRowT written as SdlBlendRow below: below full opacity no pixel's alpha reaches 255,
// so each pixel blends with a = s.a * opacity / 255 = mulhi(s.a, 257 opacity + 1) (exact for
// opacity below 255), and a = 0 leaves the destination as it is.
void FadedBlendRow(const Uint32* s, Uint32* d, int n, int opacity) {
  if (opacity >= 255) {
    SdlBlendRow(s, d, n);
    return;
  }
  const __m512i rgb = _mm512_set1_epi32(0x00FFFFFF);
  const __m512i even = _mm512_set1_epi32(0x00FF00FF);
  const __m512i highBytes = _mm512_set1_epi32(static_cast<int>(0xFF00FF00u));
  const __m512i step = _mm512_set1_epi16(static_cast<short>(257 * opacity + 1));
  const __m512i alphas = _mm512_broadcast_i32x4(_mm_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1));
  for (int i = 0; i < n; i += 16) {
    const __mmask16 live = n - i >= 16 ? __mmask16(0xFFFF) : static_cast<__mmask16>((1u << (n - i)) - 1);
    const __m512i sv = _mm512_maskz_loadu_epi32(live, s + i);
    const __m512i a = _mm512_mulhi_epu16(_mm512_shuffle_epi8(sv, alphas), step);
    if ((_mm512_testn_epi32_mask(a, a) | static_cast<__mmask16>(~live)) == 0xFFFF) continue;
    const __m512i dv = _mm512_maskz_loadu_epi32(live, d + i);
    const __m512i copied = _mm512_ternarylogic_epi32(sv, dv, rgb, 0xE4);
    const __m512i cE = _mm512_srli_epi16(
        _mm512_add_epi16(_mm512_slli_epi16(dv, 8),
                         _mm512_mullo_epi16(_mm512_sub_epi16(_mm512_and_si512(copied, even), _mm512_and_si512(dv, even)), a)),
        8);
    const __m512i cO = _mm512_add_epi16(
        _mm512_and_si512(dv, highBytes),
        _mm512_mullo_epi16(_mm512_sub_epi16(_mm512_srli_epi16(copied, 8), _mm512_srli_epi16(dv, 8)), a));
    _mm512_mask_storeu_epi32(d + i, live, _mm512_ternarylogic_epi32(cE, cO, highBytes, 0xF8));
  }
}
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

bool SdlBlendRows(const Uint32* s, long sStride, Uint32* d, long dStride, int w, int h) {
  return EachRow(s, sStride, d, dStride, w, h, [](const Uint32* a, Uint32* b, int n) { return SdlBlendRow(a, b, n); });
}

void FadedBlendRows(const Uint32* s, long sStride, Uint32* d, long dStride, int w, int h, int opacity) {
  EachRow(s, sStride, d, dStride, w, h, [opacity](const Uint32* a, Uint32* b, int n) {
    FadedBlendRow(a, b, n, opacity);
    return false;
  });
}

}  // namespace avx512
}  // namespace packed

#if defined(__clang__)
#pragma clang attribute pop
#endif

#endif
