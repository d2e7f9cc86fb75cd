#include "scene/xqTekst.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include <SDL/SDL_ttf.h>

#include "engine/GraphAPI.h"
#include "engine/SceneManager.h"
#include "engine/xqCanvas.h"
#include "foundation/Utf8.h"
#include "foundation/ValueFiles.h"
#include "foundation/WrapMath.h"
#include "scene/xqFont.h"

namespace {

const int kKeyBackspace = 8;   // SDLK_BACKSPACE
const int kKeyTab = 9;         // SDLK_TAB
const int kKeyEnter = 13;      // SDLK_RETURN
const int kKeyDelete = 127;    // SDLK_DELETE
const int kKeyRightShift = 303;
const int kKeyLeftShift = 304;

bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }

bool FitsInt(long long v) { return v >= INT_MIN && v <= INT_MAX; }

// src over dst for one pixel of straight-alpha colour (8-bit components, divisions truncate).
Uint32 Over(Uint32 src, Uint32 dst, const SDL_PixelFormat* format) {
  Uint8 sr, sg, sb, sa, dr, dg, db, da;
  SDL_GetRGBA(src, const_cast<SDL_PixelFormat*>(format), &sr, &sg, &sb, &sa);
  if (sa == 0) return dst;
  SDL_GetRGBA(dst, const_cast<SDL_PixelFormat*>(format), &dr, &dg, &db, &da);
  if (da == 0 || sa == 255) return src;
  const unsigned under = static_cast<unsigned>(da) * (255u - sa) / 255u;
  const unsigned out = sa + under;
  auto mix = [&](unsigned s, unsigned d) { return static_cast<Uint8>((s * sa + d * under) / out); };
  return SDL_MapRGBA(const_cast<SDL_PixelFormat*>(format), mix(sr, dr), mix(sg, dg), mix(sb, db),
                     static_cast<Uint8>(out));
}

// Composes glyph onto target at (x, y) (surface coordinates), glyph over what is there. Both
// surfaces have the same pixel format.
void ComposeGlyph(SDL_Surface* target, const Image* glyph, int x, int y) {
  SDL_Surface* source = glyph->img;
  if (SDL_LockSurface(source) != 0) return;
  if (SDL_LockSurface(target) != 0) {
    SDL_UnlockSurface(source);
    return;
  }
  for (int v = 0; v < source->h; ++v) {
    for (int u = 0; u < source->w; ++u) {
      const Uint32 s = GraphAPI::GetSurfacePixel(source, u, v);
      const Uint32 d = GraphAPI::GetSurfacePixel(target, x + u, y + v);
      GraphAPI::PutSurfacePixel(target, x + u, y + v, Over(s, d, target->format));
    }
  }
  SDL_UnlockSurface(target);
  SDL_UnlockSurface(source);
}

}  // namespace

xqTekst::xqTekst(const char* initialText)
    : textOffsetX(0), textOffsetY(0), background(nullptr), rendered(nullptr), unlocked(false),
      // Before any filter is chosen, unlocking lets every character in.
      digitsAllowed(true), lettersAllowed(true), othersAllowed(true), renderedGeneration(0), renderedR(0),
      renderedG(0), renderedB(0), composedX(0), composedY(0), textSerial(0), composedSerial(0),
      composedGeneration(0), composedValid(false), composedDirect(false), keptInBox(false) {
  SetText(initialText);
}

xqTekst::~xqTekst() {
  ClearText();
  FreeTxt();
  delete background;
  background = nullptr;
  FreeComposed();
}

// ---- font ----

void xqTekst::SetFont(xqFont* newFont) {
  if (newFont == nullptr)
    font.reset();
  else
    font = newFont->GetHandle();
}

const std::shared_ptr<xqFont*>& xqTekst::FontHandle() const {
  if (font && *font != nullptr) return font;
  return DefaultFont.GetHandle();
}

xqFont* xqTekst::GetFont() const { return *FontHandle(); }

// ---- text ----

const char* xqTekst::GetText() { return text.GetText(); }

void xqTekst::TextChanged() { ++textSerial; }

void xqTekst::SetText(const char* newText) {
  text = newText;
  TextChanged();
  SetPos(GetScreenX(), GetScreenY());
  SceneManager::RequestRedraw();
}

void xqTekst::SetPosAndText(int x, int y, const char* newText) {
  SetText(newText);
  SetPos(x, y);
}

void xqTekst::SetTextAndPos(const char* newText, int x, int y) {
  SetText(newText);
  SetPos(x, y);
}

void xqTekst::SetTextString(const xqString& newText) { SetText(newText.GetText()); }

