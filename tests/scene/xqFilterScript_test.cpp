// The script class "filter" in-process: methods called by name with their arguments pushed as a
// script pushes them, results popped, the filter's state and the drawn pixels read back.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "scriptlib/BuiltinObjectKit.h"
#include "scriptlib/MethodTableKit.h"
#include "engine/GraphAPI.h"
#include "scene/xqFilter.h"
#include "scriptlib/asmClassObraz.h"
#include "scriptlib/asmClassTimer.h"
#include "support/DrawingKit.h"

namespace {

using ruvtest::PixelOf;
using ruvtest::RGBA;

// Adds helpers over SceneObjectTest so each test can build named filters and pictures, and call
// methods that take reals or give back one value.
class FilterScriptTest : public SceneObjectTest {
 protected:
  xqFilter* NewFilter(const char* name) { return Adopt(name, new xqFilter(xqFilter::ClassDescriptor, name)); }
  // Builds the picture through its own script methods, "create" with width, height and RGBA, then
  // "setpos", so it is set up the way a script would set it up.
  asmClassObraz* NewPicture(const char* name, int x, int y, int w, int h, RGBA c) {
    asmClassObraz* image = Adopt(name, new asmClassObraz(asmClassObraz::ClassDescriptor, name));
    Call(image, "create", {w, h, c.r, c.g, c.b, c.a});
    Call(image, "setpos", {x, y});
    return image;
  }
  // Pushes the reals in the order listed, the first pushed first, then calls the method by name.
  static void CallReals(asmClassObj* obj, const char* method, std::initializer_list<float> args) {
    for (float arg : args) PushArg(arg);
    obj->CallMethod(method);
  }
  // For getters without arguments: call, then pop the one int the method leaves; QueryReal does
  // the same for a real.
  static int QueryInt(asmClassObj* obj, const char* method) {
    obj->CallMethod(method);
    return PopInt();
  }
  static float QueryReal(asmClassObj* obj, const char* method) {
    obj->CallMethod(method);
    return PopReal();
  }
};

TEST_F(FilterScriptTest, EveryMethodNameSelectsItsIndexAndTheTypeIsFilter) {
  // Indexes run from 0 to 39 with no gap; the fatal test below shows that 40 and -1 fall outside.
  const std::map<std::string, int> expected = {
      {"getpx", 0},           {"getpy", 1},           {"getw", 2},          {"geth", 3},
      {"getex", 4},           {"getey", 5},           {"getcx", 6},         {"getcy", 7},
      {"normal", 8},          {"setzoom", 9},         {"rotate", 10},       {"rotatezoom", 11},
      {"setzoomxy", 12},      {"rotatezoomxy", 13},   {"link", 14},         {"unlink", 15},
      {"setsmooth", 16},      {"isin", 17},           {"setpivottype", 18}, {"blend", 19},
      {"removeblend", 20},    {"removeallblend", 21}, {"setopacity", 22},   {"getopacity", 23},
      {"setrotpoint", 24},    {"getzoomx", 25},       {"getzoomy", 26},     {"setangle", 27},
      {"getangle", 28},       {"setanglezoom", 29},   {"setanglezoomxy", 30}, {"mask", 31},
      {"setrotate", 32},      {"getlevel", 33},       {"setlevel", 34},     {"reversexy", 35},
      {"setmaskalpha", 36},   {"lineardodge", 37},    {"loupe", 38},        {"umask", 39},
  };
  EXPECT_EQ(ruvtest::MethodTable(xqFilter::ClassDescriptor), expected);
  xqFilter* f = NewFilter("f");
  // "gettype" is not in the table, yet CallMethod still answers it, with the text "filter".
  f->CallMethod("gettype");
  EXPECT_EQ(PopText(), "filter");
  EXPECT_EQ(scene->GetImageCount(), 0);  // a filter is drawn by its target, not by the scene
}

TEST_F(FilterScriptTest, ResultGeometryAndTransformQueries) {
  NewPicture("a", 100, 50, 40, 20, {255, 0, 0, 255});
  xqFilter* f = NewFilter("f");
  EXPECT_EQ(QueryInt(f, "getw"), 0);  // nothing linked yet
  CallNames(f, "link", {"a"});
  CallReals(f, "setzoom", {2.0f});
  // 40 x 20 at (100, 50), zoomed by 2 about its centre, is 80 x 40 at (100 - 20, 50 - 10) = (80,
  // 40), ending at (160, 80) with its centre at (120, 60).
  struct Row {
    const char* method;
    int expected;
  } rows[] = {{"getpx", 80}, {"getpy", 40}, {"getw", 80},  {"geth", 40},
              {"getex", 160}, {"getey", 80}, {"getcx", 120}, {"getcy", 60}};
  for (const Row& row : rows) EXPECT_EQ(QueryInt(f, row.method), row.expected) << row.method;
  EXPECT_EQ(QueryReal(f, "getzoomx"), 2.0f);

  // 40 x 3 = 120 wide and 20 x 0.5 = 10 high.
  CallReals(f, "setzoomxy", {3.0f, 0.5f});
  EXPECT_EQ(QueryReal(f, "getzoomx"), 3.0f);
  EXPECT_EQ(QueryReal(f, "getzoomy"), 0.5f);
  EXPECT_EQ(QueryInt(f, "getw"), 120);
  EXPECT_EQ(QueryInt(f, "geth"), 10);

  // "rotate" and "rotatezoom" turn further; "setangle" and its like set.
  CallReals(f, "rotate", {30.0f});
  // "rotate" adds 30 and "rotatezoom" adds 15, giving 45; "rotatezoom" also sets both zooms to
  // 1.5.
  CallReals(f, "rotatezoom", {15.0f, 1.5f});
  EXPECT_EQ(QueryReal(f, "getangle"), 45.0f);
  EXPECT_EQ(QueryReal(f, "getzoomy"), 1.5f);
  // -45 brings the angle back to 0, so the size is simply 40 x 2 by 20 x 4 = 80 x 80.
  CallReals(f, "rotatezoomxy", {-45.0f, 2.0f, 4.0f});
  EXPECT_EQ(QueryReal(f, "getangle"), 0.0f);
  EXPECT_EQ(QueryInt(f, "getw"), 80);
  EXPECT_EQ(QueryInt(f, "geth"), 80);
  CallReals(f, "setanglezoomxy", {90.0f, 1.0f, 2.0f});
  EXPECT_EQ(QueryReal(f, "getangle"), 90.0f);
  EXPECT_EQ(QueryReal(f, "getzoomy"), 2.0f);
  CallReals(f, "setanglezoom", {10.0f, 1.0f});
  // "setrotate" replaces the angle 10 with 20 rather than adding to it.
  CallReals(f, "setrotate", {20.0f});
  EXPECT_EQ(QueryReal(f, "getangle"), 20.0f);
  CallReals(f, "setangle", {0.0f});
  // "setanglezoom" left the zoom at 1, so with angle 0 the width is back to 40.
  EXPECT_EQ(QueryInt(f, "getw"), 40);

  // "normal" resets the transform without rendering again.
  CallReals(f, "setzoom", {2.0f});
  f->CallMethod("normal");
  EXPECT_EQ(QueryReal(f, "getzoomx"), 1.0f);
  EXPECT_EQ(QueryInt(f, "getw"), 80);
  EXPECT_EQ(Depth(), 0);
}

TEST_F(FilterScriptTest, SettingsAndHitTestThroughTheResult) {
  NewPicture("a", 10, 10, 4, 4, {255, 0, 0, 255});
  xqFilter* f = NewFilter("f");
  // With no target, "isin" answers 0 whatever the point.
  Call(f, "isin", {11, 11, 0, 0});
  EXPECT_EQ(PopInt(), 0);  // no target
  CallNames(f, "link", {"a"});
  Call(f, "isin", {11, 11, 1, 1});
  EXPECT_EQ(PopInt(), 1);
  CallReals(f, "setzoom", {2.0f});  // 8 x 8 centred: (8, 8) to (16, 16)
  Call(f, "isin", {15, 15, 0, 0});
  EXPECT_EQ(PopInt(), 1);
  // The right edge is outside: the zoomed area covers columns 8 to 15, so column 16 misses.
  Call(f, "isin", {16, 8, 0, 0});
  EXPECT_EQ(PopInt(), 0);

  Call(f, "setsmooth", {0});
  EXPECT_EQ(f->GetSmooth(), 0);
  Call(f, "setpivottype", {1});
  EXPECT_EQ(f->GetPivotType(), 1);
  // "setrotpoint" also switches the pivot type from 1 to 2.
  Call(f, "setrotpoint", {3, 4});
  EXPECT_EQ(f->GetRotPointX(), 3);
  EXPECT_EQ(f->GetRotPointY(), 4);
  EXPECT_EQ(f->GetPivotType(), 2);
  Call(f, "setmaskalpha", {1});
  EXPECT_EQ(f->GetMaskAlpha(), 1);
  EXPECT_EQ(QueryInt(f, "getopacity"), 255);
  Call(f, "setopacity", {100});
  EXPECT_EQ(QueryInt(f, "getopacity"), 100);
  // Before any setter the level reads -1, just as the opacity read 255.
  EXPECT_EQ(QueryInt(f, "getlevel"), -1);
  Call(f, "setlevel", {50});
  EXPECT_EQ(QueryInt(f, "getlevel"), 50);
  Call(f, "reversexy", {1, 0});
  f->CallMethod("unlink");
  EXPECT_EQ(f->GetTarget(), nullptr);
  EXPECT_EQ(Depth(), 0);
}

TEST_F(FilterScriptTest, LayerMethodsAddTheirModes) {
  NewPicture("a", 10, 10, 4, 4, {255, 0, 0, 255});
  NewPicture("b", 10, 10, 2, 2, {0, 0, 255, 255});
  xqFilter* f = NewFilter("f");
  CallNames(f, "link", {"a"});
  const char* methods[] = {"blend", "mask", "lineardodge", "loupe", "umask"};
  // Each call adds one layer of "b", so the filter holds five layers of one picture with modes 0
  // to 4 in call order.
  for (const char* method : methods) CallNames(f, method, {"b"});
  ASSERT_EQ(f->GetLayerCount(), 5);
  for (int i = 0; i < 5; i++) EXPECT_EQ(f->GetLayerMode(i), i) << methods[i];
  CallNames(f, "removeblend", {"a"});  // not a layer
  EXPECT_EQ(f->GetLayerCount(), 5);
  // The blend layer at index 0 goes, so the mask layer now stands first.
  CallNames(f, "removeblend", {"b"});
  EXPECT_EQ(f->GetLayerMode(0), xqFilter::LAYER_MASK);
  f->CallMethod("removeallblend");
  EXPECT_EQ(f->GetLayerCount(), 0);
}

TEST_F(FilterScriptTest, BlitScreenAndBlitTakeTheFilteredPicture) {
  // "a" is drawn zoomed twice about its centre; "blitscreen" draws the scene through the filter.
  NewPicture("a", 10, 10, 4, 4, {255, 0, 0, 255});
  asmClassObraz* shot = NewPicture("shot", 0, 0, 30, 30, {0, 0, 0, 255});
  Call(shot, "setz", {-1});
  xqFilter* f = NewFilter("f");
  CallNames(f, "link", {"a"});
  CallReals(f, "setzoom", {2.0f});
  scene->Redraw();
  // Zoomed by 2 about its centre, "a" covers (8, 8) to (15, 15) of the copied screen, so (16, 16)
  // keeps the black.
  shot->CallMethod("blitscreen");
  SDL_Surface* s = shot->GetImage()->img;
  EXPECT_EQ(PixelOf(s, 8, 8), (RGBA{255, 0, 0, 255}));
  EXPECT_EQ(PixelOf(s, 15, 15), (RGBA{255, 0, 0, 255}));
  EXPECT_EQ(PixelOf(s, 16, 16), (RGBA{0, 0, 0, 255}));
  // "blit" of the filtered image: its result at half opacity.
  Call(f, "setopacity", {128});
  asmClassObraz* copy = NewPicture("copy", 0, 0, 30, 30, {0, 0, 0, 255});
  // The copy takes the filter's result, so red lands at (8, 8), not at (10, 10), and red 255 at
  // opacity 128 over black gives about 128.
  CallNames(copy, "blit", {"a"});
  EXPECT_NEAR(PixelOf(copy->GetImage()->img, 8, 8).r, 128, 1);
  EXPECT_EQ(PixelOf(copy->GetImage()->img, 7, 8), (RGBA{0, 0, 0, 255}));
}

TEST_F(FilterScriptTest, DeletingTheImageOrTheFilterLeavesTheOtherWhole) {
  asmClassObraz* a = NewPicture("a", 10, 10, 4, 4, {255, 0, 0, 255});
  NewPicture("b", 10, 10, 4, 4, {0, 0, 255, 255});
  xqFilter* f = NewFilter("f");
  CallNames(f, "link", {"a"});
  CallNames(f, "blend", {"b"});
  // Once "b" is forgotten, the filter holds no layer of it.
  Forget("b");
  EXPECT_EQ(f->GetLayerCount(), 0);
  // Forgetting the filter clears the target's link to it, and the redraw that follows must still
  // go through.
  Forget("f");
  EXPECT_EQ(a->GetFilter(), nullptr);
  scene->Redraw();

  f = NewFilter("g");
  CallNames(f, "link", {"a"});
  CallReals(f, "setzoom", {2.0f});
  // Forgetting the target leaves the filter with no target: "getw" falls to 0 and the later
  // "setzoom" has nothing to render.
  Forget("a");
  EXPECT_EQ(f->GetTarget(), nullptr);
  EXPECT_EQ(QueryInt(f, "getw"), 0);
  CallReals(f, "setzoom", {3.0f});
}

TEST_F(FilterScriptTest, NamedObjectsMustBeImagesAndUnknownIndexesAreFatal) {
  xqFilter* f = NewFilter("f");
  Adopt("t", new asmClassTimer(asmClassTimer::ClassDescriptor, "t"));
  // Named objects must be images: a timer, an unknown name and the built-in engine object each
  // stop with a fatal message, as do the indexes just outside 0 to 39.
  ExpectFatal({
      {"link of a timer", [&] { CallNames(f, "link", {"t"}); }, "\nnot an image: t\n"},
      {"blend of a missing name", [&] { CallNames(f, "blend", {"none"}); }, "\nno such var: none\n"},
      {"umask of a built-in object", [&] { CallNames(f, "umask", {"engine"}); }, "\nnot an image: engine\n"},
      {"index 40", [&] { f->CallBuiltIn(40); }, "\nfilter unknown built in method 40\n"},
      {"index -1", [&] { f->CallBuiltIn(-1); }, "\nfilter unknown built in method -1\n"},
  });
}

}  // namespace
