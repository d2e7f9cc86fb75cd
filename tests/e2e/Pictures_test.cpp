// Picture files through every way a game loads one, with the real executable: every file of
// the picture fuzz corpus (the files, good files of every format read, files crafted
// against each reader) by "img" load, loadbuffer and createfrombuffer, a text's load, an
// animation's <files> and a path's build. The good files load with their size everywhere,
// every other file leaves an empty picture (and an empty walk graph), and the game runs on to
// its end.
#include <gtest/gtest.h>

#include "support/PictureFiles.h"

namespace {

TEST(Pictures, EveryFileEveryWayLoadsWithItsSizeOrStaysEmpty) { ruvtest::ExpectEveryPictureLoadsEveryWay(300); }

}  // namespace
