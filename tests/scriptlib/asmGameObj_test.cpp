// The game object in-process: a script is loaded by a real interpreter in a forked child,
// SDL events are pushed into the queue and the game runs in the frame loop; the child's
// standard output shows which script methods ran.
#include "scriptlib/asmGameObj.h"

#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cstdio>
#include <string>

#include "engine/GameAPI.h"
#include "engine/GraphAPI.h"
#include "engine/SceneManager.h"
#include "engine/xqCanvas.h"
#include "script/BuiltinSupport.h"
#include "script/asmInterpreter.h"
#include "script/asmMachine.h"
#include "support/DrawingKit.h"
#include "support/EventKit.h"
#include "support/ScriptRun.h"
#include "support/WavFile.h"

using ruvtest::Lines;
using ruvtest::RunInterpreter;
using ruvtest::ScriptFolder;
using ruvtest::ScriptResult;

namespace {

// Script lines that log a text through the global string "ev", and what they print.
std::string Log(const std::string& text) { return "mov ev, \"" + text + "\"\ncall ev, print\n"; }
std::string Logged(const std::string& text) { return "\nstring ev: " + text + "\n"; }

// A method that only logs its own name.
std::string LoggingMethod(const std::string& name) { return "method " + name + "\n" + Log(name); }

using ruvtest::PushActive;
using ruvtest::PushButton;
using ruvtest::PushKey;
using ruvtest::PushQuit;

// What a child prints instead of running when a test needs sound and no audio device opened.
const char* const kNoAudio = "no audio device\n";

// Runs the script program in the child with video, the scene and no frame sleep; `events`
// fills the event queue after loading, before the first game starts. Prints a complaint
// when the games leave the active object on anything but the global object.
ScriptResult RunWithEvents(const ScriptFolder& folder, void (*events)(), bool needsAudio = false) {
  return RunInterpreter(folder, [events, needsAudio](asmInterpreter& interpreter) {
    ruvtest::StartVideo(320, 240);
    if (needsAudio && !GraphAPI::AudioOpened) {
      std::printf("%s", kNoAudio);
      return;
    }
    SceneManager scene;
    SceneManager::Current = &scene;
    GameAPI::FrameDelay = 0;
    interpreter.nextGameName = "exit";
    interpreter.Load();
    if (events) events();
    interpreter.RunGames();
    // Between and after games the active object is never a deleted game.
    if (asmMachine::ActiveObject != asmMachine::GlobalObject) std::printf("active object not global\n");
    std::fflush(stdout);
    SceneManager::Current = nullptr;
  });
}

TEST(GameObject, EveryEventOfTheFrameLoopCallsItsScriptMethod) {
  ScriptFolder folder;
  std::string source = "new string, ev\npush \"g\"\ncall gameapi, play\ngame g\n";
  const char* methods[] = {"init",     "mouselclick", "mouselrel",   "mouserclick", "mouserrel",
                           "keydown",  "keyup",       "appactivate", "appdeactivate",
                           "appmouseon", "appmouseoff", "mousemove", "exit"};
  for (const char* name : methods) source += LoggingMethod(name);
  source += "end game\n";
  folder.SetScript("main.asm", source);

  ScriptResult r = RunWithEvents(folder, [] {
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
    PushKey(SDL_KEYDOWN, SDLK_a);
    PushKey(SDL_KEYUP, SDLK_a);
    PushActive(SDL_APPINPUTFOCUS, 1);
    PushActive(SDL_APPACTIVE, 0);
    PushActive(SDL_APPMOUSEFOCUS, 1);
    PushActive(SDL_APPMOUSEFOCUS, 0);
    SDL_WarpMouse(30, 40);  // polled once per frame, after the queued events
    PushQuit();             // the window's close ends the game with "exit"
  });
  std::string expected;
  for (const char* name : methods) expected += Logged(name);
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.exitCode, 0);
}

// "bookkeeper_2000_" 15 times: doubled letters, 240 characters.
std::string FastName() {
  std::string name;
  for (int i = 0; i < 15; i++) name += "bookkeeper_2000_";
  return name;
}

