// Walking end to end with the real executable: a game builds a path from a walk-graph file,
// walks an animated character along it frame by frame and prints where the character is at
// every point reached ("onvisit") and at the end ("onfinish").
#include <gtest/gtest.h>

#include <string>

#include "support/GameFolder.h"
#include "support/ScriptRun.h"
#include "support/WalkGraphText.h"

namespace {

using ruvtest::Lines;

// A character of sixteen one-frame actions without pictures, delay 1: "go" and "stand" in
// the eight directions.
std::string Character() {
  std::string text = "<delay> 1\n<files> 0 none.ruv\n";
  for (const char* base : {"go", "stand"})
    for (const char* direction : {"uu", "ru", "rr", "rd", "dd", "ld", "ll", "lu"})
      text += std::string("<action> ") + base + direction + "\n\t<f> -1 f 0 0\n";
  return text + "</action>\n";
}

// Points 0 (100, 100), 1 (110, 100), 2 (120, 100), 3 (120, 110), joined in a chain.
const char* const kChain =
    "<>\n\t<graph> 4\n\t</graph>\n\t<vertex> \n"
    "\t\t<v> 0 100 100 0.000000 0\n\t\t</v>\n\t\t<v> 1 110 100 0.000000 0\n\t\t</v>\n"
    "\t\t<v> 2 120 100 0.000000 0\n\t\t</v>\n\t\t<v> 3 120 110 0.000000 1\n\t\t</v>\n"
    "\t</vertex>\n\t<edge> \n\t\t<e> 0 1\n\t\t</e>\n\t\t<e> 1 2\n\t\t</e>\n\t\t<e> 2 3\n\t\t</e>\n"
    "\t</edge>\n</>\n";

// A game that loads the character at (100, 100) standing right, builds the path with speed 5,
// binds the path's events and runs `orders`.
std::string Game(const std::string& orders) {
  return Lines({"new int, n", "new string, s", "push \"g\"", "call gameapi, play", "game g", "method init",
                "new anima, hero", "push \"scripts/hero.zrv\"", "call hero, load", "push 100", "push 100",
                "call hero, setpos", "push \"standrr\"", "call hero, play", "new path, floor",
                "push \"scripts/floor.ptf\"", "push 10", "push 10", "push 5.0", "push 0", "call floor, build",
                "push \"hero\"", "call floor, linkanima", "push \"onvisit\"", "push \"visited\"",
                "call floor, addmethod", "push \"onfinish\"", "push \"arrived\"", "call floor, addmethod"}) +
         orders +
         Lines({"end method",
                // At every point: the next point, the character's position and its action.
                "method visited", "call floor, getidan2", "pop n", "call n, print", "call hero, getposx", "pop n",
                "call n, print", "call hero, getposy", "pop n", "call n, print", "call hero, actionname",
                "pop s", "call s, print", "end method",
                // At the end: where it stands, then the end of the game.
                "method arrived", "mov s, \"finish\"", "call s, print", "call floor, getidgopath", "pop n",
                "call n, print", "call hero, getposx", "pop n", "call n, print", "call hero, getposy", "pop n",
                "call n, print", "call gameapi, exit", "end method", "end game"});
}

std::string Int(int n) { return "\nint n: " + std::to_string(n) + "\n"; }
std::string Text(const std::string& s) { return "\nstring s: " + s + "\n"; }
std::string Visit(int next, int x, int y, const std::string& action) {
  return Int(next) + Int(x) + Int(y) + Text(action);
}

TEST(Walking, ACharacterWalksTheRouteTurningAtTheCorner) {
  ruvtest::GameFolder folder;
  folder.WriteFile("scripts/hero.zrv", Character());
  folder.WriteFile("scripts/floor.ptf", kChain);
  folder.SetScript("main.asm", Game(Lines({"push 125", "push 112", "call floor, goto", "pop n", "call n, print"})));
  ruvtest::RunResult r = folder.Run();
  // Two frames a segment at 5 pixels a frame; at point 2 the walker turns right-down, then
  // down (a frame without moving), and walks on down.
  EXPECT_EQ(r.out, Int(0) + Visit(1, 100, 100, "gorr") + Visit(1, 110, 100, "gorr") + Visit(2, 120, 100, "gorr") +
                       Visit(3, 120, 110, "godd") + Text("finish") + Int(1) + Int(120) + Int(110));
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST(Walking, WalksThatEndAtOnce) {
  struct Case {
    const char* what;
    std::string orders, methods, out;
  } cases[] = {
      // Only point 3 is enabled: start and end are one point, and a standing character ends
      // the walk at its first step without reaching a point.
      {"start = end, standing",
       Lines({"push 0", "call floor, disable", "push 100", "push 100", "call floor, goto", "pop n", "call n, print"}),
       "", Int(0) + Text("finish") + Int(1) + Int(100) + Int(100)},
      // "stop" with 1 from "onvisit" ends the walk at its first point.
      {"stopped by the handler",
       Lines({"push \"onvisit\"", "push \"stopper\"", "call floor, addmethod", "push 125", "push 112",
              "call floor, goto", "pop n", "call n, print"}),
       Lines({"method stopper", "push 1", "call floor, stop", "end method"}),
       Int(0) + Text("finish") + Int(1) + Int(100) + Int(100)},
      // No point is enabled: no way.
      {"no way", Lines({"push 0", "call floor, disable", "push 1", "call floor, disable", "push 1", "push 1",
                         "call floor, goto", "pop n", "call n, print", "call gameapi, exit"}),
       "", Int(-1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ruvtest::GameFolder folder;
    folder.WriteFile("scripts/hero.zrv", Character());
    folder.WriteFile("scripts/floor.ptf", kChain);
    std::string source = Game(c.orders);
    source.insert(source.rfind("end game"), c.methods);
    folder.SetScript("main.asm", source);
    ruvtest::RunResult r = folder.Run();
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.exitCode, 0) << r.err;
  }
}

TEST(Walking, AWalkEndsAtTheStepThatReachesItsPointAndAMissingGraphFileGivesNoWay) {
  struct Case {
    const char* what;
    std::string orders, out;
  } cases[] = {
      // At 5 pixels a step, 11 pixels take three steps: the walk ends 4 pixels past point 1.
      {"past the end", Lines({"push 111", "push 100", "call floor, goto", "pop n", "call n, print"}),
       Int(0) + Visit(1, 100, 100, "gorr") + Visit(1, 115, 100, "gorr") + Text("finish") + Int(0) + Int(115) +
           Int(100)},
      // A graph file that is not there builds an empty graph, silently.
      {"a missing file",
       Lines({"push \"scripts/nothere.ptf\"", "push 10", "push 10", "push 5.0", "push 0", "call floor, build",
              "push 111", "push 100", "call floor, goto", "pop n", "call n, print", "call gameapi, exit"}),
       Int(-1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ruvtest::GameFolder folder;
    folder.WriteFile("scripts/hero.zrv", Character());
    folder.WriteFile("scripts/floor.ptf",
                     ruvtest::WalkGraphText(2, {"0 100 100 0.000000 0", "1 111 100 0.000000 0"}, {"0 1"}));
    folder.SetScript("main.asm", Game(c.orders));
    ruvtest::RunResult r = folder.Run();
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.exitCode, 0) << r.err;
  }
}

TEST(Walking, DepthsOfThePointsScaleTheCharacter) {
  // A 20 x 20 picture for every action; points of depth 1, -0.5 and 0.
  std::string character = Character();
  for (size_t at = 0; (at = character.find("<f> -1", at)) != std::string::npos;) character.replace(at, 6, "<f> 0");
  character.replace(character.find("<files> 0 none.ruv"), 18, "<files> 1 scripts/p.bmp");
  const std::string picture = Lines({"new img, pic", "push 20", "push 20", "push 255", "push 0", "push 0",
                                     "push 255", "call pic, create", "push \"scripts/p.bmp\"", "call pic, save"});
  // Scale (depth + 1) x power + (1 - power): at power 1, 2, 0.5 and 1; at power 0.5, 1.5 and 0.75.
  std::string orders = "call floor, linkfilter\n";
  const char* const probes[][2] = {{"100", "1.0"}, {"300", "1.0"}, {"500", "1.0"}, {"100", "0.5"}, {"300", "0.5"}};
  for (const auto& probe : probes)
    orders += "push " + std::string(probe[0]) + "\npush 100\ncall hero, setpos\npush " + probe[1] +
              "\ncall floor, setscalepower\ncall floor, scalean\ncall hero, getw\npop n\ncall n, print\n";
  ruvtest::GameFolder folder;
  folder.WriteFile("scripts/hero.zrv", character);
  folder.WriteFile("scripts/floor.ptf",
                   ruvtest::WalkGraphText(3, {"0 100 100 1.000000 0", "1 300 100 -0.500000 0", "2 500 100 0.000000 0"},
                                          {"0 1", "1 2"}));
  folder.SetScript("main.asm", picture + Game(orders + "call gameapi, exit\n"));
  ruvtest::RunResult r = folder.Run();
  EXPECT_EQ(r.out, Int(40) + Int(10) + Int(20) + Int(30) + Int(15));
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

}  // namespace
