// Image record: sharing references, hit masks, rectangle helpers.
#include "engine/Image.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/GraphAPI.h"
#include "support/DrawingKit.h"

using ruvtest::MakePicture;
using ruvtest::RGBA;

namespace {

class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override { ruvtest::StartVideo(320, 240); }
};

TEST_F(ImageTest, ShallowCopySharesAndKeepsThePictureAliveAfterTheOwnerDies) {
  Image* owner = new Image;
  MakePicture(owner, 5, 6, 4, 3, RGBA{10, 20, 30, 255});
  owner->BuildBitmask(0);
  SDL_Surface* surface = owner->img;
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(owner->imgtype, FIRST);

  Image copy(*owner);
  EXPECT_EQ(copy.img, surface);
  EXPECT_EQ(copy.imgtype, NONFIRST);
  EXPECT_EQ(copy.parent, owner);
  EXPECT_EQ(copy.bitmask, owner->bitmask);
  EXPECT_EQ(copy.x, 5);
  EXPECT_EQ(copy.w, 4);
  EXPECT_EQ(surface->refcount, 2);

  {
    Image second;
    second = copy;  // assignment shares too
    EXPECT_EQ(surface->refcount, 3);
  }
  EXPECT_EQ(surface->refcount, 2);

  delete owner;  // the sharer keeps a valid picture and mask
  EXPECT_EQ(surface->refcount, 1);
  EXPECT_EQ(ruvtest::PixelOf(copy.img, 3, 2), (RGBA{10, 20, 30, 255}));
  EXPECT_TRUE(copy.GetBitmaskBit(3, 2));
}

TEST_F(ImageTest, CopyOverAPictureAcquiresBeforeReleasing) {
  Image a;
  MakePicture(&a, 0, 0, 2, 2, RGBA{1, 2, 3, 255});
  Image b(a);
  // b already shares a's surface; copying the same picture again must not free it.
  GraphAPI::CopyImage(&a, &b);
  const Image& same = b;
  b = same;
  EXPECT_EQ(a.img->refcount, 2);
  Image c;
  MakePicture(&c, 0, 0, 1, 1, RGBA{0, 0, 0, 255});
  SDL_Surface* old = c.img;
  old->refcount++;  // keep it observable
  c = a;            // c's own picture is released
  EXPECT_EQ(old->refcount, 1);
  SDL_FreeSurface(old);
  EXPECT_EQ(a.img->refcount, 3);
}

TEST_F(ImageTest, FreeImageReleasesSurfaceAndMaskButKeepsTheRectangle) {
  for (int kind : {FIRST, NONFIRST}) {
    Image owner;
    MakePicture(&owner, 7, 8, 3, 2, RGBA{0, 0, 0, 255});
    owner.BuildBitmask(1);
    Image record(owner);
    record.imgtype = kind;
    GraphAPI::FreeImage(&record);
    EXPECT_EQ(record.img, nullptr);
    EXPECT_EQ(record.bitmask, nullptr);
    EXPECT_EQ(record.bitmaskw, 0);
    EXPECT_EQ(record.bitmaskh, 0);
    EXPECT_EQ(record.imgtype, NONFIRST);
    EXPECT_EQ(record.parent, nullptr);
    EXPECT_EQ(record.x, 7);
    EXPECT_EQ(record.w, 3);
    // The owner's mask is still whole.
    EXPECT_EQ(owner.bitmaskw, 5);
    EXPECT_TRUE(owner.GetBitmaskBit(4, 3));
  }
}

