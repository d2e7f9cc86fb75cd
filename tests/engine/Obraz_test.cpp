/*
 * Tests the drawable Obraz: where it is drawn (position plus the offset set by SetLod), its clip
 * and visible part, and hit tests with a margin and a hit mask. Further tests cover a linked
 * filter that takes over size and drawing, links that are emptied when the drawable dies, sharing
 * and cloning of pictures, loading and saving by file ending, creating and scaling, pixel access,
 * compositing and the draw pass. Each test runs on an 800 x 600 screen with a fresh temporary
 * folder that TearDown deletes. FakeFilter returns a fixed result picture and counts draws;
 * RecordingWatcher logs each link cut it is told of.
 */
#include "engine/Obraz.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/FilterLink.h"
#include "engine/SceneManager.h"
#include "support/DrawingKit.h"

using ruvtest::PixelOf;
using ruvtest::RGBA;

namespace {

const RGBA kRed{255, 0, 0, 255};
const RGBA kBlue{0, 0, 255, 255};
const RGBA kClear{0, 0, 0, 0};

class ObrazTest : public ::testing::Test {
protected:
  // mkdtemp replaces the XXXXXX in place, so folder takes the name that was created.
  void SetUp() override {
    ruvtest::StartVideo(800, 600);
    char pattern[] = "/tmp/ruv-obraz-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    folder = pattern;
  }
  // The folder goes together with every file a test saved in it; a non-zero exit status fails the
  // test.
  void TearDown() override {
    std::string command = "rm -rf " + folder;
    ASSERT_EQ(0, std::system(command.c_str()));
  }
  std::string PathOf(const char* name) { return folder + "/" + name; }

  // A drawable owning a w x h picture of one colour at position (x, y).
  static void GivePicture(Obraz& o, int x, int y, int w, int h, RGBA fill) {
    o.Create(w, h, fill.r, fill.g, fill.b, fill.a);
    o.SetPos(x, y);
  }

  std::string folder;
};

// A stand-in for the image filter: a fixed result picture.
class FakeFilter : public FilterLink {
public:
  // Both draw routes count into one counter, so a test sees that the drawable drew through the
  // filter without learning which route it took.
  void DrawToScreen() override { draws++; }
  void PlaceAndDraw(SDL_Surface*) override { draws++; }
  Image* GetResultImage() override { return &result; }
  int IsTransformed() override { return transformed; }
  int GetOpacity() override { return opacity; }
  int HasLayers() override { return composed != nullptr; }
  // Hands the composed record out once and then reports no layers, because HasLayers tests the
  // same pointer; a second Blit therefore falls back to the result.
  Image* ComposeBlends() override {
    Image* made = composed;
    composed = nullptr;
    return made;
  }
  void Place() override {}
  void Render() override {}
  void TargetDestroyed(Obraz* target) override { lastDestroyed = target; }

