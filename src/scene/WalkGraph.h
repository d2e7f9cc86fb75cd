// The walk graph under every walking character: vertices in numbered slots, each with its
// weighted directed edges, and a single-source shortest-path search over the enabled vertices.
//
// Slot numbers are stable identities: removing a vertex leaves an empty slot and never
// renumbers the others, so files and scripts store slot numbers. The graph knows nothing of
// screens or animations; the path finder fills it with its own vertex type (derived from
// xqVertex), gives the edges their costs, searches from the end of a walk and follows the
// predecessors toward that end.
//
// The search is Dijkstra's with a binary heap: a lowered distance moves the vertex up, so
// every reached vertex gets its true shortest distance; of several equally short routes the
// one the heap order settles first wins (a pushed vertex stays below a parent of equal
// distance, and of two equal children the left one comes up).
#pragma once

#include <memory>
#include <vector>

#include "foundation/xqString.h"

// One directed edge, owned by the vertex it leaves.
struct GraphEdge {
  float weight;
  int from;  // index of the vertex that owns the edge
  int to;    // index of the vertex it leads to

  GraphEdge() : weight(0.0f), from(0), to(0) {}
  GraphEdge(int from, int to, float weight) : weight(weight), from(from), to(to) {}
  void Set(int newFrom, int newTo, float newWeight) {
    from = newFrom;
    to = newTo;
    weight = newWeight;
  }
  void ClampMin(float value) { weight = weight < value ? value : weight; }
  void ClampMax(float value) { weight = weight > value ? value : weight; }
};

// The edges of one vertex in the order they were added. Up to eight (every neighbour of a grid
// point) are kept inside the vertex itself, so the search reads a vertex and its edges from one
// place; more move to an owned array.
class GraphEdgeList {
 public:
  GraphEdgeList() = default;
  ~GraphEdgeList() { delete[] spill; }
  GraphEdgeList(const GraphEdgeList&) = delete;
  GraphEdgeList& operator=(const GraphEdgeList& other);

  int size() const { return count; }
  bool empty() const { return count == 0; }
  GraphEdge& operator[](int i) { return data()[i]; }
  const GraphEdge& operator[](int i) const { return data()[i]; }
  GraphEdge* begin() { return data(); }
  GraphEdge* end() { return data() + count; }
  const GraphEdge* begin() const { return data(); }
  const GraphEdge* end() const { return data() + count; }
  void push_back(const GraphEdge& edge);
  // Removes edge i, keeping the order of the others.
  void erase(int i);
  void clear() { count = 0; }

 private:
  static constexpr int kInline = 8;
  GraphEdge* data() { return spill != nullptr ? spill : inlineEdges; }
  const GraphEdge* data() const { return spill != nullptr ? spill : inlineEdges; }

  int count = 0;
  int capacity = kInline;
  GraphEdge* spill = nullptr;  // owned; null while the edges fit inline
  GraphEdge inlineEdges[kInline];
};

// A vertex: its outgoing edges in the order they were added, a name, its slot number and the
// results of the last search. Derived vertices (the path finder's points) are destroyed whole
// through an xqVertex pointer.
class xqVertex {
 public:
  // No edges, the empty name, enabled.
  xqVertex();
  virtual ~xqVertex();
  xqVertex(const xqVertex&) = delete;
  xqVertex& operator=(const xqVertex&) = delete;

  // Appends an edge from this vertex's index to `to`.
  void AddEdge(int to, float weight);
  // Deletes the first edge leading to `to`; nothing when none does.
  void RemoveEdgeTo(int to);
  int HasEdgeTo(int to) const;
  // Deletes every edge; visited 0.
  void ClearEdges();
  // The other's edges, name, index and distance (not predecessor, visited or enabled).
  void CopyFrom(const xqVertex& other);
  void ClampWeightsMin(float value);
  void ClampWeightsMax(float value);

  // One cursor per vertex: loops over one vertex's edges through it cannot nest.
  void RewindEdges() { edgeCursor = 0; }
  int HasNextEdge() const { return edgeCursor < edges.size(); }
  GraphEdge* NextEdge() { return HasNextEdge() ? &edges[edgeCursor++] : nullptr; }
  // Indexed access that leaves the cursor alone.
  int GetEdgeCount() const { return edges.size(); }
  const GraphEdge& GetEdge(int i) const { return edges[i]; }

  int GetIndex() const { return index; }
  void SetIndex(int newIndex) { index = newIndex; }
  float GetDistance() const { return distance; }
  int IsUnreached() const { return distance == -1.0f; }
  int GetPredecessor() const { return predecessor; }
  int IsVisited() const { return visited; }
  int IsEnabled() const { return enabled; }
  void SetEnabled(int flag) { enabled = flag; }
  // Never null: the empty text when the vertex has no name.
  const char* GetName() const;
  void SetName(const char* text) { name.Set(text); }
  void SetNameString(const xqString& text) { name = text; }

  // "<name>: " then " <target index>,<weight>" per edge, and a line end.
  void Print() const;

 private:
  friend class WalkGraph;
  friend class VertexHeap;

  // What the search reads and writes comes first, beside the edges.
  float distance;   // cost found by the last search; -1 unreached
  int heapSlot;     // position in the search's heap; -1 when not in it
  int visited;      // 1 once the search settled the vertex
  int enabled;      // 0 keeps the search out
  int predecessor;  // slot of the next vertex toward the search's start; -1 when none
  int index;
  GraphEdgeList edges;
  int edgeCursor;
  xqString name;
};

