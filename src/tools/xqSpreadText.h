// The building blocks of the animation editor's list windows: text lines drawn on screen, in
// two levels. A group (xqSpreadText<T>) is a head line with an ordered list of entries below
// it that can be expanded or collapsed, a selection (the head itself, or marked entries in
// marking order, the last one being the cursor), cursor movement, insertion, deletion and
// copying. An entry (xqSpreadTxtElement<T>) is one text line carrying one owned T. A manager
// (xqSpreadTxtManager<T>) is a group made to be carried by an entry: deletable, and copyable
// from another group.
//
// Entries are laid out top to bottom under the head, each as tall as the head: inserting an
// entry moves the entries after it down by the head's height, deleting moves them up.
// An entry is in the marks exactly when its marked flag is set; an entry that leaves the
// group leaves the marks with it.
//
// The item copy an entry makes for adopt 0 is `new T(item)`: a picture copied from the
// picture, a group copied from the group.
#pragma once

#include <cstdio>

#include "engine/SceneManager.h"
#include "engine/xqCanvas.h"
#include "scene/xqFont.h"
#include "scene/xqObrazContainer.h"
#include "scene/xqTekst.h"
#include "tools/ToolKeys.h"

template <class T>
class xqSpreadTxtElement : public xqTekst {
public:
  // Not marked, no item, adopt 0; the two highlights are the group's (not owned).
  xqSpreadTxtElement(xqCanvas* markHighlight, xqCanvas* secondHighlight)
      : item(nullptr), adopt(0), marked(0), markHighlight(markHighlight),
        secondHighlight(secondHighlight) {}
  // Deletes the item.
  ~xqSpreadTxtElement() override { delete item; }

  // The text, then, when marked, the mark highlight over the line.
  void Draw() override {
    xqTekst::Draw();
    if (marked && IsVisible()) DrawHighlightAt(markHighlight, GetScreenX(), GetScreenY());
  }

  // adopt 1: the object itself is kept; adopt 0: a new copy of it. A replaced item is deleted.
  void SetItem(T* object) {
    T* kept = object;
    if (!adopt && object != nullptr) kept = new T(object);
    if (kept != item) delete item;
    item = kept;
  }
  T* GetItem() const { return item; }
  void SetAdopt(unsigned char flag) { adopt = flag; }
  // Mark and Unmark request a redraw when the flag changes.
  void Mark() {
    if (marked) return;
    marked = 1;
    SceneManager::RequestRedraw();
  }
  void Unmark() {
    if (!marked) return;
    marked = 0;
    SceneManager::RequestRedraw();
  }
  int IsMarked() const { return marked; }
  xqCanvas* GetMarkHighlight() const { return markHighlight; }
  xqCanvas* GetSecondHighlight() const { return secondHighlight; }

  // Draws a highlight canvas with its top-left corner at (x, y); nothing for null.
  static void DrawHighlightAt(xqCanvas* highlight, int x, int y) {
    if (highlight == nullptr) return;
    highlight->SetPos(x, y);
    highlight->Draw();
  }

protected:
  T* item;              // owned
  unsigned char adopt;  // 1: SetItem keeps the object given; 0: it keeps a copy
  int marked;
  xqCanvas* markHighlight;    // the group's; not owned
  xqCanvas* secondHighlight;  // the group's; not owned
};

template <class T>
class xqSpreadText : public xqTekst {
public:
  using Entry = xqSpreadTxtElement<T>;

  // No head picture yet (Init makes it), expanded, nothing selected, numbers shown, not
  // deletable.
  xqSpreadText()
      : markHighlight(nullptr), secondHighlight(nullptr), entryBackground(nullptr),
        entryR(0), entryG(0), entryB(0), entriesHit(0), headHit(0), headSelected(0),
        showNumbers(1), deletable(0), headR(0), headG(0), headB(0) {}
  // Every entry (each deletes its item), then the highlights and the entry background.
  ~xqSpreadText() override {
    entries.DeleteAll();
    marks.RemoveAll();
    delete markHighlight;
    delete secondHighlight;
    delete entryBackground;
  }

