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
    int points, links, notRead;  // the report
  } cases[] = {
      {"a skipped slot stays empty", "5", five, {}, 5, "0: 1: 2: 4: ", true, 4, 0, 0},
      {"one edge each way from two lines", "5", five, {"1 2", "2 1"}, 5, "0: 1:2 2:1 4: ", true, 4, 1, 0},
      {"self, empty slot, outside", "5", five, {"3 3", "4 4", "0 3", "1 5", "-1 0", "2"}, 5, "0: 1: 2: 4: ", true, 4, 0, 4},
      {"edges in line order", "5", five, {"0 4", "0 1", "2 0"}, 5, "0:4,1,2 1:0 2:0 4:0 ", true, 4, 3, 0},
      {"bad v lines skipped", "3", {"0 1 1 0 0", "5 1 1 0 0", "-1 1 1 0 0", "1 2 2 nan 0", "2 3 3 0"}, {}, 3, "0: ", true, 1, 0, 4},
      {"a later v line replaces", "2", {"0 1 1 0 0", "0 9 9 0 3"}, {}, 2, "0: ", true, 1, 0, 1},
      {"count 0", "0", five, {"0 1"}, 0, "", true, 0, 0, 5},
      {"negative count", "-4", five, {}, 0, "", false, 0, 0, 0},
      {"count beyond the cap", std::to_string(kMaxWalkGraphSlots + 1), five, {}, 0, "", false, 0, 0, 0},
      {"count not a number", "many", five, {}, 0, "", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WalkGraph graph;
    graph.NewVertex();  // replaced
    WalkGraphReadReport report;
    EXPECT_EQ(c.read, ReadWalkGraphFile(graph, File(c.count, c.v, c.e).c_str(), 100.0f, &report));
    EXPECT_EQ(c.slots, graph.GetCount());
    EXPECT_EQ(c.shape, Shape(graph));
    EXPECT_FALSE(report.endedEarly);
    EXPECT_EQ(c.points, report.points);
    EXPECT_EQ(c.links, report.links);
    EXPECT_EQ(c.notRead, report.linesNotRead);
    EXPECT_EQ(c.notRead == 0, report.Whole());
  }

  WalkGraph graph;
  ReadWalkGraphFile(graph, File("2", {"0 1 1 0 0", "0 9 9 0 3"}, {}).c_str(), 1.0f);
  EXPECT_EQ(9, PathVertexAt(graph, 0)->GetX());
  EXPECT_EQ(3, PathVertexAt(graph, 0)->GetRegion());

  // Without a "vertex" node there are no points, so no edges either; a missing file is empty.
  WalkGraphReadReport report;
  ReadWalkGraphFile(graph, Write("in.ptf", "<x> <graph> 3 </graph> <edge> <e> 0 1 </e> </edge> </x>").c_str(), 1.0f,
                    &report);
  EXPECT_EQ(3, graph.GetCount());
  EXPECT_EQ("", Shape(graph));
  EXPECT_EQ(1, report.linesNotRead);
  EXPECT_FALSE(ReadWalkGraphFile(graph, Path("none.ptf").c_str(), 1.0f));
  EXPECT_EQ(0, graph.GetCount());
  EXPECT_FALSE(ReadWalkGraphFile(graph, Write("notes.ptf", "shopping: bread").c_str(), 1.0f));
  // A graph that cannot be written says so.
  EXPECT_TRUE(WriteWalkGraphFile(graph, Path("empty.ptf").c_str()));
  EXPECT_FALSE(WriteWalkGraphFile(graph, Path("missing/empty.ptf").c_str()));
}

