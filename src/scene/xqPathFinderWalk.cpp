// Walking along a path: choosing start and end, the route, turning through the eight
// directions, moving at a fixed speed per animation frame and scaling with depth.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/SceneManager.h"
#include "foundation/WrapMath.h"
#include "scene/Animacja.h"
#include "scene/MotionPoint.h"
#include "scene/xqFilter.h"
#include "scene/xqPathFinder.h"

namespace {

// The eight facings run clockwise starting from up. TurnStep relies on this order: one step
// clockwise is +1 mod 8 and one step counterclockwise is +7 mod 8.
const char* const kDirections[8] = {"uu", "ru", "rr", "rd", "dd", "ld", "ll", "lu"};

// Directions compare by their first two characters.
bool SameDirection(const char* a, const char* b) { return std::strncmp(a, b, 2) == 0; }

// Whole pixels of a move, truncated toward zero; nothing for a move no int can hold (a depth
// too large for single precision makes the segment infinite).
int WholePixels(float value) {
  // The value 2147483520.0f is the largest float below 2^31. A NaN fails the < test and also gives
  // 0.
  if (!(std::fabs(value) < 2147483520.0f)) return 0;
  return static_cast<int>(value);
}

}  // namespace

// ---- directions ----

int xqPathFinder::DirIndex(const char* direction) {
  // A null or unknown text counts as index 7, "lu".
  if (direction == nullptr) return 7;
  for (int i = 0; i < 8; i++)
    if (SameDirection(direction, kDirections[i])) return i;
  return 7;
}

const char* xqPathFinder::TurnStep(const char* currentDirection, const char* wanted) {
  int c = DirIndex(currentDirection);
  // d is the clockwise distance from the current facing to the wanted one, 0 to 7. For example,
  // from "uu" (0) to "ll" (6), d is 6, so the turn goes counterclockwise to "lu". The opposite
  // facing (d == 4) picks a side at random. With d == 0 the result is still one step away, so
  // callers compare with SameDirection first.
  int d = ((DirIndex(wanted) - c) % 8 + 8) % 8;
  bool clockwise = d <= 3 || (d == 4 && (std::rand() & 1) == 1);
  return kDirections[clockwise ? (c + 1) % 8 : (c + 7) % 8];
}

const char* xqPathFinder::VecDirOf(double dx, double dy, int type) {
  // Type 1 allows only the two horizontal facings, and dx == 0 gives "ll".
  if (type == 1) return dx > 0 ? "rr" : "ll";
  // A zero vector (dx and dy both 0) gives "uu".
  if (dx == 0) return dy > 0 ? "dd" : "uu";
  // The slope magnitude picks the sector. For example, dx 10 and dy 5 give r 0.5, which falls
  // between the two thresholds and, with both positive (screen y grows downward), gives "rd".
  float r = std::fabs(static_cast<float>(dy) / static_cast<float>(dx));
  if (r < 0.3926991f) return dx > 0 ? "rr" : "ll";
  if (r > 1.1780972f) return dy > 0 ? "dd" : "uu";
  if (dx > 0) return dy > 0 ? "rd" : "ru";
  return dy > 0 ? "ld" : "lu";
}

const char* xqPathFinder::VecDir(int dx, int dy, int type) { return VecDirOf(dx, dy, type); }

const char* xqPathFinder::DirBetween(const xqpathVertex& from, const xqpathVertex& to, int type, float factor) {
  double dy = static_cast<double>(to.GetY()) - from.GetY();
  // The depth change, scaled by factor and truncated, replaces dy when it is larger, so a climb in
  // depth faces up or down. For example, dy 2, a z difference of 0.5 and factor 10 give depth 5,
  // so dy becomes 5.
  double depth = std::trunc(static_cast<double>((to.GetZ() - from.GetZ()) * factor));
  if (std::fabs(depth) > std::fabs(dy)) dy = depth;
  return VecDirOf(static_cast<double>(to.GetX()) - from.GetX(), dy, type);
}

// ---- the walking animation ----