  // Nothing when hidden; else the head, the entries when expanded, and the entry numbers.
  void Draw() override {
    if (!IsVisible()) return;
    DrawHead();
    entries.Draw();
    if (showNumbers && IsExpanded()) DrawNumbers(*this, entries);
  }
  // The head and every entry.
  void Move(int dx, int dy) override {
    Obraz::Move(dx, dy);
    entries.Move(dx, dy);
  }
  // Moves by the distance to (x, y); the head text stays centred.
  void SetPos(int x, int y) override {
    Move(x - GetScreenX(), y - GetScreenY());
    xqTekst::SetPos(GetPosX(), GetPosY());
  }
  // The bottom of the last entry when expanded and not empty, else the head's bottom.
  int GetEndY() override {
    if (IsExpanded() && !entries.IsEmpty()) return entries.Last()->GetEndY();
    return Obraz::GetEndY();
  }
  // The head first; else the entries from the last up, remembering which one was hit.
  int IsIn(int x, int y, int checkVisible, int checkTransparent) override {
    if (xqTekst::IsIn(x, y, checkVisible, checkTransparent)) {
      headHit = 1;
      return 1;
    }
    headHit = 0;
    entriesHit = entries.IsIn(x, y, checkVisible, checkTransparent) ? 1 : 0;
    return entriesHit;
  }

  // A new entry (not inserted) with the entry's name and a copy (adopt 0) or the entry's own
  // item (adopt 1).
  virtual Entry* AddCopy(Entry* entry, unsigned char adopt) {
    if (entry == nullptr) return nullptr;
    return CreateEntry(entry->GetItem(), entry->GetText(), adopt);
  }
  // The head text, and the mark highlight over it while the head is selected.
  virtual void DrawHead() {
    xqTekst::Draw();
    if (headSelected) Entry::DrawHighlightAt(markHighlight, GetScreenX(), GetScreenY());
  }

  // Text, a w x h head background in (r, g, b), the two highlights, placed at (x, y).
  void Init(int x, int y, int w, int h, int r, int g, int b, const char* text) {
    SetText(text);
    headR = r;
    headG = g;
    headB = b;
    CreateBackground(x, y, w, h, r, g, b, 255);
    KeepInBox();
    delete markHighlight;
    delete secondHighlight;
    markHighlight = NewHighlight(w, h, 255, 255, 255);
    secondHighlight = NewHighlight(w, h, 0, 0, 255);
    SetPos(x, y);
    Center();
  }
  // The entry colour; a new head-sized entry background of it with a dark 1-pixel border.
  // Entries made before keep the picture they have.
  void SetColors(int r, int g, int b) {
    entryR = r;
    entryG = g;
    entryB = b;
    xqCanvas* background = new xqCanvas(0, 0, GetWidth(), GetHeight());
    background->Fill(r, g, b, 255);
    background->DrawBorder(1, 0, 0, 0, 128);
    delete entryBackground;
    entryBackground = background;
  }

