// ReportedChanges: a stretch of work whose every change on the screen its maker reports, image
// by image (SceneManager::RequestRedrawOf) or area by area (SceneManager::RequestRedrawArea).
//
// The scene draws the whole screen again after a change it cannot place: a redraw requested
// without an image, a change of a drawable that is not on the scene list (the member of a
// group), a write into any picture. While a ReportedChanges lives, such changes make no whole
// redraw: its maker vouches that what it reports covers every pixel they touch on the screen.
// For tools that change many small drawables of their own and know where they lie, so that a
// step of their work draws again only what it changed.
#pragma once

#include "engine/SceneManager.h"
#include "engine/ScreenLog.h"

class ReportedChanges {
public:
  ReportedChanges() : wholeRedraw(SceneManager::WholeRedrawRequested), changes(ScreenLog::Changes) {}
  ~ReportedChanges()
  {
    SceneManager::WholeRedrawRequested = wholeRedraw;
    ScreenLog::Changes = changes;
  }
  ReportedChanges(const ReportedChanges&) = delete;
  ReportedChanges& operator=(const ReportedChanges&) = delete;

private:
  unsigned char wholeRedraw;  // as it was before
  unsigned changes;           // ScreenLog::Changes before
};
