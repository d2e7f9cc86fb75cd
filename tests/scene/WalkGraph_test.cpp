// The walk graph: stable slots, edge bookkeeping, the heap's tie order and shortest paths that
// are shortest (also where leaving a lowered vertex in place would settle a longer route).
#include "scene/WalkGraph.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Edge {
  int from, to;
  float weight;
};

// A graph of n plain vertices with these directed edges.
void Build(WalkGraph& graph, int n, const std::vector<Edge>& edges) {
  graph.Clear();
  for (int i = 0; i < n; i++) graph.NewVertex();
  for (const Edge& e : edges) graph.AddEdge(e.from, e.to, e.weight);
}

std::vector<float> Distances(const WalkGraph& graph) {
  std::vector<float> out;
  for (int i = 0; i < graph.GetCount(); i++) {
    const xqVertex* v = graph.GetVertex(i);
    out.push_back(v != nullptr ? v->GetDistance() : -2.0f);
  }
  return out;
}

std::vector<int> Predecessors(const WalkGraph& graph) {
  std::vector<int> out;
  for (int i = 0; i < graph.GetCount(); i++) out.push_back(graph.GetVertex(i)->GetPredecessor());
  return out;
}

// What a function prints to standard output.
template <class F>
std::string Printed(F print) {
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  print();
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

TEST(WalkGraph, SlotsStayStableAndTheLowestEmptyOneIsReused) {
  WalkGraph graph;
  Build(graph, 5, {{1, 2, 1}, {2, 1, 1}, {2, 3, 1}, {3, 2, 1}, {0, 2, 1}, {2, 0, 1}});
  graph.RemoveVertex(2);
  graph.RemoveVertex(0);
  EXPECT_EQ(5, graph.GetCount());
  EXPECT_EQ(nullptr, graph.GetVertex(2));
  // Every edge that led back to the removed vertex went with it.
  EXPECT_EQ(0, graph.GetVertex(1)->GetEdgeCount());
  EXPECT_EQ(0, graph.GetVertex(3)->GetEdgeCount());

  EXPECT_EQ(0, graph.NewVertex()->GetIndex());
  EXPECT_EQ(2, graph.NewVertex()->GetIndex());
  EXPECT_EQ(5, graph.NewVertex()->GetIndex());
  EXPECT_EQ(6, graph.GetCount());

  for (int bad : {-1, 6, 1000}) EXPECT_EQ(nullptr, graph.GetVertex(bad));
  graph.RemoveVertex(4);
  graph.RemoveVertex(4);  // an empty slot: nothing
  graph.AddEdge(4, 1, 1.0f);   // from an empty slot: nothing
  graph.AddEdge(1, 6, 1.0f);   // past the count: nothing
  graph.AddEdge(1, -1, 1.0f);  // below 0: nothing
  EXPECT_EQ(0, graph.GetVertex(1)->GetEdgeCount());
  graph.AddEdge(1, 4, 1.0f);  // to an empty slot: kept, the search steps over it
  EXPECT_EQ(0, graph.ShortestPaths(1, -1.0f));
}

// A graph read aside takes the place of the one in use with its empty slots, which are then
// filled lowest first, as in the graph they came from.
TEST(WalkGraph, SwappedSlotsKeepTheirEmptySlots) {
  WalkGraph used, read;
  Build(used, 2, {{0, 1, 1}});
  Build(read, 4, {{2, 3, 1}});
  read.RemoveVertex(1);
  used.SwapSlots(read);
  EXPECT_EQ(4, used.GetCount());
  EXPECT_EQ(2, read.GetCount());
  EXPECT_EQ(1, read.GetVertex(0)->GetEdgeCount());
  EXPECT_EQ(1, used.NewVertex()->GetIndex());
  EXPECT_EQ(4, used.NewVertex()->GetIndex());
  EXPECT_EQ(2, read.NewVertex()->GetIndex());
}

TEST(WalkGraph, EdgesAreRemovedOneAtATimeAndAdjacencyLooksBothWays) {
  WalkGraph graph;
  Build(graph, 3, {{0, 1, 1}, {0, 1, 2}, {1, 0, 3}, {2, 2, 1}, {2, 2, 1}});
  EXPECT_EQ(1, graph.IsAdjacent(1, 0));
  EXPECT_EQ(0, graph.IsAdjacent(0, 2));
  EXPECT_EQ(0, graph.IsAdjacent(0, 7));
  graph.RemoveEdge(0, 1);
  ASSERT_EQ(1, graph.GetVertex(0)->GetEdgeCount());
  EXPECT_EQ(2.0f, graph.GetVertex(0)->GetEdge(0).weight);  // the second of the pair stays
  EXPECT_EQ(0, graph.GetVertex(1)->GetEdgeCount());
  graph.RemoveVertex(2);  // a vertex with self-edges
  EXPECT_EQ(nullptr, graph.GetVertex(2));

  // The cursor walks the edges in the order they were added.
  xqVertex* v = graph.GetVertex(0);
  v->AddEdge(2, 7.0f);
  v->RewindEdges();
  std::vector<int> seen;
  while (v->HasNextEdge()) seen.push_back(v->NextEdge()->to);
  EXPECT_EQ((std::vector<int>{1, 2}), seen);
  EXPECT_EQ(nullptr, v->NextEdge());

  // Past eight edges the list moves out of the vertex and keeps its order.
  for (int k = 0; k < 10; k++) v->AddEdge(k % 3, static_cast<float>(k));
  v->RemoveEdgeTo(2);  // the first one: the 2 -> 7.0 edge added above
  v->RemoveEdgeTo(2);  // then the one of weight 2
  ASSERT_EQ(10, v->GetEdgeCount());
  EXPECT_EQ(4.0f, v->GetEdge(4).weight);
  EXPECT_EQ(9.0f, v->GetEdge(9).weight);
  WalkGraph copy;
  copy = graph;
  EXPECT_EQ(10, copy.GetVertex(0)->GetEdgeCount());
  EXPECT_EQ(9.0f, copy.GetVertex(0)->GetEdge(9).weight);
  v->ClearEdges();
  v->AddEdge(1, 2.0f);
  v->AddEdge(2, 7.0f);

  v->ClampWeightsMin(3.0f);
  v->ClampWeightsMax(5.0f);
  EXPECT_EQ(3.0f, v->GetEdge(0).weight);
  EXPECT_EQ(5.0f, v->GetEdge(1).weight);
}

TEST(VertexHeap, EqualKeysFollowTheHeapOrderAndTheArrayGrows) {
  // Keys are the vertices' distances, which a search writes: with limit 0 it settles only
  // vertex 0 and leaves each neighbour at its edge weight.
  const float keys[] = {1, 1, 0.5f, 2, 2, 0.5f};
  WalkGraph graph;
  graph.NewVertex();
  for (int i = 0; i < 6; i++) {
    graph.NewVertex();
    graph.AddEdge(0, i + 1, keys[i]);
  }
  graph.ShortestPaths(0, 0.0f);
  auto vertex = [&](int i) { return graph.GetVertex(i); };

  VertexHeap heap(1);
  heap.Push(vertex(1));
  heap.Push(vertex(2));
  EXPECT_EQ(vertex(1), heap.At(0));  // an equal key stays below its parent
  for (int i = 3; i <= 6; i++) heap.Push(vertex(i));
  heap.Push(vertex(4));  // already in: nothing
  EXPECT_EQ(6, heap.GetCount());
  EXPECT_EQ(1, heap.Contains(vertex(4)));
  EXPECT_EQ(0, heap.Contains(vertex(0)));
  std::vector<int> order;
  while (xqVertex* v = heap.Pop()) order.push_back(v->GetIndex());
  // 2 before 1: after 6 leaves, 5 sifts down from the top between the equal children 2
  // (left) and 1 (right) and the left one rises.
  EXPECT_EQ((std::vector<int>{3, 6, 2, 1, 4, 5}), order);
  EXPECT_EQ(0, heap.Contains(vertex(4)));
  EXPECT_EQ(nullptr, heap.Pop());

  VertexHeap largest(2);
  largest.SetMinHeap(false);
  for (int i = 1; i <= 6; i++) largest.Push(vertex(i));
  EXPECT_EQ(vertex(4), largest.Pop());
  largest.Free();
  EXPECT_EQ(0, largest.Contains(vertex(5)));
}

TEST(WalkGraph, ShortestPathsResults) {
  // 0 -> 1 (10), 0 -> 2 (1), 0 -> 3 (5), 2 -> 1 (1), 1 -> 3 (1): vertex 1 is lowered from 10
  // to 2 while 3 (5) waits in the heap above it; left in place, 3 would be settled at 5.
  const std::vector<Edge> lowered = {{0, 1, 10}, {0, 2, 1}, {0, 3, 5}, {2, 1, 1}, {1, 3, 1}};
  // A square with two equal routes to 3: the one through the first-pushed vertex wins.
  const std::vector<Edge> square = {{0, 1, 1}, {0, 2, 1}, {1, 3, 1}, {2, 3, 1}, {3, 1, 1}, {3, 2, 1}};
  // A chain 0 - 1 - 2 - 3 (both ways, weight 2) with a vertex 4 hanging off 1 without edges.
  const std::vector<Edge> chain = {{0, 1, 2}, {1, 0, 2}, {1, 2, 2}, {2, 1, 2}, {2, 3, 2}, {3, 2, 2}, {1, 4, 1}};
  struct Case {
    const char* what;
    const std::vector<Edge>* edges;
    int n, start;
    float limit;
    int disabled;
    int result;
    std::vector<float> distances;
    std::vector<int> predecessors;
  } cases[] = {
      {"lowered vertex moves up", &lowered, 4, 0, -1, -1, 0, {0, 2, 1, 3}, {-1, 2, 0, 1}},
      {"ties: first pushed", &square, 4, 0, -1, -1, 0, {0, 1, 1, 2}, {-1, 0, 0, 1}},
      {"start = count", &chain, 5, 5, -1, -1, 1, {-1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1}},
      {"negative start", &chain, 5, -1, -1, -1, 1, {-1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1}},
      {"start without edges", &chain, 5, 4, -1, -1, 1, {-1, -1, -1, -1, 0}, {-1, -1, -1, -1, -1}},
      // The edgeless vertex 4 is settled on the way and does not end the search.
      {"edgeless vertex passed", &chain, 5, 0, -1, -1, 0, {0, 2, 4, 6, 3}, {-1, 0, 1, 2, 1}},
      {"limit 0", &chain, 5, 0, 0, -1, 0, {0, 2, -1, -1, -1}, {-1, 0, -1, -1, -1}},
      {"limit between", &chain, 5, 0, 3.5f, -1, 0, {0, 2, 4, -1, 3}, {-1, 0, 1, -1, 1}},
      {"disabled splits", &chain, 5, 0, -1, 2, 0, {0, 2, -1, -1, 3}, {-1, 0, -1, -1, 1}},
      {"disabled start searched", &chain, 5, 0, -1, 0, 0, {0, 2, 4, 6, 3}, {-1, 0, 1, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WalkGraph graph;
    Build(graph, c.n, *c.edges);
    if (c.disabled >= 0) graph.GetVertex(c.disabled)->SetEnabled(0);
    EXPECT_EQ(c.result, graph.ShortestPaths(c.start, c.limit));
    EXPECT_EQ(c.distances, Distances(graph));
    EXPECT_EQ(c.predecessors, Predecessors(graph));
  }
}

// Distances on random graphs agree with a plain relaxation to a fixed point, and every
// predecessor link is an edge whose cost makes up the difference.
TEST(WalkGraph, ShortestPathsAgreeWithExhaustiveRelaxation) {
  std::srand(7);
  for (int round = 0; round < 40; round++) {
    int n = 2 + std::rand() % 40;
    std::vector<Edge> edges;
    int m = std::rand() % (n * 4);
    for (int k = 0; k < m; k++) {
      Edge e{std::rand() % n, std::rand() % n, static_cast<float>(std::rand() % 20) * 0.5f};
      edges.push_back(e);
      edges.push_back({e.to, e.from, e.weight});
    }
    WalkGraph graph;
    Build(graph, n, edges);
    int start = std::rand() % n;
    graph.ShortestPaths(start, -1.0f);

    std::vector<double> best(n, -1.0);
    best[start] = 0.0;
    for (bool changed = true; changed;) {
      changed = false;
      for (const Edge& e : edges)
        if (best[e.from] >= 0 && (best[e.to] < 0 || best[e.from] + e.weight < best[e.to] - 1e-6)) {
          best[e.to] = best[e.from] + e.weight;
          changed = true;
        }
    }
    for (int i = 0; i < n; i++) {
      SCOPED_TRACE(testing::Message() << "round " << round << " vertex " << i);
      const xqVertex* v = graph.GetVertex(i);
      if (best[i] < 0 || (i == start && v->GetEdgeCount() == 0)) {
        EXPECT_EQ(i == start ? 0.0f : -1.0f, v->GetDistance());
        continue;
      }
      EXPECT_NEAR(best[i], v->GetDistance(), 1e-3);
      if (i != start) {
        const xqVertex* p = graph.GetVertex(v->GetPredecessor());
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(1, p->HasEdgeTo(i));
      }
    }
  }
}

TEST(WalkGraph, CopiesResizesAndPrints) {
  WalkGraph graph;
  graph.Resize(3);
  EXPECT_STREQ("2", graph.GetVertex(2)->GetName());
  EXPECT_EQ(graph.GetVertex(1), graph.FindVertex("1"));
  EXPECT_EQ(nullptr, graph.FindVertex("3"));
  graph.AddEdge(0, 1, 1.5f);
  graph.AddEdge(1, 0, 1.5f);
  graph.AddEdge(1, 2, 2.0f);
  graph.AddEdge(2, 1, 2.0f);
  graph.RemoveVertex(2);
  graph.ShortestPaths(0, -1.0f);

  WalkGraph copy;
  copy = graph;
  ASSERT_EQ(3, copy.GetCount());
  EXPECT_EQ(nullptr, copy.GetVertex(2));
  EXPECT_EQ(1.5f, copy.GetVertex(1)->GetDistance());
  EXPECT_EQ(1, copy.GetVertex(0)->HasEdgeTo(1));
  EXPECT_EQ(2, copy.NewVertex()->GetIndex());  // the copied empty slot is reused

  EXPECT_EQ("0: 0\n1: 1.5\n", Printed([&] { graph.PrintDistances(); }));
  EXPECT_EQ("0:  1,1.5\n1:  0,1.5\n", Printed([&] { graph.Print(); }));
  EXPECT_EQ("1:  0,1.5\n", Printed([&] { graph.GetVertex(1)->Print(); }));
  graph.Resize(0);
  EXPECT_EQ(0, graph.GetCount());
}

TEST(WalkGraph, LoadsANamedDocument) {
  std::string path = testing::TempDir() + "walkgraph_named.txt";
  std::ofstream(path) << "<g>\n"
                         "\t<v> a\n\t\t<e> b 2.5 </e>\n\t\t<e> nowhere 1 </e>\n\t</v>\n"
                         "\t<v> b\n\t\t<e> a 2.5 </e>\n\t\t<e> c 1 </e>\n\t</v>\n"
                         "\t<v> c\n\t</v>\n"
                         "</g>\n";
  WalkGraph graph;
  graph.Resize(9);
  graph.Load(path.c_str());
  ASSERT_EQ(3, graph.GetCount());
  EXPECT_STREQ("c", graph.GetVertex(2)->GetName());
  EXPECT_EQ(1, graph.GetVertex(0)->GetEdgeCount());
  EXPECT_EQ(0, graph.ShortestPaths(0, -1.0f));
  EXPECT_EQ(3.5f, graph.GetVertex(2)->GetDistance());
  graph.Load("/nonexistent/graph");
  EXPECT_EQ(0, graph.GetCount());
  std::filesystem::remove(path);
}

}  // namespace
