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
// not walk. The finder and the animation it moves (or only links) let go of each other when
// either dies or is deleted: the finder holds the animation by links the animation empties,
// and empties the animation's walk link itself.
//
// The building and file operations live in xqPathFinder.cpp, walking in xqPathFinderWalk.cpp,
// the script methods in xqPathFinderScript.cpp.
#pragma once

#include <memory>

#include "engine/Obraz.h"
#include "foundation/xqString.h"
#include "scene/PathGraph.h"
#include "scene/WalkGraph.h"
#include "scene/WalkLink.h"

class Animacja;
class asmClass;
class xqCanvas;
class xqFilter;

class xqPathFinder : public Obraz, public WalkLink {
 public:
  // Built-in methods of the script type "path" by index.
  enum {
    PATH_BUILD = 0,
    PATH_GOTO = 1,
    PATH_STOP = 2,
    PATH_SHOW = 3,
    PATH_HIDE = 4,
    PATH_COPY = 5,
    PATH_STAND = 6,
    PATH_ISWALKING = 7,
    PATH_MOVE = 8,
    PATH_SETPOS = 9,
    PATH_ENABLE = 10,
    PATH_DISABLE = 11,
    PATH_SETANSTEP = 12,
    PATH_SETZ = 13,
    PATH_GETZ = 14,
    PATH_GETIDPATH = 15,
    PATH_GETPOSX = 16,
    PATH_GETPOSY = 17,
    PATH_GETPX = 18,
    PATH_GETPY = 19,
    PATH_ISENABLED = 20,
    PATH_LINKANIMA = 21,
    PATH_GETIDANPATH = 22,
    PATH_GETIDAN2PATH = 23,
    PATH_GETIDGOPATH = 24,
    PATH_GETIDAN = 25,
    PATH_GETIDAN2 = 26,
    PATH_GETIDGO = 27,
    PATH_SETBASE = 28,
    PATH_GETBASE = 29,
    PATH_DOTCOLOR = 30,
    PATH_SETZSIZE = 31,
    PATH_LINKFILTER = 32,
    PATH_UNLINKFILTER = 33,
    PATH_SETSCALEPOWER = 34,
    PATH_ISWAYTO = 35,
    PATH_EXCLUDEV = 36,
    PATH_SCALEAN = 37,
    PATH_GETFROMVER = 38,
    PATH_GETGOVER = 39,
    PATH_GETXVER = 40,
    PATH_GETYVER = 41,
    PATH_GETANVER = 42,
    PATH_GETBYNAME = 43,
    PATH_UNLINKANIMA = 44,
    PATH_TURN = 45,
    PATH_LETTURN = 46,
    PATH_CANTURN = 47,
    PATH_VECDIR = 48,
    PATH_SHIFT = 49,
    PATH_GETMOVETYPE = 50,
    PATH_SETMOVETYPE = 51,
    PATH_LENGTH = 52,
    PATH_METHOD_COUNT = 53
  };
  // Empty and hidden, registered with the scene list, named; speed 0, z size half the screen
  // height, scale power 1, walk base "go", stand base "stand", a white 2 x 2 dot.
  xqPathFinder(asmClass* descriptor, const char* name);
  // Lets go of the animation it moves (which keeps walking no more) and of its zoom filter,
  // and leaves the scene list.
  ~xqPathFinder() override;
  // Deleted by a script: leaves the scene, lets go of its character and filter, and a walk
  // step under way ends at its next look (as if the path had died).
  void LeaveWorld() override;

