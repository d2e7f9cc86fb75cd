// The picture check: one function a format, each accepting only what the installed reader of
// that format (SDL_image 1.2 over libpng and libjpeg) reads within its buffers. Where a reader
// walks a compressed stream with tables or positions it never bounds (GIF's LZW codes, BMP's
// and TGA's runs), the walk is replayed here with the reader's own rules and refused at the
// first step that would leave the picture, the table or the file; where a reader bounds its
// stream itself (libpng, libjpeg), the header is checked.
#include "engine/PictureCheck.h"

#include "engine/PictureCheckXpmXcf.h"

#include <cstring>
#include <vector>

namespace {

// Bounded reads over the file's bytes; every read is preceded by a Has.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}
  bool Has(size_t at, unsigned long long n) const { return at <= size_ && n <= size_ - at; }
  bool StartsWith(const char* text, size_t n) const { return Has(0, n) && std::memcmp(data_, text, n) == 0; }
  const uint8_t* At(size_t at) const { return data_ + at; }
  unsigned U8(size_t at) const { return data_[at]; }
  unsigned Le16(size_t at) const { return data_[at] | data_[at + 1] << 8; }
  int Sle16(size_t at) const { return static_cast<int16_t>(Le16(at)); }
  unsigned Be16(size_t at) const { return data_[at] << 8 | data_[at + 1]; }
  uint32_t Le32(size_t at) const { return Le16(at) | static_cast<uint32_t>(Le16(at + 2)) << 16; }
  uint32_t Be32(size_t at) const { return static_cast<uint32_t>(Be16(at)) << 16 | Be16(at + 2); }

 private:
  const uint8_t* data_;
  size_t size_;
};

bool SizeFits(long long w, long long h) {
  return w >= 1 && h >= 1 && w <= kMaxPictureSide && h <= kMaxPictureSide && w * h * 4 <= kMaxPictureBytes;
}

PictureCheck Accept(PictureFormat format, long long w, long long h) {
  PictureCheck check;
  if (!SizeFits(w, h)) return check;
  check.format = format;
  check.width = check.decodedWidth = static_cast<int>(w);
  check.height = static_cast<int>(h);
  return check;
}

