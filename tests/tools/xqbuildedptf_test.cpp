// The editor's graph display: depth bytes, the markers and lines made from the graph, removal
// by a click near a vertex or on a line, and the region labels with their shadows.
#include "tools/xqbuildedptf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/SceneManager.h"
#include "engine/xqCanvas.h"
#include "support/DrawingKit.h"
#include "support/FontKit.h"
#include "tools/xqgfx.h"

namespace {

class GraphDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ruvtest::StartVideo(320, 240);
    scene = std::make_unique<SceneManager>();
    SceneManager::Current = scene.get();
    ruvtest::OpenDefaultFont();
    graph = std::make_unique<xqbuildedptf>();
  }
  void TearDown() override {
    graph.reset();
    DefaultFont.Close();
    scene.reset();
    SceneManager::Current = nullptr;
  }

  pathfline* Line(int i) { return static_cast<pathfline*>(graph->GetEdgeLines().At(i)); }
  // Every marker's place and colour and every line point's place and grey, in drawing order.
  std::string Display() {
    std::string text;
    for (int i = 0; i < graph->GetVertexPoints().Count(); i++) {
      pathfpoint* p = Point(i);
      ruvtest::RGBA c = ruvtest::PixelOf(p->GetImage()->img, 0, 0);
      text += "p" + std::to_string(p->GetVertexIndex()) + "@" + std::to_string(p->GetScreenX()) + "," +
              std::to_string(p->GetScreenY()) + ":" + std::to_string(c.r) + " ";
    }
    for (int i = 0; i < graph->GetEdgeLines().Count(); i++) {
      pathfline* line = Line(i);
      text += "\nl" + std::to_string(line->GetFrom()) + "-" + std::to_string(line->GetTo());
      for (int k = 0; k < line->Count(); k++) {
        xqgfxpoint* q = static_cast<xqgfxpoint*>(line->At(k));
        text += " " + std::to_string(q->GetScreenX()) + "," + std::to_string(q->GetScreenY()) + ":" +
                std::to_string(q->GetGrey());
      }
    }
    return text;
  }
  pathfpoint* Point(int i) { return static_cast<pathfpoint*>(graph->GetVertexPoints().At(i)); }

  // The screen's pixels after draw, over stripes that show where nothing was drawn.
  static std::vector<Uint32> Shot(const std::function<void()>& draw) {
    SDL_Surface* screen = GraphAPI::ScreenSurface;
    for (int y = 0; y < screen->h; y++) {
      SDL_Rect row = {0, static_cast<Sint16>(y), static_cast<Uint16>(screen->w), 1};
      SDL_FillRect(screen, &row, SDL_MapRGB(screen->format, (y * 7) % 256, 90, (y * 13) % 256));
    }
    draw();
    std::vector<Uint32> pixels;
    for (int y = 0; y < screen->h; y++)
      for (int x = 0; x < screen->w; x++) pixels.push_back(GraphAPI::GetSurfacePixel(screen, x, y));
    return pixels;
  }
  // What the lines and markers draw one by one.
  std::vector<Uint32> LinesAndMarkers() {
    return Shot([this] {
      graph->GetEdgeLines().Draw();
      graph->GetVertexPoints().Draw();
    });
  }
  static int Differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); i++) n += a[i] != b[i];
    return n;
  }

  std::unique_ptr<SceneManager> scene;
  std::unique_ptr<xqbuildedptf> graph;
};

TEST(DepthBytes, MapBetweenBytesAndDepths) {
  struct {
    float z;
    int byte;
  } toByte[] = {{-1.0f, 0}, {0.0f, 127}, {1.0f, 254}, {-3.0f, 0}, {1.01f, 255}, {1e30f, 255}, {-1e30f, 0}};
  for (const auto& c : toByte) EXPECT_EQ(xqbuildedptf::ZToByte(c.z), c.byte) << c.z;
  struct {
    int byte;
    float z;
  } toZ[] = {{0, -1.0f}, {127, 0.0f}, {254, 1.0f}, {255, 1.0f}, {-40, -1.0f}};
  for (const auto& c : toZ) EXPECT_FLOAT_EQ(xqbuildedptf::ByteToZ(c.byte), c.z) << c.byte;
}

