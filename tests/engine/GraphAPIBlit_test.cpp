// Blits, compositing, whole-image operations and scaling.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/GraphAPI.h"
#include "engine/PackedKernels.h"
#include "engine/PixelAccess.h"
#include "support/DrawingKit.h"

using ruvtest::MakePicture;
using ruvtest::PixelOf;
using ruvtest::RGBA;
using ruvtest::SetPixelOf;

namespace {

class BlitTest : public ::testing::Test {
 protected:
  void SetUp() override { ruvtest::StartVideo(320, 240); }
};

// A 1 x 1 picture at (0, 0) of the given colour (with alpha unless opaque is asked for).
void Dot(Image* image, RGBA c, bool withAlpha = true) {
  GraphAPI::CreateSurface(image, 1, 1, withAlpha ? 1 : 0);
  SetPixelOf(image->img, 0, 0, c);
}

TEST_F(BlitTest, SinglePixelRules) {
  using Op = std::function<void(Image*, Image*)>;
  struct Case {
    const char* name;
    RGBA dst, src;
    Op op;
    RGBA expected;
  } cases[] = {
      {"blend",
       {0, 0, 255, 255},
       {200, 100, 0, 128},
       [](Image* d, Image* s) { GraphAPI::Blend(d, s); },
       {100, 50, 127, 255}},
      {"blend onto clear",
       {1, 2, 3, 0},
       {200, 100, 0, 128},
       [](Image* d, Image* s) { GraphAPI::Blend(d, s); },
       {1, 2, 3, 0}},
      {"dodge clamps",
       {100, 100, 100, 255},
       {200, 200, 200, 255},
       [](Image* d, Image* s) { GraphAPI::LinearDodge(d, s); },
       {255, 255, 255, 255}},
      {"dodge onto clear",
       {100, 100, 100, 0},
       {200, 200, 200, 255},
       [](Image* d, Image* s) { GraphAPI::LinearDodge(d, s); },
       {100, 100, 100, 0}},
      {"dodge keeps alpha",
       {10, 20, 30, 100},
       {50, 60, 70, 51},
       [](Image* d, Image* s) { GraphAPI::LinearDodge(d, s); },
       {13, 19, 25, 100}},
      {"add",
       {0, 0, 0, 0},
       {255, 0, 0, 255},
       [](Image* d, Image* s) { GraphAPI::BlitAdd(d, s, 255); },
       {253, 0, 0, 255}},
      {"add of clear source",
       {5, 6, 7, 8},
       {255, 0, 0, 0},
       [](Image* d, Image* s) { GraphAPI::BlitAdd(d, s, 255); },
       {5, 6, 7, 8}},
      // sa = (1 * 1000000) >> 8 = 3906; red = (1 * 3906 + 0) >> 8 = 15 (a strength is not capped
      // at 65536: the result still grows with it up to the clamp)
      {"add with a large strength",
       {0, 0, 0, 0},
       {1, 0, 0, 1},
       [](Image* d, Image* s) { GraphAPI::BlitAdd(d, s, 1000000); },
       {15, 0, 0, 255}},
      {"add with the largest strength",
       {0, 0, 0, 0},
       {1, 0, 0, 1},
       [](Image* d, Image* s) { GraphAPI::BlitAdd(d, s, 2147483647); },
       {255, 0, 0, 255}},
      {"add with strength 0",
       {5, 6, 7, 8},
       {255, 0, 0, 255},
       [](Image* d, Image* s) { GraphAPI::BlitAdd(d, s, 0); },
       {5, 6, 7, 8}},
      {"alpha opaque",
       {9, 9, 9, 77},
       {10, 20, 30, 255},
       [](Image* d, Image* s) { GraphAPI::BlitAlpha(d, s, 255); },
       {10, 20, 30, 255}},
      {"alpha clear source",
       {9, 9, 9, 77},
       {10, 20, 30, 0},
       [](Image* d, Image* s) { GraphAPI::BlitAlpha(d, s, 255); },
       {9, 9, 9, 77}},
      // sa = 100 * 128 / 255 = 50; oa = 50 + 205 * 200 / 255 = 210; w = 160
      {"alpha mixed",
       {40, 80, 120, 200},
       {200, 100, 0, 100},
       [](Image* d, Image* s) { GraphAPI::BlitAlpha(d, s, 128); },
       {78, 84, 91, 210}},
      {"alpha 0 does nothing",
       {9, 9, 9, 77},
       {10, 20, 30, 255},
       [](Image* d, Image* s) { GraphAPI::BlitAlpha(d, s, 0); },
       {9, 9, 9, 77}},
      {"erase", {9, 9, 9, 77}, {0, 0, 0, 1}, [](Image* d, Image* s) { GraphAPI::Erase(d, s); }, {0, 0, 0, 0}},
      {"erase under clear",
       {9, 9, 9, 77},
       {0, 0, 0, 0},
       [](Image* d, Image* s) { GraphAPI::Erase(d, s); },
       {9, 9, 9, 77}},
      {"umask opaque", {9, 9, 9, 77}, {0, 0, 0, 255}, [](Image* d, Image* s) { GraphAPI::UMask(d, s); }, {0, 0, 0, 0}},
      {"umask 254", {9, 9, 9, 77}, {0, 0, 0, 254}, [](Image* d, Image* s) { GraphAPI::UMask(d, s); }, {9, 9, 9, 77}},
      {"mask clear layer",
       {9, 9, 9, 77},
       {5, 5, 5, 0},
       [](Image* d, Image* s) { GraphAPI::Mask(d, s, 0); },
       {0, 0, 0, 0}},
      {"mask layer alpha",
       {9, 9, 9, 77},
       {5, 5, 5, 30},
       [](Image* d, Image* s) { GraphAPI::Mask(d, s, 1); },
       {9, 9, 9, 30}},
      {"mask opaque layer",
       {9, 9, 9, 77},
       {5, 5, 5, 255},
       [](Image* d, Image* s) { GraphAPI::Mask(d, s, 1); },
       {9, 9, 9, 77}},
      {"loupe first layer",
       {0, 0, 0, 0},
       {10, 20, 30, 255},
       [](Image* d, Image* s) {
         Image lens;
         Dot(&lens, {0, 0, 0, 128});
         GraphAPI::Loupe(d, s, &lens, 255, 0);
       },
       {10, 20, 30, 128}},
      {"loupe under clear lens",
       {0, 0, 0, 0},
       {10, 20, 30, 255},
       [](Image* d, Image* s) {
         Image lens;
         Dot(&lens, {0, 0, 0, 0});
         GraphAPI::Loupe(d, s, &lens, 255, 0);
       },
       {0, 0, 0, 0}},
      {"loupe later onto clear",
       {50, 50, 50, 0},
       {10, 20, 30, 100},
       [](Image* d, Image* s) {
         Image lens;
         Dot(&lens, {0, 0, 0, 128});
         GraphAPI::Loupe(d, s, &lens, 255, 1);
       },
       {10, 20, 30, 100}},
      // la = 100; oa = 100 + 200 * 155 / 255 = 221; c = (l*100 + d*200*155/255) / 221; alpha 221 * 128 / 255 = 110
      {"loupe later stacks",
       {200, 100, 0, 200},
       {0, 100, 200, 100},
       [](Image* d, Image* s) {
         Image lens;
         Dot(&lens, {0, 0, 0, 128});
         GraphAPI::Loupe(d, s, &lens, 255, 1);
       },
       {110, 100, 90, 110}},
      // la = 1, d.a = 1: oa = 1 and c = 255 + 254 would wrap; it is clamped.
      {"loupe clamps",
       {255, 255, 255, 1},
       {255, 255, 255, 1},
       [](Image* d, Image* s) {
         Image lens;
         Dot(&lens, {0, 0, 0, 255});
         GraphAPI::Loupe(d, s, &lens, 255, 1);
       },
       {255, 255, 255, 1}},
  };
  for (const Case& c : cases) {
    Image dst, src;
    Dot(&dst, c.dst);
    Dot(&src, c.src);
    c.op(&dst, &src);
    EXPECT_EQ(PixelOf(dst.img, 0, 0), c.expected) << c.name;
  }
}

TEST_F(BlitTest, WholeImageRules) {
  struct Case {
    const char* name;
    RGBA before;
    std::function<void(Image*)> op;
    RGBA expected;
  } cases[] = {
      {"threshold white", {255, 255, 255, 9}, [](Image* i) { GraphAPI::Threshold(i, 127); }, {255, 255, 255, 9}},
      {"threshold black", {0, 0, 0, 9}, [](Image* i) { GraphAPI::Threshold(i, 127); }, {0, 0, 0, 9}},
      {"threshold clear kept", {255, 255, 255, 0}, [](Image* i) { GraphAPI::Threshold(i, 127); }, {255, 255, 255, 0}},
      // lum = 0.3*100 + 0.59*200 + 0.11*50 = 153.5 -> 153, not above 153
      {"threshold at lum", {100, 200, 50, 255}, [](Image* i) { GraphAPI::Threshold(i, 153); }, {0, 0, 0, 255}},
      {"paint flat", {1, 2, 3, 4}, [](Image* i) { GraphAPI::Paint(i, 300, 20, 30, 40, 0); }, {44, 20, 30, 40}},
      {"paint multiply",
       {100, 200, 250, 200},
       [](Image* i) { GraphAPI::Paint(i, 255, 255, 255, 128, 1); },
       {100, 200, 250, 100}},
      {"paint colour", {1, 2, 3, 4}, [](Image* i) { GraphAPI::Paint(i, 7, 8, 9, 200, 2); }, {7, 8, 9, 4}},
      {"paint clear kept", {1, 2, 3, 0}, [](Image* i) { GraphAPI::Paint(i, 7, 8, 9, 200, 0); }, {1, 2, 3, 0}},
      {"paint unknown mode", {1, 2, 3, 4}, [](Image* i) { GraphAPI::Paint(i, 7, 8, 9, 200, 3); }, {1, 2, 3, 4}},
      {"multiply alpha", {1, 2, 3, 200}, [](Image* i) { GraphAPI::MultiplyAlpha(i, 128); }, {1, 2, 3, 100}},
  };
  for (const Case& c : cases) {
    Image image;
    Dot(&image, c.before);
    c.op(&image);
    EXPECT_EQ(PixelOf(image.img, 0, 0), c.expected) << c.name;
  }
}

TEST_F(BlitTest, FadedCopyIsAnAlphaScaledCloneAndReusesItsSurface) {
  // Random pixels, the shown part 35 x 4 of a 37 x 6 surface: exactly CloneImage then
  // MultiplyAlpha, first into a new surface, then into the same one again.
  Image src;
  MakePicture(&src, 3, 4, 37, 6, RGBA{0, 0, 0, 0});
  std::mt19937 random(3);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 37; ++x)
      SetPixelOf(src.img, x, y,
                 RGBA{static_cast<int>(random() % 256), static_cast<int>(random() % 256),
                      static_cast<int>(random() % 256), static_cast<int>(random() % 256)});
  src.w = 35;
  src.h = 4;
  Image faded;
  for (int bits : {512, 256, 128}) {
    packed::LimitVectorBits(bits);
    for (int a : {77, 254, 0}) {
      Image expected;
      GraphAPI::CloneImage(&src, &expected);
      GraphAPI::MultiplyAlpha(&expected, a);
      GraphAPI::FadedCopy(&faded, &src, 200);
      SDL_Surface* first = faded.img;
      GraphAPI::FadedCopy(&faded, &src, a);
      EXPECT_EQ(faded.img, first);
      EXPECT_EQ(faded.imgtype, FIRST);
      EXPECT_EQ(faded.x, 3);
      EXPECT_EQ(faded.w, 35);
      faded.w = expected.w = 37;
      faded.h = expected.h = 6;
      EXPECT_EQ(GraphAPI::Equal(&faded, &expected), 1) << a << ", vectors up to " << bits << " bits";
    }
  }
  packed::LimitVectorBits(512);

