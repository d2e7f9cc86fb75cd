// Texts: keyboard editing through the input filter, centring on a background, the rendered
// picture and when it is renewed, the composed glyph text against glyph-by-glyph drawing, the
// borrowed font dying first, hit tests and text files.
#include "scene/xqTekst.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/SceneManager.h"
#include "engine/xqCanvas.h"
#include "scene/xqFont.h"
#include "support/DrawingKit.h"
#include "support/FontKit.h"

namespace {

using ruvtest::FontPath;
using ruvtest::PixelOf;
using ruvtest::RGBA;

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ruvtest::StartVideo(320, 240);
    ruvtest::OpenDefaultFont();
    scene = std::make_unique<SceneManager>();
    SceneManager::Current = scene.get();
    keys = SDL_GetKeyState(nullptr);
  }
  void TearDown() override {
    keys[SDLK_LSHIFT] = 0;
    scene.reset();
    SceneManager::Current = nullptr;
    DefaultFont.Close();
  }

  // The current key event of the input state: a press of key typing the character c.
  static void Press(SDLKey key, int c) {
    SDL_Event& event = SceneManager::Event;
    event = SDL_Event();
    event.type = SDL_KEYDOWN;
    event.key.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.unicode = static_cast<Uint16>(c);
    SceneManager::SetKeyDown(1);
  }
  static void Type(xqTekst& text, SDLKey key, int c) {
    Press(key, c);
    text.OnKey();
  }
  static std::string TextOf(xqTekst& text) { return text.GetText() != nullptr ? text.GetText() : "<unset>"; }

  static void ClearScreen() { SDL_FillRect(GraphAPI::ScreenSurface, nullptr, 0); }
  // Every pixel of the screen as text, for comparing two drawings.
  static std::string ScreenPixels() {
    SDL_Surface* screen = GraphAPI::ScreenSurface;
    std::string pixels;
    for (int y = 0; y < screen->h; y++)
      for (int x = 0; x < screen->w; x++) pixels += std::to_string(GraphAPI::GetSurfacePixel(screen, x, y)) + ",";
    return pixels;
  }

  std::unique_ptr<SceneManager> scene;
  Uint8* keys = nullptr;
};

TEST_F(TextTest, LockedTextIgnoresEveryKey) {
  xqTekst text("ab");
  Type(text, SDLK_c, 'c');
  Type(text, SDLK_BACKSPACE, 8);
  Type(text, SDLK_DELETE, 127);
  EXPECT_EQ(TextOf(text), "ab");
  EXPECT_FALSE(text.IsUnlocked());
}

TEST_F(TextTest, DigitFilterTakesDigitsAndTheEditingKeys) {
  xqTekst text("");
  text.LetDigits();
  EXPECT_TRUE(text.IsUnlocked());
  struct Key {
    SDLKey key;
    int c;
    const char* after;
  };
  const Key keysTyped[] = {
      {SDLK_7, '7', "7"},        {SDLK_a, 'a', "7"},      {SDLK_SPACE, ' ', "7 "},   {SDLK_TAB, 9, "7 \t"},
      {SDLK_PERIOD, '.', "7 \t"}, {SDLK_BACKSPACE, 8, "7 "}, {SDLK_BACKSPACE, 8, "7"}, {SDLK_DELETE, 127, ""},
      {SDLK_BACKSPACE, 8, ""},
  };
  for (const Key& k : keysTyped) {
    Type(text, k.key, k.c);
    EXPECT_EQ(TextOf(text), k.after) << "after key " << k.key;
  }
  keys[SDLK_LSHIFT] = 1;
  Type(text, SDLK_RETURN, 13);
  EXPECT_EQ(TextOf(text), "\n");
  EXPECT_TRUE(text.IsUnlocked());
  keys[SDLK_LSHIFT] = 0;
  Type(text, SDLK_RETURN, 13);
  EXPECT_EQ(TextOf(text), "\n");
  EXPECT_FALSE(text.IsUnlocked());
}

