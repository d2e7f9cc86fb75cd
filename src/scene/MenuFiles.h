// The two files a menu is made from, read into plain data without building anything (no video,
// no script run needed):
//
// A menu description is a tag-tree document. Its keys may stand anywhere in the tree:
//     <size> W H </size>            the item background (default 80 x 30)
//     <color> R G B A </color>      colour of both backgrounds (default 255 10 10 200)
//     <border> T </border>          border thickness, black with the colour's alpha (default 2)
//     <subbutton> W H </subbutton>  a separate background for deeper items (default: none)
//     <menu> X Y DIRECTION          where the first top-level item stands, and the direction
//         <name> LABEL SUBDIR ITEMDIR </name>      in which the top-level items follow; each
//         ...                                      child is an item, its children its submenu
//     </menu>
// An item node's tag is the item's name; its text holds the label ('_' shown as a space), the
// side its submenu opens on and the direction in which the submenu's items follow. Directions
// are "right", "bottom", "top" and "left"; any other word means no step. A word missing from an
// item's text keeps the value of the item read before it. Item words are cut to 19 characters,
// the top-level direction to 2047.
//
// An item list gives an item its submenu at run time: a file whose name ends in "vec" is a
// string vector file (a count, then words), a file whose name ends in ".db" a tag-tree document
// whose "submenu" nodes, in pre-order, hold one entry each (trimmed). Entry 0 is the submenu's
// side, entry 1 the direction of its items, the rest are the labels, used as they are.
#pragma once

#include <string>
#include <vector>

#include "foundation/xqString.h"
#include "foundation/xqVector.h"

class xqBase;

// Longest item word and top-level direction word kept (longer ones are cut).
constexpr int kMenuItemWordMax = 19;
constexpr int kMenuDirectionMax = 2047;
// Items nested deeper than this are not built (the description is read up to them).
constexpr int kMenuMaxDepth = 64;
// A description of more items than this prints "\nmenu too large: more than 4194304 items"
// and ends the process with exit code 1.
constexpr int kMenuMaxItems = 1 << 22;

enum class MenuDirection { kNone, kRight, kBottom, kTop, kLeft };
MenuDirection MenuDirectionOf(const char* word);

struct MenuItemDescription {
  std::string name;               // the node's tag
  std::string label;              // '_' already shown as ' '
  std::string submenuDirection;   // where the item's submenu opens
  std::string itemDirection;      // how the submenu's items follow each other
  int parent = -1;                // index of the parent item in the list; -1: top level
};

struct MenuDescription {
  int width = 80, height = 30;
  int red = 255, green = 10, blue = 10, alpha = 200;
  int border = 2;
  bool hasSubbutton = false;
  int subWidth = 0, subHeight = 0;
  bool hasMenu = false;           // without a "menu" node the menu has no items
  int x = 0, y = 0;
  std::string direction;          // of the top level
  // The items in building order (pre-order). Building ends at the first item whose children
  // have no known side to open on, and before items nested deeper than kMenuMaxDepth.
  std::vector<MenuItemDescription> items;
};

// Reads a loaded document (its cursor ends at the root), looking at a pending quit at every
// item (EndIfQuitPending).
void ReadMenuDescription(xqBase& document, MenuDescription& out);
// Loads and reads the file; false when it cannot be read (out then holds the defaults).
bool ReadMenuDescription(const char* path, MenuDescription& out);

// Fills list from an item list file. The answer: for "vec" the file's count (-1 when the file
// is missing), for ".db" 1 (0 when unreadable), 0 for any other name and for null. A "vec"
// list holds only the words the file has, however large its count. A list of more than
// kMenuMaxItems labels (besides its two directions) prints "\nmenu item list too large:
// more than 4194304 items" and ends the process with exit code 1.
int ReadMenuItemList(const char* path, xqVector<xqString>& list);