// Binary heap of vertices keyed by their distance (a min-heap unless SetMinHeap(false)); it
// never owns the vertices. Membership is the vertex's own heap position, so Contains and a
// lowered key cost no scan; the array grows geometrically.
class VertexHeap {
 public:
  explicit VertexHeap(int capacity);
  ~VertexHeap() { Free(); }
  VertexHeap(const VertexHeap&) = delete;
  VertexHeap& operator=(const VertexHeap&) = delete;

  // Adds a vertex that is not in the heap; it rises while its parent comes strictly later in
  // heap order (a key equal to its parent's stays below).
  void Push(xqVertex* vertex);
  // The top (null when empty): the last element takes its place and sifts down.
  xqVertex* Pop();
  // Restores the order below position p (of two equal children the left one rises).
  void SiftDown(int p);
  // The vertex's distance was lowered: it rises as a pushed one does.
  void Decreased(xqVertex* vertex);
  int Contains(const xqVertex* vertex) const;
  int GetCount() const { return count; }
  // The vertex at heap position p (0 is the top), or null.
  xqVertex* At(int p) const { return p >= 0 && p < count ? items[p].vertex : nullptr; }
  // Enlarges the array by n slots, keeping its contents.
  void Grow(int n);
  // Free, then a fresh array of n slots when n >= 1.
  void Reserve(int n);
  // Empties the heap, keeping its array; the vertices left in it are no longer members.
  void Clear();
  // Clear, and frees the array; capacity 0.
  void Free();
  void SetMinHeap(bool flag) { minHeap = flag; }

 private:
  // A heap slot keeps the key beside the vertex, so comparisons read no vertex.
  struct Item {
    float key;
    xqVertex* vertex;
  };

  // True when key a belongs strictly above key b.
  bool Before(float a, float b) const { return minHeap ? a < b : a > b; }
  void SiftUp(int p);
  void Place(int p, const Item& item) {
    items[p] = item;
    item.vertex->heapSlot = p;
  }

  Item* items;  // owned
  int capacity;
  int count;
  bool minHeap;
};

class WalkGraph {
 public:
  WalkGraph() = default;
  ~WalkGraph();
  WalkGraph(const WalkGraph&) = delete;
  WalkGraph& operator=(const WalkGraph& other) { return Assign(other); }

  // The slot count (empty slots included).
  int GetCount() const { return static_cast<int>(slots.size()); }
  // The vertex in the slot; null for an index outside the slots or an empty slot.
  xqVertex* GetVertex(int index) const {
    return index >= 0 && index < GetCount() ? slots[index].get() : nullptr;
  }
  // Puts the vertex into the lowest empty slot, or a new slot at the end, sets its index to
  // that slot and owns it from then on. Returns it (null for null).
  xqVertex* AddVertex(xqVertex* vertex);
  xqVertex* NewVertex();
  // Puts the vertex into slot index (0 <= index < count), deleting a vertex already there,
  // and sets its index; the graph owns it. A vertex for a slot outside the count is deleted.
  void PutVertex(int index, xqVertex* vertex);
  // Appends the directed edge from -> to to vertex `from`, when `from` holds a vertex and
  // 0 <= to < count. No test for an existing edge or an empty target slot.
  void AddEdge(int from, int to, float weight);
  // Removes the first edge a -> b and the first edge b -> a, each where its vertex exists.
  void RemoveEdge(int a, int b);
  // Removes the vertex and, for each of its edges, the first edge leading back from that
  // neighbour; the slot becomes empty and the count stays.
  void RemoveVertex(int index);
  // 1 when both vertices exist and one has an edge to the other.
  int IsAdjacent(int a, int b) const;
  // First vertex in slot order with that name; null when none.
  xqVertex* FindVertex(const char* name) const;
  // Every vertex unvisited, unreached, without predecessor.
  void ResetSearch();
  // Shortest distances from start over the enabled vertices (the start itself is searched
  // from even when disabled). limit >= 0 stops the search at the first settled vertex farther
  // than limit. 0 when it ran to its end or stopped at the limit; 1 when the start is outside
  // the slots, empty, or has no edges (the start then has distance 0 and the others -1).
  int ShortestPaths(int start, float limit);
  // Deletes every vertex; no slots.
  void Clear();
  // Clear, then n slots of new plain vertices, each named by its index in decimal.
  void Resize(int n);
  // Clear, then n empty slots (none for n <= 0).
  void MakeEmptySlots(int n);
  // The two graphs' slots trade places (a graph read aside takes the place of the one in use
  // without a copy); the second stores and the searches' heaps stay.
  void SwapSlots(WalkGraph& other);
  // A plain copy of the other's slots: the same count, empty slots and edges.
  void CopyFrom(const WalkGraph& other);
  WalkGraph& Assign(const WalkGraph& other) {
    CopyFrom(other);
    return *this;
  }
  // The vertices of the second store become the slots (in list order), and the store
  // empties. Nothing when the store is empty.
  void AdoptList();
  // Reads a document whose root's children are the vertices in order, each named by its
  // text, each with edge lines "<neighbour name> <weight>" as children. Edges to names that
  // no vertex has are skipped.
  void Load(const char* path);
  void ClampWeightsMin(float value);
  void ClampWeightsMax(float value);
  // To standard output: "<name>: <distance>" for every reached vertex.
  void PrintDistances() const;
  // To standard output: "<name>: " and " <target name>,<weight>" per edge, for every vertex.
  void Print() const;

 private:
  std::vector<std::unique_ptr<xqVertex>> slots;  // slot i: vertex of index i, or empty
  int emptySlots = 0;      // number of empty slots
  int lowestEmpty = 0;     // no empty slot lies below this one
  // A second store of vertices, emptied by AdoptList and the destructor; owned.
  std::vector<std::unique_ptr<xqVertex>> list;
  VertexHeap heap{100};  // the search's, kept between searches
};
