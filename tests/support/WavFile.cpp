/*
 * Builds the bytes of a stereo 44100 Hz WAV holding a square tone, writes them to a file, and
 * gives each process its own temporary path.
 */
#include "support/WavFile.h"

#include <cstdint>
#include <fstream>

#include <unistd.h>

#include "support/SoundBytes.h"

namespace ruvtest {

std::string MakeWav(int milliseconds) {
  WavSpec spec;
  spec.channels = 2;
  spec.rate = 44100;
  // Negative lengths give no frames; 10 ms gives 441 frames.
  const uint32_t frames = spec.rate * static_cast<uint32_t>(milliseconds > 0 ? milliseconds : 0) / 1000;
  spec.data.clear();
  for (uint32_t frame = 0; frame < frames; ++frame) {
    // The sign flips every 50 frames, so one period is 100 frames: 441 Hz at 44100.
    const uint16_t sample = (frame / 50) % 2 ? 0x0400 : static_cast<uint16_t>(-0x0400);
    for (uint32_t c = 0; c < spec.channels; ++c) PutLE(spec.data, sample, 2);
  }
  return MakeWavBytes(spec);
}

bool WriteWav(const std::string& path, int milliseconds) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << MakeWav(milliseconds);
  // False when opening or writing failed.
  return static_cast<bool>(out);
}

std::string TempWavPath(const char* name) {
  return "/tmp/" + std::string(name) + "-" + std::to_string(getpid()) + ".wav";
}

}  // namespace ruvtest
