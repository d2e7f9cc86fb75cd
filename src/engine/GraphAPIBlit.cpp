// Graphics layer: blits, compositing, whole-image operations and scaling.
// Every per-pixel loop locks its surfaces once, walks only the pixels that lie on every real
// surface involved (whatever the records' numbers say), and decodes colours inline for 32-bit
// surfaces (PixelAccess.h). All arithmetic is integer with truncating division.
#include <SDL/SDL_rotozoom.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <optional>

#include "engine/GraphAPI.h"
#include "engine/PackedKernels.h"
#include "engine/PixelAccess.h"
#include "engine/ScreenLog.h"
#include "foundation/WrapMath.h"

namespace pixels {
const Reciprocals kReciprocals;
}

using pixels::DivSmall;
using pixels::NarrowSpan;
using pixels::Rgba;
using pixels::ScopedLock;
using pixels::WithAccess;

namespace {

bool HasSurface(const Image* r) { return r && r->img; }

// Every writer first tells the screen log of the surface it writes (ScreenLog::Note); false:
// the write must not be made.
bool Writes(const Image* r) { return !HasSurface(r) || ScreenLog::Note(r->img); }

const int kMaxAddStrength = 255 * 65536;

// Pairs pixel (sx0 + i, sy0 + j) of S with pixel (dx0 + i, dy0 + j) of D for 0 <= i < w,
// 0 <= j < h, skipping every pair that falls off either real surface.
template <class SA, class DA, class Fn>
void PairRows(const SA& S, const DA& D, long long sx0, long long sy0, long long dx0, long long dy0, int w, int h,
              Fn fn) {
  int i0 = 0, i1 = w, j0 = 0, j1 = h;
  NarrowSpan(i0, i1, sx0, S.Width());
  NarrowSpan(i0, i1, dx0, D.Width());
  NarrowSpan(j0, j1, sy0, S.Height());
  NarrowSpan(j0, j1, dy0, D.Height());
  for (int j = j0; j < j1; ++j) {
    const Uint8* srow = S.Row(static_cast<int>(sy0 + j));
    Uint8* drow = D.Row(static_cast<int>(dy0 + j));
    const int sx = static_cast<int>(sx0), dx = static_cast<int>(dx0);
    for (int i = i0; i < i1; ++i) fn(srow, sx + i, drow, dx + i);
  }
}

// The same pairing for packed surfaces, a row at a time: fn(sourceRow, destinationRow, count)
// with both pointers at the first pixel of the span.
template <class RowFn>
void PairSpans(SDL_Surface* S, SDL_Surface* D, long long sx0, long long sy0, long long dx0, long long dy0, int w, int h,
               RowFn fn) {
  int i0 = 0, i1 = w, j0 = 0, j1 = h;
  NarrowSpan(i0, i1, sx0, S->w);
  NarrowSpan(i0, i1, dx0, D->w);
  NarrowSpan(j0, j1, sy0, S->h);
  NarrowSpan(j0, j1, dy0, D->h);
  if (i1 <= i0) return;
  for (int j = j0; j < j1; ++j) {
    const Uint32* srow = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(S->pixels) + (sy0 + j) * S->pitch);
    Uint32* drow = reinterpret_cast<Uint32*>(static_cast<Uint8*>(D->pixels) + (dy0 + j) * D->pitch);
    fn(srow + sx0 + i0, drow + dx0 + i0, i1 - i0);
  }
}

// Width and height of a record's surface pixels that really exist (0 <= x < w, 0 <= y < h).
int RealWidth(const Image* r) { return MaxInt(0, MinInt(r->w, r->img->w)); }
int RealHeight(const Image* r) { return MaxInt(0, MinInt(r->h, r->img->h)); }

int ClampInt(long long v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : static_cast<int>(v)); }

// trunc(v * f) as an int, saturating; NaN gives 0.
int ScaleTrunc(int v, float f) { return SaturatingTrunc(static_cast<double>(v) * static_cast<double>(f)); }

bool FitsRect(long long v) { return v >= -32768 && v <= 32767; }

// A blit's rectangles as SDL_UpperBlit leaves them for the pixel loop: the source rectangle
// (sx, sy, w, h) clipped by the source surface, the destination position (dx, dy) and the size
// clipped by the destination's clip rectangle, with SDL's own 16-bit destination coordinates.
struct SdlSpan {
  int sx, sy, dx, dy, w, h;
  bool operator==(const SdlSpan& o) const {
    return sx == o.sx && sy == o.sy && dx == o.dx && dy == o.dy && w == o.w && h == o.h;
  }
};

ScreenRect RectOf(const SdlSpan& span) { return {span.dx, span.dy, span.dx + span.w, span.dy + span.h}; }

SDL_Rect WholeOf(const SDL_Surface* s) { return {0, 0, static_cast<Uint16>(s->w), static_cast<Uint16>(s->h)}; }

// The destination's clip rectangle, narrowed on the screen to the scene's clip while the scene
// redraws a part of it.
SDL_Rect ClipOf(const SDL_Surface* to) {
  SDL_Rect clip = to->clip_rect;
  if (ScreenLog::ClipOn && to == GraphAPI::ScreenSurface) {
    const ScreenRect c = Overlap({clip.x, clip.y, clip.x + clip.w, clip.y + clip.h}, ScreenLog::ClipRect);
    clip = {static_cast<Sint16>(c.x1), static_cast<Sint16>(c.y1), static_cast<Uint16>(c.x2 - c.x1),
            static_cast<Uint16>(c.y2 - c.y1)};
  }
  return clip;
}

// Clips as SDL_UpperBlit clips a source rectangle of `from` drawn at (x, y) of a destination
// whose clip rectangle is `clip`; false when nothing is left. The coordinates fit 16 bits and the
// size is at most 65535.
bool ClipAsSdl(const SDL_Surface* from, const SDL_Rect& clip, const SDL_Rect& source, Sint16 x, Sint16 y,
               SdlSpan& out) {
  int sx = source.x, w = source.w, sy = source.y, h = source.h;
  if (sx < 0) {
    w += sx;
    x = static_cast<Sint16>(x - sx);
    sx = 0;
  }
  w = std::min(w, from->w - sx);
  if (sy < 0) {
    h += sy;
    y = static_cast<Sint16>(y - sy);
    sy = 0;
  }
  h = std::min(h, from->h - sy);
  int cut = clip.x - x;
  if (cut > 0) {
    w -= cut;
    x = static_cast<Sint16>(x + cut);
    sx += cut;
  }
  cut = x + w - clip.x - clip.w;
  if (cut > 0) w -= cut;
  cut = clip.y - y;
  if (cut > 0) {
    h -= cut;
    y = static_cast<Sint16>(y + cut);
    sy += cut;
  }
  cut = y + h - clip.y - clip.h;
  if (cut > 0) h -= cut;
  if (w <= 0 || h <= 0) return false;
  out = {sx, sy, x, y, w, h};
  return true;
}

