// The program framework and the frame loop.
#include "engine/GameAPI.h"

#include <SDL/SDL.h>

#include "engine/EventQueue.h"
#include "engine/MouseCursor.h"
#include "engine/MusicPlayer.h"
#include "engine/SceneManager.h"
#include "engine/TextField.h"
#include "engine/xqCanvas.h"
#include "platform/QuitSignal.h"
#include "script/asmMachine.h"

int GameAPI::FrameDelay = 33;

namespace {
const int kKeyF4 = 285;    // SDLK_F4
const int kKeyLAlt = 308;  // SDLK_LALT

// Whether a program's Pause holds the scene and the music (they are the process's, not the
// program's): set by Pause, cleared by Resume, and by the next program's Run, which resumes
// them when the program that paused them ended without.
bool sceneHeldPaused = false;

// The number of events in SDL's queue (after taking in those kept for it and the window
// system's).
int QueuedEvents()
{
  eventqueue::Refill();
  SDL_PumpEvents();
  return eventqueue::SdlQueued();
}
}  // namespace

int FrameSleepTime(int delay, int elapsed, int& debt)
{
  // 64-bit arithmetic: a script may set any delay.
  long long d = delay;
  long long e = elapsed;
  long long rest = d - e;
  if (e > 2 * d) {
    long long excess = e - 2 * d;
    if (excess > debt)
      debt = excess > 0x7fffffffLL ? 0x7fffffff : static_cast<int>(excess);
    return 0;
  }
  if (debt > 0) {
    rest -= debt;
    debt = 0;
  }
  if (rest <= 0)
    return 0;
  return rest > kLongestFrameSleepMs ? kLongestFrameSleepMs : static_cast<int>(rest);
}

GameAPI::GameAPI()
    : asmClassObj(nullptr), stdBkg(nullptr), nextProgram("exit"), paused(0), keysPaused(0),
      running(0)
{
  if (SceneManager::Current)
    SceneManager::Current->ResetHover();
}

GameAPI::~GameAPI()
{
  FreeStdBkg();
}

const char* GameAPI::GetNextProgram() const { return nextProgram.GetText(); }

void GameAPI::PlayGame(const char* name)
{
  nextProgram = name;
  Stop();
}

void GameAPI::Quit()
{
  platform::AskQuit();
  platform::TakeQuitRequest();
  PlayGame("exit");
}

void GameAPI::Pause()
{
  if (paused)
    return;
  if (SceneManager::Current)
    SceneManager::Current->PauseAll();
  MusicPlayer::Current.Pause();
  sceneHeldPaused = true;
  paused = 1;
  keysPaused = 1;
}

void GameAPI::ReleaseScene()
{
  sceneHeldPaused = false;
  MusicPlayer::Current.Resume();
  if (SceneManager::Current)
    SceneManager::Current->ResumeAll();
}

void GameAPI::Resume()
{
  if (!paused)
    return;
  paused = 0;
  keysPaused = 0;
  ReleaseScene();
}

void GameAPI::SetActiveText(TextField* text)
{
  if (text == nullptr)
    return;
  if (activeText)
    activeText->Lock();
  activeText = text;
  if (activeText)
    activeText->Unlock();
}

void GameAPI::ClearActiveText()
{
  if (activeText)
    activeText->Lock();
  activeText = nullptr;
}

void GameAPI::FreeStdBkg() { FreeObject(stdBkg); }

// ---- dispatch -----------------------------------------------------------------------------

void GameAPI::DispatchLeftDown()
{
  int taken = SceneManager::Current ? SceneManager::Current->PressButtons(SceneManager::MouseX, SceneManager::MouseY) : 0;
  if (!taken && !paused)
    OnLeftDown();
}

void GameAPI::DispatchLeftUp()
{
  if (SceneManager::Current)
    SceneManager::Current->ReleaseButtons(SceneManager::MouseX, SceneManager::MouseY);
  if (!paused)
    OnLeftUp();
}

void GameAPI::DispatchRightDown()
{
  if (!paused)
    OnRightDown();
}

void GameAPI::DispatchRightUp()
{
  if (!paused)
    OnRightUp();
}

void GameAPI::DispatchMouseMove()
{
  if (!paused)
    OnMouseMove();
  if (SceneManager::Current)
    SceneManager::Current->HoverButtons(SceneManager::MouseX, SceneManager::MouseY);
}

void GameAPI::DispatchKeyDown()
{
  if (keysPaused)
    return;
  if (activeText)
    activeText->OnKey();
  OnKeyDown();
}

void GameAPI::DispatchKeyUp()
{
  if (!keysPaused)
    OnKeyUp();
}

bool GameAPI::MoveToButtonEvent()
{
  const SDL_Event& event = SceneManager::Event;
  if (MouseCursor::Current && MouseCursor::Current->SetPos(event.button.x, event.button.y)) {
    SceneManager::SetMouseMoved(1);
    DispatchMouseMove();
  }
  return running != 0;
}

