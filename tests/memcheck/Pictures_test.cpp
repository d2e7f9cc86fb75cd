// Pictures under valgrind's memcheck, which sees inside SDL_image, libpng and libjpeg: every
// file of the picture fuzz corpus (the files, good files of every format the engine
// reads, files crafted against each reader) loaded every way a game loads one ("img" load,
// loadbuffer and createfrombuffer, a text's load, an animation's <files>, a path's build).
// No memory error, exit 0, the good files at their size and every other file empty.
#include <gtest/gtest.h>

#include <vector>

#include "support/DrawableKinds.h"
#include "support/GameFolder.h"
#include "support/PictureFiles.h"

namespace {

TEST(Pictures, EveryFileEveryWayWithoutAMemoryError) {
  const std::vector<ruvtest::PictureFile> files = ruvtest::PictureCorpus();
  ASSERT_GT(files.size(), 40u);
  ruvtest::GameFolder folder;
  ruvtest::WritePictureCorpus(folder, files);
  folder.SetScript("main.asm", ruvtest::GameRunning(ruvtest::LoadEveryPictureEveryWay(files)));
  const ruvtest::RunResult r = folder.Run(600);
  EXPECT_FALSE(r.timedOut);
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  const std::vector<int> printed = ruvtest::PrintedInts(r.out);
  ASSERT_EQ(printed.size(), files.size() * ruvtest::kPrintedEachFile) << r.out;
  for (size_t k = 0; k < files.size(); ++k)
    EXPECT_EQ(std::vector<int>(printed.begin() + k * ruvtest::kPrintedEachFile,
                               printed.begin() + (k + 1) * ruvtest::kPrintedEachFile),
              ruvtest::LoadedEveryWay(files[k]))
        << files[k].name;
}

}  // namespace
