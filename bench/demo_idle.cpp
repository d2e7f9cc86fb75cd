// The demo idle: the share of one core the real `ruv` takes while the demo waits on its title
// and in its room, headless (SDL's dummy video and audio drivers). Each side runs in a copy of
// the demo folder: the title as the demo starts, the room from a copy whose script plays the
// room first instead of the title (nothing else changes; without an "autoplay" file neither
// game moves on by itself). A round starts the game, waits for the line its "init" prints,
// then takes the process's CPU time (every thread) over a span of wall time; title and room
// rounds alternate, and each side's share is the median of its rounds. Goal: at most 2% of a
// core.
//
// Usage: demo_idle <path of ruv> <demo folder> [seconds per round [rounds]]   (5 s, 4 rounds)
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path scratch;  // the copies of the demo, removed at the end

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "demo_idle: %s\n", message.c_str());
  if (!scratch.empty()) fs::remove_all(scratch);
  std::exit(2);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out || !(out << text)) Fail("cannot write " + path.string());
}

// CPU time of every thread of the process, in seconds: the scheduler's run time of each task
// (nanoseconds) where the kernel keeps it, else user + system clock ticks.
double CpuSeconds(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (dir == nullptr) return -1;
  double total = 0;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    const std::string task = tasks + "/" + entry->d_name;
    std::ifstream sched(task + "/schedstat");
    unsigned long long runNs = 0;
    if (sched >> runNs) {
      total += runNs / 1e9;
      continue;
    }
    std::ifstream stat(task + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; i++) {
      if (i == 14) utime = std::strtoull(field.c_str(), nullptr, 10);
      if (i == 15) stime = std::strtoull(field.c_str(), nullptr, 10);
    }
    total += static_cast<double>(utime + stime) / sysconf(_SC_CLK_TCK);
  }
  closedir(dir);
  return total;
}

// One round: starts ruv in the folder, waits until it prints the line of the game's "init",
// then answers its CPU time over `seconds` of wall time divided by that time.
double Round(const std::string& ruv, const fs::path& folder, const std::string& readyLine, double seconds) {
  int out[2];
  if (pipe(out) != 0) Fail("pipe");
  pid_t pid = fork();
  if (pid < 0) Fail("fork");
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    execl(ruv.c_str(), ruv.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  // Its output is read until the line comes (a minute at most), then read on to its end, so
  // that the game never waits on a full pipe.
  std::string seen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (seen.find(readyLine) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd ready = {out[0], POLLIN, 0};
    char buffer[4096];
    ssize_t got = 0;
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0 ||
        (got = read(out[0], buffer, sizeof buffer)) <= 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      Fail("the game in " + folder.string() + " never printed \"" + readyLine + "\"");
    }
    seen.append(buffer, static_cast<size_t>(got));
  }
  const int outFd = out[0];
  std::thread drain([outFd] {
    char rest[4096];
    while (read(outFd, rest, sizeof rest) > 0) {
    }
  });
  const double cpu0 = CpuSeconds(pid);
  const auto wall0 = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const double cpu1 = CpuSeconds(pid);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  drain.join();
  close(outFd);
  if (cpu0 < 0 || cpu1 < 0) Fail("no CPU time for the game in " + folder.string());
  return (cpu1 - cpu0) / wall;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: demo_idle <path of ruv> <demo folder> [seconds per round [rounds]]\n");
    return 2;
  }
  const std::string ruv = fs::absolute(argv[1]).string();
  const fs::path demo = fs::absolute(argv[2]);
  const double seconds = argc > 3 ? std::atof(argv[3]) : 5.0;
  const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 4;

  char pattern[] = "/tmp/ruv-demo-idle-XXXXXX";
  if (mkdtemp(pattern) == nullptr) Fail("mkdtemp");
  const fs::path root = pattern;
  scratch = root;
  const fs::path title = root / "title", room = root / "room";
  for (const fs::path& copy : {title, room}) {
    fs::copy(demo, copy, fs::copy_options::recursive);
    fs::remove(copy / "autoplay");
  }
  // The room's copy plays the room first: the global "init" names the first game once.
  const fs::path source = room / "scripts" / "demo.asm";
  std::string script = ReadFile(source);
  const std::string first = "push \"title\"\ncall gameapi, play\n";
  const size_t at = script.find(first);
  if (at == std::string::npos || script.find(first, at + 1) != std::string::npos)
    Fail("the demo's script no longer plays its first game as expected: " + source.string());
  script.replace(at, first.size(), "push \"room\"\ncall gameapi, play\n");
  WriteFile(source, script);

  std::vector<double> titleShares, roomShares;
  for (int round = 0; round < rounds; round++) {
    titleShares.push_back(Round(ruv, title, "string msg: title", seconds));
    roomShares.push_back(Round(ruv, room, "string msg: room", seconds));
  }
  fs::remove_all(root);
  const double goal = 0.02;
  std::printf("demo idle on its title: %.2f%% of a core (median of %d rounds of %.0f s), goal <= %.0f%%\n",
              100 * Median(titleShares), rounds, seconds, 100 * goal);
  std::printf("demo idle in its room:  %.2f%% of a core (median of %d rounds of %.0f s), goal <= %.0f%%\n",
              100 * Median(roomShares), rounds, seconds, 100 * goal);
  return 0;
}
