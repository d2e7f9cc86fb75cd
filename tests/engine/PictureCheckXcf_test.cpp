// The XCF check against files built here as GIMP writes them (version 0: header, image
// properties, the lists of layers and channels, each layer with its hierarchy, one level and
// its tiles), each then broken where SDL_image's reader trusts it. GIMP's own files are in the
// picture corpus (PictureCheck_test).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/PictureCheck.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Put32(Bytes& b, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
}
void Set32(Bytes& b, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(v >> (24 - 8 * k));
}
void Property(Bytes& b, uint32_t id, const Bytes& data) {
  Put32(b, id);
  Put32(b, static_cast<uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
}
Bytes Be32(uint32_t v) {
  Bytes b;
  Put32(b, v);
  return b;
}

// Runs of one channel each: a run of stored bytes (256 - count, then the bytes).
Bytes StoredRuns(const std::vector<Bytes>& channels) {
  Bytes b;
  for (const Bytes& values : channels) {
    b.push_back(static_cast<uint8_t>(256 - values.size()));
    b.insert(b.end(), values.begin(), values.end());
  }
  return b;
}

// The tile of a 4 x 2 RGBA layer: red, green, blue, white / black, yellow, cyan, magenta.
Bytes PatternTile() {
  return StoredRuns({{255, 0, 0, 255, 0, 255, 0, 255},
                     {0, 255, 0, 255, 0, 255, 255, 0},
                     {0, 0, 255, 255, 0, 0, 255, 255},
                     {255, 255, 255, 255, 255, 255, 255, 255}});
}

struct XcfLayer {
  uint32_t w = 0, h = 0;  // 0: the picture's
  uint32_t bpp = 4;
  std::vector<Bytes> tiles = {PatternTile()};
  bool offsets = true, visible = true;
  Bytes props;  // more properties before the end
};

// Where Build put the parts of the first layer and the lists.
struct XcfWhere {
  size_t layerList = 0, channelList = 0, layer = 0, hierarchy = 0, level = 0, tileList = 0, tile = 0;
};

struct Xcf {
  std::string version = "file";
  uint32_t w = 4, h = 2, type = 0;
  uint8_t compression = 1;
  Bytes colourMap;  // 3 bytes a colour
  Bytes imageProps;
  std::vector<XcfLayer> layers = {XcfLayer()};
  int layerNamed = 1;    // times the layer list names the first layer
  int levelNamed = 1;    // times the hierarchy names its level
  std::vector<Bytes> channels;  // each channel's properties
  XcfWhere where;

  Bytes Build() {
    const std::string sign = "gimp xcf " + version;
    Bytes b(sign.c_str(), sign.c_str() + sign.size() + 1);  // with its ending zero
    Put32(b, w);
    Put32(b, h);
    Put32(b, type);
    if (!colourMap.empty()) {
      Bytes map = Be32(static_cast<uint32_t>(colourMap.size() / 3));
      map.insert(map.end(), colourMap.begin(), colourMap.end());
      Property(b, 1, map);
    }
    Property(b, 17, {compression});
    b.insert(b.end(), imageProps.begin(), imageProps.end());
    Property(b, 0, {});
    where.layerList = b.size();
    const size_t layerCount = layers.size() + (layers.empty() ? 0 : layerNamed - 1);
    b.resize(b.size() + 4 * (layerCount + 1), 0);
    where.channelList = b.size();
    b.resize(b.size() + 4 * (channels.size() + 1), 0);
    for (size_t k = 0; k < layers.size(); ++k) {
      const size_t at = b.size();
      for (int named = 0; named < (k == 0 ? layerNamed : 1); ++named)
        Set32(b, where.layerList + 4 * (k == 0 ? named : k + layerNamed - 1), static_cast<uint32_t>(at));
      AddLayer(b, layers[k], k == 0);
    }
    for (size_t k = 0; k < channels.size(); ++k) {
      Set32(b, where.channelList + 4 * k, static_cast<uint32_t>(b.size()));
      Put32(b, w);
      Put32(b, h);
      Put32(b, 0);  // no name
      b.insert(b.end(), channels[k].begin(), channels[k].end());
      Property(b, 0, {});
      Put32(b, 0);
    }
    return b;
  }

 private:
  void AddLayer(Bytes& b, const XcfLayer& layer, bool first) {
    const uint32_t lw = layer.w ? layer.w : w, lh = layer.h ? layer.h : h;
    if (first) where.layer = b.size();
    Put32(b, lw);
    Put32(b, lh);
    Put32(b, type * 2 + (layer.bpp % 2 == 0));
    Put32(b, 2);
    b.insert(b.end(), {'L', 0});
    if (layer.offsets) Property(b, 15, {0, 0, 0, 0, 0, 0, 0, 0});
    if (layer.visible) Property(b, 8, Be32(1));
    b.insert(b.end(), layer.props.begin(), layer.props.end());
    Property(b, 0, {});
    Put32(b, static_cast<uint32_t>(b.size() + 8));
    Put32(b, 0);  // no mask
    if (first) where.hierarchy = b.size();
    Put32(b, lw);
    Put32(b, lh);
    Put32(b, layer.bpp);
    const size_t level = b.size() + 4 * (levelNamed + 1);
    for (int named = 0; named < levelNamed; ++named) Put32(b, static_cast<uint32_t>(level));
    Put32(b, 0);
    if (first) where.level = b.size();
    Put32(b, lw);
    Put32(b, lh);
    if (first) where.tileList = b.size();
    size_t tile = b.size() + 4 * (layer.tiles.size() + 1);
    for (const Bytes& data : layer.tiles) {
      Put32(b, static_cast<uint32_t>(tile));
      tile += data.size();
    }
    Put32(b, 0);
    if (first) where.tile = b.size();
    for (const Bytes& data : layer.tiles) b.insert(b.end(), data.begin(), data.end());
  }
};

PictureCheck Check(const Bytes& bytes) { return CheckPicture(bytes.data(), bytes.size()); }

struct Case {
  const char* what;
  std::function<void(Xcf&)> make;           // changes before the file is built
  std::function<void(Xcf&, Bytes&)> breakIt;  // changes to the built bytes
  bool read;
};

void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Xcf xcf;
    if (c.make) c.make(xcf);
    Bytes bytes = xcf.Build();
    if (c.breakIt) c.breakIt(xcf, bytes);
    const PictureCheck check = Check(bytes);
    EXPECT_EQ(check.format, c.read ? PictureFormat::Xcf : PictureFormat::None);
    if (c.read) {
      EXPECT_EQ(check.width, static_cast<int>(xcf.w));
      EXPECT_EQ(check.height, static_cast<int>(xcf.h));
    }
  }
}

