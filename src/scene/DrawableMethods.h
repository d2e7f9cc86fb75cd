// Built-in methods that the script classes of drawables ("img", "anima", "text", "menu",
// "path") share: the same arguments popped in the same order, the same operation of Obraz, the
// same results pushed. Each class maps its own method indexes onto DrawableMethod and keeps its
// own dispatch for the rest, including methods of a shared name that mean something else there
// ("getpos" of "anima" is the position, of "img" the drawn position).
#pragma once

class Obraz;

enum class DrawableMethod {
  kNone,  // not shared: the class's own dispatch runs the index
  kSetPos,     // x, y
  kMove,       // dx, dy
  kLodX,       // -> int
  kLodY,       // -> int
  kGetPx,      // -> drawn x
  kGetPy,      // -> drawn y
  kGetCx,      // -> int
  kGetCy,      // -> int
  kGetEx,      // -> int
  kGetEy,      // -> int
  kGetW,       // -> int
  kGetH,       // -> int
  kSetZ,       // z
  kGetZ,       // -> int
  kShow,
  kHide,
  kIsVisible,  // -> int
  kPause,
  kResume,
  kClip,       // x1, y1, x2, y2
  kWithinCut,  // x, y -> int
  kIsIn,       // x, y, check visible, check pixel -> int
  kEqual,      // object name -> int
  kBlit,       // object name
  kPaint,      // r, g, b, a, mode
  kGetRGBA,    // x, y -> r, g, b, a
  kGetRGB,     // x, y -> r, g, b
  kPutRGBA,    // x, y, r, g, b, a
  kPutRGB,     // x, y, r, g, b
  kRle,
  kBitmask     // margin
};

// Runs method on drawable through its virtual operations, arguments popped from the script
// stack and results pushed on it. False, with nothing popped or pushed, for kNone.
bool CallDrawableMethod(Obraz& drawable, DrawableMethod method);