const char* xqPathFinder::ActionName() {
  // Gives "" when there is no walker or the walker's action has no name.
  const char* name = walking != nullptr ? walking->GetActionName() : nullptr;
  return name != nullptr ? name : "";
}

xqString xqPathFinder::ActionDirection() {
  xqString name(ActionName());
  // The last two characters of the action name are its facing. For example, walkBase followed by
  // "rd" faces "rd".
  return xqString(name.Tail(2));
}

int xqPathFinder::IsStanding() {
  if (walking == nullptr) return 0;
  const char* base = standBase.GetText() != nullptr ? standBase.GetText() : "";
  // Standing means the action name begins with standBase. A null standBase is read as empty, and
  // an empty prefix matches every name.
  return std::strncmp(ActionName(), base, std::strlen(base)) == 0;
}

void xqPathFinder::AttachWalker() {
  // attached is the animation whose path-finder pointer was set to this path. A different earlier
  // one is released before the linked animation is claimed.
  if (attached != nullptr && attached != linked) DetachWalker();
  walking = linked;
  if (linked != nullptr) {
    linked->SetPathFinder(this);
    attached = linked;
  }
}

void xqPathFinder::DetachWalker() {
  // The back pointer is cleared only while it still points here, so another path that has since
  // claimed the animation keeps it.
  if (attached != nullptr && attached->GetPathFinder() == this) attached->SetPathFinder(nullptr);
  attached = nullptr;
}

// This only records the animation. GoTo and Turn attach it as the walker through AttachWalker.
void xqPathFinder::LinkAnima(Animacja* animation) { linked = animation; }

// ---- choosing the way ----

int xqPathFinder::IsWayTo(int x, int y, int skipExcluded) {
  // The start (currentIndex) is the enabled point nearest the animation, and the end (endIndex) is
  // the enabled point nearest (x, y), both shifted by the offset. Ties keep the lower index
  // because the comparisons are strict.
  if (graph.GetCount() == 0 || linked == nullptr) return 0;
  currentIndex = -1;
  endIndex = -1;
  MotionPoint point;
  const int ax = linked->GetPosX(), ay = linked->GetPosY();
  float nearestStart = 0.0f, nearestEnd = 0.0f;
  for (int i = 0; i < graph.GetCount(); i++) {
    xqpathVertex* v = PathVertexAt(graph, i);
    if (v == nullptr || !v->IsEnabled()) continue;
    point.Set(WrapAdd(v->GetX(), offsetX), WrapAdd(v->GetY(), offsetY));
    float toAnimation = point.DistanceTo(ax, ay);
    if (currentIndex < 0 || toAnimation < nearestStart) {
      currentIndex = i;
      nearestStart = toAnimation;
    }
    // An excluded point can still be the start but is passed over as the end, and its mark is
    // cleared so it counts again next time.
    if (skipExcluded == 1 && v->IsExcluded()) {
      v->SetExcluded(0);
      continue;
    }
    float toTarget = point.DistanceTo(x, y);
    if (endIndex < 0 || toTarget < nearestEnd) {
      endIndex = i;
      nearestEnd = toTarget;
    }
  }
  // Gives 1 only when both a start and an end were found. With no points or no linked animation,
  // the function has already given 0.
  return currentIndex >= 0 && endIndex >= 0;
}

int xqPathFinder::GoTo(int x, int y) {
  currentVertex = -1;
  nextVertex = -1;
  if (!IsWayTo(x, y, 1)) return -1;
  // After the search from the end, following predecessors from the start leads toward the end; the
  // loop below and Step walk that chain.
  graph.ShortestPaths(endIndex, -1.0f);
  xqpathVertex* start = PathVertexAt(graph, currentIndex);
  if (start == nullptr || start->IsUnreached()) return -1;
  // Step numbers along the route: the start 0, then one more per point up to the end.
  int number = 0;
  // The bound of one step per point stops the walk along the chain even if the predecessors form a
  // cycle.
  for (xqpathVertex* p = start; p != nullptr && number < graph.GetCount(); p = PathVertexAt(graph, p->GetPredecessor())) {
    p->SetStep(number++);
    if (p->GetIndex() == endIndex) break;
  }
  Sygnal::OnStart();
  // With every segment and travelled value at zero, the first Step counts the walker as already
  // arrived, so it runs onvisit for the start point and then sets up the first real segment.
  segmentX = segmentY = segmentZ = 0.0f;
  travelledX = travelledY = travelledZ = 0.0f;
  unappliedX = unappliedY = 0.0f;
  velocityX = velocityY = velocityZ = 0.0f;
  segmentLength = 0.0f;
  AttachWalker();
  StartSegment(x, y);
  return 0;
}

