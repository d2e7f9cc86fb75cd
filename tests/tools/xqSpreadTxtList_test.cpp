// The two-level list window: the cursor through groups and entries by keys, deletion of a
// group with its last entry, name editing, copy and paste of entries and groups, clicks, the
// pictures of the selection and scrolling.
#include "tools/xqSpreadTxtList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/SceneManager.h"
#include "support/DrawingKit.h"
#include "tools/ActionManager.h"

namespace {

using List = xqSpreadTxtList<ActionManager, zorvObraz>;
using Entry = List::Entry;

const SpreadListColors kColors = {{10, 10, 10}, {20, 20, 20}, {30, 30, 30}, {40, 40, 40}};

class ListTest : public ::testing::Test {
protected:
  void SetUp() override {
    ruvtest::StartVideo(800, 600);
    scene = std::make_unique<SceneManager>();
    SceneManager::Current = scene.get();
    for (SDLKey k : {SDLK_LCTRL, SDLK_LSHIFT}) SDL_GetKeyState(nullptr)[k] = 0;
    ruvtest::MakePicture(&picture, 0, 0, 4, 4, ruvtest::RGBA{200, 10, 10, 255});
    list = std::make_unique<List>(0, 0, 300, 500, 18, "root", kColors, 1);
  }
  void TearDown() override {
    list.reset();
    SceneManager::Current = nullptr;
  }

  // A group of the given name with entries "<name>0", "<name>1", ...
  ActionManager* AddGroup(const std::string& name, int entries) {
    ActionManager* group = list->AddNamedGroup(name.c_str());
    for (int i = 0; i < entries; i++) {
      group->UnselectAll();
      group->MarkLast();
      group->AddEntry(new zorvObraz(&picture), (name + std::to_string(i)).c_str(), 1);
    }
    group->UnselectAll();
    list->ClearSelection();
    return group;
  }
  int Key(SDLKey key, Uint16 unicode = 0) {
    SceneManager::Event.type = SDL_KEYDOWN;
    SceneManager::Event.key.keysym.sym = key;
    SceneManager::Event.key.keysym.mod = KMOD_NONE;
    SceneManager::Event.key.keysym.unicode = unicode;
    SceneManager::KeyDownFlag = 1;
    return list->ServOnKeyDown();
  }
  int CtrlKey(SDLKey key) {
    SDL_GetKeyState(nullptr)[SDLK_LCTRL] = 1;
    int result = Key(key);
    SDL_GetKeyState(nullptr)[SDLK_LCTRL] = 0;
    return result;
  }
  // Where the cursor is: "root", "group <name>" (root entry marked), "<group>:head" or
  // "<group>:<entry names>".
  std::string Cursor() {
    if (list->IsRootHeadSelected()) return "root";
    if (list->HasMarkedGroup()) return "group " + std::string(list->SelectedRootEntry()->GetText());
    ActionManager* group = list->GetCurrentGroup();
    if (group == nullptr) return "nowhere";
    std::string at = std::string(group->GetText()) + ":";
    if (group->IsHeadSelected()) return at + "head";
    xqObrazContainer& marks = group->GetMarks();
    for (int i = 0; i < marks.Count(); i++) at += std::string(i ? " " : "") + static_cast<Entry*>(marks.At(i))->GetText();
    return at;
  }
  std::string Names(ActionManager* group) {
    std::string names;
    for (int i = 0; i < group->GetCount(); i++) names += std::string(i ? " " : "") + group->EntryAt(i)->GetText();
    return names;
  }