TEST_F(TextTest, FiltersLetTheirCharactersIn) {
  xqTekst letters("");
  letters.LetLetters();
  for (char c : std::string("aZ5.")) Type(letters, static_cast<SDLKey>(c), c);
  EXPECT_EQ(TextOf(letters), "aZ");

  xqTekst all("");
  all.LetAll();
  for (char c : std::string("aZ5.~")) Type(all, static_cast<SDLKey>(c), c);
  EXPECT_EQ(TextOf(all), "aZ5.~");

  // Characters past ASCII go in whole, as UTF-8, with the other characters; control
  // characters past ASCII and halves of a surrogate pair not at all. Backspace takes the
  // last character off whole.
  xqTekst typed("");
  typed.LetAll();
  for (int c : {int('G'), 0xE4, 0xE9, 0xDF, 0x20AC, 0x85, 0xD800, 0xA0}) Type(typed, SDLK_UNKNOWN, c);
  EXPECT_EQ(TextOf(typed), "G\xC3\xA4\xC3\xA9\xC3\x9F\xE2\x82\xAC\xC2\xA0");
  for (const char* left : {"G\xC3\xA4\xC3\xA9\xC3\x9F\xE2\x82\xAC", "G\xC3\xA4\xC3\xA9\xC3\x9F", "G\xC3\xA4\xC3\xA9",
                           "G\xC3\xA4", "G", ""}) {
    Type(typed, SDLK_BACKSPACE, 8);
    EXPECT_EQ(TextOf(typed), left);
  }
  xqTekst lettersOnly("");
  lettersOnly.LetLetters();
  for (int c : {int('G'), 0xE4, int('s')}) Type(lettersOnly, SDLK_UNKNOWN, c);
  EXPECT_EQ(TextOf(lettersOnly), "Gs");

  // Unlocked without a filter chosen: everything is let in.
  xqTekst plain("");
  plain.Unlock();
  for (char c : std::string("a5.")) Type(plain, static_cast<SDLKey>(c), c);
  EXPECT_EQ(TextOf(plain), "a5.");
}

TEST_F(TextTest, NumbersReadAndWritten) {
  xqTekst text("12abc");
  EXPECT_EQ(text.GetInt(), 12);
  text.ClearText();
  EXPECT_EQ(text.GetText(), nullptr);
  EXPECT_EQ(text.GetInt(), 0);
  text.SetInt(-45);
  EXPECT_EQ(TextOf(text), "-45");
  text.SetTextUInt(4294967295u);
  EXPECT_EQ(TextOf(text), "-1");
  text.SetText("99999999999999");
  EXPECT_EQ(text.GetInt(), 2147483647);
}

TEST_F(TextTest, TextIsCentredOnItsBackground) {
  xqTekst text("Ab");
  text.CreateBackground(50, 60, 100, 20, 0, 0, 255, 255);
  EXPECT_EQ(text.GetScreenX(), 50);
  EXPECT_EQ(text.GetWidth(), 100);
  EXPECT_EQ(text.GetHeight(), 20);
  const int w = DefaultFont.TextWidth("Ab"), h = DefaultFont.TextHeight("Ab");
  EXPECT_EQ(text.GetTextOffsetX(), (100 - w) / 2);
  EXPECT_EQ(text.GetTextOffsetY(), (20 - h) / 2);
  // The background is drawn with the text over it.
  ClearScreen();
  text.Draw();
  EXPECT_EQ(PixelOf(GraphAPI::ScreenSurface, 51, 61), (RGBA{0, 0, 255, 255}));
  // A changed colour and borders show through the shared picture.
  text.SetBackgroundColor(0, 255, 0, 255);
  text.SetBorders(2, 255, 0, 0, 255);
  ClearScreen();
  text.Draw();
  EXPECT_EQ(PixelOf(GraphAPI::ScreenSurface, 50, 60), (RGBA{255, 0, 0, 255}));
  EXPECT_EQ(PixelOf(GraphAPI::ScreenSurface, 53, 63), (RGBA{0, 255, 0, 255}));
  // Without a background the text measures itself and is not centred.
  xqTekst bare("Ab");
  bare.SetPos(5, 5);
  EXPECT_EQ(bare.GetWidth(), w);
  EXPECT_EQ(bare.GetTextOffsetX(), 0);
}

