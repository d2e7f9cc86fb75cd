// The path finder as a scene object: graphs built from hand-made pictures (and written byte for
// byte), the checks of the build arguments, walk-graph files, copies, regions, the offset and
// the dots it draws.
#include "scene/xqPathFinder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/GraphAPI.h"
#include "engine/Image.h"
#include "engine/xqCanvas.h"
#include "foundation/TempFolderTest.h"
#include "support/DrawingKit.h"

using ruvtest::RGBA;

namespace {

// Fixture whose 320 x 240 screen is what the build checks measure steps and speed against, and the
// area a description build covers; each picture is written into the temporary folder.
class PathFinderTest : public TempFolderTest {
 protected:
  void SetUp() override {
    ruvtest::StartVideo(320, 240);
    TempFolderTest::SetUp();
  }
  // A w x h ".ruv" picture, opaque except where hole(x, y) says.
  template <class Hole>
  std::string Picture(const std::string& name, int w, int h, Hole hole) {
    Image image;
    ruvtest::MakePicture(&image, 0, 0, w, h, RGBA{200, 100, 50, 255});
    // The picture starts fully opaque, and each pixel where hole returns true is made fully
    // transparent, which the build treats as not walkable.
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++)
        if (hole(x, y)) ruvtest::SetPixelOf(image.img, x, y, RGBA{0, 0, 0, 0});
    std::string path = Path(name);
    // SaveRuv is checked to return 1 for the one picture written before the path is handed to a
    // build.
    EXPECT_EQ(1, GraphAPI::SaveRuv(&image, path.c_str(), 1));
    GraphAPI::FreeImage(&image);
    return path;
  }
  std::string Solid(const std::string& name, int w, int h) {
    return Picture(name, w, h, [](int, int) { return false; });
  }
};

// "slot(x,y)>targets" of every point, the targets in edge order or sorted.
std::string Shape(xqPathFinder& finder, bool sorted = false) {
  std::string out;
  WalkGraph& graph = finder.GetGraph();
  for (int i = 0; i < graph.GetCount(); i++) {
    const xqpathVertex* v = finder.GetPathVertex(i);
    if (v == nullptr) continue;
    out += std::to_string(i) + "(" + std::to_string(v->GetX()) + "," + std::to_string(v->GetY()) + ")>";
    std::vector<int> targets;
    for (int e = 0; e < v->GetEdgeCount(); e++) targets.push_back(v->GetEdge(e).to);
    if (sorted) std::sort(targets.begin(), targets.end());
    for (size_t e = 0; e < targets.size(); e++) out += (e ? "," : "") + std::to_string(targets[e]);
    out += " ";
  }
  return out;
}

