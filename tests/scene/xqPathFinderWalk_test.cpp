// Walking along a path: directions and turns, frame-by-frame moves with sub-pixel carry, the
// start and end of a walk, excluded points, zero-length segments, depth scaling, the path
// measure, and the link between the finder and the animation it moves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/xqCanvas.h"
#include "scene/Animacja.h"
#include "scene/xqFilter.h"
#include "scene/xqPathFinder.h"
#include "support/DrawingKit.h"

namespace {

const char* const kRing[8] = {"uu", "ru", "rr", "rd", "dd", "ld", "ll", "lu"};

TEST(PathDirections, VectorsTurnsAndRing) {
  struct Vec {
    int dx, dy, type;
    const char* direction;
  } vectors[] = {
      {10, 3, 0, "rr"},   {10, 4, 0, "rd"},  {10, 12, 0, "dd"}, {-10, -4, 0, "lu"}, {0, 0, 0, "uu"},
      {0, 5, 0, "dd"},    {0, 5, 1, "ll"},   {3, -40, 1, "rr"}, {-10, 3, 0, "ll"},  {-10, 12, 0, "dd"},
      {10, -12, 0, "uu"}, {-10, 4, 0, "ld"}, {10, -4, 0, "ru"},
  };
  for (const Vec& v : vectors)
    EXPECT_STREQ(v.direction, xqPathFinder::VecDir(v.dx, v.dy, v.type)) << v.dx << "," << v.dy << " type " << v.type;

  struct Turn {
    const char *from, *to, *step;
  } turns[] = {{"uu", "rr", "ru"}, {"uu", "ld", "lu"}, {"ld", "rr", "dd"}, {"rr", "rr", "rd"}, {"lu", "ru", "uu"}};
  for (const Turn& t : turns) EXPECT_STREQ(t.step, xqPathFinder::TurnStep(t.from, t.to)) << t.from << " to " << t.to;
  for (int i = 0; i < 20; i++) {
    std::string opposite = xqPathFinder::TurnStep("uu", "dd");
    EXPECT_TRUE(opposite == "ru" || opposite == "lu") << opposite;
  }
  for (int i = 0; i < 8; i++) EXPECT_EQ(i, xqPathFinder::DirIndex(kRing[i]));
  EXPECT_EQ(3, xqPathFinder::DirIndex("rdx"));
  EXPECT_EQ(7, xqPathFinder::DirIndex("x"));

  xqpathVertex from, to;
  to.Set(10, 1, 0.5f);
  EXPECT_STREQ("dd", xqPathFinder::DirBetween(from, to, 0, 100.0f));  // depth 50 outweighs 1
  EXPECT_STREQ("rr", xqPathFinder::DirBetween(from, to, 0, 0.0f));
  to.Set(10, 1, -0.5f);
  EXPECT_STREQ("uu", xqPathFinder::DirBetween(from, to, 0, 100.0f));
}

// A walker: the sixteen actions "go.." and "stand.." of two frames each, delay 1, at (x, y),
// showing `action`.
class WalkTest : public ::testing::Test {
 protected:
  void SetUp() override { ruvtest::StartVideo(320, 240); }

  std::unique_ptr<Animacja> Walker(int x, int y, const char* action) {
    auto walker = std::make_unique<Animacja>();
    xqCanvas picture(0, 0, 4, 4);
    picture.Fill(200, 0, 0, 255);
    for (const char* base : {"go", "stand"})
      for (const char* direction : kRing) {
        walker->AddAction((std::string(base) + direction).c_str());
        for (int f = 0; f < 2; f++) walker->AddFrameToAction(&picture, walker->GetNofActions() - 1);
      }
    walker->SetDelay(1);
    walker->SetPos(x, y);
    walker->PlayByName(action);
    return walker;
  }
  // Points at these (x, y) in slots 0, 1, ..., joined one after the other.
  void Chain(xqPathFinder& finder, const std::vector<std::pair<int, int>>& points, float speed) {
    WalkGraph& graph = finder.GetGraph();
    graph.MakeEmptySlots(static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); i++) {
      xqpathVertex* v = new xqpathVertex();
      v->Set(points[i].first, points[i].second, 0.0f);
      graph.PutVertex(static_cast<int>(i), v);
      if (i > 0) finder.Connect(static_cast<int>(i) - 1, static_cast<int>(i));
    }
    finder.SetAnStep(speed);
  }
  // Ticks the walker n frames; the positions after each.
  static std::vector<std::pair<int, int>> Ticks(Animacja& walker, int n) {
    std::vector<std::pair<int, int>> at;
    for (int i = 0; i < n; i++) {
      walker.Tick();
      at.push_back({walker.GetPosX(), walker.GetPosY()});
    }
    return at;
  }
};

