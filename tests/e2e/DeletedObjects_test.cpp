// Objects a script deletes while the engine is in the middle of an operation that raised an
// event: every event the engine raises headless, crossed with every object of one scene in
// which all of them are linked (a character walking along its path with a frame sound and a
// zoom filter, a filter layer, a button with its pictures, a menu, a timer), each deleted from
// the handler, from a method the handler calls, deleted and made again under its name, and
// deleted just before a game switch. Then linked objects deleted together: pairs and triples
// (a character and its path, a filter with its target and layers, a button and its pictures,
// a picture and its copies, a text and its font, ...) in every state the engine can hold them
// in, deleted in both orders, in one handler and across frames. Then what a deleted object
// may no longer do, and owners of very long chains of objects. Each run is the real
// executable under the sanitizers: a freed object touched shows as a report or a crash.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "support/GameFolder.h"
#include "support/WavFile.h"

namespace {

// A character of sixteen one-frame actions without pictures, delay 1: "go" and "stand" in the
// eight directions; the frame of every "go" action plays the sound named "walker".
std::string Character() {
  const char* const directions[] = {"uu", "ru", "rr", "rd", "dd", "ld", "ll", "lu"};
  std::string text = "<delay> 1\n<files> 0 none.ruv\n";
  for (const char* direction : directions) text += std::string("<snd> go") + direction + " 0 walker\n";
  for (const char* base : {"go", "stand"})
    for (const char* direction : directions) text += std::string("<action> ") + base + direction + "\n\t<f> -1 f 0 0\n";
  return text + "</action>\n";
}

// An L of three points: (100, 100), (140, 100), (140, 140); a walk to the last turns at the
// middle one.
const char kFloor[] =
    "<>\n\t<graph> 3\n\t</graph>\n\t<vertex> \n\t\t<v> 0 100 100 0.000000 0\n\t\t</v>\n"
    "\t\t<v> 1 140 100 0.000000 0\n\t\t</v>\n\t\t<v> 2 140 140 0.000000 0\n\t\t</v>\n\t</vertex>\n"
    "\t<edge> \n\t\t<e> 0 1\n\t\t</e>\n\t\t<e> 1 2\n\t\t</e>\n\t</edge>\n</>\n";

const char kMenu[] =
    "<m>\n\t<size> 100 40 </size>\n\t<menu> 10 10 bottom\n"
    "\t\t<start> Start right bottom\n\t\t</start>\n\t\t<quit> Quit right bottom\n\t\t</quit>\n"
    "\t</menu>\n</m>\n";

// The objects of the scene, each made by a script that can make it again under its name.
struct SceneObject {
  const char* name;
  const char* type;  // what "gettype" answers
  const char* make;
};

const SceneObject kObjects[] = {
    {"hero", "anima",
     "new anima, hero\npush \"scripts/hero.zrv\"\ncall hero, load\npush 100\npush 100\ncall hero, setpos\n"},
    {"p", "path", "new path, p\npush \"scripts/floor.ptf\"\npush 10\npush 10\npush 2.0\npush 0\ncall p, build\n"},
    {"walker", "snd", "new snd, walker\npush \"scripts/beep.wav\"\ncall walker, load\n"},
    {"f", "filter", "new filter, f\n"},
    {"a", "img",
     "new img, a\npush 20\npush 20\npush 10\npush 20\npush 30\npush 255\ncall a, create\n"
     "push 100\npush 50\ncall a, setpos\n"},
    {"b", "img",
     "new img, b\npush 20\npush 20\npush 40\npush 50\npush 60\npush 255\ncall b, create\n"
     "push 100\npush 50\ncall b, setpos\n"},
    {"btn", "button", "new button, btn\n"},
    {"m", "menu", "new menu, m\npush \"scripts/menu.db\"\ncall m, load\npush -1\ncall m, show\n"},
    {"tk", "timer", "new timer, tk\npush 1\ncall tk, setcycle\npush 2\ncall tk, settick\n"},
};

// Links every object of the scene to the others: the path moves the character, the filter
// zooms it and lays picture a over it, the button shows a and b.
const char kLinks[] =
    "push \"hero\"\ncall p, linkanima\npush \"hero\"\ncall f, link\npush 0.5\ncall f, setzoom\n"
    "push \"a\"\ncall f, blend\n"
    "push \"a\"\npush \"b\"\npush \"null\"\ncall btn, set\npush \"b\"\ncall btn, setmouse\n";

const char kWalk[] = "push 140\npush 140\ncall p, goto\npop n\n";
const char kPlay[] = "push \"gorr\"\ncall hero, play\n";
const char kTurn[] = "push \"ll\"\ncall p, turn\n";
const char kTimer[] = "call tk, play\n";
// The handler deletes only while the path turns the character at the middle point.
const char kAtTheTurn[] = "call hero, actionname\npop s\ncmp s, \"gord\"\njne skip\n";

// An event the engine raises, and what makes it come.
struct Event {
  const char* name;
  const char* raiser;
  const char* event;
  const char* trigger;    // run at the end of the game's "init"
  const char* condition;  // run first in the handler: jumps to skip when it is not the moment
};

const Event kEvents[] = {
    {"CharacterStarts", "hero", "onstart", kPlay, ""},
    {"CharacterSetsAFrame", "hero", "onsetframe", kPlay, ""},
    {"CharacterEndsAFrame", "hero", "onendframe", kPlay, ""},
    {"CharacterFinishes", "hero", "onfinish", kPlay, ""},
    {"CharacterStartsATurnAtAPoint", "hero", "onstart", kWalk, kAtTheTurn},
    {"CharacterSetsAFrameTurningAtAPoint", "hero", "onsetframe", kWalk, kAtTheTurn},
    {"CharacterStartsTurnedByItsPath", "hero", "onstart", kTurn, ""},
    {"FrameSoundStartsInATurn", "walker", "onstart", kTurn, ""},
    {"FrameSoundStarts", "walker", "onstart", kPlay, ""},
    {"FrameSoundFinishes", "walker", "onfinish", kPlay, ""},
    {"PathVisitsAPoint", "p", "onvisit", kWalk, ""},
    {"PathArrives", "p", "onfinish", kWalk, ""},
    {"TimerStarts", "tk", "onstart", kTimer, ""},
    {"TimerTicks", "tk", "ontick", kTimer, ""},
    {"TimerFinishes", "tk", "onfinish", kTimer, ""},
};

void PrintTo(const Event& e, std::ostream* os) { *os << e.name; }

enum Way { kFromTheHandler, kFromAMethodItCalls, kMadeAgain, kBeforeAGameSwitch };

// One game per object of the scene, run one after the other: each makes the scene, binds the
// event and makes it come; the handler deletes the game's object once and prints its name
// (and, made again, the new object's type). A global clock then starts the next game; before
// a game switch the deletion starts it at once. The last game ends the program.
std::string Script(const Event& e, Way way) {
  std::string s =
      "push 0\ncall engine, setloopdelay\nnew int, n\nnew string, s\nnew int, killed\nnew string, following\n"
      "new timer, clock\npush 1\ncall clock, setcycle\npush 8\ncall clock, settick\n"
      "push \"onfinish\"\npush \"next\"\ncall clock, addmethod\n"
      "method next\npush following\ncall gameapi, play\nend method\n"
      "push \"c0\"\ncall gameapi, play\n";
  const size_t count = sizeof kObjects / sizeof kObjects[0];
  for (size_t i = 0; i < count; i++) {
    const SceneObject& victim = kObjects[i];
    const std::string game = "c" + std::to_string(i);
    const std::string following = i + 1 == count ? "exit" : "c" + std::to_string(i + 1);
    s += "game " + game + "\nmethod init\nmov killed, 0\nmov following, \"" + following + "\"\n";
    for (const SceneObject& object : kObjects) s += object.make;
    s += kLinks;
    s += "push \"" + std::string(e.event) + "\"\npush \"onevent\"\ncall " + e.raiser + ", addmethod\n" + e.trigger;
    s += "end method\n";
    s += "method onevent\ncmp killed, 0\njne skip\n" + std::string(e.condition) + "call " + game +
         (way == kFromAMethodItCalls ? ", relay\n" : ", kill\n") + "skip:\nend method\n";
    s += "method relay\ncall " + game + ", kill\nend method\n";
    s += "method kill\nmov killed, 1\ndelete " + std::string(victim.name) + "\nmov s, \"" + victim.name +
         "\"\ncall s, print\n";
    if (way == kMadeAgain) s += std::string(victim.make) + "call " + victim.name + ", gettype\npop s\ncall s, print\n";
    s += way == kBeforeAGameSwitch ? "push following\ncall gameapi, play\n" : "call clock, play\n";
    s += "end method\nend game\n";
  }
  return s;
}

std::string Expected(Way way) {
  std::string out;
  for (const SceneObject& object : kObjects) {
    out += std::string("\nstring s: ") + object.name + "\n";
    if (way == kMadeAgain) out += std::string("\nstring s: ") + object.type + "\n";
  }
  return out;
}

void WriteScene(ruvtest::GameFolder& folder) {
  folder.SetConfig("<ruv_config>\n\t<windebug> 320 200 32 0 </windebug>\n</ruv_config>\n");
  folder.WriteFile("scripts/hero.zrv", Character());
  folder.WriteFile("scripts/floor.ptf", kFloor);
  folder.WriteFile("scripts/menu.db", kMenu);
  folder.WriteFile("scripts/beep.wav", ruvtest::MakeWav(5));
}

void ExpectCleanRun(const ruvtest::RunResult& r, const std::string& expected, const std::string& script) {
  EXPECT_FALSE(r.timedOut) << script;
  EXPECT_EQ(r.signal, 0) << r.err;
  EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err;
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out, expected) << script;
}

