// The built-in methods of "engine".
#include "scriptlib/asmClassEngine.h"

#include <SDL/SDL.h>

#include <climits>
#include <cstdio>
#include <string>

#include "engine/Dzwieki.h"
#include "engine/GameAPI.h"
#include "engine/GraphAPI.h"
#include "engine/MusicPlayer.h"
#include "engine/Obraz.h"
#include "engine/SceneManager.h"
#include "foundation/TextHelpers.h"
#include "platform/Platform.h"
#include "scene/ScriptLookup.h"
#include "scene/xqButton.h"
#include "script/BuiltinSupport.h"
#include "script/asmClass.h"
#include "script/asmInterpreter.h"
#include "script/asmMachine.h"

asmClass* asmClassEngine::ClassDescriptor = nullptr;
// Set by "setpath"; nothing in this file reads it.
xqString asmClassEngine::StoredPath("");

namespace {

// The names of the built-in methods, in index order.
const char* const kMethodNames[asmClassEngine::ENGINE_METHOD_COUNT] = {
    "getimg",        "removeimg",      "removesnd",     "print",          "refresh",
    "sortimages",    "stdbutcursor",   "actclassname",  "varexist",       "setdebugstate",
    "getticks",      "fileexist",      "printtypes",    "redraw",         "redrawnoblit",
    "getstack",      "getspecialpath", "mkdir",         "chdir",          "getscreenres",
    "setsndvol",     "setfullscreen",  "getscreensize", "setscreensize",  "getscreenscale",
    "setvideomode",  "setloopdelay",   "getloopdelay",  "setfps",         "system",
    "linkwww",       "getsavepath",    "setmusicvol",   "getmusicvol",    "startmusic",
    "endmusic",      "fadeinmusic",    "fadeoutmusic",  "loadmusic",      "ismusicplaying",
    "getactmusic",   "playmusic",      "stopmusic",     "islocalmusic",   "getappsize",
    "getscreenoffset", "setpath",      "isaudio",       "getxandro",      "getdesktopres"};

// A full redraw of the scene now, without ticking; the window is updated only when
// updateScreen is set (the previous frame stays shown otherwise).
void RedrawNow(bool updateScreen) {
  // Animation is switched off so that the forced redraw does not advance any animation, and a
  // resort is requested so the drawing order is rebuilt.
  SceneManager::AnimateEnabled = 0;
  if (!updateScreen) SceneManager::ScreenUpdateEnabled = 0;
  SceneManager::RequestRedraw();
  SceneManager::ResortRequested = 1;
  if (SceneManager::Current != nullptr) SceneManager::Current->Redraw();
  // Both flags are set back to 1, not to the values they had before the call.
  SceneManager::ScreenUpdateEnabled = 1;
  SceneManager::AnimateEnabled = 1;
}

// The image under a point, popped as x, y, check visible, check pixel, z min, z max.
void PushImageAt() {
  // The script order is (x, y, check visible, check pixel, z min, z max); the arguments pop
  // last-first.
  int zMax = PopArgInt();
  int zMin = PopArgInt();
  int checkPixel = PopArgInt();
  int checkVisible = PopArgInt();
  int y = PopArgInt();
  int x = PopArgInt();
  Obraz* found = nullptr;
  if (SceneManager::Current != nullptr)
    found = SceneManager::Current->GetImgAt(x, y, checkVisible != 0, checkPixel != 0, zMin, zMax);
  // No image, or one without a name (the standard background), is "null".
  PushArg(found != nullptr && found->GetName() != nullptr ? found->GetName() : "null");
}

// The named drawable leaves the scene's image list; a redraw is requested in any case.
void RemoveImage() {
  // GetImageVar resolves the name before any scene test. Without a scene only a redraw is
  // requested.
  Obraz* image = GetImageVar(PopArgString());
  if (SceneManager::Current != nullptr)
    SceneManager::Current->RemoveImage(image);
  else
    SceneManager::RequestRedraw();
}

void PushSpecialPath() {
  std::string kind = PopArgString();
  std::string folder;
  // "appdata" is the only kind recognised; any other kind, or a failed lookup of that folder,
  // pushes "null".
  if (kind == "appdata" && platform::AppDataFolder(folder))
    PushArg(folder.c_str());
  else
    PushArg("null");
}

void SetSoundVolume(int percent) {
  if (SceneManager::Current != nullptr) {
    // With a scene, the scene takes the value as given; otherwise it is clamped here, so 150
    // becomes 100 and -5 becomes 0.
    SceneManager::Current->SetSndVol(percent);
    return;
  }
  Dzwieki::SetGlobalVol(percent < 0 ? 0 : percent > 100 ? 100 : percent);
}

void PushMusicName() {
  const char* name = MusicPlayer::Current.GetFileName();
  PushArg(name != nullptr ? name : "null");
}

}  // namespace

