/*
 * Checks soundfile::Check, which takes a byte buffer and a SoundUse and answers with the
 * SoundFormat it accepts or Refused, across WAV (PCM, IMA and MS ADPCM), Ogg Vorbis, AIFF and
 * 8SVX, VOC, FLAC, MP3 and MIDI. Inputs come from the ruvtest byte builders, often edited byte by
 * byte afterwards. Most tests run a table through ExpectCases, so each input is judged once as an
 * effect and once as music, and the answers differ: VOC and ADPCM WAV pass only as effects, MP3
 * and MIDI only as music. The last tests cover AudioStart, which gives where the audio begins, and
 * ReadChecked, which reads a named file into a vector and checks it.
 */
#include "foundation/SoundFileCheck.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/SoundBytes.h"

namespace {

using ruvtest::AiffBytes;
using ruvtest::AiffComm;
using ruvtest::FlacBytes;
using ruvtest::FlacFrame;
using ruvtest::FlacFrameSpec;
using ruvtest::FlacHeader;
using ruvtest::IffChunk;
using ruvtest::IffForm;
using ruvtest::ImaAdpcmSpec;
using ruvtest::MidiBytes;
using ruvtest::MpegFrame;
using ruvtest::VocBlock;
using ruvtest::VocBytes;
using ruvtest::VocSound;
using ruvtest::MakeWavBytes;
using ruvtest::MsAdpcmSpec;
using ruvtest::OggPage;
using ruvtest::VorbisIdPacket;
using ruvtest::WavSpec;

// Hands the string's bytes to Check as unsigned chars with their full size, so embedded zero bytes
// count and an empty string arrives as length 0.
SoundFormat CheckBytes(const std::string& bytes, SoundUse use) {
  return soundfile::Check(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), use);
}

// Sets only the three fields the rate, channel and bit rows vary; encoding, block align, data and
// its stated length keep WavSpec's own values unless a test changes them.
WavSpec Pcm(uint16_t channels, uint32_t rate, uint16_t bits) {
  WavSpec spec;
  spec.channels = channels;
  spec.rate = rate;
  spec.bits = bits;
  return spec;
}

// Builds a RIFF-style chunk: the tag's first four characters, the body's size as 4 little-endian
// bytes, then the body, with no pad byte; Chunk("fact", "1234") gives 12 bytes. Every body passed
// here has even length, so no pad is missing.
std::string Chunk(const char* tag, const std::string& body) {
  std::string chunk(tag, 4);
  ruvtest::PutLE(chunk, body.size(), 4);
  return chunk + body;
}

// One input with the answer expected for each use, since Check can judge the same bytes
// differently as an effect and as music.
struct Case {
  const char* name;
  std::string bytes;
  SoundFormat effect;  // as a sound effect
  SoundFormat music;   // as music
};

// Short names keep each table row on one or two lines.
const SoundFormat kRefused = SoundFormat::Refused, kWav = SoundFormat::Wav, kOgg = SoundFormat::OggVorbis;
const SoundFormat kAiff = SoundFormat::Aiff, kVoc = SoundFormat::Voc, kFlac = SoundFormat::Flac, kMp3 = SoundFormat::Mp3,
                  kMidi = SoundFormat::Midi;

// Checks every case under both uses; a failure names the case and the use, since one table mixes
// accepted and refused rows.
void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(CheckBytes(c.bytes, SoundUse::Effect), c.effect) << c.name << " as an effect";
    EXPECT_EQ(CheckBytes(c.bytes, SoundUse::Music), c.music) << c.name << " as music";
  }
}

