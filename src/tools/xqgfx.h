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
