// The script class "text": a line or block of text on the scene (an xqTekst), with an optional
// background, a rendering colour, and an editing mode for keyboard input. Every object name a
// method takes is checked: "setfont" needs a "font" object, "copybkg" a "text" object.
#pragma once

#include "scene/xqTekst.h"

class asmClass;

class asmClassText : public xqTekst {
 public:
  enum {
    TEXT_SET = 0,
    TEXT_ISIN = 1,
    TEXT_LETALL = 2,
    TEXT_LETALF = 3,
    TEXT_LETCYPH = 4,
    TEXT_LOCK = 5,
    TEXT_UNLOCK = 6,
    TEXT_UNLOCKED = 7,
    TEXT_SETZ = 8,
    TEXT_GETZ = 9,
    TEXT_SETPOS = 10,
    TEXT_GETPX = 11,
    TEXT_GETPY = 12,
    TEXT_SETBKG = 13,
    TEXT_COPYBKG = 14,
    TEXT_GETCX = 15,
    TEXT_GETCY = 16,
    TEXT_GETEX = 17,
    TEXT_GETEY = 18,
    TEXT_SETBORDERS = 19,
    TEXT_SHOW = 20,
    TEXT_HIDE = 21,
    TEXT_PAUSE = 22,
    TEXT_RESUME = 23,
    TEXT_CREATETXT = 24,
    TEXT_GET = 25,
    TEXT_SETFONT = 26,
    TEXT_GETW = 27,
    TEXT_GETH = 28,
    TEXT_LOAD = 29,
    TEXT_LOADTXT = 30,
    TEXT_BUILDBKG = 31,
    TEXT_MOVE = 32,
    TEXT_ISVISIBLE = 33,
    TEXT_CREATE = 34,
    TEXT_GETCOLOR = 35,
    TEXT_CLIP = 36,
    TEXT_METHOD_COUNT = 37
  };

  // The empty text, locked, in the default font; class set, registered with the scene's image
  // list, named.
  asmClassText(asmClass* descriptor, const char* name);
  // Leaves the scene's image list.
  ~asmClassText() override;

  void CallBuiltIn(int index) override;

  // The colour remembered by "createtxt" (black before the first).
  int GetColorR() const { return colorR; }
  int GetColorG() const { return colorG; }
  int GetColorB() const { return colorB; }

  // The "text" descriptor, built and deleted at every script start and end.
  static asmClass* ClassDescriptor;
  static void CreateClassDescriptor();
  static void DeleteClassDescriptor();
  // Factory of the interpreter's type table.
  static asmClassObj* Create(asmClass* descriptor, const char* name);

 private:
  int colorR, colorG, colorB;
};
