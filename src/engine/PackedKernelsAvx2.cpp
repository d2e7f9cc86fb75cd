// The packed row kernels compiled for AVX2 (eight pixels at a time); PackedKernels.cpp calls
// them only when the processor has AVX2.
#if defined(__x86_64__) || defined(__i386__)

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC target("avx2")
#endif

#include <immintrin.h>

#include "engine/PackedKernelsImpl.h"

namespace packed {
namespace {

struct Avx2 {
  using T = __m256i;
  static const int kPixels = 8;
  // MoveMask gives 32 bits, one per byte, so a vector whose lanes are all set reads as the int -1.
  static const int kAllMask = -1;
  static T Load(const Uint32* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static void Store(Uint32* p, T v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  static T Zero() { return _mm256_setzero_si256(); }
  static T Set16(short v) { return _mm256_set1_epi16(v); }
  static T Set32(int v) { return _mm256_set1_epi32(v); }
  // Unpack and pack work within each 128-bit half, so a pack undoes its unpacks in place.
  static T UnpackLo8(T a, T b) { return _mm256_unpacklo_epi8(a, b); }
  static T UnpackHi8(T a, T b) { return _mm256_unpackhi_epi8(a, b); }
  static T PackUs16(T a, T b) { return _mm256_packus_epi16(a, b); }
  static T Mullo16(T a, T b) { return _mm256_mullo_epi16(a, b); }
  static T MulhiU16(T a, T b) { return _mm256_mulhi_epu16(a, b); }
  template <int N>
  static T Srli16(T a) {
    return _mm256_srli_epi16(a, N);
  }
  static T Add16(T a, T b) { return _mm256_add_epi16(a, b); }
  static T Sub16(T a, T b) { return _mm256_sub_epi16(a, b); }
  static T AddsU16(T a, T b) { return _mm256_adds_epu16(a, b); }
  static T And(T a, T b) { return _mm256_and_si256(a, b); }
  static T Or(T a, T b) { return _mm256_or_si256(a, b); }
  static T AndNot(T a, T b) { return _mm256_andnot_si256(a, b); }
  static T SubsU16(T a, T b) { return _mm256_subs_epu16(a, b); }
  // A signed comparison that yields lanes of all ones or zero, as the kernels expect.
  static T CmpGt16(T a, T b) { return _mm256_cmpgt_epi16(a, b); }
  template <int N>
  static T Slli16(T a) {
    return _mm256_slli_epi16(a, N);
  }
  static T CmpEq32(T a, T b) { return _mm256_cmpeq_epi32(a, b); }
  // Only the top bit of each of the 32 bytes is kept.
  static int MoveMask(T a) { return _mm256_movemask_epi8(a); }
  using F = __m256;
  template <int N>
  static T Srli32(T a) {
    return _mm256_srli_epi32(a, N);
  }
  template <int N>
  static T Slli32(T a) {
    return _mm256_slli_epi32(a, N);
  }
  static T Add32(T a, T b) { return _mm256_add_epi32(a, b); }
  static T Sub32(T a, T b) { return _mm256_sub_epi32(a, b); }
  // Signed word products, with each adjacent pair summed into a 32-bit lane.
  static T Madd16(T a, T b) { return _mm256_madd_epi16(a, b); }
  static T Min16(T a, T b) { return _mm256_min_epi16(a, b); }
  static F ToFloat(T a) { return _mm256_cvtepi32_ps(a); }
  // Rounds toward zero, like the SSE2 form.
  static T Trunc(F a) { return _mm256_cvttps_epi32(a); }
  static F Div(F a, F b) { return _mm256_div_ps(a, b); }
  static F Mul(F a, F b) { return _mm256_mul_ps(a, b); }
  static F SetF(float v) { return _mm256_set1_ps(v); }
  // These shuffles also work within each 128-bit half, so each unpacked pixel's alpha word fills
  // its four words, as in the SSE2 form.
  static T Alpha16(T p) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(p, 0xFF), 0xFF); }
};

}  // namespace

namespace avx2 {

// These wrappers only instantiate the templates here, where AVX2 instructions are allowed.
// PackedKernels.cpp calls them only after HasAvx2 (and not HasAvx512) says so.
void BlendRow(const Uint32* s, Uint32* d, int n) { BlendRowT<Avx2>(s, d, n); }
void LinearDodgeRow(const Uint32* s, Uint32* d, int n) { LinearDodgeRowT<Avx2>(s, d, n); }
void BlitAddRow(const Uint32* s, Uint32* d, int n, int a) { BlitAddRowT<Avx2>(s, d, n, a); }
void BlitAlphaRow(const Uint32* s, Uint32* d, int n, int a) { BlitAlphaRowT<Avx2>(s, d, n, a); }
void LoupeRow(const Uint32* l, Uint32* d, const Uint32* m, int n, int opacity, bool first) {
  LoupeRowT<Avx2>(l, d, m, n, opacity, first);
}
void FadeRow(const Uint32* s, Uint32* d, int n, int a) { FadeRowT<Avx2>(s, d, n, a); }
void FadedBlendRow(const Uint32* s, Uint32* d, int n, int opacity) { FadedBlendRowT<Avx2>(s, d, n, opacity); }
bool SdlBlendRow(const Uint32* s, Uint32* d, int n) { return SdlBlendRowT<Avx2>(s, d, n); }
bool SdlBlendRows(const Uint32* s, long sStride, Uint32* d, long dStride, int w, int h) {
  // Each row calls the AVX2 template directly. EachRow's result carries the per-row opaque flags.
  return EachRow(s, sStride, d, dStride, w, h, [](const Uint32* a, Uint32* b, int n) { return SdlBlendRowT<Avx2>(a, b, n); });
}
void FadedBlendRows(const Uint32* s, long sStride, Uint32* d, long dStride, int w, int h, int opacity) {
  EachRow(s, sStride, d, dStride, w, h, [opacity](const Uint32* a, Uint32* b, int n) {
    // This gives no opacity report, so the lambda returns false and EachRow's result is dropped.
    FadedBlendRowT<Avx2>(a, b, n, opacity);
    return false;
  });
}

}  // namespace avx2
}  // namespace packed

#if defined(__clang__)
#pragma clang attribute pop
#endif

#endif
