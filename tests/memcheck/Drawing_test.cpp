// Drawing under valgrind's memcheck: scripts that put pictures with alpha, colour keys,
// run-length encoding and bitmasks through every drawable method that copies, clones, blends
// or blits, through filters turned, zoomed, faded and layered, texts with every kind of byte,
// and linked objects deleted while the others draw, each followed by a redraw and a
// "blitscreen". Then, at every screen depth a configuration gives (8, 16, 24 and 32 bits),
// every kind of drawn object (texts never rendered, empty pictures, animations without
// frames, ...) named by every method that takes one, and every entry into SDL_gfx's zooms with
// negative, zero, tiny and huge factors; and texts in crafted fonts. RUV_EXE is the engine
// under memcheck (tests/memcheck/CMakeLists.txt): any error it sees ends the run with 99.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "support/DrawableKinds.h"
#include "support/FontKit.h"
#include "support/GameFolder.h"
#include "support/PngFile.h"

namespace {

// ---- files the scripts read ----

using ruvtest::MakePng;

// A 24 x 20 RGBA picture: a gradient of alpha from clear to opaque, with a clear border.
std::string AlphaPng() {
  const int w = 24, h = 20;
  std::vector<unsigned char> pixels;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      pixels.insert(pixels.end(), {static_cast<unsigned char>(x * 10), 90, static_cast<unsigned char>(y * 12),
                                   static_cast<unsigned char>(border ? 0 : x * 255 / w)});
    }
  return MakePng(w, h, 6, pixels);
}

// A 30 x 26 paletted picture whose index 0 is transparent: a ring of red on nothing.
std::string KeyedPng() {
  const int w = 30, h = 26;
  std::vector<unsigned char> pixels;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int dx = x - w / 2, dy = y - h / 2, d = dx * dx + dy * dy;
      pixels.push_back(d < 40 || d > 140 ? 0 : (x + y) % 3 == 0 ? 2 : 1);
    }
  return MakePng(w, h, 3, pixels, std::string("\0\0\0\xff\x20\x10\x30\x90\xf0", 9), std::string("\0", 1));
}

// A 24-bit BMP of 13 x 7 (rows padded to four bytes), without alpha.
std::string OpaqueBmp() {
  const int w = 13, h = 7, row = (w * 3 + 3) / 4 * 4;
  auto le32 = [](std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 255);
  };
  std::string bmp = "BM";
  le32(bmp, 54 + row * h);
  le32(bmp, 0);
  le32(bmp, 54);
  le32(bmp, 40);
  le32(bmp, w);
  le32(bmp, h);
  bmp += std::string("\x01\x00\x18\x00", 4);
  le32(bmp, 0);
  le32(bmp, row * h);
  for (int i = 0; i < 4; ++i) le32(bmp, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) bmp += {static_cast<char>(x * 19), static_cast<char>(y * 36), '\x80'};
    bmp += std::string(row - w * 3, '\0');
  }
  return bmp;
}

// ---- the scripts ----

// Before every case: pictures of each kind, placed so that all of them overlap.
//   al  60 x 50 made with alpha 128          op  40 x 40 made opaque
//   px  the RGBA file (alpha 0 to 255)       ck  the paletted file (a colour key)
//   bm  the BMP file (no alpha)              mk  a made picture with a bitmask
//   shot, where the scene is captured
const char kSetup[] = R"(new int, n
new img, al
push 60
push 50
push 10
push 200
push 30
push 128
call al, create
push 100
push 100
call al, setpos
new img, op
push 40
push 40
push 250
push 40
push 40
push 255
call op, create
push 120
push 110
call op, setpos
new img, px
push "px.png"
call px, load
push 95
push 95
call px, setpos
new img, ck
push "ck.png"
call ck, load
push 110
push 90
call ck, setpos
new img, bm
push "bm.bmp"
call bm, load
push 130
push 120
call bm, setpos
new img, mk
push 30
push 30
push 40
push 40
push 200
push 200
call mk, create
push 105
push 130
call mk, setpos
push 2
call mk, bitmask
new img, shot
push 200
push 200
push 0
push 0
push 0
push 255
call shot, create
push -1
call shot, setz
)";

// After every case: the scene drawn, captured, drawn again and captured into a second
// picture that is then drawn too.
const char kFinish[] = R"(call engine, redraw
call shot, blitscreen
call engine, redraw
new img, shot2
push 100
push 100
push 9
push 9
push 9
push 255
call shot2, create
push 150
push 150
call shot2, setpos
call shot2, blitscreen
call engine, redraw
push "shot"
call shot2, blit
call engine, redraw
mov n, 7
call n, print
call gameapi, exit
)";

