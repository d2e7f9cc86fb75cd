// Every built-in method that takes another drawn object by name, with every kind of drawn
// object (tests/support/DrawableKinds.h) in every place it takes one: pictures, animations
// with and without frames, texts rendered or not, objects seen through a filter, empty and
// freed pictures. Each run is the real executable under the sanitizers: a null or stale
// picture touched shows as a report or a crash. Where the named object has no picture the
// result is known and printed: it counts as an empty picture.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/DrawableKinds.h"
#include "support/GameFolder.h"

namespace {

using ruvtest::CallLine;
using ruvtest::DrawableKind;
using ruvtest::DrawableKinds;
using ruvtest::Quoted;

// Every way of filling `places` argument places with kinds, first place slowest.
std::vector<std::vector<DrawableKind>> KindTuples(int places) {
  std::vector<std::vector<DrawableKind>> tuples = {{}};
  for (int p = 0; p < places; ++p) {
    std::vector<std::vector<DrawableKind>> longer;
    for (const std::vector<DrawableKind>& tuple : tuples)
      for (const DrawableKind& kind : DrawableKinds()) {
        longer.push_back(tuple);
        longer.back().push_back(kind);
      }
    tuples = longer;
  }
  return tuples;
}

// The colour under (100, 100) of a picture, printed as four ints, and what that prints.
std::string PrintColour(const std::string& picture) {
  return CallLine(picture, "getrgba", {"100", "100"}) + "pop ca\npop cb\npop cg\npop cr\n"
         "call cr, print\ncall cg, print\ncall cb, print\ncall ca, print\n";
}
// What "print" of an int prints.
std::string Printed(const char* name, int value) {
  return std::string("\nint ") + name + ": " + std::to_string(value) + "\n";
}
std::string ColourPrinted(int r, int g, int b, int a) {
  return Printed("cr", r) + Printed("cg", g) + Printed("cb", b) + Printed("ca", a);
}

// What a method of "img" does when a named object has no picture.
enum class Seen { kDrawn, kOwn };                         // which picture of the argument it takes
enum class Then { kUnchanged, kEmptied, kPushesZero };  // what follows for this image

struct ImageMethod {
  const char* name;
  int objects;            // object names it takes, in order
  std::vector<std::string> after;  // further arguments
  Seen seen;
  Then then;
};

void PrintTo(const ImageMethod& m, std::ostream* out) { *out << m.name; }

const ImageMethod kImageMethods[] = {
    {"blit", 1, {}, Seen::kDrawn, Then::kUnchanged},
    {"erase", 1, {}, Seen::kDrawn, Then::kUnchanged},
    {"blitmask", 2, {}, Seen::kDrawn, Then::kUnchanged},
    {"paintfromsrc", 2, {}, Seen::kDrawn, Then::kUnchanged},
    {"paintfromgrey", 2, {}, Seen::kDrawn, Then::kUnchanged},
    {"copy", 1, {}, Seen::kOwn, Then::kEmptied},
    {"clone", 1, {}, Seen::kOwn, Then::kEmptied},
    {"convert", 1, {}, Seen::kOwn, Then::kUnchanged},
    {"buildrotozoom", 1, {"30.0", "-1.5", "0.7"}, Seen::kOwn, Then::kUnchanged},
    {"equal", 1, {}, Seen::kOwn, Then::kPushesZero},
};

struct ScriptAndOutput {
  std::string lines;     // the game's init, after the kinds are made
  std::string expected;  // standard output
};

ruvtest::RunResult RunLines(const std::string& lines, int depth = 32) {
  ruvtest::GameFolder folder;
  folder.SetConfig("<ruv_config>\n<windebug> 320 200 " + std::to_string(depth) + " 0 </windebug>\n</ruv_config>\n");
  ruvtest::WriteDrawableKindFiles(folder);
  folder.SetScript("main.asm", ruvtest::GameRunning("new int, n\nnew int, cr\nnew int, cg\nnew int, cb\nnew int, ca\n" +
                                                    ruvtest::MakeDrawableKinds() + lines + "mov n, 7\ncall n, print\n"));
  return folder.Run(240);
}

// One method of "img" on an image with a picture (40 x 30 of (1, 2, 3, 200) over (100, 100))
// and on one without, each kind in each place.
ScriptAndOutput ImageMethodRun(const ImageMethod& m) {
  ScriptAndOutput run;
  int made = 0;
  for (bool withPicture : {true, false})
    for (const std::vector<DrawableKind>& kinds : KindTuples(m.objects)) {
      const std::string self = "r" + std::to_string(++made);
      run.lines += "new img, " + self + "\n";
      if (withPicture)
        run.lines += CallLine(self, "create", {"40", "30", "1", "2", "3", "200"}) + CallLine(self, "setpos", {"95", "95"});
      std::string call;
      bool empty = false;
      for (const DrawableKind& kind : kinds) {
        run.lines += "push " + Quoted(kind.name) + "\n";
        empty = empty || (m.seen == Seen::kDrawn ? kind.drawsNothing : kind.hasNoPicture);
      }
      for (const std::string& arg : m.after) run.lines += "push " + arg + "\n";
      run.lines += "call " + self + ", " + m.name + "\n";
      if (m.then == Then::kPushesZero) run.lines += "pop n\n";
      run.lines += "call engine, redraw\n";
      // Known without computing pixels: an argument without a picture, or composing onto
      // an image that has none.
      const bool composes = m.seen == Seen::kDrawn || m.then == Then::kPushesZero || std::string(m.name) == "convert";
      if (empty || (!withPicture && composes)) {
        if (m.then == Then::kPushesZero) {
          run.lines += "call n, print\n";
          run.expected += Printed("n", 0);
        } else {
          run.lines += PrintColour(self);
          run.expected += withPicture && m.then == Then::kUnchanged ? ColourPrinted(1, 2, 3, 200) : ColourPrinted(0, 0, 0, 0);
        }
      }
      run.lines += "delete " + self + "\n";
    }
  return run;
}

class ImageMethodWithEveryKind : public ::testing::TestWithParam<ImageMethod> {};

TEST_P(ImageMethodWithEveryKind, ObjectsWithoutAPictureCountAsEmptyPictures) {
  const ScriptAndOutput run = ImageMethodRun(GetParam());
  const ruvtest::RunResult r = RunLines(run.lines);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, run.expected + Printed("n", 7));
}