void xqPathFinder::StartSegment(int x, int y) {
  currentVertex = PathVertexAt(graph, currentIndex) != nullptr ? currentIndex : -1;
  xqpathVertex* from = Current();
  // Start and end are the same point: the walker turns to face the target itself when turning is
  // allowed, otherwise it just plays where it stands.
  if (currentIndex == endIndex) {
    nextVertex = currentVertex;
    if (walking == nullptr) return;
    if (letTurn && (x != walking->GetPosX() || y != walking->GetPosY())) {
      SetDirection(VecDir(WrapSub(x, walking->GetPosX()), WrapSub(y, walking->GetPosY()), moveType));
    } else {
      pending[0] = 0;
      if (!walking->IsPlaying()) walking->Play(-1);
    }
    return;
  }
  // The chain of predecessors ends where the last search left none: the walk ends there.
  nextVertex = from != nullptr && PathVertexAt(graph, from->GetPredecessor()) != nullptr ? from->GetPredecessor() : -1;
  xqpathVertex* to = Next();
  if (from == nullptr || to == nullptr) return;
  // Without a zoom filter the factor is 0, so depth plays no part in choosing the facing.
  float factor = zoomFilter != nullptr ? zSize * scalePower : 0.0f;
  SetDirection(DirBetween(*from, *to, moveType, factor));
}

void xqPathFinder::SetDirection(const char* direction) {
  // pending holds two letters and a terminator. At most three bytes are copied and pending[3] is
  // then forced to 0, so any longer text is cut off.
  std::strncpy(pending, direction != nullptr ? direction : "", 3);
  pending[3] = 0;
  ScaleAn();
  if (walking == nullptr) return;
  if (currentIndex == endIndex) {
    if (!walking->IsPlaying()) walking->Play(-1);
    return;
  }
  xqString facing = ActionDirection();
  const char* cur = facing.GetText() != nullptr ? facing.GetText() : "";
  // When the facing differs, only one turn step is played, from the stand set or the walk set.
  // Step continues the turn frame by frame until the facing matches.
  if (!SameDirection(pending, cur)) {
    const char* turn = TurnStep(cur, pending);
    if (IsStanding()) {
      xqString name(standBase);
      name.Append(turn);
      walking->PlayByName(name.GetText());
      if (zoomFilter != nullptr) ScaleAn();
    } else {
      int frame = walking->GetFrameNr();
      xqString name(walkBase);
      name.Append(turn);
      walking->Stop(false);
      walking->PlayByName(name.GetText());
      // The walk frame is carried over so the stride continues, but only when the new action has
      // that many frames.
      if (walking != nullptr && walking->GetNofFrames() > frame) walking->SetFrame(frame);
    }
    return;
  }
  xqString name(walkBase);
  name.Append(pending);
  // pending is cleared once the walker faces the wanted way, which also stops Step from turning
  // further.
  pending[0] = 0;
  if (std::strcmp(name.GetText(), ActionName()) != 0) {
    int frame = walking->GetFrameNr();
    walking->Stop(false);
    walking->PlayByName(name.GetText());
    if (walking != nullptr && walking->GetNofFrames() > frame) walking->SetFrame(frame);
  } else if (!walking->IsPlaying()) {
    walking->Play(-1);
  }
}

// ---- the per-frame step ----