  // A picture without an alpha channel fades too; no source leaves nothing.
  Image opaque;
  Dot(&opaque, RGBA{10, 20, 30, 255}, false);
  GraphAPI::FadedCopy(&faded, &opaque, 100);
  EXPECT_EQ(PixelOf(faded.img, 0, 0), (RGBA{10, 20, 30, 100}));
  GraphAPI::FadedCopy(&faded, &opaque, 50);
  EXPECT_EQ(PixelOf(faded.img, 0, 0), (RGBA{10, 20, 30, 50}));
  Image none;
  GraphAPI::FadedCopy(&faded, &none, 50);
  EXPECT_EQ(faded.img, nullptr);
}

// The compositing loops against the formulas computed plainly from SDL's decoded colours, on
// random pixels, with the source placed off the destination's origin and with a source
// offset; pixels outside the overlap must not change.
TEST_F(BlitTest, CompositingMatchesTheFormulasOnRandomPictures) {
  for (int bits : {512, 256, 128}) {
    SCOPED_TRACE("vectors up to " + std::to_string(bits) + " bits where present");
    packed::LimitVectorBits(bits);
    std::mt19937 random(7);
    // Alphas of every kind pixel by pixel, or (rowKinds) one kind for a whole row, so that whole
    // vector blocks are opaque, clear or partly covered together.
    bool rowKinds = false;
    auto fillRandom = [&](Image* image) {
      for (int y = 0; y < image->img->h; ++y)
        for (int x = 0, kind = 0; x < image->img->w; ++x) {
          if (!rowKinds || x == 0) kind = static_cast<int>(random() % 4);
          const int a = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<int>(random() % 256);
          SetPixelOf(image->img, x, y,
                     RGBA{static_cast<int>(random() % 256), static_cast<int>(random() % 256),
                          static_cast<int>(random() % 256), a});
        }
    };
    using Formula = std::function<bool(RGBA s, RGBA d, RGBA & out)>;
    struct Case {
      const char* name;
      std::function<void(Image*, Image*)> op;
      Formula formula;
      bool bySourceCoordinates;
    } cases[] = {
        {"blend", [](Image* d, Image* s) { GraphAPI::Blend(d, s); },
         [](RGBA s, RGBA d, RGBA& o) {
           if (!s.a || !d.a) return false;
           auto c = [&](int sc, int dc) { return (s.a * sc + (255 - s.a) * dc) / 255; };
           o = {c(s.r, d.r), c(s.g, d.g), c(s.b, d.b), d.a};
           return true;
         },
         true},
        {"lineardodge", [](Image* d, Image* s) { GraphAPI::LinearDodge(d, s); },
         [](RGBA s, RGBA d, RGBA& o) {
           if (!s.a || !d.a) return false;
           auto c = [&](int sc, int dc) { return Clamp255((sc * s.a + dc * d.a) / 255); };
           o = {c(s.r, d.r), c(s.g, d.g), c(s.b, d.b), d.a};
           return true;
         },
         true},
        {"add", [](Image* d, Image* s) { GraphAPI::BlitAdd(d, s, 200); },
         [](RGBA s, RGBA d, RGBA& o) {
           if (!s.a) return false;
           const int sa = (s.a * 200) >> 8;
           auto c = [&](int sc, int dc) { return Clamp255((sc * sa + dc * 255) >> 8); };
           o = {c(s.r, d.r), c(s.g, d.g), c(s.b, d.b), 255};
           return true;
         },
         true},
        {"alpha", [](Image* d, Image* s) { GraphAPI::BlitAlpha(d, s, 180); },
         [](RGBA s, RGBA d, RGBA& o) {
           if (!s.a) return false;
           const int sa = s.a * 180 / 255;
           const int oa = (sa + (255 - sa) * d.a / 255) & 255;
           if (!oa) return false;
           const int w = oa - sa;
           auto c = [&](int sc, int dc) { return (w * dc + sc * sa) / oa; };
           o = {c(s.r, d.r), c(s.g, d.g), c(s.b, d.b), oa};
           return true;
         },
         false},
    };
    // Surface layouts: the display format (packed fast path), another colour order with alpha
    // on top, and alpha in the low byte (the general 32-bit path).
    struct Layout {
      const char* name;
      Uint32 r, g, b, a;
    } layouts[] = {{"display", 0, 0, 0, 0},
                   {"abgr", 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
                   {"rgba", 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF}};
    auto make = [](Image* image, int w, int h, const Layout& l) {
      if (l.a == 0) {
        GraphAPI::CreateSurface(image, w, h, 1);
        return;
      }
      image->img = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, l.r, l.g, l.b, l.a);
      image->imgtype = FIRST;
      GraphAPI::ResetRect(image);
    };
    for (bool blocks : {false, true})
      for (const Case& c : cases)
        for (const Layout& dstLayout : layouts)
          for (const Layout& srcLayout : {layouts[0], dstLayout}) {
            random.seed(7);
            rowKinds = blocks;
            Image dst, src;
            make(&dst, 37, 23, dstLayout);
            make(&src, 30, 20, srcLayout);
            fillRandom(&dst);
            fillRandom(&src);
            dst.x = 5;
            dst.y = 4;
            src.x = 12;  // src pixel (u, v) lies over dst pixel (u + 7, v + 3) ...
            src.y = 7;
            src.srx = 2;  // ... and the shown part starts at (2, 1) of its surface
            src.sry = 1;
            src.w = 28;
            src.h = 19;
            Image before;
            GraphAPI::CloneImage(&dst, &before);
            c.op(&dst, &src);
            int changed = 0;
            for (int y = 0; y < 23; ++y)
              for (int x = 0; x < 37; ++x) {
                // By source coordinates: src pixel (u, v) pairs with dst pixel (u + 7, v + 3).
                // By positions: src pixel (2 + i, 1 + j) pairs with dst pixel (7 + i, 3 + j).
                const int u = c.bySourceCoordinates ? x - 7 : x - 7 + 2;
                const int v = c.bySourceCoordinates ? y - 3 : y - 3 + 1;
                const int i = u - 2, j = v - 1;  // step inside the shown part
                RGBA d = PixelOf(before.img, x, y), expected = d;
                const bool paired = i >= 0 && j >= 0 && i < 28 && j < 19 && u < 30 && v < 20;
                if (paired) {
                  RGBA out;
                  if (c.formula(PixelOf(src.img, u, v), d, out)) expected = out;
                }
                const RGBA got = PixelOf(dst.img, x, y);
                if (!(got == expected)) {
                  ADD_FAILURE() << c.name << " dst " << dstLayout.name << " src " << srcLayout.name << " at " << x
                                << "," << y << " got (" << got.r << "," << got.g << "," << got.b << "," << got.a
                                << ") want (" << expected.r << "," << expected.g << "," << expected.b << ","
                                << expected.a << ")";
                  return;
                }
                changed += got == d ? 0 : 1;
              }
            EXPECT_GT(changed, 100) << c.name;
          }
  }
  packed::LimitVectorBits(512);
}

