// Texts, fonts and menus in the real executable: script games that build them, page menus and
// print what the objects answer, and the errors of objects named wrongly.
#include <gtest/gtest.h>

#include <string>

#include "support/FontKit.h"
#include "support/GameFolder.h"
#include "support/ScriptRun.h"

namespace {

using ruvtest::Lines;

TEST(TextsAndMenus, TextsAndFontsAnswerTheirScript) {
  ruvtest::GameFolder folder;
  folder.SetScript(
      "main.asm",
      Lines({"new int, n", "new string, s", "push \"g\"", "call gameapi, play", "game g", "method init",
             "new text, t", "call t, get", "pop s", "call s, print",
             "push \"Score 12\"", "call t, set", "call t, get", "pop s", "call s, print",
             "push 40", "push 50", "call t, setpos", "call t, getpx", "pop n", "call n, print",
             // A background of 100 x 20 at (5, 6): its size counts from now on.
             "push 5", "push 6", "push 100", "push 20", "push 0", "push 0", "push 0", "push 255",
             "call t, setbkg", "call t, getw", "pop n", "call n, print", "call t, getey", "pop n", "call n, print",
             // The colour of "createtxt" is remembered.
             "push 255", "push 128", "push 0", "call t, createtxt", "call t, getcolor", "pop n", "call n, print",
             "pop n", "call n, print", "pop n", "call n, print",
             // Editing switches.
             "call t, unlocked", "pop n", "call n, print", "call t, letcyph", "call t, unlocked", "pop n",
             "call n, print",
             // A font: size 0 until loaded; a text in it is taller.
             "new font, big", "call big, getsize", "pop n", "call n, print",
             "push \"configs/fonts/normal.ttf\"", "push 40", "call big, load", "call big, getsize", "pop n",
             "call n, print",
             "new text, u", "push \"big\"", "call u, setfont", "push \"Hi\"", "call u, set", "push 1", "push 2",
             "push 3", "call u, createtxt", "call u, geth", "pop n", "cmp n, 40", "jl small", "mov s, \"tall\"",
             "call s, print", "small:",
             "call gameapi, exit", "ret", "end method", "end game"}));
  ruvtest::RunResult r = folder.Run();
  EXPECT_EQ(r.out,
            "\nstring s: \n\nstring s: Score 12\n\nint n: 40\n\nint n: 100\n\nint n: 26\n"
            "\nint n: 0\n\nint n: 128\n\nint n: 255\n\nint n: 0\n\nint n: 1\n\nint n: 0\n\nint n: 40\n"
            "\nstring s: tall\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

// A menu of three items below each other from (10, 10), 100 x 40 each; "more" opens a list to
// its right.
const char* kMenu =
    "<m>\n"
    "\t<size> 100 40 </size>\n"
    "\t<menu> 10 10 bottom\n"
    "\t\t<start> Start_game right bottom\n\t\t</start>\n"
    "\t\t<more> More right bottom\n\t\t</more>\n"
    "\t\t<quit> Quit right bottom\n\t\t</quit>\n"
    "\t</menu>\n"
    "</m>\n";
const char* kList =
    "<list>\n\t<submenu> right </submenu>\n\t<submenu> bottom </submenu>\n"
    "\t<submenu> One </submenu>\n\t<submenu> Two </submenu>\n\t<submenu> Three </submenu>\n"
    "\t<submenu> Four </submenu>\n\t<submenu> Five </submenu>\n</list>\n";

TEST(TextsAndMenus, MenusAreLoadedPagedAndHitTested) {
  ruvtest::GameFolder folder;
  folder.WriteFile("scripts/menu.db", kMenu);
  folder.WriteFile("scripts/list.db", kList);
  folder.SetScript(
      "main.asm",
      Lines({"new int, n", "new string, s", "push \"g\"", "call gameapi, play", "game g", "method init",
             "new menu, m", "push \"scripts/menu.db\"", "call m, load",
             // Nothing was hit yet.
             "call m, getcheckedname", "pop s", "call s, print",
             // The list opens right of "more": items 1 to 5 at x 110, from y 50 down.
             "push \"more\"", "push \"scripts/list.db\"", "call m, addback",
             "push \"more\"", "call m, show", "push \"more\"", "call m, isvissub", "pop n", "call n, print",
             "push \"more\"", "push 3", "call m, rewind",
             "push 120", "push 95", "push 1", "push 1", "call m, isin", "pop n", "call n, print",
             "call m, getcheckedname", "pop s", "call s, print", "call m, getcheckedtxt", "pop s",
             "call s, print",
             // One page on: "Previous", "Three", "Next"; the item hit before is gone.
             "push \"more\"", "call m, next", "call m, getcheckedtxt", "pop s", "call s, print",
             "push 120", "push 95", "push 1", "push 1", "call m, isin", "pop n", "call n, print",
             "call m, getcheckedtxt", "pop s", "call s, print",
             "push \"3\"", "call m, isvisible", "pop n", "call n, print",
             "push \"1\"", "call m, isvisible", "pop n", "call n, print",
             // Hiding by name, the whole menu, and a refused selector.
             "push 0", "call m, hide", "push \"3\"", "call m, isvisible", "pop n", "call n, print",
             "push -1", "call m, hide", "push -1", "call m, isvisible", "pop n", "call n, print",
             "push 7", "call m, isvisible",
             // A list that is not there adds nothing and the game goes on.
             "push \"quit\"", "push \"scripts/none.vec\"", "call m, addback",
             "push \"quit\"", "call m, show", "push \"quit\"", "call m, isvissub", "pop n", "call n, print",
             "call gameapi, exit", "ret", "end method", "end game"}));
  ruvtest::RunResult r = folder.Run();
  EXPECT_EQ(r.out,
            "\nstring s: \n\nint n: 1\n\nint n: 1\n\nstring s: 2\n\nstring s: Two\n\nstring s: \n"
            "\nint n: 1\n\nstring s: Three\n\nint n: 1\n\nint n: 0\n\nint n: 0\n\nint n: 0\n"
            "\nmenu:isvisible forbidden argument :7\nint n: 1\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST(TextsAndMenus, GlyphByGlyphASpaceIsThePointSizeWide) {
  // The default font at 12 points: a space adds 12 pixels, a tab 36; the rendered picture
  // uses the font's own, narrower space.
  ruvtest::GameFolder folder;
  folder.SetScript(
      "main.asm",
      Lines({"new int, n", "new int, plain", "new int, w", "push \"g\"", "call gameapi, play", "game g",
             "method init", "new text, t", "push \"ab\"", "call t, set", "call t, getw", "pop plain",
             "push \"a b\"", "call t, set", "call t, getw", "pop w", "sub w, plain", "pop n", "call n, print",
             "push \"a\tb\"", "call t, set", "call t, getw", "pop w", "sub w, plain", "pop n", "call n, print",
             "push \"a b\"", "call t, set", "push 255", "push 255", "push 255", "call t, createtxt",
             "call t, getw", "pop w", "sub w, plain", "pop n", "cmp n, 12", "jae wide", "mov n, 1",
             "call n, print", "wide:", "call gameapi, exit", "ret", "end method", "end game"}));
  ruvtest::RunResult r = folder.Run();
  EXPECT_EQ(r.out, "\nint n: 12\n\nint n: 36\n\nint n: 1\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST(TextsAndMenus, AFontOfLinesNoPictureHoldsIsNotLoadedAndItsTextsShowNothing) {
  // A script's font whose line is 49,153 pixels tall at 12 points, or of a negative height:
  // "load" says why it opens no font, and a text in it renders no picture (SDL_ttf used to
  // get the negative height as the height of the picture it made): its size is that of its
  // words in a font without glyphs, a space the point size wide.
  ruvtest::GameFolder folder;
  folder.WriteFile("tall.ttf", ruvtest::CraftedFont(ruvtest::ExtremeLines()));
  folder.WriteFile("upside.ttf", ruvtest::CraftedFont(ruvtest::ExtremeLines(true)));
  folder.SetScript(
      "main.asm",
      Lines({"new int, n", "push \"g\"", "call gameapi, play", "game g", "method init",
             "new font, f", "push \"tall.ttf\"", "push 12", "call f, load", "call f, getsize", "pop n",
             "call n, print", "new text, t", "push \"f\"", "call t, setfont", "push \"Hi there\"", "call t, set",
             "push 1", "push 2", "push 3", "call t, createtxt", "call t, getw", "pop n", "call n, print",
             "push \"upside.ttf\"", "push 12", "call f, load", "call t, create", "call t, geth", "pop n",
             "call n, print", "call engine, redraw", "call gameapi, exit", "ret", "end method", "end game"}));
  ruvtest::RunResult r = folder.Run();
  EXPECT_EQ(r.out,
            "TTF_OpenFont: tall.ttf: line height 49153 at 12 points is outside 1 to 16383\n\nint n: 12\n\nint n: 12\n"
            "TTF_OpenFont: upside.ttf: line height -49151 at 12 points is outside 1 to 16383\n\nint n: 12\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;
}

TEST(TextsAndMenus, PauseChangesNothingOfAMenu) {
  ruvtest::GameFolder folder;
  folder.WriteFile("scripts/menu.db", kMenu);
  folder.SetScript(
      "main.asm",
      Lines({"new int, n", "new string, s", "push \"g\"", "call gameapi, play", "game g", "method init",
             "new menu, m", "push \"scripts/menu.db\"", "call m, load", "call m, pause",
             "push 20", "push 20", "push 1", "push 1", "call m, isin", "pop n", "call n, print",
             "call m, getcheckedname", "pop s", "call s, print",
             "push -1", "call m, isvisible", "pop n", "call n, print", "call m, resume",
             "call gameapi, exit", "ret", "end method", "end game"}));
  ruvtest::RunResult r = folder.Run();
  EXPECT_EQ(r.out, "\nint n: 1\n\nstring s: start\n\nint n: 1\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST(TextsAndMenus, ObjectsOfAnotherKindAreFatal) {
  struct Case {
    const char* what;
    std::string source;
    std::string out;
  } cases[] = {
      {"an image as a font",
       Lines({"new text, t", "new img, i", "push \"i\"", "call t, setfont"}), "\nnot a font: i\n"},
      {"a menu as the background of a text",
       Lines({"new text, t", "new menu, m", "push 1", "push 2", "push \"m\"", "call t, copybkg"}),
       "\nnot a text: m\n"},
      {"a missing text", Lines({"new text, t", "push 1", "push 2", "push \"x\"", "call t, copybkg"}),
       "\nno such var: x\n"},
  };
  for (const Case& c : cases) {
    ruvtest::GameFolder folder;
    folder.SetScript("main.asm", c.source);
    ruvtest::RunResult r = folder.Run();
    EXPECT_EQ(r.out, c.out) << c.what;
    EXPECT_EQ(r.exitCode, 1) << c.what << r.err;
  }
}

}  // namespace
