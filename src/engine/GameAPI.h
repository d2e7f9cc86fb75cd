// GameAPI: the base of every program the engine runs (script games, the program chooser, the
// editors). A program is a set of event handlers plus a start and an end operation; Run is the
// frame loop that drives one program from its start to its stop and returns the name of the
// program to run next.
#pragma once

#include "engine/Obraz.h"
#include "foundation/xqString.h"
#include "script/asmClassObj.h"

class Dzwieki;
class Image;
class Obraz;
class TextField;
class xqCanvas;

// The sleep of one frame (pure): delay D, elapsed time E of the frame's work, and the debt carried
// from earlier frames. A frame that took more than 2 x D sleeps not at all and records its
// excess E - 2 x D as debt (the largest such excess is kept); the next frame that did not overrun
// that much has the whole debt taken off its sleep, once. Returns the milliseconds to sleep
// (0 when none), at most kLongestFrameSleepMs whatever the delay.
int FrameSleepTime(int delay, int elapsed, int& debt);

// The longest sleep of one frame: a script may set any delay (a tiny frame rate asks for
// weeks), and a frame that sleeps so long shows nothing new and takes no input meanwhile.
const int kLongestFrameSleepMs = 10000;

class GameAPI : public asmClassObj {
public:
  GameAPI();
  ~GameAPI() override;

  // Event handlers, all empty here, in this order.
  virtual void OnMouseMove() {}
  virtual void OnLeftDown() {}
  virtual void OnRightDown() {}
  virtual void OnLeftUp() {}
  virtual void OnRightUp() {}
  virtual void OnKeyDown() {}
  virtual void OnKeyUp() {}
  virtual void OnMusicFin() {}
  virtual void OnAppMouseOff() {}
  virtual void OnAppMouseOn() {}
  virtual void OnAppActivate() {}
  virtual void OnAppDeactivate() {}
  virtual void OnInit() {}
  virtual void OnExit() {}

  // The frame loop; returns the next program name's text.
  const char* Run();
  // next program := name, then Stop.
  void PlayGame(const char* name);
  // The window's close and Alt+F4: a quit of the whole process (platform::AskQuit), taken at
  // once: PlayGame with "exit", and nothing starts after this program's end operation.
  void Quit();
  // Run ends after the current frame's remaining event step.
  void Stop() { running = 0; }
  int IsRunning() const { return running; }
  const char* GetNextProgram() const;

  int IsPaused() const { return paused; }
  int IsKeysPaused() const { return keysPaused; }
  // The keys flag alone (the script keyboard object's "pause" and "resume").
  void SetKeysPaused(int value) { keysPaused = value; }
  // Pause and resume the whole scene (every button, sound, timer and drawable registered,
  // whoever made it), the music and the handlers. A program that ends paused leaves the scene
  // paused only until the next program's Run starts: it resumes them.
  void Pause();
  void Resume();

  // The text field that receives typed keys (xqTekst in the scenes).
  void SetActiveText(TextField* text);
  void ClearActiveText();
  int IsActiveText(const TextField* text) const { return text != nullptr && text == activeText; }

  // The standard background canvas (released by the destructor at the latest).
  void FreeStdBkg();
  // A canvas of the drawn screen's size at (0, 0) on the scene; a background made before is
  // released first (GameAPIServices.cpp).
  void StdBkg();
  xqCanvas* GetStdBkg() const { return stdBkg; }

  // Factories: each makes the object, gives it this program as its user data, registers it in
  // the scene list and stores it through the pointer given. The program releases what it made
  // with the release helpers, which unregister, delete and null the pointer (a null pointer is
  // ignored). GameAPIServices.cpp makes the engine's objects; the scene's own (texts, menus,
  // image groups, timers, animation sets) are made by SceneProgram (scene/SceneProgram.h).
  void NewSound(Dzwieki*& sound, const char* path);
  void NewImage(Obraz*& image, const char* path);
  void NewImage(Obraz*& image);
  void NewCanvas(xqCanvas*& canvas, int x, int y, int w, int h);
  void NewCanvas(xqCanvas*& canvas, Image* image);
  void NewCanvas(xqCanvas*& canvas, Obraz* other);
  // n > 0: n sounds made by NewSound from base + i + ".wav" for i = 1..n; else the message
  // "new empty sound set!!" and nothing made.
  void NewSoundSet(Dzwieki**& set, const char* base, int n);
  // What every factory does with a drawable it made: user data := this program, then the
  // scene's image list.
  void RegisterDrawable(Obraz* drawable);

  // Any drawable: leaves the scene list, deleted, pointer := null.
  template <class T>
  static void FreeObject(T*& drawable) {
    FreeDrawable(drawable);
    drawable = nullptr;
  }
  static void FreeDrawable(Obraz* drawable);
  static void FreeSound(Dzwieki*& sound);
  // n > 0: FreeSound on each, the array freed, null; else the message "free empty sound set!!".
  static void FreeSoundSet(Dzwieki**& set, int n);

  // The screen surface written as a BMP file.
  static void SaveScreen(const char* path);

  // Background music on MusicPlayer::Current (GameAPIServices.cpp): load with the local flag
  // set, play for ever without fade, volume in percent, halt without reporting the end.
  void LoadMusic(const char* path);
  void PlayMusic();
  void SetMusicVol(int percent);
  static void StopMusic();

  // Process-wide frame period in milliseconds (33 at start).
  static int FrameDelay;

protected:
  // Dispatch of one event to the handlers at the stored position (for a press or a release,
  // the position its event carries).
  void DispatchLeftDown();
  void DispatchLeftUp();
  void DispatchRightDown();
  void DispatchRightUp();
  void DispatchMouseMove();
  void DispatchKeyDown();
  void DispatchKeyUp();
  // One event of SceneManager::Event.
  void DispatchEvent();
  // A press or a release is handled where its own event says, not where the pointer was last
  // polled: when the event's position differs, the pointer moves there first, as the move it
  // was (mouse-moved handler and button hover included). False when that move stopped the
  // program, whose press or release is then dropped.
  bool MoveToButtonEvent();
  // The scene and the music resumed, as Resume does, without the flags.
  static void ReleaseScene();

  // The text field that receives typed keys; borrowed, emptied when the field dies or is deleted.
  DrawableLink<TextField> activeText;
  xqCanvas* stdBkg;     // owned: the standard background, null when none
  xqString nextProgram;
  int paused;
  int keysPaused;
  int running;
};
