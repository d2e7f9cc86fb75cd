#include "tools/xqgfx.h"

#include <algorithm>
#include <cstdlib>

#include "engine/GraphAPI.h"

namespace {

// Where line points are made: the application area widened by its own size on every side
// (right and bottom inclusive).
struct LineBox {
  long long x1, y1, x2, y2;
};

LineBox VisibleBox() {
  const long long w = std::max({GraphAPI::AppWidth, GraphAPI::ScreenImage.w, 1});
  const long long h = std::max({GraphAPI::AppHeight, GraphAPI::ScreenImage.h, 1});
  return {-w, -h, 2 * w, 2 * h};
}

// A grey level from a float: truncated toward zero and limited to 0..255 before the
// conversion, so no value is out of the int range.
int GreyOf(float level) {
  if (!(level > 0.0f)) return 0;
  if (level >= 255.0f) return 255;
  return static_cast<int>(level);
}

}  // namespace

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
  if (IsEmpty()) lineFirst = step;
  Add(new xqgfxpoint(static_cast<int>(x), static_cast<int>(y), pointSize));
}

int xqgfxline::GetLineLength() const {
  if (lineLength < 0) return Count();
  return lineLength > 0x7fffffff ? 0x7fffffff : static_cast<int>(lineLength);
}

void xqgfxline::DrawLine(int x0, int y0, int x1, int y1) {
  DeleteAll();
  lineFirst = 0;
  lineLength = 0;
  const LineBox box = VisibleBox();
  auto inside = [&box](long long x, long long y) {
    return x >= box.x1 && x <= box.x2 && y >= box.y1 && y <= box.y2;
  };
  if (x0 == x1 && y0 == y1) {
    lineLength = 1;
    if (inside(x0, y0)) AddLinePoint(x0, y0, 0);
    return;
  }
  const long long dx = static_cast<long long>(x1) - x0;
  const long long dy = static_cast<long long>(y1) - y0;
  const bool xMajor = std::llabs(dx) > std::llabs(dy);
  const long long n = xMajor ? std::llabs(dx) : std::llabs(dy);
  lineLength = n;
  const long long major0 = xMajor ? x0 : y0;
  const int direction = (xMajor ? dx : dy) > 0 ? 1 : -1;
  const float slope = static_cast<float>(xMajor ? dy : dx) / static_cast<float>(n);
  // The steps whose coordinate along the longer side lies in the box.
  const long long low = xMajor ? box.x1 : box.y1;
  const long long high = xMajor ? box.x2 : box.y2;
  long long first = direction > 0 ? low - major0 : major0 - high;
  long long last = direction > 0 ? high - major0 : major0 - low;
  first = std::max(first, 0LL);
  last = std::min(last, n - 1);
  if (first > last) return;
  float minor = static_cast<float>(xMajor ? y0 : x0);
  if (first > 0) minor += static_cast<float>(first) * slope;
  for (long long k = first; k <= last; k++, minor += slope) {
    const long long major = major0 + direction * k;
    const long long across = static_cast<long long>(minor);
    const long long x = xMajor ? major : across;
    const long long y = xMajor ? across : major;
    if (inside(x, y)) {
      AddLinePoint(x, y, k);
    } else if (!IsEmpty()) {
      break;  // the line has left the box for good
    }
  }
}

void xqgfxline::SetColor(int r, int g, int b) {
  for (Rewind(); HasNext();) static_cast<xqgfxpoint*>(Next())->SetColor(r, g, b);
}

void xqgfxline::SetGreyGradient(int a, int b) {
  gradientStart = a;
  gradientEnd = b;
  if (IsEmpty()) return;
  const long long n = lineLength >= 0 ? lineLength : Count();
  const float step = static_cast<float>(static_cast<long long>(b) - a) / static_cast<float>(n);
  long long k = lineLength >= 0 ? lineFirst : 0;
  for (Rewind(); HasNext(); k++)
    static_cast<xqgfxpoint*>(Next())->SetGrey(GreyOf(static_cast<float>(a) + static_cast<float>(k) * step));
}

// ---- pathfpoint, pathfline ----

pathfpoint::pathfpoint(int index, int x, int y, int size) : xqgfxpoint(x, y, size), vertexIndex(index) {}

pathfpoint::~pathfpoint() = default;

pathfline::pathfline(int fromIndex, int toIndex, int size) : xqgfxline(size), from(fromIndex), to(toIndex) {}

pathfline::~pathfline() = default;
