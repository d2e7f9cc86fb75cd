// Menu descriptions and item lists read into plain data: keys and their defaults, the items in
// building order, where building ends, bounded words, and the three kinds of item list.
#include "scene/MenuFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/TempFolderTest.h"

namespace {

// The fixture writes each text into the temporary folder and reads it back, so every test works on
// real files and needs no cleanup of its own.
class MenuFilesTest : public TempFolderTest {
 protected:
  // EXPECT_TRUE is used rather than ASSERT_TRUE, so a failed read is reported and the test carries
  // on with whatever the description holds.
  MenuDescription Read(const std::string& content) {
    MenuDescription d;
    EXPECT_TRUE(ReadMenuDescription(Write("menu.db", content).c_str(), d));
    return d;
  }
  // Every item as "name:label:submenu:items@parent".
  static std::vector<std::string> Items(const MenuDescription& d) {
    std::vector<std::string> items;
    for (const MenuItemDescription& i : d.items)
      items.push_back(i.name + ":" + i.label + ":" + i.submenuDirection + ":" + i.itemDirection + "@" +
                      std::to_string(i.parent));
    return items;
  }
  // The xqString texts are copied into std::string so that whole lists can be compared with one
  // EXPECT_EQ.
  static std::vector<std::string> Entries(const xqVector<xqString>& list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list.size(); i++) entries.push_back(list.get(i).GetText());
    return entries;
  }
};

// Only the menu node is given here, so every other key must keep its default: 80 by 30, colour
// 255,10,10 with alpha 200, border 2 and no sub-button.
TEST_F(MenuFilesTest, KeysAndTheirDefaults) {
  MenuDescription d = Read("<m>\n<menu> 5 6 right\n</menu>\n</m>\n");
  EXPECT_EQ(d.width, 80);
  EXPECT_EQ(d.height, 30);
  EXPECT_EQ(d.red, 255);
  EXPECT_EQ(d.green, 10);
  EXPECT_EQ(d.blue, 10);
  EXPECT_EQ(d.alpha, 200);
  EXPECT_EQ(d.border, 2);
  EXPECT_FALSE(d.hasSubbutton);
  EXPECT_TRUE(d.hasMenu);
  EXPECT_EQ(d.x, 5);
  EXPECT_EQ(d.y, 6);
  EXPECT_EQ(d.direction, "right");
  EXPECT_TRUE(d.items.empty());

  // A key given with too few words sets only the words it has. In "size 100" only the width
  // changes, and in "color 1 2 x" blue keeps its 10. This document has no menu node, so hasMenu is
  // false.
  d = Read("<m>\n<size> 100 </size>\n<color> 1 2 x </color>\n<border> 0 </border>\n"
           "<subbutton> 60 20 </subbutton>\n</m>\n");
  EXPECT_EQ(d.width, 100);
  EXPECT_EQ(d.height, 30);
  EXPECT_EQ(d.red, 1);
  EXPECT_EQ(d.green, 2);
  EXPECT_EQ(d.blue, 10);
  EXPECT_EQ(d.border, 0);
  EXPECT_TRUE(d.hasSubbutton);
  EXPECT_EQ(d.subWidth, 60);
  EXPECT_EQ(d.subHeight, 20);
  EXPECT_FALSE(d.hasMenu);

  // A missing file fails the read and leaves the description at its defaults.
  MenuDescription missing;
  EXPECT_FALSE(ReadMenuDescription(Path("none.db").c_str(), missing));
  EXPECT_FALSE(missing.hasMenu);
  EXPECT_EQ(missing.width, 80);
}

// Items come out depth first. Each item's parent is the index in items of the item that encloses
// it, or -1 at the top. Underscores in a label read as spaces. Save gives only a label, so it
// takes the directions of the item read just before it (recent's right,right), not those of its
// sibling open. A key after the menu node is still read.
TEST_F(MenuFilesTest, ItemsInBuildingOrder) {
  MenuDescription d = Read(
      "<m>\n"
      "\t<menu> 10 10 bottom\n"
      "\t\t<file> My_file right bottom\n"
      "\t\t\t<open> Open right bottom\n"
      "\t\t\t\t<recent> Recent right right\n"
      "\t\t\t\t</recent>\n"
      "\t\t\t</open>\n"
      "\t\t\t<save> Save\n"  // missing words keep those of the item before
      "\t\t\t</save>\n"
      "\t\t</file>\n"
      "\t\t<quit> Quit left top\n"
      "\t\t</quit>\n"
      "\t</menu>\n"
      "\t<color> 1 2 3 4 </color>\n"
      "</m>\n");
  EXPECT_EQ(Items(d), (std::vector<std::string>{"file:My file:right:bottom@-1", "open:Open:right:bottom@0",
                                                "recent:Recent:right:right@1", "save:Save:right:right@0",
                                                "quit:Quit:left:top@-1"}));
  EXPECT_EQ(d.red, 1);
}