void xqPathFinder::Step() {
  if (walking == nullptr) return;
  // The calls below can end this path's walk or the path itself. The local copy keeps the flag
  // readable, and once *living is false no member may be touched.
  std::shared_ptr<bool> living = alive;

  // A turn that is still pending takes priority over moving, one facing step per frame.
  if (pending[0] != 0) {
    xqString facing = ActionDirection();
    const char* cur = facing.GetText() != nullptr ? facing.GetText() : "";
    if (!SameDirection(cur, pending)) {
      xqString name(IsStanding() ? standBase : walkBase);
      name.Append(TurnStep(cur, pending));
      walking->PlayByName(name.GetText());
      return;  // a turn costs a frame and moves nothing
    }
    xqString name(walkBase);
    name.Append(pending);
    pending[0] = 0;
    // A walker that was standing starts the walk action at frame 0; otherwise it keeps its current
    // frame.
    int frame = IsStanding() ? 0 : walking->GetFrameNr();
    walking->Stop(false);
    if (!*living || walking == nullptr) return;
    walking->PlayByName(name.GetText());
    if (!*living || walking == nullptr) return;
    walking->SetFrame(frame);
    if (!*living || walking == nullptr) return;
  }

  // A standing action or a missing current point ends the walk and fires onfinish.
  if (IsStanding() || Current() == nullptr) {
    Stop(1);
    return;
  }
  xqpathVertex* target = Next();
  // An excluded next point makes the walker wait one frame, and its mark is cleared so the walk
  // goes on afterwards.
  if (target != nullptr && target->IsExcluded()) {
    target->SetExcluded(0);
    return;  // one frame of standing still
  }

  // Arrival is tested on each axis separately, with a tolerance of 0.1 pixel.
  bool arrived = segmentX - std::fabs(travelledX) <= 0.1f && segmentY - std::fabs(travelledY) <= 0.1f &&
                 segmentZ - std::fabs(travelledZ) <= 0.1f;
  if (arrived) {
    OnVisit();
    if (!*living || walking == nullptr) return;  // the handler stopped the walk
    if (currentIndex == endIndex) {
      Stop(1);
      return;
    }
    NextSegment();
    if (!*living || walking == nullptr) return;
    xqpathVertex* from = Current();
    target = Next();
    if (from == nullptr || target == nullptr) {
      Stop(1);
      return;
    }
    // The distance is measured from where the walker actually stands to the target plus the
    // offset, and it is computed in double so the sum cannot overflow int.
    float dx = static_cast<float>(static_cast<double>(target->GetX()) + offsetX - walking->GetPosX());
    float dy = static_cast<float>(static_cast<double>(target->GetY()) + offsetY - walking->GetPosY());
    float dz = (target->GetZ() - from->GetZ()) * zSize * scalePower;
    segmentLength = std::sqrt(dx * dx + dy * dy + dz * dz);
    travelledX = travelledY = travelledZ = 0.0f;
    unappliedX = unappliedY = 0.0f;
    // A segment of length 0 (the next point where the walker stands, at the same depth) has no
    // direction: it counts as arrived at the next step.
    if (segmentLength > 0.0f) {
      // Speed is split along the direction of the segment. For example, speed 3, dx 30, dy 40 and
      // dz 0 give a length of 50 and a velocity of (1.8, 2.4, 0) per frame.
      velocityX = speed * (dx / segmentLength);
      velocityY = speed * (dy / segmentLength);
      velocityZ = speed * (dz / segmentLength);
    } else {
      velocityX = velocityY = velocityZ = 0.0f;
    }
    segmentX = std::fabs(dx);
    segmentY = std::fabs(dy);
    segmentZ = std::fabs(dz);
    currentIndex = target->GetIndex();
  }

  xqpathVertex* from = Current();
  target = Next();
  if (from == nullptr || target == nullptr) {
    Stop(1);
    return;
  }
  float covered = std::sqrt(travelledX * travelledX + travelledY * travelledY + travelledZ * travelledZ);
  float t = segmentLength > 0.0f ? covered / segmentLength : 1.0f;
  // The depth scale runs between z+1 at each end of the segment, according to the share already
  // covered. scalePower then blends it toward 1. For example, z 0 to z 1 at the halfway point
  // gives 1.5, and with a power of 0.5 that becomes 1.25.
  float scale = (1.0f - t) * (from->GetZ() + 1.0f) + t * (target->GetZ() + 1.0f);
  scale = scalePower * scale + (1.0f - scalePower);
  // The floor of 0.01 keeps the zoom positive even when the blend falls to zero or below.
  if (scale <= 0.0f) scale = 0.01f;
  float mx = velocityX, my = velocityY, mz = velocityZ;
  if (zoomFilter != nullptr) {
    mx *= scale;
    my *= scale;
    mz *= scale;
  }
  travelledX += mx;
  travelledY += my;
  travelledZ += mz;
  // The unapplied values carry the fractional pixels over between frames. For example, 0.4 per
  // frame accumulates as 0.4, 0.8 and then 1.2, which moves one pixel and leaves 0.2.
  unappliedX += mx;
  unappliedY += my;
  int ix = WholePixels(unappliedX);
  int iy = WholePixels(unappliedY);
  // Truncation toward zero works the same way for negative moves: -1.2 moves -1 and leaves -0.2.
  walking->Move(ix, iy);
  unappliedX -= static_cast<float>(ix);
  unappliedY -= static_cast<float>(iy);
  if (zoomFilter != nullptr) zoomFilter->SetZoom(scale);
}

