// The built-in methods of "keyboard" and its key-name table.
#include "scriptlib/asmClassKeyboard.h"

#include <SDL/SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/GameAPI.h"
#include "engine/SceneManager.h"
#include "foundation/Utf8.h"
#include "script/BuiltinSupport.h"
#include "script/asmClass.h"
#include "script/asmMachine.h"
#include "script/asmVarReg.h"

// Each object builds its own name table of letters, digits, named keys and punctuation.
// CallBuiltIn turns each key-name argument into a code through KeyCode before asking SceneManager
// about that key. The event tests (iskey, iskeydown, getkey and the is* tests) read the key of the
// current event, while keypressed reads SDL's held-key array, which getkeystate refreshes. KeyCode
// remembers its last node in lastFound, which points into keyNames. Pause and resume reach the
// running game only when it is a GameAPI.
asmClass* asmClassKeyboard::ClassDescriptor = nullptr;

namespace {

const char* const kMethodNames[asmClassKeyboard::KEYBOARD_METHOD_COUNT] = {
    "iskey",         "iskeydown", "autorepeat", "pause",   "resume",      "getkey",
    "setautorepeat", "isalpha",   "isdigit",    "isalnum", "getkeystate", "keypressed"};

// Key names with their SDL 1.2 key codes, besides the letters and digits (which map to their
// own character codes).
struct KeyName {
  const char* name;
  int code;
};
const KeyName kKeyNames[] = {
    {"space", 32},     {"enter", 13},    {"escape", 27},   {"delete", 127},  {"backspace", 8},
    {"tab", 9},        {"up", 273},      {"down", 274},    {"right", 275},   {"left", 276},
    {"plus", 43},      {"minus", 45},    {"lshift", 304},  {"rshift", 303},  {"lctrl", 306},
    {"rctrl", 305},    {"lalt", 308},    {"ralt", 307},    {"lmeta", 310},   {"kp.", 266},
    {"kp/", 267},      {"kp*", 268},     {"kp-", 269},     {"kp+", 270},     {"kpenter", 271},
    {"kp=", 272},      {"insert", 277},  {"home", 278},    {"end", 279},     {"pgup", 280},
    {"pgdown", 281},   {"F1", 282},      {"F2", 283},      {"F3", 284},      {"F4", 285},
    {"F5", 286},       {"F6", 287},      {"F7", 288},      {"F8", 289},      {"F9", 290},
    {"F10", 291},      {"F11", 292},     {"F12", 293},     {"capslock", 301}, {"numlock", 300},
};
// Printable characters named by themselves, each mapped to its own character code.
const char kCharacterKeys[] = "!#$&'()*+,-./:;<=>?[]^_`\"\\@";

// The running game's keys-paused flag, when a game runs.
void SetKeysPaused(int value) {
  // Any other kind of running game, or none at all, leaves the call without effect.
  if (GameAPI* game = dynamic_cast<GameAPI*>(asmMachine::RunningGame)) game->SetKeysPaused(value);
}

// Only ASCII letters and digits count, so any other key code gives 0 in isalpha, isdigit and
// isalnum.
bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

asmClassKeyboard::asmClassKeyboard(asmClass* descriptor, const char* name)
    : asmClassObj(descriptor), keyChar{}, keyNames(new NameTrie<int>()), lastFound(nullptr) {
  SetName(name);
  // Two bytes so each single character becomes a one-letter name with its terminator.
  char one[2] = {0, 0};
  for (char c = 'a'; c <= 'z'; c++) {
    one[0] = c;
    RegisterName(keyNames, one, c);
  }
  for (char c = '0'; c <= '9'; c++) {
    one[0] = c;
    RegisterName(keyNames, one, c);
  }
  for (const KeyName& key : kKeyNames) RegisterName(keyNames, key.name, key.code);
  for (const char* c = kCharacterKeys; *c != 0; c++) {
    one[0] = *c;
    // The cast keeps every code in 0..255 and never negative, since KeyCode treats a negative
    // value as no key.
    RegisterName(keyNames, one, static_cast<unsigned char>(*c));
  }
}

asmClassKeyboard::~asmClassKeyboard() {
  // lastFound points into keyNames, so it is cleared before the table is deleted.
  lastFound = nullptr;
  delete keyNames;
}

void asmClassKeyboard::CreateClassDescriptor() { NewBuiltinDescriptor(ClassDescriptor, kMethodNames, KEYBOARD_METHOD_COUNT); }

void asmClassKeyboard::DeleteClassDescriptor() { DeleteBuiltinDescriptor(ClassDescriptor); }

asmClassObj* asmClassKeyboard::Create(asmClass* descriptor, const char* name) {
  return new asmClassKeyboard(descriptor, name);
}

int asmClassKeyboard::KeyCode(const char* keyName) {
  // An empty name would find the root of an empty table only; inner nodes have no code.
  lastFound = keyName != nullptr && keyName[0] != 0 ? keyNames->Find(keyName) : nullptr;
  // For example "enter" gives 13, while "Enter" or the bare prefix "kp" gives -1.
  if (lastFound == nullptr || lastFound->value < 0) return -1;
  return lastFound->value;
}

void asmClassKeyboard::CallBuiltIn(int index) {
  switch (index) {
    case KEYBOARD_ISKEY: {
      int code = KeyCode(PopArgString());
      PushArg(code >= 0 ? SceneManager::IsKey(code) : 0);
      break;
    }
    case KEYBOARD_ISKEYDOWN: {
      asmVarReg* key = PopArg(REG_AX);
      // An int -1 in place of a name asks whether the current event is any key press at all, not a
      // particular key.
      if (key->GetType() == VAR_INT && key->GetInt() == -1) {
        PushArg(SceneManager::IsKeyEventPressed());
        break;
      }
      // Any other value is read as its text; an unknown name pushes 0.
      int code = KeyCode(key->GetString());
      PushArg(code >= 0 ? SceneManager::IsKeyDown(code) : 0);
      break;
    }
    case KEYBOARD_KEYPRESSED: {
      int code = KeyCode(PopArg(REG_AX)->GetString());
      // Before any "getkeystate" the state SDL keeps is read (SDL's own array, never null).
      if (SceneManager::KeyStates == nullptr) SceneManager::KeyStates = SDL_GetKeyState(nullptr);
      PushArg(code >= 0 ? SceneManager::GetKeyState(code) : 0);
      break;
    }
    case KEYBOARD_GETKEYSTATE:
      // Refreshes the held-key array that keypressed reads; nothing is pushed.
      SceneManager::UpdateKeyState();
      break;
    case KEYBOARD_GETKEY: {
      // The character whole, in UTF-8: one byte for ASCII, up to three past it.
      const std::string typed = Utf8Character(static_cast<unsigned long>(SceneManager::GetKey()));
      // The bytes and the terminator go into keyChar, whose five bytes fit the longest result, and
      // they stay there until the next getkey.
      std::memcpy(keyChar, typed.c_str(), typed.size() + 1);
      PushArg(keyChar);
      break;
    }
    case KEYBOARD_ISALPHA:
      PushArg(IsLetter(SceneManager::GetKey()) ? 1 : 0);
      break;
    case KEYBOARD_ISDIGIT:
      PushArg(IsDigit(SceneManager::GetKey()) ? 1 : 0);
      break;
    case KEYBOARD_ISALNUM: {
      int c = SceneManager::GetKey();
      PushArg(IsLetter(c) || IsDigit(c) ? 1 : 0);
      break;
    }
    case KEYBOARD_AUTOREPEAT:
      // Any non-zero argument turns repeat on; 0 turns it off.
      if (PopArgInt() != 0)
        SceneManager::EnableKeyRepeat();
      else
        SceneManager::DisableKeyRepeat();
      break;
    case KEYBOARD_SETAUTOREPEAT: {
      // Popped last first: the script passes the delay, then the interval.
      int interval = PopArgInt();
      int delay = PopArgInt();
      SceneManager::SetKeyRepeat(delay, interval);
      break;
    }
    case KEYBOARD_PAUSE:
      SetKeysPaused(1);
      break;
    case KEYBOARD_RESUME:
      SetKeysPaused(0);
      break;
    default:
      // Here an unknown index only prints and returns.
      std::printf("keyboard unknown built in method %d\n", index);
      break;
  }
}
