// Pictures at every screen depth a configuration gives (8, 16, 24, 32 bits), each run the
// real executable under the sanitizers. Zoomed and turned by every entry that reaches SDL_gfx
// ("img" scale and buildrotozoom, filters, "anima" loadzoom) with negative, zero, tiny and
// huge factors: a picture in the screen's format (made by transparency) and a paletted
// picture, which is 8-bit on an 8-bit screen; every depth prints the same sizes, and a
// negative factor turns the picture over as at 32 bits. Converted to the screen's format:
// every pixel keeps its colour.
#include <gtest/gtest.h>

#include <string>

#include "support/DrawableKinds.h"
#include "support/GameFolder.h"

namespace {

using ruvtest::CallLine;
using ruvtest::Quoted;

std::string Printed(int value) { return "\nint n: " + std::to_string(value) + "\n"; }

// Prints the width and height of an object.
std::string PrintSize(const std::string& object) {
  return CallLine(object, "getw") + "pop n\ncall n, print\n" + CallLine(object, "geth") + "pop n\ncall n, print\n";
}

// Prints 1 when the colour of a at (ax, ay) is the colour of b at (bx, by), else 0. Colours
// count as the same within 9 a component: the screen's format may round them.
std::string PrintSameColour(const std::string& a, int ax, int ay, const std::string& b, int bx, int by) {
  std::string lines = CallLine(a, "getrgb", {std::to_string(ax), std::to_string(ay)}) + "pop ba\npop ga\npop ra\n" +
                      CallLine(b, "getrgb", {std::to_string(bx), std::to_string(by)}) + "pop bb\npop gb\npop rb\n";
  lines += "mov n, 1\n";
  for (const char* c : {"r", "g", "b"})
    lines += std::string("sub ") + c + "a, " + c + "b\npop d\nmul d, d\npop d\npush d\npush 81\ncmpjle\npop e\n"
             "mul n, e\npop n\n";
  return lines + "call n, print\n";
}

class ScreenDepths : public ::testing::TestWithParam<int> {