void GameAPI::DispatchEvent()
{
  const SDL_Event& event = SceneManager::Event;
  SceneManager::NoteKeyEvent();
  switch (event.type) {
  case SDL_ACTIVEEVENT:
    if (event.active.state & (SDL_APPACTIVE | SDL_APPINPUTFOCUS)) {
      if (event.active.gain)
        OnAppActivate();
      else
        OnAppDeactivate();
    } else if (event.active.state & SDL_APPMOUSEFOCUS) {
      if (event.active.gain)
        OnAppMouseOn();
      else
        OnAppMouseOff();
    }
    break;
  case SDL_KEYDOWN:
    SceneManager::SetKeyDown(1);
    if (SceneManager::IsKey(kKeyF4) && SceneManager::IsKeyDown(kKeyLAlt))
      Quit();
    else
      DispatchKeyDown();
    break;
  case SDL_KEYUP:
    SceneManager::SetKeyDown(0);
    DispatchKeyUp();
    break;
  case SDL_MOUSEBUTTONDOWN:
    if (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT)
      break;
    if (!MoveToButtonEvent())
      break;
    if (event.button.button == SDL_BUTTON_LEFT) {
      SceneManager::SetLButtonDown(1);
      DispatchLeftDown();
    } else if (event.button.button == SDL_BUTTON_RIGHT) {
      SceneManager::SetRButtonDown(1);
      DispatchRightDown();
    }
    break;
  case SDL_MOUSEBUTTONUP:
    if (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT)
      break;
    if (!MoveToButtonEvent())
      break;
    if (event.button.button == SDL_BUTTON_LEFT) {
      SceneManager::SetLButtonDown(0);
      DispatchLeftUp();
    } else if (event.button.button == SDL_BUTTON_RIGHT) {
      SceneManager::SetRButtonDown(0);
      DispatchRightUp();
    }
    break;
  case SDL_QUIT:
    Quit();
    break;
  default:
    break;  // mouse motion included: the pointer is polled once per frame
  }
}

// ---- the frame loop -------------------------------------------------------------------------

const char* GameAPI::Run()
{
  running = 1;
  // A program starts with everything it can reach running: what the program before it
  // paused and left paused (the objects that outlive it, the music) goes on.
  if (sceneHeldPaused)
    ReleaseScene();
  paused = 0;
  keysPaused = 0;
  int debt = 0;
  OnInit();
  // The safe points of a program's run: no engine operation and no script code is under way
  // here, so the objects its scripts deleted are released (asmMachine::Dispose).
  asmMachine::ReleaseDeleted();
  if (SceneManager::Current)
    SceneManager::Current->SortImages();
  SceneManager::RequestRedraw();
  SceneManager::SetMouseMoved(0);

  while (running) {
    Uint32 frameStart = SDL_GetTicks();
    asmMachine::ReleaseDeleted();

    // The events queued when the step begins, and no more: one that a handler brings about
    // (the window system's answer to a change of video mode, say) waits for the next frame, so
    // handlers cannot keep the step going for ever. An event taken after a handler stopped the
    // program is dropped; the rest stay queued for the next program.
    for (int left = QueuedEvents(); left > 0 && SDL_PollEvent(&SceneManager::Event); left--) {
      if (!running)
        break;
      DispatchEvent();
    }
    // Ctrl+C and SIGTERM quit like the window's close.
    if (platform::TakeQuitRequest())
      PlayGame("exit");

    if (!SceneManager::MouseMoved) {
      int x = 0, y = 0;
      SDL_PumpEvents();
      SDL_GetMouseState(&x, &y);
      if (MouseCursor::Current && MouseCursor::Current->SetPos(x, y)) {
        SceneManager::SetMouseMoved(1);
        DispatchMouseMove();
      }
    }

    if (!running)
      break;

    SceneManager* scene = SceneManager::Current;
    if (scene) {
      scene->TickTimers();
      scene->DispatchFinishedSounds();
    }
    if (MusicPlayer::Finished.exchange(0))
      OnMusicFin();

    asmMachine::ReleaseDeleted();
    if (running && SceneManager::Current)
      SceneManager::Current->Redraw();
    SceneManager::SetMouseMoved(0);

    // A quit request (Ctrl+C, SIGTERM) cuts the sleep short; the next frame takes it.
    int elapsed = static_cast<int>(SDL_GetTicks() - frameStart);
    int sleep = FrameSleepTime(FrameDelay, elapsed, debt);
    if (sleep > 0 && running)
      platform::SleepUnlessQuit(sleep);
  }

  MusicPlayer::Finished = 0;
  OnExit();
  asmMachine::ReleaseDeleted();
  return nextProgram.GetText();
}
