#include "tools/PointPicture.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/GraphAPI.h"
#include "engine/Obraz.h"
#include "engine/PackedKernels.h"

namespace {

// Where a drawable's draw blits its picture: from its visible part's surface at (sx, sy), onto
// the rectangle of the screen surface it lands on, clipped as the blit clips it (the source to
// its surface, the destination to the screen surface; the screen's own clip rectangle is the
// same for the picture's blit).
struct Landing {
  SDL_Surface* from = nullptr;
  int sx = 0, sy = 0;
  ScreenRect onScreen;
};

bool FitsBlit(long long v) { return v >= -32768 && v <= 32767; }

// A blit's clip at a start: a negative start (of the source or of the destination) is cut off,
// moving the other start by as much and shortening the length.
void CutNegativeStart(long long& start, long long& otherStart, long long& length) {
  if (start >= 0) return;
  length += start;
  otherStart -= start;
  start = 0;
}

bool LandingOf(Obraz* drawable, Landing& out) {
  const SDL_Surface* screen = GraphAPI::ScreenSurface;
  if (drawable == nullptr || screen == nullptr || !drawable->IsVisible() || !drawable->HasVisiblePart()) return false;
  const Image* part = drawable->GetVisiblePart();
  if (part == nullptr || part->img == nullptr || part->w <= 0 || part->h <= 0) return false;
  long long sx = part->srx, sy = part->sry;
  long long dx = static_cast<long long>(part->x) - GraphAPI::OffsetX;
  long long dy = static_cast<long long>(part->y) - GraphAPI::OffsetY;
  if (!FitsBlit(sx) || !FitsBlit(sy) || !FitsBlit(dx) || !FitsBlit(dy)) return false;
  long long w = std::min(part->w, 65535), h = std::min(part->h, 65535);
  CutNegativeStart(sx, dx, w);
  CutNegativeStart(sy, dy, h);
  w = std::min<long long>(w, part->img->w - sx);
  h = std::min<long long>(h, part->img->h - sy);
  CutNegativeStart(dx, sx, w);
  CutNegativeStart(dy, sy, h);
  w = std::min<long long>(w, screen->w - dx);
  h = std::min<long long>(h, screen->h - dy);
  if (w <= 0 || h <= 0) return false;
  out.from = part->img;
  out.sx = static_cast<int>(sx);
  out.sy = static_cast<int>(sy);
  out.onScreen = {static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(dx + w), static_cast<int>(dy + h)};
  return true;
}

// Whether a drawable's pixels go onto the screen as the picture's: the same packed layout,
// blended by their own alpha, without colour key or run-length encoding.
bool BlendsAsPicture(const SDL_Surface* from, const SDL_Surface* picture) {
  return packed::SameLayout(from, picture) &&
         (from->flags & (SDL_SRCALPHA | SDL_SRCCOLORKEY | SDL_RLEACCEL | SDL_RLEACCELOK)) == SDL_SRCALPHA;
}

Uint32* PixelRow(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<long>(y) * s->pitch) + x;
}

}  // namespace

PointPicture::PointPicture()
    : current(false), failed(false), screenSeen(nullptr), widthSeen(0), heightSeen(0), offsetXSeen(0), offsetYSeen(0) {}

PointPicture::~PointPicture() { GraphAPI::FreeImage(&picture); }

bool PointPicture::IsCurrent() const {
  const SDL_Surface* screen = GraphAPI::ScreenSurface;
  return current && !failed && screen != nullptr && screen == screenSeen && screen->w == widthSeen &&
         screen->h == heightSeen && GraphAPI::OffsetX == offsetXSeen && GraphAPI::OffsetY == offsetYSeen;
}

void PointPicture::Forget() {
  current = false;
  failed = false;
}

ScreenRect PointPicture::Whole() const { return {0, 0, widthSeen, heightSeen}; }

bool PointPicture::BeginWhole() {
  current = false;
  SDL_Surface* screen = GraphAPI::ScreenSurface;
  if (screen == nullptr) {
    failed = true;
    return false;
  }
  if (picture.img == nullptr || picture.img->w != screen->w || picture.img->h != screen->h) {
    GraphAPI::FreeImage(&picture);
    GraphAPI::CreateSurface(&picture, screen->w, screen->h, 1);
  }
  // The engine blends the picture onto the screen pixel by pixel, as it blends the drawables.
  const SDL_PixelFormat* to = screen->format;
  SDL_Surface* own = picture.img;
  if (own == nullptr || !BlendsAsPicture(own, own) || to->BytesPerPixel != 4 || to->Rmask != own->format->Rmask ||
      to->Gmask != own->format->Gmask || to->Bmask != own->format->Bmask || SDL_MUSTLOCK(own)) {
    failed = true;
    return false;
  }
  screenSeen = screen;
  widthSeen = screen->w;
  heightSeen = screen->h;
  offsetXSeen = GraphAPI::OffsetX;
  offsetYSeen = GraphAPI::OffsetY;
  Clear(Whole());
  return true;
}

bool PointPicture::EndWhole() {
  current = !failed;
  return current;
}

void PointPicture::Clear(const ScreenRect& part) {
  SDL_Surface* own = picture.img;
  if (own == nullptr) return;
  const ScreenRect r = Overlap(part, {0, 0, own->w, own->h});
  if (r.Empty()) return;
  const size_t bytes = static_cast<size_t>(r.x2 - r.x1) * sizeof(Uint32);
  for (int y = r.y1; y < r.y2; y++) std::memset(PixelRow(own, r.x1, y), 0, bytes);
}

bool PointPicture::Take(Obraz* drawable, Spot& spot) {
  Landing landing;
  if (!LandingOf(drawable, landing)) return false;
  SDL_Surface* own = picture.img;
  if (failed || own == nullptr) return false;
  if (drawable->GetFilter() != nullptr || drawable->GetDrawMode() != 0 || !BlendsAsPicture(landing.from, own) ||
      SDL_MUSTLOCK(landing.from)) {
    failed = true;
    return false;
  }
  const ScreenRect& r = landing.onScreen;
  const Uint32 first = *PixelRow(landing.from, landing.sx, landing.sy);
  for (int y = 0; y < r.y2 - r.y1; y++) {
    const Uint32* from = PixelRow(landing.from, landing.sx, landing.sy + y);
    for (int x = 0; x < r.x2 - r.x1; x++)
      if (from[x] != first) {
        failed = true;
        return false;
      }
  }
  const Uint32 alpha = first >> 24;
  if (alpha == 0) return false;  // lands nothing
  if (alpha != 255) {
    failed = true;
    return false;
  }
  spot.rect = r;
  spot.pixel = first;
  return true;
}

void PointPicture::Paint(const Spot& spot, const ScreenRect& part) {
  SDL_Surface* own = picture.img;
  if (own == nullptr) return;
  const ScreenRect r = Overlap(Overlap(spot.rect, part), {0, 0, own->w, own->h});
  for (int y = r.y1; y < r.y2; y++) std::fill_n(PixelRow(own, r.x1, y), r.x2 - r.x1, spot.pixel);
}

void PointPicture::Draw() {
  if (!IsCurrent()) return;
  // Placed so that the blit, which takes the centring offsets off, lands it at the corner.
  picture.x = GraphAPI::OffsetX;
  picture.y = GraphAPI::OffsetY;
  picture.srx = picture.sry = 0;
  picture.w = widthSeen;
  picture.h = heightSeen;
  GraphAPI::BlitToScreen(&picture);
}
