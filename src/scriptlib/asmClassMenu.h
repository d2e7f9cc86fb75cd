// The script class "menu": a tree of menu items on the scene (an xqMenu). A script gives it its
// items with "load" (a menu description file) and item lists with "addback" and "addfront",
// opens and closes items by name, pages through lists, hit-tests it and asks which item was hit
// last. Item names are the description's tags, or the numbers given to list entries.
#pragma once

#include "scene/xqMenu.h"

class asmClass;

class asmClassMenu : public xqMenu {
 public:
  enum {
    MENU_HIDE = 0,
    MENU_SHOW = 1,
    MENU_ON = 2,
    MENU_ISVISSUB = 3,
    MENU_GETID = 4,
    MENU_GETCHECKEDTXT = 5,
    MENU_GETCHECKEDNAME = 6,
    MENU_ISIN = 7,
    MENU_SETZ = 8,
    MENU_ISVISIBLE = 9,
    MENU_MOVE = 10,
    MENU_NEXT = 11,
    MENU_PREV = 12,
    MENU_GETZ = 13,
    MENU_ADDBACK = 14,
    MENU_ADDFRONT = 15,
    MENU_REWIND = 16,
    MENU_PAUSE = 17,
    MENU_RESUME = 18,
    MENU_LOAD = 19,
    MENU_METHOD_COUNT = 20
  };

  // No description, no items; class set, registered with the scene's image list, named.
  asmClassMenu(asmClass* descriptor, const char* name);
  // Leaves the scene's image list; every item is deleted.
  ~asmClassMenu() override;

  void CallBuiltIn(int index) override;

  static asmClass* ClassDescriptor;
  static void CreateClassDescriptor();
  static void DeleteClassDescriptor();
  static asmClassObj* Create(asmClass* descriptor, const char* name);
};
