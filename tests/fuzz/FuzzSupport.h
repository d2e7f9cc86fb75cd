// What every fuzz target shares:
//  - a sandbox: a fresh folder under /tmp becomes the working directory, so every file an
//    input makes lands there (the folder is emptied after each input). Where the kernel
//    offers Landlock, nothing can be written outside it (nor outside the corpus and artifact
//    folders libFuzzer was given, which are made absolute before the change of folder);
//  - the engine started headless once (dummy video and audio, a 32-bit screen, the default
//    font, the scene list);
//  - the ends the engine decides (fatal errors, a script that ran out of its budget) turned
//    into an exception that the target catches, so one input's end is not the fuzzer's.
// The same target source builds two ways: with clang's libFuzzer (make fuzz), and as a seed
// runner that feeds every file of its corpus once (a test of make test; see SeedRunner.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// From LLVMFuzzerInitialize (argc and argv as libFuzzer passes them; they may be rewritten).
// A fuzzing run given corpus folders also reads the target's seed folder, and one given no
// dictionary uses the target's; both are named by the build (nothing in the seed runners).
void StartWith(int* argc, char*** argv, const char* seedFolder, const char* dictionary);

#ifndef RUV_FUZZ_SEEDS
#define RUV_FUZZ_SEEDS ""
#endif
#ifndef RUV_FUZZ_DICT
#define RUV_FUZZ_DICT ""
#endif
inline void Start(int* argc, char*** argv) { StartWith(argc, argv, RUV_FUZZ_SEEDS, RUV_FUZZ_DICT); }

// Writes the bytes into the file `name` of the sandbox (folders on the way are made);
// returns name.
const char* WriteInput(const std::string& name, const uint8_t* data, size_t size);

// Removes everything inside the sandbox.
void ClearSandbox();

// Thrown instead of ending the process.
struct ProcessEnded {
  int code;
};

// Runs body; an end the engine decides inside it returns its exit code, else -1.
template <class Body>
int CatchEnd(Body body) {
  try {
    body();
  } catch (const ProcessEnded& end) {
    return end.code;
  }
  return -1;
}

}  // namespace fuzz
