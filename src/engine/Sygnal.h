// The base of the engine objects that live in a scene and report events: drawables (Obraz and
// everything derived from it), sound effects and timers. Every Sygnal is also a script object.
// It adds a rectangle (for a drawable, its picture), a z value that orders drawing, a pause flag
// and two callbacks, fired when the object finishes and when it starts.
#pragma once

#include "engine/Image.h"
#include "foundation/SlotList.h"
#include "script/asmClassObj.h"

// A callback gets the user data and the sending object; its result is not read.
typedef int (*SygnalCallback)(void* userData, void* sender);

// The shared do-nothing callback: the default of every callback slot.
int EmptyCallback(void* userData, void* sender);

class Sygnal : public asmClassObj {
public:
  // Derived classes only: no script class, area = the screen image's rectangle at 0, 0
  // without a surface, no user data, both callbacks empty, sender = the object.
  Sygnal();
  // Frees area according to its ownership kind (a drawable's picture when it owns it).
  ~Sygnal() override;
  Sygnal(const Sygnal&) = delete;
  Sygnal& operator=(const Sygnal&) = delete;

  virtual void SetUserData(void* data);
  virtual void SetOnFinish(SygnalCallback callback);
  virtual void SetOnStart(SygnalCallback callback);
  // Takes the record's rectangle only; area stays without a surface.
  virtual void SetRect(Image* image);
  // Half-open on the right and bottom.
  virtual int Contains(int x, int y);
  virtual void OnFinish();
  virtual void OnStart();
  virtual void SetZ(int newZ);
  virtual int GetZ();
  virtual void Pause();
  virtual void Resume();
  virtual int IsPaused();
  // The object's work of one frame, called by the scene list for every registered image and
  // timer (an animation's step, a timer's count); nothing here.
  virtual void Tick();
  // Deleted by a script: leaves the scene's timer list (derived classes leave their own lists).
  void LeaveWorld() override;

  void* GetUserData() const { return userData; }
  void* GetSender() const { return sender; }
  void SetSender(void* newSender) { sender = newSender; }
  SygnalCallback GetOnFinish() const { return onFinish; }
  SygnalCallback GetOnStart() const { return onStart; }

  // Where the object stands in the scene's list that holds it (kept by that list).
  SlotListHook slotHook;

protected:
  int paused;
  int z;
  void* userData;  // first argument of both callbacks; not owned
  void* sender;    // second argument of both callbacks; the object itself by default
  Image area;      // the object's rectangle; a drawable's picture (surface, position, size)
  SygnalCallback onFinish;
  SygnalCallback onStart;
};

// Drawing order of the scene list: > 0 when a sorts after b (greater z, or equal z and created
// later), < 0 when before, 0 for the same object. The z is read through the virtual GetZ.
int CompareDrawOrder(Sygnal* a, Sygnal* b);
