// Walk graph speed: one shortest-path search (a route) over an 8-neighbour grid graph of 10k
// and 50k vertices, timed alternately with Boost Graph Library's dijkstra_shortest_paths on
// the same graph (same vertices, edges, edge order and float weights), and the growth of a
// route's cost from 10k to 50k vertices against n log n; and the path finder's build from a
// walkable-area picture with step 3, 800 x 600 against 400 x 300.
// Targets: a route costs at most 1.2x Boost's ("x_boost", the median of the per-round
// ratios); the route's growth ("growth") stays at or below n log n ("nlogn"); the build's
// growth ("growth") stays near the growth of the area ("area", 4).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchKit.h"
#include "engine/GraphAPI.h"
#include "engine/Image.h"
#include "scene/WalkGraph.h"
#include "scene/xqPathFinder.h"

namespace {

using namespace ruvbench;

using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                         boost::property<boost::edge_weight_t, float>>;

struct GridEdge {
  int from, to;
  float weight;
};

// Every cell joined to its 8 neighbours in both directions, in the order the path finder's
// picture build uses (row above, own row, row below).
std::vector<GridEdge> GridEdges(int columns, int rows) {
  std::vector<GridEdge> edges;
  const float diagonal = std::sqrt(2.0f);
  for (int i = 0; i < columns; i++)
    for (int j = 0; j < rows; j++)
      for (int dj = -1; dj <= 1; dj++)
        for (int di = -1; di <= 1; di++) {
          if (di == 0 && dj == 0) continue;
          int ni = i + di, nj = j + dj;
          if (ni < 0 || nj < 0 || ni >= columns || nj >= rows) continue;
          edges.push_back({i * rows + j, ni * rows + nj, di != 0 && dj != 0 ? diagonal : 1.0f});
        }
  return edges;
}

struct Grid {
  int vertices;
  WalkGraph ours;
  BoostGraph boost;
  std::vector<float> distance;
  std::vector<BoostGraph::vertex_descriptor> predecessor;

  Grid(int columns, int rows) : vertices(columns * rows), boost(columns * rows) {
    for (int i = 0; i < vertices; i++) ours.NewVertex();
    for (const GridEdge& e : GridEdges(columns, rows)) {
      ours.AddEdge(e.from, e.to, e.weight);
      boost::add_edge(e.from, e.to, e.weight, boost);
    }
    distance.resize(vertices);
    predecessor.resize(vertices);
  }

  void OursRoute(int start) { benchmark::DoNotOptimize(ours.ShortestPaths(start, -1.0f)); }
  void BoostRoute(int start) {
    boost::dijkstra_shortest_paths(
        boost, boost::vertex(start, boost),
        boost::predecessor_map(predecessor.data()).distance_map(distance.data()));
    benchmark::DoNotOptimize(distance.data());
  }
};

Grid& GridOf(int vertices) {
  static Grid small(100, 100), large(250, 200);
  return vertices <= 10000 ? small : large;
}

// Each iteration times one route of ours and one of Boost from the same start, alternating.
void BM_RouteAgainstBoost(benchmark::State& state) {
  Grid& grid = GridOf(static_cast<int>(state.range(0)));
  std::vector<double> ratios;
  int round = 0;
  for (auto _ : state) {
    int start = (round++ * 7919) % grid.vertices;
    double ours = Seconds([&] { grid.OursRoute(start); });
    double boost = Seconds([&] { grid.BoostRoute(start); });
    ratios.push_back(ours / boost);
  }
  state.counters["x_boost"] = Median(ratios);
  state.counters["vertices"] = grid.vertices;
}
BENCHMARK(BM_RouteAgainstBoost)->Arg(10000)->Arg(50000)->Iterations(101)->Unit(benchmark::kMillisecond);

// Each iteration times a route on the 10k grid and one on the 50k grid, alternating.
void BM_RouteGrowth(benchmark::State& state) {
  Grid& small = GridOf(10000);
  Grid& large = GridOf(50000);
  std::vector<double> growth;
  int round = 0;
  for (auto _ : state) {
    int start = round++ * 7919;
    double a = Seconds([&] { small.OursRoute(start % small.vertices); });
    double b = Seconds([&] { large.OursRoute(start % large.vertices); });
    growth.push_back(b / a);
  }
  double n1 = small.vertices, n2 = large.vertices;
  state.counters["growth"] = Median(growth);
  state.counters["nlogn"] = n2 * std::log(n2) / (n1 * std::log(n1));
}
BENCHMARK(BM_RouteGrowth)->Iterations(101)->Unit(benchmark::kMillisecond);

// A walkable-area picture: an opaque floor with a transparent disc in the middle, written as a
// ".ruv" bank in the scratch folder; returns its path.
std::string FloorPicture(int w, int h) {
  StartVideo();
  Image image;
  GraphAPI::CreateSurface(&image, w, h, 1);
  SDL_Surface* s = image.img;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      double dx = x - w / 2.0, dy = y - h / 2.0;
      int alpha = dx * dx + dy * dy < (h / 4.0) * (h / 4.0) ? 0 : 255;
      GraphAPI::PutSurfacePixel(s, x, y, SDL_MapRGBA(s->format, 90, 80, 70, alpha));
    }
  std::string path = ScratchFolder() + "/floor-" + std::to_string(w) + "x" + std::to_string(h) + ".ruv";
  GraphAPI::SaveRuv(&image, path.c_str(), 1);
  GraphAPI::FreeImage(&image);
  return path;
}

// Each iteration builds from the 400 x 300 picture and from the 800 x 600 one, alternating.
void BM_BuildFromPicture(benchmark::State& state) {
  std::string small = FloorPicture(400, 300), large = FloorPicture(800, 600);
  xqPathFinder finder(nullptr, "bench");
  std::vector<double> growth;
  double largeSeconds = 0;
  for (auto _ : state) {
    // The previous graph is dropped outside the timing: each build pays only for its own.
    finder.Clear();
    double a = Seconds([&] { finder.Build(nullptr, small.c_str(), 3, 3, 1.0f, 0); });
    finder.Clear();
    double b = Seconds([&] { finder.Build(nullptr, large.c_str(), 3, 3, 1.0f, 0); });
    growth.push_back(b / a);
    largeSeconds += b;
  }
  state.counters["growth"] = Median(growth);
  state.counters["area"] = 4.0;
  state.counters["vertices"] = finder.GetGraph().GetCount();
  state.counters["ms_800x600"] = 1000.0 * largeSeconds / static_cast<double>(state.iterations());
  std::remove(small.c_str());
  std::remove(large.c_str());
}
BENCHMARK(BM_BuildFromPicture)->Iterations(21)->Unit(benchmark::kMillisecond);

}  // namespace
