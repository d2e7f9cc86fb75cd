/*
 * Draws a path graph's vertices as red markers shaded by depth and its edges as grey lines graded
 * from one end's depth to the other's, with optional region labels, and edits the graph with
 * matching display updates. Rebuild derives the display state from the graph: one line per joined
 * pair, an index of the lines touching each slot, and each vertex's shown place used for hit
 * tests. Draw prefers a cached picture, painted whole by PaintPicture and patched part by part by
 * UpdateVertices and AddVertexAt; when the picture can't be painted it falls back to drawable
 * containers built lazily by MakeDrawables. The vertex setters change only the graph, and the
 * shown places and screen follow after UpdateVertices, DisplayMoved or Rebuild.
 */
#include "tools/xqbuildedptf.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/ReportedChanges.h"
#include "engine/SceneManager.h"
#include "foundation/WrapMath.h"
#include "tools/xqgfx.h"

// A null file or a size of zero or less makes the constructor use DefaultFont's file or size
// instead.
const char* xqbuildedptf::LabelFontFile = nullptr;
int xqbuildedptf::LabelFontSize = 0;

namespace {

// The label shadows' colour.
const int kShadowGrey = 20;
// Side of a vertex marker, and the offset that centres it on the vertex.
const int kVertexPointSize = 6;
const int kVertexPointHalf = 3;
// Point size of the edge lines.
const int kEdgePointSize = 2;
// The parts of the screen an update draws again: one around each vertex it changed, as long
// as there are few; past that the first vertices share one part, so that no more are left.
const size_t kMostUpdatedParts = 8;

}  // namespace

// labelFont stays unopened when neither these settings nor DefaultFont give a file and a positive
// size; its glyphs take the shadow grey, so it draws the labels' shadows.
xqbuildedptf::xqbuildedptf() : xqPathFinder(nullptr, nullptr), labelsShown(0) {
  const char* file = LabelFontFile != nullptr ? LabelFontFile : DefaultFont.GetFile();
  const int size = LabelFontSize > 0 ? LabelFontSize : DefaultFont.GetSize();
  if (file != nullptr && size > 0) {
    labelFont.Open(file, size);
    labelFont.MakeGlyphs(kShadowGrey, kShadowGrey, kShadowGrey);
  }
}

xqbuildedptf::~xqbuildedptf() { ForgetDrawables(); }

// Drawables are built once and kept until this drops them; each change to places, lines or slots
// calls it, so the next GetEdgeLines or GetVertexPoints builds them anew.
void xqbuildedptf::ForgetDrawables() {
  if (!drawablesMade) return;
  drawablesMade = false;
  edgeLines.DeleteAll();
  vertexPoints.DeleteAll();
}

void xqbuildedptf::MakeDrawables() {
  if (drawablesMade) return;
  drawablesMade = true;
  // Each marker is a square kVertexPointSize wide whose top-left sits kVertexPointHalf up and left
  // of the vertex, so the vertex is its centre; its red channel is the depth byte, e.g. depth 0
  // gives red 127.
  for (size_t v = 0; v < slotCount; v++) {
    xqpathVertex* vertex = GetPathVertex(static_cast<int>(v));
    if (vertex == nullptr) continue;
    pathfpoint* point = new pathfpoint(static_cast<int>(v), WrapSub(vertex->GetX(), kVertexPointHalf),
                                       WrapSub(vertex->GetY(), kVertexPointHalf), kVertexPointSize);
    point->SetColor(ZToByte(vertex->GetZ()), 0, 0);
    char label[16];
    std::snprintf(label, sizeof label, "%d", vertex->GetRegion());
    point->SetLabel(label);
    vertexPoints.Add(point);
  }
  // Lines come from Rebuild's list, so a pair joined both ways gets a single line.
  for (const DisplayLine& drawn : lines) {
    pathfline* line = new pathfline(drawn.from, drawn.to, kEdgePointSize);
    edgeLines.Add(line);
    DrawEdgeTo(line, GetPathVertex(drawn.from), GetPathVertex(drawn.to));
  }
}

xqObrazContainer& xqbuildedptf::GetEdgeLines() {
  MakeDrawables();
  return edgeLines;
}

xqObrazContainer& xqbuildedptf::GetVertexPoints() {
  MakeDrawables();
  return vertexPoints;
}

