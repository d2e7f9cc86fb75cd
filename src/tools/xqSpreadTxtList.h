// The animation editor's list window: a scrolling two-level list drawn on screen. Its root
// group's entries carry the groups (T), whose entries carry the items (T2). A cursor moves
// through groups and entries by keys; the mouse selects (Left Ctrl adds to the selection);
// names are edited in place; groups and entries are deleted, expanded and collapsed, copied
// and pasted (also in reverse order). A held key's repeats move the cursor and type into a
// name; every other command runs once per press.
//
// The cursor is in one of these places: on the root head, on root entries (root marks), or
// inside the current group (on its head or its marked entries); or nowhere.
//
// Drawing: the window's background, then, cut to the window, the root head and every group
// on the line of the root entry that carries it, each group below the previous one's last
// shown line. The layout is made again before every drawing and every hit test, so groups
// follow their lines when the root scrolls or a group opens.
#pragma once

#include <cstdio>

#include "engine/GraphAPI.h"
#include "engine/Obraz.h"
#include "engine/SceneManager.h"
#include "foundation/xqString.h"
#include "script/ScriptError.h"
#include "tools/ToolKeys.h"
#include "tools/xqSpreadText.h"

// Colours of a list window: its background, the root head, the group heads (the root's entry
// colour) and the group entries.
struct SpreadListColors {
  int window[3];
  int root[3];
  int group[3];
  int entry[3];
};

template <class T, class T2>
class xqSpreadTxtList : public Obraz {
public:
  using Root = xqSpreadText<T>;
  using RootEntry = xqSpreadTxtElement<T>;
  using Entry = xqSpreadTxtElement<T2>;

  // A window of w x h at (x, y); the root head, lineHeight tall, at its top.
  xqSpreadTxtList(int x, int y, int w, int h, int lineHeight, const char* rootName,
                  const SpreadListColors& colors, int copyEnabled)
      : groupClipboard(nullptr), entryClipboard(nullptr), copyEnabled(copyEnabled),
        editedLine(nullptr), editedGroup(nullptr), writing(0), root(new Root()),
        currentGroup(nullptr), currentRootEntry(nullptr) {
    groupR = colors.entry[0];
    groupG = colors.entry[1];
    groupB = colors.entry[2];
    Create(w, h, colors.window[0], colors.window[1], colors.window[2], 255);
    SetPos(x, y);
    root->Init(x, y, w, lineHeight, colors.root[0], colors.root[1], colors.root[2], rootName);
    root->SetColors(colors.group[0], colors.group[1], colors.group[2]);
  }
  // The clipboards with their entries, and the root with every group and item.
  ~xqSpreadTxtList() override {
    DeleteContainer(groupClipboard);
    DeleteContainer(entryClipboard);
    delete root;
  }

  void Draw() override {
    if (!IsVisible()) return;
    Obraz::Draw();
    Layout();
    SDL_Surface* screen = GraphAPI::ScreenSurface;
    SDL_Rect window;
    bool cut = screen != nullptr && WindowRect(window);
    if (cut) SDL_SetClipRect(screen, &window);
    root->DrawHead();
    if (root->IsExpanded()) {
      xqObrazContainer& lines = root->GetEntries();
      for (int i = 0, n = lines.Count(); i < n; i++) {
        RootEntry* line = static_cast<RootEntry*>(lines.At(i));
        if (line->GetItem() != nullptr) line->GetItem()->Draw();
        if (line->IsMarked() && (line->GetItem() == nullptr || !line->GetItem()->IsHeadSelected()))
          RootEntry::DrawHighlightAt(line->GetMarkHighlight(), line->GetScreenX(), line->GetScreenY());
      }
      if (root->GetShowNumbers()) Root::DrawNumbers(*root, lines);
    }
    if (cut) SDL_SetClipRect(screen, nullptr);
  }
  // The window and everything in it.
  void Move(int dx, int dy) override {
    Obraz::Move(dx, dy);
    root->Move(dx, dy);
    Layout();
  }

  // Scrolls: the root moves by dy.
  void ScrollBy(int dy) {
    root->Move(0, dy);
    Layout();
  }

