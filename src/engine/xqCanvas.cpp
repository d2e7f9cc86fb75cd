#include "engine/xqCanvas.h"

#include "engine/GraphAPI.h"

namespace {

// Copies the shown part of source (from its source offset) into the top-left corner of
// target's surface, pixels and alpha as they are: per-surface and per-pixel alpha blending of
// the source is switched off for the copy.
void CopyShownPart(Image* target, const Image* source) {
  if (source == nullptr || source->img == nullptr || target->img == nullptr) return;
  Image shownPart(*source);
  shownPart.x = 0;
  shownPart.y = 0;
  SDL_Surface* surface = shownPart.img;
  Uint32 alphaFlags = surface->flags & (SDL_SRCALPHA | SDL_RLEACCELOK);
  Uint8 surfaceAlpha = surface->format->alpha;
  SDL_SetAlpha(surface, 0, 255);
  GraphAPI::Blit(target, &shownPart);
  SDL_SetAlpha(surface, alphaFlags, surfaceAlpha);
}

}  // namespace

xqCanvas::xqCanvas() : penR(255), penG(255), penB(255), fillR(0), fillG(0), fillB(0) {}

xqCanvas::xqCanvas(int x, int y, int w, int h) : xqCanvas() { Create(x, y, w, h); }

xqCanvas::xqCanvas(Image* image) : xqCanvas() { CreateFromImage(image); }

xqCanvas::xqCanvas(Obraz* other) : xqCanvas() { CreateFromObraz(other); }

xqCanvas::~xqCanvas() {}

void xqCanvas::Create(int x, int y, int w, int h) {
  GraphAPI::FreeImage(&area);
  GraphAPI::CreateSurface(&area, w, h, 1);
  if (x != 0 || y != 0)
    Move(x, y);
  else
    Refresh();
}

void xqCanvas::CreateFromImage(Image* image) {
  if (image == nullptr) return;
  // The record may be this canvas's own picture: it is held across the re-creation.
  Image source(*image);
  Create(source.x, source.y, source.w, source.h);
  if (source.img == nullptr) return;
  CopyShownPart(&area, &source);
  Refresh();
}

void xqCanvas::CreateFromObraz(Obraz* other) {
  if (other == nullptr) return;
  Image source(*other->GetImage());
  Create(other->GetScreenX(), other->GetScreenY(), other->GetWidth(), other->GetHeight());
  if (source.img == nullptr) return;
  CopyShownPart(&area, &source);
  Refresh();
}

void xqCanvas::Clear() { GraphAPI::FillRGBA(&area, 0, 0, 0, 0); }

void xqCanvas::Fill(int r, int g, int b, int a) {
  fillR = r;
  fillG = g;
  fillB = b;
  GraphAPI::FillRGBA(&area, r, g, b, a);
}

void xqCanvas::FillRGB(int r, int g, int b) {
  fillR = r;
  fillG = g;
  fillB = b;
  GraphAPI::FillRGB(&area, r, g, b);
}

void xqCanvas::PutPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) return;
  if (!InsideSurface(area.img, x, y)) return;
  GraphAPI::PutRGB(&area, x, y, penR, penG, penB);
}

void xqCanvas::DrawBorder(int t, int r, int g, int b, int a) {
  if (area.img == nullptr || t < 1) return;
  int x = GetScreenX();
  int y = GetScreenY();
  int w = GetWidth();
  int h = GetHeight();
  {
    xqCanvas bar(x, y, w, t);
    bar.Fill(r, g, b, a);
    Blit(&bar);
    bar.Move(0, h - t);
    Blit(&bar);
  }
  {
    xqCanvas bar(x, y + t, t, h - t);
    bar.Fill(r, g, b, a);
    Blit(&bar);
    bar.Move(w - t, 0);
    Blit(&bar);
  }
}
