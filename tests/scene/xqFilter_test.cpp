// Image filters: where the result lands for each pivot rule, what is drawn (opacity, layers,
// clip, additive light, threshold, mirror), and that a filter, its target and its layers never
// reach a deleted one. Pixels are read from the screen surface and from the result pictures.
#include "scene/xqFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/GraphAPI.h"
#include "engine/Obraz.h"
#include "support/DrawingKit.h"

namespace {

using ruvtest::PixelOf;
using ruvtest::RGBA;

const RGBA kRed{255, 0, 0, 255};
const RGBA kBlue{0, 0, 255, 255};
const RGBA kClear{0, 0, 0, 0};

class FilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ruvtest::StartVideo(800, 600);
    GraphAPI::FillScreenRGB(0, 0, 0);
  }

  // A drawable owning a w x h picture of one colour at position (x, y).
  static std::unique_ptr<Obraz> Picture(int x, int y, int w, int h, RGBA fill) {
    auto o = std::make_unique<Obraz>();
    o->Create(w, h, fill.r, fill.g, fill.b, fill.a);
    o->SetPos(x, y);
    return o;
  }
  static RGBA Screen(int x, int y) { return PixelOf(GraphAPI::ScreenSurface, x, y); }
  static RGBA ResultPixel(xqFilter& f, int x, int y) { return PixelOf(f.GetResultImage()->img, x, y); }
};

struct Rect {
  int x, y, w, h;
  bool operator==(const Rect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};
std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "(" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << ")";
}
Rect RectOf(const Image* i) { return {i->x, i->y, i->w, i->h}; }

TEST_F(FilterTest, UntransformedFilterShowsTheTargetUnchangedAtItsPlaceWhateverThePivot) {
  // Negative drawn positions too: an exact placement is never rounded off by one.
  for (int pivot : {0, 1, 2}) {
    for (int x : {100, -100}) {
      SCOPED_TRACE(testing::Message() << "pivot " << pivot << ", x " << x);
      auto target = Picture(x, 50, 40, 20, kRed);
      target->SetLod(-10, -5);
      xqFilter f;
      f.SetPivotType(pivot);
      f.Link(target.get());
      EXPECT_EQ(RectOf(f.GetResultImage()), (Rect{x - 10, 45, 40, 20}));
      EXPECT_EQ(f.GetResultImage()->img, target->GetImage()->img);  // shared, not copied
      EXPECT_EQ(target->GetFilter(), &f);
      EXPECT_EQ(target->GetLodX(), 0);
      EXPECT_EQ(target->GetScreenX(), x - 10);
      EXPECT_EQ(target->GetWidth(), 40);
    }
  }
}

TEST_F(FilterTest, DrawingThroughTheFilterPutsTheTargetOnTheScreenAndReplacesItsOwnDrawing) {
  auto target = Picture(100, 50, 40, 20, kRed);
  xqFilter f;
  f.Link(target.get());
  f.SetZoom(2.0);
  target->Draw();  // the target hands its drawing to the filter: 80 x 40 centred
  EXPECT_EQ(Screen(80, 40), kRed);
  EXPECT_EQ(Screen(159, 79), kRed);
  EXPECT_EQ(Screen(79, 40), (RGBA{0, 0, 0, 255}));
  EXPECT_EQ(Screen(160, 79), (RGBA{0, 0, 0, 255}));
}

TEST_F(FilterTest, ZoomIsPlacedByThePivotRule) {
  struct Row {
    int pivot;
    int lodx, lody;
    Rect expected;
  } rows[] = {
      // Centred on the target's rectangle (drawn at (190, 160), 40 x 20).
      {0, -10, -40, {170, 150, 80, 40}},
      // The position point (200, 200) stays; the offset (-10, -40) becomes (-20, -80).
      {1, -10, -40, {180, 120, 80, 40}},
      {1, 10, 40, {220, 280, 80, 40}},
      // An unknown pivot leaves the result where rendering put it.
      {7, -10, -40, {0, 0, 80, 40}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "pivot " << row.pivot << ", offset " << row.lodx);
    auto target = Picture(200, 200, 40, 20, kRed);
    target->SetLod(row.lodx, row.lody);
    xqFilter f;
    f.SetPivotType(row.pivot);
    f.Link(target.get());
    f.SetZoom(2.0);
    EXPECT_EQ(RectOf(f.GetResultImage()), row.expected);
    EXPECT_EQ(target->GetScreenX(), row.expected.x);
    EXPECT_EQ(target->GetHeight(), 40);
    EXPECT_EQ(f.GetResultImage()->imgtype, FIRST);
  }
}

