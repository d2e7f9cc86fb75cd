// The walk graph: slots of vertices with directed weighted edges, and the shortest-path search.
#include "scene/WalkGraph.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

#include "foundation/xqBase.h"
#include "foundation/xqBaseOutline.h"

// ---- GraphEdgeList ----

GraphEdgeList& GraphEdgeList::operator=(const GraphEdgeList& other) {
  // Self-assignment returns at once; otherwise the list is emptied and each of the other's edges
  // is pushed in order.
  if (&other == this) return *this;
  clear();
  for (const GraphEdge& edge : other) push_back(edge);
  return *this;
}

void GraphEdgeList::push_back(const GraphEdge& edge) {
  // When the list is full, the edges move into a new array of twice the capacity and the previous
  // spill array is freed; a capacity of 4 becomes 8.
  if (count == capacity) {
    int grown = capacity * 2;
    GraphEdge* moved = new GraphEdge[grown];
    for (int i = 0; i < count; i++) moved[i] = data()[i];
    delete[] spill;
    spill = moved;
    capacity = grown;
  }
  data()[count++] = edge;
}

void GraphEdgeList::erase(int i) {
  // An index out of range does nothing; the later edges move down one and keep their order.
  if (i < 0 || i >= count) return;
  GraphEdge* edges = data();
  for (int k = i + 1; k < count; k++) edges[k - 1] = edges[k];
  count--;
}

// ---- xqVertex ----

xqVertex::xqVertex()
    : distance(-1.0f),
      heapSlot(-1),
      visited(0),
      enabled(1),
      predecessor(-1),
      index(0),
      edgeCursor(0),
      name("") {}

xqVertex::~xqVertex() { ClearEdges(); }

// The edge's from is this vertex's index, so SetIndex must come before edges are added.
void xqVertex::AddEdge(int to, float weight) { edges.push_back(GraphEdge(index, to, weight)); }

void xqVertex::RemoveEdgeTo(int to) {
  for (int i = 0; i < edges.size(); i++) {
    if (edges[i].to == to) {
      // Only the first edge to that target goes. A cursor past the removed place steps back with
      // it: with cursor 3, removing edge 1 gives cursor 2, still on the same edge.
      edges.erase(i);
      if (edgeCursor > i) edgeCursor--;
      return;
    }
  }
}

int xqVertex::HasEdgeTo(int to) const {
  for (const GraphEdge& edge : edges)
    if (edge.to == to) return 1;
  return 0;
}

void xqVertex::ClearEdges() {
  edges.clear();
  edgeCursor = 0;
  visited = 0;
}

void xqVertex::CopyFrom(const xqVertex& other) {
  if (&other == this) return;
  // Copies edges, name, index and distance. Predecessor, heap slot and enabled flag stay this
  // vertex's own, and ClearEdges resets visited.
  ClearEdges();
  edges = other.edges;
  name = other.name;
  index = other.index;
  distance = other.distance;
}

void xqVertex::ClampWeightsMin(float value) {
  for (GraphEdge& edge : edges) edge.ClampMin(value);
}

void xqVertex::ClampWeightsMax(float value) {
  for (GraphEdge& edge : edges) edge.ClampMax(value);
}

const char* xqVertex::GetName() const {
  const char* text = name.GetText();
  return text != nullptr ? text : "";
}

void xqVertex::Print() const {
  std::printf("%s: ", GetName());
  for (const GraphEdge& edge : edges) std::printf(" %d,%g", edge.to, static_cast<double>(edge.weight));
  std::printf("\n");
}

// ---- VertexHeap ----

VertexHeap::VertexHeap(int initialCapacity) : items(nullptr), capacity(0), count(0), minHeap(true) {
  Reserve(initialCapacity);
}

void VertexHeap::Grow(int n) {
  if (n <= 0) return;
  Item* grown = new Item[capacity + n];
  for (int i = 0; i < count; i++) grown[i] = items[i];
  delete[] items;
  items = grown;
  capacity += n;
}

void VertexHeap::Reserve(int n) {
  Free();
  if (n >= 1) {
    items = new Item[n];
    capacity = n;
  }
}

