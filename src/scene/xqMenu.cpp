/*
 * Builds and runs a drop-down menu tree. Build turns a description that has already been read into
 * items placed level by level, and each label is set one step from the label before it along that
 * level's direction, by that label's size. Items can later be pushed, removed, filled from item
 * list files and paged. RebuildPage recreates the visible children from the stored list between
 * pageFirst and pageEnd, adding "Previous" and "Next" items. FindItem walks depth first, steered
 * by the root's searchMode, which Search sets for one lookup only. Drawing, moving and hit testing
 * recurse through open items, and a hit records its item as the root's lastHit, which an item's
 * destructor clears when it is that item.
 */
#include "scene/xqMenu.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/SceneManager.h"
#include "engine/xqCanvas.h"
#include "foundation/ProcessEnd.h"
#include "foundation/TextHelpers.h"
#include "foundation/WrapMath.h"
#include "scene/MenuFiles.h"
#include "scene/xqTekst.h"

namespace {

// A new canvas of the description's size and colour with its black border.
xqCanvas* MakeBackground(const MenuDescription& d, int w, int h) {
  xqCanvas* canvas = new xqCanvas(0, 0, w, h);
  canvas->Fill(d.red, d.green, d.blue, d.alpha);
  // The border is drawn after the fill, so it lies over the background colour.
  canvas->DrawBorder(d.border, 0, 0, 0, d.alpha);
  return canvas;
}

// Where an item stands beside another's rectangle on the given side: the first item of a
// submenu beside the item it belongs to, the next item of a level beside the one before it.
// False for a word that names no side.
bool Beside(const char* side, Obraz* item, int& x, int& y) {
  // Right and bottom use the neighbour's end edge. Top and left step back by the neighbour's own
  // height or width, so an item at x 100 with width 40 gives x 60 on the left.
  const int x0 = item->GetScreenX(), y0 = item->GetScreenY();
  switch (MenuDirectionOf(side)) {
    case MenuDirection::kRight: x = item->GetEndX(); y = y0; return true;
    case MenuDirection::kBottom: x = x0; y = item->GetEndY(); return true;
    case MenuDirection::kTop: x = x0; y = WrapSub(y0, item->GetHeight()); return true;
    case MenuDirection::kLeft: x = WrapSub(x0, item->GetWidth()); y = y0; return true;
    case MenuDirection::kNone: break;
  }
  return false;
}

// One step along a direction by a size.
void Step(const char* direction, int w, int h, int& dx, int& dy) {
  // Both are zeroed first, so a word that names no side gives no step and the next item lands on
  // the same spot.
  dx = 0;
  dy = 0;
  switch (MenuDirectionOf(direction)) {
    case MenuDirection::kRight: dx = w; break;
    case MenuDirection::kBottom: dy = h; break;
    case MenuDirection::kTop: dy = WrapSub(0, h); break;
    case MenuDirection::kLeft: dx = WrapSub(0, w); break;
    case MenuDirection::kNone: break;
  }
}

// Moves item beside neighbour on the side (nowhere for a word that names no side).
void PlaceBeside(const char* side, Obraz* neighbour, Obraz* item) {
  int x, y;
  // x and y stay unset when Beside fails, so they are used only on success.
  if (Beside(side, neighbour, x, y)) item->SetPos(x, y);
}

// Names an item by its decimal number, so 3 becomes "3". Sixteen bytes hold any int with its sign.
void NameByNumber(xqMenu* item, int number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", number);
  item->SetFrameName(digits);
}

}  // namespace

xqMenu::xqMenu(const char* descriptionPath)
    : itemBackground(nullptr), subItemBackground(nullptr), root(this), lastHit(nullptr), open(0), collapsed(0),
      searchMode(0), pageTotal(0), pageFirst(0), pageEnd(0) {
  // Without a path the menu stays empty until Build or LoadDescription.
  if (descriptionPath != nullptr) LoadDescription(descriptionPath);
}

xqMenu::~xqMenu() {
  // Every deleted item checks the shared lastHit. Clear runs after this check, so the root is
  // still alive while the items below it are deleted and clear it themselves.
  if (root->lastHit == this) root->lastHit = nullptr;
  Clear();
}

void xqMenu::Clear() {
  // subItemBackground is the same canvas as itemBackground when the description has no sub-button,
  // so it is deleted only when it is a different canvas.
  if (subItemBackground != itemBackground) delete subItemBackground;
  delete itemBackground;
  subItemBackground = nullptr;
  itemBackground = nullptr;
  label.reset();
  itemList.reset();
  while (!children.empty()) DeleteChild(std::prev(children.end()));
}