TEST_F(BlitTest, LoupeMatchesTheFormulasOnRandomPictures) {
  for (int bits : {512, 256, 128}) {
    SCOPED_TRACE("vectors up to " + std::to_string(bits) + " bits where present");
    packed::LimitVectorBits(bits);
    std::mt19937 random(11);
    bool rowKinds = false;  // as in the test above
    auto fill = [&](Image* image) {
      for (int y = 0; y < image->img->h; ++y)
        for (int x = 0, kind = 0; x < image->img->w; ++x) {
          if (!rowKinds || x == 0) kind = static_cast<int>(random() % 4);
          const int a = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<int>(random() % 256);
          SetPixelOf(image->img, x, y,
                     RGBA{static_cast<int>(random() % 256), static_cast<int>(random() % 256),
                          static_cast<int>(random() % 256), a});
        }
    };
    const int W = 44, H = 40, LW = 35, LH = 37;
    for (bool blocks : {false, true})
      for (bool packedLayout : {true, false})
        for (int opacity : {255, 170})
          for (int index : {0, 1}) {
            rowKinds = blocks;
            Image dst, layer, lens;
            if (packedLayout) {
              GraphAPI::CreateSurface(&dst, W, H, 1);
            } else {
              dst.img = SDL_CreateRGBSurface(SDL_SWSURFACE, W, H, 32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF);
              dst.imgtype = FIRST;
              GraphAPI::ResetRect(&dst);
            }
            GraphAPI::CreateSurface(&layer, LW, LH, 1);
            GraphAPI::CreateSurface(&lens, W, H, 1);
            fill(&dst);
            fill(&layer);
            fill(&lens);
            layer.x = 3;
            layer.y = 2;
            Image before;
            GraphAPI::CloneImage(&dst, &before);
            GraphAPI::Loupe(&dst, &layer, &lens, opacity, index);
            for (int y = 0; y < H; ++y)
              for (int x = 0; x < W; ++x) {
                RGBA d = PixelOf(before.img, x, y), expected = d;
                const int i = x - 3, j = y - 2;
                if (i >= 0 && j >= 0 && i < LW && j < LH) {
                  const RGBA l = PixelOf(layer.img, i, j);
                  const int m = PixelOf(lens.img, x, y).a;
                  const int la = l.a * opacity / 255;
                  if (m != 0 && la != 0) {
                    if (index == 0) {
                      expected = {l.r, l.g, l.b, la * m / 255};
                    } else if (la == 255 || d.a == 0) {
                      expected = {l.r, l.g, l.b, la};
                    } else {
                      const int oa = la + d.a * (255 - la) / 255;
                      auto c = [&](int lc, int dc) { return Clamp255((lc * la + (dc * d.a * (255 - la)) / 255) / oa); };
                      expected = {c(l.r, d.r), c(l.g, d.g), c(l.b, d.b), oa * m / 255};
                    }
                  }
                }
                const RGBA got = PixelOf(dst.img, x, y);
                if (!(got == expected)) {
                  ADD_FAILURE() << "packed " << packedLayout << " opacity " << opacity << " index " << index << " at "
                                << x << "," << y << " got (" << got.r << "," << got.g << "," << got.b << "," << got.a
                                << ") want (" << expected.r << "," << expected.g << "," << expected.b << ","
                                << expected.a << ")";
                  return;
                }
              }
          }
  }
  packed::LimitVectorBits(512);
}