// Centring counts halves in real numbers: 40 x 20 at (100, 50) zoomed by 0.55 is 22 x 11,
// placed at (100 + 9, 50 + 4.5), rounded to (109, 55); halves round up at negative places too.
TEST_F(FilterTest, CentringRoundsAnOddDifferenceOfSizes) {
  struct Row {
    int x, y;
    double zoom;
    Rect expected;
  } rows[] = {
      {100, 50, 0.55, {109, 55, 22, 11}},
      {-100, -50, 0.55, {-91, -45, 22, 11}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "at " << row.x << ", " << row.y);
    auto target = Picture(row.x, row.y, 40, 20, kRed);
    xqFilter f;
    f.SetPivotType(xqFilter::PIVOT_CENTRE);
    f.Link(target.get());
    f.SetZoom(row.zoom);
    EXPECT_EQ(RectOf(f.GetResultImage()), row.expected);
  }
}

TEST_F(FilterTest, PivotTwoTurnsAboutThePositionPoint) {
  // 40 x 20, left half red, right half blue, position point at its top-left corner. Turned by
  // 90 degrees (counter-clockwise on screen) about that corner it stands above the point, the
  // blue half on top.
  auto target = Picture(100, 100, 40, 20, kRed);
  SDL_Rect right = {20, 0, 20, 20};
  SDL_FillRect(target->GetImage()->img, &right, SDL_MapRGBA(target->GetImage()->img->format, 0, 0, 255, 255));
  xqFilter f;
  f.Link(target.get());
  f.SetSmooth(0);
  f.SetRotPoint(0, 0);
  EXPECT_EQ(f.GetPivotType(), xqFilter::PIVOT_ROTATE);
  f.SetAngle(90.0);
  // SDL_gfx gives 22 x 40 for this turn, the picture within a pixel of the middle.
  EXPECT_EQ(RectOf(f.GetResultImage()), (Rect{99, 60, 22, 40}));
  target->Draw();
  EXPECT_EQ(Screen(102, 65), kBlue);
  EXPECT_EQ(Screen(117, 78), kBlue);
  EXPECT_EQ(Screen(102, 83), kRed);
  EXPECT_EQ(Screen(117, 98), kRed);
  EXPECT_EQ(Screen(110, 100), (RGBA{0, 0, 0, 255}));
  EXPECT_EQ(Screen(121, 80), (RGBA{0, 0, 0, 255}));
}

TEST_F(FilterTest, SmoothingOffLastsUntilTheTransformIsGoneAgain) {
  auto target = Picture(0, 0, 4, 4, kRed);
  xqFilter f;
  f.Link(target.get());
  f.SetSmooth(0);
  f.SetZoom(2.0);
  EXPECT_EQ(f.GetSmooth(), 0);
  EXPECT_EQ(f.IsTransformed(), 1);
  f.SetZoom(1.0);
  EXPECT_EQ(f.GetSmooth(), 1);
  EXPECT_EQ(f.IsTransformed(), 0);
}

