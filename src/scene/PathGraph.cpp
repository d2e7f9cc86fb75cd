// Scene points of walk graphs, their connections and the walk-graph files.
#include "scene/PathGraph.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "foundation/FileReplacement.h"
#include "foundation/WrapMath.h"
#include "foundation/xqBase.h"
#include "foundation/xqBaseOutline.h"

void xqpathVertex::MoveBy(int dx, int dy) {
  x = WrapAdd(x, dx);
  y = WrapAdd(y, dy);
}

void xqpathVertex::CopyFrom(const xqpathVertex& other) {
  x = other.x;
  y = other.y;
  z = other.z;
  region = other.region;
  SetEnabled(other.IsEnabled());
  xqVertex::CopyFrom(other);
}

xqpathVertex* PathVertexAt(const WalkGraph& graph, int i) {
  return dynamic_cast<xqpathVertex*>(graph.GetVertex(i));
}

float PointDistance(long long dx, long long dy, float dz) {
  float sum = static_cast<float>(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy) + dz * dz;
  return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}

float PathDistance(const xqpathVertex& a, const xqpathVertex& b, float zSize) {
  return PointDistance(static_cast<long long>(a.GetX()) - b.GetX(), static_cast<long long>(a.GetY()) - b.GetY(),
                       (a.GetZ() - b.GetZ()) * zSize);
}

void ConnectPathVertices(WalkGraph& graph, int a, int b, float zSize) {
  if (a == b || graph.IsAdjacent(a, b)) return;
  const xqpathVertex* va = PathVertexAt(graph, a);
  const xqpathVertex* vb = PathVertexAt(graph, b);
  if (va == nullptr || vb == nullptr) return;
  float weight = PathDistance(*va, *vb, zSize);
  graph.AddEdge(a, b, weight);
  graph.AddEdge(b, a, weight);
}

int NearestPathVertex(const WalkGraph& graph, int x, int y) {
  int nearest = -1;
  unsigned __int128 best = 0;
  for (int i = 0; i < graph.GetCount(); i++) {
    const xqpathVertex* v = PathVertexAt(graph, i);
    if (v == nullptr) continue;
    long long dx = static_cast<long long>(v->GetX()) - x;
    long long dy = static_cast<long long>(v->GetY()) - y;
    unsigned __int128 squared = static_cast<unsigned __int128>(dx * static_cast<__int128>(dx)) +
                                static_cast<unsigned __int128>(dy * static_cast<__int128>(dy));
    if (nearest < 0 || squared < best) {
      nearest = i;
      best = squared;
    }
  }
  return nearest;
}

