// The game object: the frame loop's events as calls of the game's script methods, and the
// built-in methods of "gameapi".
#include "scriptlib/asmGameObj.h"

#include <cstdio>

#include "engine/Dzwieki.h"
#include "engine/MusicPlayer.h"
#include "foundation/ProcessEnd.h"
#include "script/BuiltinSupport.h"
#include "script/ScriptError.h"
#include "script/asmClass.h"
#include "script/asmInterpreter.h"
#include "script/asmMachine.h"

// Turns the frame loop's events into calls of the running game's script methods, and answers the
// built-in methods of "gameapi". RunGame checks that the object is an asmGameObj, runs it, and
// hands back the name of the next game. CallBuiltIn reads asmMachine::RunningGame on every call.
// Before any game runs, only "play" is allowed, and it just records the first game's name in the
// current interpreter. After that, each index goes to the running game or to the shared music and
// sound players. The descriptor is built from kMethodNames, whose order must match the GAME_ enum.
asmClass* asmGameObj::ClassDescriptor = nullptr;

namespace {

// The names of the built-in methods, in index order.
const char* const kMethodNames[asmGameObj::GAME_METHOD_COUNT] = {
    "play",       "pause",        "resume",     "exit",         "getgamename",  "setmusicvol",
    "getmusicvol", "playmusic",   "stopmusic",  "stdbkg",       "freestdbkg",   "pausemusic",
    "resumemusic", "ispaused",    "setsndvol",  "getsndvol",    "startmusic",   "endmusic",
    "fadeinmusic", "fadeoutmusic", "loadmusic", "ismusicplaying", "getnextgame"};

// Gives an empty string for a null text, so error messages and pushed results never receive a null
// pointer.
const char* TextOrEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

asmGameObj::asmGameObj(asmClass* descriptor, const char* name) : GameAPI() {
  ReplaceClass(descriptor);
  SetName(name);
}

asmGameObj::~asmGameObj() {}

void asmGameObj::CreateClassDescriptor() { NewBuiltinDescriptor(ClassDescriptor, kMethodNames, GAME_METHOD_COUNT); }

void asmGameObj::DeleteClassDescriptor() { DeleteBuiltinDescriptor(ClassDescriptor); }

asmClassObj* asmGameObj::Create(asmClass* descriptor, const char* name) {
  return new asmGameObj(descriptor, name);
}

void asmGameObj::RunGame(asmClassObj* object, xqString& nextGameName) {
  // dynamic_cast yields null both for a null object and for an object of another class; the error
  // message then carries the object's name when there is one.
  asmGameObj* game = dynamic_cast<asmGameObj*>(object);
  if (game == nullptr)
    ScriptError("not a game object:", TextOrEmpty(object != nullptr ? object->GetName() : nullptr));
  nextGameName = game->Run();
}

// ---- events -------------------------------------------------------------------------------

void asmGameObj::OnMouseMove() { CallMethod("mousemove"); }
void asmGameObj::OnLeftDown() { CallMethod("mouselclick"); }
void asmGameObj::OnRightDown() { CallMethod("mouserclick"); }
void asmGameObj::OnLeftUp() { CallMethod("mouselrel"); }
void asmGameObj::OnRightUp() { CallMethod("mouserrel"); }
void asmGameObj::OnKeyDown() { CallMethod("keydown"); }
void asmGameObj::OnKeyUp() { CallMethod("keyup"); }
void asmGameObj::OnMusicFin() { CallMethod("onmusicfin"); }
void asmGameObj::OnAppMouseOff() { CallMethod("appmouseoff"); }
void asmGameObj::OnAppMouseOn() { CallMethod("appmouseon"); }
void asmGameObj::OnAppActivate() { CallMethod("appactivate"); }
void asmGameObj::OnAppDeactivate() { CallMethod("appdeactivate"); }
void asmGameObj::OnExit() {
  // A quit that ends the process while "exit" runs says it cut it short.
  struct Running {
    // exchange puts "exit" in WorkAQuitCuts and keeps the old value, which the destructor of
    // running restores on any way out of this function, so nested exits restore in reverse order.
    const char* before = WorkAQuitCuts.exchange("exit");
    ~Running() { WorkAQuitCuts.store(before); }
  } running;
  CallMethod("exit");
}

void asmGameObj::OnInit() {
  // The lookup guards the call, unlike the other handlers, which call their method
  // unconditionally.
  if (FindMethod("init") != nullptr) CallMethod("init");
}

// ---- built-in methods of "gameapi" --------------------------------------------------------

void asmGameObj::CallBuiltIn(int index) {
  // Every method acts on the running game, not on the object it was called on.
  asmClassObj* running = asmMachine::RunningGame;
  // With no running game, play pops its name argument and stores it as the interpreter's
  // nextGameName; any other index goes to FatalMessage.
  if (running == nullptr) {
    // The script start: "play" chooses the first game; nothing else has a game to act on.
    if (index != GAME_PLAY) FatalMessage("\ncall game method not within game!\n");
    xqString name(PopArgString());
    if (asmInterpreter::Current != nullptr) asmInterpreter::Current->nextGameName = name;
    return;
  }
  // This range check comes after the no-game case, so an out-of-range index before any game runs
  // reaches FatalMessage instead of this message.
  if (index < 0 || index >= GAME_METHOD_COUNT) {
    std::printf("\nunknown instruction to object game %d\n", index);
    return;
  }
  // The running game may be another kind of asmClassObj; that is reported as a script error, not
  // skipped.
  asmGameObj* game = dynamic_cast<asmGameObj*>(running);
  if (game == nullptr) ScriptError("the running game is not a game object:", TextOrEmpty(running->GetName()));

  switch (index) {
    case GAME_PLAY: {
      xqString name(PopArgString());
      game->PlayGame(name.GetText());
      break;
    }
    case GAME_PAUSE:
      game->Pause();
      break;
    case GAME_RESUME:
      game->Resume();
      break;
    case GAME_EXIT:
      // exit stops nothing itself: it asks the running game to play the game named "exit".
      game->PlayGame("exit");
      break;
    case GAME_GETGAMENAME:
      PushArg(TextOrEmpty(game->GetName()));
      break;
    case GAME_SETMUSICVOL:
      game->SetMusicVol(PopArgInt());
      break;
    case GAME_GETMUSICVOL:
      PushArg(MusicPlayer::Current.GetVol());
      break;
    // playmusic loads and plays through the game, while loadmusic and startmusic do those two
    // steps directly on MusicPlayer::Current.
    case GAME_PLAYMUSIC: {
      xqString path(PopArgString());
      game->LoadMusic(path.GetText());
      game->PlayMusic();
      break;
    }
    case GAME_STOPMUSIC:
      StopMusic();
      break;
    case GAME_STDBKG:
      game->StdBkg();
      break;
    case GAME_FREESTDBKG:
      game->FreeStdBkg();
      break;
    case GAME_PAUSEMUSIC:
      MusicPlayer::Current.Pause();
      break;
    case GAME_RESUMEMUSIC:
      MusicPlayer::Current.Resume();
      break;
    case GAME_ISPAUSED:
      PushArg(game->IsPaused() ? 1 : 0);
      break;
    case GAME_SETSNDVOL:
      Dzwieki::SetGlobalVol(PopArgInt());
      break;
    case GAME_GETSNDVOL:
      PushArg(Dzwieki::GetGlobalVol());
      break;
    case GAME_STARTMUSIC:
      // startmusic passes 0 where fadeinmusic passes its popped argument.
      MusicPlayer::Current.Play(1, 0);
      break;
    case GAME_ENDMUSIC:
      MusicPlayer::Current.Stop(PopArgInt());
      break;
    case GAME_FADEINMUSIC:
      MusicPlayer::Current.Play(1, PopArgInt());
      break;
    case GAME_FADEOUTMUSIC:
      MusicPlayer::Current.FadeOut(PopArgInt());
      break;
    case GAME_LOADMUSIC: {
      xqString path(PopArgString());
      MusicPlayer::Current.Load(path.GetText(), 1);
      break;
    }
    case GAME_ISMUSICPLAYING:
      // Playing is an atomic flag read with load; like ispaused, the result is pushed as 1 or 0.
      PushArg(MusicPlayer::Playing.load() ? 1 : 0);
      break;
    case GAME_GETNEXTGAME:
      PushArg(TextOrEmpty(game->GetNextProgram()));
      break;
  }
}
