// The script class "menu" in-process: its method names, the selectors of "hide", "show" and
// "isvisible" (an int or an item name), lists and paging through the registers, and the hit
// test with the item hit last.
#include "scriptlib/asmClassMenu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "BuiltinObjectKit.h"
#include "MethodTableKit.h"
#include "script/asmMachine.h"
#include "script/asmVarReg.h"

namespace {

// Tag names become item names and the text after each tag becomes its caption, which is why
// "getcheckedtxt" gives "Quit" and "getcheckedname" gives "quit". It has two top-level items,
// "file" (with the child "new") and "quit", which are the two children counted after "load".
const char* kDescription =
    "<m>\n<size> 100 40 </size>\n<menu> 10 10 bottom\n"
    "\t<file> File right bottom\n\t\t<new> New right bottom\n\t\t</new>\n\t</file>\n"
    "\t<quit> Quit right bottom\n\t</quit>\n"
    "</menu>\n</m>\n";

// Each test gets a fresh temporary folder holding a menu description and a list file. The base
// fixture supplies the scene and the interpreter that own the menus.
class MenuClassTest : public SceneObjectTest {
 protected:
  void SetUp() override {
    SceneObjectTest::SetUp();
    // mkdtemp rewrites the X's of the pattern in place, so the folder name is read back from the
    // pattern only after it succeeds.
    char pattern[] = "/tmp/ruv-menuclass-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    description = folder + "/menu.db";
    // The temporary stream closes at the end of the statement, so the file is complete before any
    // "load" reads it.
    std::ofstream(description) << kDescription;
    list = folder + "/list.vec";
    // The list gives five entries, A to E, which is the five children "addback" is expected to
    // add.
    std::ofstream(list) << "7\nright bottom A B C D E\n";
  }
  void TearDown() override {
    // The adopted menus are released by the base teardown before their files are deleted.
    SceneObjectTest::TearDown();
    std::filesystem::remove_all(folder);
  }
  // The interpreter owns the menu through Adopt. After "load" it has the two top-level items of
  // kDescription.
  asmClassMenu* NewMenu(const char* name) {
    asmClassMenu* menu = Adopt(name, new asmClassMenu(asmClassMenu::ClassDescriptor, name));
    PushArg(description.c_str());
    menu->CallMethod("load");
    return menu;
  }
  // Each overload pushes one argument and then calls the method, which takes it from the stack.
  static void CallWith(asmClassObj* obj, const char* method, const char* text) {
    PushArg(text);
    obj->CallMethod(method);
  }
  static void CallWith(asmClassObj* obj, const char* method, int value) {
    PushArg(value);
    obj->CallMethod(method);
  }

