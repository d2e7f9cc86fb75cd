// What the user pays for the walk-path editor's pointer: the process's CPU time per pointer move
// and per step of a vertex drag, each the whole frame of the editor's real frame loop (the
// pointer polled, the editor's handler, the scene's redraw and the screen's update), on the
// 800 x 600 screen with the editor's menu, over graphs of 1,000 points (7,486 links) and 4,800
// points (18,782 links) spread over the screen, and with no graph for reference.
//
// Headless (SDL's dummy drivers) and without frame delay: a user on the scene list (a drawable
// whose tick runs once a frame) moves the pointer as a window reports a move (SDL_WarpMouse)
// and presses and releases the button (SDL_PushEvent), and reads the process's CPU clock at
// every tick, so a step costs what the process spent from one tick to the next. The pointer
// moves in "adding/removing" across the graph (the readout changes, markers come and go on the
// vertices passed); the drag picks the middle vertex in "zooming" and moves it to and fro.
// Median of 15 rounds of 20 steps. Goals (optimised build): a move under 2 ms, a drag step
// under 5 ms.
//
// Then the largest graph a file may hold (1,048,576 points in a grid, 2,095,104 links): the
// editor opens it, in the frame loop, four times, each open beside the engine's own read of the
// same file (a "path" built from it), and the ratio of the two CPU times is printed (median; the
// goal: at most 2); then the CPU time of the whole frame of a pointer move, a drag step and a
// click that adds a point (goal: one frame, 33 ms, each), and the save under a new name: its
// time, the process's peak memory during it (goal: at most 1.5 GB) and what it holds after.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <SDL/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchKit.h"
#include "EventKit.h"
#include "engine/GameAPI.h"
#include "engine/Obraz.h"
#include "engine/SceneManager.h"
#include "scene/PathGraph.h"
#include "scene/xqPathFinder.h"
#include "tools/pathbuilderGame.h"
#include "tools/xqbuildedptf.h"

