// xqFilter: changes how one drawable looks on the screen without touching its picture. It turns
// and zooms it (SDL_gfx, separate x and y factors, smoothing on or off), places the result by one
// of three pivot rules, lowers its opacity, composes other drawables over it as layers ("blend",
// "mask", "lineardodge", "loupe", "umask"), or replaces it once by a black-and-white threshold or
// a mirror image.
//
// While linked, the target hands its drawing over to the filter, its sizes, drawn position and
// hit tests use the result, and its hot-spot offset counts as 0 (the placement holds it). Every
// change of angle, zoom or layers renders the result again from the target; every draw places it
// again first (the target may have moved). The threshold and mirror results last until the next
// render.
//
// The filter owns neither its target nor its layers, and never points at a dead one: a filter
// and its target unlink each other whichever dies first or is deleted first, a layer is held by
// a link (ObrazLink) that drops it from the filter when it dies or is deleted, and linking a
// drawable that another filter holds takes it from that filter. A drawable is linked to at most
// one filter.
//
// The filter is itself the script class "filter": its method table and dispatch live in
// xqFilterScript.cpp.
#pragma once

#include <SDL/SDL.h>

#include <list>

#include "engine/FilterLink.h"
#include "engine/ObrazLink.h"
#include "engine/Image.h"
#include "script/asmClassObj.h"

class asmClass;
class Obraz;

class xqFilter : public asmClassObj, public FilterLink, private ObrazWatcher {
 public:
  // Layer modes and the compositing operation of each (GraphAPI).
  enum {
    LAYER_BLEND = 0,        // GraphAPI::Blend
    LAYER_MASK = 1,         // GraphAPI::Mask with the mask-alpha setting
    LAYER_LINEARDODGE = 2,  // GraphAPI::LinearDodge
    LAYER_LOUPE = 3,        // GraphAPI::Loupe, the layer seen through the result
    LAYER_UMASK = 4         // GraphAPI::UMask
  };
  // Placement rules of the result.
  enum {
    PIVOT_CENTRE = 0,  // centred on the target's rectangle
    PIVOT_SCALE = 1,   // the target's position point stays; the hot-spot offset scales
    PIVOT_ROTATE = 2   // the target's centre turned about its position point
  };
  // Built-in methods of the script class "filter" by index.
  enum {
    FILTER_GETPX = 0,
    FILTER_GETPY = 1,
    FILTER_GETW = 2,
    FILTER_GETH = 3,
    FILTER_GETEX = 4,
    FILTER_GETEY = 5,
    FILTER_GETCX = 6,
    FILTER_GETCY = 7,
    FILTER_NORMAL = 8,
    FILTER_SETZOOM = 9,
    FILTER_ROTATE = 10,
    FILTER_ROTATEZOOM = 11,
    FILTER_SETZOOMXY = 12,
    FILTER_ROTATEZOOMXY = 13,
    FILTER_LINK = 14,
    FILTER_UNLINK = 15,
    FILTER_SETSMOOTH = 16,
    FILTER_ISIN = 17,
    FILTER_SETPIVOTTYPE = 18,
    FILTER_BLEND = 19,
    FILTER_REMOVEBLEND = 20,
    FILTER_REMOVEALLBLEND = 21,
    FILTER_SETOPACITY = 22,
    FILTER_GETOPACITY = 23,
    FILTER_SETROTPOINT = 24,
    FILTER_GETZOOMX = 25,
    FILTER_GETZOOMY = 26,
    FILTER_SETANGLE = 27,
    FILTER_GETANGLE = 28,
    FILTER_SETANGLEZOOM = 29,
    FILTER_SETANGLEZOOMXY = 30,
    FILTER_MASK = 31,
    FILTER_SETROTATE = 32,
    FILTER_GETLEVEL = 33,
    FILTER_SETLEVEL = 34,
    FILTER_REVERSEXY = 35,
    FILTER_SETMASKALPHA = 36,
    FILTER_LINEARDODGE = 37,
    FILTER_LOUPE = 38,
    FILTER_UMASK = 39,
    FILTER_METHOD_COUNT = 40
  };

  // Unlinked, angle 0, zoom 1 x 1, smoothing on, centre pivot, opacity 255, no layers. The class
  // descriptor and the name may be null (filters that animations and walking make for themselves).
  explicit xqFilter(asmClass* descriptor = nullptr, const char* name = nullptr);
  // Unlinks from the target (as Unlink does) and lets go of its layers.
  ~xqFilter() override;
  // Deleted by a script: lets go of its drawable and its layers at once.
  void LeaveWorld() override;
  xqFilter(const xqFilter&) = delete;
  xqFilter& operator=(const xqFilter&) = delete;

  // The script class "filter" (xqFilterScript.cpp).
  void CallBuiltIn(int index) override;
  static asmClass* ClassDescriptor;
  static void CreateClassDescriptor();
  static void DeleteClassDescriptor();
  // Factory of the interpreter's type table.
  static asmClassObj* Create(asmClass* descriptor, const char* name);

