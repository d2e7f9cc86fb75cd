// xqFont: a TrueType font at one point size with a cache of pre-rendered glyph pictures, one
// per printable ASCII character (33 to 126), in one colour. Texts measure and draw glyph by
// glyph with it, or render whole strings through its TrueType handle. DefaultFont serves
// every text that was not given another font; start-up opens it from the configuration.
#pragma once

#include <SDL/SDL_ttf.h>

#include <memory>

#include "foundation/xqString.h"
#include "script/asmClassObj.h"

#include "engine/Image.h"

// The characters that get glyph pictures: 33 to 126.
bool IsFontChar(int c);

class xqFont : public asmClassObj {
public:
  xqFont();
  ~xqFont() override;
  // Deleted by a script: its borrowers let go of it at once (its handle reads null), as at
  // its death.
  void LeaveWorld() override;

  // Remembers size and path, closes what was open, opens the font. On failure prints
  // "TTF_OpenFont: <error>" and keeps no font. A font whose lines or glyph pictures at that
  // size are larger than the engine draws (or of no height) fails the same way, with
  // "TTF_OpenFont: <path>: <what is too large>". Makes no glyphs.
  void Open(const char* path, int pointSize);
  // The largest point size Open accepts (a larger one opens no font and says so).
  static const int MaxPointSize = 1000;
  // One glyph picture per glyph character in colour r, g, b; nothing without a font.
  void MakeGlyphs(int r, int g, int b);
  // Closes the font and deletes every glyph picture.
  void Close();

  int GetSize() const { return size; }
  TTF_Font* GetTTFFont() const { return font; }
  // The path given to Open (null before).
  const char* GetFile() const { return file.GetText(); }
  // The glyph picture of a character code, or null.
  Image* GetGlyph(int code) const;

  // Width of the widest line: a space adds the point size, a tab three, a glyph its width.
  // 0 for null.
  int TextWidth(const char* text) const;
  // (1 + line feeds) x the larger of the point size and the tallest glyph used. 0 for null.
  int TextHeight(const char* text) const;
  // Draws glyph by glyph onto the screen with the pen starting at x, y (application
  // coordinates); the line step is the point size.
  void DrawText(const char* text, int x, int y);

  // Walks the glyphs DrawText would draw, in drawing order: place(glyph, x, y) for each glyph
  // picture with a surface, at the top-left corner it is drawn at. Nothing for null.
  template <class Place>
  void LayoutGlyphs(const char* text, int x, int y, Place&& place) const;

  // Changes whenever what the font draws may change (Open, MakeGlyphs, Close), so that a
  // picture made from it can tell that it is out of date.
  unsigned GetGeneration() const { return generation; }
  // A handle that reads this font until the font is destroyed, then null: borrowers of a font
  // that another owner may delete keep one instead of a bare pointer.
  const std::shared_ptr<xqFont*>& GetHandle() const { return handle; }

private:
  TTF_Font* font;       // owned; null when closed
  Image* glyphs[256];   // owned; null where no glyph was made
  int size;
  xqString file;
  unsigned generation;
  std::shared_ptr<xqFont*> handle;  // *handle is this font, null once it is destroyed
};

template <class Place>
void xqFont::LayoutGlyphs(const char* text, int x, int y, Place&& place) const {
  if (!text) return;
  // 64-bit pen: a long text must not wrap the pen around.
  long long penX = x, penY = y;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (*p == ' ') {
      penX += size;
    } else if (*p == '\t') {
      penX += 3LL * size;
    } else if (*p == '\n') {
      penX = x;
      penY += size;
    } else if (IsFontChar(*p) && glyphs[*p] && glyphs[*p]->img) {
      Image* glyph = glyphs[*p];
      place(glyph, penX, penY);
      penX += glyph->w;
    }
  }
}

// The program-wide font, opened by start-up and closed at exit.
extern xqFont DefaultFont;
