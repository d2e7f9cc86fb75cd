// Walk graphs of scene points: the path finder's vertex type, the undirected connection of two
// points with their distance as cost, and the walk-graph files ("...ptf") the walk-path editor
// writes and the path finder reads.
//
// Walk-graph file: a tag-tree document whose (nameless) root holds
//     <graph> slot count
//     <vertex> with one "v" node per existing vertex: "index x y z region"
//     <edge> with one "e" node per directed edge: "from to"
// (read as well from a file where these three stand side by side at the top, or anywhere).
// Weights are not stored: reading recomputes them from the positions, the depths and the
// z size. ReadWalkGraphFile needs no window and no script run.
#pragma once

#include <cstdio>
#include <string>

#include "scene/WalkGraph.h"

// A point of a walk graph in graph coordinates (the path finder adds its offset).
class xqpathVertex : public xqVertex {
 public:
  // At 0, 0, depth 0, region 0, not excluded, step 0, enabled.
  xqpathVertex() = default;
  ~xqpathVertex() override = default;

  void Set(int newX, int newY, float newZ) {
    x = newX;
    y = newY;
    z = newZ;
  }
  // x += dx, y += dy (wrapping at the int limits).
  void MoveBy(int dx, int dy);
  // The other's x, y, z, region id and enabled flag, then xqVertex::CopyFrom.
  void CopyFrom(const xqpathVertex& other);

  int GetX() const { return x; }
  int GetY() const { return y; }
  float GetZ() const { return z; }
  void SetZ(float newZ) { z = newZ; }
  int GetRegion() const { return region; }
  void SetRegion(int id) { region = id; }
  int IsExcluded() const { return excluded; }
  void SetExcluded(int flag) { excluded = flag; }
  int GetStep() const { return step; }
  void SetStep(int n) { step = n; }

 private:
  int x = 0, y = 0;
  float z = 0.0f;    // depth: 0 neutral, -1 and 1 the ends of the editor's range
  int region = 0;    // walkable region the point belongs to
  int excluded = 0;  // one-shot mark of the script's "excludev"
  int step = 0;      // position on the path of the current walk (0 = start)
};

// The point in slot i, or null (an empty slot, or a vertex of another kind).
xqpathVertex* PathVertexAt(const WalkGraph& graph, int i);

// The length of (dx, dy, dz) as every walk-graph cost is computed: the integer part squared
// exactly, the sum in single precision, its square root rounded to single precision.
float PointDistance(long long dx, long long dy, float dz);

// Cost of the connection a - b: the distance of the two points, each unit of depth counting
// zSize pixels. 0 when either is missing.
float PathDistance(const xqpathVertex& a, const xqpathVertex& b, float zSize);

// Joins a and b in both directions with their distance as cost; nothing when a = b, when
// either slot holds no point, or when they are already adjacent.
void ConnectPathVertices(WalkGraph& graph, int a, int b, float zSize);

// The existing point (enabled or not) nearest to (x, y) in graph coordinates, the first in slot
// order on a tie; -1 without points.
int NearestPathVertex(const WalkGraph& graph, int x, int y);

// The largest slot count a walk-graph file may give; a larger one reads as an empty graph.
constexpr int kMaxWalkGraphSlots = 1 << 20;

// What ReadWalkGraphFile made of a file, for a reader that tells the user: how much it read,
// and whether the file was whole.
struct WalkGraphReadReport {
  bool endedEarly = false;   // the file's tags end before the closing one: it was cut short
  bool textOutside = false;  // text in no node stands after the first (xqBase::kTextOutside)
  int points = 0;           // points read
  int links = 0;            // connections made (each one both ways)
  // "v" and "e" lines that are not what a walk-graph file holds, and were not read: a line that
  // does not parse, a point outside the slot count, with a depth that is not a number, or
  // given again for its slot (the earlier one is dropped), a link naming a slot that holds no
  // point (every link of a file without points), a "v" or "e" node anywhere but among the
  // lines of the first "vertex" or "edge" node. A link joining a point to itself or given
  // again (every file gives each link from both ends) is no such line; nor is the node a file
  // cut short ends in.
  int linesNotRead = 0;
  bool Whole() const { return !endedEarly && !textOutside && linesNotRead == 0; }
  // How much was read and what was wrong: "read 1000 points and 3046 links, the file ends
  // early", "read 2 points and 1 link, 3 lines not read".
  std::string WhatWasRead() const;
};

// Replaces the graph with the file's. A file that cannot be read, without "graph" node, or with
// a count outside 1..kMaxWalkGraphSlots gives an empty graph; "v" lines that do not parse, name
// a slot outside the count or give a depth that is not finite are skipped (a later line for a
// slot replaces an earlier one); "e" lines join as ConnectPathVertices does. A file cut short
// gives what was read before the cut. False when the file cannot be read or holds no count in
// 0..kMaxWalkGraphSlots (not a walk graph). With a report, says what was read.
bool ReadWalkGraphFile(WalkGraph& graph, const char* path, float zSize, WalkGraphReadReport* report = nullptr);
// Writes the graph's points and edges as a walk-graph file, replacing it whole
// (FileReplacement). False when it could not be written; the old file is then as it was.
bool WriteWalkGraphFile(const WalkGraph& graph, const char* path);
// The same walk-graph document into an open stream; false when the stream failed.
bool WriteWalkGraph(const WalkGraph& graph, std::FILE* file);
