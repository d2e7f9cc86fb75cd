#include "platform/Platform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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
  char shellName[] = "sh";
  char option[] = "-c";
  std::vector<char> command(commandLine, commandLine + strlen(commandLine) + 1);
  char* argv[] = {shellName, option, command.data(), nullptr};
  pid_t pid;
  if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

}  // namespace platform
