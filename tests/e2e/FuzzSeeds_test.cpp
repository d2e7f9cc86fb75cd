// The script seeds of the fuzz corpus (tests/fuzz/corpus/script), each run by the real
// executable as a game folder's script. Whatever a seed does, the process ends by itself or
// on SIGTERM (sent once it settled, waiting between frames or computing for a second, for
// seeds that loop or wait in a game) with 0 or a script error's 1, never with a crash or a
// sanitizer report.
#include <dirent.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/GameFolder.h"

namespace {

std::vector<std::string> ScriptSeeds(std::string& folderPath) {
  const char* source = std::getenv("RUV_SOURCE_DIR");
  folderPath = std::string(source != nullptr ? source : "..") + "/tests/fuzz/corpus/script";
  std::vector<std::string> names;
  if (DIR* folder = opendir(folderPath.c_str())) {
    while (dirent* entry = readdir(folder))
      if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    closedir(folder);
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FuzzSeeds, EveryScriptSeedEndsWithoutACrash) {
  std::string folderPath;
  const std::vector<std::string> seeds = ScriptSeeds(folderPath);
  ASSERT_GE(seeds.size(), 5u) << folderPath;
  for (const std::string& seed : seeds) {
    std::ifstream in(folderPath + "/" + seed, std::ios::binary);
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ruvtest::GameFolder folder;
    folder.SetConfig("<ruv_config>\n\t<windebug> 320 200 32 0 </windebug>\n</ruv_config>\n");
    folder.SetScript("main.asm", source);
    folder.SetSignal(SIGTERM, ruvtest::GameFolder::SignalMoment::kSettled);
    const ruvtest::RunResult r = folder.Run(30);
    EXPECT_FALSE(r.timedOut) << seed;
    EXPECT_EQ(r.signal, 0) << seed;
    EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << seed << " ended with " << r.exitCode << "\n" << r.err;
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << seed << r.err;
    EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << seed << r.err;
  }
}

}  // namespace