  std::unique_ptr<SceneManager> scene;
  std::unique_ptr<List> list;
  Image picture;
};

TEST_F(ListTest, TheCursorWalksThroughGroupsAndEntries) {
  ActionManager* a = AddGroup("a", 2);
  ActionManager* b = AddGroup("b", 2);
  // Groups lie one under the other, each below the last line of the one before.
  list->Layout();
  EXPECT_EQ(a->GetScreenY(), 18);
  EXPECT_EQ(b->GetScreenY(), 18 * 4);

  list->SetCurrentGroup(b);
  EXPECT_EQ(Cursor(), "b:b1");
  EXPECT_EQ(Key(SDLK_DOWN), 3);  // the last entry of the last group keeps the cursor
  EXPECT_EQ(Cursor(), "b:b1");
  Key(SDLK_UP);
  EXPECT_EQ(Key(SDLK_UP), 2);  // the first entry of a group: its head
  EXPECT_EQ(Cursor(), "group b");
  EXPECT_EQ(Key(SDLK_UP), 1);  // the previous group is open: its last entry
  EXPECT_EQ(Cursor(), "a:a1");

  a->Collapse();
  list->SetCurrentGroup(b);
  Key(SDLK_UP);
  Key(SDLK_UP);
  EXPECT_EQ(Key(SDLK_UP), 1);  // the previous group is closed: its line
  EXPECT_EQ(Cursor(), "group a");
  EXPECT_EQ(Key(SDLK_UP), 1);  // the head of the first group: the root head
  EXPECT_EQ(Cursor(), "root");
  EXPECT_EQ(Key(SDLK_DOWN), 2);
  EXPECT_EQ(Cursor(), "group a");
  EXPECT_EQ(Key(SDLK_RIGHT), 5);
  EXPECT_EQ(Key(SDLK_DOWN), 2);
  EXPECT_EQ(Cursor(), "a:a0");
  list->ClearSelection();
  EXPECT_EQ(Key(SDLK_DOWN), 0);  // no cursor anywhere
}

TEST_F(ListTest, DeletingTheLastEntryOfAGroupDeletesTheGroup) {
  AddGroup("a", 1);
  AddGroup("b", 1);
  AddGroup("c", 2);
  list->SetCurrentGroup(list->GroupAt(1));
  EXPECT_EQ(Key(SDLK_DELETE), 4);
  EXPECT_EQ(list->GetGroupCount(), 2);
  EXPECT_EQ(Cursor(), "group c");
  // The last group's last entry: the new last group gets the cursor.
  list->SetCurrentGroup(list->GroupAt(1));
  Key(SDLK_DELETE);
  EXPECT_EQ(Cursor(), "c:c0");
  Key(SDLK_DELETE);
  EXPECT_EQ(list->GetGroupCount(), 1);
  EXPECT_EQ(Cursor(), "group a");
  // A whole group, through its line.
  EXPECT_EQ(Key(SDLK_DELETE), 4);
  EXPECT_EQ(list->GetGroupCount(), 0);
  EXPECT_EQ(Cursor(), "root");
}

TEST_F(ListTest, NameEditingEndsWithEnterOrEscAndABlankNameIsRefused) {
  ActionManager* a = AddGroup("a", 2);
  list->SetCurrentGroup(a);
  ASSERT_EQ(list->StartWriting(), 1);
  Key(SDLK_x, 'x');
  EXPECT_STREQ(a->EntryAt(1)->GetText(), "a1x");
  Key(SDLK_ESCAPE);
  EXPECT_STREQ(a->EntryAt(1)->GetText(), "a1");
  EXPECT_FALSE(list->IsWriting());

  list->StartWriting();
  Key(SDLK_DELETE);  // empties the text
  Key(SDLK_SPACE, ' ');
  Key(SDLK_RETURN);
  EXPECT_STREQ(a->EntryAt(1)->GetText(), "a1");

  // A group's line and its head change together.
  list->ClearSelection();
  list->GetRoot()->MarkAt(0);
  ASSERT_EQ(list->StartWriting(), 1);
  Key(SDLK_z, 'z');
  EXPECT_STREQ(list->GetRoot()->EntryAt(0)->GetText(), "az");
  EXPECT_STREQ(a->GetText(), "az");
  // A click anywhere ends the editing; outside the window it is not taken.
  SceneManager::MouseX = 600;
  SceneManager::MouseY = 10;
  EXPECT_EQ(list->OnClick(), 0);
  EXPECT_FALSE(list->IsWriting());
  EXPECT_STREQ(a->GetText(), "az");
  // Nothing to edit on the root head.
  list->ClearSelection();
  list->GetRoot()->SelectHead();
  EXPECT_EQ(list->StartWriting(), 0);
}

TEST_F(ListTest, CopiedEntriesArePastedAfterTheCursorInOrderAndReversedOnRequest) {
  ActionManager* a = AddGroup("a", 4);
  list->GetRoot()->SelectHead();
  EXPECT_EQ(CtrlKey(SDLK_c), 0);  // the root head: nothing copied
  EXPECT_EQ(list->GetEntryClipboard(), nullptr);

  list->SetCurrentGroup(a);
  a->UnselectAll();
  a->MarkAt(2);
  a->MarkAt(0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(CtrlKey(SDLK_c), 0);
  // A line of its own: the next message does not share it.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nxqObrazContainer *xqSpreadTxtList<T,T2>::Copy() error con=NULL\n");
  a->UnselectAll();
  a->MarkAt(3);
  CtrlKey(SDLK_v);
  EXPECT_EQ(Names(a), "a0 a1 a2 a3 a2 a0");
  list->PasteReversed();
  EXPECT_EQ(Names(a), "a0 a1 a2 a3 a0 a2 a2 a0");
  list->PasteReversed();
  EXPECT_EQ(Names(a), "a0 a1 a2 a3 a2 a0 a0 a2 a2 a0");
  EXPECT_NE(a->EntryAt(4)->GetItem(), a->EntryAt(2)->GetItem());
}

TEST_F(ListTest, CopiedGroupsArePastedAfterTheRootCursor) {
  AddGroup("a", 2);
  AddGroup("b", 1);
  list->GetRoot()->MarkAt(0);
  CtrlKey(SDLK_c);
  ASSERT_NE(list->GetGroupClipboard(), nullptr);
  list->ClearSelection();
  list->GetRoot()->MarkAt(1);
  CtrlKey(SDLK_v);
  ASSERT_EQ(list->GetGroupCount(), 3);
  EXPECT_STREQ(list->GroupAt(2)->GetText(), "a");
  EXPECT_EQ(Names(list->GroupAt(2)), "a0 a1");
  EXPECT_NE(list->GroupAt(2), list->GroupAt(0));
  list->Layout();
  EXPECT_EQ(list->GroupAt(2)->GetScreenY(), list->GroupAt(1)->GetEndY());
}

TEST_F(ListTest, ClicksOnAGroupLineOrAnEntryPlaceTheCursor) {
  ActionManager* a = AddGroup("a", 2);
  list->Layout();
  SceneManager::MouseX = 100;
  SceneManager::MouseY = 18 + 5;  // a's line
  EXPECT_EQ(list->OnClick(), 1);
  EXPECT_EQ(Cursor(), "group a");
  EXPECT_TRUE(a->IsHeadSelected());
  SceneManager::MouseY = 18 * 3 + 5;  // a1
  EXPECT_EQ(list->OnClick(), 1);
  EXPECT_EQ(Cursor(), "a:a1");
  SceneManager::MouseY = 400;  // inside the window, on nothing
  EXPECT_EQ(list->OnClick(), 0);
  // A closed root hides its groups from clicks.
  list->GetRoot()->Collapse();
  SceneManager::MouseY = 18 * 3 + 5;
  EXPECT_EQ(list->OnClick(), 0);
  SceneManager::MouseY = 5;  // the root's own line
  EXPECT_EQ(list->OnClick(), 1);
  EXPECT_EQ(Cursor(), "root");
}

TEST_F(ListTest, SelectionPicturesFollowTheCursor) {
  ActionManager* a = AddGroup("a", 2);
  ActionManager* b = AddGroup("b", 3);
  auto count = [&] {
    xqObrazContainer pictures;
    list->SelectionPictures(&pictures);
    return pictures.Count();
  };
  list->GetRoot()->SelectHead();
  EXPECT_EQ(count(), 5);
  list->ClearSelection();
  list->GetRoot()->MarkAt(1);
  EXPECT_EQ(count(), 3);
  list->SetCurrentGroup(a);
  a->MarkAt(0);
  xqObrazContainer pictures;
  list->SelectionPictures(&pictures);
  ASSERT_EQ(pictures.Count(), 2);
  EXPECT_EQ(pictures.At(0), a->EntryAt(1)->GetItem());  // marking order
  EXPECT_EQ(pictures.At(1), a->EntryAt(0)->GetItem());
  (void)b;
}

TEST_F(ListTest, KeepVisibleScrollsTheRootToTheCursor) {
  ActionManager* a = AddGroup("a", 30);
  list->SetCurrentGroup(a);  // a29, far below 200
  list->KeepVisible(0, 200);
  EXPECT_EQ(a->LastMarked()->GetEndY(), 200);
  EXPECT_LT(list->GetRoot()->GetScreenY(), 0);
  a->UnselectAll();
  a->MarkAt(0);
  list->KeepVisible(0, 200);
  EXPECT_EQ(a->EntryAt(0)->GetScreenY(), 0);
  // The window's move carries its content.
  list->Move(-300, 0);
  EXPECT_EQ(a->EntryAt(0)->GetScreenX(), -300);
}

}  // namespace