void xqTekst::SetTextUInt(unsigned number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", static_cast<int>(number));
  SetText(digits);
}

void xqTekst::SetTextKeepPos(const char* newText) {
  const int x = GetScreenX();
  const int y = GetScreenY();
  SetTextAndPos(newText, x, y);
}

void xqTekst::SetIntAndPos(int number, int x, int y) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", number);
  SetTextAndPos(digits, x, y);
}

void xqTekst::SetInt(int number) { SetIntAndPos(number, GetScreenX(), GetScreenY()); }

int xqTekst::GetInt() { return TextToInt(text.GetText()); }

void xqTekst::ClearText() {
  text.Clear();
  TextChanged();
}

void xqTekst::LoadText(const char* path, int r, int g, int b) {
  xqString content;
  LoadStringSetting(content, path, "null");
  SetTextAndCreate(content.GetText(), r, g, b);
}

// ---- the rendered picture ----

void xqTekst::SetTextAndCreate(const char* newText, int r, int g, int b) {
  SetText(newText);
  CreateTxt(r, g, b);
}

void xqTekst::CreateTxt(int r, int g, int b) {
  const std::shared_ptr<xqFont*>& handle = FontHandle();
  xqFont* textFont = *handle;
  const char* shown = text.GetText();
  // The same text in the same font and colour: the picture it has is the one it would make.
  if (rendered != nullptr && rendered->img != nullptr && shown != nullptr && renderedText.Equals(shown) &&
      renderedFont == handle && renderedGeneration == textFont->GetGeneration() && renderedR == r &&
      renderedG == g && renderedB == b) {
    rendered->x = GetScreenX();
    rendered->y = GetScreenY();
    SceneManager::RequestRedraw();
    return;
  }
  FreeTxt();
  SceneManager::RequestRedraw();
  if (shown == nullptr || shown[0] == '\0') return;
  rendered = new Image();
  renderedText = shown;
  renderedFont = handle;
  renderedGeneration = textFont->GetGeneration();
  renderedR = r;
  renderedG = g;
  renderedB = b;
  TTF_Font* ttf = textFont->GetTTFFont();
  int w = 0, h = 0;
  // SDL_ttf reads a sequence's continuation bytes without looking for the end, so it gets
  // well-formed UTF-8 only. SDL 1.2 keeps a surface's pitch in 16 bits: a picture wider or
  // taller than the graphics layer's limit would be written past its buffer, so such a text
  // is not rendered.
  const std::string valid = ttf != nullptr && std::strlen(shown) <= static_cast<size_t>(MaxRenderedLength)
                                ? ValidUtf8(shown) : std::string();
  if (!valid.empty() && TTF_SizeUTF8(ttf, valid.c_str(), &w, &h) == 0 && w <= GraphAPI::MaxSurfaceSide &&
      h <= GraphAPI::MaxSurfaceSide) {
    SDL_Color colour;
    colour.r = static_cast<Uint8>(r);
    colour.g = static_cast<Uint8>(g);
    colour.b = static_cast<Uint8>(b);
    colour.unused = 0;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(ttf, valid.c_str(), colour);
    if (surface != nullptr) {
      GraphAPI::AttachSurface(surface, rendered);
      rendered->imgtype = FIRST;
    }
  }
  rendered->x = GetScreenX();
  rendered->y = GetScreenY();
}

void xqTekst::FreeTxt() {
  delete rendered;
  rendered = nullptr;
  GraphAPI::FreeImage(&clipped);
  renderedFont.reset();
}

// ---- the composed glyph text ----

void xqTekst::FreeComposed() {
  GraphAPI::FreeImage(&composed);
  composedValid = false;
  composedDirect = false;
  composedFont.reset();
}

