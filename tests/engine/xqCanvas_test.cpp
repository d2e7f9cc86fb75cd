/*
 * Tests xqCanvas on an 800 by 600 video. They cover construction with and without a size, PutPixel
 * clipped to the picture, fills that remember their colour, and borders that touch only edge
 * pixels and composite once per bar. They also cover copies made from an Image or an Obraz. Every
 * check reads pixels back with PixelOf from the canvas's own surface.
 */
#include "engine/xqCanvas.h"

#include <gtest/gtest.h>

#include "support/DrawingKit.h"

using ruvtest::PixelOf;
using ruvtest::RGBA;

namespace {

class xqCanvasTest : public ::testing::Test {
protected:
  void SetUp() override { ruvtest::StartVideo(800, 600); }
};

TEST_F(xqCanvasTest, CreatesAnEmptyOwnedSurfaceAtItsPlace) {
  xqCanvas none;
  // A default canvas has no surface, and its pen starts at 255 in the channels checked.
  EXPECT_EQ(nullptr, none.GetImage()->img);
  EXPECT_EQ(255, none.GetPenR());
  EXPECT_EQ(255, none.GetPenB());

  xqCanvas atOrigin(0, 0, 5, 4);
  ASSERT_NE(nullptr, atOrigin.GetImage()->img);
  EXPECT_EQ(FIRST, atOrigin.GetImage()->imgtype);
  EXPECT_EQ(0, atOrigin.GetPosX());
  EXPECT_EQ(5, atOrigin.GetWidth());
  EXPECT_EQ(1, atOrigin.HasVisiblePart());
  // A new surface starts fully transparent, checked at the last pixel (4, 3) of a 5 by 4 canvas.
  EXPECT_EQ(RGBA({0, 0, 0, 0}), PixelOf(atOrigin.GetImage()->img, 4, 3));

  xqCanvas placed(10, 20, 3, 2);
  EXPECT_EQ(10, placed.GetPosX());
  EXPECT_EQ(20, placed.GetPosY());
  // The visible part starts where the canvas was placed.
  EXPECT_EQ(10, placed.GetVisiblePart()->x);
  placed.Create(1, 1, 2, 2);  // re-created: moved by (1, 1) from where it stood
  EXPECT_EQ(2, placed.GetWidth());
  EXPECT_EQ(1, placed.GetPosX());
}

TEST_F(xqCanvasTest, PutPixelOnlyInsideThePicture) {
  xqCanvas c(0, 0, 4, 3);
  c.SetPenColor(1, 2, 3);
  c.PutPixel(3, 2);
  EXPECT_EQ(RGBA({1, 2, 3, 255}), PixelOf(c.GetImage()->img, 3, 2));
  // Each of these points lies one step outside the 4 by 3 picture on some side, so PutPixel must
  // ignore them all and only the pixel at (3, 2) stays painted.
  for (auto p : {std::pair<int, int>{4, 3}, {4, 0}, {0, 3}, {-1, 0}, {0, -1}}) {
    c.PutPixel(p.first, p.second);
  }
  int painted = 0;
  for (int y = 0; y < 3; y++)
    for (int x = 0; x < 4; x++) painted += PixelOf(c.GetImage()->img, x, y).a != 0;
  EXPECT_EQ(1, painted);
  xqCanvas none;
  // PutPixel on a canvas with no surface must do nothing.
  none.PutPixel(0, 0);
}

TEST_F(xqCanvasTest, FillRemembersTheColour) {
  xqCanvas c(0, 0, 3, 2);
  c.Fill(10, 20, 30, 40);
  EXPECT_EQ(10, c.GetFillR());
  EXPECT_EQ(20, c.GetFillG());
  EXPECT_EQ(30, c.GetFillB());
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 3; x++) EXPECT_EQ(RGBA({10, 20, 30, 40}), PixelOf(c.GetImage()->img, x, y));
  // FillRGB fills with alpha 255 and also updates the remembered fill colour, and Clear sets every
  // pixel back to transparent black.
  c.FillRGB(7, 8, 9);
  EXPECT_EQ(7, c.GetFillR());
  EXPECT_EQ(RGBA({7, 8, 9, 255}), PixelOf(c.GetImage()->img, 2, 1));
  c.Clear();
  EXPECT_EQ(RGBA({0, 0, 0, 0}), PixelOf(c.GetImage()->img, 2, 1));
}