TEST_F(PathFinderTest, PictureBuildPlacesPointsColumnByColumnAndJoinsEightNeighbours) {
  xqPathFinder finder(nullptr, "p");
  // With 101 x 51 and steps 50, the columns lie at x 0, 50 and 100 and the rows at y 0 and 50.
  // Points are numbered column by column, slot = column * 2 + row, so (50, 50) is 3. Each point
  // lists its neighbours by y, then by x: slot 2 gives 0 and 4 on its own row, then 1, 3 and 5
  // below.
  finder.Build(nullptr, Solid("floor.ruv", 101, 51).c_str(), 50, 50, 2.5f, 7);
  EXPECT_EQ(3, finder.GetColumns());
  EXPECT_EQ(2, finder.GetRows());
  EXPECT_EQ(2.5f, finder.GetSpeed());
  EXPECT_EQ(7, finder.GetTag());
  EXPECT_EQ(
      "0(0,0)>2,1,3 1(0,50)>0,2,3 2(50,0)>0,4,1,3,5 3(50,50)>0,2,4,1,5 4(100,0)>2,3,5 5(100,50)>2,4,3 ",
      Shape(finder));
  const xqpathVertex* corner = finder.GetPathVertex(0);
  // Edge 0 of the corner goes to 2 along x and edge 1 to 1 along y, both 50; edge 2 goes to 3 on
  // the diagonal, sqrt(50 * 50 + 50 * 50) = sqrt(5000), about 70.71.
  EXPECT_EQ(50.0f, corner->GetEdge(0).weight);
  EXPECT_EQ(50.0f, corner->GetEdge(1).weight);
  EXPECT_FLOAT_EQ(static_cast<float>(std::sqrt(5000.0)), corner->GetEdge(2).weight);

  std::string out = Path("floor.ptf");
  finder.SavePtf(out.c_str());
  // The file gives the point count, then one "v" line per point as slot, x, y, 0.000000 and 0,
  // then one "e" line per directed edge in each point's edge order, 22 in all.
  std::string expected = "<>\n\t<graph> 6\n\t</graph>\n\t<vertex> \n";
  const char* points[] = {"0 0 0", "1 0 50", "2 50 0", "3 50 50", "4 100 0", "5 100 50"};
  for (const char* p : points) expected += std::string("\t\t<v> ") + p + " 0.000000 0\n\t\t</v>\n";
  expected += "\t</vertex>\n\t<edge> \n";
  const char* edges[] = {"0 2", "0 1", "0 3", "1 0", "1 2", "1 3", "2 0", "2 4", "2 1", "2 3", "2 5", "3 0", "3 2",
                         "3 4", "3 1", "3 5", "4 2", "4 3", "4 5", "5 2", "5 4", "5 3"};
  for (const char* e : edges) expected += std::string("\t\t<e> ") + e + "\n\t\t</e>\n";
  expected += "\t</edge>\n</>\n";
  EXPECT_EQ(expected, Read(out));

  // Read back through a build: the steps only need to pass the checks, the speed is taken.
  // Each "e" line joins both ways at once, so the edge order follows the lines.
  xqPathFinder again(nullptr, "q");
  again.Build(nullptr, out.c_str(), 1, 1, 4.0f, 0);
  EXPECT_EQ(Shape(finder, true), Shape(again, true));
  // Slot 2 reads 0,1,4,3,5: "0 2" gives it 0, "1 2" gives it 1, its own lines add 4, 3 and 5, and
  // "2 0" and "2 1" add nothing a second time.
  EXPECT_EQ("0(0,0)>2,1,3 1(0,50)>0,2,3 2(50,0)>0,1,4,3,5 3(50,50)>0,1,2,4,5 4(100,0)>2,3,5 5(100,50)>2,3,4 ",
            Shape(again));
  EXPECT_EQ(4.0f, again.GetSpeed());
  // A graph file has no grid, so the column count stays 0.
  EXPECT_EQ(0, again.GetColumns());
}

TEST_F(PathFinderTest, TransparentPixelsAreNotWalkable) {
  // 7 x 7 with steps 3: a 3 x 3 grid whose middle point (3, 3) lies in a hole.
  std::string path = Picture("ring.ruv", 7, 7, [](int x, int y) { return x >= 2 && x <= 4 && y >= 2 && y <= 4; });
  xqPathFinder finder(nullptr, "p");
  finder.Build(nullptr, path.c_str(), 3, 3, 1.0f, 0);
  EXPECT_EQ("0(0,0)>3,1 1(0,3)>0,3,2,4 2(0,6)>1,4 3(3,0)>0,5,1,6 4(3,6)>1,6,2,7 5(6,0)>3,6 6(6,3)>3,5,4,7 "
            "7(6,6)>6,4 ",
            Shape(finder));
}

TEST_F(PathFinderTest, DescriptionBuildTakesTheRegionOfTheFirstActionCoveringAPoint) {
  // Two 40 x 20 frames, action "a" at (0, 0) and action "b" at (20, 0): the points at x 20
  // and 30 lie in both and belong to "a" (region 0); those at x 40 and 50 to "b" (region 1).
  Image frames[2];
  for (Image& frame : frames) ruvtest::MakePicture(&frame, 0, 0, 40, 20, RGBA{9, 9, 9, 255});
  Image* bank[2] = {&frames[0], &frames[1]};
  GraphAPI::SaveRuvImages(bank, Path("regions.ruv").c_str(), 2);
  for (Image& frame : frames) GraphAPI::FreeImage(&frame);
  std::ofstream(Path("regions.zrv")) << "<delay> 1\n<files> 0 regions.ruv\n<action> a\n\t<f> 0 f0 0 0\n"
                                        "<action> b\n\t<f> 1 f1 20 0\n</action>\n";
  xqPathFinder finder(nullptr, "p");
  finder.Build(nullptr, Path("regions.zrv").c_str(), 10, 10, 1.0f, 0);
  // 33 and 25 are 320 / 10 + 1 and 240 / 10 + 1, since x and y run up to the screen edge
  // inclusive.
  EXPECT_EQ(33, finder.GetColumns());  // the area holds the whole screen
  EXPECT_EQ(25, finder.GetRows());
  // The frames cover x 0 to 59 and y 0 to 19, so only x 0 to 50 at y 0 and 10 are walkable: 6 * 2
  // = 12 points.
  ASSERT_EQ(12, finder.GetGraph().GetCount());
  std::string regions;
  for (int i = 0; i < 12; i++) {
    const xqpathVertex* v = finder.GetPathVertex(i);
    regions += std::to_string(v->GetX()) + "," + std::to_string(v->GetY()) + ":" + std::to_string(v->GetRegion()) + " ";
  }
  EXPECT_EQ("0,0:0 0,10:0 10,0:0 10,10:0 20,0:0 20,10:0 30,0:0 30,10:0 40,0:1 40,10:1 50,0:1 50,10:1 ", regions);
  std::vector<int> joined;  // across the two regions too
  for (int e = 0; e < finder.GetPathVertex(6)->GetEdgeCount(); e++) joined.push_back(finder.GetPathVertex(6)->GetEdge(e).to);
  // Point 6 is (30, 0) in region 0, yet 8 and 9 at x 40 belong to region 1.
  EXPECT_EQ((std::vector<int>{4, 8, 5, 7, 9}), joined);
}

