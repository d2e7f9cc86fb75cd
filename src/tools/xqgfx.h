// Drawing primitives of the walk-path editor: the square point xqgfxpoint, the line of square
// points xqgfxline, and their walk-graph variants pathfpoint (a point that knows its vertex and
// label) and pathfline (a line that knows the two vertices it joins, so that a click on it can
// remove that edge). The editor also uses the primitives directly for its selection markers,
// its rubber rectangle and its rubber line.
#pragma once

#include "engine/xqCanvas.h"
#include "foundation/xqString.h"
#include "scene/xqObrazContainer.h"

// A size x size canvas with its top-left corner at a given point; transparent until coloured.
class xqgfxpoint : public xqCanvas {
public:
  xqgfxpoint(int x, int y, int size);
  ~xqgfxpoint() override;

  // Opaque fill in that colour.
  void SetColor(int r, int g, int b);
  // The level limited to 0..255, remembered, and an opaque grey fill of it.
  void SetGrey(int level);
  int GetGrey() const { return grey; }

private:
  int grey;  // last grey level set
};

// The points of a line as xqgfxline::DrawLine lays them out: from (x0, y0) toward (x1, y1), the
// end point itself excluded (a line from a point to itself is that one point); the longer side
// steps by 1, the other starts at its start value as a float, grows by its share per step and
// is truncated toward zero. Only the points in the area where lines are made (the application
// area widened by its own width and height on every side) are given. For the walk-path editor's
// display, which paints its lines without making them.
class LinePoints {
public:
  LinePoints(int x0, int y0, int x1, int y1);
  // The number of points the whole line has, given or not.
  long long Length() const { return length; }
  // point(x, y, k) for every point given, in order along the line; k is its step from the start.
  template <class Point>
  void ForEach(Point point) const {
    if (single) {
      if (Inside(major0, minor0)) point(major0, minor0, 0LL);
      return;
    }
    if (first > last) return;
    float minor = minorStart;
    bool any = false;
    for (long long k = first; k <= last; k++, minor += slope) {
      const long long major = major0 + direction * k;
      const long long across = static_cast<long long>(minor);
      const long long x = xMajor ? major : across;
      const long long y = xMajor ? across : major;
      if (Inside(x, y)) {
        point(x, y, k);
        any = true;
      } else if (any) {
        return;  // the line has left the area for good
      }
    }
  }

private:
  bool Inside(long long x, long long y) const { return x >= boxX1 && x <= boxX2 && y >= boxY1 && y <= boxY2; }

  bool single;  // the line from a point to itself: that point, (major0, minor0)
  long long minor0;
  long long length;
  long long first, last;  // the steps whose coordinate along the longer side lies in the area
  long long major0;
  int direction;
  bool xMajor;
  float slope, minorStart;
  long long boxX1, boxY1, boxX2, boxY2;
};

// A grey level from a float: truncated toward zero and limited to 0..255 (a level that is not a
// number is 0).
int GreyLevel(float level);

// A line drawn as a chain of xqgfxpoint squares, owned as the container's members.
//
// A line is made only where it can be seen: the points of DrawLine that fall far outside the
// application area (more than its own width or height away) are not made, so a line to a far
// point costs no more than one across the screen. The points made keep the places and the
// grey levels they have on the whole line.
class xqgfxline : public xqObrazContainer {
public:
  explicit xqgfxline(int pointSize);
  // Deletes every point.
  ~xqgfxline() override;

  // Appends a point of the line's size with its top-left corner at (x, y).
  void AddPoint(int x, int y);
  // Replaces the points by the line from (x0, y0) toward (x1, y1), the end point itself
  // excluded (a line from a point to itself is that one point). The longer side steps by 1;
  // the other starts at its start value as a float, grows by its share per step and is
  // truncated toward zero.
  void DrawLine(int x0, int y0, int x1, int y1);
  // Every point in that colour; nothing when there are none.
  void SetColor(int r, int g, int b);
  // Stores a and b; with n points on the line, point k gets the grey a + k x (b - a) / n
  // (computed as a float, truncated), so the last point gets a + (n - 1) / n of the way.
  void SetGreyGradient(int a, int b);

  int GetPointSize() const { return pointSize; }
  int GetGradientStart() const { return gradientStart; }
  int GetGradientEnd() const { return gradientEnd; }
  // The number of points the whole line has, made or not (the made ones when the points were
  // added one by one).
  int GetLineLength() const;

private:
  // Appends a point that is the step-th of a line (see lineFirst).
  void AddLinePoint(long long x, long long y, long long step);

  int pointSize;                     // side of each square, in pixels
  int gradientStart, gradientEnd;    // the two levels of the last SetGreyGradient
  // Of the last DrawLine: the step number of the first point made and the whole line's number
  // of points; lineLength -1 when the points were added one by one.
  long long lineFirst;
  long long lineLength;
};

// A vertex marker: the vertex's slot and its label (the region id as decimal text).
class pathfpoint : public xqgfxpoint {
public:
  // An empty label.
  pathfpoint(int vertexIndex, int x, int y, int size);
  ~pathfpoint() override;

  int GetVertexIndex() const { return vertexIndex; }
  const char* GetLabel() const { return label.GetText(); }
  void SetLabel(const char* text) { label.Set(text); }

private:
  int vertexIndex;
  xqString label;
};

// An edge line: the slots of the two vertices it joins.
class pathfline : public xqgfxline {
public:
  pathfline(int from, int to, int pointSize);
  ~pathfline() override;

  int GetFrom() const { return from; }
  int GetTo() const { return to; }

private:
  int from;
  int to;
};
