// List groups: the cursor's moves, marks, deletion with the cursor's new place, insertion in
// place, copies of actions, key and click handling, and the "(L)" and "(H)" marks.
#include "tools/xqSpreadText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/SceneManager.h"
#include "scene/xqFont.h"
#include "support/DrawingKit.h"
#include "support/FontKit.h"
#include "tools/ActionManager.h"

namespace {

using Entry = xqSpreadTxtElement<zorvObraz>;

class GroupTest : public ::testing::Test {
protected:
  void SetUp() override {
    ruvtest::StartVideo(800, 600);
    scene = std::make_unique<SceneManager>();
    SceneManager::Current = scene.get();
    // Left Ctrl is cleared in SDL's key-state array so that a click replaces the marks instead of
    // adding to them; the click test sets it to 1 and back to 0 itself.
    Uint8* keys = SDL_GetKeyState(nullptr);
    keys[SDLK_LCTRL] = 0;
    // Every entry's zorvObraz is built on this one picture, so the copy test can compare image
    // pointers against picture.img.
    ruvtest::MakePicture(&picture, 3, 4, 4, 4, ruvtest::RGBA{200, 10, 10, 255});
  }
  void TearDown() override {
    group.reset();
    SceneManager::Current = nullptr;
  }

  // An action "walk" at (10, 20), 100 x 18, with entries e0, e1, ... each carrying a picture.
  ActionManager* MakeGroup(int entries) {
    // Assigning the unique_ptr destroys the group from any earlier call, which lets the
    // table-driven tests build a fresh group for each case.
    group = std::make_unique<ActionManager>();
    group->Init(10, 20, 100, 18, 60, 60, 90, "walk");
    for (int i = 0; i < entries; i++) {
      // Each entry goes after the current last one: marks are cleared, then MarkLast marks the
      // last entry, or selects the head when the group is still empty, so e0 lands first.
      group->UnselectAll();
      group->MarkLast();
      group->AddEntry(new zorvObraz(&picture), ("e" + std::to_string(i)).c_str(), 1);
    }
    // Tests start with no selection, so Marks() returns "".
    group->UnselectAll();
    return group.get();
  }
  std::string Names() {
    std::string names;
    for (int i = 0; i < group->GetCount(); i++) names += std::string(i ? " " : "") + group->EntryAt(i)->GetText();
    return names;
  }
  // The marked indexes in marking order; "h" first when the head is selected.
  std::string Marks() {
    std::string marks = group->IsHeadSelected() ? "h" : "";
    xqObrazContainer& marked = group->GetMarks();
    for (int i = 0; i < marked.Count(); i++)
      marks += (marks.empty() ? "" : " ") + std::to_string(group->IndexOf(static_cast<Entry*>(marked.At(i))));
    return marks;
  }
  // Only the event is prepared here; the test then calls group->KeyDown(), which reads it.
  void Key(SDLKey key) {
    SceneManager::Event.type = SDL_KEYDOWN;
    SceneManager::Event.key.keysym.sym = key;
    SceneManager::Event.key.keysym.mod = KMOD_NONE;
    SceneManager::KeyDownFlag = 1;
  }

  std::unique_ptr<SceneManager> scene;
  std::unique_ptr<ActionManager> group;
  Image picture;
};

TEST_F(GroupTest, EntriesLieUnderTheHeadAndTheCursorStartsOnTheHeadOfAnEmptyGroup) {
  MakeGroup(0);
  group->MarkLast();
  EXPECT_EQ(Marks(), "h");

  MakeGroup(3);
  EXPECT_EQ(Names(), "e0 e1 e2");
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(group->EntryAt(i)->GetScreenX(), 10);
    // The head is at y 20 and rows are 18 high, so e0 is at 38 and e2 at 74.
    EXPECT_EQ(group->EntryAt(i)->GetScreenY(), 20 + 18 * (i + 1));
  }
  // 92 is the head row plus three entry rows.
  EXPECT_EQ(group->GetEndY(), 20 + 18 * 4);
  EXPECT_EQ(group->BottomY(), 20 + 18 * 4);
  // With the head selected a new entry goes first and pushes the others down.
  group->SelectHead();
  group->AddEntry(new zorvObraz(&picture), "new", 1);
  EXPECT_EQ(Names(), "new e0 e1 e2");
  // "new" takes the first row at 20 + 18, and e2, now at index 3, is pushed down to 92.
  EXPECT_EQ(group->EntryAt(0)->GetScreenY(), 38);
  EXPECT_EQ(group->EntryAt(3)->GetScreenY(), 20 + 18 * 4);
  // After a marked entry: right below it.
  group->UnselectAll();
  group->MarkAt(1);
  group->AddEntry(new zorvObraz(&picture), "mid", 1);
  EXPECT_EQ(Names(), "new e0 mid e1 e2");
  EXPECT_EQ(group->EntryAt(2)->GetScreenY(), 20 + 18 * 3);
  EXPECT_EQ(group->EntryAt(4)->GetScreenY(), 20 + 18 * 5);
  // Nothing selected: the entry has no place and is not kept.
  group->UnselectAll();
  // Without a cursor AddEntry returns nullptr and the count stays at 5.
  EXPECT_EQ(group->AddEntry(new zorvObraz(&picture), "lost", 1), nullptr);
  EXPECT_EQ(group->GetCount(), 5);
  // Collapsed, the group ends at its head and a new entry is hidden like the others.
  group->Collapse();
  // Collapsed, the end is the bottom of the head row, 20 + 18.
  EXPECT_EQ(group->GetEndY(), 38);
  group->SelectHead();
  EXPECT_FALSE(group->AddEntry(new zorvObraz(&picture), "hidden", 1)->IsVisible());
}