// Whether SDL blits `from` onto `to` by blending each packed pixel with its own alpha (what
// packed::SdlBlendRow computes): a picture with alpha in the top byte and per-pixel alpha on,
// not run-length encoded, onto another 4-byte surface with the same red, green and blue bytes,
// neither locked by anyone.
bool SdlBlendsPerPixel(const SDL_Surface* from, const SDL_Surface* to) {
  if (from == to || !packed::IsPacked(from) ||
      (from->flags & (SDL_SRCALPHA | SDL_RLEACCEL | SDL_RLEACCELOK)) != SDL_SRCALPHA)
    return false;
  const SDL_PixelFormat* f = from->format;
  const SDL_PixelFormat* t = to->format;
  if (f->Rshift % 8 != 0 || f->Gshift % 8 != 0 || f->Bshift % 8 != 0) return false;
  return t->BytesPerPixel == 4 && t->Rmask == f->Rmask && t->Gmask == f->Gmask && t->Bmask == f->Bmask &&
         from->locked == 0 && to->locked == 0;
}

// The first source and destination pixels of a clipped span and the two surfaces' strides in
// pixels, under the locks of both surfaces; fn(s, sStride, d, dStride) runs only when both locked.
template <class Fn>
bool WithSpan(SDL_Surface* from, SDL_Surface* to, const SdlSpan& span, Fn fn) {
  ScopedLock toLock(to);
  if (!toLock.ok()) return false;
  ScopedLock fromLock(from);
  if (!fromLock.ok()) return false;
  const Uint32* s =
      reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from->pixels) + span.sy * from->pitch) + span.sx;
  Uint32* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(to->pixels) + span.dy * to->pitch) + span.dx;
  return fn(s, static_cast<long>(from->pitch / 4), d, static_cast<long>(to->pitch / 4));
}

// SDL_UpperBlit of the source rectangle of `from` to (x, y) of `to`, noted in the screen log
// first. Where SDL blends per pixel, the engine's own rows do it (the same pixels).
void UpperBlit(SDL_Surface* from, long long sx, long long sy, long long w, long long h, SDL_Surface* to, long long dx,
               long long dy) {
  if (w <= 0 || h <= 0) return;
  if (!FitsRect(sx) || !FitsRect(sy) || !FitsRect(dx) || !FitsRect(dy)) return;  // far off any surface
  SDL_Rect source = {static_cast<Sint16>(sx), static_cast<Sint16>(sy), static_cast<Uint16>(ClampInt(w, 0, 65535)),
                     static_cast<Uint16>(ClampInt(h, 0, 65535))};
  const Sint16 x = static_cast<Sint16>(dx), y = static_cast<Sint16>(dy);
  SdlSpan whole;
  if (!ClipAsSdl(from, WholeOf(to), source, x, y, whole)) return;  // SDL would draw nothing
  // Without per-surface or per-pixel alpha and without a colour key, SDL copies.
  const bool copies = (from->flags & (SDL_SRCALPHA | SDL_SRCCOLORKEY)) == 0;
  if (!ScreenLog::NoteRect(to, RectOf(whole), copies)) return;
  SDL_Rect clip = ClipOf(to);
  if (SdlBlendsPerPixel(from, to)) {
    SdlSpan span;
    if (ClipAsSdl(from, clip, source, x, y, span) &&
        WithSpan(from, to, span,
                 [&](const Uint32* s, long sStride, Uint32* d, long dStride) {
                   return packed::SdlBlendRows(s, sStride, d, dStride, span.w, span.h);
                 }) &&
        span == whole)
      ScreenLog::NoteOpaque(to, RectOf(whole));
    return;
  }
  SDL_Rect target = {x, y, 0, 0};
  const SDL_Rect own = to->clip_rect;
  const bool narrowed = clip.x != own.x || clip.y != own.y || clip.w != own.w || clip.h != own.h;
  if (narrowed) SDL_SetClipRect(to, &clip);
  SDL_UpperBlit(from, &source, to, &target);
  if (narrowed) SDL_SetClipRect(to, &own);
}

}  // namespace

// ---- plain blits ----

void GraphAPI::Blit(Image* dst, const Image* src) {
  if (!HasSurface(dst) || !HasSurface(src)) return;
  UpperBlit(src->img, src->srx, src->sry, MinInt(dst->w, src->w), MinInt(dst->h, src->h), dst->img, src->x, src->y);
}

void GraphAPI::BlitToSurface(const Image* image, SDL_Surface* surface) {
  if (!HasSurface(image) || !surface) return;
  long long x = image->x, y = image->y;
  if (surface == ScreenSurface) {
    x -= OffsetX;
    y -= OffsetY;
  }
  UpperBlit(image->img, image->srx, image->sry, image->w, image->h, surface, x, y);
}

void GraphAPI::BlitToScreen(const Image* image) { BlitToSurface(image, ScreenSurface); }

bool GraphAPI::CanBlitFaded(const Image* image, const SDL_Surface* surface, int opacity) {
  if (!HasSurface(image) || !surface) return false;
  const SDL_Surface* s = image->img;
  const SDL_PixelFormat* df = surface->format;
  return opacity >= 1 && opacity <= 255 && packed::IsPacked(s) && (s->flags & SDL_SRCALPHA) && df->BytesPerPixel == 4 &&
         df->Amask == 0 && df->Rmask == s->format->Rmask && df->Gmask == s->format->Gmask &&
         df->Bmask == s->format->Bmask;
}