// Item a is kept even though "nowhere" is no side. Nothing after it is built, neither its child a1
// nor the later sibling b.
TEST_F(MenuFilesTest, BuildingEndsAtChildrenWithoutASide) {
  MenuDescription d = Read(
      "<m>\n<menu> 0 0 bottom\n"
      "<a> A nowhere bottom\n<a1> A1 right bottom\n</a1>\n</a>\n"
      "<b> B right bottom\n</b>\n"
      "</menu>\n</m>\n");
  EXPECT_EQ(Items(d), (std::vector<std::string>{"a:A:nowhere:bottom@-1"}));
  // A "menu" node without children has no items (the nodes after it are not items).
  d = Read("<m>\n<menu> 0 0 bottom </menu>\n<size> 1 1 </size>\n</m>\n");
  EXPECT_TRUE(d.items.empty());
}

// The menu direction of 3000 characters is kept as 2047. The 30-character label and submenu
// direction are each cut to 19 characters, while the short item direction is untouched.
TEST_F(MenuFilesTest, WordsAreCutAndNestingIsBounded) {
  const std::string longWord(30, 'w');
  MenuDescription d = Read("<m>\n<menu> 0 0 " + std::string(3000, 'd') + "\n<item> " + longWord + " " + longWord +
                           " right\n</item>\n</menu>\n</m>\n");
  EXPECT_EQ(d.direction.size(), 2047u);
  ASSERT_EQ(d.items.size(), 1u);
  EXPECT_EQ(d.items[0].label, std::string(19, 'w'));
  EXPECT_EQ(d.items[0].submenuDirection, std::string(19, 'w'));
  EXPECT_EQ(d.items[0].itemDirection, "right");

  // This builds 100 items, each nested inside the one before it.
  std::string deep = "<m>\n<menu> 0 0 right\n";
  for (int i = 0; i < 100; i++) deep += "<i" + std::to_string(i) + "> L right bottom\n";
  for (int i = 99; i >= 0; i--) deep += "</i" + std::to_string(i) + ">\n";
  deep += "</menu>\n</m>\n";
  // Standard output is captured to check the single message the reader prints when it stops at the
  // depth limit.
  testing::internal::CaptureStdout();
  d = Read(deep);
  const std::string out = testing::internal::GetCapturedStdout();
  // Only kMenuMaxDepth items are built, one for each level down to the limit, and the printed
  // message names that limit as 64.
  EXPECT_EQ(d.items.size(), static_cast<size_t>(kMenuMaxDepth));
  EXPECT_EQ(out, "\nmenu: items nested deeper than 64 levels are not built\n");
}

// A ".vec" file holds a count and then words; the reader returns the count it read and keeps at
// most that many words. A ".db" file yields every submenu node at any depth in document order,
// with surrounding tabs trimmed and an empty node as an empty entry, and the read returns 1. A
// missing or unknown file, or a null path, returns 0 (-1 for a missing ".vec") and leaves the list
// empty.
TEST_F(MenuFilesTest, ItemLists) {
  xqVector<xqString> list;
  EXPECT_EQ(ReadMenuItemList(Write("l.vec", "4\nbottom right A B\n").c_str(), list), 4);
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"bottom", "right", "A", "B"}));
  // A count larger than the words: only the words.
  EXPECT_EQ(ReadMenuItemList(Write("short.vec", "1000000\nbottom right A\n").c_str(), list), 1000000);
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"bottom", "right", "A"}));
  EXPECT_EQ(ReadMenuItemList(Path("none.vec").c_str(), list), -1);
  EXPECT_EQ(list.size(), 0);

  const std::string db = Write("l.db",
                               "<list>\n\t<submenu> bottom </submenu>\n\t<x>\n\t\t<submenu>\tbottom\t</submenu>\n"
                               "\t</x>\n\t<submenu> first item </submenu>\n\t<submenu></submenu>\n</list>\n");
  EXPECT_EQ(ReadMenuItemList(db.c_str(), list), 1);
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"bottom", "bottom", "first item", ""}));
  EXPECT_EQ(ReadMenuItemList(Path("none.db").c_str(), list), 0);
  EXPECT_EQ(ReadMenuItemList(Write("l.txt", "2\na b\n").c_str(), list), 0);
  EXPECT_EQ(ReadMenuItemList(nullptr, list), 0);
  EXPECT_EQ(list.size(), 0);
}

}  // namespace