// Kept in its box, a text wider than the box is drawn only inside it, its end showing; left
// alone, the same text runs past the box on both sides.
TEST_F(TextTest, ATextKeptInItsBoxDrawsNothingOutsideIt) {
  const std::string wide(60, 'W');
  for (bool kept : {false, true}) {
    xqTekst text(wide.c_str());
    text.CreateBackground(100, 60, 80, 20, 0, 0, 255, 255);
    if (kept) text.KeepInBox();
    ClearScreen();
    text.Draw();
    int outside = 0;
    for (int y = 0; y < 240; y++)
      for (int x = 0; x < 320; x++)
        if ((x < 100 || x >= 180 || y < 60 || y >= 80) && PixelOf(GraphAPI::ScreenSurface, x, y).r != 0) outside++;
    if (kept) {
      EXPECT_EQ(outside, 0);
      EXPECT_EQ(text.GetTextOffsetX(), 80 - 3 - DefaultFont.TextWidth(wide.c_str()));
      EXPECT_EQ(text.GetBoxWidth(), 80);
    } else {
      EXPECT_GT(outside, 0);
    }
  }
  // A text that fits stays centred.
  xqTekst fits("Ab");
  fits.CreateBackground(100, 60, 80, 20, 0, 0, 255, 255);
  fits.KeepInBox();
  EXPECT_EQ(fits.GetTextOffsetX(), (80 - DefaultFont.TextWidth("Ab")) / 2);
}

TEST_F(TextTest, BackgroundSharedFromACanvasOutlivesIt) {
  xqTekst text("x");
  {
    xqCanvas canvas(0, 0, 30, 10);
    canvas.Fill(10, 20, 30, 255);
    text.SetBackground(7, 8, &canvas);
  }
  EXPECT_EQ(text.GetBackground(), nullptr);  // not taken over
  EXPECT_EQ(text.GetScreenX(), 7);
  ClearScreen();
  text.Draw();
  EXPECT_EQ(PixelOf(GraphAPI::ScreenSurface, 8, 9), (RGBA{10, 20, 30, 255}));
  text.SetBackgroundColor(1, 2, 3, 255);  // no owned background: nothing
  text.SetBackground(0, 0, nullptr);
  EXPECT_EQ(text.GetScreenX(), 7);
}

TEST_F(TextTest, RenderedPictureStaysUntilRenewed) {
  xqTekst text("Hello");
  text.SetPos(10, 10);
  text.CreateTxt(255, 0, 0);
  ASSERT_NE(text.GetRenderedPicture(), nullptr);
  SDL_Surface* first = text.GetRenderedPicture()->img;
  ASSERT_NE(first, nullptr);
  const int firstWidth = first->w;
  EXPECT_EQ(text.GetWidth(), firstWidth);

  // Changing the text keeps the old picture until it is made again.
  text.SetText("Hello world");
  EXPECT_EQ(text.GetRenderedPicture()->img, first);
  ClearScreen();
  text.Draw();
  const std::string withOldPicture = ScreenPixels();

  // The same text, font and colour keep the picture; another colour or text renders anew.
  text.SetText("Hello");
  text.CreateTxt(255, 0, 0);
  EXPECT_EQ(text.GetRenderedPicture()->img, first);
  text.CreateTxt(0, 255, 0);
  EXPECT_NE(text.GetRenderedPicture()->img, nullptr);
  text.SetText("Hello world");
  text.CreateTxt(0, 255, 0);
  EXPECT_GT(text.GetWidth(), firstWidth);

  // An empty text leaves no picture; then the glyphs are drawn again.
  text.SetText("");
  text.CreateTxt(0, 255, 0);
  EXPECT_EQ(text.GetRenderedPicture(), nullptr);
  EXPECT_EQ(text.GetFilteredScreenImage(), nullptr);

  // Drawing the old picture showed red pixels at the text's place.
  text.SetTextAndCreate("Hello", 255, 0, 0);
  ClearScreen();
  text.Draw();
  EXPECT_EQ(ScreenPixels(), withOldPicture);
}