const Image* xqTekst::ComposedGlyphs() {
  const std::shared_ptr<xqFont*>& handle = FontHandle();
  xqFont* textFont = *handle;
  if (composedValid && composedSerial == textSerial && composedFont == handle &&
      composedGeneration == textFont->GetGeneration())
    return composed.img != nullptr ? &composed : nullptr;

  FreeComposed();
  composedValid = true;
  composedSerial = textSerial;
  composedFont = handle;
  composedGeneration = textFont->GetGeneration();

  // What the glyphs cover, relative to the pen start.
  long long left = 0, top = 0, right = 0, bottom = 0;
  const SDL_PixelFormat* format = nullptr;
  textFont->LayoutGlyphs(text.GetText(), 0, 0, [&](Image* glyph, long long x, long long y) {
    if (format == nullptr) {
      format = glyph->img->format;
      left = x;
      top = y;
      right = x + glyph->img->w;
      bottom = y + glyph->img->h;
    }
    if (x < left) left = x;
    if (y < top) top = y;
    if (x + glyph->img->w > right) right = x + glyph->img->w;
    if (y + glyph->img->h > bottom) bottom = y + glyph->img->h;
  });
  if (format == nullptr) return nullptr;  // no glyph to draw
  const long long w = right - left, h = bottom - top;
  if (w > GraphAPI::MaxSurfaceSide || h > GraphAPI::MaxSurfaceSide || !FitsInt(left) || !FitsInt(top)) {
    composedDirect = true;
    return nullptr;
  }
  // The glyphs' own pixel format, so that the composed picture blends onto the screen exactly
  // as the glyphs themselves would.
  SDL_Surface* surface =
      SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, static_cast<int>(w), static_cast<int>(h),
                           format->BitsPerPixel, format->Rmask, format->Gmask, format->Bmask, format->Amask);
  if (surface == nullptr) {
    composedDirect = true;
    return nullptr;
  }
  SDL_FillRect(surface, nullptr, 0);
  SDL_SetAlpha(surface, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);
  textFont->LayoutGlyphs(text.GetText(), 0, 0, [&](Image* glyph, long long x, long long y) {
    ComposeGlyph(surface, glyph, static_cast<int>(x - left), static_cast<int>(y - top));
  });
  GraphAPI::AttachSurface(surface, &composed);
  composed.imgtype = FIRST;
  composedX = static_cast<int>(left);
  composedY = static_cast<int>(top);
  return &composed;
}

// ---- drawing and geometry ----

void xqTekst::Draw() {
  Obraz::Draw();
  if (text.GetText() == nullptr || !IsVisible()) return;
  // Kept in its box: the box on the screen, which cuts what is drawn.
  const bool boxed = keptInBox && area.img != nullptr;
  Image box;
  box.x = GetScreenX();
  box.y = GetScreenY();
  box.w = area.w;
  box.h = area.h;
  if (rendered != nullptr) {
    rendered->x = GetScreenX();
    rendered->y = GetScreenY();
    if (ClipImageRect(rendered, GetClip(), &clipped) && (!boxed || ClipImageRectXYWH(&clipped, &box, &clipped)))
      GraphAPI::BlitToScreen(&clipped);
    return;
  }
  const long long penX = static_cast<long long>(GetScreenX()) + textOffsetX;
  const long long penY = static_cast<long long>(GetScreenY()) + textOffsetY;
  const Image* glyphs = ComposedGlyphs();
  if (glyphs != nullptr) {
    const long long x = penX + composedX, y = penY + composedY;
    if (!FitsInt(x) || !FitsInt(y)) return;
    composed.x = static_cast<int>(x);
    composed.y = static_cast<int>(y);
    if (!boxed) {
      GraphAPI::BlitToScreen(&composed);
    } else {
      Image part;
      if (ClipImageRectXYWH(&composed, &box, &part)) GraphAPI::BlitToScreen(&part);
      GraphAPI::FreeImage(&part);
    }
  } else if (composedDirect && !boxed && FitsInt(penX) && FitsInt(penY)) {
    GetFont()->DrawText(text.GetText(), static_cast<int>(penX), static_cast<int>(penY));
  }
}

void xqTekst::SetPos(int x, int y) {
  if (area.img != nullptr && text.GetText() != nullptr) {
    Center();
  } else {
    textOffsetX = 0;
    textOffsetY = 0;
  }
  Obraz::SetPos(x, y);
}

void xqTekst::Center() {
  const xqFont* textFont = GetFont();
  const int textWidth = textFont->TextWidth(text.GetText());
  textOffsetX = WrapSub(GetWidth(), textWidth) / 2;
  textOffsetY = WrapSub(GetHeight(), textFont->TextHeight(text.GetText())) / 2;
  // Wider than its box: the end shows, a few pixels inside the box's right edge.
  const int margin = 3;
  if (keptInBox && area.img != nullptr && textWidth > area.w)
    textOffsetX = WrapSub(WrapSub(area.w, margin), textWidth);
}

void xqTekst::KeepInBox() {
  keptInBox = true;
  if (area.img != nullptr && text.GetText() != nullptr) Center();
  SceneManager::RequestRedraw();
}

Image* xqTekst::GetFilteredScreenImage() {
  if (rendered == nullptr) return nullptr;
  rendered->x = GetScreenX();
  rendered->y = GetScreenY();
  return rendered;
}

