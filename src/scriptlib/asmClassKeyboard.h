// The built-in script object "keyboard": tests of the current key event and of held keys by
// key name ("a", "enter", "F1", "kp+", ...), the character of the key event, key repeat, and
// pausing the running game's key events.
#pragma once

#include "foundation/NameTrie.h"
#include "script/asmClassObj.h"

class asmClass;

class asmClassKeyboard : public asmClassObj {
 public:
  // Built-in methods of "keyboard", by index.
  enum {
    KEYBOARD_ISKEY = 0,
    KEYBOARD_ISKEYDOWN = 1,
    KEYBOARD_AUTOREPEAT = 2,
    KEYBOARD_PAUSE = 3,
    KEYBOARD_RESUME = 4,
    KEYBOARD_GETKEY = 5,
    KEYBOARD_SETAUTOREPEAT = 6,
    KEYBOARD_ISALPHA = 7,
    KEYBOARD_ISDIGIT = 8,
    KEYBOARD_ISALNUM = 9,
    KEYBOARD_GETKEYSTATE = 10,
    KEYBOARD_KEYPRESSED = 11,
    KEYBOARD_METHOD_COUNT = 12
  };

  // Fills the key-name table (108 names, each to its SDL 1.2 key code).
  asmClassKeyboard(asmClass* descriptor, const char* name);
  ~asmClassKeyboard() override;

  // Pops the method's arguments (last first), does its work, pushes its result. An unknown
  // index prints "keyboard unknown built in method " with the index and returns.
  void CallBuiltIn(int index) override;

  // The SDL key code of a key name (exact, case matters); -1 for a name not in the table.
  int KeyCode(const char* keyName);

  static asmClass* ClassDescriptor;
  static void CreateClassDescriptor();
  static void DeleteClassDescriptor();
  static asmClassObj* Create(asmClass* descriptor, const char* name);

 private:
  char keyChar[5];               // the character of the last "getkey" (UTF-8) and its terminator
  NameTrie<int>* keyNames;       // owned: key name -> SDL key code
  NameTrie<int>* lastFound;      // the node of the last lookup (inside keyNames), or null
};
