#include "app/Programs.h"

#include <memory>

#include "app/GameChooser.h"
#include "engine/GraphAPI.h"
#include "engine/MouseCursor.h"
#include "engine/MusicPlayer.h"
#include "engine/ProgramLoop.h"
#include "engine/SceneManager.h"
#include "script/asmInterpreter.h"
#include "tools/pathbuilderGame.h"
#include "tools/zorv2Game.h"

namespace {

// The script games use the drawn cursor: shown, the system's hidden, when the script
// program starts.
void ShowDrawnCursor() {
  if (MouseCursor::Current) MouseCursor::Current->Show();
  SceneManager::HideSysCursor();
}

// The script runtime: the interpreter loads and runs the script games; the music stops
// (without report) when it returns.
void RunScriptGames() {
  if (!asmInterpreter::StartHook) asmInterpreter::StartHook = &ShowDrawnCursor;
  asmInterpreter* interpreter = new asmInterpreter();
  interpreter->Run();
  MusicPlayer::Current.Stop(0);
  delete interpreter;
}

// A program of that kind made, run and deleted (the program chooser's menu names the next
// program).
template <class Program>
void RunProgram() {
  std::unique_ptr<Program> program = std::make_unique<Program>();
  program->Run();
}

// The walk-path editor works in window coordinates: the centring offsets are 0 while it runs.
void RunPathBuilder() {
  GraphAPI::OffsetX = 0;
  GraphAPI::OffsetY = 0;
  RunProgram<pathbuilderGame>();
}

}  // namespace

void RegisterPrograms() {
  RegisterProgram("asmgame", &RunScriptGames);
  RegisterProgram("zorv", &RunProgram<zorv2Game>);
  RegisterProgram("ptbuilder", &RunPathBuilder);
  RegisterProgram("gamechooser", &RunProgram<GameChooser>);
}
