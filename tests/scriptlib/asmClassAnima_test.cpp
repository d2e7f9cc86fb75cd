// The script class "anima" in-process: methods called by name with their arguments pushed as a
// script pushes them, results popped; pictures read from the frames' surfaces.
#include "scriptlib/asmClassAnima.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "BuiltinObjectKit.h"
#include "MethodTableKit.h"
#include "engine/GraphAPI.h"
#include "script/asmMachine.h"
#include "scriptlib/asmClassObraz.h"
#include "support/DrawingKit.h"

namespace {

using ruvtest::PixelOf;
using ruvtest::RGBA;

// Each test gets its own folder holding a three-picture bank "hero.ruv" and a description
// "hero.zrv" that uses it.
class AnimaTest : public SceneObjectTest {
 protected:
  void SetUp() override {
    SceneObjectTest::SetUp();
    // The pid keeps parallel runs apart. TearDown removes the whole folder.
    folder = testing::TempDir() + "anima_test_" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(folder);
    // Three pictures in a bank; actions "idle" (1 frame), "walk" (3 frames), "1.500000" (2 frames).
    for (int i = 0; i < 3; i++) {
      Image image;
      // Picture i is (2 + i) by 2 and has red 50, 100 or 150, so the red value of a drawn pixel
      // shows which bank picture a frame uses.
      ruvtest::MakePicture(&image, 0, 0, 2 + i, 2, {50 * (i + 1), 0, 0, 255});
      GraphAPI::SaveRuv(&image, (folder + "hero.ruv").c_str(), i == 0);
    }
    // Each "<f>" gives a bank picture, a frame name and an x and y offset; frame w2, for example,
    // uses picture 2 at offset (3, 3). The action "1.500000" is named like a printed real, so a
    // real argument can match it by text.
    Write("hero.zrv",
          "<delay> 1 <files> 0 hero.ruv <action> idle <f> 0 i0 0 0 <action> walk <f> 0 w0 1 1 <f> 1 w1 2 2 "
          "<f> 2 w2 3 3 <action> 1.500000 <f> 2 r0 0 0 <f> 1 r1 0 0 ");
  }
  // The animations leave the scene before the folder they loaded from is removed.
  void TearDown() override {
    SceneObjectTest::TearDown();
    std::filesystem::remove_all(folder);
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(folder + name) << text; }

  // Adopt makes the animation an interpreter-owned global, so "copy" and "equal" can find it by
  // name and Forget deletes it.
  asmClassAnima* NewAnima(const char* name) {
    return Adopt(name, new asmClassAnima(asmClassAnima::ClassDescriptor, name));
  }
  // Loads the description through the script "load" method, with the path pushed as text.
  asmClassAnima* Hero(const char* name = "hero") {
    asmClassAnima* hero = NewAnima(name);
    CallNames(hero, "load", {(folder + "hero.zrv").c_str()});
    return hero;
  }
  // The query helpers pop the single result that the method pushes.
  int QueryInt(asmClassObj* obj, const char* method) {
    obj->CallMethod(method);
    return PopInt();
  }
  std::string QueryText(asmClassObj* obj, const char* method) {
    obj->CallMethod(method);
    return PopText();
  }
  // Forces the float overload of PushArg, so the method sees a real and not an int.
  static void PushReal(float value) { PushArg(value); }