INSTANTIATE_TEST_SUITE_P(Img, ImageMethodWithEveryKind, ::testing::ValuesIn(kImageMethods),
                         [](const ::testing::TestParamInfo<ImageMethod>& info) { return std::string(info.param.name); });

// "anima" blit and equal on an animation with frames and on one without, "anima" copy of
// either animation, "text" copybkg of each text.
TEST(DrawableArguments, AnimationAndTextMethodsTakeEveryKind) {
  std::string lines, expected;
  for (const DrawableKind& kind : DrawableKinds()) {
    for (const char* self : {"an", "ae"}) {
      lines += CallLine(self, "blit", {Quoted(kind.name)}) + CallLine(self, "equal", {Quoted(kind.name)}) +
               "pop n\ncall engine, redraw\n";
      if (kind.hasNoPicture || std::string(self) == "ae") {
        lines += "call n, print\n";
        expected += Printed("n", 0);
      }
    }
    lines += PrintColour("ae");  // an animation without frames stays empty
    expected += ColourPrinted(0, 0, 0, 0);
  }
  for (const char* from : {"an", "ae"})
    lines += std::string("new anima, c") + from + "\n" + CallLine(std::string("c") + from, "copy", {Quoted(from)}) +
             "call engine, redraw\n" + CallLine(std::string("c") + from, "blit", {Quoted("im")});
  for (const char* from : {"tp", "tn", "tb"})
    lines += std::string("new text, c") + from + "\n" +
             CallLine(std::string("c") + from, "copybkg", {"1", "2", Quoted(from)}) + "call engine, redraw\n";
  const ruvtest::RunResult r = RunLines(lines);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, expected + Printed("n", 7));
}

