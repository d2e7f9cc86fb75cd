// The script class "anima": the dispatch of its built-in methods over Animacja and its four
// events as script calls.
#include "scriptlib/asmClassAnima.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/SceneManager.h"
#include "scene/DrawableMethods.h"
#include "scene/ScriptLookup.h"
#include "script/BuiltinSupport.h"
#include "script/asmClass.h"
#include "script/asmMachine.h"
#include "script/asmVar.h"
#include "script/asmVarReg.h"

asmClass* asmClassAnima::ClassDescriptor = nullptr;

namespace {

// One name per ANIMA_ method number, sized by ANIMA_METHOD_COUNT.
const char* const kMethodNames[asmClassAnima::ANIMA_METHOD_COUNT] = {
    "nofactions", "actionname", "actionnr",    "nofframes",   "framename", "framenr",     "isplaying",
    "lodx",       "lody",       "play",        "setdelay",    "setframe",  "stop",        "setpos",
    "getpx",      "getpy",      "getcx",       "getcy",       "getex",     "getey",       "getposx",
    "getposy",    "setz",       "getz",        "getdelay",    "isin",      "copy",        "move",
    "getw",       "geth",       "hide",        "show",        "clip",      "pause",       "resume",
    "nameofaction", "isvisible", "withincut",  "load",        "loadbank",  "getpos",      "paint",
    "getrgba",    "getrgb",     "nameofframe", "nrofframe",   "putrgba",   "putrgb",      "equal",
    "subload",    "saveimages", "loadimages",  "blit",        "hashplay",  "playsmooth",  "setsmooth",
    "getsmooth",  "setdrawmode", "rle",        "bitmask",     "loadzoom"};

// A text that may be missing, pushed as scripts expect it.
void PushText(const char* name) { PushArg(name != nullptr ? name : "null"); }

// An action argument in register ax: true (and its text in name) when it is a string.
bool IsName(asmVarReg* argument, std::string& name) {
  // Only a string slot counts as a name; int and real arguments go the numbered way through
  // GetInt.
  if (argument->GetType() != VAR_STRING) return false;
  name = argument->GetString();
  return true;
}

// Pops a file name or object name (copied: the slot's text lives until the slot is reused).
std::string PopText() { return PopArgString(); }

// The methods "anima" shares with the other script classes of drawables.
DrawableMethod SharedMethod(int index) {
  // Indices not listed here map to kNone and fall through to CallBuiltIn's own switch.
  switch (index) {
    case asmClassAnima::ANIMA_SETPOS: return DrawableMethod::kSetPos;
    case asmClassAnima::ANIMA_MOVE: return DrawableMethod::kMove;
    case asmClassAnima::ANIMA_LODX: return DrawableMethod::kLodX;
    case asmClassAnima::ANIMA_LODY: return DrawableMethod::kLodY;
    case asmClassAnima::ANIMA_GETPX: return DrawableMethod::kGetPx;
    case asmClassAnima::ANIMA_GETPY: return DrawableMethod::kGetPy;
    case asmClassAnima::ANIMA_GETCX: return DrawableMethod::kGetCx;
    case asmClassAnima::ANIMA_GETCY: return DrawableMethod::kGetCy;
    case asmClassAnima::ANIMA_GETEX: return DrawableMethod::kGetEx;
    case asmClassAnima::ANIMA_GETEY: return DrawableMethod::kGetEy;
    case asmClassAnima::ANIMA_GETW: return DrawableMethod::kGetW;
    case asmClassAnima::ANIMA_GETH: return DrawableMethod::kGetH;
    case asmClassAnima::ANIMA_SETZ: return DrawableMethod::kSetZ;
    case asmClassAnima::ANIMA_GETZ: return DrawableMethod::kGetZ;
    case asmClassAnima::ANIMA_SHOW: return DrawableMethod::kShow;
    case asmClassAnima::ANIMA_HIDE: return DrawableMethod::kHide;
    case asmClassAnima::ANIMA_ISVISIBLE: return DrawableMethod::kIsVisible;
    case asmClassAnima::ANIMA_PAUSE: return DrawableMethod::kPause;
    case asmClassAnima::ANIMA_RESUME: return DrawableMethod::kResume;
    case asmClassAnima::ANIMA_CLIP: return DrawableMethod::kClip;
    case asmClassAnima::ANIMA_WITHINCUT: return DrawableMethod::kWithinCut;
    case asmClassAnima::ANIMA_ISIN: return DrawableMethod::kIsIn;
    case asmClassAnima::ANIMA_EQUAL: return DrawableMethod::kEqual;
    case asmClassAnima::ANIMA_BLIT: return DrawableMethod::kBlit;
    case asmClassAnima::ANIMA_PAINT: return DrawableMethod::kPaint;
    case asmClassAnima::ANIMA_GETRGBA: return DrawableMethod::kGetRGBA;
    case asmClassAnima::ANIMA_GETRGB: return DrawableMethod::kGetRGB;
    case asmClassAnima::ANIMA_PUTRGBA: return DrawableMethod::kPutRGBA;
    case asmClassAnima::ANIMA_PUTRGB: return DrawableMethod::kPutRGB;
    case asmClassAnima::ANIMA_RLE: return DrawableMethod::kRle;
    case asmClassAnima::ANIMA_BITMASK: return DrawableMethod::kBitmask;
    default: return DrawableMethod::kNone;
  }
}

}  // namespace