bool IsBlank(unsigned c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(unsigned c) { return c >= '0' && c <= '9'; }

// ---- PNG: libpng checks what its chunks hold and their checksums itself; the size and the
// pixel layout of the header, and the chunks' lengths, are checked here.

PictureCheck CheckPng(const Bytes& b) {
  if (!b.Has(0, 33) || b.Be32(8) != 13 || std::memcmp(b.At(12), "IHDR", 4) != 0) return {};
  const uint32_t w = b.Be32(16), h = b.Be32(20);
  const unsigned depth = b.U8(24), colour = b.U8(25);
  bool layout = false;
  switch (colour) {
    case 0: layout = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16; break;
    case 3: layout = depth == 1 || depth == 2 || depth == 4 || depth == 8; break;
    case 2:
    case 4:
    case 6: layout = depth == 8 || depth == 16; break;
    default: break;
  }
  if (!layout || b.U8(26) != 0 || b.U8(27) != 0 || b.U8(28) > 1) return {};
  // SDL_image feeds libpng without telling it where the file ends, and libpng reads on past
  // it for ever: the chunks up to the end chunk, with image data before it, lie in the file.
  bool imageData = false;
  for (size_t at = 8;;) {
    if (!b.Has(at, 12)) return {};
    const uint32_t length = b.Be32(at);
    if (length > 0x7FFFFFFFu || !b.Has(at + 12, length)) return {};
    if (std::memcmp(b.At(at + 4), "IDAT", 4) == 0) imageData = true;
    if (std::memcmp(b.At(at + 4), "IEND", 4) == 0) break;
    at += 12 + static_cast<size_t>(length);
  }
  if (!imageData) return {};
  return Accept(PictureFormat::Png, w, h);
}

// ---- JPEG: the segments up to the frame header lie in the file; the frame is one libjpeg
// decodes (8-bit samples, 1, 3 or 4 components, baseline, extended, progressive or
// arithmetic) and of a size within bounds. libjpeg bounds the entropy-coded data itself.

bool IsDecodedFrame(unsigned marker) {
  return marker == 0xC0 || marker == 0xC1 || marker == 0xC2 || marker == 0xC9 || marker == 0xCA;
}

PictureCheck CheckJpeg(const Bytes& b) {
  size_t at = 2;
  for (;;) {
    if (!b.Has(at, 2) || b.U8(at) != 0xFF) return {};
    while (b.Has(at + 1, 1) && b.U8(at + 1) == 0xFF) ++at;  // fill bytes before a marker
    if (!b.Has(at, 2)) return {};
    const unsigned marker = b.U8(at + 1);
    at += 2;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // markers without a segment
    // A second start, the end or the scan before a frame header, or a frame libjpeg does not
    // decode: nothing to read.
    if (marker == 0x00 || marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return {};
    if ((marker & 0xF0) == 0xC0 && marker != 0xC4 && marker != 0xC8 && marker != 0xCC && !IsDecodedFrame(marker))
      return {};
    if (!b.Has(at, 2)) return {};
    const size_t length = b.Be16(at);
    if (length < 2 || !b.Has(at, length)) return {};
    if (IsDecodedFrame(marker)) {
      if (length < 8) return {};
      const unsigned precision = b.U8(at + 2), h = b.Be16(at + 3), w = b.Be16(at + 5), components = b.U8(at + 7);
      if (precision != 8 || (components != 1 && components != 3 && components != 4) || length != 8 + 3 * components)
        return {};
      for (unsigned k = 0; k < components; ++k) {
        const unsigned sampling = b.U8(at + 9 + 3 * k);
        const unsigned across = sampling >> 4, down = sampling & 15;
        if (across < 1 || across > 4 || down < 1 || down > 4 || b.U8(at + 10 + 3 * k) > 3) return {};
      }
      return Accept(PictureFormat::Jpeg, w, h);
    }
    at += length;
  }
}

// ---- GIF: the reader decodes the first image. Its extension loops end only at an empty
// sub-block (at the end of the file they never end), and its LZW decoder follows codes
// through a table and a stack it never bounds: the blocks are walked, and the codes are read
// as its code reader reads them, up to the image's last pixel, each within what the decoder
// has defined.

const int kGifTableSize = 4096;

// The decoder's code reader: the data sub-blocks go into one buffer whose last two bytes are
// carried before the next block's. A code that needs bits the sub-blocks never gave it (the
// reader would take stale bytes of its buffer) is refused.
class GifCodeReader {
 public:
  GifCodeReader(const Bytes& b, size_t at) : b_(b), at_(at) {}
  // 1 and the code; 0 where the decoder finds no more data (it stops); -1 refused.
  int Next(int codeSize, int& code) {
    if (curbit_ + codeSize >= lastbit_) {
      if (done_) return 0;
      if (!b_.Has(at_, 1)) return -1;
      const unsigned count = b_.U8(at_++);
      if (!b_.Has(at_, count)) return -1;
      // Before the first block the decoder's two carried bytes are whatever its buffer held.
      const int carriedFrom = lastByte_ - 2;
      unknown_ = carriedFrom < 0 ? 2 : carriedFrom < unknown_ ? unknown_ - carriedFrom : 0;
      if (carriedFrom >= 0) {
        buffer_[0] = buffer_[carriedFrom];
        buffer_[1] = buffer_[carriedFrom + 1];
      }
      std::memcpy(buffer_ + 2, b_.At(at_), count);
      at_ += count;
      done_ = count == 0;
      lastByte_ = 2 + static_cast<int>(count);
      curbit_ = curbit_ - lastbit_ + 16;
      lastbit_ = lastByte_ * 8;
    }
    if (curbit_ + codeSize > lastbit_ || curbit_ / 8 < unknown_) return -1;
    code = 0;
    for (int j = 0; j < codeSize; ++j) code |= ((buffer_[(curbit_ + j) / 8] >> ((curbit_ + j) % 8)) & 1) << j;
    curbit_ += codeSize;
    return 1;
  }

 private:
  const Bytes& b_;
  size_t at_;
  uint8_t buffer_[2 + 255] = {};
  int curbit_ = 0, lastbit_ = 0, lastByte_ = 0;
  int unknown_ = 2;  // leading bytes of the buffer the data never gave
  bool done_ = false;
};

// The image data from at (after the minimum code size) decodes pixels codes within the table.
bool CheckGifCodes(const Bytes& b, size_t at, int minCodeSize, long long pixels) {
  GifCodeReader codes(b, at);
  const int clear = 1 << minCodeSize, end = clear + 1;
  int codeSize = minCodeSize + 1, sizeLimit = 2 * clear, next = clear + 2;
  std::vector<int> length(kGifTableSize, 1);  // pixels each code stands for
  int code = 0, previous = 0;
  int got;
  // A string starts with a literal: the first code, once clear codes are passed, and the
  // code after every later clear code.
  do {
    got = codes.Next(codeSize, code);
    if (got <= 0) return got == 0;
  } while (code == clear);
  if (code >= clear) return false;
  previous = code;
  long long produced = 1;
  while (produced < pixels) {
    got = codes.Next(codeSize, code);
    if (got <= 0) return got == 0;
    if (code == clear) {
      codeSize = minCodeSize + 1;
      sizeLimit = 2 * clear;
      next = clear + 2;
      got = codes.Next(codeSize, code);
      if (got <= 0) return got == 0;
      if (code >= clear) return false;
      previous = code;
      ++produced;
      continue;
    }
    if (code == end) return true;
    if (code > next) return false;  // a code the table does not hold yet
    produced += code == next ? length[previous] + 1 : length[code];
    if (next < kGifTableSize) {
      length[next] = length[previous] + 1;
      ++next;
      if (next >= sizeLimit && sizeLimit < kGifTableSize) {
        sizeLimit *= 2;
        ++codeSize;
      }
    }
    previous = code;
  }
  return true;
}

// Sub-blocks from at up to and including the empty one; at := after it.
bool SkipSubBlocks(const Bytes& b, size_t& at) {
  for (;;) {
    if (!b.Has(at, 1)) return false;
    const unsigned count = b.U8(at++);
    if (count == 0) return true;
    if (!b.Has(at, count)) return false;
    at += count;
  }
}

size_t GifColourTableBytes(unsigned flags) { return flags & 0x80 ? 3 * (2u << (flags & 7)) : 0; }

PictureCheck CheckGif(const Bytes& b) {
  if (!b.Has(0, 13)) return {};
  const long long screenW = b.Le16(6), screenH = b.Le16(8);
  size_t at = 13 + GifColourTableBytes(b.U8(10));
  for (;;) {
    if (!b.Has(at, 1)) return {};
    const unsigned block = b.U8(at++);
    if (block == 0x21) {
      if (!b.Has(at, 1)) return {};
      const unsigned label = b.U8(at++);
      // The reader takes the graphic control's first sub-block whatever its size: an empty
      // one would not end the extension for it.
      if (label == 0xF9 && (!b.Has(at, 1) || b.U8(at) == 0)) return {};
      if (!SkipSubBlocks(b, at)) return {};
    } else if (block == 0x2C) {
      if (!b.Has(at, 9)) return {};
      const long long x = b.Le16(at), y = b.Le16(at + 2), w = b.Le16(at + 4), h = b.Le16(at + 6);
      const unsigned flags = b.U8(at + 8);
      at += 9 + GifColourTableBytes(flags);
      if (x + w > screenW || y + h > screenH || !SizeFits(w, h) || !b.Has(at, 1)) return {};
      const int minCodeSize = static_cast<int>(b.U8(at++));
      if (minCodeSize < 1 || minCodeSize > 8 || !CheckGifCodes(b, at, minCodeSize, w * h)) return {};
      return Accept(PictureFormat::Gif, w, h);
    } else {
      return {};  // the trailer before any image, or a byte that starts no block
    }
  }
}

// ---- BMP: the header, the masks and the colour table lie in the file, the layout is one the
// reader decodes, and the rows (or the runs of RLE8 and RLE4, walked) fill no more than the
// picture and lie in the file.

bool CheckBmpRuns(const Bytes& b, size_t at, long long w, long long h, bool eightBit) {
  long long x = 0, y = 0;
  for (;;) {
    if (!b.Has(at, 2)) return false;
    const unsigned count = b.U8(at), value = b.U8(at + 1);
    at += 2;
    if (count != 0) {
      if (y >= h || x + count > w) return false;
      x += count;
      continue;
    }
    switch (value) {
      case 0:  // end of line
        x = 0;
        if (++y > h) return false;
        break;
      case 1: return true;  // end of picture
      case 2:               // move
        if (!b.Has(at, 2)) return false;
        x += b.U8(at);
        y += b.U8(at + 1);
        at += 2;
        if (x > w || y > h) return false;
        break;
      default: {  // value pixels stored as they are, padded to a 16-bit word
        if (y >= h || x + value > w) return false;
        size_t bytes = eightBit ? value : (value + 1) / 2;
        bytes += bytes & 1;
        if (!b.Has(at, bytes)) return false;
        at += bytes;
        x += value;
      }
    }
  }
}

PictureCheck CheckBmp(const Bytes& b) {
  if (!b.Has(0, 18)) return {};
  const uint32_t dataAt = b.Le32(10), infoSize = b.Le32(14);
  long long w = 0, h = 0;
  unsigned planes = 0, bits = 0;
  uint32_t compression = 0, coloursUsed = 0;
  if (infoSize == 12) {
    if (!b.Has(14, 12)) return {};
    w = b.Le16(18);
    h = b.Le16(20);
    planes = b.Le16(22);
    bits = b.Le16(24);
    if (bits > 8 && bits != 24) return {};
  } else if (infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 108 || infoSize == 124) {
    if (!b.Has(14, infoSize)) return {};
    w = static_cast<int32_t>(b.Le32(18));
    h = static_cast<int32_t>(b.Le32(22));
    planes = b.Le16(26);
    bits = b.Le16(28);
    compression = b.Le32(30);
    coloursUsed = b.Le32(46);
  } else {
    return {};
  }
  const bool topDown = h < 0;
  if (topDown) h = -h;
  if (planes != 1 || !SizeFits(w, h)) return {};
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return {};
  const bool runs = compression == 1 || compression == 2;
  if (compression > 3 || (compression == 1 && bits != 8) || (compression == 2 && bits != 4) ||
      (compression == 3 && bits != 16 && bits != 32) || (runs && topDown))
    return {};
  // 16- and 32-bit pictures read three or four colour masks after the first 40 bytes of the
  // header unless their pixels follow the header directly.
  const size_t headerEnd = 14 + infoSize;
  if ((bits == 16 || bits == 32) && !(compression == 0 && dataAt == headerEnd) && !b.Has(0, 14 + 40 + 16)) return {};
  if (bits <= 8) {
    const uint32_t colours = coloursUsed != 0 ? coloursUsed : 1u << bits;
    if (colours > 1u << bits || !b.Has(headerEnd, colours * (infoSize == 12 ? 3ull : 4ull))) return {};
  }
  if (runs) {
    if (!CheckBmpRuns(b, dataAt, w, h, bits == 8)) return {};
  } else {
    const unsigned long long rowBytes = (static_cast<unsigned long long>(w) * bits + 31) / 32 * 4;
    if (!b.Has(dataAt, rowBytes * static_cast<unsigned long long>(h))) return {};
  }
  return Accept(PictureFormat::Bmp, w, h);
}

// ---- PCX: a layout the reader decodes (1-bit planes, 8-bit indexes or 8-bit red, green and
// blue planes), with at least the bytes a line its width needs (the reader expands whole
// lines from its line buffer), the lines' runs in the file, and after them the 256-colour
// table that 8-bit indexes need.

PictureCheck CheckPcx(const Bytes& b) {
  if (!b.Has(0, 128)) return {};
  const unsigned encoding = b.U8(2), bits = b.U8(3), planes = b.U8(65);
  const long long w = static_cast<long long>(b.Sle16(8)) - b.Sle16(4) + 1;
  const long long h = static_cast<long long>(b.Sle16(10)) - b.Sle16(6) + 1;
  const long long lineBytes = b.Sle16(66);
  if (!((bits == 1 && planes >= 1 && planes <= 4) || (bits == 8 && (planes == 1 || planes == 3)))) return {};
  if (!SizeFits(w, h) || lineBytes <= 0 || lineBytes * 8 < w * bits) return {};
  const unsigned long long decodedLine = lineBytes * planes;
  size_t at = 128;
  if (encoding == 0) {
    if (!b.Has(at, decodedLine * h)) return {};
    at += decodedLine * h;
  } else {
    // Runs start afresh on every line; a run of length 0 repeats its byte to the line's end.
    for (long long y = 0; y < h; ++y) {
      unsigned long long filled = 0;
      while (filled < decodedLine) {
        if (!b.Has(at, 1)) return {};
        unsigned long long count = 1;
        if ((b.U8(at) & 0xC0) == 0xC0) {
          count = b.U8(at) & 0x3F;
          if (!b.Has(++at, 1)) return {};
          if (count == 0) count = decodedLine;
        }
        ++at;
        filled += count;
      }
    }
  }
  if (bits == 8 && planes == 1) {
    while (b.Has(at, 1) && b.U8(at) != 12) ++at;
    if (!b.Has(at, 1 + 768)) return {};
  }
  return Accept(PictureFormat::Pcx, w, h);
}

// ---- PNM: the header numbers read as the reader reads them (blanks and comments, then
// digits, ended by one blank), a depth of at most 8 bits, and a binary picture's rows in the
// file. The reader stops by itself at the end of a text picture.

bool ReadPnmNumber(const Bytes& b, size_t& at, long long& value) {
  unsigned c = 0;
  do {
    if (!b.Has(at, 1)) return false;
    c = b.U8(at++);
    if (c == '#') {
      do {
        if (!b.Has(at, 1)) return false;
        c = b.U8(at++);
      } while (c != '\r' && c != '\n');
    }
  } while (IsBlank(c));
  if (!IsDigit(c)) return false;
  value = 0;
  for (;;) {
    value = value * 10 + (c - '0');
    if (value > kMaxPictureSide || !b.Has(at, 1)) return false;
    c = b.U8(at++);
    if (!IsDigit(c)) return IsBlank(c);
  }
}

PictureCheck CheckPnm(const Bytes& b) {
  const unsigned kind = b.U8(1) - '1';  // P1 to P6: 0 to 2 as text, 3 to 5 binary
  const bool bitmap = kind % 3 == 0, grey = kind % 3 == 1;
  size_t at = 2;
  long long w = 0, h = 0, maxValue = 255;
  if (!ReadPnmNumber(b, at, w) || !ReadPnmNumber(b, at, h)) return {};
  if (!bitmap && (!ReadPnmNumber(b, at, maxValue) || maxValue < 1 || maxValue > 255)) return {};
  if (!SizeFits(w, h)) return {};
  if (kind >= 3) {
    const long long rowBytes = bitmap ? (w + 7) / 8 : grey ? w : 3 * w;
    if (!b.Has(at, static_cast<unsigned long long>(rowBytes * h))) return {};
  }
  return Accept(PictureFormat::Pnm, w, h);
}

// ---- TGA (no signature: tried last): a type and depth the reader decodes, the colour map
// a colour-mapped picture needs, and the pixels, stored or in runs (walked to the picture's
// last pixel), in the file.

PictureCheck CheckTga(const Bytes& b) {
  if (!b.Has(0, 18)) return {};
  const unsigned idLength = b.U8(0), hasMap = b.U8(1), type = b.U8(2), mapLength = b.Le16(5), mapBits = b.U8(7);
  const long long w = b.Le16(12), h = b.Le16(14);
  const unsigned bits = b.U8(16), flags = b.U8(17);
  const unsigned baseType = type & ~8u;
  if (hasMap > 1 || type < 1 || type > 11 || baseType < 1 || baseType > 3) return {};
  if (baseType == 1 && (hasMap != 1 || bits != 8 || mapLength < 1 || mapLength > 256)) return {};
  if (baseType == 2 && bits != 15 && bits != 16 && bits != 24 && bits != 32) return {};
  if (baseType == 3 && bits != 8) return {};
  if (hasMap && mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32) return {};
  if ((flags & 0xD0) != 0 || !SizeFits(w, h)) return {};  // interleaved, or stored right to left
  size_t at = 18 + idLength + (hasMap ? mapLength * ((mapBits + 7) / 8) : 0);
  if (!b.Has(0, at)) return {};
  const unsigned long long pixelBytes = (bits + 7) / 8, pixels = w * h;
  if (type < 9) {
    if (!b.Has(at, pixels * pixelBytes)) return {};
  } else {
    for (unsigned long long done = 0; done < pixels;) {
      if (!b.Has(at, 1)) return {};
      const unsigned packet = b.U8(at++);
      const unsigned long long count = (packet & 0x7F) + 1;
      const unsigned long long stored = packet & 0x80 ? 1 : (count < pixels - done ? count : pixels - done);
      if (!b.Has(at, stored * pixelBytes)) return {};
      at += stored * pixelBytes;
      done += count;
    }
  }
  return Accept(PictureFormat::Tga, w, h);
}


// ---- TIFF: libtiff bounds its directories, strips, tiles and codecs itself; the size of
// the first directory (the one the reader decodes) is read here as libtiff reads it, so that
// the engine's bounds hold before the reader allocates the picture. libtiff's work and
// buffers grow with the samples of a pixel as well (a file of 128 KB with 2,000 samples a
// pixel took 133 MB and seconds): the samples count in the bound as four bytes would.

PictureCheck CheckTiff(const Bytes& b) {
  const bool little = b.U8(0) == 'I';
  const auto u16 = [&](size_t at) { return little ? b.Le16(at) : b.Be16(at); };
  const auto u32 = [&](size_t at) { return little ? b.Le32(at) : b.Be32(at); };
  if (!b.Has(0, 8)) return {};
  const size_t directory = u32(4);
  if (!b.Has(directory, 2)) return {};
  const unsigned entries = u16(directory);
  if (!b.Has(directory + 2, 12ull * entries)) return {};
  enum { kWidth, kLength, kSamples };
  long long value[3] = {0, 0, 1};
  int seen[3] = {0, 0, 0};
  for (unsigned k = 0; k < entries; ++k) {
    const size_t entry = directory + 2 + 12 * k;
    const unsigned tag = u16(entry), type = u16(entry + 2);
    const int field = tag == 256 ? kWidth : tag == 257 ? kLength : tag == 277 ? kSamples : -1;
    if (field < 0) continue;
    // One SHORT or LONG, held in the entry (another type or count, or the tag twice, is a
    // value libtiff might read otherwise than this check).
    if (u32(entry + 4) != 1 || (type != 3 && type != 4) || seen[field]++ != 0) return {};
    value[field] = type == 3 ? u16(entry + 8) : u32(entry + 8);
  }
  const long long w = value[kWidth], h = value[kLength], samples = value[kSamples] > 4 ? value[kSamples] : 4;
  if (SizeFits(w, h) && w * h * samples > kMaxPictureBytes) return {};
  return Accept(PictureFormat::Tiff, w, h);
}

// ---- WEBP: the reader takes only the simple lossy form, a "VP8 " chunk right after the
// RIFF header (lossless "VP8L" and extended "VP8X" files it refuses itself): it allocates the
// chunk's size as the file gives it and hands the chunk to libwebp, which decodes the key
// frame whose header starts it. The chunk lies in the file and the frame header is one
// libwebp takes.

PictureCheck CheckWebp(const Bytes& b) {
  if (!b.Has(0, 20) || std::memcmp(b.At(12), "VP8 ", 4) != 0) return {};
  const uint32_t chunk = b.Le32(16);
  if (chunk < 10 || !b.Has(20, chunk)) return {};
  // The frame tag: a key frame, version 0 to 3, shown, its first partition within the chunk.
  const uint32_t tag = b.U8(20) | b.U8(21) << 8 | b.U8(22) << 16;
  if ((tag & 1) != 0 || ((tag >> 1) & 7) > 3 || ((tag >> 4) & 1) == 0 || (tag >> 5) > chunk - 10) return {};
  if (b.U8(23) != 0x9D || b.U8(24) != 0x01 || b.U8(25) != 0x2A) return {};
  return Accept(PictureFormat::Webp, b.Le16(26) & 0x3FFF, b.Le16(28) & 0x3FFF);
}

// ---- LBM (ILBM, and PBM): the reader walks the chunks up to the body with seeks it never
// bounds (a size that takes it back walks the same chunks for ever), writes the colour map
// into the picture's palette even where the picture has none (24 planes), and takes HAM
// colours from its table of 256 map colours wherever the map ends. The chunks are walked
// here as it walks them, forward and within the file, and the planes, map and modes are
// ones it decodes (it refuses other numbers of planes and maps of more than 256 colours
// itself). It rounds the width up to a multiple of 16: the picture is cut back to the
// header's width after decoding; and it puts a mask plane's bit into a pixel above its
// colour's: cleared after decoding. The body's lines it reads within their buffers itself.

PictureCheck CheckLbm(const Bytes& b) {
  const bool packed = std::memcmp(b.At(8), "PBM ", 4) == 0;
  bool header = false, ham = false;
  long long w = 0, h = 0;
  unsigned planes = 0, colours = 0;
  for (size_t at = 12;;) {
    if (!b.Has(at, 8)) return {};
    const uint8_t* id = b.At(at);
    uint32_t size = b.Be32(at + 4);
    at += 8;
    if (std::memcmp(id, "BODY", 4) == 0) break;
    // What the reader reads of the chunk, and what it counts as read before it skips the
    // rest (its sizes are 32-bit and its seek takes them as an int).
    uint32_t readBytes = 0, counted = 0;
    if (std::memcmp(id, "BMHD", 4) == 0) {
      readBytes = counted = 20;
      if (!b.Has(at, readBytes)) return {};
      w = b.Be16(at);
      h = b.Be16(at + 2);
      planes = b.U8(at + 8);
      header = true;
    } else if (std::memcmp(id, "CMAP", 4) == 0) {
      if (size > 3 * 256 || !b.Has(at, size)) return {};
      readBytes = counted = size;
      colours = size / 3;
    } else if (std::memcmp(id, "CAMG", 4) == 0) {
      readBytes = 4;
      counted = size;
      if (!b.Has(at, readBytes)) return {};
      ham = (b.Be32(at) & 0x800) != 0;
    }
    if (size & 1) ++size;
    const int32_t skip = static_cast<int32_t>(size - counted);
    if (skip < 0 || !b.Has(at + readBytes, static_cast<uint32_t>(skip))) return {};
    at += readBytes + static_cast<uint32_t>(skip);
  }
  if (!header) return {};
  if (packed) {
    if (ham || planes < 1 || planes > 8) return {};  // one byte a pixel, into an 8-bit picture
  } else if (planes != 1 && planes != 4 && planes != 8 && planes != 24) {
    return {};
  } else if (ham) {
    // A HAM pixel of n planes whose top two bits are clear takes colour n - 2 bits of the map.
    if (planes == 1 || planes == 24 || colours < 1u << (planes - 2)) return {};
  } else if (planes == 24 && colours > 0) {
    return {};  // the reader would write the map into a palette the picture does not have
  }
  const long long decodedWidth = (w + 15) / 16 * 16;
  if (decodedWidth * h * 4 > kMaxPictureBytes) return {};
  PictureCheck check = Accept(PictureFormat::Lbm, w, h);
  if (check.format != PictureFormat::None) {
    check.decodedWidth = static_cast<int>(decodedWidth);
    check.colourBits = packed || planes >= 8 ? 8 : static_cast<int>(planes);
  }
  return check;
}

// ---- XV thumbnail: the header's lines read as the reader reads them (carriage returns
// dropped, at most 1023 characters before the line feed), the size after the comments as
// sscanf's "%d %d" reads it, and the 8-bit rows of 3-3-2 colours in the file.

// The next line into line (its length in length); false where the reader finds none.
bool ReadXvLine(const Bytes& b, size_t& at, uint8_t (&line)[1024], size_t& length) {
  for (length = 0; length < sizeof line;) {
    if (!b.Has(at, 1)) return false;
    const unsigned c = b.U8(at++);
    if (c == '\r') continue;
    if (c == '\n') return true;
    line[length++] = static_cast<uint8_t>(c);
  }
  return false;
}

bool LineStartsWith(const uint8_t* line, size_t length, const char* text) {
  const size_t n = std::strlen(text);
  return length >= n && std::memcmp(line, text, n) == 0;
}

// A number as "%d" reads it from line[at, length): blanks, a sign, digits.
bool ScanInt(const uint8_t* line, size_t length, size_t& at, long long& value) {
  while (at < length && IsBlank(line[at])) ++at;
  const bool negative = at < length && line[at] == '-';
  if (at < length && (line[at] == '-' || line[at] == '+')) ++at;
  if (at >= length || !IsDigit(line[at])) return false;
  for (value = 0; at < length && IsDigit(line[at]); ++at)
    if (value <= kMaxPictureSide) value = value * 10 + (line[at] - '0');  // past the bounds: large enough
  if (negative) value = -value;
  return true;
}

PictureCheck CheckXv(const Bytes& b) {
  uint8_t line[1024];
  size_t length = 0, at = 0;
  if (!ReadXvLine(b, at, line, length) || !LineStartsWith(line, length, "P7 332")) return {};
  for (;;) {
    if (!ReadXvLine(b, at, line, length) || LineStartsWith(line, length, "#BUILTIN:")) return {};
    if (LineStartsWith(line, length, "#END_OF_COMMENTS")) break;
  }
  long long w = 0, h = 0;
  size_t scanned = 0;
  if (!ReadXvLine(b, at, line, length) || !ScanInt(line, length, scanned, w) || !ScanInt(line, length, scanned, h))
    return {};
  if (!SizeFits(w, h) || !b.Has(at, static_cast<unsigned long long>(w * h))) return {};
  return Accept(PictureFormat::Xv, w, h);
}

// ---- ICO and CUR: the reader reads every directory entry, takes the bitmap of the first
// entry with the most colours, and trusts what it reads: a field past the end of the file
// reads as whatever its variable held, and a pixel past the colours the bitmap gives takes
// an entry of its colour table never written. Every entry lies in the file, the chosen
// bitmap has the reader's header (40 bytes, uncompressed, 1, 4, 8 or 32 bits), its colour
// table (at most 256 colours), pixels and mask lie in the file, and its pixels name colours
// of its table.

bool IsIconHeader(const Bytes& b, unsigned type) {
  return b.Has(0, 6) && b.Le16(0) == 0 && b.Le16(2) == type && b.Le16(4) != 0;
}

PictureCheck CheckIcon(const Bytes& b, PictureFormat format) {
  const unsigned entries = b.Le16(4);
  if (!b.Has(6, 16ull * entries)) return {};
  unsigned most = 0;
  uint32_t at = 0;
  for (unsigned k = 0; k < entries; ++k) {
    const unsigned colours = b.U8(6 + 16 * k + 2) == 0 ? 256 : b.U8(6 + 16 * k + 2);
    if (colours > most) {
      most = colours;
      at = b.Le32(6 + 16 * k + 12);
    }
  }
  if (at > 0x7FFFFFFFu || !b.Has(at, 40) || b.Le32(at) != 40) return {};
  const long long w = static_cast<int32_t>(b.Le32(at + 4)), h = static_cast<int32_t>(b.Le32(at + 8)) >> 1;
  const unsigned bits = b.Le16(at + 14);
  const uint32_t compression = b.Le32(at + 16), coloursUsed = b.Le32(at + 32);
  if (compression != 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 32) || !SizeFits(w, h)) return {};
  size_t pixelsAt = at + 40;
  unsigned long long colours = 0;
  if (bits <= 8) {
    colours = coloursUsed != 0 ? coloursUsed : 1u << bits;
    if (colours > 256 || !b.Has(pixelsAt, 4 * colours)) return {};
    pixelsAt += 4 * colours;
  }
  // Rows padded to 4 bytes, the pixels' then the mask's; the last row's padding may be
  // missing.
  const unsigned long long row = (w * bits + 31) / 32 * 4, maskRow = (w + 31) / 32 * 4;
  const unsigned long long maskPadding = maskRow - (w + 7) / 8;
  if (!b.Has(pixelsAt, (row + maskRow) * h - maskPadding)) return {};
  if (bits <= 8 && colours < 1u << bits) {
    for (long long y = 0; y < h; ++y) {
      for (long long x = 0; x < w; ++x) {
        const unsigned byte = b.U8(pixelsAt + y * row + x * bits / 8);
        if (((byte >> (8 - bits - x * bits % 8)) & ((1u << bits) - 1)) >= colours) return {};
      }
    }
  }
  return Accept(format, w, h);
}

}  // namespace

