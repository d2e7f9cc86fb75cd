// GameChooser: the program that runs for the name "gamechooser". It shows the menu described by
// "configs/progs/menu.db" on the standard background, with the system pointer; a left press on
// an item named "asmgame", "zorv", "ptbuilder" or "exit" names the program to run next, and a
// press on any item ends the chooser. It is the only program that names the next program.
#pragma once

#include "scene/SceneProgram.h"

class xqMenu;

class GameChooser : public SceneProgram {
public:
  GameChooser();
  ~GameChooser() override;

  void OnLeftDown() override;
  void OnInit() override;
  void OnExit() override;

  xqMenu* GetMenu() const { return menu; }

  // The menu description it shows.
  static const char* const MenuPath;

private:
  xqMenu* menu;  // made by OnInit, released by OnExit
};