// A game that adds the character of every key typed ("getkey") to its text and prints the text
// at its end.
std::string TypingGame() {
  return Lines({"new string, typed", "new string, ch", "mov typed, \"\"", "push \"g\"", "call gameapi, play", "game g",
                "method keydown", "call keyboard, getkey", "pop ch", "add typed, ch", "pop typed", "method exit",
                "call typed, print", "end game"});
}

// A game's own text typed faster than its frames: 240 characters, each press right behind the
// release before it, all delivered at once; the game's "keydown" gets every one of them, in
// order, over the frames that follow.
TEST(GameObject, KeysTypedFasterThanTheFramesAllReachTheGame) {
  ScriptFolder folder;
  folder.SetScript("main.asm", TypingGame());
  ScriptResult r = RunWithEvents(folder, [] {
    ruvtest::DeliverTyped(FastName());
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    if (eventqueue::Offer(&quit)) SDL_PushEvent(&quit);
  });
  EXPECT_EQ(r.out, "\nstring typed: " + FastName() + "\n");
  EXPECT_EQ(r.exitCode, 0);
}

// Letters past ASCII through the frame loop: "getkey" gives each character whole, in UTF-8,
// never the ASCII letter of its low 7 bits ("G\xC3\xA4ste" used to arrive as "Gdste").
TEST(GameObject, LettersPastAsciiReachTheGameWhole) {
  ScriptFolder folder;
  folder.SetScript("main.asm", TypingGame());
  ScriptResult r = RunWithEvents(folder, [] {
    ruvtest::DeliverTyped("G\xC3\xA4ste \xC3\xA9\xC3\x9F\xE2\x82\xAC!");  // a-umlaut, e-acute, sharp s, euro
    PushQuit();
  });
  EXPECT_EQ(r.out, "\nstring typed: G\xC3\xA4ste \xC3\xA9\xC3\x9F\xE2\x82\xAC!\n");
  EXPECT_EQ(r.exitCode, 0);
}

TEST(GameObject, PausedGameGetsNoMouseOrKeyCallsButTheLoopStillEnds) {
  ScriptFolder folder;
  folder.SetScript("main.asm", "new string, ev\npush \"g\"\ncall gameapi, play\ngame g\n"
                               "method init\ncall gameapi, pause\n" +
                                   LoggingMethod("mouselclick") + LoggingMethod("keydown") +
                                   LoggingMethod("mousemove") + LoggingMethod("exit") + "end game\n");
  ScriptResult r = RunWithEvents(folder, [] {
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    PushKey(SDL_KEYDOWN, SDLK_a);
    SDL_WarpMouse(10, 10);
    PushQuit();
  });
  EXPECT_EQ(r.out, Logged("exit"));
  EXPECT_EQ(r.exitCode, 0);
}

// A game without its own "init" does not rerun the script's top-level code (the global
// module's "init"), while a global method of an event name answers for the game, with the
// game as the active object.
TEST(GameObject, GlobalEventMethodsAnswerButTopLevelCodeRunsOnce) {
  ScriptFolder folder;
  folder.SetScript("main.asm", Lines({"new string, ev", "mov ev, \"top\"", "call ev, print",
                                      "push \"g\"", "call gameapi, play", "method mousemove",
                                      "cthis getname", "pop ev", "call ev, print", "game g",
                                      "method keydown", "call gameapi, exit", "end game"}));
  ScriptResult r = RunWithEvents(folder, [] {
    SDL_WarpMouse(50, 60);
    PushKey(SDL_KEYDOWN, SDLK_q);  // the game's keydown ends it in the next frame's event step
  });
  EXPECT_EQ(r.out, Logged("top") + Logged("g"));
  EXPECT_EQ(r.exitCode, 0);
}