TEST_F(GroupTest, CursorMovesByTheRulesOfMoveCursor) {
  struct Case {
    const char* what;
    int entries;
    int cursor;  // marked index; -1 the head; -2 nothing
    bool collapsed;
    int delta;
    int result;
    const char* marks;
  };
  // Results: 0 the cursor stayed inside, -1 it left upward, 1 it left downward, -2 there was
  // nothing to move. For example, ten down from entry 2 of 5 passes entries 3 and 4 and runs off
  // the end, so it returns 1 and leaves no marks.
  const Case cases[] = {
      {"up from the first entry selects the head", 5, 0, false, -1, 0, "h"},
      {"up from the head leaves the group", 5, -1, false, -1, -1, ""},
      {"ten down from entry 2 of 5 leaves the group downward", 5, 2, false, 10, 1, ""},
      {"ten up from entry 2 leaves upward and keeps the cursor", 5, 2, false, -10, -1, "2"},
      {"down from the head enters the group", 5, -1, false, 1, 0, "0"},
      {"down from the head of a collapsed group leaves it", 5, -1, true, 1, 1, "h"},
      {"a move of 0 on the head stays", 5, -1, false, 0, 0, "h"},
      {"down inside", 5, 1, false, 1, 0, "2"},
      {"nothing to move in an empty group", 0, -1, false, 1, -2, "h"},
      {"nothing to move without a cursor", 3, -2, false, 1, -2, ""},
  };
  for (const Case& c : cases) {
    MakeGroup(c.entries);
    if (c.cursor == -1) group->SelectHead();
    if (c.cursor >= 0) group->MarkAt(c.cursor);
    if (c.collapsed) group->Collapse();
    EXPECT_EQ(group->MoveCursor(c.delta, 1), c.result) << c.what;
    EXPECT_EQ(Marks(), c.marks) << c.what;
  }
}

TEST_F(GroupTest, DeletingMarkedEntriesPutsTheCursorOnTheEntryThatTookTheLastOnesPlace) {
  struct Case {
    std::vector<int> marked;  // in marking order
    const char* names;
    const char* marks;
  };
  // For {1, 3} the group becomes e0 e2 e4. The last mark was index 3, which no longer exists, so
  // the cursor goes to the new last index 2. For {3, 1} the last mark was index 1, and e2 now sits
  // there.
  const Case cases[] = {
      {{1}, "e0 e2 e3 e4", "1"},
      {{4}, "e0 e1 e2 e3", "3"},
      {{1, 3}, "e0 e2 e4", "2"},  // no index 3 any more: the new last entry
      {{3, 1}, "e0 e2 e4", "1"},
  };
  for (const Case& c : cases) {
    MakeGroup(5);
    for (int i : c.marked) group->MarkAt(i);
    group->DeleteSelection();
    EXPECT_EQ(Names(), c.names);
    EXPECT_EQ(Marks(), c.marks);
    // The remaining entries close up, so each one sits directly under the one before it.
    for (int i = 0; i < group->GetCount(); i++) EXPECT_EQ(group->EntryAt(i)->GetScreenY(), 20 + 18 * (i + 1));
  }
  // The head selected: every entry goes.
  MakeGroup(3);
  group->SelectHead();
  group->DeleteSelection();
  EXPECT_TRUE(group->IsEmpty());
  EXPECT_EQ(Marks(), "");
  // A deleted entry leaves the marks with it.
  MakeGroup(3);
  group->MarkAt(0);
  group->MarkAt(2);
  // Deleting a marked entry drops it from the marks, so LastMarked falls back to e0.
  group->DeleteEntry(group->EntryAt(2));
  EXPECT_EQ(Marks(), "0");
  EXPECT_EQ(group->LastMarked(), group->EntryAt(0));
}

