// Walk graphs of scene points: connections and their costs, the nearest point, and walk-graph
// files read from hand-made text and written byte for byte.
#include "scene/PathGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/TempFolderTest.h"
#include "support/WalkGraphText.h"

namespace {

class PathGraphFiles : public TempFolderTest {
 protected:
  // A file of count slots with these "v" and "e" texts.
  std::string File(const std::string& count, const std::vector<std::string>& v, const std::vector<std::string>& e) {
    return Write("in.ptf", ruvtest::WalkGraphText(count, v, e));
  }
};

// "slot:edge targets" of every existing point, e.g. "0:1,2 1:0 ".
std::string Shape(const WalkGraph& graph) {
  std::string out;
  for (int i = 0; i < graph.GetCount(); i++) {
    const xqVertex* v = graph.GetVertex(i);
    if (v == nullptr) continue;
    out += std::to_string(i) + ":";
    for (int e = 0; e < v->GetEdgeCount(); e++) out += (e ? "," : "") + std::to_string(v->GetEdge(e).to);
    out += " ";
  }
  return out;
}

TEST_F(PathGraphFiles, ReadsOnlyWhatTheFormatAllows) {
  const std::vector<std::string> five = {"0 0 0 0.0 0", "1 30 40 0.0 1", "2 60 80 0.0 2", "4 0 10 0.5 7"};
  struct Case {
    const char* what;
    std::string count;
    std::vector<std::string> v, e;
    int slots;
    std::string shape;
    bool read;  // a walk graph was read (an empty one included)
  } cases[] = {
      {"a skipped slot stays empty", "5", five, {}, 5, "0: 1: 2: 4: ", true},
      {"one edge each way from two lines", "5", five, {"1 2", "2 1"}, 5, "0: 1:2 2:1 4: ", true},
      {"self, empty slot, outside", "5", five, {"3 3", "4 4", "0 3", "1 5", "-1 0", "2"}, 5, "0: 1: 2: 4: ", true},
      {"edges in line order", "5", five, {"0 4", "0 1", "2 0"}, 5, "0:4,1,2 1:0 2:0 4:0 ", true},
      {"bad v lines skipped", "3", {"0 1 1 0 0", "5 1 1 0 0", "-1 1 1 0 0", "1 2 2 nan 0", "2 3 3 0"}, {}, 3, "0: ", true},
      {"a later v line replaces", "2", {"0 1 1 0 0", "0 9 9 0 3"}, {}, 2, "0: ", true},
      {"count 0", "0", five, {"0 1"}, 0, "", true},
      {"negative count", "-4", five, {}, 0, "", false},
      {"count beyond the cap", std::to_string(kMaxWalkGraphSlots + 1), five, {}, 0, "", false},
      {"count not a number", "many", five, {}, 0, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WalkGraph graph;
    graph.NewVertex();  // replaced
    EXPECT_EQ(c.read, ReadWalkGraphFile(graph, File(c.count, c.v, c.e).c_str(), 100.0f));
    EXPECT_EQ(c.slots, graph.GetCount());
    EXPECT_EQ(c.shape, Shape(graph));
  }

  WalkGraph graph;
  ReadWalkGraphFile(graph, File("2", {"0 1 1 0 0", "0 9 9 0 3"}, {}).c_str(), 1.0f);
  EXPECT_EQ(9, PathVertexAt(graph, 0)->GetX());
  EXPECT_EQ(3, PathVertexAt(graph, 0)->GetRegion());

  // Without a "vertex" node there are no points, so no edges either; a missing file is empty.
  ReadWalkGraphFile(graph, Write("in.ptf", "<x> <graph> 3 </graph> <edge> <e> 0 1 </e> </edge> </x>").c_str(), 1.0f);
  EXPECT_EQ(3, graph.GetCount());
  EXPECT_EQ("", Shape(graph));
  EXPECT_FALSE(ReadWalkGraphFile(graph, Path("none.ptf").c_str(), 1.0f));
  EXPECT_EQ(0, graph.GetCount());
  EXPECT_FALSE(ReadWalkGraphFile(graph, Write("notes.ptf", "shopping: bread").c_str(), 1.0f));
  // A graph that cannot be written says so.
  EXPECT_TRUE(WriteWalkGraphFile(graph, Path("empty.ptf").c_str()));
  EXPECT_FALSE(WriteWalkGraphFile(graph, Path("missing/empty.ptf").c_str()));
}

TEST_F(PathGraphFiles, WeightsComeFromPositionsDepthsAndTheZSizeAtReading) {
  std::string path = File("5", {"1 30 40 0.0 1", "2 60 80 0.0 2", "4 30 40 0.5 7"}, {"1 2", "1 4"});
  WalkGraph graph;
  ReadWalkGraphFile(graph, path.c_str(), 100.0f);
  const xqVertex* v1 = graph.GetVertex(1);
  ASSERT_EQ(2, v1->GetEdgeCount());
  EXPECT_EQ(50.0f, v1->GetEdge(0).weight);
  EXPECT_EQ(50.0f, v1->GetEdge(1).weight);  // half a unit of depth at 100 pixels a unit
  EXPECT_EQ(50.0f, graph.GetVertex(4)->GetEdge(0).weight);
  ReadWalkGraphFile(graph, path.c_str(), 300.0f);
  EXPECT_EQ(150.0f, graph.GetVertex(1)->GetEdge(1).weight);
}

TEST_F(PathGraphFiles, WritesEveryPointAndDirectedEdgeInSlotOrder) {
  WalkGraph graph;
  graph.MakeEmptySlots(5);
  int at[][3] = {{0, 10, 20}, {1, -5, 7}, {2, 3, 4}, {4, 100, 200}};
  for (auto& p : at) {
    xqpathVertex* v = new xqpathVertex();
    v->Set(p[1], p[2], p[0] == 4 ? -0.25f : 0.0f);
    v->SetRegion(p[0] == 2 ? 6 : 0);
    graph.PutVertex(p[0], v);
  }
  ConnectPathVertices(graph, 0, 1, 10.0f);
  ConnectPathVertices(graph, 4, 0, 10.0f);
  ConnectPathVertices(graph, 1, 0, 10.0f);  // already joined
  ConnectPathVertices(graph, 2, 3, 10.0f);  // empty slot
  ConnectPathVertices(graph, 2, 2, 10.0f);  // itself
  std::string out = Path("out.ptf");
  WriteWalkGraphFile(graph, out.c_str());
  EXPECT_EQ(
      "<>\n"
      "\t<graph> 5\n\t</graph>\n"
      "\t<vertex> \n"
      "\t\t<v> 0 10 20 0.000000 0\n\t\t</v>\n"
      "\t\t<v> 1 -5 7 0.000000 0\n\t\t</v>\n"
      "\t\t<v> 2 3 4 0.000000 6\n\t\t</v>\n"
      "\t\t<v> 4 100 200 -0.250000 0\n\t\t</v>\n"
      "\t</vertex>\n"
      "\t<edge> \n"
      "\t\t<e> 0 1\n\t\t</e>\n"
      "\t\t<e> 0 4\n\t\t</e>\n"
      "\t\t<e> 1 0\n\t\t</e>\n"
      "\t\t<e> 4 0\n\t\t</e>\n"
      "\t</edge>\n"
      "</>\n",
      Read(out));

  WalkGraph again;
  ReadWalkGraphFile(again, out.c_str(), 10.0f);
  EXPECT_EQ(Shape(graph), Shape(again));
  EXPECT_EQ(-0.25f, PathVertexAt(again, 4)->GetZ());
  WriteWalkGraphFile(again, Path("again.ptf").c_str());
  EXPECT_EQ(Read(out), Read(Path("again.ptf")));
}

TEST(PathGraph, NearestPointTakesTheLowerSlotOnATieAndDisabledOnes) {
  WalkGraph graph;
  EXPECT_EQ(-1, NearestPathVertex(graph, 0, 0));
  graph.MakeEmptySlots(4);
  int at[][2] = {{10, 0}, {0, 10}, {-10, 0}};
  for (int i = 0; i < 3; i++) {
    xqpathVertex* v = new xqpathVertex();
    v->Set(at[i][0], at[i][1], 0.0f);
    graph.PutVertex(i + 1, v);
  }
  EXPECT_EQ(1, NearestPathVertex(graph, 0, 0));
  graph.GetVertex(3)->SetEnabled(0);
  EXPECT_EQ(3, NearestPathVertex(graph, -9, 0));
  EXPECT_EQ(3, NearestPathVertex(graph, -2147483647 - 1, 0));  // far points do not overflow
  EXPECT_EQ(1, NearestPathVertex(graph, 2147483647, -5));

  xqpathVertex copy;
  copy.CopyFrom(*PathVertexAt(graph, 3));
  EXPECT_EQ(-10, copy.GetX());
  EXPECT_EQ(0, copy.IsEnabled());
  EXPECT_EQ(3, copy.GetIndex());
  copy.MoveBy(2147483647, 5);
  EXPECT_EQ(2147483647 - 10, copy.GetX());
  EXPECT_EQ(5, copy.GetY());
}

}  // namespace
