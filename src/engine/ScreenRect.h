// ScreenRect: a rectangle of surface pixels by its corners, right and bottom exclusive (empty
// when it holds no pixel), with the few set operations the scene's partial redraws need.
#pragma once

#include <algorithm>
#include <vector>

struct ScreenRect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;

  bool Empty() const { return x2 <= x1 || y2 <= y1; }
  long long Area() const { return Empty() ? 0 : static_cast<long long>(x2 - x1) * (y2 - y1); }
  bool Contains(const ScreenRect& o) const {
    return o.Empty() || (!Empty() && o.x1 >= x1 && o.y1 >= y1 && o.x2 <= x2 && o.y2 <= y2);
  }
  bool Meets(const ScreenRect& o) const {
    return !Empty() && !o.Empty() && o.x1 < x2 && x1 < o.x2 && o.y1 < y2 && y1 < o.y2;
  }
  bool operator==(const ScreenRect& o) const {
    return (Empty() && o.Empty()) || (x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2);
  }
  bool operator!=(const ScreenRect& o) const { return !(*this == o); }
};

// The smallest rectangle holding both.
inline ScreenRect Bounding(const ScreenRect& a, const ScreenRect& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

inline ScreenRect Overlap(const ScreenRect& a, const ScreenRect& b) {
  ScreenRect o{std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
  return o.Empty() ? ScreenRect{} : o;
}

// The rectangles as disjoint parts to draw again, the empty ones dropped: past `most`, the first
// ones become their bounding rectangle, so that `most` are left; then any two that meet become
// theirs, and so do two whose bounding rectangle holds at most `slack` pixels more than they do
// (none for a negative slack).
inline std::vector<ScreenRect> MergedParts(std::vector<ScreenRect> rects, size_t most, long long slack) {
  rects.erase(std::remove_if(rects.begin(), rects.end(), [](const ScreenRect& r) { return r.Empty(); }), rects.end());
  // In one pass: a long list (a drag of thousands of vertices) costs what it holds.
  if (most > 0 && rects.size() > most) {
    const auto folded = rects.begin() + static_cast<long>(rects.size() - most + 1);
    for (auto r = rects.begin() + 1; r != folded; ++r) rects[0] = Bounding(rects[0], *r);
    rects.erase(rects.begin() + 1, folded);
  }
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < rects.size() && !merged; i++)
      for (size_t j = i + 1; j < rects.size() && !merged; j++) {
        const ScreenRect both = Bounding(rects[i], rects[j]);
        if (rects[i].Meets(rects[j]) || (slack >= 0 && both.Area() <= rects[i].Area() + rects[j].Area() + slack)) {
          rects[i] = both;
          rects.erase(rects.begin() + static_cast<long>(j));
          merged = true;
        }
      }
  }
  return rects;
}