// "play" switches games: each start is a new game object (its "init" can make the same
// variable again), "play" in "init" runs no frame ("exit" follows at once), and the next
// game name reads "exit" until "play" was called.
TEST(GameObject, PlaySwitchesGamesAndRestartsAGameAsANewObject) {
  ScriptFolder folder;
  folder.SetScript("main.asm",
                   Lines({"new int, n", "new string, ev", "push \"a\"", "call gameapi, play",
                          "game a", "method init", "new int, x", "add n, 1", "pop n",
                          "call n, print", "cmp n, 3", "jl again", "push \"b\"",
                          "call gameapi, play", "ret", "again:", "push \"a\"",
                          "call gameapi, play", "call gameapi, getnextgame", "pop ev",
                          "call ev, print", "method exit", "mov ev, \"exit a\"", "call ev, print",
                          "end game", "game b", "method init", "call gameapi, getnextgame",
                          "pop ev", "call ev, print", "call gameapi, getgamename", "pop ev",
                          "call ev, print", "call gameapi, exit", "end game"}));
  ScriptResult r = RunWithEvents(folder, nullptr);
  std::string expected;
  for (int i = 1; i <= 3; i++) {
    expected += "\nint n: " + std::to_string(i) + "\n";
    if (i < 3) expected += Logged("a");
    expected += Logged("exit a");
  }
  expected += Logged("exit") + Logged("b");
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.exitCode, 0);
}

// The window's close and Alt+F4 are quits: the game's "exit" runs once and the script program
// ends, whatever "exit" does: a "play" of another game or of its own starts nothing, and an
// "exit" that never ends is ended, saying so, and the child then ends with 1.
TEST(GameObject, TheCloseAndAltF4EndTheScriptProgramWhateverExitDoes) {
  const struct {
    const char* what;
    const char* exitTail;  // after "exit" logged
    void (*events)();
    const char* cutShort;  // what a quit that cut "exit" short prints
    int exitCode;
  } cases[] = {
      {"close, exit plays another game", "push \"h\"\ncall gameapi, play\n", [] { PushQuit(); }, "", 0},
      {"close, exit plays its own game", "push \"g\"\ncall gameapi, play\n", [] { PushQuit(); }, "", 0},
      {"Alt+F4, exit plays another game", "push \"h\"\ncall gameapi, play\n",
       [] {
         SDL_GetKeyState(nullptr)[SDLK_LALT] = 1;
         PushKey(SDL_KEYDOWN, SDLK_F4);
       },
       "", 0},
      {"close, exit loops", "spin:\njmp spin\n", [] { PushQuit(); }, "\nexit not finished: the quit cut it short\n", 1},
  };
  for (const auto& c : cases) {
    ScriptFolder folder;
    folder.SetScript("main.asm", "new string, ev\npush \"g\"\ncall gameapi, play\ngame g\n" + LoggingMethod("init") +
                                     LoggingMethod("exit") + c.exitTail + "end game\ngame h\n" + LoggingMethod("init") +
                                     "call gameapi, exit\nend game\n");
    ScriptResult r = RunWithEvents(folder, c.events);
    EXPECT_EQ(r.out, Logged("init") + Logged("exit") + c.cutShort) << c.what;
    EXPECT_EQ(r.exitCode, c.exitCode) << c.what;
  }
}

TEST(GameObject, PauseSoundVolumeAndNextNameAnswerOnTheRunningGame) {
  ScriptFolder folder;
  folder.SetScript("main.asm",
                   Lines({"new int, v", "push \"g\"", "call gameapi, play", "game g",
                          "method init",
                          // Volumes are held to 0..100.
                          "push 150", "call gameapi, setsndvol", "call gameapi, getsndvol",
                          "pop v", "call v, print", "push -5", "call gameapi, setsndvol",
                          "call gameapi, getsndvol", "pop v", "call v, print",
                          // A second pause does nothing: one resume runs the game again.
                          "call gameapi, pause", "call gameapi, pause", "call gameapi, ispaused",
                          "pop v", "call v, print", "call gameapi, resume",
                          "call gameapi, ispaused", "pop v", "call v, print",
                          "call gameapi, exit", "end game"}));
  ScriptResult r = RunWithEvents(folder, nullptr);
  EXPECT_EQ(r.out, "\nint v: 100\n\nint v: 0\n\nint v: 1\n\nint v: 0\n");
  EXPECT_EQ(r.exitCode, 0);
}

