// xqPathFinder: the scene object behind walking characters, and the script type "path".
//
// It owns a walk graph of scene points (xqpathVertex), built from a picture of the walkable
// area, from the regions of an animation description, or read from a walk-graph file, and
// moves a linked animation along shortest paths of it: turning one eighth of a circle per
// frame through direction-named actions, moving at a fixed speed per animation frame, scaling
// the character with the depth of the path, and telling the script of every point reached
// ("onvisit") and of the end of the walk ("onfinish").
//
// It sits in the scene list (hidden at first; shown, it draws its enabled points as dots) but
// is never hit by the mouse. Its offset is added to every point when the graph is compared
// with the screen, drawn or reported.
//
// Walking is driven by the animation: while a walk or turn is in progress the animation's own
// per-frame tick calls Step once per animation frame, so a paused or stopped animation does
// not walk. The finder and the animation it moves detach from each other when either dies.
//
// The building and file operations live in xqPathFinder.cpp, walking in xqPathFinderWalk.cpp,
// the script methods in xqPathFinderScript.cpp.
#pragma once

#include <memory>

#include "engine/Obraz.h"
#include "foundation/xqString.h"
#include "scene/PathGraph.h"
#include "scene/WalkGraph.h"

class Animacja;
class asmClass;
class xqCanvas;

class xqPathFinder : public Obraz {
 public:
  // Empty and hidden, registered with the scene list, named; speed 0, z size half the screen
  // height, scale power 1, walk base "go", stand base "stand", a white 2 x 2 dot.
  xqPathFinder(asmClass* descriptor, const char* name);
  // Lets go of the animation it moves (which keeps walking no more) and of its zoom filter,
  // and leaves the scene list.
  ~xqPathFinder() override;

  // ---- drawable ----
  // When shown: a dot at every existing, enabled point.
  void Draw() override;
  // Move and SetPos change the offset; the points keep their graph coordinates.
  void Move(int dx, int dy) override;
  void SetPos(int x, int y) override;
  // Never hit.
  int IsIn(int x, int y, int checkVisible, int checkTransparent) override;

  // ---- building and files ----
  // No graph, no linked or walking animation, steps = the screen size, no current or end point.
  // A walking animation is dropped without being told: its steps then do nothing.
  void Clear();
  // Clear, then, when 0 < step x <= screen width, 0 < step y <= screen height and
  // 0 < speed < screen height: a file ending in "ptf" is read as a walk-graph file; one ending
  // in "zrv" is an animation description whose actions' first frames paint the regions; any
  // other is a picture whose opaque pixels are walkable. A grid point every step x, step y
  // becomes a point of the region that covers it, joined to its eight neighbours.
  void Build(Animacja* animation, const char* file, int stepX, int stepY, float speed, int tag);
  void LoadPtf(const char* path);
  void SavePtf(const char* path);
  // Clear; then, when source exists with at least one slot and 0 < speed < screen height, a
  // copy of its points (same slots, edges and costs), steps, grid size and tag, with this speed
  // and this animation linked.
  void Copy(Animacja* animation, xqPathFinder* source, float speed);
  // Joins a and b both ways with their distance as cost (nothing when a = b, when either slot
  // holds no point, or when they are joined already).
  void Connect(int a, int b);
  // Point nearest to (x, y) in graph coordinates (disabled ones too; the lower slot on a tie);
  // -1 without points. DistanceToNearest: its distance, -1 without points.
  int NearestVertex(int x, int y);
  float DistanceToNearest(int x, int y);
  void RemoveVertex(int index);
  // Enabled := 1 (0) on every point of the region.
  void Enable(int region);
  void Disable(int region);
  // Slot of the first point of the region; -1 when none.
  int GetByName(int region);
  // Region of an existing, enabled point; -1 otherwise.
  int GetRegionOf(int index);
  // Screen position of a point (graph position + offset); 0 when there is no such point.
  int GetXVer(int index);
  int GetYVer(int index);

  WalkGraph& GetGraph() { return graph; }
  xqpathVertex* GetPathVertex(int index) { return PathVertexAt(graph, index); }
  int GetOffsetX() const { return offsetX; }
  int GetOffsetY() const { return offsetY; }
  float GetSpeed() const { return speed; }
  int GetTag() const { return tag; }
  int GetStepX() const { return stepX; }
  int GetStepY() const { return stepY; }
  int GetColumns() const { return columns; }
  int GetRows() const { return rows; }
  float GetZSize() const { return zSize; }
  xqCanvas* GetDot() const { return dot.get(); }
  Animacja* GetLinkedAnimation() const { return linked; }

 private:
  // The grid build over a picture or the first frames of an animation's actions.
  void BuildGrid(Obraz* picture, Animacja* regions, int width, int height);

  WalkGraph graph;                  // all of its vertices are xqpathVertex
  std::unique_ptr<xqCanvas> dot;    // drawn at every enabled point when shown
  int tag;                          // last argument of Build, copied by Copy
  int stepX, stepY;                 // grid spacing of the last picture build
  int columns, rows;                // grid size of the last picture build
  float speed;                      // pixels per animation frame
  xqString standAction;             // the action "stand" shows
  Animacja* linked;                 // the character this finder moves; not owned
  Animacja* walking;                // = linked while a walk or turn is in progress, else null
  int currentIndex, endIndex;       // point the walker is at or leaving; target point; -1
  xqpathVertex* current;            // the two ends of the segment being walked; only valid
  xqpathVertex* next;               //   while a walk is in progress
  float zSize;                      // pixels per unit of depth
  int moveType;                     // 0 eight directions, 1 only "rr" and "ll"
  int offsetX, offsetY;
  xqString walkBase;                // prefix of walking actions
  xqString standBase;               // prefix of standing actions
  int letTurn;                      // 1: at the end the walker turns toward the clicked point
  float scalePower;                 // strength of the depth scaling
};