// The same lines for each named picture: {} in `lines` stands for the name.
std::string ForEach(const std::vector<std::string>& names, const std::string& lines) {
  std::string out;
  for (const std::string& name : names) {
    std::string copy = lines;
    for (size_t at = copy.find("{}"); at != std::string::npos; at = copy.find("{}", at + name.size()))
      copy.replace(at, 2, name);
    out += copy;
  }
  return out;
}

const std::vector<std::string> kKinds = {"al", "op", "px", "ck", "bm", "mk"};

// Each kind onto each other kind, through one method taking a name.
std::string EachOntoEach(const char* method) {
  std::string out;
  for (const std::string& to : kKinds)
    for (const std::string& from : kKinds)
      if (to != from) out += "push \"" + from + "\"\ncall " + to + ", " + method + "\n";
  return out;
}

// A filter f<name> linked to each kind (made by the first call only), with `lines` ({} for
// the filter's name).
std::string FilterEach(const std::string& lines, bool make = true) {
  return (make ? ForEach(kKinds, "new filter, f{}\npush \"{}\"\ncall f{}, link\n") : std::string()) +
         ForEach({"fal", "fop", "fpx", "fck", "fbm", "fmk"}, lines);
}

struct Case {
  const char* name;
  std::string body;  // between kSetup and kFinish
};

