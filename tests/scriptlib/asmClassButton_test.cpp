// The script class "button" in-process: its methods called by name on images of the scene,
// the pictures it lets go of when they die first, and the road of SDL button events through
// the frame loop to the script's "onclick" and "onrel".
#include "scriptlib/asmClassButton.h"

#include <SDL/SDL.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>

#include "BuiltinObjectKit.h"
#include "MethodTableKit.h"
#include "engine/GameAPI.h"
#include "engine/SceneManager.h"
#include "scriptlib/asmClassObraz.h"
#include "scriptlib/asmClassTimer.h"
#include "support/DrawingKit.h"
#include "support/EventKit.h"
#include "support/ScriptRun.h"

namespace {

// Fixture that builds pictures and buttons under script names through Adopt, so that Forget can
// later delete them by that name in the middle of a test and the button's reaction to the loss can
// be checked.
class ButtonTest : public SceneObjectTest {
 protected:
  // A 10 x 10 opaque picture at (x, y).
  asmClassObraz* NewPicture(const char* name, int x = 0, int y = 0) {
    // The picture is adopted under the given name before "create", so the script methods of a
    // button can look it up by that name.
    asmClassObraz* image = Adopt(name, new asmClassObraz(asmClassObraz::ClassDescriptor, name));
    // The six arguments are pushed in this order for "create"; the first two give the 10 x 10 size
    // named above and the rest are passed as they stand.
    for (int arg : {10, 10, 50, 60, 70, 255}) PushArg(arg);
    image->CallMethod("create");
    // The default position (0, 0) makes a 10 x 10 picture cover the point (5, 5) that later tests
    // press at.
    image->SetPos(x, y);
    return image;
  }
  // A button joins the scene's button list as soon as it is made, before any picture is set.
  asmClassButton* NewButton(const char* name) {
    return Adopt(name, new asmClassButton(asmClassButton::ClassDescriptor, name));
  }
  // "getimg" pushes the name of the normal picture as text, and PopText takes it off the stack; it
  // gives "null" while no normal picture is set.
  static std::string ImageName(asmClassButton* button) {
    button->CallMethod("getimg");
    return PopText();
  }
};

// A fresh button starts disabled with no picture, and forgetting it takes it off the scene's list
// again.
TEST_F(ButtonTest, NewButtonIsListedDisabledAndWithoutImage) {
  asmClassButton* k = NewButton("k");
  EXPECT_EQ(k->GetClass(), asmClassButton::ClassDescriptor);
  ASSERT_EQ(scene->GetButtonCount(), 1);
  EXPECT_EQ(scene->GetButtonAt(0), k);
  EXPECT_EQ(ImageName(k), "null");
  k->CallMethod("disabled");
  EXPECT_EQ(PopInt(), 1);
  Forget("k");
  EXPECT_EQ(scene->GetButtonCount(), 0);
}

// The names map to built-in indexes 0 to 14, so 15 is the first unknown index, which is tested as
// fatal below.
TEST_F(ButtonTest, EveryMethodNameSelectsItsIndex) {
  const std::map<std::string, int> expected = {
      {"set", 0},     {"enable", 1},  {"disable", 2},   {"setmouse", 3}, {"setan", 4},
      {"setflags", 5}, {"show", 6},   {"hide", 7},      {"getimg", 8},   {"disabled", 9},
      {"pause", 10},  {"resume", 11}, {"setrect", 12},  {"setpos", 13},  {"setcursorpos", 14},
  };
  EXPECT_EQ(ruvtest::MethodTable(asmClassButton::ClassDescriptor), expected);
}

// Each method gets its own fresh button, forgotten at the end of the pass, so the scene holds one
// button at a time; the checks show that a missing over picture falls back to the normal one, and
// a missing pressed picture to the over one, and that setting pictures enables the new button.
TEST_F(ButtonTest, SetAndSetanFillMissingStatesFromTheOthers) {
  asmClassObraz* a = NewPicture("a");
  asmClassObraz* b = NewPicture("b");
  asmClassObraz* c = NewPicture("c");
  for (const char* method : {"set", "setan"}) {
    asmClassButton* k = NewButton("k");
    CallNames(k, method, {"a", "null", "null"});
    EXPECT_EQ(k->GetNormal(), a) << method;
    EXPECT_EQ(k->GetOver(), a) << method;
    EXPECT_EQ(k->GetPressed(), a) << method;
    EXPECT_EQ(k->IsDisabled(), 0) << method;
    CallNames(k, method, {"a", "b", "c"});
    EXPECT_EQ(k->GetOver(), b) << method;
    EXPECT_EQ(k->GetPressed(), c) << method;
    EXPECT_EQ(ImageName(k), "a") << method;
    CallNames(k, method, {"a", "b", ""});  // no text is no image too
    // The pressed state takes the over picture b rather than the normal picture a.
    EXPECT_EQ(k->GetPressed(), b) << method;
    Forget("k");
  }
}

// The picture shown as the cursor while hovering is set by name, and the name "null" clears it.
TEST_F(ButtonTest, HoverCursorIsSetAndRemovedWithNull) {
  asmClassButton* k = NewButton("k");
  asmClassObraz* arrow = NewPicture("arrow");
  CallNames(k, "setmouse", {"arrow"});
  EXPECT_EQ(k->GetCursorImage(), arrow);
  CallNames(k, "setmouse", {"null"});
  EXPECT_EQ(k->GetCursorImage(), nullptr);
}

// The pictures are deleted in the order pressed, cursor, over, normal, so each state's fallback is
// checked while the others still exist.
TEST_F(ButtonTest, ImagesDeletedBeforeTheButtonAreLetGo) {
  asmClassObraz* a = NewPicture("a");
  asmClassObraz* b = NewPicture("b");
  NewPicture("c");
  NewPicture("d");
  asmClassButton* k = NewButton("k");
  CallNames(k, "set", {"a", "b", "c"});
  CallNames(k, "setmouse", {"d"});

  // Losing the pressed picture makes the pressed state fall back to the over picture, as when it
  // was set to null.
  Forget("c");
  EXPECT_EQ(k->GetPressed(), b);
  Forget("d");
  // A deleted cursor picture is cleared, not replaced.
  EXPECT_EQ(k->GetCursorImage(), nullptr);
  Forget("b");
  // With b gone, the over state falls back to a, and so does the pressed state, which was already
  // using b.
  EXPECT_EQ(k->GetOver(), a);
  EXPECT_EQ(k->GetPressed(), a);
  // The button, now shown by a alone at (0, 0), still takes the press at (5, 5) and is counted
  // once.
  EXPECT_EQ(scene->PressButtons(5, 5), 1);
  Forget("a");
  // Once the last picture is gone, every state is null and "getimg" reports "null" again.
  EXPECT_EQ(k->GetNormal(), nullptr);
  EXPECT_EQ(k->GetOver(), nullptr);
  EXPECT_EQ(k->GetPressed(), nullptr);
  EXPECT_EQ(ImageName(k), "null");
  // The button goes on without pictures: nothing reaches the deleted ones.
  Call(k, "setpos", {3, 4});
  Call(k, "disable");
  Call(k, "enable");
  Call(k, "hide");
  Call(k, "show");
  // With no picture left, the point that hit while a was shown now misses.
  EXPECT_EQ(scene->PressButtons(5, 5), 0);
  EXPECT_EQ(scene->ReleaseButtons(5, 5), 0);
  // HoverButtons returns nothing; it only has to run without reaching a freed picture.
  scene->HoverButtons(5, 5);
}

// Setpos moves the rectangle whether or not there are pictures, and it also moves every picture
// that is set.
TEST_F(ButtonTest, SetposMovesTheImagesThatExistAndTheRectangle) {
  asmClassButton* k = NewButton("k");
  // Before any picture exists, setpos only moves the hit rectangle.
  Call(k, "setpos", {30, 40});  // before any picture: only the rectangle
  EXPECT_EQ(k->GetRect()->GetPosX(), 30);
  asmClassObraz* a = NewPicture("a");
  asmClassObraz* b = NewPicture("b");
  CallNames(k, "set", {"a", "b", "null"});
  Call(k, "setpos", {7, 8});
  EXPECT_EQ(a->GetScreenX(), 7);
  // Here the pressed state falls back to b, so both pictures that were set follow the move.
  EXPECT_EQ(b->GetScreenY(), 8);
  EXPECT_EQ(k->GetRect()->GetPosX(), 7);
}

// With the rectangle given as 10, 10, 20, 20, a press at (12, 12) hits and one at (25, 12) misses.
// Setrect also leaves the new button enabled.
TEST_F(ButtonTest, RectangleCursorOffsetPauseAndVisibility) {
  asmClassButton* k = NewButton("k");
  Call(k, "setrect", {10, 10, 20, 20});
  EXPECT_EQ(k->IsDisabled(), 0);
  EXPECT_EQ(scene->PressButtons(12, 12), 1);
  EXPECT_EQ(scene->PressButtons(25, 12), 0);
  Call(k, "setcursorpos", {100, 100});  // added to the mouse point
  EXPECT_EQ(scene->PressButtons(12, 12), 0);
  // The offset is added to the mouse point: (12, 12) becomes (112, 112) and misses, while (-88,
  // -88) becomes (12, 12) and hits.
  EXPECT_EQ(scene->PressButtons(-88, -88), 1);
  Call(k, "setcursorpos", {0, 0});
  // The offset goes back to zero first, so only pause is tested here; resume must come before the
  // disable check so that disabling alone is what blocks the press.
  Call(k, "pause");
  EXPECT_EQ(scene->PressButtons(12, 12), 0);
  Call(k, "resume");
  Call(k, "disable");
  EXPECT_EQ(scene->PressButtons(12, 12), 0);
  k->CallMethod("disabled");
  EXPECT_EQ(PopInt(), 1);
  Call(k, "enable");
  EXPECT_EQ(scene->PressButtons(12, 12), 1);

  // Picture a sits at (0, 0) outside the rectangle, and the press at (5, 5) hits through it while
  // it is shown.
  asmClassObraz* a = NewPicture("a");
  CallNames(k, "set", {"a", "null", "null"});
  Call(k, "hide");
  EXPECT_EQ(a->IsVisible(), 0);
  Call(k, "show");
  EXPECT_EQ(a->IsVisible(), 1);
  Call(k, "setflags", {1, 0});  // hidden images no longer answer
  Call(k, "hide");
  EXPECT_EQ(scene->PressButtons(5, 5), 0);
  // With the flags back at 0, 0, the still hidden picture takes the press at (5, 5) again.
  Call(k, "setflags", {0, 0});
  EXPECT_EQ(scene->PressButtons(5, 5), 1);
}

// Each case must end with exactly the given output; the timer "t" exists but is not an image, "x"
// does not exist, and 15 is one past the last index.
TEST_F(ButtonTest, WrongImagesAndUnknownIndexesAreFatal) {
  asmClassButton* k = NewButton("k");
  NewPicture("a");
  Adopt("t", new asmClassTimer(asmClassTimer::ClassDescriptor, "t"));
  ExpectFatal({
      {"set with a timer", [&] { CallNames(k, "set", {"a", "t", "null"}); }, "\nnot an image: t\n"},
      {"setan with a missing name", [&] { CallNames(k, "setan", {"x", "null", "null"}); },
       "\nno such var: x\n"},
      {"setmouse with a timer", [&] { CallNames(k, "setmouse", {"t"}); }, "\nnot an image: t\n"},
      {"index 15", [&] { k->CallBuiltIn(15); }, "\nbutton unknown built in method 15"},
  });
}

// ---- through the frame loop ---------------------------------------------------------------

// Runs the script's games with a left press and release at (10, 10) in the first frame,
// then the window's close.
ruvtest::ScriptResult RunWithClick(const std::string& source) {
  // Each run gets its own script folder, holding only main.asm.
  ruvtest::ScriptFolder folder;
  folder.SetScript("main.asm", source);
  return ruvtest::RunInterpreter(folder, [](asmInterpreter& interpreter) {
    ruvtest::StartVideo(320, 240);
    // The scene is local to the callback, and Current points at it so the script's objects
    // register there; Current is reset before the scene goes out of scope, so nothing keeps a
    // pointer to it.
    SceneManager scene;
    SceneManager::Current = &scene;
    GameAPI::FrameDelay = 0;
    interpreter.nextGameName = "exit";
    interpreter.Load();
    // The mouse is placed at (10, 10) before the events are queued; this point lies on the
    // script's 20 x 20 picture at (5, 5), so the press lands on the button.
    SceneManager::SetMouseX(10);
    SceneManager::SetMouseY(10);
    // The press, release and quit are queued in this order, so the press and release come out in
    // the first frame and the quit then ends RunGames.
    ruvtest::PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    ruvtest::PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    ruvtest::PushQuit();
    interpreter.RunGames();
    // Stdout is flushed so that everything the script printed is captured before the callback
    // returns.
    std::fflush(stdout);
    SceneManager::Current = nullptr;
  });
}

// Builds a game "g" whose init creates picture a, 20 x 20 at (5, 5), and button k showing it, and
// binds "onclick" to clicked and "onrel" to released. ExtraInit is added as the last line of init.
// Mouselclick is the game's own handler for a press, and prints "game click".
std::string ButtonGame(const char* extraInit) {
  return ruvtest::Lines({"new string, ev", "push \"g\"", "call gameapi, play", "game g",
                         "method init", "new img, a", "push 20", "push 20", "push 255", "push 0",
                         "push 0", "push 255", "call a, create", "push 5", "push 5",
                         "call a, setpos", "new button, k", "push \"a\"", "push \"null\"",
                         "push \"null\"", "call k, set", "push \"onclick\"", "push \"clicked\"",
                         "call k, addmethod", "push \"onrel\"", "push \"released\"",
                         "call k, addmethod", extraInit, "method clicked", "mov ev, \"click\"",
                         "call ev, print", "method released", "mov ev, \"release\"",
                         "call ev, print", "method mouselclick", "mov ev, \"game click\"",
                         "call ev, print", "end game"});
}

TEST(ButtonEvents, PressAndReleaseOfTheMouseReachTheScriptMethods) {
  ruvtest::ScriptResult r = RunWithClick(ButtonGame(""));
  // The game's mouselclick prints nothing, because the button takes the press.
  EXPECT_EQ(r.out, "\nstring ev: click\n\nstring ev: release\n");
  EXPECT_EQ(r.exitCode, 0);
}

TEST(ButtonEvents, APausedButtonLeavesThePressToTheGame) {
  ruvtest::ScriptResult r = RunWithClick(ButtonGame("call k, pause"));
  // The paused button takes neither the press nor the release, so only the game's handler prints.
  EXPECT_EQ(r.out, "\nstring ev: game click\n");
  EXPECT_EQ(r.exitCode, 0);
}

// The four events reach the script in the order the pointer makes them, each with the
// pictures already switched: "onclick" sees the pressed picture shown, "onrel" the over one.
TEST(ButtonEvents, HoverPressReleaseAndLeaveCallTheBoundMethodsInOrder) {
  ruvtest::ScriptFolder folder;
  // Pushed before each "create"; the pictures stay at (0, 0), so (10, 10) is on them and (100,
  // 100) is off them.
  std::string picture = "push 20\npush 20\npush 255\npush 0\npush 0\npush 255\n";
  // Prints the visibility of n, o and p, held in v, w and x, so each handler shows which picture
  // is on screen while it runs.
  std::string shown = "call n, isvisible\npop v\ncall o, isvisible\npop w\ncall p, isvisible\n"
                      "pop x\ncall v, print\ncall w, print\ncall x, print\n";
  folder.SetScript(
      "main.asm",
      ruvtest::Lines({"new string, ev", "new int, v", "new int, w", "new int, x", "new img, n",
                      "new img, o", "new img, p"}) +
          picture + "call n, create\n" + picture + "call o, create\n" + picture +
          "call p, create\n" +
          ruvtest::Lines({"new button, k", "push \"n\"", "push \"o\"", "push \"p\"",
                          "call k, set", "push \"onmoveon\"", "push \"entered\"",
                          "call k, addmethod", "push \"onmoveoff\"", "push \"left\"",
                          "call k, addmethod", "push \"onclick\"", "push \"clicked\"",
                          "call k, addmethod", "push \"onrel\"", "push \"released\"",
                          "call k, addmethod", "method entered", "mov ev, \"on\"",
                          "call ev, print"}) +
          shown + "method left\nmov ev, \"off\"\ncall ev, print\n" + shown +
          "method clicked\nmov ev, \"click\"\ncall ev, print\n" + shown +
          "method released\nmov ev, \"release\"\ncall ev, print\n" + shown);
  ruvtest::ScriptResult r = ruvtest::RunInterpreter(folder, [](asmInterpreter& interpreter) {
    ruvtest::StartVideo(320, 240);
    SceneManager scene;
    SceneManager::Current = &scene;
    interpreter.nextGameName = "exit";
    interpreter.Load();
    // The scene calls are made directly in the order hover on, press, release, hover off, with no
    // frame loop, so each call raises exactly one event.
    scene.HoverButtons(10, 10);
    scene.PressButtons(10, 10);
    scene.ReleaseButtons(10, 10);
    scene.HoverButtons(100, 100);
    std::fflush(stdout);
    // The interpreter is cleared while Current still points at the live scene.
    interpreter.Clear();
    SceneManager::Current = nullptr;
  });
  // Formats the three visibility lines in the order normal, over, pressed, as "shown" prints them.
  auto states = [](int normal, int over, int pressed) {
    return "\nint v: " + std::to_string(normal) + "\n\nint w: " + std::to_string(over) +
           "\n\nint x: " + std::to_string(pressed) + "\n";
  };
  EXPECT_EQ(r.out, "\nstring ev: on\n" + states(0, 1, 0) + "\nstring ev: click\n" + states(0, 0, 1) +
                       "\nstring ev: release\n" + states(0, 1, 0) + "\nstring ev: off\n" +
                       states(1, 0, 0));
  EXPECT_EQ(r.exitCode, 0);
}

// A handler of the button may delete the button itself or any of its pictures, the most common
// cleanup: the name is gone at once, the button is freed after the offer that raised the event,
// and the pointer's later moves, presses and releases find a button without that picture, or
// none. Every event and every victim, under the sanitizers.
TEST(ButtonEvents, AHandlerMayDeleteTheButtonOrItsPictures) {
  // Runs all 16 pairs of event and victim, each in a fresh folder and a fresh interpreter; the
  // victim o is also the cursor picture, set with setmouse.
  const char* const events[] = {"onmoveon", "onclick", "onrel", "onmoveoff"};
  const char* const victims[] = {"k", "n", "o", "p"};
  for (const char* event : events) {
    for (const char* victim : victims) {
      ruvtest::ScriptFolder folder;
      std::string picture = "push 20\npush 20\npush 255\npush 0\npush 0\npush 255\n";
      // The handler sets dropped on its first call and jumps past the work on later calls, so the
      // event prints once and the deletion happens once, through the global method drop.
      folder.SetScript("main.asm",
                       ruvtest::Lines({"new string, ev", "new int, dropped", "new img, n", "new img, o", "new img, p"}) + picture +
                           "call n, create\n" + picture + "call o, create\n" + picture + "call p, create\n" +
                           ruvtest::Lines({"new button, k", "push \"n\"", "push \"o\"", "push \"p\"", "call k, set",
                                           "push \"o\"", "call k, setmouse"}) +
                           "push \"" + event + "\"\npush \"handler\"\ncall k, addmethod\n" +
                           "method handler\ncmp dropped, 0\njne handled\nmov dropped, 1\nmov ev, \"" + event +
                           "\"\ncall ev, print\ncall global, drop\nhandled:\nret\n" + "method drop\ndelete " + victim +
                           "\n");
      ruvtest::ScriptResult r = ruvtest::RunInterpreter(folder, [](asmInterpreter& interpreter) {
        ruvtest::StartVideo(320, 240);
        SceneManager scene;
        SceneManager::Current = &scene;
        interpreter.nextGameName = "exit";
        interpreter.Load();
        // Two rounds, so the second round's hover, press, release and leave, and the Redraw after
        // each round, all meet the button after the deletion.
        for (int round = 0; round < 2; round++) {
          scene.HoverButtons(10, 10);
          scene.PressButtons(10, 10);
          scene.ReleaseButtons(10, 10);
          scene.HoverButtons(100, 100);
          scene.Redraw();
        }
        std::fflush(stdout);
        interpreter.Clear();
        SceneManager::Current = nullptr;
      });
      // Only the one line from the first handler call may appear, with exit code 0.
      EXPECT_EQ(r.out, "\nstring ev: " + std::string(event) + "\n") << event << " deletes " << victim;
      EXPECT_EQ(r.exitCode, 0) << event << " deletes " << victim;
    }
  }
}

}  // namespace