  // Every root entry on the line below the previous group's last shown line, its group on
  // the same line.
  void Layout() {
    int x = root->GetScreenX();
    int y = root->Obraz::GetEndY();
    xqObrazContainer& lines = root->GetEntries();
    for (int i = 0, n = lines.Count(); i < n; i++) {
      RootEntry* line = static_cast<RootEntry*>(lines.At(i));
      line->SetPos(x, y);
      T* group = line->GetItem();
      if (group == nullptr) {
        y = line->GetEndY();
        continue;
      }
      group->SetPos(x, y);
      y = group->GetEndY();
    }
  }

  // The key handler: 0 when the key was not taken. Whatever the key did, one line looks
  // selected for each place the cursor is.
  int ServOnKeyDown() {
    int result = KeyDownSteps();
    if (!writing) SyncGroupHeads();
    Layout();
    return result;
  }

  // 1 when the click fell into the list (editing ends in any case).
  int OnClick() {
    FinishWriting();
    if (!Contains(SceneManager::GetMouseX(), SceneManager::GetMouseY())) return 0;
    Layout();
    // One line looks selected where the cursor is: every other group is unselected.
    if (root->Click()) {
      UnselectGroupsBut(nullptr);
      currentGroup = nullptr;
      currentRootEntry = nullptr;
      SyncGroupHeads();
      return 1;
    }
    // A closed root shows no group, so none takes a click.
    if (!root->IsExpanded()) return 0;
    xqObrazContainer& lines = root->GetEntries();
    for (int i = 0, n = lines.Count(); i < n; i++) {
      RootEntry* line = static_cast<RootEntry*>(lines.At(i));
      T* group = line->GetItem();
      if (group == nullptr) continue;
      if (group->Click()) {
        UnselectGroupsBut(group);
        currentGroup = group;
        currentRootEntry = line;
        root->UnselectAll();
        SyncGroupHeads();
        return 1;
      }
    }
    return 0;
  }

  // Name editing of the cursor's line: a group entry, or a root entry with its group's head.
  // 0 without a selection or on the root head. The key held that began it types nothing.
  int StartWriting() {
    if (!HasSelection() || root->IsHeadSelected()) return 0;
    writing = 1;
    typing.Forget();
    if (currentGroup != nullptr && currentGroup->HasMarked()) {
      editedLine = currentGroup->LastMarked();
      editedGroup = nullptr;
    } else if (root->HasMarked()) {
      RootEntry* line = root->LastMarked();
      editedLine = line;
      editedGroup = line->GetItem();
      if (editedGroup != nullptr) {
        editedGroup->Unlock();
        editedGroup->LetAll();
      }
    } else {
      FatalMessage("\n%s", "int xqSpreadTxtList<T,T2>::StartWriting() error!");
    }
    editedLine->Unlock();
    editedLine->LetAll();
    const char* text = editedLine->GetText();
    savedName.Set(text != nullptr ? text : "");
    return 1;
  }
  void FinishWriting() {
    if (!writing) return;
    writing = 0;
    if (editedLine != nullptr) {
      editedLine->Lock();
      xqString trimmed(editedLine->GetText() != nullptr ? editedLine->GetText() : "");
      trimmed.Trim();
      if (trimmed.GetLength() == 0) editedLine->SetText(savedName.GetText());
      if (editedGroup != nullptr) {
        editedGroup->Lock();
        editedGroup->SetText(editedLine->GetText());
      }
    }
    editedLine = nullptr;
    editedGroup = nullptr;
  }
  int IsWriting() const { return writing; }

