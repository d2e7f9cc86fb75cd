// Runs a piece of code in a forked child so that errors which end the process can be
// checked exactly: the child's standard output and its exit code.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/ProcessEnd.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace ruvtest {

struct ChildResult {
  int exitCode = -1;  // -1 when the child did not exit normally
  std::string out;    // everything the child wrote to standard output
};

// `body` runs in the child; when it returns, the child ends with code 0.
inline ChildResult RunInChild(const std::function<void()>& body) {
  ChildResult result;
  std::fflush(stdout);
  int fds[2];
  if (pipe(fds) != 0) return result;
  pid_t pid = fork();
  if (pid == 0) {
#if defined(__SANITIZE_ADDRESS__)
    // A child ended by exit(1) mid-call still holds objects; they are not leaks.
    __lsan_disable();
#endif
    close(fds[0]);
    dup2(fds[1], 1);
    close(fds[1]);
    body();
    std::fflush(stdout);
    _exit(0);
  }
  close(fds[1]);
  char buffer[4096];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) result.out.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

// RunInChild with a quit pending when `body` starts: long work that looks at the pending quit
// ends the child with 0 there, before `body` returns.
inline ChildResult RunInChildWithQuitPending(const std::function<void()>& body) {
  return RunInChild([&body] {
    QuitPendingHook = [] { return true; };
    body();
  });
}

// Work that looks at a pending quit as it goes: with a quit pending the child ends with 0
// before the work returns; without one the work returns. A mismatch names the work by its
// number in the list.
inline void ExpectAPendingQuitEndsEach(const std::vector<std::function<void()>>& works) {
  for (size_t i = 0; i < works.size(); i++) {
    ChildResult r = RunInChildWithQuitPending([&] {
      works[i]();
      std::printf("returned");
    });
    EXPECT_EQ(r.exitCode, 0) << "work " << i;
    EXPECT_EQ(r.out, "") << "work " << i;
    r = RunInChild([&] {
      works[i]();
      std::printf("returned");
    });
    EXPECT_EQ(r.out, "returned") << "work " << i;
  }
}

}  // namespace ruvtest
