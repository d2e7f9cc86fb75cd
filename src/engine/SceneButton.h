// What the scene's button list and the drawn cursor know of a button: the three offers of the
// pointer (hover, left press, left release), pause and resume, the (z, id) that orders the
// list, and the standard cursor picture that comes back when the pointer leaves every button.
// xqButton is the button; the scene list reaches it only through these operations.
#pragma once

#include "foundation/SlotList.h"
#include "script/asmClassObj.h"

class Obraz;

class SceneButton : public asmClassObj {
public:
  explicit SceneButton(asmClass* descriptor) : asmClassObj(descriptor) {}

  // 1 while the pointer is over the button.
  virtual int OnMouseMove(int x, int y) = 0;
  // 1 when the button took the press / the release.
  virtual int OnMouseDown(int x, int y) = 0;
  virtual int OnMouseUp(int x, int y) = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  // The keys of the list's order, as they were when the button took its pictures.
  virtual int GetSortZ() const = 0;
  virtual int GetSortId() const = 0;
  // The keys the scene's button list is ordered by: the ones the button had when the last
  // button was added. A button whose keys change keeps its place until the next button comes;
  // then every button takes the place its keys have then.
  int GetListedZ() const { return heldAt == Adds ? heldZ : GetSortZ(); }
  int GetListedId() const { return heldAt == Adds ? heldId : GetSortId(); }
  // The scene adds a button: from now on every button is listed by the keys it has now. True
  // when some button's keys changed since the last add (the list needs ordering again).
  static bool NoteAdd();
  // Deleted by a script: leaves the scene's button list (no more hovering, pressing).
  void LeaveWorld() override;

  // The standard cursor picture: the drawn cursor takes it back when the pointer leaves the
  // last hovered button. SetStdCursor keeps its own copy (null: none).
  static void RestoreStdCursor();
  static void SetStdCursor(Obraz* image);
  static void FreeStdCursor();
  static Obraz* GetStdCursor();

  // Where the button stands in the scene's button list (kept by that list).
  SlotListHook slotHook;

protected:
  // A kind of button calls it just before its keys change.
  void KeysChanging();

private:
  // The keys the button had at the last add, kept when they change after it (heldAt == Adds).
  int heldZ = 0;
  int heldId = 0;
  unsigned long long heldAt = 0;
  static unsigned long long Adds;  // buttons added to a scene, from 1 (0 is no add)
  static bool KeysChanged;         // some button's keys changed since the last add
};

// 1 when a's (z, id) is lower than or equal to b's.
int CompareButtons(const SceneButton* a, const SceneButton* b);

// The order of the scene's button list, in which presses and releases are offered: a comes
// before b when its listed (z, id) is higher, or when they are equal and a was made first.
bool OffersBefore(const SceneButton* a, const SceneButton* b);
