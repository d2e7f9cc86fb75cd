// The script class "anima": an animation on the scene that scripts create with "new" and drive
// through its built-in methods (actions and frames, playing, files and copies, placing, pixels),
// reporting its progress through the events "onstart", "onsetframe", "onendframe" and
// "onfinish" when the script bound them. Messages call it "animation".
//
// An action argument may be a number or a name; "play" takes an int as a number and anything
// else by its text, the other methods take a string as a name and anything else as a number.
// Action arguments (and the frame argument of "setframe") are popped into the registers ax (the
// action) and bx (the frame), which keep them afterwards. Object names must name an animation
// ("copy") or a drawable ("equal", "blit"): no object is the fatal "no such var:", another kind
// "not an animation:" or "not an image:". An unknown method index is reported and ignored.
#pragma once

#include "scene/Animacja.h"

class asmClass;
class asmVarReg;

class asmClassAnima : public Animacja {
 public:
  enum {
    ANIMA_NOFACTIONS = 0,
    ANIMA_ACTIONNAME = 1,
    ANIMA_ACTIONNR = 2,
    ANIMA_NOFFRAMES = 3,
    ANIMA_FRAMENAME = 4,
    ANIMA_FRAMENR = 5,
    ANIMA_ISPLAYING = 6,
    ANIMA_LODX = 7,
    ANIMA_LODY = 8,
    ANIMA_PLAY = 9,
    ANIMA_SETDELAY = 10,
    ANIMA_SETFRAME = 11,
    ANIMA_STOP = 12,
    ANIMA_SETPOS = 13,
    ANIMA_GETPX = 14,
    ANIMA_GETPY = 15,
    ANIMA_GETCX = 16,
    ANIMA_GETCY = 17,
    ANIMA_GETEX = 18,
    ANIMA_GETEY = 19,
    ANIMA_GETPOSX = 20,
    ANIMA_GETPOSY = 21,
    ANIMA_SETZ = 22,
    ANIMA_GETZ = 23,
    ANIMA_GETDELAY = 24,
    ANIMA_ISIN = 25,
    ANIMA_COPY = 26,
    ANIMA_MOVE = 27,
    ANIMA_GETW = 28,
    ANIMA_GETH = 29,
    ANIMA_HIDE = 30,
    ANIMA_SHOW = 31,
    ANIMA_CLIP = 32,
    ANIMA_PAUSE = 33,
    ANIMA_RESUME = 34,
    ANIMA_NAMEOFACTION = 35,
    ANIMA_ISVISIBLE = 36,
    ANIMA_WITHINCUT = 37,
    ANIMA_LOAD = 38,
    ANIMA_LOADBANK = 39,
    ANIMA_GETPOS = 40,
    ANIMA_PAINT = 41,
    ANIMA_GETRGBA = 42,
    ANIMA_GETRGB = 43,
    ANIMA_NAMEOFFRAME = 44,
    ANIMA_NROFFRAME = 45,
    ANIMA_PUTRGBA = 46,
    ANIMA_PUTRGB = 47,
    ANIMA_EQUAL = 48,
    ANIMA_SUBLOAD = 49,
    ANIMA_SAVEIMAGES = 50,
    ANIMA_LOADIMAGES = 51,
    ANIMA_BLIT = 52,
    ANIMA_HASHPLAY = 53,
    ANIMA_PLAYSMOOTH = 54,
    ANIMA_SETSMOOTH = 55,
    ANIMA_GETSMOOTH = 56,
    ANIMA_SETDRAWMODE = 57,
    ANIMA_RLE = 58,
    ANIMA_BITMASK = 59,
    ANIMA_LOADZOOM = 60,
    ANIMA_METHOD_COUNT = 61
  };

  // No file loaded; class set, registered with the scene's image list, named.
  asmClassAnima(asmClass* descriptor, const char* name);
  // Leaves the scene's image list.
  ~asmClassAnima() override;

  void CallBuiltIn(int index) override;

  void OnFinish() override;    // "onfinish"
  void OnStart() override;     // "onstart"
  void OnEndFrame() override;  // "onendframe"
  // The new frame's sound name is played (bound or not), then "onsetframe".
  void OnSetFrame() override;

  // Appends the actions and images of another description to this animation; the current
  // action, position, delay and z stay. The appended frames keep showing the file's images.
  void SubLoad(const char* path);

  // The "anima" descriptor, built and deleted at every script start and end.
  static asmClass* ClassDescriptor;
  static void CreateClassDescriptor();
  static void DeleteClassDescriptor();
  // Factory of the interpreter's type table.
  static asmClassObj* Create(asmClass* descriptor, const char* name);
};
