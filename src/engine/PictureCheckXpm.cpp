// The XPM check. SDL_image 1.2's reader takes the file as quoted texts: it skips to the next
// double quote and reads to the one after it (no escapes; comments are skipped only because
// they hold no quote). The first text is the header, "width height colours chars-per-pixel"
// as sscanf reads them; then one text for each colour: chars-per-pixel characters of key,
// one more character skipped whatever it is, then pairs of a kind and a value up to the first
// value it knows; then for each row it reads, after the next quote, width x chars-per-pixel
// characters and the three that follow, whatever they are, and looks every key up. It trusts
// all of it: a row the file does not hold leaves it reading nothing, a key it does not know
// through a table slot that is empty, a colour line shorter than its key past the line, and a
// hexadecimal colour of a length it does not expect from a buffer it never filled. Its table
// chains keys by a weak hash, so chosen keys can make every lookup walk every colour.
//
// The check reads the same texts in the same way and accepts a file only when every row is
// whole (its closing quote where the width puts it), every key a colour line defined, every
// colour line resolved as the reader resolves it, and the reader's lookups walk its chains no
// more than a few steps a pixel.
#include "engine/PictureCheckXpmXcf.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Memory the reader's colour table may take: 40 bytes and the key for each colour.
constexpr uint64_t kMaxXpmTableBytes = uint64_t(64) << 20;
// Steps the reader's lookups may take along its chains: a few for each pixel, and a fixed
// allowance for small pictures with long tables.
constexpr uint64_t kXpmStepsEachPixel = 8;
constexpr uint64_t kXpmStepsAllowance = uint64_t(1) << 20;