std::vector<Case> Cases() {
  return {
      // A turned, zoomed picture is colour-keyed and run-length encoded by SDL_gfx; its first
      // composition decoded it through a clip taller than the picture.
      {"FilterTurnedAndBlendedWithAClone",
       "new filter, f\npush \"al\"\ncall f, link\npush 33.0\npush 1.7\ncall f, setanglezoom\n"
       "new img, b\npush \"al\"\ncall b, clone\npush \"b\"\ncall f, blend\n"},
      {"CloneCopyAndConvert",
       ForEach(kKinds, "new img, c{}\npush \"{}\"\ncall c{}, clone\nnew img, s{}\npush \"{}\"\ncall s{}, copy\n"
                       "push 3\npush 4\ncall s{}, move\n") +
           EachOntoEach("convert")},
      {"ScaleAndTurnedCopies",
       ForEach(kKinds, "push 1.5\npush 0.7\ncall {}, scale\nnew img, r{}\npush \"{}\"\npush 47.0\npush 1.3\n"
                       "push 0.8\ncall r{}, buildrotozoom\npush \"r{}\"\ncall shot, blit\n")},
      {"TransparencyAndRunLengthThenBlits",
       ForEach(kKinds, "new img, s{}\npush \"{}\"\ncall s{}, copy\npush 5\npush 5\ncall s{}, move\n") +
           ForEach({"al", "op", "px"}, "push 100\ncall {}, transparency\n") +
           ForEach({"ck", "bm", "mk", "al"}, "call {}, rle\n") + "call engine, redraw\n" + EachOntoEach("blit") +
           "call engine, redraw\n" + ForEach(kKinds, "new img, c{}\npush \"{}\"\ncall c{}, clone\n")},
      {"BlitsEachOntoEach", EachOntoEach("blit")},
      {"SavedAndLoadedAgain",
       ForEach(kKinds, "push \"{}.ruv\"\ncall {}, save\npush \"{}.w16\"\ncall {}, save\npush \"{}.bmp\"\n"
                       "call {}, save\nnew img, r{}\npush \"{}.ruv\"\ncall r{}, load\nnew img, w{}\n"
                       "push \"{}.w16\"\ncall w{}, load\nnew img, b{}\npush \"{}.bmp\"\ncall b{}, loadbuffer\n"
                       "call b{}, createfrombuffer\npush \"r{}\"\ncall w{}, blit\n")},
      {"MasksErasesAndPaintsFromSources",
       EachOntoEach("erase") +
           ForEach(kKinds, "push \"px\"\npush \"ck\"\ncall {}, blitmask\npush \"al\"\npush \"mk\"\n"
                           "call {}, paintfromsrc\npush \"bm\"\npush \"op\"\ncall {}, paintfromgrey\n")},
      {"PixelsPaintsAndHitTests",
       ForEach(kKinds, "push 120\npush 120\npush 1\npush 2\npush 3\npush 4\ncall {}, putrgba\n"
                       "push 121\npush 121\npush 5\npush 6\npush 7\ncall {}, putrgb\n"
                       "push 120\npush 120\ncall {}, getrgba\npop n\npop n\npop n\npop n\n"
                       "push 110\npush 110\npush 1\npush 1\ncall {}, isin\npop n\n"
                       "push 9\npush 9\npush 9\npush 200\npush 1\ncall {}, paint\npush \"op\"\ncall {}, equal\npop n\n"
                       "push 110\npush 105\npush 150\npush 140\ncall {}, clip\n")},
      {"FiltersTurnedAndZoomed",
       FilterEach("push 33.0\npush 1.7\ncall {}, setanglezoom\n") + "call engine, redraw\n" +
           FilterEach("push -20.0\npush -1.5\npush 0.6\ncall {}, setanglezoomxy\npush 0\ncall {}, setsmooth\n", false) +
           "call engine, redraw\n" + ForEach(kKinds, "new img, c{}\npush \"{}\"\ncall c{}, clone\n") +
           EachOntoEach("blit")},
      {"FiltersZoomedMirroredAndLevelled",
       FilterEach("push 2.0\npush -1.0\ncall {}, setzoomxy\npush 1\npush 1\ncall {}, reversexy\n"
                  "push 100\ncall {}, setlevel\npush 1\ncall {}, setpivottype\n")},
      {"FiltersLayered",
       ForEach({"blend", "mask", "umask", "lineardodge", "loupe"},
               "new filter, {}\npush \"al\"\ncall {}, link\npush 25.0\npush 1.2\ncall {}, setanglezoom\n"
               "push 1\ncall {}, setmaskalpha\npush \"ck\"\ncall {}, {}\npush \"px\"\ncall {}, {}\n"
               "push \"mk\"\ncall {}, {}\npush \"bm\"\ncall {}, {}\npush \"op\"\ncall {}, {}\n"
               "call engine, redraw\npush \"px\"\ncall {}, removeblend\nnew img, c{}\npush \"al\"\ncall c{}, clone\n"
               "push \"al\"\ncall op, blit\ncall {}, unlink\npush \"ck\"\ncall {}, link\n")},
      {"FiltersOfEveryKindLayeredFadedAndRunLength",
       ForEach({"ck", "mk"}, "call {}, rle\n") +
           FilterEach("push 70.0\npush 0.9\ncall {}, setanglezoom\npush \"ck\"\ncall {}, blend\n"
                      "push \"al\"\ncall {}, mask\npush 120\ncall {}, setopacity\n") +
           "call engine, redraw\n" + EachOntoEach("blit") + "call engine, redraw\n" +
           FilterEach("call {}, removeallblend\npush 0.0\npush 1.0\ncall {}, setanglezoom\npush 40\n"
                      "call {}, setopacity\n", false)},
      {"AnimationFramesOfEveryKind",
       "new anima, an\npush \"an.zrv\"\ncall an, load\npush 140\npush 140\ncall an, setpos\npush 0\ncall an, play\n"
       "call an, rle\npush 1\ncall an, bitmask\nnew filter, fan\npush \"an\"\ncall fan, link\npush 15.0\npush 1.4\n"
       "call fan, setanglezoom\npush \"al\"\ncall fan, blend\ncall engine, redraw\npush \"an\"\ncall al, blit\n"
       "push \"al\"\ncall an, blit\npush 1\npush 2\npush 3\npush 4\npush 1\ncall an, paint\n"},
      // Linked objects deleted while the others still draw through SDL_gfx and SDL_ttf: a
      // picture that is a filter's target, another filter's layer, a copy's owner and a
      // button's picture; a font a text renders in; a zoomed, layered character; the filters.
      {"LinkedObjectsDeletedWhileTheOthersDraw",
       "new img, a1\npush 40\npush 30\npush 200\npush 60\npush 20\npush 160\ncall a1, create\npush 130\npush 120\n"
       "call a1, setpos\nnew img, a2\npush \"a1\"\ncall a2, copy\nnew img, a3\npush \"a1\"\ncall a3, clone\n"
       "push 150\npush 130\ncall a3, setpos\n"
       "new filter, g1\npush \"a1\"\ncall g1, link\npush 20.0\npush 1.5\ncall g1, setanglezoom\npush \"a2\"\n"
       "call g1, blend\npush \"a3\"\ncall g1, loupe\n"
       "new filter, g2\npush \"a3\"\ncall g2, link\npush 0.5\ncall g2, setzoom\npush \"a1\"\ncall g2, lineardodge\n"
       "new anima, an\npush \"an.zrv\"\ncall an, load\npush 140\npush 140\ncall an, setpos\npush 0\ncall an, play\n"
       "new filter, g3\npush \"an\"\ncall g3, link\npush 1.5\ncall g3, setzoom\npush \"a2\"\ncall g3, blend\n"
       "new font, fo\npush \"configs/fonts/normal.ttf\"\npush 18\ncall fo, load\n"
       "new text, t2\npush \"fo\"\ncall t2, setfont\npush \"linked\"\ncall t2, set\npush 1\npush 2\npush 3\n"
       "call t2, createtxt\nnew button, k\npush \"a1\"\npush \"a2\"\npush \"a3\"\ncall k, set\npush \"a3\"\n"
       "call k, setmouse\ncall engine, redraw\n"
       "delete a1\ndelete fo\ncall engine, redraw\npush \"a2\"\ncall shot, blit\npush \"t2\"\ncall shot, blit\n"
       "push \"again\"\ncall t2, set\npush 4\npush 5\npush 6\ncall t2, createtxt\n"
       "delete g2\ndelete a3\ndelete an\ncall engine, redraw\npush \"a2\"\ncall shot, blit\n"
       "delete g1\ndelete g3\ndelete k\ndelete t2\ndelete a2\n"},
      // Texts with every kind of byte: rendered whole by SDL_ttf (in the default font and in
      // a loaded one), drawn glyph by glyph, from a file, as menu labels and list entries.
      {"TextsOfAnyBytes",
       "new string, s\nmov s, \"abcdefghijklmnopqrstuvwxyz01234\"\npush 30\npush -16\ncall s, setbyte\n"
       "new font, fo\npush \"configs/fonts/normal.ttf\"\npush 20\ncall fo, load\n"
       "new text, t\npush s\ncall t, set\npush 255\npush 255\npush 255\ncall t, createtxt\n"
       "new text, u\npush \"fo\"\ncall u, setfont\npush s\ncall u, set\npush 9\npush 8\npush 7\n"
       "call u, createtxt\npush 100\npush 100\ncall u, setpos\n"
       "new text, v\npush \"bad.txt\"\npush 1\npush 2\npush 3\ncall v, loadtxt\npush 100\npush 100\n"
       "push 80\npush 30\npush 5\npush 5\npush 5\npush 128\ncall v, setbkg\n"
       "new text, w\npush s\ncall w, set\npush 110\npush 120\ncall w, setpos\ncall w, show\n"
       "push \"x\"\ncall s, add\npush 29\npush -62\ncall s, setbyte\npush 30\npush -127\ncall s, setbyte\n"
       "push s\ncall t, set\ncall t, create\npush s\ncall u, set\ncall u, create\npush s\ncall w, set\n"
       "call engine, redraw\npush \"t\"\ncall al, blit\npush \"u\"\ncall op, blit\npush \"w\"\ncall px, blit\n"
       "new menu, m\npush \"bad.menu\"\ncall m, load\npush -1\ncall m, show\npush \"main\"\ncall m, show\n"
       "push \"main\"\npush \"bad.vec\"\ncall m, addback\npush \"main\"\ncall m, show\n"},
  };
}

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class Drawing : public ::testing::TestWithParam<Case> {};