// The range the table accepts: rates from 2000 to 384000 Hz inclusive, 1, 2, 4 or 6 channels, and
// 8- or 16-bit integer samples. Each refused row moves a single field past one of these bounds.
TEST(SoundFileCheck, PcmWavNeedsARateChannelsAndSampleSizeTheMixerConverts) {
  WavSpec dataTooLong = Pcm(1, 22050, 16);
  // Claims the largest length a 32-bit field holds, and only the first 100 bytes are kept, so the
  // stated data runs far past the buffer.
  dataTooLong.dataLength = 0xFFFFFFFF;
  std::string hundredBytes = MakeWavBytes(dataTooLong).substr(0, 100);
  WavSpec dataOnePast = Pcm(1, 22050, 16);
  // One byte more than the data actually written, the smallest overrun.
  dataOnePast.dataLength = dataOnePast.data.size() + 1;
  WavSpec floats = Pcm(1, 22050, 32);
  // Only the format tag changes from plain PCM; the row shows that samples tagged as floats are
  // refused.
  floats.encoding = 3;
  WavSpec extensible = Pcm(2, 44100, 16);
  // The extensible tag is refused even with an ordinary 16-bit stereo body.
  extensible.encoding = 0xFFFE;
  WavSpec zeroChannels = Pcm(0, 22050, 16);
  // A block align of 2 is given by hand, as for one 16-bit channel, so the channel count of 0 is
  // what sets this row apart.
  zeroChannels.blockAlign = 2;
  ExpectCases({
      {"16-bit mono 22050 Hz", MakeWavBytes(Pcm(1, 22050, 16)), kWav, kWav},
      {"8-bit stereo 8000 Hz", MakeWavBytes(Pcm(2, 8000, 8)), kWav, kWav},
      {"4 channels", MakeWavBytes(Pcm(4, 44100, 16)), kWav, kWav},
      {"6 channels", MakeWavBytes(Pcm(6, 48000, 8)), kWav, kWav},
      {"lowest rate 2000 Hz", MakeWavBytes(Pcm(1, 2000, 8)), kWav, kWav},
      {"highest rate 384000 Hz", MakeWavBytes(Pcm(1, 384000, 8)), kWav, kWav},
      {"rate 0", MakeWavBytes(Pcm(1, 0, 16)), kRefused, kRefused},
      {"rate 1", MakeWavBytes(Pcm(1, 1, 16)), kRefused, kRefused},
      {"rate 8", MakeWavBytes(Pcm(1, 8, 16)), kRefused, kRefused},
      {"rate 1999", MakeWavBytes(Pcm(1, 1999, 16)), kRefused, kRefused},
      {"rate 384001", MakeWavBytes(Pcm(1, 384001, 16)), kRefused, kRefused},
      {"rate 2^32 - 1", MakeWavBytes(Pcm(1, 0xFFFFFFFF, 16)), kRefused, kRefused},
      {"0 channels", MakeWavBytes(zeroChannels), kRefused, kRefused},
      {"3 channels", MakeWavBytes(Pcm(3, 22050, 16)), kRefused, kRefused},
      {"8 channels", MakeWavBytes(Pcm(8, 22050, 16)), kRefused, kRefused},
      {"256 channels", MakeWavBytes(Pcm(256, 22050, 8)), kRefused, kRefused},
      {"0 bits", MakeWavBytes(Pcm(1, 22050, 0)), kRefused, kRefused},
      {"24 bits", MakeWavBytes(Pcm(1, 22050, 24)), kRefused, kRefused},
      {"float samples", MakeWavBytes(floats), kRefused, kRefused},
      {"extensible format", MakeWavBytes(extensible), kRefused, kRefused},
      {"data length 2^32 - 1 in 100 bytes", hundredBytes, kRefused, kRefused},
      {"data one byte longer than the file", MakeWavBytes(dataOnePast), kRefused, kRefused},
  });
}

TEST(SoundFileCheck, WavChunksAreTakenInTheReadersOrderAndLieInsideTheFile) {
  WavSpec listFirst = Pcm(1, 22050, 16);
  // LIST and fact may come ahead of the format chunk; the JUNK row below shows that another tag in
  // that place is refused.
  listFirst.chunksBeforeFormat = Chunk("LIST", "INFOsome") + Chunk("fact", "1234");
  WavSpec junkFirst = Pcm(1, 22050, 16);
  junkFirst.chunksBeforeFormat = Chunk("JUNK", "xx");
  WavSpec listPastTheEnd = Pcm(1, 22050, 16);
  // A bare LIST header whose length reaches far past the end of the file, with no body after it.
  listPastTheEnd.chunksBeforeFormat = std::string("LIST\xff\xff\xff\x7f", 8);
  WavSpec shortFormat = Pcm(1, 22050, 16);
  // A plain file: 12 bytes of RIFF header, the format chunk of 8 + 16 bytes ending at byte 36,
  // then the data chunk's 8-byte header. The cuts below rely on these offsets.
  std::string good = MakeWavBytes(Pcm(1, 22050, 16));
  // A chunk between the format and the data, and one after the data.
  std::string between = good.substr(0, 36) + Chunk("cue ", "abcd") + good.substr(36) + Chunk("LIST", "tail");
  // Keeps the RIFF header and format tag (16 bytes), writes a length of 14, keeps only the first
  // 14 of the 16 format bytes and goes on at the data chunk, so the format lacks its last two
  // bytes.
  std::string shortFormatChunk = good.substr(0, 16) + std::string("\x0e\0\0\0", 4) + good.substr(20, 14) + good.substr(36);
  // 'no data chunk' ends right after the format chunk; 'a cut data header' keeps the data tag
  // without its length.
  ExpectCases({
      {"LIST and fact before the format", MakeWavBytes(listFirst), kWav, kWav},
      {"another chunk before the format", MakeWavBytes(junkFirst), kRefused, kRefused},
      {"a chunk longer than the file before the format", MakeWavBytes(listPastTheEnd), kRefused, kRefused},
      {"chunks around the data", between, kWav, kWav},
      {"a format chunk of 14 bytes", shortFormatChunk, kRefused, kRefused},
      {"no data chunk", good.substr(0, 36), kRefused, kRefused},
      {"a cut data header", good.substr(0, 40), kRefused, kRefused},
      {"RIFF without WAVE", "RIFF\x04\0\0\0AVI ", kRefused, kRefused},
      {"WAVE without RIFF", "XXXX" + good.substr(4), kRefused, kRefused},
      {"empty", "", kRefused, kRefused},
  });
}