void VertexHeap::Clear() {
  // Each held vertex gets heapSlot -1, so Contains is false for it afterwards; the array keeps its
  // capacity.
  for (int i = 0; i < count; i++) items[i].vertex->heapSlot = -1;
  count = 0;
}

void VertexHeap::Free() {
  Clear();
  delete[] items;
  items = nullptr;
  capacity = 0;
  count = 0;
}

void VertexHeap::SiftUp(int p) {
  // The moving item is held aside while parents that come after it move down into the hole; it is
  // written once, where it stops.
  Item moving = items[p];
  while (p > 0) {
    int parent = (p - 1) / 2;
    if (!Before(moving.key, items[parent].key)) break;
    Place(p, items[parent]);
    p = parent;
  }
  Place(p, moving);
}

void VertexHeap::SiftDown(int p) {
  if (p < 0 || p >= count) return;
  Item moving = items[p];
  int c = 2 * p + 1;
  while (c < count) {
    if (c + 1 < count && Before(items[c + 1].key, items[c].key)) c++;
    if (!Before(items[c].key, moving.key)) break;
    Place(p, items[c]);
    p = c;
    c = 2 * c + 1;
  }
  Place(p, moving);
}

void VertexHeap::Push(xqVertex* vertex) {
  // A vertex already in the heap is not added twice. A capacity of 0 grows to 1, otherwise it
  // doubles. The key is the vertex's distance at this moment.
  if (vertex == nullptr || Contains(vertex)) return;
  if (count >= capacity) Grow(capacity > 0 ? capacity : 1);
  Place(count, Item{vertex->distance, vertex});
  count++;
  SiftUp(count - 1);
}

xqVertex* VertexHeap::Pop() {
  if (items == nullptr || count <= 0) return nullptr;
  xqVertex* top = items[0].vertex;
  count--;
  if (count > 0) {
    Place(0, items[count]);
    SiftDown(0);
  }
  top->heapSlot = -1;
  return top;
}

void VertexHeap::Decreased(xqVertex* vertex) {
  if (!Contains(vertex)) return;
  // This only sifts up, so the order holds only when the new distance is no larger than the old
  // key.
  items[vertex->heapSlot].key = vertex->distance;
  SiftUp(vertex->heapSlot);
}

int VertexHeap::Contains(const xqVertex* vertex) const {
  if (vertex == nullptr) return 0;
  // The slot must be in range and hold this very vertex, so a stale heapSlot does not count.
  int p = vertex->heapSlot;
  return p >= 0 && p < count && items[p].vertex == vertex;
}

// ---- WalkGraph ----

WalkGraph::~WalkGraph() {
  Clear();
  list.clear();
}

xqVertex* WalkGraph::AddVertex(xqVertex* vertex) {
  if (vertex == nullptr) return nullptr;
  int slot = GetCount();
  if (emptySlots > 0) {
    // Empty slots are searched from lowestEmpty, below which no slot is empty. With slots A,
    // empty, B, empty and lowestEmpty 1, the vertex goes to slot 1 and lowestEmpty becomes 2; the
    // next vertex scans past B into slot 3.
    slot = lowestEmpty;
    while (slots[slot] != nullptr) slot++;
    emptySlots--;
    lowestEmpty = slot + 1;
    slots[slot].reset(vertex);
  } else {
    slots.emplace_back(vertex);
    lowestEmpty = GetCount();
  }
  vertex->SetIndex(slot);
  return vertex;
}

xqVertex* WalkGraph::NewVertex() { return AddVertex(new xqVertex()); }

void WalkGraph::PutVertex(int index, xqVertex* vertex) {
  if (vertex == nullptr) return;
  if (index < 0 || index >= GetCount()) {
    // The vertex is owned either way: one given for a slot out of range is deleted.
    delete vertex;
    return;
  }
  // Filling an empty slot lowers the empty count; replacing a vertex deletes the old one and
  // leaves the count unchanged.
  if (slots[index] == nullptr) emptySlots--;
  slots[index].reset(vertex);
  vertex->SetIndex(index);
}

void WalkGraph::AddEdge(int from, int to, float weight) {
  xqVertex* owner = GetVertex(from);
  // The target only has to be in range; it may be an empty slot, which ShortestPaths skips.
  if (owner == nullptr || to < 0 || to >= GetCount()) return;
  owner->AddEdge(to, weight);
}

