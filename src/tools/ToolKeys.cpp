#include "tools/ToolKeys.h"

#include <SDL/SDL.h>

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
  if (SceneManager::IsKeyDown(key)) return 1;
  const SDL_Event& event = SceneManager::Event;
  if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return 0;
  return (event.key.keysym.mod & ModifierBit(key)) != 0 ? 1 : 0;
}
