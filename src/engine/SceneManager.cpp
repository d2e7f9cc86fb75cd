// The scene list, the frame's redraw and the input state of the current frame.
#include "engine/SceneManager.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "engine/Dzwieki.h"
#include "engine/EventQueue.h"
#include "engine/GraphAPI.h"
#include "engine/MouseCursor.h"
#include "engine/Obraz.h"
#include "engine/SceneButton.h"
#include "engine/SceneWalk.h"
#include "engine/Sygnal.h"
#include "platform/KeyPresses.h"
#include "script/asmMachine.h"

unsigned char SceneManager::RedrawRequested = 1;
unsigned char SceneManager::ResortRequested = 1;
unsigned char SceneManager::AnimateEnabled = 1;
unsigned char SceneManager::ScreenUpdateEnabled = 1;
int SceneManager::FirstConstruction = 1;
SDL_Event SceneManager::Event;
int SceneManager::MouseX = 0;
int SceneManager::MouseY = 0;
int SceneManager::LButtonDown = 0;
int SceneManager::RButtonDown = 0;
int SceneManager::KeyDownFlag = 0;
int SceneManager::MouseMoved = 0;
Uint8* SceneManager::KeyStates = nullptr;
Uint8 SceneManager::EventKeyStates[SDLK_LAST] = {};
int SceneManager::RepeatedKey = 0;
SceneManager* SceneManager::Current = nullptr;
unsigned char SceneManager::WholeRedrawRequested = 1;
bool SceneManager::PartialRedraws = true;
unsigned SceneManager::ChangeMark = 1;
unsigned SceneManager::MarkedCount = 0;

namespace {

// Drawing order: a belongs before b.
bool DrawsBefore(Obraz* a, Obraz* b) { return CompareDrawOrder(a, b) < 0; }

}  // namespace

SceneManager::SceneManager()
    : imagesOutOfOrder(false), buttonsOutOfOrder(false), hovering(0), lastPartCount(0), wholeNeeded(true),
      changesSeen(0), screenSeen(nullptr), offsetXSeen(0), offsetYSeen(0)
{
  if (FirstConstruction) {
    FirstConstruction = 0;
    srand(static_cast<unsigned>(time(nullptr)));
    SDL_EnableUNICODE(1);
    SDL_EnableKeyRepeat(500, 30);
  }
  // Every key press reaches the frame loop (at each construction: SDL's video started anew
  // drops the event filter).
  platform::DeliverEveryKeyPress();
  eventqueue::Install();
  if (Current == nullptr)
    Current = this;
  RequestRedraw();
  Dzwieki::ClearChannels();
  CreateCursor(nullptr);
}

SceneManager::~SceneManager()
{
  delete MouseCursor::Current;
  MouseCursor::Current = nullptr;
  if (Current == this)
    Current = nullptr;
}

// ---- lists -------------------------------------------------------------------------------

void SceneManager::AddImage(Obraz* image)
{
  if (image == nullptr || image->IsWithdrawn() || images.Contains(image))
    return;
  // An image that draws after the last one goes at the end, which is its sorted place while
  // the list is in order. Any other waits at the end until the list is put in order.
  Obraz* last = images.Last();
  if (last != nullptr && !DrawsBefore(last, image))
    imagesOutOfOrder = true;
  images.Append(image);
  // It is not on the screen yet: the next redraw draws where it lies now.
  image->DrawnLog().Clear();
  if (image->GetChangeMark() != ChangeMark) {
    image->SetChangeMark(ChangeMark);
    MarkedCount++;
  }
  RedrawRequested = 1;
}

void SceneManager::RemoveImage(Obraz* image)
{
  if (!images.Remove(image)) {
    RequestRedraw();
    return;
  }
  // What it drew is drawn over again. One never drawn leaves nothing to draw over, and a loop
  // making and removing pictures between two redraws must not grow the list: one such entry
  // is enough to tell the redraw that the scene changed.
  const ScreenRect& drawn = image->DrawnLog().area;
  if (!drawn.Empty() || removedAreas.empty())
    removedAreas.push_back(drawn);
  if (image->DrawnLog().unbounded)
    WholeRedrawRequested = 1;
  image->DrawnLog().Clear();
  RedrawRequested = 1;
}

void SceneManager::SortImages()
{
  imagesOutOfOrder = false;
  images.Sort(DrawsBefore);
}

void SceneManager::OrderImages(bool resort)
{
  if (resort || imagesOutOfOrder)
    SortImages();
}

