// xqbuildedptf: the walk graph the walk-path editor edits, with its display. A path finder that
// shows, next to its walk graph, one marker per vertex (a 6 x 6 square, red brightening with the
// vertex's depth) and one line per connection (squares of 2, grey running from one end's depth
// to the other's), and can label the markers with their region ids.
//
// The display is a list of the connections to draw, made from the graph by Rebuild; the
// operations that change vertices one by one leave it as it is until the next Rebuild or
// UpdateVertices, those that add or remove rebuild it at once (adding a vertex only adds its
// marker). UpdateVertices draws again only the markers and lines of the vertices given, so that
// a drag costs what it moves, not what the graph holds. Positions are graph coordinates: the
// finder's offset is not applied to the display.
//
// The screen gets the lines and markers from a picture of them (PointPicture), painted straight
// from the graph: whole when the display is made or moved as a whole, and only where it changed
// after UpdateVertices or AddVertexAt, which ask the scene to draw again just those parts. A
// graph of a million points thus costs its list of connections and the places they landed, not
// a drawable for every square. The squares are made as drawables (pathfline, pathfpoint) only
// when asked for (GetEdgeLines, GetVertexPoints) or when the picture cannot stand for them on
// this screen: they are then drawn one by one, and land the same pixels.
#pragma once

#include <vector>

#include "scene/xqFont.h"
#include "scene/xqObrazContainer.h"
#include "scene/xqPathFinder.h"
#include "tools/PointPicture.h"

class xqgfxline;
class pathfline;
class pathfpoint;

class xqbuildedptf : public xqPathFinder {
public:
  // A path finder without class and name (registered in the scene list, hidden), the label
  // font opened in dark grey, labels hidden.
  xqbuildedptf();
  // Deletes the lines and the points.
  ~xqbuildedptf() override;

  // When shown: the edge lines, then the vertex points; with labels shown, every point's
  // label in the label font one pixel right of and below the point, then in the default font
  // at the point (a text with a dark shadow). The path finder's own dots are not drawn.
  void Draw() override;

  // Rebuilds the display from the graph: a 6 x 6 marker per existing vertex in slot order,
  // labelled with its region id, and a line for every connection, drawn once from its lower
  // slot. Requests a redraw.
  void Rebuild();
  // The markers of the vertices in these slots placed and coloured again, and every line that
  // touches one of them drawn again, each as Rebuild would make it (the vertices moved or
  // changed depth; the graph's vertices and connections are those of the last Rebuild).
  // Requests the redraw of the parts of the screen they covered and cover now (of the whole
  // screen while the labels show, or without a picture of the display).
  void UpdateVertices(const std::vector<int>& slots);
  // Every vertex was moved by the same step (a pan): the whole display is drawn again.
  void DisplayMoved();
  void ShowLabels();
  void HideLabels();
  int AreLabelsShown() const { return labelsShown; }

  // Depth bytes 0..255 and depths -1..1: byte = (z + 1) x 127 truncated toward zero and
  // limited to 0..255; z = (b - 127) / 127 limited to -1..1. 0 is -1, 127 is 0, 254 and 255
  // are 1.
  static float ByteToZ(int b);
  static int ZToByte(float z);

  // The vertex in slot i, or null.
  xqpathVertex* GetVertex(int i) { return GetPathVertex(i); }
  // Change the vertex when it exists; the display is not rebuilt.
  void SetVertex(int i, int x, int y, float z);
  void MoveVertexBy(int i, int dx, int dy, float dz);
  void SetVertexZ(int i, float z);
  void SetVertexZFromByte(int i, int b);
  // A new vertex at (x, y), depth 0, with that region id, and its marker (the part of the screen
  // it lands on drawn again). Its slot.
  int AddVertexAt(int x, int y, int region);
  // Removes the vertex nearest to (x, y) when one lies within max pixels, and rebuilds.
  // The slot removed, -1 when none.
  int RemoveVertexNear(int x, int y, float max);
  // Removes the connection whose line is under (x, y) (the last drawn first), and rebuilds:
  // 1; 0 when no line is there.
  int RemoveEdgeAt(int x, int y);
  // The vertex whose marker is shown nearest to (x, y) (the lower slot on a tie), from the
  // places the display keeps (the vertices' places when it was last made or updated; the editor
  // updates it whenever it moves vertices): a look over a list, not over the graph. -1 when none.
  int NearestShownVertex(int x, int y) const;
  // The slots of the vertices shown inside the rectangle, edges included, in slot order.
  std::vector<int> ShownVerticesIn(int left, int top, int right, int bottom) const;
  // Joins a and b (as the path finder does) and rebuilds.
  void ConnectAndRebuild(int a, int b);