namespace {

using namespace ruvbench;
using ruvtest::PushButtonAt;

const int kRounds = 15;
const int kStepsPerRound = 20;
const double kMoveGoalMs = 2.0;
const double kDragGoalMs = 5.0;

double ProcessSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The screen, the font, and the scratch folder as the working folder with the editor's menu in
// it (the editor keeps the memory files of its fields there).
void StartForEditor() {
  static bool started = false;
  if (started) return;
  StartVideoAndFont();
  if (chdir(ScratchFolder().c_str()) != 0) std::abort();
  std::ifstream in(std::string(RUV_DEMO_DIR) + "/configs/progs/ptbuilder.db", std::ios::binary);
  std::stringstream menu;
  menu << in.rdbuf();
  std::filesystem::create_directories("configs/progs");
  std::ofstream("configs/progs/ptbuilder.db", std::ios::binary) << menu.str();
  started = true;
}

// A grid of columns x rows points over the screen, each joined to the neighbours at the offsets
// given (and so, both ways, to those at the opposite offsets). The number of links.
int FillGrid(xqbuildedptf* graph, int columns, int rows, const std::vector<std::pair<int, int>>& offsets) {
  const float dx = 760.0f / static_cast<float>(columns), dy = 560.0f / static_cast<float>(rows);
  for (int i = 0; i < columns; i++)
    for (int j = 0; j < rows; j++) {
      xqpathVertex* vertex = new xqpathVertex();
      vertex->Set(20 + static_cast<int>(static_cast<float>(i) * dx), 20 + static_cast<int>(static_cast<float>(j) * dy),
                  0.0f);
      graph->GetGraph().AddVertex(vertex);
    }
  int links = 0;
  for (int i = 0; i < columns; i++)
    for (int j = 0; j < rows; j++)
      for (const auto& o : offsets) {
        const int u = i + o.first, w = j + o.second;
        if (u < 0 || u >= columns || w < 0 || w >= rows) continue;
        graph->Connect(i * rows + j, u * rows + w);
        links++;
      }
  graph->Rebuild();
  return links;
}

// The user: one step a frame, the process's CPU clock read at each.
class User : public Obraz {
public:
  explicit User(pathbuilderGame* e) : editor(e) {
    SetZ(-2000000);
    SceneManager::Current->AddImage(this);
  }
  void Draw() override {}
  void Tick() override {
    const double now = ProcessSeconds();
    if (measuring) spent.push_back((now - last) * 1000.0);
    last = now;
    measuring = false;
    if (next < steps.size()) {
      steps[next++]();
    } else {
      editor->PlayGame("exit");
    }
  }
  // A step of its own, not measured.
  void Then(std::function<void()> step) { steps.push_back([this, step] { step(); }); }
  // A step whose frame is measured: what the process spends until the next tick.
  void Measured(std::function<void()> step) {
    steps.push_back([this, step] {
      step();
      measuring = true;
    });
  }
  // The median over the rounds of the mean cost of a step (ms), from the n-th measurement on.
  double MedianStep(size_t from, size_t count) const {
    std::vector<double> rounds;
    for (size_t r = from; r + kStepsPerRound <= from + count; r += kStepsPerRound) {
      double sum = 0.0;
      for (size_t i = r; i < r + kStepsPerRound; i++) sum += spent[i];
      rounds.push_back(sum / kStepsPerRound);
    }
    return Median(rounds);
  }
  size_t Count() const { return spent.size(); }
  // The n-th measurement (ms), and the median of count of them from the n-th on.
  double Spent(size_t n) const { return n < spent.size() ? spent[n] : 0.0; }
  double MedianOf(size_t from, size_t count) const {
    std::vector<double> some;
    for (size_t i = from; i < from + count && i < spent.size(); i++) some.push_back(spent[i]);
    return Median(some);
  }

private:
  pathbuilderGame* editor;
  std::vector<std::function<void()>> steps;
  size_t next = 0;
  bool measuring = false;
  double last = 0.0;
  std::vector<double> spent;
};

void Warp(int x, int y) { SDL_WarpMouse(static_cast<Uint16>(x), static_cast<Uint16>(y)); }

struct Costs {
  int points = 0, links = 0;
  double moveMs = 0.0, dragMs = 0.0;
};

// The editor run in its frame loop with a graph of columns x rows points (none for 0): the
// pointer's moves, then a drag of the middle vertex.
Costs MeasureEditor(int columns, int rows, const std::vector<std::pair<int, int>>& offsets) {
  StartForEditor();
  std::unique_ptr<SceneManager> scene = NewScene();
  SceneManager::Current = scene.get();
  const int savedDelay = GameAPI::FrameDelay;
  GameAPI::FrameDelay = 0;
  Costs costs;
  {
    pathbuilderGame editor;
    User user(&editor);
    int vx = 400, vy = 300;  // the dragged vertex
    user.Then([&] {
      if (columns > 0) {
        costs.links = FillGrid(editor.GetGraph(), columns, rows, offsets);
        costs.points = columns * rows;
        const xqpathVertex* middle = editor.GetGraph()->GetVertex((columns / 2) * rows + rows / 2);
        vx = middle->GetX();
        vy = middle->GetY();
      }
      editor.EnterAddRemove();
      Warp(100, 301);
    });
    for (int i = 0; i < 3; i++) user.Then([] {});  // the graph drawn, the pointer polled
    const int moves = kRounds * kStepsPerRound;
    for (int i = 1; i <= moves; i++) user.Measured([i] { Warp(100 + (i * 3) % 600, 301 + (i / 200) * 7); });
    user.Then([&] {
      editor.EnterZooming();
      Warp(vx, vy);
    });
    user.Then([&] { PushButtonAt(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, vx, vy); });
    user.Then([&] {
      if (editor.GetState() != pathbuilderGame::kMovingVertex && columns > 0) std::abort();
    });
    // To and fro by 2 pixels a frame over 16 pixels.
    for (int i = 1; i <= moves; i++)
      user.Measured([&, i] {
        const int phase = i % 16;
        Warp(vx + 2 * (phase < 8 ? phase : 16 - phase), vy + (phase < 8 ? phase : 16 - phase));
      });
    user.Then([&] { PushButtonAt(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, vx, vy); });
    editor.Run();
    costs.moveMs = user.MedianStep(0, moves);
    costs.dragMs = user.MedianStep(moves, moves);
  }
  GameAPI::FrameDelay = savedDelay;
  SceneManager::Current = nullptr;
  return costs;
}

void Report(benchmark::State& state, const char* name, const Costs& costs) {
  state.counters[std::string(name) + "_move_ms"] = costs.moveMs;
  state.counters[std::string(name) + "_drag_ms"] = costs.dragMs;
  if (costs.points == 0) {
    std::printf("no graph: pointer move %.3f ms of CPU\n", costs.moveMs);
    return;
  }
  std::printf("%d points, %d links: pointer move %.3f ms (goal < %.0f ms), drag step %.3f ms (goal < %.0f ms)\n",
              costs.points, costs.links, costs.moveMs, kMoveGoalMs, costs.dragMs, kDragGoalMs);
}

void BM_PointerInTheFrameLoop(benchmark::State& state) {
  const std::vector<std::pair<int, int>> near = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
  const std::vector<std::pair<int, int>> wide = {{1, 0}, {0, 1}, {1, 1}, {1, -1}, {2, 0}, {0, 2}, {2, 1}, {1, 2}};
  for (auto _ : state) {
    Report(state, "none", MeasureEditor(0, 0, {}));
    Report(state, "1000", MeasureEditor(40, 25, wide));
    Report(state, "4800", MeasureEditor(80, 60, near));
  }
  state.counters["move_goal_ms"] = kMoveGoalMs;
  state.counters["drag_goal_ms"] = kDragGoalMs;
}
BENCHMARK(BM_PointerInTheFrameLoop)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- the largest graph a file may hold ----

// 1024 x 1024 = kMaxWalkGraphSlots points; RUV_LARGEST_SIDE gives a smaller side (for profiling).
const int kLargeSide = std::getenv("RUV_LARGEST_SIDE") != nullptr ? std::atoi(std::getenv("RUV_LARGEST_SIDE")) : 1024;
// The grid's top-left corner: the screen shows a quarter of it, and free room left of it and
// above it takes the points added.
const int kGridLeft = 200, kGridTop = 150;
const int kOpenRounds = 4;
const int kLargeSteps = 10;
const double kFrameMs = 33.0;
const double kSavePeakGoalMb = 1536.0;

// The process's memory now and at its peak since the last ResetPeak, in MB (Linux).
double StatusMb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.compare(0, key.size(), key) == 0) return std::atof(line.c_str() + key.size()) / 1024.0;
  return 0.0;
}
double ResidentMb() { return StatusMb("VmRSS"); }
double PeakMb() { return StatusMb("VmHWM"); }
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The largest walk-graph file: a 1024 x 1024 grid one pixel apart from (200, 150) on, each point
// joined to its right and lower neighbours (2,095,104 links), written by the engine's own writer.
// Its name.
std::string LargestGraphFile() {
  const std::string path = ScratchFolder() + "/largest.ptf";
  if (std::filesystem::exists(path)) return path;
  WalkGraph graph;
  graph.MakeEmptySlots(kLargeSide * kLargeSide);
  for (int i = 0; i < kLargeSide; i++)
    for (int j = 0; j < kLargeSide; j++) {
      xqpathVertex* vertex = new xqpathVertex();
      vertex->Set(kGridLeft + i, kGridTop + j, 0.0f);
      graph.PutVertex(i * kLargeSide + j, vertex);
    }
  for (int i = 0; i < kLargeSide; i++)
    for (int j = 0; j < kLargeSide; j++) {
      if (i + 1 < kLargeSide) ConnectPathVertices(graph, i * kLargeSide + j, (i + 1) * kLargeSide + j, 1.0f);
      if (j + 1 < kLargeSide) ConnectPathVertices(graph, i * kLargeSide + j, i * kLargeSide + j + 1, 1.0f);
    }
  if (!WriteWalkGraphFile(graph, path.c_str())) std::abort();
  return path;
}