TEST_P(Drawing, EndsWithoutAMemoryError) {
  ruvtest::GameFolder folder;
  folder.WriteFile("px.png", AlphaPng());
  folder.WriteFile("ck.png", KeyedPng());
  folder.WriteFile("bm.bmp", OpaqueBmp());
  folder.WriteFile("an.zrv",
                   "<delay> 1\n<files> 3 px.png ck.png bm.bmp\n<loop> run\n<action> run\n"
                   "<f> 0 a -5 -5\n<f> 1 b -8 -3\n<f> 2 c 0 0\n</action>\n");
  const std::string bad = "caf\xC3\xA9 \xF0\x9F\x98 \xED\xA0\x80 \xFF\xC0\xAF \x80 end\xE2\x82";
  folder.WriteFile("bad.txt", bad + "\xF0");
  folder.WriteFile("bad.vec", "4\nright bottom a\xF0 " + bad + "\xC3\n");
  folder.WriteFile("bad.menu", "<menu_file>\n<size> 130 32 </size>\n<menu> 20 400 right\n"
                               "<main> Menu\xE2\x82_\xC3\xA9\xF0 top top\n<quit> Q\xFF\xF0\x9F right top\n"
                               "</quit>\n</main>\n</menu>\n</menu_file>\n");
  folder.SetScript("main.asm", std::string("push \"g\"\ncall gameapi, play\ngame g\nmethod init\n") + kSetup +
                                   GetParam().body + kFinish + "end game\n");
  const ruvtest::RunResult r = folder.Run(240);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "\nint n: 7\n") << "the script ran to its end";
}