void xqbuildedptf::ShowLabels() {
  labelsShown = 1;
  SceneManager::RequestRedraw();
}

void xqbuildedptf::HideLabels() {
  labelsShown = 0;
  SceneManager::RequestRedraw();
}

// The picture is repainted whole only when it is not current; if that paint fails, the drawables
// are drawn instead.
void xqbuildedptf::Draw() {
  if (!IsVisible()) return;
  if (picture.IsCurrent() || PaintPicture()) {
    picture.Draw();
  } else {
    GetEdgeLines().Draw();
    GetVertexPoints().Draw();
  }
  if (!labelsShown) return;
  // A text with a dark shadow at each marker's corner.
  for (size_t v = 0; v < slotCount; v++) {
    const xqpathVertex* vertex = GetPathVertex(static_cast<int>(v));
    if (vertex == nullptr) continue;
    char label[16];
    std::snprintf(label, sizeof label, "%d", vertex->GetRegion());
    // Labels sit at the marker's top-left, taken from the vertex's current place rather than the
    // shown one; the shadow goes first, one pixel down and right, so the text lies over it.
    const int x = WrapSub(vertex->GetX(), kVertexPointHalf), y = WrapSub(vertex->GetY(), kVertexPointHalf);
    labelFont.DrawText(label, WrapAdd(x, 1), WrapAdd(y, 1));
    DefaultFont.DrawText(label, x, y);
  }
}

void xqbuildedptf::Rebuild() {
  // Dropping the drawables and the picture makes the next Draw follow the new lines.
  ForgetDrawables();
  picture.Forget();
  const WalkGraph& graph = GetGraph();
  const int count = graph.GetCount();
  slotCount = static_cast<size_t>(count);
  // Vertices whose connections are drawn already: each connection is drawn once, from the
  // end met first in slot order.
  std::vector<char> drawn(slotCount, 0);
  shownAt.assign(slotCount, Place{0, 0});
  shown.assign(slotCount, 0);
  lines.clear();
  // Each slot's line count is stored one entry to its right, then summed into starts: with slots 0
  // to 2 and lines {0,1} and {0,2}, counts 0,2,1,1 become starts 0,2,3,4, so slot 0 owns lineList
  // entries 0 and 1, slot 1 entry 2 and slot 2 entry 3.
  lineListStart.assign(slotCount + 1, 0);
  for (int v = 0; v < count; v++) {
    xqpathVertex* vertex = GetPathVertex(v);
    if (vertex == nullptr) continue;
    // Marking v before its own edges also skips an edge from v to itself, besides edges back to
    // earlier vertices.
    drawn[static_cast<size_t>(v)] = 1;
    KeepPlace(static_cast<size_t>(v));
    for (int e = 0; e < vertex->GetEdgeCount(); e++) {
      const int u = vertex->GetEdge(e).to;
      if (GetPathVertex(u) == nullptr || drawn[static_cast<size_t>(u)]) continue;
      lines.push_back({v, u});
      lineListStart[static_cast<size_t>(v) + 1]++;
      lineListStart[static_cast<size_t>(u) + 1]++;
    }
  }
  lines.shrink_to_fit();
  for (size_t v = 0; v < slotCount; v++) lineListStart[v + 1] += lineListStart[v];
  lineList.assign(static_cast<size_t>(lineListStart[slotCount]), 0);
  // filled holds each slot's next free entry, starting at its start; every line index is entered
  // under both of its ends.
  std::vector<int> filled(lineListStart.begin(), lineListStart.end() - 1);
  for (size_t i = 0; i < lines.size(); i++) {
    lineList[static_cast<size_t>(filled[static_cast<size_t>(lines[i].from)]++)] = static_cast<int>(i);
    lineList[static_cast<size_t>(filled[static_cast<size_t>(lines[i].to)]++)] = static_cast<int>(i);
  }
  SceneManager::RequestRedraw();
}

void xqbuildedptf::KeepPlace(size_t v) {
  const xqpathVertex* vertex = GetPathVertex(static_cast<int>(v));
  shown[v] = vertex != nullptr;
  if (vertex != nullptr) shownAt[v] = Place{vertex->GetX(), vertex->GetY()};
}