// A file cut short anywhere gives what was read before the cut and says so; the node cut in two
// is no line that was not read. Cut before the slot count, it is no walk graph.
TEST_F(PathGraphFiles, AFileCutShortGivesWhatWasReadAndSaysSo) {
  WalkGraph whole;
  whole.MakeEmptySlots(4);
  for (int i = 0; i < 4; i++) {
    xqpathVertex* v = new xqpathVertex();
    v->Set(10 * i, 100 + i, 0.0f);
    whole.PutVertex(i, v);
  }
  for (int i = 0; i < 3; i++) ConnectPathVertices(whole, i, i + 1, 1.0f);
  ConnectPathVertices(whole, 0, 3, 1.0f);
  const std::string text = ruvtest::WalkGraphText(4, {"0 0 100 0.000000 0", "1 10 101 0.000000 0",
                                                      "2 20 102 0.000000 0", "3 30 103 0.000000 0"},
                                                  {"0 1", "0 3", "1 0", "1 2", "2 1", "2 3", "3 2", "3 0"});
  ASSERT_TRUE(WriteWalkGraphFile(whole, Path("whole.ptf").c_str()));
  ASSERT_EQ(text, Read(Path("whole.ptf")));
  const size_t linksStart = text.find("<edge>");
  const size_t closed = text.rfind("</") + 2;  // a closing tag's name plays no part
  int lastPoints = 0, lastLinks = 0;
  for (size_t length = 0; length <= text.size(); length++) {
    SCOPED_TRACE(length);
    WalkGraph graph;
    WalkGraphReadReport report;
    const bool read = ReadWalkGraphFile(graph, Write("cut.ptf", text.substr(0, length)).c_str(), 1.0f, &report);
    EXPECT_EQ(0, report.linesNotRead);
    if (length <= text.find("</graph>")) {
      EXPECT_FALSE(read);
      // Once a node below the first has begun, it is a document cut short.
      EXPECT_EQ(length >= text.find("<graph>") + 2, report.endedEarly);
      continue;
    }
    EXPECT_TRUE(read);
    EXPECT_EQ(length < closed, report.endedEarly);
    EXPECT_EQ(4, graph.GetCount());
    // Never less than a shorter cut gave, and every point read before the links.
    EXPECT_GE(report.points, lastPoints);
    EXPECT_GE(report.links, lastLinks);
    if (length > linksStart) EXPECT_EQ(4, report.points);
    lastPoints = report.points;
    lastLinks = report.links;
  }
  EXPECT_EQ(4, lastLinks);
  // Cut in the links: the links of the points whose lines were read, both ways.
  WalkGraph graph;
  WalkGraphReadReport report;
  ReadWalkGraphFile(graph, Write("cut.ptf", text.substr(0, text.find("<e> 1 2") + 4)).c_str(), 1.0f, &report);
  EXPECT_EQ("0:1,3 1:0 2: 3:0 ", Shape(graph));
  EXPECT_EQ(2, report.links);
  EXPECT_FALSE(report.Whole());
}

// A walk graph whose three nodes stand side by side at the top, with no node around them, is
// read as one with a nameless root; what is left unread of it (text in no node, a point outside
// the node of the points) is counted and said.
TEST_F(PathGraphFiles, NodesSideBySideAtTheTopAreReadAndWhatIsLeftIsSaid) {
  const std::string points = "<v> 0 10 10 0 0 </v>\n<v> 1 20 20 0 0 </v>\n<v> 2 30 30 0 1 </v>\n";
  const std::string links = "<edge>\n<e> 0 1 </e>\n<e> 1 2 </e>\n</edge>\n";
  struct Case {
    const char* what;
    std::string text;
    std::string shape;
    int notRead;
    bool textOutside;
    const char* said;
  } cases[] = {
      {"side by side", "<graph> 3 </graph>\r\n<vertex>\n" + points + "</vertex>\n" + links, "0:1 1:0,2 2:1 ", 0, false,
       "read 3 points and 2 links"},
      {"the edges first", links + "<vertex>" + points + "</vertex><graph> 3 </graph>", "0:1 1:0,2 2:1 ", 0, false,
       "read 3 points and 2 links"},
      {"text after the last node", "<graph> 3 </graph><vertex>" + points + "</vertex>" + links + "v 3 40 40 0 1\n", "0:1 1:0,2 2:1 ",
       0, true, "read 3 points and 2 links, text outside its nodes"},
      {"a point outside its node", "<graph> 3 </graph><vertex><v> 0 10 10 0 0 </v><v> 1 20 20 0 0 </v></vertex>" + links +
           "<v> 2 30 30 0 1 </v>",
       "0:1 1:0 ", 2, false, "read 2 points and 1 link, 2 lines not read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WalkGraph graph;
    WalkGraphReadReport report;
    EXPECT_TRUE(ReadWalkGraphFile(graph, Write("side.ptf", c.text).c_str(), 1.0f, &report));
    EXPECT_EQ(3, graph.GetCount());
    EXPECT_EQ(c.shape, Shape(graph));
    EXPECT_EQ(c.notRead, report.linesNotRead);
    EXPECT_EQ(c.textOutside, report.textOutside);
    EXPECT_FALSE(report.endedEarly);
    EXPECT_EQ(c.said, report.WhatWasRead());
    EXPECT_EQ(c.notRead == 0 && !c.textOutside, report.Whole());
  }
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
