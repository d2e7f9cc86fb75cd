// The frame loop: events pushed into SDL's queue reach the program's handlers in order and by
// the loop's rules; the sleep of a frame follows the catch-up rule.
#include "engine/GameAPI.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/MusicPlayer.h"
#include "engine/SceneManager.h"
#include "engine/Sygnal.h"
#include "engine/xqCanvas.h"
#include "platform/QuitSignal.h"
#include "scene/xqButton.h"
#include "scene/xqTekst.h"
#include "support/DrawingKit.h"
#include "support/EventKit.h"

namespace {

// A program that writes down every handler call.
class RecordingProgram : public GameAPI {
public:
  std::vector<std::string> calls;
  bool pauseAtInit = false;

  void OnMouseMove() override { calls.push_back("mousemove"); }
  void OnLeftDown() override { calls.push_back("leftdown"); }
  void OnRightDown() override { calls.push_back("rightdown"); }
  void OnLeftUp() override { calls.push_back("leftup"); }
  void OnRightUp() override { calls.push_back("rightup"); }
  void OnKeyDown() override { calls.push_back("keydown " + std::to_string(SceneManager::Event.key.keysym.sym)); }
  void OnKeyUp() override { calls.push_back("keyup"); }
  void OnMusicFin() override { calls.push_back("musicfin"); }
  void OnAppMouseOff() override { calls.push_back("mouseoff"); }
  void OnAppMouseOn() override { calls.push_back("mouseon"); }
  void OnAppActivate() override { calls.push_back("activate"); }
  void OnAppDeactivate() override { calls.push_back("deactivate"); }
  void OnInit() override
  {
    calls.push_back("init");
    if (pauseAtInit)
      Pause();
  }
  void OnExit() override { calls.push_back("exit"); }
};

class RecordingButton : public xqButton {
public:
  std::vector<std::string>* log = nullptr;
  std::string name;
  void OnClick() override { log->push_back(name + " click"); }
  void OnRel() override { log->push_back(name + " rel"); }
};

using ruvtest::PushActive;
using ruvtest::PushButton;
using ruvtest::PushButtonAt;
using ruvtest::PushKey;
using ruvtest::PushQuit;

void DrainEvents()
{
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
}

class FrameLoopTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ruvtest::StartVideo(800, 600);
    SDL_WarpMouse(0, 0);
    DrainEvents();
    scene = std::make_unique<SceneManager>();
    SceneManager::Current = scene.get();
    GameAPI::FrameDelay = 0;
    Uint8* keys = SDL_GetKeyState(nullptr);
    keys[SDLK_LALT] = 0;
    keys[SDLK_RALT] = 0;
    SceneManager::MouseX = 0;
    SceneManager::MouseY = 0;
    platform::ForgetQuit();
  }
  void TearDown() override
  {
    // The window's close pushed by a test is a quit of the whole process; forgotten here.
    platform::ForgetQuit();
    DrainEvents();
    scene.reset();
    SceneManager::Current = nullptr;
    GameAPI::FrameDelay = 33;
  }

  std::unique_ptr<SceneManager> scene;
};

TEST_F(FrameLoopTest, EventsReachTheHandlersInOrderAndTheCloseStopsWithExit)
{
  RecordingProgram program;
  PushKey(SDL_KEYDOWN, SDLK_a);
  PushKey(SDL_KEYUP, SDLK_a);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE);  // ignored
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
  SDL_Event motion = {};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 50;
  motion.motion.y = 60;
  SDL_PushEvent(&motion);  // ignored: the pointer is polled once per frame
  PushActive(SDL_APPINPUTFOCUS, 1);
  PushActive(SDL_APPACTIVE, 0);
  PushActive(SDL_APPMOUSEFOCUS, 1);
  PushActive(SDL_APPMOUSEFOCUS, 0);
  PushQuit();
  PushKey(SDL_KEYDOWN, SDLK_b);  // taken after the stop: dropped
  PushKey(SDL_KEYDOWN, SDLK_c);  // stays queued for the next program

  EXPECT_STREQ("exit", program.Run());

  std::vector<std::string> expected = {"init", "keydown 97", "keyup", "leftdown", "leftup", "rightdown", "rightup",
                                       "activate", "deactivate", "mouseon", "mouseoff", "exit"};
  EXPECT_EQ(expected, program.calls);
  EXPECT_EQ(0, SceneManager::IsLButtonDown());
  SDL_Event left;
  ASSERT_EQ(1, SDL_PollEvent(&left));
  EXPECT_EQ(SDL_KEYDOWN, left.type);
  EXPECT_EQ(SDLK_c, left.key.keysym.sym);
}

