#include "platform/KeyPresses.h"

#ifdef RUV_HAVE_X11

#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xlibint.h>

namespace platform {
namespace {

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

// Xlib's own conversions from the wire, which the one below wraps.
WireToEvent PressFromWire = nullptr;
WireToEvent ReleaseFromWire = nullptr;
// The last release read and not yet followed by a press: its key and time.
bool releaseWaiting = false;
unsigned releasedKey = 0;
Time releasedAt = 0;

// Runs as Xlib reads each key event from the connection, before anyone (SDL included) sees
// it in the queue. A press within 2 ms of the release before it is dated 2 ms after that
// release: with the X server's repeats sent without releases, it is a new press.
Bool KeyEventFromWire(Display* display, XEvent* event, xEvent* wire) {
  const bool press = (wire->u.u.type & 0x7f) == KeyPress;
  const WireToEvent convert = press ? PressFromWire : ReleaseFromWire;
  const Bool kept = convert != nullptr ? convert(display, event, wire) : False;
  if (!kept) return kept;
  if (!press) {
    releaseWaiting = true;
    releasedKey = event->xkey.keycode;
    releasedAt = event->xkey.time;
  } else {
    if (releaseWaiting && event->xkey.keycode == releasedKey && event->xkey.time - releasedAt < 2)
      event->xkey.time = releasedAt + 2;
    releaseWaiting = false;
  }
  return kept;
}

}  // namespace

bool DeliverEveryKeyPress() {
  static Display* hooked = nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr)
    return false;
  Display* display = info.info.x11.display;
  if (display == hooked) return true;
  if (info.info.x11.lock_func != nullptr) info.info.x11.lock_func();
  Bool supported = False;
  const bool detectable = XkbSetDetectableAutoRepeat(display, True, &supported) && supported;
  // Without it a release followed at once by a press may be X's repeat: SDL's rule stays.
  if (detectable) {
    PressFromWire = XESetWireToEvent(display, KeyPress, KeyEventFromWire);
    ReleaseFromWire = XESetWireToEvent(display, KeyRelease, KeyEventFromWire);
    releaseWaiting = false;
    hooked = display;
  }
  if (info.info.x11.unlock_func != nullptr) info.info.x11.unlock_func();
  return detectable;
}

}  // namespace platform

#else

namespace platform {

bool DeliverEveryKeyPress() { return false; }

}  // namespace platform

#endif
