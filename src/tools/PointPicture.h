// PointPicture: a picture of the screen's size holding what many small drawables of one
// colour each draw (the squares of the walk-path editor's graph: thousands of lines of points
// and a marker a vertex), so that the screen gets them all in one blit, and a change of a few
// of them is painted into it only where it lies.
//
// A drawable is taken in as a spot: the rectangle of the screen surface its own draw blits its
// picture onto (its visible part, where it lands, clipped as the blit clips it) and the one
// pixel it lands there. Painting fills the spots in drawing order, the later over the earlier.
// Every pixel a drawable lands must be that one opaque pixel (or all of them transparent: it
// lands nothing): the engine blits an opaque pixel as it is, so the picture blitted onto the
// screen lands the very pixels that blitting the drawables one after another lands. A drawable
// with other pixels, with a filter or a drawing mode of its own, or a screen that the engine
// does not blend pixel by pixel makes the picture fail: its user then draws the drawables
// itself.
//
// Its pixels are its own: they change only through it, and the screen shows a change only once
// its user asks for a redraw of what it changed.
#pragma once

#include <SDL/SDL.h>

#include "engine/Image.h"
#include "engine/ScreenRect.h"

class Obraz;

class PointPicture {
public:
  PointPicture();
  ~PointPicture();
  PointPicture(const PointPicture&) = delete;
  PointPicture& operator=(const PointPicture&) = delete;

  // Whether it holds a whole painting made for the screen as it is now (its surface, its size
  // and the centring offsets).
  bool IsCurrent() const;
  // Whether a painting since the last Forget found something it cannot hold.
  bool HasFailed() const { return failed; }
  // The next painting starts afresh: not current, not failed.
  void Forget();

  // Begins a whole painting: made for the screen as it is now and cleared. False when the
  // screen is not one it can stand for (it has failed then).
  bool BeginWhole();
  // Ends a whole painting (the spots taken and painted): current unless it failed. The result.
  bool EndWhole();
  // The whole screen, in screen surface coordinates.
  ScreenRect Whole() const;
  // Makes the part transparent.
  void Clear(const ScreenRect& part);

  // What a drawable lands on the screen: one pixel over a rectangle of the screen surface.
  struct Spot {
    ScreenRect rect;
    Uint32 pixel = 0;
  };
  // The drawable's spot as its draw lands it now: false when it lands nothing. One that cannot
  // be held as a spot makes the picture fail.
  bool Take(Obraz* drawable, Spot& spot);
  // Paints the spot's pixels that lie in the part (screen surface coordinates).
  void Paint(const Spot& spot, const ScreenRect& part);

  // The picture blitted onto the screen.
  void Draw();

private:
  Image picture;
  bool current;
  bool failed;
  // The screen it was made for.
  const SDL_Surface* screenSeen;
  int widthSeen, heightSeen;
  int offsetXSeen, offsetYSeen;
};