TEST(SoundFileCheck, AdpcmBlocksMustMatchWhatTheDecodersWriteAndIndex) {
  // The arguments, as the row names show: channels, block align, samples per block, number of
  // blocks, then an optional step index.
  std::string imaNoExtra = MakeWavBytes(ImaAdpcmSpec(1, 256, 505, 2));
  imaNoExtra.erase(36, 4);                       // the format chunk loses its extra bytes
  imaNoExtra[16] = 16;                           // and says so
  // An MS ADPCM format chunk holds 16 bytes, 2 for the extra size and 32 more: samples per block,
  // coefficient count and seven coefficient pairs of 4 bytes each.
  std::string msShortCoefficients = MakeWavBytes(MsAdpcmSpec(1, 256, 500, 2));
  msShortCoefficients.erase(36 + 6 + 20, 8);    // two coefficient pairs fewer
  // The chunk length drops by the same 8 bytes to 42, while the count inside still promises the
  // full table.
  msShortCoefficients[16] = 16 + 2 + 32 - 8;
  // IMA in numbers: a 256-byte mono block holds a 4-byte header with one sample and 252 bytes of
  // two samples each, so (256 - 4) x 2 + 1 = 505; stereo 2048 gives (2048 - 8) x 2 / 2 + 1 = 2041.
  // MS blocks hold a 7-byte header per channel carrying two samples: (256 - 7) x 2 + 2 = 500 in
  // mono, (512 - 14) x 2 / 2 + 2 = 500 in stereo.
  ExpectCases({
      {"IMA mono 256/505", MakeWavBytes(ImaAdpcmSpec(1, 256, 505, 3)), kWav, kRefused},
      {"IMA stereo 2048/2041", MakeWavBytes(ImaAdpcmSpec(2, 2048, 2041, 2)), kWav, kRefused},
      {"IMA block align 0", MakeWavBytes(ImaAdpcmSpec(1, 0, 1017, 1)), kRefused, kRefused},
      {"IMA 0 samples per block", MakeWavBytes(ImaAdpcmSpec(1, 256, 0, 1)), kRefused, kRefused},
      {"IMA samples not in groups of 8", MakeWavBytes(ImaAdpcmSpec(1, 256, 504, 1)), kRefused, kRefused},
      {"IMA more samples than the block holds", MakeWavBytes(ImaAdpcmSpec(1, 255, 505, 1)), kRefused, kRefused},
      {"IMA fewer samples than the block holds", MakeWavBytes(ImaAdpcmSpec(1, 1024, 505, 2)), kRefused, kRefused},
      {"IMA 0 channels", MakeWavBytes(ImaAdpcmSpec(0, 256, 505, 1)), kRefused, kRefused},
      {"IMA 3 channels", MakeWavBytes(ImaAdpcmSpec(3, 768, 505, 1)), kRefused, kRefused},
      {"IMA step index 89", MakeWavBytes(ImaAdpcmSpec(1, 256, 505, 3, 89)), kRefused, kRefused},
      {"IMA without samples per block", imaNoExtra, kRefused, kRefused},
      {"MS mono 256/500", MakeWavBytes(MsAdpcmSpec(1, 256, 500, 3)), kWav, kRefused},
      {"MS stereo 512/500", MakeWavBytes(MsAdpcmSpec(2, 512, 500, 2)), kWav, kRefused},
      {"MS block align 0", MakeWavBytes(MsAdpcmSpec(1, 0, 500, 1)), kRefused, kRefused},
      {"MS block too small", MakeWavBytes(MsAdpcmSpec(1, 255, 500, 1)), kRefused, kRefused},
      {"MS block larger than its samples", MakeWavBytes(MsAdpcmSpec(2, 2048, 500, 2)), kRefused, kRefused},
      {"MS odd samples in mono", MakeWavBytes(MsAdpcmSpec(1, 256, 499, 1)), kRefused, kRefused},
      {"MS 1 sample per block", MakeWavBytes(MsAdpcmSpec(1, 256, 1, 1)), kRefused, kRefused},
      {"MS predictor 7", MakeWavBytes(MsAdpcmSpec(1, 256, 500, 3, 7)), kRefused, kRefused},
      {"MS 0 coefficients", MakeWavBytes(MsAdpcmSpec(1, 256, 500, 1, 0, 0)), kRefused, kRefused},
      {"MS 2000 coefficients", MakeWavBytes(MsAdpcmSpec(1, 256, 500, 1, 0, 2000)), kRefused, kRefused},
      {"MS cut coefficient table", msShortCoefficients, kRefused, kRefused},
  });
  // One bad block among good ones is enough.
  WavSpec laterBad = ImaAdpcmSpec(1, 256, 505, 4);
  // Byte 2 of the fourth block, where its header keeps the step index, becomes 100, out of range
  // just as 89 is above; the first three blocks stay good.
  laterBad.data[3 * 256 + 2] = 100;
  EXPECT_EQ(CheckBytes(MakeWavBytes(laterBad), SoundUse::Effect), kRefused);
  WavSpec laterBadMs = MsAdpcmSpec(2, 512, 500, 4);
  // A stereo MS block starts with one predictor byte per channel; the third block's second
  // predictor becomes 9, past the range the predictor 7 row already leaves.
  laterBadMs.data[2 * 512 + 1] = 9;
  EXPECT_EQ(CheckBytes(MakeWavBytes(laterBadMs), SoundUse::Effect), kRefused);
}