TEST_F(FrameLoopTest, F4StopsWithExitOnlyWithTheLeftAltHeld)
{
  struct Case {
    SDLKey heldAlt;
    bool stops;
  } cases[] = {{SDLK_LALT, true}, {SDLK_RALT, false}, {SDLK_UNKNOWN, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heldAlt);
    Uint8* keys = SDL_GetKeyState(nullptr);
    keys[SDLK_LALT] = c.heldAlt == SDLK_LALT;
    keys[SDLK_RALT] = c.heldAlt == SDLK_RALT;
    RecordingProgram program;
    PushKey(SDL_KEYDOWN, SDLK_F4);
    PushQuit();
    PushKey(SDL_KEYDOWN, SDLK_z);
    EXPECT_STREQ("exit", program.Run());
    SDL_Event left;
    if (c.stops) {
      // F4 stopped the program: the close was taken and dropped, the next key stays queued.
      EXPECT_EQ((std::vector<std::string>{"init", "exit"}), program.calls);
      ASSERT_EQ(1, SDL_PollEvent(&left));
      EXPECT_EQ(SDLK_z, left.key.keysym.sym);
    } else {
      EXPECT_EQ((std::vector<std::string>{"init", "keydown 285", "exit"}), program.calls);
      EXPECT_EQ(0, SDL_PollEvent(&left));
    }
    keys[SDLK_LALT] = 0;
    keys[SDLK_RALT] = 0;
    DrainEvents();
  }
}