  int IsEmpty() { return entries.IsEmpty() ? 1 : 0; }
  int GetCount() { return entries.Count(); }
  int HasMarked() { return marks.IsEmpty() ? 0 : 1; }
  int HasSelection() { return headSelected || HasMarked(); }
  int IsHeadSelected() const { return headSelected; }
  void SelectHead() {
    if (headSelected) return;
    headSelected = 1;
    SceneManager::RequestRedraw();
  }
  void UnselectHead() {
    if (!headSelected) return;
    headSelected = 0;
    SceneManager::RequestRedraw();
  }
  // 0 for none or an entry already marked.
  int Mark(Entry* entry) {
    if (entry == nullptr || entry->IsMarked()) return 0;
    entry->Mark();
    marks.Add(entry);
    SceneManager::RequestRedraw();
    return 1;
  }
  int MarkAt(int index) { return Mark(EntryAt(index)); }
  void UnmarkAll() {
    while (!marks.IsEmpty()) static_cast<Entry*>(marks.PopBack())->Unmark();
  }
  void UnselectAll() {
    UnselectHead();
    UnmarkAll();
  }
  Entry* LastMarked() { return static_cast<Entry*>(marks.Last()); }
  void MarkAll() {
    for (int i = 0, n = entries.Count(); i < n; i++) MarkAt(i);
  }
  // The cursor on the last entry, or on the head when there is none.
  void MarkLast() {
    UnselectAll();
    if (entries.IsEmpty())
      SelectHead();
    else
      Mark(static_cast<Entry*>(entries.Last()));
  }
  // The marks become one contiguous run from the lowest to the highest marked index.
  void WidenMarks() {
    if (marks.IsEmpty()) return;
    int low = -1, high = -1;
    for (int i = 0, n = entries.Count(); i < n; i++) {
      if (!EntryAt(i)->IsMarked()) continue;
      if (low < 0) low = i;
      high = i;
    }
    UnmarkAll();
    for (int i = low; i <= high; i++) MarkAt(i);
  }
  int IsExpanded() { return entries.IsVisible(); }
  void Expand() {
    Show();
    SceneManager::RequestRedraw();
    entries.Show();
  }
  void Collapse() {
    Show();
    entries.Hide();
    SceneManager::RequestRedraw();
  }
  void SetShowNumbers(int flag) { showNumbers = flag; }
  int GetShowNumbers() const { return showNumbers; }
  void SetDeletable(int flag) { deletable = flag; }
  int IsDeletable() const { return deletable; }
  int IsHeadHit() const { return headHit; }
  Entry* EntryAt(int index) { return index < 0 ? nullptr : static_cast<Entry*>(entries.At(index)); }
  int IndexOf(Entry* entry) { return entry == nullptr ? -1 : entries.IndexOf(entry); }
  Entry* LastEntry() { return static_cast<Entry*>(entries.Last()); }
  // The bottom of the last entry, or of the head when there are none.
  int BottomY() { return entries.IsEmpty() ? Obraz::GetEndY() : entries.Last()->GetEndY(); }
  xqObrazContainer& GetEntries() { return entries; }
  xqObrazContainer& GetMarks() { return marks; }
  xqCanvas* GetMarkHighlight() const { return markHighlight; }
  xqCanvas* GetEntryBackground() const { return entryBackground; }
  void GetEntryColor(int& r, int& g, int& b) const { r = entryR; g = entryG; b = entryB; }
  void GetHeadColor(int& r, int& g, int& b) const { r = headR; g = headG; b = headB; }

  // A new entry (not inserted): the group's highlights, the name, the entry background at the
  // head's place as its picture, and the item (kept or copied by adopt). A group without an
  // entry background gets a green one first. A kind of group may make entries of its own kind.
  virtual Entry* CreateEntry(T* item, const char* name, unsigned char adopt) {
    Entry* entry = new Entry(markHighlight, secondHighlight);
    PrepareEntry(entry, item, name, adopt);
    return entry;
  }
  // CreateEntry, then InsertEntry. An entry that finds no place (nothing selected) is deleted
  // with its item and null is returned.
  Entry* AddEntry(T* item, const char* name, unsigned char adopt) {
    Entry* entry = CreateEntry(item, name, adopt);
    if (InsertEntry(entry)) return entry;
    delete entry;
    return nullptr;
  }
  // Right after the cursor: first when the head is selected, else after the last marked entry.
  // 0 (nothing done) without a selection.
  int InsertEntry(Entry* entry) {
    if (entry == nullptr) return 0;
    int h = GetHeight();
    if (headSelected) {
      entries.Move(0, h);
      entry->SetPos(GetScreenX(), Obraz::GetEndY());
      entries.AddFront(entry);
    } else if (!marks.IsEmpty()) {
      Entry* last = LastMarked();
      entries.MoveAfter(last, 0, h);
      entry->SetPos(GetScreenX(), last->GetEndY());
      entries.Insert(entries.IndexOf(last) + 1, entry);
    } else {
      return 0;
    }
    // A collapsed group hides its new entry like the others.
    if (!IsExpanded()) entry->Hide();
    SceneManager::RequestRedraw();
    return 1;
  }
  // Copies (adopt 0) of the container's entries right after the cursor, in the container's
  // order; the copy of the container's first entry (the one added last), or null.
  Entry* AddEntries(xqObrazContainer* container) {
    if (container == nullptr || container->IsEmpty() || !HasSelection()) return nullptr;
    Entry* added = nullptr;
    container->Reverse();
    for (int i = 0, n = container->Count(); i < n; i++) {
      Entry* source = static_cast<Entry*>(container->At(i));
      Entry* copy = AddEntry(source->GetItem(), source->GetText(), 0);
      if (copy != nullptr) added = copy;
    }
    container->Reverse();
    return added;
  }
  // The entries after it move up; it leaves the group and its marks and is deleted.
  void DeleteEntry(Entry* entry) {
    if (entry == nullptr || entries.IndexOf(entry) < 0) return;
    entries.MoveAfter(entry, 0, -GetHeight());
    entries.Remove(entry);
    marks.Remove(entry);
    delete entry;
    SceneManager::RequestRedraw();
  }
  // Marked entries: all deleted, the cursor on the entry that took the last one's index (or
  // the last entry). Head selected: every entry deleted.
  void DeleteSelection() {
    if (!marks.IsEmpty()) {
      int index = IndexOf(LastMarked());
      while (!marks.IsEmpty()) DeleteEntry(static_cast<Entry*>(marks.Last()));
      if (entries.IsEmpty()) return;
      if (EntryAt(index) != nullptr)
        MarkAt(index);
      else
        MarkLast();
    } else if (headSelected) {
      marks.RemoveAll();
      entries.DeleteAll();
      UnselectHead();
      SceneManager::RequestRedraw();
    }
  }
  // A new container of copies of the marked entries, in marking order; null without marks.
  // The caller deletes the container with its entries.
  xqObrazContainer* CopySelection() {
    if (marks.IsEmpty()) return nullptr;
    xqObrazContainer* copies = new xqObrazContainer();
    for (int i = 0, n = marks.Count(); i < n; i++)
      copies->Add(AddCopy(static_cast<Entry*>(marks.At(i)), 0));
    return copies;
  }