TEST(PictureCheckXcf, VersionsLayoutsAndTheirPropertiesAsTheReaderTakesThem) {
  const Bytes stored = {255, 0,   0, 255, 0,   255, 0,   0,   0,   255, 255, 255,
                        0,   0, 0, 255, 255, 0,   0,   255, 255, 255, 0,   255};
  ExpectCases({
      {"runs, RGBA", nullptr, nullptr, true},
      {"versions 1 to 3", [](Xcf& x) { x.version = "v003"; }, nullptr, true},
      // Later versions add a header field and 64-bit offsets; the reader loops on them.
      {"version 4", [](Xcf& x) { x.version = "v004"; }, nullptr, false},
      {"version 11", [](Xcf& x) { x.version = "v011"; }, nullptr, false},
      {"stored RGB",
       [&](Xcf& x) {
         x.compression = 0;
         x.layers[0].bpp = 3;
         x.layers[0].tiles = {stored};
       },
       nullptr, true},
      {"stored RGB one byte short", [&](Xcf& x) {
         x.compression = 0;
         x.layers[0].bpp = 3;
         x.layers[0].tiles = {Bytes(stored.begin(), stored.end() - 1)};
       },
       nullptr, false},
      {"zlib (version 8 on)", [](Xcf& x) { x.compression = 2; }, nullptr, false},
      {"grey with alpha",
       [](Xcf& x) {
         x.type = 1;
         x.layers[0].bpp = 2;
         x.layers[0].tiles = {StoredRuns({Bytes(8, 10), Bytes(8, 255)})};
       },
       nullptr, true},
      // The reader draws 1 and 2 bytes a pixel only for grey and indexed pictures (an RGB one
      // makes it return early and keep what it allocated), and nothing past 4.
      {"RGB of one byte a pixel",
       [](Xcf& x) {
         x.layers[0].bpp = 1;
         x.layers[0].tiles = {StoredRuns({Bytes(8, 10)})};
       },
       nullptr, false},
      {"grey of three bytes a pixel", [](Xcf& x) { x.type = 1; x.layers[0].bpp = 3; }, nullptr, false},
      {"picture type 3", [](Xcf& x) { x.type = 3; }, nullptr, false},
      {"no layer", [](Xcf& x) { x.layers.clear(); }, nullptr, false},
      {"8192 x 8192", [](Xcf& x) { x.w = x.h = 8192; x.layers[0].tiles.clear(); }, nullptr, true},
      {"16384 wide", [](Xcf& x) { x.w = 16384; x.layers[0].tiles.clear(); }, nullptr, false},
      // Properties the reader reads by their own size: another length would put it out of
      // step with the file (a long compression property once overran its stack).
      {"a compression property of 100 bytes",
       nullptr, [](Xcf&, Bytes& b) { Set32(b, 26 + 4, 100); }, false},
      {"the layer's offsets given as 4 bytes",
       [](Xcf& x) {
         x.layers[0].offsets = false;
         Property(x.layers[0].props, 15, {0, 0, 0, 0});
       },
       nullptr, false},
      {"a property of another kind, any length", [](Xcf& x) { Property(x.imageProps, 21, Bytes(1000, 7)); }, nullptr,
       true},
      {"a property's length past the end", [](Xcf& x) { Property(x.imageProps, 21, {}); },
       [](Xcf& x, Bytes& b) { Set32(b, x.where.layerList - 12, 0x7FFFFFF0); }, false},
      // The reader places and shows a layer by its offsets and visibility, unset when missing.
      {"a layer without its offsets", [](Xcf& x) { x.layers[0].offsets = false; }, nullptr, false},
      {"a layer without its visibility", [](Xcf& x) { x.layers[0].visible = false; }, nullptr, false},
      {"a hidden layer", [](Xcf& x) { x.layers[0].visible = false; Property(x.layers[0].props, 8, Be32(0)); },
       nullptr, true},
  });
}