  // The line from vertex v to (x, y), grey running from v's depth byte to z's. Nothing
  // without a line or a vertex.
  static void DrawEdge(xqgfxline* line, xqpathVertex* v, int x, int y, float z);
  static void DrawEdgeTo(xqgfxline* line, xqpathVertex* v, xqpathVertex* u);

  // The lines and markers of the display as drawables (made from the graph when asked for): one
  // pathfline per connection in drawing order, one pathfpoint per vertex in slot order.
  xqObrazContainer& GetEdgeLines();
  xqObrazContainer& GetVertexPoints();
  xqFont& GetLabelFont() { return labelFont; }

  // The font the labels' shadows are drawn in: file and point size. Null and 0 (the
  // defaults) take those of the default font.
  static const char* LabelFontFile;
  static int LabelFontSize;

  // Whether the display is drawn from its picture (for tests: otherwise line by line).
  bool IsDrawnFromPicture() const { return picture.IsCurrent(); }

private:
  // One connection drawn: from the end met first in slot order to the other.
  struct DisplayLine {
    int from, to;
  };

  // The drawables are let go of (made again when asked for).
  void ForgetDrawables();
  // The drawables made from the display's list and the graph.
  void MakeDrawables();
  // The picture painted whole from the lines and markers: false when it cannot stand for the
  // display.
  bool PaintPicture();
  // The picture painted again in the part, from the lines and markers there.
  void RepaintPicture(const ScreenRect& part);
  // The spots of line i, of the marker of slot v: with take, the rectangle around them is taken
  // anew; with paint, those in the part are painted.
  void LandLine(size_t i, bool take, const ScreenRect* paint);
  void LandMarker(size_t v, bool take, const ScreenRect* paint);
  // The place of slot v's vertex kept as it is now.
  void KeepPlace(size_t v);
  // The lines that touch slot v.
  const int* LinesOfSlotBegin(size_t v) const { return lineList.data() + lineListStart[v]; }
  const int* LinesOfSlotEnd(size_t v) const { return lineList.data() + lineListStart[v + 1]; }

  unsigned char labelsShown;
  xqFont labelFont;                 // dark font of the label shadows
  // Of the last Rebuild: the connections in drawing order, the slot count (markers are drawn for
  // the vertices of the slots below it), and by slot the indexes of the lines that touch it
  // (those of slot v at lineListStart[v] .. lineListStart[v + 1] - 1 of lineList).
  std::vector<DisplayLine> lines;
  size_t slotCount = 0;
  std::vector<int> lineListStart;
  std::vector<int> lineList;
  // Where each slot's vertex was when the display was last made or updated: shown (1) or not.
  struct Place {
    int x, y;
  };
  std::vector<Place> shownAt;
  std::vector<char> shown;
  // The drawables, when made: one pathfline per line, one pathfpoint per vertex, owned.
  bool drawablesMade = false;
  xqObrazContainer edgeLines;
  xqObrazContainer vertexPoints;
  // The lines and markers as the screen shows them and, while it is current, the rectangle each
  // lands on (by line index; by slot, empty for none), and the pixels of the grey levels and the
  // marker reds.
  PointPicture picture;
  std::vector<ScreenRect> lineRects;
  std::vector<ScreenRect> markerRects;
  Uint32 greyPixel[256];
  Uint32 redPixel[256];
};