// A filter linked to each kind (zoomed, turned, mirrored, levelled, faded), and each kind as
// each layer mode of a filter on a picture. A filter of an object without a picture has an
// empty result; a layer without a picture changes nothing, except that "loupe" shows the
// picture only through its layers, so nothing.
TEST(DrawableArguments, FiltersLinkAndLayerEveryKind) {
  std::string lines, expected;
  int made = 0;
  for (const DrawableKind& kind : DrawableKinds()) {
    const std::string f = "f" + std::to_string(++made);
    lines += "new filter, " + f + "\n" + CallLine(f, "link", {Quoted(kind.name)}) + "call engine, redraw\n" +
             CallLine(f, "setzoomxy", {"-2.0", "2.0"}) + "call engine, redraw\n";
    if (kind.hasNoPicture) {
      lines += CallLine(f, "getw") + "pop n\ncall n, print\n";
      expected += Printed("n", 0);
    }
    lines += CallLine(f, "setanglezoomxy", {"33.0", "-0.5", "1.5"}) + "call engine, redraw\n" +
             CallLine(f, "setlevel", {"100"}) + CallLine(f, "reversexy", {"1", "1"}) +
             CallLine(f, "setopacity", {"100"}) + "call engine, redraw\n" + CallLine("im", "blit", {Quoted(kind.name)}) +
             CallLine(f, "unlink") + "call engine, redraw\ndelete " + f + "\n";
    for (const char* mode : {"blend", "mask", "lineardodge", "loupe", "umask"}) {
      const std::string g = "f" + std::to_string(++made), target = "t" + std::to_string(made),
                        shot = "s" + std::to_string(made);
      lines += "new img, " + target + "\n" + CallLine(target, "create", {"30", "20", "200", "10", "10", "255"}) +
               CallLine(target, "setpos", {"100", "100"}) + "new filter, " + g + "\n" +
               CallLine(g, "link", {Quoted(target)}) + CallLine(g, mode, {Quoted(kind.name)}) +
               "call engine, redraw\nnew img, " + shot + "\n" + CallLine(shot, "create", {"40", "30", "0", "0", "0", "0"}) +
               CallLine(shot, "setpos", {"95", "95"}) + CallLine(shot, "blit", {Quoted(target)});
      if (kind.hasNoPicture) {
        lines += PrintColour(shot);
        expected += std::string(mode) == "loupe" ? ColourPrinted(0, 0, 0, 0) : ColourPrinted(200, 10, 10, 255);
      }
      lines += CallLine(g, "removeblend", {Quoted(kind.name)}) + "call engine, redraw\ndelete " + g + "\ndelete " +
               target + "\ndelete " + shot + "\n";
    }
  }
  const ruvtest::RunResult r = RunLines(lines);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, expected + Printed("n", 7));
}

// Buttons with each kind as each of their three pictures and as their cursor; the mouse
// cursor, the system cursor and the buttons' standard cursor from each kind; each kind taken
// out of the scene.
TEST(DrawableArguments, ButtonsCursorsAndTheSceneTakeEveryKind) {
  std::string lines;
  int made = 0;
  for (const std::vector<DrawableKind>& kinds : KindTuples(3)) {
    const std::string b = "b" + std::to_string(++made);
    lines += "new button, " + b + "\n" +
             CallLine(b, made % 2 ? "set" : "setan", {Quoted(kinds[0].name), Quoted(kinds[1].name), Quoted(kinds[2].name)}) +
             CallLine(b, "setmouse", {Quoted(kinds[made % 3].name)}) + "delete " + b + "\n";
    if (made % 50 == 0) lines += "call engine, redraw\n";
  }
  for (const DrawableKind& kind : DrawableKinds())
    lines += CallLine("mouse", "setcursor", {Quoted(kind.name)}) + "call engine, redraw\n" +
             CallLine("mouse", "setsyscursor", {Quoted(kind.name)}) +
             CallLine("mouse", "setstdbutcursor", {Quoted(kind.name)}) +
             CallLine("engine", "stdbutcursor", {Quoted(kind.name)}) + "new button, c" + kind.name + "\n" +
             CallLine(std::string("c") + kind.name, "set", {Quoted("im"), Quoted("null"), Quoted("null")}) +
             "call engine, redraw\n";
  lines += "call mouse, stdcursor\n";
  for (const DrawableKind& kind : DrawableKinds()) lines += CallLine("engine", "removeimage", {Quoted(kind.name)});
  lines += "call engine, redraw\n";
  const ruvtest::RunResult r = RunLines(lines);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, Printed("n", 7));
}

}  // namespace
