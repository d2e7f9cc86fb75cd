// PointPicture: a picture of the screen's size holding what many small drawables draw (the
// squares of the walk-path editor's graph: thousands of lines of points and a marker a
// vertex), so that the screen gets them all in one blit, and a change of a few of them is
// painted into it only where it lies.
//
// Painting copies, drawable after drawable in drawing order, the pixels that the drawable's
// own draw blits onto the screen (its visible part, where it lands on the screen surface).
// Every such pixel must be opaque or transparent: the engine blits an opaque pixel as it is
// and leaves the screen under a transparent one, so the picture blitted onto the screen lands
// the very pixels that blitting the drawables one after another lands. A drawable with another
// pixel, with a filter or a drawing mode of its own, or a screen that the engine does not blend
// pixel by pixel makes the picture fail: its user then draws the drawables itself.
//
// Its pixels are its own: they change only through it, and the screen shows a change only
// once its user asks for a redraw of what it changed.
#pragma once

#include "engine/Image.h"
#include "engine/ScreenRect.h"

class Obraz;
struct SDL_Surface;

class PointPicture {
public:
  PointPicture();
  ~PointPicture();
  PointPicture(const PointPicture&) = delete;
  PointPicture& operator=(const PointPicture&) = delete;

  // Whether it holds a whole painting made for the screen as it is now (its surface, size,
  // format and the centring offsets).
  bool IsCurrent() const;
  // Whether a painting since the last Forget found something it cannot hold.
  bool HasFailed() const { return failed; }
  // The next painting starts afresh: not current, not failed.
  void Forget();

  // Begins a whole painting: made for the screen as it is now and cleared. False when the
  // screen is not one it can stand for (it has failed then).
  bool BeginWhole();
  // After the drawables of a whole painting: current unless it failed. The result.
  bool EndWhole();
  // The whole screen, in screen surface coordinates.
  ScreenRect Whole() const;
  // Makes the part transparent.
  void Clear(const ScreenRect& part);
  // Paints the drawable's pixels that lie in the part (screen surface coordinates) over what
  // the picture holds there. The rectangle of the screen it draws over, whole, empty when it
  // draws nothing.
  ScreenRect Paint(Obraz* drawable, const ScreenRect& part);
  // The rectangle of the screen the drawable draws over (what Paint returns), painting nothing.
  static ScreenRect DrawnRect(Obraz* drawable);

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