void xqMenu::DeleteChild(ItemList::iterator child) {
  xqMenu* doomed = *child;
  // The entry leaves the list before the object is deleted, so the list never holds a pointer to a
  // deleted item.
  children.erase(child);
  delete doomed;  // forgets itself (and every item below) as the last hit
}

// ---- building ----

void xqMenu::LoadDescription(const char* path) {
  MenuDescription description;
  // The reader's answer is not checked: an unreadable file leaves the description at its defaults,
  // which Build turns into a menu with no items.
  ReadMenuDescription(path, description);
  Build(description);
}

void xqMenu::Build(const MenuDescription& d) {
  // The old items and backgrounds are deleted before the new ones are made.
  Clear();
  itemBackground = MakeBackground(d, d.width, d.height);
  subItemBackground = d.hasSubbutton ? MakeBackground(d, d.subWidth, d.subHeight) : itemBackground;
  itemDirection = d.direction.c_str();
  collapsed = 1;

  // Where the next item of each level stands: the top level's, and per item its submenu's.
  const size_t count = d.items.size();
  // made maps a description index to its item, so that a later item can find its parent by index.
  // nextX and nextY are the pen of each item's submenu, and started marks whether that pen has
  // been set beside the parent yet.
  std::vector<xqMenu*> made(count, nullptr);
  std::vector<int> nextX(count, 0), nextY(count, 0);
  std::vector<char> started(count, 0);
  int topX = d.x, topY = d.y;
  for (size_t i = 0; i < count; i++) {
    EndIfQuitPending();  // a description of any size never holds a quit up
    const MenuItemDescription& spec = d.items[i];
    int* x = &topX;
    int* y = &topY;
    const char* levelDirection = d.direction.c_str();
    xqMenu* parent = this;
    // The first child of a parent starts beside the parent's label on the parent's submenu side.
    // Later children continue from that parent's pen and use the parent's item direction.
    if (spec.parent >= 0) {
      const size_t p = static_cast<size_t>(spec.parent);
      parent = made[p];
      if (!started[p]) {
        Beside(d.items[p].submenuDirection.c_str(), parent->label.get(), nextX[p], nextY[p]);
        started[p] = 1;
      }
      x = &nextX[p];
      y = &nextY[p];
      levelDirection = d.items[p].itemDirection.c_str();
    }
    xqMenu* item = new xqMenu();
    item->root = this;
    item->label = std::make_unique<xqTekst>(spec.label.c_str());
    item->SetFrameName(spec.name.c_str());
    item->Obraz::Show();
    // Top-level items use itemBackground and nested ones use subItemBackground.
    item->label->SetBackground(*x, *y, parent == this ? itemBackground : subItemBackground);
    parent->children.push_back(item);
    made[i] = item;
    int dx, dy;
    // The level's pen moves by this label's size: a label 80 by 20 at 10,10 moves the pen to 90,10
    // for right, or to 10,30 for bottom.
    Step(levelDirection, item->label->GetWidth(), item->label->GetHeight(), dx, dy);
    *x = WrapAdd(*x, dx);
    *y = WrapAdd(*y, dy);
  }
  // open is still 0 here, so ShowItem(nullptr) goes on to open the top level, keep the tree
  // collapsed and request a redraw.
  ShowItem(nullptr);
}

xqMenu* xqMenu::MakeItem(const char* text) {
  xqMenu* item = new xqMenu();
  item->root = root;
  item->label = std::make_unique<xqTekst>(text);
  item->label->SetBackground(0, 0, root->subItemBackground);
  item->SetFrameName(text);
  return item;
}

void xqMenu::PushFrontItem(const char* text) {
  xqMenu* item = MakeItem(text);
  // The first child is placed beside this item. Otherwise the new item takes the first child's
  // spot, and every child moves one step by the first child's size. With the first child at 0,0,
  // size 80 by 20 and direction bottom, the new item sits at 0,0 and the old children move down
  // 20.
  if (children.empty()) {
    PlaceBeside(GetSubmenuDirection(), this, item);
  } else {
    xqMenu* first = children.front();
    item->SetPos(first->GetScreenX(), first->GetScreenY());
    int dx, dy;
    Step(GetItemDirection(), first->GetWidth(), first->GetHeight(), dx, dy);
    for (xqMenu* child : children) child->Move(dx, dy);
  }
  children.push_front(item);
}