void GraphAPI::BlitFadedToSurface(const Image* image, SDL_Surface* surface, int opacity) {
  if (!CanBlitFaded(image, surface, opacity)) return;
  // The rectangles as BlitToSurface hands them to SDL_UpperBlit, clipped the way it clips them.
  long long dx = image->x, dy = image->y;
  if (surface == ScreenSurface) {
    dx -= OffsetX;
    dy -= OffsetY;
  }
  const long long sx = image->srx, sy = image->sry;
  if (image->w <= 0 || image->h <= 0 || !FitsRect(sx) || !FitsRect(sy) || !FitsRect(dx) || !FitsRect(dy)) return;
  const SDL_Rect source = {static_cast<Sint16>(sx), static_cast<Sint16>(sy),
                           static_cast<Uint16>(ClampInt(image->w, 0, 65535)),
                           static_cast<Uint16>(ClampInt(image->h, 0, 65535))};
  const Sint16 x = static_cast<Sint16>(dx), y = static_cast<Sint16>(dy);
  SdlSpan span;
  if (!ClipAsSdl(image->img, WholeOf(surface), source, x, y, span)) return;
  if (!ScreenLog::NoteRect(surface, RectOf(span), false)) return;
  if (!ClipAsSdl(image->img, ClipOf(surface), source, x, y, span)) return;
  WithSpan(image->img, surface, span, [&](const Uint32* s, long sStride, Uint32* d, long dStride) {
    packed::FadedBlendRows(s, sStride, d, dStride, span.w, span.h, opacity);
    return true;
  });
}

void GraphAPI::BlitScreenUnder(Image* dst, const Image* placed) {
  if (!HasSurface(dst) || !placed || !ScreenSurface) return;
  Image screenPart;
  ShareSurface(ScreenSurface, &screenPart);
  screenPart.x = placed->srx;
  screenPart.y = placed->sry;
  screenPart.w = screenPart.srw = placed->w;
  screenPart.h = screenPart.srh = placed->h;
  screenPart.srx = WrapSub(placed->x, OffsetX);
  screenPart.sry = WrapSub(placed->y, OffsetY);
  Blit(dst, &screenPart);
}

// ---- compositing ----

namespace {

// How an operation's preamble ended (Compose); Mask tells a missing overlap from the rest.
enum class Preamble { kNoSurface, kNoOverlap, kNotLocked, kRan };

// The preamble every compositing operation shares. Nothing happens unless every record of
// `surfaces` (at most three) has a surface and `part` overlaps the rectangle of `within`;
// then those surfaces are locked, in their order, for as long as body(o) runs with the
// overlap o. A lock that fails (its message printed) skips the body.
template <class Body>
Preamble Compose(std::initializer_list<const Image*> surfaces, const Image* part, const Image* within, Body body) {
  for (const Image* r : surfaces)
    if (!HasSurface(r)) return Preamble::kNoSurface;
  Image o;
  if (!ClipImageRectXYWH(part, within, &o)) return Preamble::kNoOverlap;
  std::optional<ScopedLock> locks[3];
  int taken = 0;
  for (const Image* r : surfaces) {
    if (taken == 3) break;
    locks[taken].emplace(r->img);
    if (!locks[taken++]->ok()) return Preamble::kNotLocked;
  }
  body(static_cast<const Image&>(o));
  return Preamble::kRan;
}

// The pixel pairs of an overlap of a source with a destination: source pixel
// (sx0 + i, sy0 + j) with destination pixel (dx0 + i, dy0 + j), 0 <= i < w, 0 <= j < h.
struct Pairs {
  long long sx0, sy0, dx0, dy0;
  int w, h;
};

// By positions: the destination pixel is the one under the overlap's own position.
Pairs ByPositions(const Image& o, const Image* dst) {
  return {o.srx, o.sry, static_cast<long long>(o.x) - dst->x, static_cast<long long>(o.y) - dst->y, o.w, o.h};
}

// By source coordinates: the destination pixel is the one under the source pixel's point.
Pairs BySourceCoordinates(const Image& o, const Image* src, const Image* dst) {
  return {o.srx, o.sry, static_cast<long long>(o.srx) + src->x - dst->x,
          static_cast<long long>(o.sry) + src->y - dst->y, o.w, o.h};
}

// Runs the pairs pixel by pixel: rule(S, D) gives the function of one pair for the accessors
// of the two surfaces.
template <class Rule>
void RunPairs(const Image* src, Image* dst, const Pairs& p, Rule rule) {
  WithAccess(src->img, dst->img,
             [&](auto S, auto D) { PairRows(S, D, p.sx0, p.sy0, p.dx0, p.dy0, p.w, p.h, rule(S, D)); });
}

// The same with a packed row kernel, which takes the pairs a row at a time when both surfaces
// are packed alike.
template <class RowKernel, class Rule>
void RunPairs(const Image* src, Image* dst, const Pairs& p, RowKernel row, Rule rule) {
  if (packed::SameLayout(src->img, dst->img)) {
    PairSpans(src->img, dst->img, p.sx0, p.sy0, p.dx0, p.dy0, p.w, p.h, row);
    return;
  }
  RunPairs(src, dst, p, rule);
}

}  // namespace

void GraphAPI::BlitAlpha(Image* dst, const Image* src, int a) {
  if (a < 1) return;
  if (!Writes(dst)) return;
  if (a > 255) a = 255;
  Compose({dst, src}, src, dst, [&](const Image& o) {
    RunPairs(
        src, dst, ByPositions(o, dst), [&](const Uint32* s, Uint32* d, int n) { packed::BlitAlphaRow(s, d, n, a); },
        [&](const auto& S, const auto& D) {
          const bool dstAlpha = D.HasAlpha();
          return [&S, &D, dstAlpha, a](const Uint8* srow, int sx, Uint8* drow, int dx) {
            const Rgba s = S.Get(S.Raw(srow, sx));
            if (!dstAlpha) {
              const unsigned sa = static_cast<unsigned>(s.a * a / 255), keep = 255 - sa;
              const Rgba d = D.Get(D.Raw(drow, dx));
              D.PutRaw(drow, dx,
                       D.MapRGB((keep * d.r + s.r * sa) / 255, (keep * d.g + s.g * sa) / 255,
                                (keep * d.b + s.b * sa) / 255));
              return;
            }
            if (s.a == 0) return;
            const unsigned sa = static_cast<unsigned>(s.a * a / 255);
            if (sa == 255) {
              D.PutRaw(drow, dx, D.Map(s.r, s.g, s.b, 255));
              return;
            }
            const Rgba d = D.Get(D.Raw(drow, dx));
            const unsigned oa = (sa + (255 - sa) * static_cast<unsigned>(d.a) / 255) & 255;
            if (oa == 0) return;
            const unsigned w = oa - sa;
            D.PutRaw(drow, dx,
                     D.Map(DivSmall(w * d.r + s.r * sa, oa), DivSmall(w * d.g + s.g * sa, oa),
                           DivSmall(w * d.b + s.b * sa, oa), oa));
          };
        });
  });
}

