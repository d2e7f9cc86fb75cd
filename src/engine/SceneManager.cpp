// The scene list, the frame's redraw and the input state of the current frame.
#include "engine/SceneManager.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "engine/Dzwieki.h"
#include "engine/GraphAPI.h"
#include "engine/MouseCursor.h"
#include "engine/Obraz.h"
#include "foundation/PointerArray.h"
#include "scene/xqButton.h"
#include "scene/xqTimery.h"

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
SceneManager* SceneManager::Current = nullptr;

namespace {

// Drawing order: a belongs before b.
bool DrawsBefore(Obraz* a, Obraz* b) { return CompareDrawOrder(a, b) < 0; }

}  // namespace

SceneManager::SceneManager()
    : imageCount(0), images(nullptr), soundCount(0), timerCount(0), timers(nullptr), sounds(nullptr),
      buttonCount(0), buttons(nullptr), hovering(0)
{
  if (FirstConstruction) {
    FirstConstruction = 0;
    srand(static_cast<unsigned>(time(nullptr)));
    SDL_EnableUNICODE(1);
    SDL_EnableKeyRepeat(500, 30);
  }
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
  delete[] images;
  delete[] timers;
  delete[] sounds;
  delete[] buttons;
  if (Current == this)
    Current = nullptr;
}

// ---- lists -------------------------------------------------------------------------------

void SceneManager::AddImage(Obraz* image)
{
  if (image == nullptr || ArrayContains(images, imageCount, image))
    return;
  int position = imageCount;
  for (int i = 0; i < imageCount; i++) {
    if (DrawsBefore(image, images[i])) {
      position = i;
      break;
    }
  }
  ArrayInsert(images, image, imageCount, position);
  RequestRedraw();
}

void SceneManager::RemoveImage(Obraz* image)
{
  ArrayRemove(images, imageCount, image);
  RequestRedraw();
}

void SceneManager::SortImages()
{
  // Insertion sort: the list is nearly sorted whenever a z changes, and it needs no memory.
  for (int i = 1; i < imageCount; i++) {
    Obraz* moving = images[i];
    int j = i;
    while (j > 0 && DrawsBefore(moving, images[j - 1])) {
      images[j] = images[j - 1];
      j--;
    }
    images[j] = moving;
  }
}

bool SceneManager::HasImage(const Obraz* image) const { return ArrayContains(images, imageCount, image); }

void SceneManager::AddTimer(xqTimery* timer)
{
  if (timer == nullptr || ArrayContains(timers, timerCount, timer))
    return;
  ArrayAdd(timers, timer, timerCount);
}

void SceneManager::RemoveTimer(xqTimery* timer) { ArrayRemove(timers, timerCount, timer); }

void SceneManager::AddSound(Dzwieki* sound)
{
  if (sound == nullptr || ArrayContains(sounds, soundCount, sound))
    return;
  ArrayAdd(sounds, sound, soundCount);
}

void SceneManager::RemoveSound(Dzwieki* sound) { ArrayRemove(sounds, soundCount, sound); }

void SceneManager::AddButton(xqButton* button)
{
  if (button == nullptr || ArrayContains(buttons, buttonCount, button))
    return;
  ArrayAdd(buttons, button, buttonCount);
  ArraySort(0, buttonCount, buttons);
}

void SceneManager::RemoveButton(xqButton* button) { ArrayRemove(buttons, buttonCount, button); }

Obraz* SceneManager::GetImageAt(int index) const
{
  return index >= 0 && index < imageCount ? images[index] : nullptr;
}

xqTimery* SceneManager::GetTimerAt(int index) const
{
  return index >= 0 && index < timerCount ? timers[index] : nullptr;
}

Dzwieki* SceneManager::GetSoundAt(int index) const
{
  return index >= 0 && index < soundCount ? sounds[index] : nullptr;
}

xqButton* SceneManager::GetButtonAt(int index) const
{
  return index >= 0 && index < buttonCount ? buttons[index] : nullptr;
}

// ---- frame work --------------------------------------------------------------------------
// Each walk below indexes the member array afresh at every step: the call it makes may run
// script code that adds or removes entries (and frees the removed ones).