TEST(SoundFileCheck, AnEffectMustFitConvertedToTheMixersFormat) {
  // 8-bit mono at 2000 Hz grows 2 (bits) x 2 (channels) x 32 (rate, with room) x 2 (spare):
  // 8 MiB of samples make 2 GiB.
  WavSpec slow = Pcm(1, 2000, 8);
  // By the factor above, 4 MiB grows to 4 x 256 MiB = 1 GiB.
  slow.data.assign(size_t{4} << 20, '\x80');
  EXPECT_EQ(CheckBytes(MakeWavBytes(slow), SoundUse::Effect), kWav);
  // 9 MiB would grow to 9 x 256 MiB = 2.25 GiB, more than the 2 GiB that 8 MiB reaches.
  slow.data.assign(size_t{9} << 20, '\x80');
  EXPECT_EQ(CheckBytes(MakeWavBytes(slow), SoundUse::Effect), kRefused);
  EXPECT_EQ(CheckBytes(MakeWavBytes(slow), SoundUse::Music), kWav);  // streamed, never whole
}

TEST(SoundFileCheck, OggVorbisNeedsEveryStreamInBoundsAndTheFileStartingWithOne) {
  // Three pages: the identification packet for stereo 44100 Hz, a comment, and audio whose last
  // position is three seconds of samples at that rate.
  const std::string good = OggPage(VorbisIdPacket(2, 44100), 0, 2) + OggPage("comment", 0) + OggPage("audio", 44100 * 3);
  // The identification packet cut to its first 20 bytes.
  std::string cutId = OggPage(VorbisIdPacket(1, 22050).substr(0, 20), 0, 2);
  // Every stream in the file is checked, not only the first: a second stream at 8 Hz, even one
  // starting two bytes past a page's end, refuses the whole file. A last position of 2^40 is
  // refused only as an effect.
  ExpectCases({
      {"stereo 44100 Hz", good, kOgg, kOgg},
      {"mono 8000 Hz", OggPage(VorbisIdPacket(1, 8000), 0, 2), kOgg, kOgg},
      {"rate 1", OggPage(VorbisIdPacket(1, 1), 0, 2), kRefused, kRefused},
      {"rate 0", OggPage(VorbisIdPacket(1, 0), 0, 2), kRefused, kRefused},
      {"0 channels", OggPage(VorbisIdPacket(0, 22050), 0, 2), kRefused, kRefused},
      {"3 channels", OggPage(VorbisIdPacket(3, 22050), 0, 2), kRefused, kRefused},
      {"a second stream at 8 Hz", good + OggPage(VorbisIdPacket(1, 8), 0, 2), kRefused, kRefused},
      {"a stream hidden inside a page", good + "xxOggS" + OggPage(VorbisIdPacket(1, 8), 0, 2).substr(4), kRefused,
       kRefused},
      {"a cut identification", cutId, kRefused, kRefused},
      {"a page header cut short", good.substr(0, 20), kRefused, kRefused},
      {"Opus in Ogg", OggPage(std::string("OpusHead\x01\x02", 10) + std::string(9, '\0'), 0, 2), kRefused, kRefused},
      {"a last position past 2^32", good + OggPage("audio", uint64_t{1} << 40), kRefused, kOgg},
  });
}