TEST_F(BlitTest, DestinationWithoutAlphaTakesTheOpaqueRules) {
  // BlitAlpha onto a picture without alpha mixes every pixel; a 24-bit destination (the
  // general accessor path) gives the same colours as a 32-bit one.
  Image src;
  Dot(&src, RGBA{200, 100, 0, 100});
  for (int bits : {32, 24}) {
    Image dst;
    dst.img = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, bits, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(dst.img, nullptr);
    dst.imgtype = FIRST;
    dst.w = dst.h = 1;
    SetPixelOf(dst.img, 0, 0, RGBA{40, 80, 120, 255});
    GraphAPI::BlitAlpha(&dst, &src, 255);
    // sa = 100: c = (155 * d + 100 * s) / 255
    EXPECT_EQ(PixelOf(dst.img, 0, 0), (RGBA{102, 87, 72, 255})) << bits;
    GraphAPI::Erase(&dst, &src);
    EXPECT_EQ(PixelOf(dst.img, 0, 0), (RGBA{0, 0, 0, 255})) << bits;
  }
}

TEST_F(BlitTest, MirrorSwapsColumnsThenRows) {
  for (int width : {3, 4}) {
    Image image;
    GraphAPI::CreateSurface(&image, width, 2, 1);
    for (int x = 0; x < width; ++x) {
      SetPixelOf(image.img, x, 0, RGBA{x, 0, 0, 255});
      SetPixelOf(image.img, x, 1, RGBA{x, 1, 0, 255});
    }
    GraphAPI::Mirror(&image, 1, 0);
    for (int x = 0; x < width; ++x) EXPECT_EQ(PixelOf(image.img, x, 0).r, width - 1 - x);
    GraphAPI::Mirror(&image, 0, 1);
    EXPECT_EQ(PixelOf(image.img, 0, 0), (RGBA{width - 1, 1, 0, 255}));
    EXPECT_EQ(PixelOf(image.img, 0, 1), (RGBA{width - 1, 0, 0, 255}));
  }
}

TEST_F(BlitTest, EqualComparesRawPixels) {
  Image a, b, c;
  MakePicture(&a, 0, 0, 3, 3, RGBA{1, 2, 3, 4});
  MakePicture(&b, 9, 9, 3, 3, RGBA{1, 2, 3, 4});
  MakePicture(&c, 0, 0, 3, 2, RGBA{1, 2, 3, 4});
  EXPECT_EQ(GraphAPI::Equal(&a, &b), 1);
  EXPECT_EQ(GraphAPI::Equal(&a, &c), 0);
  SetPixelOf(b.img, 2, 2, RGBA{1, 2, 3, 5});
  EXPECT_EQ(GraphAPI::Equal(&a, &b), 0);
  Image none;
  EXPECT_EQ(GraphAPI::Equal(&a, &none), 0);
  // Records scaled by numbers only may claim far more than their surfaces hold: beyond the
  // surfaces both read 0, and the comparison ends at once.
  Image bigA, bigB;
  GraphAPI::CopyImage(&a, &bigA);
  GraphAPI::CopyImage(&b, &bigB);
  bigA.w = bigB.w = bigA.h = bigB.h = 2000000000;
  EXPECT_EQ(GraphAPI::Equal(&bigA, &bigB), 0);
  SetPixelOf(b.img, 2, 2, RGBA{1, 2, 3, 4});
  EXPECT_EQ(GraphAPI::Equal(&bigA, &bigB), 1);
}

TEST_F(BlitTest, MaskBlanksWhatTheLayerDoesNotCover) {
  Image dst, layer;
  MakePicture(&dst, 10, 10, 4, 1, RGBA{9, 9, 9, 255});
  MakePicture(&layer, 12, 10, 5, 1, RGBA{1, 1, 1, 255});
  GraphAPI::Mask(&dst, &layer, 0);
  EXPECT_EQ(PixelOf(dst.img, 1, 0), (RGBA{0, 0, 0, 0}));
  EXPECT_EQ(PixelOf(dst.img, 2, 0), (RGBA{9, 9, 9, 255}));
  EXPECT_EQ(dst.w, 4);

  layer.x = 100;  // no overlap: nothing of dst is drawn
  GraphAPI::Mask(&dst, &layer, 0);
  EXPECT_EQ(dst.w, 0);
}

