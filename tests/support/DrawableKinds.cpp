/*
 * Builds the files and script text that put every kind of drawable through the drawing methods.
 * WriteDrawableKindFiles writes the pictures and animation files under "kinds/" that
 * MakeDrawableKinds loads, so it must run before a script with those lines is loaded.
 * MakeDrawableKinds declares the variables named in DrawableKinds (plus the filters fft and ffz),
 * and the lines from EveryMethodWithEveryKind and EveryZoomWithEveryFactor refer to them by name,
 * so they must come after it in the script. GameRunning wraps such lines into a game that runs
 * them once.
 */
#include "support/DrawableKinds.h"

#include "support/GameFolder.h"
#include "support/PngFile.h"

namespace ruvtest {

// The list is built on the first call and shared by every later call; each name is the script
// variable MakeDrawableKinds creates for that kind.
const std::vector<DrawableKind>& DrawableKinds() {
  static const std::vector<DrawableKind> kinds = {
      {"im", false, false},  // a picture made by the script
      {"an", false, false},  // an animation showing a frame
      {"ae", true, true},    // an animation without frames
      {"tp", false, true},   // a text rendered by createtxt (drawn with it; no picture of its own)
      {"tn", true, true},    // a text never rendered
      {"tb", true, false},   // a text on a background, never rendered
      {"ft", false, false},  // a picture seen through a filter that zooms it
      {"fz", true, false},   // a picture seen through a filter zoomed past the largest picture
      {"ep", true, true},    // an image never given a picture
      {"fr", true, true},    // an image whose picture was freed
      {"k8", false, false},  // a paletted picture with a colour key
      {"tr", false, false},  // a picture in the screen's format (transparency)
  };
  return kinds;
}

void WriteDrawableKindFiles(GameFolder& folder) {
  // A 12x10 picture, four bytes a pixel: red x*20, green 90, blue y*20, and alpha 0 in columns 0
  // and 1, 255 elsewhere, so pixel (3,2) is 60,90,40,255.
  std::vector<unsigned char> rgba;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x)
      rgba.insert(rgba.end(), {static_cast<unsigned char>(x * 20), 90, static_cast<unsigned char>(y * 20),
                               static_cast<unsigned char>(x > 1 ? 255 : 0)});
  // Colour type 6 is the PNG standard's truecolour with alpha.
  folder.WriteFile("kinds/rgba.png", MakePng(12, 10, 6, rgba));
  // A 13x9 paletted picture whose index is (x+y)%3, so pixel (2,4) takes index 0 and (1,0) index
  // 1.
  std::vector<unsigned char> keyed;
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 13; ++x) keyed.push_back(static_cast<unsigned char>((x + y) % 3));
  folder.WriteFile("kinds/keyed.png", MakePng(13, 9, 3, keyed, std::string("\0\0\0\xff\x20\x10\x30\x90\xf0", 9),
                                              std::string("\0", 1)));
  // Two frames, one from each picture written above; the script plays action 0 of this file.
  folder.WriteFile("kinds/frames.zrv",
                   "<delay> 1\n<files> 2 kinds/rgba.png kinds/keyed.png\n<loop> run\n<action> run\n"
                   "<f> 0 a -5 -5\n<f> 1 b -8 -3\n</action>\n");
  // Refers to bank.ruv, which EveryZoomWithEveryFactor saves from "im" before it loads this file.
  folder.WriteFile("kinds/bank.zrv", "<delay> 1\n<files> 0 bank.ruv\n<loop> run\n<action> run\n<f> 0 a -5 -5\n</action>\n");
}

// Adds quotes only, with no escaping, so the name is taken as it stands.
std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// Arguments are pushed in the order given, before the call: CallLine("im", "setpos", {"100",
// "100"}) gives "push 100", "push 100", "call im, setpos"; with no arguments only the call line
// remains.
std::string CallLine(const std::string& object, const std::string& method, std::initializer_list<std::string> args) {
  std::string lines;
  for (const std::string& arg : args) lines += "push " + arg + "\n";
  return lines + "call " + object + ", " + method + "\n";
}

