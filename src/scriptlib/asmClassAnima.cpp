// The script class "anima": the dispatch of its built-in methods over Animacja and its four
// events as script calls.
#include "scriptlib/asmClassAnima.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/GraphAPI.h"
#include "engine/SceneManager.h"
#include "script/BuiltinSupport.h"
#include "script/asmClass.h"
#include "script/asmMachine.h"
#include "script/asmVar.h"
#include "script/asmVarReg.h"
#include "scriptlib/ScriptLookup.h"

asmClass* asmClassAnima::ClassDescriptor = nullptr;

namespace {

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
  if (argument->GetType() != VAR_STRING) return false;
  name = argument->GetString();
  return true;
}

// Pops a file name or object name (copied: the slot's text lives until the slot is reused).
std::string PopText() { return PopArgString(); }

}  // namespace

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
  if (HasEvent(EVENT_ONSTART)) CallMethod("onstart");
}

void asmClassAnima::OnFinish() {
  if (HasEvent(EVENT_ONFINISH)) CallMethod("onfinish");
}

void asmClassAnima::OnEndFrame() {
  if (HasEvent(EVENT_ONENDFRAME)) CallMethod("onendframe");
}

void asmClassAnima::OnSetFrame() {
  AkcjaAnimacji* action = GetActionAt(currentAction);
  if (action != nullptr) action->PlayFrameSound();
  if (HasEvent(EVENT_ONSETFRAME)) CallMethod("onsetframe");
}

// ---- merging another description ----

void asmClassAnima::SubLoad(const char* path) {
  Animacja loaded;
  loaded.LoadAnimation(path, 1.0f, 1.0f);
  AppendAnimation(&loaded);
}

// ---- dispatch ----