TEST(SoundFileCheck, AiffNeedsItsFormatAndSamplesInsideTheChunksTheReadersWalk) {
  // AiffComm's arguments, by the rows: channels, frames, bits, rate.
  const std::string comm = IffChunk("COMM", AiffComm(1, 100, 16, 22050));
  // SSND holds 8 bytes of offset and block size before the samples; 200 bytes make 100 frames of
  // one 16-bit channel, so a COMM stating 101 frames runs one frame past them.
  const std::string ssnd = IffChunk("SSND", std::string(8 + 200, '\0'));
  // An odd chunk before the format: the effect reader skips its pad byte, the music reader
  // does not and reads the next chunk from inside it.
  const std::string oddFirst = IffForm("AIFF", IffChunk("NAME", "odd") + comm + ssnd);
  // One frame of six 16-bit channels at 44100 Hz.
  std::string sixChannels = AiffBytes(6, 1, 16, 44100);
  // AIFF-C is refused even with the same chunks, and 8SVX passes only as an effect.
  ExpectCases({
      {"16-bit mono 22050 Hz", AiffBytes(1, 100, 16, 22050), kAiff, kAiff},
      {"8-bit stereo 44100 Hz", AiffBytes(2, 50, 8, 44100), kAiff, kAiff},
      {"sound data first", IffForm("AIFF", ssnd + comm), kAiff, kAiff},
      {"an odd chunk first", oddFirst, kAiff, kRefused},
      {"8SVX, 8-bit mono", IffForm("8SVX", IffChunk("VHDR", std::string(12, '\0') + std::string("\x2b\x11\x01\x00", 4) +
                                                                 std::string(4, '\0')) +
                                                IffChunk("BODY", std::string(100, '\0'))),
       kAiff, kRefused},
      {"AIFF-C", IffForm("AIFC", comm + ssnd), kRefused, kRefused},
      {"rate 1", AiffBytes(1, 100, 16, 1), kRefused, kRefused},
      {"rate 0", AiffBytes(1, 100, 16, 0), kRefused, kRefused},
      {"rate 400000", AiffBytes(1, 100, 16, 400000), kRefused, kRefused},
      {"frames near 2^31", IffForm("AIFF", IffChunk("COMM", AiffComm(1, 0x7FFFFFF0, 16, 22050)) + ssnd), kRefused,
       kRefused},
      {"one frame more than the sound data", IffForm("AIFF", IffChunk("COMM", AiffComm(1, 101, 16, 22050)) + ssnd),
       kRefused, kRefused},
      {"no frames", AiffBytes(1, 0, 16, 22050), kRefused, kRefused},
      {"no COMM chunk", IffForm("AIFF", ssnd), kRefused, kRefused},
      {"a COMM chunk cut short", IffForm("AIFF", IffChunk("COMM", AiffComm(1, 100, 16, 22050).substr(0, 16)) + ssnd),
       kRefused, kRefused},
      {"an empty chunk first", IffForm("AIFF", IffChunk("NAME", "") + comm + ssnd), kRefused, kRefused},
      {"a chunk past the file", IffForm("AIFF", comm + ssnd).substr(0, 60), kRefused, kRefused},
      {"12-bit samples", AiffBytes(1, 100, 12, 22050), kRefused, kRefused},
      {"3 channels", AiffBytes(3, 100, 16, 22050), kRefused, kRefused},
      // Six 16-bit channels at the mixer's rate: the mixer copies 12 bytes into a buffer of 4.
      {"one frame of 6 channels", sixChannels, kRefused, kAiff},
      {"two frames of 6 channels at 22050 Hz", AiffBytes(6, 2, 16, 22050), kAiff, kAiff},
  });
}

TEST(SoundFileCheck, VocIsReadAsItsReaderWalksTheBlocksAndOnlyAsAnEffect) {
  const std::string terminator(1, '\0');
  std::string data16;  // 16-bit stereo at 22050 Hz, 100 frames
  // A type 9 block's data begins with the rate as 4 little-endian bytes, which the two copies
  // below replace.
  ruvtest::PutLE(data16, 22050, 4);
  data16 += std::string("\x10\x02\x04\x00\0\0\0\0", 8) + std::string(400, '\0');
  std::string rate1 = data16;
  // Rate 1, refused below as a 16-bit block at 1 Hz.
  rate1.replace(0, 4, std::string("\x01\0\0\0", 4));
  std::string rate256 = data16;
  // Rate 256, which the row below follows with a silence block.
  rate256.replace(0, 4, std::string("\x00\x01\0\0", 4));
  const std::string stereoExtended = VocBlock(8, std::string("\x00\xd3\x00\x01", 4));
  const std::string monoExtended = VocBlock(8, std::string("\x00\xd3\x00\x00", 4));
  // A silence block: type 3 with a three-byte body.
  const std::string silence = VocBlock(3, std::string("\xff\xff\xa6", 3));
  std::string manySilences;
  // Each block is 4 header bytes and 3 of body, so 20000 blocks take 140 kB yet, by the row's
  // name, stand for 1.3 GB of silence.
  for (int i = 0; i < 20000; ++i) manySilences += silence;
  // VOC passes only as an effect. A missing terminator is allowed, but sound after the terminator
  // or after an empty sound block, silence before any sound and rate codes that differ between
  // blocks are refused.
  ExpectCases({
      {"8-bit mono", VocBytes(VocSound(0xA6, 400) + terminator), kVoc, kRefused},
      {"16-bit stereo", VocBytes(VocBlock(9, data16) + terminator), kVoc, kRefused},
      {"no terminator", VocBytes(VocSound(0xA6, 400)), kVoc, kRefused},
      {"sound, text, silence and more sound", VocBytes(VocSound(0xA6, 100) + VocBlock(5, "hello") + silence +
                                                          VocBlock(2, std::string(50, '\x80')) + terminator),
       kVoc, kRefused},
      {"a stereo extended block", VocBytes(stereoExtended + VocSound(0, 400) + terminator), kVoc, kRefused},
      {"a mono extended block first (a division by zero channels)",
       VocBytes(monoExtended + VocSound(0, 400) + terminator), kRefused, kRefused},
      {"a 16-bit block at 1 Hz", VocBytes(VocBlock(9, rate1) + terminator), kRefused, kRefused},
      {"silence against a 16-bit rate of 256 (a division by zero)",
       VocBytes(VocBlock(9, rate256) + silence + terminator), kRefused, kRefused},
      {"a rate code out of 16 bits", VocBytes(VocSound(0xF5, 400) + terminator), kRefused, kRefused},
      {"a sound block past the file", VocBytes(VocSound(0xA6, 400)).substr(0, 200), kRefused, kRefused},
      {"a sound block shorter than its header", VocBytes(VocBlock(1, std::string(1, '\xa6')) + terminator), kRefused,
       kRefused},
      {"sound after the terminator", VocBytes(VocSound(0xA6, 100) + terminator + VocSound(0xA6, 100)), kRefused,
       kRefused},
      {"sound after an empty sound block", VocBytes(VocSound(0xA6, 0) + VocSound(0xA6, 100)), kRefused, kRefused},
      {"silence first", VocBytes(silence + VocSound(0xA6, 100)), kRefused, kRefused},
      {"rate codes that differ", VocBytes(VocSound(0xA6, 100) + VocSound(0xA7, 100)), kRefused, kRefused},
      {"a text block past the file", VocBytes(VocSound(0xA6, 100) + VocBlock(5, "x").substr(0, 3) + "\xff\xff"),
       kRefused, kRefused},
      {"1.3 GB of silence from 140 kB", VocBytes(VocSound(0xA6, 10) + manySilences), kRefused, kRefused},
  });
}