asmClassEngine::asmClassEngine(asmClass* descriptor, const char* name) : asmClassObj(descriptor) {
  SetName(name);
}

asmClassEngine::~asmClassEngine() {}

void asmClassEngine::CreateClassDescriptor() { NewBuiltinDescriptor(ClassDescriptor, kMethodNames, ENGINE_METHOD_COUNT); }

void asmClassEngine::DeleteClassDescriptor() { DeleteBuiltinDescriptor(ClassDescriptor); }

asmClassObj* asmClassEngine::Create(asmClass* descriptor, const char* name) {
  return new asmClassEngine(descriptor, name);
}

int asmClassEngine::DelayForRate(float framesPerSecond, int currentDelay) {
  // This test also catches zero, negative and NaN rates, which keep the current delay.
  if (!(framesPerSecond > 0.0f)) return currentDelay;
  // Example: 60 fps gives 16.67 + 0.5, truncated to 17 ms; 30 fps gives 33.83, truncated to 33 ms.
  double delay = static_cast<double>(1000.0f / framesPerSecond) + 0.5;
  // A tiny rate such as 1e-7 gives about 10^10 ms, which is clamped to INT_MAX instead of being
  // converted out of the int range.
  if (delay >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(delay);
}

void asmClassEngine::CallBuiltIn(int index) {
  switch (index) {
    // --- scene and interpreter ---
    case ENGINE_GETIMG:
      PushImageAt();
      break;
    case ENGINE_REMOVEIMG:
      RemoveImage();
      break;
    case ENGINE_REMOVESND:
    // These three methods take no action here.
    case ENGINE_PRINT:
    case ENGINE_SETVIDEOMODE:
      break;
    case ENGINE_REFRESH:
      SceneManager::RequestRedraw();
      break;
    case ENGINE_SORTIMAGES:
      if (SceneManager::Current != nullptr) SceneManager::Current->SortImages();
      break;
    case ENGINE_REDRAW:
      RedrawNow(true);
      break;
    case ENGINE_REDRAWNOBLIT:
      RedrawNow(false);
      break;
    case ENGINE_STDBUTCURSOR:
      // The buttons keep their own copy: a deleted picture changes nothing.
      if (Obraz* image = GetImageVar(PopArgString())) xqButton::SetStdCursor(image);
      break;
    case ENGINE_ACTCLASSNAME: {
      asmClassObj* active = asmMachine::ActiveObject;
      // This is the object whose method is running; it gives "null" when there is none or it has
      // no name.
      PushArg(active != nullptr && active->GetName() != nullptr ? active->GetName() : "null");
      break;
    }
    case ENGINE_VAREXIST: {
      // A deleted object is not named any more, also where a method of it still runs.
      const asmClassObj* found = FindScriptVar(PopArgString());
      // The name is resolved first; a name that is found but withdrawn still pushes 0.
      PushArg(found != nullptr && !found->IsWithdrawn() ? 1 : 0);
      break;
    }
    case ENGINE_SETDEBUGSTATE:
      asmMachine::TraceLevel = PopArgInt();
      break;
    case ENGINE_PRINTTYPES:
      // The type table is dumped only when an interpreter and its type table both exist.
      if (asmInterpreter::Current != nullptr && asmInterpreter::Current->types != nullptr)
        asmInterpreter::Current->types->Dump();
      break;
    case ENGINE_GETSTACK:
      PushArg(asmMachine::StackIndex);
      break;
    case ENGINE_GETTICKS:
      // Milliseconds since SDL was initialised, narrowed to int.
      PushArg(static_cast<int>(SDL_GetTicks()));
      break;

    // --- files, folders and the shell ---
    case ENGINE_FILEEXIST:
      PushArg(FileExists(PopArgString()) ? 1 : 0);
      break;
    case ENGINE_MKDIR:
      // The platform call's result is pushed as is; "chdir" below does the same.
      PushArg(platform::MakeFolder(PopArgString()));
      break;
    case ENGINE_CHDIR:
      PushArg(platform::ChangeFolder(PopArgString()));
      break;
    case ENGINE_GETSPECIALPATH:
      PushSpecialPath();
      break;
    case ENGINE_GETSAVEPATH:
      // A fixed relative folder, independent of the platform.
      PushArg("saves/");
      break;
    case ENGINE_SYSTEM:
      // The script's text is passed to the platform as a command.
      platform::RunCommand(PopArgString());
      break;
    case ENGINE_LINKWWW:
      platform::OpenWithDesktop(PopArgString());
      break;
    case ENGINE_SETPATH:
      StoredPath = PopArgString();
      break;

    // --- screen, window and timing ---
    case ENGINE_GETSCREENRES:
      // Width is pushed before height; every pair in this group uses the same order.
      PushArg(GraphAPI::ScreenWidth);
      PushArg(GraphAPI::ScreenHeight);
      break;
    case ENGINE_GETAPPSIZE:
      PushArg(GraphAPI::AppWidth);
      PushArg(GraphAPI::AppHeight);
      break;
    case ENGINE_GETSCREENSIZE:
      // Each dimension is the smaller of the screen image and the application size.
      PushArg(MinInt(GraphAPI::ScreenImage.w, GraphAPI::AppWidth));
      PushArg(MinInt(GraphAPI::ScreenImage.h, GraphAPI::AppHeight));
      break;
    case ENGINE_SETSCREENSIZE: {
      int h = PopArgInt();
      int w = PopArgInt();
      // An empty or negative drawing area would give zero or negative scale factors.
      if (w > 0 && h > 0) GraphAPI::SetScreenSize(w, h);
      break;
    }
    case ENGINE_GETSCREENSCALE:
      PushArg(GraphAPI::ScaleX);
      PushArg(GraphAPI::ScaleY);
      break;
    case ENGINE_GETSCREENOFFSET:
      PushArg(GraphAPI::OffsetX);
      PushArg(GraphAPI::OffsetY);
      break;
    case ENGINE_GETXANDRO:
      PushArg(GraphAPI::ViewOffsetX);
      // Only the X offset is pushed.
      break;
    case ENGINE_GETDESKTOPRES:
      PushArg(GraphAPI::DesktopWidth);
      PushArg(GraphAPI::DesktopHeight);
      break;
    case ENGINE_SETFULLSCREEN:
      GraphAPI::SetFullScreen(PopArgInt());
      // A redraw is requested after the switch.
      SceneManager::RequestRedraw();
      break;
    case ENGINE_ISAUDIO:
      PushArg(GraphAPI::AudioOpened ? 1 : 0);
      break;
    case ENGINE_SETLOOPDELAY:
      // The value is stored unchecked, unlike "setfps", which derives it through DelayForRate.
      GameAPI::FrameDelay = PopArgInt();
      break;
    case ENGINE_GETLOOPDELAY:
      PushArg(GameAPI::FrameDelay);
      break;
    case ENGINE_SETFPS:
      GameAPI::FrameDelay = DelayForRate(PopArgReal(), GameAPI::FrameDelay);
      break;

    // --- sound and music (the music is loaded without the local flag) ---
    case ENGINE_SETSNDVOL:
      SetSoundVolume(PopArgInt());
      break;
    case ENGINE_SETMUSICVOL:
      MusicPlayer::Current.SetVol(PopArgInt());
      break;
    case ENGINE_GETMUSICVOL:
      PushArg(MusicPlayer::Current.GetVol());
      break;
    case ENGINE_LOADMUSIC:
      // This only loads. "playmusic" loads and then calls Play(-1, 0), while "startmusic" and
      // "fadeinmusic" call Play(1, ...) on what is already loaded.
      MusicPlayer::Current.Load(PopArgString(), 0);
      break;
    case ENGINE_PLAYMUSIC:
      MusicPlayer::Current.Load(PopArgString(), 0);
      MusicPlayer::Current.Play(-1, 0);
      break;
    case ENGINE_STARTMUSIC:
      MusicPlayer::Current.Play(1, 0);
      break;
    case ENGINE_FADEINMUSIC:
      MusicPlayer::Current.Play(1, PopArgInt());
      break;
    case ENGINE_FADEOUTMUSIC:
      MusicPlayer::Current.FadeOut(PopArgInt());
      break;
    case ENGINE_ENDMUSIC:
      MusicPlayer::Current.Stop(PopArgInt());
      break;
    case ENGINE_STOPMUSIC:
      MusicPlayer::Current.Stop(0);
      break;
    case ENGINE_ISMUSICPLAYING:
      // Reads the player's atomic playing flag rather than asking the current player.
      PushArg(MusicPlayer::Playing.load() != 0 ? 1 : 0);
      break;
    case ENGINE_GETACTMUSIC:
      PushMusicName();
      break;
    case ENGINE_ISLOCALMUSIC:
      PushArg(MusicPlayer::Current.IsLocal());
      break;

    default:
      // An unknown index is only printed, not fatal as in "db", "button" and "snd".
      std::printf("engine unknown built in method %d\n", index);
      break;
  }
}
