// Menus: the layout a description gives, submenus opening on their sides, showing and hiding
// by name, item lists added at the back and the front, paging, the hit test and the item hit
// last (never a deleted one), moving the whole tree and drawing what is open.
#include "scene/xqMenu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/SceneManager.h"
#include "engine/xqCanvas.h"
#include "scene/MenuFiles.h"
#include "foundation/TempFolderTest.h"
#include "scene/xqTekst.h"
#include "support/ChildRun.h"
#include "support/DrawingKit.h"

namespace {

using ruvtest::PixelOf;
using ruvtest::RGBA;

// Three top-level items of 100 x 40 below each other from (10, 10); "file" opens to the right,
// "edit" to the left and "view" upwards; "open" opens below itself.
const char* kDescription =
    "<m>\n"
    "\t<size> 100 40 </size>\n"
    "\t<subbutton> 60 20 </subbutton>\n"
    "\t<color> 0 0 255 255 </color>\n"
    "\t<border> 1 </border>\n"
    "\t<menu> 10 10 bottom\n"
    "\t\t<file> File right bottom\n"
    "\t\t\t<new> New right bottom\n\t\t\t</new>\n"
    "\t\t\t<open> Open bottom right\n"
    "\t\t\t\t<recent> Recent right bottom\n\t\t\t\t</recent>\n"
    "\t\t\t\t<other> Other right bottom\n\t\t\t\t</other>\n"
    "\t\t\t</open>\n"
    "\t\t</file>\n"
    "\t\t<edit> Edit_it left bottom\n"
    "\t\t\t<undo> Undo left bottom\n\t\t\t</undo>\n"
    "\t\t</edit>\n"
    "\t\t<view> View top top\n"
    "\t\t\t<zoom> Zoom right bottom\n\t\t\t</zoom>\n"
    "\t\t</view>\n"
    "\t</menu>\n"
    "</m>\n";

class MenuTest : public TempFolderTest {
 protected:
  void SetUp() override {
    ruvtest::StartVideo(320, 240);
    scene = std::make_unique<SceneManager>();
    SceneManager::Current = scene.get();
    TempFolderTest::SetUp();
    menu = std::make_unique<xqMenu>(Write("menu.db", kDescription).c_str());
  }
  void TearDown() override {
    menu.reset();
    scene.reset();
    SceneManager::Current = nullptr;
    TempFolderTest::TearDown();
  }

  // "name@x,y wxh" of an item.
  static std::string Where(xqMenu* item) {
    if (item == nullptr) return "none";
    return std::string(item->GetFrameName()) + "@" + std::to_string(item->GetScreenX()) + "," +
           std::to_string(item->GetScreenY()) + " " + std::to_string(item->GetWidth()) + "x" +
           std::to_string(item->GetHeight());
  }
  // The children of an item, each as Where, then its label text.
  static std::vector<std::string> Children(xqMenu* item) {
    std::vector<std::string> children;
    for (xqMenu* child : item->GetChildren()) children.push_back(Where(child) + " " + child->GetLabel()->GetText());
    return children;
  }
  // A list file of "vec" form with the two directions and the labels.
  std::string VecList(const char* name, const std::vector<std::string>& entries) {
    std::string content = std::to_string(entries.size()) + "\n";
    for (const std::string& e : entries) content += e + "\n";
    return Write(name, content);
  }