// SDL_ttf gets well-formed UTF-8 only: each cut or invalid sequence is rendered as a question
// mark, while the text keeps its own bytes. Glyph by glyph, such bytes draw nothing.
TEST_F(TextTest, IllFormedUtf8RendersAsQuestionMarks) {
  struct Case {
    const char* name;
    std::string bytes, shown;
  } cases[] = {
      {"a four-byte lead at the end", std::string(30, 'a') + "\xF0", std::string(30, 'a') + "?"},
      {"a cut sequence before a word", "\xE2\x82 ok", "? ok"},
      {"a surrogate and a lone continuation", "x\xED\xA0\x80\x80", "x????"},
      {"well-formed, kept", "caf\xC3\xA9", "caf\xC3\xA9"},
  };
  for (const Case& c : cases) {
    xqTekst given(c.bytes.c_str()), expected(c.shown.c_str());
    given.CreateTxt(255, 255, 255);
    expected.CreateTxt(255, 255, 255);
    EXPECT_EQ(TextOf(given), c.bytes) << c.name;
    ASSERT_NE(given.GetRenderedPicture(), nullptr) << c.name;
    ASSERT_NE(given.GetRenderedPicture()->img, nullptr) << c.name;
    EXPECT_EQ(GraphAPI::Equal(given.GetRenderedPicture(), expected.GetRenderedPicture()), 1) << c.name;
  }
  const std::string bytes = "ab\xF0\xC3";
  EXPECT_EQ(DefaultFont.TextWidth(bytes.c_str()), DefaultFont.TextWidth("ab"));
  xqTekst glyphs(bytes.c_str());
  ClearScreen();
  glyphs.Draw();
}

TEST_F(TextTest, RenderedPictureIsClipped) {
  xqTekst text("WWWW");
  text.SetPos(0, 0);
  text.CreateTxt(255, 255, 255);
  text.SetClip(0, 0, 5, 240);
  ClearScreen();
  text.Draw();
  for (int y = 0; y < 20; y++)
    for (int x = 5; x < 40; x++) ASSERT_EQ(PixelOf(GraphAPI::ScreenSurface, x, y).r, 0) << x << "," << y;
}

TEST_F(TextTest, TooLongToRenderLeavesAPictureWithoutSurface) {
  xqTekst text(std::string(5000, 'W').c_str());
  text.CreateTxt(255, 255, 255);
  ASSERT_NE(text.GetRenderedPicture(), nullptr);
  EXPECT_EQ(text.GetRenderedPicture()->img, nullptr);
  text.Draw();
}

// Texts of megabytes, set or loaded from a file: SDL_ttf is never handed one (it converts the
// whole text on its stack), and a text just within the bound is still measured.
TEST_F(TextTest, HugeTextsSetOrLoadedGetNoPicture) {
  const std::string huge(5 * 1024 * 1024, 'W');
  xqTekst text(huge.c_str());
  text.CreateTxt(255, 255, 255);
  ASSERT_NE(text.GetRenderedPicture(), nullptr);
  EXPECT_EQ(text.GetRenderedPicture()->img, nullptr);
  text.Draw();

  char folder[] = "/tmp/ruv-text-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/huge.txt";
  std::ofstream(path) << huge;
  xqTekst loaded("");
  loaded.LoadText(path.c_str(), 255, 255, 255);
  EXPECT_EQ(TextOf(loaded).size(), huge.size());
  ASSERT_NE(loaded.GetRenderedPicture(), nullptr);
  EXPECT_EQ(loaded.GetRenderedPicture()->img, nullptr);
  std::filesystem::remove_all(folder);

  xqTekst dots(std::string(xqTekst::MaxRenderedLength, '.').c_str());
  dots.CreateTxt(255, 255, 255);
  ASSERT_NE(dots.GetRenderedPicture(), nullptr);
}

TEST_F(TextTest, ComposedGlyphsDrawAsTheGlyphsThemselves) {
  // Two lines whose glyphs overlap (taller than the line step), a tab and characters the font
  // has no glyph for.
  const char* shown = "Wg|y\n\tT{j}\x7f\xe9!";
  SDL_FillRect(GraphAPI::ScreenSurface, nullptr, SDL_MapRGB(GraphAPI::ScreenSurface->format, 40, 80, 120));
  DefaultFont.DrawText(shown, 20, 30);
  const std::string direct = ScreenPixels();

  xqTekst text(shown);
  text.SetPos(20, 30);
  SDL_FillRect(GraphAPI::ScreenSurface, nullptr, SDL_MapRGB(GraphAPI::ScreenSurface->format, 40, 80, 120));
  text.Draw();
  EXPECT_EQ(ScreenPixels(), direct);
}