// Measures against shown places, so a vertex moved by SetVertex or MoveVertexBy is still found at
// its old spot until its place is kept again; returns -1 when no slot is shown.
int xqbuildedptf::NearestShownVertex(int x, int y) const {
  // As NearestPathVertex measures: squared distances without overflow, the first slot wins a tie.
  int nearest = -1;
  // A difference of two ints can reach 2^32, so one square can reach 2^64 and their sum needs more
  // than 64 bits.
  unsigned __int128 best = 0;
  for (size_t v = 0; v < shown.size(); v++) {
    if (!shown[v]) continue;
    const long long dx = static_cast<long long>(shownAt[v].x) - x;
    const long long dy = static_cast<long long>(shownAt[v].y) - y;
    const unsigned __int128 squared = static_cast<unsigned __int128>(dx * static_cast<__int128>(dx)) +
                                      static_cast<unsigned __int128>(dy * static_cast<__int128>(dy));
    if (nearest < 0 || squared < best) {
      nearest = static_cast<int>(v);
      best = squared;
    }
  }
  return nearest;
}

// The bounds are inclusive on all four sides, and slots come out in ascending order.
std::vector<int> xqbuildedptf::ShownVerticesIn(int left, int top, int right, int bottom) const {
  std::vector<int> inside;
  for (size_t v = 0; v < shown.size(); v++)
    if (shown[v] && shownAt[v].x >= left && shownAt[v].x <= right && shownAt[v].y >= top && shownAt[v].y <= bottom)
      inside.push_back(static_cast<int>(v));
  return inside;
}

// Slots out of range are ignored; the picture is patched only for slots that still hold a vertex.
void xqbuildedptf::UpdateVertices(const std::vector<int>& slots) {
  for (int v : slots)
    if (v >= 0 && static_cast<size_t>(v) < slotCount) KeepPlace(static_cast<size_t>(v));
  ForgetDrawables();
  const bool pictured = picture.IsCurrent();
  if (!pictured || labelsShown) {
    // The labels are drawn over the picture, by the vertices: the whole screen again.
    picture.Forget();
    SceneManager::RequestRedraw();
    return;
  }
  std::vector<ScreenRect> changed;
  {
    // Every pixel the lines and markers change is in the parts asked for below.
    ReportedChanges reported;
    std::vector<char> redrawn(lines.size(), 0);
    for (int v : slots) {
      if (v < 0 || static_cast<size_t>(v) >= slotCount || GetPathVertex(v) == nullptr) continue;
      const size_t slot = static_cast<size_t>(v);
      // What this vertex's marker and lines covered and cover.
      ScreenRect around = markerRects[slot];
      // Taking the marker again without painting only records its new square; the old square stays
      // in around, so the repaint also clears where it was.
      LandMarker(slot, true, nullptr);
      around = Bounding(around, markerRects[slot]);
      // A line between two of the vertices is taken once.
      for (const int* i = LinesOfSlotBegin(slot); i != LinesOfSlotEnd(slot); i++) {
        const size_t line = static_cast<size_t>(*i);
        // A line shared by two updated vertices is retaken only under the first, and its area
        // joins only that vertex's part.
        if (redrawn[line]) continue;
        redrawn[line] = 1;
        around = Bounding(around, lineRects[line]);
        LandLine(line, true, nullptr);
        around = Bounding(around, lineRects[line]);
      }
      changed.push_back(around);
    }
    changed = MergedParts(changed, kMostUpdatedParts, -1);
    for (const ScreenRect& part : changed) RepaintPicture(part);
  }
  // Redraws are requested after reported leaves scope, once every part is repainted.
  for (const ScreenRect& part : changed) SceneManager::RequestRedrawArea(part);
}

void xqbuildedptf::DisplayMoved() {
  for (size_t v = 0; v < slotCount; v++) KeepPlace(v);
  ForgetDrawables();
  picture.Forget();
  SceneManager::RequestRedraw();
}

// Returns false when the picture failed before or cannot begin, else EndWhole's result. Lines are
// landed before markers so markers lie on top, and RepaintPicture keeps that order so a patched
// part matches a whole paint.
bool xqbuildedptf::PaintPicture() {
  if (picture.HasFailed() || !picture.BeginWhole()) return false;
  for (int level = 0; level < 256; level++) {
    // The tables map each byte 0 to 255 to an opaque grey and red, looked up by LandLine and
    // LandMarker.
    greyPixel[level] = picture.Opaque(level, level, level);
    redPixel[level] = picture.Opaque(level, 0, 0);
  }
  lineRects.assign(lines.size(), ScreenRect{});
  markerRects.assign(slotCount, ScreenRect{});
  const ScreenRect whole = picture.Whole();
  for (size_t i = 0; i < lines.size(); i++) LandLine(i, true, &whole);
  for (size_t v = 0; v < slotCount; v++) LandMarker(v, true, &whole);
  return picture.EndWhole();
}

