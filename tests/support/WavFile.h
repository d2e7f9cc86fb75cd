// Small WAV files made by the tests: 16-bit signed little-endian PCM, stereo, 44100 Hz (the
// mixer's own format, so nothing is converted), holding a quiet square tone.
#pragma once

#include <string>

namespace ruvtest {

// The bytes of a WAV file of the given length in milliseconds.
std::string MakeWav(int milliseconds);

// Writes MakeWav(milliseconds) to path; false when the file cannot be written.
bool WriteWav(const std::string& path, int milliseconds);

// "/tmp/<name>-<process id>.wav": a file of this process only, as test cases run as parallel
// processes.
std::string TempWavPath(const char* name);

}  // namespace ruvtest
