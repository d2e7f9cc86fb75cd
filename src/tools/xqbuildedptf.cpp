#include "tools/xqbuildedptf.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/ReportedChanges.h"
#include "engine/SceneManager.h"
#include "foundation/WrapMath.h"
#include "tools/xqgfx.h"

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

xqbuildedptf::xqbuildedptf() : xqPathFinder(nullptr, nullptr), labelsShown(0) {
  const char* file = LabelFontFile != nullptr ? LabelFontFile : DefaultFont.GetFile();
  const int size = LabelFontSize > 0 ? LabelFontSize : DefaultFont.GetSize();
  if (file != nullptr && size > 0) {
    labelFont.Open(file, size);
    labelFont.MakeGlyphs(kShadowGrey, kShadowGrey, kShadowGrey);
  }
}

xqbuildedptf::~xqbuildedptf() { ClearDisplay(); }

void xqbuildedptf::ClearDisplay() {
  lineOrder.clear();
  pointOfSlot.clear();
  linesOfSlot.clear();
  picture.Forget();
  edgeLines.DeleteAll();
  vertexPoints.DeleteAll();
}

void xqbuildedptf::ShowLabels() {
  labelsShown = 1;
  SceneManager::RequestRedraw();
}

void xqbuildedptf::HideLabels() {
  labelsShown = 0;
  SceneManager::RequestRedraw();
}

void xqbuildedptf::Draw() {
  if (!IsVisible()) return;
  if (picture.IsCurrent() || PaintPicture()) {
    picture.Draw();
  } else {
    edgeLines.Draw();
    vertexPoints.Draw();
  }
  if (!labelsShown) return;
  for (vertexPoints.Rewind(); vertexPoints.HasNext();) {
    pathfpoint* point = static_cast<pathfpoint*>(vertexPoints.Next());
    const char* label = point->GetLabel();
    if (label == nullptr) continue;
    const int x = point->GetScreenX(), y = point->GetScreenY();
    labelFont.DrawText(label, WrapAdd(x, 1), WrapAdd(y, 1));
    DefaultFont.DrawText(label, x, y);
  }
}

void xqbuildedptf::Rebuild() {
  ClearDisplay();
  const WalkGraph& graph = GetGraph();
  const int count = graph.GetCount();
  // Vertices whose connections are drawn already: each connection is drawn once, from the
  // end met first in slot order.
  std::vector<char> drawn(static_cast<size_t>(count), 0);
  pointOfSlot.assign(static_cast<size_t>(count), nullptr);
  linesOfSlot.assign(static_cast<size_t>(count), {});
  for (int v = 0; v < count; v++) {
    xqpathVertex* vertex = GetPathVertex(v);
    if (vertex == nullptr) continue;
    pathfpoint* point = new pathfpoint(v, WrapSub(vertex->GetX(), kVertexPointHalf),
                                       WrapSub(vertex->GetY(), kVertexPointHalf), kVertexPointSize);
    point->SetColor(ZToByte(vertex->GetZ()), 0, 0);
    char label[16];
    std::snprintf(label, sizeof label, "%d", vertex->GetRegion());
    point->SetLabel(label);
    vertexPoints.Add(point);
    pointOfSlot[static_cast<size_t>(v)] = point;
    drawn[static_cast<size_t>(v)] = 1;
    for (int e = 0; e < vertex->GetEdgeCount(); e++) {
      const int u = vertex->GetEdge(e).to;
      xqpathVertex* other = GetPathVertex(u);
      if (other == nullptr || drawn[static_cast<size_t>(u)]) continue;
      pathfline* line = new pathfline(v, u, kEdgePointSize);
      edgeLines.Add(line);
      const int index = static_cast<int>(lineOrder.size());
      lineOrder.push_back(line);
      linesOfSlot[static_cast<size_t>(v)].push_back(index);
      linesOfSlot[static_cast<size_t>(u)].push_back(index);
      DrawEdgeTo(line, vertex, other);
    }
  }
  SceneManager::RequestRedraw();
}

void xqbuildedptf::UpdateVertices(const std::vector<int>& slots) {
  const int count = static_cast<int>(pointOfSlot.size());
  const bool pictured = picture.IsCurrent();
  std::vector<ScreenRect> changed;
  {
    // Every pixel the lines and markers change is in the parts asked for below.
    ReportedChanges reported;
    std::vector<char> redrawn(lineOrder.size(), 0);
    for (int v : slots) {
      xqpathVertex* vertex = GetPathVertex(v);
      if (v < 0 || v >= count || vertex == nullptr) continue;
      ScreenRect around;  // what this vertex's marker and lines covered and cover
      if (pathfpoint* point = pointOfSlot[static_cast<size_t>(v)]) {
        if (pictured) around = markerSpots[static_cast<size_t>(v)].rect;
        point->SetPos(WrapSub(vertex->GetX(), kVertexPointHalf), WrapSub(vertex->GetY(), kVertexPointHalf));
        point->SetColor(ZToByte(vertex->GetZ()), 0, 0);
        if (pictured) {
          TakeMarker(static_cast<size_t>(v));
          around = Bounding(around, markerSpots[static_cast<size_t>(v)].rect);
        }
      }
      // A line between two of the vertices is drawn once.
      for (int i : linesOfSlot[static_cast<size_t>(v)]) {
        if (redrawn[static_cast<size_t>(i)]) continue;
        redrawn[static_cast<size_t>(i)] = 1;
        pathfline* line = lineOrder[static_cast<size_t>(i)];
        if (pictured) around = Bounding(around, lineRects[static_cast<size_t>(i)]);
        DrawEdgeTo(line, GetPathVertex(line->GetFrom()), GetPathVertex(line->GetTo()));
        if (pictured) {
          TakeLine(static_cast<size_t>(i));
          around = Bounding(around, lineRects[static_cast<size_t>(i)]);
        }
      }
      changed.push_back(around);
    }
    if (pictured) {
      changed = MergedParts(changed, kMostUpdatedParts, -1);
      for (const ScreenRect& part : changed) RepaintPicture(part);
    }
  }
  // The labels are drawn over the picture, by the points.
  if (!pictured || labelsShown || picture.HasFailed()) {
    SceneManager::RequestRedraw();
    return;
  }
  for (const ScreenRect& part : changed) SceneManager::RequestRedrawArea(part);
}