void xqPathFinder::RestartWalk() {
  if (walking != nullptr) walking->Play(-1);
}

// ---- ending and turning ----

void xqPathFinder::Stop(int fire) {
  if (walking == nullptr) return;
  std::shared_ptr<bool> living = alive;
  // This saves "stand" plus the last facing (for example "standrd") for Stand to show later.
  standAction.Set("stand");
  standAction.Append(ActionDirection());
  Animacja* walker = walking;
  // The walk is cleared and the walker detached before the walker's own Stop, so anything called
  // from there finds no walk in progress.
  walking = nullptr;
  DetachWalker();
  walker->Stop(fire != 0);
  // onfinish runs only when requested, and only if the path still exists after the walker stopped.
  if (fire && *living) OnFinish();
}

void xqPathFinder::Stand() {
  // Shows frame 0 of the action saved by the last Stop. Before any Stop the saved name is empty,
  // so nothing is shown.
  if (linked != nullptr && standAction.GetLength() > 0) linked->SetActionFrameByName(standAction.GetText(), 0);
}

void xqPathFinder::Turn(const char* direction) {
  if (linked == nullptr) return;
  // Clearing the points means the turn is not part of any route.
  currentVertex = -1;
  nextVertex = -1;
  AttachWalker();
  // A text that names none of the eight directions is the one the turning counts it as
  // ("lu"): kept as given, the walker would step round it for ever without facing it.
  SetDirection(kDirections[DirIndex(direction)]);
}

// ---- depth scaling ----

int xqPathFinder::ScaleAn() {
  // Without a linked animation or a zoom filter this gives 0. Otherwise the zoom comes from the
  // depth of the point nearest the animation (offset removed): z+1 blended by scalePower, as in
  // Step.
  if (linked == nullptr || zoomFilter == nullptr) return 0;
  const xqpathVertex* v =
      PathVertexAt(graph, NearestVertex(WrapSub(linked->GetPosX(), offsetX), WrapSub(linked->GetPosY(), offsetY)));
  if (v == nullptr) return 0;
  zoomFilter->SetZoom((v->GetZ() + 1.0f) * scalePower + (1.0f - scalePower));
  SceneManager::RequestRedraw();
  return 1;
}

void xqPathFinder::LinkFilter() {
  if (linked == nullptr) return;
  zoomFilter.reset();
  zoomFilter = std::make_unique<xqFilter>();
  zoomFilter->Link(linked);
  zoomFilter->SetPivotType(xqFilter::PIVOT_SCALE);
}

void xqPathFinder::UnlinkFilter() {
  if (zoomFilter == nullptr) return;
  zoomFilter->Unlink();
  zoomFilter.reset();
}

