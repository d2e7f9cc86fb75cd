#include "tools/ToolKeys.h"

#include <SDL/SDL.h>

#include "engine/EventQueue.h"
#include "engine/SceneManager.h"

namespace {

// The modifier bit of a modifier key; 0 for every other key.
int ModifierBit(int key) {
  switch (key) {
    case SDLK_LCTRL: return KMOD_LCTRL;
    case SDLK_RCTRL: return KMOD_RCTRL;
    case SDLK_LSHIFT: return KMOD_LSHIFT;
    case SDLK_RSHIFT: return KMOD_RSHIFT;
    case SDLK_LALT: return KMOD_LALT;
    case SDLK_RALT: return KMOD_RALT;
    default: return 0;
  }
}

}  // namespace

int ToolKeyHeld(int key) {
  const SDL_Event& event = SceneManager::Event;
  if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && (event.key.keysym.mod & ModifierBit(key)) != 0)
    return 1;
  // Reads what the system has queued (the keyboard state follows it), then looks at the queue.
  SceneManager::UpdateKeyState();
  SDL_Event waiting[64];
  const int count = eventqueue::PeekKeyEvents(waiting, 64);
  // A release still waiting: held until then. A press still waiting: a repeat of a key pressed
  // before (SDL's key repeat sends more presses while a key is held), or a new press after the
  // event, which the key events dispatched so far tell apart.
  for (int i = 0; i < count; i++) {
    if (static_cast<int>(waiting[i].key.keysym.sym) != key) continue;
    if (waiting[i].type == SDL_KEYUP) return 1;
    return SceneManager::IsKeyPressedByEvents(key);
  }
  return SceneManager::GetKeyState(key);
}

int ToolKeyPressed(int key) { return SceneManager::IsKey(key) && !SceneManager::IsKeyRepeat() ? 1 : 0; }

int ToolKeyRepeated() { return SceneManager::IsKeyRepeat(); }

int TypingKeys::Takes() {
  const SDL_Event& event = SceneManager::Event;
  if (event.type != SDL_KEYDOWN) return 1;
  const int key = static_cast<int>(event.key.keysym.sym);
  if (!SceneManager::IsKeyRepeat()) {
    pressedKey = key;
    return 1;
  }
  return key == pressedKey ? 1 : 0;
}
