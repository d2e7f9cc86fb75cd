// The picture check: every seed of the picture fuzz corpus (the issue's files, good files of
// each format read, files crafted against each reader) gets the verdict its name promises;
// the size bounds; and the replay of the GIF decoder's code reader and table.
#include <dirent.h>
#include <gtest/gtest.h>

#include <array>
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
      {".tif", PictureFormat::Tiff}, {".webp", PictureFormat::Webp}, {".lbm", PictureFormat::Lbm},
      {".xv", PictureFormat::Xv},    {".ico", PictureFormat::Ico},   {".cur", PictureFormat::Cur},
      {".xpm", PictureFormat::Xpm},  {".xcf", PictureFormat::Xcf}};
  // Files whose headers, tables and blocks hold, so that the reader is given them: it then
  // fails on its own (a truncated PNG or text PNM), decodes what a truncated JPEG holds, or
  // gives indexes or a colour key past the colour table, which the layer refuses after
  // decoding.
  const std::map<std::string, PictureFormat> handedOver = {
      {"png_index_past_palette", PictureFormat::Png},
      {"jpeg_truncated", PictureFormat::Jpeg},
      {"jpeg_64_by_64_truncated", PictureFormat::Jpeg},
      {"gif_index_past_colours", PictureFormat::Gif},
      {"bmp_index_past_colours", PictureFormat::Bmp},
      {"pnm_text_values_past_maxval", PictureFormat::Pnm},
      {"tga_index_past_map", PictureFormat::Tga},
      {"lbm_colour_key_past_table", PictureFormat::Lbm}};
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

// ---- TIFF: the first directory's size and samples, as libtiff reads them ----

// A little-endian TIFF whose first directory holds the given entries (tag, type, count,
// value held in the entry).
Bytes Tiff(const std::vector<std::array<uint32_t, 4>>& entries) {
  Bytes tiff = {'I', 'I', 42, 0, 8, 0, 0, 0, static_cast<uint8_t>(entries.size()), 0};
  for (const auto& entry : entries)
    for (int k = 0; k < 4; ++k)
      for (int byte = 0; byte < (k < 2 ? 2 : 4); ++byte) tiff.push_back(static_cast<uint8_t>(entry[k] >> 8 * byte));
  tiff.insert(tiff.end(), 4, 0);
  return tiff;
}

