// The cost of a frame: a full redraw of a scene of 200 translucent 64 x 64 pictures on an
// 800 x 600 32-bit screen, and the frames of an idle program run by the frame loop with no
// sleeping (frame delay 0). Headless: SDL's dummy video and audio drivers.
// BM_RedrawAgainstMemcpy measures the full redraw against a memcpy of the bytes of every picture
// drawn, both sides alternately (thread CPU time), 61 rounds of five each: counter "x_memcpy" is
// the median of (redraw time / memcpy time); goal: at most 1.5.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "BenchKit.h"
#include "engine/GameAPI.h"
#include "engine/GraphAPI.h"
#include "engine/MouseCursor.h"
#include "engine/SceneManager.h"
#include "engine/xqCanvas.h"
#include "scene/xqTimery.h"

namespace {

using ruvbench::StartVideo;

const int kPictures = 200;
const int kIdleFrames = 1000;

double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The scene: an opaque background and 200 half-transparent pictures spread over the screen.
struct BenchScene {
  std::unique_ptr<SceneManager> scene;
  std::vector<std::unique_ptr<xqCanvas>> pictures;

  BenchScene()
  {
    StartVideo();
    scene = std::make_unique<SceneManager>();
    SceneManager::Current = scene.get();
    pictures.push_back(std::make_unique<xqCanvas>(0, 0, 800, 600));
    pictures.back()->Fill(30, 40, 50, 255);
    pictures.back()->SetZ(-1);
    unsigned seed = 12345;
    for (int i = 0; i < kPictures; i++) {
      seed = seed * 1103515245u + 12345u;
      int x = static_cast<int>((seed >> 8) % (800 - 64));
      int y = static_cast<int>((seed >> 16) % (600 - 64));
      pictures.push_back(std::make_unique<xqCanvas>(x, y, 64, 64));
      pictures.back()->Fill(i % 256, (i * 7) % 256, (i * 13) % 256, 128);
      pictures.back()->SetZ(i % 10);
    }
    for (auto& picture : pictures)
      scene->AddImage(picture.get());
    MouseCursor::Current->SetPos(400, 300);
    SceneManager::ResortRequested = 1;
    SceneManager::RedrawRequested = 1;
    scene->Redraw();
  }
  ~BenchScene()
  {
    pictures.clear();
    scene.reset();
    SceneManager::Current = nullptr;
  }
};

void BM_FullRedraw200Pictures(benchmark::State& state)
{
  BenchScene bench;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    SceneManager::RedrawRequested = 1;
    bench.scene->Redraw();
  }
  state.counters["ms_per_frame"] = MillisecondsSince(start) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FullRedraw200Pictures)->Unit(benchmark::kMillisecond);

void BM_RedrawAgainstMemcpy(benchmark::State& state)
{
  BenchScene bench;
  size_t bytes = 0;
  for (auto& picture : bench.pictures)
    bytes += static_cast<size_t>(picture->GetWidth()) * picture->GetHeight() * 4;
  std::vector<unsigned char> from(bytes, 1), to(bytes, 2);
  // Twenty frames against twenty memcpys, round after round, each side's thread CPU time.
  const int kFrames = 20;
  std::vector<double> ratios;
  for (auto _ : state) {
    for (int round = 0; round < 31; round++) {
      const double base = ruvbench::ThreadSeconds([&] {
        for (int i = 0; i < kFrames; i++) {
          std::memcpy(to.data(), from.data(), bytes);
          benchmark::DoNotOptimize(to.data());
          benchmark::ClobberMemory();
        }
      });
      ratios.push_back(ruvbench::ThreadSeconds([&] {
                         for (int i = 0; i < kFrames; i++) {
                           SceneManager::RedrawRequested = 1;
                           bench.scene->Redraw();
                         }
                       }) /
                       base);
    }
  }
  state.counters["x_memcpy"] = ruvbench::Median(ratios);
  state.counters["goal"] = 1.5;
}
BENCHMARK(BM_RedrawAgainstMemcpy)->Iterations(1)->Unit(benchmark::kMillisecond);

// An idle program: nothing happens but the frames themselves; a frame-counting timer stops it
// after 1,000 frames.
class IdleProgram : public GameAPI {
public:
  xqTimery stopper;
  IdleProgram()
  {
    stopper.SetTick(kIdleFrames);
    stopper.SetUserData(this);
    stopper.SetOnFinish([](void* program, void*) {
      static_cast<IdleProgram*>(program)->Stop();
      return 0;
    });
  }
  void OnInit() override
  {
    SceneManager::Current->AddTimer(&stopper);
    stopper.Play();
  }
  void OnExit() override { SceneManager::Current->RemoveTimer(&stopper); }
};

void BM_IdleProgram1000Frames(benchmark::State& state)
{
  BenchScene bench;
  int savedDelay = GameAPI::FrameDelay;
  GameAPI::FrameDelay = 0;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    IdleProgram program;
    program.Run();
  }
  state.counters["ms_per_frame"] =
      MillisecondsSince(start) / (static_cast<double>(state.iterations()) * kIdleFrames);
  GameAPI::FrameDelay = savedDelay;
}
BENCHMARK(BM_IdleProgram1000Frames)->Unit(benchmark::kMillisecond);

}  // namespace
