// Point records: distances measured as own minus other, steps between linked points, and
// chains that are deleted whole.
#include "scene/MotionPoint.h"

#include <gtest/gtest.h>

namespace {

TEST(MotionPoint, MeasuresFromItselfAndStepsTowardItself) {
  MotionPoint p(10, 20);
  EXPECT_EQ(25.0f, p.DistanceTo(-5, 0));
  EXPECT_EQ(15.0f, p.DeltaX(-5));
  EXPECT_EQ(20.0f, p.DeltaY(0));
  EXPECT_EQ(25.0f, p.GetDistance());
  EXPECT_EQ(0.0f, p.DistanceToNext());

  p.LinkSteps(new MotionPoint(4, 12), 4);
  EXPECT_EQ(10.0f, p.GetDistance());
  EXPECT_EQ(1.5f, p.GetStepX());  // (10 - 4) / 4: from the next point back to this one
  EXPECT_EQ(2.0f, p.GetStepY());
  p.SetSteps(0);  // ignored
  EXPECT_EQ(4, p.GetStepCount());

  EXPECT_EQ(4294967295.0f, MotionPoint(2147483647, 0).DistanceTo(-2147483647 - 1, 0));
}

TEST(MotionPoint, ChainsAreOwnedWhole) {
  MotionPoint* head = new MotionPoint(0, 0);
  MotionPoint* second = new MotionPoint(1, 0);
  MotionPoint* third = new MotionPoint(2, 0);
  head->Link(second);
  second->Link(third);
  second->SetNext(new MotionPoint(5, 5));  // the old third point is deleted
  head->SetNext(second->GetNext());        // taken from the old chain: only `second` goes
  EXPECT_EQ(5, head->GetNext()->GetX());
  EXPECT_EQ(1, head->HasNext());
  head->Reset();
  EXPECT_EQ(0, head->HasNext());
  delete head;
}

}  // namespace
