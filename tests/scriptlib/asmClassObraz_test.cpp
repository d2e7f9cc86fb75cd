// The script class "img" in-process: methods are called by name with their arguments pushed
// as a script pushes them, results popped, pixels read from the pictures' surfaces.
#include "scriptlib/asmClassObraz.h"

#include <unistd.h>

#include <SDL/SDL.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>

#include "BuiltinObjectKit.h"
#include "MethodTableKit.h"
#include "engine/GraphAPI.h"
#include "engine/SceneManager.h"
#include "scriptlib/asmClassTimer.h"
#include "support/DrawingKit.h"

namespace {

using ruvtest::PixelOf;
using ruvtest::RGBA;

// Builds each image through its own script methods and turns popped results into text, so one
// expected string covers a query that pushes several values.
class ImageTest : public SceneObjectTest {
 protected:
  asmClassObraz* NewImage(const char* name) {
    // The object is created under the same name Adopt is given, so Forget(name) deletes it and
    // CallNames finds it by that name. A new image joins the scene list at once, as the first test
    // checks.
    return Adopt(name, new asmClassObraz(asmClassObraz::ClassDescriptor, name));
  }
  // A w x h picture of one colour at (x, y), made by the script methods.
  asmClassObraz* NewPicture(const char* name, int x, int y, int w, int h, RGBA c) {
    asmClassObraz* image = NewImage(name);
    // Arguments go in script order: width, height, then the colour as r, g, b, a. setpos then
    // places the top-left corner, so NewPicture("a", 10, 20, 4, 6, c) covers screen x 10..13 and y
    // 20..25.
    Call(image, "create", {w, h, c.r, c.g, c.b, c.a});
    Call(image, "setpos", {x, y});
    return image;
  }

