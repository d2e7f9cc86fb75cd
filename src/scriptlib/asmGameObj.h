// The program object of a script game, and the built-in script object "gameapi".
//
// Every game block of the script source becomes, when it starts, one asmGameObj with the
// game's own script class, run by the frame loop: its event handlers become calls of the
// game's script methods ("init", "mousemove", "keydown", ...). The same class makes the
// global object "gameapi", whose frame loop never runs: it only answers the built-in methods
// below, which always act on the running game, never on "gameapi" itself.
#pragma once

#include "engine/GameAPI.h"
#include "foundation/xqString.h"

class asmClass;

class asmGameObj : public GameAPI {
 public:
  // Built-in methods of "gameapi", by index.
  enum {
    GAME_PLAY = 0,
    GAME_PAUSE = 1,
    GAME_RESUME = 2,
    GAME_EXIT = 3,
    GAME_GETGAMENAME = 4,
    GAME_SETMUSICVOL = 5,
    GAME_GETMUSICVOL = 6,
    GAME_PLAYMUSIC = 7,
    GAME_STOPMUSIC = 8,
    GAME_STDBKG = 9,
    GAME_FREESTDBKG = 10,
    GAME_PAUSEMUSIC = 11,
    GAME_RESUMEMUSIC = 12,
    GAME_ISPAUSED = 13,
    GAME_SETSNDVOL = 14,
    GAME_GETSNDVOL = 15,
    GAME_STARTMUSIC = 16,
    GAME_ENDMUSIC = 17,
    GAME_FADEINMUSIC = 18,
    GAME_FADEOUTMUSIC = 19,
    GAME_LOADMUSIC = 20,
    GAME_ISMUSICPLAYING = 21,
    GAME_GETNEXTGAME = 22,
    GAME_METHOD_COUNT = 23
  };

  // The class is the game's script class (or the "gameapi" descriptor); the object is named.
  // Nothing is registered with the scene.
  asmGameObj(asmClass* descriptor, const char* name);
  ~asmGameObj() override;

  // The built-in methods of "gameapi" (acting on the running game).
  void CallBuiltIn(int index) override;

  // Each handler calls the game's script method of its event by name (no bound-event test):
  // a method of the global module of that name answers for a game without its own.
  void OnMouseMove() override;
  void OnLeftDown() override;
  void OnRightDown() override;
  void OnLeftUp() override;
  void OnRightUp() override;
  void OnKeyDown() override;
  void OnKeyUp() override;
  void OnMusicFin() override;
  void OnAppMouseOff() override;
  void OnAppMouseOn() override;
  void OnAppActivate() override;
  void OnAppDeactivate() override;
  // "init" runs only when the game has its own: the global module's "init" is the script's
  // top-level code, which ran once at the start and never runs again in a game's place.
  void OnInit() override;
  void OnExit() override;

  // The "gameapi" descriptor, built and deleted at every script start and end.
  static asmClass* ClassDescriptor;
  static void CreateClassDescriptor();
  static void DeleteClassDescriptor();

  // Factory of the interpreter's built-in table: the object "gameapi" and every game object.
  static asmClassObj* Create(asmClass* descriptor, const char* name);
  // Runs one game object (made by Create) in the frame loop; nextGameName := the name of the
  // game to run next. A game object of any other kind is a fatal script error.
  static void RunGame(asmClassObj* game, xqString& nextGameName);
};
