// Fuzz target: a script source, compiled and run as the engine runs "scripts/game": the
// global code and every "init", then the games it plays. Each run has a budget of checks
// (backward jumps and calls), and a game runs a few frames of the real frame loop: a mouse
// press and release and a key press and release in the first, an end after the last as the
// script's "exit" makes it, so that "exit" may play the next game (or, should the script stop
// the frame counter, the window's close after two seconds: a quit, forgotten at the next run). File methods work inside the
// sandbox; the shell, the desktop and folder changes are stubbed out for this target.
#include <SDL/SDL.h>

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "app/BuiltinClasses.h"
#include "engine/GameAPI.h"
#include "engine/MusicPlayer.h"
#include "engine/SceneManager.h"
#include "platform/QuitSignal.h"
#include "script/asmInterpreter.h"
#include "script/asmMachine.h"
#include "scene/xqTimery.h"
#include "scriptlib/asmGameObj.h"

namespace {

const long long kChecksPerRun = 20000;
const int kGamesPerRun = 4;
const int kFramesPerGame = 6;
int gamesLeft = 0;

void PushEvent(Uint8 type, SDLKey key = SDLK_a) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP) {
    event.button.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = 10;
    event.button.y = 10;
  } else if (type == SDL_KEYDOWN || type == SDL_KEYUP) {
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.unicode = 'a';
  }
  SDL_PushEvent(&event);
}

void DropEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
}

int framesSeen = 0;

int CountFrame(void* game, void*) {
  if (++framesSeen == kFramesPerGame && game != nullptr) static_cast<GameAPI*>(game)->PlayGame("exit");
  return 0;
}

Uint32 QuitLater(Uint32, void*) {
  PushEvent(SDL_QUIT);
  return 0;
}

// A few frames of each game: the events above are queued before the frame loop starts, and a
// frame-mode timer of the scene counts the frames.
void RunFewFrames(asmClassObj* game, xqString& nextGameName) {
  if (--gamesLeft < 0) return;  // nextGameName stays "exit"
  GameAPI::FrameDelay = 0;
  DropEvents();
  PushEvent(SDL_MOUSEBUTTONDOWN);
  PushEvent(SDL_MOUSEBUTTONUP);
  PushEvent(SDL_KEYDOWN);
  PushEvent(SDL_KEYUP);
  struct FrameCounter {
    xqTimery timer;
    SDL_TimerID fallback = nullptr;
    explicit FrameCounter(GameAPI* game) {
      framesSeen = 0;
      timer.SetUserData(game);
      timer.SetTick(1);
      timer.SetCycles(kFramesPerGame + 1);
      timer.SetTickCallback(&CountFrame);
      timer.Play();
      SceneManager::Current->AddTimer(&timer);
      fallback = SDL_AddTimer(2000, &QuitLater, nullptr);
    }
    ~FrameCounter() {
      SDL_RemoveTimer(fallback);
      SceneManager::Current->RemoveTimer(&timer);
      DropEvents();
    }
  } counter(dynamic_cast<GameAPI*>(game));
  asmGameObj::RunGame(game, nextGameName);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  RegisterBuiltinClasses();
  asmInterpreter::GameRunner = &RunFewFrames;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteInput("scripts/game", reinterpret_cast<const uint8_t*>("main.asm\n"), 9);
  fuzz::WriteInput("scripts/main.asm", data, size);
  asmMachine::FuzzChecksLeft = kChecksPerRun;
  gamesLeft = kGamesPerRun;
  platform::ForgetQuit();
  {
    asmInterpreter interpreter;
    fuzz::CatchEnd([&] { interpreter.Run(); });
    // Whatever ended the run, nothing more is counted while the objects go.
    asmMachine::FuzzChecksLeft = 1LL << 62;
  }
  MusicPlayer::Current.Free();
  fuzz::ClearSandbox();
  return 0;
}
