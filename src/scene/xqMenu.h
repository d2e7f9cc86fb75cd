// xqMenu: a drop-down menu. A tree of items, each a text label on a coloured background, laid
// out from a position in one of four directions, with submenus that open and close. It is built
// from a menu description file, items receive dynamic lists from item list files (MenuFiles.h),
// and long lists are paged with "Previous" and "Next" items.
//
// The menu registered in the scene is the root of the tree; the items are xqMenu objects too,
// owned by their parent and never registered: the root draws and hit-tests the whole tree. The
// root holds what the tree shares: the item backgrounds, the search mode, the collapsed flag
// and the item hit last (which never points at a deleted item: deleting that item forgets it).
#pragma once

#include <list>
#include <memory>

#include "engine/Obraz.h"
#include "foundation/BlockPool.h"
#include "foundation/xqString.h"
#include "foundation/xqVector.h"

class xqCanvas;
class xqTekst;
struct MenuDescription;

class xqMenu : public Obraz {
public:
  // With a path: LoadDescription. Visible, closed, no items.
  explicit xqMenu(const char* descriptionPath = nullptr);
  // Clear.
  ~xqMenu() override;

  void Hide() override;
  void Show() override;
  int IsVisible() override;
  // When visible: the label, then, while open, every child in order.
  void Draw() override;
  // The label and every item below.
  void Move(int dx, int dy) override;
  void SetPos(int x, int y) override;
  // Geometry of the label, else of the first child, else 0.
  int GetCenterX() override;
  int GetCenterY() override;
  int GetWidth() override;
  int GetHeight() override;
  int GetScreenX() override;
  int GetScreenY() override;
  int GetEndX() override;
  int GetEndY() override;
  // An item whose label is hit becomes the root's last hit (1); the root answers 0 while
  // hidden; then the children while open.
  int IsIn(int x, int y, int checkVisible, int checkPixel) override;

  // Deletes the backgrounds, the label, the item list and every item below.
  void Clear();
  // Clear, then builds the tree the file describes; an unreadable file gives the defaults and
  // no items.
  void LoadDescription(const char* path);
  // Clear, then builds the tree of a description already read.
  void Build(const MenuDescription& description);

  // A new item with that label on the root's sub-item background, named by the text.
  xqMenu* MakeItem(const char* text);
  void PushFrontItem(const char* text);
  void PushBackItem(const char* text);
  void PushFrontItemTo(const char* name, const char* text);
  void PushBackItemTo(const char* name, const char* text);
  void RemoveFirstItem();
  void RemoveLastItem();
  // The list file's entries become items of the named item's submenu (front: each pushed to
  // the front), named "1", "2", ... A list that cannot be read or has fewer than two entries
  // adds nothing.
  void AddFront(const char* name, const char* listPath);
  void AddBack(const char* name, const char* listPath);
  // Fills this item's list (see ReadMenuItemList); the answer.
  int LoadItemList(const char* path);

  // Paging of this item's list: size > 2 starts at the first page, else paging is off.
  void Rewind(int size);
  void RewindItem(const char* name, int size);
  void Prev(const char* name);
  void Next(const char* name);
  void PageBack();
  void PageForward();
  void SetPageSize(int size);
  void SetPageSizeOf(const char* name, int size);
  void RebuildPage();

  // Depth first, children in order; null when none.
  xqMenu* FindItem(const char* name);
  // FindItem through open items only.
  xqMenu* FindOpenItem(const char* name);
  int IsSubmenuOpen(const char* name);
  int IsItemVisible(const char* name);
  // Null name: the whole tree closes down to its top level.
  void HideItem(const char* name);
  // Null name: the top level opens. Else every item on the way to the named one opens.
  void ShowItem(const char* name);
  // Closes this item and every item below.
  void Close();
  int IsChecked(const char* name);
  void ShowIfChecked(const char* name);
  xqMenu* GetChecked();
  const char* GetCheckedName();
  const char* GetCheckedText();
  // This item's name when it has a label, else null.
  const char* GetItemName();
  void SetSubmenuDirection(const char* word) { submenuDirection = word; }
  void SetItemDirection(const char* word) { itemDirection = word; }
  void SetSubmenuDirectionOf(const char* name, const char* word);
  void SetItemDirectionOf(const char* name, const char* word);

  xqMenu* GetRoot() const { return root; }
  xqTekst* GetLabel() const { return label.get(); }
  // The items, their links taken from a pool instead of one heap block each.
  using ItemList = std::list<xqMenu*, FirstBlockAllocator<xqMenu*, 1>>;
  const ItemList& GetChildren() const { return children; }
  const char* GetSubmenuDirection() const { return submenuDirection.GetText(); }
  const char* GetItemDirection() const { return itemDirection.GetText(); }
  int IsOpen() const { return open; }
  int IsCollapsed() const { return collapsed; }
  int GetPageTotal() const { return pageTotal; }
  int GetPageFirst() const { return pageFirst; }
  int GetPageEnd() const { return pageEnd; }
  xqVector<xqString>* GetItemList() const { return itemList.get(); }
  xqCanvas* GetItemBackground() const { return itemBackground; }
  xqCanvas* GetSubItemBackground() const { return subItemBackground; }

private:
  // The drawable that answers the geometry: the label, else the first child, else null.
  Obraz* GeometrySource();
  // The query asked of GeometrySource; 0 when there is none.
  int GeometryOf(int (Obraz::*query)());
  // Deletes a child (with everything below it) and takes it out of the list.
  void DeleteChild(ItemList::iterator child);
  // AddFront / AddBack.
  void AddList(const char* name, const char* listPath, bool front);
  void PushFrontItems(const xqVector<xqString>& list);
  xqMenu* Search(const char* name, int mode);

  ItemList children;                 // owned
  xqCanvas* itemBackground;          // root only; owned
  xqCanvas* subItemBackground;       // root only; owned when not the item background
  std::unique_ptr<xqTekst> label;    // null for the root
  xqMenu* root;                      // the root of the tree (itself for the root)
  xqMenu* lastHit;                   // root only; null when nothing was hit (or it was deleted)
  unsigned char open;
  unsigned char collapsed;           // root only
  xqString itemDirection;
  xqString submenuDirection;
  int searchMode;                    // root only: 0 plain, 1 open the path, 2 open items only
  int pageTotal, pageFirst, pageEnd;
  std::unique_ptr<xqVector<xqString>> itemList;
};
