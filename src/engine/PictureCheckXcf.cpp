// The XCF check. SDL_image 1.2 reads GIMP's files of versions 0 to 3 (later versions add a
// header field and 64-bit offsets it does not know; it loops on them for ever). Its reader
// seeks to every offset the file gives and reads lists until a 0 that may never come, takes
// every length, size and run as given, keeps the last tile of every level and its offset
// lists, and blends every layer and channel over the whole picture. The check walks the same
// structures in the same way and accepts a file only when
// - every value the reader reads lies in the file (at the end SDL's reads leave their value
//   unset, and a seek past the end lands at the start);
// - properties the reader reads by their own size have that size, colour maps lie where the
//   reader frees them, and layers and channels carry the properties the reader uses;
// - every tile's bytes, stored or in runs, are read within the tile's bytes and the file, and
//   colour indexes stay within the colour map;
// - what one file makes the reader do (bytes decoded, pixels copied and blended) and keep
//   (memory it never frees) stays within fixed bounds, so that no list of offsets naming the
//   same structure again and again can make it run or grow for long.
#include "engine/PictureCheckXpmXcf.h"

#include <cstring>
#include <vector>

#include "foundation/ByteOrder.h"

namespace {

// Work the reader may do for one file: bytes decoded and pixels copied, filled or blended.
// A picture of 8192 x 8192 with two layers fits.
constexpr uint64_t kMaxXcfWork = uint64_t(1) << 30;
// Memory the reader may keep after one file: the last tile of every level it fills in whole
// (up to 16 KiB each) and its lists of layers and channels.
constexpr uint64_t kMaxXcfKeptBytes = uint64_t(4) << 20;
// The reader refuses larger hierarchies itself.
constexpr uint32_t kMaxXcfHierarchySide = 20000;
constexpr uint32_t kTileSide = 64;

enum XcfProperty : uint32_t {
  kPropEnd = 0,
  kPropColorMap = 1,
  kPropSelection = 4,
  kPropOpacity = 6,
  kPropVisible = 8,
  kPropOffsets = 15,
  kPropColor = 16,
  kPropCompression = 17,
};
enum XcfImageType : uint32_t { kRgb = 0, kGrey = 1, kIndexed = 2 };
enum XcfCompression : unsigned { kStored = 0, kRuns = 1 };

// The reader's stream over the file. A read or seek that would leave the file is refused.
class XcfStream {
 public:
  XcfStream(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Seek(uint32_t offset) {
    if (offset >= size_) return false;
    at_ = offset;
    return true;
  }
  bool Skip(uint64_t n) {
    if (n > size_ - at_) return false;
    at_ += n;
    return true;
  }
  bool Read32(uint32_t& value) {
    if (size_ - at_ < 4) return false;
    value = byteorder::Be32(data_ + at_);
    at_ += 4;
    return true;
  }
  bool Read8(unsigned& value) {
    if (at_ == size_) return false;
    value = data_[at_++];
    return true;
  }
  // The offsets up to the 0 that ends the list.
  bool ReadOffsets(std::vector<uint32_t>& offsets) {
    offsets.clear();
    for (uint32_t offset;;) {
      if (!Read32(offset)) return false;
      if (offset == 0) return true;
      offsets.push_back(offset);
    }
  }
  const uint8_t* Data() const { return data_; }
  size_t Size() const { return size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// What one file makes the reader do and keep, against the bounds above.
class XcfBudget {
 public:
  bool Spend(uint64_t work) { return (work_ += work) <= kMaxXcfWork; }
  bool Keep(uint64_t bytes) { return (kept_ += bytes) <= kMaxXcfKeptBytes; }

 private:
  uint64_t work_ = 0, kept_ = 0;
};

// What a property list tells the reader.
struct XcfProperties {
  bool offsets = false, visibleGiven = false, opacity = false, colour = false, selection = false;
  bool visible = false;
  unsigned colours = 0;      // entries of the colour map (image list)
  unsigned compression = 0;  // image list
};

// A property list up to its end. The reader reads the properties it uses by their own size
// whatever their length says, so only that length keeps it in step with the file; it seeks over
// the others by their length. It keeps a colour map met anywhere but in the image's list, or a
// second one there.
bool ReadProperties(XcfStream& s, XcfBudget& budget, bool imageList, XcfProperties& props) {
  for (;;) {
    uint32_t id = 0, length = 0;
    if (!s.Read32(id) || !s.Read32(length) || !budget.Spend(8)) return false;
    uint32_t value = 0;
    switch (id) {
      case kPropColorMap: {
        uint32_t colours = 0;
        if (!imageList || props.colours != 0 || !s.Read32(colours)) return false;
        if (colours < 1 || colours > 256 || length != 4 + 3 * colours || !s.Skip(3 * colours)) return false;
        props.colours = colours;
        break;
      }
      case kPropOpacity:
      case kPropVisible:
        if (length != 4 || !s.Read32(value)) return false;
        if (id == kPropOpacity) props.opacity = true;
        if (id == kPropVisible) props.visibleGiven = true, props.visible = value != 0;
        break;
      case kPropOffsets:
        if (length != 8 || !s.Skip(8)) return false;
        props.offsets = true;
        break;
      case kPropColor:
        if (length != 3 || !s.Skip(3)) return false;
        props.colour = true;
        break;
      case kPropCompression:
        if (length != 1 || !s.Read8(props.compression)) return false;
        break;
      default:  // the end of the list among them; the reader seeks by a signed length
        if (length > 0x7FFFFFFFu || !s.Skip(length)) return false;
        if (id == kPropSelection) props.selection = true;
        break;
    }
    if (id == kPropEnd) return true;
  }
}

// A name: its length, then its bytes (which the reader allocates and reads).
bool SkipName(XcfStream& s, XcfBudget& budget) {
  uint32_t length = 0;
  return s.Read32(length) && s.Skip(length) && budget.Spend(length);
}

struct XcfImage {
  uint32_t width = 0, height = 0, type = 0;
  unsigned compression = 0, colours = 0;
};

// One tile's bytes as the reader decodes them into bpp channels of ox x oy values (zero
// where the reader stops early). The reader allocates `length` bytes for the tile and reads
// what the file holds of them: every byte it takes must be one the file gave.
class XcfTile {
 public:
  XcfTile(const XcfStream& s, uint32_t at, uint32_t length, unsigned bpp, uint32_t ox, uint32_t oy)
      : bytes_(s.Data() + at), length_(length), given_(length < s.Size() - at ? length : s.Size() - at),
        bpp_(bpp), ox_(ox), oy_(oy) {}

  // Stored pixels: the reader copies ox x oy of them from the tile's bytes; they are copied
  // into values only when asked for (null: only whether the file holds them).
  bool Stored(std::vector<uint8_t>* values) const {
    const uint64_t need = static_cast<uint64_t>(ox_) * oy_ * bpp_;
    if (need > given_) return false;
    if (values != nullptr) values->assign(bytes_, bytes_ + need);
    return true;
  }

  // Runs, channel after channel: a byte below 127 repeats the next byte that many plus one
  // times, 127 a 16-bit count and a byte, 128 a 16-bit count of stored bytes, any other byte
  // 256 minus itself stored bytes. The reader stops (keeping what it decoded) at a run past
  // the tile's length or the channel's end; it reads a run's first bytes before those tests.
  bool Runs(std::vector<uint8_t>& values) const {
    values.assign(static_cast<size_t>(ox_) * oy_ * bpp_, 0);
    const uint64_t channelValues = static_cast<uint64_t>(ox_) * oy_;
    uint64_t t = 0;
    for (unsigned channel = 0; channel < bpp_; ++channel) {
      uint64_t left = channelValues, to = channel;
      while (left > 0) {
        if (t >= given_) return false;
        const unsigned lead = bytes_[t];
        uint64_t count = 0, from = 0;
        bool stored = false;
        if (lead == 127 || lead == 128) {
          if (t + 2 >= given_) return false;  // the 16-bit count
          count = static_cast<uint64_t>(bytes_[t + 1]) << 8 | bytes_[t + 2];
          from = t + 3;
          stored = lead == 128;
        } else {
          count = lead < 127 ? lead + 1 : 256 - lead;
          from = t + 1;
          stored = lead > 128;
        }
        // The reader's own bounds: a stored run ends before the tile's last byte, a repeated
        // byte lies within the tile, and no run passes the channel's end.
        if ((stored ? from + count >= length_ : from >= length_) || count > left) return true;
        left -= count;
        if (stored) {
          if (from + count > given_) return false;
          for (uint64_t k = 0; k < count; ++k, to += bpp_) values[to] = bytes_[from + k];
          t = from + count;
        } else {
          t = from + 1;
          if (count == 0) continue;  // a repeat of nothing: its byte is not read
          if (from >= given_) return false;
          for (uint64_t k = 0; k < count; ++k, to += bpp_) values[to] = bytes_[from];
        }
      }
    }
    return true;
  }

 private:
  const uint8_t* bytes_;
  uint64_t length_, given_;
  unsigned bpp_;
  uint32_t ox_, oy_;
};

// A level's tiles, 64 x 64 each from the top left, the last in a row and a column cut to the
// level's size, drawn into the image-sized layer surface.
bool CheckLevel(XcfStream& s, XcfBudget& budget, const XcfImage& image, uint32_t at, unsigned bpp, uint32_t maxW,
                uint32_t maxH) {
  uint32_t w = 0, h = 0;
  std::vector<uint32_t> tiles;
  if (!s.Seek(at) || !s.Read32(w) || !s.Read32(h) || !s.ReadOffsets(tiles) || !budget.Spend(tiles.size() + 2))
    return false;
  if (tiles.empty()) return true;
  if (w == 0 || h == 0 || w > maxW || h > maxH) return false;
  std::vector<uint8_t> values;
  uint32_t tx = 0, ty = 0;
  for (size_t j = 0; j < tiles.size(); ++j) {
    const uint32_t ox = tx + kTileSide > w ? w % kTileSide : kTileSide;
    const uint32_t oy = ty + kTileSide > h ? h % kTileSide : kTileSide;
    const uint32_t next = j + 1 < tiles.size() ? tiles[j + 1] : 0;
    // The tile's length: up to the next tile, or, for the last, six bytes a pixel.
    if (next != 0 && (next <= tiles[j] || next > s.Size())) return false;
    const uint32_t length = next != 0 ? next - tiles[j] : ox * oy * 6;
    if (!s.Seek(tiles[j]) || !budget.Spend(static_cast<uint64_t>(ox) * oy * (bpp + 1) + length)) return false;
    const XcfTile tile(s, tiles[j], length, bpp, ox, oy);
    // Only an indexed picture's values are looked at (its colour indexes, below).
    const bool indexed = image.type == kIndexed;
    if (!(image.compression == kStored ? tile.Stored(indexed ? &values : nullptr) : tile.Runs(values))) return false;
    // Colour indexes of the rows the reader copies (none when the tile passes the right edge).
    if (indexed && tx + ox <= image.width) {
      const uint32_t rows = ty >= image.height ? 0 : image.height - ty < oy ? image.height - ty : oy;
      for (size_t k = 0; k < static_cast<size_t>(rows) * ox; ++k)
        if (values[k * bpp] >= image.colours) return false;
    }
    tx += kTileSide;
    if (tx >= w) {
      tx = 0;
      ty += kTileSide;
    }
    if (ty >= h) return budget.Keep(image.compression == kStored ? length : static_cast<uint64_t>(ox) * oy * bpp);
  }
  return true;
}

// A hierarchy: its size, bytes a pixel (3 or 4 for RGB, 1 or 2 for grey and indexed pictures:
// the reader draws no other) and its levels.
bool CheckHierarchy(XcfStream& s, XcfBudget& budget, const XcfImage& image, uint32_t at) {
  uint32_t w = 0, h = 0, bpp = 0;
  std::vector<uint32_t> levels;
  if (!s.Seek(at) || !s.Read32(w) || !s.Read32(h) || !s.Read32(bpp) || !s.ReadOffsets(levels) ||
      !budget.Spend(levels.size() + 3))
    return false;
  const bool layout = image.type == kRgb ? bpp == 3 || bpp == 4 : bpp == 1 || bpp == 2;
  if (!layout || w > kMaxXcfHierarchySide || h > kMaxXcfHierarchySide) return false;
  for (uint32_t level : levels)
    if (!CheckLevel(s, budget, image, level, bpp, w, h)) return false;
  return true;
}

// The cost of blending a w x h corner of an image-sized surface over the picture.
uint64_t BlendArea(const XcfImage& image, uint32_t w, uint32_t h) {
  return static_cast<uint64_t>(w < image.width ? w : image.width) * (h < image.height ? h : image.height);
}

bool CheckLayer(XcfStream& s, XcfBudget& budget, const XcfImage& image, uint32_t at) {
  uint32_t w = 0, h = 0, type = 0, hierarchy = 0, mask = 0;
  XcfProperties props;
  if (!s.Seek(at) || !s.Read32(w) || !s.Read32(h) || !s.Read32(type) || !SkipName(s, budget) ||
      !ReadProperties(s, budget, false, props) || !s.Read32(hierarchy) || !s.Read32(mask))
    return false;
  // The reader places and shows a layer by these two, unset when missing.
  if (!props.offsets || !props.visibleGiven) return false;
  if (!CheckHierarchy(s, budget, image, hierarchy)) return false;
  // The layer's corner of the surface (its size cut to 16 bits) blended over the picture.
  return !props.visible || budget.Spend(BlendArea(image, w & 0xFFFF, h & 0xFFFF));
}

// A channel: the reader fills a surface with its colour and opacity and blends it over the
// whole picture (its pixels are never read).
bool CheckChannel(XcfStream& s, XcfBudget& budget, const XcfImage& image, uint32_t at) {
  uint32_t w = 0, h = 0, hierarchy = 0;
  XcfProperties props;
  if (!s.Seek(at) || !s.Read32(w) || !s.Read32(h) || !SkipName(s, budget) ||
      !ReadProperties(s, budget, false, props) || !s.Read32(hierarchy))
    return false;
  if (!props.visibleGiven || !props.opacity || !props.colour) return false;
  return props.selection || !props.visible || budget.Spend(2 * BlendArea(image, image.width, image.height));
}

bool IsReadVersion(const uint8_t* sign) {
  for (const char* version : {"file", "v001", "v002", "v003"})
    if (std::memcmp(sign + 9, version, 5) == 0) return true;  // with the ending zero
  return false;
}

}  // namespace

PictureCheck CheckXcf(const uint8_t* data, size_t size) {
  if (size < 14 || std::memcmp(data, "gimp xcf ", 9) != 0 || !IsReadVersion(data)) return {};
  XcfStream s(data, size);
  XcfBudget budget;
  XcfImage image;
  XcfProperties props;
  std::vector<uint32_t> layers, channels;
  if (!s.Skip(14) || !s.Read32(image.width) || !s.Read32(image.height) || !s.Read32(image.type)) return {};
  const PictureCheck measured = MeasuredPicture(PictureFormat::Xcf, image.width, image.height);
  if (measured.format == PictureFormat::None || image.type > kIndexed) return {};
  if (!ReadProperties(s, budget, true, props) || props.compression > kRuns) return {};
  if (image.type == kIndexed && props.colours == 0) return {};
  image.compression = props.compression;
  image.colours = props.colours;
  // The picture and the layer surface; the lists of layers and channels follow each other.
  // A picture with no layer (GIMP writes none) would be read as nothing at all.
  if (!budget.Spend(2 * BlendArea(image, image.width, image.height)) || !s.ReadOffsets(layers) || layers.empty() ||
      !s.ReadOffsets(channels) || !budget.Keep(4 * layers.size() + 8 * channels.size()))
    return {};
  for (uint32_t layer : layers)
    if (!CheckLayer(s, budget, image, layer)) return {};
  if (!channels.empty() && !budget.Spend(BlendArea(image, image.width, image.height))) return {};
  for (uint32_t channel : channels)
    if (!CheckChannel(s, budget, image, channel)) return {};
  return measured;
}
