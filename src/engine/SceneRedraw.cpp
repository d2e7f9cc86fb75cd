// The frame's redraw: the whole scene, or only the parts of the screen that changed.
//
// A whole redraw draws every image in order, then the cursor, each with its screen log: the
// scene learns the rectangle each image drew over and the part it drew opaque. A partial redraw
// builds on that: the images marked as changed (RequestRedrawOf), the ones removed, the images
// whose picture is made of others (a filter's layers) and the cursor give the parts to draw
// again, each the area drawn before and the area drawn now (found by a dry run of the image's
// draw, which notes its writes without making them). Each part is drawn again as a whole redraw
// draws it: every image meeting it, in order, kept inside it.
//
// Inside the parts the pixels are what a whole redraw gives, since every write is a function of
// the pixel under it and of the image. Outside them the screen stays as it was; a whole redraw
// would give the same only where it lands the same value again, which holds where an unchanged
// image drew opaque (whatever lay under it). So a partial redraw is chosen only when every
// unchanged image's area lies inside an opaque area of an unchanged image (a background), when
// every reason for the redraw is a change the scene knows of, and when no surface was written
// since the last redraw (such a write may change any picture shown); else the whole scene is drawn.
#include <algorithm>

#include "engine/FilterLink.h"
#include "engine/GraphAPI.h"
#include "engine/MouseCursor.h"
#include "engine/Obraz.h"
#include "engine/SceneManager.h"
#include "engine/SceneWalk.h"

namespace {

// Sets the screen log for as long as it lives.
class Logging {
public:
  explicit Logging(ScreenLog* log) : saved(ScreenLog::Current) { ScreenLog::Current = log; }
  ~Logging() { ScreenLog::Current = saved; }
  Logging(const Logging&) = delete;
  Logging& operator=(const Logging&) = delete;

private:
  ScreenLog* saved;
};

// An image whose drawing depends on other drawables (the layers of its filter): it may change
// with no mark of its own.
bool DrawsOthers(Obraz* image)
{
  FilterLink* filter = image->GetFilter();
  return filter != nullptr && filter->HasLayers();
}

// The rectangles as disjoint parts: overlapping ones, and ones whose common bounding rectangle
// is hardly larger than the two, become their bounding rectangle. Empty ones go.
std::vector<ScreenRect> DisjointParts(std::vector<ScreenRect> rects)
{
  rects.erase(std::remove_if(rects.begin(), rects.end(), [](const ScreenRect& r) { return r.Empty(); }),
              rects.end());
  const long long kSlack = 32 * 32;
  const size_t kMostParts = 16;
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t i = 0; i < rects.size() && !merged; i++)
      for (size_t j = i + 1; j < rects.size() && !merged; j++) {
        const ScreenRect both = Bounding(rects[i], rects[j]);
        if (rects[i].Meets(rects[j]) || both.Area() <= rects[i].Area() + rects[j].Area() + kSlack ||
            rects.size() > kMostParts) {
          rects[i] = both;
          rects.erase(rects.begin() + static_cast<long>(j));
          merged = true;
        }
      }
  }
  return rects;
}

void UpdateParts(const std::vector<ScreenRect>& parts, const ScreenRect& cursorArea)
{
  SDL_Surface* screen = GraphAPI::ScreenSurface;
  if (screen == nullptr)
    return;
  const ScreenRect whole{0, 0, screen->w, screen->h};
  std::vector<SDL_Rect> rects;
  for (const ScreenRect& part : parts) {
    const ScreenRect r = Overlap(part, whole);
    if (!r.Empty())
      rects.push_back({static_cast<Sint16>(r.x1), static_cast<Sint16>(r.y1), static_cast<Uint16>(r.x2 - r.x1),
                       static_cast<Uint16>(r.y2 - r.y1)});
  }
  const ScreenRect c = Overlap(cursorArea, whole);
  if (!c.Empty())
    rects.push_back({static_cast<Sint16>(c.x1), static_cast<Sint16>(c.y1), static_cast<Uint16>(c.x2 - c.x1),
                     static_cast<Uint16>(c.y2 - c.y1)});
  if (!rects.empty())
    SDL_UpdateRects(screen, static_cast<int>(rects.size()), rects.data());
}

}  // namespace

void SceneManager::RequestRedrawOf(Obraz* image)
{
  RedrawRequested = 1;
  if (image == nullptr || Current == nullptr || !Current->images.Contains(image)) {
    WholeRedrawRequested = 1;
    return;
  }
  if (image->GetChangeMark() != ChangeMark) {
    image->SetChangeMark(ChangeMark);
    MarkedCount++;
  }
}

