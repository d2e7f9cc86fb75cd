// The picture check: every seed of the picture fuzz corpus (the files, good files of
// each format read, files crafted against each reader) gets the verdict its name promises;
// the size bounds; and the replay of the GIF decoder's code reader and table.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/PictureCheck.h"

namespace {

using Bytes = std::vector<uint8_t>;

PictureCheck Check(const Bytes& bytes) { return CheckPicture(bytes.data(), bytes.size()); }
PictureCheck Check(const std::string& text) {
  return CheckPicture(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::string CorpusFolder() {
  const char* source = std::getenv("RUV_SOURCE_DIR");
  return std::string(source ? source : "..") + "/tests/fuzz/corpus/picture";
}

std::map<std::string, Bytes> Corpus() {
  std::map<std::string, Bytes> files;
  const std::string folder = CorpusFolder();
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.') continue;
      std::ifstream in(folder + "/" + entry->d_name, std::ios::binary);
      files[entry->d_name] = Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    closedir(dir);
  }
  return files;
}

TEST(PictureCheck, EverySeedGetsTheVerdictItsNameSays) {
  const std::map<std::string, PictureFormat> byExtension = {
      {".png", PictureFormat::Png}, {".jpg", PictureFormat::Jpeg}, {".gif", PictureFormat::Gif},
      {".bmp", PictureFormat::Bmp}, {".pcx", PictureFormat::Pcx},  {".ppm", PictureFormat::Pnm},
      {".pgm", PictureFormat::Pnm}, {".pbm", PictureFormat::Pnm},  {".tga", PictureFormat::Tga},
      {".xpm", PictureFormat::Xpm}, {".xcf", PictureFormat::Xcf}};
  // Files whose headers, tables and blocks hold, so that the reader is given them: it then
  // fails on its own (a truncated PNG or text PNM), decodes what a truncated JPEG holds, or
  // gives indexes past the colour table, which the layer refuses after decoding.
  const std::map<std::string, PictureFormat> handedOver = {
      {"png_index_past_palette", PictureFormat::Png},
      {"jpeg_truncated", PictureFormat::Jpeg},
      {"jpeg_64_by_64_truncated", PictureFormat::Jpeg},
      {"gif_index_past_colours", PictureFormat::Gif},
      {"bmp_index_past_colours", PictureFormat::Bmp},
      {"pnm_text_values_past_maxval", PictureFormat::Pnm},
      {"tga_index_past_map", PictureFormat::Tga}};
  const std::map<std::string, Bytes> corpus = Corpus();
  ASSERT_GT(corpus.size(), 40u);
  for (const auto& [name, bytes] : corpus) {
    SCOPED_TRACE(name);
    const PictureCheck check = Check(bytes);
    if (name.rfind("good_", 0) == 0) {
      ASSERT_EQ(check.format, byExtension.at(name.substr(name.rfind('.'))));
      EXPECT_EQ(check.width, name.find("jpeg") != std::string::npos ? 16 : 4);
      EXPECT_EQ(check.height, name.find("jpeg") != std::string::npos ? 8 : 2);
    } else if (handedOver.count(name)) {
      EXPECT_EQ(check.format, handedOver.at(name));
    } else {
      EXPECT_EQ(check.format, PictureFormat::None);
    }
  }
}

// The chunks of a w x h PNG: the header, one image data chunk of `data` bytes, the end
// (checksums are libpng's business, not the check's).
Bytes Png(uint32_t w, uint32_t h, uint8_t data = 2, bool end = true) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<uint8_t>(v >> shift));
  png.insert(png.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
  png.insert(png.end(), {0, 0, 0, data, 'I', 'D', 'A', 'T'});
  png.insert(png.end(), data + 4u, 0);
  if (end) png.insert(png.end(), {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82});
  return png;
}

TEST(PictureCheck, SizesWithinTheSurfaceBounds) {
  struct Case {
    uint32_t w, h;
    bool read;
  };
  const Case cases[] = {{1, 1, true},          {16383, 1, true},      {1, 16383, true},
                        {8192, 8192, true},    {16383, 4096, true},   {16384, 1, false},
                        {1, 16384, false},     {8192, 8193, false},   {16383, 4097, false},
                        {0, 5, false},         {5, 0, false},         {65535, 65535, false},
                        {0x80000000u, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    EXPECT_EQ(Check(Png(c.w, c.h)).format, c.read ? PictureFormat::Png : PictureFormat::None);
    // The same bounds for a text PNM, whose numbers are read as its reader reads them.
    const std::string pnm = "P2\n" + std::to_string(c.w) + " " + std::to_string(c.h) + "\n255\n";
    EXPECT_EQ(Check(pnm).format, c.read ? PictureFormat::Pnm : PictureFormat::None);
  }
  const Bytes big = Png(16, 16);
  EXPECT_EQ(Check(big).width, 16);
  EXPECT_EQ(CheckPicture(big.data(), kMaxPictureFileBytes + 1).format, PictureFormat::None);
}

TEST(PictureCheck, PngChunksEndInTheFile) {
  // libpng, fed by SDL_image, would read on past the end of the file for ever.
  EXPECT_EQ(Check(Png(4, 4)).format, PictureFormat::Png);
  EXPECT_EQ(Check(Png(4, 4, 2, false)).format, PictureFormat::None);
  Bytes cut = Png(4, 4);
  cut.resize(cut.size() - 1);
  EXPECT_EQ(Check(cut).format, PictureFormat::None);
  Bytes noData = Png(4, 4);
  noData[37] = 'X';  // the image data chunk renamed
  EXPECT_EQ(Check(noData).format, PictureFormat::None);
  Bytes tooLong = Png(4, 4);
  tooLong[33 + 3] = 200;  // the image data chunk's length past the end
  EXPECT_EQ(Check(tooLong).format, PictureFormat::None);
}

TEST(PictureCheck, PnmNumbersReadAsTheReaderReadsThem) {
  const std::pair<const char*, bool> cases[] = {
      {"P5 2 1 255\nab", true},         {"P5\n# size\n2 1\n255 ab", true},  {"P5 2 1 255\na", false},
      {"P5 2x 1 255\nab", false},       {"P5 -2 1 255\nab", false},         {"P5 2 1 256\nab", false},
      {"P5 2 1 0\nab", false},          {"P5 2 1 255", false},              {"P4 9 1\nab", true},
      {"P4 9 2\nab", false},            {"P6 1 1 255 abc", true},           {"P1 3 3\n", true}};
  for (const auto& [text, read] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Check(std::string(text)).format, read ? PictureFormat::Pnm : PictureFormat::None);
  }
}

// ---- GIF: the decoder's codes replayed ----

// LZW codes of the given sizes packed least significant bit first.
Bytes PackCodes(const std::vector<std::pair<int, int>>& codes) {
  Bytes out;
  uint32_t pending = 0;
  int count = 0;
  for (const auto& [code, size] : codes) {
    pending |= static_cast<uint32_t>(code) << count;
    count += size;
    for (; count >= 8; count -= 8, pending >>= 8) out.push_back(static_cast<uint8_t>(pending));
  }
  if (count > 0) out.push_back(static_cast<uint8_t>(pending));
  return out;
}

// A w x h GIF with a four-colour table, minimum code size 2, whose image data is the given
// sub-blocks (each a count byte and its bytes; the caller adds the terminator).
Bytes Gif(int w, int h, const Bytes& subBlocks) {
  Bytes gif = {'G', 'I', 'F', '8', '9', 'a', static_cast<uint8_t>(w), 0, static_cast<uint8_t>(h), 0, 0x81, 0, 0};
  gif.insert(gif.end(), {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255});
  gif.insert(gif.end(), {0x2C, 0, 0, 0, 0, static_cast<uint8_t>(w), 0, static_cast<uint8_t>(h), 0, 0, 2});
  gif.insert(gif.end(), subBlocks.begin(), subBlocks.end());
  return gif;
}

Bytes OneBlock(const Bytes& data, bool terminated = true) {
  Bytes blocks = {static_cast<uint8_t>(data.size())};
  blocks.insert(blocks.end(), data.begin(), data.end());
  if (terminated) blocks.push_back(0);
  return blocks;
}

TEST(PictureCheck, GifCodesStayWithinTheDecodersTable) {
  // Minimum code size 2: clear 4, end 5, the first table code 6; codes of 3 bits until the
  // table reaches 8 entries, then 4.
  struct Case {
    const char* what;
    int w, h;
    Bytes blocks;
    bool read;
  };
  const Case cases[] = {
      {"literals", 4, 1, OneBlock(PackCodes({{4, 3}, {0, 3}, {1, 3}, {2, 3}, {3, 4}, {5, 4}})), true},
      {"a code naming the entry being made (KwKwK)", 3, 1, OneBlock(PackCodes({{4, 3}, {1, 3}, {6, 3}, {5, 3}})), true},
      {"a code past the table", 3, 1, OneBlock(PackCodes({{4, 3}, {1, 3}, {7, 3}, {5, 3}})), false},
      {"the end code first", 3, 1, OneBlock(PackCodes({{4, 3}, {5, 3}})), false},
      {"a table code after a clear code", 3, 1, OneBlock(PackCodes({{4, 3}, {1, 3}, {4, 3}, {6, 3}, {5, 3}})), false},
      {"codes after the last pixel are not read", 2, 1,
       OneBlock(PackCodes({{4, 3}, {1, 3}, {2, 3}, {7, 3}, {7, 3}})), true},
      // The padding bits of the last byte read as one more code (0), then the decoder stops.
      {"the data ending before the last pixel", 8, 1, OneBlock(PackCodes({{4, 3}, {0, 3}, {1, 3}, {2, 3}})), true},
      {"a code cut by the end of the data", 4, 1, OneBlock({0x04}), false},
      {"sub-blocks past the end of the file", 4, 1, Bytes{5, 0x04, 0x01}, false},
      {"no terminator after the data", 4, 1, OneBlock(PackCodes({{4, 3}, {0, 3}}), false), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Check(Gif(c.w, c.h, c.blocks)).format, c.read ? PictureFormat::Gif : PictureFormat::None);
  }
}

TEST(PictureCheck, GifCodesReadAcrossSubBlocksAsTheDecoderReadsThem) {
  // The same codes split into one-byte sub-blocks read the same; the decoder carries the
  // last two bytes of a block before the next one's.
  const Bytes data = PackCodes({{4, 3}, {0, 3}, {1, 3}, {6, 3}, {2, 4}, {3, 4}, {8, 4}, {5, 4}});
  Bytes blocks;
  for (uint8_t byte : data) blocks.insert(blocks.end(), {1, byte});
  blocks.push_back(0);
  EXPECT_EQ(Check(Gif(9, 1, blocks)).format, PictureFormat::Gif);
  EXPECT_EQ(Check(Gif(9, 1, OneBlock(data))).format, PictureFormat::Gif);
}

}  // namespace