// The window's close, Alt+F4 and a signal's request are quits of the process: each ends the
// run with "exit" after its end operation, and the quit stays asked for afterwards, taken,
// whatever the end operation named (the script runtime and the program loop then start
// nothing). Another stop is no quit.
TEST_F(FrameLoopTest, TheCloseAltF4AndASignalAreQuitsThatStayAskedFor)
{
  struct Renaming : RecordingProgram {
    void OnExit() override
    {
      RecordingProgram::OnExit();
      PlayGame("again");
    }
  };
  const struct {
    const char* what;
    void (*ask)();
  } cases[] = {
      {"close", [] { PushQuit(); }},
      {"Alt+F4",
       [] {
         SDL_GetKeyState(nullptr)[SDLK_LALT] = 1;
         PushKey(SDL_KEYDOWN, SDLK_F4);
       }},
      {"signal", [] { platform::AskQuit(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::ForgetQuit();
    Renaming program;
    c.ask();
    program.Run();
    SDL_GetKeyState(nullptr)[SDLK_LALT] = 0;
    EXPECT_EQ((std::vector<std::string>{"init", "exit"}), program.calls);
    EXPECT_TRUE(platform::QuitAsked());
    EXPECT_FALSE(platform::QuitPending());
  }
  platform::ForgetQuit();
  struct KeyStops : RecordingProgram {
    void OnKeyDown() override
    {
      RecordingProgram::OnKeyDown();
      PlayGame("exit");
    }
  } stopped;
  PushKey(SDL_KEYDOWN, SDLK_F4);  // F4 alone
  EXPECT_STREQ("exit", stopped.Run());
  EXPECT_FALSE(platform::QuitAsked());
}

// A program that ends paused (the script game that pauses, then plays the next) leaves the
// scene paused only until the next program runs: what outlives it (a timer, a button of the
// global code) and the music go on, and the next program starts unpaused, its resume harmless.
TEST_F(FrameLoopTest, TheNextProgramStartsWithWhatAPausedOneLeftRunning)
{
  struct FrameCounter : Sygnal {
    int ticks = 0;
    void Tick() override
    {
      if (!IsPaused())
        ticks++;
    }
  } counter;
  scene->AddTimer(&counter);
  xqCanvas picture(0, 0, 40, 40);
  picture.Fill(255, 0, 0, 255);
  xqButton button;
  button.SetImages(&picture, nullptr, nullptr);
  scene->AddButton(&button);

  struct PausingSwitcher : RecordingProgram {
    void OnInit() override
    {
      Pause();
      PlayGame("next");
    }
  } paused;
  EXPECT_STREQ("next", paused.Run());
  EXPECT_TRUE(counter.IsPaused());
  EXPECT_TRUE(button.IsPaused());

  struct ThreeFrames : RecordingProgram {
    FrameCounter* counter = nullptr;
    int pausedAtInit = -1;
    void OnInit() override
    {
      RecordingProgram::OnInit();
      pausedAtInit = IsPaused();
      Resume();  // nothing to resume
    }
    void OnKeyDown() override
    {
      RecordingProgram::OnKeyDown();
      if (counter->ticks == 3)
        Stop();
      else
        PushKey(SDL_KEYDOWN, SDLK_a);  // taken in the next frame
    }
  } next;
  next.counter = &counter;
  PushKey(SDL_KEYDOWN, SDLK_a);
  next.Run();
  EXPECT_EQ(0, next.pausedAtInit);
  EXPECT_FALSE(button.IsPaused());
  EXPECT_EQ(3, counter.ticks);
  EXPECT_FALSE(next.IsPaused());

  scene->RemoveButton(&button);
  scene->RemoveTimer(&counter);
}

TEST_F(FrameLoopTest, PlayGameFromAHandlerEndsTheRunWithThatName)
{
  class Switcher : public RecordingProgram {
  public:
    void OnKeyDown() override
    {
      RecordingProgram::OnKeyDown();
      PlayGame("second");
    }
  } program;
  PushKey(SDL_KEYDOWN, SDLK_x);
  PushKey(SDL_KEYUP, SDLK_x);  // dropped
  EXPECT_STREQ("second", program.Run());
  EXPECT_EQ((std::vector<std::string>{"init", "keydown 120", "exit"}), program.calls);
}

// Two buttons over the same point: the higher one takes the press, the program's own left
// handler gets nothing; the release reaches the button and the program.
TEST_F(FrameLoopTest, LeftPressGoesToTheHighestButtonFirst)
{
  xqCanvas low(10, 10, 40, 40), high(20, 20, 40, 40);
  low.Fill(255, 0, 0, 255);
  high.Fill(0, 255, 0, 255);
  low.SetZ(5);
  high.SetZ(7);
  RecordingProgram program;
  RecordingButton lowButton, highButton;
  lowButton.log = highButton.log = &program.calls;
  lowButton.name = "low";
  highButton.name = "high";
  lowButton.SetImages(&low, nullptr, nullptr);
  highButton.SetImages(&high, nullptr, nullptr);
  scene->AddButton(&lowButton);
  scene->AddButton(&highButton);

  PushButtonAt(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 30);
  PushButtonAt(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 30);
  PushQuit();
  program.Run();
  EXPECT_EQ((std::vector<std::string>{"init", "mousemove", "high click", "high rel", "leftup", "exit"}),
            program.calls);

  scene->RemoveButton(&lowButton);
  scene->RemoveButton(&highButton);
}

// A press and a release are handled where their own events were made, not where the pointer
// was last polled (SDL's pointer stays at 0, 0 here): each comes after the move to its place,
// so a quick click after a quick move lands where it was made, on a button too.
TEST_F(FrameLoopTest, PressesAndReleasesAreHandledWhereTheirEventsWereMade)
{
  struct PlacingProgram : RecordingProgram {
    std::string At() { return " " + std::to_string(SceneManager::MouseX) + "," + std::to_string(SceneManager::MouseY); }
    void OnMouseMove() override { calls.push_back("mousemove" + At()); }
    void OnLeftDown() override { calls.push_back("leftdown" + At()); }
    void OnLeftUp() override { calls.push_back("leftup" + At()); }
    void OnRightDown() override { calls.push_back("rightdown" + At()); }
    void OnRightUp() override { calls.push_back("rightup" + At()); }
  } program;
  xqCanvas picture(100, 100, 20, 20);
  picture.Fill(255, 0, 0, 255);
  RecordingButton button;
  button.log = &program.calls;
  button.name = "button";
  button.SetImages(&picture, nullptr, nullptr);
  scene->AddButton(&button);

  PushButtonAt(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 60);
  PushButtonAt(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 70, 80);
  PushButtonAt(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 70, 80);  // where it is already: no move
  PushButtonAt(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 90, 95);
  PushButtonAt(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 110, 110);
  PushButtonAt(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 111, 111);
  PushQuit();
  program.Run();
  EXPECT_EQ((std::vector<std::string>{"init", "mousemove 50,60", "leftdown 50,60", "mousemove 70,80", "leftup 70,80",
                                      "rightdown 70,80", "mousemove 90,95", "rightup 90,95", "mousemove 110,110",
                                      "button click", "mousemove 111,111", "button rel", "leftup 111,111", "exit"}),
            program.calls);
  scene->RemoveButton(&button);
}

// A move to a press's place that stops the program drops the press.
TEST_F(FrameLoopTest, APressWhoseMoveStopsTheProgramIsDropped)
{
  struct StoppingProgram : RecordingProgram {
    void OnMouseMove() override
    {
      calls.push_back("mousemove");
      PlayGame("next");
    }
  } program;
  PushButtonAt(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 40);
  EXPECT_STREQ("next", program.Run());
  EXPECT_EQ((std::vector<std::string>{"init", "mousemove", "exit"}), program.calls);
}

// An event a handler brings about is taken in the next frame: a handler that makes one each
// time it runs cannot keep the first frame's event step going for ever.
TEST_F(FrameLoopTest, AnEventAHandlerBringsAboutWaitsForTheNextFrame)
{
  struct EchoingProgram : RecordingProgram {
    int frames = 0;
    int echoes = 0;
    void OnKeyDown() override
    {
      calls.push_back("keydown after " + std::to_string(frames) + " frames");
      if (++echoes < 10)
        PushKey(SDL_KEYDOWN, SDLK_a);
    }
  } program;
  // Counts the frames (timers are ticked after the event step) and stops the third.
  struct FrameCounter : Sygnal {
    EchoingProgram* program = nullptr;
    void Tick() override
    {
      if (++program->frames == 3)
        program->Stop();
    }
  } counter;
  counter.program = &program;
  scene->AddTimer(&counter);
  PushKey(SDL_KEYDOWN, SDLK_a);
  program.Run();
  scene->RemoveTimer(&counter);
  EXPECT_EQ((std::vector<std::string>{"init", "keydown after 0 frames", "keydown after 1 frames",
                                      "keydown after 2 frames", "exit"}),
            program.calls);
}

// While paused, neither the buttons nor the program's mouse and key handlers get anything;
// the activation events still come.
TEST_F(FrameLoopTest, PausedProgramIgnoresPressesAndKeys)
{
  xqCanvas picture(0, 0, 40, 40);
  picture.Fill(255, 0, 0, 255);
  RecordingProgram program;
  program.pauseAtInit = true;
  RecordingButton button;
  button.log = &program.calls;
  button.name = "button";
  button.SetImages(&picture, nullptr, nullptr);
  scene->AddButton(&button);

  PushButtonAt(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5);
  PushButtonAt(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 5);
  PushKey(SDL_KEYDOWN, SDLK_a);
  PushActive(SDL_APPINPUTFOCUS, 1);
  PushQuit();
  program.Run();
  EXPECT_EQ((std::vector<std::string>{"init", "activate", "exit"}), program.calls);
  EXPECT_TRUE(program.IsPaused());
  program.Resume();
  EXPECT_FALSE(button.IsPaused());

  scene->RemoveButton(&button);
}

TEST_F(FrameLoopTest, MusicEndIsReportedOnceAndClearedAtTheEndOfTheRun)
{
  class OneFrame : public RecordingProgram {
  public:
    void OnMusicFin() override
    {
      RecordingProgram::OnMusicFin();
      MusicPlayer::Finished = 1;  // raised again: only the next frame or the end of the run sees it
      Stop();
    }
  } program;
  MusicPlayer::Finished = 1;
  EXPECT_STREQ("exit", program.Run());
  EXPECT_EQ((std::vector<std::string>{"init", "musicfin", "exit"}), program.calls);
  EXPECT_EQ(0, MusicPlayer::Finished.load());
}

TEST_F(FrameLoopTest, PolledPointerMovesTheCursorOncePerFrame)
{
  class Mover : public RecordingProgram {
  public:
    int frames = 0;
    void OnInit() override
    {
      RecordingProgram::OnInit();
      SDL_WarpMouse(123, 45);
    }
    void OnMouseMove() override
    {
      calls.push_back("mousemove " + std::to_string(SceneManager::MouseX) + "," + std::to_string(SceneManager::MouseY));
      Stop();
    }
  } program;
  DrainEvents();
  program.Run();
  EXPECT_EQ((std::vector<std::string>{"init", "mousemove 123,45", "exit"}), program.calls);
}

TEST_F(FrameLoopTest, TheActiveTextFieldTypesBeforeTheProgramSeesTheKey)
{
  RecordingProgram program;
  xqTekst first("a");
  xqTekst second("");
  program.SetActiveText(&first);
  EXPECT_TRUE(first.IsUnlocked());
  program.SetActiveText(&second);  // the first is locked again
  EXPECT_FALSE(first.IsUnlocked());
  EXPECT_TRUE(program.IsActiveText(&second));
  SDL_Event key = {};
  key.type = SDL_KEYDOWN;
  key.key.type = SDL_KEYDOWN;
  key.key.state = SDL_PRESSED;
  key.key.keysym.sym = SDLK_x;
  key.key.keysym.unicode = 'x';
  SDL_PushEvent(&key);
  PushQuit();
  program.Run();
  EXPECT_STREQ(second.GetText(), "x");
  EXPECT_EQ((std::vector<std::string>{"init", "keydown 120", "exit"}), program.calls);
  program.ClearActiveText();
  EXPECT_FALSE(second.IsUnlocked());
  EXPECT_FALSE(program.IsActiveText(&second));
}

// A text field that dies while it is the active one is no longer typed into.
TEST_F(FrameLoopTest, AnActiveTextFieldThatDiesReceivesNoKeys)
{
  RecordingProgram program;
  auto field = std::make_unique<xqTekst>("a");
  program.SetActiveText(field.get());
  field.reset();
  SDL_Event key = {};
  key.type = SDL_KEYDOWN;
  key.key.type = SDL_KEYDOWN;
  key.key.state = SDL_PRESSED;
  key.key.keysym.sym = SDLK_x;
  key.key.keysym.unicode = 'x';
  SDL_PushEvent(&key);
  PushQuit();
  program.Run();
  EXPECT_EQ((std::vector<std::string>{"init", "keydown 120", "exit"}), program.calls);
  program.ClearActiveText();
}

// The sleep of a frame, as a pure calculation: a frame that overran by more than twice the
// delay sets a debt (the largest such excess) that the next normal frame pays in one piece;
// no frame sleeps longer than the bound.
TEST(FrameSleepTime, CatchUpRule)
{
  struct Step {
    int delay, elapsed, sleep, debtAfter;
  };
  std::vector<std::vector<Step>> sequences = {
      {{33, 100, 0, 34}, {33, 20, 0, 0}, {33, 20, 13, 0}},      // frames of 100, 20, 20 ms
      {{33, 100, 0, 34}, {33, 80, 0, 34}, {33, 5, 0, 0}},       // the larger excess is kept
      {{33, 70, 0, 4}, {33, 10, 19, 0}},                        // debt smaller than the rest
      {{33, 66, 0, 0}, {33, 33, 0, 0}, {33, 0, 33, 0}},         // exactly 2 x D is no overrun
      {{0, 0, 0, 0}, {0, 5, 0, 5}, {0, 0, 0, 0}},               // delay 0: never sleeps
      {{2000000000, 0, kLongestFrameSleepMs, 0}, {-5, 3, 0, 13}},  // extreme delays do not overflow
      // A frame sleeps at most kLongestFrameSleepMs, also after a debt is paid.
      {{kLongestFrameSleepMs, 0, kLongestFrameSleepMs, 0}, {kLongestFrameSleepMs + 1, 0, kLongestFrameSleepMs, 0},
       {33, 100, 0, 34}, {2147483647, 5, kLongestFrameSleepMs, 0}},
  };
  for (size_t s = 0; s < sequences.size(); s++) {
    int debt = 0;
    for (size_t i = 0; i < sequences[s].size(); i++) {
      const Step& step = sequences[s][i];
      SCOPED_TRACE(testing::Message() << "sequence " << s << " frame " << i);
      EXPECT_EQ(step.sleep, FrameSleepTime(step.delay, step.elapsed, debt));
      EXPECT_EQ(step.debtAfter, debt);
    }
  }
}

}  // namespace