struct LargeCosts {
  std::vector<double> engineOpenS, editorOpenS, ratios;
  double openedMb = 0.0, moveMs = 0.0, dragMs = 0.0, addMs = 0.0, saveS = 0.0, savePeakMb = 0.0,
         savedMb = 0.0, fileMb = 0.0;
};

// The editor in its frame loop with the largest graph: opened (and, alternating with it, the same
// file read as the engine's "path build" reads it), the pointer moved across it, its middle
// point dragged, a point added with a click, and the graph saved under a new name.
LargeCosts MeasureLargest() {
  StartForEditor();
  const std::string path = LargestGraphFile();
  std::unique_ptr<SceneManager> scene = NewScene();
  SceneManager::Current = scene.get();
  const int savedDelay = GameAPI::FrameDelay;
  GameAPI::FrameDelay = 0;
  LargeCosts costs;
  costs.fileMb = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
  {
    pathbuilderGame editor;
    User user(&editor);
    // The engine's read first in every other round (the first to read after the other may pay
    // for memory the other gave back, or find it at hand), the editor's last: it holds the graph
    // on.
    auto engineOpen = [&] {
      // As a script's "path" builds from the file, and deletes it.
      const double start = ProcessSeconds();
      {
        xqPathFinder engine(nullptr, nullptr);
        engine.Build(nullptr, path.c_str(), 1, 1, 1.0f, 0);
        if (engine.GetGraph().GetCount() != kLargeSide * kLargeSide) std::abort();
      }
      costs.engineOpenS.push_back(ProcessSeconds() - start);
    };
    for (int round = 0; round < kOpenRounds; round++) {
      if (round % 2 == 1) user.Then(engineOpen);
      // The open's frame and the next (the graph drawn whole).
      user.Measured([&] { editor.LoadGraph(path.c_str()); });
      user.Measured([] {});
      user.Then([&] { costs.openedMb = ResidentMb(); });  // what the editor holds with it open
      if (round % 2 == 0) user.Then(engineOpen);
    }
    user.Then([&] {
      editor.EnterAddRemove();
      Warp(100, 301);
    });
    for (int i = 0; i < 3; i++) user.Then([] {});
    for (int i = 1; i <= kLargeSteps; i++) user.Measured([i] { Warp(kGridLeft + i * 37, 301 + i * 11); });
    // The drag of the point at (500, 300) by 2 pixels a frame.
    const int vx = kGridLeft + std::min(300, kLargeSide / 2), vy = kGridTop + std::min(150, kLargeSide / 2);
    user.Then([&] {
      editor.EnterZooming();
      Warp(vx, vy);
    });
    user.Then([&] { PushButtonAt(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, vx, vy); });
    user.Then([&] {
      if (editor.GetState() != pathbuilderGame::kMovingVertex) std::abort();
    });
    for (int i = 1; i <= kLargeSteps; i++) user.Measured([i, vx, vy] { Warp(vx + 2 * (i % 4), vy + (i % 4)); });
    user.Then([&] { PushButtonAt(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, vx, vy); });
    // Points added left of the grid: a click in "adding/removing", a right click ends the chain.
    user.Then([&] { editor.EnterAddRemove(); });
    for (int i = 0; i < kLargeSteps; i++) {
      const int x = 100, y = 10 + 15 * i;
      user.Then([x, y] { Warp(x, y); });
      user.Measured([x, y] { PushButtonAt(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y); });
      user.Then([x, y] { PushButtonAt(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, x, y); });
    }
    user.Then([&] {
      ResetPeak();
      const double start = ProcessSeconds();
      if (!editor.SaveGraph("largest-saved.ptf")) std::abort();
      costs.saveS = ProcessSeconds() - start;
      costs.savePeakMb = PeakMb();
    });
    user.Then([&] {
      costs.savedMb = ResidentMb();
      if (editor.GetGraph()->GetGraph().GetCount() != kLargeSide * kLargeSide + kLargeSteps) std::abort();
    });
    editor.Run();
    const size_t opens = static_cast<size_t>(kOpenRounds);
    for (size_t r = 0; r < opens; r++) {
      costs.editorOpenS.push_back((user.Spent(2 * r) + user.Spent(2 * r + 1)) / 1000.0);
      costs.ratios.push_back(costs.editorOpenS.back() / costs.engineOpenS[r]);
    }
    costs.moveMs = user.MedianOf(2 * opens, kLargeSteps);
    costs.dragMs = user.MedianOf(2 * opens + kLargeSteps, kLargeSteps);
    costs.addMs = user.MedianOf(2 * opens + 2 * kLargeSteps, kLargeSteps);
  }
  GameAPI::FrameDelay = savedDelay;
  SceneManager::Current = nullptr;
  return costs;
}

