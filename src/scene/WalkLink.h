// What a walking animation asks of the path finder linked to it. The path finder implements
// this; an animation holds it as a borrowed pointer (Animacja::SetPathFinder) and never owns it.
//
// While linked, the animation's own per-frame tick drives the walk: Step once each time a
// frame's delay has run out (before the end-of-frame event and before the frame advances), and
// RestartWalk in place of ending or looping the action at its last frame. An animation that
// dies while a path finder is still linked calls AnimationDestroyed, so the path finder never
// keeps a dead animation; a path finder that dies first unlinks itself (SetPathFinder(null)).
#pragma once

class Animacja;

class WalkLink {
 public:
  virtual ~WalkLink() = default;

  // One animation frame of walking.
  virtual void Step() = 0;
  // The current action has shown its last frame: play it again while walking.
  virtual void RestartWalk() = 0;
  // The linked animation is being destroyed: forget it without calling it.
  virtual void AnimationDestroyed(Animacja* animation) = 0;
};