  // Copies of the marked root entries (each with a copy of its group); null without marks.
  xqObrazContainer* Copy() {
    xqObrazContainer* copies = root->CopySelection();
    if (copies == nullptr) std::printf("\n%s\n", "xqObrazContainer *xqSpreadTxtList<T,T2>::Copy() error con=NULL");
    return copies;
  }
  // Ctrl+V: the entry clipboard after the cursor, the group clipboard after the root's cursor.
  void Paste() {
    if (!HasCursor() || !copyEnabled) return;
    if (entryClipboard != nullptr) PasteEntries(entryClipboard);
    if (groupClipboard != nullptr) PasteGroups(groupClipboard);
    Layout();
  }
  // Paste with each clipboard reversed first (and left reversed).
  void PasteReversed() {
    if (!HasCursor() || !copyEnabled) return;
    if (entryClipboard != nullptr) entryClipboard->Reverse();
    if (groupClipboard != nullptr) groupClipboard->Reverse();
    Paste();
  }
  // Copies of the container's entries after the cursor; a marked root entry's group takes
  // them right after its head. The entry added last, or null.
  Entry* PasteEntries(xqObrazContainer* container) {
    if (root->HasMarked()) {
      RootEntry* line = root->LastMarked();
      currentRootEntry = line;
      currentGroup = line->GetItem();
      if (currentGroup != nullptr) {
        currentGroup->UnmarkAll();
        currentGroup->SelectHead();
      }
    }
    if (currentGroup == nullptr) return nullptr;
    return currentGroup->AddEntries(container);
  }
  // PasteEntries, then the cursor on the entry returned alone.
  void PasteAfter(xqObrazContainer* container) {
    if (currentGroup == nullptr && !root->HasMarked()) return;
    Entry* added = PasteEntries(container);
    root->UnselectAll();
    if (currentGroup != nullptr) {
      currentGroup->UnselectAll();
      currentGroup->Mark(added);
    }
    Layout();
  }
  // Copies of the container's groups after the root's cursor.
  void PasteGroups(xqObrazContainer* container) {
    if (container == nullptr || container->IsEmpty()) return;
    xqObrazContainer copies;
    for (int i = 0, n = container->Count(); i < n; i++)
      copies.Add(root->AddCopy(static_cast<RootEntry*>(container->At(i)), 0));
    if (currentGroup != nullptr && currentGroup->HasMarked()) {
      currentGroup->UnselectAll();
      root->Mark(currentRootEntry);
      currentGroup = nullptr;
      currentRootEntry = nullptr;
    }
    root->AddEntries(&copies);
    copies.DeleteAll();
    Layout();
  }

  // The group laid at the end of the root: the root's place, width, line height and entry
  // colour; the root shows numbers when the group does. The new root entry, or null.
  RootEntry* AddGroup(T* group, const char* name, unsigned char adopt) {
    int r, g, b;
    root->GetEntryColor(r, g, b);
    group->Init(root->GetScreenX(), root->BottomY(), root->GetWidth(), root->GetHeight(), r, g, b, name);
    if (group->GetShowNumbers()) root->SetShowNumbers(1);
    root->UnselectAll();
    root->MarkLast();
    RootEntry* line = root->AddEntry(group, name, adopt);
    SyncGroupHeads();
    Layout();
    return line;
  }
  // A new group of the list's group colour, carried (adopted) by a new root entry.
  T* AddNamedGroup(const char* name) {
    T* group = new T();
    if (AddGroup(group, name, 1) == nullptr) return nullptr;
    group->SetColors(groupR, groupG, groupB);
    return group;
  }
  void GetGroupColor(int& r, int& g, int& b) const { r = groupR; g = groupG; b = groupB; }

