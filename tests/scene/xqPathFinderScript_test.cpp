// The script type "path" in-process: methods called by name with their arguments pushed as a
// script pushes them, results popped, the finder's graph and walk read back. (Walks with their
// "onvisit" and "onfinish" events run end to end in tests/e2e.)
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "scriptlib/BuiltinObjectKit.h"
#include "scriptlib/MethodTableKit.h"
#include "engine/GraphAPI.h"
#include "engine/xqCanvas.h"
#include "scene/xqPathFinder.h"
#include "scriptlib/asmClassAnima.h"
#include "scriptlib/asmClassTimer.h"
#include "support/ChildRun.h"
#include "support/DrawingKit.h"

namespace {

using ruvtest::RGBA;

// Test fixture and tests for the script type "path", driven the way a script drives it. SetUp
// writes a small floor picture into a fresh temporary directory and registers a hidden finder
// named "p". Build pushes the five "build" arguments in script order and calls the method, Query
// calls a method and pops one int result, and NewWalker registers an animation that a finder can
// link to by name. The tests then read the finder's state back through script methods and direct
// getters, checking the method table, point offsets, settings, walk orders, copying, and the fatal
// errors for wrong objects or indexes.
class PathScriptTest : public SceneObjectTest {
 protected:
  void SetUp() override {
    SceneObjectTest::SetUp();
    // mkdtemp replaces the six X's in place, so pattern names the created directory afterwards; a
    // null result means nothing was created, and the assertion ends SetUp there.
    char pattern[] = "/tmp/ruv-pathscript-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    // A walkable 101 x 51 floor: with steps 50, six points (0|50|100, 0|50).
    Image image;
    // The picture is 101 by 51 rather than 100 by 50 because the last pixel index is the size
    // minus one; this keeps the points at x 100 and y 50 inside the floor.
    ruvtest::MakePicture(&image, 0, 0, 101, 51, RGBA{1, 2, 3, 255});
    floor = dir + "/floor.ruv";
    GraphAPI::SaveRuv(&image, floor.c_str(), 1);
    GraphAPI::FreeImage(&image);
    path = Adopt("p", new xqPathFinder(xqPathFinder::ClassDescriptor, "p"));
  }
  void TearDown() override {
    // The base teardown runs first, then the directory is removed along with floor.ruv and any
    // .ptf written by a test.
    SceneObjectTest::TearDown();
    std::filesystem::remove_all(dir);
  }

  // The step is pushed twice, once for each axis, so the grid has the same spacing across and
  // down; the final 0 completes the five arguments "build" reads.
  void Build(xqPathFinder* finder, const std::string& file, int step, float speed) {
    PushArg(file.c_str());
    PushArg(step);
    PushArg(step);
    PushArg(speed);
    PushArg(0);
    finder->CallMethod("build");
  }
  // Use this only for methods that leave one int on the stack.
  int Query(const char* method, std::initializer_list<int> args = {}) {
    Call(path, method, args);
    return PopInt();
  }
  // An animation object named name with the sixteen walking and standing actions.
  asmClassAnima* NewWalker(const char* name, int x, int y) {
    asmClassAnima* walker = Adopt(name, static_cast<asmClassAnima*>(asmClassAnima::Create(asmClassAnima::ClassDescriptor, name)));
    xqCanvas picture(0, 0, 4, 4);
    for (const char* base : {"go", "stand"})
      for (const char* direction : {"uu", "ru", "rr", "rd", "dd", "ld", "ll", "lu"}) {
        walker->AddAction((std::string(base) + direction).c_str());
        // Each action gets one frame; GetNofActions() - 1 is the index of the action just added.
        walker->AddFrameToAction(&picture, walker->GetNofActions() - 1);
      }
    walker->SetDelay(1);
    walker->SetPos(x, y);
    // Every walker starts standing and facing right, so turns and walks begin from a known
    // direction.
    walker->PlayByName("standrr");
    return walker;
  }
  // The whole file is read in binary so the saved text can be searched as it is.
  static std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

