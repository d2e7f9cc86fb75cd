// The script class "filter": the method table of xqFilter and the dispatch of its built-in
// methods. Reals are script reals (32-bit floats) widened to the filter's doubles and pushed
// back as reals; every object a method takes must name a drawable.
#include "engine/Obraz.h"
#include "foundation/WrapMath.h"
#include "scene/ScriptLookup.h"
#include "scene/xqFilter.h"
#include "script/BuiltinSupport.h"
#include "script/ScriptError.h"

// Stays null until CreateClassDescriptor builds it from the method names below;
// DeleteClassDescriptor releases it.
asmClass* xqFilter::ClassDescriptor = nullptr;

namespace {

// Entry i is the script name of built-in method i, so the order must follow the FILTER_* indices
// exactly: "getpx" is 0, "umask" is 39, and FILTER_METHOD_COUNT sizes the table.
const char* const kMethodNames[xqFilter::FILTER_METHOD_COUNT] = {
    "getpx",       "getpy",          "getw",       "geth",           "getex",        "getey",
    "getcx",       "getcy",          "normal",     "setzoom",        "rotate",       "rotatezoom",
    "setzoomxy",   "rotatezoomxy",   "link",       "unlink",         "setsmooth",    "isin",
    "setpivottype", "blend",         "removeblend", "removeallblend", "setopacity",  "getopacity",
    "setrotpoint", "getzoomx",       "getzoomy",   "setangle",       "getangle",     "setanglezoom",
    "setanglezoomxy", "mask",        "setrotate",  "getlevel",       "setlevel",     "reversexy",
    "setmaskalpha", "lineardodge",   "loupe",      "umask"};

}  // namespace

void xqFilter::CreateClassDescriptor() { NewBuiltinDescriptor(ClassDescriptor, kMethodNames, FILTER_METHOD_COUNT); }

void xqFilter::DeleteClassDescriptor() { DeleteBuiltinDescriptor(ClassDescriptor); }

asmClassObj* xqFilter::Create(asmClass* descriptor, const char* name) { return new xqFilter(descriptor, name); }