TEST_F(ImageTest, BuildBitmaskFromAlphaWithMargin) {
  Image opaque;
  MakePicture(&opaque, 0, 0, 1, 1, RGBA{9, 9, 9, 255});
  opaque.BuildBitmask(0);
  EXPECT_EQ(opaque.bitmaskw, 1);
  EXPECT_EQ(opaque.bitmaskh, 1);
  EXPECT_TRUE(opaque.GetBitmaskBit(0, 0));

  opaque.BuildBitmask(2);
  ASSERT_EQ(opaque.bitmaskw, 5);
  ASSERT_EQ(opaque.bitmaskh, 5);
  int set = 0;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) set += opaque.GetBitmaskBit(x, y) ? 1 : 0;
  EXPECT_EQ(set, 25);

  Image clear;
  MakePicture(&clear, 0, 0, 3, 3, RGBA{255, 255, 255, 0});
  clear.BuildBitmask(1);
  ASSERT_EQ(clear.bitmaskw, 5);
  set = 0;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) set += clear.GetBitmaskBit(x, y) ? 1 : 0;
  EXPECT_EQ(set, 0);

  // One opaque pixel at (2, 0) of a 4 x 2 picture, margin 1: the 3 x 3 square around cell (3, 1).
  Image one;
  MakePicture(&one, 0, 0, 4, 2, RGBA{0, 0, 0, 0});
  ruvtest::SetPixelOf(one.img, 2, 0, RGBA{1, 1, 1, 1});
  one.BuildBitmask(1);
  for (int y = 0; y < one.bitmaskh; ++y)
    for (int x = 0; x < one.bitmaskw; ++x)
      EXPECT_EQ(one.GetBitmaskBit(x, y) != 0, x >= 2 && x <= 4 && y <= 2) << x << "," << y;
}

TEST_F(ImageTest, BuildBitmaskIsBoundedAndRefusesOverflowingSizes) {
  Image picture;
  MakePicture(&picture, 0, 0, 2, 2, RGBA{0, 0, 0, 255});
  picture.w = 50;  // the record claims more than the surface holds
  picture.h = 40;
  picture.BuildBitmask(0);
  EXPECT_EQ(picture.bitmaskw, 50);
  EXPECT_TRUE(picture.GetBitmaskBit(1, 1));
  EXPECT_FALSE(picture.GetBitmaskBit(2, 2));

  picture.BuildBitmask(INT_MAX / 2);
  EXPECT_EQ(picture.bitmask, nullptr);
  EXPECT_EQ(picture.bitmaskw, 0);
  picture.BuildBitmask(-1);  // negative margin: nothing
  EXPECT_EQ(picture.bitmask, nullptr);
}

TEST_F(ImageTest, BuildBitmaskMatchesTheSquareAroundEveryOpaquePixel) {
  // Scattered opaque pixels (rows with gaps, neighbours, an empty row) against the rule
  // itself: cell (ix, iy) is set when some opaque (px, py) has px <= ix <= px + 2r and
  // py <= iy <= py + 2r.
  const int w = 9, h = 6;
  const char* rows[h] = {"#..#....#", ".........", "..##...#.", "#.......#", "....#....", "##.....##"};
  Image picture;
  MakePicture(&picture, 0, 0, w, h, RGBA{0, 0, 0, 0});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (rows[y][x] == '#') ruvtest::SetPixelOf(picture.img, x, y, RGBA{5, 5, 5, 200});
  for (int r : {0, 1, 2, 4}) {
    picture.BuildBitmask(r);
    ASSERT_EQ(picture.bitmaskw, w + 2 * r);
    ASSERT_EQ(picture.bitmaskh, h + 2 * r);
    for (int iy = 0; iy < picture.bitmaskh; ++iy)
      for (int ix = 0; ix < picture.bitmaskw; ++ix) {
        bool expected = false;
        for (int py = 0; py < h; ++py)
          for (int px = 0; px < w; ++px)
            if (rows[py][px] == '#' && px <= ix && ix <= px + 2 * r && py <= iy && iy <= py + 2 * r)
              expected = true;
        EXPECT_EQ(picture.GetBitmaskBit(ix, iy) != 0, expected) << "r " << r << " at " << ix << "," << iy;
      }
  }
}