  // ---- script type "path" (xqPathFinderScript.cpp) ----
  void CallBuiltIn(int index) override;
  static asmClass* ClassDescriptor;
  static void CreateClassDescriptor();
  static void DeleteClassDescriptor();
  // Factory of the interpreter's type table.
  static asmClassObj* Create(asmClass* descriptor, const char* name);
  // "onfinish" of the script, when bound: the end of a walk, of a turn in place, or a stop
  // that fires.
  void OnFinish() override;
  // "onvisit" of the script, when bound: a point reached while walking.
  void OnVisit();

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
  // With a report: what was read of the file (ReadWalkGraphFile).
  void LoadPtf(const char* path, WalkGraphReadReport* report = nullptr);
  void SavePtf(const char* path);
  // Clear; then, when source exists with at least one slot and 0 < speed < screen height, a
  // copy of its points (same slots, edges and costs), steps, grid size and tag, with this speed
  // and this animation linked.
  void Copy(Animacja* animation, xqPathFinder* source, float speed);
  // Joins a and b both ways with their distance as cost (nothing when a = b, when either slot
  // holds no point, or when they are joined already).
  void Connect(int a, int b);
  // Point nearest to (x, y) in graph coordinates (disabled ones too; the lower slot on a tie);
  // -1 without points. DistanceToNearest: its distance, -1 without points. DistanceTo: the
  // distance of the point in that slot, -1 when the slot holds none.
  int NearestVertex(int x, int y);
  float DistanceToNearest(int x, int y);
  float DistanceTo(int index, int x, int y);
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

  // ---- walking (xqPathFinderWalk.cpp) ----
  // Start and end point for a walk from the linked animation's position to the screen point
  // (x, y): the enabled points nearest to each (the first in slot order on a tie). With
  // skipExcluded, excluded points lose their mark and are not taken as end. 1 when both were
  // found. Sets the current and end index, also during a walk.
  int IsWayTo(int x, int y, int skipExcluded);
  // Starts a walk of the linked animation to the screen point; 0, or -1 when there is no way.
  int GoTo(int x, int y);
  // Makes the linked animation turn in place to the direction (its first two characters; a
  // text that names none of the eight directions counts as "lu"); nothing without a linked
  // animation.
  void Turn(const char* direction);
  // Ends a walk or turn: the animation stands, is unlinked and stopped (its own finish event
  // with fire); with fire, "onfinish". Nothing when not walking.
  void Stop(int fire);
  // The linked animation shows the first frame of the stand action of its last walk.
  void Stand();
  // One animation frame of walking (the animation's tick calls it).
  void Step() override;
  // The walking or standing action shown again from its start.
  void RestartWalk() override;
  // A path measure: the sum of the distances to the end of every point after the start.
  // -1 when there is no way.
  float Length(int x, int y);
  // Depth scale of the linked animation from the point nearest to it; 0 without a zoom filter
  // or points.
  int ScaleAn();
  // A zoom filter on the linked animation for depth scaling (replacing an earlier one).
  void LinkFilter();
  void UnlinkFilter();
  // Ends the link with the animation (and its zoom filter) without any event.
  void UnlinkAnima();
  // The linked animation (null: none); the old one's walk link is let go.
  void LinkAnima(Animacja* animation);
  void ExcludeV(int index);
  // From point start, up to steps times to the predecessor (stopping at stop); -1 when the
  // chain ends first.
  int GetFromVer(int start, int steps, int stop);
  int GetAnVer(int n);
  int GetGoVer(int n);
  int GetIdAn();
  int GetIdAn2();
  int GetIdAnPath();
  int GetIdAn2Path();
  int GetIdGo() const { return endIndex; }
  int GetIdGoPath() { return GetRegionOf(endIndex); }
  int GetIdPath(int, int) const { return -1; }
  int IsWalking() const { return walking != nullptr; }
  int IsStanding();
  void SetZSize(float size) {
    if (size >= 0.0f) zSize = size;
  }
  void SetScalePower(float power) { scalePower = power; }
  void SetAnStep(float newSpeed) {
    if (newSpeed > 0.0f) speed = newSpeed;
  }
  void SetBase(const char* base) { walkBase.Set(base != nullptr ? base : ""); }
  const char* GetBase() const { return walkBase.GetText() != nullptr ? walkBase.GetText() : ""; }
  void SetLetTurn(int flag) { letTurn = flag; }
  int GetLetTurn() const { return letTurn; }
  void SetMoveType(int type) { moveType = type; }
  int GetMoveType() const { return moveType; }
  // Every point moves by (dx, dy) in graph coordinates; the costs stay.
  void Shift(int dx, int dy);
  const char* GetStandAction() const { return standAction.GetText() != nullptr ? standAction.GetText() : ""; }
  const char* GetPendingDirection() const { return pending; }
  xqFilter* GetZoomFilter() const { return zoomFilter.get(); }