void xqbuildedptf::MoveDisplayBy(int dx, int dy) {
  edgeLines.Move(dx, dy);
  vertexPoints.Move(dx, dy);
  picture.Forget();
  SceneManager::RequestRedraw();
}

bool xqbuildedptf::PaintPicture() {
  if (picture.HasFailed() || !picture.BeginWhole()) return false;
  // Every line and marker is taken anew below: their lists keep what they have allocated (a pan
  // paints the picture whole at each step).
  lineSpots.resize(lineOrder.size());
  lineRects.resize(lineOrder.size());
  markerSpots.resize(pointOfSlot.size());
  for (size_t i = 0; i < lineOrder.size(); i++) TakeLine(i);
  for (size_t v = 0; v < pointOfSlot.size(); v++) TakeMarker(v);
  if (picture.HasFailed()) return picture.EndWhole();
  const ScreenRect whole = picture.Whole();
  for (const std::vector<PointPicture::Spot>& spots : lineSpots)
    for (const PointPicture::Spot& spot : spots) picture.Paint(spot, whole);
  for (const PointPicture::Spot& spot : markerSpots) picture.Paint(spot, whole);
  return picture.EndWhole();
}

void xqbuildedptf::RepaintPicture(const ScreenRect& part) {
  picture.Clear(part);
  for (size_t i = 0; i < lineSpots.size(); i++)
    if (lineRects[i].Meets(part))
      for (const PointPicture::Spot& spot : lineSpots[i]) picture.Paint(spot, part);
  for (const PointPicture::Spot& spot : markerSpots)
    if (spot.rect.Meets(part)) picture.Paint(spot, part);
}

void xqbuildedptf::TakeLine(size_t i) {
  std::vector<PointPicture::Spot>& spots = lineSpots[i];
  spots.clear();
  lineRects[i] = ScreenRect{};
  pathfline* line = lineOrder[i];
  if (!edgeLines.IsVisible() || !line->IsVisible()) return;
  PointPicture::Spot spot;
  for (line->Rewind(); line->HasNext();)
    if (picture.Take(line->Next(), spot)) {
      spots.push_back(spot);
      lineRects[i] = Bounding(lineRects[i], spot.rect);
    }
}

void xqbuildedptf::TakeMarker(size_t v) {
  markerSpots[v] = PointPicture::Spot{};
  if (pointOfSlot[v] != nullptr && vertexPoints.IsVisible()) picture.Take(pointOfSlot[v], markerSpots[v]);
}

float xqbuildedptf::ByteToZ(int b) {
  const float z = (static_cast<float>(b) - 127.0f) / 127.0f;
  return z < -1.0f ? -1.0f : (z > 1.0f ? 1.0f : z);
}

int xqbuildedptf::ZToByte(float z) {
  const float level = (z + 1.0f) * 127.0f;
  if (!(level > 0.0f)) return 0;  // also a depth that is not a number
  if (level >= 255.0f) return 255;
  return static_cast<int>(level);
}

void xqbuildedptf::SetVertex(int i, int x, int y, float z) {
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
  xqpathVertex* vertex = new xqpathVertex();
  vertex->Set(x, y, 0.0f);
  vertex->SetRegion(region);
  GetGraph().AddVertex(vertex);
  Rebuild();
  return vertex->GetIndex();
}

int xqbuildedptf::RemoveVertexNear(int x, int y, float max) {
  const int nearest = NearestVertex(x, y);
  if (nearest < 0 || !(DistanceToNearest(x, y) <= max)) return -1;
  RemoveVertex(nearest);
  Rebuild();
  return nearest;
}

int xqbuildedptf::RemoveEdgeAt(int x, int y) {
  if (!edgeLines.IsIn(x, y, 1, 1)) return 0;
  pathfline* line = static_cast<pathfline*>(edgeLines.GetHitChild());
  if (line == nullptr) return 0;
  GetGraph().RemoveEdge(line->GetFrom(), line->GetTo());
  Rebuild();
  return 1;
}

void xqbuildedptf::ConnectAndRebuild(int a, int b) {
  Connect(a, b);
  Rebuild();
}

void xqbuildedptf::DrawEdge(xqgfxline* line, xqpathVertex* v, int x, int y, float z) {
  if (line == nullptr || v == nullptr) return;
  line->DrawLine(v->GetX(), v->GetY(), x, y);
  line->SetGreyGradient(ZToByte(v->GetZ()), ZToByte(z));
}

void xqbuildedptf::DrawEdgeTo(xqgfxline* line, xqpathVertex* v, xqpathVertex* u) {
  if (u == nullptr) return;
  DrawEdge(line, v, u->GetX(), u->GetY(), u->GetZ());
}
