// The walk-path editor's drag on large graphs: one step of dragging a vertex (the pointer moved
// by a pixel in "moving vertex", handled as the editor handles a mouse move) on a grid graph of
// N = 480 and 10N = 4,800 vertices over the 800 x 600 screen, both editors alive and their
// steps timed alternately. The step redraws only the dragged vertex's marker and lines, so its
// cost should not grow with the graph: goal ("growth", the median of the per-round ratios) at
// most 12 (linear), flat expected. For scale, "rebuild_ms" is what making the whole display
// again costs at 10N (what every step cost before). A pan step moves everything, so it grows
// with the graph (goal: at most 12 for tenfold vertices), but costs far less than a rebuild.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchKit.h"
#include "engine/SceneManager.h"
#include "scene/xqFont.h"
#include "scene/xqPathFinder.h"
#include "tools/pathbuilderGame.h"
#include "tools/xqbuildedptf.h"

namespace {

using namespace ruvbench;

const int kRounds = 15;
const int kStepsPerRound = 20;

// The screen and the font, in the scratch folder: the editor keeps the memory files of its
// fields in the working folder.
void StartForEditor() {
  StartVideoAndFont();
  if (chdir(ScratchFolder().c_str()) != 0) std::abort();
}

// An editor whose graph is a grid of columns x rows vertices over the screen, each joined to its
// right and lower neighbours, with the middle vertex picked for a drag.
struct GridEditor {
  std::unique_ptr<pathbuilderGame> editor = std::make_unique<pathbuilderGame>();
  int x = 0, y = 0;  // the dragged vertex
  int step = 0;

  GridEditor(int columns, int rows, bool pan = false) {
    editor->OnInit();
    xqbuildedptf* graph = editor->GetGraph();
    const float dx = 760.0f / static_cast<float>(columns), dy = 560.0f / static_cast<float>(rows);
    for (int i = 0; i < columns; i++) {
      for (int j = 0; j < rows; j++) {
        xqpathVertex* vertex = new xqpathVertex();
        vertex->Set(20 + static_cast<int>(static_cast<float>(i) * dx), 20 + static_cast<int>(static_cast<float>(j) * dy),
                    0.0f);
        graph->GetGraph().AddVertex(vertex);
      }
    }
    for (int i = 0; i < columns; i++) {
      for (int j = 0; j < rows; j++) {
        const int v = i * rows + j;
        if (i + 1 < columns) graph->Connect(v, v + rows);
        if (j + 1 < rows) graph->Connect(v, v + 1);
      }
    }
    graph->Rebuild();
    const xqpathVertex* middle = graph->GetVertex((columns / 2) * rows + rows / 2);
    x = middle->GetX();
    y = middle->GetY();
    SceneManager::SetMouseX(x);
    SceneManager::SetMouseY(y);
    editor->OnMouseMove();
    if (pan) {
      editor->EnterMovingAll();
      return;
    }
    editor->SelectAndEnter(x, y, &pathbuilderGame::EnterMovingVertex);
    if (editor->GetState() != pathbuilderGame::kMovingVertex) std::abort();
  }
  ~GridEditor() { editor->OnExit(); }

  // Drag steps back and forth by a pixel.
  void Steps(int count) {
    for (int i = 0; i < count; i++) {
      SceneManager::SetMouseX(x + (++step % 2));
      SceneManager::SetMouseY(y);
      editor->OnMouseMove();
    }
  }
};

void BM_DragStepGrowth(benchmark::State& state) {
  StartForEditor();
  std::unique_ptr<SceneManager> scene = NewScene();
  SceneManager::Current = scene.get();
  {
    GridEditor small(24, 20);  // 480 vertices
    GridEditor large(80, 60);  // 4,800 vertices
    double stepMs = 0.0;
    std::vector<double> largeSteps;
    RunRatio(state, "growth", kRounds, [&] { small.Steps(kStepsPerRound); },
             [&] {
               const double seconds = Seconds([&] { large.Steps(kStepsPerRound); });
               largeSteps.push_back(seconds * 1000.0 / kStepsPerRound);
             });
    stepMs = Median(largeSteps);
    const double rebuildMs = Seconds([&] { large.editor->GetGraph()->Rebuild(); }) * 1000.0;
    state.counters["step_10N_ms"] = stepMs;
    state.counters["rebuild_ms"] = rebuildMs;
    state.counters["goal"] = 12.0;
    std::printf("drag step at 4,800 vertices: %.4f ms (whole display made again: %.1f ms); goal growth <= 12\n",
                stepMs, rebuildMs);
  }
  SceneManager::Current = nullptr;
}
BENCHMARK(BM_DragStepGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);

// A step of a pan (Space and a drag) moves everything, so it grows with the graph, but it
// moves the display rather than making it again: "step_10N_ms" against "rebuild_ms".
void BM_PanStepGrowth(benchmark::State& state) {
  StartForEditor();
  std::unique_ptr<SceneManager> scene = NewScene();
  SceneManager::Current = scene.get();
  {
    GridEditor small(24, 20, true);
    GridEditor large(80, 60, true);
    std::vector<double> largeSteps;
    RunRatio(state, "growth", kRounds, [&] { small.Steps(kStepsPerRound); },
             [&] {
               const double seconds = Seconds([&] { large.Steps(kStepsPerRound); });
               largeSteps.push_back(seconds * 1000.0 / kStepsPerRound);
             });
    const double rebuildMs = Seconds([&] { large.editor->GetGraph()->Rebuild(); }) * 1000.0;
    state.counters["step_10N_ms"] = Median(largeSteps);
    state.counters["rebuild_ms"] = rebuildMs;
    state.counters["goal"] = 12.0;
    std::printf("pan step at 4,800 vertices: %.3f ms (whole display made again: %.1f ms); goal growth <= 12\n",
                Median(largeSteps), rebuildMs);
  }
  SceneManager::Current = nullptr;
}
BENCHMARK(BM_PanStepGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