TEST_F(BlitTest, BlitMaskTakesColourFromSourceAndAlphaFromMask) {
  Image dst, src, mask;
  MakePicture(&dst, 0, 0, 4, 1, RGBA{9, 9, 9, 255});
  MakePicture(&src, 0, 0, 3, 1, RGBA{100, 110, 120, 50});
  MakePicture(&mask, 1, 0, 3, 1, RGBA{0, 0, 0, 77});
  SetPixelOf(mask.img, 1, 0, RGBA{0, 0, 0, 0});
  GraphAPI::BlitMask(&dst, &src, &mask);
  EXPECT_EQ(PixelOf(dst.img, 0, 0), (RGBA{0, 0, 0, 0}));         // outside src within mask
  EXPECT_EQ(PixelOf(dst.img, 1, 0), (RGBA{100, 110, 120, 77}));  // mask alpha, source colour
  EXPECT_EQ(PixelOf(dst.img, 2, 0), (RGBA{9, 9, 9, 255}));       // mask alpha 0
  EXPECT_EQ(PixelOf(dst.img, 3, 0), (RGBA{0, 0, 0, 0}));
}

TEST_F(BlitTest, PaintFromSrcAndGreyStayInsideASmallerDestination) {
  // The source, mask and paint are larger than the destination: only its own pixels change.
  Image dst, src, mask;
  MakePicture(&dst, 0, 0, 2, 2, RGBA{0, 0, 255, 255});
  MakePicture(&src, 0, 0, 40, 40, RGBA{255, 0, 0, 255});
  MakePicture(&mask, 0, 0, 40, 40, RGBA{0, 0, 0, 255});
  SetPixelOf(mask.img, 1, 1, RGBA{0, 0, 0, 0});
  GraphAPI::PaintFromSrc(&dst, &src, &mask);
  EXPECT_EQ(PixelOf(dst.img, 0, 0), (RGBA{255, 0, 0, 255}));
  EXPECT_EQ(PixelOf(dst.img, 1, 1), (RGBA{0, 0, 255, 255}));

  Image grey, paint;
  MakePicture(&grey, 0, 0, 40, 40, RGBA{128, 0, 0, 255});
  MakePicture(&paint, 0, 0, 40, 40, RGBA{200, 100, 50, 100});
  Image target;
  MakePicture(&target, 0, 0, 1, 1, RGBA{10, 20, 30, 255});
  GraphAPI::PaintFromGrey(&target, &grey, &paint);
  // oa = 155 * 255 / 255 + 100 = 255; w = 155; c = 128 * (155 d + 100 p) / (255 * 255)
  EXPECT_EQ(PixelOf(target.img, 0, 0), (RGBA{42, 25, 18, 255}));
}

TEST_F(BlitTest, PlainBlitsPlaceBySourcePositionAndScreenOffsets) {
  Image dst, src;
  MakePicture(&dst, 50, 50, 10, 10, RGBA{0, 0, 0, 0});
  MakePicture(&src, 3, 4, 2, 2, RGBA{7, 8, 9, 255});
  GraphAPI::Blit(&dst, &src);  // dst's own position is not used; SDL keeps dst's alpha
  EXPECT_EQ(PixelOf(dst.img, 3, 4), (RGBA{7, 8, 9, 0}));
  EXPECT_EQ(PixelOf(dst.img, 5, 4), (RGBA{0, 0, 0, 0}));

  GraphAPI::ClearScreenRGB();
  GraphAPI::SetAppSize(340, 250);  // offsets 10, 5
  src.x = 20;
  src.y = 15;
  GraphAPI::BlitToScreen(&src);
  EXPECT_EQ(PixelOf(GraphAPI::ScreenSurface, 10, 10), (RGBA{7, 8, 9, 255}));
  src.x = 100000;  // far off: nothing, no wrap-around
  GraphAPI::BlitToScreen(&src);
  GraphAPI::SetAppSize(320, 240);

  Image onScreen;
  MakePicture(&onScreen, 310, 0, 20, 1, RGBA{255, 255, 255, 255});
  GraphAPI::BlitAlphaToScreen(&onScreen, 255);
  EXPECT_EQ(onScreen.w, 10);  // clipped in place
  EXPECT_EQ(PixelOf(GraphAPI::ScreenSurface, 319, 0), (RGBA{255, 255, 255, 255}));
}

// A faded blit onto the screen is SDL's blit of a faded copy, pixel for pixel, wherever the
// picture lies (partly off the screen, with a source offset, with screen offsets).
TEST_F(BlitTest, FadedBlitsEqualSdlBlitsOfAFadedCopy) {
  std::mt19937 random(7);
  Image picture;
  GraphAPI::CreateSurface(&picture, 37, 23, 1);
  for (int y = 0; y < 23; y++)
    for (int x = 0; x < 37; x++) {
      const int alphas[] = {0, 255, static_cast<int>(random() % 256)};
      SetPixelOf(picture.img, x, y,
                 RGBA{static_cast<int>(random() % 256), static_cast<int>(random() % 256),
                      static_cast<int>(random() % 256), alphas[random() % 3]});
    }
  SDL_Surface* screen = GraphAPI::ScreenSurface;
  auto screenPixels = [&] {
    std::vector<Uint32> pixels;
    for (int y = 0; y < screen->h; y++)
      for (int x = 0; x < screen->w; x++) pixels.push_back(GraphAPI::GetSurfacePixel(screen, x, y) & 0xFFFFFFu);
    return pixels;
  };
  auto fillScreen = [&](unsigned seed) {
    std::mt19937 noise(seed);
    for (int y = 0; y < screen->h; y++)
      for (int x = 0; x < screen->w; x++) GraphAPI::PutSurfacePixel(screen, x, y, noise() & 0xFFFFFFu);
  };
  struct Case {
    int x, y, srx, w, appW;
  } cases[] = {{10, 10, 0, 37, 320}, {-5, -7, 0, 37, 320}, {300, 230, 0, 37, 320}, {40, 3, 4, 30, 320},
               {20, 20, 0, 37, 340}, {-40, 0, 0, 37, 320}};
  for (const Case& c : cases) {
    for (int opacity : {1, 63, 128, 191, 254, 255}) {
      GraphAPI::SetAppSize(c.appW, 240);
      picture.x = c.x;
      picture.y = c.y;
      picture.srx = 0;
      picture.w = 37;
      fillScreen(static_cast<unsigned>(opacity));
      // The copy is faded whole, then a part of it is shown (as a filter clips its result).
      Image copy;
      GraphAPI::FadedCopy(&copy, &picture, opacity);
      copy.srx = picture.srx = c.srx;
      copy.w = picture.w = c.w;
      GraphAPI::BlitToSurface(&copy, screen);
      const std::vector<Uint32> expected = screenPixels();
      for (int bits : {128, 256, 512}) {
        packed::LimitVectorBits(bits);
        fillScreen(static_cast<unsigned>(opacity));
        ASSERT_TRUE(GraphAPI::CanBlitFaded(&picture, screen, opacity));
        GraphAPI::BlitFadedToSurface(&picture, screen, opacity);
        EXPECT_EQ(screenPixels(), expected) << c.x << "," << c.y << " opacity " << opacity << ", vectors up to " << bits;
      }
    }
  }
  packed::LimitVectorBits(512);
  GraphAPI::SetAppSize(320, 240);
  Image opaque;
  GraphAPI::CreateSurface(&opaque, 2, 2, 0);
  EXPECT_FALSE(GraphAPI::CanBlitFaded(&opaque, screen, 128));  // a faded copy it must be
  EXPECT_FALSE(GraphAPI::CanBlitFaded(&picture, picture.img, 128));
  EXPECT_FALSE(GraphAPI::CanBlitFaded(&picture, screen, 0));
}