// "endmusic" with 1 reports the end: the game's "onmusicfin" runs in the next frame; the
// playing flag follows start and stop.
TEST(GameObject, EndMusicWithOneRaisesTheGamesMusicFinished) {
  ScriptFolder folder;
  ASSERT_TRUE(ruvtest::WriteWav(folder.Path() + "/tune.wav", 2000));
  folder.SetScript("main.asm",
                   Lines({"new int, v", "new string, ev", "push \"g\"", "call gameapi, play",
                          "game g", "method init", "push \"tune.wav\"", "call gameapi, loadmusic",
                          "call gameapi, startmusic", "call gameapi, ismusicplaying", "pop v",
                          "call v, print", "push 1", "call gameapi, endmusic",
                          "call gameapi, ismusicplaying", "pop v", "call v, print",
                          "method onmusicfin", "mov ev, \"fin\"", "call ev, print",
                          "call gameapi, exit", "end game"}));
  ScriptResult r = RunWithEvents(folder, nullptr, true);
  if (r.out == kNoAudio) GTEST_SKIP() << "no audio device";
  EXPECT_EQ(r.out, "\nint v: 1\n\nint v: 0\n" + Logged("fin"));
  EXPECT_EQ(r.exitCode, 0);
}

// "stdbkg" twice leaves one background on the scene (the first is released); the game's
// destruction releases it.
TEST(GameObject, SecondStandardBackgroundReplacesTheFirst) {
  ScriptFolder folder;
  folder.SetScript("main.asm", Lines({"game g", "method init", "call gameapi, stdbkg",
                                      "call gameapi, stdbkg", "end game"}));
  ScriptResult r = RunInterpreter(folder, [](asmInterpreter& interpreter) {
    ruvtest::StartVideo(320, 240);
    SceneManager scene;
    SceneManager::Current = &scene;
    interpreter.Load();
    GameAPI* game = dynamic_cast<GameAPI*>(interpreter.NewScriptObject("g", "g"));
    game->OnInit();
    xqCanvas* bkg = game->GetStdBkg();
    std::printf("images %d, same %d, size %dx%d\n", scene.GetImageCount(),
                scene.GetImageCount() == 1 && scene.GetImageAt(0) == bkg, bkg->GetWidth(),
                bkg->GetHeight());
    delete game;
    asmMachine::RunningGame = nullptr;
    std::printf("after %d\n", scene.GetImageCount());
    std::fflush(stdout);
    SceneManager::Current = nullptr;
  });
  EXPECT_EQ(r.out, "images 1, same 1, size 320x240\nafter 0\n");
  EXPECT_EQ(r.exitCode, 0);
}

// An index without a method answers with a message only while a game runs (nothing popped or
// pushed); with no game running every method but "play", unknown ones too, is fatal.
TEST(GameObject, UnknownIndexesAnswerOnlyWhileAGameRuns) {
  ScriptFolder folder;
  folder.SetScript("main.asm", Lines({"game g", "end game"}));
  ScriptResult r = RunInterpreter(folder, [](asmInterpreter& interpreter) {
    interpreter.Load();
    asmClassObj* api = interpreter.FindVar("gameapi");
    asmClassObj* game = interpreter.NewScriptObject("g", "g");
    PushArg(7);
    api->CallBuiltIn(asmGameObj::GAME_METHOD_COUNT);
    std::printf("depth %d\n", asmMachine::StackIndex);
    delete game;
    asmMachine::RunningGame = nullptr;
    asmMachine::ActiveObject = asmMachine::GlobalObject;
    api->CallBuiltIn(asmGameObj::GAME_METHOD_COUNT);
    std::printf("not reached\n");
  });
  EXPECT_EQ(r.out, "\nunknown instruction to object game 23\ndepth 0\n\ncall game method not within game!\n");
  EXPECT_EQ(r.exitCode, 1);
}

}  // namespace