  // Calls a query and pops its `count` results, first pushed first in the returned text.
  static std::string Query(asmClassObj* obj, const char* method, std::initializer_list<int> args,
                           int count) {
    Call(obj, method, args);
    std::string values;
    // Pops come last-pushed first, so each value is put in front of the text. For getpos pushing
    // 10 then 20, the first pop gives "20" and the second gives "10 20".
    for (int i = 0; i < count; i++) values = std::to_string(PopInt()) + (i ? " " : "") + values;
    return values;
  }
  static RGBA SurfacePixel(asmClassObraz* image, int x, int y) {
    // Reads the surface in picture coordinates, with (0, 0) at the picture's corner, whereas
    // getrgba and putrgba take screen points. Nothing is pushed or popped.
    return PixelOf(image->GetImage()->img, x, y);
  }
};

TEST_F(ImageTest, NewImageJoinsTheSceneAndLeavesItWhenDeleted) {
  asmClassObraz* a = NewImage("a");
  EXPECT_EQ(a->GetClass(), asmClassObraz::ClassDescriptor);
  EXPECT_STREQ(a->GetName(), "a");
  // The image is listed on the scene before it has any picture.
  ASSERT_EQ(scene->GetImageCount(), 1);
  EXPECT_EQ(scene->GetImageAt(0), a);
  a->CallMethod("gettype");
  EXPECT_EQ(PopText(), "img");
  // Without a picture yet it answers the screen's size; a picture that does not load is 0.
  EXPECT_EQ(Query(a, "getw", {}, 1), std::to_string(GraphAPI::ScreenImage.w));
  EXPECT_EQ(Query(a, "geth", {}, 1), std::to_string(GraphAPI::ScreenImage.h));
  // load takes the file path as its string argument. A path that cannot be read is not fatal and
  // only leaves the width at zero.
  PushArg("/nonexistent/none.png");
  a->CallMethod("load");
  EXPECT_EQ(Query(a, "getw", {}, 1), "0");
  // Forget deletes the object, and the scene list shrinks back to empty.
  Forget("a");
  EXPECT_EQ(scene->GetImageCount(), 0);
}

TEST_F(ImageTest, EveryMethodNameSelectsItsIndex) {
  // getposx and getposy share 6 and 7 with getpx and getpy, and no name selects 26 or 27. Index 26
  // and index 51, one past loadnoscale, are checked as fatal in the last test.
  const std::map<std::string, int> expected = {
      {"create", 0},        {"copy", 1},          {"load", 2},          {"lodx", 3},
      {"lody", 4},          {"setpos", 5},        {"getpx", 6},         {"getposx", 6},
      {"getpy", 7},         {"getposy", 7},       {"getcx", 8},         {"getcy", 9},
      {"getex", 10},        {"getey", 11},        {"setz", 12},         {"getz", 13},
      {"isin", 14},         {"move", 15},         {"show", 16},         {"hide", 17},
      {"transparency", 18}, {"save", 19},         {"blit", 20},         {"clip", 21},
      {"geth", 22},         {"getw", 23},         {"isvisible", 24},    {"getpos", 25},
      {"getrgba", 28},      {"getrgb", 29},       {"clone", 30},        {"putrgba", 31},
      {"putrgb", 32},       {"equal", 33},        {"convert", 34},      {"erase", 35},
      {"paint", 36},        {"blitscreen", 37},   {"withincut", 38},    {"blitmask", 39},
      {"scale", 40},        {"loadbuffer", 41},   {"createfrombuffer", 42}, {"free", 43},
      {"rle", 44},          {"buildrotozoom", 45}, {"bitmask", 46},     {"setlodxy", 47},
      {"paintfromgrey", 48}, {"paintfromsrc", 49}, {"loadnoscale", 50},
  };
  EXPECT_EQ(ruvtest::MethodTable(asmClassObraz::ClassDescriptor), expected);
}

TEST_F(ImageTest, GeometryQueriesAndAliases) {
  // At (10, 20) with size 4 x 6, the centre is the corner plus half the size, (12, 23), and the
  // end point is the corner plus the size, (14, 26). The isin row starting at x 9, left of x 10,
  // gives 0.
  asmClassObraz* a = NewPicture("a", 10, 20, 4, 6, {1, 2, 3, 255});
  struct Row {
    const char* method;
    std::initializer_list<int> args;
    int count;
    const char* expected;
  } rows[] = {
      {"getpx", {}, 1, "10"},         {"getposx", {}, 1, "10"},  {"getpy", {}, 1, "20"},
      {"getposy", {}, 1, "20"},       {"getpos", {}, 2, "10 20"}, {"getw", {}, 1, "4"},
      {"geth", {}, 1, "6"},           {"getcx", {}, 1, "12"},    {"getcy", {}, 1, "23"},
      {"getex", {}, 1, "14"},         {"getey", {}, 1, "26"},    {"isvisible", {}, 1, "1"},
      {"isin", {11, 21, 1, 1}, 1, "1"}, {"isin", {9, 21, 0, 0}, 1, "0"},
      {"withincut", {11, 21}, 1, "1"},
  };
  // Streaming row.method names the failing row, since several rows call the same method, such as
  // isin.
  for (const Row& row : rows) EXPECT_EQ(Query(a, row.method, row.args, row.count), row.expected) << row.method;
  // Every row popped exactly its count, so an empty stack shows that no query here pushes more
  // results than expected.
  EXPECT_EQ(Depth(), 0);

  // move is relative: (10, 20) plus (-5, 5) is (5, 25).
  Call(a, "move", {-5, 5});
  EXPECT_EQ(Query(a, "getpos", {}, 2), "5 25");
  Call(a, "setz", {7});
  EXPECT_EQ(Query(a, "getz", {}, 1), "7");
  Call(a, "hide");
  EXPECT_EQ(Query(a, "isvisible", {}, 1), "0");
  Call(a, "show");
  // After the move the picture spans x 5..8 and y 25..30. The point (5, 26) lies in both the
  // picture and the clip and gives 1. The point (7, 26) is in the picture but beyond the clip's 6
  // and gives 0.
  Call(a, "clip", {0, 0, 6, 27});
  EXPECT_EQ(Query(a, "withincut", {7, 26}, 1), "0");
  EXPECT_EQ(Query(a, "withincut", {5, 26}, 1), "1");
}

TEST_F(ImageTest, HotSpotOffsetIsStoredWithoutMovingTheDrawnPictureUntilARefresh) {
  asmClassObraz* a = NewPicture("a", 10, 10, 4, 4, {1, 2, 3, 255});
  // setlodxy only stores the offsets 3 and 4, and lodx and lody read them back.
  Call(a, "setlodxy", {3, 4});
  EXPECT_EQ(Query(a, "lodx", {}, 1), "3");
  EXPECT_EQ(Query(a, "lody", {}, 1), "4");
  EXPECT_EQ(a->GetVisiblePart()->x, 10);  // not moved yet
  Call(a, "move", {1, 0});
  // 14 is the new x 11 plus the stored lodx 3, so the drawn rectangle takes the offset when move
  // recomputes it.
  EXPECT_EQ(a->GetVisiblePart()->x, 14);
}

TEST_F(ImageTest, PixelsAreReadAndWrittenAtScreenPointsAndReadAsZeroOutside) {
  asmClassObraz* a = NewPicture("a", 10, 10, 3, 3, {10, 20, 30, 255});
  // Points are screen points: (11, 12) on a picture at (10, 10) is its pixel (1, 2), which
  // SurfacePixel reads back below.
  Call(a, "putrgba", {11, 12, 200, 100, 50, 128});
  Call(a, "putrgb", {12, 10, 1, 2, 3});
  EXPECT_EQ(Query(a, "getrgba", {11, 12}, 4), "200 100 50 128");
  EXPECT_EQ(Query(a, "getrgb", {12, 10}, 3), "1 2 3");
  EXPECT_EQ(Query(a, "getrgba", {10, 10}, 4), "10 20 30 255");
  // A 3-wide picture at x 10 covers 10..12, so x 13 is outside and reads as four zeros rather than
  // being fatal. The point (9, 9) is outside on both axes.
  EXPECT_EQ(Query(a, "getrgba", {13, 10}, 4), "0 0 0 0");
  EXPECT_EQ(Query(a, "getrgb", {9, 9}, 3), "0 0 0");
  EXPECT_EQ(SurfacePixel(a, 1, 2), (RGBA{200, 100, 50, 128}));
  // "putrgb" writes an opaque pixel: over the one of alpha 128, alpha reads back 255.
  Call(a, "putrgb", {11, 12, 7, 8, 9});
  EXPECT_EQ(Query(a, "getrgba", {11, 12}, 4), "7 8 9 255");
}

TEST_F(ImageTest, TransparencyConvertsOncePerNewPicture) {
  asmClassObraz* a = NewPicture("a", 0, 0, 2, 2, {10, 20, 30, 255});
  // A picture made by create starts with an alpha mask.
  ASSERT_NE(a->GetImage()->img->format->Amask, 0u);
  Call(a, "transparency", {100});
  // transparency converts the picture to the display format and sets the mark, and that format has
  // no alpha mask.
  EXPECT_EQ(a->IsDisplayFormat(), 1);
  SDL_Surface* converted = a->GetImage()->img;
  EXPECT_EQ(converted->format->Amask, 0u);  // the opaque display format
  Call(a, "transparency", {50});
  // With the mark already set, a second transparency call keeps the same surface.
  EXPECT_EQ(a->GetImage()->img, converted);  // not converted again
  Call(a, "create", {2, 2, 1, 1, 1, 255});
  // A new create clears the mark and brings the alpha mask back, so the next transparency call
  // converts again.
  EXPECT_EQ(a->IsDisplayFormat(), 0);
  EXPECT_NE(a->GetImage()->img->format->Amask, 0u);
  Call(a, "transparency", {50});
  EXPECT_EQ(a->GetImage()->img->format->Amask, 0u);
}

TEST_F(ImageTest, CopySharesAPictureThatOutlivesItsSourceAndCloneIsDeep) {
  asmClassObraz* a = NewPicture("a", 5, 5, 2, 2, {10, 20, 30, 255});
  asmClassObraz* b = NewImage("b");
  asmClassObraz* c = NewImage("c");
  // copy and clone take the source's name. copy shares a's surface pointer, while clone's surface
  // is a different one.
  CallNames(b, "copy", {"a"});
  CallNames(c, "clone", {"a"});
  EXPECT_EQ(b->GetImage()->img, a->GetImage()->img);
  EXPECT_NE(c->GetImage()->img, a->GetImage()->img);
  // equal compares pixels, not surfaces. The deep clone pushes 1 until a's pixel at screen (5, 5)
  // changes.
  CallNames(c, "equal", {"a"});
  EXPECT_EQ(PopInt(), 1);
  Call(a, "putrgb", {5, 5, 99, 99, 99});
  CallNames(c, "equal", {"a"});
  EXPECT_EQ(PopInt(), 0);
  EXPECT_EQ(Query(c, "getrgb", {5, 5}, 3), "10 20 30");  // the clone kept its own pixels

  // b still shows a's edit and a's place after a is deleted, so copy kept the shared surface alive
  // and took the position too.
  Forget("a");
  EXPECT_EQ(Query(b, "getrgb", {5, 5}, 3), "99 99 99");  // the shared picture is still there
  EXPECT_EQ(Query(b, "getpos", {}, 2), "5 5");
}

TEST_F(ImageTest, BlitAndPaintComposeOntoThisPicture) {
  asmClassObraz* dst = NewPicture("dst", 0, 0, 4, 4, {0, 0, 0, 255});
  NewPicture("src", 2, 1, 1, 1, {255, 0, 0, 255});
  // blit places the source by screen position. src at (2, 1) over dst at (0, 0) lands on dst's
  // pixel (2, 1), and pixels it does not cover stay black.
  CallNames(dst, "blit", {"src"});
  EXPECT_EQ(SurfacePixel(dst, 2, 1), (RGBA{255, 0, 0, 255}));
  EXPECT_EQ(SurfacePixel(dst, 1, 1), (RGBA{0, 0, 0, 255}));
  // The flag is cleared first so the later check shows that paint itself raised it.
  SceneManager::RedrawRequested = 0;
  // The first four values are the colour r, g, b, a that is written.
  Call(dst, "paint", {0, 255, 0, 255, 0});
  EXPECT_EQ(SurfacePixel(dst, 0, 0), (RGBA{0, 255, 0, 255}));
  EXPECT_EQ(SceneManager::RedrawRequested, 1);
}

TEST_F(ImageTest, ConvertTakesTheModelsPixelFormatAndKeepsSizeAndPlace) {
  asmClassObraz* a = NewPicture("a", 7, 8, 3, 2, {200, 100, 0, 255});
  asmClassObraz* model = NewImage("model");
  // This is a 16-bit 5-6-5 surface with no alpha mask. Its 1 x 1 size is not taken over, as the
  // size checks after convert show.
  SDL_Surface* rgb565 = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 16, 0xF800, 0x07E0, 0x001F, 0);
  ASSERT_NE(rgb565, nullptr);
  Image record;
  // The model gets this surface directly through an Image record rather than a script method. The
  // record lives on the stack until the test ends.
  GraphAPI::AttachSurface(rgb565, &record);
  record.imgtype = FIRST;
  model->SetImage(&record);

