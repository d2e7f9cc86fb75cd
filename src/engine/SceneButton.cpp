/*
 * Keeps the drawn cursor's own copy of the standard picture and the held sort keys of buttons.
 * KeysChanging records a button's (z, id) once per add, so GetListedZ and GetListedId return those
 * keys until NoteAdd raises Adds; NoteAdd also tells the scene whether any keys changed, so that
 * it sorts its list again.
 */
#include "engine/SceneButton.h"

#include "engine/MouseCursor.h"
#include "engine/Obraz.h"
#include "engine/SceneManager.h"

namespace {
Obraz* StdCursorImage = nullptr;  // owned: the button cursor's own copy of the standard picture
}

unsigned long long SceneButton::Adds = 1;
bool SceneButton::KeysChanged = false;

bool SceneButton::NoteAdd()
{
  // Raising Adds leaves every heldAt behind, so each button is listed by its current keys from now
  // on.
  Adds++;
  const bool changed = KeysChanged;
  KeysChanged = false;
  return changed;
}

void SceneButton::KeysChanging()
{
  KeysChanged = true;
  if (heldAt == Adds)
    return;  // changed before since the last add: the keys of that add are held already
  heldZ = GetSortZ();
  heldId = GetSortId();
  heldAt = Adds;
}

void SceneButton::RestoreStdCursor()
{
  if (StdCursorImage == nullptr)
    return;
  StdCursorImage->Show();
  if (MouseCursor::Current)
    MouseCursor::Current->SetCursor(StdCursorImage);
}

void SceneButton::SetStdCursor(Obraz* image)
{
  // Copying the held picture after FreeStdCursor deleted it would read freed memory.
  if (image == StdCursorImage)
    return;
  FreeStdCursor();
  if (image)
    StdCursorImage = new Obraz(image);
}

void SceneButton::FreeStdCursor()
{
  delete StdCursorImage;
  StdCursorImage = nullptr;
}

void SceneButton::LeaveWorld()
{
  if (SceneManager::Current)
    SceneManager::Current->RemoveButton(this);
}

Obraz* SceneButton::GetStdCursor() { return StdCursorImage; }

int CompareButtons(const SceneButton* a, const SceneButton* b)
{
  if (a->GetSortZ() != b->GetSortZ())
    return a->GetSortZ() < b->GetSortZ() ? 1 : 0;
  return a->GetSortId() <= b->GetSortId() ? 1 : 0;
}

bool OffersBefore(const SceneButton* a, const SceneButton* b)
{
  const int za = a->GetListedZ(), zb = b->GetListedZ();
  if (za != zb)
    return za > zb;
  const int ida = a->GetListedId(), idb = b->GetListedId();
  if (ida != idb)
    return ida > idb;
  // Ties fall back to GetId, lower first, so no two distinct buttons compare equal.
  return a->GetId() < b->GetId();
}