// Raw copies of a surface's pixels, to put them back and to compare them.
std::vector<Uint32> RawPixels(SDL_Surface* s) {
  std::vector<Uint32> pixels;
  for (int y = 0; y < s->h; y++)
    for (int x = 0; x < s->w; x++) pixels.push_back(GraphAPI::GetSurfacePixel(s, x, y));
  return pixels;
}

void PutRawPixels(SDL_Surface* s, const std::vector<Uint32>& pixels) {
  for (int y = 0; y < s->h; y++)
    for (int x = 0; x < s->w; x++) GraphAPI::PutSurfacePixel(s, x, y, pixels[y * s->w + x]);
}

// Every source alpha, source colour and destination colour: a plain blit of a picture with alpha
// onto the screen draws what SDL's own blit draws (the three colour bytes of a pixel are blended
// alike, so each pixel carries three pairs of colours).
TEST_F(BlitTest, PlainBlitsBlendEveryAlphaAndColourAsSdlDoes) {
  const int side = 148;  // 148 x 148 x 3 >= 256 x 256 colour pairs
  Image picture, target;
  GraphAPI::CreateSurface(&picture, side, side, 1);
  GraphAPI::CreateOpaqueSurface(&target, side, side);
  for (int a = 0; a < 256; a++) {
    for (int i = 0; i < side * side; i++) {
      int c[3], d[3];
      for (int k = 0; k < 3; k++) {
        const int pair = (i * 3 + k) % 65536;
        c[k] = pair >> 8;
        d[k] = pair & 255;
      }
      GraphAPI::PutSurfacePixel(picture.img, i % side, i / side, SDL_MapRGBA(picture.img->format, c[0], c[1], c[2], a));
      GraphAPI::PutSurfacePixel(target.img, i % side, i / side, SDL_MapRGB(target.img->format, d[0], d[1], d[2]));
    }
    packed::LimitVectorBits(128 << (a % 3));
    const std::vector<Uint32> before = RawPixels(target.img);
    SDL_Rect to = {0, 0, 0, 0};
    SDL_UpperBlit(picture.img, nullptr, target.img, &to);
    const std::vector<Uint32> expected = RawPixels(target.img);
    PutRawPixels(target.img, before);
    GraphAPI::BlitToSurface(&picture, target.img);
    ASSERT_EQ(RawPixels(target.img), expected) << "alpha " << a;
  }
  packed::LimitVectorBits(512);
}

