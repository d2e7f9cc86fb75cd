// Messages fitted to their line: only the file names marked where the message is made lose
// their middles, the longest first and only as much as the line needs; the words around them
// stay whole. The line draws a blank as wide as the font's own.
#include "tools/ToolMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GraphAPI.h"
#include "scene/xqFont.h"
#include "support/DrawingKit.h"
#include "support/FontKit.h"

namespace {

class ToolMessageTest : public ::testing::Test {
protected:
  void SetUp() override {
    ruvtest::StartVideo(320, 240);
    ruvtest::OpenDefaultFont();
  }
  void TearDown() override { DefaultFont.Close(); }

  static int Width(const std::string& text) { return MessageWidth(text, DefaultFont); }
};

// Each message is fitted into the width of the text expected: the names are cut to the one
// length at which it fits, which one more character would not. A cut name keeps its head and
// its tail (the larger half: its number and extension) around "...".
TEST_F(ToolMessageTest, OnlyFileNamesAreCutTheLongestFirstAndOnlyAsMuchAsNeeded) {
  const std::string exported = FileName("export/forest/walk.avi") + " saved as 2 pictures, " +
                               FileName("export/forest/walk0.png") + " to " + FileName("export/forest/walk1.png") +
                               ", cut to 300 x 200";
  const std::string refused =
      FileName("missing.zrv") + " not saved: 2 frames have no picture (" + FileName("missing.w16") + " not read)";
  struct {
    std::string message;
    std::string expected;
  } cases[] = {
      // Messages that fit are not cut, long words and all.
      {exported, "export/forest/walk.avi saved as 2 pictures, export/forest/walk0.png to export/forest/walk1.png, cut to 300 x 200"},
      {refused, "missing.zrv not saved: 2 frames have no picture (missing.w16 not read)"},
      // A little too narrow: the two longest names only, by one character each.
      {exported, "export/forest/walk.avi saved as 2 pictures, export/fo.../walk0.png to export/fo.../walk1.png, cut to 300 x 200"},
      // Narrower: every name, the words between them whole.
      {exported, "expor...lk.avi saved as 2 pictures, expor...k0.png to expor...k1.png, cut to 300 x 200"},
      {refused, "mis...zrv not saved: 2 frames have no picture (mis...w16 not read)"},
      // The tail keeps the name's number: it does not begin with the extension's dot.
      {FileName("out/walk0.png") + " saved", "ou...0.png saved"},
      // A name with blanks is one name.
      {FileName("my walk cycle.zrv") + " saved", "my wa...e.zrv saved"},
      {FileName("out/" + std::string(120, 'w') + ".ptf") + " not saved: the name is too long",
       "out/wwwwww...wwwwww.ptf not saved: the name is too long"},
  };
  for (const auto& c : cases) {
    const int width = Width(c.expected);
    EXPECT_EQ(FitMessage(c.message, DefaultFont, width), c.expected) << width;
  }
  // Standard output has the message whole, without its marks.
  EXPECT_EQ(PlainMessage(refused), "missing.zrv not saved: 2 frames have no picture (missing.w16 not read)");
  EXPECT_EQ(FileName(""), "");
}

// When the names are down to a few characters and it still does not fit, the end gives way to
// "..."; so it does in a message that names no file.
TEST_F(ToolMessageTest, WhenCuttingNamesIsNotEnoughTheEndGivesWay) {
  const std::string longName = "out/" + std::string(120, 'w') + ".ptf";
  struct {
    std::string message;
    int width;
    std::string start;  // what the fitted message begins with, before its "..."
  } cases[] = {
      {FileName(longName) + " not saved: the name is too long", Width("out...ptf not saved..."), "out...ptf not saved"},
      {"a bc def gh ij kl mn op qr st uv wx yz a bc def gh ij kl mn op qr st uv wx yz", Width("a bc def..."), "a bc def"},
      {"path emptied: no path is stored", Width("path emptied..."), "path emptied"},
      {"nothing", 0, ""},
  };
  for (const auto& c : cases) {
    const std::string fitted = FitMessage(c.message, DefaultFont, c.width);
    EXPECT_LE(Width(fitted), std::max(c.width, Width("..."))) << fitted;
    ASSERT_GE(fitted.size(), 3u) << c.message;
    EXPECT_EQ(fitted.substr(fitted.size() - 3), "...") << fitted;
    EXPECT_EQ(fitted.substr(0, c.start.size()), c.start) << fitted;
  }
}

// A blank is as wide as the font's blank (a third of the point size or so in this font), in the
// message's measure and on the screen: the second of two strokes starts one glyph and one blank
// after the first.
TEST_F(ToolMessageTest, TheLineDrawsABlankAsWideAsTheFontsBlank) {
  const int blank = BlankAdvance(DefaultFont);
  EXPECT_GT(blank, 0);
  EXPECT_LT(blank, DefaultFont.GetSize() / 2);
  EXPECT_EQ(Width("l l"), 2 * DefaultFont.TextWidth("l") + blank);

  ToolMessageLine line(0, 0, 200, 20, 0, 0, 0);
  line.SetMessage("l l");
  EXPECT_STREQ(line.GetText(), "l l");
  line.Draw();
  std::vector<int> strokes;  // the columns where a stroke begins, on the line's middle row
  bool inStroke = false;
  for (int x = 0; x < 200; x++) {
    const bool lit = ruvtest::PixelOf(GraphAPI::ScreenSurface, x, 10).r > 100;
    if (lit && !inStroke) strokes.push_back(x);
    inStroke = lit;
  }
  ASSERT_EQ(strokes.size(), 2u);
  EXPECT_EQ(strokes[1] - strokes[0], DefaultFont.TextWidth("l") + blank);
}

}  // namespace