TEST_F(TextTest, ComposedGlyphsFollowTextAndFont) {
  xqTekst text("A");
  text.SetPos(0, 0);
  ClearScreen();
  text.Draw();
  const std::string a = ScreenPixels();

  text.SetText("B");
  ClearScreen();
  text.Draw();
  EXPECT_NE(ScreenPixels(), a);

  // New glyph colours of the same font show at the next draw.
  text.SetText("A");
  DefaultFont.MakeGlyphs(255, 0, 0);
  ClearScreen();
  text.Draw();
  EXPECT_NE(ScreenPixels(), a);
  DefaultFont.MakeGlyphs(250, 250, 250);
  ClearScreen();
  text.Draw();
  EXPECT_EQ(ScreenPixels(), a);
}

TEST_F(TextTest, ABorrowedFontThatDiesLeavesTheDefault) {
  xqTekst text("Ab");
  text.SetPos(0, 0);
  {
    xqFont big;
    big.Open(FontPath().c_str(), 30);
    big.MakeGlyphs(255, 255, 255);
    text.SetFont(&big);
    EXPECT_EQ(text.GetFont(), &big);
    EXPECT_EQ(text.GetWidth(), big.TextWidth("Ab"));
    text.Draw();
  }
  EXPECT_EQ(text.GetFont(), &DefaultFont);
  EXPECT_EQ(text.GetWidth(), DefaultFont.TextWidth("Ab"));
  text.Draw();
  text.CreateTxt(1, 2, 3);
  EXPECT_NE(text.GetRenderedPicture()->img, nullptr);
}

TEST_F(TextTest, FontWithoutGlyphsOrFileDrawsNothing) {
  xqFont closed;
  closed.Open("/nonexistent.ttf", 12);
  xqTekst text("Ab");
  text.SetFont(&closed);
  text.SetPos(0, 0);
  ClearScreen();
  const std::string empty = ScreenPixels();
  text.Draw();
  EXPECT_EQ(ScreenPixels(), empty);
  text.CreateTxt(255, 255, 255);
  ASSERT_NE(text.GetRenderedPicture(), nullptr);
  EXPECT_EQ(text.GetRenderedPicture()->img, nullptr);
  EXPECT_EQ(text.GetWidth(), 0);
}

TEST_F(TextTest, HitTests) {
  // Glyph text only: the rectangle it measures.
  xqTekst text("Hello");
  text.SetPos(10, 20);
  const int w = DefaultFont.TextWidth("Hello"), h = DefaultFont.TextHeight("Hello");
  EXPECT_TRUE(text.IsIn(10, 20, 1, 0));
  EXPECT_TRUE(text.IsIn(10 + w - 1, 20 + h - 1, 1, 0));
  EXPECT_FALSE(text.IsIn(10 + w, 20, 1, 0));
  EXPECT_FALSE(text.IsIn(9, 20, 1, 0));
  text.Hide();
  EXPECT_FALSE(text.IsIn(10, 20, 1, 0));
  EXPECT_TRUE(text.IsIn(10, 20, 0, 0));
  text.Show();
  // The rendered picture's rectangle.
  text.CreateTxt(255, 255, 255);
  const int rw = text.GetRenderedPicture()->w;
  EXPECT_TRUE(text.IsIn(10 + rw - 1, 20, 1, 0));
  EXPECT_FALSE(text.IsIn(10 + rw, 20, 1, 0));
  // A background decides once there is one.
  text.CreateBackground(100, 100, 10, 10, 0, 0, 0, 255);
  EXPECT_TRUE(text.IsIn(105, 105, 1, 0));
  EXPECT_FALSE(text.IsIn(10, 20, 1, 0));
}

TEST_F(TextTest, LoadTextOfAMissingFileShowsNullAndWritesIt) {
  char folder[] = "/tmp/ruv-text-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/note.txt";
  xqTekst text("");
  text.LoadText(path.c_str(), 255, 255, 255);
  EXPECT_EQ(TextOf(text), "null");
  ASSERT_NE(text.GetRenderedPicture(), nullptr);
  std::ifstream written(path);
  std::string content((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "null");
  std::ofstream(path) << "line one\nline two";
  text.LoadText(path.c_str(), 255, 255, 255);
  EXPECT_EQ(TextOf(text), "line one\nline two");
  std::filesystem::remove_all(folder);
}

}  // namespace
