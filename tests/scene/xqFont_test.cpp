/*
 * Tests xqFont against one real font, opened and given glyphs once for the whole suite on a
 * headless SDL window. The tests check which glyph images exist, how TextWidth and TextHeight
 * measure text, and where DrawText leaves each glyph. They also check how Open reports and refuses
 * an unreadable file, a point size over the limit and crafted fonts whose metrics would not fit. W
 * and H read widths and heights from the shared font's glyphs, so they only work after
 * SetUpTestSuite has run MakeGlyphs. Tests that need another size or a failing font build their
 * own xqFont.
 */
#include "scene/xqFont.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include "engine/GraphAPI.h"
#include "engine/Image.h"
#include "support/FontKit.h"

namespace {

using ruvtest::FontPath;

// Point size of the shared font. The tests also expect it as the width of a space, a third of a
// tab, the line step and the least line height.
const int kSize = 12;

// A 32-bit window (dummy video driver) and one font with glyphs, shared by the tests.
class xqFontTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);  // headless unless told otherwise
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    GraphAPI::Init(320, 240, 32, 0, 0);
    font = new xqFont();
    font->Open(FontPath().c_str(), kSize);
    // White glyphs, so the pixels DrawText lights differ from the cleared screen that the drawing
    // test counts against.
    font->MakeGlyphs(255, 255, 255);
  }
  static void TearDownTestSuite() {
    delete font;
    font = nullptr;
  }
  // The cast keeps codes above 127 from turning negative. W and H dereference the glyph, so they
  // suit only characters that have one.
  static int W(char c) { return font->GetGlyph(static_cast<unsigned char>(c))->w; }
  static int H(char c) { return font->GetGlyph(static_cast<unsigned char>(c))->h; }

  static xqFont* font;
};
xqFont* xqFontTest::font = nullptr;

TEST_F(xqFontTest, GlyphsExistForPrintableAsciiOnly) {
  ASSERT_NE(font->GetTTFFont(), nullptr);
  EXPECT_EQ(font->GetSize(), kSize);
  EXPECT_STREQ(font->GetFile(), FontPath().c_str());
  for (int code = 0; code < 256; ++code) {
    const Image* glyph = font->GetGlyph(code);
    // A glyph exists for exactly the codes IsFontChar accepts, checked for every code from 0 to
    // 255.
    EXPECT_EQ(glyph != nullptr, IsFontChar(code)) << code;
    if (!glyph) continue;
    ASSERT_NE(glyph->img, nullptr) << code;
    EXPECT_EQ(glyph->imgtype, FIRST);
    EXPECT_EQ(glyph->x, 0);
    EXPECT_EQ(glyph->w, glyph->img->w);
    EXPECT_EQ(glyph->srw, glyph->img->w);
  }
  // Codes outside 0 to 255 give null.
  EXPECT_EQ(font->GetGlyph(-1), nullptr);
  EXPECT_EQ(font->GetGlyph(256), nullptr);
}

