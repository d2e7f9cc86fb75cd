/*
 * Lists the picture corpus with the size each file should load at, writes the files and a
 * one-frame animation for each into a game folder, makes script lines that load each file five
 * ways, and checks what the engine prints. ExpectEveryPictureLoadsEveryWay chains them:
 * PictureCorpus feeds WritePictureCorpus and LoadEveryPictureEveryWay, GameFolder::Run runs the
 * script, and PrintedInts splits the output into groups of kPrintedEachFile compared with
 * LoadedEveryWay.
 */
#include "support/PictureFiles.h"

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "support/DrawableKinds.h"
#include "support/GameFolder.h"

namespace ruvtest {
namespace {

std::string CorpusFolder() { return SourceDir() + "/tests/fuzz/corpus/picture"; }

// Calls the method, pops a value into n and prints n; each print is expected to start a line with
// "int n: ", the mark PrintedInts looks for.
std::string Printed(const std::string& call) { return "call " + call + "\npop n\ncall n, print\n"; }

}  // namespace

std::vector<PictureFile> PictureCorpus() {
  std::vector<PictureFile> files;
  const std::string folder = CorpusFolder();
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      // Skips ".", ".." and hidden files.
      if (name[0] == '.') continue;
      PictureFile file;
      file.name = name;
      // Only "good_" names get a size: a name containing "jpeg" expects 16 x 8, any other 4 x 2;
      // every other file stays 0 x 0 unless named below.
      if (name.rfind("good_", 0) == 0) {
        const bool jpeg = name.find("jpeg") != std::string::npos;
        file.w = jpeg ? 16 : 4;
        file.h = jpeg ? 8 : 2;
      }
      // Damaged files the readers still decode safely: libjpeg ends a stream cut after its
      // first scan began itself, and the BMP and GIF readers keep a whole table of 256
      // colours.
      if (name == "jpeg_64_by_64_truncated") file.w = file.h = 64;
      if (name == "bmp_index_past_colours" || name == "gif_index_past_colours") file.w = 4, file.h = 2;
      // A ".xcf" name is marked transparent, so LoadedEveryWay expects 0 from its walk graph.
      file.transparent = name.size() > 4 && name.compare(name.size() - 4, 4, ".xcf") == 0;
      files.push_back(file);
    }
    closedir(dir);
  }
  // readdir gives no set order; sorting by name fixes both the script's order and the order of the
  // expected numbers.
  std::sort(files.begin(), files.end(), [](const PictureFile& a, const PictureFile& b) { return a.name < b.name; });
  return files;
}

void WritePictureCorpus(GameFolder& folder, const std::vector<PictureFile>& files) {
  for (const PictureFile& file : files) {
    std::ifstream in(CorpusFolder() + "/" + file.name, std::ios::binary);
    folder.WriteFile("pics/" + file.name, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    folder.WriteFile("pics/" + file.name + ".zrv",
                     "<delay> 1\n<files> 1 pics/" + file.name + "\n<action> a\n\t<f> 0 f 0 0\n</action>\n");
  }
}

std::string LoadEveryPictureEveryWay(const std::vector<PictureFile>& files) {
  std::string lines = "new int, n\nnew img, i\nnew text, t\nnew anima, a\nnew path, p\n";
  for (const PictureFile& file : files) {
    const std::string path = "\"pics/" + file.name + "\"";
    lines += "push " + path + "\ncall i, load\n" + Printed("i, getw") + Printed("i, geth");
    lines += "push " + path + "\ncall i, loadbuffer\ncall i, createfrombuffer\n" + Printed("i, getw");
    lines += "push " + path + "\ncall t, load\n" + Printed("t, getw");
    lines += "push \"pics/" + file.name + ".zrv\"\ncall a, load\n" + Printed("a, getw");
    // The "push 1" before getyver picks point 1 of the graph.
    lines += "push " + path + "\npush 1\npush 1\npush 1.0\npush 0\ncall p, build\npush 1\n" + Printed("p, getyver");
  }
  return lines;
}

std::vector<int> LoadedEveryWay(const PictureFile& file) {
  // The six values in print order. A good 4 x 2 PNG gives {4, 2, 4, 4, 4, 1}; an unreadable file
  // gives {0, 0, 0, 0, 0, 0}; a readable XCF ends with 0.
  return {file.w, file.h, file.w, file.w, file.w, file.w > 0 && !file.transparent ? 1 : 0};
}

std::vector<int> PrintedInts(const std::string& out) {
  std::vector<int> values;
  const std::string mark = "\nint n: ";
  for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + 1))
    values.push_back(std::atoi(out.c_str() + at + mark.size()));
  return values;
}

void ExpectEveryPictureLoadsEveryWay(int seconds) {
  const std::vector<PictureFile> files = PictureCorpus();
  // More than 40 files guards against a missing corpus folder, which PictureCorpus returns as an
  // empty list.
  ASSERT_GT(files.size(), 40u);
  GameFolder folder;
  WritePictureCorpus(folder, files);
  folder.SetScript("main.asm", GameRunning(LoadEveryPictureEveryWay(files)));
  const RunResult r = folder.Run(seconds);
  EXPECT_FALSE(r.timedOut);
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  const std::vector<int> printed = PrintedInts(r.out);
  // Checking the count first keeps the slices below inside the vector.
  ASSERT_EQ(printed.size(), files.size() * kPrintedEachFile) << r.out;
  for (size_t k = 0; k < files.size(); ++k)
    EXPECT_EQ(std::vector<int>(printed.begin() + k * kPrintedEachFile, printed.begin() + (k + 1) * kPrintedEachFile),
              LoadedEveryWay(files[k]))
        << files[k].name;
}

}  // namespace ruvtest