  std::string folder, description, list;
};

// Constructing the menu alone adds it to the scene's images. Forgetting it removes it again.
TEST_F(MenuClassTest, NewMenuJoinsTheSceneWithoutItems) {
  asmClassMenu* m = Adopt("m", new asmClassMenu(asmClassMenu::ClassDescriptor, "m"));
  EXPECT_EQ(m->GetClass(), asmClassMenu::ClassDescriptor);
  ASSERT_EQ(scene->GetImageCount(), 1);
  EXPECT_TRUE(m->GetChildren().empty());
  m->CallMethod("gettype");
  EXPECT_EQ(PopText(), "menu");
  // The indexes here are the ones CallBuiltIn takes. Index 20, one past "load", is the unknown
  // index used at the end.
  const std::map<std::string, int> expected = {
      {"hide", 0},   {"show", 1},     {"on", 2},        {"isvissub", 3}, {"getid", 4},
      {"getcheckedtxt", 5}, {"getcheckedname", 6}, {"isin", 7}, {"setz", 8}, {"isvisible", 9},
      {"move", 10},  {"next", 11},    {"prev", 12},     {"getz", 13},    {"addback", 14},
      {"addfront", 15}, {"rewind", 16}, {"pause", 17},  {"resume", 18},  {"load", 19},
  };
  EXPECT_EQ(ruvtest::MethodTable(asmClassMenu::ClassDescriptor), expected);
  // "load" gives it the items of a description.
  CallWith(m, "load", description.c_str());
  EXPECT_EQ(m->GetChildren().size(), 2u);
  Forget("m");
  EXPECT_EQ(scene->GetImageCount(), 0);
}

// -1 selects the whole menu, a name selects one item, and 0 acts on the submenus only.
TEST_F(MenuClassTest, SelectorsOfHideShowAndIsvisible) {
  asmClassMenu* m = NewMenu("m");
  CallWith(m, "hide", -1);
  CallWith(m, "isvisible", -1);
  EXPECT_EQ(PopInt(), 0);
  CallWith(m, "show", -1);
  CallWith(m, "isvisible", -1);
  EXPECT_EQ(PopInt(), 1);

  CallWith(m, "show", "new");
  CallWith(m, "isvisible", "new");
  EXPECT_EQ(PopInt(), 1);
  CallWith(m, "isvissub", "file");
  EXPECT_EQ(PopInt(), 1);
  CallWith(m, "hide", "file");
  CallWith(m, "isvisible", "new");
  EXPECT_EQ(PopInt(), 0);
  CallWith(m, "show", "new");
  CallWith(m, "hide", 0);  // closes every submenu, the top level stays
  CallWith(m, "isvisible", "new");
  EXPECT_EQ(PopInt(), 0);
  CallWith(m, "isvisible", "file");
  EXPECT_EQ(PopInt(), 1);
  CallWith(m, "hide", 0);  // collapsed already: nothing
  CallWith(m, "show", 0);
  EXPECT_TRUE(m->IsOpen());

  // Other ints are refused with a message, and "isvisible" then pushes nothing.
  const int depth = Depth();
  // The refusals print, so they run in a child. Depth is compared so the output shows that a
  // refused "isvisible" pushes nothing, even for 0, which "hide" and "show" accept.
  ruvtest::ChildResult r = ruvtest::RunInChild([&] {
    CallWith(m, "hide", 3);
    CallWith(m, "show", -2);
    CallWith(m, "isvisible", 7);
    CallWith(m, "isvisible", 0);
    std::printf("|%d", Depth() - depth);
  });
  EXPECT_EQ(r.out,
            "\nmenu:hide forbidden argument :3\nmenu:show forbidden argument :-2"
            "\nmenu:isvisible forbidden argument :7\nmenu:isvisible forbidden argument :0|0");
  EXPECT_EQ(r.exitCode, 0);
  // The selector stays in ax.
  CallWith(m, "hide", "quit");
  EXPECT_STREQ(asmMachine::Registers[REG_AX].GetString(), "quit");
}

TEST_F(MenuClassTest, HitTestAndTheItemHitLast) {
  asmClassMenu* m = NewMenu("m");
  m->CallMethod("getcheckedtxt");
  EXPECT_EQ(PopText(), "");
  m->CallMethod("getcheckedname");
  EXPECT_EQ(PopText(), "");
  CallWith(m, "on", "quit");
  EXPECT_EQ(PopInt(), 0);
  // The point (20, 60) with a 1 x 1 size hits "quit". After that hit, "on" for "quit" answers 1
  // and the checked text and name are set.
  Call(m, "isin", {20, 60, 1, 1});
  EXPECT_EQ(PopInt(), 1);
  CallWith(m, "on", "quit");
  EXPECT_EQ(PopInt(), 1);
  m->CallMethod("getcheckedtxt");
  EXPECT_EQ(PopText(), "Quit");
  m->CallMethod("getcheckedname");
  EXPECT_EQ(PopText(), "quit");
  Call(m, "isin", {300, 200, 1, 1});
  EXPECT_EQ(PopInt(), 0);
  // Moves are relative: 10 + 5 = 15 and 10 + 6 = 16.
  Call(m, "move", {5, 6});
  EXPECT_EQ(m->GetScreenX(), 15);
  EXPECT_EQ(m->GetScreenY(), 16);
  Call(m, "setz", {4});
  m->CallMethod("getz");
  EXPECT_EQ(PopInt(), 4);
  // The id follows the z just set.
  m->CallMethod("getid");
  EXPECT_EQ(PopInt(), 4);
  m->CallMethod("pause");
  EXPECT_EQ(m->IsPaused(), 1);
  m->CallMethod("resume");
  EXPECT_EQ(m->IsPaused(), 0);
}

TEST_F(MenuClassTest, ListsAndPaging) {
  asmClassMenu* m = NewMenu("m");
  // The item name is pushed first and the file last. The registers then hold the file in ax and
  // the name in bx.
  PushArg("quit");
  PushArg(list.c_str());
  m->CallMethod("addback");
  // The two arguments stay in ax and bx.
  EXPECT_EQ(std::string(asmMachine::Registers[REG_AX].GetString()), list);
  EXPECT_STREQ(asmMachine::Registers[REG_BX].GetString(), "quit");
  xqMenu* quit = m->FindItem("quit");
  ASSERT_EQ(quit->GetChildren().size(), 5u);
  // The list opens beside the item: 10 + the menu width of 100 = 110.
  EXPECT_EQ(quit->GetChildren().front()->GetScreenX(), 110);

  CallWith(m, "show", "quit");
  PushArg("quit");
  // With 4 places, a page shows three entries plus "Next". The following page starts with
  // "Previous", and "prev" goes back.
  PushArg(4);
  m->CallMethod("rewind");
  EXPECT_EQ(asmMachine::Registers[REG_AX].GetInt(), 4);
  auto names = [&] {
    std::string shown;
    for (xqMenu* child : quit->GetChildren()) shown += std::string(child->GetFrameName()) + " ";
    return shown;
  };
  EXPECT_EQ(names(), "1 2 3 Next ");
  CallWith(m, "next", "quit");
  EXPECT_EQ(names(), "Previous 3 4 5 ");
  CallWith(m, "prev", "quit");
  EXPECT_EQ(names(), "1 2 3 Next ");

  PushArg("file");
  PushArg(list.c_str());
  m->CallMethod("addfront");
  // "addfront" puts the list ahead of the children already there, so the first child is "5".
  EXPECT_STREQ(m->FindItem("file")->GetChildren().front()->GetFrameName(), "5");
}

TEST_F(MenuClassTest, UnknownIndexIsFatal) {
  asmClassMenu* m = NewMenu("m");
  // Unlike the engine and the mouse, the menu ends the process, with exit code 1.
  ruvtest::ChildResult r = ruvtest::RunInChild([&] { m->CallBuiltIn(20); });
  EXPECT_EQ(r.out, "\nmenu unknown built in method 20");
  EXPECT_EQ(r.exitCode, 1);
}

}  // namespace
