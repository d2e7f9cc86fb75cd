/*
 * Tests Sygnal with video started at 800 by 600 before each test. They check the defaults of a new
 * object, callbacks that receive the user data and the sender, SetRect taking a picture's
 * rectangle without holding its surface, and pausing. They also check that CompareDrawOrder orders
 * objects by the virtual GetZ, then by construction order.
 */
#include "engine/Sygnal.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/DrawingKit.h"

using ruvtest::RGBA;

namespace {

// Starting video at 800 by 600 before each test gives the area a new object's Contains answers
// for.
class SygnalTest : public ::testing::Test {
protected:
  void SetUp() override { ruvtest::StartVideo(800, 600); }
};

struct CallLog {
  std::vector<void*> senders;
};

// Has the callback shape that SetOnFinish and SetOnStart take: the user data is a CallLog, and the
// sender is appended to it. The returned 7 is never checked.
int RecordCall(void* userData, void* sender) {
  static_cast<CallLog*>(userData)->senders.push_back(sender);
  return 7;
}

// A z value that differs from the stored one, to show the ordering reads the virtual GetZ.
class ShiftedZ : public Sygnal {
public:
  int GetZ() override { return z + 100; }
};

TEST_F(SygnalTest, NewObjectCoversTheScreenAndDoesNothingOnEvents) {
  Sygnal s;
  EXPECT_EQ(0, s.GetZ());
  EXPECT_EQ(0, s.IsPaused());
  EXPECT_EQ(&s, s.GetSender());
  EXPECT_EQ(nullptr, s.GetUserData());
  // Contains is half-open: x from 0 to 799 and y from 0 to 599 give 1, while 800, 600 and -1 fall
  // outside.
  EXPECT_EQ(1, s.Contains(0, 0));
  EXPECT_EQ(1, s.Contains(799, 599));
  EXPECT_EQ(0, s.Contains(800, 0));
  EXPECT_EQ(0, s.Contains(0, 600));
  EXPECT_EQ(0, s.Contains(-1, 0));
  s.OnFinish();  // the empty callbacks: nothing happens
  s.OnStart();
}

TEST_F(SygnalTest, CallbacksGetUserDataAndSender) {
  Sygnal s;
  CallLog finished, started;
  s.SetUserData(&finished);
  s.SetOnFinish(RecordCall);
  // The callback gets the user data set at the moment it fires, and the sender is the object
  // itself until SetSender replaces it.
  s.OnFinish();
  s.SetUserData(&started);
  s.SetOnStart(RecordCall);
  int other = 0;
  s.SetSender(&other);
  s.OnStart();
  ASSERT_EQ(1u, finished.senders.size());
  EXPECT_EQ(&s, finished.senders[0]);
  ASSERT_EQ(1u, started.senders.size());
  EXPECT_EQ(&other, started.senders[0]);
}

TEST_F(SygnalTest, SetRectTakesTheRectangleButNotTheSurface) {
  Image picture;
  ruvtest::MakePicture(&picture, 5, 6, 7, 8, RGBA{1, 2, 3, 255});
  // The refcount is read before and after, so an unchanged count shows SetRect took no reference
  // to the surface.
  int refsBefore = picture.img->refcount;
  Sygnal s;
  s.SetRect(&picture);
  EXPECT_EQ(1, s.Contains(5, 6));
  // A 7 by 8 picture at (5, 6) spans x 5 to 11 and y 6 to 13, so 12 and 14 are the first points
  // outside.
  EXPECT_EQ(1, s.Contains(11, 13));
  EXPECT_EQ(0, s.Contains(12, 6));
  EXPECT_EQ(0, s.Contains(5, 14));
  EXPECT_EQ(refsBefore, picture.img->refcount);
}

TEST_F(SygnalTest, PauseAndResume) {
  Sygnal s;
  s.Pause();
  EXPECT_EQ(1, s.IsPaused());
  s.Resume();
  EXPECT_EQ(0, s.IsPaused());
}

TEST_F(SygnalTest, DrawOrderIsZThenCreation) {
  Sygnal first, second;
  ShiftedZ third;
  first.SetZ(5);
  second.SetZ(3);
  // A positive result means the first argument is drawn after the second.
  EXPECT_GT(CompareDrawOrder(&first, &second), 0);  // z 3 is drawn before z 5
  EXPECT_LT(CompareDrawOrder(&second, &first), 0);
  second.SetZ(5);
  EXPECT_LT(CompareDrawOrder(&first, &second), 0);  // equal z: creation order
  EXPECT_GT(CompareDrawOrder(&second, &first), 0);
  EXPECT_EQ(0, CompareDrawOrder(&first, &first));
  // ShiftedZ stores 0 but GetZ answers 100, above first's 5, so a positive result shows the
  // comparison calls GetZ rather than reading z.
  third.SetZ(0);  // stored 0, answers 100
  EXPECT_GT(CompareDrawOrder(&third, &first), 0);
}

}  // namespace
