// Script animations end to end with the real executable: a game plays animations over real
// frames and prints the events they raise, in the order they come.
#include <gtest/gtest.h>

#include <string>

#include "support/GameFolder.h"
#include "support/ScriptRun.h"

namespace {

using ruvtest::Lines;

// A script with a class "stepper" whose "play" prints "step", and a game "g" that runs `body`
// as its "init" and has the extra methods `methods`.
std::string Game(const std::string& body, const std::string& methods) {
  return "new string, ev\nnew int, n\npush \"g\"\ncall gameapi, play\n"
         "class stepper\nmethod play\nmov ev, \"step\"\ncall ev, print\nend method\nend class\n"
         "game g\nmethod init\n" +
         body + methods + "end game\n";
}

std::string Log(const std::string& text) { return "mov ev, \"" + text + "\"\ncall ev, print\n"; }
std::string Logged(const std::string& text) { return "\nstring ev: " + text + "\n"; }

// Binds the four events of the animation a to the methods started, setframe, endframe, finished.
const std::string kBindAll = Lines({"push \"onstart\"", "push \"started\"", "call a, addmethod", "push \"onsetframe\"",
                                    "push \"setframe\"", "call a, addmethod", "push \"onendframe\"",
                                    "push \"endframe\"", "call a, addmethod", "push \"onfinish\"",
                                    "push \"finished\"", "call a, addmethod"});

// The handlers: the frame number on every frame setting, the end of the game at the finish.
const std::string kHandlers = "method started\n" + Log("start") + "method setframe\n" +
                              Lines({"call a, framenr", "pop n", "call n, print"}) + "method endframe\n" +
                              Log("end") + "method finished\n" + Log("finish") + "call gameapi, exit\n";

std::string FrameLine(int n) { return "\nint n: " + std::to_string(n) + "\n"; }

TEST(Animations, EventsComeInOrderAndAFrameSoundPlaysTheObjectOfItsName) {
  ruvtest::GameFolder folder;
  // Three frames without pictures, delay 2, the sound "walker" on frame 1.
  folder.WriteFile("scripts/hero.zrv",
                   "<delay>\t2\n<files>\t0\n\t<< >>\tnone.ruv\n<snd>\twalk\t1\twalker\n<action>\twalk\n"
                   "\t<f>\t-1\tf0\t0\t0\n\t<f>\t-1\tf1\t0\t0\n\t<f>\t-1\tf2\t0\t0\n</action>\n");
  folder.SetScript("main.asm", Game(Lines({"new stepper, walker", "new anima, a", "push \"scripts/hero.zrv\"",
                                           "call a, load"}) +
                                        kBindAll + Lines({"push \"walk\"", "call a, play"}),
                                    kHandlers));
  ruvtest::RunResult r = folder.Run();
  EXPECT_EQ(r.out, FrameLine(0) + Logged("start") + Logged("end") + Logged("step") + FrameLine(1) + Logged("end") +
                       FrameLine(2) + Logged("end") + Logged("finish"));
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST(Animations, StopRaisesFinishOnlyWithANonzeroFlagAndALoopingActionGoesRound) {
  ruvtest::GameFolder folder;
  folder.WriteFile("scripts/loop.zrv",
                   "<delay> 1 <files> 0 x.ruv <loop> spin <action> spin <f> -1 a 0 0 <f> -1 b 0 0");
  // After four frame settings the looping action is stopped: first with 0, then with 1.
  folder.SetScript("main.asm",
                   Game(Lines({"new int, count", "new anima, a", "push \"scripts/loop.zrv\"", "call a, load"}) +
                            kBindAll + Lines({"push 0", "call a, play"}),
                        "method started\nret\nmethod endframe\nret\nmethod setframe\n" +
                            Lines({"call a, framenr", "pop n", "call n, print", "add count, 1", "pop count",
                                   "cmp count, 4", "jne setframe_done", "push 0", "call a, stop"}) +
                            Log("stopped") + Lines({"push 1", "call a, stop", "setframe_done:", "ret"}) +
                            "method finished\n" + Log("finish") + "call gameapi, exit\n"));
  ruvtest::RunResult r = folder.Run();
  EXPECT_EQ(r.out, FrameLine(0) + FrameLine(1) + FrameLine(0) + FrameLine(1) + Logged("stopped") + Logged("finish"));
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST(Animations, DamagedDescriptionsAndEmptyAnimationsRunWithoutACrash) {
  ruvtest::GameFolder folder;
  std::string damaged = "<delay> 0 <files> 99999999 <action> a <f> 7 x 1 1 <snd> a 5 z <action>";
  damaged += std::string("\0\xff<<", 4);
  folder.WriteFile("scripts/bad.zrv", damaged);
  folder.SetScript("main.asm",
                   Game(Lines({"new anima, a", "push \"scripts/bad.zrv\"", "call a, load", "push 0", "call a, play",
                               "new anima, e", "push 3", "call e, play", "push 1", "call e, setsmooth",
                               "call e, nofactions", "pop n", "call n, print", "call e, framename", "pop ev",
                               "call ev, print", "new timer, t", "push 5",
                               "call t, settick", "push \"onfinish\"", "push \"done\"", "call t, addmethod",
                               "call t, play"}),
                        "method done\n" + Log("done") + "call gameapi, exit\n"));
  ruvtest::RunResult r = folder.Run();
  EXPECT_EQ(r.out, FrameLine(0) + Logged("null") + Logged("done"));
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

}  // namespace