  std::unique_ptr<SceneManager> scene;
  std::unique_ptr<xqMenu> menu;
};

TEST_F(MenuTest, TheDescriptionLaysOutTheItems) {
  EXPECT_EQ(Children(menu.get()), (std::vector<std::string>{"file@10,10 100x40 File", "edit@10,50 100x40 Edit it",
                                                             "view@10,90 100x40 View"}));
  // Submenus: "right" from the item's right edge, "left" one sub-item width left of it
  // ("left" uses the item's own width), "top" one item height above; deeper items have the
  // sub-item background.
  EXPECT_EQ(Children(menu->FindItem("file")),
            (std::vector<std::string>{"new@110,10 60x20 New", "open@110,30 60x20 Open"}));
  EXPECT_EQ(Children(menu->FindItem("open")),
            (std::vector<std::string>{"recent@110,50 60x20 Recent", "other@170,50 60x20 Other"}));
  EXPECT_EQ(Children(menu->FindItem("edit")), (std::vector<std::string>{"undo@-90,50 60x20 Undo"}));
  EXPECT_EQ(Children(menu->FindItem("view")), (std::vector<std::string>{"zoom@10,50 60x20 Zoom"}));
  // The root answers the geometry of its first item; the top level is shown, closed below.
  EXPECT_EQ(menu->GetScreenX(), 10);
  EXPECT_EQ(menu->GetWidth(), 100);
  EXPECT_TRUE(menu->IsOpen());
  EXPECT_TRUE(menu->IsCollapsed());
  EXPECT_FALSE(menu->FindItem("file")->IsOpen());
  EXPECT_EQ(PixelOf(menu->FindItem("file")->GetLabel()->GetImage()->img, 50, 5), (RGBA{0, 0, 255, 255}));
  EXPECT_EQ(PixelOf(menu->FindItem("file")->GetLabel()->GetImage()->img, 0, 0), (RGBA{0, 0, 0, 255}));
}

TEST_F(MenuTest, ShowingAndHidingByName) {
  EXPECT_EQ(menu->IsItemVisible("file"), 1);
  EXPECT_EQ(menu->IsItemVisible("new"), 0);
  menu->ShowItem("recent");
  EXPECT_EQ(menu->IsSubmenuOpen("file"), 1);
  EXPECT_EQ(menu->IsSubmenuOpen("open"), 1);
  EXPECT_EQ(menu->IsItemVisible("recent"), 1);
  EXPECT_FALSE(menu->IsCollapsed());
  // Another path: the first closes.
  menu->ShowItem("undo");
  EXPECT_EQ(menu->IsSubmenuOpen("file"), 0);
  EXPECT_EQ(menu->IsItemVisible("recent"), 0);
  EXPECT_EQ(menu->IsItemVisible("undo"), 1);
  // Hiding one item closes it and what is below.
  menu->HideItem("edit");
  EXPECT_EQ(menu->IsItemVisible("undo"), 0);
  // Without a name the tree closes to its top level and counts as collapsed: hiding by name
  // then does nothing, and showing by name keeps what is open.
  menu->ShowItem("recent");
  menu->HideItem(nullptr);
  EXPECT_EQ(menu->IsItemVisible("new"), 0);
  EXPECT_EQ(menu->IsItemVisible("file"), 1);
  menu->FindItem("file")->ShowItem("new");
  menu->ShowItem(nullptr);
  menu->ShowItem("undo");
  menu->HideItem("undo");
  EXPECT_EQ(menu->IsItemVisible("undo"), 1);
  EXPECT_EQ(menu->IsItemVisible(nullptr), 0);
  EXPECT_EQ(menu->FindItem("nothing"), nullptr);
}

TEST_F(MenuTest, HitTestRemembersTheItemHitLast) {
  EXPECT_EQ(menu->IsChecked("file"), 0);
  EXPECT_EQ(menu->GetCheckedName(), nullptr);
  EXPECT_EQ(menu->IsIn(20, 60, 1, 1), 1);
  EXPECT_EQ(menu->IsChecked("edit"), 1);
  EXPECT_STREQ(menu->GetCheckedText(), "Edit it");
  // Closed submenus are not hit; open ones are.
  EXPECT_EQ(menu->IsIn(120, 15, 1, 1), 0);
  EXPECT_EQ(menu->IsChecked("edit"), 1);
  menu->ShowItem("file");
  EXPECT_EQ(menu->IsIn(120, 15, 1, 1), 1);
  EXPECT_STREQ(menu->GetCheckedName(), "new");
  menu->Hide();
  EXPECT_EQ(menu->IsIn(20, 60, 1, 1), 0);
  EXPECT_EQ(menu->IsIn(20, 60, 0, 1), 0);
  menu->Show();
  // ShowIfChecked opens the item only when it was hit last.
  menu->ShowIfChecked("open");
  EXPECT_EQ(menu->IsSubmenuOpen("open"), 0);
  menu->IsIn(120, 35, 1, 1);
  menu->ShowIfChecked("open");
  EXPECT_EQ(menu->IsSubmenuOpen("open"), 1);
}

TEST_F(MenuTest, ListsAddedAtTheBackAndTheFront) {
  const std::string db = Write("list.db",
                               "<l>\n<submenu> bottom </submenu>\n<submenu> bottom </submenu>\n"
                               "<submenu> A </submenu>\n<submenu> B </submenu>\n</l>\n");
  menu->AddBack("view", db.c_str());
  EXPECT_EQ(Children(menu->FindItem("view")),
            (std::vector<std::string>{"zoom@10,50 60x20 Zoom", "1@10,70 60x20 A", "2@10,90 60x20 B"}));
  menu->AddBack("new", db.c_str());
  EXPECT_EQ(Children(menu->FindItem("new")),
            (std::vector<std::string>{"1@110,30 60x20 A", "2@110,50 60x20 B"}));
  EXPECT_STREQ(menu->FindItem("new")->GetSubmenuDirection(), "bottom");

  // Each item added at the back stands beside the one before it, in the list's direction.
  const struct {
    const char* direction;
    const char* second;
  } directions[] = {{"right", "2@170,30 60x20 B"}, {"left", "2@50,30 60x20 B"},
                    {"top", "2@110,10 60x20 B"}, {"bottom", "2@110,50 60x20 B"}};
  for (const auto& d : directions) {
    xqMenu fresh(Path("menu.db").c_str());
    fresh.AddBack("new", VecList("dir.vec", {"bottom", d.direction, "A", "B"}).c_str());
    EXPECT_EQ(Children(fresh.FindItem("new")), (std::vector<std::string>{"1@110,30 60x20 A", d.second}))
        << d.direction;
  }

  menu->AddFront("undo", VecList("list.vec", {"right", "right", "X", "Y"}).c_str());
  EXPECT_EQ(Children(menu->FindItem("undo")),
            (std::vector<std::string>{"2@-30,50 60x20 Y", "1@30,50 60x20 X"}));
  // Lists without their two directions, missing or of another kind add nothing.
  for (const std::string& list : {VecList("one.vec", {"bottom"}), Path("none.vec"), Path("none.db"),
                                   Write("l.txt", "3\nbottom bottom Z\n"),
                                   Write("short.db", "<l>\n<submenu> bottom </submenu>\n</l>\n")}) {
    menu->AddBack("zoom", list.c_str());
    EXPECT_TRUE(menu->FindItem("zoom")->GetChildren().empty()) << list;
    EXPECT_EQ(menu->FindItem("zoom")->GetItemList(), nullptr) << list;
  }
  menu->AddBack("nothing", db.c_str());
}

// A long list added at the front lays its items out as pushing them one by one would, on an
// item with children of another size (and their own submenus) and on one without children.
TEST_F(MenuTest, ALongListAddedAtTheFrontMatchesPushingItsItemsOneByOne) {
  std::vector<std::string> entries;
  for (int i = 0; i < 300; i++) entries.push_back("item" + std::to_string(i));
  for (const char* target : {"file", "undo", "zoom"}) {
    for (const char* direction : {"right", "left", "top", "bottom"}) {
      std::vector<std::string> list = {"bottom", direction};
      list.insert(list.end(), entries.begin(), entries.end());
      xqMenu added(Path("menu.db").c_str());
      added.AddFront(target, VecList("front.vec", list).c_str());
      xqMenu pushed(Path("menu.db").c_str());
      xqMenu* item = pushed.FindItem(target);
      item->SetSubmenuDirection("bottom");
      item->SetItemDirection(direction);
      for (size_t i = 0; i < entries.size(); i++) {
        item->PushFrontItem(entries[i].c_str());
        item->GetChildren().front()->SetFrameName(std::to_string(i + 1).c_str());
      }
      EXPECT_EQ(Children(added.FindItem(target)), Children(item)) << target << " " << direction;
      EXPECT_EQ(Children(added.FindItem("open")), Children(pushed.FindItem("open"))) << target << " " << direction;
    }
  }
}

TEST_F(MenuTest, PagingALongList) {
  menu->AddBack("zoom", VecList("five.vec", {"bottom", "bottom", "L1", "L2", "L3", "L4", "L5"}).c_str());
  xqMenu* zoom = menu->FindItem("zoom");
  menu->ShowItem("zoom");
  menu->RewindItem("zoom", 3);
  auto labels = [&] {
    std::string shown;
    for (xqMenu* child : zoom->GetChildren()) shown += std::string(child->GetFrameName()) + "=" + child->GetLabel()->GetText() + " ";
    return shown;
  };
  EXPECT_EQ(labels(), "1=L1 2=L2 Next=Next ");
  EXPECT_EQ(Where(zoom->GetChildren().front()), "1@10,70 60x20");
  menu->Next("zoom");
  EXPECT_EQ(labels(), "Previous=Previous 3=L3 Next=Next ");
  menu->Next("zoom");
  EXPECT_EQ(labels(), "Previous=Previous 4=L4 5=L5 ");
  menu->Next("zoom");  // at the end
  EXPECT_EQ(labels(), "Previous=Previous 4=L4 5=L5 ");
  menu->Prev("zoom");
  EXPECT_EQ(labels(), "Previous=Previous 3=L3 Next=Next ");
  menu->Prev("zoom");
  EXPECT_EQ(labels(), "1=L1 2=L2 Next=Next ");
  menu->Prev("zoom");
  EXPECT_EQ(labels(), "1=L1 2=L2 Next=Next ");
  // Closed items are not paged; sizes of 2 and less switch paging off.
  menu->HideItem(nullptr);
  menu->Next("zoom");
  EXPECT_EQ(labels(), "1=L1 2=L2 Next=Next ");
  zoom->Rewind(2);
  EXPECT_EQ(zoom->GetPageTotal(), 0);
  zoom->PageForward();
  EXPECT_EQ(labels(), "1=L1 2=L2 Next=Next ");
}

TEST_F(MenuTest, PagesNeverReachPastTheList) {
  // Ten items for a list of five labels: the pages show only what the list has.
  const std::string list = VecList("five.vec", {"bottom", "bottom", "L1", "L2", "L3", "L4", "L5"});
  menu->AddBack("zoom", list.c_str());
  menu->AddBack("zoom", list.c_str());
  xqMenu* zoom = menu->FindItem("zoom");
  ASSERT_EQ(zoom->GetChildren().size(), 10u);
  zoom->Rewind(4);
  for (int i = 0; i < 8; i++) zoom->PageForward();
  EXPECT_EQ(zoom->GetChildren().size(), 1u);
  EXPECT_STREQ(zoom->GetChildren().front()->GetFrameName(), "Previous");
}

TEST_F(MenuTest, TheItemHitLastIsForgottenWhenItGoes) {
  // The list opens below "new": L1 at (110, 30), L2 at (110, 50), "Next" at (110, 70).
  menu->AddBack("new", VecList("five.vec", {"bottom", "bottom", "L1", "L2", "L3", "L4", "L5"}).c_str());
  menu->ShowItem("new");
  xqMenu* list = menu->FindItem("new");
  list->Rewind(3);
  ASSERT_EQ(menu->IsIn(115, 35, 1, 1), 1);
  EXPECT_STREQ(menu->GetCheckedText(), "L1");
  list->PageForward();  // the page is rebuilt: L1's item is gone
  EXPECT_EQ(menu->GetChecked(), nullptr);
  EXPECT_EQ(menu->GetCheckedText(), nullptr);
  EXPECT_EQ(menu->IsChecked("1"), 0);

  ASSERT_EQ(menu->IsIn(115, 75, 1, 1), 1);  // "Next", the last item
  EXPECT_STREQ(menu->GetCheckedName(), "Next");
  list->RemoveLastItem();
  EXPECT_EQ(menu->GetChecked(), nullptr);
  ASSERT_EQ(menu->IsIn(115, 35, 1, 1), 1);  // "Previous", the first
  EXPECT_STREQ(menu->GetCheckedName(), "Previous");
  list->RemoveFirstItem();
  EXPECT_EQ(menu->GetChecked(), nullptr);

  ASSERT_EQ(menu->IsIn(115, 55, 1, 1), 1);  // L3, then the whole menu is loaded anew
  EXPECT_STREQ(menu->GetCheckedText(), "L3");
  menu->LoadDescription(Write("other.db", "<m>\n<menu> 0 0 right\n<a> A right bottom\n</a>\n</menu>\n</m>\n").c_str());
  EXPECT_EQ(menu->GetChecked(), nullptr);
  EXPECT_EQ(Children(menu.get()), (std::vector<std::string>{"a@0,0 80x30 A"}));
}

TEST_F(MenuTest, MovingAndDrawingTheTree) {
  menu->ShowItem("recent");
  menu->SetPos(20, 30);
  EXPECT_EQ(Where(menu->FindItem("file")), "file@20,30 100x40");
  EXPECT_EQ(Where(menu->FindItem("recent")), "recent@120,70 60x20");
  menu->Move(-10, -20);
  EXPECT_EQ(Where(menu->FindItem("other")), "other@170,50 60x20");

  SDL_FillRect(GraphAPI::ScreenSurface, nullptr, 0);
  menu->Draw();
  SDL_Surface* screen = GraphAPI::ScreenSurface;
  EXPECT_EQ(PixelOf(screen, 15, 12), (RGBA{0, 0, 255, 255}));    // file
  EXPECT_EQ(PixelOf(screen, 115, 55), (RGBA{0, 0, 255, 255}));   // recent, open
  EXPECT_EQ(PixelOf(screen, 15, 100), (RGBA{0, 0, 255, 255}));   // view
  EXPECT_EQ(PixelOf(screen, 15, 133), (RGBA{0, 0, 0, 255}));     // zoom is closed
  menu->Hide();
  SDL_FillRect(GraphAPI::ScreenSurface, nullptr, 0);
  menu->Draw();
  EXPECT_EQ(PixelOf(screen, 15, 12), (RGBA{0, 0, 0, 255}));
}

TEST_F(MenuTest, DescriptionsWithoutItems) {
  xqMenu empty;
  EXPECT_EQ(empty.GetWidth(), 0);
  EXPECT_EQ(empty.IsIn(0, 0, 1, 1), 0);
  empty.ShowItem("x");
  empty.AddBack("x", nullptr);
  empty.Draw();
  xqMenu unreadable(Path("none.db").c_str());
  EXPECT_TRUE(unreadable.GetChildren().empty());
  ASSERT_NE(unreadable.GetItemBackground(), nullptr);
  EXPECT_EQ(unreadable.GetItemBackground()->GetWidth(), 80);
  EXPECT_EQ(unreadable.GetSubItemBackground(), unreadable.GetItemBackground());
  EXPECT_TRUE(unreadable.IsOpen());
}

}  // namespace
