// Script objects "timer", "img", "snd", "button" and "filter" end to end with the real
// executable: a script game drives them over real frames and prints what its events saw.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <string>

#include "support/GameFolder.h"
#include "support/ScriptRun.h"
#include "support/WavFile.h"

namespace {

using ruvtest::Lines;

// A script whose game "g" runs `body` as its "init" and has the extra methods `methods`.
std::string Game(const std::string& body, const std::string& methods) {
  return "new string, ev\nnew int, n\npush \"g\"\ncall gameapi, play\ngame g\nmethod init\n" + body +
         methods + "end game\n";
}

// Lines that print a text through the string "ev", and what they print.
std::string Log(const std::string& text) { return "mov ev, \"" + text + "\"\ncall ev, print\n"; }
std::string Logged(const std::string& text) { return "\nstring ev: " + text + "\n"; }
std::string LoggedInt(int value) { return "\nint n: " + std::to_string(value) + "\n"; }

TEST(ScriptObjects, FrameTimerTicksTwiceThenFinishesAndEndsTheGame) {
  ruvtest::GameFolder folder;
  // Every second frame, three cycles: "ontick" twice (gettick 1, then 2), then "onfinish".
  folder.SetScript("main.asm",
                   Game(Lines({"new timer, t", "push 2", "call t, setcycle", "push 3",
                               "call t, settick", "push \"onstart\"", "push \"started\"",
                               "call t, addmethod", "push \"ontick\"", "push \"ticked\"",
                               "call t, addmethod", "push \"onfinish\"", "push \"finished\"",
                               "call t, addmethod", "call t, play"}),
                        "method started\n" + Log("start") + "method ticked\n" +
                            Lines({"call t, gettick", "pop n", "call n, print"}) +
                            "method finished\n" + Log("finish") +
                            Lines({"call t, isplaying", "pop n", "call n, print",
                                   "call gameapi, exit"})));
  ruvtest::RunResult r = folder.Run();
  EXPECT_EQ(r.out, Logged("start") + LoggedInt(1) + LoggedInt(2) + Logged("finish") + LoggedInt(0));
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST(ScriptObjects, TimerStopRaisesFinishOnlyWithANonzeroFlag) {
  ruvtest::GameFolder folder;
  // A long timer is stopped with 0 (no event), played again and stopped with 1 (the event).
  folder.SetScript("main.asm",
                   Game(Lines({"new timer, t", "push 100000", "call t, setdelay",
                               "push \"onfinish\"", "push \"finished\"", "call t, addmethod",
                               "call t, play", "push 0", "call t, stop"}) +
                            Log("after stop 0") +
                            Lines({"call t, play", "push 1", "call t, stop", "call gameapi, exit"}),
                        "method finished\n" + Log("finish")));
  ruvtest::RunResult r = folder.Run();
  EXPECT_EQ(r.out, Logged("after stop 0") + Logged("finish"));
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST(ScriptObjects, MillisecondTimerTicksAfterEachPeriodAndFinishesAfterTheLast) {
  ruvtest::GameFolder folder;
  // Delay 100 ms, three cycles: "ontick" with gettick 1 and 2, then "onfinish", each no
  // earlier than its number of periods after "play" (engine "getticks").
  std::string inTime = Lines({"call engine, getticks", "pop el", "sub el, start", "pop el",
                              "mul n, 100", "pop m", "cmp el, m", "jl early"}) +
                       Log("in time") + "ret\nearly:\n" + Log("early");
  folder.SetScript(
      "main.asm",
      "new int, start\nnew int, el\nnew int, m\n" +
          Game(Lines({"new timer, t", "push 100", "call t, setdelay", "push 3", "call t, settick",
                      "push \"ontick\"", "push \"ticked\"", "call t, addmethod",
                      "push \"onfinish\"", "push \"finished\"", "call t, addmethod",
                      "call engine, getticks", "pop start", "call t, play"}),
               "method ticked\n" + Lines({"call t, gettick", "pop n", "call n, print"}) + inTime +
                   "method finished\n" + Log("finish") +
                   Lines({"call gameapi, exit", "call t, gettick", "pop n", "call n, print"}) +
                   inTime));
  ruvtest::RunResult r = folder.Run();
  EXPECT_EQ(r.out, LoggedInt(1) + Logged("in time") + LoggedInt(2) + Logged("in time") +
                       Logged("finish") + LoggedInt(3) + Logged("in time"));
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST(ScriptObjects, SaveWritesTheBanksByteForByteAndOnlyTheKnownEndings) {
  ruvtest::GameFolder folder;
  // A 2 x 1 picture at (5, 6) with the hot-spot offset (1, 2): an opaque pixel (10, 20, 30)
  // and a transparent one. ".ruv" stores the drawn position (6, 8), ".w16" the position.
  std::string save;
  for (const char* name : {"o.ruv", "o.w16", "o.bmp", "o.png", "o.BMP", "none/o.bmp"})
    save += "push \"" + std::string(name) + "\"\ncall a, save\n";
  folder.SetScript(
      "main.asm",
      Game(Lines({"new img, a", "push 2", "push 1", "push 10", "push 20", "push 30", "push 255",
                  "call a, create", "push 5", "push 6", "call a, setpos", "push 6", "push 6",
                  "push 200", "push 100", "push 50", "push 0", "call a, putrgba", "push 1",
                  "push 2", "call a, setlodxy", "push 0", "push 0", "call a, move"}) +
               save + "call gameapi, exit\n",
           ""));
  ruvtest::RunResult r = folder.Run();
  EXPECT_EQ(r.out, "\nnone/o.bmp not saved: no such folder\n");  // the script goes on
  EXPECT_EQ(r.exitCode, 0) << r.err;

  auto le32 = [](std::initializer_list<unsigned> values) {
    std::string bytes;
    for (unsigned v : values)
      for (int i = 0; i < 4; i++) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    return bytes;
  };
  std::string header = le32({1, 0});  // one image; reserved
  std::string rect = le32({2, 1, 0, 0, 2, 1, 0}) + std::string(1, '\1');  // w h src; reserved; alpha
  std::string ruv = header + le32({6, 8}) + rect + std::string("\1\0", 2) + le32({0xFF0A141Eu}) +
                    std::string("\1\0", 2) + le32({0});
  std::string w16 = header + le32({5, 6}) + rect + le32({10}) + std::string("\1\xA3\x08\1\0\0", 6) +
                    std::string("\1\xFF\1\0", 4);
  EXPECT_EQ(folder.ReadFile("o.ruv"), ruv);
  EXPECT_EQ(folder.ReadFile("o.w16"), w16);
  EXPECT_EQ(folder.ReadFile("o.bmp").substr(0, 2), "BM");
  EXPECT_FALSE(folder.HasFile("o.png"));
  EXPECT_FALSE(folder.HasFile("o.BMP"));
}

// Lines that pop `count` ints and print each (the last pushed first).
std::string PopAndPrint(int count) {
  std::string text;
  for (int i = 0; i < count; i++) text += "pop n\ncall n, print\n";
  return text;
}

TEST(ScriptObjects, ImageSavedAsBmpReadsBackWithItsPixelsAndPosition) {
  ruvtest::GameFolder folder;
  // A 4 x 3 picture of one colour with one other pixel at (1, 2), saved as BMP, loaded into
  // another image placed at (7, 9) and read back through the screen points.
  folder.SetScript(
      "main.asm",
      Game(Lines({"new img, a", "push 4", "push 3", "push 10", "push 20", "push 30", "push 255",
                  "call a, create", "push 1", "push 2", "push 200", "push 100", "push 50",
                  "push 255", "call a, putrgba", "push \"saved.bmp\"", "call a, save",
                  "new img, b", "push \"saved.bmp\"", "call b, load", "push 7", "push 9",
                  "call b, setpos", "call b, getw", "call b, geth", "call b, getpos"}) +
               PopAndPrint(4) +
               Lines({"push 8", "push 11", "call b, getrgb"}) + PopAndPrint(3) +
               Lines({"push 7", "push 9", "call b, getrgb"}) + PopAndPrint(3) +
               Lines({"push 11", "push 9", "call b, getrgba"}) + PopAndPrint(4) +
               "call gameapi, exit\n",
           ""));
  ruvtest::RunResult r = folder.Run();
  EXPECT_EQ(r.exitCode, 0) << r.err;
  ASSERT_TRUE(folder.HasFile("saved.bmp"));
  EXPECT_EQ(folder.ReadFile("saved.bmp").substr(0, 2), "BM");
  // getw, geth, then getpos (x pushed first): popped as y, x, h, w.
  std::string expected = LoggedInt(9) + LoggedInt(7) + LoggedInt(3) + LoggedInt(4);
  expected += LoggedInt(50) + LoggedInt(100) + LoggedInt(200);  // the put pixel, b g r
  expected += LoggedInt(30) + LoggedInt(20) + LoggedInt(10);    // the fill colour
  expected += LoggedInt(0) + LoggedInt(0) + LoggedInt(0) + LoggedInt(0);  // right of the picture
  EXPECT_EQ(r.out, expected);
}

TEST(ScriptObjects, BlitscreenDrawsTheSceneIntoAnImageThatSavesAsBmp) {
  ruvtest::GameFolder folder;
  // Red below (z 0), the blue target (z 1), green above (z 2): the target takes the scene
  // in drawing order but keeps its own pixels where nothing else lies; its BMP reads back.
  auto picture = [](const char* name, int w, int h, const char* rgb, int x, int y, int z) {
    return "new img, " + std::string(name) + "\npush " + std::to_string(w) + "\npush " +
           std::to_string(h) + "\n" + rgb + "push 255\ncall " + name + ", create\npush " +
           std::to_string(x) + "\npush " + std::to_string(y) + "\ncall " + name +
           ", setpos\npush " + std::to_string(z) + "\ncall " + name + ", setz\n";
  };
  std::string body = picture("below", 4, 4, "push 255\npush 0\npush 0\n", 0, 0, 0) +
                     picture("target", 6, 6, "push 0\npush 0\npush 255\n", 0, 0, 1) +
                     picture("above", 2, 2, "push 0\npush 255\npush 0\n", 2, 2, 2) +
                     Lines({"call target, blitscreen", "push \"scene.bmp\"", "call target, save",
                            "new img, c", "push \"scene.bmp\"", "call c, loadnoscale", "push 100",
                            "push 100", "call c, setpos"});
  for (const char* point : {"push 100\npush 100\n", "push 103\npush 103\n", "push 105\npush 105\n"})
    body += std::string(point) + "call c, getrgb\n" + PopAndPrint(3);
  folder.SetScript("main.asm", Game(body + "call gameapi, exit\n", ""));
  ruvtest::RunResult r = folder.Run();
  EXPECT_EQ(r.out, LoggedInt(0) + LoggedInt(0) + LoggedInt(255) +   // red (popped b, g, r)
                       LoggedInt(0) + LoggedInt(255) + LoggedInt(0) +  // green
                       LoggedInt(255) + LoggedInt(0) + LoggedInt(0));  // blue: its own
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST(ScriptObjects, FilterZoomsAndComposesAnImageOverRealFramesAndLetsGoOfDeletedOnes) {
  ruvtest::GameFolder folder;
  // A red 40 x 20 image at (100, 50) zoomed twice about its centre (80 x 40 at (80, 40)), a
  // hidden blue 10 x 10 layer at (100, 50) cutting a hole into it ("umask"). After two drawn
  // frames the scene is captured with "blitscreen": red in the zoomed area, the capture's own
  // black in the hole and beside it. A second filter whose image is deleted answers width 0.
  auto create = [](const char* name, int w, int h, const char* rgba, int x, int y) {
    return "new img, " + std::string(name) + "\npush " + std::to_string(w) + "\npush " + std::to_string(h) +
           "\n" + rgba + "call " + name + ", create\npush " + std::to_string(x) + "\npush " +
           std::to_string(y) + "\ncall " + name + ", setpos\n";
  };
  std::string init =
      create("a", 40, 20, "push 255\npush 0\npush 0\npush 255\n", 100, 50) +
      create("b", 10, 10, "push 0\npush 0\npush 255\npush 255\n", 100, 50) +
      create("tmp", 4, 4, "push 0\npush 0\npush 255\npush 255\n", 0, 0) +
      Lines({"call b, hide", "new filter, f", "push \"a\"", "call f, link", "push 2.0", "call f, setzoom",
             "call f, getpx", "call f, getpy", "call f, getw", "call f, geth"}) +
      PopAndPrint(4) +
      Lines({"push \"b\"", "call f, umask", "new filter, f2", "push \"tmp\"", "call f2, link", "push 3.0",
             "call f2, setzoom", "delete tmp", "call f2, getw", "pop n", "call n, print", "new timer, t",
             "push 2", "call t, setcycle", "push 1", "call t, settick", "push \"onfinish\"",
             "push \"finished\"", "call t, addmethod", "call t, play"});
  std::string finished = create("shot", 200, 100, "push 0\npush 0\npush 0\npush 255\n", 0, 0) +
                         "push -1\ncall shot, setz\ncall shot, blitscreen\n";
  for (const char* point : {"push 81\npush 41\n", "push 105\npush 55\n", "push 161\npush 41\n"})
    finished += std::string(point) + "call shot, getrgb\n" + PopAndPrint(3);
  folder.SetScript("main.asm", Game(init, "method finished\n" + finished + "call gameapi, exit\n"));
  ruvtest::RunResult r = folder.Run();
  EXPECT_EQ(r.out, LoggedInt(40) + LoggedInt(80) + LoggedInt(40) + LoggedInt(80) +  // geth first
                       LoggedInt(0) +                                              // f2 getw
                       LoggedInt(0) + LoggedInt(0) + LoggedInt(255) +              // red (b, g, r)
                       LoggedInt(0) + LoggedInt(0) + LoggedInt(0) +                // the hole
                       LoggedInt(0) + LoggedInt(0) + LoggedInt(0));                // beside it
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST(ScriptObjects, SoundReportsStartAndEndOfAPlayAndOfAStopWithOne) {
  ruvtest::GameFolder folder;
  ASSERT_TRUE(ruvtest::WriteWav(folder.Path() + "/beep.wav", 50));
  // The first play runs to its end; then a loop for ever is stopped with 1, which reports
  // its end too; the second end ends the game.
  folder.SetScript(
      "main.asm",
      Game(Lines({"new snd, s", "push \"beep.wav\"", "call s, load", "call s, loaded", "pop n",
                  "call n, print", "push \"onstart\"", "push \"started\"", "call s, addmethod",
                  "push \"onfinish\"", "push \"finished\"", "call s, addmethod",
                  "call s, play"}),
           "method started\n" + Log("start") + "method finished\n" +
               Lines({"add n, 1", "pop n", "cmp n, 3", "je done", "call s, playloop", "push 1",
                      "call s, stop", "ret", "done:"}) +
               Log("second end") + "call gameapi, exit\n"));
  ruvtest::RunResult r = folder.Run();
  EXPECT_EQ(r.out, LoggedInt(1) + Logged("start") + Logged("start") + Logged("second end"));
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST(ScriptObjects, PicturesOutliveTheImagesTheyCameFromAndButtonsForgetDeletedImages) {
  ruvtest::GameFolder folder;
  // b copies a's picture and the button uses a; a is deleted: b keeps the picture and the
  // button, moved and enabled again, touches nothing dead; the game then ends with the
  // button and b still alive.
  folder.SetScript(
      "main.asm",
      Game(Lines({"new img, a", "push 2", "push 2", "push 1", "push 2", "push 3", "push 255",
                  "call a, create", "new img, b", "push \"a\"", "call b, copy", "new button, k",
                  "push \"a\"", "push \"null\"", "push \"null\"", "call k, set", "delete a",
                  "push 5", "push 6", "call k, setpos", "call k, disable", "call k, enable",
                  "call k, getimg", "pop ev", "call ev, print", "push 1", "push 1",
                  "call b, getrgb"}) +
               PopAndPrint(3) + "call gameapi, exit\n",
           ""));
  ruvtest::RunResult r = folder.Run();
  EXPECT_EQ(r.out, Logged("null") + LoggedInt(3) + LoggedInt(2) + LoggedInt(1));
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST(ScriptObjects, ObjectNamesOfTheWrongKindOrMissingAreFatal) {
  struct Case {
    const char* what;
    std::string body;
    const char* method;
    std::string message;
  } cases[] = {
      {"copy of a timer", Lines({"new timer, t", "push \"t\"", "call a, copy"}), "copy",
       "not an image: t"},
      {"blit of an int", Lines({"push \"n\"", "call a, blit"}), "blit", "not an image: n"},
      {"blitmask with a missing mask", Lines({"push \"a\"", "push \"nomask\"", "call a, blitmask"}),
       "blitmask", "no such var: nomask"},
      {"button set with a sound", Lines({"new snd, s", "new button, k", "push \"a\"", "push \"s\"",
                                         "push \"null\"", "call k, set"}),
       "set", "not an image: s"},
      {"button hover cursor missing", Lines({"new button, k", "push \"nothing\"", "call k, setmouse"}),
       "setmouse", "no such var: nothing"},
  };
  for (const Case& c : cases) {
    ruvtest::RunResult r =
        ruvtest::RunGameScript(Game("new img, a\n" + c.body + "call gameapi, exit\n", ""));
    EXPECT_EQ(r.out, std::string("\ngame : g\nclass : g\nmethod: ") + c.method + " within init\n\n" +
                         c.message + "\n")
        << c.what;
    EXPECT_EQ(r.exitCode, 1) << c.what << "\n" << r.err;
  }
}

}  // namespace
