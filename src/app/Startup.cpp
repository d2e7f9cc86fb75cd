#include "app/Startup.h"

#include <cstdio>

#include <SDL/SDL.h>

#include "app/BuiltinClasses.h"
#include "app/Programs.h"
#include "engine/GraphAPI.h"
#include "engine/ProgramLoop.h"
#include "engine/SceneManager.h"
#include "engine/Startup.h"
#include "foundation/FileReplacement.h"
#include "foundation/ProcessEnd.h"
#include "foundation/xqBase.h"
#include "platform/QuitSignal.h"
#include "scene/xqFont.h"

namespace {

void CloseDefaultFont() { DefaultFont.Close(); }

// What a quit's deadline says before it ends the process, after what was printed: every save
// under way named as not saved (no temporary file of one stays), and the game's "exit" if it
// runs; the exit code, 1 when something was cut short.
int LastWordsOfAQuit() {
  SayLastWords(EndUnfinishedSaves() + WordsOfACutWork());
  return QuitEndCode();
}

}  // namespace

void WatchQuits() {
  platform::WatchQuitSignals();
  platform::ArmQuitDeadline(&LastWordsOfAQuit);
  QuitPendingHook = &platform::QuitStopsWork;
  QuitForcedHook = &platform::QuitForced;
  SaveUnderWayHook = &platform::SetSaveUnderWay;
}

int SDL_main(int, char**) {
  // Before anything that takes time: a Ctrl+C or SIGTERM from the first instant is a quit
  // request (SDL_Init keeps a handler that is already set) that ends the process within a
  // second whatever holds it, and every line printed is out at once, so a process that dies
  // or is killed leaves what it said.
  WatchQuits();
  InstallAllocationFailureEnd();
  std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
  xqBase document;
  // A missing file leaves every key at its default; a damaged one gives the keys read.
  document.LoadTelling("configs/ruv_config", "configuration");
  if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO) < 0) {
    std::printf("unable to initiazlize SDL: %s\n", SDL_GetError());
    return -1;
  }
  StartupConfig config;
  ReadStartupConfig(document, config);
  ModeList modes;
  if (config.hasScreen) {
    modes = ReadModeList(SDL_ListModes(nullptr, SDL_FULLSCREEN));
    if (modes.none) {
      std::printf("No modes available!\n");
      EndProcess(1);
    }
  }
  ApplyVideoSetup(PlanVideo(config, modes));
  ApplyWindowConfig(config);
  GraphAPI::DefaultFontCloser = &CloseDefaultFont;
  DefaultFont.Open(config.fontPath.c_str(), config.fontSize);
  DefaultFont.MakeGlyphs(config.fontRed, config.fontGreen, config.fontBlue);
  RegisterBuiltinClasses();
  RegisterPrograms();
  ActiveProgram = config.activeGame.c_str();
  SceneManager::Current = new SceneManager();
  RunProgramLoop();
  delete SceneManager::Current;
  SceneManager::Current = nullptr;
  return QuitEndCode();
}