TEST_F(ImageTest, BuildBitmaskWithAHugeMarginFinishes) {
  // A script's "bitmask 16383" on a 64 x 64 picture: a mask of about 10^9 cells, built in
  // time proportional to its size (not 32767 x 32767 cells per opaque pixel).
  Image picture;
  MakePicture(&picture, 0, 0, 64, 64, RGBA{0, 0, 0, 255});
  picture.BuildBitmask(16383);
  ASSERT_NE(picture.bitmask, nullptr);
  EXPECT_EQ(picture.bitmaskw, 64 + 2 * 16383);
  EXPECT_TRUE(picture.GetBitmaskBit(0, 0));
  EXPECT_TRUE(picture.GetBitmaskBit(picture.bitmaskw - 1, picture.bitmaskh - 1));
  EXPECT_TRUE(picture.GetBitmaskBit(20000, 63 + 2 * 16383));
  picture.FreeBitmask();
}

TEST_F(ImageTest, GetBitmaskBitPastTheEndPrintsAndReadsClear) {
  Image picture;
  MakePicture(&picture, 0, 0, 2, 2, RGBA{0, 0, 0, 255});
  picture.BuildBitmask(0);
  testing::internal::CaptureStdout();
  EXPECT_TRUE(picture.GetBitmaskBit(1, 1));    // pos 3: the last cell
  EXPECT_FALSE(picture.GetBitmaskBit(0, 2));   // pos 4 = size
  EXPECT_FALSE(picture.GetBitmaskBit(-5, 0));  // negative: silent
  EXPECT_TRUE(picture.GetBitmaskBit(2, 0));    // beyond the width reads the next row
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nerror!!!!! pos=4, size=4 ix=0,iy=2 w=2, h=2\n");
}

TEST_F(ImageTest, CopyMaskSharesAndIsRefusedForAnOwner) {
  Image owner;
  MakePicture(&owner, 0, 0, 2, 2, RGBA{0, 0, 0, 255});
  owner.BuildBitmask(0);
  Image frame(owner);
  frame.FreeBitmask();
  frame.CopyMask();  // from its parent
  EXPECT_EQ(frame.bitmask, owner.bitmask);
  EXPECT_EQ(frame.bitmaskw, 2);

  Image other;
  MakePicture(&other, 0, 0, 1, 1, RGBA{0, 0, 0, 255});
  other.BuildBitmask(0);
  unsigned char* own = other.bitmask;
  testing::internal::CaptureStdout();
  other.CopyMask(&owner);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Image::CopyMask imgtype=FIRST!\n");
  EXPECT_EQ(other.bitmask, own);
  EXPECT_EQ(other.bitmaskw, 1);
}

Image Rect(int x, int y, int w, int h) {
  Image r;
  r.x = x;
  r.y = y;
  r.w = w;
  r.h = h;
  return r;
}

TEST(ClipImageRect, CutsAgainstCornersAndKeepsOutUntouchedWhenNothingIsLeft) {
  Image src = Rect(-10, 20, 100, 50);
  Image clip = Rect(0, 0, 80, 60);  // corners
  Image out;
  ASSERT_EQ(ClipImageRect(&src, &clip, &out), 1);
  EXPECT_EQ(out.x, 0);
  EXPECT_EQ(out.y, 20);
  EXPECT_EQ(out.w, 80);
  EXPECT_EQ(out.h, 40);
  EXPECT_EQ(out.srx, 10);
  EXPECT_EQ(out.sry, 0);

  struct Case {
    Image src;
    int result;
  } cases[] = {
      {Rect(80, 10, 5, 5), 0},  // on the right edge
      {Rect(-5, 10, 5, 5), 0},  // ends on the left edge
      {Rect(10, 60, 5, 5), 0},  // on the bottom edge
      {Rect(10, -5, 5, 5), 0},  // ends on the top edge
      {Rect(79, 59, 5, 5), 1},  // one corner pixel left
      // Numbers whose sums leave the int range (positions and sizes from scripts) are cut
      // like any others, without overflow.
      {Rect(2147483600, 10, 2147483647, 5), 0},
      {Rect(-2147483647, 10, 5, 5), 0},
      {Rect(-2147483647, 59, 2147483647, 2147483647), 0},  // ends exactly at x = 0
      {Rect(-2147483647, 59, 2147483647 - 79, 2147483647), 0},
  };
  for (const Case& c : cases) {
    Image untouched = Rect(1, 2, 3, 4);
    EXPECT_EQ(ClipImageRect(&c.src, &clip, &untouched), c.result) << c.src.x << "," << c.src.y;
    if (c.result == 0) {
      EXPECT_EQ(untouched.x, 1);
      EXPECT_EQ(untouched.w, 3);
    } else {
      EXPECT_EQ(untouched.w, 1);
      EXPECT_EQ(untouched.h, 1);
    }
  }

  // In place, as a drawable clips its visible part; the XYWH form gives the same.
  Image inPlace = Rect(-10, 20, 100, 50);
  ASSERT_EQ(ClipImageRectXYWH(&inPlace, &clip, &inPlace), 1);  // clip as x, y, w, h: the same box here
  EXPECT_EQ(inPlace.x, 0);
  EXPECT_EQ(inPlace.w, 80);
  EXPECT_EQ(inPlace.srx, 10);

  // A huge rectangle clipped to the screen-sized box keeps its source offset exact.
  Image huge = Rect(-2000000000, -2000000000, 2147483647, 2147483647);
  Image box = Rect(0, 0, 80, 60);
  ASSERT_EQ(ClipImageRectXYWH(&huge, &box, &out), 1);
  EXPECT_EQ(out.x, 0);
  EXPECT_EQ(out.w, 80);
  EXPECT_EQ(out.srx, 2000000000);
  Image farBox = Rect(2147483000, 2147483000, 2000, 2000);  // its corners pass the int range
  Image inside = Rect(2147483600, 2147483600, 10, 10);
  ASSERT_EQ(ClipImageRectXYWH(&inside, &farBox, &out), 1);
  EXPECT_EQ(out.w, 10);
}