  // ---- transform ----
  // Angle 0, zoom 1 x 1, smoothing on; nothing is rendered.
  void ResetTransform();
  // Smoothing of zoom and rotation (non-zero: on); nothing is rendered.
  void SetSmooth(int on);
  // Each of these sets its values, then renders.
  void SetAngle(double degrees);
  void SetZoom(double zoom);
  void SetZoomXY(double zoomX, double zoomY);
  void SetAngleZoom(double degrees, double zoom);
  void SetAngleZoomXY(double degrees, double zoomX, double zoomY);
  // Stores the point and turns to the rotating pivot, then renders. The point itself does not
  // enter the placement: the result turns about the target's position point.
  void SetRotPoint(int x, int y);
  // The placement rule (PIVOT_*); takes effect at the next render or draw.
  void SetPivotType(int type) { pivot = type; }
  int GetPivotType() const { return pivot; }
  // 1 when the angle is not 0 or a zoom factor is not 1.0.
  int IsTransformed() override;
  // 1 when there are layers or the opacity is 254 or less.
  int NeedsCompose();

  // ---- target ----
  // Links the drawable (nothing when it is linked already): the previous target is unlinked,
  // and so is any other filter holding the drawable; then the result is rendered. A target
  // that dropped the link when it got a new picture is linked again.
  void Link(Obraz* drawable);
  // The target (when there is one) draws itself again; the result is freed and the transform
  // reset.
  void Unlink();
  Obraz* GetTarget() const { return target; }

  // ---- layers ----
  // Appends a drawable composed over the result in one of the LAYER_* modes (null: nothing),
  // then renders.
  void AddBlend(Obraz* layer, int mode);
  // Removes the first layer that is that very drawable (null: nothing), then renders.
  void RemoveBlend(Obraz* layer);
  void RemoveAllBlends();
  int GetLayerCount() const { return static_cast<int>(layers.size()); }
  // The layer at i and its mode (null and -1 outside the layers).
  Obraz* GetLayer(int i) const;
  int GetLayerMode(int i) const;

  // ---- one-off results (until the next render) ----
  // The target's screen picture turned black and white at the level (GraphAPI::Threshold).
  void SetLevel(int newLevel);
  int GetLevel() const { return level; }
  // The target's screen picture mirrored (GraphAPI::Mirror).
  void ReverseXY(int horizontal, int vertical);

  // ---- rendering and drawing ----
  // The result again from the target's picture: turned and zoomed into a surface of its own,
  // or, untransformed, sharing the target's screen picture; then placed.
  void Render();
  // Positions the result over the target by the pivot rule and links the target to this filter.
  void Place();
  // The result with every layer composed over it, as a new record owned by the caller; null when
  // there is no result picture or nothing came of the layers.
  Image* ComposeBlends() override;
  // Draws a picture as this filter shows its target: layers, opacity, the target's clip and its
  // draw mode (1: added onto the screen under it). Nothing for a missing picture or opacity 0.
  void Draw(Image* source, SDL_Surface* destination);
  void PlaceAndDraw(SDL_Surface* destination) override;
  void DrawToScreen() override;
  void DrawImage(Image* image);
  void FreeResult();
  // The backup record := a shallow copy of the result (sharing its surface).
  void CopyResultToBackup();
  Image* GetBackup() { return &backup; }

  Image* GetResultImage() override { return &result; }
  int GetOpacity() override { return opacity; }
  // 0 draws nothing, 255 draws opaque; requests a redraw.
  void SetOpacity(int newOpacity);
  int HasLayers() override { return !layers.empty(); }
  void TargetDestroyed(Obraz* dying) override;

  double GetAngle() const { return angle; }
  double GetZoomX() const { return zoomX; }
  double GetZoomY() const { return zoomY; }
  int GetSmooth() const { return smooth; }
  int GetMaskAlpha() const { return maskAlpha; }
  void SetMaskAlpha(int value) { maskAlpha = value; }
  int GetRotPointX() const { return rotPointX; }
  int GetRotPointY() const { return rotPointY; }

 private:
  // A layer: the drawable composed over the result, and how.
  struct Layer : ObrazLink {
    Layer(xqFilter* filter, int layerMode) : ObrazLink(filter), mode(layerMode) {}
    int mode;                         // LAYER_*
    std::list<Layer>::iterator self;  // where it stands in the layers
  };
  // A layer that dies or is deleted leaves the layers.
  void ObrazLinkCut(ObrazLink& link, Obraz* dying) override;
  const Layer* LayerAt(int i) const;
  // Frees the result and forgets the target without calling it.
  void DropTarget();

  double angle;      // degrees
  double zoomX;
  double zoomY;
  Obraz* target;     // the linked drawable; not owned
  Image result;      // the rendered picture and its placement (application coordinates)
  Image clipped;     // scratch of Draw: the picture cut by the target's clip
  Image faded;       // scratch of Draw: the picture at the opacity, kept for the next draw
  int smooth;
  int pivot;         // PIVOT_*; other values place nothing
  int opacity;
  int rotPointX;
  int rotPointY;
  int level;         // last threshold level; -1 before the first
  int maskAlpha;     // argument of the "mask" layer mode
  Image backup;      // shallow copy of the result made by CopyResultToBackup
  std::list<Layer> layers;  // composed over the result in this order
};