TEST(SoundFileCheck, FlacFramesMustAllAgreeWithTheStreamsHeader) {
  // FlacHeader's arguments, by the rows: channels, bits, rate, total samples, then optionally the
  // largest block and a flag the rows clear when another metadata block follows. Two default
  // frames fill the 2048 samples this header gives.
  auto withFrame = [](FlacFrameSpec spec) { return FlacHeader(2, 16, 44100, 2048) + FlacFrame(FlacFrameSpec()) + FlacFrame(spec); };
  FlacFrameSpec second;
  second.number = 1;
  // Each variant differs from the good second frame in one field; frame numbers count from 0.
  FlacFrameSpec mono = second, eightBits = second, otherRate = second, outOfOrder = second, tooLong = second;
  mono.channelCode = 0;
  mono.channels = 1;
  eightBits.bitsCode = 1;
  otherRate.rateCode = 10;  // 48000 Hz
  outOfOrder.number = 2;
  // One sample past the largest block the header allows.
  tooLong.samples = 4097;
  std::string badHeaderCrc = withFrame(second), badFrameCrc = withFrame(second);
  // Flips one bit inside the last frame's header CRC-8, which by the row's name lies 13 bytes from
  // the end; the next line flips the closing CRC-16's last byte instead.
  badHeaderCrc[badHeaderCrc.size() - 13] ^= 1;
  badFrameCrc[badFrameCrc.size() - 1] ^= 1;
  FlacFrameSpec byFirstSample = second;
  byFirstSample.variable = true;
  std::string bySample = FlacHeader(2, 16, 44100, 2048);
  // Numbered by first sample instead of by frame: 0, then 1024, where the first frame's samples
  // end.
  for (uint64_t sample : {0, 1024}) {
    byFirstSample.number = sample;
    bySample += FlacFrame(byFirstSample);
  }
  // A header not marked last, followed by a further metadata block with a 4-byte body.
  std::string withComment = FlacHeader(2, 16, 44100, 1024, 4096, false) + std::string("\x84\x00\x00\x04", 4) + "abcd" +
                            FlacFrame(FlacFrameSpec());
  // The music reader copies what overflows 8 KiB onto itself: more than 16 KiB overlap.
  std::string largeBlocks = FlacHeader(2, 16, 44100, 2 * 4608, 4608);
  // Two frames of 4608 samples, numbered 0 and 1, fill the 2 x 4608 samples the header gives.
  FlacFrameSpec large;
  large.samples = 4608;
  largeBlocks += FlacFrame(large);
  large.number = 1;
  largeBlocks += FlacFrame(large);
  // As an effect the header's total must match the frames, while music accepts fewer samples than
  // given; a missing total is refused under both uses.
  ExpectCases({
      {"16-bit stereo", FlacBytes(3), kFlac, kFlac},
      {"blocks of 4608 samples", largeBlocks, kFlac, kRefused},
      {"numbered by sample", bySample, kFlac, kFlac},
      {"a comment block", withComment, kFlac, kFlac},
      {"a mono frame in a stereo stream", withFrame(mono), kRefused, kRefused},
      {"an 8-bit frame in a 16-bit stream", withFrame(eightBits), kRefused, kRefused},
      {"a frame at another rate", withFrame(otherRate), kRefused, kRefused},
      {"a frame longer than the largest block", withFrame(tooLong), kRefused, kRefused},
      {"frames out of order", withFrame(outOfOrder), kRefused, kRefused},
      {"a header's CRC-8 wrong", badHeaderCrc, kRefused, kRefused},
      {"a frame's CRC-16 wrong", badFrameCrc, kRefused, kRefused},
      {"fewer samples than the header gives", FlacHeader(2, 16, 44100, 4096) + FlacFrame(FlacFrameSpec()), kRefused,
       kFlac},
      {"more samples than the header gives", FlacHeader(2, 16, 44100, 1000) + FlacFrame(FlacFrameSpec()), kRefused,
       kRefused},
      {"no length given", FlacHeader(2, 16, 44100, 0) + FlacFrame(FlacFrameSpec()), kRefused, kRefused},
      {"mono", FlacHeader(1, 16, 44100, 1024), kRefused, kRefused},
      {"24-bit", FlacHeader(2, 24, 44100, 1024), kRefused, kRefused},
      {"rate 1", FlacHeader(2, 16, 1, 1024) + FlacFrame(FlacFrameSpec()), kRefused, kRefused},
      {"a metadata block past the file", FlacHeader(2, 16, 44100, 1024, 4096, false) + std::string("\x84\x00\x10\x00", 4),
       kRefused, kRefused},
      {"no frame", FlacHeader(2, 16, 44100, 1024), kRefused, kRefused},
  });
}

