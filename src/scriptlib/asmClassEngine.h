// The built-in script object "engine": the engine as a whole as scripts see it. The scene's
// image list (hit test, redraw, sorting), the interpreter's debug state and variables, files,
// folders and the desktop shell, screen and window geometry, the frame delay, and the music
// player (usable with or without a running game).
//
// One object exists per script start (made by asmInterpreter::CreateBuiltins). Every method
// reads or writes state owned elsewhere; the object itself holds nothing but the one stored
// path text, which outlives the script run (the animation editor reads it).
#pragma once

#include "foundation/xqString.h"
#include "script/asmClassObj.h"

class asmClass;

class asmClassEngine : public asmClassObj {
 public:
  // Built-in methods of "engine", by index.
  enum {
    ENGINE_GETIMG = 0,
    ENGINE_REMOVEIMG = 1,
    ENGINE_REMOVESND = 2,
    ENGINE_PRINT = 3,
    ENGINE_REFRESH = 4,
    ENGINE_SORTIMAGES = 5,
    ENGINE_STDBUTCURSOR = 6,
    ENGINE_ACTCLASSNAME = 7,
    ENGINE_VAREXIST = 8,
    ENGINE_SETDEBUGSTATE = 9,
    ENGINE_GETTICKS = 10,
    ENGINE_FILEEXIST = 11,
    ENGINE_PRINTTYPES = 12,
    ENGINE_REDRAW = 13,
    ENGINE_REDRAWNOBLIT = 14,
    ENGINE_GETSTACK = 15,
    ENGINE_GETSPECIALPATH = 16,
    ENGINE_MKDIR = 17,
    ENGINE_CHDIR = 18,
    ENGINE_GETSCREENRES = 19,
    ENGINE_SETSNDVOL = 20,
    ENGINE_SETFULLSCREEN = 21,
    ENGINE_GETSCREENSIZE = 22,
    ENGINE_SETSCREENSIZE = 23,
    ENGINE_GETSCREENSCALE = 24,
    ENGINE_SETVIDEOMODE = 25,
    ENGINE_SETLOOPDELAY = 26,
    ENGINE_GETLOOPDELAY = 27,
    ENGINE_SETFPS = 28,
    ENGINE_SYSTEM = 29,
    ENGINE_LINKWWW = 30,
    ENGINE_GETSAVEPATH = 31,
    ENGINE_SETMUSICVOL = 32,
    ENGINE_GETMUSICVOL = 33,
    ENGINE_STARTMUSIC = 34,
    ENGINE_ENDMUSIC = 35,
    ENGINE_FADEINMUSIC = 36,
    ENGINE_FADEOUTMUSIC = 37,
    ENGINE_LOADMUSIC = 38,
    ENGINE_ISMUSICPLAYING = 39,
    ENGINE_GETACTMUSIC = 40,
    ENGINE_PLAYMUSIC = 41,
    ENGINE_STOPMUSIC = 42,
    ENGINE_ISLOCALMUSIC = 43,
    ENGINE_GETAPPSIZE = 44,
    ENGINE_GETSCREENOFFSET = 45,
    ENGINE_SETPATH = 46,
    ENGINE_ISAUDIO = 47,
    ENGINE_GETXANDRO = 48,
    ENGINE_GETDESKTOPRES = 49,
    ENGINE_METHOD_COUNT = 50
  };

  asmClassEngine(asmClass* descriptor, const char* name);
  ~asmClassEngine() override;

  // Pops the method's arguments (last first), does its work, pushes its results. An unknown
  // index prints "engine unknown built in method " with the index and returns.
  void CallBuiltIn(int index) override;

  // The "engine" descriptor, built and deleted at every script start and end.
  static asmClass* ClassDescriptor;
  static void CreateClassDescriptor();
  static void DeleteClassDescriptor();
  // Factory of the interpreter's built-in table.
  static asmClassObj* Create(asmClass* descriptor, const char* name);

  // The path text stored by "setpath" (empty text until then); lives for the process.
  static const xqString& GetStoredPath() { return StoredPath; }

  // The frame delay "setfps" gives for a rate: 1000 / rate + 0.5, truncated, at most
  // INT_MAX; a rate that is not above 0 gives the current delay.
  static int DelayForRate(float framesPerSecond, int currentDelay);

 private:
  static xqString StoredPath;
};