void BM_LargestGraph(benchmark::State& state) {
  for (auto _ : state) {
    const LargeCosts c = MeasureLargest();
    std::printf("largest graph (%d points, %.0f MB file):\n", kLargeSide * kLargeSide, c.fileMb);
    for (size_t r = 0; r < c.ratios.size(); r++)
      std::printf("  open round %zu: editor %.2f s, engine %.2f s, ratio %.2f\n", r + 1, c.editorOpenS[r],
                  c.engineOpenS[r], c.ratios[r]);
    std::printf("  open: ratio editor/engine %.2f (median; goal <= 2), editor holds %.0f MB\n", Median(c.ratios),
                c.openedMb);
    std::printf("  pointer move %.2f ms, drag step %.2f ms, adding a point %.2f ms (goal <= %.0f ms each)\n",
                c.moveMs, c.dragMs, c.addMs, kFrameMs);
    std::printf("  save %.2f s, peak %.0f MB (goal <= %.0f MB), %.0f MB held after it\n", c.saveS, c.savePeakMb,
                kSavePeakGoalMb, c.savedMb);
    state.counters["open_ratio"] = Median(c.ratios);
    state.counters["move_ms"] = c.moveMs;
    state.counters["drag_ms"] = c.dragMs;
    state.counters["add_ms"] = c.addMs;
    state.counters["save_peak_mb"] = c.savePeakMb;
    state.counters["after_save_mb"] = c.savedMb;
  }
}
BENCHMARK(BM_LargestGraph)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
