// The mixer for tests that play sounds or music in-process, opened as the graphics layer
// opens it (44100 Hz, 16-bit stereo, 64 channels) and marked open for the engine.
#pragma once

#include <gtest/gtest.h>

namespace ruvtest {

// Starts the audio subsystem when it is not running (the dummy drivers unless the
// environment names others) and opens the mixer; the failure says which step failed.
::testing::AssertionResult OpenMixer();

}  // namespace ruvtest