TEST_F(WalkTest, WalksPointToPointAtItsSpeedAndStandsAtTheEnd) {
  xqPathFinder finder(nullptr, "p");
  Chain(finder, {{0, 0}, {10, 0}, {20, 0}}, 2.0f);
  auto walker = Walker(0, 0, "standrr");
  finder.LinkAnima(walker.get());
  ASSERT_EQ(0, finder.GoTo(22, 1));
  EXPECT_STREQ("gorr", walker->GetActionName());
  EXPECT_EQ(1, finder.IsWalking());
  EXPECT_EQ(&finder, static_cast<xqPathFinder*>(walker->GetPathFinder()));
  EXPECT_EQ(2, finder.GetIdGo());
  EXPECT_EQ(2, finder.GetPathVertex(2)->GetStep());

  std::vector<std::pair<int, int>> expected;
  for (int x = 2; x <= 20; x += 2) expected.push_back({x, 0});
  EXPECT_EQ(expected, Ticks(*walker, 10));
  EXPECT_EQ(2, finder.GetIdAn2());
  EXPECT_EQ(1, finder.IsWalking());
  walker->Tick();  // arrival at the end
  EXPECT_EQ(0, finder.IsWalking());
  EXPECT_EQ(nullptr, walker->GetPathFinder());
  EXPECT_EQ(0, walker->IsPlaying());
  EXPECT_STREQ("standrr", finder.GetStandAction());
  finder.Stand();
  EXPECT_STREQ("standrr", walker->GetActionName());
  EXPECT_EQ(0, finder.GoTo(0, 0));  // a new walk back
  EXPECT_EQ(1, finder.IsWalking());
}

TEST_F(WalkTest, TurnsOneEighthPerFrameBeforeMoving) {
  xqPathFinder finder(nullptr, "p");
  Chain(finder, {{0, 0}, {0, 10}}, 2.0f);
  auto walker = Walker(0, 0, "standuu");
  finder.LinkAnima(walker.get());
  ASSERT_EQ(0, finder.GoTo(0, 10));
  // The first eighth at once, inside goto.
  std::string first = walker->GetActionName();
  ASSERT_TRUE(first == "standru" || first == "standlu") << first;
  std::vector<std::string> shown;
  for (int i = 0; i < 3; i++) {
    walker->Tick();
    shown.push_back(walker->GetActionName());
    EXPECT_EQ(0, walker->GetPosY());
  }
  if (first == "standru")
    EXPECT_EQ((std::vector<std::string>{"standrr", "standrd", "standdd"}), shown);
  else
    EXPECT_EQ((std::vector<std::string>{"standll", "standld", "standdd"}), shown);
  walker->Tick();  // facing: walks
  EXPECT_STREQ("godd", walker->GetActionName());
  EXPECT_EQ(2, walker->GetPosY());
}

TEST_F(WalkTest, SlowSpeedsCarryTheFractions) {
  xqPathFinder finder(nullptr, "p");
  Chain(finder, {{0, 0}, {100, 0}}, 0.4f);
  auto walker = Walker(0, 0, "gorr");
  finder.LinkAnima(walker.get());
  ASSERT_EQ(0, finder.GoTo(100, 0));
  int last = 0, still = 0;
  for (auto at : Ticks(*walker, 30)) {
    EXPECT_LE(at.first - last, 1);
    still = at.first == last ? still + 1 : 0;
    EXPECT_LE(still, 2);
    last = at.first;
  }
  EXPECT_GE(last, 11);
  EXPECT_LE(last, 12);
}

TEST_F(WalkTest, AnExcludedNextPointCostsOneFrame) {
  xqPathFinder finder(nullptr, "p");
  Chain(finder, {{0, 0}, {10, 0}, {20, 0}}, 5.0f);
  auto walker = Walker(0, 0, "gorr");
  finder.LinkAnima(walker.get());
  ASSERT_EQ(0, finder.GoTo(20, 0));
  finder.ExcludeV(1);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 0}, {5, 0}, {10, 0}}), Ticks(*walker, 3));
  EXPECT_EQ(0, finder.GetPathVertex(1)->IsExcluded());
  // "goto" clears every mark; a marked point is not taken as end.
  finder.ExcludeV(2);
  ASSERT_EQ(0, finder.GoTo(20, 0));
  EXPECT_EQ(1, finder.GetIdGo());
  EXPECT_EQ(0, finder.GetPathVertex(2)->IsExcluded());
}

