// Image groups: what the group does to its members, the hit test from the top, the list
// operations with their cursors, and deleting members listed twice.
#include "scene/xqObrazContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/SceneManager.h"
#include "engine/xqCanvas.h"
#include "support/DrawingKit.h"

namespace {

// A member that counts its draws and deletions.
class Counted : public xqCanvas {
 public:
  Counted(int x, int y, int* deletions = nullptr) : xqCanvas(x, y, 10, 10), deletions(deletions) {
    Fill(255, 255, 255, 255);
  }
  ~Counted() override {
    if (deletions != nullptr) ++*deletions;
  }
  void Draw() override { ++draws; }
  int draws = 0;
  int* deletions;
};

class GroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ruvtest::StartVideo(320, 240);
    scene = std::make_unique<SceneManager>();
    SceneManager::Current = scene.get();
    for (int i = 0; i < 4; i++) members.push_back(std::make_unique<Counted>(10 * i, 10 * i));
  }
  void TearDown() override {
    members.clear();
    scene.reset();
    SceneManager::Current = nullptr;
  }
  Counted* M(int i) { return members[static_cast<size_t>(i)].get(); }
  // The members as letters A, B, C, D in list order.
  std::string Order(xqObrazContainer& group) {
    std::string order;
    group.Rewind();
    while (group.HasNext()) {
      Obraz* member = group.Next();
      for (int i = 0; i < 4; i++)
        if (member == M(i)) order += static_cast<char>('A' + i);
    }
    return order;
  }

  std::unique_ptr<SceneManager> scene;
  std::vector<std::unique_ptr<Counted>> members;
};

TEST_F(GroupTest, EmptyGroupAnswersZeroAndIgnoresPlacing) {
  xqObrazContainer group;
  EXPECT_EQ(group.GetWidth(), 0);
  EXPECT_EQ(group.GetHeight(), 0);
  EXPECT_EQ(group.GetScreenX(), 0);
  EXPECT_EQ(group.GetScreenY(), 0);
  EXPECT_EQ(group.IsIn(0, 0, 0, 0), 0);
  group.PlaceAt(100, 50);
  EXPECT_EQ(group.First(), nullptr);
  EXPECT_EQ(group.PopBack(), nullptr);
  EXPECT_EQ(group.At(0), nullptr);
  EXPECT_EQ(group.IndexOf(M(0)), -1);
  EXPECT_TRUE(group.IsEmpty());
}

TEST_F(GroupTest, PlacingMovesTheMembersTogether) {
  xqObrazContainer group;
  M(0)->SetPos(10, 10);
  M(1)->SetPos(30, 40);
  group.Add(M(0));
  group.Add(M(1));
  EXPECT_EQ(group.GetScreenX(), 10);
  EXPECT_EQ(group.GetWidth(), 10);
  group.PlaceAt(100, 50);
  EXPECT_EQ(M(0)->GetScreenX(), 100);
  EXPECT_EQ(M(0)->GetScreenY(), 50);
  EXPECT_EQ(M(1)->GetScreenX(), 120);
  EXPECT_EQ(M(1)->GetScreenY(), 80);
  group.Move(-100, -50);
  EXPECT_EQ(M(1)->GetScreenX(), 20);
  group.SetPos(100, 50);
  EXPECT_EQ(M(0)->GetScreenX(), 100);
  EXPECT_EQ(M(1)->GetScreenX(), 100);
  EXPECT_EQ(M(1)->GetScreenY(), 50);
  group.MoveAfter(M(0), 5, 0);
  EXPECT_EQ(M(0)->GetScreenX(), 100);
  EXPECT_EQ(M(1)->GetScreenX(), 105);
}

