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
};

// The order of the scene's button list: 1 when a's (z, id) is lower than or equal to b's.
int CompareButtons(const SceneButton* a, const SceneButton* b);

// Precedence test of the shared pointer-array sort: element belongs before pivot when its
// (z, id) is higher, or equal (the list is hit-tested from its start).
inline bool ArrayPrecedes(const SceneButton* pivot, const SceneButton* element)
{
  return element->GetSortZ() > pivot->GetSortZ() ||
         (element->GetSortZ() == pivot->GetSortZ() && element->GetSortId() >= pivot->GetSortId());
}