TEST_F(WalkTest, StartEqualToEnd) {
  xqPathFinder finder(nullptr, "p");
  Chain(finder, {{0, 0}, {100, 0}}, 2.0f);
  for (const char* action : {"gorr", "standrr"}) {
    SCOPED_TRACE(action);
    auto walker = Walker(0, 0, action);
    finder.LinkAnima(walker.get());
    ASSERT_EQ(0, finder.GoTo(3, 3));
    EXPECT_EQ(finder.GetIdAn(), finder.GetIdGo());
    walker->Tick();
    EXPECT_EQ(0, finder.IsWalking());
    EXPECT_EQ(0, walker->GetPosX());
  }

  // With letturn, a click away from the walker turns it toward the click first.
  auto walker = Walker(0, 0, "standrr");
  finder.LinkAnima(walker.get());
  finder.SetLetTurn(1);
  ASSERT_EQ(0, finder.GoTo(0, 40));
  std::vector<std::string> shown;
  for (int i = 0; i < 4 && finder.IsWalking(); i++) {
    walker->Tick();
    shown.push_back(walker->GetActionName());
  }
  // Facing the click, the walker takes its walking action and ends the walk in that frame.
  EXPECT_EQ((std::vector<std::string>{"standrd", "standdd", "godd"}), shown);
  EXPECT_STREQ("standdd", finder.GetStandAction());
}

TEST_F(WalkTest, ZeroLengthSegmentsAndChainsThatEnd) {
  xqPathFinder finder(nullptr, "p");
  Chain(finder, {{0, 0}, {0, 0}, {10, 0}}, 2.0f);
  auto walker = Walker(0, 0, "gorr");
  finder.LinkAnima(walker.get());
  ASSERT_EQ(0, finder.GoTo(10, 0));
  for (int i = 0; i < 40 && finder.IsWalking(); i++) walker->Tick();
  EXPECT_EQ(0, finder.IsWalking());
  EXPECT_EQ(10, walker->GetPosX());
  EXPECT_EQ(0, walker->GetPosY());

  // "iswayto" during a walk moves the end without a new search: the walk goes on along the
  // old route and ends where its chain of predecessors ends.
  Chain(finder, {{0, 0}, {10, 0}, {20, 0}, {30, 0}}, 5.0f);
  walker->SetPos(0, 0);
  ASSERT_EQ(0, finder.GoTo(30, 0));
  Ticks(*walker, 2);
  EXPECT_EQ(1, finder.IsWayTo(0, 0, 0));
  EXPECT_EQ(0, finder.GetIdGo());
  for (int i = 0; i < 40 && finder.IsWalking(); i++) walker->Tick();
  EXPECT_EQ(0, finder.IsWalking());
  EXPECT_EQ(30, walker->GetPosX());
  EXPECT_EQ(-1, finder.GetFromVer(3, 1, -5));  // the search's start has no predecessor
  EXPECT_EQ(3, finder.GetFromVer(0, 3, -5));
  EXPECT_EQ(2, finder.GetFromVer(0, 9, 2));
}

TEST_F(WalkTest, LengthSumsTheDistancesToTheEnd) {
  xqPathFinder finder(nullptr, "p");
  Chain(finder, {{0, 0}, {10, 0}, {15, 0}}, 1.0f);
  auto walker = Walker(0, 0, "standrr");
  EXPECT_EQ(-1.0f, finder.Length(15, 0));  // no linked animation
  finder.LinkAnima(walker.get());
  EXPECT_EQ(5.0f, finder.Length(15, 0));    // 5 + 0, while the route costs 15
  EXPECT_EQ(0.0f, finder.Length(0, 0));
  finder.GetPathVertex(1)->SetEnabled(0);
  EXPECT_EQ(-1.0f, finder.Length(15, 0));   // the route is cut
}

TEST_F(WalkTest, DepthScalesTheWalkerThroughItsZoomFilter) {
  xqPathFinder finder(nullptr, "p");
  Chain(finder, {{0, 0}, {100, 0}}, 2.0f);
  finder.GetPathVertex(0)->SetZ(-1.0f);
  finder.GetPathVertex(1)->SetZ(-1.0f);
  auto walker = Walker(0, 0, "gorr");
  finder.LinkAnima(walker.get());
  EXPECT_EQ(0, finder.ScaleAn());  // no filter yet
  finder.LinkFilter();
  ASSERT_NE(nullptr, finder.GetZoomFilter());
  EXPECT_EQ(walker.get(), finder.GetZoomFilter()->GetTarget());
  EXPECT_EQ(1, finder.ScaleAn());
  EXPECT_EQ(0.0, finder.GetZoomFilter()->GetZoomX());  // not clamped here
  ASSERT_EQ(0, finder.GoTo(100, 0));
  walker->Tick();
  EXPECT_FLOAT_EQ(0.01f, static_cast<float>(finder.GetZoomFilter()->GetZoomX()));  // clamped in the step
  finder.SetScalePower(0.0f);
  EXPECT_EQ(1, finder.ScaleAn());
  EXPECT_EQ(1.0, finder.GetZoomFilter()->GetZoomX());
  finder.UnlinkAnima();
  EXPECT_EQ(nullptr, finder.GetZoomFilter());
  EXPECT_EQ(0, finder.IsWalking());
  EXPECT_EQ(nullptr, walker->GetPathFinder());
}