TEST_F(GraphDisplayTest, StartsHiddenAndRegisteredWithoutName) {
  EXPECT_FALSE(graph->IsVisible());
  EXPECT_EQ(scene->GetImageCount(), 1);
  EXPECT_EQ(graph->GetName(), nullptr);
  graph.reset();
  EXPECT_EQ(scene->GetImageCount(), 0);
}

TEST_F(GraphDisplayTest, RebuildMakesOneMarkerPerVertexAndOneLinePerConnection) {
  EXPECT_EQ(graph->AddVertexAt(10, 20, 4), 0);
  EXPECT_EQ(graph->AddVertexAt(50, 20, 0), 1);
  EXPECT_EQ(graph->AddVertexAt(90, 60, 12), 2);
  graph->SetVertexZ(0, 1.0f);
  graph->SetVertexZFromByte(2, 0);
  graph->ConnectAndRebuild(0, 1);  // both ways
  graph->ConnectAndRebuild(2, 1);

  ASSERT_EQ(graph->GetVertexPoints().Count(), 3);
  ASSERT_EQ(graph->GetEdgeLines().Count(), 2);
  pathfpoint* first = Point(0);
  EXPECT_EQ(first->GetVertexIndex(), 0);
  EXPECT_EQ(first->GetPosX(), 7);  // 6 x 6, centred
  EXPECT_EQ(first->GetPosY(), 17);
  EXPECT_EQ(first->GetWidth(), 6);
  EXPECT_STREQ(first->GetLabel(), "4");
  EXPECT_EQ(ruvtest::PixelOf(first->GetImage()->img, 0, 0), (ruvtest::RGBA{254, 0, 0, 255}));
  EXPECT_EQ(ruvtest::PixelOf(Point(2)->GetImage()->img, 5, 5), (ruvtest::RGBA{0, 0, 0, 255}));
  EXPECT_STREQ(Point(2)->GetLabel(), "12");

  // Each connection once, from its lower slot, grey from that end's depth to the other's.
  EXPECT_EQ(Line(0)->GetFrom(), 0);
  EXPECT_EQ(Line(0)->GetTo(), 1);
  EXPECT_EQ(Line(1)->GetFrom(), 1);
  EXPECT_EQ(Line(1)->GetTo(), 2);
  EXPECT_EQ(Line(0)->Count(), 40);
  EXPECT_EQ(Line(0)->GetPointSize(), 2);
  EXPECT_EQ(Line(0)->GetGradientStart(), 254);
  EXPECT_EQ(Line(0)->GetGradientEnd(), 127);
  EXPECT_EQ(Line(0)->At(0)->GetPosX(), 10);

  // Changing a vertex leaves the display until the next rebuild; a removed slot has no marker.
  graph->MoveVertexBy(1, 5, 0, 0.0f);
  EXPECT_EQ(Point(1)->GetPosX(), 47);
  graph->RemoveVertex(1);
  graph->Rebuild();
  EXPECT_EQ(graph->GetVertexPoints().Count(), 2);
  EXPECT_EQ(graph->GetEdgeLines().Count(), 0);
}

TEST_F(GraphDisplayTest, RemovalNearAVertexOrOnALine) {
  EXPECT_EQ(graph->RemoveVertexNear(5, 5, 20), -1);  // an empty graph: nothing to remove
  graph->AddVertexAt(20, 20, 0);
  graph->AddVertexAt(120, 20, 0);
  graph->AddVertexAt(120, 120, 0);
  graph->ConnectAndRebuild(0, 1);
  graph->ConnectAndRebuild(1, 2);

  EXPECT_EQ(graph->RemoveEdgeAt(70, 60), 0);  // no line there
  EXPECT_EQ(graph->RemoveEdgeAt(70, 21), 1);  // on the line 0 - 1
  EXPECT_FALSE(graph->GetGraph().IsAdjacent(0, 1));
  EXPECT_EQ(graph->GetEdgeLines().Count(), 1);

  EXPECT_EQ(graph->RemoveVertexNear(141, 120, 20), -1);  // 21 pixels away
  EXPECT_EQ(graph->RemoveVertexNear(130, 110, 20), 2);
  EXPECT_EQ(graph->GetVertex(2), nullptr);
  EXPECT_EQ(graph->GetVertexPoints().Count(), 2);
  EXPECT_EQ(graph->GetEdgeLines().Count(), 0);
  EXPECT_EQ(graph->GetVertex(1)->GetEdgeCount(), 0);

  EXPECT_EQ(graph->AddVertexAt(1, 1, 0), 2);  // the free slot is taken again
}

