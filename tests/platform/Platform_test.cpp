#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "platform/QuitSignal.h"

namespace {

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/ruv-platform-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    platform::ForgetQuit();
    platform::RunCommand(("rm -rf '" + root_ + "'").c_str());
  }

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

// A quit holds no command up. One that comes while the command runs and nothing can take it
// (the command holds the frame loop up) ends the command at once with its whole process
// group: a background child, and one that ignores SIGTERM (SIGKILL follows), included. A
// quit already taken (the game's "exit" runs) lets a command run until the quit's grace is
// over; one that stops work starts none. Each command writes the ids of its processes, and
// the signal comes once they are written.
TEST_F(PlatformTest, RunCommandEndsTheCommandsGroupOnAQuit) {
  platform::WatchQuitSignals();
  const std::string ids = root_ + "/ids";
  auto Alive = [](pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
  };
  for (const std::string command : {"echo $$ > '@'; exec sleep 300", "sleep 300 & echo $! > '@'; wait",
                                    "trap '' TERM; sleep 300 & echo $! > '@'; wait"}) {
    platform::ForgetQuit();
    std::string line = command;
    line.replace(line.find('@'), 1, ids);
    remove(ids.c_str());
    std::thread signaller([&ids] {
      while (Slurp(ids).find('\n') == std::string::npos) usleep(1000);
      kill(getpid(), SIGTERM);
    });
    EXPECT_EQ(platform::RunCommand(line.c_str()), -1) << command;
    signaller.join();
    const pid_t child = static_cast<pid_t>(std::atoi(Slurp(ids).c_str()));
    ASSERT_GT(child, 0) << command;
    // SIGKILL was sent before the shell was reaped; the child may take a moment to go.
    for (int i = 0; i < 1000 && Alive(child); i++) usleep(10000);
    EXPECT_FALSE(Alive(child)) << command;
  }

  // Taken: a short command runs and answers as ever; a long one ends once the grace is over.
  platform::ForgetQuit();
  platform::AskQuit();
  platform::TakeQuitRequest();
  EXPECT_EQ(platform::RunCommand("exit 3"), 3);
  EXPECT_EQ(platform::RunCommand("sleep 300"), -1);
  EXPECT_TRUE(platform::QuitOverdue());
  // Overdue, or not taken: nothing starts.
  const std::string made = root_ + "/made";
  EXPECT_EQ(platform::RunCommand(("touch '" + made + "'").c_str()), -1);
  platform::ForgetQuit();
  platform::AskQuit();
  EXPECT_EQ(platform::RunCommand(("touch '" + made + "'").c_str()), -1);
  EXPECT_NE(access(made.c_str(), F_OK), 0);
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