TEST_F(PathFinderTest, BuildArgumentsOutsideTheScreenGiveAnEmptyGraph) {
  std::string floor = Solid("big.ruv", 320, 240);
  // Steps must run from 1 to the screen size, and the speed must be above 0 and below the screen
  // height of 240. Any rejected argument leaves no points, and 10 x 10 on the full screen gives x
  // 0 to 310 and y 0 to 230.
  struct Case {
    int stepX, stepY;
    float speed;
    int vertices;
  } cases[] = {
      {320, 240, 1.0f, 1},   // steps equal to the screen are accepted: only (0, 0) is inside
      {0, 10, 1.0f, 0},      {321, 10, 1.0f, 0}, {10, 0, 1.0f, 0},
      {10, 241, 1.0f, 0},    {-5, 10, 1.0f, 0},  {10, 10, 0.0f, 0},
      {10, 10, 240.0f, 0},   // a speed equal to the screen height
      {10, 10, 239.5f, 32 * 24},  // x = 320 and y = 240 lie outside the picture
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stepX << " x " << c.stepY << " at " << c.speed);
    xqPathFinder finder(nullptr, "p");
    finder.Build(nullptr, floor.c_str(), c.stepX, c.stepY, c.speed, 0);
    EXPECT_EQ(c.vertices, finder.GetGraph().GetCount());
  }
  xqPathFinder finder(nullptr, "p");
  // Each missing or unreadable name leaves the graph empty, whatever its extension.
  for (const char* missing : {"", "ab", "nothing.png", "nothing.ptf", "nothing.ruv"}) {
    finder.Build(nullptr, Path(missing).c_str(), 10, 10, 1.0f, 0);
    EXPECT_EQ(0, finder.GetGraph().GetCount());
  }
  EXPECT_EQ(320, finder.GetStepX());  // Clear: the screen size
  EXPECT_EQ(240, finder.GetStepY());
}

TEST_F(PathFinderTest, CopiesKeepSlotsAndCheckTheSpeed) {
  xqPathFinder source(nullptr, "s");
  source.Build(nullptr, Solid("floor.ruv", 101, 51).c_str(), 50, 50, 2.0f, 3);
  // Removing slot 2 leaves a gap, and Disable(0) turns off region 0, which holds every point, so
  // slot 3 is disabled too.
  source.RemoveVertex(2);
  source.Disable(0);
  xqPathFinder copy(nullptr, "c");
  // The copy keeps the source's slots, edges with their weights, enabled flags, tag and columns,
  // but takes the speed it is given.
  copy.Copy(nullptr, &source, 1.5f);
  EXPECT_EQ(Shape(source), Shape(copy));
  EXPECT_EQ(nullptr, copy.GetPathVertex(2));
  EXPECT_EQ(0, copy.GetPathVertex(3)->IsEnabled());
  EXPECT_EQ(1.5f, copy.GetSpeed());
  EXPECT_EQ(3, copy.GetTag());
  EXPECT_EQ(3, copy.GetColumns());
  EXPECT_EQ(50.0f, copy.GetPathVertex(0)->GetEdge(0).weight);

  // A speed of 0, below 0 or equal to the screen height empties the copy, just as it empties a
  // build.
  for (float bad : {0.0f, -1.0f, 240.0f}) {
    copy.Copy(nullptr, &source, bad);
    EXPECT_EQ(0, copy.GetGraph().GetCount());
  }
  xqPathFinder empty(nullptr, "e");
  // An empty or a null source also leaves the copy empty.
  copy.Copy(nullptr, &empty, 1.0f);
  EXPECT_EQ(0, copy.GetGraph().GetCount());
  copy.Copy(nullptr, nullptr, 1.0f);
  EXPECT_EQ(0, copy.GetGraph().GetCount());
}