  RootEntry* FindEntry(T* group) {
    if (group == nullptr) return nullptr;
    xqObrazContainer& lines = root->GetEntries();
    for (int i = 0, n = lines.Count(); i < n; i++) {
      RootEntry* line = static_cast<RootEntry*>(lines.At(i));
      if (line->GetItem() == group) return line;
    }
    return nullptr;
  }
  // The cursor on the last entry of that root entry's group.
  void SetCurrent(RootEntry* line) {
    if (line == nullptr) return;
    ClearSelection();
    currentRootEntry = line;
    currentGroup = line->GetItem();
    if (currentGroup != nullptr) currentGroup->MarkLast();
  }
  void SetCurrentGroup(T* group) { SetCurrent(FindEntry(group)); }
  void ClearSelection() {
    currentGroup = nullptr;
    currentRootEntry = nullptr;
    root->UnselectAll();
    xqObrazContainer& lines = root->GetEntries();
    for (int i = 0, n = lines.Count(); i < n; i++) {
      T* group = static_cast<RootEntry*>(lines.At(i))->GetItem();
      if (group != nullptr) group->UnselectAll();
    }
  }
  int HasSelection() { return root->HasSelection() || HasMarkedEntry(); }
  // The cursor is somewhere: a root selection, or the current group's head or marked entries.
  int HasCursor() { return root->HasSelection() || (currentGroup != nullptr && currentGroup->HasSelection()); }
  int HasMarkedGroup() { return root->HasMarked(); }
  int HasMarkedEntry() { return currentGroup != nullptr && currentGroup->HasMarked(); }
  int IsRootHeadSelected() { return root->IsHeadSelected(); }
  RootEntry* SelectedRootEntry() {
    if (root->HasMarked() || root->IsHeadSelected()) return root->LastMarked();
    return currentRootEntry;
  }
  xqObrazContainer* CopyMarkedEntries() {
    return currentGroup != nullptr ? currentGroup->CopySelection() : nullptr;
  }
  void MarkAllEntries() {
    if (currentGroup == nullptr) return;
    currentGroup->UnselectAll();
    currentGroup->MarkAll();
  }
  void WidenMarks() {
    if (currentGroup != nullptr) currentGroup->WidenMarks();
  }

  // Appends the items of the selection (not copies): every item of every group when the root
  // head is selected; else every item of each marked group, in marking order; else the
  // current group's marked items, in marking order.
  void SelectionPictures(xqObrazContainer* container) {
    if (container == nullptr) return;
    xqObrazContainer& lines = root->GetEntries();
    if (root->IsHeadSelected()) {
      for (int i = 0, n = lines.Count(); i < n; i++)
        AddItems(container, static_cast<RootEntry*>(lines.At(i))->GetItem());
    } else if (root->HasMarked()) {
      xqObrazContainer& marked = root->GetMarks();
      for (int i = 0, n = marked.Count(); i < n; i++)
        AddItems(container, static_cast<RootEntry*>(marked.At(i))->GetItem());
    } else if (HasMarkedEntry()) {
      xqObrazContainer& marked = currentGroup->GetMarks();
      for (int i = 0, n = marked.Count(); i < n; i++) {
        T2* item = static_cast<Entry*>(marked.At(i))->GetItem();
        if (item != nullptr) container->Add(item);
      }
    }
  }
  // Scrolls the root so that the cursor's line lies between top and bottom.
  void KeepVisible(int top, int bottom) {
    if (!HasCursor()) return;
    Layout();
    Obraz* cursor = nullptr;
    if (root->IsHeadSelected())
      cursor = root;
    else if (root->HasMarked())
      cursor = root->LastMarked();
    else if (currentGroup != nullptr && currentGroup->HasMarked())
      cursor = currentGroup->LastMarked();
    else if (currentGroup != nullptr)
      cursor = currentRootEntry;
    if (cursor == nullptr) return;
    int y = cursor->GetScreenY();
    if (y < top) {
      root->Move(0, top - y);
    } else {
      // The root head's own line, not the whole list below it.
      int end = cursor == root ? y + root->GetHeight() : cursor->GetEndY();
      if (end > bottom) root->Move(0, bottom - end);
    }
    Layout();
  }