TEST(PictureCheckXcf, ColourMapsAndIndexesWithinThem) {
  const auto indexed = [](Xcf& x) {
    x.type = 2;
    x.colourMap = {255, 0, 0, 0, 255, 0, 0, 0, 255};
    x.layers[0].bpp = 1;
    x.layers[0].tiles = {StoredRuns({{0, 1, 2, 0, 1, 2, 0, 2}})};
  };
  ExpectCases({
      {"indexes within the map", indexed, nullptr, true},
      {"an index past the map",
       [&](Xcf& x) {
         indexed(x);
         x.layers[0].tiles = {StoredRuns({{0, 1, 2, 3, 1, 2, 0, 2}})};
       },
       nullptr, false},
      {"indexed without a map", [&](Xcf& x) { indexed(x); x.colourMap.clear(); }, nullptr, false},
      {"a map of 257 colours", [&](Xcf& x) { indexed(x); x.colourMap.resize(3 * 257); }, nullptr, false},
      {"a map whose colours pass the end",
       [&](Xcf& x) {
         indexed(x);
         x.layers.clear();
       },
       [](Xcf&, Bytes& b) {
         Set32(b, 26 + 4, 4 + 3 * 200);
         Set32(b, 26 + 8, 200);
       },
       false},
      // The reader keeps a map read anywhere else.
      {"a second map",
       [&](Xcf& x) {
         indexed(x);
         Property(x.imageProps, 1, {0, 0, 0, 1, 1, 2, 3});
       },
       nullptr, false},
      {"a map in a layer", [](Xcf& x) { Property(x.layers[0].props, 1, {0, 0, 0, 1, 1, 2, 3}); }, nullptr, false},
  });
}

