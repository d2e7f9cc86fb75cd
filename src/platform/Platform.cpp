#include "platform/Platform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/QuitSignal.h"

extern char** environ;

namespace platform {
namespace {

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir -p: every missing folder along the path.
bool MakeFolders(const std::string& path) {
  if (path.empty()) return false;
  for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
    std::string prefix = path.substr(0, slash);
    if (!prefix.empty() && mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  return IsFolder(path);
}

std::string HomeFolder() {
  const char* home = getenv("HOME");
  if (home && home[0] == '/') return home;
  if (struct passwd* entry = getpwuid(getuid())) {
    if (entry->pw_dir && entry->pw_dir[0] == '/') return entry->pw_dir;
  }
  return std::string();
}

// Openers started by OpenWithDesktop, reaped once they have ended so none stays a zombie.
std::vector<pid_t>& StartedOpeners() {
  static std::vector<pid_t> openers;
  return openers;
}

void ReapEndedOpeners() {
  std::vector<pid_t>& openers = StartedOpeners();
  for (size_t i = 0; i < openers.size();) {
    if (waitpid(openers[i], nullptr, WNOHANG) != 0) {
      openers[i] = openers.back();
      openers.pop_back();
    } else {
      ++i;
    }
  }
}

// A descriptor that becomes readable when the process ends (a pidfd), or -1 where the system
// has none: the wait then looks in steps.
int ProcessEndHandle(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

// Waits up to ms for the process behind the handle to end (the whole time without one); a
// signal cuts the wait short.
void WaitForEnd(int endHandle, int ms) {
  struct pollfd end = {endHandle, POLLIN, 0};
  poll(&end, endHandle >= 0 ? 1 : 0, ms);
}

// Whether the child has ended, without reaping it: while it is not reaped its id, which is
// also its process group's, cannot name another process.
bool HasEnded(pid_t pid) {
  siginfo_t info;
  info.si_pid = 0;
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0;
}

// A command's process group ended for a quit: SIGTERM to every process in it, SIGKILL to
// what is left once the shell ended or a short grace passed, then the shell reaped, waiting
// no longer than another grace (one that cannot be reaped by then is left behind).
const int kCommandEndGraceMs = 200;

void EndCommandGroup(pid_t pid, int endHandle) {
  kill(-pid, SIGTERM);
  for (int waited = 0; waited < kCommandEndGraceMs && !HasEnded(pid); waited += kQuitSleepPieceMs)
    WaitForEnd(endHandle, kQuitSleepPieceMs);
  kill(-pid, SIGKILL);
  for (int waited = 0; waited < kCommandEndGraceMs; waited += kQuitSleepPieceMs) {
    if (waitpid(pid, nullptr, WNOHANG) != 0) return;
    WaitForEnd(endHandle, kQuitSleepPieceMs);
  }
}

}  // namespace

bool AppDataFolder(std::string& folder) {
  std::string found;
  const char* dataHome = getenv("XDG_DATA_HOME");
  if (dataHome && dataHome[0] == '/') {
    found = dataHome;
  } else {
    std::string home = HomeFolder();
    if (home.empty()) return false;
    found = home + "/.local/share";
  }
  while (found.size() > 1 && found.back() == '/') found.pop_back();
  if (!MakeFolders(found)) return false;
  folder = found;
  return true;
}

int MakeFolder(const char* path) {
  if (!path) return -1;
  if (mkdir(path, 0777) == 0) return 0;
  return errno == EEXIST ? 1 : -1;
}

int ChangeFolder(const char* path) {
  if (!path) return -1;
  return chdir(path) == 0 ? 0 : -1;
}

int RunCommand(const char* commandLine) {
  if (!commandLine) return -1;
  fflush(stdout);
  fflush(stderr);
  if (QuitStopsWork()) return -1;
  char shellName[] = "sh";
  char option[] = "-c";
  std::vector<char> command(commandLine, commandLine + strlen(commandLine) + 1);
  char* argv[] = {shellName, option, command.data(), nullptr};
  // A process group of its own: a quit ends the command with every process it started.
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) return -1;
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid;
  const int failed = posix_spawn(&pid, "/bin/sh", nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) return -1;

  const int endHandle = ProcessEndHandle(pid);
  int status = 0;
  int result = -1;
  // Without an end handle the steps grow from 1 ms, so a short command is not held long.
  for (int stepMs = 1;; stepMs = stepMs * 2 < kQuitSleepPieceMs ? stepMs * 2 : kQuitSleepPieceMs) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    if (done < 0 && errno != EINTR) break;
    if (QuitStopsWork()) {
      EndCommandGroup(pid, endHandle);
      break;
    }
    WaitForEnd(endHandle, endHandle >= 0 ? kQuitSleepPieceMs : stepMs);
  }
  if (endHandle >= 0) close(endHandle);
  return result;
}

bool OpenWithDesktop(const char* target) {
  ReapEndedOpeners();
  if (!target || target[0] == '\0' || target[0] == '-') return false;
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char program[] = "xdg-open";
  std::vector<char> argument(target, target + strlen(target) + 1);
  char* argv[] = {program, argument.data(), nullptr};
  pid_t pid;
  int failed = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return false;
  StartedOpeners().push_back(pid);
  return true;
}

void GiveBackFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace platform