  Root* GetRoot() const { return root; }
  T* GetCurrentGroup() const { return currentGroup; }
  RootEntry* GetCurrentRootEntry() const { return currentRootEntry; }
  int GetGroupCount() { return root->GetCount(); }
  T* GroupAt(int index) {
    RootEntry* line = root->EntryAt(index);
    return line != nullptr ? line->GetItem() : nullptr;
  }
  xqObrazContainer* GetGroupClipboard() const { return groupClipboard; }
  xqObrazContainer* GetEntryClipboard() const { return entryClipboard; }
  void SetCopyEnabled(int flag) { copyEnabled = flag; }

private:
  static void DeleteContainer(xqObrazContainer*& container) {
    if (container == nullptr) return;
    container->DeleteAll();
    delete container;
    container = nullptr;
  }
  static void AddItems(xqObrazContainer* container, T* group) {
    if (group == nullptr) return;
    for (int i = 0, n = group->GetCount(); i < n; i++) {
      T2* item = group->EntryAt(i)->GetItem();
      if (item != nullptr) container->Add(item);
    }
  }
  // The window's rectangle on the screen surface; false when nothing of it is there.
  bool WindowRect(SDL_Rect& rect) {
    long long x = static_cast<long long>(GetScreenX()) - GraphAPI::OffsetX;
    long long y = static_cast<long long>(GetScreenY()) - GraphAPI::OffsetY;
    long long x2 = x + GetWidth(), y2 = y + GetHeight();
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    if (x2 > 32767) x2 = 32767;
    if (y2 > 32767) y2 = 32767;
    if (x2 <= x || y2 <= y) return false;
    rect.x = static_cast<Sint16>(x);
    rect.y = static_cast<Sint16>(y);
    rect.w = static_cast<Uint16>(x2 - x);
    rect.h = static_cast<Uint16>(y2 - y);
    return true;
  }
  // Every group but the one given unselected.
  void UnselectGroupsBut(T* kept) {
    xqObrazContainer& lines = root->GetEntries();
    for (int i = 0, n = lines.Count(); i < n; i++) {
      T* group = static_cast<RootEntry*>(lines.At(i))->GetItem();
      if (group != nullptr && group != kept) group->UnselectAll();
    }
  }
  // A group's line looks selected exactly where the cursor is: its head is selected when its
  // root entry is marked, and otherwise only when it is the current group (whose own head may
  // be the cursor).
  void SyncGroupHeads() {
    xqObrazContainer& lines = root->GetEntries();
    for (int i = 0, n = lines.Count(); i < n; i++) {
      RootEntry* line = static_cast<RootEntry*>(lines.At(i));
      T* group = line->GetItem();
      if (group == nullptr) continue;
      if (line->IsMarked())
        group->SelectHead();
      else if (group != currentGroup)
        group->UnselectHead();
    }
  }
  // The current group and its root entry are forgotten when that entry is no longer listed.
  void ForgetDeletedCurrent() {
    if (currentRootEntry != nullptr && root->IndexOf(currentRootEntry) < 0) {
      currentRootEntry = nullptr;
      currentGroup = nullptr;
    }
  }
  // Keys while a name is edited; the repeats of a key held from before are taken and do nothing.
  int WritingKey() {
    if (editedLine == nullptr) return 0;
    if (!typing.Takes()) return 1;
    if (SceneManager::IsKey(SDLK_RETURN)) {
      FinishWriting();
      return 1;
    }
    if (SceneManager::IsKey(SDLK_ESCAPE)) {
      editedLine->SetText(savedName.GetText());
      FinishWriting();
      return 1;
    }
    editedLine->OnKey();
    if (editedGroup != nullptr) editedGroup->OnKey();
    return 1;
  }
  int SelectRootHead() {
    root->UnselectAll();
    root->SelectHead();
    return 1;
  }
  int KeyDownSteps() {
    if (writing) return WritingKey();
    if (!root->HasSelection() && currentGroup == nullptr) return 0;
    if (ToolKeyHeld(SDLK_LCTRL)) {
      if (ToolKeyRepeated()) return 0;
      if (SceneManager::IsKey(SDLK_c) && copyEnabled) {
        if (HasSelection() && !root->IsHeadSelected()) {
          DeleteContainer(groupClipboard);
          DeleteContainer(entryClipboard);
          groupClipboard = Copy();
          entryClipboard = CopyMarkedEntries();
        }
      } else if (SceneManager::IsKey(SDLK_v) && copyEnabled) {
        Paste();
      }
      return 0;
    }
    if (root->HasMarked()) return RootEntryKey();
    if (root->IsHeadSelected()) {
      int result = RootKeyDown();
      if (result != 1) return result;
      return SelectRootHead();
    }
    if (currentGroup == nullptr) return 0;
    return GroupKey();
  }
  // The root's own keys. A move down past its last line (Page Down with fewer groups than it
  // skips) leaves the cursor on the last group's line, not nowhere.
  int RootKeyDown() {
    const int result = root->KeyDown();
    if (result == 3 && !root->HasSelection()) root->MarkLast();
    return result;
  }
  // The cursor on root entries: the last marked one's group decides first.
  int RootEntryKey() {
    RootEntry* line = root->LastMarked();
    T* group = line->GetItem();
    if (group == nullptr) return RootKeyDown();
    group->SelectHead();
    int result = group->KeyDown();
    int index = root->IndexOf(line);
    switch (result) {
      case 0: {
        const int moved = RootKeyDown();
        ForgetDeletedCurrent();  // the root's Delete may have taken the line with its group
        return moved;
      }
      case 1: {
        group->UnselectHead();
        if (index == 0) return SelectRootHead();
        root->UnselectAll();
        root->MarkAt(index - 1);
        SyncGroupHeads();
        T* above = GroupAt(index - 1);
        if (above != nullptr && above->IsExpanded()) {
          root->UnmarkAll();
          above->UnselectHead();
          above->MarkLast();
          currentGroup = above;
          currentRootEntry = root->EntryAt(index - 1);
        }
        return 1;
      }
      case 2:
        root->UnselectAll();
        currentGroup = group;
        currentRootEntry = line;
        return 2;
      case 3:
        root->UnselectAll();
        if (line == root->LastEntry()) {
          root->MarkLast();
        } else {
          group->UnselectHead();
          root->MarkAt(index + 1);
          SyncGroupHeads();
        }
        return 3;
      case 4:
        root->DeleteSelection();
        ForgetDeletedCurrent();
        if (root->IsEmpty()) root->SelectHead();
        SyncGroupHeads();
        return 4;
      default:
        return result;
    }
  }
  // The cursor inside the current group.
  int GroupKey() {
    T* group = currentGroup;
    int result = group->KeyDown();
    int index = root->IndexOf(currentRootEntry);
    switch (result) {
      case 1:
        group->UnselectAll();
        if (index > 0) {
          RootEntry* above = root->EntryAt(index - 1);
          if (above == nullptr) FatalMessage("\n%s", "xqSpreadTxtList::ServOnKeyDown() error : sptel = NULL");
          currentRootEntry = above;
          currentGroup = above->GetItem();
          if (currentGroup != nullptr && currentGroup->IsExpanded()) {
            currentGroup->MarkLast();
          } else {
            currentGroup = nullptr;
            currentRootEntry = nullptr;
            root->UnselectAll();
            root->MarkAt(index - 1);
            SyncGroupHeads();
          }
          return 1;
        }
        currentGroup = nullptr;
        currentRootEntry = nullptr;
        return SelectRootHead();
      case 3:
        if (currentRootEntry == root->LastEntry()) {
          // The cursor stays in the last group: on its last entry, or on its head while it is
          // closed (a hidden entry would show no cursor).
          group->UnselectAll();
          if (group->IsExpanded())
            group->MarkLast();
          else
            group->SelectHead();
          return 3;
        }
        group->UnselectAll();
        root->UnselectAll();
        root->MarkAt(index + 1);
        SyncGroupHeads();
        currentGroup = nullptr;
        currentRootEntry = nullptr;
        return 3;
      case 2:
        if (group->IsHeadSelected()) {
          root->Mark(currentRootEntry);
          currentGroup = nullptr;
          currentRootEntry = nullptr;
        }
        return 2;
      case 4:
        if (group->IsEmpty()) {
          root->UnselectAll();
          root->DeleteEntry(currentRootEntry);
          currentGroup = nullptr;
          currentRootEntry = nullptr;
          if (root->EntryAt(index) != nullptr) {
            root->MarkAt(index);
          } else {
            root->UnselectAll();
            root->MarkLast();
          }
          SyncGroupHeads();
        }
        return 4;
      default:
        return result;
    }
  }
  xqObrazContainer* groupClipboard;  // owned with its entries: copies of root entries
  xqObrazContainer* entryClipboard;  // owned with its entries: copies of group entries
  int copyEnabled;
  xqString savedName;
  xqTekst* editedLine;  // the root or group entry whose text is being edited
  T* editedGroup;       // the group a root entry being edited carries
  int writing;
  TypingKeys typing;    // the keys the edited name takes
  Root* root;           // owned
  T* currentGroup;
  RootEntry* currentRootEntry;
  int groupR, groupG, groupB;
};