  // -2 nothing to move, -1 the cursor leaves the group upward, 0 moved inside, 1 it leaves
  // downward. clear: the old selection is dropped on the way.
  int MoveCursor(int delta, int clear) {
    if (entries.IsEmpty()) return -2;
    if (headSelected) {
      if (delta < 0) {
        if (clear) UnselectHead();
        return -1;
      }
      if (delta == 0) return 0;
      if (!IsExpanded()) return 1;
      if (clear) UnselectAll();
      if (EntryAt(delta - 1) != nullptr) {
        MarkAt(delta - 1);
        return 0;
      }
      return 1;
    }
    if (marks.IsEmpty()) return -2;
    int i = IndexOf(LastMarked()) + delta;
    if (i == -1) {
      if (clear) UnselectAll();
      SelectHead();
      return 0;
    }
    if (i < -1) return -1;
    if (clear) UnselectAll();
    if (EntryAt(i) != nullptr) {
      MarkAt(i);
      return 0;
    }
    return 1;
  }

  // The current key event: 0 not taken, 1 left upward, 2 moved inside, 3 left downward,
  // 4 deleted, 5 expanded, 6 collapsed. A held key's repeats only move the cursor.
  int KeyDown() {
    int moved = -3;
    if (SceneManager::IsKey(SDLK_UP))
      moved = MoveCursor(-1, 1);
    else if (SceneManager::IsKey(SDLK_DOWN))
      moved = MoveCursor(1, 1);
    else if (SceneManager::IsKey(SDLK_PAGEDOWN))
      moved = MoveCursor(10, 1);
    else if (SceneManager::IsKey(SDLK_PAGEUP))
      moved = MoveCursor(-10, 1);
    if (moved != -3) {
      switch (moved) {
        case -1: return 1;
        case 0: return 2;
        case 1: return 3;
        default: return 0;
      }
    }
    if (ToolKeyRepeated()) return 0;
    if (SceneManager::IsKey(SDLK_DELETE)) {
      if (!deletable) return 0;
      if (!headSelected) DeleteSelection();
      return 4;
    }
    if (SceneManager::IsKey(SDLK_LEFT)) {
      if (!headSelected) return 0;
      Collapse();
      return 6;
    }
    if (SceneManager::IsKey(SDLK_RIGHT)) {
      if (!headSelected) return 0;
      Expand();
      return 5;
    }
    return 0;
  }