TEST_F(GroupTest, VisibilityLayerAndClipReachEveryMember) {
  xqObrazContainer group;
  group.Add(M(0));
  group.Add(M(1));
  group.Hide();
  EXPECT_FALSE(group.IsVisible());
  EXPECT_FALSE(M(0)->IsVisible());
  EXPECT_FALSE(M(1)->IsVisible());
  group.Draw();
  EXPECT_EQ(M(0)->draws, 0);
  group.Show();
  EXPECT_TRUE(M(1)->IsVisible());
  group.Draw();
  EXPECT_EQ(M(0)->draws, 1);
  EXPECT_EQ(M(1)->draws, 1);
  group.SetZ(7);
  EXPECT_EQ(M(0)->GetZ(), 7);
  EXPECT_EQ(M(1)->GetZ(), 7);
  group.SetClip(1, 2, 3, 4);
  EXPECT_EQ(M(1)->GetClip()->w, 3);
}

TEST_F(GroupTest, HitTestAsksFromTheLastMember) {
  xqObrazContainer group;
  M(0)->SetPos(0, 0);
  M(1)->SetPos(5, 5);
  group.Add(M(0));
  group.Add(M(1));
  EXPECT_EQ(group.IsIn(7, 7, 0, 0), 1);
  EXPECT_EQ(group.GetHitChild(), M(1));
  EXPECT_EQ(group.IsIn(2, 2, 0, 0), 1);
  EXPECT_EQ(group.GetHitChild(), M(0));
  EXPECT_EQ(group.IsIn(100, 100, 0, 0), 0);
  EXPECT_EQ(group.GetHitChild(), nullptr);
}

TEST_F(GroupTest, InsertAndRemove) {
  struct Case {
    int index;
    const char* order;
  } cases[] = {{1, "ADBC"}, {7, "ABCD"}, {-1, "DABC"}, {0, "DABC"}, {3, "ABCD"}};
  for (const Case& c : cases) {
    xqObrazContainer group;
    Obraz* abc[] = {M(0), M(1), M(2)};
    group.AddArray(abc, 3);
    group.Insert(c.index, M(3));
    EXPECT_EQ(Order(group), c.order) << c.index;
  }
  xqObrazContainer group;
  group.Add(M(0));
  group.Add(M(1));
  group.Add(M(0));
  group.Add(nullptr);
  group.AddFront(M(2));
  EXPECT_EQ(Order(group), "CABA");
  EXPECT_EQ(group.IndexOf(M(0)), 1);
  EXPECT_EQ(group.At(2), M(1));
  group.Remove(M(0));
  EXPECT_EQ(Order(group), "CB");
  group.Reverse();
  EXPECT_EQ(Order(group), "BC");
  EXPECT_EQ(group.PopFront(), M(1));
  EXPECT_EQ(group.PopBack(), M(2));
  EXPECT_TRUE(group.HasNoChildren());

  xqObrazContainer copy;
  copy.Add(M(3));
  group.Add(M(0));
  group.Add(M(1));
  copy.CopyFrom(&group);
  EXPECT_EQ(Order(copy), "AB");
  copy.CopyFrom(&copy);
  EXPECT_EQ(Order(copy), "AB");
}

TEST_F(GroupTest, WalksShareTheGroupsCursors) {
  xqObrazContainer group;
  for (int i = 0; i < 3; i++) group.Add(M(i));
  group.Rewind();
  EXPECT_EQ(group.Next(), M(0));
  group.Draw();  // walks with the same cursor and leaves it at the end
  EXPECT_FALSE(group.HasNext());
  EXPECT_EQ(group.Next(), nullptr);

  // Taking out the member under a cursor moves the cursor on.
  group.Rewind();
  group.Next();
  group.Remove(M(1));
  EXPECT_EQ(group.Next(), M(2));
  group.RewindBack();
  EXPECT_EQ(group.NextBack(), M(2));
  group.Remove(M(0));
  EXPECT_EQ(group.NextBack(), nullptr);
  group.RewindBack();
  EXPECT_EQ(group.NextBack(), M(2));
  EXPECT_EQ(group.NextBack(), nullptr);
}

TEST_F(GroupTest, DeleteAllDeletesAMemberListedTwiceOnce) {
  int deletions = 0;
  xqObrazContainer group;
  Counted* a = new Counted(0, 0, &deletions);
  Counted* b = new Counted(0, 0, &deletions);
  group.Add(a);
  group.Add(b);
  group.Add(a);
  group.DeleteAll();
  EXPECT_EQ(deletions, 2);
  EXPECT_TRUE(group.IsEmpty());
}