void xqMenu::PushBackItem(const char* text) {
  xqMenu* item = MakeItem(text);
  // The first child goes beside this item on its submenu side, and later ones go beside the last
  // child along the item direction.
  if (children.empty())
    PlaceBeside(GetSubmenuDirection(), this, item);
  else
    PlaceBeside(GetItemDirection(), children.back(), item);
  children.push_back(item);
}

void xqMenu::PushFrontItemTo(const char* name, const char* text) {
  if (xqMenu* item = FindItem(name)) item->PushFrontItem(text);
}

void xqMenu::PushBackItemTo(const char* name, const char* text) {
  if (xqMenu* item = FindItem(name)) item->PushBackItem(text);
}

void xqMenu::RemoveFirstItem() {
  if (!children.empty()) DeleteChild(children.begin());
}

void xqMenu::RemoveLastItem() {
  if (!children.empty()) DeleteChild(std::prev(children.end()));
}

// ---- item lists and paging ----

int xqMenu::LoadItemList(const char* path) {
  // The list is created on first use; ReadMenuItemList fills the existing one.
  if (!itemList) itemList = std::make_unique<xqVector<xqString>>();
  return ReadMenuItemList(path, *itemList);
}

void xqMenu::AddList(const char* name, const char* listPath, bool front) {
  xqMenu* target = FindItem(name);
  if (target == nullptr) return;
  // A fresh list replaces any earlier one, so entries from a previous load are dropped.
  target->itemList = std::make_unique<xqVector<xqString>>();
  const int answer = target->LoadItemList(listPath);
  xqVector<xqString>& list = *target->itemList;
  // A list without its two direction entries (missing, unreadable or short) adds nothing.
  if (answer == 0 || list.size() < 2) {
    target->itemList.reset();
    return;
  }
  // Entries 0 and 1 are the two directions. Items start at entry 2, which is named "1".
  target->submenuDirection = list.get(0);
  target->itemDirection = list.get(1);
  if (front) {
    target->PushFrontItems(list);
    return;
  }
  for (int i = 2; i < list.size(); i++) {
    EndIfQuitPending();
    target->PushBackItem(list.get(i).GetText());
    NameByNumber(target->children.back(), i - 1);
  }
}

// PushFrontItem of the entries 2, 3, ... in turn, each named by its number, in linear time.
// Each push puts the new item where the first child stands and moves every child one step
// along, by the first child's size: so every new item is placed where the first child stood
// before the list (or beside this item when it had none), and every child moves once, by the
// sum of the steps of the pushes made after it joined.
void xqMenu::PushFrontItems(const xqVector<xqString>& list) {
  std::vector<xqMenu*> added;
  std::vector<int> stepX, stepY;  // the move each push gives to the children before it
  for (int i = 2; i < list.size(); i++) {
    EndIfQuitPending();
    xqMenu* item = MakeItem(list.get(i).GetText());
    int dx = 0, dy = 0;
    if (children.empty() && added.empty()) {
      PlaceBeside(GetSubmenuDirection(), this, item);
    } else {
      // Each new item takes the spot of the current front, which is the item pushed just before,
      // and steps by that item's size, as a single PushFrontItem would.
      xqMenu* first = added.empty() ? children.front() : added.back();
      item->SetPos(first->GetScreenX(), first->GetScreenY());
      Step(GetItemDirection(), first->GetWidth(), first->GetHeight(), dx, dy);
    }
    NameByNumber(item, i - 1);
    added.push_back(item);
    stepX.push_back(dx);
    stepY.push_back(dy);
  }
  // Sums of the steps from the last push back: after[k] is what the pushes after push k give.
  int afterX = 0, afterY = 0;
  // With three pushes of steps s0, s1 and s2: item 2 stays put, item 1 moves by s2, item 0 by
  // s1+s2, and the old children by s0+s1+s2.
  for (size_t k = added.size(); k-- > 0;) {
    if (afterX != 0 || afterY != 0) added[k]->Move(afterX, afterY);
    afterX = WrapAdd(afterX, stepX[k]);
    afterY = WrapAdd(afterY, stepY[k]);
  }
  for (xqMenu* child : children) child->Move(afterX, afterY);
  // Pushing to the front in list order leaves the last entry first, as separate PushFrontItem
  // calls would.
  for (xqMenu* item : added) children.push_front(item);
}

void xqMenu::AddFront(const char* name, const char* listPath) { AddList(name, listPath, true); }

void xqMenu::AddBack(const char* name, const char* listPath) { AddList(name, listPath, false); }

