// The seeds of the sound fuzz target (tests/fuzz/corpus/sound) as the tests read them: good
// and crafted sound and music files. Header only, so the tests of the lowest layer use it
// without the test support library.
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace ruvtest {

inline std::string SoundSeedFolder() {
  const char* source = std::getenv("RUV_SOURCE_DIR");
  return std::string(source != nullptr ? source : ".") + "/tests/fuzz/corpus/sound";
}

inline std::string SeedBytes(const std::string& name) {
  std::ifstream in(SoundSeedFolder() + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace ruvtest