 protected:
  ruvtest::RunResult RunAtThisDepth(const std::string& lines, ruvtest::GameFolder& folder) {
    folder.SetConfig("<ruv_config>\n<windebug> 320 200 " + std::to_string(GetParam()) +
                     " 0 </windebug>\n</ruv_config>\n");
    ruvtest::WriteDrawableKindFiles(folder);
    folder.SetScript("main.asm", ruvtest::GameRunning(lines + "mov n, 7\ncall n, print\n"));
    return folder.Run(120);
  }
};

TEST_P(ScreenDepths, NegativeZeroTinyAndHugeFactorsGiveTheSameSizesAndMirrors) {
  // k: the paletted 13 x 9 picture at (100, 100), index (x + y) % 3 (0 black), so that a
  // pixel and its mirror image differ: (2, 1) and (10, 1), (2, 0) and (2, 8), (2, 1) and
  // (10, 7). p: a 4 x 2 picture in the screen's format.
  std::string lines = "new int, n\nnew int, ra\nnew int, ga\nnew int, ba\nnew int, rb\nnew int, gb\nnew int, bb\nnew int, d\nnew int, e\n"
                      "new img, k\n" + CallLine("k", "load", {Quoted("kinds/keyed.png")}) +
                      CallLine("k", "setpos", {"100", "100"}) + "new img, p\n" +
                      CallLine("p", "create", {"4", "2", "0", "0", "255", "255"}) + CallLine("p", "setpos", {"100", "100"}) +
                      CallLine("p", "transparency", {"255"});
  std::string expected;
  lines += PrintSameColour("k", 102, 101, "k", 110, 101);  // the two differ
  expected += Printed(0);

  // buildrotozoom: turned over left to right, top to bottom, both; of the picture in the
  // screen's format; at angles 0 and near 0.
  lines += "new img, r\n" + CallLine("r", "buildrotozoom", {Quoted("k"), "0.0", "-1.0", "1.0"}) + PrintSize("r") +
           PrintSameColour("r", 102, 101, "k", 110, 101) + "call engine, redraw\n" +
           CallLine("r", "buildrotozoom", {Quoted("k"), "0.0005", "1.0", "-1.0"}) + PrintSize("r") +
           CallLine("r", "buildrotozoom", {Quoted("k"), "0.0", "-1.0", "-1.0"}) +
           PrintSameColour("r", 102, 101, "k", 110, 107) + CallLine("r", "buildrotozoom", {Quoted("p"), "0.0", "-1.0", "1.0"}) +
           PrintSize("r") + "call engine, redraw\n";
  expected += Printed(13) + Printed(9) + Printed(1) + Printed(13) + Printed(9) + Printed(1) + Printed(4) + Printed(2);
  // Zero, tiny and huge factors: a picture a pixel or two across; past the largest picture
  // (16383 pixels) none at all (the image keeps the size it had, as after "free").
  for (const char* zoom : {"0.0", "0.000001", "-0.000001"})
    lines += CallLine("r", "buildrotozoom", {Quoted("k"), "45.0", zoom, zoom}) + PrintSize("r") +
             CallLine("r", "buildrotozoom", {Quoted("p"), "0.0", zoom, "1.0"}) + PrintSize("r") + "call engine, redraw\n";
  expected += Printed(2) + Printed(2) + Printed(1) + Printed(2);
  expected += Printed(2) + Printed(2) + Printed(1) + Printed(2);
  expected += Printed(2) + Printed(2) + Printed(1) + Printed(2);
  lines += CallLine("r", "buildrotozoom", {Quoted("k"), "0.0", "2000.0", "1.0"}) + PrintSize("r") +
           CallLine("r", "buildrotozoom", {Quoted("p"), "30.0", "-1000000000.0", "1.0"}) + PrintSize("r") +
           "call engine, redraw\n";
  expected += Printed(1) + Printed(2) + Printed(1) + Printed(2);

  // Filters: turned over, zoomed by a negative factor, by 0, past the largest picture.
  lines += "new filter, f\n" + CallLine("f", "link", {Quoted("k")}) + CallLine("f", "setzoomxy", {"-1.0", "1.0"}) +
           PrintSize("f") + "call engine, redraw\nnew img, shot\n" +
           CallLine("shot", "create", {"20", "20", "0", "0", "0", "255"}) + CallLine("shot", "setpos", {"100", "100"}) +
           CallLine("shot", "blit", {Quoted("k")}) + PrintSameColour("shot", 102, 101, "k", 110, 101) +
           CallLine("f", "setsmooth", {"0"}) + CallLine("f", "setzoomxy", {"1.0", "-1.0"}) +
           CallLine("shot", "blit", {Quoted("k")}) + PrintSameColour("shot", 102, 100, "k", 102, 108) +
           CallLine("f", "setzoom", {"-2.0"}) + PrintSize("f") + "call engine, redraw\n" +
           CallLine("f", "setanglezoomxy", {"90.0", "-1.0", "1.0"}) + PrintSize("f") + "call engine, redraw\n" +
           CallLine("f", "setzoom", {"0.0"}) + PrintSize("f") + "call engine, redraw\n" +
           CallLine("f", "setzoom", {"1000000000.0"}) + PrintSize("f") + "call engine, redraw\n" +
           CallLine("f", "link", {Quoted("p")}) + CallLine("f", "setzoomxy", {"-3.0", "-0.5"}) + PrintSize("f") +
           "call engine, redraw\n" + CallLine("f", "unlink");
  // (SDL_gfx turns 13 x 9 by 90 degrees into 8 x 12, and zooms by 0 at that angle to 2 x 2.)
  expected += Printed(13) + Printed(9) + Printed(1) + Printed(1) + Printed(26) + Printed(18) + Printed(8) +
              Printed(12) + Printed(2) + Printed(2) + Printed(0) + Printed(0) + Printed(12) + Printed(1);

  // scale: turned over in place of the picture, which moves to (0, 0); 0 makes a pixel;
  // past the largest picture the picture stays as it was.
  lines += "new img, s\n" + CallLine("s", "clone", {Quoted("k")}) + CallLine("s", "scale", {"-1.0", "1.0"}) +
           PrintSize("s") + PrintSameColour("s", 2, 1, "k", 110, 101) + CallLine("s", "scale", {"0.0", "-0.000001"}) +
           PrintSize("s") + "new img, t\n" + CallLine("t", "clone", {Quoted("p")}) + CallLine("t", "transparency", {"255"}) +
           CallLine("t", "scale", {"-1.0", "-3.0"}) + PrintSize("t") + CallLine("t", "scale", {"100000.0", "1.0"}) +
           PrintSize("t") + "call engine, redraw\n";
  expected += Printed(13) + Printed(9) + Printed(1) + Printed(1) + Printed(1) + Printed(4) + Printed(6) + Printed(4) +
              Printed(6);

  // loadzoom of a bank saved from the picture: zoomed, turned over, past the largest.
  lines += CallLine("k", "save", {Quoted("k.ruv")});
  for (const char* zoom : {"-2.0", "0.0", "1000000000.0"})
    lines += "new anima, a\n" + CallLine("a", "loadzoom", {Quoted("kz.zrv"), zoom, "1.0"}) + CallLine("a", "play", {"0"}) +
             PrintSize("a") + "call engine, redraw\ndelete a\n";
  expected += Printed(26) + Printed(9) + Printed(1) + Printed(9) + Printed(13) + Printed(9);

  ruvtest::GameFolder folder;
  folder.WriteFile("kz.zrv", "<delay> 1\n<files> 0 k.ruv\n<loop> run\n<action> run\n<f> 0 a 0 0\n</action>\n");
  const ruvtest::RunResult r = RunAtThisDepth(lines, folder);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, expected + Printed(7));
}

