// A drawable whose picture the program paints itself: backgrounds of texts and menus, borders,
// highlight rectangles, the cursor's saved background, the editors' points and widgets.
#pragma once

#include "engine/Obraz.h"

class xqCanvas : public Obraz {
public:
  // No surface.
  xqCanvas();
  xqCanvas(int x, int y, int w, int h);
  explicit xqCanvas(Image* image);
  explicit xqCanvas(Obraz* other);
  ~xqCanvas() override;

  // A transparent-black owned surface of w x h placed at (x, y).
  void Create(int x, int y, int w, int h);
  // A canvas at the image's place holding the image's shown pixels. Nothing for null.
  void CreateFromImage(Image* image);
  // A canvas at the other's drawn place holding its picture's shown pixels. Nothing for null.
  void CreateFromObraz(Obraz* other);
  void Clear();
  void Fill(int r, int g, int b, int a);
  void FillRGB(int r, int g, int b);
  // Sets the surface pixel (x, y) to the pen colour; nothing outside the picture.
  void PutPixel(int x, int y);
  // A frame of thickness t composited onto the picture's edges. Nothing without a surface.
  void DrawBorder(int t, int r, int g, int b, int a);

  void SetPenColor(int r, int g, int b) { penR = r; penG = g; penB = b; }
  int GetPenR() const { return penR; }
  int GetPenG() const { return penG; }
  int GetPenB() const { return penB; }
  int GetFillR() const { return fillR; }
  int GetFillG() const { return fillG; }
  int GetFillB() const { return fillB; }

  using Obraz::Create;

protected:
  int penR, penG, penB;     // colour of PutPixel; white by default
  int fillR, fillG, fillB;  // colour of the last fill (remembered only)
};
