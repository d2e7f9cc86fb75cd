// A user at the keyboard and mouse, inside a program's real frame loop: a drawable on the
// scene list whose per-frame tick runs one step of a script per frame. A step sets the keys
// held now (SDL's keyboard state), moves the mouse, pushes key and button events, or checks
// something; the events it pushes reach the program's handlers in the next frame, after which
// the frame loop polls the mouse (so a click is: move, press, release, one frame each). After
// the last step the window's close is pushed and the program ends with its OnExit. That close
// is a quit of the whole process; the script forgets it when it goes, so that the test can run
// programs again.
//
// Needs SceneManager::Current; frames are fastest with GameAPI::FrameDelay = 0.
#pragma once

#include <SDL/SDL.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/Obraz.h"
#include "engine/SceneManager.h"
#include "platform/QuitSignal.h"
#include "support/EventKit.h"

namespace ruvtest {

class FrameScript : public Obraz {
public:
  FrameScript() {
    SetZ(-1000000);
    SceneManager::Current->AddImage(this);
  }
  ~FrameScript() override {
    ReleaseHeld();
    platform::ForgetQuit();
  }

  void Draw() override {}
  void Tick() override {
    if (next < steps.size()) {
      steps[next++]();
    } else if (!quitPushed) {
      quitPushed = true;
      ReleaseHeld();
      PushQuit();
    }
  }

  // Any step of its own (checks, changes).
  FrameScript& Then(std::function<void()> step) {
    steps.push_back(std::move(step));
    return *this;
  }
  // A frame in which nothing happens.
  FrameScript& Wait(int frames = 1) {
    for (int i = 0; i < frames; i++) Then([] {});
    return *this;
  }
  // Press and release of a key, with other keys (modifiers) held meanwhile.
  FrameScript& Key(SDLKey key, std::initializer_list<SDLKey> held = {}, Uint16 unicode = 0) {
    std::vector<SDLKey> keys(held);
    Then([this, key, keys, unicode] {
      for (SDLKey k : keys) Hold(k);
      PushKey(SDL_KEYDOWN, key, unicode);
      PushKey(SDL_KEYUP, key, 0);
    });
    if (!keys.empty()) Then([this] { ReleaseHeld(); });
    return *this;
  }
  // A key pressed (and held) or released alone, as a modifier is.
  FrameScript& KeyDown(SDLKey key, Uint16 unicode = 0) {
    return Then([this, key, unicode] {
      Hold(key);
      PushKey(SDL_KEYDOWN, key, unicode);
    });
  }
  FrameScript& KeyUp(SDLKey key) {
    return Then([this, key] {
      SDL_GetKeyState(nullptr)[key] = 0;
      PushKey(SDL_KEYUP, key, 0);
    });
  }
  // Every character of a UTF-8 text typed as a key press carrying it (ForEachTypedKey); a
  // long text over several frames, as SDL's event queue holds no more than 128 events.
  FrameScript& Type(const std::string& text) {
    std::vector<std::pair<SDLKey, Uint16>> typed;
    ForEachTypedKey(text, [&typed](SDLKey key, Uint16 unicode) { typed.emplace_back(key, unicode); });
    const size_t perFrame = 50;
    for (size_t start = 0; start < typed.size() || start == 0; start += perFrame) {
      const std::vector<std::pair<SDLKey, Uint16>> part(typed.begin() + std::min(start, typed.size()),
                                                        typed.begin() + std::min(start + perFrame, typed.size()));
      Then([part] {
        for (const auto& key : part) {
          PushKey(SDL_KEYDOWN, key.first, key.second);
          PushKey(SDL_KEYUP, key.first, 0);
        }
      });
    }
    return *this;
  }
  // A held key's repeated presses, as SDL's key repeat sends them (the same press again, with
  // no release between, typing the same character), in a frame of their own.
  FrameScript& Repeat(SDLKey key, int times = 2, Uint16 unicode = 0) {
    return Then([key, times, unicode] {
      for (int i = 0; i < times; i++) PushKey(SDL_KEYDOWN, key, unicode);
    });
  }
  // A key held long enough to repeat, with other keys (modifiers) held meanwhile: its press
  // (typing the character given), then one repeated press in each of the next frames, then its
  // release and the others'.
  FrameScript& HoldKey(SDLKey key, int repeats, std::initializer_list<SDLKey> held = {}, Uint16 unicode = 0) {
    std::vector<SDLKey> keys(held);
    Then([this, key, keys, unicode] {
      for (SDLKey k : keys) Hold(k);
      Hold(key);
      PushKey(SDL_KEYDOWN, key, unicode);
    });
    for (int i = 0; i < repeats; i++) Repeat(key, 1, unicode);
    return Then([this, key] {
      ReleaseHeld();
      PushKey(SDL_KEYUP, key, 0);
    });
  }
  // A mouse button press where the mouse is, with repeated presses of a held key waiting in
  // the queue behind it (the key was held long enough to repeat).
  FrameScript& PressRepeating(Uint8 button, SDLKey repeating, int times = 2, Uint16 unicode = 0) {
    return Then([button, repeating, times, unicode] {
      PushButton(SDL_MOUSEBUTTONDOWN, button);
      for (int i = 0; i < times; i++) PushKey(SDL_KEYDOWN, repeating, unicode);
    });
  }
  FrameScript& MoveMouse(int x, int y) {
    return Then([x, y] { SDL_WarpMouse(static_cast<Uint16>(x), static_cast<Uint16>(y)); });
  }
  // Mouse button press or release where the mouse is, with keys held meanwhile (they stay
  // held until ReleaseKeys or the next key step with modifiers).
  FrameScript& Press(Uint8 button, std::initializer_list<SDLKey> held = {}) {
    std::vector<SDLKey> keys(held);
    return Then([this, button, keys] {
      for (SDLKey k : keys) Hold(k);
      PushButton(SDL_MOUSEBUTTONDOWN, button);
    });
  }
  FrameScript& Release(Uint8 button) {
    return Then([button] { PushButton(SDL_MOUSEBUTTONUP, button); });
  }
  FrameScript& ReleaseKeys() {
    return Then([this] { ReleaseHeld(); });
  }
  // Move, press, release.
  FrameScript& Click(int x, int y, Uint8 button = SDL_BUTTON_LEFT, std::initializer_list<SDLKey> held = {}) {
    MoveMouse(x, y);
    Press(button, held);
    Release(button);
    if (held.size() != 0) ReleaseKeys();
    return *this;
  }
  // Press at one point, move to the others one frame each, release at the last.
  FrameScript& Drag(std::initializer_list<std::pair<int, int>> points, std::initializer_list<SDLKey> held = {}) {
    bool first = true;
    for (const std::pair<int, int>& p : points) {
      MoveMouse(p.first, p.second);
      if (first) Press(SDL_BUTTON_LEFT, held);
      first = false;
    }
    Release(SDL_BUTTON_LEFT);
    if (held.size() != 0) ReleaseKeys();
    return *this;
  }

  bool Finished() const { return next >= steps.size(); }

private:
  void Hold(SDLKey key) {
    SDL_GetKeyState(nullptr)[key] = 1;
    held.push_back(key);
  }
  void ReleaseHeld() {
    for (SDLKey k : held) SDL_GetKeyState(nullptr)[k] = 0;
    held.clear();
  }

  std::vector<std::function<void()>> steps;
  size_t next = 0;
  bool quitPushed = false;
  std::vector<SDLKey> held;
};

}  // namespace ruvtest
