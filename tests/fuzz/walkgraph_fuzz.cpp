// Fuzz target: walk-graph files over arbitrary bytes, in both forms a graph is read from: the
// path finder's point files and the plain vertex-and-edge documents; shortest paths are then
// searched from the first and the last slot, and a point file written and read back.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "scene/PathGraph.h"
#include "scene/WalkGraph.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  return 0;
}

namespace {

void Search(WalkGraph& graph) {
  if (graph.GetCount() == 0) return;
  graph.ShortestPaths(0, 1e30f);
  graph.ShortestPaths(graph.GetCount() - 1, 100.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* path = fuzz::WriteInput("graph.ptf", data, size);
  {
    WalkGraph points;
    ReadWalkGraphFile(points, path, 2.5f);
    Search(points);
    NearestPathVertex(points, 10, 10);
    WriteWalkGraphFile(points, "saved.ptf");
    WalkGraph again;
    ReadWalkGraphFile(again, "saved.ptf", 2.5f);

    WalkGraph plain;
    plain.Load(path);
    Search(plain);
    plain.ClampWeightsMin(1.0f);
  }
  fuzz::ClearSandbox();
  return 0;
}
