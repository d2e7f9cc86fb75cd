// A point with an optional owned chain of following points, for distance measurements (walking,
// the walk-path editor) and for the animation editor's frame interpolation.
//
// dx and dy are measured as own position minus the other's, so the step increments of a linked
// point lead from the next point back toward this one; users add or subtract them accordingly.
#pragma once

class MotionPoint {
 public:
  MotionPoint() { Reset(); }
  MotionPoint(int x, int y) {
    Reset();
    Set(x, y);
  }
  // Deletes the chain behind this point.
  ~MotionPoint();
  MotionPoint(const MotionPoint&) = delete;
  MotionPoint& operator=(const MotionPoint&) = delete;

  // No next point (the chain behind is deleted); every number 0.
  void Reset();
  void Set(int newX, int newY) {
    x = newX;
    y = newY;
  }
  int GetX() const { return x; }
  int GetY() const { return y; }

  // dx := own x - otherX (dy likewise), returned.
  float DeltaX(int otherX);
  float DeltaY(int otherY);
  // DeltaX and DeltaY, then dx² + dy².
  float SquaredDistanceTo(int otherX, int otherY);
  // The square root of that, stored as the distance and returned.
  float DistanceTo(int otherX, int otherY);
  float DistanceToPoint(const MotionPoint& other) { return DistanceTo(other.x, other.y); }
  // The distance to the next point; 0 without one.
  float DistanceToNext();

  // The chain: this point owns its next point; a replaced one is deleted with its chain
  // (less the new point, when that came from it).
  void SetNext(MotionPoint* point);
  MotionPoint* GetNext() const { return next; }
  int HasNext() const { return next != nullptr; }
  // SetNext, then DistanceToNext.
  void Link(MotionPoint* point);
  // For n > 0: step count n, step x = dx / n, step y = dy / n.
  void SetSteps(int n);
  // Link, then SetSteps.
  void LinkSteps(MotionPoint* point, int n);

  float GetDistance() const { return distance; }
  float GetStepX() const { return stepX; }
  float GetStepY() const { return stepY; }
  int GetStepCount() const { return stepCount; }

 private:
  int x, y;
  float dx, dy;
  float distance;
  float stepX, stepY;
  int stepCount;
  MotionPoint* next = nullptr;  // owned
};