// Results seen here: Up from an entry 2, Page Down 3 (and the marks are cleared), Up from the head
// 1, Delete 4, Right 5, Left 6, and any other key 0.
TEST_F(GroupTest, KeysMapToTheListWindowsResults) {
  MakeGroup(3);
  group->MarkAt(1);
  Key(SDLK_UP);
  EXPECT_EQ(group->KeyDown(), 2);
  Key(SDLK_PAGEDOWN);
  EXPECT_EQ(group->KeyDown(), 3);
  EXPECT_EQ(Marks(), "");
  group->SelectHead();
  Key(SDLK_UP);
  EXPECT_EQ(group->KeyDown(), 1);
  group->SelectHead();
  Key(SDLK_LEFT);
  EXPECT_EQ(group->KeyDown(), 6);
  EXPECT_FALSE(group->IsExpanded());
  Key(SDLK_RIGHT);
  EXPECT_EQ(group->KeyDown(), 5);
  EXPECT_TRUE(group->IsExpanded());
  Key(SDLK_DELETE);
  EXPECT_EQ(group->KeyDown(), 4);  // the head selected: nothing deleted
  EXPECT_EQ(group->GetCount(), 3);
  group->UnselectAll();
  group->MarkAt(0);
  // The event still holds the Delete from before, so calling KeyDown again repeats Delete, now on
  // the marked e0.
  EXPECT_EQ(group->KeyDown(), 4);
  EXPECT_EQ(Names(), "e1 e2");
  group->SetDeletable(0);
  // The same Delete on a group that is no longer deletable returns 0 and removes nothing.
  EXPECT_EQ(group->KeyDown(), 0);
  EXPECT_EQ(group->GetCount(), 2);
  Key(SDLK_a);
  EXPECT_EQ(group->KeyDown(), 0);
}

TEST_F(GroupTest, ClicksSelectTheHeadOrMarkAnEntryAndLeftCtrlAddsToTheMarks) {
  MakeGroup(3);
  auto clickAt = [](int x, int y) {
    SceneManager::MouseX = x;
    SceneManager::MouseY = y;
  };
  // y 61 falls in e1's row (56 to 74); a hit returns 7.
  clickAt(50, 20 + 18 * 2 + 5);
  EXPECT_EQ(group->Click(), 7);
  EXPECT_EQ(Marks(), "1");
  clickAt(50, 20 + 18 * 3 + 5);
  // With Left Ctrl held, e2 is added to the marks instead of replacing e1.
  SDL_GetKeyState(nullptr)[SDLK_LCTRL] = 1;
  EXPECT_EQ(group->Click(), 7);
  SDL_GetKeyState(nullptr)[SDLK_LCTRL] = 0;
  EXPECT_EQ(Marks(), "1 2");
  // y 25 lies in the head row, 20 to 38.
  clickAt(50, 25);
  EXPECT_EQ(group->Click(), 7);
  EXPECT_EQ(Marks(), "h");
  // x 500 is outside the group's span of 10 to 110, so the click returns 0 and the selection is
  // kept.
  clickAt(500, 25);
  EXPECT_EQ(group->Click(), 0);
  EXPECT_EQ(Marks(), "h");
  // Collapsed entries are not hit.
  group->Collapse();
  clickAt(50, 20 + 18 * 2 + 5);
  EXPECT_EQ(group->Click(), 0);
}

TEST_F(GroupTest, WideningAndMarkingAllAndCopiesInMarkingOrder) {
  MakeGroup(5);
  group->MarkAt(3);
  group->MarkAt(1);
  // WidenMarks marks every index between the lowest and highest mark, in index order.
  group->WidenMarks();
  EXPECT_EQ(Marks(), "1 2 3");
  group->UnselectAll();
  group->MarkAll();
  EXPECT_EQ(Marks(), "0 1 2 3 4");

  group->UnselectAll();
  group->MarkAt(4);
  group->MarkAt(0);
  // Copies come in marking order, so e4 is first; the test owns the container.
  std::unique_ptr<xqObrazContainer> copies(group->CopySelection());
  ASSERT_EQ(copies->Count(), 2);
  EXPECT_STREQ(static_cast<Entry*>(copies->At(0))->GetText(), "e4");
  // AddEntries puts copies of them after the cursor in their order; it returns the first's copy.
  group->UnselectAll();
  group->MarkAt(1);
  Entry* added = group->AddEntries(copies.get());
  // The cursor is on e1, so the copies e4 and e0 are inserted at indexes 2 and 3.
  EXPECT_EQ(Names(), "e0 e1 e4 e0 e2 e3 e4");
  EXPECT_EQ(added, group->EntryAt(2));
  EXPECT_STREQ(static_cast<Entry*>(copies->At(0))->GetText(), "e4");  // reversed back
  // The inserted entry carries its own zorvObraz, not the one held by the copied entry.
  EXPECT_NE(group->EntryAt(2)->GetItem(), static_cast<Entry*>(copies->At(0))->GetItem());
  // DeleteAll frees the copied entries before the container itself is destroyed.
  copies->DeleteAll();
  group->UnselectAll();
  EXPECT_EQ(group->CopySelection(), nullptr);
}