// Each kind in DrawableKinds is made in the state its comment there names, e.g. "ep" is declared
// and never created, "fr" is created and then freed.
std::string MakeDrawableKinds() {
  return "new img, im\n" + CallLine("im", "create", {"30", "20", "200", "10", "10", "255"}) +
         CallLine("im", "setpos", {"100", "100"}) +
         "new anima, an\n" + CallLine("an", "load", {Quoted("kinds/frames.zrv")}) +
         CallLine("an", "setpos", {"110", "106"}) + CallLine("an", "play", {"0"}) +
         "new anima, ae\n"
         "new text, tp\n" + CallLine("tp", "set", {Quoted("Tp")}) + CallLine("tp", "createtxt", {"255", "255", "0"}) +
         CallLine("tp", "setpos", {"98", "98"}) +
         "new text, tn\n" + CallLine("tn", "set", {Quoted("Tn")}) + CallLine("tn", "setpos", {"98", "98"}) +
         "new text, tb\n" + CallLine("tb", "setbkg", {"100", "100", "40", "20", "9", "9", "200", "255"}) +
         CallLine("tb", "set", {Quoted("Tb")}) +
         "new img, ft\n" + CallLine("ft", "create", {"30", "20", "10", "200", "10", "255"}) +
         CallLine("ft", "setpos", {"98", "98"}) + "new filter, fft\n" + CallLine("fft", "link", {Quoted("ft")}) +
         CallLine("fft", "setzoom", {"1.5"}) +
         "new img, fz\n" + CallLine("fz", "create", {"30", "20", "10", "200", "10", "255"}) +
         CallLine("fz", "setpos", {"98", "98"}) + "new filter, ffz\n" + CallLine("ffz", "link", {Quoted("fz")}) +
         CallLine("ffz", "setzoom", {"1000000.0"}) +
         "new img, ep\n"
         "new img, fr\n" + CallLine("fr", "create", {"30", "20", "1", "2", "3", "255"}) + CallLine("fr", "free") +
         "new img, k8\n" + CallLine("k8", "load", {Quoted("kinds/keyed.png")}) + CallLine("k8", "setpos", {"97", "99"}) +
         "new img, tr\n" + CallLine("tr", "create", {"30", "20", "50", "60", "70", "255"}) +
         CallLine("tr", "setpos", {"99", "97"}) + CallLine("tr", "transparency", {"100"});
}

// Results of "equal" are popped into n, which these lines never declare, so a variable n must
// already exist when they run.
std::string EveryMethodWithEveryKind() {
  const std::vector<DrawableKind>& kinds = DrawableKinds();
  std::string lines;
  int made = 0;
  // Each call makes a new image named from the shared counter (w1, w2, ...); with a picture it is
  // 40x30 at 95,95, without one it stays empty, so every method also meets a target with no
  // picture.
  auto fresh = [&](bool withPicture) {
    const std::string self = "w" + std::to_string(++made);
    lines += "new img, " + self + "\n";
    if (withPicture) lines += CallLine(self, "create", {"40", "30", "1", "2", "3", "200"}) + CallLine(self, "setpos", {"95", "95"});
    return self;
  };
  for (bool withPicture : {true, false}) {
    for (const DrawableKind& kind : kinds) {
      // Each method gets its own fresh target, drawn and deleted at once, so one method's result
      // never feeds the next.
      for (const char* method : {"copy", "clone", "convert", "blit", "erase"}) {
        const std::string self = fresh(withPicture);
        lines += CallLine(self, method, {Quoted(kind.name)}) + "call engine, redraw\ndelete " + self + "\n";
      }
      // Rotozoom is built twice: once with a turn and mirrored, uneven zoom, once with no turn and
      // a plain mirror.
      const std::string self = fresh(withPicture);
      lines += CallLine(self, "equal", {Quoted(kind.name)}) + "pop n\n" +
               CallLine(self, "buildrotozoom", {Quoted(kind.name), "30.0", "-1.5", "0.7"}) + "call engine, redraw\n" +
               CallLine(self, "buildrotozoom", {Quoted(kind.name), "0.0", "-1.0", "1.0"}) + "call engine, redraw\ndelete " +
               self + "\n";
    }
    // Every ordered pair of kinds goes to each two-source method: 12 x 12 x 3 = 432 calls on one
    // target per outer kind.
    for (const DrawableKind& a : kinds) {
      const std::string self = fresh(withPicture);
      for (const DrawableKind& b : kinds)
        for (const char* method : {"blitmask", "paintfromsrc", "paintfromgrey"})
          lines += CallLine(self, method, {Quoted(a.name), Quoted(b.name)});
      lines += "call engine, redraw\ndelete " + self + "\n";
    }
  }
  // The rest runs once per kind, not per withPicture, with kinds as sources for animations,
  // filters, buttons and cursors.
  for (const DrawableKind& kind : kinds) {
    for (const char* self : {"an", "ae"})
      lines += CallLine(self, "blit", {Quoted(kind.name)}) + CallLine(self, "equal", {Quoted(kind.name)}) + "pop n\n";
    // The counter is shared with fresh, so filter, button and image names never repeat.
    const std::string f = "g" + std::to_string(++made);
    lines += "new filter, " + f + "\n" + CallLine(f, "link", {Quoted(kind.name)}) + "call engine, redraw\n" +
             CallLine(f, "setanglezoomxy", {"33.0", "-0.5", "1.5"}) + "call engine, redraw\n" +
             CallLine(f, "setlevel", {"100"}) + CallLine(f, "reversexy", {"1", "1"}) +
             CallLine(f, "setopacity", {"100"}) + "call engine, redraw\n" + CallLine("im", "blit", {Quoted(kind.name)}) +
             "delete " + f + "\n";
    // Each layering mode gets a new filter over a new pictured target, with the kind as the mode's
    // source.
    for (const char* mode : {"blend", "mask", "lineardodge", "loupe", "umask"}) {
      const std::string layered = "g" + std::to_string(++made), target = fresh(true);
      lines += "new filter, " + layered + "\n" + CallLine(layered, "link", {Quoted(target)}) +
               CallLine(layered, "setanglezoom", {"20.0", "1.2"}) + CallLine(layered, mode, {Quoted(kind.name)}) +
               "call engine, redraw\n" + CallLine("im", "blit", {Quoted(target)}) + "delete " + layered + "\ndelete " +
               target + "\n";
    }
    const std::string b = "b" + std::to_string(++made);
    lines += "new button, " + b + "\n" + CallLine(b, "set", {Quoted(kind.name), Quoted("tp"), Quoted(kind.name)}) +
             CallLine(b, "setmouse", {Quoted(kind.name)}) + "call engine, redraw\ndelete " + b + "\n" +
             CallLine("mouse", "setcursor", {Quoted(kind.name)}) + "call engine, redraw\n" +
             CallLine("mouse", "setsyscursor", {Quoted(kind.name)}) +
             CallLine("mouse", "setstdbutcursor", {Quoted(kind.name)}) +
             CallLine("engine", "stdbutcursor", {Quoted(kind.name)});
  }
  // Puts the standard cursor back after the loop set the kinds as cursors.
  lines += "call mouse, stdcursor\n";
  // Copies the background of each of the three texts into a new text.
  for (const char* text : {"tp", "tn", "tb"}) lines += "new text, c" + std::string(text) + "\n" +
                                                  CallLine(std::string("c") + text, "copybkg", {"1", "2", Quoted(text)});
  for (const char* from : {"an", "ae"})
    lines += "new anima, c" + std::string(from) + "\n" + CallLine(std::string("c") + from, "copy", {Quoted(from)});
  return lines + "call engine, redraw\n";
}