  // Head hit: head selected (1). Else the entry hit, if any, is marked (Mark's result).
  int ClickAt(int x, int y) {
    if (entries.IsEmpty()) return 0;
    (void)x;
    (void)y;
    if (headHit) {
      SelectHead();
      return 1;
    }
    return Mark(static_cast<Entry*>(entries.GetHitChild()));
  }
  // A click at the mouse position: 7 when it fell on the group, else 0. Left Ctrl adds to the
  // marks.
  int Click() {
    int x = SceneManager::GetMouseX(), y = SceneManager::GetMouseY();
    if (!IsIn(x, y, 1, 0)) return 0;
    if (headHit) {
      SelectHead();
      UnmarkAll();
      return 7;
    }
    if (!ToolKeyHeld(SDLK_LCTRL)) UnselectAll();
    ClickAt(x, y);
    if (headSelected) UnmarkAll();
    return 7;
  }

  // The numbers 0, 1, ... of the group's entries, at the head's x on each entry's line.
  static void DrawNumbers(xqTekst& head, xqObrazContainer& lines) {
    xqFont* font = head.GetFont();
    if (font == nullptr) return;
    char number[16];
    for (int i = 0, n = lines.Count(); i < n; i++) {
      std::snprintf(number, sizeof number, "%d", i);
      font->DrawText(number, head.GetScreenX(), lines.At(i)->GetScreenY());
    }
  }

protected:
  static xqCanvas* NewHighlight(int w, int h, int r, int g, int b) {
    xqCanvas* highlight = new xqCanvas(0, 0, w, h);
    highlight->Fill(r, g, b, 128);
    return highlight;
  }
  // The parts of CreateEntry after the entry's own class was chosen.
  void PrepareEntry(Entry* entry, T* item, const char* name, unsigned char adopt) {
    if (entryBackground == nullptr) SetColors(0, 128, 0);
    entry->SetText(name);
    entry->SetBackground(GetScreenX(), GetScreenY(), entryBackground);
    entry->KeepInBox();
    entry->SetAdopt(adopt);
    entry->SetItem(item);
  }

  xqObrazContainer entries;  // the entries, top to bottom; visible: expanded
  xqObrazContainer marks;    // the marked entries, in marking order (the last is the cursor)
  xqCanvas* markHighlight;   // owned: white, half transparent, drawn over selected lines
  xqCanvas* secondHighlight; // owned: blue, half transparent, handed to entries
  xqCanvas* entryBackground; // owned: every entry's picture; null until SetColors
  int entryR, entryG, entryB;
  int entriesHit;
  int headHit;
  int headSelected;
  int showNumbers;
  int deletable;
  int headR, headG, headB;  // the head background's colour, for copies of the group
};

// A group carried by an entry: deletable, and copyable from another group.
template <class T>
class xqSpreadTxtManager : public xqSpreadText<T> {
public:
  xqSpreadTxtManager() { this->deletable = 1; }
  // The other's place, size, colours and text, and copies of its entries in order.
  explicit xqSpreadTxtManager(xqSpreadText<T>* other) {
    this->deletable = 1;
    CopyGroup(other);
  }
  ~xqSpreadTxtManager() override {}

protected:
  // The other's place, size, colours and text, and copies of its entries in order (made by
  // this group's CreateEntry).
  void CopyGroup(xqSpreadText<T>* other) {
    if (other == nullptr) return;
    int r, g, b;
    other->GetHeadColor(r, g, b);
    const char* name = other->GetText();
    this->Init(other->GetScreenX(), other->GetScreenY(), other->GetWidth(), other->GetHeight(), r,
               g, b, name != nullptr ? name : "");
    other->GetEntryColor(r, g, b);
    this->SetColors(r, g, b);
    for (int i = 0, n = other->GetCount(); i < n; i++) {
      typename xqSpreadText<T>::Entry* source = other->EntryAt(i);
      this->UnselectAll();
      this->MarkLast();
      this->AddEntry(source->GetItem(), source->GetText(), 0);
    }
    this->UnselectAll();
  }
};
