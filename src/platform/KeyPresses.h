// Key presses as the window system delivers them, every one of them.
//
// SDL 1.2 on X11 tells the presses of X's own key repeat by a release followed within 2 ms by
// a press of the same key, and drops both. A user typing fast (a paste tool types 200
// characters a second) makes such pairs whenever the X server handles two key events in one
// go, and the second of a doubled letter is lost ("bookkeeper" arrives as "bokeper"). Asked
// here, the X server sends no releases for its repeats (X's detectable auto-repeat), SDL drops
// its repeated presses as presses of a key already down, and SDL's own key repeat goes on as
// before; so a press that follows a release is always a new press, however soon it comes, and
// is dated so that SDL takes it for one.
#pragma once

namespace platform {

// Called once SDL's video is up (the scene's first construction does it). True when every key
// press is delivered from now on; false when the window system is not X11 or cannot tell its
// repeats apart, and SDL's own handling stays.
bool DeliverEveryKeyPress();

}  // namespace platform
