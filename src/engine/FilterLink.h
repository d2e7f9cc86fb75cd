// What a drawable asks of the image filter linked to it. The image filter (xqFilter) implements
// this; a drawable holds it as a borrowed pointer and never owns it.
//
// While a filter is linked, the drawable hands its drawing over to it, and its sizes, drawn
// position and hit tests use the filter's result picture. Whoever links a filter calls
// Obraz::SetFilter(filter) and unlinks with Obraz::SetFilter(nullptr); a drawable that dies while
// a filter still points at it calls TargetDestroyed, so the filter never keeps a dead target.
#pragma once

#include <SDL/SDL.h>

class Image;
class Obraz;

class FilterLink {
public:
  virtual ~FilterLink() = default;

  // Places the result over the target and draws it onto the screen.
  virtual void DrawToScreen() = 0;
  // Places the result over the target and draws it onto the given surface (the script image's
  // capture of the scene draws filtered drawables this way).
  virtual void PlaceAndDraw(SDL_Surface* destination) = 0;
  // The rendered picture and its placement in application coordinates; never null.
  virtual Image* GetResultImage() = 0;
  // 1 when the filter rotates or zooms (angle not 0 or a zoom factor not 1.0), else 0.
  virtual int IsTransformed() = 0;
  // 0 draws nothing, 255 draws opaque.
  virtual int GetOpacity() = 0;
  // 1 when other drawables are composed over the result as layers.
  virtual int HasLayers() = 0;
  // A new record holding the result with every layer composed over it, owned by the caller,
  // or null when there is nothing to compose.
  virtual Image* ComposeBlends() = 0;
  // Places the result over the target again (the target moved or showed another picture of
  // the same surface).
  virtual void Place() = 0;
  // Renders the result anew from the target's picture, then places it (the target's picture
  // changed).
  virtual void Render() = 0;
  // The target is being destroyed: forget it without calling it.
  virtual void TargetDestroyed(Obraz* target) = 0;
};