// The new anima joins the current scene manager's images when one exists, and the destructor
// removes it the same way; the name is set after that.
asmClassAnima::asmClassAnima(asmClass* descriptor, const char* name) : Animacja() {
  ReplaceClass(descriptor);
  if (SceneManager::Current != nullptr) SceneManager::Current->AddImage(this);
  SetName(name);
}

asmClassAnima::~asmClassAnima() {
  if (SceneManager::Current != nullptr) SceneManager::Current->RemoveImage(this);
}

void asmClassAnima::CreateClassDescriptor() {
  NewBuiltinDescriptor(ClassDescriptor, kMethodNames, ANIMA_METHOD_COUNT);
}

void asmClassAnima::DeleteClassDescriptor() { DeleteBuiltinDescriptor(ClassDescriptor); }

asmClassObj* asmClassAnima::Create(asmClass* descriptor, const char* name) {
  return new asmClassAnima(descriptor, name);
}

// ---- events ----

void asmClassAnima::OnStart() {
  // Each event runs its script method only when HasEvent reports it for this object.
  if (HasEvent(EVENT_ONSTART)) CallMethod("onstart");
}

void asmClassAnima::OnFinish() {
  if (HasEvent(EVENT_ONFINISH)) CallMethod("onfinish");
}

void asmClassAnima::OnEndFrame() {
  if (HasEvent(EVENT_ONENDFRAME)) CallMethod("onendframe");
}

void asmClassAnima::OnSetFrame() {
  // The current frame's sound is played on every frame change, whether or not onsetframe exists.
  PlayCurrentFrameSound();
  if (HasEvent(EVENT_ONSETFRAME)) CallMethod("onsetframe");
}

// ---- merging another description ----

void asmClassAnima::SubLoad(const char* path) {
  // The file is loaded into a temporary at scale 1 and its contents are appended to this anima;
  // the temporary is destroyed on return.
  Animacja loaded;
  loaded.LoadAnimation(path, 1.0f, 1.0f);
  AppendAnimation(&loaded);
}

// ---- dispatch ----