// A text rendered into no picture (too large, or the font failed) measures as its words.
int xqTekst::GetWidth() {
  if (rendered != nullptr && rendered->img != nullptr) return rendered->w;
  if (area.img != nullptr) return Obraz::GetWidth();
  return GetFont()->TextWidth(text.GetText());
}

int xqTekst::GetHeight() {
  if (rendered != nullptr && rendered->img != nullptr) return rendered->h;
  if (area.img != nullptr) return Obraz::GetHeight();
  return GetFont()->TextHeight(text.GetText());
}

int xqTekst::IsIn(int x, int y, int checkVisible, int checkTransparent) {
  if (area.img != nullptr) return Obraz::IsIn(x, y, checkVisible, checkTransparent);
  if (rendered != nullptr) return PointInRect(x, y, GetFilteredScreenImage());
  // Only glyph text: the rectangle it is measured to cover.
  if (checkVisible == 1 && !IsVisible()) return 0;
  const xqFont* textFont = GetFont();
  const long long left = GetScreenX(), top = GetScreenY();
  return left <= x && x < left + textFont->TextWidth(text.GetText()) && top <= y &&
         y < top + textFont->TextHeight(text.GetText());
}

// ---- background ----

void xqTekst::CreateBackground(int x, int y, int w, int h, int r, int g, int b, int a) {
  delete background;  // the picture keeps its own reference on the old surface
  background = new xqCanvas(0, 0, w, h);
  background->Fill(r, g, b, a);
  SetBackground(x, y, background);
}

void xqTekst::SetBackground(int x, int y, xqCanvas* canvas) {
  if (canvas == nullptr) return;
  GraphAPI::CopyImage(canvas->GetImage(), &area);
  area.parent = nullptr;  // the canvas may go before this text
  Refresh();
  SetPos(x, y);
}

void xqTekst::SetBackgroundColor(int r, int g, int b, int a) {
  if (background == nullptr) return;
  background->Fill(r, g, b, a);
  SceneManager::RequestRedraw();
}

void xqTekst::SetBorders(int thickness, int r, int g, int b, int a) {
  if (background == nullptr) return;
  background->DrawBorder(thickness, r, g, b, a);
  SceneManager::RequestRedraw();
}

// ---- editing ----

void xqTekst::Lock() { unlocked = false; }

void xqTekst::Unlock() { unlocked = true; }

bool xqTekst::IsUnlocked() { return unlocked; }

void xqTekst::SetInputFilter(unsigned bits) {
  Unlock();
  lettersAllowed = (bits & 1u) != 0;
  digitsAllowed = (bits & 2u) != 0;
  othersAllowed = (bits & 4u) != 0;
}

void xqTekst::LetLetters() { SetInputFilter(1); }

void xqTekst::LetDigits() { SetInputFilter(2); }

void xqTekst::LetAll() { SetInputFilter(7); }

bool xqTekst::IsOtherChar(int code) { return code >= 33 && code <= 127; }

void xqTekst::OnKey() {
  if (!unlocked) return;
  const int c = SceneManager::GetKey();
  const int before = text.GetLength();
  if (SceneManager::IsKey(kKeyBackspace)) {
    // The whole of a character typed in UTF-8, never a part of it.
    if (before > 0) text.AssignMid(text, 0, static_cast<int>(LastCharacterStart(text.GetText(), before)));
  } else if (c == ' ') {
    text.AppendChar(' ');
  } else if (IsLetter(c)) {
    if (lettersAllowed) text.AppendChar(static_cast<char>(c));
  } else if (IsDigit(c)) {
    if (digitsAllowed) text.AppendChar(static_cast<char>(c));
  } else if (SceneManager::IsKey(kKeyEnter)) {
    if (SceneManager::IsKeyDown(kKeyLeftShift) || SceneManager::IsKeyDown(kKeyRightShift))
      text.AppendChar('\n');
    else
      Lock();
  } else if (SceneManager::IsKey(kKeyTab)) {
    text.AppendChar('\t');
  } else if (SceneManager::IsKey(kKeyDelete)) {
    text = "";
  } else if (IsOtherChar(c) && othersAllowed) {
    text.AppendChar(static_cast<char>(c));
  } else if (c >= 0xA0 && othersAllowed) {
    // A character past ASCII (a letter with its mark, the sharp s, the euro sign) goes in
    // whole, as UTF-8, with the other characters; the control characters 0x80 to 0x9F and
    // halves of a surrogate pair go in not at all.
    text.Append(Utf8Character(static_cast<unsigned long>(c)).c_str());
  }
  TextChanged();
  Center();
  SceneManager::RequestRedraw();
}
