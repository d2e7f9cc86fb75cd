// What the benchmarks share: SDL started headless on an 800 x 600 32-bit screen, a scratch
// folder, the clocks (wall and thread CPU time), medians, ratios of two sides measured
// alternately, and scenes of their own drawn frame by frame.
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <SDL/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GraphAPI.h"
#include "engine/Obraz.h"
#include "engine/SceneManager.h"
#include "scene/xqFont.h"

namespace ruvbench {

constexpr int kScreenWidth = 800, kScreenHeight = 600;

// SDL's dummy video and audio drivers and the screen, once per process.
inline void StartVideo() {
  static bool started = false;
  if (started) return;
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_TIMER);
  GraphAPI::Init(kScreenWidth, kScreenHeight, 32, 0, 0);
  started = true;
}

// StartVideo, and the default font (RUV_FONT, else Debian's DejaVu Sans) at 12 points with
// its glyphs, once per process.
inline void StartVideoAndFont() {
  static bool started = false;
  if (started) return;
  StartVideo();
  const char* font = std::getenv("RUV_FONT");
  DefaultFont.Open(font != nullptr && *font ? font : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 12);
  DefaultFont.MakeGlyphs(250, 250, 250);
  started = true;
}

// A folder of this process's own under /tmp, made at the first call and removed at exit.
inline const std::string& ScratchFolder() {
  static std::string folder;
  if (folder.empty()) {
    char pattern[] = "/tmp/ruv-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    folder = pattern;
    std::atexit([] { std::filesystem::remove_all(folder); });
  }
  return folder;
}

inline double Seconds(const std::function<void()>& fn) {
  const auto start = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The CPU time the calling thread spends in fn: a side of a ratio measured while other programs
// share the machine is not charged with the time it waits for a processor.
inline double ThreadSeconds(const std::function<void()>& fn) {
  timespec start{}, end{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
  fn();
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
  return static_cast<double>(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) * 1e-9;
}

// The middle value (the upper one of an even count); 0 for none.
inline double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Runs both sides alternately, rounds times per benchmark iteration, and reports the median of
// (measured time / reference time) under the counter's name.
inline void RunRatio(benchmark::State& state, const char* counter, int rounds, const std::function<void()>& reference,
                     const std::function<void()>& measured) {
  std::vector<double> ratios;
  for (auto _ : state) {
    for (int round = 0; round < rounds; ++round) {
      const double base = Seconds(reference);
      ratios.push_back(Seconds(measured) / base);
    }
  }
  state.counters[counter] = Median(ratios);
}

// A new scene, after the screen.
inline std::unique_ptr<SceneManager> NewScene() {
  StartVideo();
  return std::make_unique<SceneManager>();
}

// A scene of its own with the drawables it owns.
struct BenchScene {
  std::unique_ptr<SceneManager> scene = NewScene();
  std::vector<std::unique_ptr<Obraz>> drawables;

  ~BenchScene() {
    SceneManager::Current = scene.get();  // the drawables leave this scene
    drawables.clear();
    SceneManager::Current = nullptr;
  }
  // Takes the drawable over and enters it into the scene; returns it.
  template <class T>
  T* Add(T* drawable) {
    drawables.emplace_back(drawable);
    scene->AddImage(drawable);
    return drawable;
  }
  // Frames as the frame loop draws them when something changed: everything drawn, the screen
  // updated.
  void Frames(int count = 1) {
    SceneManager::Current = scene.get();
    for (int i = 0; i < count; i++) {
      SceneManager::RedrawRequested = 1;
      scene->Redraw();
    }
  }
};

}  // namespace ruvbench
