/*
 * Implements the square point, the line as a chain of squares, and LinePoints, which works out
 * where a line's points fall. DrawLine stores the whole line's length and, through
 * LinePoints::ForEach, makes only the points inside a box around the application area.
 * AddLinePoint stores the step of the first point made, so SetGreyGradient can grade each made
 * point by its place on the whole line. AddPoint clears that record, which marks the points as
 * added one by one.
 */
#include "tools/xqgfx.h"

#include <algorithm>
#include <cstdlib>

#include "engine/GraphAPI.h"

int GreyLevel(float level) {
  // Written as a negated comparison so that NaN falls here together with zero and negatives.
  if (!(level > 0.0f)) return 0;
  if (level >= 255.0f) return 255;
  return static_cast<int>(level);
}

LinePoints::LinePoints(int x0, int y0, int x1, int y1) {
  // Clamped to at least 1 so the box is never empty; with a 640 x 480 area the box is x
  // -640..1280, y -480..960.
  const long long w = std::max({GraphAPI::AppWidth, GraphAPI::ScreenImage.w, 1});
  const long long h = std::max({GraphAPI::AppHeight, GraphAPI::ScreenImage.h, 1});
  boxX1 = -w;
  boxY1 = -h;
  boxX2 = 2 * w;
  boxY2 = 2 * h;
  const long long dx = static_cast<long long>(x1) - x0;
  const long long dy = static_cast<long long>(y1) - y0;
  single = dx == 0 && dy == 0;
  major0 = x0;
  minor0 = y0;
  direction = 1;
  xMajor = true;
  slope = minorStart = 0.0f;
  first = last = 0;
  length = 1;
  if (single) return;
  xMajor = std::llabs(dx) > std::llabs(dy);
  length = xMajor ? std::llabs(dx) : std::llabs(dy);
  major0 = xMajor ? x0 : y0;
  direction = (xMajor ? dx : dy) > 0 ? 1 : -1;
  slope = static_cast<float>(xMajor ? dy : dx) / static_cast<float>(length);
  const long long low = xMajor ? boxX1 : boxY1;
  const long long high = xMajor ? boxX2 : boxY2;
  // For x0 = -1000, x1 = 0 and w = 640: direction 1, first = -640 + 1000 = 360, last = min(1280 +
  // 1000, 999) = 999, so the end point stays excluded.
  first = std::max(direction > 0 ? low - major0 : major0 - high, 0LL);
  last = std::min(direction > 0 ? high - major0 : major0 - low, length - 1);
  minorStart = static_cast<float>(xMajor ? y0 : x0);
  // Moves the minor coordinate forward to step first, so ForEach's per-step addition starts from
  // the right value.
  if (first > 0 && first <= last) minorStart += static_cast<float>(first) * slope;
}

// ---- xqgfxpoint ----

xqgfxpoint::xqgfxpoint(int x, int y, int size) : grey(0) { Create(x, y, size, size); }

xqgfxpoint::~xqgfxpoint() = default;

void xqgfxpoint::SetColor(int r, int g, int b) { Fill(r, g, b, 255); }

void xqgfxpoint::SetGrey(int level) {
  grey = std::min(std::max(level, 0), 255);
  Fill(grey, grey, grey, 255);
}

// ---- xqgfxline ----

xqgfxline::xqgfxline(int size)
    : pointSize(size), gradientStart(0), gradientEnd(0), lineFirst(0), lineLength(-1) {}

xqgfxline::~xqgfxline() { DeleteAll(); }

void xqgfxline::AddPoint(int x, int y) {
  Add(new xqgfxpoint(x, y, pointSize));
  lineFirst = 0;
  lineLength = -1;
}

void xqgfxline::AddLinePoint(long long x, long long y, long long step) {
  // Only the first point of a DrawLine records its step.
  if (IsEmpty()) lineFirst = step;
  Add(new xqgfxpoint(static_cast<int>(x), static_cast<int>(y), pointSize));
}

int xqgfxline::GetLineLength() const {
  if (lineLength < 0) return Count();
  return lineLength > 0x7fffffff ? 0x7fffffff : static_cast<int>(lineLength);
}

void xqgfxline::DrawLine(int x0, int y0, int x1, int y1) {
  DeleteAll();
  const LinePoints points(x0, y0, x1, y1);
  lineFirst = 0;
  lineLength = points.Length();
  points.ForEach([this](long long x, long long y, long long k) { AddLinePoint(x, y, k); });
}

void xqgfxline::SetColor(int r, int g, int b) {
  for (Rewind(); HasNext();) static_cast<xqgfxpoint*>(Next())->SetColor(r, g, b);
}

void xqgfxline::SetGreyGradient(int a, int b) {
  gradientStart = a;
  gradientEnd = b;
  if (IsEmpty()) return;
  // For a = 0, b = 100 and n = 4, the points get 0, 25, 50 and 75.
  const long long n = lineLength >= 0 ? lineLength : Count();
  const float step = static_cast<float>(static_cast<long long>(b) - a) / static_cast<float>(n);
  long long k = lineLength >= 0 ? lineFirst : 0;
  for (Rewind(); HasNext(); k++)
    static_cast<xqgfxpoint*>(Next())->SetGrey(GreyLevel(static_cast<float>(a) + static_cast<float>(k) * step));
}

// ---- pathfpoint, pathfline ----

pathfpoint::pathfpoint(int index, int x, int y, int size) : xqgfxpoint(x, y, size), vertexIndex(index) {}

pathfpoint::~pathfpoint() = default;

pathfline::pathfline(int fromIndex, int toIndex, int size) : xqgfxline(size), from(fromIndex), to(toIndex) {}

pathfline::~pathfline() = default;
