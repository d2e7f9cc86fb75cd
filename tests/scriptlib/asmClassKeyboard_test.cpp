// The keyboard object: key names, the current key event, held keys, the cached key state, the
// character of the event, and pausing the running game's keys.
#include "scriptlib/asmClassKeyboard.h"

#include <SDL/SDL.h>

#include <string>

#include "BuiltinObjectKit.h"
#include "engine/GameAPI.h"
#include "engine/SceneManager.h"
#include "script/asmVarReg.h"

namespace {

class KeyboardTest : public BuiltinObjectTest {
 protected:
  void SetUp() override {
    BuiltinObjectTest::SetUp();
    keyboard = dynamic_cast<asmClassKeyboard*>(Builtin("keyboard"));
    ASSERT_NE(keyboard, nullptr);
    SceneManager::Event = SDL_Event();
    SceneManager::KeyDownFlag = 0;
  }
  // The frame loop dispatching a key event.
  static void KeyEvent(SDLKey sym, Uint16 unicode, bool pressed) {
    SceneManager::Event = SDL_Event();
    SceneManager::Event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
    SceneManager::Event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    SceneManager::Event.key.keysym.sym = sym;
    SceneManager::Event.key.keysym.unicode = unicode;
    SceneManager::SetKeyDown(pressed ? 1 : 0);
  }
  int Ask(const char* method, const char* key) {
    PushArg(key);
    keyboard->CallMethod(method);
    return PopInt();
  }
  int Ask(const char* method) {
    keyboard->CallMethod(method);
    return PopInt();
  }
  std::string Key() {
    keyboard->CallMethod("getkey");
    return PopText();
  }

