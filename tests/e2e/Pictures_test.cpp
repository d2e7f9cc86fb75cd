// Picture files through every way a game loads one, with the real executable: every file of
// the picture fuzz corpus (the files, good files of every format read, files crafted
// against each reader) by "img" load, loadbuffer and createfrombuffer, a text's load, an
// animation's <files> and a path's build. The good files load with their size everywhere,
// every other file leaves an empty picture (and an empty walk graph), and the game runs on to
// its end.
#include <gtest/gtest.h>

#include <vector>

#include "support/DrawableKinds.h"
#include "support/GameFolder.h"
#include "support/PictureFiles.h"

namespace {

TEST(Pictures, EveryFileEveryWayLoadsWithItsSizeOrStaysEmpty) {
  const std::vector<ruvtest::PictureFile> files = ruvtest::PictureCorpus();
  ASSERT_GT(files.size(), 40u);
  ruvtest::GameFolder folder;
  ruvtest::WritePictureCorpus(folder, files);
  folder.SetScript("main.asm", ruvtest::GameRunning(ruvtest::LoadEveryPictureEveryWay(files)));
  const ruvtest::RunResult r = folder.Run(300);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::vector<int> printed = ruvtest::PrintedInts(r.out);
  ASSERT_EQ(printed.size(), files.size() * ruvtest::kPrintedEachFile) << r.out;
  for (size_t k = 0; k < files.size(); ++k)
    EXPECT_EQ(std::vector<int>(printed.begin() + k * ruvtest::kPrintedEachFile,
                               printed.begin() + (k + 1) * ruvtest::kPrintedEachFile),
              ruvtest::LoadedEveryWay(files[k]))
        << files[k].name;
}

}  // namespace
