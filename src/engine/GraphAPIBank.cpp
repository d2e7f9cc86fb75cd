// Graphics layer: the engine's own image banks ".ruv" (raw 32-bit pixel runs) and ".w16"
// (5-6-5 colour runs and a separate alpha plane). Little-endian; a count, then the records.
//
// Bank files are untrusted: the readers check every length and count against the bytes they
// loaded before using it, allocate the records and the array themselves, never write past a
// surface (runs beyond w x h are cut), and stop at the first damaged record, returning the
// records read before it. A record of size 0 or less, or too large to create, reads as an
// empty record (no surface) at its stored position.
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "engine/GraphAPI.h"
#include "engine/PixelAccess.h"
#include "foundation/FileReplacement.h"
#include "foundation/ProcessEnd.h"
#include "foundation/TextHelpers.h"

using pixels::Rgba;
using pixels::ScopedLock;
using pixels::WithAccess;

namespace {

const size_t kHeaderSize = 41;
const unsigned kMaxRuvRun = 65535;
const unsigned kMaxW16Run = 255;

// ---- writing ----

void Put8(std::vector<unsigned char>& out, unsigned v) { out.push_back(static_cast<unsigned char>(v)); }
void Put16(std::vector<unsigned char>& out, unsigned v) {
  Put8(out, v & 255);
  Put8(out, (v >> 8) & 255);
}
void Put32(std::vector<unsigned char>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void Set32(std::vector<unsigned char>& out, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) out[at + k] = static_cast<unsigned char>(v >> (8 * k));
}

// Run-length coder of one plane: runs never cross a row end and never exceed maxRun.
class RunWriter {
 public:
  RunWriter(std::vector<unsigned char>& out, unsigned maxRun, int valueBytes)
      : out_(out), maxRun_(maxRun), valueBytes_(valueBytes) {}
  void Add(uint32_t value) {
    if (count_ != 0 && (value != value_ || count_ == maxRun_)) Flush();
    if (count_ == 0) value_ = value;
    ++count_;
  }
  void EndRow() { Flush(); }
  size_t Runs() const { return runs_; }

