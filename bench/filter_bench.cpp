// Drawing through image filters: 100 pictures of 64 x 64 drawn each through its own filter
// (faded to opacity 128, as an animation's cross-fade draws its frames; or zoomed by 1.5),
// against the same 100 pictures drawn plainly. Both sides are measured alternately in one
// run, several rounds; counter "x_plain" is the median of (filtered time / plain time).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchKit.h"
#include "engine/Obraz.h"
#include "scene/xqFilter.h"

namespace {

using namespace ruvbench;

const int kPictures = 100;
const int kRounds = 15;
const int kFramesPerRound = 20;

struct Pictures {
  std::vector<std::unique_ptr<Obraz>> plain, filtered;
  std::vector<std::unique_ptr<xqFilter>> filters;

  explicit Pictures(int mode) {
    StartVideo();
    for (int i = 0; i < kPictures; i++) {
      const int x = (i * 71) % (800 - 96), y = (i * 37) % (600 - 96);
      for (auto* list : {&plain, &filtered}) {
        list->push_back(std::make_unique<Obraz>());
        list->back()->Create(64, 64, i % 256, (i * 7) % 256, (i * 13) % 256, 200);
        list->back()->SetPos(x, y);
      }
      filters.push_back(std::make_unique<xqFilter>());
      filters.back()->Link(filtered.back().get());
      if (mode == 0)
        filters.back()->SetOpacity(128);
      else
        filters.back()->SetZoom(1.5);
    }
  }
};

void DrawFrames(std::vector<std::unique_ptr<Obraz>>& list) {
  for (int frame = 0; frame < kFramesPerRound; frame++)
    for (auto& picture : list) picture->Draw();
}

// Argument: 0 faded, 1 zoomed.
void BM_FilteredAgainstPlain(benchmark::State& state) {
  Pictures pictures(static_cast<int>(state.range(0)));
  RunRatio(
      state, "x_plain", kRounds, [&] { DrawFrames(pictures.plain); }, [&] { DrawFrames(pictures.filtered); });
  state.SetLabel(state.range(0) == 0 ? "opacity 128" : "zoom 1.5");
}
BENCHMARK(BM_FilteredAgainstPlain)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
