// xqbuildedptf: the walk graph the walk-path editor edits, with its display. A path finder that
// keeps, next to its walk graph, one marker per vertex (a pathfpoint, red brightening with the
// vertex's depth) and one line per connection (a pathfline, grey running from one end's depth
// to the other's), and can label the markers with their region ids.
//
// The display is made from the graph by Rebuild; the operations that change vertices one by
// one leave it as it is until the next Rebuild or UpdateVertices, those that add or remove
// rebuild it at once. UpdateVertices draws only the markers and lines of the vertices given,
// so that a drag costs what it moves, not what the graph holds.
// Positions are graph coordinates: the finder's offset is not applied to the display.
//
// The screen gets the lines and markers from a picture of them (PointPicture), painted whole
// when the display is made or moved as a whole and only where it changed after UpdateVertices,
// which asks the scene to draw again just those parts: a step of a drag, or a redraw of some
// other part of the screen, costs no walk over the graph's thousands of points. The picture
// lands the pixels the lines and markers themselves land; where it cannot (see PointPicture),
// they are drawn one by one. The lines and markers change only through this class.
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
  // The whole display moved by (dx, dy), as during a pan (a Rebuild afterwards makes the lines
  // again where they reach beyond the screen).
  void MoveDisplayBy(int dx, int dy);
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
  // A new vertex at (x, y), depth 0, with that region id; rebuilt. Its slot.
  int AddVertexAt(int x, int y, int region);
  // Removes the vertex nearest to (x, y) when one lies within max pixels, and rebuilds.
  // The slot removed, -1 when none.
  int RemoveVertexNear(int x, int y, float max);
  // Removes the connection whose line is under (x, y) (the last drawn first), and rebuilds:
  // 1; 0 when no line is there.
  int RemoveEdgeAt(int x, int y);
  // Joins a and b (as the path finder does) and rebuilds.
  void ConnectAndRebuild(int a, int b);

  // The line from vertex v to (x, y), grey running from v's depth byte to z's. Nothing
  // without a line or a vertex.
  static void DrawEdge(xqgfxline* line, xqpathVertex* v, int x, int y, float z);
  static void DrawEdgeTo(xqgfxline* line, xqpathVertex* v, xqpathVertex* u);

  xqObrazContainer& GetEdgeLines() { return edgeLines; }
  xqObrazContainer& GetVertexPoints() { return vertexPoints; }
  xqFont& GetLabelFont() { return labelFont; }

  // The font the labels' shadows are drawn in: file and point size. Null and 0 (the
  // defaults) take those of the default font.
  static const char* LabelFontFile;
  static int LabelFontSize;

  // Whether the display is drawn from its picture (for tests: otherwise line by line).
  bool IsDrawnFromPicture() const { return picture.IsCurrent(); }

private:
  // Deletes the points and the lines; the picture is forgotten.
  void ClearDisplay();
  // The picture painted whole from every line and marker: false when it cannot stand for the
  // display.
  bool PaintPicture();
  // The picture painted again in the part, from the spots of the lines and markers there.
  void RepaintPicture(const ScreenRect& part);
  // The spots of line i (and the rectangle around them), of the marker in slot v, taken anew.
  void TakeLine(size_t i);
  void TakeMarker(size_t v);

  unsigned char labelsShown;
  xqFont labelFont;                 // dark font of the label shadows
  xqObrazContainer edgeLines;       // one pathfline per connection, owned
  xqObrazContainer vertexPoints;    // one pathfpoint per vertex, owned
  // Of the last Rebuild (not owned): the lines in drawing order, and by slot the vertex's
  // marker (null for an empty slot) and the indexes of the lines that touch it.
  std::vector<pathfline*> lineOrder;
  std::vector<pathfpoint*> pointOfSlot;
  std::vector<std::vector<int>> linesOfSlot;
  // The lines and markers as the screen shows them and, while it is current, what each lands
  // there: the spots of its points (by line index, with the rectangle around them; by slot, an
  // empty spot for none).
  PointPicture picture;
  std::vector<std::vector<PointPicture::Spot>> lineSpots;
  std::vector<ScreenRect> lineRects;
  std::vector<PointPicture::Spot> markerSpots;
};