void GraphAPI::BlitAdd(Image* dst, const Image* src, int a) {
  if (a <= 0) return;
  if (!Writes(dst)) return;
  // From 255 x 65536 on, every source pixel with colour c > 0 gives 255 and c = 0 gives the
  // destination's share alone, so larger strengths give the same result; this bound keeps every
  // product within 32 unsigned bits.
  if (a > kMaxAddStrength) a = kMaxAddStrength;
  Compose({dst, src}, src, dst, [&](const Image& o) {
    RunPairs(
        src, dst, BySourceCoordinates(o, src, dst),
        [&](const Uint32* s, Uint32* d, int n) { packed::BlitAddRow(s, d, n, a); },
        [&](const auto& S, const auto& D) {
          return [&S, &D, a](const Uint8* srow, int sx, Uint8* drow, int dx) {
            const Rgba s = S.Get(S.Raw(srow, sx));
            if (s.a == 0) return;
            const long long sa = (static_cast<long long>(s.a) * a) >> 8;
            const Rgba d = D.Get(D.Raw(drow, dx));
            auto c = [&](int sc, int dc) { return static_cast<int>(std::min(255LL, (sc * sa + dc * 255) >> 8)); };
            D.PutRaw(drow, dx, D.Map(c(s.r, d.r), c(s.g, d.g), c(s.b, d.b), 255));
          };
        });
  });
}

void GraphAPI::LinearDodge(Image* dst, const Image* src) {
  if (!Writes(dst)) return;
  Compose({dst, src}, src, dst, [&](const Image& o) {
    RunPairs(src, dst, BySourceCoordinates(o, src, dst), packed::LinearDodgeRow, [&](const auto& S, const auto& D) {
      return [&S, &D](const Uint8* srow, int sx, Uint8* drow, int dx) {
        const Rgba s = S.Get(S.Raw(srow, sx));
        const Rgba d = D.Get(D.Raw(drow, dx));
        if (s.a == 0 || d.a == 0) return;
        D.PutRaw(drow, dx,
                 D.Map(Clamp255((s.r * s.a + d.r * d.a) / 255), Clamp255((s.g * s.a + d.g * d.a) / 255),
                       Clamp255((s.b * s.a + d.b * d.a) / 255), d.a));
      };
    });
  });
}

void GraphAPI::Blend(Image* dst, const Image* src) {
  if (!Writes(dst)) return;
  Compose({dst, src}, src, dst, [&](const Image& o) {
    RunPairs(src, dst, BySourceCoordinates(o, src, dst), packed::BlendRow, [&](const auto& S, const auto& D) {
      return [&S, &D](const Uint8* srow, int sx, Uint8* drow, int dx) {
        const Rgba s = S.Get(S.Raw(srow, sx));
        const Rgba d = D.Get(D.Raw(drow, dx));
        if (s.a == 0 || d.a == 0) return;
        const int keep = 255 - s.a;
        D.PutRaw(drow, dx,
                 D.Map((s.a * s.r + keep * d.r) / 255, (s.a * s.g + keep * d.g) / 255, (s.a * s.b + keep * d.b) / 255,
                       d.a));
      };
    });
  });
}

void GraphAPI::Loupe(Image* dst, const Image* layer, const Image* lens, int opacity, int index) {
  if (opacity <= 0) return;
  if (!Writes(dst)) return;
  if (opacity > 255) opacity = 255;
  Compose({dst, layer, lens}, layer, lens, [&](const Image& o) {
    const long long dx0 = static_cast<long long>(o.srx) + layer->x - dst->x;
    const long long dy0 = static_cast<long long>(o.sry) + layer->y - dst->y;
    if (packed::SameLayout(layer->img, dst->img) && packed::IsPacked(lens->img)) {
      int i0 = 0, i1 = o.w, j0 = 0, j1 = o.h;
      NarrowSpan(i0, i1, o.srx, layer->img->w);
      NarrowSpan(i0, i1, dx0, dst->img->w);
      NarrowSpan(i0, i1, dx0, lens->img->w);
      NarrowSpan(j0, j1, o.sry, layer->img->h);
      NarrowSpan(j0, j1, dy0, dst->img->h);
      NarrowSpan(j0, j1, dy0, lens->img->h);
      if (i1 <= i0) return;
      for (int j = j0; j < j1; ++j) {
        auto row = [](SDL_Surface* s, long long y) {
          return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        };
        packed::LoupeRow(row(layer->img, o.sry + j) + o.srx + i0, row(dst->img, dy0 + j) + dx0 + i0,
                         row(lens->img, dy0 + j) + dx0 + i0, i1 - i0, opacity, index == 0);
      }
      return;
    }
    WithAccess(layer->img, dst->img, lens->img, [&](auto L, auto D, auto M) {
      int i0 = 0, i1 = o.w, j0 = 0, j1 = o.h;
      NarrowSpan(i0, i1, o.srx, L.Width());
      NarrowSpan(i0, i1, dx0, D.Width());
      NarrowSpan(i0, i1, dx0, M.Width());
      NarrowSpan(j0, j1, o.sry, L.Height());
      NarrowSpan(j0, j1, dy0, D.Height());
      NarrowSpan(j0, j1, dy0, M.Height());
      for (int j = j0; j < j1; ++j) {
        const Uint8* lrow = L.Row(o.sry + j);
        Uint8* drow = D.Row(static_cast<int>(dy0 + j));
        const Uint8* mrow = M.Row(static_cast<int>(dy0 + j));
        for (int i = i0; i < i1; ++i) {
          const int dx = static_cast<int>(dx0 + i);
          const int m = M.Alpha(M.Raw(mrow, dx));
          if (m == 0) continue;
          const Rgba l = L.Get(L.Raw(lrow, o.srx + i));
          const unsigned la = static_cast<unsigned>(l.a * opacity / 255);
          if (la == 0) continue;
          if (index == 0) {
            D.PutRaw(drow, dx, D.Map(l.r, l.g, l.b, la * m / 255));
            continue;
          }
          const Rgba d = D.Get(D.Raw(drow, dx));
          if (la == 255 || d.a == 0) {
            D.PutRaw(drow, dx, D.Map(l.r, l.g, l.b, la));
            continue;
          }
          const unsigned keep = 255 - la;
          const unsigned oa = la + d.a * keep / 255;
          const unsigned da = static_cast<unsigned>(d.a);
          D.PutRaw(drow, dx,
                   D.Map(Clamp255(DivSmall(l.r * la + d.r * da * keep / 255, oa)),
                         Clamp255(DivSmall(l.g * la + d.g * da * keep / 255, oa)),
                         Clamp255(DivSmall(l.b * la + d.b * da * keep / 255, oa)), oa * m / 255));
        }
      }
    });
  });
}

