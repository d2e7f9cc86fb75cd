// A quit's deadline ends a process that work holds up and that never looks at the request
// again, and a second request ends it whatever a save is doing; what either cuts short is named
// on standard output and the process then ends with 1. A save under way when the first request
// comes completes, however long it outlasts the deadline. Each case runs in a child process
// set up as the engine's start sets itself up (WatchQuits), with its standard output in a file;
// the test waits for the child's end, however long the machine takes.
#include "app/Startup.h"
#include "foundation/FileReplacement.h"
#include "foundation/ProcessEnd.h"
#include "platform/QuitSignal.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/TempFolderTest.h"

namespace {

class QuitDeadlineTest : public TempFolderTest {
protected:
  struct Ended {
    int status = 0;
    std::string out;  // what the child printed
  };

  // Runs the work in a child with the quit watched as at the engine's start (after a request,
  // when askedBefore), its standard output in a file beside the folder.
  Ended RunChild(void (*work)(const std::string& folder), bool askedBefore) {
    const std::string outPath = dir + ".out";
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
      const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(out, STDOUT_FILENO);
      if (askedBefore) platform::AskQuit();
      WatchQuits();
      work(dir);
      _exit(3);  // the work never returns
    }
    Ended ended;
    while (waitpid(pid, &ended.status, 0) < 0) {
    }
    ended.out = Read(outPath);
    std::remove(outPath.c_str());
    return ended;
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

void StopForGood() {
  for (;;) pause();
}

long long NowMs() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

std::string SavePath(const std::string& folder) { return folder + "/save.db"; }

// The first request halfway through a save, which then goes on until the deadline has long
// passed: it completes, and the deadline ends the process 0.85 s after it, with 0.
void SaveOutlastingTheDeadline(const std::string& folder) {
  std::string why;
  ReplaceFile(SavePath(folder).c_str(),
              [](std::FILE* file) {
                std::fputs("the new ", file);
                std::fflush(file);
                const long long askedAt = NowMs();
                raise(SIGTERM);
                while (NowMs() < askedAt + 2 * platform::kQuitDeadlineMs) usleep(10000);
                std::fputs("save", file);
                return true;
              },
              why);
  StopForGood();
}

// Both requests halfway through a save whose writer is then held up for good: the deadline's
// thread ends the process, naming the save.
void SaveHeldUpForGood(const std::string& folder) {
  std::string why;
  ReplaceFile(SavePath(folder).c_str(),
              [](std::FILE* file) {
                std::fputs("half of the new", file);
                std::fflush(file);
                raise(SIGTERM);
                raise(SIGTERM);
                StopForGood();
                return true;
              },
              why);
}

// The second request between two pieces of a large write: the write stops there and the save
// is named at once; a save begun afterwards is named without writing anything. Then the work
// is held up: the deadline ends the process, naming nothing twice.
void SecondQuitBetweenPieces(const std::string& folder) {
  std::string why;
  ReplaceFile(SavePath(folder).c_str(),
              [](std::FILE* file) {
                const std::string bytes(64 << 20, 'n');
                std::fwrite(bytes.data(), 1, 1 << 20, file);
                std::fflush(file);
                platform::AskQuit();
                platform::AskQuit();
                return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
              },
              why);
  if (!CutByQuit(why)) _exit(4);
  ReplaceFileWith((folder + "/other.db").c_str(), "the new other", why);
  if (!CutByQuit(why)) _exit(5);
  StopForGood();
}

// The game's "exit" held up after the quit was taken; work held up after a quit asked for
// before the deadline was armed, or by a signal: ended at the deadline.
void ExitHeldUp(const std::string&) {
  WorkAQuitCuts = "exit";
  platform::AskQuit();
  platform::TakeQuitRequest();
  StopForGood();
}

void SignalWhileHeldUp(const std::string&) {
  raise(SIGTERM);
  StopForGood();
}

void HeldUp(const std::string&) { StopForGood(); }

TEST_F(QuitDeadlineTest, WhatAQuitCutsShortIsNamedAndEndsTheProcessWithOne) {
  const std::string cut = " not saved: the quit cut it short\n";
  const struct {
    const char* what;
    void (*work)(const std::string& folder);
    bool askedBefore;
    std::string newSave;  // the save afterwards ("" for the old one)
    int code;
    std::string out;  // with @ for the folder
  } cases[] = {
      {"a save outlasting the deadline", &SaveOutlastingTheDeadline, false, "the new save", 0, ""},
      {"a save held up for good", &SaveHeldUpForGood, false, "", 1, "\n@/save.db" + cut},
      {"a second quit between pieces", &SecondQuitBetweenPieces, false, "", 1,
       "\n@/save.db" + cut + "\n@/other.db" + cut},
      {"exit held up", &ExitHeldUp, false, "", 1, "\nexit not finished: the quit cut it short\n"},
      {"a signal while held up", &SignalWhileHeldUp, false, "", 0, ""},
      {"a quit before the deadline was armed", &HeldUp, true, "", 0, ""},
  };
  for (const auto& c : cases) {
    Write("save.db", "the old save");
    Write("other.db", "the old other");
    const Ended ended = RunChild(c.work, c.askedBefore);
    ASSERT_TRUE(WIFEXITED(ended.status)) << c.what << " " << ended.status;
    EXPECT_EQ(WEXITSTATUS(ended.status), c.code) << c.what;
    std::string out = c.out;
    for (size_t at = 0; (at = out.find('@', at)) != std::string::npos; at += dir.size()) out.replace(at, 1, dir);
    EXPECT_EQ(ended.out, out) << c.what;
    EXPECT_EQ(Read(Path("save.db")), c.newSave.empty() ? "the old save" : c.newSave) << c.what;
    EXPECT_EQ(Read(Path("other.db")), "the old other") << c.what;
    EXPECT_EQ(Names(), (std::vector<std::string>{"other.db", "save.db"})) << c.what;
  }
}

}  // namespace
