#include "engine/SceneButton.h"

#include "engine/MouseCursor.h"
#include "engine/Obraz.h"
#include "engine/SceneManager.h"

namespace {
Obraz* StdCursorImage = nullptr;  // owned: the button cursor's own copy of the standard picture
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