  CallNames(a, "convert", {"model"});
  EXPECT_EQ(a->GetImage()->img->format->BitsPerPixel, 16);
  EXPECT_EQ(Query(a, "getpos", {}, 2), "7 8");
  EXPECT_EQ(Query(a, "getw", {}, 1), "3");
  EXPECT_EQ(Query(a, "geth", {}, 1), "2");
  // Channels kept in 5 and 6 bits need not read back exactly, so only lower bounds are checked.
  RGBA pixel = SurfacePixel(a, 2, 1);
  EXPECT_GE(pixel.r, 192);
  EXPECT_GE(pixel.g, 96);
}

TEST_F(ImageTest, BlitScreenDrawsTheOtherVisibleImagesInOrderButNeverItself) {
  NewPicture("below", 0, 0, 4, 4, {255, 0, 0, 255});
  asmClassObraz* target = NewPicture("target", 0, 0, 6, 6, {0, 0, 255, 255});
  asmClassObraz* above = NewPicture("above", 2, 2, 2, 2, {0, 255, 0, 255});
  asmClassObraz* hidden = NewPicture("hidden", 5, 5, 1, 1, {255, 255, 255, 255});
  Call(target, "setz", {1});
  Call(above, "setz", {2});
  Call(hidden, "setz", {3});
  Call(hidden, "hide");
  // Sorting by z fixes the order blitscreen draws in. below, which has no setz, is expected first,
  // then above at z 2. hidden at z 3 is skipped because it is hidden.
  scene->SortImages();
  SceneManager::RedrawRequested = 0;

  // target is left out of its own drawing, so pixels nothing else covers keep its blue.
  Call(target, "blitscreen");
  EXPECT_EQ(SurfacePixel(target, 0, 0), (RGBA{255, 0, 0, 255}));  // below
  EXPECT_EQ(SurfacePixel(target, 3, 3), (RGBA{0, 255, 0, 255}));  // above, over below
  EXPECT_EQ(SurfacePixel(target, 4, 4), (RGBA{0, 0, 255, 255}));  // its own pixels stay
  EXPECT_EQ(SurfacePixel(target, 5, 5), (RGBA{0, 0, 255, 255}));  // hidden image skipped
  // Unlike paint, blitscreen leaves the redraw flag at 0.
  EXPECT_EQ(SceneManager::RedrawRequested, 0);
}