  std::string dir, floor;
  xqPathFinder* path = nullptr;
};

TEST_F(PathScriptTest, EveryMethodNameSelectsItsIndexAndTheFinderIsAHiddenSceneImage) {
  const char* names[] = {"build",       "goto",        "stop",         "show",         "hide",          "copy",
                         "stand",       "iswalking",   "move",         "setpos",       "enable",        "disable",
                         "setanstep",   "setz",        "getz",         "getidpath",    "getposx",       "getposy",
                         "getpx",       "getpy",       "isenabled",    "linkanima",    "getidanpath",   "getidan2path",
                         "getidgopath", "getidan",     "getidan2",     "getidgo",      "setbase",       "getbase",
                         "dotcolor",    "setzsize",    "linkfilter",   "unlinkfilter", "setscalepower", "iswayto",
                         "excludev",    "scalean",     "getfromver",   "getgover",     "getxver",       "getyver",
                         "getanver",    "getbyname",   "unlinkanima",  "turn",         "letturn",       "canturn",
                         "vecdir",      "shift",       "getmovetype",  "setmovetype",  "length"};
  std::map<std::string, int> expected;
  // Each name's expected index is its place in the list, 0 through 52.
  for (int i = 0; i < 53; i++) expected[names[i]] = i;
  EXPECT_EQ(ruvtest::MethodTable(xqPathFinder::ClassDescriptor), expected);
  path->CallMethod("gettype");
  EXPECT_EQ(PopText(), "path");
  // The finder counts as a scene image even while it is hidden.
  EXPECT_EQ(1, scene->GetImageCount());
  EXPECT_EQ(0, path->IsVisible());
  Call(path, "show");
  EXPECT_EQ(1, path->IsVisible());
  Forget("p");
  EXPECT_EQ(0, scene->GetImageCount());
}

TEST_F(PathScriptTest, OffsetPointsAndRegions) {
  Build(path, floor, 50, 2.0f);
  ASSERT_EQ(6, path->GetGraph().GetCount());
  Call(path, "move", {5, 0});
  Call(path, "move", {5, 0});
  // The two moves of 5 add up to an offset of 10, and both getters report it.
  for (const char* method : {"getposx", "getpx"}) EXPECT_EQ(10, Query(method)) << method;
  for (const char* method : {"getposy", "getpy"}) EXPECT_EQ(0, Query(method)) << method;
  // Point 4 lies at x 100, so the offset of 10 gives 110.
  EXPECT_EQ(110, Query("getxver", {4}));
  Call(path, "setpos", {-3, 4});
  // After setpos the offset is (-3, 4): point 1 at y 50 reads 54.
  EXPECT_EQ(54, Query("getyver", {1}));
  Call(path, "shift", {10, 0});  // the graph itself moves
  // The shift moves the point itself: 50 + 10 from the shift, then -3 from the offset, gives 57.
  EXPECT_EQ(57, Query("getxver", {2}));
  path->SavePtf((dir + "/moved.ptf").c_str());
  // The saved file holds the shifted 60 and not the offset value, so the offset is not stored in
  // the graph.
  EXPECT_NE(std::string::npos, Read(dir + "/moved.ptf").find("<v> 2 60 0 0.000000 0"));

  EXPECT_EQ(0, Query("getbyname", {0}));
  EXPECT_EQ(-1, Query("getbyname", {5}));
  EXPECT_EQ(1, Query("isenabled", {0}));
  Call(path, "disable", {0});
  EXPECT_EQ(0, Query("isenabled", {0}));
  Call(path, "enable", {0});
  // The depth is recorded so the next calls can be checked for leaving nothing behind.
  int depth = Depth();
  Call(path, "isenabled", {9});  // no point of that region: nothing pushed
  EXPECT_EQ(depth, Depth());
  EXPECT_EQ(-1, Query("getidpath", {1, 2}));
  // Query has already popped the -1, so the stack is back at the recorded depth.
  EXPECT_EQ(depth, Depth());

  Call(path, "setz", {7});
  EXPECT_EQ(7, Query("getz"));
  Call(path, "dotcolor", {10, 20, 30});
  // Pixel (1, 1) of the dot's picture takes the new color with full alpha.
  EXPECT_EQ(RGBA({10, 20, 30, 255}), ruvtest::PixelOf(path->GetDot()->GetImage()->img, 1, 1));
}

TEST_F(PathScriptTest, SettingsAndDirections) {
  CallNames(path, "setbase", {"walk"});
  path->CallMethod("getbase");
  EXPECT_EQ("walk", PopText());
  Call(path, "letturn", {1});
  EXPECT_EQ(1, Query("canturn"));
  // With move type 0, (10, 4) reads as down-right; after setmovetype 1, (0, 5) reads as "ll".
  EXPECT_EQ(0, Query("getmovetype"));
  Call(path, "vecdir", {10, 4});
  EXPECT_EQ("rd", PopText());
  Call(path, "setmovetype", {1});
  Call(path, "vecdir", {0, 5});
  EXPECT_EQ("ll", PopText());
  PushArg(1.5f);
  path->CallMethod("setanstep");
  EXPECT_EQ(1.5f, path->GetSpeed());
  PushArg(-2.0f);
  path->CallMethod("setanstep");  // ignored
  PushArg(-1.0f);
  path->CallMethod("setzsize");   // ignored
  // The negative value is ignored, so the speed stays 1.5, and the z size keeps 120 despite the
  // -1.
  EXPECT_EQ(1.5f, path->GetSpeed());
  EXPECT_EQ(120.0f, path->GetZSize());
}

TEST_F(PathScriptTest, WalkOrdersAndExcludedMarks) {
  Build(path, floor, 50, 5.0f);
  asmClassAnima* hero = NewWalker("hero", 0, 0);
  // The -1 result means goto ran without a linked animation.
  EXPECT_EQ(-1, Query("goto", {100, 50}));  // no animation linked yet
  CallNames(path, "linkanima", {"hero"});
  Call(path, "excludev", {5});
  EXPECT_EQ(1, Query("iswayto", {100, 50}));
  EXPECT_EQ(5, Query("getidgo"));             // iswayto may end on a marked point
  EXPECT_EQ(1, path->GetPathVertex(5)->IsExcluded());
  EXPECT_EQ(0, Query("goto", {100, 50}));     // goto clears the marks and avoids them
  EXPECT_EQ(0, path->GetPathVertex(5)->IsExcluded());
  EXPECT_EQ(3, Query("getidgo"));
  EXPECT_EQ(1, Query("iswalking"));
  EXPECT_EQ(0, Query("getidan"));
  EXPECT_EQ(3, Query("getidan2"));
  EXPECT_EQ(0, Query("getidgopath"));
  EXPECT_EQ(3, Query("getanver", {1}));
  EXPECT_EQ(3, Query("getgover", {0}));
  EXPECT_EQ(-1, Query("getgover", {1}));  // the end is step 1: zero steps give no point
  EXPECT_EQ(3, Query("getfromver", {0, 5, 3}));
  Call(path, "stop", {0});
  EXPECT_EQ(0, Query("iswalking"));
  // Stop also halts the linked animation.
  EXPECT_EQ(0, hero->IsPlaying());

  Call(path, "excludev", {5});
  Call(path, "length", {100, 50});
  EXPECT_FLOAT_EQ(0.0f, PopReal());          // after the start only the end, at distance 0
  // A "length" call clears the marks too, just as goto does.
  EXPECT_EQ(0, path->GetPathVertex(5)->IsExcluded());

  CallNames(path, "turn", {"dd"});
  EXPECT_EQ(1, Query("iswalking"));
  Call(path, "unlinkanima");
  EXPECT_EQ(0, Query("iswalking"));
  // Unlinking ends the turn and clears the animation's link back to the finder.
  EXPECT_EQ(nullptr, hero->GetPathFinder());
  Call(path, "stand");
}

TEST_F(PathScriptTest, CopyChecksItsSourceAndSpeed) {
  Build(path, floor, 50, 2.0f);
  xqPathFinder* other = Adopt("q", new xqPathFinder(xqPathFinder::ClassDescriptor, "q"));
  PushArg("p");
  PushArg(3.0f);
  other->CallMethod("copy");
  // The copy takes the source's six points, but its speed is the pushed 3.0 rather than the
  // source's 2.0.
  EXPECT_EQ(6, other->GetGraph().GetCount());
  EXPECT_EQ(3.0f, other->GetSpeed());
  PushArg("p");
  PushArg(0.0f);
  other->CallMethod("copy");
  // With speed 0 the copy leaves the graph empty, so the later goto finds no route and returns -1.
  EXPECT_EQ(0, other->GetGraph().GetCount());
  NewWalker("hero", 0, 0);
  CallNames(other, "linkanima", {"hero"});
  Call(other, "goto", {50, 50});
  EXPECT_EQ(-1, PopInt());
}

TEST_F(PathScriptTest, WrongObjectsAndIndexesEndTheScript) {
  Adopt("tick", new asmClassTimer(asmClassTimer::ClassDescriptor, "tick"));
  // Each case pairs a label, the calls to make, and the text expected when the script ends; 53 is
  // one past the last method index.
  ExpectFatal({
      {"copy of a timer", [&] { PushArg("tick"); PushArg(1.0f); path->CallMethod("copy"); }, "\nnot a path: tick\n"},
      {"link of a timer", [&] { PushArg("tick"); path->CallMethod("linkanima"); }, "\nnot an animation: tick\n"},
      {"link of nothing", [&] { PushArg("nobody"); path->CallMethod("linkanima"); }, "\nno such var: nobody\n"},
      {"unknown index", [&] { path->CallBuiltIn(53); }, "\npathfinder unknown built in method 53"},
  });
}

}  // namespace