namespace {

bool ReadWalkGraph(WalkGraph& graph, const char* path, float zSize, WalkGraphReadReport& report) {
  graph.Clear();
  xqBase document;
  if (path == nullptr || !document.Load(path)) return false;
  xqBaseOutline outline(document);
  // A text without tags is no document, not one cut short.
  report.endedEarly = document.GetLoadEnd() == xqBase::kCutShort && outline.GetCount() > 1;
  report.textOutside = document.GetLoadEnd() == xqBase::kTextOutside;
  // The node a file cut short ends in may have lost its text with the cut: not counted as a
  // line that is not read.
  const int cutNode = report.endedEarly ? outline.GetCount() - 1 : -1;
  auto notRead = [&report, cutNode](int line) {
    if (line != cutNode) report.linesNotRead++;
  };
  int countNode = outline.Find("graph");
  int count = 0;
  if (countNode < 0 || std::sscanf(outline[countNode].text, "%d", &count) != 1) return false;
  if (count < 0 || count > kMaxWalkGraphSlots) return false;
  if (count > 0) graph.MakeEmptySlots(count);

  int vertexNode = outline.Find("vertex");
  int edgeNode = outline.Find("edge");
  // The lines of the first "vertex" and "edge" nodes; a "v" or "e" anywhere else is a point or
  // a link that the file gives but that is not read.
  std::vector<char> placed(static_cast<size_t>(outline.GetCount()), 0);
  auto notPlaced = [&]() {
    for (int i = 0; i < outline.GetCount(); i++)
      if (!placed[static_cast<size_t>(i)] && (std::strcmp(outline[i].name, "v") == 0 || std::strcmp(outline[i].name, "e") == 0))
        notRead(i);
  };
  if (vertexNode < 0) {
    // Links without points join nothing.
    if (edgeNode >= 0)
      for (int line : outline.Children(edgeNode)) {
        placed[static_cast<size_t>(line)] = 1;
        notRead(line);
      }
    notPlaced();
    return true;
  }
  for (int line : outline.Children(vertexNode)) {
    placed[static_cast<size_t>(line)] = 1;
    int index, x, y, region;
    float z;
    if (std::sscanf(outline[line].text, "%d %d %d %f %d", &index, &x, &y, &z, &region) != 5 || index < 0 ||
        index >= count || !std::isfinite(z)) {
      notRead(line);
      continue;
    }
    if (graph.GetVertex(index) != nullptr)
      report.linesNotRead++;  // the earlier line for the slot, dropped
    else
      report.points++;
    xqpathVertex* vertex = new xqpathVertex();
    vertex->Set(x, y, z);
    vertex->SetRegion(region);
    graph.PutVertex(index, vertex);
  }

  // The graph starts without edges, so a set of the pairs joined so far answers adjacency
  // without scanning edge lists (a crafted file may give one point thousands of edges).
  std::unordered_set<unsigned long long> joined;
  for (int line : edgeNode >= 0 ? outline.Children(edgeNode) : std::vector<int>()) {
    placed[static_cast<size_t>(line)] = 1;
    int a, b;
    if (std::sscanf(outline[line].text, "%d %d", &a, &b) != 2) {
      notRead(line);
      continue;
    }
    if (a == b) continue;
    const xqpathVertex* va = PathVertexAt(graph, a);
    const xqpathVertex* vb = PathVertexAt(graph, b);
    if (va == nullptr || vb == nullptr) {
      notRead(line);
      continue;
    }
    unsigned low = static_cast<unsigned>(a < b ? a : b), high = static_cast<unsigned>(a < b ? b : a);
    if (!joined.insert((static_cast<unsigned long long>(low) << 32) | high).second) continue;
    float weight = PathDistance(*va, *vb, zSize);
    graph.AddEdge(a, b, weight);
    graph.AddEdge(b, a, weight);
    report.links++;
  }
  notPlaced();
  return true;
}

}  // namespace

namespace {

std::string Counted(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

std::string WalkGraphReadReport::WhatWasRead() const {
  std::string said = "read " + Counted(points, "point", "points") + " and " + Counted(links, "link", "links");
  std::string wrong;
  if (endedEarly) wrong = "the file ends early";
  if (textOutside) wrong = "text outside its nodes";
  if (linesNotRead > 0) wrong += (wrong.empty() ? "" : " and ") + Counted(linesNotRead, "line", "lines") + " not read";
  return wrong.empty() ? said : said + ", " + wrong;
}

bool ReadWalkGraphFile(WalkGraph& graph, const char* path, float zSize, WalkGraphReadReport* report) {
  WalkGraphReadReport read;
  const bool isGraph = ReadWalkGraph(graph, path, zSize, read);
  if (report != nullptr) *report = read;
  return isGraph;
}

bool WriteWalkGraphFile(const WalkGraph& graph, const char* path) {
  std::string why;
  return ReplaceFile(path, [&graph](std::FILE* file) { return WriteWalkGraph(graph, file); }, why) != 0;
}

bool WriteWalkGraph(const WalkGraph& graph, std::FILE* file) {
  char text[160];
  xqBase document;
  std::snprintf(text, sizeof text, "%d", graph.GetCount());
  document.AddChild("graph", text);
  document.AddChild("vertex", " ");
  document.GoDownLast(1);
  for (int i = 0; i < graph.GetCount(); i++) {
    const xqpathVertex* v = PathVertexAt(graph, i);
    if (v == nullptr) continue;
    std::snprintf(text, sizeof text, "%d %d %d %f %d", i, v->GetX(), v->GetY(), static_cast<double>(v->GetZ()),
                  v->GetRegion());
    document.AddChild("v", text);
  }
  document.GoUp(1);
  document.AddChild("edge", " ");
  document.GoDownLast(1);
  for (int i = 0; i < graph.GetCount(); i++) {
    const xqVertex* v = graph.GetVertex(i);
    if (v == nullptr) continue;
    for (int e = 0; e < v->GetEdgeCount(); e++) {
      std::snprintf(text, sizeof text, "%d %d", i, v->GetEdge(e).to);
      document.AddChild("e", text);
    }
  }
  document.GoUp(1);
  return document.Write(file);
}