// "transparency" converts a picture to the screen's format: on an 8-bit screen SDL's own
// conversion gave the whole picture the colour of its first pixel.
TEST_P(ScreenDepths, PicturesConvertedToTheScreensFormatKeepEveryPixelsColour) {
  // Pure colours, which every depth's format holds exactly.
  std::string lines = "new int, n\nnew int, ra\nnew int, ga\nnew int, ba\nnew img, p\n" +
                      CallLine("p", "create", {"4", "2", "0", "0", "255", "255"}) +
                      CallLine("p", "setpos", {"100", "100"}) + CallLine("p", "putrgb", {"100", "100", "255", "0", "0"}) +
                      CallLine("p", "putrgb", {"103", "101", "0", "255", "0"}) + CallLine("p", "transparency", {"200"}) +
                      "new img, c\n" + CallLine("c", "clone", {Quoted("p")}) + "call engine, redraw\n";
  std::string expected;
  for (const char* picture : {"p", "c"})
    for (const char* at : {"100 100", "101 100", "103 101"}) {
      const std::string point(at);
      lines += CallLine(picture, "getrgb", {point.substr(0, 3), point.substr(4)}) +
               "pop ba\npop ga\npop ra\ncall ra, print\ncall ga, print\ncall ba, print\n";
    }
  for (int copy = 0; copy < 2; ++copy)
    expected += "\nint ra: 255\n\nint ga: 0\n\nint ba: 0\n\nint ra: 0\n\nint ga: 0\n\nint ba: 255\n"
                "\nint ra: 0\n\nint ga: 255\n\nint ba: 0\n";
  ruvtest::GameFolder folder;
  const ruvtest::RunResult r = RunAtThisDepth(lines, folder);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, expected + Printed(7));
}

INSTANTIATE_TEST_SUITE_P(Bits, ScreenDepths, ::testing::Values(8, 16, 24, 32));

}  // namespace
