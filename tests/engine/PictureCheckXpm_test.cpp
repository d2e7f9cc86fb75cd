// The XPM check against texts written here, as ImageMagick and GIMP write them and broken
// where SDL_image's reader trusts them. Their own files are in the picture corpus
// (PictureCheck_test).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/PictureCheck.h"

namespace {

PictureCheck Check(const std::string& text) {
  return CheckPicture(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// An XPM file of the given header, colour lines and rows, as ImageMagick writes one.
std::string Xpm(const std::string& header, const std::vector<std::string>& colours,
                const std::vector<std::string>& rows) {
  std::string text = "/* XPM */\nstatic const char *x[] = {\n/* columns rows colors chars-per-pixel */\n";
  text += "\"" + header + "\",\n";
  for (const std::string& line : colours) text += "\"" + line + "\",\n";
  text += "/* pixels */\n";
  for (size_t k = 0; k < rows.size(); ++k) text += "\"" + rows[k] + (k + 1 < rows.size() ? "\",\n" : "\"\n};\n");
  return text;
}

struct Case {
  const char* what;
  std::string text;
  bool read;
};

void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PictureCheck check = Check(c.text);
    EXPECT_EQ(check.format, c.read ? PictureFormat::Xpm : PictureFormat::None);
  }
}

TEST(PictureCheckXpm, HeaderAndColourLinesAsTheReaderReadsThem) {
  const std::vector<std::string> rows = {"ab", "ba"};
  ExpectCases({
      {"names", Xpm("2 2 2 1 ", {"a c red", "b c None"}, rows), true},
      {"GIMP's tabs and hexadecimal", Xpm("2 2 2 1", {"a\tc #FF0000", "b\tc #0000ff"}, rows), true},
      {"3 and 12 hexadecimal digits", Xpm("2 2 2 1", {"a c #f00", "b c #FFFF00000000"}, rows), true},
      // The reader reads digits of another count from a buffer it never filled.
      {"5 hexadecimal digits", Xpm("2 2 2 1", {"a c #f0000", "b c red"}, rows), false},
      {"a symbolic name first", Xpm("2 2 2 1", {"a s sky c blue", "b c red"}, rows), true},
      {"a name the reader does not know, then one it knows",
       Xpm("2 2 2 1", {"a c yellow c #ffff00", "b c Green"}, rows), true},
      {"a name the reader does not know", Xpm("2 2 2 1", {"a c yellow", "b c red"}, rows), false},
      // The reader compares the character after a name too: a name counts only at the end.
      {"a known name before a blank", Xpm("2 2 2 1", {"a c red ", "b c red"}, rows), false},
      {"no colour", Xpm("2 2 2 1", {"a c", "b c red"}, rows), false},
      // The reader starts the colour one character past the key.
      {"a line no longer than its key", Xpm("2 2 2 2", {"aa c red", "bb"}, {"aabb", "bbaa"}), false},
      {"a zero byte in a line", Xpm("2 2 2 1", {"a c red", std::string("b c b\0ue", 8)}, rows), false},
      {"a byte past ASCII in a colour", Xpm("2 2 2 1", {"a c red", "b c r\xE9"}, rows), false},
      {"header numbers with a sign and more text", Xpm("+2 2 2 1 0 0 XPMEXT", {"a c red", "b c blue"}, rows), true},
      {"three header numbers", Xpm("2 2 2", {"a c red", "b c blue"}, rows), false},
      {"no colour at all", Xpm("2 2 0 1", {}, rows), false},
      {"a negative width", Xpm("-2 2 2 1", {"a c red", "b c blue"}, rows), false},
      {"a width past the bound", Xpm("16384 1 1 1", {"a c red"}, {std::string(16384, 'a')}), false},
      {"colours past the file", Xpm("2 2 3 1", {"a c red", "b c blue"}, rows), false},
  });
}

TEST(PictureCheckXpm, RowsWholeAndEveryKeyKnown) {
  const std::vector<std::string> colours = {"a c red", "b c blue"};
  const std::string good = Xpm("2 2 2 1", colours, {"ab", "ba"});
  ExpectCases({
      {"whole", good, true},
      // The reader reads each row with the three characters after it: ended there, the file
      // is cut short.
      {"cut after the last row's quote", good.substr(0, good.rfind('"') + 1), false},
      {"cut one character later", good.substr(0, good.rfind('"') + 2), false},
      {"cut two characters later", good.substr(0, good.rfind('"') + 3), true},
      {"a row missing", Xpm("2 3 2 1", colours, {"ab", "ba"}), false},
      {"a row one character short", Xpm("2 2 2 1", colours, {"ab", "b"}), false},
      {"a row one character long", Xpm("2 2 2 1", colours, {"ab", "bab"}), false},
      // With one character a pixel the reader takes a key's colour from its table slot
      // without looking: a key no line defined is an empty slot.
      {"a key no line defined", Xpm("2 2 2 1", colours, {"ab", "bc"}), false},
      {"two characters a pixel", Xpm("2 1 2 2", {"aa c red", "ab c blue"}, {"abaa"}), true},
      {"two characters a pixel, a key no line defined", Xpm("2 1 2 2", {"aa c red", "ab c blue"}, {"abba"}), false},
  });
}

// More than 256 colours: a picture of 32 bits, keys of two characters.
TEST(PictureCheckXpm, ManyColours) {
  std::vector<std::string> colours;
  std::string row;
  for (int k = 0; k < 300; ++k) {
    const std::string key = {static_cast<char>('0' + k / 64), static_cast<char>('0' + k % 64)};
    colours.push_back(key + " c #" + std::string(6, "0123456789abcdef"[k % 16]));
    row += key;
  }
  const PictureCheck check = Check(Xpm("300 1 300 2", colours, {row}));
  EXPECT_EQ(check.format, PictureFormat::Xpm);
  EXPECT_EQ(check.width, 300);
  EXPECT_EQ(check.height, 1);
}

// The reader's table chains keys by hash * 33 + character: keys chosen to share one chain
// make a lookup walk all of them. A file whose lookups walk more than a few steps a pixel is
// refused; the same keys read when the pixels name the one at the head of the chain.
TEST(PictureCheckXpm, LookupsWalkingLongChainsAreRefused) {
  // 700 colours: a table of 1024 slots; three-character keys of one slot.
  const size_t colourCount = 700;
  const int width = 2000;
  std::vector<std::string> keys;
  for (int a = 35; a < 127 && keys.size() < colourCount; ++a)
    for (int b = 35; b < 127 && keys.size() < colourCount; ++b)
      for (int c = 35; c < 127 && keys.size() < colourCount; ++c)
        if ((a * 33 * 33 + b * 33 + c) % 1024 == 7) keys.push_back({char(a), char(b), char(c)});
  ASSERT_EQ(keys.size(), colourCount);
  std::vector<std::string> lines;
  for (const std::string& key : keys) lines.push_back(key + " c #123456");
  const std::string header = std::to_string(width) + " 1 " + std::to_string(colourCount) + " 3";
  std::string farEnd, head;
  for (int k = 0; k < width; ++k) {
    farEnd += keys.front();  // the first line's key: the chain's last entry
    head += keys.back();
  }
  EXPECT_EQ(Check(Xpm(header, lines, {farEnd})).format, PictureFormat::None);
  EXPECT_EQ(Check(Xpm(header, lines, {head})).format, PictureFormat::Xpm);
}

}  // namespace