 private:
  void Flush() {
    if (count_ == 0) return;
    if (maxRun_ > 255)
      Put16(out_, count_);
    else
      Put8(out_, count_);
    if (valueBytes_ == 4)
      Put32(out_, value_);
    else if (valueBytes_ == 2)
      Put16(out_, value_);
    else
      Put8(out_, value_);
    ++runs_;
    count_ = 0;
  }
  std::vector<unsigned char>& out_;
  unsigned maxRun_;
  int valueBytes_;
  unsigned count_ = 0;
  uint32_t value_ = 0;
  size_t runs_ = 0;
};

// Calls fn(raw, rgba) for the record's top-left w x h pixels, row by row, then endRow() after
// each row. Pixels the record claims beyond its real surface read as raw 0 (transparent).
template <class Fn, class EndRow>
bool WalkPixels(const Image* image, Fn fn, EndRow endRow) {
  ScopedLock lock(image->img);
  if (!lock.ok()) return false;
  WithAccess(image->img, [&](auto A) {
    const Rgba none = A.Get(0);
    for (int y = 0; y < image->h; ++y) {
      const bool rowInside = y < A.Height();
      const Uint8* row = rowInside ? A.Row(y) : nullptr;
      for (int x = 0; x < image->w; ++x) {
        if (rowInside && x < A.Width()) {
          const Uint32 raw = A.Raw(row, x);
          fn(raw, A.Get(raw));
        } else {
          fn(0u, none);
        }
      }
      endRow();
    }
  });
  return true;
}

void PutHeader(std::vector<unsigned char>& out, const Image* image) {
  Put32(out, 0);
  const int fields[8] = {image->x, image->y, image->w, image->h, image->srx, image->sry, image->srw, image->srh};
  for (int v : fields) Put32(out, static_cast<uint32_t>(v));
  Put32(out, 0);
  Put8(out, image->img->format->Amask ? 1 : 0);
}

bool EncodeRuv(const Image* image, std::vector<unsigned char>& out) {
  PutHeader(out, image);
  RunWriter runs(out, kMaxRuvRun, 4);
  return WalkPixels(
      image, [&](Uint32 raw, const Rgba& c) { runs.Add(c.a == 0 ? 0 : raw); }, [&] { runs.EndRow(); });
}

bool EncodeW16(const Image* image, std::vector<unsigned char>& out) {
  PutHeader(out, image);
  const size_t lengthAt = out.size();
  Put32(out, 0);
  RunWriter colours(out, kMaxW16Run, 2);
  const bool ok = WalkPixels(
      image,
      [&](Uint32, const Rgba& c) {
        colours.Add(c.a == 0 ? 0 : static_cast<uint32_t>((c.r >> 3) << 11 | (c.g >> 2) << 5 | (c.b >> 3)));
      },
      [&] { colours.EndRow(); });
  if (!ok) return false;
  Set32(out, lengthAt, static_cast<uint32_t>(4 + 3 * colours.Runs()));
  RunWriter alphas(out, kMaxW16Run, 1);
  return WalkPixels(
      image, [&](Uint32, const Rgba& c) { alphas.Add(static_cast<uint32_t>(c.a)); }, [&] { alphas.EndRow(); });
}

// Leaves the file at its start.
long LengthFromStart(FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  const long length = std::ftell(file);
  std::fseek(file, 0, SEEK_SET);
  return length;
}

uint32_t Get32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
unsigned Get16(const unsigned char* p) { return static_cast<unsigned>(p[0]) | static_cast<unsigned>(p[1]) << 8; }

// The record of one image appended to out: false, with the message of the writer named who,
// when there is no image or it has no surface.
bool EncodeRecord(const Image* image, bool w16, std::vector<unsigned char>& out) {
  const char* who = w16 ? "SaveW16" : "SaveRuv";
  if (!image) {
    std::printf("\n%s brak img", who);
    return false;
  }
  if (!image->img) {
    std::printf("\n%s brak img->img", who);
    return false;
  }
  const size_t start = out.size();
  if (!(w16 ? EncodeW16(image, out) : EncodeRuv(image, out))) {
    out.resize(start);
    return false;
  }
  return true;
}

// A whole bank of the images: the count, then their records; an image without a picture is
// named and left out. Returns the number of records.
uint32_t EncodeBank(Image* const* images, int count, bool w16, std::vector<unsigned char>& bank) {
  bank.clear();
  Put32(bank, 0);
  uint32_t records = 0;
  for (int k = 0; images && k < count; ++k)
    if (EncodeRecord(images[k], w16, bank)) ++records;
  Set32(bank, 0, records);
  return records;
}

// The file's bytes replaced whole by the bank; a file that cannot be written says why.
int ReplaceWithBytes(const char* path, const std::vector<unsigned char>& bytes) {
  std::string why;
  if (ReplaceFileWith(path, reinterpret_cast<const char*>(bytes.data()), bytes.size(), why)) return 1;
  ReportNotSaved(path, why);
  return 0;
}

// One image written as a new bank (count 1), or appended to the bank at path (count + 1): the
// new bank is made of the old one's bytes and the record, and replaces it only once whole. A
// file that cannot be read, or holds no count yet, is written as a new bank.
int WriteRecord(const Image* image, const char* path, int newFile, bool w16) {
  std::vector<unsigned char> record;
  if (!EncodeRecord(image, w16, record) || !path) return 0;
  std::FILE* old = newFile ? nullptr : OpenFileToRead(path);
  unsigned char countBytes[4];
  if (old && (LengthFromStart(old) < 4 || std::fread(countBytes, 1, 4, old) != 4)) {
    std::fclose(old);
    old = nullptr;
  }
  if (!old) {
    std::vector<unsigned char> bank;
    Put32(bank, 1);
    bank.insert(bank.end(), record.begin(), record.end());
    return ReplaceWithBytes(path, bank);
  }
  const uint32_t count = Get32(countBytes);
  if (count == std::numeric_limits<uint32_t>::max()) {
    std::fclose(old);
    return 0;
  }
  std::string why;
  const int saved = ReplaceFile(
      path,
      [old, count, &record](std::FILE* file) {
        std::vector<unsigned char> next;
        Put32(next, count + 1);
        if (std::fwrite(next.data(), 1, 4, file) != 4) return false;
        std::vector<unsigned char> chunk(64 * 1024);
        size_t got;
        while ((got = std::fread(chunk.data(), 1, chunk.size(), old)) > 0)
          if (std::fwrite(chunk.data(), 1, got, file) != got) return false;
        return std::ferror(old) == 0 && std::fwrite(record.data(), 1, record.size(), file) == record.size();
      },
      why);
  std::fclose(old);
  if (!saved) ReportNotSaved(path, why);
  return saved;
}

void WriteBankFile(Image* const* images, const char* path, int count, bool w16) {
  if (!images || count < 1 || !path) return;
  std::vector<unsigned char> bank;
  if (EncodeBank(images, count, w16, bank) > 0) ReplaceWithBytes(path, bank);
}

// ---- reading ----

struct RecordHeader {
  int fields[8];  // x, y, w, h, srx, sry, srw, srh
  int alpha;
  long long pixels;  // w x h, 0 when either is 0 or less
};

RecordHeader ReadHeader(const unsigned char* p) {
  RecordHeader h;
  for (int k = 0; k < 8; ++k) h.fields[k] = static_cast<int>(Get32(p + 4 + 4 * k));
  h.alpha = p[40];
  const int w = h.fields[2], ht = h.fields[3];
  h.pixels = (w > 0 && ht > 0) ? static_cast<long long>(w) * ht : 0;
  return h;
}

// Walks runs of runBytes bytes (count first, countBytes wide) from begin until they cover
// `pixels` or reach end. Returns the position after the last run used, or null when the data
// ends first.
const unsigned char* ScanRuns(const unsigned char* begin, const unsigned char* end, size_t runBytes, int countBytes,
                              long long pixels) {
  long long covered = 0;
  const unsigned char* p = begin;
  while (covered < pixels) {
    if (static_cast<size_t>(end - p) < runBytes) return nullptr;
    covered += countBytes == 2 ? Get16(p) : p[0];
    p += runBytes;
  }
  return p;
}

// A new record for the header: a display-format surface of w x h (or an empty record), at the
// stored position.
Image* NewRecord(const RecordHeader& h) {
  Image* record = new Image;
  if (h.pixels > 0) GraphAPI::CreateSurface(record, h.fields[2], h.fields[3], h.alpha);
  record->x = h.fields[0];
  record->y = h.fields[1];
  return record;
}

// Fills the record's surface, in row-major order, from runs (count, value); fill(value, row,
// x0, x1) writes one span. Counts beyond the surface's pixels are cut.
template <class Fill>
void FillRuns(Image* record, const unsigned char* p, size_t runBytes, int countBytes, Fill fill) {
  SDL_Surface* s = record->img;
  if (!s) return;
  const long long total = static_cast<long long>(s->w) * s->h;
  long long index = 0;
  while (index < total) {
    long long count = countBytes == 2 ? Get16(p) : p[0];
    const unsigned char* value = p + countBytes;
    p += runBytes;
    if (count > total - index) count = total - index;
    while (count > 0) {
      const int y = static_cast<int>(index / s->w), x = static_cast<int>(index % s->w);
      const int span = static_cast<int>(count < s->w - x ? count : s->w - x);
      fill(value, y, x, x + span);
      index += span;
      count -= span;
    }
  }
}

class BankReader {
 public:
  BankReader(Image**& images, const unsigned char* data, size_t length)
      : images_(images), data_(data), end_(data + length) {
    images_ = nullptr;
    if (!data || length < 4) return;
    declared_ = Get32(data);
    const size_t fit = (length - 4) / kHeaderSize;
    capacity_ = declared_ < fit ? declared_ : fit;
    if (capacity_ > 0) images_ = new Image*[capacity_];
  }
  ~BankReader() {
    if (images_ && count_ == 0) {
      delete[] images_;
      images_ = nullptr;
    }
  }
  BankReader(const BankReader&) = delete;
  BankReader& operator=(const BankReader&) = delete;