PictureCheck MeasuredPicture(PictureFormat format, long long w, long long h) { return Accept(format, w, h); }

PictureCheck CheckPicture(const uint8_t* data, size_t size) {
  const Bytes b(data, size);
  if (size > kMaxPictureFileBytes) return {};
  if (b.StartsWith("\x89PNG\r\n\x1a\n", 8)) return CheckPng(b);
  if (b.StartsWith("\xFF\xD8\xFF", 3)) return CheckJpeg(b);
  if (b.StartsWith("GIF87a", 6) || b.StartsWith("GIF89a", 6)) return CheckGif(b);
  if (b.StartsWith("BM", 2)) return CheckBmp(b);
  if (b.Has(0, 3) && b.U8(0) == 10 && b.U8(1) <= 5 && b.U8(2) <= 1) return CheckPcx(b);
  if (b.Has(0, 3) && b.U8(0) == 'P' && b.U8(1) >= '1' && b.U8(1) <= '6' && IsBlank(b.U8(2))) return CheckPnm(b);
  if (b.StartsWith("II*\0", 4) || b.StartsWith("MM\0*", 4)) return CheckTiff(b);
  if (b.StartsWith("RIFF", 4) && b.Has(8, 4) && std::memcmp(b.At(8), "WEBP", 4) == 0) return CheckWebp(b);
  if (b.StartsWith("FORM", 4) && b.Has(8, 4) && (std::memcmp(b.At(8), "ILBM", 4) == 0 || std::memcmp(b.At(8), "PBM ", 4) == 0))
    return CheckLbm(b);
  if (b.StartsWith("P7", 2)) return CheckXv(b);
  if (IsIconHeader(b, 1)) return CheckIcon(b, PictureFormat::Ico);
  // A TGA's first bytes can look like a CUR's: one that is not a CUR is tried as a TGA.
  if (IsIconHeader(b, 2)) {
    const PictureCheck cursor = CheckIcon(b, PictureFormat::Cur);
    if (cursor.format != PictureFormat::None) return cursor;
  }
  if (b.StartsWith("/* XPM */", 9)) return CheckXpm(data, size);
  if (b.StartsWith("gimp xcf ", 9)) return CheckXcf(data, size);
  return CheckTga(b);
}