TEST(RectHelpers, PointsTrianglesAndMoves) {
  Image r = Rect(10, 10, 10, 10);
  EXPECT_EQ(PointInRect(10, 10, &r), 1);
  EXPECT_EQ(PointInRect(20, 15, &r), 0);
  EXPECT_EQ(PointInRect(15, 20, &r), 0);
  // Kind 0: on or below the falling diagonal; 3 above; 1 on or below the rising one; 2 above.
  struct Case {
    int px, py, kind, result;
  } cases[] = {{12, 18, 0, 1}, {18, 12, 0, 0}, {18, 12, 3, 1}, {12, 18, 3, 0}, {18, 18, 1, 1},
               {11, 11, 1, 0}, {11, 11, 2, 1}, {18, 18, 2, 0}, {15, 15, 4, 0}, {25, 25, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(PointInTriangle(c.px, c.py, &r, c.kind), c.result) << c.px << "," << c.py << " kind " << c.kind;

  Image inner = Rect(12, 12, 2, 2);
  EXPECT_EQ(RectInRect(&inner, &r), 1);
  EXPECT_EQ(RectInRect(&r, &inner), 0);

  Image moving = Rect(-5, 18, 4, 4);
  EXPECT_EQ(MoveRectInside(&moving, &r), 0);
  EXPECT_EQ(moving.x, 10);
  EXPECT_EQ(moving.y, 16);
  Image big = Rect(0, 0, 30, 4);
  EXPECT_EQ(MoveRectInside(&big, &r), -1);
  EXPECT_EQ(big.x, 0);
}

TEST(RawPixels, AccessorsStayInsideTheSurface) {
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 2, 2, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
  ASSERT_NE(s, nullptr);
  PutPixel32(s, 1, 1, 0x12345678);
  EXPECT_EQ(GetPixel32(s, 1, 1), 0x12345678u);
  PutPixel32(s, 2, 0, 1);  // outside: ignored
  PutPixel32(s, 0, -1, 1);
  EXPECT_EQ(GetPixel32(s, 5, 5), 0u);
  EXPECT_EQ(GraphAPI::GetSurfacePixel(s, -1, 0), 0u);
  GraphAPI::PutSurfacePixel(s, 0, 2, 7);
  EXPECT_EQ(GetPixel32(s, 0, 0), 0u);
  EXPECT_EQ(Clamp255(300), 255);
  EXPECT_EQ(Clamp255(-4), -4);
  SDL_FreeSurface(s);
}

}  // namespace
