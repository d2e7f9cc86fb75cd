// The walk-path editor's files: walk graphs read and written (relative to the background at
// (0, 0)), the background read from a picture or a description, and the preview animations
// made from a description, one per vertex, and placed on their vertices.
#include <string>
#include <vector>

#include "engine/SceneManager.h"
#include "foundation/TextHelpers.h"
#include "foundation/WrapMath.h"
#include "scene/Animacja.h"
#include "scene/xqFilter.h"
#include "scene/xqPathFinder.h"
#include "tools/pathbuilderGame.h"
#include "tools/toolFileLoader.h"
#include "tools/xqbuildedptf.h"

void pathbuilderGame::LoadGraph(const char* path) {
  if (graph == nullptr) return;
  InitPos();
  ForgetAllVertices();
  graph->LoadPtf(path);
  graph->Rebuild();
}

void pathbuilderGame::SaveGraph(const char* path) {
  if (graph == nullptr) return;
  InitPos();
  graph->SavePtf(path);
}

void pathbuilderGame::LoadBackground(const char* path) {
  if (EndsWith(path, "zrv")) {
    backgroundAnimation.LoadAnimation(path, 1.0f, 1.0f);
    // A description without frames gives an empty picture.
    background.Copy(&backgroundAnimation);
  } else {
    background.Load(path, 1);
  }
  background.SetZ(kBackgroundZ);
}

// ---- previews ----

int pathbuilderGame::PreviewIndex(int i) const {
  if (i < 0 || static_cast<size_t>(i) >= previewOfSlot.size()) return -1;
  return previewOfSlot[static_cast<size_t>(i)];
}

Animacja* pathbuilderGame::GetPreview(int i) const {
  const int p = PreviewIndex(i);
  return p >= 0 ? previews[p] : nullptr;
}

xqFilter* pathbuilderGame::GetPreviewFilter(int i) const {
  const int p = PreviewIndex(i);
  return p >= 0 ? previewFilters[static_cast<size_t>(p)] : nullptr;
}

void pathbuilderGame::LoadPreviews() {
  FreePreviews();
  if (graph == nullptr || animationField == nullptr) return;
  const int slots = graph->GetGraph().GetCount();
  std::vector<int> vertexSlots;
  for (int i = 0; i < slots; i++)
    if (GetVertex(i) != nullptr) vertexSlots.push_back(i);
  if (vertexSlots.empty()) return;
  const int count = static_cast<int>(vertexSlots.size());
  NewAnimSet(previews, animationField->GetText(), count);
  if (previews == nullptr) return;
  previewCount = count;
  previewOfSlot.assign(static_cast<size_t>(slots), -1);
  for (int p = 0; p < count; p++) {
    const int slot = vertexSlots[static_cast<size_t>(p)];
    xqFilter* filter = new xqFilter(nullptr, nullptr);
    filter->SetPivotType(1);
    previewFilters.push_back(filter);
    filter->Link(previews[p]);
    previewOfSlot[static_cast<size_t>(slot)] = p;
    PlacePreview(slot, true);
    previews[p]->Show();
    previewGroup.Add(previews[p]);
  }
}

void pathbuilderGame::FreePreviews() {
  previewGroup.RemoveAll();
  // The filters let go of their previews before the previews go.
  for (xqFilter* filter : previewFilters) delete filter;
  previewFilters.clear();
  previewOfSlot.clear();
  if (previews != nullptr) FreeAnimSet(previews);
  previews = nullptr;
  previewCount = 0;
}

void pathbuilderGame::DropPreview(int i) {
  const int p = PreviewIndex(i);
  if (p < 0) return;
  previewOfSlot[static_cast<size_t>(i)] = -1;
  previewGroup.Remove(previews[p]);
  previews[p]->Hide();
}

void pathbuilderGame::PlacePreview(int i, bool withZoom) {
  // Only a preview made for the vertex that is there: a later vertex has none.
  const int p = PreviewIndex(i);
  xqpathVertex* vertex = GetVertex(i);
  if (p < 0 || vertex == nullptr) return;
  if (withZoom) {
    float scale = vertex->GetZ() + 1.0f;
    if (scale <= 0.0f) scale = 0.01f;
    previewFilters[static_cast<size_t>(p)]->SetZoom(scale);
  }
  Animacja* preview = previews[p];
  preview->SetPos(vertex->GetX(), vertex->GetY());
  preview->SetZ(WrapAdd(vertex->GetY(), 30));
}
