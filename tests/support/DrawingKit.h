// Small helpers for tests of drawing code: a headless 32-bit video mode, tiny hand-made
// pictures and pixel reads. Header only.
#pragma once

#include <SDL/SDL.h>

#include <cstdio>
#include <ostream>
#include <vector>

#include "engine/GraphAPI.h"
#include "engine/Image.h"

namespace ruvtest {

struct RGBA {
  int r, g, b, a;
  bool operator==(const RGBA& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

inline void PrintTo(const RGBA& c, std::ostream* os) {
  *os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// Sets the video mode once per process (dummy driver, 32 bits asked for explicitly); later
// calls only reset the application size to the screen size and the scale factors to 1.
inline void StartVideo(int width, int height) {
  static bool started = false;
  if (!started) {
    GraphAPI::Init(width, height, 32, 0, 0);
    started = true;
  }
  GraphAPI::ScaleX = 1.0f;
  GraphAPI::ScaleY = 1.0f;
  GraphAPI::ScreenImage.w = GraphAPI::ScreenWidth;
  GraphAPI::ScreenImage.h = GraphAPI::ScreenHeight;
  GraphAPI::SetAppSize(GraphAPI::ScreenWidth, GraphAPI::ScreenHeight);
}

// Decoded colour of the surface pixel (x, y).
inline RGBA PixelOf(SDL_Surface* s, int x, int y) {
  Uint32 raw = GraphAPI::GetSurfacePixel(s, x, y);
  Uint8 r, g, b, a;
  SDL_GetRGBA(raw, s->format, &r, &g, &b, &a);
  return RGBA{r, g, b, a};
}

// The pixels of a rectangle of the surface, row by row.
inline std::vector<RGBA> PixelsOf(SDL_Surface* s, int x, int y, int w, int h) {
  std::vector<RGBA> pixels;
  for (int v = y; v < y + h; v++)
    for (int u = x; u < x + w; u++) pixels.push_back(PixelOf(s, u, v));
  return pixels;
}
inline void SetPixelOf(SDL_Surface* s, int x, int y, RGBA c) {
  GraphAPI::PutSurfacePixel(s, x, y, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
}

// An owned w x h display-format picture with alpha at (x, y), filled with one colour.
inline void MakePicture(Image* image, int x, int y, int w, int h, RGBA fill) {
  GraphAPI::CreateSurface(image, w, h, 1);
  GraphAPI::FillRGBA(image, fill.r, fill.g, fill.b, fill.a);
  image->x = x;
  image->y = y;
}

inline bool FileExistsNow(const char* path) {
  FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  std::fclose(f);
  return true;
}

}  // namespace ruvtest