  Image result;
  int transformed = 0;
  int opacity = 255;
  int draws = 0;
  Image* composed = nullptr;
  Obraz* lastDestroyed = nullptr;
};

// ---- geometry ----

TEST_F(ObrazTest, NewDrawableDefaults) {
  Obraz o;
  EXPECT_EQ(nullptr, o.GetImage()->img);
  EXPECT_EQ(0, o.GetPosX());
  EXPECT_EQ(0, o.GetPosY());
  EXPECT_EQ(1, o.IsVisible());
  EXPECT_EQ(0, o.GetZ());
  EXPECT_EQ(0, o.GetDrawMode());
  EXPECT_EQ(-1, o.GetSourceIndex());
  EXPECT_EQ(&o, o.GetEventSender());
  EXPECT_EQ(&o, o.GetObraz());
  EXPECT_EQ(nullptr, o.GetFrameName());
  Image* clip = o.GetClip();
  EXPECT_EQ(0, clip->x);
  EXPECT_EQ(0, clip->y);
  EXPECT_EQ(800, clip->w);
  EXPECT_EQ(600, clip->h);
}

// The drawn position is position plus offset: (100 − 20, 50 − 20) = (80, 30). The end adds the 40
// x 20 size, giving (120, 50), and the centre adds half of it, giving (100, 40).
TEST_F(ObrazTest, PositionOffsetDrawnPositionCentreAndEnd) {
  Obraz o;
  GivePicture(o, 100, 50, 40, 20, kRed);
  o.SetLod(-20, -20);
  EXPECT_EQ(80, o.GetScreenX());
  EXPECT_EQ(30, o.GetScreenY());
  EXPECT_EQ(120, o.GetEndX());
  EXPECT_EQ(50, o.GetEndY());
  EXPECT_EQ(100, o.GetCenterX());
  EXPECT_EQ(40, o.GetCenterY());
  EXPECT_EQ(40, o.GetWidth());
  EXPECT_EQ(20, o.GetHeight());
  EXPECT_EQ(100, o.GetImageX());

  // SetDrawPos places the drawn corner, so the copy's position becomes 0 − (−20) = 20 on each
  // axis.
  Obraz moved(&o);
  moved.SetDrawPos(0, 0);
  EXPECT_EQ(20, moved.GetPosX());
  EXPECT_EQ(20, moved.GetPosY());

  // PosToLod moves the whole drawn position into the offset, so the picture stays at (80, 30) with
  // position (0, 0).
  o.PosToLod();
  EXPECT_EQ(80, o.GetLodX());
  EXPECT_EQ(30, o.GetLodY());
  EXPECT_EQ(0, o.GetPosX());
  EXPECT_EQ(0, o.GetPosY());
  EXPECT_EQ(80, o.GetScreenX());
  EXPECT_EQ(30, o.GetScreenY());
}

TEST_F(ObrazTest, PlacingOperations) {
  Obraz o;
  GivePicture(o, 0, 0, 10, 6, kRed);
  o.SetLod(2, 3);
  // SetCenter subtracts half the 10 x 6 size: 50 − 5 = 45 and 50 − 3 = 47.
  o.SetCenter(50, 50);  // drawn top-left at (45, 47)
  EXPECT_EQ(45, o.GetScreenX());
  EXPECT_EQ(47, o.GetScreenY());
  // SetPosBottom puts the bottom edge of the position, without the offset, at 20: 20 − 6 = 14.
  o.SetPosBottom(10, 20);
  EXPECT_EQ(10, o.GetPosX());
  EXPECT_EQ(14, o.GetPosY());
  o.PlaceAt(1, 2);
  EXPECT_EQ(1, o.GetPosX());
  o.Move(4, -2);
  EXPECT_EQ(5, o.GetPosX());
  EXPECT_EQ(0, o.GetPosY());
  // SetPosNoLod clears the offset; SetPosAsLod below puts the point in the offset and clears the
  // position.
  o.SetPosNoLod(7, 8);
  EXPECT_EQ(0, o.GetLodX());
  EXPECT_EQ(7, o.GetScreenX());
  o.SetPosAsLod(30, 40);
  EXPECT_EQ(0, o.GetPosX());
  EXPECT_EQ(30, o.GetLodX());
  EXPECT_EQ(40, o.GetLodY());
}

TEST_F(ObrazTest, UnchangedPositionRequestsNoRedraw) {
  Obraz o;
  GivePicture(o, 10, 10, 4, 4, kRed);
  // Only a real change requests a redraw: the same position and a zero move leave the flag at 0.
  SceneManager::RedrawRequested = 0;
  o.SetPos(10, 10);
  o.Move(0, 0);
  EXPECT_EQ(0, SceneManager::RedrawRequested);
  o.Move(1, 0);
  EXPECT_EQ(1, SceneManager::RedrawRequested);
  EXPECT_EQ(11, o.GetVisiblePart()->x);

  SceneManager::RedrawRequested = 0;
  SceneManager::ResortRequested = 0;
  // Changing z asks both for a redraw and for a resort of the drawing order.
  o.SetZ(4);
  EXPECT_EQ(4, o.GetZ());
  EXPECT_EQ(1, SceneManager::RedrawRequested);
  EXPECT_EQ(1, SceneManager::ResortRequested);
  // Releasing the picture takes z back to 0, which moves it in the drawing order.
  SceneManager::ResortRequested = 0;
  o.Release();
  EXPECT_EQ(0, o.GetZ());
  EXPECT_EQ(1, SceneManager::ResortRequested);
}

TEST_F(ObrazTest, DefaultClipOfACentredApplicationAndTheVisiblePart) {
  // A 1024 x 768 application on the 800 x 600 screen gives offsets (1024 − 800) / 2 = 112 and (768
  // − 600) / 2 = 84. The clip's w and h hold its right and bottom edges: 112 + 800 = 912 and 84 +
  // 600 = 684.
  GraphAPI::SetAppSize(1024, 768);
  Obraz o;
  Image* clip = o.GetClip();
  EXPECT_EQ(112, clip->x);
  EXPECT_EQ(84, clip->y);
  EXPECT_EQ(912, clip->w);
  EXPECT_EQ(684, clip->h);
  // A 200 x 200 picture at (0, 0) is visible from 112 to 200 and from 84 to 200, which is 88 by
  // 116; srx and sry say where in the picture that part starts.
  GivePicture(o, 0, 0, 200, 200, kRed);
  ASSERT_EQ(1, o.HasVisiblePart());
  Image* part = o.GetVisiblePart();
  EXPECT_EQ(112, part->x);
  EXPECT_EQ(84, part->y);
  EXPECT_EQ(88, part->w);
  EXPECT_EQ(116, part->h);
  EXPECT_EQ(112, part->srx);
  EXPECT_EQ(84, part->sry);
  // Smaller application than screen: the clip starts at 0 and is as large as the application.
  GraphAPI::SetAppSize(640, 480);
  // SetDefaultClip recomputes into the same record, so the clip pointer taken earlier sees the new
  // values.
  o.SetDefaultClip();
  EXPECT_EQ(0, clip->x);
  EXPECT_EQ(640, clip->w);
  EXPECT_EQ(480, clip->h);
}

TEST_F(ObrazTest, ClipsAndCuts) {
  Obraz o;
  GivePicture(o, 10, 10, 20, 20, kRed);
  // SetClip takes edges. Against a picture from 10 to 30, the edges 15 and 25 leave 10 columns
  // starting 5 into the picture; the right edge itself is outside, as IsWithinCut shows.
  o.SetClip(15, 0, 25, 100);
  ASSERT_EQ(1, o.HasVisiblePart());
  EXPECT_EQ(15, o.GetVisiblePart()->x);
  EXPECT_EQ(10, o.GetVisiblePart()->w);
  EXPECT_EQ(5, o.GetVisiblePart()->srx);
  EXPECT_EQ(1, o.IsWithinCut(15, 0));
  EXPECT_EQ(0, o.IsWithinCut(25, 0));
  EXPECT_EQ(0, o.IsWithinCut(14, 0));

  Image further;
  further.x = 0;
  further.y = 0;
  further.w = 20;
  further.h = 15;
  // A further rectangle, also given as edges, narrows what is left to columns 15 to 20 and rows 10
  // to 15, which is 5 by 5.
  o.ClipVisiblePart(&further);
  EXPECT_EQ(1, o.HasVisiblePart());
  EXPECT_EQ(5, o.GetVisiblePart()->w);
  EXPECT_EQ(5, o.GetVisiblePart()->h);

  Obraz other;
  other.CopyClip(&o);
  EXPECT_EQ(15, other.GetClip()->x);
  EXPECT_EQ(25, other.GetClip()->w);
  // Null clips are ignored, so the copied clip stays in place.
  other.CopyClip(nullptr);
  other.SetClipRect(nullptr);
  EXPECT_EQ(15, other.GetClip()->x);

  o.SetClip(100, 100, 200, 200);  // the picture lies wholly outside
  EXPECT_EQ(0, o.HasVisiblePart());
}

// ---- hit tests ----

TEST_F(ObrazTest, HitMarginWidensTheRectangleButNotThePicture) {
  Obraz o;
  GivePicture(o, 20, 20, 10, 10, kRed);
  // The margin comes with the hit mask; the mask is dropped to test the margin alone.
  o.BuildBitmask(3);
  o.GetImage()->FreeBitmask();
  ASSERT_EQ(0, o.HasBitmask());
  // A 10 x 10 picture at 20 with margin 3 hits from 17 to 32 inclusive. With the transparency
  // check only the picture itself counts, so 17 misses while 20 and 29 hit.
  struct Case {
    int x, y, checkTransparent, hit;
  } cases[] = {
      {17, 25, 0, 1}, {16, 25, 0, 0}, {32, 25, 0, 1}, {33, 25, 0, 0}, {25, 17, 0, 1},
      {25, 33, 0, 0}, {17, 25, 1, 0}, {20, 25, 1, 1}, {29, 29, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.hit, o.IsIn(c.x, c.y, 0, c.checkTransparent)) << c.x << "," << c.y;
  }
  // Contains uses the widened rectangle, like IsIn with no checks.
  EXPECT_EQ(1, o.Contains(17, 25));
  EXPECT_EQ(0, o.Contains(16, 25));
}

TEST_F(ObrazTest, VisibilityAndTransparencyChecksOnlyForFlagOne) {
  Obraz o;
  GivePicture(o, 0, 0, 4, 1, kRed);
  o.PutRGBA(1, 0, 9, 9, 9, 0);  // one transparent pixel
  EXPECT_EQ(1, o.IsIn(1, 0, 0, 0));
  EXPECT_EQ(0, o.IsIn(1, 0, 0, 1));
  EXPECT_EQ(1, o.IsIn(1, 0, 0, 2));  // only the value 1 turns the check on
  EXPECT_EQ(1, o.IsIn(0, 0, 0, 1));
  EXPECT_EQ(1, o.IsTransparent(1, 0));
  EXPECT_EQ(0, o.IsTransparent(0, 0));
  // When hidden, the drawable is missed only if the visibility check is asked for with 1; the
  // values 0 and 2 still hit.
  o.Hide();
  EXPECT_EQ(0, o.IsIn(0, 0, 1, 0));
  EXPECT_EQ(1, o.IsIn(0, 0, 0, 0));
  EXPECT_EQ(1, o.IsIn(0, 0, 2, 0));
  o.Show();
  EXPECT_EQ(1, o.IsIn(0, 0, 1, 0));
}

TEST_F(ObrazTest, HitMaskIsReadWithItsMargin) {
  Obraz o;
  GivePicture(o, 50, 50, 6, 3, kClear);
  o.PutRGBA(52, 51, 255, 255, 255, 255);  // one opaque pixel in the middle row
  // The mask is 6 + 2·2 by 3 + 2·2 cells. The opaque pixel is cell (4, 3), and with margin 2 cells
  // 2..6 by 1..5 are set, so hits reach two pixels around it in every direction, corners included,
  // as (54, 53) shows.
  o.BuildBitmask(2);
  ASSERT_EQ(1, o.HasBitmask());
  EXPECT_EQ(2, o.GetHitMargin());
  struct Case {
    int x, y, hit;
  } cases[] = {
      {52, 51, 1}, {54, 51, 1}, {55, 51, 0}, {50, 51, 1}, {49, 51, 0},
      {52, 49, 1}, {52, 48, 0}, {54, 53, 1}, {47, 51, 0}, {57, 51, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.hit, o.IsIn(c.x, c.y, 1, 1)) << c.x << "," << c.y;
  }
  // The mask is read by linear cell position (10 x 7 cells): a column past its width reads a
  // cell of a later row, a position past its end reads clear after the mask's message.
  EXPECT_EQ(0, o.IsTransparent(60, 50));  // cell (12, 2) = cell (2, 3): set
  EXPECT_EQ(0, o.IsTransparent(40, 51));  // cell (-8, 3) = cell (2, 2): set
  EXPECT_EQ(1, o.IsTransparent(45, 50));  // cell (-3, 2) = cell (7, 1): clear
  testing::internal::CaptureStdout();
  EXPECT_EQ(1, o.IsTransparent(50, 55));  // cell (2, 7): past the end
  EXPECT_EQ("\nerror!!!!! pos=72, size=70 ix=2,iy=7 w=10, h=7\n", testing::internal::GetCapturedStdout());
  EXPECT_EQ(1, o.IsTransparent(40, 40));  // negative position: clear, silently
}

// ---- a linked filter ----

TEST_F(ObrazTest, LinkedFilterGivesSizePositionAndHitsAndDrawsInstead) {
  FakeFilter filter;
  filter.result.x = 200;
  filter.result.y = 100;
  filter.result.w = 30;
  filter.result.h = 10;
  Obraz o;
  GivePicture(o, 10, 10, 4, 4, kRed);
  o.SetLod(5, 5);
  o.BuildBitmask(2);
  // While the filter is linked the offset reads 0, and the result's rectangle gives the screen
  // position and size, so the centre is 200 + 30 / 2 = 215. The position stays 10.
  o.SetFilter(&filter);
  EXPECT_EQ(0, o.GetLodX());
  EXPECT_EQ(0, o.GetLodY());
  EXPECT_EQ(200, o.GetScreenX());
  EXPECT_EQ(30, o.GetWidth());
  EXPECT_EQ(215, o.GetCenterX());
  EXPECT_EQ(10, o.GetPosX());
  EXPECT_EQ(&filter.result, o.GetFilteredImage());
  EXPECT_EQ(&filter.result, o.GetFilteredScreenImage());
  // Untransformed: the margin widens the result's rectangle; transformed: exact.
  EXPECT_EQ(1, o.IsIn(198, 100, 0, 0));
  filter.transformed = 1;
  EXPECT_EQ(0, o.IsIn(198, 100, 0, 0));
  EXPECT_EQ(1, o.IsIn(200, 100, 0, 0));
  o.Draw();
  EXPECT_EQ(1, filter.draws);
  // Unlinking brings the offset back: 10 + 5 = 15.
  o.SetFilter(nullptr);
  EXPECT_EQ(5, o.GetLodX());
  EXPECT_EQ(15, o.GetScreenX());
}

TEST_F(ObrazTest, HugeHitMarginWithTheFilterResultsMask) {
  Image opaque;
  ruvtest::MakePicture(&opaque, 100, 100, 4, 4, kRed);
  opaque.BuildBitmask(0);
  FakeFilter filter;
  filter.result = opaque;
  Obraz o;
  GivePicture(o, 0, 0, 2, 2, kRed);
  o.BuildBitmask(2147483647);  // refused by the picture, kept as the margin
  o.SetFilter(&filter);
  // Both points lie far outside the result at 100..103; a margin of 2147483647 must not make them
  // hit.
  EXPECT_EQ(0, o.IsIn(200, 200, 0, 1));
  EXPECT_EQ(0, o.IsIn(-2000000000, 101, 0, 1));
  o.SetFilter(nullptr);
}

// A drawable whose picture is another record (as an animation gives its current frame).
class FramedObraz : public Obraz {
public:
  Image* GetImage() override { return frame; }
  Image* frame = nullptr;
};

TEST_F(ObrazTest, ScreenImageIsThePictureTheObjectGives) {
  Image frame;
  ruvtest::MakePicture(&frame, 40, 30, 3, 2, kBlue);
  FramedObraz o;
  o.SetLod(0, 0);
  o.frame = &frame;
  o.SetLod(2, 1);
  // The screen record shares the frame's surface and shifts it by the offset: (40 + 2, 30 + 1) =
  // (42, 31).
  Image* shown = o.GetScreenImage();
  EXPECT_EQ(frame.img, shown->img);
  EXPECT_EQ(42, shown->x);
  EXPECT_EQ(31, shown->y);
  EXPECT_EQ(42, o.GetScreenX());
  EXPECT_EQ(3, o.GetWidth());
  ASSERT_EQ(1, o.HasVisiblePart());
  EXPECT_EQ(frame.img, o.GetVisiblePart()->img);
  // (44, 32) lies inside the 3 x 2 frame drawn over 42..44 by 31..32, so it hits and its blue is
  // read.
  EXPECT_EQ(1, o.IsIn(44, 32, 1, 1));
  int r = 0, g = 0, b = 0;
  o.GetRGB(44, 32, r, g, b);
  EXPECT_EQ(255, b);
  // Giving no picture leaves the last screen record as it was.
  o.frame = nullptr;
  EXPECT_EQ(42, o.GetScreenImage()->x);
  EXPECT_EQ(42, o.GetScreenImage()->x);
}

TEST_F(ObrazTest, DyingDrawableTellsItsFilterEvenAfterARelease) {
  FakeFilter filter;
  Obraz* o = new Obraz();
  o->SetFilter(&filter);
  o->Release();  // the link is dropped ...
  EXPECT_EQ(nullptr, o->GetFilter());
  delete o;  // ... but the filter still learns that its target is gone
  EXPECT_EQ(o, filter.lastDestroyed);

  filter.lastDestroyed = nullptr;
  Obraz* unlinked = new Obraz();
  unlinked->SetFilter(&filter);
  // Because it is unlinked before the delete, the filter is not told.
  unlinked->SetFilter(nullptr);
  delete unlinked;
  EXPECT_EQ(nullptr, filter.lastDestroyed);
}

// ---- links to a drawable ----

// Writes down every cut it is told of; may act on other links while told.
class RecordingWatcher : public ObrazWatcher {
public:
  void ObrazLinkCut(ObrazLink& link, Obraz* dying) override {
    // The link is read while it is being told, which shows whether it was emptied before the call.
    cuts.push_back({&link, dying, link.Get()});
    if (onCut) onCut(link);
  }
  struct Cut {
    ObrazLink* link;
    Obraz* dying;
    Obraz* leftIn;  // what the link held when told
  };
  std::vector<Cut> cuts;
  std::function<void(ObrazLink&)> onCut;
};

TEST_F(ObrazTest, LinksAreEmptiedWhenTheDrawableDiesOrLeavesTheWorld) {
  RecordingWatcher watcher;
  for (bool deleted : {false, true}) {
    SCOPED_TRACE(deleted ? "left the world" : "died");
    watcher.cuts.clear();
    auto dying = std::make_unique<Obraz>();
    Obraz other;
    // told and typed are watched and point at the doomed drawable, silent has no watcher, and
    // elsewhere is watched but points at another drawable, so exactly two cuts are expected.
    ObrazLink told(&watcher), silent, elsewhere(&watcher);
    DrawableLink<Obraz> typed(&watcher);
    told = dying.get();
    silent = dying.get();
    typed = dying.get();
    elsewhere = &other;
    ASSERT_EQ(told.Get(), dying.get());
    Obraz* const address = dying.get();
    if (deleted)
      dying->Withdraw();
    else
      dying.reset();
    EXPECT_EQ(told.Get(), nullptr);
    EXPECT_EQ(silent.Get(), nullptr);
    EXPECT_EQ(typed.Get(), nullptr);
    EXPECT_EQ(elsewhere.Get(), &other);
    // Each watched link is told once, already empty; unwatched links silently.
    ASSERT_EQ(watcher.cuts.size(), 2u);
    for (const RecordingWatcher::Cut& cut : watcher.cuts) {
      EXPECT_EQ(cut.dying, address);
      EXPECT_EQ(cut.leftIn, nullptr);
    }
    EXPECT_NE(watcher.cuts[0].link, watcher.cuts[1].link);
    EXPECT_TRUE(watcher.cuts[0].link == &told || watcher.cuts[1].link == &told);
    if (deleted) {
      // Gone from the world, it takes no new link; the others still do.
      told = dying.get();
      EXPECT_EQ(told.Get(), nullptr);
      told = &other;
      EXPECT_EQ(told.Get(), &other);
    }
  }
}

TEST_F(ObrazTest, AWatcherToldOfACutMayChangeAnyLink) {
  RecordingWatcher watcher;
  auto dying = std::make_unique<Obraz>();
  Obraz kept;
  auto first = std::make_unique<ObrazLink>(&watcher);
  auto second = std::make_unique<ObrazLink>(&watcher);
  ObrazLink third(&watcher), moved(&watcher);
  *first = dying.get();
  *second = dying.get();
  third = dying.get();
  moved = dying.get();
  // The first cut destroys links to the dying drawable, moves another elsewhere and tries to
  // link the dying drawable again.
  Obraz* const address = dying.get();
  bool acted = false;
  // Runs only on the first cut. While cuts are still being sent it destroys links that may not
  // have been told yet, redirects one link and relinks the dying drawable.
  watcher.onCut = [&](ObrazLink&) {
    if (acted) return;
    acted = true;
    second.reset();
    first.reset();
    moved = &kept;
    third = address;
  };
  dying.reset();
  // The relink made during the cut is refused, and the redirected link keeps its new target; of
  // the four watched links, at most three are told.
  EXPECT_EQ(third.Get(), nullptr);
  EXPECT_EQ(moved.Get(), &kept);
  EXPECT_LE(watcher.cuts.size(), 3u);
  // A link copied from another points at the same drawable and stays with it.
  ObrazLink copy;
  copy = moved;
  EXPECT_EQ(copy.Get(), &kept);
}

// ---- giving a picture, sharing ----

TEST_F(ObrazTest, CopySharesThePictureAndTakesTheSettings) {
  Obraz owner;
  GivePicture(owner, 10, 10, 8, 8, kRed);
  owner.SetLod(5, 5);
  owner.SetClip(0, 0, 100, 100);
  owner.SetZ(7);
  owner.Hide();
  Obraz copy;
  // Copy shares the surface without owning it (NONFIRST) and takes position, offset, clip, z and
  // visibility, so the copy is drawn at 10 + 5 = 15.
  copy.Copy(&owner);
  EXPECT_EQ(owner.GetImage()->img, copy.GetImage()->img);
  EXPECT_EQ(NONFIRST, copy.GetImage()->imgtype);
  EXPECT_EQ(5, copy.GetLodX());
  EXPECT_EQ(5, copy.GetLodY());
  EXPECT_EQ(0, copy.GetClip()->x);
  EXPECT_EQ(100, copy.GetClip()->w);
  EXPECT_EQ(100, copy.GetClip()->h);
  EXPECT_EQ(7, copy.GetZ());
  EXPECT_EQ(0, copy.IsVisible());
  EXPECT_EQ(15, copy.GetScreenX());
  copy.Copy(nullptr);
  EXPECT_EQ(owner.GetImage()->img, copy.GetImage()->img);
}

TEST_F(ObrazTest, SharerKeepsAValidPictureWhenTheOwnerChangesOrDies) {
  Obraz* owner = new Obraz();
  GivePicture(*owner, 0, 0, 3, 2, kRed);
  owner->BuildBitmask(0);
  Obraz freed, reloaded, recreated;
  freed.Copy(owner);
  reloaded.Copy(owner);
  recreated.Copy(owner);
  // After sharing, the owner replaces its mask, re-creates its picture, reloads (and fails),
  // releases and is deleted; each sharer must keep the old red surface and its mask throughout.
  owner->BuildBitmask(1);                // a new mask replaces the shared one
  owner->Create(5, 5, 0, 0, 255, 255);  // re-created
  EXPECT_EQ(kRed, PixelOf(recreated.GetImage()->img, 2, 1));
  owner->Load(PathOf("missing.png").c_str(), 1);  // reloaded (and failed)
  owner->Release();
  delete owner;
  for (Obraz* sharer : {&freed, &reloaded, &recreated}) {
    ASSERT_NE(nullptr, sharer->GetImage()->img);
    EXPECT_EQ(kRed, PixelOf(sharer->GetImage()->img, 2, 1));
    int r = 0, g = 0, b = 0, a = 0;
    sharer->GetRGBA(1, 1, r, g, b, a);
    EXPECT_EQ(255, r);
    EXPECT_EQ(255, a);
    ASSERT_EQ(1, sharer->HasBitmask());  // the shared mask lives on too
    EXPECT_EQ(0, sharer->IsTransparent(2, 1));
  }
}

TEST_F(ObrazTest, PictureFromItselfOrFromASharer) {
  Obraz a;
  GivePicture(a, 4, 4, 2, 2, kBlue);
  a.SetLod(1, 1);
  a.Copy(&a);  // from itself: keeps its picture and its settings
  ASSERT_NE(nullptr, a.GetImage()->img);
  EXPECT_EQ(kBlue, PixelOf(a.GetImage()->img, 1, 1));
  EXPECT_EQ(1, a.GetLodX());
  EXPECT_EQ(4, a.GetPosX());

  Obraz owner;
  GivePicture(owner, 0, 0, 2, 2, kRed);
  Obraz sharer;
  sharer.Copy(&owner);
  owner.Copy(&sharer);  // the owner takes a picture sharing its own surface
  ASSERT_NE(nullptr, owner.GetImage()->img);
  EXPECT_EQ(kRed, PixelOf(owner.GetImage()->img, 0, 0));
  // The shared surface must survive being given back to the owner as its own record.
  owner.SetImage(owner.GetImage());
  ASSERT_NE(nullptr, owner.GetImage()->img);
  EXPECT_EQ(kRed, PixelOf(owner.GetImage()->img, 1, 1));

  owner.Clone(&owner);  // a deep copy of itself
  ASSERT_NE(nullptr, owner.GetImage()->img);
  EXPECT_EQ(FIRST, owner.GetImage()->imgtype);
  EXPECT_NE(sharer.GetImage()->img, owner.GetImage()->img);
  EXPECT_EQ(kRed, PixelOf(owner.GetImage()->img, 1, 1));
}

TEST_F(ObrazTest, CloneIsADeepOwnedCopyWithTheSettings) {
  Obraz source;
  GivePicture(source, 3, 4, 5, 6, kBlue);
  source.SetLod(-1, 2);
  source.SetZ(9);
  source.Hide();
  Obraz clone;
  // Clone copies the pixels into a new owned surface and takes position, size, offset, z and
  // visibility.
  clone.Clone(&source);
  ASSERT_NE(nullptr, clone.GetImage()->img);
  EXPECT_NE(source.GetImage()->img, clone.GetImage()->img);
  EXPECT_EQ(FIRST, clone.GetImage()->imgtype);
  EXPECT_EQ(3, clone.GetPosX());
  EXPECT_EQ(5, clone.GetWidth());
  EXPECT_EQ(-1, clone.GetLodX());
  EXPECT_EQ(9, clone.GetZ());
  EXPECT_EQ(0, clone.IsVisible());
  EXPECT_EQ(1, clone.Equal(&source));
  // The clone is drawn at (3 − 1, 4 + 2) = (2, 6), so this point is its first pixel; after the
  // change Equal reports the pictures differ.
  clone.PutRGB(2, 6, 1, 1, 1);
  EXPECT_EQ(0, clone.Equal(&source));
  EXPECT_EQ(0, clone.Equal(nullptr));
}

TEST_F(ObrazTest, SetImageSharesTheRecordAndResetsTheSettings) {
  Image record;
  ruvtest::MakePicture(&record, 7, 8, 3, 3, kRed);
  record.BuildBitmask(0);
  Obraz o;
  o.SetLod(4, 4);
  o.SetZ(3);
  // SetImage shares the record's surface and mask, keeps the record as parent, and resets offset
  // and z, so the drawn position is the record's own x of 7.
  o.SetImage(&record);
  EXPECT_EQ(record.img, o.GetImage()->img);
  EXPECT_EQ(record.bitmask, o.GetImage()->bitmask);
  EXPECT_EQ(&record, o.GetImage()->parent);
  EXPECT_EQ(0, o.GetLodX());
  EXPECT_EQ(0, o.GetZ());
  EXPECT_EQ(7, o.GetScreenX());
  o.SetImage(nullptr);
  EXPECT_EQ(nullptr, o.GetImage()->img);

  Obraz fromRecord(&record);
  EXPECT_EQ(record.img, fromRecord.GetImage()->img);
}

// ---- loading and saving ----

TEST_F(ObrazTest, LoadChoosesTheReaderByTheExactLowerCaseEnding) {
  Image picture;
  ruvtest::MakePicture(&picture, 0, 0, 3, 2, kBlue);
  // A BMP under several names: SDL_image reads it whatever the name says.
  for (const char* name : {"p.png", "p.PNG", "p.RUV", "p.W16"}) {
    std::string path = PathOf(name);
    ASSERT_EQ(0, SDL_SaveBMP(picture.img, path.c_str()));
    // The endings .RUV and .W16 are not the lower-case bank endings, so these files also reach the
    // general reader.
    Obraz o(path.c_str());
    ASSERT_NE(nullptr, o.GetImage()->img) << name;
    EXPECT_EQ(FIRST, o.GetImage()->imgtype);
    EXPECT_EQ(3, o.GetWidth());
    EXPECT_EQ(RGBA({0, 0, 255, 255}), PixelOf(o.GetImage()->img, 2, 1));
  }
  // A bank without images leaves the drawable without a picture.
  std::string emptyBank = PathOf("e.ruv");
  // An empty file with the lower-case .ruv ending goes to the bank reader, which finds no image in
  // it.
  std::fclose(std::fopen(emptyBank.c_str(), "wb"));
  Obraz bank;
  bank.Load(emptyBank.c_str(), 1);
  EXPECT_EQ(nullptr, bank.GetImage()->img);
  // Paths too short to have an ending, and missing files, leave the drawable empty.
  for (const char* path : {"", "ab", "x", "/nonexistent/q.png"}) {
    Obraz o;
    o.Load(path, 0);
    EXPECT_EQ(nullptr, o.GetImage()->img) << path;
  }
  Obraz none;
  none.Load(nullptr, 1);
  EXPECT_EQ(nullptr, none.GetImage()->img);
}

TEST_F(ObrazTest, LoadOfABankTakesItsFirstImageOwnedAtTheStoredPosition) {
  Image first, second, third;
  ruvtest::MakePicture(&first, 30, 40, 2, 2, kRed);
  ruvtest::MakePicture(&second, 1, 1, 3, 3, kBlue);
  ruvtest::MakePicture(&third, 2, 2, 4, 4, kBlue);
  for (const char* name : {"b.ruv", "b.w16"}) {
    std::string path = PathOf(name);
    bool ruv = std::string(name) == "b.ruv";
    // One bank of each kind gets three pictures. The load takes only the first, as an owned
    // picture with no parent, placed at its stored (30, 40).
    ASSERT_EQ(1, ruv ? GraphAPI::SaveRuv(&first, path.c_str(), 1) : GraphAPI::SaveW16(&first, path.c_str(), 1));
    ASSERT_EQ(1, ruv ? GraphAPI::SaveRuv(&second, path.c_str(), 0) : GraphAPI::SaveW16(&second, path.c_str(), 0));
    ASSERT_EQ(1, ruv ? GraphAPI::SaveRuv(&third, path.c_str(), 0) : GraphAPI::SaveW16(&third, path.c_str(), 0));
    Obraz o;
    o.Load(path.c_str(), 1);
    ASSERT_NE(nullptr, o.GetImage()->img) << name;
    EXPECT_EQ(FIRST, o.GetImage()->imgtype);
    EXPECT_EQ(nullptr, o.GetImage()->parent);
    EXPECT_EQ(30, o.GetPosX());
    EXPECT_EQ(40, o.GetPosY());
    EXPECT_EQ(2, o.GetWidth());
    RGBA c = PixelOf(o.GetImage()->img, 1, 1);
    // Red may come back slightly below 255 after storing; blue must stay 0.
    EXPECT_GE(c.r, 248);
    EXPECT_EQ(0, c.b);
  }
}

TEST_F(ObrazTest, LoadAppliesTheGlobalScaleOnlyWhenAsked) {
  Image picture;
  ruvtest::MakePicture(&picture, 0, 0, 4, 2, kRed);
  std::string path = PathOf("s.bmp");
  ASSERT_EQ(0, SDL_SaveBMP(picture.img, path.c_str()));
  // The global scale halves 4 x 2 to 2 x 1, but only for the load given 1.
  GraphAPI::ScaleX = 0.5f;
  GraphAPI::ScaleY = 0.5f;
  Obraz scaled, unscaled;
  scaled.Load(path.c_str(), 1);
  unscaled.Load(path.c_str(), 0);
  EXPECT_EQ(2, scaled.GetWidth());
  EXPECT_EQ(1, scaled.GetHeight());
  EXPECT_EQ(4, unscaled.GetWidth());
}

TEST_F(ObrazTest, LoadBufferOpensNowAndDecodesLater) {
  Image picture;
  ruvtest::MakePicture(&picture, 0, 0, 3, 3, kRed);
  std::string path = PathOf("buffer.bmp");
  ASSERT_EQ(0, SDL_SaveBMP(picture.img, path.c_str()));
  Obraz o;
  EXPECT_EQ(0, o.CreateFromBuffer());
  // LoadBuffer opens the file at once. Deleting the file afterwards still lets CreateFromBuffer
  // decode it, and the decoded 3 x 3 picture replaces the 2 x 2 one made in between.
  o.LoadBuffer(path.c_str());
  EXPECT_NE(nullptr, o.GetPendingFile());
  ASSERT_EQ(0, std::remove(path.c_str()));  // already open
  o.Create(2, 2, 0, 0, 0, 255);             // a picture made meanwhile is replaced
  EXPECT_EQ(1, o.CreateFromBuffer());
  EXPECT_EQ(nullptr, o.GetPendingFile());
  ASSERT_NE(nullptr, o.GetImage()->img);
  EXPECT_EQ(3, o.GetWidth());
  // With nothing pending, CreateFromBuffer returns 0. A LoadBuffer of a path that no longer exists
  // leaves nothing pending and clears the picture.
  EXPECT_EQ(0, o.CreateFromBuffer());
  o.LoadBuffer(path.c_str());  // missing now
  EXPECT_EQ(nullptr, o.GetPendingFile());
  EXPECT_EQ(nullptr, o.GetImage()->img);
}

TEST_F(ObrazTest, SaveByEnding) {
  Obraz o;
  GivePicture(o, 10, 20, 3, 2, kRed);
  // PutRGB takes a screen point: with position (10, 20) and no offset yet, (12, 21) is the
  // picture's pixel (2, 1), which the BMP then shows as blue.
  o.PutRGB(12, 21, 0, 0, 255);
  o.SetLod(1, 1);

  std::string png = PathOf("o.png");
  // A .png ending writes no file.
  o.Save(png.c_str());
  EXPECT_FALSE(ruvtest::FileExistsNow(png.c_str()));

  std::string bmp = PathOf("o.bmp");
  o.Save(bmp.c_str());
  SDL_Surface* written = SDL_LoadBMP(bmp.c_str());
  ASSERT_NE(nullptr, written);
  EXPECT_EQ(3, written->w);
  EXPECT_EQ(2, written->h);
  RGBA c = PixelOf(written, 2, 1);
  EXPECT_EQ(0, c.r);
  EXPECT_EQ(255, c.b);
  SDL_FreeSurface(written);

  // ".ruv" keeps the drawn position, ".w16" the position.
  std::string ruv = PathOf("o.ruv"), w16 = PathOf("o.w16");
  o.Save(ruv.c_str());
  o.Save(w16.c_str());
  // With offset (1, 1), the drawn position stored by .ruv is (10 + 1, 20 + 1) = (11, 21).
  Obraz fromRuv(ruv.c_str()), fromW16(w16.c_str());
  EXPECT_EQ(11, fromRuv.GetPosX());
  EXPECT_EQ(21, fromRuv.GetPosY());
  EXPECT_EQ(10, fromW16.GetPosX());
  EXPECT_EQ(20, fromW16.GetPosY());

  Obraz empty;
  std::string nothing = PathOf("e.bmp");
  // A drawable without a picture writes nothing. A path whose folder is missing, and a name too
  // short to have an ending, both just return.
  empty.Save(nothing.c_str());
  EXPECT_FALSE(ruvtest::FileExistsNow(nothing.c_str()));
  o.Save(PathOf("no/such/folder.bmp").c_str());  // cannot be created: nothing written
  o.Save("ab");
}

// ---- creating and scaling ----

TEST_F(ObrazTest, CreateKeepsTheDrawnPositionAndTheOffset) {
  Obraz o;
  GivePicture(o, 10, 10, 4, 4, kRed);
  o.SetLod(5, 5);
  // Create moves the position to the old drawn point, 10 + 5 = 15, and keeps the offset of 5, so
  // the new picture is drawn at 20.
  o.Create(2, 3, 10, 20, 30, 40);
  EXPECT_EQ(15, o.GetPosX());
  EXPECT_EQ(15, o.GetPosY());
  EXPECT_EQ(20, o.GetScreenX());
  EXPECT_EQ(2, o.GetWidth());
  EXPECT_EQ(3, o.GetHeight());
  EXPECT_EQ(RGBA({10, 20, 30, 40}), PixelOf(o.GetImage()->img, 1, 2));
  // A zero or negative size leaves no picture.
  o.Create(0, 5, 1, 1, 1, 1);
  EXPECT_EQ(nullptr, o.GetImage()->img);
  o.Create(-3, 5, 1, 1, 1, 1);
  EXPECT_EQ(nullptr, o.GetImage()->img);
}

TEST_F(ObrazTest, CreateEmptyIsARectangleWithoutSurface) {
  Obraz o;
  GivePicture(o, 0, 0, 2, 2, kRed);
  // CreateEmpty takes two corners: (10, 20) to (40, 30) gives position (10, 20) and size 30 x 10,
  // with no surface.
  o.CreateEmpty(10, 20, 40, 30);
  EXPECT_EQ(nullptr, o.GetImage()->img);
  EXPECT_EQ(10, o.GetPosX());
  EXPECT_EQ(20, o.GetPosY());
  EXPECT_EQ(30, o.GetWidth());
  EXPECT_EQ(10, o.GetHeight());
  EXPECT_EQ(1, o.IsIn(39, 29, 1, 0));
  EXPECT_EQ(0, o.IsIn(39, 29, 1, 1));  // no pixels: transparent
}

TEST_F(ObrazTest, ScaleZoomsThePictureAndTheOffset) {
  Obraz o;
  GivePicture(o, 0, 0, 10, 10, kRed);
  o.SetLod(7, 7);
  SDL_Surface* before = o.GetImage()->img;
  // A factor of 1 on both axes keeps the same surface and the same offset.
  o.Scale(1.0f, 1.0f);
  EXPECT_EQ(before, o.GetImage()->img);
  EXPECT_EQ(7, o.GetLodX());
  // The offset scales with the picture and is truncated: 7 · 0.5 = 3.5 gives 3. The visible part
  // then starts at 0 + 14.
  o.Scale(2.0f, 0.5f);
  EXPECT_EQ(14, o.GetLodX());
  EXPECT_EQ(3, o.GetLodY());
  EXPECT_EQ(20, o.GetWidth());
  EXPECT_EQ(5, o.GetHeight());
  EXPECT_EQ(14, o.GetVisiblePart()->x);
}

TEST_F(ObrazTest, RotoZoomFromPlacesTheTurnedCopyAboutThePosition) {
  Obraz source;
  GivePicture(source, 100, 100, 20, 10, kRed);
  Obraz turned;
  // A null or empty source returns 0 and makes nothing.
  EXPECT_EQ(0, turned.RotoZoomFrom(nullptr, 0, 1, 1));
  Obraz empty;
  EXPECT_EQ(0, turned.RotoZoomFrom(&empty, 0, 1, 1));
  ASSERT_EQ(1, turned.RotoZoomFrom(&source, 0.0, 1.0, 1.0));
  ASSERT_NE(nullptr, turned.GetImage()->img);
  EXPECT_EQ(FIRST, turned.GetImage()->imgtype);
  EXPECT_EQ(20, turned.GetWidth());
  EXPECT_EQ(10, turned.GetHeight());
  EXPECT_EQ(100, turned.GetPosX());
  EXPECT_EQ(100, turned.GetPosY());
  // From itself, zoomed twice: centred on the same centre.
  ASSERT_EQ(1, source.RotoZoomFrom(&source, 0.0, 2.0, 2.0));
  EXPECT_EQ(40, source.GetWidth());
  // The 20 x 10 picture at 100 has centre (110, 105); doubled to 40 x 20, it starts at (110 − 20,
  // 105 − 10) = (90, 95).
  EXPECT_EQ(90, source.GetPosX());
  EXPECT_EQ(95, source.GetPosY());
  EXPECT_EQ(kRed, PixelOf(source.GetImage()->img, 20, 10));
  // Factors no surface can hold leave the drawable without a picture.
  for (double zoom : {1e9, -1e9, std::nan("")}) {
    // These factors still return 1 but leave no surface.
    ASSERT_EQ(1, turned.RotoZoomFrom(&source, 30.0, zoom, 1.0));
    EXPECT_EQ(nullptr, turned.GetImage()->img);
  }
}

TEST_F(ObrazTest, SurfaceSettings) {
  Obraz o;
  GivePicture(o, 0, 0, 2, 2, RGBA{10, 20, 30, 128});
  Uint32 flags = o.GetImage()->img->flags;
  Uint8 alpha = o.GetImage()->img->format->alpha;
  // Values outside 0..255 are ignored: the flags and the surface alpha stay as they were.
  o.SetTransparency(256);
  o.SetTransparency(-1);
  EXPECT_EQ(flags, o.GetImage()->img->flags);
  EXPECT_EQ(alpha, o.GetImage()->img->format->alpha);

  Obraz sharer;
  sharer.Copy(&o);
  // Converting the owner to the display format drops the alpha channel but keeps ownership, while
  // the sharer keeps the old surface with alpha 128.
  o.ToDisplayFormat();
  ASSERT_NE(nullptr, o.GetImage()->img);
  EXPECT_EQ(0u, o.GetImage()->img->format->Amask);
  EXPECT_EQ(FIRST, o.GetImage()->imgtype);
  EXPECT_EQ(RGBA({10, 20, 30, 128}), PixelOf(sharer.GetImage()->img, 1, 1));
  // After the conversion, transparency becomes surface alpha with SDL_SRCALPHA set.
  o.SetTransparency(100);
  EXPECT_EQ(100, o.GetImage()->img->format->alpha);
  EXPECT_NE(0u, o.GetImage()->img->flags & SDL_SRCALPHA);
  // A shared picture is not converted.
  SDL_Surface* shared = sharer.GetImage()->img;
  sharer.ToDisplayFormat();
  EXPECT_EQ(shared, sharer.GetImage()->img);

  o.SetDelay(5);
  o.SetTickCount(3);
  // Setting a delay starts the tick count again from 0.
  o.SetDelay(6);
  EXPECT_EQ(6, o.GetDelay());
  EXPECT_EQ(0, o.GetTickCount());
}

TEST_F(ObrazTest, DrawModeOneKeepsADeepOrSharedBackup) {
  Obraz o;
  GivePicture(o, 0, 0, 2, 2, kRed);
  // Draw mode 1 keeps a backup. With second argument 1 the backup is a separate surface; with 0 it
  // shares the picture's surface. Mode 0 or Release drops the backup, and Release also resets the
  // mode.
  o.SetDrawMode(1, 1);
  ASSERT_NE(nullptr, o.GetBackup());
  EXPECT_NE(o.GetImage()->img, o.GetBackup()->img);
  o.SetDrawMode(1, 0);
  ASSERT_NE(nullptr, o.GetBackup());
  EXPECT_EQ(o.GetImage()->img, o.GetBackup()->img);
  o.SetDrawMode(0, 1);
  EXPECT_EQ(nullptr, o.GetBackup());
  o.SetDrawMode(1, 1);
  o.Release();
  EXPECT_EQ(nullptr, o.GetBackup());
  EXPECT_EQ(0, o.GetDrawMode());
}

// ---- pixels ----

TEST_F(ObrazTest, PixelsUnderAPointOfTheDrawnPicture) {
  Obraz o;
  GivePicture(o, 25, 35, 4, 4, kClear);
  o.SetLod(5, 5);  // drawn at (30, 40)
  o.PutRGB(30, 40, 1, 2, 3);
  o.PutRGBA(33, 43, 300, -5, 7, 128);  // clamped
  EXPECT_EQ(RGBA({1, 2, 3, 255}), PixelOf(o.GetImage()->img, 0, 0));
  // 300 is limited to 255 and −5 to 0.
  EXPECT_EQ(RGBA({255, 0, 7, 128}), PixelOf(o.GetImage()->img, 3, 3));
  int r = -1, g = -1, b = -1, a = -1;
  o.GetRGB(30, 40, r, g, b);
  EXPECT_EQ(1, r);
  EXPECT_EQ(2, g);
  EXPECT_EQ(3, b);
  o.GetRGBA(33, 43, r, g, b, a);
  EXPECT_EQ(128, a);
  // Outside the picture, and inside the hit margin only: outputs and pixels unchanged.
  o.BuildBitmask(2);
  r = g = b = a = -1;
  // The picture covers 30 to 33; these columns fall only within the margin of 2.
  for (int x : {28, 29, 34, 35}) {
    o.GetRGBA(x, 41, r, g, b, a);
    o.PutRGBA(x, 41, 9, 9, 9, 9);
  }
  EXPECT_EQ(-1, r);
  EXPECT_EQ(-1, a);
  EXPECT_NE(0u, o.GetPixel(30, 40));
  EXPECT_EQ(0u, o.GetPixel(29, 40));
}

TEST_F(ObrazTest, PixelAccessIsBoundedByTheRealSurface) {
  Obraz owner;
  GivePicture(owner, 0, 0, 4, 4, kRed);
  Obraz sharer;
  sharer.Copy(&owner);
  sharer.Scale(4.0f, 4.0f);  // shared: only the numbers grow to 16 x 16
  ASSERT_EQ(owner.GetImage()->img, sharer.GetImage()->img);
  ASSERT_EQ(16, sharer.GetWidth());
  int r = -1, g = -1, b = -1, a = -1;
  // (10, 10) lies inside the 16 x 16 size but beyond the real 4 x 4 surface. Reads leave the
  // outputs untouched, writes are dropped, GetPixel gives 0 and the point counts as transparent.
  sharer.GetRGBA(10, 10, r, g, b, a);
  EXPECT_EQ(-1, r);
  sharer.PutRGBA(10, 10, 0, 0, 0, 0);
  sharer.PutRGB(15, 3, 0, 0, 0);
  EXPECT_EQ(0u, sharer.GetPixel(15, 15));
  EXPECT_EQ(1, sharer.IsTransparent(10, 10));
  EXPECT_EQ(0, sharer.IsIn(10, 10, 1, 1));
  EXPECT_EQ(1, sharer.IsIn(3, 3, 1, 1));
  sharer.GetRGBA(3, 3, r, g, b, a);
  EXPECT_EQ(255, r);
}

// ---- compositing onto the picture ----

TEST_F(ObrazTest, BlitComposesByDrawnPositions) {
  Obraz target;
  GivePicture(target, 10, 10, 4, 4, kClear);
  target.SetLod(10, 0);  // drawn at (20, 10)
  Obraz source;
  GivePicture(source, 21, 11, 1, 1, kRed);
  // The source at (21, 11), minus the target's drawn position (20, 10), lands on pixel (1, 1).
  target.Blit(&source);
  EXPECT_EQ(kRed, PixelOf(target.GetImage()->img, 1, 1));
  EXPECT_EQ(kClear, PixelOf(target.GetImage()->img, 0, 0));
  target.Blit(nullptr);

  // A source with a filter: the filter's opacity below 255, its composed layers if any.
  FakeFilter filter;
  Obraz blue;
  GivePicture(blue, 20, 10, 1, 1, kBlue);
  // The filter's result is a copy of the blue record at (20, 10), which is target pixel (0, 0).
  filter.result = *blue.GetScreenImage();
  filter.opacity = 0;  // draws nothing
  Obraz filtered;
  GivePicture(filtered, 0, 0, 1, 1, kBlue);
  filtered.SetFilter(&filter);
  target.Blit(&filtered);
  EXPECT_EQ(kClear, PixelOf(target.GetImage()->img, 0, 0));
  filter.opacity = 255;
  filter.composed = new Image(*blue.GetScreenImage());
  filter.composed->x = 23;  // the composed record, not the result, is blitted
  target.Blit(&filtered);
  // 23 − 20 = 3, so column 3; ComposeBlends has now cleared its record.
  EXPECT_EQ(kBlue, PixelOf(target.GetImage()->img, 3, 0));
  EXPECT_EQ(kClear, PixelOf(target.GetImage()->img, 0, 0));
  target.Blit(&filtered);  // no layers now: the result
  EXPECT_EQ(kBlue, PixelOf(target.GetImage()->img, 0, 0));
  filtered.SetFilter(nullptr);
}

TEST_F(ObrazTest, BlitMaskTakesColourFromSourceAndAlphaFromMask) {
  Obraz target, source, mask;
  GivePicture(target, 0, 0, 2, 1, kRed);
  GivePicture(source, 0, 0, 2, 1, kBlue);
  GivePicture(mask, 0, 0, 2, 1, RGBA{0, 0, 0, 100});
  // Without a mask nothing is composed.
  target.BlitMask(&source, nullptr);
  EXPECT_EQ(kRed, PixelOf(target.GetImage()->img, 0, 0));
  target.BlitMask(&source, &mask);
  EXPECT_EQ(RGBA({0, 0, 255, 100}), PixelOf(target.GetImage()->img, 1, 0));
  // Paint fills every pixel, alpha included, with the given values.
  target.Paint(9, 9, 9, 9, 0);
  EXPECT_EQ(RGBA({9, 9, 9, 9}), PixelOf(target.GetImage()->img, 1, 0));
}

// A drawable that is drawn with no picture at all (as a text never rendered).
class UndrawnObraz : public Obraz {
 public:
  Image* GetFilteredScreenImage() override { return nullptr; }
};

TEST_F(ObrazTest, ADrawableDrawnWithNoPictureComposesAsAnEmptyOne) {
  Obraz target, source, mask;
  GivePicture(target, 0, 0, 2, 1, kRed);
  GivePicture(source, 0, 0, 2, 1, kBlue);
  GivePicture(mask, 0, 0, 2, 1, RGBA{0, 0, 0, 100});
  UndrawnObraz undrawn;
  GivePicture(undrawn, 0, 0, 2, 1, kBlue);  // its own picture is not what it draws
  // An undrawn drawable used as source, as mask or as both turns each operation into a no-op, so
  // the target stays red.
  target.BlitMask(&undrawn, &mask);
  target.BlitMask(&source, &undrawn);
  target.BlitMask(&undrawn, &undrawn);
  target.Blit(&undrawn);
  EXPECT_EQ(kRed, PixelOf(target.GetImage()->img, 0, 0));
  EXPECT_EQ(kRed, PixelOf(target.GetImage()->img, 1, 0));
}

// ---- the draw pass ----

class ObrazDrawTest : public ObrazTest {
protected:
  void SetUp() override {
    ObrazTest::SetUp();
    // Each draw test starts from a uniform grey screen.
    GraphAPI::FillScreenRGB(100, 100, 100);
  }
  static RGBA Screen(int x, int y) {
    RGBA c = PixelOf(GraphAPI::ScreenSurface, x, y);
    // Alpha is cleared so that comparisons use colour only.
    c.a = 0;
    return c;
  }
};

TEST_F(ObrazDrawTest, DrawsTheVisiblePartAtTheDrawnPosition) {
  const RGBA grey{100, 100, 100, 0};
  Obraz o;
  GivePicture(o, 10, 10, 3, 3, kRed);
  o.SetLod(2, 0);
  // The picture is drawn from 12 to 14 and the clip's right edge is 14, so only columns 12 and 13
  // show.
  o.SetClip(0, 0, 14, 100);  // shows columns 12 and 13 only
  o.Draw();
  EXPECT_EQ(RGBA({255, 0, 0, 0}), Screen(12, 10));
  EXPECT_EQ(RGBA({255, 0, 0, 0}), Screen(13, 12));
  EXPECT_EQ(grey, Screen(14, 10));
  EXPECT_EQ(grey, Screen(11, 10));

  GraphAPI::FillScreenRGB(100, 100, 100);
  o.Hide();
  o.Draw();
  EXPECT_EQ(grey, Screen(12, 10));
  o.Show();
  o.SetClip(0, 0, 5, 5);  // nothing visible
  o.Draw();
  EXPECT_EQ(grey, Screen(12, 10));
}

TEST_F(ObrazDrawTest, CentringOffsetsMoveTheDrawnPicture) {
  // (810 − 800) / 2 = 5 and (620 − 600) / 2 = 10 are subtracted, so the pixel at (20, 20) lands on
  // (15, 10).
  GraphAPI::SetAppSize(810, 620);  // offsets 5, 10
  Obraz o;
  GivePicture(o, 20, 20, 1, 1, kBlue);
  o.Draw();
  EXPECT_EQ(RGBA({0, 0, 255, 0}), Screen(15, 10));
}

TEST_F(ObrazDrawTest, LightDrawingAddsThePictureToTheScreenUnderIt) {
  // Background columns of different greys, so a misplaced background shows.
  for (int x = 0; x < 10; x++)
    for (int y = 0; y < 3; y++)
      ruvtest::SetPixelOf(GraphAPI::ScreenSurface, x, y, RGBA{x * 10, x * 10, x * 10, 255});
  // A deep backup, and one still sharing the picture's surface: the same light, and the
  // picture itself is never touched.
  for (int deep : {1, 0}) {
    Obraz o;
    GivePicture(o, 2, 0, 4, 2, RGBA{50, 60, 70, 255});
    o.SetClip(4, 0, 100, 100);  // the left two columns are cut off
    o.SetDrawMode(1, deep);
    // The screen is repainted before each frame, so the second frame checks that the first left
    // the picture and the backup unchanged.
    for (int frame = 0; frame < 2; frame++) {
      for (int x = 0; x < 10; x++)
        for (int y = 0; y < 3; y++)
          ruvtest::SetPixelOf(GraphAPI::ScreenSurface, x, y, RGBA{x * 10, x * 10, x * 10, 255});
      o.Draw();
      // Light drawing adds the picture to the grey under it: column 4 is 40 + (50, 60, 70) and
      // column 5 is 50 plus the same. Column 3 is clipped and column 6 lies past the picture, so
      // both keep their grey.
      EXPECT_EQ(RGBA({90, 100, 110, 0}), Screen(4, 0)) << deep;
      EXPECT_EQ(RGBA({100, 110, 120, 0}), Screen(5, 1)) << deep;
      EXPECT_EQ(RGBA({30, 30, 30, 0}), Screen(3, 0)) << deep;
      EXPECT_EQ(RGBA({60, 60, 60, 0}), Screen(6, 0)) << deep;
      EXPECT_EQ(RGBA({50, 60, 70, 255}), PixelOf(o.GetImage()->img, 3, 1)) << deep;
    }
  }
}

// ---- the scene list ----

TEST_F(ObrazTest, DestroyedDrawableLeavesTheSceneList) {
  SceneManager scene;
  SceneManager::Current = &scene;
  Obraz* a = new Obraz();
  Obraz b;
  scene.AddImage(a);
  scene.AddImage(&b);
  ASSERT_EQ(2, scene.GetImageCount());
  // Deleting a drawable takes it out of the scene list without a RemoveImage call.
  delete a;
  EXPECT_EQ(1, scene.GetImageCount());
  EXPECT_TRUE(scene.HasImage(&b));
  scene.RemoveImage(&b);
  SceneManager::Current = nullptr;
}

}  // namespace