void asmClassAnima::CallBuiltIn(int index) {
  // Shared drawable methods return here when CallDrawableMethod reports them handled; everything
  // else goes to the switch.
  if (CallDrawableMethod(*this, SharedMethod(index))) return;
  // Filled by IsName when an action argument is a string, and used only within the one case.
  std::string name;
  switch (index) {
    // ---- actions and frames ----
    case ANIMA_NOFACTIONS: PushArg(GetNofActions()); break;
    case ANIMA_ACTIONNAME: PushText(GetActionName()); break;
    case ANIMA_ACTIONNR:
      // actionnr(action): a string gives that action's number. Any other argument is popped and
      // ignored, and the current action's number is pushed.
      PushArg(IsName(PopArg(REG_AX), name) ? GetActionNrByName(name.c_str()) : GetActionNr());
      break;
    case ANIMA_NAMEOFACTION: PushText(GetNameOfAction(PopArgInt())); break;
    case ANIMA_NOFFRAMES: {
      // nofframes(action): a name counts that action's frames, -1 counts the current action's, and
      // any other number counts the given action's.
      asmVarReg* action = PopArg(REG_AX);
      if (IsName(action, name))
        PushArg(GetNofFramesByName(name.c_str()));
      else if (action->GetInt() == -1)
        PushArg(GetNofFrames());
      else
        PushArg(GetNofFramesOfAction(action->GetInt()));
      break;
    }
    case ANIMA_FRAMENAME: PushText(GetCurrentFrameName()); break;
    case ANIMA_FRAMENR: PushArg(GetFrameNr()); break;
    case ANIMA_NAMEOFFRAME: {
      // nameofframe(action, frame): the frame number pops first, then the action into register ax.
      int frame = PopArgInt();
      asmVarReg* action = PopArg(REG_AX);
      PushText(IsName(action, name) ? GetNameOfFrameByName(name.c_str(), frame)
                                    : GetNameOfFrame(action->GetInt(), frame));
      break;
    }
    case ANIMA_NROFFRAME: {
      // nrofframe(action, frameName): the frame name is copied before the action slot is popped.
      std::string frame = PopText();
      asmVarReg* action = PopArg(REG_AX);
      PushArg(IsName(action, name) ? GetNrOfFrameByName(name.c_str(), frame.c_str())
                                   : GetNrOfFrame(action->GetInt(), frame.c_str()));
      break;
    }
    case ANIMA_SETFRAME: {
      // setframe(action, frame): the frame comes from register bx. Action -1 sets the frame within
      // the current action, as in setframe(-1, 3).
      int frame = PopArg(REG_BX)->GetInt();
      asmVarReg* action = PopArg(REG_AX);
      if (IsName(action, name))
        SetActionFrameByName(name.c_str(), frame);
      else if (action->GetInt() == -1)
        SetFrame(frame);
      else
        SetActionFrame(action->GetInt(), frame);
      break;
    }
    case ANIMA_ISPLAYING: {
      // Works the same three ways as nofframes: a name, -1 for the current action, or an action
      // number.
      asmVarReg* action = PopArg(REG_AX);
      if (IsName(action, name))
        PushArg(IsPlayingActionByName(name.c_str()));
      else if (action->GetInt() == -1)
        PushArg(IsPlaying());
      else
        PushArg(IsPlayingAction(action->GetInt()));
      break;
    }
    case ANIMA_PLAY: {
      asmVarReg* action = PopArg(REG_AX);
      // Unlike the cases above, only an int slot plays by number; a real or a string is played by
      // the text GetString gives.
      if (action->GetType() == VAR_INT) {
        Play(action->GetInt());
      } else {
        name = action->GetString();
        PlayByName(name.c_str());
      }
      break;
    }
    case ANIMA_HASHPLAY: {
      asmVarReg* action = PopArg(REG_AX);
      if (IsName(action, name))
        PlayByName(name.c_str());
      else
        Play(action->GetInt());
      // After starting, a delay above 1 gives a random starting tick in 0 .. delay - 1; for
      // example, delay 4 gives 0 to 3. This way animations started together fall out of step.
      if (delay > 1) tickCount = std::rand() % delay;
      break;
    }
    case ANIMA_PLAYSMOOTH: {
      asmVarReg* action = PopArg(REG_AX);
      if (IsName(action, name))
        PlaySmoothByName(name.c_str());
      else
        PlaySmooth(action->GetInt());
      break;
    }
    // Any nonzero argument passes true.
    case ANIMA_STOP: Stop(PopArgInt() != 0); break;
    case ANIMA_SETDELAY: SetDelay(PopArgInt()); break;
    case ANIMA_GETDELAY: PushArg(GetDelay()); break;
    case ANIMA_SETSMOOTH: SetSmooth(PopArgInt()); break;
    case ANIMA_GETSMOOTH: PushArg(smooth); break;

    // ---- files and copies ----
    case ANIMA_LOAD: LoadAnimation(PopText().c_str(), 1.0f, 1.0f); break;
    case ANIMA_LOADZOOM: {
      // loadzoom(path, scaleX, scaleY): scaleY pops first, then scaleX, then the path.
      float scaleY = PopArgReal();
      float scaleX = PopArgReal();
      LoadAnimation(PopText().c_str(), scaleX, scaleY);
      break;
    }
    case ANIMA_SUBLOAD: SubLoad(PopText().c_str()); break;
    case ANIMA_LOADBANK: LoadSoundBank(PopText().c_str()); break;
    case ANIMA_SAVEIMAGES: SaveImages(PopText().c_str()); break;
    case ANIMA_LOADIMAGES: LoadImages(PopText().c_str()); break;
    case ANIMA_COPY: CopyFrom(PopArgAnimation()); break;
    case ANIMA_SETDRAWMODE: SetDrawMode(PopArgInt(), 0); break;

    // ---- position (the point the frames' offsets start from) ----
    case ANIMA_GETPOSX: PushArg(GetPosX()); break;
    case ANIMA_GETPOSY: PushArg(GetPosY()); break;
    case ANIMA_GETPOS:
      // Pushes two results with x first, so y ends on top.
      PushArg(GetPosX());
      PushArg(GetPosY());
      break;
    default:
      // An unknown index is only printed, with the output flushed, and the script goes on; int,
      // real and string call FatalMessage instead.
      std::printf("\nanimation unknown built in method %d", index);
      std::fflush(stdout);
  }
}
