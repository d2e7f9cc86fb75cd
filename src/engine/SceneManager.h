// The one scene of the process: the lists of images, timers, sounds and buttons that take part
// in every frame, the frame's redraw, pause and resume of everything, the dispatch of mouse
// presses, releases and hovering to the buttons, and the input state of the current frame.
//
// The scene never owns what it lists: whoever creates an object registers it and removes it
// again (an Obraz removes itself in its destructor). Every walk over a list reads the array and
// its count anew at each step, because the callbacks it runs (script code) may add and remove
// entries; an entry may then be skipped, but never touched after it was freed.
#pragma once

#include <SDL/SDL.h>

class Obraz;
class xqTimery;
class Dzwieki;
class xqButton;
class MouseCursor;

class SceneManager {
public:
  SceneManager();
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // Lists. Adding null or an object already listed does nothing; removing an object that is
  // not listed does nothing.
  void AddImage(Obraz* image);     // sorted insert by (z, creation serial); redraw request
  void RemoveImage(Obraz* image);  // redraw request, also when the image was not listed
  void SortImages();
  void AddTimer(xqTimery* timer);
  void RemoveTimer(xqTimery* timer);
  void AddSound(Dzwieki* sound);
  void RemoveSound(Dzwieki* sound);
  void AddButton(xqButton* button);  // appends, then re-sorts all buttons by (z, id) descending
  void RemoveButton(xqButton* button);

  int GetImageCount() const { return imageCount; }
  Obraz* GetImageAt(int index) const;  // null outside 0..count-1
  int GetTimerCount() const { return timerCount; }
  xqTimery* GetTimerAt(int index) const;
  int GetSoundCount() const { return soundCount; }
  Dzwieki* GetSoundAt(int index) const;
  int GetButtonCount() const { return buttonCount; }
  xqButton* GetButtonAt(int index) const;
  bool HasImage(const Obraz* image) const;

  // Frame work, called by the frame loop in this order.
  void TickTimers();
  void DispatchFinishedSounds();
  void Redraw();
  static void RequestRedraw() { RedrawRequested = 1; }

  void PauseAll();
  void ResumeAll();
  void SetSndVol(int volume);
  // The topmost image hit at (x, y) with z in [zMin, zMax]; the lowest image of the list when
  // nothing else in range is hit and its z is in range; else null.
  Obraz* GetImgAt(int x, int y, int checkVisible, int checkPixel, int zMin, int zMax);

  // Left press / release offered to the buttons from the highest (z, id) down; 1 when one took it.
  int PressButtons(int x, int y);
  int ReleaseButtons(int x, int y);
  // The position offered to every button; the standard cursor comes back once when the pointer
  // leaves the last hovered button.
  void HoverButtons(int x, int y);
  void ResetHover();
  bool IsHovering() const { return hovering != 0; }
  // Deletes the current drawn cursor and makes a new one; loads the picture when a path is given.
  void CreateCursor(const char* path);

  // Input state.
  static void SetLButtonDown(int v) { LButtonDown = v; }
  static void SetRButtonDown(int v) { RButtonDown = v; }
  static int IsLButtonDown() { return LButtonDown; }
  static int IsRButtonDown() { return RButtonDown; }
  static int GetButtonsDown() { return LButtonDown + RButtonDown; }
  static int IsLButtonHeldNow();
  static void SetKeyDown(int v) { KeyDownFlag = v; }
  static int GetKeyDown() { return KeyDownFlag; }
  static int IsKey(int code);
  static int GetKey();
  static int IsKeyEventPressed();
  static void UpdateKeyState();
  static int GetKeyState(int code);
  static int IsKeyDown(int code);
  static int GetMotionX();
  static int GetMotionY();
  static void SetMouseX(int x) { MouseX = x; }
  static void SetMouseY(int y) { MouseY = y; }
  static int GetMouseX() { return MouseX; }
  static int GetMouseY() { return MouseY; }
  static void SetMouseMoved(int v) { MouseMoved = v; }
  static int IsMouseMoved() { return MouseMoved; }
  static void HideSysCursor();
  static void ShowSysCursor();
  static void SetKeyRepeat(int delay, int interval);
  static void EnableKeyRepeat();
  static void DisableKeyRepeat();

  // Process-wide state (initial values: the four flags 1, FirstConstruction 1, the rest 0).
  static unsigned char RedrawRequested;
  static unsigned char ResortRequested;
  static unsigned char AnimateEnabled;
  static unsigned char ScreenUpdateEnabled;
  static int FirstConstruction;
  static SDL_Event Event;
  static int MouseX;
  static int MouseY;
  static int LButtonDown;
  static int RButtonDown;
  static int KeyDownFlag;
  static int MouseMoved;
  static Uint8* KeyStates;
  static SceneManager* Current;

private:
  // Pointer arrays with separate counts, reallocated to the exact count on every change.
  // None of the listed objects is owned.
  int imageCount;
  Obraz** images;  // ascending (z, creation serial): drawing order
  int soundCount;
  int timerCount;
  xqTimery** timers;  // registration order
  Dzwieki** sounds;   // registration order
  int buttonCount;
  xqButton** buttons;  // descending (z, id): hit-test order
  unsigned char hovering;
};

// The length of the vector (x, y) in single precision.
float VectorLength(float x, float y);