TEST_F(PathFinderTest, RegionsOffsetAndQueries) {
  xqPathFinder finder(nullptr, "p");
  finder.Build(nullptr, Solid("floor.ruv", 101, 51).c_str(), 50, 50, 1.0f, 0);
  finder.GetPathVertex(4)->SetRegion(3);
  finder.GetPathVertex(5)->SetRegion(3);
  // GetByName returns the first slot whose region is the one given: 4 for region 3, and -1 when no
  // slot has it.
  EXPECT_EQ(4, finder.GetByName(3));
  EXPECT_EQ(-1, finder.GetByName(9));
  finder.Disable(3);
  // While region 3 is disabled, GetRegionOf gives -1 for its points; slot -1 gives -1 as well.
  EXPECT_EQ(-1, finder.GetRegionOf(4));
  EXPECT_EQ(0, finder.GetRegionOf(0));
  EXPECT_EQ(-1, finder.GetRegionOf(-1));
  EXPECT_EQ(4, finder.GetByName(3));  // disabled points still count here
  finder.Enable(3);
  EXPECT_EQ(3, finder.GetRegionOf(5));

  finder.Move(5, 0);
  finder.Move(5, 1);
  // Move adds to the offset: (5, 0) then (5, 1) give x 10 and y 1. Point 4 at x 100 then reads
  // 110, point 5 at y 50 reads 51, and a slot past the end reads 0.
  EXPECT_EQ(10, finder.GetOffsetX());
  EXPECT_EQ(110, finder.GetXVer(4));
  EXPECT_EQ(51, finder.GetYVer(5));
  EXPECT_EQ(0, finder.GetXVer(9));
  // SetPos replaces the offset rather than adding to it, so point 2 at x 50 reads 47.
  finder.SetPos(-3, 4);
  EXPECT_EQ(47, finder.GetXVer(2));
  EXPECT_EQ(0, finder.IsIn(47, 4, 0, 0));

  // The nearest search ignores the offset. Point 3 at (50, 50) is 10 and 10 away from (60, 40),
  // giving sqrt(200), though the (-3, 4) offset draws it at (47, 54).
  EXPECT_EQ(3, finder.NearestVertex(60, 40));
  EXPECT_FLOAT_EQ(std::sqrt(200.0f), finder.DistanceToNearest(60, 40));
  finder.RemoveVertex(3);
  // Removing 3 drops the edge 0 had to it, and connecting 0 and 5 from both ends leaves a single
  // edge.
  finder.Connect(0, 5);
  finder.Connect(5, 0);
  EXPECT_EQ(1, finder.GetGraph().IsAdjacent(0, 5));
  EXPECT_EQ(3, finder.GetPathVertex(0)->GetEdgeCount());  // 2, 1 and the new 5
  finder.GetGraph().Clear();
  // On an empty graph both searches return -1.
  EXPECT_EQ(-1, finder.NearestVertex(0, 0));
  EXPECT_EQ(-1.0f, finder.DistanceToNearest(0, 0));
}

TEST_F(PathFinderTest, DrawsADotAtEveryEnabledPointWhenShown) {
  xqPathFinder finder(nullptr, "p");
  finder.Build(nullptr, Solid("floor.ruv", 101, 51).c_str(), 50, 50, 1.0f, 0);
  // With the offset (10, 20), the points (0, 0), (50, 50) and (100, 50) draw at (10, 20), (60, 70)
  // and (110, 70).
  finder.SetPos(10, 20);
  finder.Disable(0);
  finder.GetPathVertex(1)->SetEnabled(1);
  finder.GetDot()->Fill(0, 255, 0, 255);
  GraphAPI::FillScreenRGB(0, 0, 0);
  finder.Draw();  // hidden: nothing
  SDL_Surface* screen = GraphAPI::ScreenSurface;
  // (61, 71) lies inside the dot of point 3 at (60, 70), had it been drawn.
  EXPECT_EQ(0, ruvtest::PixelOf(screen, 61, 71).g);
  finder.Show();
  finder.Draw();
  EXPECT_EQ(0, ruvtest::PixelOf(screen, 10, 20).g);  // disabled
  finder.Enable(0);
  finder.Draw();
  for (auto p : {std::pair<int, int>{10, 20}, {11, 21}, {60, 70}, {110, 70}})
    EXPECT_EQ(255, ruvtest::PixelOf(screen, p.first, p.second).g) << p.first << "," << p.second;
  // The dot covers (11, 21) but not (12, 20), so it spans two pixels from each point.
  EXPECT_EQ(0, ruvtest::PixelOf(screen, 12, 20).g);
}

}  // namespace
