// The module checks over the sound fuzz target's module seeds (tests/fuzz/make_module_seeds.py:
// one small valid module of each format, played by an independent player when made), and
// over those seeds with one field changed.
#include "foundation/TrackerModuleCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/SoundFileCheck.h"
#include "support/SoundSeedFiles.h"

namespace {

// The size is passed as well as the pointer, so bytes after an embedded NUL in a seed still reach
// the check.
TrackerFormat CheckBytes(const std::string& bytes) {
  return trackermodule::Check(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// The string is taken by value, so the seed itself is never changed. replace() overwrites
// value.size() bytes starting at at and grows the string when that range runs past the end:
// Put("abc", 2, "xyz") gives "abxyz".
std::string Put(std::string bytes, size_t at, const std::string& value) {
  return bytes.replace(at, value.size(), value);
}

// Writes the value's low byte first: Le32(5000), that is 0x1388, gives the bytes 0x88, 0x13, 0, 0.
std::string Le32(uint32_t value) {
  std::string out;
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  return out;
}

// what names the case in a failure message; expected is the format the check must return for
// bytes.
struct Case {
  const char* what;
  std::string bytes;
  TrackerFormat expected;
};

// EXPECT rather than ASSERT, so a failing case does not hide the ones after it.
void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(CheckBytes(c.bytes), c.expected) << c.what;
}

using ruvtest::SeedBytes;
// Read once at namespace scope; the first test asserts that none came back empty.
const std::string mod = SeedBytes("module_mod"), s3m = SeedBytes("module_s3m"), xm = SeedBytes("module_xm"),
                  it = SeedBytes("module_it");

TEST(TrackerModuleCheck, EachFormatIsRecognisedAndPlaysAsMusicOnly) {
  ASSERT_FALSE(mod.empty() || s3m.empty() || xm.empty() || it.empty());
  // The appended zero bytes keep the pattern data that the larger channel count needs inside the
  // file.
  ExpectCases({{"MOD", mod, TrackerFormat::Mod},
               {"S3M", s3m, TrackerFormat::S3m},
               {"XM", xm, TrackerFormat::Xm},
               {"IT", it, TrackerFormat::It},
               {"8 channels (FastTracker)", Put(mod, 1080, "8CHN") + std::string(1024, '\0'),
                TrackerFormat::Mod}});
  // The general sound check accepts a module only when it is asked for music, and refuses the same
  // bytes as an effect.
  for (const std::string& bytes : {mod, s3m, xm, it}) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    EXPECT_EQ(soundfile::Check(data, bytes.size(), SoundUse::Music), SoundFormat::TrackerModule);
    EXPECT_EQ(soundfile::Check(data, bytes.size(), SoundUse::Effect), SoundFormat::Refused);
  }
}

// Bytes another of the module reader's readers takes first are never taken as the format
// they otherwise look like: that reader would read them unchecked.
TEST(TrackerModuleCheck, BytesAnEarlierReaderWouldTakeAreRefused) {
  // 669's tempo table, 128 bytes of 1 to 32, lies over MOD's sample headers (lengths of 257
  // words, held by the bytes added at the end).
  const std::string sixSixNineTables = Put(mod, 241, std::string(128, '\x01')) + std::string(20000, '\0');
  // Each case puts another format's signature or tables where that format's reader looks. The
  // bytes must come back as None, while a look-alike that the other reader would not take, such as
  // a title starting "if", keeps its own format.
  ExpectCases({
      {"a MOD packed by PowerPacker", Put(mod, 0, "PP20"), TrackerFormat::None},
      {"a MOD that 669's tables fit", sixSixNineTables, TrackerFormat::Mod},
      {"the same with 669's signature", Put(sixSixNineTables, 0, "JN"), TrackerFormat::None},
      {"a MOD titled 'if' that 669's tables do not fit", Put(mod, 0, "if only"), TrackerFormat::Mod},
      {"a MOD with IMF's signature at 60", Put(mod, 0x3C, "IM10"), TrackerFormat::None},
      {"a MOD without a signature (15 samples)", Put(mod, 1080, "ABCD"), TrackerFormat::None},
      {"an S3M with a MOD signature at 1080", Put(s3m + std::string(600, '\0'), 1080, "M.K."), TrackerFormat::None},
      {"an S3M that names itself MED", Put(s3m, 0, "MMD0"), TrackerFormat::None},
      {"an XM with S3M's signature at 44", Put(xm, 0x2C, "SCRM"), TrackerFormat::None},
      {"an XM with STM's signature at 20", Put(xm, 20, "!Scream!"), TrackerFormat::None},
      {"an XM with a MOD signature at 1080", Put(xm, 1080, "M.K."), TrackerFormat::None},
  });
}

TEST(TrackerModuleCheck, EveryPartTheReaderFollowsMustLieInsideTheFile) {
  // These offsets hold only for the layout of the seed files; a seed of other sizes would move
  // every one of them.
  const size_t xmInstrument = 336 + 297;
  // Each offset builds on the one before it: itPointers = 0xC0 + 2 = 194, itInstrument = 206,
  // itSample = 206 + 554 = 760, itPattern = 760 + 0x50 = 840.
  const size_t itPointers = 0xC0 + 2, itInstrument = itPointers + 12, itSample = itInstrument + 554,
               itPattern = itSample + 0x50;
  // Most cases cut one byte or change one field so that something the reader follows leaves the
  // file. The cases that still expect a format show that the check follows only what the reader
  // reads: an S3M sample not marked SCRS, an XM instrument the reader never reaches, and an IT
  // pattern pointer of 0.
  ExpectCases({
      {"MOD cut short", mod.substr(0, mod.size() - 1), TrackerFormat::None},
      {"MOD with a sample of 0xFFFF words", Put(mod, 42, "\xff\xff"), TrackerFormat::None},
      {"MOD whose order list names pattern 5", Put(mod, 952, "\x05"), TrackerFormat::None},
      {"MOD naming pattern 5 after the song's end", Put(mod, 960, "\x05"), TrackerFormat::None},
      {"MOD with 0 channels", Put(mod, 1080, "0CHN"), TrackerFormat::None},
      {"MOD with 99 channels", Put(mod, 1080, "99CH"), TrackerFormat::None},
      {"S3M cut short", s3m.substr(0, s3m.size() - 1), TrackerFormat::None},
      {"S3M with its sample at 0", Put(s3m, 0x70 + 0x0D, std::string(3, '\0')), TrackerFormat::None},
      {"S3M with its instrument past the end", Put(s3m, 0x62, "\xff\x0f"), TrackerFormat::None},
      {"S3M with a sample not marked SCRS (none is read)", Put(s3m.substr(0, s3m.size() - 1), 0x70 + 0x4C, "XXXX"),
       TrackerFormat::S3m},
      {"XM of a version the reader does not know", Put(xm, 58, std::string("\x05\x01", 2)), TrackerFormat::None},
      {"XM whose header is longer than the file", Put(xm, 60, Le32(5000)), TrackerFormat::None},
      {"XM cut inside its sample's data", xm.substr(0, xm.size() - 1), TrackerFormat::None},
      {"XM with a sample of 0xFFFFFFFF bytes", Put(xm, xmInstrument + 263, Le32(0xFFFFFFFF)), TrackerFormat::None},
      {"XM with its pattern's notes past the end", Put(xm, 336 + 7, "\xff\xff"), TrackerFormat::None},
      {"XM whose instrument would end past the file (the reader stops before it)",
       Put(xm, xmInstrument, Le32(5000)), TrackerFormat::Xm},
      {"IT cut short", it.substr(0, it.size() - 1), TrackerFormat::None},
      {"IT with a sample of 0xFFFFFFFF bytes", Put(it, itSample + 0x30, Le32(0xFFFFFFFF)), TrackerFormat::None},
      {"IT with its sample data at 0", Put(it, itSample + 0x48, Le32(0)), TrackerFormat::None},
      {"IT with a compressed sample whose blocks run past the end",
       Put(Put(it, itSample + 0x12, "\x19"), itSample + 0x30, Le32(0x0FFFFFFF)), TrackerFormat::None},
      {"IT with its instrument past the end", Put(it, itPointers, Le32(static_cast<uint32_t>(it.size()) - 100)),
       TrackerFormat::None},
      {"IT with its pattern past the end", Put(it, itPointers + 8, Le32(0xFFFFFFF0)), TrackerFormat::None},
      {"IT with an empty pattern (pointer 0)", Put(it, itPointers + 8, Le32(0)), TrackerFormat::It},
      {"IT whose rows run past the packed length", Put(it, itPattern, std::string("\x10\x00", 2)),
       TrackerFormat::None},
      {"IT with a song message past the end",
       Put(Put(Put(it, 0x2E, "\x01"), 0x36, "\x20"), 0x38, Le32(static_cast<uint32_t>(it.size()))),
       TrackerFormat::None},
      {"IT with MIDI macros past the end", Put(Put(it, 0x2A, std::string("\x16\x02", 2)), 0x2E, "\x08"),
       TrackerFormat::None},
  });
}

// The player indexes an envelope's points by its loop and sustain points.
TEST(TrackerModuleCheck, AnXmEnvelopeInUseHasItsLoopAndSustainAmongItsPoints) {
  // counts = 336 + 297 + 225 = 858 and flags = 866; the panning case writes its flag at flags + 1.
  const size_t counts = 336 + 297 + 225, flags = counts + 8;  // volume points, then the panning envelope's
  // Only the bytes at counts and the flag bytes change between cases. The last case writes no
  // flag, so its out-of-range index is accepted.
  ExpectCases({
      {"a sustain within 2 points", Put(Put(xm, counts, std::string("\x02\x00\x01", 3)), flags, "\x03"),
       TrackerFormat::Xm},
      {"a sustain past them", Put(Put(xm, counts, std::string("\x02\x00\x02", 3)), flags, "\x03"), TrackerFormat::None},
      {"a loop past them", Put(Put(xm, counts, std::string("\x02\x00\x00\x00\x09", 5)), flags, "\x05"),
       TrackerFormat::None},
      {"a panning loop past them",
       Put(Put(xm, counts, std::string("\x00\x03\x00\x00\x00\x00\x00\x07", 8)), flags + 1, "\x05"),
       TrackerFormat::None},
      {"the same envelope off", Put(xm, counts, std::string("\x02\x00\xff", 3)), TrackerFormat::Xm},
  });
  // A seed file kept for this refusal is checked on its own, outside the edited cases.
  EXPECT_EQ(CheckBytes(SeedBytes("xm_envelope_sustain_ff")), TrackerFormat::None);
}

TEST(TrackerModuleCheck, AnItEnvelopeInUseHasItsLoopAndSustainAmongItsPoints) {
  // volume = 0xC0 + 2 + 12 + 304 = 510, and pitch = 510 + 2 * 82 = 674.
  const size_t volume = 0xC0 + 2 + 12 + 304, pitch = volume + 2 * 82;
  // Six bytes in order: flags, point count, 0, loop end, 0, sustain end.
  auto envelope = [](int flags, int points, int loopEnd, int sustainEnd) {
    return std::string{static_cast<char>(flags), static_cast<char>(points), 0, static_cast<char>(loopEnd), 0,
                       static_cast<char>(sustainEnd)};
  };
  // By these cases, flag bit 1 is what puts an envelope in use: flags of 2 | 4 leave it off, so
  // 255 is accepted. A pitch envelope with 0x80 set is accepted as well, while the same envelope
  // without 0x80 is refused.
  ExpectCases({
      {"a loop within 3 points", Put(it, volume, envelope(1 | 2, 3, 2, 0)), TrackerFormat::It},
      {"a loop ending past them", Put(it, volume, envelope(1 | 2, 3, 3, 0)), TrackerFormat::None},
      {"a sustain ending past them", Put(it, volume, envelope(1 | 4, 3, 0, 200)), TrackerFormat::None},
      {"points of 255 in an envelope that is off", Put(it, volume, envelope(2 | 4, 3, 255, 255)), TrackerFormat::It},
      {"in one of 1 point (the reader turns it off)", Put(it, volume, envelope(1 | 2, 1, 255, 0)), TrackerFormat::It},
      {"in a pitch envelope used as a filter", Put(it, pitch, envelope(0x80 | 1 | 2, 3, 255, 0)), TrackerFormat::It},
      {"in a pitch envelope", Put(it, pitch, envelope(1 | 2, 3, 255, 0)), TrackerFormat::None},
  });
  // Another seed file kept for a refusal, checked on its own.
  EXPECT_EQ(CheckBytes(SeedBytes("it_envelope_points_ff")), TrackerFormat::None);
}

}  // namespace
