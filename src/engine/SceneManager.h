// The one scene of the process: the lists of images, timers, sounds and buttons that take part
// in every frame, the frame's redraw, pause and resume of everything, the dispatch of mouse
// presses, releases and hovering to the buttons, and the input state of the current frame.
//
// A redraw draws either the whole scene or, when the scene can tell what changed, only the
// parts of the screen that changed (SceneRedraw.cpp); both leave the same picture on the screen.
//
// The scene never owns what it lists: whoever creates an object registers it and removes it
// again (an Obraz removes itself in its destructor). The callbacks a walk over a list runs
// (script code) may add and remove entries: a walk visits each entry listed when it began
// once, in that order; an entry removed during the walk is not visited any more (never
// touched after it was freed), also when it was added again, and one added during the walk is
// first visited by the next walk (a timer made in a timer's handler takes its first tick in
// the next frame, a button made under the pointer in a hover handler is first offered the
// pointer at the next hover pass), so no frame is made endless by what its own events make.
// Timers are reached as signals (their Sygnal::Tick), buttons as SceneButton.
#pragma once

#include <SDL/SDL.h>

#include <vector>

#include "engine/ScreenLog.h"
#include "foundation/SlotList.h"

class Obraz;
class Sygnal;
class Dzwieki;
class SceneButton;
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
  void AddTimer(Sygnal* timer);
  void RemoveTimer(Sygnal* timer);
  void AddSound(Dzwieki* sound);
  void RemoveSound(Dzwieki* sound);
  // Every listed button takes the place its keys have now (OffersBefore): highest (z, id)
  // first, equal keys in creation order. Cost: constant (amortised), the ordering waits for
  // the next read of the list.
  void AddButton(SceneButton* button);
  void RemoveButton(SceneButton* button);

  // The entries by index, in list order (images in drawing order); null outside 0..count-1.
  int GetImageCount() const { return images.Count(); }
  Obraz* GetImageAt(int index);
  int GetTimerCount() const { return timers.Count(); }
  Sygnal* GetTimerAt(int index);
  int GetSoundCount() const { return sounds.Count(); }
  Dzwieki* GetSoundAt(int index);
  int GetButtonCount() const { return buttons.Count(); }
  SceneButton* GetButtonAt(int index);
  bool HasImage(const Obraz* image) const;

  // Frame work, called by the frame loop in this order.
  void TickTimers();
  void DispatchFinishedSounds();
  void Redraw();
  // Something changed what is seen: the next redraw draws the whole scene.
  static void RequestRedraw()
  {
    RedrawRequested = 1;
    WholeRedrawRequested = 1;
  }
  // The drawable's place, picture, visibility or z changed: the next redraw draws again the
  // parts of the screen it covered and covers now (the whole scene when it is not listed).
  static void RequestRedrawOf(Obraz* image);
  // The pixels of this part of the screen (screen surface coordinates) may show something
  // else now, by a change of a drawable that the scene cannot place (a member of a group, a
  // picture a drawable paints itself): the next redraw draws it again, as it draws the parts
  // where images changed. Nothing for an empty part.
  static void RequestRedrawArea(const ScreenRect& area);
  // The parts of the screen the last redraw drew; 0 when it drew the whole scene or nothing.
  int GetLastPartCount() const { return lastPartCount; }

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
  // The character the current key event types: its Unicode value whole (SDL 1.2 gives up to
  // U+FFFF), 0 for a key without one or when the event is no key event.
  static int GetKey();
  static int IsKeyEventPressed();
  static void UpdateKeyState();
  static int GetKeyState(int code);
  static int IsKeyDown(int code);
  // Keys pressed and not yet released as the key events dispatched so far tell: a key counts
  // from its press to its release, whatever repeated presses (SDL's key repeat) come between.
  // The frame loop notes every key event before its handlers run.
  static void NoteKeyEvent();
  static int IsKeyPressedByEvents(int code);
  // 1 when the event being dispatched is a press of a key that the key events dispatched so far
  // left pressed: one of the presses SDL's key repeat sends while the key is held.
  static int IsKeyRepeat();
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
  static Uint8 EventKeyStates[SDLK_LAST];
  // The key of the last key press noted as a repeat; 0 when the last key event noted was not one.
  static int RepeatedKey;
  static SceneManager* Current;
  // A redraw asked for by RequestRedraw (not only by RequestRedrawOf).
  static unsigned char WholeRedrawRequested;
  // Redraws may draw only the changed parts (tests turn it off to compare with whole redraws).
  static bool PartialRedraws;

private:
  // Puts the image list in drawing order when an image was added out of place (or a z
  // changed and a re-sort is requested, with resort).
  void OrderImages(bool resort);

  // None of the listed objects is owned. Adding and removing take constant time (amortised);
  // the lists never search.
  SlotList<Obraz> images;  // ascending (z, creation serial): drawing order
  // An image was appended out of drawing order; OrderImages places it before it is drawn.
  bool imagesOutOfOrder;
  SlotList<Sygnal> timers;     // registration order
  SlotList<Dzwieki> sounds;    // registration order
  SlotList<SceneButton> buttons;  // OffersBefore: hit-test order
  // A button was added out of order (or keys changed before an add): OrderButtons sorts the
  // list before it is read.
  bool buttonsOutOfOrder;
  void OrderButtons();
  unsigned char hovering;

  // ---- redraw bookkeeping (SceneRedraw.cpp) ----
  // Draws every image, each with its log, then the cursor; updates the whole screen.
  void DrawWhole(MouseCursor* cursor);
  // The parts of the screen to draw again when the scene can tell them (every reason of the
  // requested redraw is a change it knows of, and every pixel it leaves is one a whole redraw
  // would leave as it is); false otherwise.
  bool PlanParts(std::vector<ScreenRect>& parts);
  // Draws the images meeting each part, kept inside it, then the cursor; updates those parts.
  void DrawParts(const std::vector<ScreenRect>& parts, MouseCursor* cursor);
  // The cursor drawn with its own log.
  void DrawCursor(MouseCursor* cursor);

  // Areas to draw again at the next redraw: of the images removed since the last one, as they
  // were last drawn, and those asked for by RequestRedrawArea.
  std::vector<ScreenRect> removedAreas;
  ScreenLog cursorLog;  // the cursor's writes at its last draw
  int lastPartCount;
  // The screen does not hold a drawing of this scene that a partial redraw may build on (no
  // whole redraw yet, or a surface or the screen's geometry changed since the last redraw).
  bool wholeNeeded;
  unsigned changesSeen;  // ScreenLog::Changes after the last redraw
  // The screen's geometry at the last redraw.
  SDL_Surface* screenSeen;
  int offsetXSeen, offsetYSeen;
  // Marks of RequestRedrawOf: an image whose mark equals ChangeMark changed since the last
  // redraw. Every redraw moves the mark on, so marks made while it draws are dropped.
  static unsigned ChangeMark;
  static unsigned MarkedCount;  // images marked since the last redraw
};

// The length of the vector (x, y) in single precision.
float VectorLength(float x, float y);
