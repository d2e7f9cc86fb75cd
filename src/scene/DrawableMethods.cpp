// The built-in methods shared by the script classes of drawables.
#include "scene/DrawableMethods.h"

#include "engine/Obraz.h"
#include "scene/ScriptLookup.h"
#include "script/BuiltinSupport.h"

namespace {

// The two coordinates of one script argument pair, kept together so that each case pops them in
// one place.
struct Point {
  int x;
  int y;
};

// Pops a point given as x, y.
Point PopPoint() {
  // y is popped before x because the later argument lies on top of the stack, so a script call
  // passing x then y gives y to the first pop.
  const int y = PopArgInt();
  const int x = PopArgInt();
  return {x, y};
}

}  // namespace

// Every case but kNone pops its arguments, runs one Obraz operation and pushes its results, then
// returns true; kNone returns false before touching the stack.
bool CallDrawableMethod(Obraz& drawable, DrawableMethod method) {
  switch (method) {
    case DrawableMethod::kNone: return false;

    // ---- placing and geometry ----
    case DrawableMethod::kSetPos: {
      // The point is the whole argument list here, so it is popped directly; the same holds for
      // kMove and kWithinCut.
      const Point at = PopPoint();
      drawable.SetPos(at.x, at.y);
      break;
    }
    case DrawableMethod::kMove: {
      const Point by = PopPoint();
      drawable.Move(by.x, by.y);
      break;
    }
    case DrawableMethod::kLodX: PushArg(drawable.GetLodX()); break;
    case DrawableMethod::kLodY: PushArg(drawable.GetLodY()); break;
    case DrawableMethod::kGetPx: PushArg(drawable.GetScreenX()); break;
    case DrawableMethod::kGetPy: PushArg(drawable.GetScreenY()); break;
    case DrawableMethod::kGetCx: PushArg(drawable.GetCenterX()); break;
    case DrawableMethod::kGetCy: PushArg(drawable.GetCenterY()); break;
    case DrawableMethod::kGetEx: PushArg(drawable.GetEndX()); break;
    case DrawableMethod::kGetEy: PushArg(drawable.GetEndY()); break;
    case DrawableMethod::kGetW: PushArg(drawable.GetWidth()); break;
    case DrawableMethod::kGetH: PushArg(drawable.GetHeight()); break;
    case DrawableMethod::kSetZ: drawable.SetZ(PopArgInt()); break;
    case DrawableMethod::kGetZ: PushArg(drawable.GetZ()); break;
    case DrawableMethod::kShow: drawable.Show(); break;
    case DrawableMethod::kHide: drawable.Hide(); break;
    case DrawableMethod::kIsVisible: PushArg(drawable.IsVisible()); break;
    case DrawableMethod::kPause: drawable.Pause(); break;
    case DrawableMethod::kResume: drawable.Resume(); break;
    case DrawableMethod::kClip: {
      int corners[4];
      // The four values go to SetClip in array order, as PopArgInts fills the array.
      PopArgInts(corners);
      drawable.SetClip(corners[0], corners[1], corners[2], corners[3]);
      break;
    }
    case DrawableMethod::kWithinCut: {
      const Point at = PopPoint();
      PushArg(drawable.IsWithinCut(at.x, at.y));
      break;
    }
    case DrawableMethod::kIsIn: {
      // The flags are popped in reverse of the documented order (check pixel first, then check
      // visible, then the point), and each is reduced to 0 or 1 by the comparison.
      const int checkPixel = PopArgInt() != 0;
      const int checkVisible = PopArgInt() != 0;
      const Point at = PopPoint();
      PushArg(drawable.IsIn(at.x, at.y, checkVisible, checkPixel));
      break;
    }

    // ---- other drawables, pixels and settings ----
    case DrawableMethod::kEqual: PushArg(drawable.Equal(PopArgImage())); break;
    case DrawableMethod::kBlit: drawable.Blit(PopArgImage()); break;
    case DrawableMethod::kPaint: {
      // Five values: the four colour channels followed by the mode, handed to Paint in array
      // order.
      int rgbaMode[5];
      PopArgInts(rgbaMode);
      drawable.Paint(rgbaMode[0], rgbaMode[1], rgbaMode[2], rgbaMode[3], rgbaMode[4]);
      break;
    }
    case DrawableMethod::kGetRGBA: {
      const Point at = PopPoint();
      // The four results are pushed r first and a last, so a ends on top of the stack.
      int r = 0, g = 0, b = 0, a = 0;
      drawable.GetRGBA(at.x, at.y, r, g, b, a);
      PushArg(r);
      PushArg(g);
      PushArg(b);
      PushArg(a);
      break;
    }
    case DrawableMethod::kGetRGB: {
      const Point at = PopPoint();
      int r = 0, g = 0, b = 0;
      drawable.GetRGB(at.x, at.y, r, g, b);
      PushArg(r);
      PushArg(g);
      PushArg(b);
      break;
    }
    case DrawableMethod::kPutRGBA: {
      // The colour values are popped before the point because they follow x and y in the argument
      // list x, y, r, g, b, a.
      int rgba[4];
      PopArgInts(rgba);
      const Point at = PopPoint();
      drawable.PutRGBA(at.x, at.y, rgba[0], rgba[1], rgba[2], rgba[3]);
      break;
    }
    case DrawableMethod::kPutRGB: {
      int rgb[3];
      PopArgInts(rgb);
      const Point at = PopPoint();
      drawable.PutRGB(at.x, at.y, rgb[0], rgb[1], rgb[2]);
      break;
    }
    case DrawableMethod::kRle: drawable.SetRLE(); break;
    case DrawableMethod::kBitmask: drawable.BuildBitmask(PopArgInt()); break;
  }
  return true;
}