void asmClassAnima::CallBuiltIn(int index) {
  std::string name;
  switch (index) {
    // ---- actions and frames ----
    case ANIMA_NOFACTIONS: PushArg(GetNofActions()); break;
    case ANIMA_ACTIONNAME: PushText(GetActionName()); break;
    case ANIMA_ACTIONNR:
      PushArg(IsName(PopArg(REG_AX), name) ? GetActionNrByName(name.c_str()) : GetActionNr());
      break;
    case ANIMA_NAMEOFACTION: PushText(GetNameOfAction(PopArgInt())); break;
    case ANIMA_NOFFRAMES: {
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
      int frame = PopArgInt();
      asmVarReg* action = PopArg(REG_AX);
      PushText(IsName(action, name) ? GetNameOfFrameByName(name.c_str(), frame)
                                    : GetNameOfFrame(action->GetInt(), frame));
      break;
    }
    case ANIMA_NROFFRAME: {
      std::string frame = PopText();
      asmVarReg* action = PopArg(REG_AX);
      PushArg(IsName(action, name) ? GetNrOfFrameByName(name.c_str(), frame.c_str())
                                   : GetNrOfFrame(action->GetInt(), frame.c_str()));
      break;
    }
    case ANIMA_SETFRAME: {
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
    case ANIMA_STOP: Stop(PopArgInt() != 0); break;
    case ANIMA_PAUSE: Pause(); break;
    case ANIMA_RESUME: Resume(); break;
    case ANIMA_SETDELAY: SetDelay(PopArgInt()); break;
    case ANIMA_GETDELAY: PushArg(GetDelay()); break;
    case ANIMA_SETSMOOTH: SetSmooth(PopArgInt()); break;
    case ANIMA_GETSMOOTH: PushArg(smooth); break;

    // ---- files and copies ----
    case ANIMA_LOAD: LoadAnimation(PopText().c_str(), 1.0f, 1.0f); break;
    case ANIMA_LOADZOOM: {
      float scaleY = PopArgReal();
      float scaleX = PopArgReal();
      LoadAnimation(PopText().c_str(), scaleX, scaleY);
      break;
    }
    case ANIMA_SUBLOAD: SubLoad(PopText().c_str()); break;
    case ANIMA_LOADBANK: LoadSoundBank(PopText().c_str()); break;
    case ANIMA_SAVEIMAGES: SaveImages(PopText().c_str()); break;
    case ANIMA_LOADIMAGES: LoadImages(PopText().c_str()); break;
    case ANIMA_COPY: CopyFrom(GetAnimationVar(PopText().c_str())); break;
    case ANIMA_SETDRAWMODE: SetDrawMode(PopArgInt(), 0); break;
    case ANIMA_RLE: SetRLE(); break;
    case ANIMA_BITMASK: BuildBitmask(PopArgInt()); break;

    // ---- placing, geometry and pixels ----
    case ANIMA_SETPOS: {
      int y = PopArgInt();
      int x = PopArgInt();
      SetPos(x, y);
      break;
    }
    case ANIMA_MOVE: {
      int dy = PopArgInt();
      int dx = PopArgInt();
      Move(dx, dy);
      break;
    }
    case ANIMA_LODX: PushArg(GetLodX()); break;
    case ANIMA_LODY: PushArg(GetLodY()); break;
    case ANIMA_GETPX: PushArg(GetScreenX()); break;
    case ANIMA_GETPY: PushArg(GetScreenY()); break;
    case ANIMA_GETPOSX: PushArg(GetPosX()); break;
    case ANIMA_GETPOSY: PushArg(GetPosY()); break;
    case ANIMA_GETPOS:
      PushArg(GetPosX());
      PushArg(GetPosY());
      break;
    case ANIMA_GETCX: PushArg(GetCenterX()); break;
    case ANIMA_GETCY: PushArg(GetCenterY()); break;
    case ANIMA_GETEX: PushArg(GetEndX()); break;
    case ANIMA_GETEY: PushArg(GetEndY()); break;
    case ANIMA_GETW: PushArg(GetWidth()); break;
    case ANIMA_GETH: PushArg(GetHeight()); break;
    case ANIMA_SETZ: SetZ(PopArgInt()); break;
    case ANIMA_GETZ: PushArg(GetZ()); break;
    case ANIMA_HIDE: Hide(); break;
    case ANIMA_SHOW: Show(); break;
    case ANIMA_ISVISIBLE: PushArg(IsVisible()); break;
    case ANIMA_CLIP: {
      int y2 = PopArgInt();
      int x2 = PopArgInt();
      int y1 = PopArgInt();
      int x1 = PopArgInt();
      SetClip(x1, y1, x2, y2);
      break;
    }
    case ANIMA_WITHINCUT: {
      int y = PopArgInt();
      int x = PopArgInt();
      PushArg(IsWithinCut(x, y));
      break;
    }
    case ANIMA_ISIN: {
      int checkTransparent = PopArgInt() != 0;
      int checkVisible = PopArgInt() != 0;
      int y = PopArgInt();
      int x = PopArgInt();
      PushArg(IsIn(x, y, checkVisible, checkTransparent));
      break;
    }
    case ANIMA_EQUAL: PushArg(Equal(GetImageVar(PopText().c_str()))); break;
    case ANIMA_BLIT: Blit(GetImageVar(PopText().c_str())); break;
    case ANIMA_PAINT: {
      int mode = PopArgInt();
      int a = PopArgInt();
      int b = PopArgInt();
      int g = PopArgInt();
      int r = PopArgInt();
      Paint(r, g, b, a, mode);
      break;
    }
    case ANIMA_GETRGBA: {
      int y = PopArgInt();
      int x = PopArgInt();
      int r = 0, g = 0, b = 0, a = 0;
      GetRGBA(x, y, r, g, b, a);
      PushArg(r);
      PushArg(g);
      PushArg(b);
      PushArg(a);
      break;
    }
    case ANIMA_GETRGB: {
      int y = PopArgInt();
      int x = PopArgInt();
      int r = 0, g = 0, b = 0;
      GetRGB(x, y, r, g, b);
      PushArg(r);
      PushArg(g);
      PushArg(b);
      break;
    }
    case ANIMA_PUTRGBA: {
      int a = PopArgInt();
      int b = PopArgInt();
      int g = PopArgInt();
      int r = PopArgInt();
      int y = PopArgInt();
      int x = PopArgInt();
      PutRGBA(x, y, r, g, b, a);
      break;
    }
    case ANIMA_PUTRGB: {
      int b = PopArgInt();
      int g = PopArgInt();
      int r = PopArgInt();
      int y = PopArgInt();
      int x = PopArgInt();
      PutRGB(x, y, r, g, b);
      break;
    }
    default:
      std::printf("\nanimation unknown built in method %d", index);
      std::fflush(stdout);
  }
}
