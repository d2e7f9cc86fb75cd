// Scene points of walk graphs, their connections and the walk-graph files.
#include "scene/PathGraph.h"

#include <cmath>
#include <cstdio>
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
  report.endedEarly = !document.LoadedWhole() && outline.GetCount() > 1;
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
  if (vertexNode < 0) {
    // Links without points join nothing.
    if (edgeNode >= 0)
      for (int line : outline.Children(edgeNode)) notRead(line);
    return true;
  }
  for (int line : outline.Children(vertexNode)) {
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
  if (edgeNode < 0) return true;
  for (int line : outline.Children(edgeNode)) {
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
  return true;
}

}  // namespace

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

namespace {

// The walk-graph document written as it goes, node by node, through a buffer of its own: the
// same bytes as the tag-tree document of the format saved whole (a root without name or text,
// one tab of indentation a level, a text set off by a blank), without holding it in memory.
class WalkGraphStream {
 public:
  explicit WalkGraphStream(std::FILE* out) : file(out) {}
  ~WalkGraphStream() { Flush(); }
  WalkGraphStream(const WalkGraphStream&) = delete;
  WalkGraphStream& operator=(const WalkGraphStream&) = delete;

  // "<name> text" on its own line at that depth; the text is written with a blank before it
  // unless it begins with one (the texts here hold no "<", no backslash and no line end).
  void Open(int depth, const char* name, const char* text) {
    Indent(depth);
    Put("<");
    Put(name);
    Put(">");
    if (text[0] != ' ') Put(" ");
    Put(text);
    Put("\n");
  }
  void Close(int depth, const char* name) {
    Indent(depth);
    Put("</");
    Put(name);
    Put(">\n");
  }
  // A node without children: its opening and closing lines.
  void Leaf(int depth, const char* name, const char* text) {
    Open(depth, name, text);
    Close(depth, name);
  }
  void Put(const char* text) {
    for (; *text != 0; text++) {
      if (used == sizeof buffer) Flush();
      buffer[used++] = *text;
    }
  }
  void Flush() {
    if (used > 0) std::fwrite(buffer, 1, used, file);
    used = 0;
  }

 private:
  void Indent(int depth) {
    for (int i = 0; i < depth; i++) Put("\t");
  }

  std::FILE* file;
  char buffer[1 << 16];
  size_t used = 0;
};

}  // namespace

bool WriteWalkGraph(const WalkGraph& graph, std::FILE* file) {
  char text[160];
  {
    WalkGraphStream out(file);
    out.Put("<>\n");
    std::snprintf(text, sizeof text, "%d", graph.GetCount());
    out.Leaf(1, "graph", text);
    out.Open(1, "vertex", " ");
    for (int i = 0; i < graph.GetCount(); i++) {
      const xqpathVertex* v = PathVertexAt(graph, i);
      if (v == nullptr) continue;
      std::snprintf(text, sizeof text, "%d %d %d %f %d", i, v->GetX(), v->GetY(), static_cast<double>(v->GetZ()),
                    v->GetRegion());
      out.Leaf(2, "v", text);
    }
    out.Close(1, "vertex");
    out.Open(1, "edge", " ");
    for (int i = 0; i < graph.GetCount(); i++) {
      const xqVertex* v = graph.GetVertex(i);
      if (v == nullptr) continue;
      for (int e = 0; e < v->GetEdgeCount(); e++) {
        std::snprintf(text, sizeof text, "%d %d", i, v->GetEdge(e).to);
        out.Leaf(2, "e", text);
      }
    }
    out.Close(1, "edge");
    out.Put("</>\n");
  }
  return std::ferror(file) == 0;
}
