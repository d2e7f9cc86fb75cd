// SDL events put in the queue by tests, as the window system would deliver them to the frame
// loop: keys, mouse buttons, focus changes and the window's close.
#pragma once

#include <SDL/SDL.h>

#include <string>

#include "engine/EventQueue.h"

namespace ruvtest {

// A key press (SDL_KEYDOWN) or release (SDL_KEYUP), with the character it types (its
// Unicode value; 0 for none).
inline void PushKey(Uint8 type, SDLKey key, Uint16 unicode = 0) {
  SDL_Event event = {};
  event.type = type;
  event.key.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  event.key.keysym.unicode = unicode;
  SDL_PushEvent(&event);
}

// A mouse button press (SDL_MOUSEBUTTONDOWN) or release (SDL_MOUSEBUTTONUP) made at (x, y) of
// the window: the frame loop handles it there, wherever it polled the pointer.
inline void PushButtonAt(Uint8 type, Uint8 button, int x, int y) {
  SDL_Event event = {};
  event.type = type;
  event.button.type = type;
  event.button.button = button;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = static_cast<Uint16>(x);
  event.button.y = static_cast<Uint16>(y);
  SDL_PushEvent(&event);
}

// The same where the pointer is now.
inline void PushButton(Uint8 type, Uint8 button) {
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  PushButtonAt(type, button, x, y);
}

// The window gaining or losing the state given (SDL_APPACTIVE, SDL_APPINPUTFOCUS, ...).
inline void PushActive(Uint8 state, Uint8 gain) {
  SDL_Event event = {};
  event.type = SDL_ACTIVEEVENT;
  event.active.type = SDL_ACTIVEEVENT;
  event.active.state = state;
  event.active.gain = gain;
  SDL_PushEvent(&event);
}

// The characters of a UTF-8 text (well formed, up to U+FFFF as SDL 1.2 carries them), each
// with the key SDL 1.2 gives it on X11: an ASCII character's own key (a letter's lower case),
// a Latin-1 one's SDLK_WORLD key (228 for U+00E4), others none (the euro sign among them).
template <class Each>
void ForEachTypedKey(const std::string& text, Each&& each) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const int more = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : 2;
    Uint16 unicode = more == 0 ? lead : more == 1 ? lead & 0x1F : lead & 0x0F;
    for (int k = 1; k <= more && i + k < text.size(); k++)
      unicode = static_cast<Uint16>(unicode << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F));
    i += 1 + more;
    SDLKey key = SDLK_UNKNOWN;
    if (unicode < 0x80)
      key = static_cast<SDLKey>(unicode >= 'A' && unicode <= 'Z' ? unicode + ('a' - 'A') : unicode);
    else if (unicode >= 0xA0 && unicode <= 0xFF)
      key = static_cast<SDLKey>(unicode);
    each(key, unicode);
  }
}

// A text (UTF-8) typed as the window system delivers it when keys come faster than frames:
// every press and release in one go, each through the scene's event filter as SDL offers what
// it reads (eventqueue::Offer), so that what does not fit into SDL's queue waits for the next
// frames.
inline void DeliverTyped(const std::string& text) {
  ForEachTypedKey(text, [](SDLKey key, Uint16 unicode) {
    for (Uint8 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event event = {};
      event.type = type;
      event.key.type = type;
      event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      event.key.keysym.sym = key;
      event.key.keysym.unicode = type == SDL_KEYDOWN ? unicode : 0;
      if (eventqueue::Offer(&event)) SDL_PushEvent(&event);
    }
  });
}

// The window's close: once the frame loop takes it, a quit of the whole process that stays
// asked for (platform::ForgetQuit forgets it).
inline void PushQuit() {
  SDL_Event event = {};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}

}  // namespace ruvtest
