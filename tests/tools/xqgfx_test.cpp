// Points and lines of points: where a line's points fall, grey gradients along a line, and
// lines to points far off the screen.
#include "tools/xqgfx.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <utility>
#include <vector>

#include "engine/SceneManager.h"
#include "support/DrawingKit.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

class GfxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ruvtest::StartVideo(800, 600);
    scene = std::make_unique<SceneManager>();
    SceneManager::Current = scene.get();
  }
  void TearDown() override {
    scene.reset();
    SceneManager::Current = nullptr;
  }

  static Points PointsOf(xqgfxline& line) {
    Points points;
    for (line.Rewind(); line.HasNext();) {
      Obraz* point = line.Next();
      points.emplace_back(point->GetPosX(), point->GetPosY());
    }
    return points;
  }
  static std::vector<int> GreysOf(xqgfxline& line) {
    std::vector<int> greys;
    for (line.Rewind(); line.HasNext();) greys.push_back(static_cast<xqgfxpoint*>(line.Next())->GetGrey());
    return greys;
  }

  std::unique_ptr<SceneManager> scene;
};

TEST_F(GfxTest, PointIsASquareFilledWithItsColourOrGrey) {
  xqgfxpoint point(10, 20, 3);
  EXPECT_EQ(point.GetPosX(), 10);
  EXPECT_EQ(point.GetPosY(), 20);
  EXPECT_EQ(point.GetWidth(), 3);
  EXPECT_EQ(point.GetHeight(), 3);
  SDL_Surface* s = point.GetImage()->img;
  EXPECT_EQ(ruvtest::PixelOf(s, 0, 0).a, 0);  // transparent until coloured

  point.SetColor(200, 10, 30);
  EXPECT_EQ(ruvtest::PixelOf(s, 2, 2), (ruvtest::RGBA{200, 10, 30, 255}));

  struct {
    int level, stored;
  } greys[] = {{300, 255}, {-5, 0}, {77, 77}};
  for (const auto& c : greys) {
    point.SetGrey(c.level);
    EXPECT_EQ(point.GetGrey(), c.stored);
    EXPECT_EQ(ruvtest::PixelOf(s, 1, 1), (ruvtest::RGBA{c.stored, c.stored, c.stored, 255}));
  }
}

TEST_F(GfxTest, DrawLineStepsTheLongerSideAndTruncatesTheOther) {
  struct {
    int x0, y0, x1, y1;
    Points points;
  } cases[] = {
      {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},        // half steps truncated
      {0, 0, 0, 0, {{0, 0}}},                                // one point
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},                // diagonal steps y
      {4, 2, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}}},        // backwards
      {0, 0, -2, 5, {{0, 0}, {0, 1}, {0, 2}, {-1, 3}, {-1, 4}}},  // toward zero, not down
      {5, 5, 5, 8, {{5, 5}, {5, 6}, {5, 7}}},                // vertical, end excluded
  };
  for (const auto& c : cases) {
    xqgfxline line(2);
    line.AddPoint(100, 100);  // replaced
    line.DrawLine(c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(PointsOf(line), c.points) << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1;
    for (line.Rewind(); line.HasNext();) EXPECT_EQ(line.Next()->GetWidth(), 2);
  }
}

TEST_F(GfxTest, GreyGradientRunsFromStartTowardEnd) {
  xqgfxline line(1);
  line.SetGreyGradient(0, 100);  // no points: only stored
  EXPECT_EQ(line.GetGradientEnd(), 100);

  line.DrawLine(0, 0, 4, 0);
  line.SetGreyGradient(0, 100);
  EXPECT_EQ(GreysOf(line), (std::vector<int>{0, 25, 50, 75}));
  line.SetGreyGradient(200, 0);
  EXPECT_EQ(GreysOf(line), (std::vector<int>{200, 150, 100, 50}));
  line.SetGreyGradient(-100, 500);  // limited per point
  EXPECT_EQ(GreysOf(line), (std::vector<int>{0, 50, 200, 255}));

  line.SetColor(1, 2, 3);
  for (line.Rewind(); line.HasNext();)
    EXPECT_EQ(ruvtest::PixelOf(line.Next()->GetImage()->img, 0, 0), (ruvtest::RGBA{1, 2, 3, 255}));
}

// A line to a far point (a vertex of a walk-graph file may lie anywhere) makes only the points
// near the application area, with the places and greys they have on the whole line.
TEST_F(GfxTest, LinesToFarPointsMakeOnlyThePointsNearTheScreen) {
  xqgfxline line(1);
  line.DrawLine(0, 0, 2000000000, 0);
  EXPECT_EQ(line.GetLineLength(), 2000000000);
  EXPECT_EQ(line.Count(), 1601);  // x from 0 to 2 x 800
  EXPECT_EQ(PointsOf(line).back(), std::make_pair(1600, 0));

  line.DrawLine(-1000000, 300, 1000, 300);
  EXPECT_EQ(line.Count(), 800 + 1000);  // x from -800 to 999
  EXPECT_EQ(PointsOf(line).front(), std::make_pair(-800, 300));
  line.SetGreyGradient(0, 255);
  std::vector<int> greys = GreysOf(line);
  EXPECT_EQ(greys.front(), static_cast<int>(999200 * (255.0f / 1001000.0f)));
  EXPECT_EQ(greys.back(), 254);

  line.DrawLine(INT_MIN, INT_MIN, INT_MAX, INT_MAX);  // no overflow: the part from y -600 on
  EXPECT_GT(line.Count(), 0);
  EXPECT_LE(line.Count(), 1801);
  EXPECT_EQ(PointsOf(line).front().second, -600);
  line.DrawLine(5000, 5000, 9000, 9000);  // entirely off the screen
  EXPECT_EQ(line.Count(), 0);
}

TEST_F(GfxTest, WalkGraphVariantsKnowTheirVertices) {
  pathfpoint point(7, 1, 2, 6);
  EXPECT_EQ(point.GetVertexIndex(), 7);
  EXPECT_EQ(point.GetLabel(), nullptr);
  EXPECT_EQ(point.GetWidth(), 6);
  pathfline line(3, 9, 2);
  EXPECT_EQ(line.GetFrom(), 3);
  EXPECT_EQ(line.GetTo(), 9);
  EXPECT_EQ(line.GetPointSize(), 2);
}

}  // namespace