  int ReadRuv() {
    const unsigned char* p = data_ + 4;
    while (count_ < capacity_ && static_cast<size_t>(end_ - p) >= kHeaderSize) {
      EndIfQuitPending();
      const RecordHeader h = ReadHeader(p);
      const unsigned char* runs = p + kHeaderSize;
      const unsigned char* next = ScanRuns(runs, end_, 6, 2, h.pixels);
      if (!next) break;
      Image* record = NewRecord(h);
      if (record->img) {
        ScopedLock lock(record->img);
        if (lock.ok()) {
          WithAccess(record->img, [&](auto A) {
            FillRuns(record, runs, 6, 2, [&](const unsigned char* value, int y, int x0, int x1) {
              const Uint32 raw = Get32(value);
              Uint8* row = A.Row(y);
              for (int x = x0; x < x1; ++x) A.PutRaw(row, x, raw);
            });
          });
        }
      }
      images_[count_++] = record;
      p = next;
    }
    return static_cast<int>(count_);
  }

  int ReadW16() {
    const unsigned char* p = data_ + 4;
    while (count_ < capacity_ && static_cast<size_t>(end_ - p) >= kHeaderSize + 4) {
      EndIfQuitPending();
      const RecordHeader h = ReadHeader(p);
      const unsigned char* lengthField = p + kHeaderSize;
      const uint32_t planeLength = Get32(lengthField);
      if (planeLength < 4 || planeLength > static_cast<size_t>(end_ - lengthField)) break;
      const unsigned char* colours = lengthField + 4;
      const unsigned char* alphas = lengthField + planeLength;
      if (!ScanRuns(colours, alphas, 3, 1, h.pixels)) break;
      const unsigned char* next = ScanRuns(alphas, end_, 2, 1, h.pixels);
      if (!next) break;
      Image* record = NewRecord(h);
      if (record->img) {
        ScopedLock lock(record->img);
        if (lock.ok()) {
          WithAccess(record->img, [&](auto A) {
            FillRuns(record, colours, 3, 1, [&](const unsigned char* value, int y, int x0, int x1) {
              const Uint32 c = Get16(value);
              const Uint32 raw = (c >> 11 & 31) << 19 | (c >> 5 & 63) << 10 | (c & 31) << 3;
              Uint8* row = A.Row(y);
              for (int x = x0; x < x1; ++x) A.PutRaw(row, x, raw);
            });
            FillRuns(record, alphas, 2, 1, [&](const unsigned char* value, int y, int x0, int x1) {
              const Uint32 alpha = static_cast<Uint32>(value[0]) << 24;
              Uint8* row = A.Row(y);
              for (int x = x0; x < x1; ++x) A.PutRaw(row, x, A.Raw(row, x) | alpha);
            });
          });
        }
      }
      images_[count_++] = record;
      p = next;
    }
    return static_cast<int>(count_);
  }

