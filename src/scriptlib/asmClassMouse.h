// The built-in script object "mouse": the pointer position in application and window
// coordinates, the drawn cursor (MouseCursor), the system cursor and the standard cursor shown
// over buttons without their own.
//
// The cursor is read from MouseCursor::Current at every call, never remembered: the scene may
// replace its cursor (SceneManager::CreateCursor), and a kept pointer would then dangle.
// Without a cursor the cursor methods do nothing and its queries push 0.
#pragma once

#include "script/asmClassObj.h"

class asmClass;

class asmClassMouse : public asmClassObj {
 public:
  // Built-in methods of "mouse", by index (18 names: "getposx" and "getposy" are aliases).
  enum {
    MOUSE_GETPX = 0,
    MOUSE_GETPY = 1,
    MOUSE_SETCURSOR = 2,
    MOUSE_SHOW = 3,
    MOUSE_HIDE = 4,
    MOUSE_STDCURSOR = 5,
    MOUSE_STDBUTCURSOR = 6,
    MOUSE_GETCX = 7,
    MOUSE_GETCY = 8,
    MOUSE_SETPOS = 9,
    MOUSE_GETPOS = 10,
    MOUSE_ISVISIBLE = 11,
    MOUSE_SHOWSYS = 12,
    MOUSE_HIDESYS = 13,
    MOUSE_GETSYSPOS = 14,
    MOUSE_SETSYSCURSOR = 15,
    MOUSE_METHOD_COUNT = 16
  };

  asmClassMouse(asmClass* descriptor, const char* name);
  ~asmClassMouse() override;

  // Pops the method's arguments (last first), does its work, pushes its results (x before
  // y). An unknown index prints "mouse unknown built in method " with the index and returns.
  void CallBuiltIn(int index) override;

  static asmClass* ClassDescriptor;
  static void CreateClassDescriptor();
  static void DeleteClassDescriptor();
  static asmClassObj* Create(asmClass* descriptor, const char* name);
};
