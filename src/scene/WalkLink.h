// What a walking animation asks of the path finder linked to it. The path finder implements
// this; an animation holds it as a borrowed pointer (Animacja::SetPathFinder) and never owns it.
//
// While linked, the animation's own per-frame tick drives the walk: Step once each time a
// frame's delay has run out (before the end-of-frame event and before the frame advances), and
// RestartWalk in place of ending or looping the action at its last frame. The path finder holds
// the animation by links the animation empties when it dies or is deleted, and empties the
// animation's walk link itself (SetPathFinder(null)) when it dies or is deleted first; an
// animation that is deleted lets go of its walk link at once, without calling it.
#pragma once

class WalkLink {
 public:
  virtual ~WalkLink() = default;

  // One animation frame of walking.
  virtual void Step() = 0;
  // The current action has shown its last frame: play it again while walking.
  virtual void RestartWalk() = 0;
};