TEST(PictureCheckXcf, OffsetsAndListsWithinTheFile) {
  ExpectCases({
      // A list read past the end never ends for the reader: its reads leave their value set.
      {"the file ends in the layer list", nullptr, [](Xcf& x, Bytes& b) { b.resize(x.where.layerList + 2); }, false},
      {"the file ends in the tile list", nullptr, [](Xcf& x, Bytes& b) { b.resize(x.where.tileList + 6); }, false},
      {"a layer past the end", nullptr, [](Xcf& x, Bytes& b) { Set32(b, x.where.layerList, 0xFFFFFFF0); }, false},
      {"a hierarchy past the end", nullptr,
       [](Xcf& x, Bytes& b) { Set32(b, x.where.hierarchy - 8, static_cast<uint32_t>(b.size())); }, false},
      {"a name of 4 GB", nullptr, [](Xcf& x, Bytes& b) { Set32(b, x.where.layer + 12, 0xFFFFFFFF); }, false},
      {"the same layer named twice", [](Xcf& x) { x.layerNamed = 2; }, nullptr, true},
      {"a channel", [](Xcf& x) { x.channels = {{}}; }, nullptr, false},
      {"a channel with its opacity, visibility and colour",
       [](Xcf& x) {
         Bytes props;
         Property(props, 6, Be32(128));
         Property(props, 8, Be32(1));
         Property(props, 16, {0, 255, 0});
         x.channels = {props};
       },
       nullptr, true},
  });
}

TEST(PictureCheckXcf, TilesReadWithinTheirBytes) {
  const auto twoTiles = [](Xcf& x) {
    // A 65 x 1 layer: a tile of 64 pixels and one of 1, one channel of grey.
    x.w = 65;
    x.h = 1;
    x.type = 1;
    x.layers[0].bpp = 1;
    x.layers[0].tiles = {{63, 9}, {0, 9}};
  };
  ExpectCases({
      {"a repeated byte for the whole tile", twoTiles, nullptr, true},
      {"a 16-bit count of repeats", [&](Xcf& x) { twoTiles(x); x.layers[0].tiles[0] = {127, 0, 64, 9}; }, nullptr,
       true},
      // The reader stops at a run past the tile's bytes or the channel's values, keeping what
      // it decoded; a run it reads past the file gives it bytes the file never held.
      {"a run past the channel", [&](Xcf& x) { twoTiles(x); x.layers[0].tiles[0] = {64, 9}; }, nullptr, true},
      {"stored bytes up to the tile's last byte", [&](Xcf& x) { twoTiles(x); x.layers[0].tiles[0] = {255, 9}; },
       nullptr, true},
      {"the last tile's run past the file", nullptr, [](Xcf&, Bytes& b) { b.resize(b.size() - 1); }, false},
      {"a count cut by the file's end",
       [&](Xcf& x) {
         twoTiles(x);
         x.layers[0].tiles[1] = {127, 0};
       },
       nullptr, false},
      {"tiles out of order", twoTiles,
       [](Xcf& x, Bytes& b) { Set32(b, x.where.tileList + 4, static_cast<uint32_t>(x.where.tile - 4)); }, false},
      {"a level larger than its hierarchy", nullptr, [](Xcf& x, Bytes& b) { Set32(b, x.where.level, 5); }, false},
      {"a hierarchy of 20001 pixels", nullptr, [](Xcf& x, Bytes& b) { Set32(b, x.where.hierarchy, 20001); }, false},
  });
}

// No list that names one structure again and again makes the reader work or keep without
// bound: layers it blends over the picture, levels whose last tile it never frees.
TEST(PictureCheckXcf, WhatTheReaderDoesAndKeepsIsBounded) {
  const auto large = [](int named) {
    return [named](Xcf& x) {
      x.w = x.h = 8192;
      x.layers[0].tiles.clear();
      x.layerNamed = named;
    };
  };
  const auto levels = [](int named) {
    return [named](Xcf& x) {
      x.w = x.h = 64;
      x.layers[0].tiles = {{127, 16, 0, 1, 127, 16, 0, 2, 127, 16, 0, 3, 127, 16, 0, 255}};
      x.levelNamed = named;
    };
  };
  ExpectCases({
      {"a picture of 8192 x 8192 blended three times", large(3), nullptr, true},
      {"a picture of 8192 x 8192 blended twenty times", large(20), nullptr, false},
      {"a 64 x 64 level named 100 times", levels(100), nullptr, true},
      {"a 64 x 64 level named 300 times", levels(300), nullptr, false},
  });
}

}  // namespace