namespace {

// Destination-driven loops: fn(D, drow, x, px, py) for every real destination pixel (x, y),
// with (px, py) the point it stands for.
template <class DA, class Fn>
void ForDestination(const DA& D, const Image* dst, Fn fn) {
  const int w = MinInt(dst->w, D.Width()), h = MinInt(dst->h, D.Height());
  for (int y = 0; y < h; ++y) {
    Uint8* drow = D.Row(y);
    const long long py = static_cast<long long>(dst->y) + y;
    for (int x = 0; x < w; ++x) fn(drow, x, static_cast<long long>(dst->x) + x, py);
  }
}

bool At(const Image* r, long long px, long long py) {
  return px >= r->x && px < static_cast<long long>(r->x) + r->w && py >= r->y &&
         py < static_cast<long long>(r->y) + r->h;
}

// Overlay-driven loops: fn(orow, x, u, v) for every real pixel x of the overlay row orow whose
// point falls on base, with (u, v) that point's pixel in base and in the destination, which is
// addressed like base; both surfaces really have it.
template <class OA, class BA, class DA, class Fn>
void ForOverlay(const OA& O, const Image* overlay, const BA& B, const Image* base, const DA& D, Fn fn) {
  const int w = MinInt(overlay->w, O.Width()), h = MinInt(overlay->h, O.Height());
  for (int y = 0; y < h; ++y) {
    const Uint8* orow = O.Row(y);
    for (int x = 0; x < w; ++x) {
      const long long px = static_cast<long long>(overlay->x) + x, py = static_cast<long long>(overlay->y) + y;
      if (!At(base, px, py)) continue;
      const long long u = px - base->x, v = py - base->y;
      if (u >= B.Width() || v >= B.Height() || u >= D.Width() || v >= D.Height()) continue;
      fn(orow, x, static_cast<int>(u), static_cast<int>(v));
    }
  }
}

// Raw pixel of r at point (px, py) (its surface pixel (px - r.x, py - r.y)); 0 off its surface.
template <class A>
Uint32 RawAt(const A& R, const Image* r, long long px, long long py) {
  const long long sx = px - r->x, sy = py - r->y;
  if (sx < 0 || sy < 0 || sx >= R.Width() || sy >= R.Height()) return 0;
  return R.Raw(R.Row(static_cast<int>(sy)), static_cast<int>(sx));
}

}  // namespace

void GraphAPI::Mask(Image* dst, const Image* layer, int useAlpha) {
  if (!Writes(dst)) return;
  const Preamble ended = Compose({dst, layer}, layer, dst, [&](const Image&) {
    WithAccess(layer->img, dst->img, [&](auto L, auto D) {
      ForDestination(D, dst, [&](Uint8* drow, int x, long long px, long long py) {
        if (!At(layer, px, py)) {
          D.PutRaw(drow, x, 0);
          return;
        }
        const Uint32 l = RawAt(L, layer, px, py);
        if (!useAlpha) {
          if ((l >> 24) == 0) D.PutRaw(drow, x, 0);
          return;
        }
        const int la = L.Alpha(l);
        if (la != 255) {
          const Rgba d = D.Get(D.Raw(drow, x));
          D.PutRaw(drow, x, D.Map(d.r, d.g, d.b, la));
        }
      });
    });
  });
  if (ended == Preamble::kNoOverlap) dst->w = 0;  // nothing of it is drawn
}

void GraphAPI::UMask(Image* dst, const Image* layer) {
  if (!Writes(dst)) return;
  Compose({dst, layer}, layer, dst, [&](const Image&) {
    WithAccess(layer->img, dst->img, [&](auto L, auto D) {
      ForDestination(D, dst, [&](Uint8* drow, int x, long long px, long long py) {
        if (At(layer, px, py) && L.Alpha(RawAt(L, layer, px, py)) == 255) D.PutRaw(drow, x, 0);
      });
    });
  });
}

void GraphAPI::BlitMask(Image* dst, const Image* src, const Image* mask) {
  if (!Writes(dst)) return;
  Compose({dst, src, mask}, src, mask, [&](const Image& o) {
    Image touched;
    if (!ClipImageRectXYWH(&o, dst, &touched)) return;
    WithAccess(src->img, dst->img, mask->img, [&](auto S, auto D, auto M) {
      ForDestination(D, dst, [&](Uint8* drow, int x, long long px, long long py) {
        if (!At(&o, px, py)) {
          D.PutRaw(drow, x, 0);
          return;
        }
        const int ma = M.Alpha(RawAt(M, mask, px, py));
        if (ma == 0) return;
        const Rgba s = S.Get(RawAt(S, src, px, py));
        D.PutRaw(drow, x, D.Map(s.r, s.g, s.b, ma));
      });
    });
  });
}

void GraphAPI::Erase(Image* dst, const Image* src) {
  if (!Writes(dst)) return;
  Compose({dst, src}, src, dst, [&](const Image& o) {
    RunPairs(src, dst, ByPositions(o, dst), [&](const auto& S, const auto& D) {
      const bool dstAlpha = D.HasAlpha();
      const Uint32 clear = dstAlpha ? D.Map(0, 0, 0, 0) : D.MapRGB(0, 0, 0);
      return [&S, &D, dstAlpha, clear](const Uint8* srow, int sx, Uint8* drow, int dx) {
        if (!dstAlpha || S.Alpha(S.Raw(srow, sx)) != 0) D.PutRaw(drow, dx, clear);
      };
    });
  });
}

void GraphAPI::PaintFromSrc(Image* dst, const Image* src, const Image* mask) {
  if (!Writes(dst)) return;
  Compose({dst, src, mask}, src, mask, [&](const Image&) {
    WithAccess(src->img, dst->img, mask->img, [&](auto S, auto D, auto M) {
      ForOverlay(M, mask, S, src, D, [&](const Uint8* mrow, int x, int u, int v) {
        const int ma = M.Alpha(M.Raw(mrow, x));
        if (ma == 0) return;
        const Rgba s = S.Get(S.Raw(S.Row(v), u));
        Uint8* drow = D.Row(v);
        const Rgba d = D.Get(D.Raw(drow, u));
        const unsigned sa = static_cast<unsigned>(s.a * ma / 255);
        const unsigned oa = ((255 - sa) * static_cast<unsigned>(d.a) / 255 + sa) & 255;
        if (oa == 0) return;
        const unsigned keep = oa - sa;
        D.PutRaw(drow, u,
                 D.Map(DivSmall(keep * d.r + s.r * sa, oa), DivSmall(keep * d.g + s.g * sa, oa),
                       DivSmall(keep * d.b + s.b * sa, oa), oa));
      });
    });
  });
}

