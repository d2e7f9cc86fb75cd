// xqButton: up to three pictures (normal, over, pressed) turned into a mouse-sensitive button,
// or a bare rectangle used as an invisible hot zone. The button owns none of its pictures; it
// only shows and hides them and raises its four event operations, which the script class
// overrides. Buttons reach the mouse through the scene's button list, which knows them as
// SceneButton.
//
// The pictures are held by links (ObrazLink) that the pictures empty when they die or are
// deleted: a lost normal picture leaves the button without pictures (it answers nothing until
// it gets pictures again), a lost over picture is replaced by the normal one, a lost pressed
// picture by the over one; a lost hover cursor is only let go. A deleted button lets go of its
// pictures at once.
#pragma once

#include "engine/Obraz.h"
#include "engine/SceneButton.h"

class xqButton : public SceneButton, private ObrazWatcher {
public:
  xqButton();
  ~xqButton() override;
  // Deleted by a script: leaves the scene's button list and lets go of its pictures.
  void LeaveWorld() override;

  virtual void OnMoveOn() {}
  virtual void OnMoveOff() {}
  virtual void OnClick() {}
  virtual void OnRel() {}

  // over defaults to normal, pressed to over; z and id come from normal; then Enable.
  void SetImages(Obraz* normal, Obraz* over, Obraz* pressed);
  void Enable();
  void Disable();
  void Show();
  void Hide();
  void SetRect(int x1, int y1, int x2, int y2);
  void SetHitFlags(int checkVisible, int checkPixel);
  void SetCursorImage(Obraz* image) { hoverCursor = image; }
  void SetCursorOffset(int x, int y) { cursorOffsetX = x; cursorOffsetY = y; }
  // Moves the pressed, over and normal pictures that exist, then the button's own rectangle.
  void SetPos(int x, int y);
  void Pause() override { paused = 1; }
  void Resume() override { paused = 0; }
  int IsDisabled() const { return disabled; }
  int IsPaused() const { return paused; }
  int IsVisible() const { return visible; }
  int IsInside() const { return inside; }

  int OnMouseMove(int x, int y) override;  // 1 while the pointer is over the button
  int OnMouseDown(int x, int y) override;  // 1 when the button took the press
  int OnMouseUp(int x, int y) override;    // 1 when the button took the release
  void ShowIfVisible(Obraz* picture);

  int GetSortZ() const override { return z; }
  int GetSortId() const override { return id; }
  Obraz* GetNormal() const { return normal; }
  Obraz* GetOver() const { return over; }
  Obraz* GetPressed() const { return pressed; }
  Obraz* GetShown() const { return shown; }
  Obraz* GetCursorImage() const { return hoverCursor; }
  Obraz* GetRect() { return &rectangle; }

protected:
  int cursorOffsetX;
  int cursorOffsetY;
  unsigned char visible;
  int paused;
  int z;
  int id;
  int checkVisible;
  int checkPixel;
  int inside;
  int disabled;
  ObrazLink normal{this};       // borrowed
  ObrazLink over{this};         // borrowed
  ObrazLink pressed{this};      // borrowed
  ObrazLink shown{this};        // borrowed
  ObrazLink hoverCursor{this};  // borrowed
  Obraz rectangle;              // the picture-less rectangle of SetRect

private:
  // A picture died or was deleted: the others stand in for it (above).
  void ObrazLinkCut(ObrazLink& link, Obraz* dying) override;
  // Lets go of every picture.
  void DropPictures();
};