// Covers zooms that are negative, zero, tiny, huge and exactly 1, on pictures, animations and
// filters.
std::string EveryZoomWithEveryFactor() {
  const char* const factors[] = {"-1.0", "-2.5", "-0.3", "0.0", "0.000001", "-0.000001", "7.0", "-20000.0", "1.0"};
  const char* const pictures[] = {"im", "k8", "kr", "tr", "an", "tp", "ep"};
  // kr: the paletted picture run-length encoded.
  std::string lines = CallLine("im", "save", {Quoted("kinds/bank.ruv")}) + "new img, kr\n" +
                      CallLine("kr", "clone", {Quoted("k8")}) + CallLine("kr", "rle");
  int made = 0;
  // 7 pictures x 9 factors x 3 y factors make 189 images, z1 to z189; the y factor is 1, -1 or the
  // x factor itself, so "-2.5" also runs as -2.5 by -2.5.
  for (const char* picture : pictures)
    for (const char* zx : factors)
      for (const char* zy : {"1.0", "-1.0", zx}) {
        const std::string r = "z" + std::to_string(++made);
        lines += "new img, " + r + "\n";
        for (const char* angle : {"0.0", "0.0005", "45.0", "-90.0"})
          lines += CallLine(r, "buildrotozoom", {Quoted(picture), angle, zx, zy});
        lines += "call engine, redraw\n" + CallLine("im", "blit", {Quoted(r)}) + CallLine(r, "clone", {Quoted(picture)}) +
                 CallLine(r, "scale", {zx, zy}) + "call engine, redraw\n" + CallLine(r, "blit", {Quoted("im")}) +
                 "delete " + r + "\n";
        // Reuses the image's number without counting up, so z5 and h5 belong to the same pair of
        // factors.
        const std::string f = "h" + std::to_string(made);
        lines += "new filter, " + f + "\n" + CallLine(f, "link", {Quoted(picture)}) +
                 CallLine(f, "setzoomxy", {zx, zy}) + "call engine, redraw\n" + CallLine("im", "blit", {Quoted(picture)}) +
                 CallLine(f, "setanglezoomxy", {"30.0", zx, zy}) + "call engine, redraw\n" +
                 CallLine(f, "setsmooth", {"0"}) + CallLine(f, "setzoom", {zx}) + "call engine, redraw\n" +
                 CallLine(f, "setangle", {"0.0005"}) + "call engine, redraw\ndelete " + f + "\n";
      }
  // 27 animations, numbered on from the images: y190 to y216.
  for (const char* zx : factors)
    for (const char* zy : {"1.0", "-1.0", zx}) {
      const std::string a = "y" + std::to_string(++made);
      lines += "new anima, " + a + "\n" + CallLine(a, "loadzoom", {Quoted("kinds/bank.zrv"), zx, zy}) +
               CallLine(a, "play", {"0"}) + CallLine(a, "setpos", {"100", "100"}) + "call engine, redraw\n" +
               CallLine("im", "blit", {Quoted(a)}) + "delete " + a + "\n";
    }
  return lines;
}

// The lines run once as game g's "init", which then asks the game to end; the script's top level
// starts g with "play".
std::string GameRunning(const std::string& lines) {
  return "push \"g\"\ncall gameapi, play\ngame g\nmethod init\n" + lines + "call gameapi, exit\nend game\n";
}

}  // namespace ruvtest
