#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/ruv-platform-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override { platform::RunCommand(("rm -rf '" + root_ + "'").c_str()); }

  static bool IsFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  }
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string root_;
};

TEST_F(PlatformTest, AppDataFolderFollowsXdgDataHomeOnlyWhenAbsolute) {
  std::string wanted = root_ + "/data/home";
  setenv("XDG_DATA_HOME", (wanted + "/").c_str(), 1);
  std::string folder;
  ASSERT_TRUE(platform::AppDataFolder(folder));
  EXPECT_EQ(folder, wanted);  // no trailing '/'
  EXPECT_TRUE(IsFolder(wanted));

  setenv("XDG_DATA_HOME", "relative/data", 1);
  setenv("HOME", root_.c_str(), 1);
  ASSERT_TRUE(platform::AppDataFolder(folder));
  EXPECT_EQ(folder, root_ + "/.local/share");
  EXPECT_TRUE(IsFolder(folder));
  unsetenv("XDG_DATA_HOME");
}

TEST_F(PlatformTest, MakeFolderResults) {
  std::string fresh = root_ + "/fresh";
  EXPECT_EQ(platform::MakeFolder(fresh.c_str()), 0);
  EXPECT_EQ(platform::MakeFolder(fresh.c_str()), 1);
  EXPECT_EQ(platform::MakeFolder((root_ + "/missing/child").c_str()), -1);
}

TEST_F(PlatformTest, ChangeFolderMovesTheWorkingDirectory) {
  char before[4096];
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  EXPECT_EQ(platform::ChangeFolder((root_ + "/nowhere").c_str()), -1);
  ASSERT_EQ(platform::ChangeFolder(root_.c_str()), 0);
  char now[4096];
  ASSERT_NE(getcwd(now, sizeof now), nullptr);
  EXPECT_EQ(std::string(now), root_);
  ASSERT_EQ(chdir(before), 0);
}

TEST_F(PlatformTest, RunCommandWaitsForTheShell) {
  std::string out = root_ + "/out.txt";
  EXPECT_EQ(platform::RunCommand(("sleep 0.1; echo done > '" + out + "'").c_str()), 0);
  EXPECT_EQ(Slurp(out), "done\n");
  EXPECT_EQ(platform::RunCommand("exit 3"), 3);
}

TEST_F(PlatformTest, OpenWithDesktopPassesOneArgumentWithoutAShell) {
  // A stand-in opener on PATH records what it was given.
  std::string bin = root_ + "/bin";
  ASSERT_EQ(platform::MakeFolder(bin.c_str()), 0);
  std::string record = root_ + "/opened.txt";
  std::ofstream(bin + "/xdg-open") << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << record << "'\n";
  chmod((bin + "/xdg-open").c_str(), 0755);
  std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (bin + ":" + oldPath).c_str(), 1);

  EXPECT_FALSE(platform::OpenWithDesktop(""));
  EXPECT_FALSE(platform::OpenWithDesktop("--help"));
  std::string target = "a b; touch " + root_ + "/pwned";
  ASSERT_TRUE(platform::OpenWithDesktop(target.c_str()));
  for (int i = 0; i < 200 && Slurp(record).empty(); ++i) usleep(10000);
  EXPECT_EQ(Slurp(record), "1|" + target);
  EXPECT_NE(access((root_ + "/pwned").c_str(), F_OK), 0);
  setenv("PATH", oldPath.c_str(), 1);
}

}  // namespace
