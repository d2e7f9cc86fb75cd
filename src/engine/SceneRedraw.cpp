// The frame's redraw: the whole scene, or only the parts of the screen that changed.
//
// A whole redraw draws every image in order, then the cursor, each with its screen log: the
// scene learns the rectangle each image drew over and the part it drew opaque. A partial redraw
// builds on that: the images marked as changed (RequestRedrawOf), the ones removed, the images
// whose picture is made of others (a filter's layers), the ones whose last drawing was for that
// frame only (a cross-fade, ScreenLog::NoteFleeting) and the cursor give the parts to draw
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
#include <cstdint>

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
std::vector<ScreenRect> DisjointParts(const std::vector<ScreenRect>& rects)
{
  const long long kSlack = 32 * 32;
  const size_t kMostParts = 16;
  return MergedParts(rects, kMostParts, kSlack);
}

// How much of a w x h screen the rectangles cover together, counted in the cells of 8 x 8
// pixels they touch (a little more than they cover). Cheap enough to tell, before any image is
// asked where it draws now, that parts around them would make most of the screen.
long long TouchedArea(const std::vector<ScreenRect>& rects, int w, int h)
{
  const int kCell = 8;
  const int columns = (w + kCell - 1) / kCell, rows = (h + kCell - 1) / kCell;
  const int words = (columns + 63) / 64;
  std::vector<uint64_t> cells(static_cast<size_t>(rows) * words);
  const ScreenRect whole{0, 0, w, h};
  for (const ScreenRect& rect : rects) {
    const ScreenRect r = Overlap(rect, whole);
    if (r.Empty())
      continue;
    const int c1 = r.x1 / kCell, c2 = (r.x2 - 1) / kCell + 1;
    for (int row = r.y1 / kCell; row <= (r.y2 - 1) / kCell; row++) {
      uint64_t* line = &cells[static_cast<size_t>(row) * words];
      for (int word = c1 / 64; word <= (c2 - 1) / 64; word++) {
        const int from = std::max(c1 - word * 64, 0), to = std::min(c2 - word * 64, 64);
        const uint64_t upTo = to == 64 ? ~uint64_t{0} : (uint64_t{1} << to) - 1;
        line[word] |= upTo & ~((uint64_t{1} << from) - 1);
      }
    }
  }
  long long touched = 0;
  for (uint64_t word : cells)
    touched += __builtin_popcountll(word);
  return touched * kCell * kCell;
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

void SceneManager::RequestRedrawArea(const ScreenRect& area)
{
  if (area.Empty())
    return;
  RedrawRequested = 1;
  if (Current == nullptr) {
    WholeRedrawRequested = 1;
    return;
  }
  // Many requests between two redraws (a drag handled without frames) keep one entry each
  // only up to a few: then one area holds them all.
  const size_t kMostAreas = 64;
  std::vector<ScreenRect>& areas = Current->removedAreas;
  if (areas.size() < kMostAreas) {
    areas.push_back(area);
    return;
  }
  ScreenRect all = area;
  for (const ScreenRect& a : areas)
    all = Bounding(all, a);
  areas.assign(1, all);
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
  // Changed, or drawn last time as the next frame does not draw it by itself.
  auto marked = [mark](Obraz* image) { return image->GetChangeMark() == mark || image->DrawnLog().fleeting; };
  ForEach(images, [&](Obraz* image) {
    ScreenLog& log = image->DrawnLog();
    if (!marked(image) && !DrawsOthers(image)) {
      bounded = bounded && !log.unbounded;
      if (!log.area.Empty())
        stillAreas.push_back(log.area);
      if (!log.opaque.Empty())
        stillOpaque.push_back(log.opaque);
      return;
    }
    known = known || marked(image);
    changed.push_back(log.area);
  });
  if (!known || !bounded)
    return false;
  // Every pixel an unchanged image draws over must be one it or another draws opaque.
  for (const ScreenRect& area : stillAreas)
    if (std::none_of(stillOpaque.begin(), stillOpaque.end(), [&](const ScreenRect& o) { return o.Contains(area); }))
      return false;
  // Where the changed images drew is drawn again in any case: when that alone makes most of
  // the screen, nothing needs to be asked of them.
  const SDL_Surface* screen = GraphAPI::ScreenSurface;
  const long long screenArea = static_cast<long long>(screen->w) * screen->h;
  if (TouchedArea(changed, screen->w, screen->h) * 2 > screenArea)
    return false;
  changed = removedAreas;
  ForEach(images, [&](Obraz* image) {
    if (!marked(image) && !DrawsOthers(image))
      return;
    ScreenLog& log = image->DrawnLog();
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
  if (!bounded)
    return false;
  // The cursor drawn last time is drawn over; the cursor is drawn again after the parts.
  changed.push_back(cursorLog.area);
  parts = DisjointParts(changed);
  long long drawn = 0;
  for (const ScreenRect& part : parts)
    drawn += part.Area();
  // Drawing most of the screen in parts costs more than drawing it whole.
  return drawn * 2 <= screenArea;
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
