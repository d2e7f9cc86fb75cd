// The script class "text" in-process: methods called by name with their arguments pushed as a
// script pushes them, results popped, pictures read from the surfaces.
#include "scriptlib/asmClassText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "BuiltinObjectKit.h"
#include "MethodTableKit.h"
#include "engine/xqCanvas.h"
#include "scene/xqFont.h"
#include "scriptlib/asmClassFont.h"
#include "scriptlib/asmClassTimer.h"
#include "support/DrawingKit.h"
#include "support/FontKit.h"

namespace {

using ruvtest::FontPath;
using ruvtest::PixelOf;
using ruvtest::RGBA;

// Every test opens DefaultFont, and the font is closed only after the base fixture's teardown.
// Texts can refer to DefaultFont, as the font test shows after its own font is deleted.
class TextClassTest : public SceneObjectTest {
 protected:
  void SetUp() override {
    SceneObjectTest::SetUp();
    ruvtest::OpenDefaultFont();
  }
  void TearDown() override {
    SceneObjectTest::TearDown();
    DefaultFont.Close();
  }
  // Both kinds are created under the name Adopt is given, so setfont and copybkg find them by that
  // name. A font does not join the scene list.
  asmClassText* NewText(const char* name) { return Adopt(name, new asmClassText(asmClassText::ClassDescriptor, name)); }
  asmClassFont* NewFont(const char* name) { return Adopt(name, new asmClassFont(asmClassFont::ClassDescriptor, name)); }
  // Pushes the one string argument, then calls the method by name.
  static void CallText(asmClassObj* obj, const char* method, const char* text) {
    PushArg(text);
    obj->CallMethod(method);
  }
};

TEST_F(TextClassTest, NewTextJoinsTheSceneEmptyAndLocked) {
  asmClassText* t = NewText("t");
  EXPECT_EQ(t->GetClass(), asmClassText::ClassDescriptor);
  ASSERT_EQ(scene->GetImageCount(), 1);
  EXPECT_EQ(scene->GetImageAt(0), t);
  // A new text holds an empty string, and unlocked pushes 0, so it starts locked.
  t->CallMethod("get");
  EXPECT_EQ(PopText(), "");
  t->CallMethod("unlocked");
  EXPECT_EQ(PopInt(), 0);
  t->CallMethod("gettype");
  EXPECT_EQ(PopText(), "text");
  Forget("t");
  EXPECT_EQ(scene->GetImageCount(), 0);
}

TEST_F(TextClassTest, EveryMethodNameSelectsItsIndex) {
  // The text table maps 37 names to 0..36 and the font table has 2. Index 37 of text and index 2
  // of font, one past each table, are fatal in the last test.
  const std::map<std::string, int> text = {
      {"set", 0},        {"isin", 1},       {"letall", 2},  {"letalf", 3},      {"letcyph", 4},   {"lock", 5},
      {"unlock", 6},     {"unlocked", 7},   {"setz", 8},    {"getz", 9},        {"setpos", 10},   {"getpx", 11},
      {"getpy", 12},     {"setbkg", 13},    {"copybkg", 14}, {"getcx", 15},     {"getcy", 16},    {"getex", 17},
      {"getey", 18},     {"setborders", 19}, {"show", 20},  {"hide", 21},       {"pause", 22},    {"resume", 23},
      {"createtxt", 24}, {"get", 25},       {"setfont", 26}, {"getw", 27},      {"geth", 28},     {"load", 29},
      {"loadtxt", 30},   {"buildbkg", 31},  {"move", 32},   {"isvisible", 33},  {"create", 34},   {"getcolor", 35},
      {"clip", 36},
  };
  EXPECT_EQ(ruvtest::MethodTable(asmClassText::ClassDescriptor), text);
  const std::map<std::string, int> font = {{"load", 0}, {"getsize", 1}};
  EXPECT_EQ(ruvtest::MethodTable(asmClassFont::ClassDescriptor), font);
}

TEST_F(TextClassTest, ColourIsRememberedForCreate) {
  asmClassText* t = NewText("t");
  t->CallMethod("getcolor");  // before any "createtxt": black
  EXPECT_EQ(PopInt(), 0);
  EXPECT_EQ(PopInt(), 0);
  EXPECT_EQ(PopInt(), 0);
  CallText(t, "set", "Hi");
  Call(t, "createtxt", {255, 0, 0});
  // getcolor pushes three values with red first, so red is popped last. After createtxt with 255,
  // 0, 0, the pops are 0, 0, 255.
  t->CallMethod("getcolor");
  EXPECT_EQ(PopInt(), 0);
  EXPECT_EQ(PopInt(), 0);
  EXPECT_EQ(PopInt(), 255);
  CallText(t, "set", "Hello");
  // create takes no arguments and draws the new string "Hello" in the colour kept from createtxt.
  t->CallMethod("create");
  ASSERT_NE(t->GetRenderedPicture(), nullptr);
  SDL_Surface* picture = t->GetRenderedPicture()->img;
  ASSERT_NE(picture, nullptr);
  // Some pixel of the picture is red and opaque.
  bool red = false;
  // Scans until the first pixel that is exactly red and opaque.
  for (int y = 0; y < picture->h && !red; y++)
    for (int x = 0; x < picture->w && !red; x++) red = PixelOf(picture, x, y) == (RGBA{255, 0, 0, 255});
  EXPECT_TRUE(red);
  t->CallMethod("getw");
  // getw answers the rendered picture's width.
  EXPECT_EQ(PopInt(), picture->w);
}

TEST_F(TextClassTest, BackgroundsFromColoursAndFromAnotherText) {
  asmClassText* t = NewText("t");
  CallText(t, "set", "Ab");
  Call(t, "setpos", {10, 20});
  // "buildbkg" takes alpha, blue, green, red and the size of the text in its font.
  Call(t, "buildbkg", {128, 0, 0, 255});
  ASSERT_NE(t->GetBackground(), nullptr);
  // The background is sized to "Ab" in the default font, its pixel reads as red 255 with alpha
  // 128, and the text keeps x 10.
  EXPECT_EQ(t->GetBackground()->GetWidth(), DefaultFont.TextWidth("Ab"));
  EXPECT_EQ(t->GetBackground()->GetHeight(), DefaultFont.TextHeight("Ab"));
  EXPECT_EQ(PixelOf(t->GetImage()->img, 0, 0), (RGBA{255, 0, 0, 128}));
  EXPECT_EQ(t->GetScreenX(), 10);

  // setbkg gives x 5, y 6, size 40 x 30 and colour 1, 2, 3, 255. It replaces the built background
  // and moves the text to x 5.
  Call(t, "setbkg", {5, 6, 40, 30, 1, 2, 3, 255});
  Call(t, "setborders", {1, 9, 8, 7, 255});
  // The corner takes the border colour 9, 8, 7, while (5, 5), inside, keeps the background colour.
  EXPECT_EQ(PixelOf(t->GetImage()->img, 0, 0), (RGBA{9, 8, 7, 255}));
  EXPECT_EQ(PixelOf(t->GetImage()->img, 5, 5), (RGBA{1, 2, 3, 255}));
  t->CallMethod("getpx");
  EXPECT_EQ(PopInt(), 5);
  t->CallMethod("getw");
  EXPECT_EQ(PopInt(), 40);

  // "copybkg" shares the background of another text; one without a background gives nothing,
  // and the three arguments are taken either way.
  asmClassText* u = NewText("u");
  // Pushed in script order: the place (70, 80), then the name of the text whose background surface
  // is shared.
  PushArg(70);
  PushArg(80);
  PushArg("t");
  u->CallMethod("copybkg");
  EXPECT_EQ(u->GetImage()->img, t->GetImage()->img);
  EXPECT_EQ(u->GetScreenX(), 70);
  asmClassText* bare = NewText("bare");
  // The depth is taken before the three pushes. An equal depth afterwards shows copybkg popped all
  // three even with nothing to copy.
  const int depth = Depth();
  PushArg(1);
  PushArg(2);
  PushArg("bare");
  u->CallMethod("copybkg");
  EXPECT_EQ(Depth(), depth);
  EXPECT_EQ(u->GetScreenX(), 70);
  EXPECT_EQ(bare->GetImage()->img, nullptr);
}

TEST_F(TextClassTest, EditingMethods) {
  asmClassText* t = NewText("t");
  // letcyph also unlocks a text that starts locked, and then lets digits but not letters through.
  t->CallMethod("letcyph");
  t->CallMethod("unlocked");
  EXPECT_EQ(PopInt(), 1);
  EXPECT_TRUE(t->LetsDigits());
  EXPECT_FALSE(t->LetsLetters());
  t->CallMethod("letalf");
  EXPECT_TRUE(t->LetsLetters());
  EXPECT_FALSE(t->LetsDigits());
  t->CallMethod("letall");
  EXPECT_TRUE(t->LetsOthers());
  t->CallMethod("lock");
  t->CallMethod("unlocked");
  EXPECT_EQ(PopInt(), 0);
  t->CallMethod("unlock");
  t->CallMethod("unlocked");
  EXPECT_EQ(PopInt(), 1);
}

TEST_F(TextClassTest, PlacingAndVisibility) {
  asmClassText* t = NewText("t");
  // setbkg places the text at (10, 20) with size 30 x 40, and move adds (5, 5).
  Call(t, "setbkg", {10, 20, 30, 40, 0, 0, 0, 255});
  Call(t, "move", {5, 5});
  const char* queries[] = {"getpx", "getpy", "getcx", "getcy", "getex", "getey", "geth"};
  // From (15, 25) and 30 x 40, the centre is (15 + 15, 25 + 20) = (30, 45) and the end point is
  // (15 + 30, 25 + 40) = (45, 65).
  const int expected[] = {15, 25, 30, 45, 45, 65, 40};
  for (int i = 0; i < 7; i++) {
    t->CallMethod(queries[i]);
    EXPECT_EQ(PopInt(), expected[i]) << queries[i];
  }
  Call(t, "setz", {7});
  t->CallMethod("getz");
  EXPECT_EQ(PopInt(), 7);
  Call(t, "isin", {16, 26, 1, 0});
  EXPECT_EQ(PopInt(), 1);
  t->CallMethod("hide");
  t->CallMethod("isvisible");
  EXPECT_EQ(PopInt(), 0);
  // The same point inside the text gives 0 once the text is hidden, so isin takes visibility into
  // account.
  Call(t, "isin", {16, 26, 1, 0});
  EXPECT_EQ(PopInt(), 0);
  t->CallMethod("show");
  t->CallMethod("pause");
  EXPECT_EQ(t->IsPaused(), 1);
  t->CallMethod("resume");
  EXPECT_EQ(t->IsPaused(), 0);
  Call(t, "clip", {0, 0, 20, 30});
  EXPECT_EQ(t->GetClip()->w, 20);
}

TEST_F(TextClassTest, FontsLoadAndAreHandedToTexts) {
  asmClassFont* f = NewFont("f");
  // A font is a named object but not a scene image, and getsize is 0 before any load.
  EXPECT_EQ(scene->GetImageCount(), 0);  // not on the scene
  f->CallMethod("getsize");
  EXPECT_EQ(PopInt(), 0);
  PushArg(FontPath().c_str());
  PushArg(30);
  // load pops the path and the size 30, pushed in script order.
  f->CallMethod("load");
  f->CallMethod("getsize");
  EXPECT_EQ(PopInt(), 30);
  ASSERT_NE(f->GetTTFFont(), nullptr);

  asmClassText* t = NewText("t");
  CallText(t, "setfont", "f");
  EXPECT_EQ(t->GetFont(), f);
  CallText(t, "set", "Big");
  Call(t, "createtxt", {255, 255, 255});
  t->CallMethod("geth");
  const int big = PopInt();
  // The text at size 30 is taller than the same word in the default font.
  EXPECT_GT(big, DefaultFont.TextHeight("Big"));
  // The font dies first: the text goes on in the default font.
  Forget("f");
  EXPECT_EQ(t->GetFont(), &DefaultFont);
  // Draw runs with the default font after the text's own font is gone.
  t->Draw();
}

TEST_F(TextClassTest, NamedObjectsMustBeOfTheirKindAndUnknownIndexesAreFatal) {
  asmClassText* t = NewText("t");
  Adopt("timer", new asmClassTimer(asmClassTimer::ClassDescriptor, "timer"));
  asmClassFont* f = NewFont("f");
  // setfont accepts only a font, not even another text. copybkg's name, pushed last, must name a
  // text. The text's unknown-index message starts with a newline and has none after it.
  ExpectFatal({
      {"setfont with a timer", [&] { CallText(t, "setfont", "timer"); }, "\nnot a font: timer\n"},
      {"setfont with a text", [&] { CallText(t, "setfont", "t"); }, "\nnot a font: t\n"},
      {"setfont missing", [&] { CallText(t, "setfont", "none"); }, "\nno such var: none\n"},
      {"copybkg from a font",
       [&] {
         PushArg(1);
         PushArg(2);
         PushArg("f");
         t->CallMethod("copybkg");
       },
       "\nnot a text: f\n"},
      {"text index 37", [&] { t->CallBuiltIn(37); }, "\ntext unknown built in method 37"},
      {"font index 2", [&] { f->CallBuiltIn(2); }, "text unknown built in method 2\n"},
  });
}

}  // namespace
