/*
 * Builds a throwaway game folder under /tmp, fills it with the test configuration, font and cursor
 * arrow, and runs the engine executable inside it as a child process whose standard output and
 * error come back through pipes. Start forks and execs with optional resource limits. Finish
 * drains both pipes until they close, sends up to two signals once the child's output, its signal
 * handlers and its /proc state allow, kills it with SIGKILL at the deadline, and then reaps it and
 * decodes its status. Run is Start followed by Finish. The folder is deleted when the GameFolder
 * object is destroyed.
 */
#include "support/GameFolder.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "support/FontKit.h"

namespace ruvtest {

// The source tree: $RUV_SOURCE_DIR, else the tree this file was compiled from.
std::string SourceDir() {
  const char* dir = std::getenv("RUV_SOURCE_DIR");
  if (dir && *dir) return dir;
  // __FILE__ is the path the compiler was given. When it ends in the known tail, the prefix is the
  // tree: "/src/ruv/tests/support/GameFolder.cpp" gives "/src/ruv". A relative or differently
  // placed path falls back to ".".
  const std::string self = __FILE__;
  const std::string tail = "/tests/support/GameFolder.cpp";
  if (self.size() > tail.size() && self.compare(self.size() - tail.size(), tail.size(), tail) == 0)
    return self.substr(0, self.size() - tail.size());
  return ".";
}

namespace {

// Creates every folder above the last slash, ignoring failures such as existing folders. The
// search starts at 1 so that a leading "/" never calls mkdir on "". For "/tmp/a/b/c" it makes
// /tmp, /tmp/a and /tmp/a/b, and a trailing slash also makes the last folder itself.
void MakeParents(const std::string& filePath) {
  for (size_t slash = filePath.find('/', 1); slash != std::string::npos;
       slash = filePath.find('/', slash + 1)) {
    mkdir(filePath.substr(0, slash).c_str(), 0755);
  }
}

// Returns false when the source cannot be opened; otherwise returns the output stream's state
// after the copy.
bool CopyFile(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  if (!in) return false;
  MakeParents(to);
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  out << in.rdbuf();
  return static_cast<bool>(out);
}

// Callback for nftw; a nonzero return stops the walk. With FTW_DEPTH a folder's entries come
// before the folder itself, so remove() always meets an empty folder.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
  return remove(path);
}

// The executable: $RUV_EXE, else `ruv` in the build folder above the test's own folder.
std::string ExecutablePath() {
  const char* exe = std::getenv("RUV_EXE");
  if (exe && *exe) return exe;
  char self[4096];
  // readlink adds no terminator, so n is the length. Example: "/x/build/tests/ruv_tests" loses its
  // last two components and becomes "/x/build/ruv".
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  std::string path(self, static_cast<size_t>(n));
  path.erase(path.find_last_of('/'));          // .../build/tests
  path.erase(path.find_last_of('/') + 1);      // .../build/
  return path + "ruv";
}

// A monotonic clock keeps deadlines unaffected by wall-clock changes.
long long NowMs() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// A file of /proc as text; empty when it cannot be read (the process is gone).
std::string ProcText(pid_t pid, const char* name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The process has a handler of its own for the signal.
bool Catches(pid_t pid, int signal) {
  const std::string status = ProcText(pid, "status");
  const size_t at = status.find("SigCgt:");
  if (at == std::string::npos) return false;
  // SigCgt is a hex mask where signal n is bit n-1; SIGINT (2), for example, is bit 1. A missing
  // file, meaning the process is gone, reads as not catching.
  const unsigned long long caught = std::strtoull(status.c_str() + at + 7, nullptr, 16);
  return signal >= 1 && signal <= 64 && ((caught >> (signal - 1)) & 1) != 0;
}

// The processor time the process has used so far (user and system), in ms.
long long ProcessorMs(pid_t pid) {
  const std::string stat = ProcText(pid, "stat");
  // The command name in parentheses may hold spaces, so parsing starts after the last ')'. The
  // first field read is field 3, and fields 14 and 15 are utime and stime in clock ticks. For
  // example, 250 ticks at 100 Hz is 2500 ms.
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  long long ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i >= 14) ticks += std::atoll(field.c_str());  // utime, stime
  return ticks * 1000 / sysconf(_SC_CLK_TCK);
}

// The main thread sleeps (the frame loop's wait is its only sleep), or the process has been
// busy computing for a second.
bool Settled(pid_t pid) {
  return ProcText(pid, "wchan").find("nanosleep") != std::string::npos || ProcessorMs(pid) >= 1000;
}

// The bytes the temporary file of a save under way in the folder holds; -1 when none is there.
long long SavedBytesUnderWay(const std::string& folder) {
  // Takes the largest of the ".ruv-save-" files; -1 when the folder cannot be opened or holds
  // none.
  long long bytes = -1;
  DIR* entries = opendir(folder.c_str());
  if (entries == nullptr) return bytes;
  while (struct dirent* entry = readdir(entries)) {
    struct stat info;
    if (std::strncmp(entry->d_name, ".ruv-save-", 10) == 0 &&
        stat((folder + "/" + entry->d_name).c_str(), &info) == 0)
      bytes = std::max(bytes, static_cast<long long>(info.st_size));
  }
  closedir(entries);
  return bytes;
}

// The child has ended; it stays to be reaped.
bool Ended(pid_t pid) {
  siginfo_t info;
  // With WNOHANG and no change, waitid returns 0 without filling info, so si_pid is preset to 0.
  // WNOWAIT leaves the child for Finish's waitpid to reap.
  info.si_pid = 0;
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

}  // namespace

const char* GameFolder::DefaultConfig() {
  return "<ruv_config>\n"
         "\t<windebug> 800 600 32 0 </windebug>\n"
         "\t<window> ruv_test </window>\n"
         "</ruv_config>\n";
}

GameFolder::GameFolder() {
  char pattern[] = "/tmp/ruv-game-XXXXXX";
  // mkdtemp replaces the XXXXXX in place. On failure path_ stays empty and the destructor removes
  // nothing. Later copy failures are recorded, but construction goes on.
  const char* made = mkdtemp(pattern);
  if (!made) {
    ADD_FAILURE() << "cannot make a temporary game folder: " << std::strerror(errno);
    return;
  }
  path_ = made;
  SetConfig(DefaultConfig());
  const std::string font = FontPath();
  if (!CopyFile(font, path_ + "/configs/fonts/normal.ttf"))
    ADD_FAILURE() << "cannot copy the font " << font << " (set RUV_FONT)";
  const std::string arrow = SourceDir() + "/demo/configs/stdarrow.png";
  if (!CopyFile(arrow, path_ + "/configs/stdarrow.png"))
    ADD_FAILURE() << "cannot copy the cursor arrow " << arrow << " (set RUV_SOURCE_DIR)";
  // The trailing slash makes MakeParents create "scripts" itself.
  MakeParents(path_ + "/scripts/");
}

GameFolder::~GameFolder() {
  // Only folders that follow the mkdtemp pattern are deleted. FTW_PHYS keeps symbolic links from
  // being followed, so nothing outside the folder is removed.
  if (!path_.empty() && path_.rfind("/tmp/ruv-game-", 0) == 0)
    nftw(path_.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

void GameFolder::SetConfig(const std::string& text) { WriteFile("configs/ruv_config", text); }

void GameFolder::SetScript(const std::string& sourceName, const std::string& source) {
  // "scripts/game" holds the name of the source file the game loads.
  WriteFile("scripts/game", sourceName + "\n");
  WriteFile("scripts/" + sourceName, source);
}

void GameFolder::WriteFile(const std::string& relativePath, const std::string& content) {
  const std::string full = path_ + "/" + relativePath;
  MakeParents(full);
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) ADD_FAILURE() << "cannot write " << full;
}

std::string GameFolder::ReadFile(const std::string& relativePath) const {
  std::ifstream in(path_ + "/" + relativePath, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool GameFolder::HasFile(const std::string& relativePath) const {
  struct stat info;
  return stat((path_ + "/" + relativePath).c_str(), &info) == 0;
}

void GameFolder::RemoveFile(const std::string& relativePath) {
  remove((path_ + "/" + relativePath).c_str());
}

RunResult GameFolder::Run(int timeoutSeconds,
                          const std::vector<std::pair<std::string, std::string>>& extraEnv) const {
  const Started run = Start(extraEnv);
  // A failed start returns a default RunResult.
  if (run.pid < 0) return RunResult();
  return Finish(run, timeoutSeconds);
}

GameFolder::Started GameFolder::Start(const std::vector<std::pair<std::string, std::string>>& extraEnv) const {
  Started started;
  const std::string exePath = ExecutablePath();
  const char* exe = exePath.c_str();
  if (access(exe, X_OK) != 0) {
    ADD_FAILURE() << "no executable at '" << exePath << "' (set RUV_EXE)";
    return started;
  }
  // Close-on-exec: an executable started later holds no end of this one's pipes.
  int outPipe[2], errPipe[2];
  if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return started;
  }
  const std::string workingFolder = workingFolder_.empty() ? path_ : path_ + "/" + workingFolder_;
  // Flushes stdio so that output pending in the parent is written once, before the child takes its
  // copy of the buffers.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    return started;
  }
  if (child == 0) {
    // The child's stdout and stderr become the pipes' write ends. The original descriptors are
    // closed so that only these copies stay open.
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    close(outPipe[0]);
    close(outPipe[1]);
    close(errPipe[0]);
    close(errPipe[1]);
    // Caught only once the executable installs its own handlers.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
    int devNull = open("/dev/null", O_RDONLY);
    if (devNull >= 0) dup2(devNull, 0);
    // Overwrite flag 0 keeps a driver the caller already set; extraEnv entries always override.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (const auto& entry : extraEnv) setenv(entry.first.c_str(), entry.second.c_str(), 1);
    // Only the soft limits are changed. Exit codes 125 (limit), 126 (chdir) and 127 (exec) tell
    // the setup failures apart.
    if (openFileLimit_ > 0) {
      struct rlimit limit;
      getrlimit(RLIMIT_NOFILE, &limit);
      limit.rlim_cur = static_cast<rlim_t>(openFileLimit_);
      if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(125);
    }
    if (fileSizeLimit_ >= 0) {
      // A write past the limit then fails with EFBIG instead of ending the process.
      signal(SIGXFSZ, SIG_IGN);
      struct rlimit limit;
      getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = static_cast<rlim_t>(fileSizeLimit_);
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
    }
    if (chdir(workingFolder.c_str()) != 0) _exit(126);
    execl(exe, exe, static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent closes its write ends so that read() returns 0 once every holder of the child's
  // ends has closed them.
  close(outPipe[1]);
  close(errPipe[1]);
  started.pid = child;
  started.out = outPipe[0];
  started.err = errPipe[0];
  return started;
}

RunResult GameFolder::Finish(const Started& run, int timeoutSeconds) const {
  RunResult result;
  const pid_t child = run.pid;
  const long long deadline = NowMs() + timeoutSeconds * 1000LL;
  bool signalPending = signal_ != 0;
  bool secondPending = signalPending && secondSignal_ != 0;
  long long signalledAt = -1;
  struct pollfd fds[2] = {{run.out, POLLIN, 0}, {run.err, POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int openPipes = 2;
  bool killed = false;
  while (openPipes > 0) {
    // The first signal waits until the output contains signalAfterOutput_, the child has its own
    // SIGINT and SIGTERM handlers, the signal itself is caught (SIGKILL and SIGSTOP cannot be),
    // and either the moment is kHandlersSet or the child has settled.
    if (signalPending && result.out.find(signalAfterOutput_) != std::string::npos &&
        Catches(child, SIGINT) && Catches(child, SIGTERM) &&
        (signal_ == SIGKILL || signal_ == SIGSTOP || Catches(child, signal_)) &&
        (signalWhen_ == SignalMoment::kHandlersSet || Settled(child))) {
      kill(child, signal_);
      signalPending = false;
      signalledAt = NowMs();
    }
    // The second signal comes only after the first, when the save file under way reaches
    // secondSavedBytes_ or the marker output appears. It restarts the timing of the child's end
    // and notes the size that triggered it.
    if (secondPending && signalledAt >= 0) {
      const long long saved = SavedBytesUnderWay(path_ + "/" + secondSavingIn_);
      const bool seen = saved >= secondSavedBytes_;
      if (seen || result.out.find(secondAfterOutput_) != std::string::npos) {
        kill(child, secondSignal_);
        secondPending = false;
        signalledAt = NowMs();
        result.savedBytesAtSecondSignal = seen ? saved : -1;
        result.endedAfterSignalMs = -1;
      }
    }
    // The end is noted without reaping: processes the executable left behind may still hold
    // the pipes.
    if (signalledAt >= 0 && result.endedAfterSignalMs < 0 && Ended(child))
      result.endedAfterSignalMs = NowMs() - signalledAt;
    long long left = deadline - NowMs();
    // SIGKILL is sent once at the deadline. The loop keeps reading so that output written before
    // the kill is not lost.
    if (left <= 0 && !killed) {
      kill(child, SIGKILL);
      killed = true;
      result.timedOut = true;
    }
    // While the signal waits for its moment, and from the signal to the end, the process is
    // looked at every few ms.
    const long long wait =
        signalPending || secondPending ? 5 : (signalledAt >= 0 && result.endedAfterSignalMs < 0 ? 10 : 200);
    // After the kill, polls last a second, and a quiet second ends reading. Otherwise the wait is
    // clipped to the time left, never negative.
    int ready = poll(fds, 2, killed ? 1000 : static_cast<int>(left < wait ? (left > 0 ? left : 0) : wait));
    if (ready < 0 && errno != EINTR) break;
    if (ready == 0 && killed) break;  // grandchildren holding the pipes: give up reading
    for (int i = 0; i < 2; ++i) {
      // POLLHUP and POLLERR are read too, so that a closed pipe yields 0 and is retired. A read
      // error other than EINTR also retires the pipe.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[4096];
      ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --openPipes;
      }
    }
  }
  for (auto& fd : fds)
    if (fd.fd >= 0) close(fd.fd);

  int status = 0;
  // Blocks when the child was killed. Otherwise it checks every 10 ms and kills at the deadline,
  // after which the next waitpid blocks.
  while (true) {
    pid_t done = waitpid(child, &status, killed ? 0 : WNOHANG);
    if (done == child) break;
    if (done < 0 && errno != EINTR) break;
    if (done == 0) {
      if (NowMs() >= deadline) {
        kill(child, SIGKILL);
        killed = true;
        result.timedOut = true;
      } else {
        usleep(10000);
      }
    }
  }
  // The exit code counts only for a normal exit before the deadline; a timed-out run that exited
  // reports neither.
  if (WIFEXITED(status) && !result.timedOut) {
    result.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}

RunResult RunGameScript(const std::string& source) {
  // The folder is destroyed on return, so its files are gone once the result is handed back.
  GameFolder folder;
  folder.SetScript("main.asm", source);
  return folder.Run();
}

}  // namespace ruvtest