void GraphAPI::PaintFromGrey(Image* dst, const Image* grey, const Image* paint) {
  if (!Writes(dst)) return;
  Compose({dst, grey, paint}, grey, paint, [&](const Image&) {
    WithAccess(grey->img, dst->img, paint->img, [&](auto G, auto D, auto P) {
      ForOverlay(P, paint, G, grey, D, [&](const Uint8* prow, int x, int u, int v) {
        const Rgba p = P.Get(P.Raw(prow, x));
        if (p.a == 0) return;
        const unsigned gr = static_cast<unsigned>(G.Red(G.Raw(G.Row(v), u)));
        Uint8* drow = D.Row(v);
        const Rgba d = D.Get(D.Raw(drow, u));
        const unsigned pa = static_cast<unsigned>(p.a);
        const unsigned oa = ((255 - pa) * static_cast<unsigned>(d.a) / 255 + pa) & 255;
        if (oa == 0) return;
        const unsigned keep = oa - pa, scale = oa * 255;
        D.PutRaw(drow, u,
                 D.Map(gr * (keep * d.r + p.r * pa) / scale, gr * (keep * d.g + p.g * pa) / scale,
                       gr * (keep * d.b + p.b * pa) / scale, oa));
      });
    });
  });
}

void GraphAPI::BlitAlphaToScreen(Image* image, int a) {
  if (!HasSurface(image) || !ScreenSurface) return;
  if (!ScreenLog::Note(ScreenSurface)) return;
  // The image itself is cut to the screen first, as the operation promises its callers.
  if (!ClipImageRectXYWH(image, &ScreenImage, image)) return;
  a = ClampInt(a, 0, 255);
  Image screen;
  GraphAPI::ShareSurface(ScreenSurface, &screen);
  GraphAPI::CopyRect(&ScreenImage, &screen);
  Compose({&screen, image}, image, &screen, [&](const Image&) {
    RunPairs(image, &screen, Pairs{image->srx, image->sry, image->x, image->y, image->w, image->h},
             [&](const auto& S, const auto& D) {
               return [&S, &D, a](const Uint8* srow, int sx, Uint8* drow, int dx) {
                 const Rgba s = S.Get(S.Raw(srow, sx));
                 const Rgba d = D.Get(D.Raw(drow, dx));
                 const int sa = s.a * a / 255, keep = 255 - sa;
                 D.PutRaw(drow, dx,
                          D.MapRGB((keep * d.r + s.r * sa) / 255, (keep * d.g + s.g * sa) / 255,
                                   (keep * d.b + s.b * sa) / 255));
               };
             });
  });
}

// ---- whole-image operations ----

namespace {

// fn(A, row, x) for every real pixel of the record's top-left w x h (source offset not applied).
template <class Fn>
void ForImagePixels(Image* image, Fn fn) {
  ScopedLock lock(image->img);
  if (!lock.ok()) return;
  WithAccess(image->img, [&](auto A) {
    const int w = RealWidth(image), h = RealHeight(image);
    for (int y = 0; y < h; ++y) {
      Uint8* row = A.Row(y);
      for (int x = 0; x < w; ++x) fn(A, row, x);
    }
  });
}

}  // namespace

void GraphAPI::Paint(Image* image, int r, int g, int b, int a, int mode) {
  if (!HasSurface(image) || mode < 0 || mode > 2) return;
  if (!Writes(image)) return;
  ForImagePixels(image, [&](const auto& A, Uint8* row, int x) {
    const Rgba d = A.Get(A.Raw(row, x));
    if (d.a == 0) return;
    if (mode == 0) {
      A.PutRaw(row, x, A.Map(r, g, b, a));
    } else if (mode == 1) {
      auto scale = [](int c, int f) { return static_cast<int>(static_cast<long long>(c) * f / 255 & 255); };
      A.PutRaw(row, x, A.Map(scale(d.r, r), scale(d.g, g), scale(d.b, b), scale(d.a, a)));
    } else {
      A.PutRaw(row, x, A.Map(r, g, b, d.a));
    }
  });
}

void GraphAPI::MultiplyAlpha(Image* image, int a) {
  if (!HasSurface(image)) return;
  if (!Writes(image)) return;
  ForImagePixels(image, [&](const auto& A, Uint8* row, int x) {
    const Rgba d = A.Get(A.Raw(row, x));
    A.PutRaw(row, x, A.Map(d.r, d.g, d.b, static_cast<int>(static_cast<long long>(d.a) * a / 255 & 255)));
  });
}

void GraphAPI::FadedCopy(Image* dst, const Image* src, int a) {
  if (!dst || dst == src) return;
  if (!Writes(dst)) return;
  if (!HasSurface(src)) {
    FreeImage(dst);
    return;
  }
  SDL_Surface* from = src->img;
  const SDL_PixelFormat* f = from->format;
  // The kept surface fits when it is a packed copy of the same size with the same colour masks.
  SDL_Surface* to = dst->img;
  const bool fits = to && to != from && to->refcount == 1 && to->w == from->w && to->h == from->h &&
                    packed::IsPacked(to) && to->format->Rmask == f->Rmask && to->format->Gmask == f->Gmask &&
                    to->format->Bmask == f->Bmask;
  if (!fits || !pixels::IsFast32(from)) {
    if (!CloneImageAlpha(src, dst)) return;
    MultiplyAlpha(dst, a);
    return;
  }
  CopyRect(src, dst);
  dst->imgtype = FIRST;
  ScopedLock fromLock(from), toLock(to);
  if (!fromLock.ok() || !toLock.ok()) return;
  const int w = RealWidth(src), h = RealHeight(src);
  const bool kernel = packed::IsPacked(from) && a >= 0 && a <= 255;
  Uint32 scaled[256];  // alpha -> alpha x a / 255, in the top byte, for the other sources
  for (int alpha = 0; alpha < 256 && !kernel; ++alpha)
    scaled[alpha] = static_cast<Uint32>(static_cast<long long>(alpha) * a / 255 & 255) << 24;
  const Uint32 colours = f->Rmask | f->Gmask | f->Bmask;
  const Uint32 ashift = f->Ashift;
  const bool hasAlpha = f->Amask != 0;
  for (int y = 0; y < from->h; ++y) {
    const Uint32* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from->pixels) + y * from->pitch);
    Uint32* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(to->pixels) + y * to->pitch);
    const int faded = y < h ? w : 0;
    if (kernel) {
      packed::FadeRow(in, out, faded, a);
      std::memcpy(out + faded, in + faded, sizeof(Uint32) * (from->w - faded));
      continue;
    }
    for (int x = 0; x < faded; ++x) out[x] = (in[x] & colours) | scaled[hasAlpha ? (in[x] >> ashift) & 255 : 255];
    for (int x = faded; x < from->w; ++x)
      out[x] = (in[x] & colours) | (hasAlpha ? ((in[x] >> ashift) & 255) << 24 : 0xFF000000u);
  }
}