void xqMenu::Rewind(int size) {
  // pageTotal counts the children at this moment. The window is capped at that count: 5 children
  // with size 3 give 0 to 3, and size 10 gives 0 to 5.
  if (size > 2) {
    pageTotal = static_cast<int>(children.size());
    pageFirst = 0;
    pageEnd = size < pageTotal ? size : pageTotal;
    RebuildPage();
  } else {
    pageTotal = 0;
    pageFirst = 0;
    pageEnd = 0;
  }
}

void xqMenu::RewindItem(const char* name, int size) {
  if (xqMenu* item = FindOpenItem(name)) item->Rewind(size);
}

void xqMenu::Prev(const char* name) {
  if (xqMenu* item = FindOpenItem(name)) item->PageBack();
}

void xqMenu::Next(const char* name) {
  if (xqMenu* item = FindOpenItem(name)) item->PageForward();
}

void xqMenu::PageBack() {
  // Moving a page shifts the window by one item.
  if (pageTotal > 0 && pageFirst > 0) {
    pageFirst--;
    pageEnd--;
    RebuildPage();
  }
}

void xqMenu::PageForward() {
  if (pageEnd < pageTotal) {
    pageFirst++;
    pageEnd++;
    RebuildPage();
  }
}

void xqMenu::SetPageSize(int size) {
  // The page size changes only while paging is on, and only for sizes from 3 up to pageTotal - 1.
  if (pageTotal > 0 && size >= 3 && size < pageTotal) {
    pageFirst = 0;
    pageEnd = size;
    RebuildPage();
  }
}

void xqMenu::SetPageSizeOf(const char* name, int size) {
  if (xqMenu* item = FindItem(name)) item->SetPageSize(size);
}

void xqMenu::RebuildPage() {
  // Nothing happens while paging is off or when the item holds no list.
  if (pageTotal == 0 || !itemList) return;
  while (!children.empty()) RemoveLastItem();
  int first = pageFirst, end = pageEnd;
  // When not on the first page, the first slot goes to "Previous"; when not at the end, the last
  // slot goes to "Next". This keeps a page at pageEnd - pageFirst items. With total 10, first 2
  // and end 5, only p 3 is pushed, giving list entry 5 named "4", between Previous and Next.
  if (pageFirst >= 1) first = pageFirst + 1;
  if (pageEnd < pageTotal) end = pageEnd - 1;
  // A page never reaches past the list (the item may have had more items than entries).
  for (int p = first; p < end && p + 2 < itemList->size(); p++) {
    PushBackItem(itemList->get(p + 2).GetText());
    NameByNumber(children.back(), p + 1);
  }
  if (pageFirst >= 1) PushFrontItem("Previous");
  if (pageEnd < pageTotal) PushBackItem("Next");
  SceneManager::RequestRedraw();
}

// ---- finding, opening and closing ----

xqMenu* xqMenu::FindItem(const char* name) {
  // Only items with a label can match, so the root never matches by name. Mode 2 does not descend
  // below a closed item, and mode 1 opens every ancestor on the way back from a match, but not the
  // match itself.
  if (label && SameText(GetFrameName(), name)) return this;
  if (children.empty()) return nullptr;
  const int mode = root->searchMode;
  if (mode == 2 && !open) return nullptr;
  for (xqMenu* child : children) {
    if (xqMenu* found = child->FindItem(name)) {
      if (mode == 1) open = 1;
      return found;
    }
  }
  return nullptr;
}

xqMenu* xqMenu::Search(const char* name, int mode) {
  // The root's mode is saved and restored, so a nested lookup does not change an outer one's mode.
  const int saved = root->searchMode;
  root->searchMode = mode;
  xqMenu* found = FindItem(name);
  root->searchMode = saved;
  return found;
}

xqMenu* xqMenu::FindOpenItem(const char* name) { return Search(name, 2); }

int xqMenu::IsSubmenuOpen(const char* name) {
  xqMenu* item = FindOpenItem(name);
  return item != nullptr ? item->open : 0;
}

// An item counts as visible when it can be reached through open items.
int xqMenu::IsItemVisible(const char* name) { return FindOpenItem(name) != nullptr ? 1 : 0; }

void xqMenu::Close() {
  open = 0;
  for (xqMenu* child : children) child->Close();
  // A redraw and a resort are requested only when this item had children to hide.
  if (!children.empty()) {
    SceneManager::RequestRedraw();
    SceneManager::ResortRequested = 1;
  }
}

void xqMenu::HideItem(const char* name) {
  // Nothing happens while the tree is already collapsed. With a null name everything closes, then
  // the root reopens so the top level stays shown.
  if (root->collapsed) return;
  if (name != nullptr) {
    if (xqMenu* item = FindItem(name)) item->Close();
    return;
  }
  root->Close();
  root->open = 1;
  root->collapsed = 1;
}

