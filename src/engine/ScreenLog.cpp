// What the graphics layer tells the scene of the pixels it writes.
#include "engine/ScreenLog.h"

#include "engine/GraphAPI.h"

ScreenLog* ScreenLog::Current = nullptr;
bool ScreenLog::ClipOn = false;
ScreenRect ScreenLog::ClipRect;
unsigned ScreenLog::Changes = 0;

bool ScreenLog::Logging(const SDL_Surface* s) {
  return Current != nullptr && s != nullptr && s == GraphAPI::ScreenSurface;
}

// A write off the logged screen only counts up Changes and is made. On the screen, it marks the
// log unbounded, which rules out a partial redraw, and a dry run stops the write.
bool ScreenLog::Note(const SDL_Surface* s) {
  if (!Logging(s)) {
    Changes++;
    return true;
  }
  Current->unbounded = true;
  return !Current->dryRun;
}

bool ScreenLog::NoteRect(const SDL_Surface* s, const ScreenRect& r, bool copies) {
  if (!Logging(s)) {
    Changes++;
    return true;
  }
  Current->area = Bounding(Current->area, r);
  if (copies) NoteOpaque(s, r);
  return !Current->dryRun;
}

// Only the largest opaque rectangle offered is kept: a smaller one is dropped even when it lies
// outside the one kept.
void ScreenLog::NoteOpaque(const SDL_Surface* s, const ScreenRect& r) {
  if (Logging(s) && r.Area() > Current->opaque.Area()) Current->opaque = r;
}
