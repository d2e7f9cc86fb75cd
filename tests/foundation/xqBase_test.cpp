#include "foundation/xqBase.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "TempFolderTest.h"
#include "support/ChildRun.h"

namespace {

class Documents : public TempFolderTest {
protected:
    // Saves, loads that file into a new document and saves again: both files must be
    // the same bytes. Returns the first file.
    std::string RoundTrip(xqBase& doc)
    {
        std::string first = Path("first");
        std::string second = Path("second");
        doc.Save(first.c_str());
        xqBase again;
        EXPECT_EQ(again.Load(first.c_str()), 1);
        again.Save(second.c_str());
        EXPECT_EQ(Read(first), Read(second));
        return Read(first);
    }
};

std::string Shown(const char* s)
{
    return s == nullptr ? "~" : s;
}

// One line per node in pre-order: depth, name, "|", text ("~" for without text).
std::string Describe(xqBase& doc)
{
    std::string out;
    int depth = 0;
    doc.GoRoot();
    do {
        out += std::to_string(depth) + " " + Shown(doc.GetName()) + "|" + Shown(doc.GetText()) + "\n";
        doc.Next();
        depth += doc.GetDepthStep();
    } while (doc.GetCurrent() != doc.GetRoot());
    return out;
}

// cfg 'one' { a '1' { b '2' }, c (without text) }
void BuildSample(xqBase& doc)
{
    doc.AddChild("a", "1");
    doc.GoDownLast(1);
    doc.AddChild("b", "2");
    doc.GoUp(1);
    doc.AddChild("c", nullptr);
}

TEST_F(Documents, SavesTheLineLayoutAndReadsItBack)
{
    xqBase doc("cfg", "one");
    BuildSample(doc);
    std::string file = RoundTrip(doc);
    EXPECT_EQ(file, "<cfg> one\n\t<a> 1\n\t\t<b> 2\n\t\t</b>\n\t</a>\n\t<c>\n\t</c>\n</cfg>\n");

    xqBase back;
    ASSERT_EQ(back.Load(Path("first").c_str()), 1);
    EXPECT_EQ(Describe(back), "0 cfg| one\n\t\n1 a| 1\n\t\t\n2 b| 2\n\t\t\n1 c|\n\t\n");
}

TEST_F(Documents, ParsesTagsTextsAndMalformedContent)
{
    // end: how the load ended (GetLoadEnd); only kWhole is LoadedWhole.
    struct Case {
        const char* content;
        const char* tree;
        xqBase::LoadEnd end;
    };
    const Case cases[] = {
        // No tag at all: the root keeps its name and text.
        {"just text", "0 root|start\n", xqBase::kNoNode},
        {"", "0 root|start\n", xqBase::kNoNode},
        // Only the text before the first child belongs to a node; text after a closing
        // tag inside a node is lost.
        {"<a> x <b> y </b> z </a>", "0 a| x \n1 b| y \n", xqBase::kWhole},
        // Escapes: "\<" and "\\" in texts.
        {"<r>1\\<2 c:\\\\d</r>", "0 r|1<2 c:\\d\n", xqBase::kWhole},
        // Comments anywhere, also inside a text.
        {"<r> a<<note>>b <<x>></r>", "0 r| ab \n", xqBase::kWhole},
        // Names take any character but ">"; a carriage return stays, and after the root it
        // counts as a blank.
        {"<r\r>\r<a b/c>t\r</a b/c></r>\r\n", "0 r\r|\r\n1 a b/c|t\r\n", xqBase::kWhole},
        // Nodes side by side at the top are the children of a root without name or text,
        // in order, with their own children; blanks and comments between them are nothing.
        {"<r> t </r> <x> y </x>", "0 ~|~\n1 r| t \n1 x| y \n", xqBase::kWhole},
        {"<g> 3 </g>\r\n<<points>><v> <p>1</p><p>2</p> </v>\n<e></e>\n",
         "0 ~|~\n1 g| 3 \n1 v| \n2 p|1\n2 p|2\n1 e|\n", xqBase::kWhole},
        // Text outside the nodes (after the first), and a closing tag that closes nothing,
        // are not read: the nodes around them are.
        {"<a>1</a> junk <b>2</b>", "0 ~|~\n1 a|1\n1 b|2\n", xqBase::kTextOutside},
        {"<r> t </r> junk", "0 r| t \n", xqBase::kTextOutside},
        {"<r> <a> </a></r></r><b> q </b>", "0 ~|~\n1 r| \n2 a| \n1 b| q \n", xqBase::kTextOutside},
        // Missing closing tags leave what was read; a node cut short keeps empty texts.
        {"<r> <a> 1 <b> 2", "0 r| \n1 a| 1 \n2 |\n", xqBase::kCutShort},
        {"<a>1</a><b> 2 <c>", "0 ~|~\n1 a|1\n1 b| 2 \n2 |\n", xqBase::kCutShort},
        {"<a>1</a><", "0 a|1\n", xqBase::kCutShort},
        // A nameless node.
        {"<r><> x </><n>y</n></r>", "0 r|\n1 | x \n1 n|y\n", xqBase::kWhole},
        // Cut short before the root's closing tag; the closing tag's name plays no part, so
        // "</" closes.
        {"<r> <a> 1 </a><", "0 r| \n1 a| 1 \n", xqBase::kCutShort},
        {"<r> <a> 1 </a></", "0 r| \n1 a| 1 \n", xqBase::kWhole},
        {"<r> <a> 1 </a>", "0 r| \n1 a| 1 \n", xqBase::kCutShort},
        // Text before the first tag is ignored.
        {"junk\n<r>v</r>", "0 r|v\n", xqBase::kWhole},
    };
    for (const Case& c : cases) {
        xqBase doc("root", "start");
        ASSERT_EQ(doc.Load(Write("d", c.content).c_str()), 1) << c.content;
        EXPECT_EQ(Describe(doc), c.tree) << c.content;
        EXPECT_EQ(doc.GetLoadEnd(), c.end) << c.content;
        EXPECT_EQ(doc.LoadedWhole(), c.end == xqBase::kWhole) << c.content;
    }
}

// Keys are found in document order whether a file has one root or nodes side by side at its
// top, and a reader is told what a load left unread.
TEST_F(Documents, TopNodesSideBySideAreSearchedAndToldLikeOneRoot)
{
    xqBase one, side;
    ASSERT_EQ(one.Load(Write("one", "<cfg><window> W </window><windebug> 1 </windebug></cfg>").c_str()), 1);
    ASSERT_EQ(side.Load(Write("side", "<window> W </window><windebug> 1 </windebug><window> X </window>").c_str()), 1);
    for (xqBase* doc : {&one, &side}) {
        EXPECT_STREQ(doc->KeyText("windebug"), " 1 ");
        EXPECT_STREQ(doc->KeyText("window"), " W ");  // the first of its name
        EXPECT_EQ(doc->FindTop("windebug"), 1);
        EXPECT_EQ(doc->NotReadWhole(), nullptr);
    }
    EXPECT_STREQ(side.GetNth("window", 1), " X ");

    xqBase unread;
    EXPECT_EQ(unread.GetLoadEnd(), xqBase::kNotLoaded);
    ASSERT_EQ(unread.Load(Write("cut", "<a>1</a><b>2").c_str()), 1);
    EXPECT_STREQ(unread.NotReadWhole(), "the file ends early");
    ASSERT_EQ(unread.Load(Write("junk", "<a>1</a>junk").c_str()), 1);
    EXPECT_STREQ(unread.NotReadWhole(), "text outside its nodes");

    ruvtest::ChildResult r = ruvtest::RunInChild([&] {
        xqBase told;
        const std::string path = Path("cut");
        if (told.LoadTelling(path.c_str(), "menu") && told.LoadTelling(Path("one").c_str(), "menu") &&
            !told.LoadTelling(Path("absent").c_str(), "menu"))
            std::printf("|%s", path.c_str());
    });
    EXPECT_EQ(r.out, "\nmenu " + Path("cut") + " is incomplete: the file ends early\n|" + Path("cut"));
}

// A document saved from a nameless root and read back has the same top nodes as the file
// written with them side by side; saving that again writes what a nameless root writes.
TEST_F(Documents, SideBySideTopNodesSaveAsANamelessRoot)
{
    xqBase doc;
    ASSERT_EQ(doc.Load(Write("side", "<graph> 2 </graph>\n<vertex>\n<v> 0 1 </v>\n</vertex>\n").c_str()), 1);
    doc.TrimAll();
    EXPECT_TRUE(doc.Save(Path("saved").c_str()));
    EXPECT_EQ(Read(Path("saved")), "<>\n\t<graph> 2\n\t</graph>\n\t<vertex> \n\t\t<v> 0 1\n\t\t</v>\n\t</vertex>\n</>\n");
}

TEST_F(Documents, LoadOfAMissingFileKeepsTheTree)
{
    xqBase doc("cfg", "one");
    BuildSample(doc);
    EXPECT_EQ(doc.Load(Path("absent").c_str()), 0);
    EXPECT_EQ(doc.Load(dir.c_str()), 0);  // a folder is not a document
    EXPECT_EQ(Describe(doc), "0 cfg|one\n1 a|1\n2 b|2\n1 c|~\n");

    EXPECT_FALSE(doc.Save((dir + "/missing/doc").c_str()));  // nothing happens
    EXPECT_FALSE(std::filesystem::exists(dir + "/missing"));
}

TEST_F(Documents, SavingTrimsTextEnds)
{
    xqBase doc("r", "x");
    EXPECT_EQ(RoundTrip(doc), "<r> x\n</r>\n");  // no children: two lines

    // A text of a line feed is written as nothing and is without text afterwards; an
    // empty text still gets its space; a text starting with a blank gets none; a carriage
    // return is not trimmed.
    xqBase texts("r", "\n");
    texts.AddChild("empty", "");
    texts.AddChild("tab", "\tv\n\t\n");
    texts.AddChild("cr", "a\r\n d\r");
    EXPECT_EQ(RoundTrip(texts), "<r>\n\t<empty> \n\t</empty>\n\t<tab>\tv\n\t</tab>\n"
                                "\t<cr> a\r\n d\r\n\t</cr>\n</r>\n");
    texts.GoRoot();
    EXPECT_EQ(texts.GetText(), nullptr);
    ASSERT_EQ(texts.Find("tab"), 1);
    EXPECT_STREQ(texts.GetText(), "\tv");  // the stored text was trimmed by the save
}

TEST_F(Documents, TextsWithEscapedCharactersSurviveSaveAndLoad)
{
    // "1\<2" reads as "1<2"; it is saved with its escapes again, so it reads back the same
    // instead of opening a node at "<2" (and "c:\d" keeps its backslash).
    xqBase doc;
    ASSERT_EQ(doc.Load(Write("d", "<r>1\\<2 c:\\\\d</r>").c_str()), 1);
    EXPECT_STREQ(doc.GetText(), "1<2 c:\\d");
    EXPECT_TRUE(doc.Save(Path("saved").c_str()));
    EXPECT_EQ(Read(Path("saved")), "<r> 1\\<2 c:\\\\d\n</r>\n");

    xqBase back;
    ASSERT_EQ(back.Load(Path("saved").c_str()), 1);
    EXPECT_STREQ(back.GetText(), " 1<2 c:\\d\n");  // the layout's space and line end come back too
    EXPECT_EQ(back.GetChildCount(), 0);
}

TEST_F(Documents, NamelessNodesAndLongNamesAndTextsRoundTrip)
{
    std::string longName(300, 'n');
    std::string longText(20000, 't');
    xqBase doc(nullptr, "root");
    doc.AddChild(nullptr, "nameless");
    doc.AddChild(longName.c_str(), longText.c_str());
    doc.AddChild("after", "z");
    std::string file = RoundTrip(doc);
    EXPECT_EQ(file.substr(0, 24), "<> root\n\t<> nameless\n\t</");

    xqBase back;
    back.Load(Path("first").c_str());
    back.Rewind();
    EXPECT_STREQ(back.GetName(), "");
    back.Next();
    EXPECT_EQ(Shown(back.GetName()), longName);
    EXPECT_EQ(Shown(back.GetText()), " " + longText + "\n\t");
    back.Next();
    EXPECT_STREQ(back.GetName(), "after");
}

TEST_F(Documents, DeepDocumentsAreWalkedAndDeletedWithoutRecursion)
{
    const int depth = 100000;
    std::string content;
    for (int i = 0; i < depth; i++)
        content += "<a>";
    xqBase doc;
    ASSERT_EQ(doc.Load(Write("deep", content).c_str()), 1);
    EXPECT_NE(doc.LastLeaf(), doc.GetRoot());
    // The whole walk; its last step climbs out of every level at once.
    EXPECT_EQ(doc.Find("absent"), 0);
    EXPECT_EQ(doc.GetDepthStep(), -(depth - 1));
}

TEST(xqBase, WalkReportsDepthSteps)
{
    xqBase doc("cfg", "one");
    BuildSample(doc);
    std::vector<std::string> steps;
    doc.GoRoot();
    do {
        doc.Next();
        steps.push_back(Shown(doc.GetName()) + std::to_string(doc.GetDepthStep()) + (doc.WentDown() ? "d" : "") +
                        (doc.WentUp() ? "u" : ""));
    } while (doc.GetCurrent() != doc.GetRoot());
    EXPECT_EQ(steps, (std::vector<std::string>{"a1d", "b1d", "c-1u", "cfg-1u"}));
    doc.ClearDepthStep();
    EXPECT_EQ(doc.GetDepthStep(), 0);
}

TEST(xqBase, Searches)
{
    xqBase doc("cfg", "one");
    BuildSample(doc);  // cfg { a { b }, c }
    doc.GoDownLast(1);
    doc.AddChild("v", " 7 ");
    doc.GoRoot();
    doc.GoDownFirst(1);
    doc.AddChild("v", "5");

    EXPECT_EQ(doc.Find("cfg"), 1);
    EXPECT_EQ(doc.GetCurrent(), doc.GetRoot());
    EXPECT_EQ(doc.Find("b"), 1);
    EXPECT_STREQ(doc.GetText(), "2");
    EXPECT_EQ(doc.Find("zz"), 0);
    EXPECT_EQ(doc.GetCurrent(), doc.GetRoot());

    bool found = true;
    EXPECT_STREQ(doc.KeyText("b", &found), "2");
    EXPECT_TRUE(found);
    EXPECT_EQ(doc.KeyText("zz", &found), nullptr);
    EXPECT_FALSE(found);
    EXPECT_EQ(doc.KeyText("zz"), nullptr);

    EXPECT_EQ(doc.FindTop("b"), 0);  // not a direct child of the root
    EXPECT_EQ(doc.GetCurrent(), doc.GetRoot());
    EXPECT_EQ(doc.FindTop("c"), 1);
    EXPECT_STREQ(doc.GetName(), "c");

    EXPECT_EQ(doc.FindText("2"), 1);
    EXPECT_STREQ(doc.GetName(), "b");
    EXPECT_EQ(doc.FindText("one"), 0);  // the root is not searched

    EXPECT_STREQ(doc.GetNth("v", 0), "5");  // pre-order: under a first
    EXPECT_STREQ(doc.GetNth("v", 1), " 7 ");
    EXPECT_EQ(doc.GetNth("v", 2), nullptr);
    EXPECT_EQ(doc.GetCurrent(), doc.GetRoot());
    EXPECT_EQ(doc.GetNth("v", -1), nullptr);

    doc.TrimAll("v");
    EXPECT_STREQ(doc.GetNth("v", 1), "7");
    xqBase empty("e", " x ");
    EXPECT_EQ(empty.FindTop("e"), 0);
    EXPECT_EQ(empty.GetNth("e", 0), nullptr);
}

TEST(xqBase, CursorMovesAndStructure)
{
    xqBase doc("cfg", "one");
    BuildSample(doc);
    EXPECT_EQ(doc.GetChildCount(), 2);
    doc.GoDownFirst(5);  // stops at the leaf
    EXPECT_STREQ(doc.GetName(), "b");
    EXPECT_NE(doc.GetParent(), nullptr);
    doc.GoUp(9);
    EXPECT_EQ(doc.GetCurrent(), doc.GetRoot());
    EXPECT_EQ(doc.GetParent(), nullptr);
    doc.GoDownLast(1);
    EXPECT_STREQ(doc.GetName(), "c");
    doc.SetText(xqString(" \t7 8\n"));
    doc.TrimText();
    EXPECT_STREQ(doc.GetText(), "7 8");
    EXPECT_EQ(doc.LastLeaf(), doc.GetCurrent());

    const int values[] = {1, -2, 30};
    doc.SetInts(3, values);
    EXPECT_STREQ(doc.GetText(), "1 -2 30 ");
    int read[4] = {9, 9, 9, 9};
    doc.GetInts(4, read);
    EXPECT_EQ(std::vector<int>(read, read + 4), (std::vector<int>{1, -2, 30, 0}));
    doc.SetInts(0, values);
    EXPECT_STREQ(doc.GetText(), "1 -2 30 ");

    xqString name("x");
    doc.AddChild(name, xqString("y"));
    doc.AddChild(name, "z");
    doc.AddChild("w", name);
    EXPECT_EQ(doc.GetChildCount(), 3);
}

TEST(xqBase, DeletingNeverLeavesACursorOnADeletedNode)
{
    xqBase doc("r", nullptr);
    doc.AddChild("a", nullptr);
    doc.AddChild("b", nullptr);
    doc.AddChild("c", nullptr);

    doc.DeleteCurrent();  // at the root: nothing
    EXPECT_EQ(doc.GetChildCount(), 3);

    // The root's child cursor is on a when a is deleted; stepping on from b must not use it.
    ASSERT_EQ(doc.FindTop("a"), 1);
    doc.DeleteCurrent();
    EXPECT_EQ(doc.GetCurrent(), doc.GetRoot());
    doc.GoDownFirst(1);
    doc.Up();
    EXPECT_STREQ(doc.GetName(), "c");

    // Deleting children while the cursor is inside them moves it to their parent.
    doc.GoRoot();
    doc.GoDownFirst(1);  // b
    doc.AddChild("b1", nullptr);
    doc.GoDownFirst(1);
    doc.AddChild("b2", nullptr);
    doc.GoDownFirst(1);  // b2
    doc.GoUp(2);
    xqBase* b = doc.GetCurrent();
    doc.GoDownFirst(2);
    b->DeleteChildren();
    EXPECT_STREQ(doc.GetName(), "b");
    EXPECT_EQ(doc.GetChildCount(), 0);

    doc.FindAndDelete("c");
    doc.FindAndDelete("nothing");
    EXPECT_EQ(Describe(doc), "0 r|~\n1 b|~\n");
}

TEST_F(Documents, ALoadedDocumentIsEditedSavedAndLoadedAgain)
{
    xqBase doc("root", "start");
    ASSERT_EQ(doc.Load(Write("d", "<r> top <a>12345</a><b> x </b><c>q</c></r>").c_str()), 1);
    // A text pointer handed out stays readable after its node is deleted.
    ASSERT_EQ(doc.Find("c"), 1);
    const char* deleted = doc.GetText();
    doc.DeleteCurrent();
    EXPECT_STREQ(deleted, "q");

    ASSERT_EQ(doc.Find("a"), 1);
    doc.SetText(xqString("abc"));  // shorter than the text read
    EXPECT_STREQ(doc.GetText(), "abc");
    doc.SetText(xqString("a much longer text"));
    EXPECT_STREQ(doc.GetText(), "a much longer text");
    doc.AddChild("a1", " 1 ");
    doc.TrimAll();
    doc.GoRoot();
    doc.AddChild("d", nullptr);
    doc.Save(Path("edited").c_str());
    EXPECT_EQ(Read(Path("edited")), "<r> top \n\t<a> a much longer text\n\t\t<a1> 1\n\t\t</a1>\n\t</a>\n"
                                    "\t<b> x\n\t</b>\n\t<d>\n\t</d>\n</r>\n");

    // Loading again replaces the tree; a file without tags keeps the root's name and text.
    ASSERT_EQ(doc.Load(Write("e", "<s>t<u>v</u></s>").c_str()), 1);
    EXPECT_EQ(Describe(doc), "0 s|t\n1 u|v\n");
    ASSERT_EQ(doc.Load(Write("f", "no tags").c_str()), 1);
    EXPECT_EQ(Describe(doc), "0 s|t\n");
}

// A quit asked for while a document is parsed ends the process with 0 at the next node.
TEST_F(Documents, APendingQuitEndsTheParse)
{
    const std::string path = Write("doc.db", "<r>\n\t<a> 1 </a>\n\t<b> 2 </b>\n</r>\n");
    ruvtest::ChildResult r = ruvtest::RunInChildWithQuitPending([&] {
        xqBase document;
        document.Load(path.c_str());
        std::printf("returned");
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
}

} // namespace
