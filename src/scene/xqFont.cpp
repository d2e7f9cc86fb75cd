#include "scene/xqFont.h"

#include <climits>
#include <cstdio>

#include "engine/GraphAPI.h"
#include "engine/Image.h"

xqFont DefaultFont;

bool IsFontChar(int c) { return c >= 33 && c <= 126; }

xqFont::xqFont()
    : asmClassObj(nullptr), font(nullptr), glyphs(), size(0), generation(0), handle(std::make_shared<xqFont*>(this)) {}

xqFont::~xqFont() {
  Close();
  *handle = nullptr;
}

void xqFont::LeaveWorld() { *handle = nullptr; }

void xqFont::Open(const char* path, int pointSize) {
  size = pointSize;
  file = path;
  Close();
  // The size comes from a configuration or a script: a glyph set at tens of thousands of
  // points would take gigabytes (each glyph is about the point size square), so such a
  // size opens no font, as a font that cannot be opened.
  if (path && pointSize > MaxPointSize) {
    std::printf("TTF_OpenFont: point size %d is larger than %d\n", pointSize, MaxPointSize);
    return;
  }
  // Only a regular file is read (a named pipe would block): anything else is a missing font.
  SDL_RWops* source = nullptr;
  GraphAPI::OpenFileRW(source, path);
  if (source == nullptr) {
    std::printf("TTF_OpenFont: Couldn't open %s\n", path != nullptr ? path : "");
    return;
  }
  font = TTF_OpenFontRW(source, 1, pointSize);
  if (!font) std::printf("TTF_OpenFont: %s\n", TTF_GetError());
}

void xqFont::MakeGlyphs(int r, int g, int b) {
  if (!font) return;
  ++generation;
  SDL_Color colour;
  colour.r = static_cast<Uint8>(r);
  colour.g = static_cast<Uint8>(g);
  colour.b = static_cast<Uint8>(b);
  colour.unused = 0;
  for (int code = 33; code <= 126; ++code) {
    delete glyphs[code];
    glyphs[code] = new Image();
    const char text[2] = {static_cast<char>(code), '\0'};
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text, colour);
    if (!surface) {
      std::printf("\ncreate text error! %d\n", code);
      continue;
    }
    // The record takes the surface's one reference and owns it.
    GraphAPI::AttachSurface(surface, glyphs[code]);
    glyphs[code]->imgtype = FIRST;
  }
}

void xqFont::Close() {
  ++generation;
  if (font) {
    // After SDL_ttf has closed, the handle is only forgotten.
    if (TTF_WasInit()) TTF_CloseFont(font);
    font = nullptr;
  }
  for (Image*& glyph : glyphs) {
    delete glyph;
    glyph = nullptr;
  }
}

Image* xqFont::GetGlyph(int code) const {
  if (code < 0 || code > 255) return nullptr;
  return glyphs[code];
}

namespace {

// The glyph picture that counts for drawing and measuring: made and holding a surface.
const Image* DrawnGlyph(Image* const* glyphs, unsigned char c) {
  if (!IsFontChar(c)) return nullptr;
  const Image* glyph = glyphs[c];
  return glyph && glyph->img ? glyph : nullptr;
}

}  // namespace

int xqFont::TextWidth(const char* text) const {
  if (!text) return 0;
  long long widest = 0, line = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (*p == ' ') {
      line += size;
    } else if (*p == '\t') {
      line += 3LL * size;
    } else if (*p == '\n') {
      if (line > widest) widest = line;
      line = 0;
    } else if (const Image* glyph = DrawnGlyph(glyphs, *p)) {
      line += glyph->w;
    }
  }
  if (line > widest) widest = line;
  return widest > 0x7fffffff ? 0x7fffffff : static_cast<int>(widest);
}

int xqFont::TextHeight(const char* text) const {
  if (!text) return 0;
  long long lines = 1;
  int tallest = size;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (*p == '\n') {
      ++lines;
    } else if (const Image* glyph = DrawnGlyph(glyphs, *p)) {
      if (glyph->h > tallest) tallest = glyph->h;
    }
  }
  const long long height = lines * tallest;
  return height > 0x7fffffff ? 0x7fffffff : static_cast<int>(height);
}

void xqFont::DrawText(const char* text, int x, int y) {
  LayoutGlyphs(text, x, y, [](Image* glyph, long long penX, long long penY) {
    // The screen clips what lies beyond it; a pen past the int range draws nothing.
    if (penX < INT_MIN || penX > INT_MAX || penY < INT_MIN || penY > INT_MAX) return;
    glyph->x = static_cast<int>(penX);
    glyph->y = static_cast<int>(penY);
    GraphAPI::BlitToScreen(glyph);
  });
}
