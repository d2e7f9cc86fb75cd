// ScreenLog: what the graphics layer tells the scene of the pixels it writes, so that the
// scene can redraw only the parts of the screen that changed.
//
// While the scene draws a drawable it points Current at that drawable's log: every write onto
// the screen surface then adds the rectangle it may touch to the log (the surface's own bounds,
// not its clip rectangle), and a write that lands whatever lay there before (a copy, or a blend
// whose every pixel was opaque) offers its rectangle as the log's opaque part. A write the layer
// cannot bound by a rectangle (a fill, a composition onto the screen) marks the log unbounded.
// In a dry run the writes are only noted, not made: the scene learns where a drawable would
// draw now. While ClipOn, every blit onto the screen keeps inside ClipRect as well as inside
// the surface's own clip rectangle.
//
// A drawable whose drawing lasts one frame only (a cross-fade: the next frame draws something
// else unless it fades again) says so with NoteFleeting: the scene then draws it again at the
// next redraw, as a whole redraw would.
//
// Every other write, into any surface (or onto the screen with no log set), counts up Changes:
// the scene takes a change of the count between two frames as a sign that a picture it shows
// may have changed, and then redraws everything.
//
// Every writer of the graphics layer calls Note (or NoteRect, then NoteOpaque) before it writes
// and writes nothing when it answers false. Main thread only.
#pragma once

#include <SDL/SDL.h>

#include "engine/ScreenRect.h"

class ScreenLog {
 public:
  ScreenRect area;         // every pixel the writes may have touched
  ScreenRect opaque;       // the largest rectangle written without regard to what lay there
  bool unbounded = false;  // some write could not be bounded by a rectangle
  bool dryRun = false;     // writes are noted, not made
  bool fleeting = false;   // what was drawn is not drawn again without a change

  void Clear() {
    area = opaque = ScreenRect{};
    unbounded = false;
    fleeting = false;
  }

  static ScreenLog* Current;
  static bool ClipOn;
  static ScreenRect ClipRect;
  static unsigned Changes;

  // A write into surface s that no rectangle bounds; false when it must not be made.
  static bool Note(const SDL_Surface* s);
  // A write into s that touches at most the pixels of r; copies: it lands whatever lay there.
  // False when it must not be made.
  static bool NoteRect(const SDL_Surface* s, const ScreenRect& r, bool copies);
  // After the write of NoteRect: every pixel of r was written opaque.
  static void NoteOpaque(const SDL_Surface* s, const ScreenRect& r);
  // Whether s is the surface the log watches (the screen) while a log is set.
  static bool Logging(const SDL_Surface* s);
  // The drawable being drawn draws what the next frame will not show by itself.
  static void NoteFleeting() {
    if (Current != nullptr) Current->fleeting = true;
  }
  // Whether the drawing under way is a dry run: it must leave the drawable as it found it.
  static bool DryRun() { return Current != nullptr && Current->dryRun; }
};