TEST_F(ImageTest, ScaleAndFree) {
  asmClassObraz* a = NewPicture("a", 0, 0, 4, 4, {1, 2, 3, 255});
  // The first float scales the width and the second the height, so 4 x 4 becomes 8 x 2.
  PushArg(2.0f);
  PushArg(0.5f);
  a->CallMethod("scale");
  EXPECT_EQ(Query(a, "getw", {}, 1), "8");
  EXPECT_EQ(Query(a, "geth", {}, 1), "2");
  Call(a, "free");
  // free drops the surface. getrgba then reads zeros instead of being fatal, and getw still
  // answers the last size.
  EXPECT_EQ(a->GetImage()->img, nullptr);
  EXPECT_EQ(Query(a, "getrgba", {0, 0}, 4), "0 0 0 0");
  EXPECT_EQ(Query(a, "getw", {}, 1), "8");  // the size of the picture it had
}

TEST_F(ImageTest, FilesLoadWithOrWithoutTheGlobalScaleAndThroughABuffer) {
  // The process id keeps this path apart from other test processes running at the same time.
  std::string path = "/tmp/ruv-img-" + std::to_string(getpid()) + ".bmp";
  asmClassObraz* a = NewPicture("a", 0, 0, 4, 2, {10, 20, 30, 255});
  Call(a, "putrgb", {3, 1, 200, 100, 50});
  PushArg(path.c_str());
  a->CallMethod("save");

  asmClassObraz* b = NewImage("b");
  // ScaleX and ScaleY are process-wide. load multiplies 4 x 2 to 8 x 4, while loadnoscale ignores
  // them.
  GraphAPI::ScaleX = 2.0f;
  GraphAPI::ScaleY = 2.0f;
  PushArg(path.c_str());
  b->CallMethod("load");
  EXPECT_EQ(Query(b, "getw", {}, 1), "8");
  EXPECT_EQ(Query(b, "geth", {}, 1), "4");
  PushArg(path.c_str());
  b->CallMethod("loadnoscale");
  EXPECT_EQ(Query(b, "getw", {}, 1), "4");
  EXPECT_EQ(Query(b, "getrgb", {3, 1}, 3), "200 100 50");
  // The scales are set back before the buffer load, so it and later tests see unscaled pictures.
  GraphAPI::ScaleX = 1.0f;
  GraphAPI::ScaleY = 1.0f;

  PushArg(path.c_str());
  b->CallMethod("loadbuffer");
  EXPECT_EQ(b->GetImage()->img, nullptr);  // opened, not decoded yet
  // createfrombuffer decodes what loadbuffer read, giving back both the saved pixel and the create
  // colour.
  b->CallMethod("createfrombuffer");
  EXPECT_EQ(Query(b, "getrgb", {3, 1}, 3), "200 100 50");
  EXPECT_EQ(Query(b, "getrgb", {0, 0}, 3), "10 20 30");
  // The file is removed even when an expectation above failed, since EXPECT does not stop the
  // test.
  std::remove(path.c_str());
}