TEST_F(GroupTest, MembersJoinAndLeaveTheSceneTogether) {
  xqObrazContainer group;
  group.Add(M(0));
  group.Add(M(1));
  group.Add(M(0));
  group.AddToScene();
  EXPECT_EQ(scene->GetImageCount(), 2);
  group.RemoveFromScene();
  EXPECT_EQ(scene->GetImageCount(), 0);
  group.PosToLod();
  EXPECT_EQ(M(1)->GetLodX(), 10);
  EXPECT_EQ(M(1)->GetPosX(), 0);
}

// A member that dies first leaves every group listing it (each occurrence), with the cursors
// and the hit member moved off it; a group that dies first leaves its members unwatched.
TEST_F(GroupTest, AMemberThatDiesLeavesEveryGroupAndAGroupThatDiesLetsGo) {
  auto group = std::make_unique<xqObrazContainer>();
  xqObrazContainer other;
  Counted* doomed = new Counted(0, 0);
  group->Add(M(0));
  group->Add(doomed);
  group->AddFront(doomed);
  group->Insert(2, M(1));
  other.Add(doomed);
  other.Add(M(2));
  EXPECT_EQ(group->IsIn(5, 5, 0, 0), 1);
  EXPECT_EQ(group->GetHitChild(), doomed);
  group->At(1);  // the forward cursor on the member after the first "doomed"
  delete doomed;
  EXPECT_EQ(Order(*group), "AB");
  EXPECT_EQ(group->Count(), 2);
  EXPECT_EQ(group->GetHitChild(), nullptr);
  EXPECT_EQ(Order(other), "C");
  group->Draw();
  group->Move(1, 1);
  EXPECT_EQ(M(0)->draws, 1);

  group->Add(M(3));
  other.Add(M(3));
  group.reset();  // M(3) still listed by the other group only
  members[3].reset();
  EXPECT_EQ(Order(other), "C");
}

// A long group whose members leave in every way (taken out, popped, dying), some listed twice:
// what is left keeps the order a plain list gives.
TEST_F(GroupTest, MembersOfALongGroupLeaveInAnyOrder) {
  std::vector<Counted*> many;
  std::vector<Obraz*> model;
  xqObrazContainer group;
  auto drop = [&model](Obraz* member) { model.erase(std::remove(model.begin(), model.end(), member), model.end()); };
  for (int i = 0; i < 2000; i++) {
    many.push_back(new Counted(0, 0));
    group.Add(many.back());
    model.push_back(many.back());
  }
  for (int i = 0; i < 2000; i += 2) {  // listed twice
    group.Insert(3 * i, many[static_cast<size_t>(i)]);
    model.insert(model.begin() + std::min<long>(3 * i, static_cast<long>(model.size())), many[static_cast<size_t>(i)]);
  }
  for (int i = 0; i < 2000; i += 4) {
    group.Remove(many[static_cast<size_t>(i)]);
    drop(many[static_cast<size_t>(i)]);
  }
  for (int i = 1; i < 2000; i += 2) {  // die, leaving the group
    drop(many[static_cast<size_t>(i)]);
    delete many[static_cast<size_t>(i)];
  }
  std::vector<Obraz*> left;
  group.Rewind();
  while (group.HasNext()) left.push_back(group.Next());
  EXPECT_EQ(left, model);
  EXPECT_EQ(group.Count(), 1000);  // the members 2, 6, 10, ... each twice
  Obraz* front = group.PopFront();
  Obraz* back = group.PopBack();
  EXPECT_EQ(front, model.front());
  EXPECT_EQ(back, model.back());
  group.AddFront(back);  // every member stays listed, for DeleteAll
  group.Add(front);
  group.Remove(many[6]);
  EXPECT_EQ(group.Count(), 998);
  EXPECT_EQ(group.IndexOf(back), 0);
  delete many[6];
  group.DeleteAll();  // each remaining member once
  EXPECT_EQ(group.Count(), 0);
  for (int i = 0; i < 2000; i += 4) delete many[static_cast<size_t>(i)];
}

}  // namespace