bool SceneManager::HasImage(const Obraz* image) const { return images.Contains(image); }

Sygnal* SceneManager::GetTimerAt(int index) { return timers.At(index); }

Dzwieki* SceneManager::GetSoundAt(int index) { return sounds.At(index); }

SceneButton* SceneManager::GetButtonAt(int index)
{
  OrderButtons();
  return buttons.At(index);
}

Obraz* SceneManager::GetImageAt(int index)
{
  OrderImages(false);
  return images.At(index);
}

// An object a script deleted never comes back into a list (asmClassObj::Withdraw).
void SceneManager::AddTimer(Sygnal* timer)
{
  if (timer != nullptr && !timer->IsWithdrawn())
    timers.Append(timer);
}

void SceneManager::RemoveTimer(Sygnal* timer) { timers.Remove(timer); }

void SceneManager::AddSound(Dzwieki* sound)
{
  if (sound != nullptr && !sound->IsWithdrawn())
    sounds.Append(sound);
}

void SceneManager::RemoveSound(Dzwieki* sound) { sounds.Remove(sound); }

void SceneManager::AddButton(SceneButton* button)
{
  if (button == nullptr || button->IsWithdrawn() || buttons.Contains(button))
    return;
  // Every button takes the place its keys have now. When they changed since the last add, or
  // the new one does not belong at the end, the list is put in order before it is next read.
  if (SceneButton::NoteAdd())
    buttonsOutOfOrder = true;
  SceneButton* last = buttons.Last();
  if (last != nullptr && !OffersBefore(last, button))
    buttonsOutOfOrder = true;
  buttons.Append(button);
}

void SceneManager::OrderButtons()
{
  if (!buttonsOutOfOrder)
    return;
  buttonsOutOfOrder = false;
  buttons.Sort(OffersBefore);
}

void SceneManager::RemoveButton(SceneButton* button) { buttons.Remove(button); }

// ---- frame work --------------------------------------------------------------------------
// The calls each walk makes may run script code that adds or removes entries (and frees the
// removed ones): the walks visit the entries listed when they began (SceneWalk.h).

void SceneManager::TickTimers()
{
  ForEach(timers, [](Sygnal* timer) { timer->Tick(); });
}

void SceneManager::DispatchFinishedSounds()
{
  ForEach(sounds, [](Dzwieki* sound) {
    if (!sound->IsPaused() && sound->TakeFinished())
      sound->Finished();
  });
}

// ---- pause, volume, hit query --------------------------------------------------------------

void SceneManager::PauseAll()
{
  ForEach(buttons, [](SceneButton* button) { button->Pause(); });
  ForEach(sounds, [](Dzwieki* sound) { sound->Pause(); });
  ForEach(timers, [](Sygnal* timer) { timer->Pause(); });
  ForEach(images, [](Obraz* image) { image->Pause(); });
}

void SceneManager::ResumeAll()
{
  ForEach(buttons, [](SceneButton* button) { button->Resume(); });
  ForEach(sounds, [](Dzwieki* sound) { sound->Resume(); });
  ForEach(timers, [](Sygnal* timer) { timer->Resume(); });
  ForEach(images, [](Obraz* image) { image->Resume(); });
}

void SceneManager::SetSndVol(int volume)
{
  Dzwieki::SetGlobalVol(volume);
  int global = Dzwieki::GetGlobalVol();
  ForEach(sounds, [global](Dzwieki* sound) { sound->SetVol(global); });
}

Obraz* SceneManager::GetImgAt(int x, int y, int checkVisible, int checkPixel, int zMin, int zMax)
{
  if (images.Count() == 0)
    return nullptr;
  OrderImages(false);
  SlotList<Obraz>::Walk walk(images);
  Obraz* first = nullptr;
  Obraz* candidate = nullptr;
  while (Obraz* image = walk.Next()) {
    if (first == nullptr)
      first = candidate = image;
    int z = image->GetZ();
    if (z > zMax)
      break;
    if (z >= zMin && CompareDrawOrder(image, candidate) > 0 && image->IsIn(x, y, checkVisible, checkPixel))
      candidate = image;
  }
  if (first == nullptr)
    return nullptr;
  if (candidate != first)
    return candidate;
  int firstZ = first->GetZ();
  return firstZ >= zMin && firstZ <= zMax ? first : nullptr;
}

// ---- buttons ------------------------------------------------------------------------------