// Arguments come off the stack last first, so each case pops the script's final argument before
// the earlier ones: "setzoomxy(zx, zy)" pops zy, then zx. Getters push a single value.
void xqFilter::CallBuiltIn(int index) {
  switch (index) {
    // ---- the result's geometry ----
    case FILTER_GETPX: PushArg(result.x); break;
    case FILTER_GETPY: PushArg(result.y); break;
    case FILTER_GETW: PushArg(result.w); break;
    case FILTER_GETH: PushArg(result.h); break;
    // The far and centre edges are derived from the result's placement. With x 10 and w 31, getex
    // gives 41 and getcx gives 25, because w / 2 drops the remainder.
    case FILTER_GETEX: PushArg(WrapAdd(result.x, result.w)); break;
    case FILTER_GETEY: PushArg(WrapAdd(result.y, result.h)); break;
    case FILTER_GETCX: PushArg(WrapAdd(result.x, result.w / 2)); break;
    case FILTER_GETCY: PushArg(WrapAdd(result.y, result.h / 2)); break;
    // The script passes x, y, checkVisible, checkTransparent. Both flags are reduced to 0 or 1,
    // and the test runs against the filter's result rather than the target's own picture. With no
    // target the answer is 0.
    case FILTER_ISIN: {
      int checkTransparent = PopArgInt() != 0;
      int checkVisible = PopArgInt() != 0;
      int y = PopArgInt();
      int x = PopArgInt();
      PushArg(target != nullptr ? target->IsInImage(x, y, checkVisible, checkTransparent, &result) : 0);
      break;
    }

    // ---- transform ----
    case FILTER_NORMAL: ResetTransform(); break;
    case FILTER_SETZOOM: SetZoom(PopArgReal()); break;
    // "rotate" is relative to the current angle, while "setangle" is absolute. With the angle at
    // 30, rotate(15) calls SetAngle(45).
    case FILTER_ROTATE: SetAngle(angle + PopArgReal()); break;
    case FILTER_ROTATEZOOM: {
      // The values are popped as script floats and widened to double only when passed to the
      // setter.
      float zoom = PopArgReal();
      float degrees = PopArgReal();
      SetAngleZoom(angle + degrees, zoom);
      break;
    }
    case FILTER_SETZOOMXY: {
      float zy = PopArgReal();
      float zx = PopArgReal();
      SetZoomXY(zx, zy);
      break;
    }
    case FILTER_ROTATEZOOMXY: {
      float zy = PopArgReal();
      float zx = PopArgReal();
      float degrees = PopArgReal();
      SetAngleZoomXY(angle + degrees, zx, zy);
      break;
    }
    // "setangle" and "setrotate" are the same method.
    case FILTER_SETANGLE:
    case FILTER_SETROTATE: SetAngle(PopArgReal()); break;
    case FILTER_SETANGLEZOOM: {
      float zoom = PopArgReal();
      float degrees = PopArgReal();
      SetAngleZoom(degrees, zoom);
      break;
    }
    case FILTER_SETANGLEZOOMXY: {
      float zy = PopArgReal();
      float zx = PopArgReal();
      float degrees = PopArgReal();
      SetAngleZoomXY(degrees, zx, zy);
      break;
    }
    // Narrowed back to float because scripts hold reals as 32-bit floats.
    case FILTER_GETZOOMX: PushArg(static_cast<float>(zoomX)); break;
    case FILTER_GETZOOMY: PushArg(static_cast<float>(zoomY)); break;
    case FILTER_GETANGLE: PushArg(static_cast<float>(angle)); break;
    case FILTER_SETSMOOTH: SetSmooth(PopArgInt()); break;
    case FILTER_SETPIVOTTYPE: SetPivotType(PopArgInt()); break;
    case FILTER_SETROTPOINT: {
      int y = PopArgInt();
      int x = PopArgInt();
      SetRotPoint(x, y);
      break;
    }

    // ---- target ----
    case FILTER_LINK: {
      // A deleted filter links nothing: the drawable is left as it is.
      Obraz* drawable = PopArgImage();
      // The drawable is popped before the check so the argument leaves the stack even when the
      // filter is withdrawn.
      if (!IsWithdrawn()) Link(drawable);
      break;
    }
    case FILTER_UNLINK: Unlink(); break;

    // ---- layers, opacity, one-off results ----
    case FILTER_BLEND: AddBlend(PopArgImage(), LAYER_BLEND); break;
    case FILTER_MASK: AddBlend(PopArgImage(), LAYER_MASK); break;
    case FILTER_LINEARDODGE: AddBlend(PopArgImage(), LAYER_LINEARDODGE); break;
    case FILTER_LOUPE: AddBlend(PopArgImage(), LAYER_LOUPE); break;
    case FILTER_UMASK: AddBlend(PopArgImage(), LAYER_UMASK); break;
    case FILTER_REMOVEBLEND: RemoveBlend(PopArgImage()); break;
    case FILTER_REMOVEALLBLEND: RemoveAllBlends(); break;
    case FILTER_SETMASKALPHA: SetMaskAlpha(PopArgInt()); break;
    case FILTER_SETOPACITY: SetOpacity(PopArgInt()); break;
    case FILTER_GETOPACITY: PushArg(opacity); break;
    case FILTER_GETLEVEL: PushArg(level); break;
    case FILTER_SETLEVEL: SetLevel(PopArgInt()); break;
    case FILTER_REVERSEXY: {
      int vertical = PopArgInt();
      int horizontal = PopArgInt();
      ReverseXY(horizontal, vertical);
      break;
    }
    // Reached only for an index outside the method table.
    default: FatalMessage("\nfilter unknown built in method %d\n", index);
  }
}
