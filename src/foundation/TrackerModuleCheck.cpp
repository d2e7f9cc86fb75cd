#include "foundation/TrackerModuleCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "foundation/ByteOrder.h"

namespace trackermodule {
namespace {

using byteorder::Be16;
using byteorder::Le16;
using byteorder::Le32;

// Whether [start, start + length) lies inside the file (in 64 bits: no sum wraps).
bool Inside(uint64_t start, uint64_t length, size_t size) { return start <= size && length <= size - start; }

// Whether the text stands at that offset.
bool Has(const unsigned char* bytes, size_t size, size_t at, const char* text) {
  const size_t length = std::strlen(text);
  return Inside(at, length, size) && std::memcmp(bytes + at, text, length) == 0;
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// ---- Which reader MikMod picks ----

// The channels MikMod's MOD reader gives the signature at 1080, or -1 when it is none of
// its signatures (0 and 99 channels are signatures too); orpheus: its 16-bit sample flag
// counts, eightChannelStarTrekker: its order list may hold pattern pairs.
struct ModSignature {
  int channels = -1;
  bool orpheus = false;
  bool eightChannelStarTrekker = false;
};

ModSignature ModSignatureAt(const unsigned char* id) {
  ModSignature s;
  if (std::memcmp(id, "M.K.", 4) == 0 || std::memcmp(id, "M!K!", 4) == 0) {
    s.channels = 4;
  } else if ((std::memcmp(id, "FLT", 3) == 0 || std::memcmp(id, "EXO", 3) == 0) && IsDigit(id[3])) {
    if (id[3] == '4' || id[3] == '8') s.channels = id[3] - '0';
    s.eightChannelStarTrekker = id[3] == '8';
  } else if (std::memcmp(id, "OKTA", 4) == 0 || std::memcmp(id, "CD81", 4) == 0) {
    s.channels = 8;
  } else if (std::memcmp(id + 1, "CHN", 3) == 0 && IsDigit(id[0])) {
    s.channels = id[0] - '0';
  } else if ((std::memcmp(id + 2, "CH", 2) == 0 || std::memcmp(id + 2, "CN", 2) == 0) && IsDigit(id[0]) &&
             IsDigit(id[1])) {
    s.channels = (id[0] - '0') * 10 + (id[1] - '0');
    s.orpheus = id[3] == 'H';
  }
  return s;
}

const size_t kModHeader = 1084;

bool ClaimsPacked(const unsigned char* b, size_t size) {
  return Has(b, size, 0, "ziRC") || Has(b, size, 0, "PP20") || Has(b, size, 0, "S404") || Has(b, size, 0, "XPKF");
}

// 669's test, with a file too short for its tables counted as claimed (it would take
// bytes it cannot read as its own).
bool Claims669(const unsigned char* b, size_t size) {
  if (!Has(b, size, 0, "if") && !Has(b, size, 0, "JN")) return false;
  if (size < 497) return true;
  if (b[110] > 64 || b[111] > 128 || b[112] > 127) return false;
  for (size_t i = 113; i < 241; ++i)
    if (b[i] >= 0x80 && b[i] != 0xFF) return false;
  for (size_t i = 241; i < 369; ++i)
    if (b[i] == 0 || b[i] > 32) return false;
  for (size_t i = 369; i < 497; ++i)
    if (b[i] > 0x3F) return false;
  return true;
}

bool ClaimsAmf(const unsigned char* b, size_t size) {
  return Has(b, size, 0, "AMF") && size > 3 && b[3] >= 10 && b[3] <= 14;
}
bool ClaimsAsy(const unsigned char* b, size_t size) { return Has(b, size, 0, "ASYLUM Music Format V1.0"); }
bool ClaimsDsm(const unsigned char* b, size_t size) { return Has(b, size, 0, "RIFF") && Has(b, size, 8, "DSMF"); }
bool ClaimsFar(const unsigned char* b, size_t size) { return Has(b, size, 0, "FAR\xFE"); }
bool ClaimsGdm(const unsigned char* b, size_t size) { return Has(b, size, 0, "GDM\xFE"); }
bool ClaimsIt(const unsigned char* b, size_t size) { return Has(b, size, 0, "IMPM"); }
bool ClaimsImf(const unsigned char* b, size_t size) { return Has(b, size, 0x3C, "IM10"); }
bool ClaimsMod(const unsigned char* b, size_t size) {
  return size >= kModHeader && ModSignatureAt(b + 1080).channels >= 0;
}
bool ClaimsMed(const unsigned char* b, size_t size) { return Has(b, size, 0, "MMD0") || Has(b, size, 0, "MMD1"); }
bool ClaimsMtm(const unsigned char* b, size_t size) { return Has(b, size, 0, "MTM"); }
bool ClaimsOkt(const unsigned char* b, size_t size) { return Has(b, size, 0, "OKTASONG"); }
bool ClaimsS3m(const unsigned char* b, size_t size) { return Has(b, size, 0x2C, "SCRM"); }
// STM and STX both look for a Scream Tracker 2 signature at 20.
bool ClaimsStmOrStx(const unsigned char* b, size_t size) {
  return Has(b, size, 20, "!Scream!") || Has(b, size, 20, "BMOD2STM") || Has(b, size, 20, "WUZAMOD!");
}
bool ClaimsUlt(const unsigned char* b, size_t size) { return Has(b, size, 0, "MAS_UTrack_V00"); }
bool ClaimsUmx(const unsigned char* b, size_t size) { return Has(b, size, 0, "\xC1\x83\x2A\x9E"); }
bool ClaimsUni(const unsigned char* b, size_t size) { return Has(b, size, 0, "UN0") || Has(b, size, 0, "APUN"); }
bool ClaimsXm(const unsigned char* b, size_t size) {
  return Has(b, size, 0, "Extended Module: ") && size > 37 && b[37] == 0x1A;
}

// MikMod's readers in the order it asks them (the unpackers first), each with the format
// the engine checks it for; None for those it does not. A reader's test is mirrored
// exactly, or claims more than it would, never less.
struct Reader {
  TrackerFormat format;
  bool (*claims)(const unsigned char*, size_t);
};

const Reader kReaders[] = {
    {TrackerFormat::None, ClaimsPacked}, {TrackerFormat::None, Claims669}, {TrackerFormat::None, ClaimsAmf},
    {TrackerFormat::None, ClaimsAsy},    {TrackerFormat::None, ClaimsDsm}, {TrackerFormat::None, ClaimsFar},
    {TrackerFormat::None, ClaimsGdm},    {TrackerFormat::It, ClaimsIt},    {TrackerFormat::None, ClaimsImf},
    {TrackerFormat::Mod, ClaimsMod},     {TrackerFormat::None, ClaimsMed}, {TrackerFormat::None, ClaimsMtm},
    {TrackerFormat::None, ClaimsOkt},    {TrackerFormat::S3m, ClaimsS3m},  {TrackerFormat::None, ClaimsStmOrStx},
    {TrackerFormat::None, ClaimsUlt},    {TrackerFormat::None, ClaimsUmx}, {TrackerFormat::None, ClaimsUni},
    {TrackerFormat::Xm, ClaimsXm},
};

TrackerFormat ReaderOf(const unsigned char* bytes, size_t size) {
  for (const Reader& reader : kReaders)
    if (reader.claims(bytes, size)) return reader.format;
  return TrackerFormat::None;  // the 15-sample MOD reader's, or nobody's
}

// ---- MOD ----

// The header (title, 31 sample headers, order list, signature), then as many patterns of
// 64 rows as the order list names (MikMod counts the unused entries too when all are
// below 128), then each sample's data in turn.
bool ModFits(const unsigned char* b, size_t size) {
  ModSignature signature = ModSignatureAt(b + 1080);
  if (signature.channels < 1 || signature.channels > 64) return false;
  unsigned char positions[128];
  std::memcpy(positions, b + 952, sizeof positions);
  if (signature.eightChannelStarTrekker) {
    // An odd entry makes it four channels; else the entries name pairs of patterns.
    if (std::any_of(positions, positions + 128, [](unsigned char p) { return (p & 1) != 0; }))
      signature.channels = 4;
    else
      for (unsigned char& p : positions) p >>= 1;
  }
  const size_t songLength = std::min<size_t>(b[950], 128);
  unsigned highest = 0;
  for (size_t t = 0; t < songLength; ++t) highest = std::max<unsigned>(highest, positions[t]);
  if (std::all_of(positions + songLength, positions + 128, [](unsigned char p) { return p < 0x80; }))
    for (size_t t = songLength; t < 128; ++t) highest = std::max<unsigned>(highest, positions[t]);
  uint64_t end = kModHeader + (uint64_t{highest} + 1) * 64 * 4 * static_cast<uint64_t>(signature.channels);
  for (size_t t = 0; t < 31; ++t) {
    const unsigned char* sample = b + 20 + 30 * t;
    uint64_t length = uint64_t{Be16(sample + 22)} * 2;
    if (signature.orpheus && (sample[25] & 0x80) != 0) length *= 2;  // 16-bit samples
    end += length;
  }
  return end <= size;
}

// ---- S3M ----

const size_t kS3mHeader = 0x60;

// The header, order list and pointers (and the panning table when it says so), each
// instrument's header and, when it holds a sample ("SCRS"), the sample's data, and the start
// of each pattern (its rows are read up to the end of the file, no further).
bool S3mFits(const unsigned char* b, size_t size) {
  if (size < kS3mHeader) return false;
  const uint32_t orders = Le16(b + 0x20), instruments = Le16(b + 0x22), patterns = Le16(b + 0x24);
  if (orders > 255 || instruments > 255 || patterns > 255) return false;
  const size_t pointers = kS3mHeader + orders;
  const bool panningTable = b[0x35] == 252;
  if (!Inside(pointers, 2 * (instruments + patterns) + (panningTable ? 32 : 0), size)) return false;
  const bool screamTracker = (Le16(b + 0x28) >> 12) == 1;
  for (uint32_t t = 0; t < instruments; ++t) {
    const uint64_t at = uint64_t{Le16(b + pointers + 2 * t)} << 4;
    if (!Inside(at, 80, size)) return false;
    const unsigned char* instrument = b + at;
    if (std::memcmp(instrument + 0x4C, "SCRS", 4) != 0) continue;  // no sample is read
    uint64_t length = Le32(instrument + 0x10);
    if (screamTracker && length > 64000) length = 64000;  // as the reader cuts it
    if (length == 0) continue;
    const uint64_t offset = ((uint64_t{instrument[0x0D]} << 16) | Le16(instrument + 0x0E)) << 4;
    const uint64_t bytes = (instrument[0x1F] & 4) != 0 ? 2 * length : length;
    // At 0 stands the header: the reader would take the data from wherever it stopped.
    if (offset == 0 || !Inside(offset, bytes, size)) return false;
  }
  for (uint32_t t = 0; t < patterns; ++t) {
    const uint64_t at = uint64_t{Le16(b + pointers + 2 * (instruments + t))} << 4;
    if (!Inside(at, 2, size)) return false;
  }
  return true;
}

// ---- Envelopes (XM and IT) ----

// An instrument's envelope as the player follows it when it is on and has at least the
// points the reader requires: it indexes the points by the loop and sustain points, which
// must be among them (points of 255 read far past the instrument).
struct Envelope {
  bool on, loops, sustains;
  unsigned points, loopBegin, loopEnd, sustainBegin, sustainEnd;
};

// An envelope of those flags (on is 1, loop and sustain as the format puts them).
Envelope MakeEnvelope(unsigned flags, unsigned loopFlag, unsigned sustainFlag, unsigned points, unsigned loopBegin,
                      unsigned loopEnd, unsigned sustainBegin, unsigned sustainEnd) {
  return {(flags & 1) != 0, (flags & loopFlag) != 0, (flags & sustainFlag) != 0, points, loopBegin, loopEnd,
          sustainBegin, sustainEnd};
}

bool EnvelopeFits(const Envelope& e, unsigned fewestPoints) {
  if (!e.on || e.points < fewestPoints) return true;  // never read
  if (e.loops && (e.loopBegin >= e.points || e.loopEnd >= e.points)) return false;
  return !e.sustains || (e.sustainBegin < e.points && e.sustainEnd < e.points);
}

// ---- XM ----

const size_t kXmSampleHeader = 40;

// The patterns from pos: each a header of the length it gives (at least 9 bytes, 8 in
// version 1.02, whose row count is a byte), then its packed notes, read only when it has rows.
bool XmPatternsFit(const unsigned char* b, size_t size, uint32_t patterns, uint16_t version, uint64_t& pos) {
  const bool oldest = version == 0x0102;
  for (uint32_t t = 0; t < patterns; ++t) {
    if (!Inside(pos, 9, size)) return false;
    const uint64_t headerLength = Le32(b + pos);
    const unsigned rows = oldest ? b[pos + 5] + 1u : Le16(b + pos + 5);
    const uint64_t packed = Le16(b + pos + (oldest ? 6 : 7));
    if (headerLength < (oldest ? 8u : 9u)) return false;
    pos += headerLength + (rows != 0 ? packed : 0);
    if (pos > size) return false;
  }
  return true;
}

// The instruments from pos as the reader walks them: each one's length (the reader stops at
// one that would end past the file), name, type and sample count; when longer than 29 bytes
// and with 1 to 96 samples, its keymap and envelopes (12 points at most), then from the end
// of its header (or of what was read, when the header says less) 40 bytes a sample, then,
// from version 1.04, the samples' data. The data of older versions follows the patterns:
// dataBytes sums it.
bool XmInstrumentsFit(const unsigned char* b, size_t size, uint32_t instruments, uint16_t version, uint64_t& pos,
                      uint64_t& dataBytes) {
  // Where the reader stops early, pos is left where it stops (older versions read their
  // patterns from there).
  for (uint32_t t = 0; t < instruments; ++t) {
    if (!Inside(pos, 4, size)) {
      pos = size;
      return true;
    }
    const uint32_t length = Le32(b + pos);
    const uint64_t headerEnd = pos + length;
    if (length < 4 || headerEnd > size) {
      pos += 4;
      return true;
    }
    if (!Inside(pos, 29, size)) return false;
    const uint16_t samples = Le16(b + pos + 27);
    if (static_cast<int16_t>(length) <= 29) {
      pos += 29;
      continue;
    }
    if (static_cast<int16_t>(samples) <= 0 || samples > 96) {
      if (headerEnd < pos + 33) {
        pos += 33;
        return true;
      }
      pos = headerEnd;
      continue;
    }
    if (!Inside(pos, 241, size)) return false;
    const unsigned char* counts = b + pos + 225;  // point counts, then the loop and sustain points
    const unsigned volumePoints = std::min<unsigned>(counts[0], 12), panningPoints = std::min<unsigned>(counts[1], 12);
    if (!EnvelopeFits(MakeEnvelope(counts[8], 4, 2, volumePoints, counts[3], counts[4], counts[2], counts[2]), 2) ||
        !EnvelopeFits(MakeEnvelope(counts[9], 4, 2, panningPoints, counts[6], counts[7], counts[5], counts[5]), 2))
      return false;
    pos = std::max<uint64_t>(headerEnd, pos + 241);
    if (!Inside(pos, kXmSampleHeader * uint64_t{samples}, size)) return false;
    uint64_t data = 0;
    for (uint32_t u = 0; u < samples; ++u) data += Le32(b + pos + kXmSampleHeader * u);
    pos += kXmSampleHeader * uint64_t{samples};
    if (version < 0x0104) {
      dataBytes += data;
    } else {
      if (!Inside(pos, data, size)) return false;
      pos += data;
    }
  }
  return true;
}

// The header as far as it declares itself, in a version the reader knows, then the patterns
// and instruments in the version's order, every sample's data inside the file.
bool XmFits(const unsigned char* b, size_t size) {
  if (size < 80) return false;
  const uint16_t version = Le16(b + 58);
  if (version < 0x0102 || version > 0x0104) return false;
  const uint32_t headerSize = Le32(b + 60);
  if (headerSize < 20 || !Inside(60, headerSize, size) || !Inside(80, Le16(b + 64), size)) return false;
  const uint32_t patterns = Le16(b + 70), instruments = Le16(b + 72);
  if (patterns > 256 || instruments > 255) return false;
  uint64_t pos = 60 + uint64_t{headerSize}, dataBytes = 0;
  if (version < 0x0104)
    return XmInstrumentsFit(b, size, instruments, version, pos, dataBytes) &&
           XmPatternsFit(b, size, patterns, version, pos) && Inside(pos, dataBytes, size);
  return XmPatternsFit(b, size, patterns, version, pos) &&
         XmInstrumentsFit(b, size, instruments, version, pos, dataBytes);
}

// ---- IT ----

const size_t kItHeader = 0xC0;
const size_t kItSampleHeader = 0x50;
const size_t kMidiMacro = 32;
const size_t kMidiMacros = 16 + 128;  // the effect macros, then the standalone ones

// The MIDI macros after the edit history (8 bytes an entry) and the global MIDI texts:
// inside the file, each text ending inside its 32 bytes (the reader scans it to its end).
bool ItMidiMacrosFit(const unsigned char* b, size_t size, size_t at) {
  if (!Inside(at, 2, size)) return false;
  const uint64_t macros = at + 2 + 8 * uint64_t{Le16(b + at)} + 0x120;
  if (!Inside(macros, kMidiMacro * kMidiMacros, size)) return false;
  for (size_t m = 0; m < kMidiMacros; ++m)
    if (std::memchr(b + macros + m * kMidiMacro, 0, kMidiMacro) == nullptr) return false;
  return true;
}

// A compressed sample: blocks of 32768 samples (16384 for 16-bit ones), each a 16-bit byte
// count and that many bytes, at least a bit a sample.
bool ItCompressedSampleFits(uint64_t at, uint64_t length, bool sixteenBit, size_t size, const unsigned char* b) {
  const uint64_t blockSamples = sixteenBit ? 0x4000 : 0x8000;
  while (length > 0) {
    if (!Inside(at, 2, size)) return false;
    const uint64_t blockBytes = Le16(b + at);
    const uint64_t samples = std::min(length, blockSamples);
    if (blockBytes * 8 < samples || !Inside(at + 2, blockBytes, size)) return false;
    at += 2 + blockBytes;
    length -= samples;
  }
  return true;
}

bool ItSampleFits(const unsigned char* b, size_t size, uint64_t at, uint16_t trackerVersion) {
  if (!Inside(at, kItSampleHeader, size)) return false;
  const unsigned char* sample = b + at;
  const uint64_t length = Le32(sample + 0x30);
  if (length == 0) return true;  // no data is read
  const uint64_t offset = Le32(sample + 0x48);
  const bool sixteenBit = (sample[0x12] & 2) != 0;
  if (offset == 0) return false;  // the reader would read on from wherever it stopped
  if ((sample[0x12] & 8) != 0 && trackerVersion >= 0x214)
    return ItCompressedSampleFits(offset, length, sixteenBit, size, b);
  return Inside(offset, sixteenBit ? 2 * length : length, size);
}

// An instrument's envelopes: IT 2's three (each flags, points, of which at most 25 are read,
// loop and sustain points; the reader turns one of fewer than 2 points off, and a pitch
// envelope used as a filter), or IT 1's volume envelope (its points are the ticks before the
// first 0xFF, and it stays on with any number of them, where none reads before the first).
bool ItEnvelopesFit(const unsigned char* instrument, bool oldFormat) {
  if (oldFormat) {
    const unsigned char* ticks = instrument + 504;
    unsigned points = 0;
    while (points < 25 && ticks[2 * points] != 0xFF) ++points;
    const unsigned char* e = instrument + 17;  // flags, loop and sustain points
    return EnvelopeFits(MakeEnvelope(e[0], 2, 4, points, e[1], e[2], e[3], e[4]), 1);
  }
  for (size_t e = 0; e < 3; ++e) {
    const unsigned char* at = instrument + 304 + 82 * e;
    if (e == 2 && (at[0] & 0x80) != 0) continue;  // a filter envelope: the player ignores it
    if (!EnvelopeFits(MakeEnvelope(at[0], 2, 4, std::min<unsigned>(at[1], 25), at[2], at[3], at[4], at[5]), 2))
      return false;
  }
  return true;
}

// One pattern's packed rows, read as the reader does (each channel's mask kept from entry to
// entry and from pattern to pattern, 0 until one is read), within its packed length.
bool ItPatternFits(const unsigned char* b, size_t size, uint64_t at, unsigned char* masks) {
  if (!Inside(at, 8, size)) return false;
  const uint64_t packed = Le16(b + at), rows = Le16(b + at + 2);
  if (rows > 256 || !Inside(at + 8, packed, size)) return false;
  uint64_t pos = at + 8;
  const uint64_t end = pos + packed;
  uint64_t row = 0;
  do {
    if (pos >= end) return false;
    const unsigned char flag = b[pos++];
    if (flag == 0) {
      ++row;
      continue;
    }
    unsigned char& mask = masks[(flag - 1) & 63];
    if ((flag & 0x80) != 0) {
      if (pos >= end) return false;
      mask = b[pos++];
    }
    const uint64_t values = (mask & 1) + ((mask >> 1) & 1) + ((mask >> 2) & 1) + 2 * ((mask >> 3) & 1);
    if (end - pos < values) return false;
    pos += values;
  } while (row < rows);
  return true;
}

// The header, order list and pointers, the MIDI macros and the song message when the header
// names them, each sample's header and data, each instrument's header (in instrument mode),
// and each pattern (a pointer of 0 is an empty pattern, nothing read).
bool ItFits(const unsigned char* b, size_t size) {
  if (size < kItHeader) return false;
  const uint32_t orders = Le16(b + 0x20), instruments = Le16(b + 0x22), samples = Le16(b + 0x24),
                 patterns = Le16(b + 0x26);
  const uint16_t trackerVersion = Le16(b + 0x28), formatVersion = Le16(b + 0x2A), flags = Le16(b + 0x2C),
                 special = Le16(b + 0x2E), messageLength = Le16(b + 0x36);
  if (orders > 256 || instruments > 255 || samples > 255 || patterns > 255) return false;
  const size_t pointers = kItHeader + orders;
  const uint32_t pointerCount = instruments + samples + patterns;
  if (!Inside(pointers, 4 * uint64_t{pointerCount}, size)) return false;
  auto pointer = [&](uint32_t i) { return uint64_t{Le32(b + pointers + 4 * i)}; };
  if (formatVersion >= 0x216 && (special & 8) != 0 && !ItMidiMacrosFit(b, size, pointers + 4 * pointerCount))
    return false;
  if ((special & 1) != 0 && trackerVersion >= 0x104 && messageLength != 0 &&
      !Inside(Le32(b + 0x38), messageLength, size))
    return false;
  for (uint32_t t = 0; t < samples; ++t)
    if (!ItSampleFits(b, size, pointer(instruments + t), trackerVersion)) return false;
  if ((flags & 4) != 0) {
    const uint64_t instrumentBytes = trackerVersion < 0x200 ? 554 : 550;
    for (uint32_t t = 0; t < instruments; ++t)
      if (!Inside(pointer(t), instrumentBytes, size) || !ItEnvelopesFit(b + pointer(t), trackerVersion < 0x200))
        return false;
  }
  unsigned char masks[64] = {};
  for (uint32_t t = 0; t < patterns; ++t) {
    const uint64_t at = pointer(instruments + samples + t);
    if (at != 0 && !ItPatternFits(b, size, at, masks)) return false;
  }
  return true;
}

}  // namespace

TrackerFormat Check(const unsigned char* bytes, size_t size) {
  if (bytes == nullptr) return TrackerFormat::None;
  const TrackerFormat format = ReaderOf(bytes, size);
  bool fits = false;
  switch (format) {
    case TrackerFormat::Mod: fits = ModFits(bytes, size); break;
    case TrackerFormat::S3m: fits = S3mFits(bytes, size); break;
    case TrackerFormat::Xm: fits = XmFits(bytes, size); break;
    case TrackerFormat::It: fits = ItFits(bytes, size); break;
    case TrackerFormat::None: break;
  }
  return fits ? format : TrackerFormat::None;
}

}  // namespace trackermodule