void SceneManager::TickTimers()
{
  for (int i = 0; i < timerCount; i++)
    timers[i]->Tick();
}

void SceneManager::DispatchFinishedSounds()
{
  for (int i = 0; i < soundCount; i++) {
    Dzwieki* sound = sounds[i];
    if (sound->IsPaused())
      continue;
    if (sound->TakeFinished())
      sound->Finished();
  }
}

void SceneManager::Redraw()
{
  if (imageCount == 0)
    return;
  if (ResortRequested) {
    ResortRequested = 0;
    SortImages();
  }
  if (AnimateEnabled) {
    for (int i = 0; i < imageCount; i++)
      images[i]->Tick();
  }
  if (ResortRequested) {
    ResortRequested = 0;
    SortImages();
  }
  MouseCursor* cursor = MouseCursor::Current;
  if (RedrawRequested) {
    for (int i = 0; i < imageCount; i++)
      images[i]->Draw();
    if (cursor) {
      cursor->ClearUpdate();
      cursor->Draw();
    }
    if (ScreenUpdateEnabled)
      GraphAPI::UpdateScreen();
  } else if (MouseMoved && cursor) {
    cursor->SetRestore();
    cursor->SetUpdate();
    cursor->Draw();
  }
  RedrawRequested = 0;
}

// ---- pause, volume, hit query --------------------------------------------------------------

void SceneManager::PauseAll()
{
  for (int i = 0; i < buttonCount; i++)
    buttons[i]->Pause();
  for (int i = 0; i < soundCount; i++)
    sounds[i]->Pause();
  for (int i = 0; i < timerCount; i++)
    timers[i]->Pause();
  for (int i = 0; i < imageCount; i++)
    images[i]->Pause();
}

void SceneManager::ResumeAll()
{
  for (int i = 0; i < buttonCount; i++)
    buttons[i]->Resume();
  for (int i = 0; i < soundCount; i++)
    sounds[i]->Resume();
  for (int i = 0; i < timerCount; i++)
    timers[i]->Resume();
  for (int i = 0; i < imageCount; i++)
    images[i]->Resume();
}

void SceneManager::SetSndVol(int volume)
{
  Dzwieki::SetGlobalVol(volume);
  int global = Dzwieki::GetGlobalVol();
  for (int i = 0; i < soundCount; i++)
    sounds[i]->SetVol(global);
}

Obraz* SceneManager::GetImgAt(int x, int y, int checkVisible, int checkPixel, int zMin, int zMax)
{
  if (imageCount == 0)
    return nullptr;
  Obraz* first = images[0];
  Obraz* candidate = first;
  for (int i = 0; i < imageCount; i++) {
    Obraz* image = images[i];
    int z = image->GetZ();
    if (z > zMax)
      break;
    if (z >= zMin && CompareDrawOrder(image, candidate) > 0 && image->IsIn(x, y, checkVisible, checkPixel))
      candidate = image;
  }
  if (candidate != first)
    return candidate;
  int firstZ = first->GetZ();
  return firstZ >= zMin && firstZ <= zMax ? first : nullptr;
}

// ---- buttons ------------------------------------------------------------------------------

int SceneManager::PressButtons(int x, int y)
{
  for (int i = 0; i < buttonCount; i++)
    if (buttons[i]->OnMouseDown(x, y))
      return 1;
  return 0;
}

int SceneManager::ReleaseButtons(int x, int y)
{
  for (int i = 0; i < buttonCount; i++)
    if (buttons[i]->OnMouseUp(x, y))
      return 1;
  return 0;
}

void SceneManager::HoverButtons(int x, int y)
{
  int sum = 0;
  for (int i = 0; i < buttonCount; i++)
    sum += buttons[i]->OnMouseMove(x, y);
  if (sum != 0) {
    hovering = 1;
  } else if (hovering) {
    hovering = 0;
    xqButton::RestoreStdCursor();
  }
}

void SceneManager::ResetHover()
{
  hovering = 0;
  xqButton::RestoreStdCursor();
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

int SceneManager::GetKey() { return Event.key.keysym.unicode & 0x7f; }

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