void SceneManager::Redraw()
{
  if (images.Count() == 0)
    return;
  OrderImages(ResortRequested != 0);
  ResortRequested = 0;
  if (AnimateEnabled)
    ForEach(images, [](Obraz* image) { image->Tick(); });
  // A tick may have changed a z or made images.
  OrderImages(ResortRequested != 0);
  ResortRequested = 0;
  // A surface written since the last redraw, or a new screen geometry, rules out a partial
  // redraw until the whole scene is drawn again.
  SDL_Surface* screen = GraphAPI::ScreenSurface;
  if (ScreenLog::Changes != changesSeen || screen != screenSeen || GraphAPI::OffsetX != offsetXSeen ||
      GraphAPI::OffsetY != offsetYSeen)
    wholeNeeded = true;
  MouseCursor* cursor = MouseCursor::Current;
  lastPartCount = 0;
  if (RedrawRequested) {
    std::vector<ScreenRect> parts;
    if (PlanParts(parts)) {
      DrawParts(parts, cursor);
      lastPartCount = static_cast<int>(parts.size());
    } else {
      DrawWhole(cursor);
    }
  } else if (MouseMoved && cursor) {
    cursor->SetRestore();
    cursor->SetUpdate();
    DrawCursor(cursor);
  }
  RedrawRequested = 0;
  WholeRedrawRequested = 0;
  removedAreas.clear();
  ChangeMark++;
  MarkedCount = 0;
  changesSeen = ScreenLog::Changes;
  screenSeen = screen;
  offsetXSeen = GraphAPI::OffsetX;
  offsetYSeen = GraphAPI::OffsetY;
}

void SceneManager::DrawWhole(MouseCursor* cursor)
{
  ForEach(images, [](Obraz* image) {
    ScreenLog& log = image->DrawnLog();
    log.Clear();
    log.dryRun = false;
    Logging logging(&log);
    image->Draw();
  });
  if (cursor) {
    cursor->ClearUpdate();
    DrawCursor(cursor);
  }
  if (ScreenUpdateEnabled)
    GraphAPI::UpdateScreen();
  wholeNeeded = false;
}

bool SceneManager::PlanParts(std::vector<ScreenRect>& parts)
{
  // A redraw asked for with no change the scene knows of draws the whole scene.
  if (!PartialRedraws || WholeRedrawRequested || wholeNeeded || GraphAPI::ScreenSurface == nullptr ||
      (MarkedCount == 0 && removedAreas.empty()))
    return false;
  std::vector<ScreenRect> changed = removedAreas;
  bool known = !removedAreas.empty();  // a change the scene knows of asked for this redraw
  bool bounded = true;
  std::vector<ScreenRect> stillAreas, stillOpaque;
  const unsigned mark = ChangeMark;
  ForEach(images, [&](Obraz* image) {
    ScreenLog& log = image->DrawnLog();
    const bool marked = image->GetChangeMark() == mark;
    if (!marked && !DrawsOthers(image)) {
      bounded = bounded && !log.unbounded;
      if (!log.area.Empty())
        stillAreas.push_back(log.area);
      if (!log.opaque.Empty())
        stillOpaque.push_back(log.opaque);
      return;
    }
    known = known || marked;
    changed.push_back(log.area);
    // Where it draws now: its writes noted, not made.
    log.Clear();
    log.dryRun = true;
    {
      Logging logging(&log);
      image->Draw();
    }
    log.dryRun = false;
    bounded = bounded && !log.unbounded;
    changed.push_back(log.area);
  });
  if (!known || !bounded)
    return false;
  // Every pixel an unchanged image draws over must be one it or another draws opaque.
  for (const ScreenRect& area : stillAreas)
    if (std::none_of(stillOpaque.begin(), stillOpaque.end(), [&](const ScreenRect& o) { return o.Contains(area); }))
      return false;
  // The cursor drawn last time is drawn over; the cursor is drawn again after the parts.
  changed.push_back(cursorLog.area);
  parts = DisjointParts(changed);
  long long drawn = 0;
  for (const ScreenRect& part : parts)
    drawn += part.Area();
  // Drawing most of the screen in parts costs more than drawing it whole.
  const SDL_Surface* screen = GraphAPI::ScreenSurface;
  return drawn * 2 <= static_cast<long long>(screen->w) * screen->h;
}

void SceneManager::DrawParts(const std::vector<ScreenRect>& parts, MouseCursor* cursor)
{
  for (const ScreenRect& part : parts) {
    ScreenLog::ClipOn = true;
    ScreenLog::ClipRect = part;
    ForEach(images, [&](Obraz* image) {
      if (image->DrawnLog().area.Meets(part))
        image->Draw();
    });
    ScreenLog::ClipOn = false;
  }
  if (cursor) {
    cursor->ClearUpdate();
    DrawCursor(cursor);
  }
  if (ScreenUpdateEnabled)
    UpdateParts(parts, cursorLog.area);
}

void SceneManager::DrawCursor(MouseCursor* cursor)
{
  cursorLog.Clear();
  Logging logging(&cursorLog);
  cursor->Draw();
}