TEST_F(GroupTest, ACopiedActionKeepsNamePlaceColoursAndEntriesButNotFlagsOrSounds) {
  MakeGroup(2);
  group->SetColors(1, 2, 3);
  group->SetLoop(1);
  group->SetHide(1);
  group->EntryAt(0)->GetItem()->SoundField()->SetText("step");
  group->Move(5, 7);
  ActionManager copy(group.get());
  EXPECT_STREQ(copy.GetText(), "walk");
  // Move(5, 7) shifted the group from (10, 20) to (15, 27).
  EXPECT_EQ(copy.GetScreenX(), 15);
  EXPECT_EQ(copy.GetScreenY(), 27);
  EXPECT_EQ(copy.GetWidth(), 100);
  EXPECT_EQ(copy.GetHeight(), 18);
  int r, g, b;
  copy.GetHeadColor(r, g, b);
  // The head colour still comes from Init; the entry colour comes from SetColors.
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{60, 60, 90}));
  copy.GetEntryColor(r, g, b);
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(copy.GetLoop(), 0);
  EXPECT_EQ(copy.GetHide(), 0);
  EXPECT_FALSE(copy.HasSelection());
  ASSERT_EQ(copy.GetCount(), 2);
  EXPECT_STREQ(copy.EntryAt(1)->GetText(), "e1");
  // Entry 1 lies two rows below the head: 27 + 36.
  EXPECT_EQ(copy.EntryAt(1)->GetScreenY(), 27 + 36);
  zorvObraz* copied = copy.EntryAt(0)->GetItem();
  EXPECT_NE(copied, group->EntryAt(0)->GetItem());
  // The copied zorvObraz shares the picture's image and carries no sound field.
  EXPECT_EQ(copied->GetImage()->img, picture.img);
  EXPECT_EQ(copied->GetSoundField(), nullptr);
  // A group carried by a root entry is copied the same way.
  xqSpreadText<ActionManager> root;
  root.Init(0, 0, 100, 18, 1, 1, 1, "root");
  root.SelectHead();
  // The root stores a copy of the group, not the pointer it was given.
  xqSpreadTxtElement<ActionManager>* line = root.AddEntry(group.get(), "walk", 0);
  ASSERT_NE(line, nullptr);
  EXPECT_NE(line->GetItem(), group.get());
  EXPECT_EQ(line->GetItem()->GetCount(), 2);
}

TEST_F(GroupTest, LoopAndHideMarksAreDrawnAfterTheNameOverEachOther) {
  ruvtest::OpenDefaultFont();
  MakeGroup(0);
  // What the area right of the name shows, with the flags given.
  auto drawn = [&](int loop, int hide) {
    GraphAPI::FillScreenRGB(0, 0, 0);
    group->SetLoop(loop);
    group->SetHide(hide);
    group->DrawHead();
    std::vector<ruvtest::RGBA> pixels;
    // Sampling starts where the name's text ends and covers 30 pixels across the 18-pixel head
    // row.
    int from = group->GetScreenX() + group->GetTextOffsetX() + DefaultFont.TextWidth("walk");
    for (int y = 20; y < 38; y++)
      for (int x = from; x < from + 30; x++) pixels.push_back(ruvtest::PixelOf(GraphAPI::ScreenSurface, x, y));
    return pixels;
  };
  std::vector<ruvtest::RGBA> none = drawn(0, 0), loop = drawn(1, 0), hide = drawn(0, 1), both = drawn(1, 1);
  EXPECT_NE(loop, none);
  EXPECT_NE(hide, loop);
  size_t differing = 0;
  // With both flags set, a pixel changes exactly where the loop mark or the hide mark alone
  // changes it, so the two marks overlap without erasing each other.
  for (size_t i = 0; i < both.size(); i++) {
    bool inEither = !(loop[i] == none[i]) || !(hide[i] == none[i]);
    EXPECT_EQ(!(both[i] == none[i]), inEither) << i;
    differing += inEither;
  }
  // This ensures the comparison covered at least one pixel that a mark changed.
  EXPECT_GT(differing, 0u);
  DefaultFont.Close();
}

}  // namespace