void GraphAPI::Threshold(Image* image, int level) {
  if (!HasSurface(image)) return;
  if (!Writes(image)) return;
  ForImagePixels(image, [&](const auto& A, Uint8* row, int x) {
    const Rgba d = A.Get(A.Raw(row, x));
    if (d.a == 0) return;
    const int lum = static_cast<int>(0.3 * d.r + 0.59 * d.g + 0.11 * d.b) % 256;
    const int c = lum > level ? 255 : 0;
    A.PutRaw(row, x, A.Map(c, c, c, d.a));
  });
}

void GraphAPI::Mirror(Image* image, int horizontal, int vertical) {
  if (!HasSurface(image)) return;
  if (!Writes(image)) return;
  ScopedLock lock(image->img);
  if (!lock.ok()) return;
  WithAccess(image->img, [&](auto A) {
    const int w = RealWidth(image), h = RealHeight(image);
    if (horizontal) {
      for (int y = 0; y < h; ++y) {
        Uint8* row = A.Row(y);
        for (int j = 0; j < w / 2; ++j) {
          const Uint32 left = A.Raw(row, j);
          A.PutRaw(row, j, A.Raw(row, w - 1 - j));
          A.PutRaw(row, w - 1 - j, left);
        }
      }
    }
    if (vertical) {
      for (int i = 0; i < h / 2; ++i) {
        Uint8* top = A.Row(i);
        Uint8* bottom = A.Row(h - 1 - i);
        for (int x = 0; x < w; ++x) {
          const Uint32 upper = A.Raw(top, x);
          A.PutRaw(top, x, A.Raw(bottom, x));
          A.PutRaw(bottom, x, upper);
        }
      }
    }
  });
}