// The vertices are picked where the display shows them: as made, updated after a move and a pan,
// with the vertices added and removed, the lower slot on a tie.
TEST_F(GraphDisplayTest, VerticesArePickedWhereTheyAreShown) {
  EXPECT_EQ(graph->NearestShownVertex(0, 0), -1);
  graph->AddVertexAt(10, 10, 0);
  graph->AddVertexAt(30, 10, 0);
  graph->AddVertexAt(100, 100, 0);
  EXPECT_EQ(graph->NearestShownVertex(20, 10), 0);  // a tie
  EXPECT_EQ(graph->NearestShownVertex(90, 90), 2);
  EXPECT_EQ(graph->ShownVerticesIn(10, 10, 30, 100), (std::vector<int>{0, 1}));

  graph->MoveVertexBy(2, -85, -85, 0.0f);
  graph->UpdateVertices({2});
  EXPECT_EQ(graph->NearestShownVertex(15, 15), 2);
  for (int v = 0; v < 3; v++) graph->MoveVertexBy(v, 1000, 0, 0.0f);
  graph->DisplayMoved();
  EXPECT_EQ(graph->NearestShownVertex(1016, 16), 2);
  EXPECT_EQ(graph->ShownVerticesIn(0, 0, 999, 999), std::vector<int>{});

  graph->RemoveVertexNear(1016, 16, 5);
  EXPECT_EQ(graph->NearestShownVertex(1016, 16), 0);
  EXPECT_EQ(graph->AddVertexAt(1015, 15, 0), 2);  // the emptied slot, taken again
  EXPECT_EQ(graph->NearestShownVertex(1016, 16), 2);
  EXPECT_EQ(graph->ShownVerticesIn(-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647),
            (std::vector<int>{0, 1, 2}));
}

TEST_F(GraphDisplayTest, DrawEdgeRunsFromTheVertexDepthToTheGivenOne) {
  graph->AddVertexAt(0, 0, 0);
  graph->SetVertexZ(0, -1.0f);
  xqgfxline line(1);
  xqbuildedptf::DrawEdge(&line, graph->GetVertex(0), 4, 0, 2.0f);
  ASSERT_EQ(line.Count(), 4);
  EXPECT_EQ(line.GetGradientStart(), 0);
  EXPECT_EQ(line.GetGradientEnd(), 255);
  xqbuildedptf::DrawEdge(&line, nullptr, 9, 9, 0.0f);  // nothing without a vertex
  EXPECT_EQ(line.Count(), 4);
}

// Labels: the region id in the dark label font one pixel down and right, and over it the
// default font's bright copy. The path finder's white dots are never drawn.
TEST_F(GraphDisplayTest, DrawShowsMarkersLinesAndLabels) {
  SDL_Surface* screen = GraphAPI::ScreenSurface;
  auto clear = [screen] { SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 255)); };
  auto count = [screen](int x0, int y0, int x1, int y1, auto test) {
    int n = 0;
    for (int y = y0; y < y1; y++)
      for (int x = x0; x < x1; x++) n += test(ruvtest::PixelOf(screen, x, y));
    return n;
  };
  auto dark = [](ruvtest::RGBA c) { return c.r < 60 && c.g < 60 && c.b < 60; };
  auto bright = [](ruvtest::RGBA c) { return c.r > 200 && c.g > 200 && c.b > 200; };

  graph->AddVertexAt(100, 100, 12);
  graph->AddVertexAt(200, 100, 0);
  graph->ConnectAndRebuild(0, 1);
  clear();
  graph->Draw();  // hidden
  EXPECT_EQ(ruvtest::PixelOf(screen, 100, 100), (ruvtest::RGBA{0, 0, 255, 255}));

  graph->Show();
  graph->Draw();
  EXPECT_EQ(ruvtest::PixelOf(screen, 100, 100), (ruvtest::RGBA{127, 0, 0, 255}));
  EXPECT_EQ(ruvtest::PixelOf(screen, 150, 100), (ruvtest::RGBA{127, 127, 127, 255}));
  EXPECT_EQ(count(97, 97, 125, 120, bright), 0);  // no label yet

  graph->ShowLabels();
  clear();
  graph->Draw();
  EXPECT_GT(count(97, 97, 125, 120, bright), 0);
  EXPECT_GT(count(97, 97, 125, 120, dark), 0);
  // The shadow reaches one pixel further right and down than the bright copy.
  int brightRight = 0, darkRight = 0;
  for (int x = 97; x < 125; x++)
    for (int y = 97; y < 120; y++) {
      if (bright(ruvtest::PixelOf(screen, x, y))) brightRight = x;
      if (dark(ruvtest::PixelOf(screen, x, y))) darkRight = x;
    }
  EXPECT_EQ(darkRight, brightRight + 1);

  graph->HideLabels();
  clear();
  graph->Draw();
  EXPECT_EQ(count(97, 97, 125, 120, bright), 0);
}