void xqPathFinder::UnlinkAnima() {
  // The filter goes first. The walker is released only when it is this linked animation.
  UnlinkFilter();
  if (linked == nullptr) return;
  walking = nullptr;
  if (attached == linked) DetachWalker();
  linked = nullptr;
}

// ---- measures and queries ----

float xqPathFinder::Length(int x, int y) {
  // Any walk in progress is stopped without onfinish, then the same search as GoTo runs. This
  // gives -1 when there is no way, otherwise the sum of GetDistance over each point after the
  // start up to the end.
  Stop(0);
  currentVertex = -1;
  nextVertex = -1;
  if (!IsWayTo(x, y, 1)) return -1.0f;
  graph.ShortestPaths(endIndex, -1.0f);
  const xqpathVertex* start = PathVertexAt(graph, currentIndex);
  if (start == nullptr || start->IsUnreached()) return -1.0f;
  float sum = 0.0f;
  const xqpathVertex* p = start;
  for (int n = 0; p != nullptr && p->GetIndex() != endIndex && n < graph.GetCount(); n++) {
    p = PathVertexAt(graph, p->GetPredecessor());
    if (p != nullptr) sum += p->GetDistance();
  }
  return sum;
}

void xqPathFinder::ExcludeV(int index) {
  if (xqpathVertex* v = PathVertexAt(graph, index)) v->SetExcluded(1);
}

// Follows predecessors from start at most steps times. It gives stop as soon as the chain reaches
// it, and -1 when the chain breaks before that.
int xqPathFinder::GetFromVer(int start, int steps, int stop) {
  const xqVertex* p = graph.GetVertex(start);
  for (int i = 0; i < steps; i++) {
    if (p == nullptr) return -1;
    if (p->GetIndex() == stop) return stop;
    p = graph.GetVertex(p->GetPredecessor());
  }
  return p != nullptr ? p->GetIndex() : -1;
}

int xqPathFinder::GetAnVer(int n) {
  // A count of zero or below gives -1, not the current point.
  if (n <= 0) return -1;
  const xqVertex* p = graph.GetVertex(currentIndex);
  for (int i = 0; i < n && p != nullptr; i++) p = graph.GetVertex(p->GetPredecessor());
  return p != nullptr ? p->GetIndex() : -1;
}

int xqPathFinder::GetGoVer(int n) {
  const xqpathVertex* end = PathVertexAt(graph, endIndex);
  // The end's step number minus n says how many predecessors to follow from the current point. For
  // example, end step 5 and n 2 give GetAnVer(3).
  return end != nullptr ? GetAnVer(WrapSub(end->GetStep(), n)) : -1;
}

int xqPathFinder::GetIdAn() {
  const xqpathVertex* v = Current();
  // A missing or disabled point gives -1. The other three GetId functions below follow the same
  // rule.
  return v != nullptr && v->IsEnabled() ? v->GetIndex() : -1;
}

int xqPathFinder::GetIdAn2() {
  const xqpathVertex* v = Next();
  return v != nullptr && v->IsEnabled() ? v->GetIndex() : -1;
}

int xqPathFinder::GetIdAnPath() {
  const xqpathVertex* v = Current();
  return v != nullptr && v->IsEnabled() ? v->GetRegion() : -1;
}

int xqPathFinder::GetIdAn2Path() {
  const xqpathVertex* v = Next();
  return v != nullptr && v->IsEnabled() ? v->GetRegion() : -1;
}

void xqPathFinder::Shift(int dx, int dy) {
  // Every point moves; the offset stays unchanged.
  for (int i = 0; i < graph.GetCount(); i++)
    if (xqpathVertex* v = PathVertexAt(graph, i)) v->MoveBy(dx, dy);
}

void xqPathFinder::OnVisit() {
  // Each handler is called only when the object defines that event.
  if (HasEvent(EVENT_ONVISIT)) CallMethod("onvisit");
}

void xqPathFinder::OnFinish() {
  if (HasEvent(EVENT_ONFINISH)) CallMethod("onfinish");
}