// Only lines and markers whose recorded squares meet the part are painted, clipped to it, and
// their recorded rects are left as they are.
void xqbuildedptf::RepaintPicture(const ScreenRect& part) {
  picture.Clear(part);
  for (size_t i = 0; i < lines.size(); i++)
    if (lineRects[i].Meets(part)) LandLine(i, false, &part);
  for (size_t v = 0; v < slotCount; v++)
    if (markerRects[v].Meets(part)) LandMarker(v, false, &part);
}

// A line's squares as DrawEdgeTo lays them out: the points of the line from one end toward the
// other, grey from the first end's depth byte to the other's.
void xqbuildedptf::LandLine(size_t i, bool take, const ScreenRect* paint) {
  if (take) lineRects[i] = ScreenRect{};
  const xqpathVertex* v = GetPathVertex(lines[i].from);
  const xqpathVertex* u = GetPathVertex(lines[i].to);
  if (v == nullptr || u == nullptr) return;
  const LinePoints points(v->GetX(), v->GetY(), u->GetX(), u->GetY());
  const int a = ZToByte(v->GetZ()), b = ZToByte(u->GetZ());
  // step is the grey change per point: end bytes 0 and 254 over a length of 127 give step 2, so
  // point k 10 gets grey 20.
  const float step = static_cast<float>(static_cast<long long>(b) - a) / static_cast<float>(points.Length());
  points.ForEach([&](long long x, long long y, long long k) {
    PointPicture::Spot spot;
    const int grey = GreyLevel(static_cast<float>(a) + static_cast<float>(k) * step);
    // A point whose square the picture does not take is skipped; with take set, the line's rect
    // grows to bound every taken square.
    if (!picture.TakeSquare(x, y, kEdgePointSize, greyPixel[grey], spot)) return;
    if (take) lineRects[i] = Bounding(lineRects[i], spot.rect);
    if (paint != nullptr) picture.Paint(spot, *paint);
  });
}

// With take set and no vertex or no taken square, the marker's rect is left empty.
void xqbuildedptf::LandMarker(size_t v, bool take, const ScreenRect* paint) {
  if (take) markerRects[v] = ScreenRect{};
  const xqpathVertex* vertex = GetPathVertex(static_cast<int>(v));
  PointPicture::Spot spot;
  if (vertex == nullptr || !picture.TakeSquare(WrapSub(vertex->GetX(), kVertexPointHalf),
                                               WrapSub(vertex->GetY(), kVertexPointHalf), kVertexPointSize,
                                               redPixel[ZToByte(vertex->GetZ())], spot))
    return;
  if (take) markerRects[v] = spot.rect;
  if (paint != nullptr) picture.Paint(spot, *paint);
}

float xqbuildedptf::ByteToZ(int b) {
  // Byte 127 maps to depth 0, bytes 0 and 254 to -1 and 1; 255 would give about 1.008 and is
  // clamped to 1.
  const float z = (static_cast<float>(b) - 127.0f) / 127.0f;
  return z < -1.0f ? -1.0f : (z > 1.0f ? 1.0f : z);
}

int xqbuildedptf::ZToByte(float z) {
  // Depths -1, 0 and 1 give bytes 0, 127 and 254; the level is truncated toward zero and held
  // within 0 to 255.
  const float level = (z + 1.0f) * 127.0f;
  if (!(level > 0.0f)) return 0;  // also a depth that is not a number
  if (level >= 255.0f) return 255;
  return static_cast<int>(level);
}

void xqbuildedptf::SetVertex(int i, int x, int y, float z) {
  // An index for which GetVertex gives no vertex is ignored.
  if (xqpathVertex* v = GetVertex(i)) v->Set(x, y, z);
}

void xqbuildedptf::MoveVertexBy(int i, int dx, int dy, float dz) {
  if (xqpathVertex* v = GetVertex(i)) {
    v->MoveBy(dx, dy);
    v->SetZ(v->GetZ() + dz);
  }
}