TEST_F(xqCanvasTest, BorderSetsExactlyTheEdgePixels) {
  const RGBA inside{1, 2, 3, 255};
  const RGBA edge{200, 100, 50, 255};
  for (int lod : {0, 7}) {  // placed anywhere, with or without an offset
    xqCanvas c(30, 40, 10, 5);
    c.SetLod(lod, lod);
    c.Fill(inside.r, inside.g, inside.b, inside.a);
    c.DrawBorder(1, edge.r, edge.g, edge.b, edge.a);
    int edges = 0, unchanged = 0;
    for (int y = 0; y < 5; y++) {
      for (int x = 0; x < 10; x++) {
        bool onEdge = x == 0 || y == 0 || x == 9 || y == 4;
        RGBA p = PixelOf(c.GetImage()->img, x, y);
        edges += onEdge && p == edge;
        unchanged += !onEdge && p == inside;
      }
    }
    // A 10 by 5 border of width 1 has 2 * 10 + 2 * 3 = 26 edge pixels and 8 * 3 = 24 inside, and
    // both counts must hold for each lod value.
    EXPECT_EQ(26, edges) << lod;
    EXPECT_EQ(24, unchanged) << lod;
  }
  // Half-transparent bars: each pass composites once, so the two bottom corners, where the
  // bottom bar and a side bar meet, are composited twice.
  xqCanvas c(0, 0, 4, 3);
  c.Fill(0, 0, 0, 255);
  c.DrawBorder(1, 255, 255, 255, 128);
  // White at alpha 128 over black gives 128. A second pass over that gives 128 + 127 * 128 / 255,
  // about 191, which marks the corners where two bars overlap.
  const RGBA once{128, 128, 128, 255}, twice{191, 191, 191, 255};
  EXPECT_EQ(once, PixelOf(c.GetImage()->img, 0, 0));
  EXPECT_EQ(once, PixelOf(c.GetImage()->img, 3, 0));
  EXPECT_EQ(once, PixelOf(c.GetImage()->img, 1, 2));
  EXPECT_EQ(once, PixelOf(c.GetImage()->img, 0, 1));
  EXPECT_EQ(twice, PixelOf(c.GetImage()->img, 0, 2));
  EXPECT_EQ(twice, PixelOf(c.GetImage()->img, 3, 2));
  EXPECT_EQ(RGBA({0, 0, 0, 255}), PixelOf(c.GetImage()->img, 1, 1));

  xqCanvas none;
  // Drawing a border on a canvas without a surface must do nothing.
  none.DrawBorder(1, 1, 1, 1, 255);
  xqCanvas thin(0, 0, 3, 1);
  // A border width of 2 on a canvas one pixel tall must stay inside the surface.
  thin.DrawBorder(2, 1, 1, 1, 255);  // thicker than the canvas: nothing breaks
}

TEST_F(xqCanvasTest, CreateFromImageCopiesTheShownPixels) {
  Image image;
  ruvtest::MakePicture(&image, 100, 50, 20, 10, RGBA{0, 0, 255, 255});
  ruvtest::SetPixelOf(image.img, 19, 9, RGBA{9, 8, 7, 60});
  xqCanvas c(&image);
  ASSERT_NE(nullptr, c.GetImage()->img);
  // The canvas gets its own surface, which holds a copy of the source's pixels.
  EXPECT_NE(image.img, c.GetImage()->img);
  EXPECT_EQ(100, c.GetPosX());
  EXPECT_EQ(50, c.GetPosY());
  EXPECT_EQ(20, c.GetWidth());
  EXPECT_EQ(10, c.GetHeight());
  EXPECT_EQ(RGBA({0, 0, 255, 255}), PixelOf(c.GetImage()->img, 0, 0));
  EXPECT_EQ(RGBA({9, 8, 7, 60}), PixelOf(c.GetImage()->img, 19, 9));
  // The source keeps its blending settings.
  EXPECT_NE(0u, image.img->flags & SDL_SRCALPHA);

  // Only the shown part, from its source offset.
  image.srx = 18;
  image.sry = 8;
  image.w = 2;
  image.h = 2;
  // With srx 18, sry 8 and a 2 by 2 size, source pixel (19, 9) lands at (1, 1) of the copy.
  xqCanvas part(&image);
  EXPECT_EQ(2, part.GetWidth());
  EXPECT_EQ(RGBA({9, 8, 7, 60}), PixelOf(part.GetImage()->img, 1, 1));

  // From its own picture.
  part.CreateFromImage(part.GetImage());
  // Copying a canvas from its own picture must keep its pixels.
  EXPECT_EQ(RGBA({9, 8, 7, 60}), PixelOf(part.GetImage()->img, 1, 1));

  Image rectangle;
  rectangle.x = 3;
  rectangle.w = 4;
  rectangle.h = 4;
  // An Image without a surface gives a transparent canvas of its size at its position.
  xqCanvas blank(&rectangle);
  EXPECT_EQ(3, blank.GetPosX());
  EXPECT_EQ(RGBA({0, 0, 0, 0}), PixelOf(blank.GetImage()->img, 0, 0));
  // A null source leaves the canvas without a surface.
  xqCanvas fromNull(static_cast<Image*>(nullptr));
  EXPECT_EQ(nullptr, fromNull.GetImage()->img);
}

TEST_F(xqCanvasTest, CreateFromObrazTakesItsDrawnPlace) {
  Obraz o;
  o.Create(4, 3, 5, 6, 7, 255);
  o.SetPos(10, 10);
  o.SetLod(-2, 1);
  xqCanvas c(&o);
  // The position is the Obraz's position plus its SetLod values: 10 - 2 = 8 and 10 + 1 = 11.
  EXPECT_EQ(8, c.GetPosX());
  EXPECT_EQ(11, c.GetPosY());
  EXPECT_EQ(4, c.GetWidth());
  // The last pixel of the 4 by 3 copy carries the colour the Obraz was created with.
  EXPECT_EQ(RGBA({5, 6, 7, 255}), PixelOf(c.GetImage()->img, 3, 2));
  xqCanvas fromNull(static_cast<Obraz*>(nullptr));
  EXPECT_EQ(nullptr, fromNull.GetImage()->img);
}

}  // namespace