void xqMenu::ShowItem(const char* name) {
  if (name != nullptr) {
    // The tree is collapsed first, then mode 1 opens the path to the item, and the item itself
    // opens. An unknown name leaves the tree collapsed.
    HideItem(nullptr);
    xqMenu* item = Search(name, 1);
    if (item != nullptr) {
      item->open = 1;
      root->collapsed = 0;
      SceneManager::RequestRedraw();
      SceneManager::ResortRequested = 1;
    }
    return;
  }
  // When only the top level is already showing, no redraw is requested.
  if (root->collapsed && root->open) return;
  root->open = 1;
  root->collapsed = 1;
  SceneManager::RequestRedraw();
  SceneManager::ResortRequested = 1;
}

int xqMenu::IsChecked(const char* name) {
  xqMenu* hit = root->lastHit;
  // The last hit is compared by name, so two items with the same name both count as checked.
  return hit != nullptr && SameText(hit->GetFrameName(), name) ? 1 : 0;
}

void xqMenu::ShowIfChecked(const char* name) {
  if (IsChecked(name)) ShowItem(name);
}

xqMenu* xqMenu::GetChecked() { return root->lastHit; }

const char* xqMenu::GetCheckedName() { return root->lastHit != nullptr ? root->lastHit->GetFrameName() : nullptr; }

const char* xqMenu::GetCheckedText() {
  xqMenu* hit = root->lastHit;
  return hit != nullptr && hit->label ? hit->label->GetText() : nullptr;
}

const char* xqMenu::GetItemName() { return label ? GetFrameName() : nullptr; }

void xqMenu::SetSubmenuDirectionOf(const char* name, const char* word) {
  if (xqMenu* item = FindItem(name)) item->SetSubmenuDirection(word);
}

void xqMenu::SetItemDirectionOf(const char* name, const char* word) {
  if (xqMenu* item = FindItem(name)) item->SetItemDirection(word);
}

// ---- drawable overrides ----

void xqMenu::Hide() { Obraz::Hide(); }

void xqMenu::Show() { Obraz::Show(); }

int xqMenu::IsVisible() { return Obraz::IsVisible(); }

void xqMenu::Draw() {
  if (!IsVisible()) return;
  if (label) label->Draw();
  // The children are drawn after the label and only while this item is open.
  if (!open) return;
  for (xqMenu* child : children) child->Draw();
}

void xqMenu::Move(int dx, int dy) {
  if (label) label->Move(dx, dy);
  for (xqMenu* child : children) child->Move(dx, dy);
}

// The target becomes a Move by the difference from the current geometry position, so items keep
// their offsets from each other.
void xqMenu::SetPos(int x, int y) { Move(WrapSub(x, GetScreenX()), WrapSub(y, GetScreenY())); }

Obraz* xqMenu::GeometrySource() {
  if (label) return label.get();
  // The root has no label, so its geometry is that of its first top-level item.
  return children.empty() ? nullptr : children.front();
}

int xqMenu::GeometryOf(int (Obraz::*query)()) {
  Obraz* source = GeometrySource();
  return source != nullptr ? (source->*query)() : 0;
}

int xqMenu::GetCenterX() { return GeometryOf(&Obraz::GetCenterX); }
int xqMenu::GetCenterY() { return GeometryOf(&Obraz::GetCenterY); }
int xqMenu::GetWidth() { return GeometryOf(&Obraz::GetWidth); }
int xqMenu::GetHeight() { return GeometryOf(&Obraz::GetHeight); }
int xqMenu::GetScreenX() { return GeometryOf(&Obraz::GetScreenX); }
int xqMenu::GetScreenY() { return GeometryOf(&Obraz::GetScreenY); }
int xqMenu::GetEndX() { return GeometryOf(&Obraz::GetEndX); }
int xqMenu::GetEndY() { return GeometryOf(&Obraz::GetEndY); }

int xqMenu::IsIn(int x, int y, int checkVisible, int checkPixel) {
  // A label hit wins before any child. The root has no label and checks its own visibility
  // instead. Children are tried only while open, in list order, and the first hit stops the
  // search.
  if (label) {
    if (label->Obraz::IsIn(x, y, checkVisible, checkPixel)) {
      root->lastHit = this;
      return 1;
    }
  } else if (!IsVisible()) {
    return 0;
  }
  if (!open) return 0;
  for (xqMenu* child : children)
    if (child->IsIn(x, y, checkVisible, checkPixel)) return 1;
  return 0;
}
