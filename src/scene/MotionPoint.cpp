// Point records and their chains.
#include "scene/MotionPoint.h"

#include <cmath>

MotionPoint::~MotionPoint() {
  // Deleted along the chain in a loop, so a long chain does not exhaust the stack.
  MotionPoint* rest = next;
  while (rest != nullptr) {
    MotionPoint* following = rest->next;
    rest->next = nullptr;
    delete rest;
    rest = following;
  }
}

void MotionPoint::Reset() {
  SetNext(nullptr);
  x = y = 0;
  dx = dy = 0.0f;
  distance = 0.0f;
  stepX = stepY = 0.0f;
  stepCount = 0;
}

float MotionPoint::DeltaX(int otherX) {
  dx = static_cast<float>(static_cast<double>(x) - otherX);
  return dx;
}

float MotionPoint::DeltaY(int otherY) {
  dy = static_cast<float>(static_cast<double>(y) - otherY);
  return dy;
}

float MotionPoint::SquaredDistanceTo(int otherX, int otherY) {
  DeltaX(otherX);
  DeltaY(otherY);
  return dx * dx + dy * dy;
}

float MotionPoint::DistanceTo(int otherX, int otherY) {
  distance = std::sqrt(SquaredDistanceTo(otherX, otherY));
  return distance;
}

float MotionPoint::DistanceToNext() { return next != nullptr ? DistanceToPoint(*next) : 0.0f; }

void MotionPoint::SetNext(MotionPoint* point) {
  if (point == next) return;
  // A new next point taken from the old chain is cut out of it before the chain is deleted.
  for (MotionPoint* p = next; p != nullptr; p = p->next)
    if (p->next == point && point != nullptr) p->next = nullptr;
  delete next;
  next = point;
}

void MotionPoint::Link(MotionPoint* point) {
  SetNext(point);
  DistanceToNext();
}

void MotionPoint::SetSteps(int n) {
  if (n <= 0) return;
  stepCount = n;
  stepX = dx / static_cast<float>(n);
  stepY = dy / static_cast<float>(n);
}

void MotionPoint::LinkSteps(MotionPoint* point, int n) {
  Link(point);
  SetSteps(n);
}
