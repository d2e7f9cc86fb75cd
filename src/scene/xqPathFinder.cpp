// The path finder as a scene object: its life, its graph builders, files and queries.
#include "scene/xqPathFinder.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/GraphAPI.h"
#include "engine/SceneManager.h"
#include "engine/xqCanvas.h"
#include "foundation/WrapMath.h"

namespace {

bool EndsWith(const char* text, const char* suffix) {
  size_t n = std::strlen(text), m = std::strlen(suffix);
  return n >= m && std::strcmp(text + n - m, suffix) == 0;
}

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
      linked(nullptr),
      walking(nullptr),
      currentIndex(-1),
      endIndex(-1),
      current(nullptr),
      next(nullptr),
      zSize(static_cast<float>(ScreenHeight() / 2)),
      moveType(0),
      offsetX(0),
      offsetY(0),
      walkBase("go"),
      standBase("stand"),
      letTurn(0),
      scalePower(1.0f) {
  ReplaceClass(descriptor);
  if (SceneManager::Current != nullptr) SceneManager::Current->AddImage(this);
  SetName(name);
  Clear();
  dot = std::make_unique<xqCanvas>(0, 0, 2, 2);
  dot->Fill(255, 255, 255, 255);
  dot->Show();
  Hide();
}

xqPathFinder::~xqPathFinder() {
  Clear();
  if (SceneManager::Current != nullptr) SceneManager::Current->RemoveImage(this);
}

// ---- drawable ----

void xqPathFinder::Draw() {
  if (!IsVisible() || dot == nullptr) return;
  for (int i = 0; i < graph.GetCount(); i++) {
    const xqpathVertex* v = PathVertexAt(graph, i);
    if (v == nullptr || !v->IsEnabled()) continue;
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
  stepX = ScreenWidth();
  stepY = ScreenHeight();
  currentIndex = -1;
  endIndex = -1;
  current = nullptr;
  next = nullptr;
  graph.Clear();
}

void xqPathFinder::Build(Animacja* animation, const char* file, int newStepX, int newStepY, float newSpeed,
                         int newTag) {
  Clear();
  if (file == nullptr) return;
  if (!(newStepX > 0 && newStepX <= ScreenWidth() && newStepY > 0 && newStepY <= ScreenHeight() &&
        newSpeed > 0.0f && newSpeed < static_cast<float>(ScreenHeight())))
    return;
  if (EndsWith(file, "ptf")) {
    speed = newSpeed;
    LoadPtf(file);
    return;
  }
  Obraz picture(file);
  Image* image = picture.GetImage();
  if (image == nullptr || image->img == nullptr) return;
  tag = newTag;
  speed = newSpeed;
  linked = animation;
  stepX = newStepX;
  stepY = newStepY;
  BuildGrid(&picture, nullptr, picture.GetWidth(), picture.GetHeight());
}

void xqPathFinder::BuildGrid(Obraz* picture, Animacja* regions, int width, int height) {
  (void)regions;
  long long cols = static_cast<long long>(width) / stepX + 1;
  long long rowCount = static_cast<long long>(height) / stepY + 1;
  // A grid larger than any walk-graph file may hold gives no graph, as invalid steps do.
  if (width < 0 || height < 0 || cols * rowCount > kMaxWalkGraphSlots) return;
  columns = static_cast<int>(cols);
  rows = static_cast<int>(rowCount);

  // cell[i * rows + j]: index + 1 of the point at column i, row j, or 0.
  std::vector<int> cell(static_cast<size_t>(columns) * rows, 0);
  for (int i = 0; i < columns; i++) {
    for (int j = 0; j < rows; j++) {
      int x = i * stepX, y = j * stepY;
      if (!picture->IsIn(x, y, 1, 1)) continue;
      xqpathVertex* vertex = new xqpathVertex();
      vertex->Set(x, y, 0.0f);
      graph.AddVertex(vertex);
      cell[static_cast<size_t>(i) * rows + j] = vertex->GetIndex() + 1;
    }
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
        float weight = d[0] == 0 ? straightY : d[1] == 0 ? straightX : diagonal;
        graph.AddEdge(v - 1, u - 1, weight);
      }
    }
  }
}

void xqPathFinder::LoadPtf(const char* path) { ReadWalkGraphFile(graph, path, zSize); }

void xqPathFinder::SavePtf(const char* path) { WriteWalkGraphFile(graph, path); }

void xqPathFinder::Copy(Animacja* animation, xqPathFinder* source, float newSpeed) {
  Clear();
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

float xqPathFinder::DistanceToNearest(int x, int y) {
  const xqpathVertex* v = PathVertexAt(graph, NearestVertex(x, y));
  if (v == nullptr) return -1.0f;
  double dx = static_cast<double>(v->GetX()) - x, dy = static_cast<double>(v->GetY()) - y;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

void xqPathFinder::RemoveVertex(int index) {
  if (current != nullptr && current->GetIndex() == index) current = nullptr;
  if (next != nullptr && next->GetIndex() == index) next = nullptr;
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
  for (int i = 0; i < graph.GetCount(); i++)
    if (const xqpathVertex* v = PathVertexAt(graph, i))
      if (v->GetRegion() == region) return i;
  return -1;
}

int xqPathFinder::GetRegionOf(int index) {
  const xqpathVertex* v = PathVertexAt(graph, index);
  return v != nullptr && v->IsEnabled() ? v->GetRegion() : -1;
}

int xqPathFinder::GetXVer(int index) {
  const xqpathVertex* v = PathVertexAt(graph, index);
  return v != nullptr ? WrapAdd(v->GetX(), offsetX) : 0;
}

int xqPathFinder::GetYVer(int index) {
  const xqpathVertex* v = PathVertexAt(graph, index);
  return v != nullptr ? WrapAdd(v->GetY(), offsetY) : 0;
}
