// A quit's deadline ends a process that work holds up and that never looks at the request
// again: it ends with 0, and the temporary file of a save it was in the middle of is gone
// while the old file stays byte for byte. Each case runs in a child process, which the
// deadline ends; the test waits for that end, however long the machine takes.
#include "foundation/FileReplacement.h"
#include "platform/QuitSignal.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/TempFolderTest.h"

namespace {

class QuitDeadlineTest : public TempFolderTest {
protected:
  // Runs the work in a child with the deadline armed; the child's wait status.
  static int StatusOfChild(void (*work)(const std::string& folder), const std::string& folder) {
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
      work(folder);
      _exit(3);  // the work never returns
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    return status;
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      names.push_back(entry.path().filename().string());
    return names;
  }
};

void StopForGood() {
  for (;;) pause();
}

// A save whose writer, halfway, is held up for good after the quit was asked for.
void SaveHeldUpByAQuit(const std::string& folder) {
  platform::ArmQuitDeadline(&RemoveUnfinishedReplacements);
  std::string why;
  ReplaceFile((folder + "/save.db").c_str(),
              [](std::FILE* file) {
                std::fputs("half of the new", file);
                std::fflush(file);
                platform::AskQuit();
                StopForGood();
                return true;
              },
              why);
}

// A quit asked for before the deadline was armed, then work that never ends.
void QuitBeforeArming(const std::string&) {
  platform::AskQuit();
  platform::ArmQuitDeadline(nullptr);
  StopForGood();
}

// A quit by signal, the way a user sends one, while the work ignores it.
void SignalWhileHeldUp(const std::string&) {
  platform::WatchQuitSignals();
  platform::ArmQuitDeadline(nullptr);
  raise(SIGTERM);
  StopForGood();
}

TEST_F(QuitDeadlineTest, WorkThatNeverLooksAtTheQuitIsEndedWithZeroAndLeavesTheOldFile) {
  Write("save.db", "the old save");
  const int status = StatusOfChild(&SaveHeldUpByAQuit, dir);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Read(Path("save.db")), "the old save");
  EXPECT_EQ(Names(), std::vector<std::string>{"save.db"});

  for (auto work : {&QuitBeforeArming, &SignalWhileHeldUp}) {
    const int ended = StatusOfChild(work, dir);
    ASSERT_TRUE(WIFEXITED(ended)) << ended;
    EXPECT_EQ(WEXITSTATUS(ended), 0);
  }
}

}  // namespace