 private:
  Image**& images_;
  const unsigned char* data_;
  const unsigned char* end_;
  uint32_t declared_ = 0;
  size_t capacity_ = 0;
  size_t count_ = 0;
};

bool ReadWholeBank(const char* path, std::vector<unsigned char>& bytes) {
  FILE* file = OpenFileToRead(path);
  if (!file) return false;
  const long length = LengthFromStart(file);
  bool ok = length >= 0;
  if (ok && length > 0) {
    bytes.resize(static_cast<size_t>(length));
    ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
  }
  std::fclose(file);
  return ok;
}

}  // namespace

uint32_t GraphAPI::GetStoredImagesNo(const char* path) {
  FILE* file = OpenFileToRead(path);
  if (!file) return 0;
  unsigned char bytes[4];
  const bool ok = std::fread(bytes, 1, 4, file) == 4;
  std::fclose(file);
  return ok ? Get32(bytes) : 0;
}

int GraphAPI::GetImagesNo(const char* path) {
  const uint32_t count = GetStoredImagesNo(path);
  return count > static_cast<uint32_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                        : static_cast<int>(count);
}

int GraphAPI::SaveRuv(const Image* image, const char* path, int newFile) {
  return WriteRecord(image, path, newFile, false);
}

int GraphAPI::SaveW16(const Image* image, const char* path, int newFile) {
  return WriteRecord(image, path, newFile, true);
}

bool GraphAPI::WriteBMP(SDL_Surface* surface, std::FILE* file) {
  if (surface == nullptr || file == nullptr) return false;
  SDL_RWops* stream = SDL_RWFromFP(file, 0);
  return stream != nullptr && SDL_SaveBMP_RW(surface, stream, 1) == 0;
}

int GraphAPI::SaveBMP(SDL_Surface* surface, const char* path) {
  if (surface == nullptr) return 0;
  std::string why;
  if (ReplaceFile(path, [surface](std::FILE* file) { return WriteBMP(surface, file); }, why)) return 1;
  ReportNotSaved(path, why);
  return 0;
}

bool GraphAPI::WriteBank(std::FILE* file, Image* const* images, int count, bool w16) {
  std::vector<unsigned char> bank;
  if (!file || !images || count < 1 || EncodeBank(images, count, w16, bank) != static_cast<uint32_t>(count))
    return false;
  return std::fwrite(bank.data(), 1, bank.size(), file) == bank.size();
}

void GraphAPI::SaveRuvImages(Image* const* images, const char* path, int count) {
  WriteBankFile(images, path, count, false);
}

void GraphAPI::SaveW16Images(Image* const* images, const char* path, int count) {
  WriteBankFile(images, path, count, true);
}

int GraphAPI::DecodeRuv(Image**& images, const unsigned char* data, size_t length) {
  BankReader reader(images, data, length);
  return reader.ReadRuv();
}

int GraphAPI::DecodeW16(Image**& images, const unsigned char* data, size_t length) {
  BankReader reader(images, data, length);
  return reader.ReadW16();
}

int GraphAPI::LoadRuv(Image**& images, const char* path) {
  images = nullptr;
  std::vector<unsigned char> bytes;
  if (!ReadWholeBank(path, bytes)) return 0;
  return DecodeRuv(images, bytes.data(), bytes.size());
}

int GraphAPI::LoadW16(Image**& images, const char* path) {
  images = nullptr;
  std::vector<unsigned char> bytes;
  if (!ReadWholeBank(path, bytes)) return 0;
  return DecodeW16(images, bytes.data(), bytes.size());
}
