/*
 * Base behaviour of scene objects: each starts with the screen's rectangle, empty callbacks and
 * itself as sender. OnStart and OnFinish pass the user data and sender to the set callback,
 * LeaveWorld drops the object from the current scene's timers, and CompareDrawOrder sorts by z,
 * then by GetId.
 */
#include "engine/Sygnal.h"

#include "engine/GraphAPI.h"
#include "engine/SceneManager.h"

int EmptyCallback(void*, void*) { return 0; }

Sygnal::Sygnal()
    : asmClassObj(nullptr),
      paused(0),
      z(0),
      userData(nullptr),
      sender(this),
      onFinish(EmptyCallback),
      onStart(EmptyCallback) {
  area.x = 0;
  area.y = 0;
  // The size is copied from the screen image at construction; a later change of the screen leaves
  // it as it was.
  area.w = GraphAPI::ScreenImage.w;
  area.h = GraphAPI::ScreenImage.h;
}

Sygnal::~Sygnal() { GraphAPI::FreeImage(&area); }

void Sygnal::SetUserData(void* data) { userData = data; }

void Sygnal::SetOnFinish(SygnalCallback callback) { onFinish = callback; }

void Sygnal::SetOnStart(SygnalCallback callback) { onStart = callback; }

void Sygnal::SetRect(Image* image) {
  if (image == nullptr) return;
  // The rectangle only: a surface the area held is given back first.
  GraphAPI::FreeImage(&area);
  area.x = image->x;
  area.y = image->y;
  area.w = image->w;
  area.h = image->h;
}

int Sygnal::Contains(int x, int y) { return PointInRect(x, y, &area); }

void Sygnal::OnFinish() {
  // SetOnFinish may store null, which silences the event.
  if (onFinish != nullptr) onFinish(userData, sender);
}

void Sygnal::OnStart() {
  if (onStart != nullptr) onStart(userData, sender);
}

void Sygnal::SetZ(int newZ) { z = newZ; }

int Sygnal::GetZ() { return z; }

void Sygnal::Pause() { paused = 1; }

void Sygnal::Resume() { paused = 0; }

int Sygnal::IsPaused() { return paused; }

void Sygnal::Tick() {}

void Sygnal::LeaveWorld() {
  if (SceneManager::Current != nullptr) SceneManager::Current->RemoveTimer(this);
}

int CompareDrawOrder(Sygnal* a, Sygnal* b) {
  int za = a->GetZ();
  int zb = b->GetZ();
  // Greater z sorts later: z 2 against z 5 gives -1, so a is drawn first.
  if (za != zb) return za > zb ? 1 : -1;
  if (a->GetId() != b->GetId()) return a->GetId() > b->GetId() ? 1 : -1;
  return 0;
}
