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
  const SDL_Event& event = SceneManager::Event;
  if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && (event.key.keysym.mod & ModifierBit(key)) != 0)
    return 1;
  // Reads what the system has queued (the keyboard state follows it), then looks at the queue.
  SceneManager::UpdateKeyState();
  SDL_Event waiting[64];
  const int count = SDL_PeepEvents(waiting, 64, SDL_PEEKEVENT, SDL_KEYDOWNMASK | SDL_KEYUPMASK);
  for (int i = 0; i < count; i++)
    if (waiting[i].key.keysym.sym == key) return waiting[i].type == SDL_KEYUP ? 1 : 0;
  return SceneManager::GetKeyState(key);
}