void xqbuildedptf::SetVertexZ(int i, float z) {
  if (xqpathVertex* v = GetVertex(i)) v->SetZ(z);
}

void xqbuildedptf::SetVertexZFromByte(int i, int b) { SetVertexZ(i, ByteToZ(b)); }

int xqbuildedptf::AddVertexAt(int x, int y, int region) {
  // The vertex starts at depth 0, and its index is the slot the graph gave it.
  xqpathVertex* vertex = new xqpathVertex();
  vertex->Set(x, y, 0.0f);
  vertex->SetRegion(region);
  GetGraph().AddVertex(vertex);
  const size_t slot = static_cast<size_t>(vertex->GetIndex());
  // Only the marker is new: a slot just past the display's, or an emptied one without lines.
  if (slot == slotCount) {
    slotCount++;
    shownAt.push_back(Place{x, y});
    shown.push_back(1);
    // The new slot gets an empty range of lines by repeating the last start; an empty start list
    // gets 0 twice, so it keeps one more entry than there are slots.
    lineListStart.push_back(lineListStart.empty() ? 0 : lineListStart.back());
    if (lineListStart.size() == 1) lineListStart.push_back(0);
    // markerRects is sized only when a picture is painted, so it grows only while one is current.
    if (picture.IsCurrent()) markerRects.push_back(ScreenRect{});
  } else if (slot > slotCount || LinesOfSlotBegin(slot) != LinesOfSlotEnd(slot)) {
    Rebuild();
    return vertex->GetIndex();
  } else {
    KeepPlace(slot);
  }
  ForgetDrawables();
  if (!picture.IsCurrent() || labelsShown) {
    picture.Forget();
    SceneManager::RequestRedraw();
    return vertex->GetIndex();
  }
  {
    ReportedChanges reported;
    // The new marker's square is taken first, then its area is cleared and repainted with all that
    // meets it.
    LandMarker(slot, true, nullptr);
    RepaintPicture(markerRects[slot]);
  }
  SceneManager::RequestRedrawArea(markerRects[slot]);
  return vertex->GetIndex();
}

int xqbuildedptf::RemoveVertexNear(int x, int y, float max) {
  // Returns the removed slot, or -1 when there is no vertex or the nearest lies beyond max; a max
  // that is not a number removes nothing.
  const int nearest = NearestVertex(x, y);
  if (nearest < 0 || !(DistanceTo(nearest, x, y) <= max)) return -1;
  RemoveVertex(nearest);
  Rebuild();
  return nearest;
}

int xqbuildedptf::RemoveEdgeAt(int x, int y) {
  // The line drawn last is hit first, where one of its squares lies under the point.
  for (size_t i = lines.size(); i-- > 0;) {
    const xqpathVertex* v = GetPathVertex(lines[i].from);
    const xqpathVertex* u = GetPathVertex(lines[i].to);
    if (v == nullptr || u == nullptr) continue;
    bool hit = false;
    LinePoints(v->GetX(), v->GetY(), u->GetX(), u->GetY()).ForEach([&](long long px, long long py, long long) {
      // A square at px, py covers from px up to but not including px plus kEdgePointSize, the same
      // squares LandLine takes.
      hit = hit || (px <= x && x < px + kEdgePointSize && py <= y && y < py + kEdgePointSize);
    });
    if (!hit) continue;
    // Only the first line hit is removed before the rebuild; the result is 1 then, and 0 when no
    // line is hit.
    GetGraph().RemoveEdge(lines[i].from, lines[i].to);
    Rebuild();
    return 1;
  }
  return 0;
}

void xqbuildedptf::ConnectAndRebuild(int a, int b) {
  Connect(a, b);
  Rebuild();
}

void xqbuildedptf::DrawEdge(xqgfxline* line, xqpathVertex* v, int x, int y, float z) {
  // The line spans from v to the given point, shaded from v's depth byte to the byte of z; a null
  // line or vertex leaves it untouched.
  if (line == nullptr || v == nullptr) return;
  line->DrawLine(v->GetX(), v->GetY(), x, y);
  line->SetGreyGradient(ZToByte(v->GetZ()), ZToByte(z));
}

void xqbuildedptf::DrawEdgeTo(xqgfxline* line, xqpathVertex* v, xqpathVertex* u) {
  if (u == nullptr) return;
  DrawEdge(line, v, u->GetX(), u->GetY(), u->GetZ());
}
