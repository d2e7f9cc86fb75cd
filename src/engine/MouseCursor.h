// MouseCursor: the drawn mouse pointer. The system pointer is hidden and a picture is drawn in its
// place after the scene; the screen area under it is kept so that a frame in which only the
// pointer moved puts the old area back instead of redrawing the scene.
//
// The cursor lives in window coordinates; the position the rest of the engine reads
// (SceneManager::MouseX/MouseY) is the window position plus the centring offsets.
// The picture is the cursor's own deep copy: freeing the image a script or a button handed to
// SetCursor never leaves the cursor drawing freed pixels.
#pragma once

#include <SDL/SDL.h>

#include "engine/Image.h"

class Obraz;
class xqCanvas;

class MouseCursor {
public:
  MouseCursor();
  ~MouseCursor();
  MouseCursor(const MouseCursor&) = delete;
  MouseCursor& operator=(const MouseCursor&) = delete;

  // Window position; 0 when unchanged, else stores it, updates the scene's mouse position
  // (plus the centring offsets) and answers 1.
  int SetPos(int x, int y);
  // Moves the pointer itself (script "setpos"); nothing when it is already there.
  void Warp(int x, int y);
  // Takes a copy of the image's picture and hot-spot offset; null is ignored.
  void SetCursor(Obraz* image);
  void StdCursor();
  void Load(const char* path);
  void FreeImage();
  void FitToImage();
  void SaveBackground();
  void Draw();

  void Hide() { visible = 0; }
  void Show() { visible = 1; }
  int IsVisible() const { return visible; }
  void SetRestore() { restore = 1; }
  void SetUpdate() { update = 1; }
  void ClearUpdate() { update = 0; }
  Obraz* GetImg() const { return picture; }
  Obraz* GetStdArrow() const { return stdArrow; }
  // The cursor's position in window coordinates.
  int GetX() const { return screenView.srx; }
  int GetY() const { return screenView.sry; }

  // An SDL cursor from the picture: opaque pixels with red below 193 black, others white,
  // transparent ones transparent.
  void SetSysCursor(Obraz* image);
  void FreeSysCursor();

  static MouseCursor* Current;

private:
  // Views the screen surface at the cursor: its source position is the cursor's position in
  // window coordinates, its size the picture's. Shares the video surface, never owns it.
  Image screenView;
  Obraz* picture;         // owned: the cursor's own copy of the current picture
  Obraz* stdArrow;        // owned: "configs/stdarrow.png"
  xqCanvas* background;   // owned: the screen area under the cursor (at most 400 x 400)
  SDL_Cursor* sysCursor;  // owned, null when none
  unsigned char restore;
  int visible;
  unsigned char update;
};

// An SDL cursor from text rows: '.' white, 'X' black, anything else transparent; hot spot 0, 0.
SDL_Cursor* SysCursorFromText(const char* const* rows, int width, int height);
