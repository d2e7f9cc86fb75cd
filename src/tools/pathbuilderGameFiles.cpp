// The walk-path editor's files: walk graphs read and written (relative to the background at
// (0, 0)), the background read from a picture or a description, and the preview animations
// made from a description, one per vertex, and placed on their vertices. Every load and save
// says what it did on the message line; a load that fails leaves the screen as it was, a save
// that fails leaves the old file as it was.
#include <string>
#include <vector>

#include "engine/SceneManager.h"
#include "foundation/FileReplacement.h"
#include "foundation/TextHelpers.h"
#include "foundation/WrapMath.h"
#include "platform/Platform.h"
#include "scene/Animacja.h"
#include "scene/PathGraph.h"
#include "scene/xqFilter.h"
#include "scene/xqPathFinder.h"
#include "tools/ToolMessage.h"
#include "tools/TypedName.h"
#include "tools/pathbuilderGame.h"
#include "tools/toolFileLoader.h"
#include "tools/xqbuildedptf.h"

namespace {

// The name as the user typed it, marked as a file name for the messages.
std::string Named(const char* path) { return FileName(path != nullptr ? path : ""); }

// The beginnings of the messages that a load or a save failed.
std::string NotLoaded(const std::string& name) { return name.empty() ? "nothing loaded: " : name + " not loaded: "; }
std::string NotSaved(const std::string& name) { return name.empty() ? "nothing saved: " : name + " not saved: "; }

std::string Counted(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

// How much of a damaged walk-graph file was read, and what was wrong with it: "read 1000 points
// and 3046 links, the file ends early".
std::string ReadSoFar(const WalkGraphReadReport& report) {
  std::string said = "read " + Counted(report.points, "point", "points") + " and " +
                     Counted(report.links, "link", "links");
  std::string wrong;
  if (report.endedEarly) wrong = "the file ends early";
  if (report.linesNotRead > 0)
    wrong += (wrong.empty() ? "" : " and ") + Counted(report.linesNotRead, "line", "lines") + " not read";
  return said + ", " + wrong;
}

}  // namespace

int pathbuilderGame::LoadGraph(const char* typed) {
  if (graph == nullptr) return 0;
  const std::string name = TrimmedName(typed);
  const char* path = name.c_str();
  std::string why = NotReadable(name);
  // Read aside (once): a file that is not a walk graph leaves the graph on screen alone.
  WalkGraph read;
  WalkGraphReadReport report;
  if (why.empty() && !ReadWalkGraphFile(read, path, graph->GetZSize(), &report))
    why = report.endedEarly ? "the file ends before its point count" : "not a walk graph";
  if (!why.empty()) {
    Tell(NotLoaded(Named(path)) + why);
    return 0;
  }
  InitPos();
  ForgetAllVertices();
  graph->GetGraph().SwapSlots(read);
  read.Clear();  // the graph that was on screen goes before the new one's display is made
  graph->Rebuild();
  // What the reading used for a while (several times the file) and the old graph go back to
  // the system, not only to the process's own heap.
  platform::GiveBackFreeMemory();
  Tell(report.Whole() ? Named(path) + " loaded" : Named(path) + " is incomplete: " + ReadSoFar(report));
  return 1;
}

int pathbuilderGame::SaveGraph(const char* typed) {
  if (graph == nullptr) return 0;
  const std::string name = TrimmedName(typed);
  const char* path = name.c_str();
  std::string why = NoFileName(name);
  if (!why.empty()) {
    Tell(NotSaved(Named(path)) + why);
    return 0;
  }
  InitPos();
  const WalkGraph& written = graph->GetGraph();
  if (!ReplaceFile(path, [&written](std::FILE* file) { return WriteWalkGraph(written, file); }, why)) {
    Tell(NotSaved(Named(path)) + why);
    return 0;
  }
  Tell(Named(path) + " saved");
  return 1;
}

int pathbuilderGame::LoadBackground(const char* typed) {
  const std::string name = TrimmedName(typed);
  const char* path = name.c_str();
  std::string why = NotReadable(name);
  const bool description = EndsWith(path, "zrv");
  if (why.empty()) {
    // Tried aside first: a name that gives no picture leaves the background as it is.
    if (description) {
      Animacja probe;
      probe.LoadAnimation(path, 1.0f, 1.0f);
      if (probe.GetImage() == nullptr || probe.GetImage()->img == nullptr) why = "no picture in it";
    } else {
      Obraz probe;
      probe.Load(path, 1);
      if (probe.GetImage() == nullptr || probe.GetImage()->img == nullptr) why = "not a picture";
    }
  }
  if (!why.empty()) {
    Tell(NotLoaded(Named(path)) + why);
    return 0;
  }
  InitPos();
  if (description) {
    backgroundAnimation.LoadAnimation(path, 1.0f, 1.0f);
    background.Copy(&backgroundAnimation);
  } else {
    background.Load(path, 1);
  }
  background.SetZ(kBackgroundZ);
  Tell(Named(path) + " loaded");
  return 1;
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

int pathbuilderGame::LoadPreviews() {
  if (graph == nullptr || animationField == nullptr) return 0;
  const std::string path = TrimmedName(animationField->GetText());
  std::string why = NotReadable(path);
  if (why.empty()) {
    // Tried aside first: a description without pictures leaves the previews as they are.
    Animacja probe(path.c_str());
    if (probe.GetImageCount() == 0) why = "no picture in it";
  }
  const int slots = graph->GetGraph().GetCount();
  std::vector<int> vertexSlots;
  for (int i = 0; i < slots; i++)
    if (GetVertex(i) != nullptr) vertexSlots.push_back(i);
  if (why.empty() && vertexSlots.empty()) why = "no vertex to stand on";
  if (!why.empty()) {
    Tell(NotLoaded(Named(path.c_str())) + why);
    return 0;
  }
  InitPos();
  FreePreviews();
  const int count = static_cast<int>(vertexSlots.size());
  NewAnimSet(previews, path.c_str(), count);
  if (previews == nullptr) return 0;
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
  Tell(Named(path.c_str()) + " loaded: " + std::to_string(count) + (count == 1 ? " preview" : " previews"));
  return 1;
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
