// Row kernels of the hot compositing operations for the usual display format: 32-bit pixels
// with 8-bit channels and alpha in the top byte, every surface of the operation with the same
// byte layout of red, green and blue. The formulas treat the three colour bytes alike, so they
// are computed on byte lanes (SSE2 where available), with results equal to the per-component
// formulas of GraphAPI's compositing operations.
#ifndef RUV_ENGINE_PACKEDKERNELS_H
#define RUV_ENGINE_PACKEDKERNELS_H

#include <SDL/SDL.h>

namespace packed {

// 4 bytes per pixel, 8-bit channels, alpha mask 0xFF000000.
bool IsPacked(const SDL_Surface* s);
// Both packed with the same red, green and blue masks.
bool SameLayout(const SDL_Surface* a, const SDL_Surface* b);

// AVX-512 and AVX2 are used when the processor has them, unless tests turn them off to check the
// narrower forms: LimitVectorBits(128, 256 or 512) allows vectors up to that width (512 at start).
void LimitVectorBits(int bits);

// n pixel pairs s[i] (source or layer) over d[i] (destination); m[i] is the lens.
void BlendRow(const Uint32* s, Uint32* d, int n);
void LinearDodgeRow(const Uint32* s, Uint32* d, int n);
void BlitAddRow(const Uint32* s, Uint32* d, int n, int a);                                   // 1 <= a <= 255 x 65536
void BlitAlphaRow(const Uint32* s, Uint32* d, int n, int a);                                 // 1 <= a <= 255
void LoupeRow(const Uint32* l, Uint32* d, const Uint32* m, int n, int opacity, bool first);  // 1..255
// d[i] := s[i] with its alpha scaled by a / 255 (0 <= a <= 255), as MultiplyAlpha scales it.
void FadeRow(const Uint32* s, Uint32* d, int n, int a);
// s[i] with its alpha multiplied by opacity (1..255) blended as SDL blends it onto d[i], a
// pixel without alpha whose top byte stays.
void FadedBlendRow(const Uint32* s, Uint32* d, int n, int opacity);
// s[i] blended with its own alpha onto d[i] as SDL blends a picture with alpha: each colour byte
// becomes (d x (256 - a) + s x a) >> 8, alpha 255 copies the colour, alpha 0 leaves d[i]; the
// destination's top byte stays. FadedBlendRow at opacity 255. True when every s[i] had alpha 255.
bool SdlBlendRow(const Uint32* s, Uint32* d, int n);
// The same over h rows of w pixels: row j of the source at s + j * sStride, of the destination
// at d + j * dStride (strides in pixels). SdlBlendRows is true when every source pixel had alpha 255.
bool SdlBlendRows(const Uint32* s, long sStride, Uint32* d, long dStride, int w, int h);
void FadedBlendRows(const Uint32* s, long sStride, Uint32* d, long dStride, int w, int h, int opacity);

}  // namespace packed

#endif
