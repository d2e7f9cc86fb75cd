#include "foundation/SoundFileCheck.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/SoundBytes.h"

namespace {

using ruvtest::ImaAdpcmSpec;
using ruvtest::MakeWavBytes;
using ruvtest::MsAdpcmSpec;
using ruvtest::OggPage;
using ruvtest::VorbisIdPacket;
using ruvtest::WavSpec;

SoundFormat CheckBytes(const std::string& bytes, SoundUse use) {
  return soundfile::Check(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), use);
}

WavSpec Pcm(uint16_t channels, uint32_t rate, uint16_t bits) {
  WavSpec spec;
  spec.channels = channels;
  spec.rate = rate;
  spec.bits = bits;
  return spec;
}

std::string Chunk(const char* tag, const std::string& body) {
  std::string chunk(tag, 4);
  ruvtest::PutLE(chunk, body.size(), 4);
  return chunk + body;
}

struct Case {
  const char* name;
  std::string bytes;
  SoundFormat effect;  // as a sound effect
  SoundFormat music;   // as music
};

const SoundFormat kRefused = SoundFormat::Refused, kWav = SoundFormat::Wav, kOgg = SoundFormat::OggVorbis;

void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(CheckBytes(c.bytes, SoundUse::Effect), c.effect) << c.name << " as an effect";
    EXPECT_EQ(CheckBytes(c.bytes, SoundUse::Music), c.music) << c.name << " as music";
  }
}

TEST(SoundFileCheck, PcmWavNeedsARateChannelsAndSampleSizeTheMixerConverts) {
  WavSpec dataTooLong = Pcm(1, 22050, 16);
  dataTooLong.dataLength = 0xFFFFFFFF;
  std::string hundredBytes = MakeWavBytes(dataTooLong).substr(0, 100);
  WavSpec dataOnePast = Pcm(1, 22050, 16);
  dataOnePast.dataLength = dataOnePast.data.size() + 1;
  WavSpec floats = Pcm(1, 22050, 32);
  floats.encoding = 3;
  WavSpec extensible = Pcm(2, 44100, 16);
  extensible.encoding = 0xFFFE;
  WavSpec zeroChannels = Pcm(0, 22050, 16);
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
  listFirst.chunksBeforeFormat = Chunk("LIST", "INFOsome") + Chunk("fact", "1234");
  WavSpec junkFirst = Pcm(1, 22050, 16);
  junkFirst.chunksBeforeFormat = Chunk("JUNK", "xx");
  WavSpec listPastTheEnd = Pcm(1, 22050, 16);
  listPastTheEnd.chunksBeforeFormat = std::string("LIST\xff\xff\xff\x7f", 8);
  WavSpec shortFormat = Pcm(1, 22050, 16);
  std::string good = MakeWavBytes(Pcm(1, 22050, 16));
  // A chunk between the format and the data, and one after the data.
  std::string between = good.substr(0, 36) + Chunk("cue ", "abcd") + good.substr(36) + Chunk("LIST", "tail");
  std::string shortFormatChunk = good.substr(0, 16) + std::string("\x0e\0\0\0", 4) + good.substr(20, 14) + good.substr(36);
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
  std::string imaNoExtra = MakeWavBytes(ImaAdpcmSpec(1, 256, 505, 2));
  imaNoExtra.erase(36, 4);                       // the format chunk loses its extra bytes
  imaNoExtra[16] = 16;                           // and says so
  std::string msShortCoefficients = MakeWavBytes(MsAdpcmSpec(1, 256, 500, 2));
  msShortCoefficients.erase(36 + 6 + 20, 8);    // two coefficient pairs fewer
  msShortCoefficients[16] = 16 + 2 + 32 - 8;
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
  laterBad.data[3 * 256 + 2] = 100;
  EXPECT_EQ(CheckBytes(MakeWavBytes(laterBad), SoundUse::Effect), kRefused);
  WavSpec laterBadMs = MsAdpcmSpec(2, 512, 500, 4);
  laterBadMs.data[2 * 512 + 1] = 9;
  EXPECT_EQ(CheckBytes(MakeWavBytes(laterBadMs), SoundUse::Effect), kRefused);
}

TEST(SoundFileCheck, AnEffectMustFitConvertedToTheMixersFormat) {
  // 8-bit mono at 2000 Hz grows 2 (bits) x 2 (channels) x 32 (rate, with room) x 2 (spare):
  // 8 MiB of samples make 2 GiB.
  WavSpec slow = Pcm(1, 2000, 8);
  slow.data.assign(size_t{4} << 20, '\x80');
  EXPECT_EQ(CheckBytes(MakeWavBytes(slow), SoundUse::Effect), kWav);
  slow.data.assign(size_t{9} << 20, '\x80');
  EXPECT_EQ(CheckBytes(MakeWavBytes(slow), SoundUse::Effect), kRefused);
  EXPECT_EQ(CheckBytes(MakeWavBytes(slow), SoundUse::Music), kWav);  // streamed, never whole
}

TEST(SoundFileCheck, OggVorbisNeedsEveryStreamInBoundsAndTheFileStartingWithOne) {
  const std::string good = OggPage(VorbisIdPacket(2, 44100), 0, 2) + OggPage("comment", 0) + OggPage("audio", 44100 * 3);
  std::string cutId = OggPage(VorbisIdPacket(1, 22050).substr(0, 20), 0, 2);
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

TEST(SoundFileCheck, FormatsTheEngineCannotCheckAreRefused) {
  WavSpec aiffLike = Pcm(1, 22050, 16);
  std::string aiff = MakeWavBytes(aiffLike);
  aiff.replace(0, 4, "FORM");
  for (const std::string& bytes :
       {aiff, std::string("fLaC\0\0\0\x22", 8) + std::string(40, '\0'), std::string("ID3\x04\0\0\0\0\0\0", 10) + std::string(400, '\0'),
        std::string("\xff\xfb\x90\x64", 4) + std::string(413, '\0'), std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14),
        std::string("Extended Module: ") + std::string(300, '\0'), std::string("Creative Voice File\x1a", 20),
        std::string(1084, '\0').replace(1080, 4, "M.K.")}) {
    EXPECT_EQ(CheckBytes(bytes, SoundUse::Effect), kRefused) << bytes.substr(0, 4);
    EXPECT_EQ(CheckBytes(bytes, SoundUse::Music), kRefused) << bytes.substr(0, 4);
  }
  EXPECT_EQ(soundfile::Check(nullptr, 0, SoundUse::Music), kRefused);
}

TEST(SoundFileCheck, ReadCheckedReadsRegularFilesUpToTheLimit) {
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
  ASSERT_EQ(truncate(huge.c_str(), static_cast<off_t>(soundfile::kMaxFileBytes) + 1), 0);
  EXPECT_EQ(soundfile::ReadChecked(huge.c_str(), SoundUse::Music, bytes), kRefused);
  EXPECT_TRUE(bytes.empty());

  const std::string folder = base + "-folder";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  for (const std::string& path : {folder, base + "-missing.wav", std::string("/dev/zero")}) {
    EXPECT_EQ(soundfile::ReadChecked(path.c_str(), SoundUse::Effect, bytes), kRefused) << path;
    EXPECT_TRUE(bytes.empty()) << path;
  }
  EXPECT_EQ(soundfile::ReadChecked(nullptr, SoundUse::Effect, bytes), kRefused);
  std::remove(good.c_str());
  std::remove(huge.c_str());
  rmdir(folder.c_str());
}

}  // namespace
