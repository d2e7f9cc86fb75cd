// Objects an event makes wait for the next frame: an event handler that deletes the object
// that raised it and makes it anew under the same name (a timer re-armed from its own
// "onfinish", a button made again under the pointer from its "onmoveon", a sound or an
// animation made again from its "onfinish") gives the new object its first tick or event in
// the next frame. Each game quits after five frames; were the new object ticked in the frame
// that made it, the first frame would never end. The real executable, under the sanitizers.
#include <gtest/gtest.h>

#include <string>

#include "support/GameFolder.h"
#include "support/ScriptRun.h"
#include "support/WavFile.h"

namespace {

using ruvtest::Lines;

// An animation of one frame without a picture, shown once for one frame of the game.
const char kBlink[] = "<delay> 1\n<files> 0 none.ruv\n<action> once\n\t<f> -1 f 0 0\n</action>\n";

// A game whose timer "frames", made first, prints "frame" and the frame's number in every
// frame and quits in the fifth; the case's object `x` is made by "make" (from "init" and from
// "remake"), and its handler "again" prints `what` and calls "remake", which deletes `x` and
// makes it anew.
std::string Game(const char* make, const char* initRest, const char* eachFrame)
{
  return Lines({"push \"g\"", "call gameapi, play", "game g", "method init", "new int, n",
                "new string, what", "new timer, frames", "push 1", "call frames, setcycle",
                "push 100", "call frames, settick", "push \"ontick\"", "push \"frame\"",
                "call frames, addmethod", "call frames, play", "call g, make"}) +
         initRest +
         Lines({"ret", "end method", "method frame", "add n, 1", "pop n", "mov what, \"frame \"",
                "add what, n", "pop what", "call what, print"}) +
         eachFrame +
         Lines({"cmp n, 5", "jne frame_on", "call gameapi, exit", "frame_on:", "ret", "end method",
                "method again", "mov what, \"again\"", "call what, print", "call g, remake", "ret",
                "end method", "method remake", "delete x", "call g, make", "ret", "end method",
                "method make"}) +
         make + Lines({"ret", "end method", "end game"});
}

// The game's output: "frame 1" to "frame 5", with "again" once in each frame, before or after
// the frame's line (none after the last when what comes after the timers is not done in the
// frame the game quits in).
std::string Frames(bool againFirst, bool againLast = true)
{
  std::string out;
  for (int frame = 1; frame <= 5; frame++) {
    const std::string line = "\nstring what: frame " + std::to_string(frame) + "\n";
    if (againFirst)
      out += "\nstring what: again\n" + line;
    else
      out += line + (frame < 5 || againLast ? "\nstring what: again\n" : "");
  }
  return out;
}

TEST(FrameWalks, AnObjectMadeAgainByItsOwnEventTakesItsFirstEventInTheNextFrame)
{
  // Setting the pointer off the window: the system keeps it on the window's edge, so the next
  // frame finds it moved there, and the buttons are offered the pointer.
  const char* offWindow = "push -1\npush -1\ncall mouse, setpos\n";
  struct Case {
    const char* name;
    const char* make;
    const char* initRest;
    const char* eachFrame;
    std::string out;
  } const cases[] = {
      {"a timer re-armed from its onfinish",
       "new timer, x\npush 1\ncall x, setcycle\npush \"onfinish\"\npush \"again\"\ncall x, addmethod\ncall x, play\n",
       "", "", Frames(false)},
      {"a timer re-armed from its ontick",
       "new timer, x\npush 1\ncall x, setcycle\npush 3\ncall x, settick\npush \"ontick\"\npush \"again\"\n"
       "call x, addmethod\ncall x, play\n",
       "", "", Frames(false)},
      // The hover pass comes before the timers in a frame.
      {"a button made again under the pointer from its onmoveon",
       "new button, x\npush 0\npush 0\npush 800\npush 600\ncall x, setrect\npush \"onmoveon\"\n"
       "push \"again\"\ncall x, addmethod\n",
       offWindow, offWindow, Frames(true)},
      // Stopped with 1, a sound reports its end at the next delivery of the frame.
      {"a sound made again from its onfinish",
       "new snd, x\npush \"scripts/beep.wav\"\ncall x, load\npush \"onfinish\"\npush \"again\"\n"
       "call x, addmethod\ncall x, play\npush 1\ncall x, stop\n",
       "", "", Frames(false)},
      // Animations are ticked by the redraw, after the timers; a game that quits is not
      // redrawn.
      {"an animation made again from its onfinish",
       "new anima, x\npush \"scripts/blink.zrv\"\ncall x, load\npush \"onfinish\"\npush \"again\"\n"
       "call x, addmethod\npush \"once\"\ncall x, play\n",
       "", "", Frames(false, false)},
  };
  for (const Case& c : cases) {
    ruvtest::GameFolder folder;
    folder.WriteFile("scripts/beep.wav", ruvtest::MakeWav(50));
    folder.WriteFile("scripts/blink.zrv", kBlink);
    const std::string script = Game(c.make, c.initRest, c.eachFrame);
    folder.SetScript("main.asm", script);
    const ruvtest::RunResult r = folder.Run(60);
    if (r.timedOut) {
      ADD_FAILURE() << c.name << ": the game never ended; it began with\n" << r.out.substr(0, 400);
      continue;
    }
    EXPECT_EQ(r.signal, 0) << c.name << r.err;
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << c.name << r.err;
    EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << c.name << r.err;
    EXPECT_EQ(r.exitCode, 0) << c.name << r.err;
    EXPECT_EQ(r.out, c.out) << c.name << "\n" << script;
  }
}

}  // namespace