class DeletedInAnEvent : public ::testing::TestWithParam<std::tuple<Event, Way>> {};

TEST_P(DeletedInAnEvent, NothingTouchesTheDeletedObject) {
  const Event& e = std::get<0>(GetParam());
  const Way way = std::get<1>(GetParam());
  ruvtest::GameFolder folder;
  WriteScene(folder);
  const std::string script = Script(e, way);
  folder.SetScript("main.asm", script);
  ExpectCleanRun(folder.Run(240), Expected(way), script);
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Event, Way>>& info) {
  static const char* const kWays[] = {"FromTheHandler", "FromAMethodItCalls", "MadeAgain", "BeforeAGameSwitch"};
  return std::string(std::get<0>(info.param).name) + kWays[std::get<1>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryEventEveryObject, DeletedInAnEvent,
                         ::testing::Combine(::testing::ValuesIn(kEvents),
                                            ::testing::Values(kFromTheHandler, kFromAMethodItCalls, kMadeAgain,
                                                              kBeforeAGameSwitch)),
                         CaseName);

// ---- linked objects deleted together ----

// A character of sixteen looping actions ("go" and "stand" in the eight directions), each of
// two frames showing the picture scripts/p.bmp four pixels apart, delay 1: while it plays,
// every frame shows the picture elsewhere (a smooth play cross-fades).
std::string LoopingCharacter() {
  const char* const directions[] = {"uu", "ru", "rr", "rd", "dd", "ld", "ll", "lu"};
  std::string text = "<delay> 1\n<files> 1 scripts/p.bmp\n";
  std::string actions;
  for (const char* base : {"go", "stand"})
    for (const char* direction : directions) {
      const std::string name = std::string(base) + direction;
      text += "<loop> " + name + "\n";
      actions += "<action> " + name + "\n\t<f> 0 f 0 0\n\t<f> 0 g 4 0\n";
    }
  return text + actions + "</action>\n";
}

// The objects linked groups are made of, each under its own name.
struct Part {
  const char* name;
  const char* make;
  bool drawable;  // may be a filter's layer
};

const Part kParts[] = {
    {"hero", "new anima, hero\npush \"scripts/looper.zrv\"\ncall hero, load\npush 100\npush 100\ncall hero, setpos\n",
     true},
    {"h2", "new anima, h2\npush \"hero\"\ncall h2, copy\n", true},
    {"p", "new path, p\npush \"scripts/floor.ptf\"\npush 10\npush 10\npush 2.0\npush 0\ncall p, build\n", false},
    {"f", "new filter, f\n", false},
    {"a", "new img, a\npush 20\npush 20\npush 10\npush 20\npush 30\npush 255\ncall a, create\npush 100\npush 50\n"
          "call a, setpos\n", true},
    {"b", "new img, b\npush 20\npush 20\npush 40\npush 50\npush 60\npush 255\ncall b, create\npush 100\npush 50\n"
          "call b, setpos\n", true},
    {"e", "new img, e\npush 20\npush 20\npush 70\npush 80\npush 90\npush 255\ncall e, create\npush 100\npush 50\n"
          "call e, setpos\n", true},
    {"k", "new img, k\npush 8\npush 8\npush 250\npush 250\npush 250\npush 255\ncall k, create\n", true},
    {"c", "new img, c\npush \"a\"\ncall c, copy\n", true},
    {"d", "new img, d\npush \"a\"\ncall d, clone\n", true},
    {"btn", "new button, btn\n", false},
    {"fnt", "new font, fnt\npush \"configs/fonts/normal.ttf\"\npush 14\ncall fnt, load\n", false},
    {"t", "new text, t\npush \"hello\"\ncall t, set\n", true},
};

const Part& PartNamed(const std::string& name) {
  for (const Part& part : kParts)
    if (name == part.name) return part;
  ADD_FAILURE() << "no part " << name;
  return kParts[0];
}

// What the group is doing when its members are deleted, and the event that comes while it
// does it (raised by an engine operation under way), if any.
struct State {
  const char* name;
  const char* script;  // after the links
  const char* raiser;  // null: no event of its own
  const char* event;
};

const State kStates[] = {
    {"Idle", "", nullptr, nullptr},
    {"Walking", "push 140\npush 140\ncall p, goto\npop n\n", "p", "onvisit"},
    {"Turning", "push \"dd\"\ncall p, turn\n", "hero", "onsetframe"},
    {"Playing", "push \"gorr\"\ncall hero, play\n", "hero", "onendframe"},
    {"Fading", "push \"gorr\"\ncall hero, playsmooth\n", "hero", "onsetframe"},
    {"FilterFading", "push 128\ncall f, setopacity\n", nullptr, nullptr},
    // Every drawable of the group is a layer of another filter (below).
    {"Layered", "", nullptr, nullptr},
    {"OnePicture", "push \"a\"\npush \"null\"\npush \"null\"\ncall btn, set\n", nullptr, nullptr},
};

const State& StateNamed(const std::string& name) {
  for (const State& state : kStates)
    if (name == state.name) return state;
  ADD_FAILURE() << "no state " << name;
  return kStates[0];
}

struct LinkedGroup {
  const char* name;
  std::vector<std::string> parts;  // made in this order
  const char* links;
  std::vector<std::string> states;
  std::vector<std::vector<std::string>> victims;  // sets deleted together, in one order
};

const char kHeroWalksOnP[] = "push \"hero\"\ncall p, linkanima\n";
const char kFilterZoomsHero[] = "push \"hero\"\ncall f, link\npush 0.5\ncall f, setzoom\n";

const LinkedGroup kGroups[] = {
    {"CharacterAndItsPath", {"hero", "p"}, "push \"hero\"\ncall p, linkanima\ncall p, linkfilter\n",
     {"Idle", "Walking", "Turning"}, {{"hero", "p"}}},
    {"CharacterAndItsFilter", {"hero", "f"}, kFilterZoomsHero, {"Idle", "Playing", "Fading", "Layered"},
     {{"hero", "f"}}},
    {"CharacterPathAndFilter", {"hero", "p", "f"}, "push \"hero\"\ncall p, linkanima\npush \"hero\"\ncall f, link\n"
     "push 0.5\ncall f, setzoom\n", {"Walking", "Turning", "Playing"}, {{"hero", "p", "f"}, {"p", "f"}}},
    // The filter takes the character from the path's own zoom filter.
    {"PathAndAFilterTakingItsCharacter", {"hero", "p", "f"},
     "push \"hero\"\ncall p, linkanima\ncall p, linkfilter\npush \"hero\"\ncall f, link\n", {"Walking", "Turning"},
     {{"p", "f"}, {"hero", "p", "f"}}},
    {"FilterTargetAndLayer", {"a", "b", "f"}, "push \"b\"\ncall f, link\npush \"a\"\ncall f, blend\npush 2.0\n"
     "call f, setzoom\n", {"Idle", "FilterFading", "Layered"}, {{"f", "a"}, {"f", "b"}, {"a", "b"}, {"f", "a", "b"}}},
    {"CharacterAsALayer", {"hero", "p", "f", "b"},
     "push \"b\"\ncall f, link\npush \"hero\"\ncall f, blend\npush \"hero\"\ncall p, linkanima\n", {"Walking", "Playing"},
     {{"hero", "f"}, {"hero", "p", "f"}}},
    {"ButtonAndItsPictures", {"btn", "a", "b", "e", "k"},
     "push \"a\"\npush \"b\"\npush \"e\"\ncall btn, set\npush \"k\"\ncall btn, setmouse\n",
     {"Idle", "OnePicture", "Layered"},
     {{"btn", "a"}, {"btn", "b"}, {"btn", "e"}, {"btn", "k"}, {"a", "b", "e"}, {"btn", "a", "k"}}},
    {"PictureAndItsCopies", {"a", "c", "d"}, "", {"Idle", "Layered"}, {{"a", "c"}, {"a", "d"}, {"c", "d"}, {"a", "c", "d"}}},
    {"AnimationAndItsCopy", {"hero", "h2"}, "push \"gorr\"\ncall h2, playsmooth\n", {"Playing", "Fading", "Layered"},
     {{"hero", "h2"}}},
    {"TextAndItsFont", {"fnt", "t"}, "push \"fnt\"\ncall t, setfont\npush 255\npush 255\npush 255\ncall t, createtxt\n",
     {"Idle", "Layered"}, {{"t", "fnt"}}},
};

void PrintTo(const LinkedGroup& g, std::ostream* os) { *os << g.name; }

enum Timing { kInOneHandler, kAcrossFrames, kJustBeforeAGameSwitch };

// One game of a group: the group in a state, its victims deleted in the given order and
// timing, from a timer's tick (every frame) or from the state's own event. Prints a label,
// then each victim's name as it is deleted.
struct LinkedCase {
  const State* state;
  bool byItsEvent;
  Timing timing;
  std::vector<std::string> victims;
};

std::string Label(const LinkedCase& c) {
  static const char* const kTimings[] = {"OneHandler", "AcrossFrames", "BeforeASwitch"};
  std::string label = std::string(c.state->name) + (c.byItsEvent ? "-ByItsEvent-" : "-ByATimer-") + kTimings[c.timing];
  for (const std::string& victim : c.victims) label += "-" + victim;
  return label;
}

std::vector<LinkedCase> CasesOf(const LinkedGroup& g) {
  std::vector<LinkedCase> cases;
  for (const std::string& stateName : g.states) {
    const State& state = StateNamed(stateName);
    for (bool byItsEvent : {false, true}) {
      if (byItsEvent && state.raiser == nullptr) continue;
      for (Timing timing : {kInOneHandler, kAcrossFrames, kJustBeforeAGameSwitch})
        for (const std::vector<std::string>& victims : g.victims)
          for (bool reversed : {false, true}) {
            LinkedCase c{&state, byItsEvent, timing, victims};
            if (reversed) c.victims.assign(victims.rbegin(), victims.rend());
            cases.push_back(c);
          }
    }
  }
  return cases;
}

std::string DeleteAndPrint(const std::string& victim) {
  return "delete " + victim + "\nmov s, \"" + victim + "\"\ncall s, print\n";
}

std::string LinkedScript(const LinkedGroup& g, const std::vector<LinkedCase>& cases) {
  std::string s =
      "push 0\ncall engine, setloopdelay\nnew int, n\nnew string, s\nnew int, frame\nnew int, step\n"
      "new string, following\n"
      "new img, pic\npush 20\npush 20\npush 255\npush 0\npush 0\npush 255\ncall pic, create\n"
      "push \"scripts/p.bmp\"\ncall pic, save\ncall pic, hide\n"
      "push \"c0\"\ncall gameapi, play\n";
  for (size_t i = 0; i < cases.size(); i++) {
    const LinkedCase& c = cases[i];
    const std::string game = "c" + std::to_string(i);
    const std::string following = i + 1 == cases.size() ? "exit" : "c" + std::to_string(i + 1);
    // Labels are one table for the whole source: each game has its own.
    const std::string skip = "skip" + game, going = "going" + game, later = "later" + game, done = "done" + game;
    s += "game " + game + "\nmethod init\nmov frame, 0\nmov step, 0\nmov following, \"" + following +
         "\"\nmov s, \"" + Label(c) + "\"\ncall s, print\n";
    for (const std::string& part : g.parts) s += PartNamed(part).make;
    s += g.links;
    s += c.state->script;
    if (std::string(c.state->name) == "Layered") {
      s += "new img, bg\npush 40\npush 40\npush 0\npush 0\npush 200\npush 255\ncall bg, create\n"
           "new filter, lf\npush \"bg\"\ncall lf, link\n";
      for (const std::string& part : g.parts)
        if (PartNamed(part).drawable) s += "push \"" + part + "\"\ncall lf, blend\n";
    }
    // A tick every frame ("setcycle": frames per tick), a thousand of them ("settick").
    s += "new timer, tk\npush 1\ncall tk, setcycle\npush 1000\ncall tk, settick\n"
         "push \"ontick\"\npush \"tick\"\ncall tk, addmethod\n";
    if (c.byItsEvent)
      s += "push \"" + std::string(c.state->event) + "\"\npush \"onevent\"\ncall " + c.state->raiser + ", addmethod\n";
    s += "call tk, play\nend method\n";
    s += "method onevent\ncmp step, 0\njne " + skip + "e\ncall " + game + ", kill\n" + skip + "e:\nend method\n";
    // By its event, the timer starts the deletions only when the event has not come.
    s += "method tick\nadd frame, 1\npop frame\ncmp step, 0\njne " + going + "\ncmp frame, " +
         std::string(c.byItsEvent ? "12" : "2") + "\njl " + skip + "\n" + going + ":\ncall " + game + ", kill\n" + skip +
         ":\nend method\n";
    s += "method kill\nadd step, 1\npop step\n";
    const int count = static_cast<int>(c.victims.size());
    if (c.timing == kAcrossFrames) {
      for (int v = 0; v < count; v++) {
        const std::string next = "next" + std::to_string(v) + game;
        s += "cmp step, " + std::to_string(v + 1) + "\njne " + next + "\n" + DeleteAndPrint(c.victims[v]) + "jmp " + done +
             "\n" + next + ":\n";
      }
    } else {
      s += "cmp step, 1\njne " + later + "\n";
      for (const std::string& victim : c.victims) s += DeleteAndPrint(victim);
      if (c.timing == kJustBeforeAGameSwitch) s += "push following\ncall gameapi, play\n";
      s += "jmp " + done + "\n" + later + ":\n";
    }
    // A few frames (safe points) after the last deletion, the next game.
    s += "cmp step, " + std::to_string(count + 3) + "\njl " + done + "\npush following\ncall gameapi, play\n" + done +
         ":\nend method\nend game\n";
  }
  return s;
}

std::string LinkedExpected(const std::vector<LinkedCase>& cases) {
  std::string out;
  for (const LinkedCase& c : cases) {
    out += "\nstring s: " + Label(c) + "\n";
    for (const std::string& victim : c.victims) out += "\nstring s: " + victim + "\n";
  }
  return out;
}

class LinkedObjectsDeleted : public ::testing::TestWithParam<LinkedGroup> {};

TEST_P(LinkedObjectsDeleted, InAnyOrderAndAnyState) {
  const LinkedGroup& g = GetParam();
  ruvtest::GameFolder folder;
  WriteScene(folder);
  folder.WriteFile("scripts/looper.zrv", LoopingCharacter());
  const std::vector<LinkedCase> cases = CasesOf(g);
  const std::string script = LinkedScript(g, cases);
  folder.SetScript("main.asm", script);
  ExpectCleanRun(folder.Run(240), LinkedExpected(cases), script);
}

INSTANTIATE_TEST_SUITE_P(PairsAndTriples, LinkedObjectsDeleted, ::testing::ValuesIn(kGroups),
                         [](const ::testing::TestParamInfo<LinkedGroup>& info) { return std::string(info.param.name); });

// What a deleted object may no longer do, seen from the rest of the handler that deleted it
// (the engine is still inside the deleted object's operation there).
struct Gone {
  const char* name;
  std::string init;     // the game's "init" after the clock and the timer tk are made
  std::string handler;  // tk's "ontick", active object tk: g1 kill deletes tk
  const char* expected;
};

const char kGoneStart[] =
    "new string, s\nnew int, n\npush \"g1\"\ncall gameapi, play\ngame g1\nmethod kill\ndelete tk\nend method\n"
    "method init\nnew timer, tk\npush 1\ncall tk, setcycle\npush 3\ncall tk, settick\n"
    "push \"ontick\"\npush \"tick\"\ncall tk, addmethod\n";

const Gone kGone[] = {
    // A picture tk owns is no longer hit once tk is deleted.
    {"NotHit", "call tk, play\n",
     "new img, pic\npush 20\npush 20\npush 1\npush 2\npush 3\npush 255\ncall pic, create\npush 50\npush 50\n"
     "call pic, setpos\npush 55\npush 55\npush 0\npush 0\npush -1000\npush 1000\ncall engine, getimg\npop s\n"
     "call s, print\ncall g1, kill\npush 55\npush 55\npush 0\npush 0\npush -1000\npush 1000\ncall engine, getimg\n"
     "pop s\ncall s, print\ncall gameapi, exit\n",
     "\nstring s: pic\n\nstring s: null\n"},
    // A sound tk owns falls silent.
    {"NotHeard", "call tk, play\n",
     "new snd, beep\npush \"scripts/beep.wav\"\ncall beep, load\npush -1\ncall beep, play\ncall beep, isplaying\n"
     "pop n\ncall n, print\ncall g1, kill\ncall beep, isplaying\npop n\ncall n, print\npush 1\ncall beep, play\n"
     "call beep, isplaying\npop n\ncall n, print\ncall gameapi, exit\n",
     "\nint n: 1\n\nint n: 0\n\nint n: 0\n"},
    // A timer tk owns ticks no more, and tk raises no event after its deletion: its own
    // "onfinish" would come at the end of this tick.
    {"NotTicked",
     "push \"onfinish\"\npush \"finish\"\ncall tk, addmethod\ncall tk, play\n"
     "new timer, clock\npush 1\ncall clock, setcycle\npush 3\ncall clock, settick\npush \"onfinish\"\n"
     "push \"bye\"\ncall clock, addmethod\n",
     "new timer, inner\npush 1\ncall inner, setcycle\npush 1\ncall inner, settick\npush \"ontick\"\n"
     "push \"innertick\"\ncall inner, addmethod\ncall inner, play\ncall g1, kill\nmov s, \"deleted\"\ncall s, print\n"
     "call clock, play\n",
     "\nstring s: deleted\n\nstring s: bye\n"},
    // The character deleted by its "onsetframe" raises no "onstart" after it.
    {"RaisesNoMoreEvents",
     "new anima, hero\npush \"scripts/hero.zrv\"\ncall hero, load\npush \"onsetframe\"\npush \"heroframe\"\n"
     "call hero, addmethod\npush \"onstart\"\npush \"herostart\"\ncall hero, addmethod\npush \"standrr\"\n"
     "call hero, play\ncall tk, play\n",
     "call gameapi, exit\n", "\nstring s: setframe\n"},
    // A method still running on it names it no more, binds no events to it, and starting or
    // stopping it raises none.
    {"NotNamedOrBoundAgain", "call tk, play\n",
     "call g1, kill\npush \"ghost\"\ncthis addtogamevars\ncthis buildfullname\npush \"ghost\"\n"
     "call engine, varexist\npop n\ncall n, print\npush \"tk\"\ncall engine, varexist\npop n\ncall n, print\n"
     "push \"onstart\"\npush \"finish\"\ncthis addmethod\npush \"onfinish\"\npush \"finish\"\ncthis addmethod\n"
     "cthis play\npush 1\ncthis stop\nmov s, \"after\"\ncall s, print\ncall gameapi, exit\n",
     "\nint n: 0\n\nint n: 0\n\nstring s: after\n"},
    // What its method makes after the deletion is not linked, shown or copied by the live
    // objects, though the method can still use it.
    {"NotLinked",
     "new button, btn\nnew filter, f\nnew img, live\npush 20\npush 20\npush 1\npush 2\npush 3\npush 255\n"
     "call live, create\npush \"live\"\npush \"null\"\npush \"null\"\ncall btn, set\ncall tk, play\n",
     "call g1, kill\nnew img, late\npush 30\npush 30\npush 9\npush 9\npush 9\npush 255\ncall late, create\n"
     "call late, getw\npop n\ncall n, print\npush \"late\"\ncall engine, varexist\npop n\ncall n, print\n"
     "push \"late\"\npush \"null\"\npush \"null\"\ncall btn, set\ncall btn, getimg\npop s\ncall s, print\n"
     "push \"late\"\ncall f, link\npush \"late\"\ncall f, blend\npush \"late\"\ncall mouse, setcursor\n"
     "push \"late\"\ncall live, blit\npush \"late\"\ncall live, copy\ncall live, getw\npop n\ncall n, print\n"
     "call gameapi, exit\n",
     "\nint n: 30\n\nint n: 0\n\nstring s: null\n\nint n: 20\n"},
    // What a deleted object's method still makes goes with it.
    {"MadeByTheDeleted", "call tk, play\n",
     "call g1, kill\nnew img, late\npush 20\npush 20\npush 1\npush 2\npush 3\npush 255\ncall late, create\n"
     "push 50\npush 50\ncall late, setpos\npush 55\npush 55\npush 0\npush 0\npush -1000\npush 1000\n"
     "call engine, getimg\npop s\ncall s, print\ncall gameapi, exit\n",
     "\nstring s: null\n"},
};

void PrintTo(const Gone& c, std::ostream* os) { *os << c.name; }

class DeletedObject : public ::testing::TestWithParam<Gone> {};

TEST_P(DeletedObject, LeavesTheGameAtOnce) {
  const Gone& c = GetParam();
  ruvtest::GameFolder folder;
  WriteScene(folder);
  const std::string script = std::string(kGoneStart) + c.init +
                             "end method\nmethod tick\n" + c.handler +
                             "end method\nmethod innertick\nmov s, \"inner\"\ncall s, print\nend method\n"
                             "method finish\nmov s, \"finish\"\ncall s, print\nend method\n"
                             "method heroframe\nmov s, \"setframe\"\ncall s, print\ncall g1, killhero\nend method\n"
                             "method killhero\ndelete hero\nend method\n"
                             "method herostart\nmov s, \"start\"\ncall s, print\nend method\n"
                             "method bye\nmov s, \"bye\"\ncall s, print\ncall gameapi, exit\nend method\nend game\n";
  folder.SetScript("main.asm", script);
  ExpectCleanRun(folder.Run(60), c.expected, script);
}

INSTANTIATE_TEST_SUITE_P(Deleted, DeletedObject, ::testing::ValuesIn(kGone),
                         [](const ::testing::TestParamInfo<Gone>& info) { return std::string(info.param.name); });

// Loops that make and delete objects within one method: each deleted object is freed at its
// delete, or as soon as the method that had it deleted returns to the one that made it; what
// must wait meanwhile is an empty shell that its own method still uses. (Their memory, flat
// as the count grows tenfold, is measured by bench/growth_compare.)
struct Churn {
  const char* name;
  const char* setup;  // before the loop, in the method that runs it
  const char* round;  // one round; x is the object of the round
  const char* where;  // "init" (the global code) or "ontick" (a timer's handler)
};

const char kPicture[] = "push 30\npush 30\npush 1\npush 2\npush 3\npush 255\ncall x, create\n";

const Churn kChurns[] = {
    {"PicturesInTheGlobalCode", "", "new img, x\ndelete x\n", "init"},
    {"DrawnPicturesInTheGlobalCode", "", "new img, x\n{picture}delete x\n", "init"},
    {"PicturesInATimersTick", "", "new img, x\n{picture}delete x\n", "ontick"},
    // Made by one call of the game, deleted by the next.
    {"MadeAndDeletedByTwoCalls", "", "call {owner}, make\ncall {owner}, kill\n", "init"},
    // Each object's own method has it deleted, then still uses what it owns.
    {"ObjectsThatHaveThemselvesDeleted", "", "new node, x\ncall x, die\n", "init"},
    {"ObjectsThatHaveThemselvesDeletedInATick", "", "new node, x\ncall x, die\n", "ontick"},
};

void PrintTo(const Churn& c, std::ostream* os) { *os << c.name; }

std::string Expand(std::string text, const std::string& owner) {
  for (size_t at; (at = text.find("{picture}")) != std::string::npos;) text.replace(at, 9, kPicture);
  for (size_t at; (at = text.find("{owner}")) != std::string::npos;) text.replace(at, 7, owner);
  return text;
}

class ChurnInOneMethod : public ::testing::TestWithParam<Churn> {};

TEST_P(ChurnInOneMethod, FreesAsItGoes) {
  const Churn& c = GetParam();
  const std::string where = c.where;
  // The object whose variables hold x: the global module in the global code, the timer in
  // its handler.
  const std::string owner = where == "init" ? "global" : "tk";
  const std::string loop = std::string(c.setup) + "mov i, 0\nround:\n" + Expand(c.round, owner) +
                           "add i, 1\npop i\ncmp i, 300\njl round\nmov s, \"done\"\ncall s, print\n"
                           "call n, print\n";
  std::string script =
      "new int, i\nnew int, n\nnew string, s\n"
      "class node\nmethod init\nnew img, p\npush 30\npush 30\npush 1\npush 2\npush 3\npush 255\n"
      "call p, create\nend method\nmethod die\ncall {owner}, kill\ncall p, getw\npop n\nend method\nend class\n"
      "method make\nnew img, x\n{picture}end method\nmethod kill\ndelete x\nend method\n";
  if (where == "init") {
    script += loop;
  } else {
    script +=
        "push \"g1\"\ncall gameapi, play\ngame g1\nmethod init\nnew timer, tk\npush 1\ncall tk, setcycle\n"
        "push 2\ncall tk, settick\npush \"ontick\"\npush \"work\"\ncall tk, addmethod\ncall tk, play\nend method\n"
        "method work\n" +
        loop + "call gameapi, exit\nend method\nend game\n";
  }
  script = Expand(script, owner);
  ruvtest::GameFolder folder;
  WriteScene(folder);
  folder.SetScript("main.asm", script);
  const ruvtest::RunResult r = folder.Run(120);
  const std::string width = std::string(c.name).find("Themselves") != std::string::npos ? "30" : "0";
  ExpectCleanRun(r, "\nstring s: done\n\nint n: " + width + "\n", script);
}

INSTANTIATE_TEST_SUITE_P(Loops, ChurnInOneMethod, ::testing::ValuesIn(kChurns),
                         [](const ::testing::TestParamInfo<Churn>& info) { return std::string(info.param.name); });

// A chain of objects each made by the one before (a class method "new node, c"), each also
// entered in the game's variables under a numbered name, ends without recursion: deleted,
// with its game at a switch, or with the program. 20,000 already overflowed the stack when
// destruction was recursive.
struct Chain {
  const char* name;
  int length;
  const char* end;  // after the chain is made
  const char* expected;
};

const Chain kChains[] = {
    {"Deleted", 100000, "delete root\nmov nm, \"deleted\"\ncall nm, print\ncall gameapi, exit\n",
     "\nstring nm: made\n\nstring nm: deleted\n"},
    {"DeletedFromAHandler", 20000,
     "new timer, tk\npush 1\ncall tk, setcycle\npush 2\ncall tk, settick\npush \"ontick\"\npush \"tick\"\n"
     "call tk, addmethod\ncall tk, play\n",
     "\nstring nm: made\n\nstring nm: n0 gone\n"},
    {"WithItsGame", 20000, "push \"g2\"\ncall gameapi, play\n", "\nstring nm: made\n\nstring nm: next game\n"},
    {"WithTheProgram", 20000, "call gameapi, exit\n", "\nstring nm: made\n"},
};

void PrintTo(const Chain& c, std::ostream* os) { *os << c.name; }

class OwnershipChain : public ::testing::TestWithParam<Chain> {};

TEST_P(OwnershipChain, EndsWithoutRecursion) {
  const Chain& c = GetParam();
  ruvtest::GameFolder folder;
  const std::string script =
      "new int, i\nnew int, total\nnew string, nm\nnew string, next\nmov total, " + std::to_string(c.length) +
      "\nclass node\nmethod grow\nnew node, c\npush next\ncall c, addtogamevars\nend method\nend class\n"
      "push \"g1\"\ncall gameapi, play\ngame g1\nmethod init\nnew node, root\npush \"n0\"\n"
      "call root, addtogamevars\nmov i, 0\ngrow:\nadd \"n\", i\npop nm\nadd i, 1\npop i\nadd \"n\", i\npop next\n"
      "call [nm], grow\ncmp i, total\njl grow\nmov nm, \"made\"\ncall nm, print\n" +
      c.end +
      "end method\nmethod tick\ncall g1, kill\ncall gameapi, exit\nend method\n"
      "method kill\ndelete root\ncall g1, check\nend method\n"
      "method check\npush \"n0\"\ncall g1, hasvar\npop i\nmov nm, \"n0 gone\"\ncmp i, 0\nje gone\n"
      "mov nm, \"n0 still named\"\ngone:\ncall nm, print\nend method\nend game\n"
      "game g2\nmethod init\nmov nm, \"next game\"\ncall nm, print\ncall gameapi, exit\nend method\nend game\n";
  folder.SetScript("main.asm", script);
  ExpectCleanRun(folder.Run(240), c.expected, script);
}

INSTANTIATE_TEST_SUITE_P(Chains, OwnershipChain, ::testing::ValuesIn(kChains),
                         [](const ::testing::TestParamInfo<Chain>& info) { return std::string(info.param.name); });

}  // namespace