  std::string folder;
};

// An animation joins the scene when it is constructed and leaves when it is deleted. An empty one
// has 0 actions and the action name "null".
TEST_F(AnimaTest, NewAnimationJoinsTheSceneAndLeavesItWhenDeleted) {
  asmClassAnima* a = NewAnima("a");
  EXPECT_EQ(a->GetClass(), asmClassAnima::ClassDescriptor);
  ASSERT_EQ(scene->GetImageCount(), 1);
  EXPECT_EQ(scene->GetImageAt(0), a);
  EXPECT_EQ(QueryText(a, "gettype"), "anima");
  EXPECT_EQ(QueryInt(a, "nofactions"), 0);
  EXPECT_EQ(QueryText(a, "actionname"), "null");
  Forget("a");
  EXPECT_EQ(scene->GetImageCount(), 0);
}

// Each name's position in this list is its expected index. The whole table is compared at once, so
// an extra, missing or shifted name fails.
TEST_F(AnimaTest, EveryMethodNameSelectsItsIndex) {
  const char* names[] = {
      "nofactions", "actionname", "actionnr",     "nofframes",  "framename", "framenr",    "isplaying",
      "lodx",       "lody",       "play",         "setdelay",   "setframe",  "stop",       "setpos",
      "getpx",      "getpy",      "getcx",        "getcy",      "getex",     "getey",      "getposx",
      "getposy",    "setz",       "getz",         "getdelay",   "isin",      "copy",       "move",
      "getw",       "geth",       "hide",         "show",       "clip",      "pause",      "resume",
      "nameofaction", "isvisible", "withincut",   "load",       "loadbank",  "getpos",     "paint",
      "getrgba",    "getrgb",     "nameofframe",  "nrofframe",  "putrgba",   "putrgb",     "equal",
      "subload",    "saveimages", "loadimages",   "blit",       "hashplay",  "playsmooth", "setsmooth",
      "getsmooth",  "setdrawmode", "rle",         "bitmask",    "loadzoom"};
  std::map<std::string, int> expected;
  // 61 is the number of names in the list above.
  for (int i = 0; i < 61; i++) expected[names[i]] = i;
  EXPECT_EQ(ruvtest::MethodTable(asmClassAnima::ClassDescriptor), expected);
}

// setframe(action, frame) with (1, 2) selects action walk, frame w2, and leaves the action in ax
// and the frame in bx.
TEST_F(AnimaTest, ActionArgumentsByNumberOrName) {
  asmClassAnima* hero = Hero();
  Call(hero, "setframe", {1, 2});
  EXPECT_EQ(QueryText(hero, "actionname"), "walk");
  EXPECT_EQ(QueryText(hero, "framename"), "w2");
  EXPECT_EQ(asmMachine::Registers[REG_AX].GetInt(), 1);  // the action stays in ax
  EXPECT_EQ(asmMachine::Registers[REG_BX].GetInt(), 2);  // the frame in bx
  Call(hero, "actionnr", {5});  // an int only selects the form
  EXPECT_EQ(PopInt(), 1);
  // A name is looked up: "1.500000" is action 2.
  CallNames(hero, "actionnr", {"1.500000"});
  EXPECT_EQ(PopInt(), 2);
  // -1 means the current action, walk, which has 3 frames. Action 0, idle, has 1 frame, and an
  // unknown name gives 0.
  Call(hero, "nofframes", {-1});
  EXPECT_EQ(PopInt(), 3);
  Call(hero, "nofframes", {0});
  EXPECT_EQ(PopInt(), 1);
  CallNames(hero, "nofframes", {"nothing"});
  EXPECT_EQ(PopInt(), 0);
  // Actions run 0 to 2, so 3 gives "null".
  Call(hero, "nameofaction", {3});
  EXPECT_EQ(PopText(), "null");
  // -1 again means the current action, so frame 1 of walk is "w1". Frame 4 of idle does not exist
  // and gives "null".
  Call(hero, "nameofframe", {-1, 1});
  EXPECT_EQ(PopText(), "w1");
  PushArg("idle");
  PushArg(4);
  hero->CallMethod("nameofframe");
  EXPECT_EQ(PopText(), "null");
  PushArg(1);
  PushArg("w0");
  hero->CallMethod("nrofframe");
  EXPECT_EQ(PopInt(), 0);
  PushArg("idle");
  PushArg(0);
  hero->CallMethod("setframe");
  EXPECT_EQ(QueryText(hero, "actionname"), "idle");

  // "play": an int by number, anything else by its text; "hashplay" and "playsmooth": a
  // string by name, anything else by its number.
  PushReal(1.5f);
  // The real 1.5 is not an int, so "play" takes its text "1.500000" as an action name.
  hero->CallMethod("play");
  EXPECT_EQ(QueryText(hero, "actionname"), "1.500000");
  PushReal(1.5f);
  // "hashplay" reads the same real as the number 1, which is walk.
  hero->CallMethod("hashplay");
  EXPECT_EQ(QueryText(hero, "actionname"), "walk");
  Call(hero, "isplaying", {-1});
  EXPECT_EQ(PopInt(), 2);
  Call(hero, "isplaying", {0});
  EXPECT_EQ(PopInt(), 0);
  CallNames(hero, "isplaying", {"walk"});
  EXPECT_EQ(PopInt(), 2);
  // playsmooth selects idle by name and turns smooth playing on, so getsmooth answers 1.
  CallNames(hero, "playsmooth", {"idle"});
  EXPECT_EQ(QueryInt(hero, "getsmooth"), 1);
  EXPECT_EQ(QueryText(hero, "actionname"), "idle");
  Call(hero, "stop", {0});
  Call(hero, "isplaying", {-1});
  EXPECT_EQ(PopInt(), 0);
  // Depth 0 shows that every pushed result was popped.
  EXPECT_EQ(Depth(), 0);
}

// hashplay starts at a random tick below the delay. With delay 1 the only tick is 0. With delay 5,
// fifty starts are expected to hit some tick other than 0.
TEST_F(AnimaTest, HashplayStartsAtARandomTickOfTheDelay) {
  asmClassAnima* hero = Hero();
  Call(hero, "hashplay", {1});
  EXPECT_EQ(hero->GetTickCount(), 0);  // delay 1
  Call(hero, "setdelay", {5});
  EXPECT_EQ(QueryInt(hero, "getdelay"), 5);
  bool moved = false;
  for (int i = 0; i < 50; i++) {
    Call(hero, "hashplay", {1});
    EXPECT_GE(hero->GetTickCount(), 0);
    EXPECT_LT(hero->GetTickCount(), 5);
    moved = moved || hero->GetTickCount() != 0;
  }
  EXPECT_TRUE(moved);
}

// The frame is drawn at position plus offset, so at (103, 53). The end is that plus the size 4 by
// 2, giving (107, 55), and the centre adds half the size, giving (105, 54).
TEST_F(AnimaTest, PositionQueriesGivePositionAndDrawnPositionApart) {
  asmClassAnima* hero = Hero();
  Call(hero, "setpos", {100, 50});
  Call(hero, "setframe", {1, 2});  // offset (3, 3), 4 x 2
  struct Row {
    const char* method;
    int value;
  } rows[] = {{"getposx", 100}, {"getposy", 50}, {"getpx", 103}, {"getpy", 53}, {"lodx", 3},
              {"lody", 3},      {"getw", 4},     {"geth", 2},    {"getex", 107}, {"getey", 55},
              {"getcx", 105},   {"getcy", 54},   {"getz", 0},    {"isvisible", 1}};
  for (const Row& row : rows) EXPECT_EQ(QueryInt(hero, row.method), row.value) << row.method;
  // getpos pushes x and then y, so y is popped first.
  hero->CallMethod("getpos");
  EXPECT_EQ(PopInt(), 50);
  EXPECT_EQ(PopInt(), 100);
  // After the move the drawn area starts at x 93, so isin(93, 53, 1, 1) hits its first pixel.
  Call(hero, "move", {-10, 0});
  Call(hero, "isin", {93, 53, 1, 1});
  EXPECT_EQ(PopInt(), 1);
  // The channels are popped in reverse order: alpha 255, blue 0, green 0, then red 150, which is
  // bank picture 2.
  Call(hero, "getrgba", {93, 53});
  EXPECT_EQ(PopInt(), 255);
  EXPECT_EQ(PopInt(), 0);
  EXPECT_EQ(PopInt(), 0);
  EXPECT_EQ(PopInt(), 150);
  Call(hero, "getrgb", {0, 0});  // outside: zeros
  EXPECT_EQ(PopInt() + PopInt() + PopInt(), 0);
  // (93, 53) is the first drawn pixel, so putrgb changes pixel (0, 0) of bank image 2.
  Call(hero, "putrgb", {93, 53, 1, 2, 3});
  EXPECT_EQ(PixelOf(hero->GetImageAt(2)->img, 0, 0), (RGBA{1, 2, 3, 255}));  // frames share the bank image
  Call(hero, "paint", {9, 9, 9, 255, 0});
  EXPECT_EQ(PixelOf(hero->GetImageAt(2)->img, 3, 1), (RGBA{9, 9, 9, 255}));
  EXPECT_EQ(Depth(), 0);
}

// extra.zrv adds two actions, jump and duck, as actions 3 and 4, and its picture as bank image 3.
// The current action, position and delay stay as they were (delay 1, not 9), and the new actions
// take z 3.
TEST_F(AnimaTest, SubloadAppendsTheActionsAndImagesOfAnotherFile) {
  asmClassAnima* hero = Hero();
  Call(hero, "setpos", {10, 10});
  Call(hero, "setz", {3});
  Call(hero, "setframe", {1, 1});
  Image other;
  ruvtest::MakePicture(&other, 0, 0, 6, 6, {0, 0, 77, 255});
  GraphAPI::SaveRuv(&other, (folder + "extra.ruv").c_str(), 1);
  Write("extra.zrv", "<delay> 9 <files> 0 extra.ruv <action> jump <f> 0 j 0 0 <action> duck <f> 0 d 1 1");
  CallNames(hero, "subload", {(folder + "extra.zrv").c_str()});
  EXPECT_EQ(QueryInt(hero, "nofactions"), 5);
  EXPECT_EQ(hero->GetImageCount(), 4);
  EXPECT_EQ(QueryText(hero, "actionname"), "walk");  // current action, place, delay, z stay
  EXPECT_EQ(QueryInt(hero, "getposx"), 10);
  EXPECT_EQ(QueryInt(hero, "getdelay"), 1);
  EXPECT_EQ(hero->GetActionAt(3)->GetZ(), 3);
  // Action 4 is duck. Its frame "d" shows the blue picture from extra.ruv, which is bank picture
  // 3.
  Call(hero, "play", {4});
  EXPECT_EQ(QueryText(hero, "framename"), "d");
  EXPECT_EQ(PixelOf(hero->GetImage()->img, 0, 0), (RGBA{0, 0, 77, 255}));
  EXPECT_EQ(hero->GetCurrentFrame()->GetSourceIndex(), 3);
}

// After the original hero is deleted, twin still draws picture 1 in red 100, so the shared
// pictures outlive the animation they were copied from.
TEST_F(AnimaTest, CopySharesTheOtherAnimationAndObjectsOfOtherKindsAreFatal) {
  asmClassAnima* hero = Hero();
  asmClassAnima* twin = NewAnima("twin");
  CallNames(twin, "copy", {"hero"});
  EXPECT_EQ(QueryInt(twin, "nofactions"), 3);
  Forget("hero");
  Call(twin, "setframe", {1, 1});
  EXPECT_EQ(PixelOf(twin->GetImage()->img, 0, 0), (RGBA{100, 0, 0, 255}));
  (void)hero;

  // copy names an object that is not an animation, and equal names an unknown object. Both end the
  // process with the message checked here.
  Adopt("picture", new asmClassObraz(asmClassObraz::ClassDescriptor, "picture"));
  ruvtest::ChildResult wrong = ruvtest::RunInChild([&] { CallNames(twin, "copy", {"picture"}); });
  EXPECT_EQ(wrong.out, "\nnot an animation: picture\n");
  EXPECT_EQ(wrong.exitCode, 1);
  ruvtest::ChildResult missing = ruvtest::RunInChild([&] { CallNames(twin, "equal", {"nobody"}); });
  EXPECT_EQ(missing.out, "\nno such var: nobody\n");
  EXPECT_EQ(missing.exitCode, 1);
}

// 61 is one past the last index. The call only prints a report, so "|after" still prints and the
// exit code is 0.
TEST_F(AnimaTest, AnUnknownMethodIndexIsReportedAndTheScriptGoesOn) {
  asmClassAnima* hero = Hero();
  ruvtest::ChildResult r = ruvtest::RunInChild([&] {
    hero->CallBuiltIn(61);
    std::printf("|after");
  });
  EXPECT_EQ(r.out, "\nanimation unknown built in method 61|after");
  EXPECT_EQ(r.exitCode, 0);
}

// saveimages writes the three bank pictures to one file.
TEST_F(AnimaTest, FilesAndDrawingSettings) {
  asmClassAnima* hero = Hero();
  CallNames(hero, "saveimages", {(folder + "copy.w16").c_str()});
  EXPECT_EQ(GraphAPI::GetImagesNo((folder + "copy.w16").c_str()), 3);
  CallNames(hero, "load", {(folder + "copy.w16").c_str()});  // not a description: nothing is read
  EXPECT_EQ(QueryInt(hero, "nofactions"), 1);
  PushArg((folder + "hero.zrv").c_str());
  PushReal(2.0f);
  PushReal(2.0f);
  // loadzoom scales by 2 in both directions, so picture 2, which is 4 wide, draws 8 wide.
  hero->CallMethod("loadzoom");
  Call(hero, "setframe", {1, 2});
  EXPECT_EQ(QueryInt(hero, "getw"), 8);
  EXPECT_EQ(QueryInt(hero, "lodx"), 6);  // trunc(0 + 0.5 + 2 x 3)
  Call(hero, "bitmask", {1});
  EXPECT_TRUE(hero->HasBitmask());
  Call(hero, "setdrawmode", {1});
  EXPECT_EQ(hero->GetDrawMode(), 1);
  hero->CallMethod("rle");
  Call(hero, "setsmooth", {1});
  EXPECT_EQ(QueryInt(hero, "getsmooth"), 1);
  EXPECT_EQ(Depth(), 0);
}

}  // namespace
