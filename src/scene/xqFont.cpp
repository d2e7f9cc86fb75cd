#include "scene/xqFont.h"

#include <climits>
#include <cstdio>
#include <string>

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

namespace {

// The most pixels the glyph pictures of one font may take: a 1000-point font of wide glyphs
// and tall lines takes half of it (DejaVu Sans takes 66 million, Droid Sans Fallback 123).
const long long kMostGlyphPixels = 1LL << 28;

// What the engine takes of a font at the size asked, beyond what the font library checks:
// the file's own numbers are scaled to pixels, and a crafted one (an ascender of 32767 units
// at 16 units per em, or an ascender below the descender) makes lines tens of thousands of
// pixels tall or of a negative height, which every glyph picture and rendered text would get.
// So the line's height, ascent, descent and line skip lie within the side of a picture (the
// height at least 1), every glyph picture fits a picture, and the glyph pictures together
// take no more than 94 squares of 3 ems and 64 pixels a side would (bitmap fonts have their
// own sizes, whatever the point size), and never more than kMostGlyphPixels. Every ordinary
// font at every point size up to MaxPointSize passes. Empty when the font is taken, else why
// not.
std::string MetricsRefusal(TTF_Font* font, int pointSize) {
  const int side = GraphAPI::MaxSurfaceSide;
  char why[160];
  const int height = TTF_FontHeight(font);
  if (height < 1 || height > side) {
    std::snprintf(why, sizeof why, "line height %d at %d points is outside 1 to %d", height, pointSize, side);
    return why;
  }
  const struct {
    const char* name;
    int value;
  } lengths[] = {{"ascent", TTF_FontAscent(font)}, {"descent", TTF_FontDescent(font)},
                 {"line skip", TTF_FontLineSkip(font)}};
  for (const auto& length : lengths) {
    if (length.value < -side || length.value > side) {
      std::snprintf(why, sizeof why, "%s %d at %d points is outside %d to %d", length.name, length.value,
                    pointSize, -side, side);
      return why;
    }
  }
  const long long square = 3LL * (pointSize > 0 ? pointSize : 0) + 64;
  long long budget = 0, pixels = 0;
  for (int code = 33; code <= 126; ++code) {
    budget += square * square;
    const char text[2] = {static_cast<char>(code), '\0'};
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text, &w, &h) != 0) continue;  // no picture made
    if (w > side || h > side) {
      std::snprintf(why, sizeof why, "the glyph of '%c' at %d points is %d x %d pixels, more than %d a side",
                    code, pointSize, w, h, side);
      return why;
    }
    pixels += static_cast<long long>(w > 0 ? w : 0) * (h > 0 ? h : 0);
  }
  if (budget > kMostGlyphPixels) budget = kMostGlyphPixels;
  if (pixels > budget) {
    std::snprintf(why, sizeof why, "its glyph pictures at %d points take %lld pixels, more than %lld", pointSize,
                  pixels, budget);
    return why;
  }
  return std::string();
}

}  // namespace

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
  if (!font) {
    std::printf("TTF_OpenFont: %s\n", TTF_GetError());
    return;
  }
  const std::string refusal = MetricsRefusal(font, pointSize);
  if (!refusal.empty()) {
    std::printf("TTF_OpenFont: %s: %s\n", path, refusal.c_str());
    TTF_CloseFont(font);
    font = nullptr;
  }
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