int GraphAPI::Equal(const Image* a, const Image* b) {
  if (!HasSurface(a) || !HasSurface(b) || a->w != b->w || a->h != b->h) return 0;
  ScopedLock lockA(a->img);
  ScopedLock lockB(b->img);
  if (!lockA.ok() || !lockB.ok()) return 0;
  // Pixels beyond both real surfaces read 0 in both: only the part some surface has is compared.
  const int w = MinInt(a->w, MaxInt(a->img->w, b->img->w)), h = MinInt(a->h, MaxInt(a->img->h, b->img->h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (GetSurfacePixel(a->img, x, y) != GetSurfacePixel(b->img, x, y)) return 0;
  return 1;
}

void GraphAPI::CutAlpha(Image* image) {
  if (!image) {
    std::printf("\nCutAlpha img=NULL");
    return;
  }
  if (!image->img) {
    std::printf("\nCuthAlpha img->img=NULL");
    return;
  }
  if (!ScreenLog::Note(image->img)) return;
  SDL_Surface* surface = image->img;
  int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  {
    ScopedLock lock(surface);
    if (!lock.ok()) return;
    auto opaqueAt = [&](int x, int y) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(GetImagePixel(image, x, y), surface->format, &r, &g, &b, &a);
      return a != 0;
    };
    // Points (x, y), 0 <= x < w, 0 <= y < h, read the surface at (x - image.x, y - image.y):
    // only those over the real surface can hold an opaque pixel, so the scans keep to them.
    const int xFrom = SaturateToInt(std::max(0LL, static_cast<long long>(image->x)));
    const int xTo = SaturateToInt(std::min<long long>(image->w, static_cast<long long>(image->x) + surface->w));
    const int yFrom = SaturateToInt(std::max(0LL, static_cast<long long>(image->y)));
    const int yTo = SaturateToInt(std::min<long long>(image->h, static_cast<long long>(image->y) + surface->h));
    auto columnHas = [&](int x) {
      for (int y = yFrom; y < yTo; ++y)
        if (opaqueAt(x, y)) return true;
      return false;
    };
    auto rowHas = [&](int y) {
      for (int x = xFrom; x < xTo; ++x)
        if (opaqueAt(x, y)) return true;
      return false;
    };
    for (int x = xFrom; x < xTo; ++x)
      if (columnHas(x)) {
        x1 = x;
        break;
      }
    for (int x = xTo - 1; x >= xFrom; --x)
      if (columnHas(x)) {
        x2 = x + 1;
        break;
      }
    for (int y = yFrom; y < yTo; ++y)
      if (rowHas(y)) {
        y1 = y;
        break;
      }
    for (int y = yTo - 1; y >= yFrom; --y)
      if (rowHas(y)) {
        y2 = y + 1;
        break;
      }
  }
  if (x2 - x1 < 1 || y2 - y1 < 1) {
    std::printf("\npusty surface CuthAlpha! x1: %d x2: %d y1: %d y2: %d", x1, x2, y1, y2);
    return;
  }
  Image cropped;
  CreateSurface(&cropped, x2 - x1, y2 - y1, surface->format->Amask != 0);
  if (!cropped.img) return;
  {
    ScopedLock from(surface);
    ScopedLock to(cropped.img);
    if (!from.ok() || !to.ok()) return;
    for (int y = 0; y < y2 - y1; ++y)
      for (int x = 0; x < x2 - x1; ++x) PutSurfacePixel(cropped.img, x, y, GetImagePixel(image, x1 + x, y1 + y));
  }
  const int kind = image->imgtype;
  AcquireSurface(cropped.img);
  AttachSurface(cropped.img, image);  // the record takes the reference acquired above
  image->imgtype = kind;
  image->x = x1;
  image->y = y1;
}

void GraphAPI::Zoom(Image* image, float sx, float sy) {
  if (!image || (sx == 1.0f && sy == 1.0f)) return;
  if (!Writes(image)) return;
  if (!image->img || image->imgtype != FIRST) {
    image->w = ScaleTrunc(image->w, sx);
    image->h = ScaleTrunc(image->h, sy);
    image->x = ScaleTrunc(image->x, sx);
    image->y = ScaleTrunc(image->y, sy);
    image->srw = ScaleTrunc(image->srw, sx);
    image->srh = ScaleTrunc(image->srh, sy);
    return;
  }
  if (!std::isfinite(sx) || !std::isfinite(sy)) return;
  const double side = static_cast<double>(MaxSurfaceSide);
  if (std::fabs(image->img->w * static_cast<double>(sx)) > side ||
      std::fabs(image->img->h * static_cast<double>(sy)) > side)
    return;
  SDL_Surface* zoomed = ZoomSurface(image->img, sx, sy, SMOOTHING_ON);
  if (!zoomed) return;  // the old picture stays
  AttachSurface(zoomed, image);
  image->imgtype = FIRST;
}

namespace {

bool FitsSurface(int w, int h) {
  return w > 0 && h > 0 && w <= GraphAPI::MaxSurfaceSide && h <= GraphAPI::MaxSurfaceSide;
}

// SDL_gfx makes its zoomed and turned surfaces two guard rows taller and then lowers `h`
// alone, so the clip rectangle still covers the guard rows. SDL trusts that rectangle: once
// such a surface (colour-keyed, run-length encoded by its first blit) is decoded again, SDL
// fills h * pitch new bytes through the clip rectangle and writes two rows past them. Every
// surface SDL_gfx hands over comes through here and gets the clip of its own size.
SDL_Surface* ClipToOwnSize(SDL_Surface* made) {
  if (made != nullptr) SDL_SetClipRect(made, nullptr);
  return made;
}

// A copy of an 8-bit surface turned over left to right and/or top to bottom, with the same
// palette, colour key and surface alpha; null when it cannot be made.
SDL_Surface* MirroredPalettedCopy(SDL_Surface* surface, bool horizontal, bool vertical) {
  SDL_Surface* copy = SDL_CreateRGBSurface(SDL_SWSURFACE, surface->w, surface->h, 8, 0, 0, 0, 0);
  if (copy == nullptr) return nullptr;
  const SDL_Palette* palette = surface->format->palette;
  if (palette != nullptr && copy->format->palette != nullptr)
    SDL_SetPalette(copy, SDL_LOGPAL | SDL_PHYSPAL, palette->colors, 0,
                   std::min(palette->ncolors, copy->format->palette->ncolors));
  {
    ScopedLock from(surface);
    ScopedLock to(copy);
    if (!from.ok() || !to.ok()) {
      SDL_FreeSurface(copy);
      return nullptr;
    }
    const int w = surface->w, h = surface->h;
    for (int y = 0; y < h; ++y) {
      const Uint8* in = static_cast<const Uint8*>(surface->pixels) + (vertical ? h - 1 - y : y) * surface->pitch;
      Uint8* out = static_cast<Uint8*>(copy->pixels) + y * copy->pitch;
      if (horizontal)
        for (int x = 0; x < w; ++x) out[x] = in[w - 1 - x];
      else
        std::memcpy(out, in, static_cast<size_t>(w));
    }
  }
  if (surface->flags & SDL_SRCCOLORKEY) SDL_SetColorKey(copy, SDL_SRCCOLORKEY, surface->format->colorkey);
  if (surface->flags & SDL_SRCALPHA) SDL_SetAlpha(copy, SDL_SRCALPHA, surface->format->alpha);
  return copy;
}

// The surface to hand SDL_gfx for these factors. SDL_gfx turns a picture over for a negative
// factor, but its 8-bit zoom (which its rotate-zoom also takes at angles near 0) then walks
// the source with an offset that lands 4 GiB past the picture. An 8-bit picture is therefore
// turned over here and the factors made positive: SDL_gfx's own result at the other depths,
// and of its 8-bit rotation, is exactly the turned-over picture zoomed. A new surface is the
// caller's to free; null when none could be made.
SDL_Surface* SourceForZoom(SDL_Surface* surface, double& zoomX, double& zoomY) {
  if (surface->format->BytesPerPixel != 1 || (zoomX >= 0.0 && zoomY >= 0.0)) return surface;
  SDL_Surface* turned = MirroredPalettedCopy(surface, zoomX < 0.0, zoomY < 0.0);
  zoomX = std::fabs(zoomX);
  zoomY = std::fabs(zoomY);
  return turned;
}

// Hands the source made for SDL_gfx back.
void ReleaseSource(SDL_Surface* source, SDL_Surface* surface) {
  if (source != surface) SDL_FreeSurface(source);
}

}  // namespace

SDL_Surface* GraphAPI::ZoomSurface(SDL_Surface* surface, double zoomX, double zoomY, int smooth) {
  if (!surface || !std::isfinite(zoomX) || !std::isfinite(zoomY)) return nullptr;
  // Checked in floating point first: SDL_gfx computes the size in int.
  const double side = static_cast<double>(MaxSurfaceSide);
  if (std::fabs(surface->w * zoomX) > side || std::fabs(surface->h * zoomY) > side) return nullptr;
  int w = 0, h = 0;
  zoomSurfaceSize(surface->w, surface->h, zoomX, zoomY, &w, &h);
  if (!FitsSurface(w, h)) return nullptr;
  SDL_Surface* source = SourceForZoom(surface, zoomX, zoomY);
  if (source == nullptr) return nullptr;
  SDL_Surface* made = zoomSurface(source, zoomX, zoomY, smooth);
  ReleaseSource(source, surface);
  return ClipToOwnSize(made);
}

SDL_Surface* GraphAPI::RotoZoomSurface(SDL_Surface* surface, double angle, double zoomX, double zoomY, int smooth) {
  if (!surface || !std::isfinite(angle) || !std::isfinite(zoomX) || !std::isfinite(zoomY)) return nullptr;
  // The bounding box in floating point first (SDL_gfx computes it in int and rounds it up).
  const double radians = angle * M_PI / 180.0;
  const double c = std::fabs(std::cos(radians)), s = std::fabs(std::sin(radians));
  const double zw = surface->w * std::fabs(zoomX), zh = surface->h * std::fabs(zoomY);
  const double limit = MaxSurfaceSide - 4;
  if (zw * c + zh * s > limit || zw * s + zh * c > limit) return nullptr;
  int w = 0, h = 0;
  rotozoomSurfaceSizeXY(surface->w, surface->h, angle, zoomX, zoomY, &w, &h);
  if (!FitsSurface(w, h)) return nullptr;
  SDL_Surface* source = SourceForZoom(surface, zoomX, zoomY);
  if (source == nullptr) return nullptr;
  SDL_Surface* made = rotozoomSurfaceXY(source, angle, zoomX, zoomY, smooth);
  ReleaseSource(source, surface);
  return ClipToOwnSize(made);
}

void GraphAPI::ApplyGlobalScale(Image* image) { Zoom(image, ScaleX, ScaleY); }