INSTANTIATE_TEST_SUITE_P(Scripts, Drawing, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Texts in crafted fonts: the default font and a loaded one of ordinary numbers (every glyph
// and text rendered by SDL_ttf), and loaded ones whose lines are 49,153 pixels tall or of a
// negative height, which open no font, so that SDL_ttf never makes a picture of that height.
TEST(DrawingInCraftedFonts, EndsWithoutAMemoryError) {
  ruvtest::GameFolder folder;
  const std::string plain = ruvtest::CraftedFont(ruvtest::FontMetrics());
  folder.WriteFile("configs/fonts/normal.ttf", plain);
  folder.WriteFile("plain.ttf", plain);
  folder.WriteFile("tall.ttf", ruvtest::CraftedFont(ruvtest::ExtremeLines()));
  folder.WriteFile("upside.ttf", ruvtest::CraftedFont(ruvtest::ExtremeLines(true)));
  std::string lines = "new int, n\nnew text, t\npush \"Hi there\"\ncall t, set\ncall t, show\ncall engine, redraw\n"
                      "push 1\npush 2\npush 3\ncall t, createtxt\ncall engine, redraw\n";
  for (const char* font : {"plain", "tall", "upside"})
    lines += std::string("new font, ") + font + "\npush \"" + font + ".ttf\"\npush 12\ncall " + font +
             ", load\nnew text, t" + font + "\npush \"" + font + "\"\ncall t" + font + ", setfont\npush \"Hi\"\n"
             "call t" + font + ", set\npush 4\npush 5\npush 6\ncall t" + font + ", createtxt\ncall engine, redraw\n";
  folder.SetScript("main.asm", ruvtest::GameRunning(lines + "mov n, 7\ncall n, print\n"));
  const ruvtest::RunResult r = folder.Run(240);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out,
            "TTF_OpenFont: tall.ttf: line height 49153 at 12 points is outside 1 to 16383\n"
            "TTF_OpenFont: upside.ttf: line height -49151 at 12 points is outside 1 to 16383\n\nint n: 7\n");
}

// One script per depth and batch: the kinds made by tests/support/DrawableKinds.h.
struct DepthCase {
  int depth;
  bool zooms;  // EveryZoomWithEveryFactor, else EveryMethodWithEveryKind
};

void PrintTo(const DepthCase& c, std::ostream* out) { *out << c.depth << (c.zooms ? " zooms" : " kinds"); }

class DrawingAtEveryDepth : public ::testing::TestWithParam<DepthCase> {};

TEST_P(DrawingAtEveryDepth, EndsWithoutAMemoryError) {
  ruvtest::GameFolder folder;
  folder.SetConfig("<ruv_config>\n<windebug> 320 200 " + std::to_string(GetParam().depth) +
                   " 0 </windebug>\n</ruv_config>\n");
  ruvtest::WriteDrawableKindFiles(folder);
  const std::string lines =
      GetParam().zooms ? ruvtest::EveryZoomWithEveryFactor() : ruvtest::EveryMethodWithEveryKind();
  folder.SetScript("main.asm", ruvtest::GameRunning("new int, n\n" + ruvtest::MakeDrawableKinds() + lines +
                                                    "mov n, 7\ncall n, print\n"));
  const ruvtest::RunResult r = folder.Run(600);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "\nint n: 7\n") << "the script ran to its end";
}

INSTANTIATE_TEST_SUITE_P(Scripts, DrawingAtEveryDepth,
                         ::testing::Values(DepthCase{8, false}, DepthCase{8, true}, DepthCase{16, false},
                                           DepthCase{16, true}, DepthCase{24, false}, DepthCase{24, true},
                                           DepthCase{32, false}, DepthCase{32, true}),
                         [](const ::testing::TestParamInfo<DepthCase>& info) {
                           return "Bits" + std::to_string(info.param.depth) + (info.param.zooms ? "Zooms" : "Kinds");
                         });

}  // namespace