int SceneManager::PressButtons(int x, int y)
{
  OrderButtons();
  return FirstTaker(buttons, [x, y](SceneButton* button) { return button->OnMouseDown(x, y) != 0; }) ? 1 : 0;
}

int SceneManager::ReleaseButtons(int x, int y)
{
  OrderButtons();
  return FirstTaker(buttons, [x, y](SceneButton* button) { return button->OnMouseUp(x, y) != 0; }) ? 1 : 0;
}

void SceneManager::HoverButtons(int x, int y)
{
  OrderButtons();
  int sum = 0;
  ForEach(buttons, [&sum, x, y](SceneButton* button) { sum += button->OnMouseMove(x, y); });
  if (sum != 0) {
    hovering = 1;
  } else if (hovering) {
    hovering = 0;
    SceneButton::RestoreStdCursor();
  }
}

void SceneManager::ResetHover()
{
  hovering = 0;
  SceneButton::RestoreStdCursor();
}

void SceneManager::CreateCursor(const char* path)
{
  delete MouseCursor::Current;
  MouseCursor::Current = nullptr;
  MouseCursor* cursor = new MouseCursor();
  MouseCursor::Current = cursor;
  if (path)
    cursor->Load(path);
}

// ---- input state --------------------------------------------------------------------------

int SceneManager::IsLButtonHeldNow() { return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON(1)) ? 1 : 0; }

// Only a key event has a key symbol: the event may be a mouse event that came after the key
// press (reading its bytes as a key symbol is not a key, and not a valid symbol either).
int SceneManager::IsKey(int code)
{
  if (!KeyDownFlag || (Event.type != SDL_KEYDOWN && Event.type != SDL_KEYUP))
    return 0;
  return static_cast<int>(Event.key.keysym.sym) == code ? 1 : 0;
}

int SceneManager::GetKey()
{
  if (Event.type != SDL_KEYDOWN && Event.type != SDL_KEYUP)
    return 0;
  return Event.key.keysym.unicode;
}

int SceneManager::IsKeyEventPressed() { return Event.key.state == SDL_PRESSED ? 1 : 0; }

void SceneManager::UpdateKeyState()
{
  SDL_PumpEvents();
  KeyStates = SDL_GetKeyState(nullptr);
}

int SceneManager::GetKeyState(int code)
{
  if (KeyStates == nullptr || code < 0 || code >= SDLK_LAST)
    return 0;
  return KeyStates[code] != 0 ? 1 : 0;
}

int SceneManager::IsKeyDown(int code)
{
  UpdateKeyState();
  return GetKeyState(code);
}

void SceneManager::NoteKeyEvent()
{
  if (Event.type != SDL_KEYDOWN && Event.type != SDL_KEYUP)
    return;
  const int code = static_cast<int>(Event.key.keysym.sym);
  RepeatedKey = 0;
  if (code > 0 && code < SDLK_LAST) {
    if (Event.type == SDL_KEYDOWN && EventKeyStates[code] != 0)
      RepeatedKey = code;
    EventKeyStates[code] = Event.type == SDL_KEYDOWN ? 1 : 0;
  }
}

int SceneManager::IsKeyRepeat()
{
  return Event.type == SDL_KEYDOWN && RepeatedKey != 0 && static_cast<int>(Event.key.keysym.sym) == RepeatedKey ? 1 : 0;
}

int SceneManager::IsKeyPressedByEvents(int code)
{
  return code > 0 && code < SDLK_LAST && EventKeyStates[code] != 0 ? 1 : 0;
}

int SceneManager::GetMotionX() { return Event.type == SDL_MOUSEMOTION ? Event.motion.xrel : 0; }

int SceneManager::GetMotionY() { return Event.type == SDL_MOUSEMOTION ? Event.motion.yrel : 0; }

void SceneManager::HideSysCursor() { SDL_ShowCursor(0); }

void SceneManager::ShowSysCursor()
{
  int x = 0, y = 0;
  SDL_PumpEvents();
  SDL_GetMouseState(&x, &y);
  SDL_ShowCursor(1);
  SDL_WarpMouse(static_cast<Uint16>(x), static_cast<Uint16>(y));
}

void SceneManager::SetKeyRepeat(int delay, int interval) { SDL_EnableKeyRepeat(delay, interval); }

void SceneManager::EnableKeyRepeat() { SDL_EnableKeyRepeat(500, 30); }

void SceneManager::DisableKeyRepeat() { SDL_EnableKeyRepeat(0, 0); }

float VectorLength(float x, float y) { return std::sqrt(x * x + y * y); }
