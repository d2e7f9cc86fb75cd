// Tests of the real executable in a real window: an X server in memory (Xvfb) shows the
// window of the real executable; screenshots of the whole screen (ImageMagick's import) show
// what it draws, and xdotool moves the pointer, clicks and types. A test is skipped where those
// programs are missing. Each test has its own game folder, X server and game process, and
// ends only the two processes it started, by their ids.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/GameFolder.h"

namespace ruvtest {

using Clock = std::chrono::steady_clock;

// Every wait below ends as soon as what it waits for shows; its time is only the bound after
// which the test gives up. The bounds a test names are those of a quiet machine: on a machine
// whose every core is busy (the suite runs many tests at once, under the sanitizers) a window
// appears, redraws and a process exits several times slower, so every bound is stretched.
inline Clock::time_point WaitBound(int seconds)
{
  constexpr int kBusyMachineStretch = 6;
  return Clock::now() + std::chrono::seconds(seconds * kBusyMachineStretch);
}

struct Rgb {
  int r, g, b;
};

inline bool InPath(const char* program)
{
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':'))
    if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0)
      return true;
  return false;
}

// Runs a shell command line; its stdout.
inline std::string Output(const std::string& command)
{
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr)
    return out;
  char buffer[512];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    out.append(buffer, got);
  pclose(pipe);
  return out;
}

// A whole-screen picture read from a binary PPM ("P6 w h 255").
struct Screenshot {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;

  bool Load(const std::string& path)
  {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    if (!(in >> magic >> width >> height >> maxValue) || magic != "P6" || maxValue != 255 || width <= 0 || height <= 0)
      return false;
    in.get();  // the one blank after the header
    pixels.resize(static_cast<size_t>(width) * height * 3);
    in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    return static_cast<size_t>(in.gcount()) == pixels.size();
  }

  Rgb At(int x, int y) const
  {
    if (x < 0 || y < 0 || x >= width || y >= height)
      return {-1, -1, -1};
    const unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
  }
};