  asmClassKeyboard* keyboard = nullptr;
};

TEST_F(KeyboardTest, KeyNamesSelectTheirCodes) {
  struct Case {
    const char* name;
    int code;
  } cases[] = {{"a", 97},      {"z", 122},     {"0", 48},       {"9", 57},       {"space", 32},
               {"enter", 13},  {"escape", 27}, {"delete", 127}, {"backspace", 8}, {"tab", 9},
               {"up", 273},    {"left", 276},  {"plus", 43},    {"minus", 45},    {"lshift", 304},
               {"rshift", 303}, {"lctrl", 306}, {"ralt", 307},  {"lmeta", 310},   {"&", 38},
               {"*", 42},      {"\"", 34},     {"\\", 92},      {"@", 64},        {"`", 96},
               {"kp.", 266},   {"kp=", 272},   {"kpenter", 271}, {"insert", 277}, {"pgdown", 281},
               {"F1", 282},    {"F12", 293},   {"capslock", 301}, {"numlock", 300},
               // Case matters; prefixes of names and other texts select no key.
               {"A", -1},      {"f1", -1},     {"kp", -1},      {"ent", -1},      {"", -1},
               {"spaces", -1}, {"%", -1}};
  for (const Case& c : cases) EXPECT_EQ(keyboard->KeyCode(c.name), c.code) << c.name;
}

TEST_F(KeyboardTest, CurrentKeyEventByName) {
  KeyEvent(SDLK_a, 'a', true);
  EXPECT_EQ(Ask("iskey", "a"), 1);
  EXPECT_EQ(Ask("iskey", "A"), 0);  // names are lower case
  EXPECT_EQ(Ask("iskey", "b"), 0);
  EXPECT_EQ(Ask("iskey", "nokey"), 0);
  KeyEvent(SDLK_a, 'a', false);
  EXPECT_EQ(Ask("iskey", "a"), 0);  // a release is no key press
  KeyEvent(SDLK_F12, 0, true);
  EXPECT_EQ(Ask("iskey", "F12"), 1);
  EXPECT_EQ(Depth(), 0);
}

TEST_F(KeyboardTest, IsKeyDownWithMinusOneTellsWhetherTheLastEventWasAPress) {
  KeyEvent(SDLK_q, 'q', true);
  PushArg(-1);
  EXPECT_EQ(Ask("iskeydown"), 1);
  EXPECT_EQ(asmMachine::Registers[REG_AX].GetInt(), -1);  // the argument stays in ax
  KeyEvent(SDLK_q, 'q', false);
  PushArg(-1);
  EXPECT_EQ(Ask("iskeydown"), 0);
  // A name asks SDL whether that key is held now: nothing is held in a headless run.
  EXPECT_EQ(Ask("iskeydown", "q"), 0);
  EXPECT_STREQ(asmMachine::Registers[REG_AX].GetString(), "q");
  EXPECT_EQ(Ask("iskeydown", "Q"), 0);
}

TEST_F(KeyboardTest, KeyPressedReadsTheKeyStateSdlKeepsBeforeAnyGetKeyState) {
  SceneManager::KeyStates = nullptr;
  EXPECT_EQ(Ask("keypressed", "space"), 0);
  EXPECT_NE(SceneManager::KeyStates, nullptr);

  // The cached array answers until "getkeystate" refreshes it.
  Uint8 states[SDLK_LAST] = {};
  states[SDLK_SPACE] = 1;
  SceneManager::KeyStates = states;
  EXPECT_EQ(Ask("keypressed", "space"), 1);
  EXPECT_EQ(Ask("keypressed", "tab"), 0);
  EXPECT_EQ(Ask("keypressed", "Space"), 0);
  keyboard->CallMethod("getkeystate");
  EXPECT_NE(SceneManager::KeyStates, states);
  EXPECT_EQ(Ask("keypressed", "space"), 0);
  EXPECT_EQ(Depth(), 0);
}

TEST_F(KeyboardTest, CharacterOfTheKeyEventAndItsClass) {
  struct Case {
    Uint16 unicode;
    const char* text;
    int alpha, digit, alnum;
  } cases[] = {{'x', "x", 1, 0, 1},  {'Q', "Q", 1, 0, 1},   {'7', "7", 0, 1, 1},
               {'#', "#", 0, 0, 0},  {13, "\r", 0, 0, 0},  {0, "", 0, 0, 0},  // a key without a character
               // Past ASCII the character whole, in UTF-8 (never the letter of its low 7 bits):
               // a letter there is none of "isalpha"'s a to z.
               {0xE4, "\xC3\xA4", 0, 0, 0}, {0xE9, "\xC3\xA9", 0, 0, 0}, {0xDF, "\xC3\x9F", 0, 0, 0},
               {0x20AC, "\xE2\x82\xAC", 0, 0, 0}, {0xD800, "", 0, 0, 0}};  // half a surrogate pair: none
  for (const Case& c : cases) {
    KeyEvent(SDLK_UNKNOWN, c.unicode, true);
    EXPECT_EQ(Key(), c.text) << c.unicode;
    EXPECT_EQ(Ask("isalpha"), c.alpha) << c.unicode;
    EXPECT_EQ(Ask("isdigit"), c.digit) << c.unicode;
    EXPECT_EQ(Ask("isalnum"), c.alnum) << c.unicode;
  }
  EXPECT_EQ(Depth(), 0);
}

TEST_F(KeyboardTest, PauseAndResumeActOnTheRunningGameOnly) {
  keyboard->CallMethod("pause");  // no game runs: nothing happens
  keyboard->CallMethod("resume");

  GameAPI game;
  asmMachine::RunningGame = &game;
  keyboard->CallMethod("pause");
  EXPECT_EQ(game.IsKeysPaused(), 1);
  EXPECT_EQ(game.IsPaused(), 0);  // only the keys
  keyboard->CallMethod("resume");
  EXPECT_EQ(game.IsKeysPaused(), 0);

  // Any other object as the running game is left alone.
  asmMachine::RunningGame = Builtin("mouse");
  keyboard->CallMethod("pause");
  asmMachine::RunningGame = nullptr;
  EXPECT_EQ(Depth(), 0);
}

TEST_F(KeyboardTest, KeyRepeatAndUnknownIndexes) {
  int delay = 0, interval = 0;
  PushArg(200);
  PushArg(20);
  keyboard->CallMethod("setautorepeat");  // delay, then interval
  SDL_GetKeyRepeat(&delay, &interval);
  EXPECT_EQ(delay, 200);
  EXPECT_EQ(interval, 20);
  PushArg(0);
  keyboard->CallMethod("autorepeat");
  SDL_GetKeyRepeat(&delay, &interval);
  EXPECT_EQ(delay, 0);
  PushArg(1);
  keyboard->CallMethod("autorepeat");
  SDL_GetKeyRepeat(&delay, &interval);
  EXPECT_EQ(delay, 500);
  EXPECT_EQ(interval, 30);

  ruvtest::ChildResult r = ruvtest::RunInChild([&] { keyboard->CallBuiltIn(12); });
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "keyboard unknown built in method 12\n");
}

}  // namespace
