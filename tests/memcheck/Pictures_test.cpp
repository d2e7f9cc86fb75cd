// Pictures under valgrind's memcheck, which sees inside SDL_image, libpng and libjpeg: every
// file of the picture fuzz corpus (the files, good files of every format the engine
// reads, files crafted against each reader) loaded every way a game loads one ("img" load,
// loadbuffer and createfrombuffer, a text's load, an animation's <files>, a path's build).
// No memory error, exit 0, the good files at their size and every other file empty.
#include <gtest/gtest.h>

#include "support/PictureFiles.h"

namespace {

TEST(Pictures, EveryFileEveryWayWithoutAMemoryError) { ruvtest::ExpectEveryPictureLoadsEveryWay(600); }

}  // namespace
