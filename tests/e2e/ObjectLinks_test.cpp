// Every pointer one scene or script object keeps to another, with either side deleted first:
// directly, with the game that owns it (a game switch), or from an event handler while the
// engine is inside an operation of one of them. Each run is the real executable under the
// sanitizers: a link left to a freed object shows as a sanitizer report or a crash; the side
// that stays answers as an object without the other.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

#include "support/GameFolder.h"
#include "support/ScriptRun.h"
#include "support/WavFile.h"

namespace {

using ruvtest::Lines;

// A character of sixteen one-frame actions without pictures, delay 1: "go" and "stand" in the
// eight directions; each frame of "gorr" plays the sound named "walker".
std::string Character() {
  std::string text = "<delay> 1\n<files> 0 none.ruv\n<snd> gorr 0 walker\n";
  for (const char* base : {"go", "stand"})
    for (const char* direction : {"uu", "ru", "rr", "rd", "dd", "ld", "ll", "lu"})
      text += std::string("<action> ") + base + direction + "\n\t<f> -1 f 0 0\n";
  return text + "</action>\n";
}

// Two points 10 pixels apart: (100, 100) and (110, 100).
const char kFloor[] =
    "<>\n\t<graph> 2\n\t</graph>\n\t<vertex> \n\t\t<v> 0 100 100 0.000000 0\n\t\t</v>\n"
    "\t\t<v> 1 110 100 0.000000 0\n\t\t</v>\n\t</vertex>\n\t<edge> \n\t\t<e> 0 1\n\t\t</e>\n\t</edge>\n</>\n";

const char kMenu[] =
    "<m>\n\t<size> 100 40 </size>\n\t<menu> 10 10 bottom\n"
    "\t\t<start> Start right bottom\n\t\t</start>\n\t\t<quit> Quit right bottom\n\t\t</quit>\n"
    "\t</menu>\n</m>\n";

// Objects the cases make.
const char kHero[] =
    "new anima, hero\npush \"scripts/hero.zrv\"\ncall hero, load\npush 100\npush 100\ncall hero, setpos\n";
const char kPath[] =
    "new path, p\npush \"scripts/floor.ptf\"\npush 10\npush 10\npush 2.0\npush 0\ncall p, build\n";
const char kImageA[] =
    "new img, a\npush 20\npush 20\npush 10\npush 20\npush 30\npush 255\ncall a, create\n"
    "push 100\npush 50\ncall a, setpos\n";
const char kImageB[] =
    "new img, b\npush 20\npush 20\npush 40\npush 50\npush 60\npush 255\ncall b, create\n"
    "push 100\npush 50\ncall b, setpos\n";
const char kLayer[] =
    "new img, l\npush 10\npush 10\npush 200\npush 0\npush 0\npush 255\ncall l, create\n"
    "push 100\npush 50\ncall l, setpos\n";
const char kFilter[] = "new filter, f\n";
const char kFont[] = "new font, fnt\npush \"configs/fonts/normal.ttf\"\npush 14\ncall fnt, load\n";
const char kText[] = "new text, t\npush \"hello\"\ncall t, set\n";
const char kWhite[] = "push 255\npush 255\npush 255\n";
const char kButton[] = "new button, btn\n";
const char kSound[] = "new snd, walker\npush \"scripts/beep.wav\"\ncall walker, load\n";
const char kTimer[] = "new timer, tk\npush 1\ncall tk, setcycle\npush 2\ncall tk, settick\n";
const char kMenuObject[] = "new menu, m\npush \"scripts/menu.db\"\ncall m, load\npush -1\ncall m, show\n";

// Queries of the side that stays.
const char kPathAlone[] =
    "push 110\npush 100\ncall p, goto\npop n\ncall n, print\n"
    "push 110\npush 100\ncall p, iswayto\npop n\ncall n, print\n"
    "push 110\npush 100\ncall p, length\npop n\ncall n, print\n"
    "call p, scalean\ncall p, stand\npush \"rr\"\ncall p, turn\n"
    "call p, linkfilter\ncall p, iswalking\npop n\ncall n, print\n";
const char kPathAloneOut[] = "\nint n: -1\n\nint n: 0\n\nint n: -1\n\nint n: 0\n";
// "standrr" is action 10: playing it, the animation answers 11.
const char kHeroAlone[] =
    "push \"standrr\"\ncall hero, play\npush -1\ncall hero, isplaying\npop n\ncall n, print\n"
    "call hero, getposy\npop n\ncall n, print\n";
const char kHeroAloneOut[] = "\nint n: 11\n\nint n: 100\n";
const char kImageAlone[] = "call a, getw\npop n\ncall n, print\ncall a, getpx\npop n\ncall n, print\n";
const char kImageAloneOut[] = "\nint n: 20\n\nint n: 100\n";

struct Link {
  const char* name;
  std::string survivor;  // makes the side that stays ("" when none stays)
  const char* victim;    // makes the side that is deleted, named victimName
  const char* victimName;
  std::string link;      // links them, once both exist
  std::string use;       // uses the side that stays, once the other is gone
  const char* used;      // what `use` prints
  const char* handlerOf; // the object whose event handler deletes the victim
  const char* event;     // that event
  const char* trigger;   // makes that event come in a later frame
};

const Link kLinks[] = {
    // A path and the character it moves (linked, not walking), with its zoom filter.
    {"PathLosesItsCharacter", kPath, kHero, "hero", "push \"hero\"\ncall p, linkanima\ncall p, linkfilter\n",
     kPathAlone, kPathAloneOut, "hero", "onfinish", "push \"gorr\"\ncall hero, play\n"},
    {"CharacterLosesItsPath", kHero, kPath, "p", "push \"hero\"\ncall p, linkanima\ncall p, linkfilter\n",
     kHeroAlone, kHeroAloneOut, "hero", "onfinish", "push \"gorr\"\ncall hero, play\n"},
    // A character walking along the path (the walk link both ways).
    {"PathLosesItsWalkerAtAPoint", kPath, kHero, "hero",
     "push \"hero\"\ncall p, linkanima\npush 110\npush 100\ncall p, goto\npop n\n", kPathAlone, kPathAloneOut, "p",
     "onvisit", ""},
    {"PathLosesItsWalkerOnArrival", kPath, kHero, "hero",
     "push \"hero\"\ncall p, linkanima\npush 110\npush 100\ncall p, goto\npop n\n", kPathAlone, kPathAloneOut, "p",
     "onfinish", ""},
    {"WalkerLosesItsPathInItsOwnHandler", kHero, kPath, "p",
     "push \"hero\"\ncall p, linkanima\npush 110\npush 100\ncall p, goto\npop n\n", kHeroAlone, kHeroAloneOut, "hero",
     "onendframe", ""},
    {"PathDeletedOnArrival", kHero, kPath, "p",
     "push \"hero\"\ncall p, linkanima\npush 110\npush 100\ncall p, goto\npop n\n", kHeroAlone, kHeroAloneOut, "p",
     "onfinish", ""},
    // An image filter, the drawable it changes and a layer composed over its result.
    {"FilterLosesItsTarget", kFilter, kHero, "hero", "push \"hero\"\ncall f, link\npush 0.5\ncall f, setzoom\n",
     "call f, getw\npop n\ncall n, print\ncall f, getzoomx\npop s\n", "\nint n: 0\n", "hero", "onfinish",
     "push \"gorr\"\ncall hero, play\n"},
    {"TargetLosesItsFilter", kHero, kFilter, "f", "push \"hero\"\ncall f, link\npush 0.5\ncall f, setzoom\n",
     kHeroAlone, kHeroAloneOut, "hero", "onfinish", "push \"gorr\"\ncall hero, play\n"},
    {"FilterLosesALayer", std::string(kImageA) + kFilter + "push \"a\"\ncall f, link\n", kLayer, "l",
     "push \"l\"\ncall f, blend\n", "call f, getw\npop n\ncall n, print\n", "\nint n: 20\n", "tk", "onfinish",
     "call tk, play\n"},
    {"LayerLosesItsFilter", kLayer, kFilter, "f",
     std::string(kImageA) + "push \"a\"\ncall f, link\npush \"l\"\ncall f, blend\n",
     "call l, getw\npop n\ncall n, print\n", "\nint n: 10\n", "tk", "onfinish", "call tk, play\n"},
    // A button and the pictures it shows (normal, over, the pointer over it). Its own events
    // need the mouse, which a headless run has not: asmClassButton's tests delete from them.
    {"ButtonLosesItsPicture", kButton, kImageA, "a",
     std::string(kImageB).append("push \"a\"\npush \"b\"\npush \"null\"\ncall btn, set\npush \"b\"\ncall btn, setmouse\n")
         ,
     "call btn, getimg\npop s\ncall s, print\npush 5\npush 5\ncall btn, setpos\ncall btn, hide\ncall btn, show\n",
     "\nstring s: null\n", "tk", "onfinish", "call tk, play\n"},
    {"ButtonLosesItsOverPicture", std::string(kImageA) + kButton, kImageB, "b",
     "push \"a\"\npush \"b\"\npush \"null\"\ncall btn, set\npush \"b\"\ncall btn, setmouse\n",
     "call btn, getimg\npop s\ncall s, print\npush 5\npush 5\ncall btn, setpos\n", "\nstring s: a\n", "tk",
     "onfinish", "call tk, play\n"},
    {"PictureLosesItsButton", kImageA, kButton, "btn",
     "push \"a\"\npush \"a\"\npush \"null\"\ncall btn, set\npush \"a\"\ncall btn, setmouse\n", kImageAlone,
     kImageAloneOut, "tk", "onfinish", "call tk, play\n"},
    // A text and its font.
    {"TextLosesItsFont", kText, kFont, "fnt",
     std::string("push \"fnt\"\ncall t, setfont\n") + kWhite + "call t, createtxt\n",
     std::string("push \"again\"\ncall t, set\n") + kWhite +
         "call t, createtxt\ncall t, getw\npop n\nmov s, \"drawn\"\ncmp n, 0\nja drawn\nmov s, \"empty\"\n"
         "drawn:\ncall s, print\n",
     "\nstring s: drawn\n", "tk", "onfinish", "call tk, play\n"},
    {"FontLosesItsText", kFont, kText, "t", std::string("push \"fnt\"\ncall t, setfont\n") + kWhite + "call t, createtxt\n",
     "call fnt, getsize\npop n\ncall n, print\n", "\nint n: 14\n", "tk", "onfinish", "call tk, play\n"},
    // A frame's sound cue and the sound object of its name.
    {"FrameSoundLosesItsSound", kHero, kSound, "walker", "", kHeroAlone, kHeroAloneOut, "hero", "onfinish",
     "push \"gorr\"\ncall hero, play\n"},
    {"SoundLosesTheAnimationThatPlaysIt", kSound, kHero, "hero", "",
     "call walker, loaded\npop n\ncall n, print\n", "\nint n: 1\n", "walker", "onstart",
     "push \"gorr\"\ncall hero, play\n"},
    // Objects deleted by their own event handler.
    // (Each plays from the start: deleted directly or by the switch, it dies while it plays.)
    {"TimerOnItsLastTick", "", kTimer, "tk", "call tk, play\n", "", "", "tk", "ontick", ""},
    {"SoundAtItsEnd", "", kSound, "walker", "call walker, play\n", "", "", "walker", "onfinish", ""},
    {"AnimationAtItsEnd", "", kHero, "hero", "push \"gorr\"\ncall hero, play\n", "", "", "hero", "onfinish", ""},
    // A menu and its items.
    {"MenuWithItsItems", "", kMenuObject, "m", "", "", "", "tk", "onfinish", "call tk, play\n"},
};

void PrintTo(const Link& c, std::ostream* os) { *os << c.name; }

enum Way { kDirect, kGameSwitch, kFromAHandler };

// The script of one case. The global clock (five frames) starts once the victim is gone; at
// its end the side that stays is used and the game ends. A game switch deletes the victim
// with the game that owns it, the side that stays being global.
std::string Script(const Link& c, Way way) {
  std::string s =
      "new int, n\nnew string, s\nnew int, killed\n"
      "new timer, clock\npush 1\ncall clock, setcycle\npush 5\ncall clock, settick\n"
      "push \"onfinish\"\npush \"done\"\ncall clock, addmethod\n"
      "method done\n" + c.use + "call gameapi, exit\nend method\n";
  if (way == kGameSwitch) s += c.survivor;
  s += "push \"g1\"\ncall gameapi, play\ngame g1\nmethod init\n";
  if (way != kGameSwitch) s += c.survivor;
  s += c.victim;
  // Helpers a link may need: a second timer, a target picture.
  if (c.survivor != kTimer && std::string(c.victim) != kTimer) s += kTimer;
  s += c.link;
  switch (way) {
    case kDirect:
      s += "call g1, kill\n";
      break;
    case kGameSwitch:
      s += "push \"g2\"\ncall gameapi, play\n";
      break;
    case kFromAHandler:
      s += "push \"" + std::string(c.event) + "\"\npush \"onevent\"\ncall " + c.handlerOf + ", addmethod\n" + c.trigger;
      break;
  }
  s += "end method\n"
       "method onevent\ncall g1, kill\nend method\n"
       "method kill\ncmp killed, 0\njne kill_done\nmov killed, 1\ndelete " + std::string(c.victimName) +
       "\ncall clock, play\nkill_done:\nend method\n"
       "end game\n"
       "game g2\nmethod init\ncall clock, play\nend method\nend game\n";
  return s;
}

class ObjectLinks : public ::testing::TestWithParam<std::tuple<Link, Way>> {};

TEST_P(ObjectLinks, TheSideThatStaysWorksWithoutTheOther) {
  const Link& c = std::get<0>(GetParam());
  const Way way = std::get<1>(GetParam());
  ruvtest::GameFolder folder;
  folder.SetConfig("<ruv_config>\n\t<windebug> 320 200 32 0 </windebug>\n</ruv_config>\n");
  folder.WriteFile("scripts/hero.zrv", Character());
  folder.WriteFile("scripts/floor.ptf", kFloor);
  folder.WriteFile("scripts/menu.db", kMenu);
  folder.WriteFile("scripts/beep.wav", ruvtest::MakeWav(5));
  const std::string script = Script(c, way);
  folder.SetScript("main.asm", script);
  const ruvtest::RunResult r = folder.Run(60);
  EXPECT_FALSE(r.timedOut) << script;
  EXPECT_EQ(r.signal, 0) << r.err;
  EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err;
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err << script;
  EXPECT_EQ(r.out, c.used) << script;
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Link, Way>>& info) {
  static const char* const kWays[] = {"Directly", "ByAGameSwitch", "FromAHandler"};
  return std::string(std::get<0>(info.param).name) + kWays[std::get<1>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryLink, ObjectLinks,
                         ::testing::Combine(::testing::ValuesIn(kLinks),
                                            ::testing::Values(kDirect, kGameSwitch, kFromAHandler)),
                         CaseName);

}  // namespace