void WalkGraph::RemoveEdge(int a, int b) {
  if (xqVertex* va = GetVertex(a)) va->RemoveEdgeTo(b);
  if (xqVertex* vb = GetVertex(b)) vb->RemoveEdgeTo(a);
}

void WalkGraph::RemoveVertex(int index) {
  xqVertex* vertex = GetVertex(index);
  if (vertex == nullptr) return;
  // The targets first: a self-edge removes from the very list being walked.
  std::vector<int> neighbours;
  neighbours.reserve(static_cast<size_t>(vertex->edges.size()));
  for (const GraphEdge& edge : vertex->edges) neighbours.push_back(edge.to);
  for (int to : neighbours)
    if (xqVertex* neighbour = GetVertex(to)) neighbour->RemoveEdgeTo(index);
  // Only vertices this one has edges to are cleaned. An edge into this index from elsewhere stays,
  // and searches skip it because the slot is now empty.
  slots[index].reset();
  emptySlots++;
  if (index < lowestEmpty) lowestEmpty = index;
}

int WalkGraph::IsAdjacent(int a, int b) const {
  const xqVertex* va = GetVertex(a);
  const xqVertex* vb = GetVertex(b);
  if (va == nullptr || vb == nullptr) return 0;
  return va->HasEdgeTo(b) || vb->HasEdgeTo(a);
}

xqVertex* WalkGraph::FindVertex(const char* name) const {
  // A null name looks for a vertex with an empty name; the first in slot order wins.
  const char* wanted = name != nullptr ? name : "";
  for (const auto& vertex : slots)
    if (vertex != nullptr && std::strcmp(vertex->GetName(), wanted) == 0) return vertex.get();
  return nullptr;
}

void WalkGraph::ResetSearch() {
  for (const auto& vertex : slots) {
    if (vertex == nullptr) continue;
    vertex->visited = 0;
    vertex->distance = -1.0f;
    vertex->predecessor = -1;
    vertex->heapSlot = -1;
  }
}

// Dijkstra's search from start over enabled vertices. It returns 1 when the start slot is empty or
// has no edges, leaving the start's distance 0 and every other -1, and 0 after a search. A
// negative limit searches everything. Otherwise the search ends when a vertex beyond the limit is
// popped, for example distance 12 against limit 10; vertices still in the heap keep their
// tentative distances and predecessors.
int WalkGraph::ShortestPaths(int start, float limit) {
  ResetSearch();
  xqVertex* origin = GetVertex(start);
  if (origin == nullptr) return 1;
  origin->distance = 0.0f;
  if (origin->edges.empty()) return 1;

  const int slotCount = GetCount();
  std::unique_ptr<xqVertex>* const vertices = slots.data();
  origin->visited = 1;
  heap.Push(origin);
  while (xqVertex* v = heap.Pop()) {
    v->visited = 1;
    const float reached = v->distance;
    if (limit >= 0.0f && reached > limit) break;
    for (const GraphEdge& edge : v->edges) {
      if (static_cast<unsigned>(edge.to) >= static_cast<unsigned>(slotCount)) continue;
      xqVertex* w = vertices[edge.to].get();
      // Disabled vertices are never reached, though a disabled origin is still searched from.
      if (w == nullptr || w->visited || !w->enabled) continue;
      const float cost = edge.weight + reached;
      // A vertex already in the heap takes a new distance only when the cost is cheaper; otherwise
      // this is its first reach.
      if (w->heapSlot >= 0) {
        if (w->distance > cost) {
          w->distance = cost;
          w->predecessor = v->index;
          heap.Decreased(w);
        }
      } else {
        w->distance = cost;
        w->predecessor = v->index;
        heap.Push(w);
      }
    }
  }
  heap.Clear();  // a search stopped at the limit leaves vertices in it
  return 0;
}

void WalkGraph::Clear() {
  slots.clear();
  slots.shrink_to_fit();
  emptySlots = 0;
  lowestEmpty = 0;
}

