// Buttons: pictures that react to the pointer. The event operations (OnMoveOn, OnMoveOff,
// OnClick, OnRel) may run script code that deletes the button, so each mouse operation returns
// at once after raising one.
#include "scene/xqButton.h"

#include <climits>

#include "engine/MouseCursor.h"

namespace {
// The pointer moved by a cursor offset a script set ("setcursorpos" takes any int): the sum
// is held at the int limits instead of overflowing, so such a point hits nothing.
int OffsetPoint(int v, int offset)
{
  // The sum is taken in long long, where no two ints can overflow; for example v = INT_MAX - 5 and
  // offset 10 give INT_MAX.
  const long long sum = static_cast<long long>(v) + offset;
  return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}
}

xqButton::xqButton()
    : SceneButton(nullptr), cursorOffsetX(0), cursorOffsetY(0), visible(1), paused(0), z(0), id(0),
      checkVisible(1), checkPixel(1), inside(0), disabled(0)
{
  SetImages(nullptr, nullptr, nullptr);
  // SetImages ends in Enable, which clears disabled, so Disable must come after it: a new button
  // answers no mouse operation until it is enabled or given pictures.
  Disable();
}

xqButton::~xqButton()
{
  // Before the rectangle, which normal may point at, dies.
  DropPictures();
}

void xqButton::LeaveWorld()
{
  SceneButton::LeaveWorld();
  DropPictures();
}

void xqButton::DropPictures()
{
  normal = over = pressed = shown = hoverCursor = nullptr;
}

void xqButton::ObrazLinkCut(ObrazLink&, Obraz*)
{
  if (normal == nullptr) {
    over = pressed = shown = nullptr;
    if (inside) {
      inside = 0;
      RestoreStdCursor();
    }
    return;
  }
  // Over falls back first, so that when both over and pressed were lost, pressed takes the normal
  // picture through the new over.
  if (over == nullptr)
    over = normal;
  if (pressed == nullptr)
    pressed = over;
}

void xqButton::SetImages(Obraz* normalPicture, Obraz* overPicture, Obraz* pressedPicture)
{
  normal = normalPicture;
  if (normal) {
    // Called before z and id change, since these are what GetSortZ and GetSortId return.
    KeysChanging();
    z = normal->GetZ();
    id = normal->GetId();
  }
  over = overPicture ? overPicture : normal;
  pressed = pressedPicture ? pressedPicture : over;
  shown = nullptr;
  Enable();
}

void xqButton::Enable()
{
  disabled = 0;
  // Whenever normal is set, over and pressed are set too: SetImages and ObrazLinkCut both fill
  // them from normal.
  if (normal == nullptr)
    return;
  pressed->Hide();
  over->Hide();
  if (visible)
    normal->Show();
}

void xqButton::Disable()
{
  disabled = 1;
  if (inside) {
    inside = 0;
    RestoreStdCursor();
  }
  if (normal == nullptr)
    return;
  pressed->Hide();
  normal->Hide();
  over->Hide();
}

void xqButton::Show()
{
  visible = 1;
  Enable();
}

void xqButton::Hide()
{
  visible = 0;
  Enable();
}

void xqButton::SetRect(int x1, int y1, int x2, int y2)
{
  // The rectangle has no picture of its own, so hit tests go by its bounds without the visibility
  // and pixel checks.
  checkVisible = 0;
  checkPixel = 0;
  rectangle.CreateEmpty(x1, y1, x2, y2);
  SetImages(&rectangle, nullptr, nullptr);
}

void xqButton::SetHitFlags(int newCheckVisible, int newCheckPixel)
{
  checkVisible = newCheckVisible;
  checkPixel = newCheckPixel;
}

void xqButton::SetPos(int x, int y)
{
  if (pressed)
    pressed->SetPos(x, y);
  if (over)
    over->SetPos(x, y);
  if (normal)
    normal->SetPos(x, y);
  rectangle.SetPos(x, y);
}

void xqButton::ShowIfVisible(Obraz* picture)
{
  if (visible && picture)
    picture->Show();
}

int xqButton::OnMouseMove(int x, int y)
{
  if (disabled || paused || normal == nullptr)
    return 0;
  int px = OffsetPoint(x, cursorOffsetX);
  int py = OffsetPoint(y, cursorOffsetY);
  if (inside) {
    // A press inside left the pressed picture shown (OnMouseDown sets shown); the next move puts
    // the over picture back.
    if (shown != nullptr && shown == pressed) {
      pressed->Hide();
      ShowIfVisible(over);
      shown = nullptr;
    }
    // Staying inside is tested against over, while entering is tested against normal below.
    if (over->IsIn(px, py, checkVisible, checkPixel))
      return 1;
    inside = 0;
    Enable();
    // Inside and the pictures are settled before the event runs, so nothing reads the button after
    // it.
    OnMoveOff();
    return 0;
  }
  if (!normal->IsIn(px, py, checkVisible, checkPixel))
    return 0;
  inside = 1;
  pressed->Hide();
  normal->Hide();
  ShowIfVisible(over);
  shown = nullptr;
  if (hoverCursor && MouseCursor::Current)
    MouseCursor::Current->SetCursor(hoverCursor);
  OnMoveOn();
  return 1;
}

int xqButton::OnMouseDown(int x, int y)
{
  if (disabled || paused || over == nullptr)
    return 0;
  if (!over->IsIn(OffsetPoint(x, cursorOffsetX), OffsetPoint(y, cursorOffsetY), checkVisible, checkPixel))
    return 0;
  // With no separate pressed picture there is nothing to swap, and shown stays as it was.
  if (pressed != over) {
    shown = pressed;
    over->Hide();
    ShowIfVisible(pressed);
  }
  OnClick();
  return 1;
}

int xqButton::OnMouseUp(int x, int y)
{
  if (disabled || paused || pressed == nullptr)
    return 0;
  if (!pressed->IsIn(OffsetPoint(x, cursorOffsetX), OffsetPoint(y, cursorOffsetY), checkVisible, checkPixel))
    return 0;
  if (pressed != over) {
    // Shown now differs from pressed, so the next move does no swap.
    shown = over;
    pressed->Hide();
    ShowIfVisible(over);
  }
  OnRel();
  return 1;
}
