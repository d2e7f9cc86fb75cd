/*
 * Shows the chooser menu on the standard background with the system pointer; a left press inside
 * the menu records the first checked of four program names as ActiveProgram and stops; OnExit
 * frees background and menu.
 */
#include "app/GameChooser.h"

#include "engine/MouseCursor.h"
#include "engine/SceneManager.h"
#include "engine/ProgramLoop.h"
#include "scene/xqMenu.h"

const char* const GameChooser::MenuPath = "configs/progs/menu.db";

GameChooser::GameChooser() : menu(nullptr) {}

GameChooser::~GameChooser() { FreeObject(menu); }

void GameChooser::OnInit() {
  if (MouseCursor::Current != nullptr) MouseCursor::Current->Hide();
  SceneManager::ShowSysCursor();
  StdBkg();
  NewMenu(menu, MenuPath);
}

void GameChooser::OnLeftDown() {
  // A press outside the menu is ignored; inside it, Stop runs even when no listed item is checked,
  // leaving ActiveProgram as it was.
  if (menu == nullptr || !menu->IsIn(SceneManager::GetMouseX(), SceneManager::GetMouseY(), 1, 1)) return;
  for (const char* program : {"asmgame", "zorv", "ptbuilder", "exit"}) {
    if (menu->IsChecked(program)) {
      ActiveProgram = program;
      break;
    }
  }
  Stop();
}

void GameChooser::OnExit() {
  FreeStdBkg();
  FreeObject(menu);
}
