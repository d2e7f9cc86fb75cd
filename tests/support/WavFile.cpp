#include "support/WavFile.h"

#include <cstdint>
#include <fstream>

#include <unistd.h>

namespace ruvtest {

namespace {

void PutLE(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string MakeWav(int milliseconds) {
  const uint32_t rate = 44100, channels = 2, bytesPerSample = 2;
  const uint32_t frames = rate * static_cast<uint32_t>(milliseconds > 0 ? milliseconds : 0) / 1000;
  const uint32_t dataBytes = frames * channels * bytesPerSample;
  std::string wav;
  wav += "RIFF";
  PutLE(wav, 36 + dataBytes, 4);
  wav += "WAVEfmt ";
  PutLE(wav, 16, 4);  // format chunk size
  PutLE(wav, 1, 2);   // PCM
  PutLE(wav, channels, 2);
  PutLE(wav, rate, 4);
  PutLE(wav, rate * channels * bytesPerSample, 4);
  PutLE(wav, channels * bytesPerSample, 2);
  PutLE(wav, 16, 2);
  wav += "data";
  PutLE(wav, dataBytes, 4);
  for (uint32_t frame = 0; frame < frames; ++frame) {
    const uint16_t sample = (frame / 50) % 2 ? 0x0400 : static_cast<uint16_t>(-0x0400);
    for (uint32_t c = 0; c < channels; ++c) PutLE(wav, sample, 2);
  }
  return wav;
}

bool WriteWav(const std::string& path, int milliseconds) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << MakeWav(milliseconds);
  return static_cast<bool>(out);
}

std::string TempWavPath(const char* name) {
  return "/tmp/" + std::string(name) + "-" + std::to_string(getpid()) + ".wav";
}

}  // namespace ruvtest
