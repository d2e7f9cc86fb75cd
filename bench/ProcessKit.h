// What the benchmarks that run whole programs share (lua_compare, growth_compare): a child
// process run in a folder with SDL's dummy drivers, its CPU time and peak memory, its output;
// a scratch folder for the run, removed however the run ends; files and game folders written
// there; medians. Every failure ends the benchmark with exit code 2 and a message.
#pragma once

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace ruvprocess {

struct Usage {
  double seconds = 0;  // user + system CPU time
  long maxKb = 0;      // peak resident size
};

// Runs argv (a program found as the shell finds it) in folder, its standard output into the
// descriptor output (-1: discarded) and its standard error discarded; exits unless the program
// ended with exit code 0.
inline Usage RunChild(const std::vector<std::string>& argv, const std::string& folder, int output = -1) {
  pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    std::exit(2);
  }
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    int null = open("/dev/null", O_WRONLY);
    dup2(output >= 0 ? output : null, 1);
    dup2(null, 2);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  if (wait4(pid, &status, 0, &usage) != pid) {
    std::perror("wait4");
    std::exit(2);
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed in %s (status %d)\n", argv[0].c_str(), folder.c_str(), status);
    std::exit(2);
  }
  Usage u;
  u.seconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
              (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  u.maxKb = usage.ru_maxrss;
  return u;
}

// Runs argv in folder as RunChild does and returns what it wrote to standard output.
inline std::string CaptureOutput(const std::vector<std::string>& argv, const std::string& folder) {
  char pattern[] = "/tmp/ruv-bench-out-XXXXXX";
  int file = mkstemp(pattern);
  if (file < 0) {
    std::perror("mkstemp");
    std::exit(2);
  }
  unlink(pattern);
  RunChild(argv, folder, file);
  std::string out;
  char buffer[4096];
  ssize_t got;
  lseek(file, 0, SEEK_SET);
  while ((got = read(file, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(got));
  close(file);
  return out;
}

inline std::string& RootPath() {
  static std::string root;
  return root;
}

// Removes the scratch folder at exit (children never run it: they leave with _exit).
inline void RemoveRoot() {
  const std::string command = "rm -rf '" + RootPath() + "'";
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "cannot remove %s\n", RootPath().c_str());
}

// The scratch folder of the run, made on first use and removed when the benchmark exits.
inline std::string Root() {
  std::string& root = RootPath();
  if (root.empty()) {
    char pattern[] = "/tmp/ruv-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
      std::perror("mkdtemp");
      std::exit(2);
    }
    root = pattern;
    std::atexit(RemoveRoot);
  }
  return root;
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(2);
  }
}

// A game folder in the scratch folder whose scripts/game names main.asm holding source.
inline std::string GameFolder(const std::string& name, const std::string& source) {
  std::string folder = Root() + "/" + name;
  mkdir(folder.c_str(), 0755);
  mkdir((folder + "/scripts").c_str(), 0755);
  WriteFile(folder + "/scripts/game", "main.asm\n");
  WriteFile(folder + "/scripts/main.asm", source);
  return folder;
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  if (n == 0) return 0;
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace ruvprocess
