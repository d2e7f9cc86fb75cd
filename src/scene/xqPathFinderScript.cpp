// The script type "path": the method table of xqPathFinder and the dispatch of its built-in
// methods. Coordinates are screen coordinates, indexes are point slots, region ids those of the
// points; the objects "copy" and "linkanima" name must be a path and an animation.
#include <string>

#include "engine/xqCanvas.h"
#include "scene/Animacja.h"
#include "scene/DrawableMethods.h"
#include "scene/ScriptLookup.h"
#include "scene/xqPathFinder.h"
#include "script/BuiltinSupport.h"
#include "script/ScriptError.h"

// Stays null until CreateClassDescriptor fills it through NewBuiltinDescriptor, and
// DeleteClassDescriptor hands it to DeleteBuiltinDescriptor.
asmClass* xqPathFinder::ClassDescriptor = nullptr;

namespace {

// The array is handed to NewBuiltinDescriptor together with PATH_METHOD_COUNT, and CallBuiltIn
// switches on the PATH_ constants, so each name's position has to match its constant's value.
const char* const kMethodNames[xqPathFinder::PATH_METHOD_COUNT] = {
    "build",        "goto",         "stop",        "show",        "hide",          "copy",
    "stand",        "iswalking",    "move",        "setpos",      "enable",        "disable",
    "setanstep",    "setz",         "getz",        "getidpath",   "getposx",       "getposy",
    "getpx",        "getpy",        "isenabled",   "linkanima",   "getidanpath",   "getidan2path",
    "getidgopath",  "getidan",      "getidan2",    "getidgo",     "setbase",       "getbase",
    "dotcolor",     "setzsize",     "linkfilter",  "unlinkfilter", "setscalepower", "iswayto",
    "excludev",     "scalean",      "getfromver",  "getgover",    "getxver",       "getyver",
    "getanver",     "getbyname",    "unlinkanima", "turn",        "letturn",       "canturn",
    "vecdir",       "shift",        "getmovetype", "setmovetype", "length"};

// The methods "path" shares with the other script classes of drawables.
DrawableMethod SharedMethod(int index) {
  // Only these six indexes map to a shared drawable method. Every other index gives kNone and is
  // left to the switch in CallBuiltIn.
  switch (index) {
    case xqPathFinder::PATH_SETPOS: return DrawableMethod::kSetPos;
    case xqPathFinder::PATH_MOVE: return DrawableMethod::kMove;
    case xqPathFinder::PATH_SETZ: return DrawableMethod::kSetZ;
    case xqPathFinder::PATH_GETZ: return DrawableMethod::kGetZ;
    case xqPathFinder::PATH_SHOW: return DrawableMethod::kShow;
    case xqPathFinder::PATH_HIDE: return DrawableMethod::kHide;
    default: return DrawableMethod::kNone;
  }
}

}  // namespace

void xqPathFinder::CreateClassDescriptor() { NewBuiltinDescriptor(ClassDescriptor, kMethodNames, PATH_METHOD_COUNT); }

void xqPathFinder::DeleteClassDescriptor() { DeleteBuiltinDescriptor(ClassDescriptor); }

asmClassObj* xqPathFinder::Create(asmClass* descriptor, const char* name) {
  return new xqPathFinder(descriptor, name);
}

