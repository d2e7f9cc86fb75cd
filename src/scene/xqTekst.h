// xqTekst: the text object of the scenes. A drawable that shows a string in an xqFont, either
// glyph by glyph from the font's glyph pictures or as one picture rendered once in a colour
// (CreateTxt). It may sit on a background canvas with borders, centres its text inside its
// picture, shows numbers and the content of text files, and can be edited from the keyboard
// when unlocked, through an input filter for letters, digits and other characters.
//
// Rendering is done once and kept: the glyph text is composed into one picture that is drawn
// again until the text or the font (its glyphs, colour or size) changes; a CreateTxt with the
// text, font and colour of the picture it already has keeps that picture. So an unchanged text
// costs a frame one blit, like a still image.
//
// The font is borrowed: when its owner deletes it, the text falls back to DefaultFont.
#pragma once

#include <memory>

#include "engine/TextField.h"
#include "foundation/xqString.h"

class xqCanvas;
class xqFont;

class xqTekst : public TextField {
public:
  // Locked, DefaultFont, no background, no rendered picture; the text as given (null: unset).
  explicit xqTekst(const char* text = nullptr);
  ~xqTekst() override;

  // The background picture (when visible), then the rendered picture through the clip, or
  // else the glyph text at the screen position plus the centring offsets.
  void Draw() override;
  // Centres the text when the picture has a surface and the text is set (else offsets 0).
  void SetPos(int x, int y) override;
  // The rendered picture placed at the screen position; null when there is none.
  Image* GetFilteredScreenImage() override;
  // The rendered picture's size, else the picture's, else the glyph text's.
  int GetWidth() override;
  int GetHeight() override;
  // The picture when it has a surface, else the rendered picture's rectangle, else the glyph
  // text's rectangle (the visibility flag honoured as for pictures).
  int IsIn(int x, int y, int checkVisible, int checkTransparent) override;

  // Null while the text is unset.
  virtual const char* GetText();
  // Text := the string, then re-centred at the current screen position; the rendered
  // picture is not renewed.
  virtual void SetText(const char* text);
  virtual void SetPosAndText(int x, int y, const char* text);
  virtual void SetTextString(const xqString& text);
  // The number printed as "%d" does.
  virtual void SetTextUInt(unsigned number);
  virtual void SetTextAndCreate(const char* text, int r, int g, int b);
  // Renders the whole text once as one picture in that colour, at the screen position; an
  // empty text leaves none, a failed rendering a picture without surface.
  virtual void CreateTxt(int r, int g, int b);
  // The longest text (in bytes) handed to SDL_ttf: it converts the whole text on the stack,
  // and a longer one would be wider than the largest picture side anyway. A longer text gets
  // no rendered picture, as one too wide does.
  static const int MaxRenderedLength = 65536;
  virtual void FreeTxt();
  // The text read as a decimal number (atoi); 0 when empty or unset.
  virtual int GetInt();
  virtual void SetTextKeepPos(const char* text);
  virtual void SetTextAndPos(const char* text, int x, int y);
  virtual void SetIntAndPos(int number, int x, int y);
  virtual void SetInt(int number);
  // A new owned w x h canvas filled with the colour becomes the background at (x, y).
  virtual void CreateBackground(int x, int y, int w, int h, int r, int g, int b, int a);
  // The picture shares the canvas's picture (the canvas is not taken over); then SetPos.
  // Nothing for a null canvas.
  virtual void SetBackground(int x, int y, xqCanvas* canvas);
  // On the owned background only.
  virtual void SetBackgroundColor(int r, int g, int b, int a);
  virtual void SetBorders(int thickness, int r, int g, int b, int a);
  // Text := unset.
  virtual void ClearText();
  // Text := the file's whole content ("null", written to the file, when it is missing), then
  // SetTextAndCreate with the colour.
  virtual void LoadText(const char* path, int r, int g, int b);
  void Lock() override;
  void Unlock() override;
  // Unlock; letters := bit 0, digits := bit 1, other characters := bit 2.
  virtual void SetInputFilter(unsigned bits);
  virtual void LetDigits();
  virtual void LetLetters();
  virtual void LetAll();
  // Applies the current key event of the scene's input state (when unlocked).
  void OnKey() override;
  virtual bool IsUnlocked();
  // Codes 33 to 127.
  virtual bool IsOtherChar(int code);

  // Another font, not owned (null: DefaultFont).
  void SetFont(xqFont* font);
  // The font in use: the one set while it lives, else DefaultFont.
  xqFont* GetFont() const;
  // Offsets that centre the glyph text in the object's size; kept in its box (KeepInBox), a
  // text wider than the box is placed so that its end shows.
  void Center();
  // Keeps the text inside its background box: nothing of it is drawn outside the box, and a
  // text wider than the box shows its end (where typing goes). A text without a box is drawn
  // as before. Off until turned on.
  void KeepInBox();
  // The background box's width; 0 without one.
  int GetBoxWidth() const { return area.img != nullptr ? area.w : 0; }

  xqCanvas* GetBackground() const { return background; }
  Image* GetRenderedPicture() const { return rendered; }
  int GetTextOffsetX() const { return textOffsetX; }
  int GetTextOffsetY() const { return textOffsetY; }
  bool LetsLetters() const { return lettersAllowed; }
  bool LetsDigits() const { return digitsAllowed; }
  bool LetsOthers() const { return othersAllowed; }

private:
  // The handle of the font in use (the set font's while it lives, else DefaultFont's).
  const std::shared_ptr<xqFont*>& FontHandle() const;
  // The text changed: the composed glyph picture is out of date.
  void TextChanged();
  // The composed glyph picture of the current text and font, made when out of date; null when
  // the text draws no glyph or is too large for one picture.
  const Image* ComposedGlyphs();
  void FreeComposed();

  int textOffsetX;
  int textOffsetY;
  xqString text;
  xqCanvas* background;   // owned; made by CreateBackground
  Image* rendered;        // owned with its surface; made by CreateTxt
  Image clipped;          // scratch: the rendered picture cut by the clip
  bool unlocked;
  bool digitsAllowed;
  bool lettersAllowed;
  bool othersAllowed;
  std::shared_ptr<xqFont*> font;  // handle of the borrowed font; empty: DefaultFont

  // What the rendered picture shows: CreateTxt with the same text, font and colour keeps it.
  xqString renderedText;
  std::shared_ptr<xqFont*> renderedFont;
  unsigned renderedGeneration;
  int renderedR, renderedG, renderedB;

  // The glyph text composed into one picture, with the top-left corner of what it covers
  // relative to the pen start; valid while composedSerial == textSerial and the font and its
  // generation are those it was made from.
  Image composed;
  int composedX, composedY;
  unsigned textSerial;
  unsigned composedSerial;
  std::shared_ptr<xqFont*> composedFont;
  unsigned composedGeneration;
  bool composedValid;
  bool composedDirect;  // too large for one picture: drawn glyph by glyph
  bool keptInBox;       // KeepInBox
};