TEST_F(ImageTest, RotoZoomAndMaskedBlitTakeOtherImages) {
  asmClassObraz* src = NewPicture("src", 10, 10, 4, 2, {255, 0, 0, 255});
  asmClassObraz* zoomed = NewImage("zoomed");
  PushArg("src");
  PushArg(0.0f);  // angle
  PushArg(2.0f);  // zoom x
  PushArg(1.0f);  // zoom y
  // Arguments go in script order: source name, angle, x zoom, y zoom. A 4 x 2 source at zoom 2 by
  // 1 gives an 8 x 2 picture in the new image.
  zoomed->CallMethod("buildrotozoom");
  EXPECT_EQ(Query(zoomed, "getw", {}, 1), "8");
  EXPECT_EQ(Query(zoomed, "geth", {}, 1), "2");
  EXPECT_EQ(src->GetWidth(), 4);  // the source is untouched

  // Source colour with the mask's alpha inside the overlap; raw 0 outside it.
  asmClassObraz* dst = NewPicture("dst", 10, 10, 4, 2, {0, 0, 0, 255});
  NewPicture("mask", 10, 10, 2, 2, {255, 255, 255, 128});
  // The names are pushed source first, then mask. All three pictures sit at (10, 10), so the 2 x 2
  // mask overlaps only columns 0 and 1 of the 4-wide destination.
  CallNames(dst, "blitmask", {"src", "mask"});
  EXPECT_EQ(SurfacePixel(dst, 0, 0), (RGBA{255, 0, 0, 128}));
  EXPECT_EQ(SurfacePixel(dst, 3, 0), (RGBA{0, 0, 0, 0}));
}