// Each line is the sum of its glyph widths, a space counts kSize and a tab 3 * kSize. For example,
// "a b" gives W('a') + 12 + W('b'), and characters without a glyph add nothing.
TEST_F(xqFontTest, TextWidthIsTheWidestLine) {
  struct Case {
    const char* text;
    int expected;
  } cases[] = {
      {"ab\ncde", W('c') + W('d') + W('e')},
      {"cde\nab", W('c') + W('d') + W('e')},
      {"\t", 3 * kSize},
      {"a b", W('a') + kSize + W('b')},
      {"", 0},
      {"\x7f\x01\xc8\xff\r", 0},  // neither measured nor drawn
      {"a\x01" "b", W('a') + W('b')},
      {"\n\n", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(font->TextWidth(c.text), c.expected) << "'" << c.text << "'";
  EXPECT_EQ(font->TextWidth(nullptr), 0);
}

TEST_F(xqFontTest, TextHeightCountsLinesOfTheTallerOfSizeAndGlyphs) {
  // Every line, the empty one between "a" and "b" included, counts the larger of kSize and the
  // glyph heights, so three lines give 3 * tallest.
  const int tallest = std::max(kSize, std::max(H('a'), H('b')));
  EXPECT_EQ(font->TextHeight("a\n\nb"), 3 * tallest);
  // An empty string is still one line of kSize, while null measures 0.
  EXPECT_EQ(font->TextHeight(""), kSize);
  EXPECT_EQ(font->TextHeight(" \t"), kSize);
  EXPECT_EQ(font->TextHeight(nullptr), 0);
}

TEST_F(xqFontTest, DrawTextMovesThePenAsItMeasures) {
  GraphAPI::ClearScreen();
  font->DrawText("a\tb\nc", 10, 20);
  // A glyph image is shared by every occurrence of its character, so its x and y hold where it was
  // drawn last. That is why each letter appears only once in the text.
  EXPECT_EQ(font->GetGlyph('a')->x, 10);
  // The tab moved the pen 3 * kSize past 'a'; the newline then brings 'c' back to x 10.
  EXPECT_EQ(font->GetGlyph('b')->x, 10 + W('a') + 3 * kSize);
  EXPECT_EQ(font->GetGlyph('b')->y, 20);
  EXPECT_EQ(font->GetGlyph('c')->x, 10);
  EXPECT_EQ(font->GetGlyph('c')->y, 20 + kSize);  // the line step is the point size

  // Something of "a" reached the screen inside its rectangle, nothing left of it.
  SDL_Surface* screen = GraphAPI::ScreenSurface;
  ASSERT_NE(screen, nullptr);
  // The surface is locked for direct pixel reads.
  SDL_LockSurface(screen);
  int lit = 0, litOutside = 0;
  // Columns 0 to 9 lie left of the pen's start at x 10 and must stay dark on every scanned row.
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 10; ++x) litOutside += GraphAPI::GetSurfacePixel(screen, x, y) != 0;
    for (int x = 10; x < 10 + W('a'); ++x)
      if (y >= 20 && y < 20 + H('a')) lit += GraphAPI::GetSurfacePixel(screen, x, y) != 0;
  }
  SDL_UnlockSurface(screen);
  EXPECT_GT(lit, 0);
  EXPECT_EQ(litOutside, 0);
  font->DrawText(nullptr, 0, 0);  // nothing
}

TEST_F(xqFontTest, AnUnreadableFontMeasuresOnlyBlanks) {
  xqFont missing;
  testing::internal::CaptureStdout();
  missing.Open("/tmp/ruv-no-such-font.ttf", 10);
  const std::string out = testing::internal::GetCapturedStdout();
  // A prefix test: rfind from position 0 matches only at the start.
  EXPECT_EQ(out.rfind("TTF_OpenFont: ", 0), 0u) << out;
  EXPECT_EQ(out.back(), '\n');
  EXPECT_EQ(missing.GetTTFFont(), nullptr);
  missing.MakeGlyphs(1, 2, 3);
  EXPECT_EQ(missing.GetGlyph('a'), nullptr);
  // With no font, only blanks are measured at the point size: the space gives 10 and the tab 30.
  // Each of the two lines is 10 high.
  EXPECT_EQ(missing.TextWidth("ab c\t"), 10 + 30);
  EXPECT_EQ(missing.TextHeight("ab\nc"), 20);
}

TEST_F(xqFontTest, APointSizeAboveTheLimitOpensNoFont) {
  xqFont huge;
  testing::internal::CaptureStdout();
  huge.Open(FontPath().c_str(), xqFont::MaxPointSize + 1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "TTF_OpenFont: point size 1001 is larger than 1000\n");
  EXPECT_EQ(huge.GetTTFFont(), nullptr);
  // The refused size is still recorded.
  EXPECT_EQ(huge.GetSize(), xqFont::MaxPointSize + 1);
  // The limit itself is accepted.
  huge.Open(FontPath().c_str(), xqFont::MaxPointSize);  // the limit itself opens
  EXPECT_NE(huge.GetTTFFont(), nullptr);
}

