// PointPicture: a picture of the screen's size holding many small opaque squares of one colour
// each (the walk-path editor's graph: thousands of lines of points and a marker a vertex), so
// that the screen gets them all in one blit, and a change of a few of them is painted into it
// only where it lies.
//
// A square is taken in as a spot: the rectangle of the screen surface that the blit of a canvas
// of that size and place lands on (clipped as the blit clips it) and its one opaque pixel.
// Painting fills the spots in drawing order, the later over the earlier. The engine blits an
// opaque pixel as it is, so the picture blitted onto the screen lands the very pixels that
// blitting such canvases one after another lands. A screen that the engine does not blend
// pixel by pixel in the picture's own layout makes the picture fail: its user then draws the
// squares as drawables itself.
//
// Its pixels are its own: they change only through it, and the screen shows a change only once
// its user asks for a redraw of what it changed.
#pragma once

#include <SDL/SDL.h>

#include "engine/Image.h"
#include "engine/ScreenRect.h"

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

  // What a square lands on the screen: one pixel over a rectangle of the screen surface.
  struct Spot {
    ScreenRect rect;
    Uint32 pixel = 0;
  };
  // The pixel of an opaque colour in the picture's layout (after BeginWhole).
  Uint32 Opaque(int r, int g, int b) const;
  // The spot of a size x size square of that pixel with its top-left corner at (x, y) of the
  // application area: false when it lands nothing on the screen.
  bool TakeSquare(long long x, long long y, int size, Uint32 pixel, Spot& spot) const;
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