TEST(PictureCheck, TiffSizeAndSamplesOfTheFirstDirectory) {
  const uint32_t kShort = 3, kLong = 4;
  struct Case {
    const char* what;
    Bytes file;
    int width;  // 0: refused
  };
  const Case cases[] = {
      {"short sizes", Tiff({{256, kShort, 1, 37}, {257, kShort, 1, 2}}), 37},
      {"long sizes", Tiff({{256, kLong, 1, 16383}, {257, kLong, 1, 4096}}), 16383},
      {"no width", Tiff({{257, kShort, 1, 2}}), 0},
      {"a width of two values", Tiff({{256, kShort, 2, 37}, {257, kShort, 1, 2}}), 0},
      {"a width of another type", Tiff({{256, 5, 1, 37}, {257, kShort, 1, 2}}), 0},
      {"the width twice", Tiff({{256, kShort, 1, 37}, {256, kShort, 1, 3}, {257, kShort, 1, 2}}), 0},
      // Samples count as four bytes a pixel would, and more as more.
      {"4 samples at the bound", Tiff({{256, kLong, 1, 8192}, {257, kLong, 1, 8192}, {277, kShort, 1, 4}}), 8192},
      {"5 samples at that size", Tiff({{256, kLong, 1, 8192}, {257, kLong, 1, 8192}, {277, kShort, 1, 5}}), 0},
      {"65535 samples of a small picture", Tiff({{256, kShort, 1, 128}, {257, kShort, 1, 64}, {277, kShort, 1, 65535}}), 0},
      {"the directory past the end", Bytes{'I', 'I', 42, 0, 200, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PictureCheck check = Check(c.file);
    EXPECT_EQ(check.format, c.width ? PictureFormat::Tiff : PictureFormat::None);
    EXPECT_EQ(check.width, c.width);
  }
}

// ---- LBM: the chunks walked as the reader walks them ----

std::string Be(uint32_t value, int bytes) {
  std::string out;
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out += static_cast<char>(value >> shift);
  return out;
}

std::string Chunk(const std::string& id, const std::string& data, uint32_t size) {
  return id + Be(size, 4) + data + (data.size() % 2 ? std::string(1, '\0') : "");
}
std::string Chunk(const std::string& id, const std::string& data) {
  return Chunk(id, data, static_cast<uint32_t>(data.size()));
}

std::string Bmhd(uint32_t w, uint32_t h, int planes) {
  return Chunk("BMHD", Be(w, 2) + Be(h, 2) + std::string(4, '\0') + static_cast<char>(planes) +
                           std::string(5, '\0') + "\x0a\x0b" + Be(w, 2) + Be(h, 2));
}

std::string Lbm(const std::string& chunks, const char* kind = "ILBM") {
  return "FORM" + Be(static_cast<uint32_t>(4 + chunks.size()), 4) + kind + chunks;
}

TEST(PictureCheck, LbmChunksPlanesAndMapsTheReaderDecodes) {
  const std::string body = Chunk("BODY", std::string(64, '\0'));
  const std::string ham = Chunk("CAMG", Be(0x800, 4));
  struct Case {
    const char* what;
    std::string file;
    int width;  // 0: refused
  };
  const Case cases[] = {
      {"16 colours", Lbm(Bmhd(37, 2, 4) + Chunk("CMAP", std::string(48, 'c')) + body), 37},
      {"a chunk of odd size is padded", Lbm(Bmhd(4, 2, 1) + Chunk("ANNO", "abc") + body), 4},
      {"a map of 256 colours", Lbm(Bmhd(4, 2, 8) + Chunk("CMAP", std::string(768, 'c')) + body), 4},
      {"a map of more", Lbm(Bmhd(4, 2, 8) + Chunk("CMAP", std::string(771, 'c')) + body), 0},
      {"a chunk past the end", Lbm(Bmhd(4, 2, 1) + Chunk("ANNO", "", 100)), 0},
      {"a size that walks back", Lbm(Bmhd(4, 2, 1) + Chunk("ANNO", "", 0xFFFFFFF8u) + body), 0},
      {"a header shorter than the reader reads", Lbm(Chunk("BMHD", std::string(20, '\1'), 4) + body), 0},
      {"no header", Lbm(body), 0},
      {"no body", Lbm(Bmhd(4, 2, 1)), 0},
      {"3 planes", Lbm(Bmhd(4, 2, 3) + body), 0},
      {"24 planes", Lbm(Bmhd(4, 2, 24) + body), 4},
      {"24 planes with a map", Lbm(Bmhd(4, 2, 24) + Chunk("CMAP", std::string(6, 'c')) + body), 0},
      {"HAM8 with 64 colours", Lbm(Bmhd(4, 2, 8) + ham + Chunk("CMAP", std::string(192, 'c')) + body), 4},
      {"HAM8 with 63", Lbm(Bmhd(4, 2, 8) + ham + Chunk("CMAP", std::string(189, 'c')) + body), 0},
      {"HAM of 24 planes", Lbm(Bmhd(4, 2, 24) + ham + body), 0},
      {"PBM", Lbm(Bmhd(4, 2, 8) + body, "PBM "), 4},
      {"PBM of 24 planes", Lbm(Bmhd(4, 2, 24) + body, "PBM "), 0},
      {"16383 wide (16384 decoded)", Lbm(Bmhd(16383, 2, 1) + body), 16383},
      {"16384 wide", Lbm(Bmhd(16384, 2, 1) + body), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PictureCheck check = Check(c.file);
    EXPECT_EQ(check.format, c.width ? PictureFormat::Lbm : PictureFormat::None);
    EXPECT_EQ(check.width, c.width);
    // The reader's width: a multiple of 16, cut back after decoding.
    EXPECT_EQ(check.decodedWidth, (c.width + 15) / 16 * 16);
  }
}

// ---- XV thumbnails: the header's lines read as the reader reads them ----

TEST(PictureCheck, XvHeaderLinesReadAsTheReaderReadsThem) {
  const std::string pixels(8, '\xE0');
  const std::pair<std::string, bool> cases[] = {
      {"P7 332\n#END_OF_COMMENTS\n4 2 255\n" + pixels, true},
      {"P7 332\r\n#comment\r\n#END_OF_COMMENTS\r\n 4  2\n" + pixels, true},
      {"P7 332\n#" + std::string(1022, 'c') + "\n#END_OF_COMMENTS\n4 2 255\n" + pixels, true},
      {"P7 332\n#" + std::string(1023, 'c') + "\n#END_OF_COMMENTS\n4 2 255\n" + pixels, false},
      {"P7 332\n#BUILTIN:xv\n#END_OF_COMMENTS\n4 2 255\n" + pixels, false},
      {"P7 332\n4 2 255\n" + pixels, false},
      {"P7 331\n#END_OF_COMMENTS\n4 2 255\n" + pixels, false},
      {"P7 332\n#END_OF_COMMENTS\n4x2 255\n" + pixels, false},
      {"P7 332\n#END_OF_COMMENTS\n4 -2 255\n" + pixels, false},
      {"P7 332\n#END_OF_COMMENTS\n4 2 255\n" + pixels.substr(1), false},
      {"P7 332\n#END_OF_COMMENTS\n16384 1 255\n" + std::string(16384, 'p'), false},
  };
  for (const auto& [file, read] : cases) {
    SCOPED_TRACE(file.substr(0, 40));
    const PictureCheck check = Check(file);
    EXPECT_EQ(check.format, read ? PictureFormat::Xv : PictureFormat::None);
    if (read) EXPECT_EQ(check.width * check.height, 8);
  }
}

// ---- ICO and CUR: the entry the reader takes, its table and its pixels ----

std::string Le(uint32_t value, int bytes) {
  std::string out;
  for (int k = 0; k < bytes; ++k) out += static_cast<char>(value >> 8 * k);
  return out;
}

// A 2 x 1 bitmap of the given bits a pixel and colours in its table (0: as many as the bits
// give), whose one row of pixels is the given bytes.
std::string IconBitmap(int bits, uint32_t colours, const std::string& row) {
  std::string bitmap = Le(40, 4) + Le(2, 4) + Le(2, 4) + Le(1, 2) + Le(bits, 2) + std::string(16, '\0') +
                       Le(colours, 4) + Le(0, 4);
  if (bits <= 8) bitmap += std::string(4 * (colours ? colours : 1u << bits), '\x40');
  return bitmap + row + std::string((4 - row.size() % 4) % 4, '\0') + std::string(4, '\0');  // and the mask's row
}

// An icon file (type 1 ICO, 2 CUR) of one entry a bitmap, each entry with its colour count;
// an entry's offset is its bitmap's unless given.
std::string Icon(int type, const std::vector<std::pair<int, std::string>>& entries, uint32_t offset = 0) {
  std::string file = Le(0, 2) + Le(type, 2) + Le(static_cast<uint32_t>(entries.size()), 2), bitmaps;
  size_t at = 6 + 16 * entries.size();
  for (const auto& [colours, bitmap] : entries) {
    file += Le(2, 1) + Le(1, 1) + Le(colours, 1) + Le(0, 1) + Le(1, 2) + Le(0, 2) + Le(static_cast<uint32_t>(bitmap.size()), 4) +
            Le(offset ? offset : static_cast<uint32_t>(at), 4);
    at += bitmap.size();
    bitmaps += bitmap;
  }
  return file + bitmaps;
}

TEST(PictureCheck, IconTheEntryTheReaderTakesWithinTheFileAndItsTable) {
  const std::string colour32 = IconBitmap(32, 0, std::string(8, '\x7f'));
  const std::string twoColours4 = IconBitmap(4, 2, "\x01");  // pixels 0 and 1 of 2 colours
  struct Case {
    const char* what;
    std::string file;
    bool read;
  };
  const Case cases[] = {
      {"32 bits", Icon(1, {{0, colour32}}), true},
      {"a cursor", Icon(2, {{0, colour32}}), true},
      {"1 bit", Icon(1, {{2, IconBitmap(1, 0, "\x40")}}), true},
      {"4 bits, 2 colours of 16", Icon(1, {{16, twoColours4}}), true},
      {"4 bits, a pixel past its 2 colours", Icon(1, {{16, IconBitmap(4, 2, "\x02")}}), false},
      {"1 bit with a table of 256 colours", Icon(1, {{2, IconBitmap(1, 256, "\x40")}}), true},
      {"8 bits, 257 colours", Icon(1, {{0, IconBitmap(8, 257, "\x01\x01")}}), false},
      {"24 bits", Icon(1, {{0, IconBitmap(24, 0, std::string(6, 'p'))}}), false},
      {"its offset past the end", Icon(1, {{0, colour32}}, 5000), false},
      {"the mask cut short", Icon(1, {{0, colour32.substr(0, colour32.size() - 4)}}), false},
      // The reader takes the first entry of the most colours (0 is 256): the broken one.
      {"a good entry before one of more colours", Icon(1, {{16, twoColours4}, {0, colour32.substr(0, 20)}}), false},
      {"a broken entry before one of more colours", Icon(1, {{16, twoColours4.substr(0, 20)}, {0, colour32}}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PictureCheck check = Check(c.file);
    EXPECT_EQ(check.format, !c.read ? PictureFormat::None : c.file[2] == 1 ? PictureFormat::Ico : PictureFormat::Cur);
    if (c.read) EXPECT_EQ(check.width * 10 + check.height, 21);
  }
  std::string entriesPastEnd = Icon(1, {{0, colour32}});
  entriesPastEnd[4] = 2;
  EXPECT_EQ(Check(entriesPastEnd.substr(0, 6 + 16 + 8)).format, PictureFormat::None);
}

}  // namespace
