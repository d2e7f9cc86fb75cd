// ScreenRect: a rectangle of surface pixels by its corners, right and bottom exclusive (empty
// when it holds no pixel), with the few set operations the scene's partial redraws need.
#pragma once

#include <algorithm>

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
