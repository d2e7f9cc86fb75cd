#include "tools/PointPicture.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/GraphAPI.h"
#include "engine/PackedKernels.h"

namespace {

bool FitsBlit(long long v) { return v >= -32768 && v <= 32767; }

// A blit's clip at a start: a negative start (of the source or of the destination) is cut off,
// moving the other start by as much and shortening the length.
void CutNegativeStart(long long& start, long long& otherStart, long long& length) {
  if (start >= 0) return;
  length += start;
  otherStart -= start;
  start = 0;
}

// The rectangle of the screen surface that the draw of a size x size canvas placed at (x, y) of
// the application area lands on: its picture cut by a drawable's default clip (the part of the
// application area the screen shows), then clipped as the blit clips it (to the screen
// surface). False when it lands nothing.
bool LandingOf(long long x, long long y, int size, ScreenRect& onScreen) {
  const SDL_Surface* screen = GraphAPI::ScreenSurface;
  if (screen == nullptr || size <= 0) return false;
  const long long clipX = std::max(0, GraphAPI::OffsetX), clipY = std::max(0, GraphAPI::OffsetY);
  const long long left = std::max(x, clipX);
  const long long top = std::max(y, clipY);
  long long w = std::min(x + size, clipX + std::min(GraphAPI::ScreenImage.w, GraphAPI::AppWidth)) - left;
  long long h = std::min(y + size, clipY + std::min(GraphAPI::ScreenImage.h, GraphAPI::AppHeight)) - top;
  if (w <= 0 || h <= 0) return false;
  long long dx = left - GraphAPI::OffsetX, dy = top - GraphAPI::OffsetY;
  if (!FitsBlit(dx) || !FitsBlit(dy)) return false;
  long long sx = 0, sy = 0;
  CutNegativeStart(dx, sx, w);
  CutNegativeStart(dy, sy, h);
  w = std::min<long long>(w, screen->w - dx);
  h = std::min<long long>(h, screen->h - dy);
  if (w <= 0 || h <= 0) return false;
  onScreen = {static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(dx + w), static_cast<int>(dy + h)};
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

Uint32 PointPicture::Opaque(int r, int g, int b) const {
  return picture.img != nullptr ? SDL_MapRGBA(picture.img->format, r & 255, g & 255, b & 255, 255) : 0;
}

bool PointPicture::TakeSquare(long long x, long long y, int size, Uint32 pixel, Spot& spot) const {
  if (failed || picture.img == nullptr || !LandingOf(x, y, size, spot.rect)) return false;
  spot.pixel = pixel;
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