TEST_F(WalkTest, FinderAndAnimationLetGoOfEachOther) {
  auto walker = Walker(0, 0, "gorr");
  {
    xqPathFinder finder(nullptr, "p");
    Chain(finder, {{0, 0}, {100, 0}}, 2.0f);
    finder.LinkAnima(walker.get());
    ASSERT_EQ(0, finder.GoTo(100, 0));
    finder.LinkFilter();
  }
  EXPECT_EQ(nullptr, walker->GetPathFinder());
  EXPECT_EQ(nullptr, walker->GetFilter());
  Ticks(*walker, 3);

  xqPathFinder finder(nullptr, "p");
  Chain(finder, {{0, 0}, {100, 0}}, 2.0f);
  finder.LinkAnima(walker.get());
  finder.LinkFilter();
  ASSERT_EQ(0, finder.GoTo(100, 0));
  walker.reset();
  EXPECT_EQ(0, finder.IsWalking());
  EXPECT_EQ(nullptr, finder.GetLinkedAnimation());
  EXPECT_EQ(-1, finder.GoTo(10, 0));
  finder.UnlinkFilter();

  // A rebuild drops the walker without telling it: its steps then do nothing, and the finder
  // still lets go of it when it dies.
  auto second = Walker(0, 0, "gorr");
  auto rebuilt = std::make_unique<xqPathFinder>(nullptr, "q");
  Chain(*rebuilt, {{0, 0}, {100, 0}}, 2.0f);
  rebuilt->LinkAnima(second.get());
  ASSERT_EQ(0, rebuilt->GoTo(100, 0));
  rebuilt->Clear();
  Ticks(*second, 3);
  EXPECT_EQ(0, second->GetPosX());
  rebuilt.reset();
  EXPECT_EQ(nullptr, second->GetPathFinder());
}

TEST_F(WalkTest, TurnInPlace) {
  xqPathFinder finder(nullptr, "p");
  finder.Turn("dd");  // nothing to turn
  EXPECT_EQ(0, finder.IsWalking());
  auto walker = Walker(0, 0, "standrr");
  finder.LinkAnima(walker.get());
  finder.Turn("dd");
  EXPECT_STREQ("dd", finder.GetPendingDirection());
  std::vector<std::string> shown;
  for (int i = 0; i < 5 && finder.IsWalking(); i++) {
    walker->Tick();
    shown.push_back(walker->GetActionName());
  }
  // Facing it, the walker takes its walking action; with no point to walk to, the turn ends.
  EXPECT_EQ((std::vector<std::string>{"standrd", "standdd", "godd"}), shown);
  EXPECT_EQ(0, finder.IsWalking());
  EXPECT_STREQ("standdd", finder.GetStandAction());

  // A longer direction text counts by its first two characters: facing "dd" already, the
  // turn ends at the next frame.
  finder.Turn("ddtoolong");
  EXPECT_STREQ("dd", finder.GetPendingDirection());
  walker->Tick();
  EXPECT_STREQ("godd", walker->GetActionName());
  EXPECT_EQ(0, finder.IsWalking());
  EXPECT_STREQ("standdd", finder.GetStandAction());
}

// A text that names none of the eight directions counts as "lu", as the turning does: the
// walker turns to it and the turn ends, where it used to step round it for ever.
TEST_F(WalkTest, TurnToATextThatIsNoDirectionEnds) {
  for (const char* text : {"xx", "", "r", "RR", "lx"}) {
    xqPathFinder finder(nullptr, "p");
    auto walker = Walker(0, 0, "standrr");
    finder.LinkAnima(walker.get());
    finder.Turn(text);
    std::vector<std::string> shown;
    for (int i = 0; i < 20 && finder.IsWalking(); i++) {
      walker->Tick();
      shown.push_back(walker->GetActionName());
    }
    EXPECT_EQ((std::vector<std::string>{"standru", "standuu", "standlu", "golu"}), shown) << text;
    EXPECT_EQ(0, finder.IsWalking()) << text;
    EXPECT_STREQ("standlu", finder.GetStandAction()) << text;
  }
}

}  // namespace