// Plain blits of pictures with alpha draw exactly the pixels SDL's own blit draws: odd widths and
// vector tails, pictures partly off the surface or cut by a source offset or by the destination's
// clip rectangle, both vector widths, destinations with and without alpha, and pictures whose
// format or settings SDL blits otherwise (those are left to SDL).
TEST_F(BlitTest, PlainBlitsEqualSdlsOwnBlits) {
  std::mt19937 random(11);
  const int alphas[] = {0, 1, 2, 127, 128, 129, 254, 255};
  auto fillRandom = [&](SDL_Surface* s) {
    for (int y = 0; y < s->h; y++)
      for (int x = 0; x < s->w; x++) {
        const Uint32 v = random();
        GraphAPI::PutSurfacePixel(s, x, y, SDL_MapRGBA(s->format, v & 255, (v >> 8) & 255, (v >> 16) & 255, alphas[v >> 29]));
      }
  };
  // Destinations: pictures with and without alpha (the screen's format) and a 16-bit surface.
  Image withAlpha, opaque;
  GraphAPI::CreateSurface(&withAlpha, 60, 50, 1);
  GraphAPI::CreateSurface(&opaque, 60, 50, 0);
  SDL_Surface* deep16 = SDL_CreateRGBSurface(SDL_SWSURFACE, 60, 50, 16, 0xF800, 0x07E0, 0x001F, 0);
  ASSERT_NE(deep16, nullptr);
  SDL_Surface* targets[] = {withAlpha.img, opaque.img, deep16};
  // Sources: display-format pictures with alpha of several widths (the vector loops take 4 or 8
  // pixels), and the same with settings that make SDL blit otherwise.
  struct Source {
    int w, h;
    int setting;  // 0 none, 1 colour key, 2 per-surface alpha, 3 run-length, 4 alpha off, 5 other byte order
  } sources[] = {{1, 1, 0}, {3, 5, 0}, {7, 4, 0}, {8, 3, 0}, {9, 6, 0}, {16, 2, 0}, {17, 9, 0},
                 {33, 21, 0}, {13, 7, 1}, {13, 7, 2}, {13, 7, 3}, {13, 7, 4}, {13, 7, 5}};
  struct Place {
    int x, y, srx, sry, w, h;  // w, h: -1 for the picture's own size
    bool clip;                 // the destination's clip rectangle cuts the blit
  } places[] = {{5, 6, 0, 0, -1, -1, false},  {-4, -3, 0, 0, -1, -1, false}, {50, 40, 0, 0, -1, -1, false},
                {10, 10, 2, 1, -1, -1, false}, {10, 10, -3, -2, -1, -1, false}, {10, 10, 1, 0, 100, 100, false},
                {-2, 4, 0, 0, -1, -1, true},    {20, 20, 0, 0, -1, -1, true}};
  for (const Source& src : sources) {
    Image picture;
    SDL_Surface* s = nullptr;
    if (src.setting == 5) {
      s = SDL_CreateRGBSurface(SDL_SWSURFACE, src.w, src.h, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
      GraphAPI::AttachSurface(s, &picture);
      picture.imgtype = FIRST;
    } else {
      GraphAPI::CreateSurface(&picture, src.w, src.h, 1);
      s = picture.img;
    }
    fillRandom(s);
    if (src.setting == 1) SDL_SetColorKey(s, SDL_SRCCOLORKEY, GraphAPI::GetSurfacePixel(s, 0, 0));
    if (src.setting == 2) SDL_SetAlpha(s, SDL_SRCALPHA, 100);
    if (src.setting == 3) SDL_SetAlpha(s, SDL_SRCALPHA | SDL_RLEACCEL, 255);
    if (src.setting == 4) SDL_SetAlpha(s, 0, 255);
    for (SDL_Surface* target : targets) {
      fillRandom(target);
      const std::vector<Uint32> before = RawPixels(target);
      for (const Place& at : places) {
        for (int bits : {128, 256, 512}) {
          packed::LimitVectorBits(bits);
          if (at.clip) {
            SDL_Rect clip = {3, 5, 25, 17};
            SDL_SetClipRect(target, &clip);
          }
          picture.x = at.x;
          picture.y = at.y;
          picture.srx = at.srx;
          picture.sry = at.sry;
          picture.w = at.w < 0 ? src.w : at.w;
          picture.h = at.h < 0 ? src.h : at.h;
          SDL_Rect from = {static_cast<Sint16>(at.srx), static_cast<Sint16>(at.sry), static_cast<Uint16>(picture.w),
                           static_cast<Uint16>(picture.h)};
          SDL_Rect to = {static_cast<Sint16>(at.x), static_cast<Sint16>(at.y), 0, 0};
          SDL_UpperBlit(s, &from, target, &to);
          const std::vector<Uint32> expected = RawPixels(target);
          PutRawPixels(target, before);
          GraphAPI::BlitToSurface(&picture, target);
          EXPECT_EQ(RawPixels(target), expected)
              << src.w << "x" << src.h << " setting " << src.setting << " onto "
              << static_cast<int>(target->format->BitsPerPixel) << " bits" << (target->format->Amask ? " with alpha" : "")
              << " at " << at.x << "," << at.y << ", vectors up to " << bits << " bits";
          PutRawPixels(target, before);
          SDL_SetClipRect(target, nullptr);
        }
      }
    }
  }
  packed::LimitVectorBits(512);
  SDL_FreeSurface(deep16);
}

TEST_F(BlitTest, CutAlphaCropsToTheOpaquePart) {
  Image image;
  MakePicture(&image, 0, 0, 6, 5, RGBA{0, 0, 0, 0});
  SetPixelOf(image.img, 1, 2, RGBA{1, 1, 1, 1});
  SetPixelOf(image.img, 3, 3, RGBA{2, 2, 2, 2});
  GraphAPI::CutAlpha(&image);
  ASSERT_NE(image.img, nullptr);
  EXPECT_EQ(image.imgtype, FIRST);
  EXPECT_EQ(image.x, 1);
  EXPECT_EQ(image.y, 2);
  EXPECT_EQ(image.w, 3);
  EXPECT_EQ(image.h, 2);
  EXPECT_EQ(image.img->w, 3);
  EXPECT_EQ(PixelOf(image.img, 2, 1), (RGBA{2, 2, 2, 2}));

  Image clear;
  MakePicture(&clear, 0, 0, 2, 2, RGBA{0, 0, 0, 0});
  SDL_Surface* kept = clear.img;
  testing::internal::CaptureStdout();
  GraphAPI::CutAlpha(&clear);
  GraphAPI::CutAlpha(nullptr);
  Image none;
  GraphAPI::CutAlpha(&none);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\npusty surface CuthAlpha! x1: 0 x2: 0 y1: 0 y2: 0\nCutAlpha img=NULL\nCuthAlpha img->img=NULL");
  EXPECT_EQ(clear.img, kept);

  // A record claiming a huge size over a small surface crops what the surface holds, at once.
  Image huge;
  MakePicture(&huge, 0, 0, 4, 4, RGBA{0, 0, 0, 0});
  SetPixelOf(huge.img, 2, 1, RGBA{3, 3, 3, 3});
  huge.w = huge.h = 2000000000;
  GraphAPI::CutAlpha(&huge);
  ASSERT_NE(huge.img, nullptr);
  EXPECT_EQ(huge.x, 2);
  EXPECT_EQ(huge.y, 1);
  EXPECT_EQ(huge.w, 1);
  EXPECT_EQ(huge.h, 1);
  EXPECT_EQ(PixelOf(huge.img, 0, 0), (RGBA{3, 3, 3, 3}));
}

TEST_F(BlitTest, ZoomScalesNumbersOrReplacesAnOwnedPicture) {
  Image rect;
  rect.x = rect.y = 10;
  rect.w = rect.h = 4;
  rect.srw = rect.srh = 4;
  GraphAPI::Zoom(&rect, 2, 3);
  EXPECT_EQ(rect.x, 20);
  EXPECT_EQ(rect.y, 30);
  EXPECT_EQ(rect.w, 8);
  EXPECT_EQ(rect.h, 12);
  EXPECT_EQ(rect.srh, 12);

  Image owned;
  MakePicture(&owned, 50, 50, 10, 10, RGBA{10, 20, 30, 255});
  Image sharer(owned);
  GraphAPI::Zoom(&owned, 2, 2);
  ASSERT_NE(owned.img, nullptr);
  EXPECT_EQ(owned.imgtype, FIRST);
  EXPECT_EQ(owned.x, 0);
  EXPECT_EQ(owned.w, 20);
  EXPECT_EQ(owned.img->h, 20);
  // The sharer keeps the old picture.
  EXPECT_EQ(sharer.img->w, 10);
  EXPECT_EQ(PixelOf(sharer.img, 9, 9), (RGBA{10, 20, 30, 255}));

  SDL_Surface* before = owned.img;
  GraphAPI::Zoom(&owned, 1e9f, 1e9f);  // too large to make: the picture stays
  EXPECT_EQ(owned.img, before);
  GraphAPI::Zoom(&owned, 1.0f, 1.0f);
  EXPECT_EQ(owned.w, 20);
}

// SDL decodes a run-length encoded surface through its clip rectangle: a clip taller than the
// surface (SDL_gfx's guard rows) wrote past the decoded pixels.
TEST_F(BlitTest, ZoomedAndTurnedSurfacesClipToTheirOwnSize) {
  Image source;
  MakePicture(&source, 0, 0, 60, 50, RGBA{10, 200, 30, 128});
  struct Case {
    const char* name;
    SDL_Surface* made;
  } cases[] = {
      {"zoomed", GraphAPI::ZoomSurface(source.img, 1.7, 1.7, 1)},
      {"zoomed, unsmoothed", GraphAPI::ZoomSurface(source.img, 0.5, 2.0, 0)},
      {"turned and zoomed", GraphAPI::RotoZoomSurface(source.img, 33.0, 1.7, 1.7, 1)},
      {"turned, mirrored", GraphAPI::RotoZoomSurface(source.img, -90.0, -1.0, 1.0, 0)},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.made, nullptr) << c.name;
    EXPECT_EQ(c.made->clip_rect.x, 0) << c.name;
    EXPECT_EQ(c.made->clip_rect.y, 0) << c.name;
    EXPECT_EQ(c.made->clip_rect.w, c.made->w) << c.name;
    EXPECT_EQ(c.made->clip_rect.h, c.made->h) << c.name;
    SDL_FreeSurface(c.made);
  }
}