// isspace in the C locale; the check accepts only ASCII where the reader classifies
// characters, so no locale can classify them otherwise.
bool IsXpmBlank(uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsAscii(const uint8_t* text, size_t length) {
  for (size_t k = 0; k < length; ++k)
    if (text[k] == 0 || text[k] >= 0x80) return false;
  return true;
}

// The file as the reader's line source reads it.
class XpmLines {
 public:
  XpmLines(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  // The text between the next two quotes; false when the file ends first. The reader ends a
  // line at a zero byte where this text goes on: none is accepted.
  bool Next(const uint8_t*& text, size_t& length) {
    if (!SkipToQuote()) return false;
    const size_t from = at_;
    while (at_ < size_ && data_[at_] != '"') {
      if (data_[at_] == 0) return false;
      ++at_;
    }
    if (at_ == size_) return false;
    text = data_ + from;
    length = at_ - from;
    ++at_;
    return true;
  }

  // A row: after the next quote, length characters ended by a quote, and two more characters
  // (the reader reads them with the row, so they must be there).
  bool NextRow(size_t length, const uint8_t*& text) {
    if (!SkipToQuote() || size_ - at_ < length + 3 || data_[at_ + length] != '"') return false;
    text = data_ + at_;
    at_ += length + 3;
    return true;
  }

 private:
  bool SkipToQuote() {
    while (at_ < size_ && data_[at_] != '"') ++at_;
    if (at_ == size_) return false;
    ++at_;
    return true;
  }

  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// The header's numbers as sscanf's "%d %d %d %d" reads them (blanks, a sign, digits), each
// from 1 up to a bound; more text after the fourth is ignored.
bool ReadHeader(const uint8_t* text, size_t length, long long (&numbers)[4]) {
  if (!IsAscii(text, length)) return false;
  size_t at = 0;
  for (long long& number : numbers) {
    while (at < length && IsXpmBlank(text[at])) ++at;
    if (at < length && text[at] == '+') ++at;
    if (at == length || text[at] < '0' || text[at] > '9') return false;  // a minus too: the reader wants 1 or more
    number = 0;
    for (; at < length && text[at] >= '0' && text[at] <= '9'; ++at)
      if ((number = number * 10 + (text[at] - '0')) > 0x7FFFFFFF) return false;
    if (number < 1) return false;
  }
  return true;
}

// The reader's known colour names, compared without case; a name counts only where it ends
// the line (the reader compares the character after it too).
bool IsKnownColourName(const uint8_t* name, size_t length) {
  for (const char* known : {"none", "black", "white", "red", "green", "blue"}) {
    size_t k = 0;
    while (k < length && known[k] != 0 && (name[k] | 0x20) == known[k]) ++k;
    if (k == length && known[k] == 0) return true;
  }
  return false;
}

// A colour line resolves as the reader resolves it: from the character after the key and the
// one after it, pairs of a kind and a value; kind "s" (a symbolic name) is passed over, a
// value that is a known name ending the line or a "#" with 3, 6 or 12 hexadecimal digits gives
// the colour. A "#" of another length is refused (the reader would read its digits from
// a buffer it never filled); a line that ends with no colour the reader refuses itself.
bool ColourResolves(const uint8_t* line, size_t length, size_t keyLength) {
  if (length <= keyLength || !IsAscii(line + keyLength, length - keyLength)) return false;
  size_t at = keyLength + 1;
  for (;;) {
    while (at < length && IsXpmBlank(line[at])) ++at;
    if (at == length) return false;
    const uint8_t kind = line[at];
    while (at < length && !IsXpmBlank(line[at])) ++at;
    while (at < length && IsXpmBlank(line[at])) ++at;
    const size_t value = at;
    while (at < length && !IsXpmBlank(line[at])) ++at;
    if (value == at) return false;
    if (kind == 's') continue;
    const size_t valueLength = at - value;
    if (line[value] == '#') return valueLength == 4 || valueLength == 7 || valueLength == 13;
    if (at == length && IsKnownColourName(line + value, valueLength)) return true;
  }
}

// The reader's colour table: a power of two of slots (256 at least) indexed by its hash of
// the key, each slot a chain with the newest key first. Lookups walk the chains as the
// reader's do, counting the steps.
class XpmColourTable {
 public:
  // The keys in the order of their colour lines.
  XpmColourTable(std::vector<const uint8_t*> keys, size_t keyLength) : keyLength_(keyLength), keys_(std::move(keys)) {
    size_t slots = 256;
    while (slots < keys_.size()) slots <<= 1;
    heads_.assign(slots, kNone);
    next_.resize(keys_.size());
    for (uint32_t entry = 0; entry < keys_.size(); ++entry) {
      const uint32_t slot = Slot(keys_[entry]);
      next_[entry] = heads_[slot];
      heads_[slot] = entry;
    }
  }

  // True when the key is in the table; steps grows by the chain entries the reader visits.
  bool Find(const uint8_t* key, uint64_t& steps) const {
    for (uint32_t entry = heads_[Slot(key)]; entry != kNone; entry = next_[entry]) {
      ++steps;
      if (std::equal(key, key + keyLength_, keys_[entry])) return true;
    }
    return false;
  }

 private:
  static constexpr uint32_t kNone = 0xFFFFFFFFu;

  // The reader's hash: hash * 33 + each character as a signed char, in 32-bit arithmetic.
  uint32_t Slot(const uint8_t* key) const {
    uint32_t hash = 0;
    for (size_t k = 0; k < keyLength_; ++k) hash = hash * 33 + static_cast<uint32_t>(static_cast<int8_t>(key[k]));
    return hash & static_cast<uint32_t>(heads_.size() - 1);
  }

  size_t keyLength_;
  std::vector<const uint8_t*> keys_;
  std::vector<uint32_t> heads_, next_;
};

}  // namespace

PictureCheck CheckXpm(const uint8_t* data, size_t size) {
  XpmLines lines(data, size);
  const uint8_t* text = nullptr;
  size_t length = 0;
  long long header[4] = {};
  if (!lines.Next(text, length) || !ReadHeader(text, length, header)) return {};
  const long long width = header[0], height = header[1], colours = header[2], keyLength = header[3];
  const PictureCheck measured = MeasuredPicture(PictureFormat::Xpm, width, height);
  if (measured.format == PictureFormat::None || (40 + keyLength) * colours > static_cast<long long>(kMaxXpmTableBytes))
    return {};
  const size_t cpp = static_cast<size_t>(keyLength);
  std::vector<const uint8_t*> keys;
  for (long long k = 0; k < colours; ++k) {
    if (!lines.Next(text, length) || !ColourResolves(text, length, cpp)) return {};
    keys.push_back(text);
  }
  const XpmColourTable table(std::move(keys), cpp);
  const uint64_t pixels = static_cast<uint64_t>(width) * height;
  const uint64_t maxSteps = kXpmStepsEachPixel * pixels + kXpmStepsAllowance;
  uint64_t steps = 0;
  for (long long y = 0; y < height; ++y) {
    if (!lines.NextRow(static_cast<size_t>(width) * cpp, text)) return {};
    for (long long x = 0; x < width; ++x, text += cpp)
      if (!table.Find(text, steps) || steps > maxSteps) return {};
  }
  return measured;
}