TEST(SoundFileCheck, Mp3FramesMustShareOneLayoutThatFitsTheDecodersBuffer) {
  const std::string frame = MpegFrame(ruvtest::kMp3Stereo44100, ruvtest::kMp3Stereo44100Length);
  const std::string frames = frame + frame + frame;
  std::string id3("ID3\x04\0\0\0\0\x01\x00", 10);  // a tag of 128 bytes after its header
  id3 += std::string(128, '\xff');
  const std::string mono = MpegFrame(0xFFFB90C4, 417);            // the same, one channel
  const std::string at22050 = MpegFrame(0xFFF39064, 209);         // MPEG 2, 64 kbit/s, 22050 Hz
  const std::string mono8000 = MpegFrame(0xFFE318C0, 72);         // MPEG 2.5, 8 kbit/s, 8000 Hz, mono
  // MP3 is never taken as an effect. As music, a frame with another rate or channel count than the
  // first frame's refuses the file, and a file holding only a tag has no frame at all.
  ExpectCases({
      {"layer III stereo 44100 Hz", frames, kRefused, kMp3},
      {"behind an ID3v2 tag", id3 + frames, kRefused, kMp3},
      {"an ID3v1 tag at the end", frames + "TAG" + std::string(125, ' '), kRefused, kMp3},
      {"MPEG 2 at 22050 Hz", at22050 + at22050, kRefused, kMp3},
      {"a frame at 22050 Hz after 44100 Hz", frames + at22050 + at22050, kRefused, kRefused},
      {"a mono frame between stereo frames", frame + mono + frame, kRefused, kRefused},
      // Converted to the mixer's format, a frame at 8000 Hz outgrows libmad's output buffer.
      {"mono 8000 Hz", mono8000 + mono8000 + mono8000, kRefused, kRefused},
      {"an ID3v2 tag alone", id3, kRefused, kRefused},
      {"a free-format bit rate", MpegFrame(0xFFFB0064, 417), kRefused, kRefused},
      {"an 8000 Hz frame first, 44100 Hz frames after", mono8000 + frames, kRefused, kRefused},
  });
  // The mixer is handed the frames without the tag, which libmad would search for frames.
  const std::string tagged = id3 + frames;
  // The ID3v2 header is 10 bytes and its tag 128 more, so the audio starts at byte 138.
  EXPECT_EQ(soundfile::AudioStart(reinterpret_cast<const unsigned char*>(tagged.data()), tagged.size(), kMp3), 138u);
  // Asked as WAV, the same bytes give 0: the tag is not skipped.
  EXPECT_EQ(soundfile::AudioStart(reinterpret_cast<const unsigned char*>(tagged.data()), tagged.size(), kWav), 0u);
}

TEST(SoundFileCheck, MidiEventsMustLieInsideTheirTrackAndTracksInsideTheFile) {
  const std::string note = ruvtest::kMidiNote;
  // End of track: delta 0, meta type 2F, length 0.
  const std::string end("\x00\xff\x2f\x00", 4);
  // A tempo meta event with a three-byte value ends the first track; the note is the second.
  std::string twoTracks = MidiBytes({std::string("\x00\xff\x51\x03\x07\xa1\x20", 7) + end, note}, 1);
  std::string withOtherChunk = MidiBytes({note});
  // Inserts a 10-byte chunk of an unknown tag right after the 14-byte header, before the first
  // track.
  withOtherChunk.insert(14, std::string("XFIH\0\0\0\x02zz", 10));
  // Bytes 10 and 11 of the header hold the track count, set here to 1 so only the real track is
  // counted.
  withOtherChunk.replace(10, 2, std::string("\x00\x01", 2));
  std::string cutTrack = MidiBytes({note});
  // Drops the last two bytes, so the track's stated length runs past the file.
  cutTrack.resize(cutTrack.size() - 2);
  // MIDI passes only as music. Any length that runs past its track or the file is refused, as are
  // data with no status before them, a five-byte number and a system common message.
  ExpectCases({
      {"one note", MidiBytes({note}), kRefused, kMidi},
      {"two tracks with a tempo", twoTracks, kRefused, kMidi},
      {"a chunk of another kind", withOtherChunk, kRefused, kMidi},
      {"sysex", MidiBytes({std::string("\x00\xf0\x03\x7e\x7f\xf7", 6) + note}), kRefused, kMidi},
      {"a meta event of the largest length (256 MB)",
       MidiBytes({std::string("\x00\xff\x01\xff\xff\xff\x7f", 7) + note}), kRefused, kRefused},
      {"a sysex past its track", MidiBytes({std::string("\x00\xf0\x40", 3) + end}), kRefused, kRefused},
      {"a track past the file", cutTrack, kRefused, kRefused},
      {"fewer tracks than the header gives", MidiBytes({note}).replace(10, 2, std::string("\x00\x02", 2)), kRefused,
       kRefused},
      {"data without a status", MidiBytes({std::string("\x00\x3c\x64", 3) + end}), kRefused, kRefused},
      {"no end of track", MidiBytes({note.substr(0, 7)}), kRefused, kRefused},
      {"a tempo of two bytes", MidiBytes({std::string("\x00\xff\x51\x02\x07\xa1", 6) + end}), kRefused, kRefused},
      {"a number of five bytes", MidiBytes({std::string("\x80\x80\x80\x80\x00", 5) + note}), kRefused, kRefused},
      {"a system common message", MidiBytes({std::string("\x00\xf2\x00\x00", 4) + end}), kRefused, kRefused},
      {"no time division", MidiBytes({note}).replace(12, 2, std::string("\0\0", 2)), kRefused, kRefused},
  });
}