// A drag draws again only the moved vertices' markers and lines; what it gives is what making
// the whole display again gives.
TEST_F(GraphDisplayTest, UpdatingMovedVerticesGivesTheDisplayARebuildGives) {
  graph->AddVertexAt(10, 20, 0);
  graph->AddVertexAt(60, 25, 0);
  graph->AddVertexAt(30, 90, 0);
  graph->AddVertexAt(200, 200, 0);
  graph->Connect(0, 1);
  graph->Connect(1, 2);
  graph->Connect(2, 0);
  graph->ConnectAndRebuild(3, 1);
  for (int step = 0; step < 5; step++) {
    graph->MoveVertexBy(1, 7, -3, 0.0f);
    graph->MoveVertexBy(2, -2, 5, 0.0f);
    graph->SetVertexZ(1, -0.25f * static_cast<float>(step));
    graph->UpdateVertices({1, 2});
  }
  graph->SetVertexZ(3, 0.5f);
  graph->UpdateVertices({3, 3, -1, 17});  // twice, and slots that hold nothing
  const std::string updated = Display();
  graph->Rebuild();
  EXPECT_EQ(updated, Display());
}

// The screen gets the lines and markers from one picture of them, which lands exactly what they
// land themselves, also after updates, with the application area centred off the screen and
// with points beyond its edges; one point that is neither opaque nor transparent makes the
// display draw them one by one.
TEST_F(GraphDisplayTest, ThePictureOfTheDisplayLandsWhatItsLinesAndMarkersLand) {
  GraphAPI::SetAppSize(360, 230);  // the screen shows the application area from (20, -5)
  graph->Show();
  const std::vector<std::pair<int, int>> at = {{30, 20}, {300, 40}, {150, 200}, {-40, 120}, {380, 250}, {160, 100}};
  for (const auto& p : at) graph->AddVertexAt(p.first, p.second, 0);
  for (int a = 0; a < 6; a++)
    for (int b = a + 1; b < 6; b++) graph->Connect(a, b);
  graph->SetVertexZ(2, 0.8f);
  graph->SetVertexZ(3, -0.6f);
  graph->Rebuild();
  auto drawn = [this] { return Shot([this] { graph->Draw(); }); };
  EXPECT_EQ(Differing(drawn(), LinesAndMarkers()), 0);
  EXPECT_TRUE(graph->IsDrawnFromPicture());

  struct Step {
    int slot, dx, dy;
    float z;
  } steps[] = {{5, 7, -3, 0.0f}, {5, 90, 40, 0.5f}, {0, -60, -30, -1.0f}, {4, -100, -60, 0.2f}, {1, 1, 1, 0.9f}};
  for (const Step& step : steps) {
    graph->MoveVertexBy(step.slot, step.dx, step.dy, 0.0f);
    graph->SetVertexZ(step.slot, step.z);
    graph->UpdateVertices({step.slot, 2});
    EXPECT_EQ(Differing(drawn(), LinesAndMarkers()), 0) << step.slot;
    EXPECT_TRUE(graph->IsDrawnFromPicture());
  }

  // A 16-bit screen: the lines and markers are drawn one by one.
  SDL_Surface* screen = GraphAPI::ScreenSurface;
  SDL_Surface* narrow = SDL_CreateRGBSurface(SDL_SWSURFACE, screen->w, screen->h, 16, 0xf800, 0x07e0, 0x001f, 0);
  GraphAPI::ScreenSurface = narrow;
  graph->DisplayMoved();  // painted again
  EXPECT_EQ(Differing(drawn(), LinesAndMarkers()), 0);
  EXPECT_FALSE(graph->IsDrawnFromPicture());
  GraphAPI::ScreenSurface = screen;
  SDL_FreeSurface(narrow);
  graph->Rebuild();
  EXPECT_EQ(Differing(drawn(), LinesAndMarkers()), 0);
  EXPECT_TRUE(graph->IsDrawnFromPicture());
  GraphAPI::SetAppSize(320, 240);
}