// A 7 x 5 paletted picture (rows padded to 8 bytes) whose pixel (x, y) is index 1 + x + 7y,
// index i being the colour (9i, 255 - 5i, 3i); index 0 is its colour key.
SDL_Surface* PalettedPicture() {
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 7, 5, 8, 0, 0, 0, 0);
  SDL_Color colours[256];
  for (int i = 0; i < 256; ++i)
    colours[i] = SDL_Color{static_cast<Uint8>(9 * i), static_cast<Uint8>(255 - 5 * i), static_cast<Uint8>(3 * i), 0};
  SDL_SetColors(s, colours, 0, 256);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) static_cast<Uint8*>(s->pixels)[y * s->pitch + x] = static_cast<Uint8>(1 + x + 7 * y);
  SDL_SetColorKey(s, SDL_SRCCOLORKEY, 0);
  return s;
}

// The same picture turned over in the test's own way.
SDL_Surface* TurnedOver(SDL_Surface* s, bool horizontal, bool vertical) {
  SDL_Surface* t = SDL_CreateRGBSurface(SDL_SWSURFACE, s->w, s->h, 8, 0, 0, 0, 0);
  SDL_SetColors(t, s->format->palette->colors, 0, s->format->palette->ncolors);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      static_cast<Uint8*>(t->pixels)[y * t->pitch + x] =
          static_cast<Uint8*>(s->pixels)[(vertical ? s->h - 1 - y : y) * s->pitch + (horizontal ? s->w - 1 - x : x)];
  SDL_SetColorKey(t, SDL_SRCCOLORKEY, 0);
  return t;
}

std::vector<RGBA> ColoursOf(SDL_Surface* s) {
  std::vector<RGBA> colours;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      Uint8 r, g, b;
      SDL_GetRGB(GraphAPI::GetSurfacePixel(s, x, y), s->format, &r, &g, &b);
      colours.push_back(RGBA{r, g, b, 255});
    }
  return colours;
}

// SDL_gfx's 8-bit zoom read 4 GiB past the picture for a negative factor (a crash). An 8-bit
// picture zoomed or turned with negative factors is the turned-over picture zoomed by the
// factors' magnitudes, as SDL_gfx makes it at 32 bits.
TEST_F(BlitTest, NegativeFactorsTurnAnEightBitPictureOverAsAtOtherDepths) {
  SDL_Surface* paletted = PalettedPicture();
  // The same colours at 32 bits.
  Image deep;
  MakePicture(&deep, 0, 0, 7, 5, RGBA{0, 0, 0, 255});
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) {
      const int i = 1 + x + 7 * y;
      SetPixelOf(deep.img, x, y, RGBA{9 * i, 255 - 5 * i, 3 * i, 255});
    }
  struct Case {
    bool turned;  // through RotoZoomSurface
    double angle, zoomX, zoomY;
  } cases[] = {
      {false, 0, -1, 1},       {false, 0, 1, -1},     {false, 0, -1, -1},        {false, 0, -0.7, 1.3},
      {false, 0, -2.5, -0.4},  {false, 0, -1e-9, 1},  {false, 0, 0.5, -3},       {true, 0, -1, 1},
      {true, 0.0005, 1, -1},   {true, 0, -1.5, -1.5}, {true, 30, -1, 1},         {true, -90, -1.2, -0.8},
      {true, 200, 0.6, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.turned ? "turned " : "zoomed ") << c.angle << " " << c.zoomX << " "
                                    << c.zoomY);
    auto make = [&](SDL_Surface* from, double zx, double zy) {
      return c.turned ? GraphAPI::RotoZoomSurface(from, c.angle, zx, zy, 0) : GraphAPI::ZoomSurface(from, zx, zy, 0);
    };
    SDL_Surface* made = make(paletted, c.zoomX, c.zoomY);
    SDL_Surface* model = TurnedOver(paletted, c.zoomX < 0, c.zoomY < 0);
    SDL_Surface* expected = make(model, std::fabs(c.zoomX), std::fabs(c.zoomY));
    ASSERT_NE(made, nullptr);
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(made->format->BitsPerPixel, 8);
    EXPECT_EQ(made->flags & SDL_SRCCOLORKEY, expected->flags & SDL_SRCCOLORKEY);
    ASSERT_EQ(made->w, expected->w);
    ASSERT_EQ(made->h, expected->h);
    for (int y = 0; y < made->h; ++y)
      EXPECT_EQ(0, std::memcmp(static_cast<Uint8*>(made->pixels) + y * made->pitch,
                               static_cast<Uint8*>(expected->pixels) + y * expected->pitch, made->w))
          << "row " << y;
    // A plain turn-over shows the same colours as at 32 bits (SDL_gfx's two zooms sample
    // enlargements a little differently, so only these are compared).
    if (!c.turned && std::fabs(c.zoomX) == 1 && std::fabs(c.zoomY) == 1) {
      SDL_Surface* deepMade = GraphAPI::ZoomSurface(deep.img, c.zoomX, c.zoomY, 0);
      ASSERT_NE(deepMade, nullptr);
      EXPECT_EQ(ColoursOf(made), ColoursOf(deepMade));
      SDL_FreeSurface(deepMade);
    }
    // The source is untouched.
    EXPECT_EQ(static_cast<Uint8*>(paletted->pixels)[0], 1);
    SDL_FreeSurface(made);
    SDL_FreeSurface(model);
    SDL_FreeSurface(expected);
  }
  SDL_FreeSurface(paletted);
  GraphAPI::FreeImage(&deep);
}

TEST(ExactDivision, SixteenBitReciprocalsMatchTruncatingDivisionForEveryNumerator) {
  // The packed BlitAlpha and Loupe kernels divide every 16-bit numerator this way, lane by lane.
  for (unsigned d = 1; d < 256; ++d) {
    const unsigned m = pixels::Reciprocal16(d);
    ASSERT_EQ(m, 65535u / d) << d;
    for (unsigned n = 0; n < 65536; ++n)
      if (pixels::DivByReciprocal16(n, d, m) != n / d) {
        ADD_FAILURE() << n << " / " << d;
        return;
      }
  }
}

// The loupe's 512-bit rows divide products of two values by 255 with one multiply: x * y / 255
// is the high half of x * (257 y + 1) when y < 255 (and of x * 257 y when y = 0).
TEST(ExactDivision, ProductsBy255AreTheHighHalfOfOneMultiply) {
  for (unsigned x = 0; x < 256; x++)
    for (unsigned y = 0; y < 255; y++) {
      ASSERT_EQ((x * (257 * y + 1)) >> 16, x * y / 255) << x << " * " << y;
      ASSERT_EQ((x * (257 * y + (y > 0 ? 1 : 0))) >> 16, x * y / 255) << x << " * " << y;
    }
}

TEST(ExactDivision, ReciprocalsMatchTruncatingDivision) {
  for (unsigned d = 1; d < 256; ++d)
    for (unsigned n = 0; n <= 2 * 255 * 255; ++n)
      if (pixels::DivSmall(n, d) != n / d) {
        ADD_FAILURE() << n << " / " << d;
        return;
      }
}

}  // namespace