void xqPathFinder::CallBuiltIn(int index) {
  // When CallDrawableMethod reports the index as handled, the path switch is skipped. The six
  // shared indexes have no case of their own below, so without this step they would reach the
  // fatal default.
  if (CallDrawableMethod(*this, SharedMethod(index))) return;
  switch (index) {
    // Arguments come off the stack last one first, so the script call reads build(file, x, y,
    // speed, tag).
    case PATH_BUILD: {
      int newTag = PopArgInt();
      float newSpeed = PopArgReal();
      int y = PopArgInt();
      int x = PopArgInt();
      std::string file = PopArgString();
      Build(nullptr, file.c_str(), x, y, newSpeed, newTag);
      break;
    }
    // GoTo gives 0 when a walk has started and -1 when there is no way, and that value goes back
    // to the script.
    case PATH_GOTO: {
      int y = PopArgInt();
      int x = PopArgInt();
      PushArg(GoTo(x, y));
      break;
    }
    // A nonzero argument makes Stop run the onfinish handler after the walker stops.
    case PATH_STOP: Stop(PopArgInt()); break;
    // When no path variable has that name, nothing is copied and nothing is pushed, though both
    // arguments have already been consumed.
    case PATH_COPY: {
      float newSpeed = PopArgReal();
      const std::string sourceName = PopArgString();
      if (xqPathFinder* source = GetPathVar(sourceName.c_str())) Copy(nullptr, source, newSpeed);
      break;
    }
    case PATH_STAND: Stand(); break;
    case PATH_ISWALKING: PushArg(IsWalking()); break;
    case PATH_ENABLE: Enable(PopArgInt()); break;
    case PATH_DISABLE: Disable(PopArgInt()); break;
    case PATH_SETANSTEP: SetAnStep(PopArgReal()); break;
    case PATH_GETIDPATH: {
      int b = PopArgInt();
      int a = PopArgInt();
      PushArg(GetIdPath(a, b));
      break;
    }
    // Both names push the path's own offset, not the position of the linked animation.
    case PATH_GETPOSX:
    case PATH_GETPX: PushArg(offsetX); break;
    case PATH_GETPOSY:
    case PATH_GETPY: PushArg(offsetY); break;
    // The argument is a region id, turned into a point slot by GetByName. When no point is found
    // there, no value is pushed.
    case PATH_ISENABLED: {
      int region = PopArgInt();
      if (const xqpathVertex* v = PathVertexAt(graph, GetByName(region))) PushArg(v->IsEnabled());
      break;
    }
    case PATH_LINKANIMA: {
      // A deleted path moves no animation.
      Animacja* animation = PopArgAnimation();
      // The animation is popped before the check, so the argument is consumed whether or not the
      // path still exists.
      if (!IsWithdrawn()) LinkAnima(animation);
      break;
    }
    case PATH_GETIDANPATH: PushArg(GetIdAnPath()); break;
    case PATH_GETIDAN2PATH: PushArg(GetIdAn2Path()); break;
    case PATH_GETIDGOPATH: PushArg(GetIdGoPath()); break;
    case PATH_GETIDAN: PushArg(GetIdAn()); break;
    case PATH_GETIDAN2: PushArg(GetIdAn2()); break;
    case PATH_GETIDGO: PushArg(GetIdGo()); break;
    case PATH_SETBASE: SetBase(PopArgString()); break;
    case PATH_GETBASE: PushArg(GetBase()); break;
    // The colour arrives as r, g, b and is always filled fully opaque. Without a dot, the three
    // arguments are still consumed.
    case PATH_DOTCOLOR: {
      int b = PopArgInt();
      int g = PopArgInt();
      int r = PopArgInt();
      if (dot != nullptr) dot->Fill(r, g, b, 255);
      break;
    }
    case PATH_SETZSIZE: SetZSize(PopArgReal()); break;
    case PATH_LINKFILTER: LinkFilter(); break;
    case PATH_UNLINKFILTER: UnlinkFilter(); break;
    case PATH_SETSCALEPOWER: SetScalePower(PopArgReal()); break;
    // Passing 0 as the third argument means excluded points are neither skipped as ends nor have
    // their mark cleared.
    case PATH_ISWAYTO: {
      int y = PopArgInt();
      int x = PopArgInt();
      PushArg(IsWayTo(x, y, 0));
      break;
    }
    case PATH_EXCLUDEV: ExcludeV(PopArgInt()); break;
    case PATH_SCALEAN: ScaleAn(); break;
    // The script calls getfromver(start, steps, stop); the values are popped in reverse order.
    case PATH_GETFROMVER: {
      int stop = PopArgInt();
      int steps = PopArgInt();
      int start = PopArgInt();
      PushArg(GetFromVer(start, steps, stop));
      break;
    }
    case PATH_GETGOVER: PushArg(GetGoVer(PopArgInt())); break;
    case PATH_GETXVER: PushArg(GetXVer(PopArgInt())); break;
    case PATH_GETYVER: PushArg(GetYVer(PopArgInt())); break;
    case PATH_GETANVER: PushArg(GetAnVer(PopArgInt())); break;
    case PATH_GETBYNAME: PushArg(GetByName(PopArgInt())); break;
    case PATH_UNLINKANIMA: UnlinkAnima(); break;
    case PATH_TURN: {
      std::string direction = PopArgString();
      Turn(direction.c_str());
      break;
    }
    case PATH_LETTURN: SetLetTurn(PopArgInt()); break;
    case PATH_CANTURN: PushArg(GetLetTurn()); break;
    // The current moveType decides the result, so with type 1 only "rr" or "ll" come back.
    case PATH_VECDIR: {
      int dy = PopArgInt();
      int dx = PopArgInt();
      PushArg(VecDir(dx, dy, moveType));
      break;
    }
    case PATH_SHIFT: {
      int dy = PopArgInt();
      int dx = PopArgInt();
      Shift(dx, dy);
      break;
    }
    case PATH_GETMOVETYPE: PushArg(GetMoveType()); break;
    case PATH_SETMOVETYPE: SetMoveType(PopArgInt()); break;
    case PATH_LENGTH: {
      int y = PopArgInt();
      int x = PopArgInt();
      PushArg(Length(x, y));
      break;
    }
    // Only indexes that neither the shared methods nor any case above handle reach this fatal
    // message.
    default: FatalMessage("\npathfinder unknown built in method %d", index);
  }
}
