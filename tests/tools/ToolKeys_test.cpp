// Keys held with a key event or a click: the keyboard state, the event's modifiers, and a
// release still waiting in the queue (the key was let go after the event being handled).
#include "tools/ToolKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "engine/SceneManager.h"
#include "support/DrawingKit.h"
#include "support/EventKit.h"

namespace {

class ToolKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ruvtest::StartVideo(320, 240);
    Drain();
    SDL_GetKeyState(nullptr)[SDLK_LCTRL] = 0;
    SDL_GetKeyState(nullptr)[SDLK_SPACE] = 0;
    std::fill(std::begin(SceneManager::EventKeyStates), std::end(SceneManager::EventKeyStates), 0);
  }
  void TearDown() override {
    Drain();
    SceneManager::Event = SDL_Event{};
  }
  static void Drain() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
  }
  // The event the frame loop is handling: taken off the queue, as SDL_PollEvent does.
  static void Handle() { ASSERT_EQ(SDL_PollEvent(&SceneManager::Event), 1); }
};

TEST_F(ToolKeysTest, AClickCountsAKeyWhoseReleaseIsStillWaiting) {
  ruvtest::PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  ruvtest::PushKey(SDL_KEYUP, SDLK_SPACE);
  Handle();
  EXPECT_EQ(ToolKeyHeld(SDLK_SPACE), 1);
  EXPECT_EQ(ToolKeyHeld(SDLK_LCTRL), 0);
  Drain();

  // A press still waiting comes after the click: not held at the click, also when the
  // keyboard state, which follows every event read, says held already.
  for (int stateAhead : {0, 1}) {
    ruvtest::PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    ruvtest::PushKey(SDL_KEYDOWN, SDLK_LCTRL);
    ruvtest::PushKey(SDL_KEYUP, SDLK_LCTRL);
    Handle();
    SDL_GetKeyState(nullptr)[SDLK_LCTRL] = static_cast<Uint8>(stateAhead);
    EXPECT_EQ(ToolKeyHeld(SDLK_LCTRL), 0) << stateAhead;
    Drain();
  }
  SDL_GetKeyState(nullptr)[SDLK_LCTRL] = 0;

  // Held now: held, whatever waits.
  SDL_GetKeyState(nullptr)[SDLK_LCTRL] = 1;
  ruvtest::PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  Handle();
  EXPECT_EQ(ToolKeyHeld(SDLK_LCTRL), 1);
}

// A press waiting behind the click is a repeat when the key's own press was handled and its
// release was not: held, from the press to the release, whatever repeats arrive.
TEST_F(ToolKeysTest, RepeatedPressesOfAHeldKeyKeepItHeld) {
  SDL_EnableKeyRepeat(SDL_DEFAULT_REPEAT_DELAY, SDL_DEFAULT_REPEAT_INTERVAL);
  ruvtest::PushKey(SDL_KEYDOWN, SDLK_SPACE);
  Handle();
  SceneManager::NoteKeyEvent();
  ruvtest::PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  ruvtest::PushKey(SDL_KEYDOWN, SDLK_SPACE);  // repeats
  ruvtest::PushKey(SDL_KEYDOWN, SDLK_SPACE);
  Handle();
  EXPECT_EQ(ToolKeyHeld(SDLK_SPACE), 1);
  Drain();

  // Released: a press waiting behind the next click is a new one.
  ruvtest::PushKey(SDL_KEYUP, SDLK_SPACE);
  Handle();
  SceneManager::NoteKeyEvent();
  ruvtest::PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  ruvtest::PushKey(SDL_KEYDOWN, SDLK_SPACE);
  Handle();
  EXPECT_EQ(ToolKeyHeld(SDLK_SPACE), 0);
}

// A key's press is told from the presses key repeat sends while it is held, until its release;
// another key pressed meanwhile is a press of its own.
TEST_F(ToolKeysTest, APressIsToldFromItsRepeats) {
  struct {
    Uint8 type;
    SDLKey key;
    int pressed;   // ToolKeyPressed of the key
    int repeated;  // ToolKeyRepeated
  } events[] = {
      {SDL_KEYDOWN, SDLK_SPACE, 1, 0}, {SDL_KEYDOWN, SDLK_SPACE, 0, 1}, {SDL_KEYDOWN, SDLK_SPACE, 0, 1},
      {SDL_KEYDOWN, SDLK_a, 1, 0},     {SDL_KEYDOWN, SDLK_a, 0, 1},     {SDL_KEYUP, SDLK_SPACE, 0, 0},
      {SDL_KEYUP, SDLK_a, 0, 0},       {SDL_KEYDOWN, SDLK_SPACE, 1, 0},
  };
  int i = 0;
  for (const auto& e : events) {
    ruvtest::PushKey(e.type, e.key);
    Handle();
    SceneManager::NoteKeyEvent();
    SceneManager::SetKeyDown(e.type == SDL_KEYDOWN);
    EXPECT_EQ(ToolKeyPressed(e.key), e.pressed) << i;
    EXPECT_EQ(ToolKeyRepeated(), e.repeated) << i;
    i++;
  }
  // A click is no key event: neither a press nor a repeat.
  ruvtest::PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  Handle();
  SceneManager::NoteKeyEvent();
  EXPECT_EQ(ToolKeyPressed(SDLK_SPACE), 0);
  EXPECT_EQ(ToolKeyRepeated(), 0);
}

TEST_F(ToolKeysTest, AKeyCountsTheModifiersItWasTypedWith) {
  SDL_Event event = {};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = SDLK_s;
  event.key.keysym.mod = KMOD_LCTRL;
  SDL_PushEvent(&event);
  Handle();
  EXPECT_EQ(ToolKeyHeld(SDLK_LCTRL), 1);
  EXPECT_EQ(ToolKeyHeld(SDLK_LSHIFT), 0);
}

}  // namespace