  // Directions are two-letter texts: "uu" up, "ru", "rr" right, "rd", "dd" down, "ld", "ll"
  // left, "lu" (y grows downward), in that clockwise ring order 0 to 7.
  // Index of the direction in the ring (the first two characters count; anything else is 7).
  static int DirIndex(const char* direction);
  // The neighbour of current one step toward wanted (clockwise up to half a turn, else
  // counter-clockwise; exactly opposite, either at random).
  static const char* TurnStep(const char* current, const char* wanted);
  // The direction of the vector (dx, dy); move type 1 knows only "rr" and "ll".
  static const char* VecDir(int dx, int dy, int moveType);
  static const char* VecDirOf(double dx, double dy, int moveType);
  // The direction from one point to another; a depth change times factor steers up or down
  // when it outweighs the change of y.
  static const char* DirBetween(const xqpathVertex& from, const xqpathVertex& to, int moveType, float factor);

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
  // What a picture or region build keeps of its arguments.
  void StoreBuild(Animacja* animation, int newStepX, int newStepY, float newSpeed, int newTag);
  // The grid build over a picture or the first frames of an animation's actions.
  void BuildGrid(Obraz* picture, Animacja* regions, int width, int height);
  // The segment's two ends; null when none (or when the point went away).
  xqpathVertex* Current() { return PathVertexAt(graph, currentVertex); }
  xqpathVertex* Next() { return PathVertexAt(graph, nextVertex); }
  // Sets the current and next point and the direction to face.
  void StartSegment(int x, int y);
  void NextSegment() { StartSegment(0, 0); }
  // Stores a pending direction and starts turning toward it.
  void SetDirection(const char* direction);
  // The walking animation's current action name ("" when none) and its last two characters.
  const char* ActionName();
  xqString ActionDirection();
  // Walking := the linked animation, whose per-frame steps come here from now on.
  void AttachWalker();
  // The animation whose walk link points here lets go of it.
  void DetachWalker();

  WalkGraph graph;                  // all of its vertices are xqpathVertex
  std::unique_ptr<xqCanvas> dot;    // drawn at every enabled point when shown
  int tag;                          // last argument of Build, copied by Copy
  int stepX, stepY;                 // grid spacing of the last picture build
  int columns, rows;                // grid size of the last picture build
  float speed;                      // pixels per animation frame
  xqString standAction;             // the action "stand" shows
  // The animations, borrowed: each link is emptied when its animation dies or is deleted.
  DrawableLink<Animacja> linked;    // the character this finder moves
  DrawableLink<Animacja> walking;   // = linked while a walk or turn is in progress, else null
  DrawableLink<Animacja> attached;  // the animation whose walk link points here, or null
  int currentIndex, endIndex;       // point the walker is at or leaving; target point; -1
  int currentVertex, nextVertex;    // slots of the two ends of the segment being walked; -1
  // The segment: remaining extents (z already in pixels), distance covered, pixel fractions
  // moved but not yet applied, move per frame before depth scaling, and its length.
  float segmentX, segmentY, segmentZ;
  float travelledX, travelledY, travelledZ;
  float unappliedX, unappliedY;
  float velocityX, velocityY, velocityZ;
  float segmentLength;
  float zSize;                      // pixels per unit of depth
  int moveType;                     // 0 eight directions, 1 only "rr" and "ll"
  int offsetX, offsetY;
  xqString walkBase;                // prefix of walking actions
  xqString standBase;               // prefix of standing actions
  char pending[4];                  // direction to face before moving on; "" when none
  int letTurn;                      // 1: at the end the walker turns toward the clicked point
  std::unique_ptr<xqFilter> zoomFilter;  // depth scaling of the linked animation, or null
  float scalePower;                 // strength of the depth scaling
  // Shared with the calls that run script handlers, which may delete this finder: false once
  // it is destroyed.
  std::shared_ptr<bool> alive;
};
