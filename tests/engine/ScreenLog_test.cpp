// What the graphics layer tells of the pixels it writes: the rectangle a blit onto the screen may
// touch and the part it lands opaque, dry runs that write nothing, drawings that last one frame,
// the scene's clip that blits keep to, and the count of every other write.
#include "engine/ScreenLog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/GraphAPI.h"
#include "support/DrawingKit.h"

namespace {

using ruvtest::MakePicture;
using ruvtest::PixelOf;
using ruvtest::RGBA;

class ScreenLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ruvtest::StartVideo(320, 240);
    GraphAPI::FillScreenRGB(10, 20, 30);
  }
  void TearDown() override {
    ScreenLog::Current = nullptr;
    ScreenLog::ClipOn = false;
  }
};

std::vector<Uint32> ScreenPixels() {
  SDL_Surface* s = GraphAPI::ScreenSurface;
  std::vector<Uint32> pixels(static_cast<size_t>(s->w) * s->h);
  for (int y = 0; y < s->h; y++)
    std::memcpy(&pixels[static_cast<size_t>(y) * s->w], static_cast<Uint8*>(s->pixels) + y * s->pitch,
                static_cast<size_t>(s->w) * 4);
  return pixels;
}

TEST_F(ScreenLogTest, BlitsOntoTheScreenNoteWhereTheyLandAndWhatTheyLandOpaque) {
  Image opaque, translucent, solid;
  MakePicture(&opaque, 0, 0, 10, 8, RGBA{200, 0, 0, 255});  // alpha channel, every pixel opaque
  MakePicture(&translucent, 0, 0, 10, 8, RGBA{0, 200, 0, 128});
  GraphAPI::CreateOpaqueSurface(&solid, 10, 8);                // no alpha channel: copied
  struct Case {
    const char* what;
    Image* picture;
    int x, y;
    ScreenRect area, landed;
  } cases[] = {
      {"opaque pixels", &opaque, 20, 30, {20, 30, 30, 38}, {20, 30, 30, 38}},
      {"opaque pixels, partly off the screen", &opaque, -4, 236, {0, 236, 6, 240}, {0, 236, 6, 240}},
      {"translucent pixels", &translucent, 20, 30, {20, 30, 30, 38}, {}},
      {"a copy", &solid, 50, 60, {50, 60, 60, 68}, {50, 60, 60, 68}},
      {"off the screen", &opaque, 400, 30, {}, {}},
  };
  for (const Case& c : cases) {
    ScreenLog log;
    ScreenLog::Current = &log;
    c.picture->x = c.x;
    c.picture->y = c.y;
    GraphAPI::BlitToScreen(c.picture);
    ScreenLog::Current = nullptr;
    EXPECT_EQ(log.area, c.area) << c.what;
    EXPECT_EQ(log.opaque, c.landed) << c.what;
    EXPECT_FALSE(log.unbounded) << c.what;
  }

  // Cut by the scene's clip, a blit notes the whole rectangle but lands nothing it can vouch for.
  GraphAPI::FillScreenRGB(10, 20, 30);
  ScreenLog log;
  ScreenLog::Current = &log;
  ScreenLog::ClipOn = true;
  ScreenLog::ClipRect = {22, 31, 25, 33};
  opaque.x = 20;
  opaque.y = 30;
  GraphAPI::BlitToScreen(&opaque);
  ScreenLog::ClipOn = false;
  ScreenLog::Current = nullptr;
  EXPECT_EQ(log.area, (ScreenRect{20, 30, 30, 38}));
  EXPECT_TRUE(log.opaque.Empty());
  SDL_Surface* screen = GraphAPI::ScreenSurface;
  EXPECT_EQ(PixelOf(screen, 22, 31), (RGBA{200, 0, 0, 255}));
  EXPECT_EQ(PixelOf(screen, 24, 32), (RGBA{200, 0, 0, 255}));
  EXPECT_EQ(PixelOf(screen, 21, 31), (RGBA{10, 20, 30, 255}));  // outside the clip: as it was
  EXPECT_EQ(PixelOf(screen, 25, 32), (RGBA{10, 20, 30, 255}));
  EXPECT_EQ(PixelOf(screen, 22, 33), (RGBA{10, 20, 30, 255}));
}

TEST_F(ScreenLogTest, ADryRunNotesEveryWriteOntoTheScreenAndMakesNone) {
  Image picture, screenPart;
  MakePicture(&picture, 5, 5, 10, 8, RGBA{0, 200, 0, 128});
  GraphAPI::ShareSurface(GraphAPI::ScreenSurface, &screenPart);
  screenPart.w = screenPart.h = 50;
  const std::vector<Uint32> before = ScreenPixels();
  ScreenLog log;
  log.dryRun = true;
  ScreenLog::Current = &log;
  GraphAPI::BlitToScreen(&picture);
  GraphAPI::BlitFadedToSurface(&picture, GraphAPI::ScreenSurface, 100);
  EXPECT_FALSE(log.unbounded);
  GraphAPI::FillScreenRGB(255, 255, 255);
  GraphAPI::PutScreenPixel(1, 1, 255, 255, 255);
  GraphAPI::Blend(&screenPart, &picture);
  ScreenLog::Current = nullptr;
  EXPECT_EQ(ScreenPixels(), before);
  EXPECT_EQ(log.area, (ScreenRect{5, 5, 15, 13}));
  EXPECT_TRUE(log.unbounded);  // a fill, a pixel, a composition: no rectangle bounds them
  EXPECT_FALSE(ScreenLog::DryRun());
  ScreenLog::Current = &log;
  EXPECT_TRUE(ScreenLog::DryRun());
  ScreenLog::Current = nullptr;
}

TEST_F(ScreenLogTest, ADrawingThatLastsOneFrameIsNotedUntilTheLogIsCleared) {
  ScreenLog::NoteFleeting();  // no drawable being drawn: nothing to note
  ScreenLog log;
  ScreenLog::Current = &log;
  EXPECT_FALSE(log.fleeting);
  ScreenLog::NoteFleeting();
  EXPECT_TRUE(log.fleeting);
  ScreenLog::Current = nullptr;
  log.Clear();
  EXPECT_FALSE(log.fleeting);
}

TEST_F(ScreenLogTest, WritesOutsideALogAreCounted) {
  Image picture, target;
  MakePicture(&picture, 0, 0, 4, 4, RGBA{1, 2, 3, 255});
  MakePicture(&target, 0, 0, 4, 4, RGBA{0, 0, 0, 0});
  unsigned before = ScreenLog::Changes;
  GraphAPI::Blit(&target, &picture);
  EXPECT_NE(ScreenLog::Changes, before);
  before = ScreenLog::Changes;
  GraphAPI::PutRGBA(&target, 1, 1, 9, 9, 9, 9);
  EXPECT_NE(ScreenLog::Changes, before);
  before = ScreenLog::Changes;
  GraphAPI::BlitToScreen(&picture);  // onto the screen with no log set
  EXPECT_NE(ScreenLog::Changes, before);

  // Writes noted in a log are the scene's own drawing: not counted.
  ScreenLog log;
  ScreenLog::Current = &log;
  before = ScreenLog::Changes;
  GraphAPI::BlitToScreen(&picture);
  EXPECT_EQ(ScreenLog::Changes, before);
  GraphAPI::Blit(&target, &picture);  // any other surface still counts
  EXPECT_NE(ScreenLog::Changes, before);
  ScreenLog::Current = nullptr;
}

}  // namespace