inline bool Near(Rgb a, Rgb b, int tolerance)
{
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::string Describe(Rgb c)
{
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// One pixel to find on the screen, in window coordinates.
struct Sample {
  const char* what;
  int x, y;
  Rgb colour;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    for (const char* program : {"Xvfb", "xdotool", "import"})
      if (!InPath(program))
        GTEST_SKIP() << program << " is not installed (make deps installs xvfb, xdotool and imagemagick)";
    shot_ = game_.Path() + "/screen.ppm";
    StartServer();
  }

  void TearDown() override { StopProcesses(); }

  // Only the two processes this test started, by their ids.
  void StopProcesses()
  {
    if (game_pid_ > 0) {
      kill(game_pid_, SIGKILL);
      waitpid(game_pid_, nullptr, 0);
      game_pid_ = -1;
    }
    if (server_pid_ > 0) {
      kill(server_pid_, SIGTERM);
      waitpid(server_pid_, nullptr, 0);
      server_pid_ = -1;
    }
  }

  // Xvfb picks a free display itself and writes its number to the pipe (-displayfd).
  void StartServer()
  {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    server_pid_ = fork();
    ASSERT_GE(server_pid_, 0);
    if (server_pid_ == 0) {
      close(fds[0]);
      int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, 1);
      dup2(quiet, 2);
      std::string fd = std::to_string(fds[1]);
      // -noreset: a server resets when its last client leaves and refuses connections while it
      // does; SDL connects twice in a row at start (a probe, then the real connection).
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
             "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    // The number ends with a line end; a server that says nothing within 10 s failed.
    pollfd ready{fds[0], POLLIN, 0};
    while (poll(&ready, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
      number += c;
    close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    display_ = ":" + number;
  }

  void StartGame()
  {
    std::fflush(nullptr);
    game_pid_ = fork();
    ASSERT_GE(game_pid_, 0);
    if (game_pid_ == 0) {
      if (chdir(game_.Path().c_str()) != 0)
        _exit(126);
      int out = open("stdout.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = open("stderr.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      dup2(err, 2);
      unsetenv("SDL_VIDEODRIVER");  // the window system, not the dummy driver of the other tests
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      setenv("DISPLAY", display_.c_str(), 1);
      const char* exe = std::getenv("RUV_EXE");
      execl(exe != nullptr ? exe : "ruv", "ruv", static_cast<char*>(nullptr));
      _exit(127);
    }
  }

  std::string X(const std::string& command) { return Output("DISPLAY=" + display_ + " " + command + " 2>/dev/null"); }

  // The server's keyboard in the German layout, whose own keys type letters past ASCII (xdotool
  // otherwise lends a spare key to each such letter in turn, and a client that reads its key a
  // moment later may find it lent to the next one). Skipped without setxkbmap (x11-xkb-utils,
  // which Xvfb brings).
  void UseGermanKeyboard()
  {
    if (!InPath("setxkbmap"))
      GTEST_SKIP() << "setxkbmap is not installed";
    ASSERT_EQ(X("setxkbmap de && echo done"), "done\n");
  }

  // The window's top-left corner on the screen, once it is mapped.
  bool FindWindow(int seconds)
  {
    const auto end = WaitBound(seconds);
    while (Clock::now() < end) {
      std::string geometry = X("xdotool search --name '" + title_ + "' getwindowgeometry --shell");
      size_t x = geometry.find("X="), y = geometry.find("Y=");
      if (x != std::string::npos && y != std::string::npos) {
        window_x_ = std::atoi(geometry.c_str() + x + 2);
        window_y_ = std::atoi(geometry.c_str() + y + 2);
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
  }

  // Starts the game and waits for its window. X servers started at the same moment may fail
  // their first client ("Couldn't open X11 display"); then the server and the game are started
  // once more.
  bool StartGameInItsWindow()
  {
    for (int attempt = 0; attempt < 2; attempt++) {
      StartGame();
      if (FindWindow(30))
        return true;
      if (game_.ReadFile("stdout.log").find("Couldn't open X11 display") == std::string::npos)
        return false;
      StopProcesses();
      StartServer();
    }
    return false;
  }

  // What the test knows when the window did not appear.
  std::string NoWindow()
  {
    return "no window titled '" + title_ + "' on display " + display_ + " (server " +
           (kill(server_pid_, 0) == 0 ? "running" : "gone") + ", socket " +
           (access(("/tmp/.X11-unix/X" + display_.substr(1)).c_str(), F_OK) == 0 ? "there" : "missing") +
           ")\nits output:\n" + game_.ReadFile("stdout.log") + game_.ReadFile("stderr.log") +
           "\nwindows: " + X("xdotool search --name ''");
  }

  // Takes screenshots until every sample shows its colour; the mismatches of the last one.
  std::string WaitFor(const std::vector<Sample>& samples, int seconds)
  {
    std::string mismatches = "no screenshot";
    const auto end = WaitBound(seconds);
    do {
      X("import -window root -depth 8 ppm:" + shot_);
      Screenshot screen;
      if (screen.Load(shot_)) {
        mismatches.clear();
        for (const Sample& s : samples) {
          Rgb seen = screen.At(window_x_ + s.x, window_y_ + s.y);
          if (!Near(seen, s.colour, 6))
            mismatches += std::string(s.what) + ": " + Describe(seen) + " instead of " + Describe(s.colour) + "\n";
        }
        if (mismatches.empty())
          return mismatches;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    } while (Clock::now() < end);
    return mismatches;
  }

  // Takes screenshots until the sample no longer shows its colour; false when it still does
  // after the time given.
  bool WaitWhileShown(const Sample& s, int seconds)
  {
    const auto end = WaitBound(seconds);
    do {
      X("import -window root -depth 8 ppm:" + shot_);
      Screenshot screen;
      if (screen.Load(shot_) && !Near(screen.At(window_x_ + s.x, window_y_ + s.y), s.colour, 6))
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    } while (Clock::now() < end);
    return false;
  }

  // Moves the pointer to a point of the window.
  void Point(int x, int y)
  {
    X("xdotool mousemove " + std::to_string(window_x_ + x) + " " + std::to_string(window_y_ + y));
  }

  // A left click at a point of the window (the engine handles it where it was made).
  void ClickAt(int x, int y)
  {
    Point(x, y);
    X("xdotool click 1");
  }

  // With RUV_SCREENSHOT_DIR set, the screen as it is now is saved there as a PNG file of that
  // name (the pictures of the README are taken this way: make screenshots).
  void SaveScreenshot(const std::string& name)
  {
    const char* folder = std::getenv("RUV_SCREENSHOT_DIR");
    if (folder == nullptr || *folder == '\0')
      return;
    X("import -window root png:" + std::string(folder) + "/" + name);
  }

  // The exit status once the game ended within the time given; -1 when it still runs.
  int WaitForExit(int seconds)
  {
    const auto end = WaitBound(seconds);
    while (Clock::now() < end) {
      int status = 0;
      if (waitpid(game_pid_, &status, WNOHANG) == game_pid_) {
        game_pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return -1;
  }

  ruvtest::GameFolder game_;
  std::string title_;  // the caption of the window the test waits for
  std::string shot_;
  std::string display_;
  pid_t server_pid_ = -1;
  pid_t game_pid_ = -1;
  int window_x_ = 0, window_y_ = 0;
};

}  // namespace ruvtest