TEST_F(ImageTest, EraseAndPaintingFromOtherImagesWriteIntoThisPicture) {
  asmClassObraz* erased = NewPicture("erased", 0, 0, 3, 1, {0, 0, 255, 255});
  NewPicture("hole", 1, 0, 1, 1, {9, 9, 9, 255});
  // erase clears the pixels under hole's screen area to all zeros, which here is column 1 only.
  CallNames(erased, "erase", {"hole"});
  EXPECT_EQ(SurfacePixel(erased, 1, 0), (RGBA{0, 0, 0, 0}));
  EXPECT_EQ(SurfacePixel(erased, 0, 0), (RGBA{0, 0, 255, 255}));

  // Arguments in script order: (source, mask) and (grey, paint).
  asmClassObraz* fromSrc = NewPicture("fromsrc", 20, 0, 2, 1, {0, 0, 0, 255});
  NewPicture("red", 20, 0, 2, 1, {255, 0, 0, 255});
  NewPicture("lens", 20, 0, 1, 1, {255, 255, 255, 255});
  // lens covers only column 0 at (20, 0), so only that pixel takes red and column 1 keeps black.
  CallNames(fromSrc, "paintfromsrc", {"red", "lens"});
  EXPECT_EQ(SurfacePixel(fromSrc, 0, 0), (RGBA{255, 0, 0, 255}));
  EXPECT_EQ(SurfacePixel(fromSrc, 1, 0), (RGBA{0, 0, 0, 255}));

  asmClassObraz* fromGrey = NewPicture("fromgrey", 40, 0, 1, 1, {0, 0, 0, 255});
  NewPicture("grey", 40, 0, 1, 1, {255, 0, 0, 255});
  NewPicture("green", 40, 0, 1, 1, {0, 255, 0, 255});
  SceneManager::RedrawRequested = 0;
  // The one pixel grey covers becomes green, the paint image's colour. Like paint, this raises the
  // redraw flag.
  CallNames(fromGrey, "paintfromgrey", {"grey", "green"});
  EXPECT_EQ(SurfacePixel(fromGrey, 0, 0), (RGBA{0, 255, 0, 255}));
  EXPECT_EQ(SceneManager::RedrawRequested, 1);
}

TEST_F(ImageTest, NamedObjectsMustBeImagesAndUnknownIndexesAreFatal) {
  asmClassObraz* a = NewImage("a");
  Adopt("t", new asmClassTimer(asmClassTimer::ClassDescriptor, "t"));
  // Each case is a call expected to end the process with exactly this output. Name errors start
  // with a newline and unknown-index errors do not. "engine" resolves to a name, but it is not an
  // image.
  ExpectFatal({
      {"copy of a timer", [&] { CallNames(a, "copy", {"t"}); },
       "\nnot an image: t\n"},
      {"blit of a missing name", [&] { CallNames(a, "blit", {"none"}); },
       "\nno such var: none\n"},
      {"blitmask with a value", [&] { CallNames(a, "blitmask", {"a", "engine"}); },
       "\nnot an image: engine\n"},
      {"paintfromgrey missing", [&] { CallNames(a, "paintfromgrey", {"x", "a"}); },
       "\nno such var: x\n"},
      {"index 26", [&] { a->CallBuiltIn(26); }, "image unknown built in method 26\n"},
      {"index 51", [&] { a->CallBuiltIn(51); }, "image unknown built in method 51\n"},
  });
}

}  // namespace