TEST_F(xqFontTest, AFontIsOpenedOnlyWhenItsLinesAndGlyphsFitThePicturesTheEngineDraws) {
  // Crafted fonts whose own numbers scale to lines and glyphs no picture could hold, or of a
  // negative height; each is refused as a font that cannot be opened, with what is wrong.
  using ruvtest::FontMetrics;
  // Builds crafted metrics; the defaults give an ordinary advance and glyph box.
  const auto metrics = [](int unitsPerEm, int ascender, int descender, int lineGap = 0, int advance = 600,
                          int box = 500) {
    FontMetrics m;
    m.unitsPerEm = unitsPerEm;
    m.ascender = ascender;
    m.descender = descender;
    m.lineGap = lineGap;
    m.advance = advance;
    m.box = box;
    return m;
  };
  const struct Case {
    FontMetrics metrics;
    int pointSize;
    const char* refusal;  // after "TTF_OpenFont: <path>: "; "" when the font opens
  } cases[] = {
      {metrics(16, 32767, -32768), 12, "line height 49153 at 12 points is outside 1 to 16383"},
      {metrics(16, 32767, -32768), 4, "line height 16385 at 4 points is outside 1 to 16383"},
      // Lines that fit a picture, glyphs 113 x 12289 pixels each: far more than 94 glyphs of
      // an ordinary font take at 3 points.
      {metrics(16, 32767, -32768), 3, "its glyph pictures at 3 points take 130533758 pixels, more than 500926"},
      {metrics(16, -32768, 32767), 12, "line height -49151 at 12 points is outside 1 to 16383"},
      {metrics(1000, -1000, 0), 12, "line height -11 at 12 points is outside 1 to 16383"},
      {metrics(16, 26667, 13334), 12, "ascent 20001 at 12 points is outside -16383 to 16383"},
      {metrics(16, 800, -200, 32767), 12, "line skip 23827 at 12 points is outside -16383 to 16383"},
      {metrics(16, 8, -2, 0, 65535, 8), 12, "the glyph of '!' at 12 points is 49151 x 8 pixels, more than 16383 a side"},
      // Ordinary numbers, the smallest units per em, and a font that gives no line height.
      {metrics(1000, 800, -200), 12, ""},
      {metrics(16, 8, -2, 0, 8, 8), 200, ""},
      {metrics(16, 800, -200, 32767), 1, ""},
      {metrics(1000, 0, 0), 12, ""},
  };
  // One temporary file is rewritten for every case.
  const std::string path = ::testing::TempDir() + "ruv-crafted-font.ttf";
  for (const Case& c : cases) {
    ruvtest::WriteCraftedFont(path, c.metrics);
    xqFont crafted;
    testing::internal::CaptureStdout();
    crafted.Open(path.c_str(), c.pointSize);
    const std::string out = testing::internal::GetCapturedStdout();
    // Identifies the case in failure messages by its ascender and point size.
    const std::string what = std::to_string(c.metrics.ascender) + " " + std::to_string(c.pointSize);
    // An empty refusal means the font opens and renders a glyph for 'A'.
    if (c.refusal[0] == '\0') {
      EXPECT_EQ(out, "") << what;
      ASSERT_NE(crafted.GetTTFFont(), nullptr) << what;
      crafted.MakeGlyphs(1, 2, 3);
      ASSERT_NE(crafted.GetGlyph('A'), nullptr) << what;
      EXPECT_NE(crafted.GetGlyph('A')->img, nullptr) << what;
      continue;
    }
    // The refusal names the path, then what is out of range, on one line.
    EXPECT_EQ(out, "TTF_OpenFont: " + path + ": " + c.refusal + "\n") << what;
    EXPECT_EQ(crafted.GetTTFFont(), nullptr) << what;
    // A refused font keeps its point size but makes no glyphs.
    EXPECT_EQ(crafted.GetSize(), c.pointSize);
    crafted.MakeGlyphs(1, 2, 3);
    EXPECT_EQ(crafted.GetGlyph('A'), nullptr) << what;
  }
  // Units per em outside 16 to 16384 are refused by the font library itself.
  for (int unitsPerEm : {15, 16385}) {
    ruvtest::WriteCraftedFont(path, metrics(unitsPerEm, 800, -200));
    xqFont crafted;
    testing::internal::CaptureStdout();
    crafted.Open(path.c_str(), 12);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("TTF_OpenFont: ", 0), 0u) << out;
    EXPECT_EQ(crafted.GetTTFFont(), nullptr) << unitsPerEm;
  }
  // Deletes the crafted font file once every case has run.
  std::remove(path.c_str());
}

TEST_F(xqFontTest, ReopeningDropsTheOldGlyphs) {
  xqFont other;
  other.Open(FontPath().c_str(), 20);
  other.MakeGlyphs(10, 20, 30);
  ASSERT_NE(other.GetGlyph('x'), nullptr);
  // Reopening keeps the new size but drops the glyphs; MakeGlyphs must run again.
  other.Open(FontPath().c_str(), 8);
  EXPECT_EQ(other.GetSize(), 8);
  EXPECT_NE(other.GetTTFFont(), nullptr);
  EXPECT_EQ(other.GetGlyph('x'), nullptr);
  other.Close();
  // Closing an already closed font is accepted.
  other.Close();
  EXPECT_EQ(other.GetTTFFont(), nullptr);
}

}  // namespace