TEST(SoundFileCheck, FormatsTheEngineCannotCheckAreRefused) {
  WavSpec aiffLike = Pcm(1, 22050, 16);
  std::string aiff = MakeWavBytes(aiffLike);
  // Only the RIFF mark becomes FORM, so the bytes look like IFF but carry the WAVE form type and
  // no AIFF chunks.
  aiff.replace(0, 4, "FORM");
  // Bytes that only begin like a format: a FLAC header over zeros, an ID3 tag over zeros, a MIDI
  // header with no track, tracker module marks and a bare VOC signature.
  for (const std::string& bytes :
       {aiff, std::string("fLaC\0\0\0\x22", 8) + std::string(40, '\0'), std::string("ID3\x04\0\0\0\0\0\0", 10) + std::string(400, '\0'),
        std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14),
        std::string("Extended Module: ") + std::string(300, '\0'), std::string("Creative Voice File\x1a", 20),
        std::string(1084, '\0').replace(1080, 4, "M.K.")}) {
    EXPECT_EQ(CheckBytes(bytes, SoundUse::Effect), kRefused) << bytes.substr(0, 4);
    EXPECT_EQ(CheckBytes(bytes, SoundUse::Music), kRefused) << bytes.substr(0, 4);
  }
  // A null buffer of length 0 is refused rather than read.
  EXPECT_EQ(soundfile::Check(nullptr, 0, SoundUse::Music), kRefused);
}

TEST(SoundFileCheck, ReadCheckedReadsRegularFilesUpToTheLimit) {
  // The process id keeps file names apart between runs at the same time.
  const std::string base = "/tmp/ruv-soundcheck-" + std::to_string(getpid());
  std::vector<unsigned char> bytes;
  const std::string good = base + ".wav";
  const std::string wav = MakeWavBytes(Pcm(2, 44100, 16));
  {
    std::FILE* file = std::fopen(good.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(wav.data(), 1, wav.size(), file);
    std::fclose(file);
  }
  // ReadChecked fills bytes with the whole file and returns its format.
  EXPECT_EQ(soundfile::ReadChecked(good.c_str(), SoundUse::Effect, bytes), kWav);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), wav);

  // One byte past the limit, as a sparse file: its size alone refuses it.
  const std::string huge = base + "-huge.wav";
  {
    std::FILE* file = std::fopen(huge.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(wav.data(), 1, wav.size(), file);
    std::fclose(file);
  }
  // truncate grows the file past its written bytes without writing them, so its size alone,
  // kMaxFileBytes + 1, decides the refusal.
  ASSERT_EQ(truncate(huge.c_str(), static_cast<off_t>(soundfile::kMaxFileBytes) + 1), 0);
  EXPECT_EQ(soundfile::ReadChecked(huge.c_str(), SoundUse::Music, bytes), kRefused);
  // bytes still held the good file from the read above, so being empty here shows that a refusal
  // clears it.
  EXPECT_TRUE(bytes.empty());

  const std::string folder = base + "-folder";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  // A folder, a missing file and /dev/zero, which is no regular file and never ends.
  for (const std::string& path : {folder, base + "-missing.wav", std::string("/dev/zero")}) {
    EXPECT_EQ(soundfile::ReadChecked(path.c_str(), SoundUse::Effect, bytes), kRefused) << path;
    EXPECT_TRUE(bytes.empty()) << path;
  }
  EXPECT_EQ(soundfile::ReadChecked(nullptr, SoundUse::Effect, bytes), kRefused);
  // Removes what the test made, even when a check above failed.
  std::remove(good.c_str());
  std::remove(huge.c_str());
  rmdir(folder.c_str());
}

}  // namespace