void WalkGraph::Resize(int n) {
  Clear();
  if (n <= 0) return;
  slots.reserve(static_cast<size_t>(n));
  // Every slot gets a fresh vertex named by its index: "0", "1", and so on.
  for (int i = 0; i < n; i++) {
    xqVertex* vertex = new xqVertex();
    vertex->SetIndex(i);
    vertex->SetName(std::to_string(i).c_str());
    slots.emplace_back(vertex);
  }
  lowestEmpty = n;
}

void WalkGraph::MakeEmptySlots(int n) {
  Clear();
  if (n <= 0) return;
  slots.resize(static_cast<size_t>(n));
  emptySlots = n;
  lowestEmpty = 0;
}

void WalkGraph::SwapSlots(WalkGraph& other) {
  // Only the slots and their empty-slot bookkeeping are swapped; the heap and the list stay.
  slots.swap(other.slots);
  std::swap(emptySlots, other.emptySlots);
  std::swap(lowestEmpty, other.lowestEmpty);
}

void WalkGraph::CopyFrom(const WalkGraph& other) {
  if (&other == this) return;
  Resize(other.GetCount());
  for (int i = 0; i < other.GetCount(); i++) {
    const xqVertex* source = other.GetVertex(i);
    if (source != nullptr) {
      // CopyFrom copies the index as well, so each copy keeps its slot number.
      slots[i]->CopyFrom(*source);
    } else {
      slots[i].reset();
      emptySlots++;
      if (i < lowestEmpty) lowestEmpty = i;
    }
  }
}

void WalkGraph::AdoptList() {
  if (list.empty()) return;
  Resize(static_cast<int>(list.size()));
  for (size_t i = 0; i < list.size(); i++) slots[i]->CopyFrom(*list[i]);
  list.clear();
}

void WalkGraph::Load(const char* path) {
  Clear();
  xqBase document;
  if (!document.Load(path)) return;
  xqBaseOutline outline(document);
  // The vertices and their names first, so that edge lines may name later vertices.
  std::vector<int> vertexNodes = outline.Children(0);
  std::unordered_map<std::string, int> byName;  // the first vertex of each name
  for (int node : vertexNodes) {
    xqString name(outline[node].text);
    name.Trim();
    xqVertex* vertex = NewVertex();
    vertex->SetNameString(name);
    // A duplicate name keeps the first vertex's index, so edges to that name go there.
    byName.emplace(vertex->GetName(), vertex->GetIndex());
  }
  for (size_t i = 0; i < vertexNodes.size(); i++) {
    for (int line : outline.Children(vertexNodes[i])) {
      const char* text = outline[line].text;
      // The buffer is as long as the whole line, so %s fits any word of it; a line with only a
      // name gets weight 0.
      std::string neighbour(std::strlen(text) + 1, '\0');
      float weight = 0.0f;
      if (std::sscanf(text, "%s %f", &neighbour[0], &weight) < 1) continue;
      auto target = byName.find(neighbour.c_str());
      // The graph was cleared and filled in order, so vertex node i is slot i; unknown neighbour
      // names are skipped.
      if (target != byName.end()) AddEdge(static_cast<int>(i), target->second, weight);
    }
  }
}

void WalkGraph::ClampWeightsMin(float value) {
  for (const auto& vertex : slots)
    if (vertex != nullptr) vertex->ClampWeightsMin(value);
}

void WalkGraph::ClampWeightsMax(float value) {
  for (const auto& vertex : slots)
    if (vertex != nullptr) vertex->ClampWeightsMax(value);
}

void WalkGraph::PrintDistances() const {
  for (const auto& vertex : slots)
    if (vertex != nullptr && !vertex->IsUnreached())
      std::printf("%s: %g\n", vertex->GetName(), static_cast<double>(vertex->distance));
}

void WalkGraph::Print() const {
  for (const auto& vertex : slots) {
    if (vertex == nullptr) continue;
    std::printf("%s: ", vertex->GetName());
    for (const GraphEdge& edge : vertex->edges) {
      const xqVertex* target = GetVertex(edge.to);
      std::printf(" %s,%g", target != nullptr ? target->GetName() : "", static_cast<double>(edge.weight));
    }
    std::printf("\n");
  }
}
