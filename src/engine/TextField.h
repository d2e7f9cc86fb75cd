// A drawable that takes typed keys while it is a program's active text field
// (GameAPI::SetActiveText): the frame loop hands it each key before the program sees it.
// xqTekst is the text field of the scenes; the frame loop reaches it only through these
// operations.
#pragma once

#include "engine/Obraz.h"

class TextField : public Obraz {
public:
  // Locked: typed keys change nothing; unlocked: they edit the field.
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  // Applies the current key event of the scene's input state (when unlocked).
  virtual void OnKey() = 0;
};