// An update asks the scene to draw again only the parts it changed, and the scene's partial
// redraw then shows what a whole redraw shows; with the labels shown it asks for a whole one.
TEST_F(GraphDisplayTest, AnUpdateIsDrawnAgainOnlyWhereItChanged) {
  xqCanvas backdrop(0, 0, 320, 240);
  backdrop.FillRGB(30, 40, 50);
  backdrop.SetZ(-10);
  scene->AddImage(&backdrop);
  graph->Show();
  for (int i = 0; i < 30; i++) graph->AddVertexAt(10 + (i % 6) * 50, 10 + (i / 6) * 45, 0);
  for (int i = 0; i + 1 < 30; i++) graph->Connect(i, i + 1);
  graph->Rebuild();
  auto screenPixels = [] {
    SDL_Surface* screen = GraphAPI::ScreenSurface;
    std::vector<Uint32> pixels;
    for (int y = 0; y < screen->h; y++)
      for (int x = 0; x < screen->w; x++) pixels.push_back(GraphAPI::GetSurfacePixel(screen, x, y));
    return pixels;
  };
  SceneManager::RequestRedraw();
  scene->Redraw();
  for (int step = 0; step < 4; step++) {
    graph->MoveVertexBy(14, 9, step % 2 ? -6 : 5, 0.0f);
    graph->UpdateVertices({14});
    EXPECT_EQ(SceneManager::WholeRedrawRequested, 0);
    scene->Redraw();
    EXPECT_GT(scene->GetLastPartCount(), 0);
    const std::vector<Uint32> partial = screenPixels();
    SceneManager::RequestRedraw();
    scene->Redraw();
    EXPECT_EQ(scene->GetLastPartCount(), 0);
    EXPECT_EQ(Differing(partial, screenPixels()), 0) << step;
  }
  // A vertex added, at the end and into an emptied slot: only its marker is drawn.
  graph->RemoveVertex(3);
  graph->Rebuild();
  scene->Redraw();
  for (const auto& at : {std::make_pair(62, 58), std::make_pair(300, 230), std::make_pair(160, 12)}) {
    const int slot = graph->AddVertexAt(at.first, at.second, 0);
    EXPECT_EQ(SceneManager::WholeRedrawRequested, 0) << slot;
    scene->Redraw();
    const std::vector<Uint32> partial = screenPixels();
    SceneManager::RequestRedraw();
    scene->Redraw();
    EXPECT_EQ(Differing(partial, screenPixels()), 0) << slot;
  }
  EXPECT_EQ(graph->GetVertexPoints().Count(), 32);
  EXPECT_NE(graph->GetVertex(3), nullptr);
  graph->ShowLabels();
  scene->Redraw();
  graph->MoveVertexBy(14, 3, 3, 0.0f);
  graph->UpdateVertices({14});
  EXPECT_EQ(SceneManager::WholeRedrawRequested, 1);
  scene->Redraw();
  scene->RemoveImage(&backdrop);
}

// A pan step moves every vertex and then the whole display, every marker and line point by the
// pan.
TEST_F(GraphDisplayTest, APanStepMovesTheWholeDisplay) {
  graph->AddVertexAt(10, 20, 0);
  graph->AddVertexAt(60, 45, 0);  // a slope a float holds exactly
  graph->ConnectAndRebuild(0, 1);
  auto places = [this] {
    std::vector<std::pair<int, int>> all;
    for (int i = 0; i < graph->GetVertexPoints().Count(); i++) all.push_back({Point(i)->GetScreenX(), Point(i)->GetScreenY()});
    for (int k = 0; k < Line(0)->Count(); k++) all.push_back({Line(0)->At(k)->GetScreenX(), Line(0)->At(k)->GetScreenY()});
    return all;
  };
  std::vector<std::pair<int, int>> before = places();
  for (int v = 0; v < 2; v++) graph->MoveVertexBy(v, 30, 40, 0.0f);
  graph->DisplayMoved();
  std::vector<std::pair<int, int>> after = places();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); i++) {
    EXPECT_EQ(after[i].first, before[i].first + 30) << i;
    EXPECT_EQ(after[i].second, before[i].second + 40) << i;
  }
}

}  // namespace