TEST_F(FilterTest, ZoomsSdlGfxCannotMakeLeaveAnEmptyResult) {
  auto target = Picture(10, 10, 40, 20, kRed);
  xqFilter f;
  f.Link(target.get());
  for (double zoom : {1e6, -1e6, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    f.SetZoom(zoom);
    EXPECT_EQ(f.GetResultImage()->img, nullptr) << zoom;
    EXPECT_EQ(target->GetWidth(), 0) << zoom;
    target->Draw();
  }
  f.SetAngleZoom(30.0, 0.0);  // SDL_gfx keeps at least one pixel
  EXPECT_NE(f.GetResultImage()->img, nullptr);
  f.SetAngle(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(f.GetResultImage()->img, nullptr);
}

TEST_F(FilterTest, OpacityDrawsAnAlphaScaledCopyAndLeavesThePictureAlone) {
  auto target = Picture(10, 10, 4, 4, kRed);
  xqFilter f;
  f.Link(target.get());
  f.SetOpacity(0);
  target->Draw();
  EXPECT_EQ(Screen(11, 11), (RGBA{0, 0, 0, 255}));
  EXPECT_EQ(f.NeedsCompose(), 1);

  f.SetOpacity(128);  // alpha 255 x 128 / 255 = 128 over black
  target->Draw();
  EXPECT_NEAR(Screen(11, 11).r, 128, 1);
  EXPECT_EQ(PixelOf(target->GetImage()->img, 1, 1), kRed);

  GraphAPI::FillScreenRGB(0, 0, 0);
  f.SetOpacity(255);
  EXPECT_EQ(f.NeedsCompose(), 0);
  target->Draw();
  EXPECT_EQ(Screen(11, 11), kRed);
}

TEST_F(FilterTest, PicturesWithoutAnAlphaChannelFadeAndLoseWhatALayerCutsAway) {
  Image opaque;
  GraphAPI::CreateOpaqueSurface(&opaque, 4, 4);
  GraphAPI::FillRGB(&opaque, 255, 0, 0);
  Obraz target;
  target.SetImage(&opaque);
  target.SetPos(10, 10);
  xqFilter f;
  f.Link(&target);
  f.SetOpacity(128);
  target.Draw();
  EXPECT_NEAR(Screen(11, 11).r, 128, 1);

  GraphAPI::FillScreenRGB(0, 0, 255);
  f.SetOpacity(255);
  auto layer = Picture(12, 10, 2, 4, kRed);
  f.AddBlend(layer.get(), xqFilter::LAYER_MASK);
  target.Draw();
  EXPECT_EQ(Screen(10, 11), kBlue);  // cut away: the screen shows through
  EXPECT_EQ(Screen(12, 11), kRed);
}

TEST_F(FilterTest, TheTargetsClipCutsWhatTheFilterDraws) {
  auto target = Picture(10, 10, 10, 10, kRed);
  target->SetClip(0, 0, 15, 800);
  xqFilter f;
  f.Link(target.get());
  target->Draw();
  EXPECT_EQ(Screen(14, 12), kRed);
  EXPECT_EQ(Screen(15, 12), (RGBA{0, 0, 0, 255}));
}

TEST_F(FilterTest, AdditiveTargetIsAddedOntoTheScreenUnderIt) {
  // Draw mode 1: the screen under the picture, with the picture added at the opacity.
  GraphAPI::FillScreenRGB(10, 20, 30);
  auto target = Picture(30, 40, 4, 4, RGBA{100, 0, 0, 255});
  target->SetDrawMode(1, 1);
  xqFilter f;
  f.Link(target.get());
  target->Draw();
  // sa = (255 x 255) >> 8 = 254; red (100 x 254 + 10 x 255) >> 8, the others (c x 255) >> 8.
  EXPECT_EQ(Screen(31, 41), (RGBA{109, 19, 29, 255}));
  EXPECT_EQ(Screen(34, 41), (RGBA{10, 20, 30, 255}));
}

TEST_F(FilterTest, LayerModesComposeOverTheResult) {
  // A red 4 x 2 target at (10, 10); the layer covers its right half.
  struct Row {
    const char* name;
    int mode;
    RGBA layer;
    RGBA left, right;  // composed pixels under the left and the right half
  } rows[] = {
      {"blend", xqFilter::LAYER_BLEND, {0, 0, 255, 128}, kRed, {127, 0, 128, 255}},
      {"lineardodge", xqFilter::LAYER_LINEARDODGE, {0, 255, 0, 255}, kRed, {255, 255, 0, 255}},
      {"mask", xqFilter::LAYER_MASK, {0, 0, 0, 255}, kClear, kRed},
      {"umask", xqFilter::LAYER_UMASK, {0, 0, 0, 255}, kRed, kClear},
      {"loupe", xqFilter::LAYER_LOUPE, {0, 0, 255, 255}, kClear, kBlue},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto target = Picture(10, 10, 4, 2, kRed);
    auto layer = Picture(12, 10, 2, 2, row.layer);
    xqFilter f;
    f.Link(target.get());
    f.AddBlend(layer.get(), row.mode);
    std::unique_ptr<Image> composed(f.ComposeBlends());
    ASSERT_NE(composed, nullptr);
    EXPECT_EQ(RectOf(composed.get()), (Rect{10, 10, 4, 2}));
    EXPECT_EQ(PixelOf(composed->img, 0, 1), row.left);
    EXPECT_EQ(PixelOf(composed->img, 3, 1), row.right);
    EXPECT_EQ(PixelOf(target->GetImage()->img, 3, 1), kRed);  // the picture is untouched
  }
}

TEST_F(FilterTest, LayersStackInOrderAndAreDrawnWithTheTarget) {
  auto target = Picture(10, 10, 4, 2, kRed);
  auto green = Picture(10, 10, 2, 2, RGBA{0, 255, 0, 255});
  auto hole = Picture(13, 10, 1, 2, kBlue);
  xqFilter f;
  f.Link(target.get());
  f.AddBlend(green.get(), xqFilter::LAYER_BLEND);
  f.AddBlend(hole.get(), xqFilter::LAYER_UMASK);
  target->Draw();
  EXPECT_EQ(Screen(10, 10), (RGBA{0, 255, 0, 255}));
  EXPECT_EQ(Screen(12, 10), kRed);
  EXPECT_EQ(Screen(13, 10), (RGBA{0, 0, 0, 255}));

  // Removing a drawable that is no layer changes nothing; removing a layer drops its mode too.
  f.RemoveBlend(target.get());
  EXPECT_EQ(f.GetLayerCount(), 2);
  f.RemoveBlend(green.get());
  ASSERT_EQ(f.GetLayerCount(), 1);
  EXPECT_EQ(f.GetLayerMode(0), xqFilter::LAYER_UMASK);
  f.RemoveAllBlends();
  EXPECT_EQ(f.GetLayerCount(), 0);
  EXPECT_EQ(f.ComposeBlends(), nullptr);
}

TEST_F(FilterTest, ThresholdAndMirrorLastUntilTheNextRender) {
  auto target = Picture(10, 10, 3, 1, RGBA{255, 255, 255, 255});
  SDL_Surface* s = target->GetImage()->img;
  ruvtest::SetPixelOf(s, 1, 0, RGBA{100, 100, 100, 200});
  ruvtest::SetPixelOf(s, 2, 0, RGBA{0, 0, 0, 255});
  xqFilter f;
  f.ReverseXY(1, 0);  // no target: nothing
  f.SetLevel(127);
  EXPECT_EQ(f.GetLevel(), 127);
  EXPECT_EQ(f.GetResultImage()->img, nullptr);
  f.Link(target.get());

  f.SetLevel(127);
  EXPECT_EQ(ResultPixel(f, 0, 0), (RGBA{255, 255, 255, 255}));
  EXPECT_EQ(ResultPixel(f, 1, 0), (RGBA{0, 0, 0, 200}));
  EXPECT_EQ(ResultPixel(f, 2, 0), (RGBA{0, 0, 0, 255}));
  EXPECT_EQ(PixelOf(s, 1, 0), (RGBA{100, 100, 100, 200}));

  f.ReverseXY(1, 0);
  EXPECT_EQ(ResultPixel(f, 0, 0), (RGBA{0, 0, 0, 255}));
  EXPECT_EQ(ResultPixel(f, 1, 0), (RGBA{100, 100, 100, 200}));
  EXPECT_EQ(ResultPixel(f, 2, 0), (RGBA{255, 255, 255, 255}));

  f.Render();
  EXPECT_EQ(f.GetResultImage()->img, s);
}

TEST_F(FilterTest, LinkingTheSameDrawableAgainRendersNothingNewAndUnlinkResets) {
  auto target = Picture(10, 10, 4, 4, kRed);
  xqFilter f;
  f.SetZoom(2.0);  // kept for the first link
  f.Link(target.get());
  SDL_Surface* rendered = f.GetResultImage()->img;
  ASSERT_NE(rendered, nullptr);
  EXPECT_EQ(f.GetResultImage()->w, 8);
  f.Link(target.get());
  EXPECT_EQ(f.GetResultImage()->img, rendered);

  // A new picture drops the target's link; linking it again takes it back, zoom kept.
  target->Create(2, 2, 0, 0, 255, 255);
  target->Release();
  target->Create(3, 3, 0, 0, 255, 255);
  EXPECT_EQ(target->GetFilter(), nullptr);
  f.Link(target.get());
  EXPECT_EQ(target->GetFilter(), &f);
  EXPECT_EQ(f.GetResultImage()->w, 6);

  f.Unlink();
  EXPECT_EQ(target->GetFilter(), nullptr);
  EXPECT_EQ(f.GetTarget(), nullptr);
  EXPECT_EQ(f.GetResultImage()->img, nullptr);
  EXPECT_EQ(f.IsTransformed(), 0);
  f.SetAngle(10.0);
  f.Unlink();  // unlinked: only the transform is reset
  EXPECT_EQ(f.GetAngle(), 0.0);
}

TEST_F(FilterTest, AFilterAndItsTargetUnlinkEachOtherWhicheverDiesFirst) {
  auto target = Picture(10, 10, 4, 4, kRed);
  auto f = std::make_unique<xqFilter>();
  f->Link(target.get());
  f->SetZoom(2.0);
  f.reset();
  EXPECT_EQ(target->GetFilter(), nullptr);
  EXPECT_EQ(target->GetWidth(), 4);
  target->Draw();
  EXPECT_EQ(Screen(11, 11), kRed);

  f = std::make_unique<xqFilter>();
  f->Link(target.get());
  f->SetZoom(2.0);
  target.reset();
  EXPECT_EQ(f->GetTarget(), nullptr);
  EXPECT_EQ(f->GetResultImage()->img, nullptr);
  f->DrawToScreen();
  f->SetZoom(3.0);
  f->Unlink();

  // After the target released its picture (its link dropped), dying still reaches the filter.
  auto reloaded = Picture(10, 10, 4, 4, kRed);
  f->Link(reloaded.get());
  reloaded->Release();
  reloaded.reset();
  EXPECT_EQ(f->GetTarget(), nullptr);
}

TEST_F(FilterTest, ADrawableIsHeldByOneFilterAndADeletedLayerIsDropped) {
  auto target = Picture(10, 10, 4, 4, kRed);
  xqFilter first, second;
  first.Link(target.get());
  second.Link(target.get());
  EXPECT_EQ(first.GetTarget(), nullptr);
  EXPECT_EQ(target->GetFilter(), &second);

  auto layer = Picture(10, 10, 2, 2, kBlue);
  auto kept = Picture(12, 10, 2, 2, kBlue);
  first.Link(kept.get());
  second.AddBlend(layer.get(), xqFilter::LAYER_BLEND);
  second.AddBlend(kept.get(), xqFilter::LAYER_LINEARDODGE);
  second.AddBlend(layer.get(), xqFilter::LAYER_UMASK);
  layer.reset();
  ASSERT_EQ(second.GetLayerCount(), 1);
  EXPECT_EQ(second.GetLayer(0), kept.get());
  EXPECT_EQ(second.GetLayerMode(0), xqFilter::LAYER_LINEARDODGE);
  target->Draw();
  kept.reset();  // both a layer of one filter and the target of the other
  EXPECT_EQ(second.GetLayerCount(), 0);
  EXPECT_EQ(first.GetTarget(), nullptr);
  target->Draw();
}

TEST_F(FilterTest, DeletedLayersTargetsAndFiltersLetGoAtOnce) {
  auto target = Picture(10, 10, 4, 4, kRed);
  auto layer = Picture(10, 10, 2, 2, kBlue);
  auto kept = Picture(12, 10, 2, 2, kBlue);
  xqFilter f;
  f.Link(target.get());
  f.AddBlend(layer.get(), xqFilter::LAYER_BLEND);
  f.AddBlend(kept.get(), xqFilter::LAYER_MASK);
  layer->Withdraw();
  ASSERT_EQ(f.GetLayerCount(), 1);
  EXPECT_EQ(f.GetLayer(0), kept.get());
  f.AddBlend(layer.get(), xqFilter::LAYER_BLEND);  // a deleted drawable is no layer
  EXPECT_EQ(f.GetLayerCount(), 1);

  f.Withdraw();
  EXPECT_EQ(f.GetTarget(), nullptr);
  EXPECT_EQ(target->GetFilter(), nullptr);
  EXPECT_EQ(f.GetLayerCount(), 0);
  // Freed in any order now: neither side points at the other.
  target.reset();
  kept.reset();
}

TEST_F(FilterTest, PlaceAndDrawDrawsOntoAnyPictureAndDrawImageAnyRecord) {
  auto target = Picture(2, 3, 2, 2, kRed);
  target->SetLod(1, 1);
  xqFilter f;
  f.Link(target.get());
  target->SetPos(4, 3);  // moved after the render: the draw places it again
  Image canvas;
  GraphAPI::CreateOpaqueSurface(&canvas, 10, 10);
  f.PlaceAndDraw(canvas.img);
  EXPECT_EQ(PixelOf(canvas.img, 5, 4), kRed);
  EXPECT_EQ(PixelOf(canvas.img, 4, 4), (RGBA{0, 0, 0, 255}));
  EXPECT_EQ(RectOf(f.GetResultImage()), (Rect{5, 4, 2, 2}));

  Image other;
  ruvtest::MakePicture(&other, 50, 60, 2, 2, kBlue);
  f.DrawImage(&other);
  EXPECT_EQ(Screen(51, 61), kBlue);
  f.CopyResultToBackup();
  EXPECT_EQ(f.GetBackup()->img, f.GetResultImage()->img);
}

}  // namespace
