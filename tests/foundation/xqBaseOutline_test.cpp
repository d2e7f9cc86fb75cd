/*
 * Tests of the flat outline built from a loaded xqBase. It lists the nodes in pre-order with their
 * depth, name and text. Children(i) gives the indices of a node's direct children, and Find gives
 * the first index with a name, or -1. Building the outline leaves the document's cursor at its
 * root.
 */
#include "foundation/xqBaseOutline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempFolderTest.h"
#include "foundation/xqBase.h"

namespace {

class Outline : public TempFolderTest {};

TEST_F(Outline, ListsNodesInPreOrderWithTheirDepthsAndChildren)
{
    std::string path = Write("doc", "<r> top <a> 1 <x> deep </x> </a> <b> 2 </b> <a> 3 </a> </r>");
    xqBase document;
    ASSERT_EQ(1, document.Load(path.c_str()));
    xqBaseOutline outline(document);
    ASSERT_EQ(5, outline.GetCount());
    std::string walk;
    for (int i = 0; i < outline.GetCount(); i++)
        walk += std::to_string(outline[i].depth) + outline[i].name + ";";
    EXPECT_EQ("0r;1a;2x;1b;1a;", walk);
    EXPECT_EQ((std::vector<int>{1, 3, 4}), outline.Children(0));
    EXPECT_EQ((std::vector<int>{2}), outline.Children(1));
    EXPECT_TRUE(outline.Children(2).empty());
    // An index past the last node gives no children rather than failing.
    EXPECT_TRUE(outline.Children(5).empty());
    EXPECT_EQ(1, outline.Find("a"));
    EXPECT_EQ(0, outline.Find("r"));
    EXPECT_EQ(-1, outline.Find("none"));
    EXPECT_STREQ(" 3 ", outline[4].text);
    EXPECT_EQ(document.GetRoot(), document.GetCurrent());

    xqBase empty;
    // A document that was never loaded still gives one entry, its nameless root.
    xqBaseOutline lone(empty);
    ASSERT_EQ(1, lone.GetCount());
    EXPECT_STREQ("", lone[0].name);
}

}  // namespace
