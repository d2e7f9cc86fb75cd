// The script class "button": a clickable area of the scene made of up to three script images
// (normal, mouse-over, pressed) or an invisible rectangle. Scripts build it with its built-in
// methods and receive "onclick", "onrel", "onmoveon" and "onmoveoff" when they bound them.
//
// The images are script objects of their own: the button borrows them through links that the
// images empty when they die or are deleted (xqButton), so a button never touches a deleted
// image.
#pragma once

#include "scene/xqButton.h"

class asmClass;
class Obraz;

class asmClassButton : public xqButton {
 public:
  enum {
    BUTTON_SET = 0,
    BUTTON_ENABLE = 1,
    BUTTON_DISABLE = 2,
    BUTTON_SETMOUSE = 3,
    BUTTON_SETAN = 4,
    BUTTON_SETFLAGS = 5,
    BUTTON_SHOW = 6,
    BUTTON_HIDE = 7,
    BUTTON_GETIMG = 8,
    BUTTON_DISABLED = 9,
    BUTTON_PAUSE = 10,
    BUTTON_RESUME = 11,
    BUTTON_SETRECT = 12,
    BUTTON_SETPOS = 13,
    BUTTON_SETCURSORPOS = 14,
    BUTTON_METHOD_COUNT = 15
  };

  // No images, disabled; class set, named, registered with the scene's button list.
  asmClassButton(asmClass* descriptor, const char* name);
  // Leaves the scene's button list; the images stay (they are not the button's).
  ~asmClassButton() override;

  void CallBuiltIn(int index) override;

  void OnMoveOn() override;
  void OnMoveOff() override;
  void OnClick() override;
  void OnRel() override;

  // The "button" descriptor, built and deleted at every script start and end.
  static asmClass* ClassDescriptor;
  static void CreateClassDescriptor();
  static void DeleteClassDescriptor();
  // Factory of the interpreter's type table.
  static asmClassObj* Create(asmClass* descriptor, const char* name);

 private:
  // Pops three image names (pressed, over, normal) and sets them.
  void PopAndSetImages();
};
