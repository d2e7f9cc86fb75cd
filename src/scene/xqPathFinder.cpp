// The path finder as a scene object: its life, its graph builders, files and queries.
#include "scene/xqPathFinder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/GraphAPI.h"
#include "engine/SceneManager.h"
#include "engine/xqCanvas.h"
#include "foundation/TextHelpers.h"
#include "foundation/WrapMath.h"
#include "scene/Animacja.h"
#include "scene/xqFilter.h"

namespace {

// The screen size comes from the graphics layer's screen image; it is the default grid step and
// the upper bound for the step and speed checks in Build and Copy.
int ScreenWidth() { return GraphAPI::ScreenImage.w; }
int ScreenHeight() { return GraphAPI::ScreenImage.h; }

}  // namespace

xqPathFinder::xqPathFinder(asmClass* descriptor, const char* name)
    : tag(0),
      stepX(0),
      stepY(0),
      columns(0),
      rows(0),
      speed(0.0f),
      currentIndex(-1),
      endIndex(-1),
      currentVertex(-1),
      nextVertex(-1),
      segmentX(0.0f),
      segmentY(0.0f),
      segmentZ(0.0f),
      travelledX(0.0f),
      travelledY(0.0f),
      travelledZ(0.0f),
      unappliedX(0.0f),
      unappliedY(0.0f),
      velocityX(0.0f),
      velocityY(0.0f),
      velocityZ(0.0f),
      segmentLength(0.0f),
      zSize(static_cast<float>(ScreenHeight() / 2)),
      moveType(0),
      offsetX(0),
      offsetY(0),
      walkBase("go"),
      standBase("stand"),
      pending{},
      letTurn(0),
      scalePower(1.0f),
      alive(std::make_shared<bool>(true)) {
  // The class is replaced before registering so the scene list gets an object of its script type;
  // Clear then sets the steps to the screen size and empties the graph.
  ReplaceClass(descriptor);
  if (SceneManager::Current != nullptr) SceneManager::Current->AddImage(this);
  SetName(name);
  Clear();
  dot = std::make_unique<xqCanvas>(0, 0, 2, 2);
  dot->Fill(255, 255, 255, 255);
  // The dot is shown so that its own Draw paints; whether anything appears is decided by the
  // finder's visibility in Draw, and the finder starts hidden.
  dot->Show();
  Hide();
}

void xqPathFinder::LeaveWorld() {
  Obraz::LeaveWorld();
  *alive = false;
  // The alive flag is cleared first, so that a script handler running when the finder is deleted
  // sees it gone before the links are dropped.
  DetachWalker();
  UnlinkFilter();
  linked = nullptr;
  walking = nullptr;
}

xqPathFinder::~xqPathFinder() {
  *alive = false;
  // Clear drops the links and the graph; DetachWalker then empties the walk link the animation
  // holds to this finder, so no later tick reaches a destroyed object.
  Clear();
  DetachWalker();
  UnlinkFilter();
  if (SceneManager::Current != nullptr) SceneManager::Current->RemoveImage(this);
}

// ---- drawable ----

void xqPathFinder::Draw() {
  if (!IsVisible() || dot == nullptr) return;
  for (int i = 0; i < graph.GetCount(); i++) {
    const xqpathVertex* v = PathVertexAt(graph, i);
    if (v == nullptr || !v->IsEnabled()) continue;
    // Each dot lands at the point's graph position plus the offset, using wrapping addition; for
    // example, a point at (40, 30) with offset (5, -10) is drawn at (45, 20).
    dot->SetPos(WrapAdd(v->GetX(), offsetX), WrapAdd(v->GetY(), offsetY));
    dot->Draw();
  }
}

void xqPathFinder::Move(int dx, int dy) {
  offsetX = WrapAdd(offsetX, dx);
  offsetY = WrapAdd(offsetY, dy);
}

void xqPathFinder::SetPos(int x, int y) {
  offsetX = x;
  offsetY = y;
}

int xqPathFinder::IsIn(int, int, int, int) { return 0; }

// ---- building and files ----

void xqPathFinder::Clear() {
  columns = 0;
  rows = 0;
  linked = nullptr;
  walking = nullptr;
  // The steps fall back to the screen size, so after a Clear a picture build with the default
  // steps would give a grid of only 2 x 2 points.
  stepX = ScreenWidth();
  stepY = ScreenHeight();
  currentIndex = -1;
  endIndex = -1;
  currentVertex = -1;
  nextVertex = -1;
  graph.Clear();
}

