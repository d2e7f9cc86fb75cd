// The TrueType font of the tests, the engine's default font made from it, and small TrueType
// fonts that tests craft with the metrics they need. Header only.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "scene/xqFont.h"

namespace ruvtest {

// RUV_FONT when set, else DejaVu Sans where Debian installs it.
inline std::string FontPath() {
  const char* font = std::getenv("RUV_FONT");
  return font != nullptr && *font != '\0' ? font : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// The default font as a game's configuration gives it: the test font at 12 points with its
// glyphs in near-white. The test closes it (DefaultFont.Close) when it is done.
inline void OpenDefaultFont() {
  DefaultFont.Open(FontPath().c_str(), 12);
  DefaultFont.MakeGlyphs(250, 250, 250);
}

// What a crafted font says of itself. Every character from the space to '~' is one square
// of `box` units standing on the baseline, `advance` units wide.
struct FontMetrics {
  int unitsPerEm = 1000;
  int ascender = 800;   // hhea, in font units
  int descender = -200;
  int lineGap = 0;
  int advance = 600;
  int box = 500;
};

// A whole TrueType file (head, hhea, maxp, hmtx, cmap, loca, glyf) of those metrics, as a
// font tool would write it; the fields are written as given, legal or not.
inline std::string CraftedFont(const FontMetrics& m) {
  struct Bytes {
    std::string data;
    void U16(int v) {
      data += static_cast<char>((v >> 8) & 0xff);
      data += static_cast<char>(v & 0xff);
    }
    void U32(uint32_t v) {
      U16(static_cast<int>(v >> 16));
      U16(static_cast<int>(v & 0xffff));
    }
  };
  const int firstChar = 0x20, lastChar = 0x7e;
  const int glyphCount = 1 + (lastChar - firstChar + 1);  // .notdef (empty), then one per char

  Bytes head;
  head.U32(0x00010000);
  head.U32(0x00010000);  // font revision
  head.U32(0);           // checksum adjustment
  head.U32(0x5F0F3CF5);
  head.U16(0x000B);  // baseline at y 0, integer scaling
  head.U16(m.unitsPerEm);
  for (int i = 0; i < 8; ++i) head.U16(0);  // created, modified
  head.U16(0);
  head.U16(0);
  head.U16(m.box);
  head.U16(m.box);  // bounding box of all glyphs
  head.U16(0);      // style
  head.U16(8);      // smallest readable size
  head.U16(2);      // direction hint
  head.U16(0);      // short loca offsets
  head.U16(0);

  Bytes glyph;  // a square from (0, 0) to (box, box), one contour, on-curve points
  glyph.U16(1);
  glyph.U16(0);
  glyph.U16(0);
  glyph.U16(m.box);
  glyph.U16(m.box);
  glyph.U16(3);  // last point of the contour
  glyph.U16(0);  // no instructions
  for (int i = 0; i < 4; ++i) glyph.data += '\x01';
  for (int dx : {0, m.box, 0, -m.box}) glyph.U16(dx);
  for (int dy : {0, 0, m.box, 0}) glyph.U16(dy);
  Bytes glyf, loca;
  loca.U16(0);
  loca.U16(0);  // .notdef is empty
  for (int i = 1; i < glyphCount; ++i) {
    glyf.data += glyph.data;
    loca.U16(static_cast<int>(glyf.data.size() / 2));
  }

  Bytes hhea;
  hhea.U32(0x00010000);
  hhea.U16(m.ascender);
  hhea.U16(m.descender);
  hhea.U16(m.lineGap);
  hhea.U16(m.advance);
  hhea.U16(0);
  hhea.U16(m.advance - m.box);
  hhea.U16(m.box);
  hhea.U16(1);  // upright caret
  hhea.U16(0);
  for (int i = 0; i < 5; ++i) hhea.U16(0);
  hhea.U16(0);  // metric data format
  hhea.U16(glyphCount);

  Bytes maxp;
  maxp.U32(0x00010000);
  maxp.U16(glyphCount);
  maxp.U16(4);  // points
  maxp.U16(1);  // contours
  maxp.U16(0);
  maxp.U16(0);
  maxp.U16(2);  // zones
  for (int i = 0; i < 8; ++i) maxp.U16(0);

  Bytes hmtx;
  for (int i = 0; i < glyphCount; ++i) {
    hmtx.U16(m.advance);
    hmtx.U16(0);
  }

  Bytes cmap;  // Windows Unicode, format 4: one segment for the characters, then the end
  cmap.U16(0);
  cmap.U16(1);
  cmap.U16(3);
  cmap.U16(1);
  cmap.U32(12);
  cmap.U16(4);
  cmap.U16(16 + 2 * 4 * 2);
  cmap.U16(0);
  cmap.U16(4);  // two segments
  cmap.U16(4);
  cmap.U16(1);
  cmap.U16(0);
  cmap.U16(lastChar);
  cmap.U16(0xffff);
  cmap.U16(0);
  cmap.U16(firstChar);
  cmap.U16(0xffff);
  cmap.U16((1 - firstChar) & 0xffff);
  cmap.U16(1);
  cmap.U16(0);
  cmap.U16(0);

  const std::vector<std::pair<const char*, const std::string*>> tables = {
      {"cmap", &cmap.data}, {"glyf", &glyf.data}, {"head", &head.data}, {"hhea", &hhea.data},
      {"hmtx", &hmtx.data}, {"loca", &loca.data}, {"maxp", &maxp.data}};
  Bytes file;
  file.U32(0x00010000);
  file.U16(static_cast<int>(tables.size()));
  file.U16(64);
  file.U16(2);
  file.U16(static_cast<int>(tables.size()) * 16 - 64);
  uint32_t offset = static_cast<uint32_t>(12 + 16 * tables.size());
  std::string body;
  for (const auto& table : tables) {
    file.data += table.first;
    file.U32(0);  // checksum: not checked by readers
    file.U32(offset);
    file.U32(static_cast<uint32_t>(table.second->size()));
    std::string padded = *table.second;
    padded.resize((padded.size() + 3) & ~size_t(3), '\0');
    body += padded;
    offset += static_cast<uint32_t>(padded.size());
  }
  return file.data + body;
}

// Legal numbers, extreme ones: at 16 units per em an ascender of 32767 and a descender of
// -32768, which make lines of 49,153 pixels at 12 points; upside down the two are swapped,
// which makes a line of negative height.
inline FontMetrics ExtremeLines(bool upsideDown = false) {
  FontMetrics m;
  m.unitsPerEm = 16;
  m.ascender = upsideDown ? -32768 : 32767;
  m.descender = upsideDown ? 32767 : -32768;
  return m;
}

// CraftedFont written to a file.
inline void WriteCraftedFont(const std::string& path, const FontMetrics& metrics) {
  std::ofstream(path, std::ios::binary) << CraftedFont(metrics);
}

}  // namespace ruvtest