void xqPathFinder::Build(Animacja* animation, const char* file, int newStepX, int newStepY, float newSpeed,
                         int newTag) {
  // Clear runs first, so a rejected or failed build leaves the finder empty rather than keeping
  // the old graph.
  Clear();
  if (file == nullptr) return;
  // The bounds are strict on speed: on a 600-high screen a speed of 599.5 passes and 600 fails; a
  // step may equal the screen size.
  if (!(newStepX > 0 && newStepX <= ScreenWidth() && newStepY > 0 && newStepY <= ScreenHeight() &&
        newSpeed > 0.0f && newSpeed < static_cast<float>(ScreenHeight())))
    return;
  if (EndsWith(file, "ptf")) {
    // A walk-graph file keeps only the speed; the animation, tag and steps are not stored.
    speed = newSpeed;
    LoadPtf(file);
    return;
  }
  if (EndsWith(file, "zrv")) {
    // The regions: the first frames of the description's actions, over an area that holds the
    // screen and every one of those frames.
    Animacja regions(file);
    // The area starts as the screen rectangle and grows with every frame that reaches beyond it; a
    // frame starting at x = -20 makes the width right + 20.
    int left = 0, top = 0, right = ScreenWidth(), bottom = ScreenHeight();
    for (int k = 0; k < regions.GetNofActions(); k++) {
      regions.SetActionFrame(k, 0);
      left = std::min(left, regions.GetScreenX());
      top = std::min(top, regions.GetScreenY());
      right = std::max(right, regions.GetEndX());
      bottom = std::max(bottom, regions.GetEndY());
    }
    StoreBuild(animation, newStepX, newStepY, newSpeed, newTag);
    BuildGrid(nullptr, &regions, WrapSub(right, left), WrapSub(bottom, top));
    return;
  }
  Obraz picture(file);
  Image* image = picture.GetImage();
  // A picture without image data stops the build before anything is stored.
  if (image == nullptr || image->img == nullptr) return;
  StoreBuild(animation, newStepX, newStepY, newSpeed, newTag);
  BuildGrid(&picture, nullptr, picture.GetWidth(), picture.GetHeight());
}

void xqPathFinder::StoreBuild(Animacja* animation, int newStepX, int newStepY, float newSpeed, int newTag) {
  tag = newTag;
  speed = newSpeed;
  linked = animation;
  stepX = newStepX;
  stepY = newStepY;
}

void xqPathFinder::BuildGrid(Obraz* picture, Animacja* regions, int width, int height) {
  // Both ends are included: a width of 800 with step 10 gives 81 columns. The products are
  // computed in long long so the size check cannot overflow.
  long long cols = static_cast<long long>(width) / stepX + 1;
  long long rowCount = static_cast<long long>(height) / stepY + 1;
  // A grid larger than any walk-graph file may hold gives no graph, as invalid steps do.
  if (width < 0 || height < 0 || cols * rowCount > kMaxWalkGraphSlots) return;
  columns = static_cast<int>(cols);
  rows = static_cast<int>(rowCount);
  const size_t cells = static_cast<size_t>(columns) * rows;

  // The region of every grid point (-1: not walkable): with a picture, 0 where it is opaque;
  // with regions, the first action whose first frame covers the point (each action's frame is
  // shown once and tested at the points no earlier action covered).
  std::vector<int> region(cells, -1);
  if (picture != nullptr) {
    // Cells run column by column: with 61 rows, cell 65 is column 1, row 4, that is (10, 40) at
    // step 10.
    for (size_t c = 0; c < cells; c++)
      if (picture->IsIn(static_cast<int>(c / rows) * stepX, static_cast<int>(c % rows) * stepY, 1, 1)) region[c] = 0;
  } else if (regions != nullptr) {
    // Actions are tested in order, and a cell keeps the first region that covers it, so an earlier
    // action wins where frames overlap.
    for (int k = 0; k < regions->GetNofActions(); k++) {
      regions->SetActionFrame(k, 0);
      for (size_t c = 0; c < cells; c++)
        if (region[c] < 0 && regions->IsIn(static_cast<int>(c / rows) * stepX, static_cast<int>(c % rows) * stepY, 1, 1))
          region[c] = k;
    }
  }

  // cell[i * rows + j]: index + 1 of the point at column i, row j, or 0. Points are added
  // column by column, so their indexes run that way.
  std::vector<int> cell(cells, 0);
  for (size_t c = 0; c < cells; c++) {
    if (region[c] < 0) continue;
    xqpathVertex* vertex = new xqpathVertex();
    vertex->Set(static_cast<int>(c / rows) * stepX, static_cast<int>(c % rows) * stepY, 0.0f);
    vertex->SetRegion(region[c]);
    graph.AddVertex(vertex);
    // The cell stores index + 1 so that 0 can mean "no point".
    cell[c] = vertex->GetIndex() + 1;
  }

  const float straightX = static_cast<float>(stepX), straightY = static_cast<float>(stepY);
  const float diagonal = PointDistance(stepX, stepY, 0.0f);
  static const int kNeighbours[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  for (int i = 0; i < columns; i++) {
    for (int j = 0; j < rows; j++) {
      int v = cell[static_cast<size_t>(i) * rows + j];
      if (v == 0) continue;
      for (const auto& d : kNeighbours) {
        int ni = i + d[0], nj = j + d[1];
        if (ni < 0 || nj < 0 || ni >= columns || nj >= rows) continue;
        int u = cell[static_cast<size_t>(ni) * rows + nj];
        if (u == 0) continue;
        // A neighbour in the same column costs stepY, one in the same row stepX, and any other the
        // diagonal. Each pair is visited from both of its ends, so every edge is added in both
        // directions.
        float weight = d[0] == 0 ? straightY : d[1] == 0 ? straightX : diagonal;
        graph.AddEdge(v - 1, u - 1, weight);
      }
    }
  }
}

void xqPathFinder::LoadPtf(const char* path, WalkGraphReadReport* report) {
  // The z size is passed so that the read can scale depth values into the graph's pixel units.
  ReadWalkGraphFile(graph, path, zSize, report);
}

void xqPathFinder::SavePtf(const char* path) { WriteWalkGraphFile(graph, path); }

void xqPathFinder::Copy(Animacja* animation, xqPathFinder* source, float newSpeed) {
  Clear();
  // Clear has already emptied this graph, so copying from the finder itself would copy nothing; an
  // empty source also leaves the finder cleared.
  if (source == nullptr || source == this || !(newSpeed > 0.0f && newSpeed < static_cast<float>(ScreenHeight())) ||
      source->graph.GetCount() < 1)
    return;
  tag = source->tag;
  stepX = source->stepX;
  stepY = source->stepY;
  columns = source->columns;
  rows = source->rows;
  speed = newSpeed;
  linked = animation;
  // Slots are made first and each vertex is put at its own index, so empty slots of the source
  // stay empty and the edge indexes copied with the vertices still refer to the same points.
  graph.MakeEmptySlots(source->graph.GetCount());
  for (int i = 0; i < source->graph.GetCount(); i++) {
    const xqpathVertex* from = PathVertexAt(source->graph, i);
    if (from == nullptr) continue;
    xqpathVertex* copy = new xqpathVertex();
    copy->CopyFrom(*from);
    graph.PutVertex(i, copy);
  }
}

void xqPathFinder::Connect(int a, int b) { ConnectPathVertices(graph, a, b, zSize); }

int xqPathFinder::NearestVertex(int x, int y) { return NearestPathVertex(graph, x, y); }

// Without points NearestVertex gives -1, and DistanceTo returns -1 for a slot with no point, so no
// special case is needed here.
float xqPathFinder::DistanceToNearest(int x, int y) { return DistanceTo(NearestVertex(x, y), x, y); }

float xqPathFinder::DistanceTo(int index, int x, int y) {
  const xqpathVertex* v = PathVertexAt(graph, index);
  if (v == nullptr) return -1.0f;
  // The differences are taken in double so that the squares cannot overflow int; for example, a
  // point at (3, 4) seen from (0, 0) is 5 away.
  double dx = static_cast<double>(v->GetX()) - x, dy = static_cast<double>(v->GetY()) - y;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

void xqPathFinder::RemoveVertex(int index) {
  // A segment end on the removed slot is reset, so Current or Next give null instead of a point
  // that may later fill the slot.
  if (currentVertex == index) currentVertex = -1;
  if (nextVertex == index) nextVertex = -1;
  graph.RemoveVertex(index);
}

void xqPathFinder::Enable(int region) {
  for (int i = 0; i < graph.GetCount(); i++)
    if (xqpathVertex* v = PathVertexAt(graph, i))
      if (v->GetRegion() == region) v->SetEnabled(1);
}

void xqPathFinder::Disable(int region) {
  for (int i = 0; i < graph.GetCount(); i++)
    if (xqpathVertex* v = PathVertexAt(graph, i))
      if (v->GetRegion() == region) v->SetEnabled(0);
}

int xqPathFinder::GetByName(int region) {
  // Empty slots are skipped, and disabled points count too; the lowest slot of the region is
  // returned.
  for (int i = 0; i < graph.GetCount(); i++)
    if (const xqpathVertex* v = PathVertexAt(graph, i))
      if (v->GetRegion() == region) return i;
  return -1;
}

int xqPathFinder::GetRegionOf(int index) {
  const xqpathVertex* v = PathVertexAt(graph, index);
  // A disabled point reports -1 even though its region is still stored.
  return v != nullptr && v->IsEnabled() ? v->GetRegion() : -1;
}

int xqPathFinder::GetXVer(int index) {
  const xqpathVertex* v = PathVertexAt(graph, index);
  // The offset is added as in Draw, so the result is a screen position rather than a graph
  // position.
  return v != nullptr ? WrapAdd(v->GetX(), offsetX) : 0;
}

int xqPathFinder::GetYVer(int index) {
  const xqpathVertex* v = PathVertexAt(graph, index);
  return v != nullptr ? WrapAdd(v->GetY(), offsetY) : 0;
}
