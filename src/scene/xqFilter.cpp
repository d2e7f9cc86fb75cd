// Image filters: rendering, placing, composing and drawing a linked drawable's result.
#include "scene/xqFilter.h"

#include <SDL/SDL_rotozoom.h>

#include <cmath>

#include "engine/GraphAPI.h"
#include "engine/Obraz.h"
#include "engine/SceneManager.h"
#include "foundation/WrapMath.h"

namespace {

// The nearest int, halves away from zero (an exact value stays exact whatever its sign),
// saturated at the int limits; NaN gives 0.
// The nearest int, halves away from zero, held at the int limits; NaN gives 0.
int RoundToInt(double value) { return SaturatingTrunc(std::round(value)); }

}  // namespace

// ---- life ----

xqFilter::xqFilter(asmClass* descriptor, const char* name)
    : asmClassObj(descriptor),
      angle(0.0),
      zoomX(1.0),
      zoomY(1.0),
      target(nullptr),
      smooth(1),
      pivot(PIVOT_CENTRE),
      opacity(255),
      rotPointX(0),
      rotPointY(0),
      level(-1),
      maskAlpha(0) {
  if (name != nullptr) SetName(name);
  ResetTransform();
}

xqFilter::~xqFilter() {
  Unlink();
  GraphAPI::FreeImage(&clipped);
  GraphAPI::FreeImage(&faded);
  GraphAPI::FreeImage(&backup);
}

void xqFilter::LeaveWorld() {
  Unlink();
  layers.clear();
}

void xqFilter::ObrazLinkCut(ObrazLink& link, Obraz*) {
  // Every link this filter watches is a layer's.
  layers.erase(static_cast<Layer&>(link).self);
  SceneManager::RequestRedraw();
}

const xqFilter::Layer* xqFilter::LayerAt(int i) const {
  if (i < 0 || i >= GetLayerCount()) return nullptr;
  return &*std::next(layers.begin(), i);
}

Obraz* xqFilter::GetLayer(int i) const {
  const Layer* layer = LayerAt(i);
  return layer != nullptr ? layer->Get() : nullptr;
}

int xqFilter::GetLayerMode(int i) const {
  const Layer* layer = LayerAt(i);
  return layer != nullptr ? layer->mode : -1;
}

void xqFilter::DropTarget() {
  target = nullptr;
  FreeResult();
  ResetTransform();
}

void xqFilter::TargetDestroyed(Obraz* dying) {
  if (dying == target) DropTarget();
}

// ---- transform ----

void xqFilter::ResetTransform() {
  angle = 0.0;
  zoomX = 1.0;
  zoomY = 1.0;
  smooth = 1;
}

void xqFilter::SetSmooth(int on) { smooth = on != 0 ? 1 : 0; }

int xqFilter::IsTransformed() { return angle != 0.0 || zoomX != 1.0 || zoomY != 1.0; }

int xqFilter::NeedsCompose() { return !layers.empty() || opacity <= 254; }

void xqFilter::SetAngle(double degrees) {
  angle = degrees;
  Render();
}

void xqFilter::SetZoom(double zoom) {
  zoomX = zoomY = zoom;
  Render();
}

void xqFilter::SetZoomXY(double newZoomX, double newZoomY) {
  zoomX = newZoomX;
  zoomY = newZoomY;
  Render();
}

void xqFilter::SetAngleZoom(double degrees, double zoom) {
  angle = degrees;
  zoomX = zoomY = zoom;
  Render();
}

void xqFilter::SetAngleZoomXY(double degrees, double newZoomX, double newZoomY) {
  angle = degrees;
  zoomX = newZoomX;
  zoomY = newZoomY;
  Render();
}

void xqFilter::SetRotPoint(int x, int y) {
  rotPointX = x;
  rotPointY = y;
  pivot = PIVOT_ROTATE;
  Render();
}

void xqFilter::SetOpacity(int newOpacity) {
  opacity = newOpacity;
  if (target != nullptr)
    SceneManager::RequestRedrawOf(target);
  else
    SceneManager::RequestRedraw();
}

// ---- target ----

void xqFilter::Link(Obraz* drawable) {
  // Linked already; a target that dropped the link with its picture ("load") is linked again.
  if (drawable == target && (drawable == nullptr || drawable->GetFilter() == this)) return;
  if (drawable == nullptr) {
    Unlink();
    return;
  }
  if (target != nullptr && target != drawable) Unlink();
  // A drawable is drawn by one filter: another filter holding it (the one that linked it last)
  // lets it go first.
  xqFilter* holder = dynamic_cast<xqFilter*>(drawable->GetLinkedBy());
  if (holder != nullptr && holder != this && holder->target == drawable) holder->Unlink();
  target = drawable;
  target->SetFilter(this);
  target->Refresh();
  Render();
}

void xqFilter::Unlink() {
  if (target != nullptr) {
    Obraz* former = target;
    target = nullptr;
    former->SetFilter(nullptr);
    former->Refresh();
  }
  FreeResult();
  ResetTransform();
}

// ---- layers ----

void xqFilter::AddBlend(Obraz* layer, int mode) {
  if (layer == nullptr) return;
  layers.emplace_back(this, mode);
  Layer& added = layers.back();
  added.self = std::prev(layers.end());
  added.Set(layer);
  // A drawable that left the world is no layer.
  if (added.Get() == nullptr) layers.pop_back();
  Render();
}

void xqFilter::RemoveBlend(Obraz* layer) {
  if (layer == nullptr) return;
  for (auto it = layers.begin(); it != layers.end(); ++it) {
    if (it->Get() != layer) continue;
    layers.erase(it);
    break;
  }
  Render();
}

void xqFilter::RemoveAllBlends() {
  layers.clear();  // the layers themselves are not the filter's
  Render();
}

// ---- one-off results ----

void xqFilter::SetLevel(int newLevel) {
  level = newLevel;
  if (target == nullptr) return;
  FreeResult();
  GraphAPI::CloneImage(target->GetScreenImage(), &result);
  GraphAPI::Threshold(&result, level);
  SceneManager::RequestRedraw();
}

void xqFilter::ReverseXY(int horizontal, int vertical) {
  if (target == nullptr) return;
  FreeResult();
  GraphAPI::CloneImage(target->GetScreenImage(), &result);
  GraphAPI::Mirror(&result, horizontal, vertical);
  SceneManager::RequestRedraw();
}

// ---- rendering ----

void xqFilter::FreeResult() {
  GraphAPI::FreeImage(&result);
  GraphAPI::ResetRect(&result);
}

void xqFilter::CopyResultToBackup() { GraphAPI::CopyImage(&result, &backup); }

void xqFilter::Render() {
  FreeResult();
  if (target == nullptr) return;
  Image* picture = target->GetImage();
  if (picture == nullptr) return;
  if (IsTransformed()) {
    // A picture SDL_gfx cannot turn or zoom (no surface, a factor that is not finite, a result
    // no surface could hold) leaves the result empty: nothing is shown.
    SDL_Surface* turned = angle == 0.0 ? GraphAPI::ZoomSurface(picture->img, zoomX, zoomY, smooth)
                                       : GraphAPI::RotoZoomSurface(picture->img, angle, zoomX, zoomY, smooth);
    if (turned != nullptr) {
      GraphAPI::AttachSurface(turned, &result);
      result.imgtype = FIRST;
    }
  } else {
    ResetTransform();
    GraphAPI::CopyImage(target->GetScreenImage(), &result);
  }
  Place();
}

void xqFilter::Place() {
  if (target == nullptr) return;
  // The target's own (unfiltered) geometry.
  target->SetFilter(nullptr);
  const long long width = target->GetWidth(), height = target->GetHeight();
  const long long screenX = target->GetScreenX(), screenY = target->GetScreenY();
  const long long posX = target->GetPosX(), posY = target->GetPosY();
  switch (pivot) {
    case PIVOT_CENTRE:
      // Halves count in real numbers and round up: an odd difference of sizes is rounded, not
      // cut, and an unchanged picture stays where it is, at negative places too.
      result.x = SaturatingTrunc(std::floor(static_cast<double>(width - result.w) / 2.0 + static_cast<double>(screenX) + 0.5));
      result.y = SaturatingTrunc(std::floor(static_cast<double>(height - result.h) / 2.0 + static_cast<double>(screenY) + 0.5));
      break;
    case PIVOT_SCALE:
      result.x = SaturateToInt(posX + RoundToInt(static_cast<double>(screenX - posX) * zoomX));
      result.y = SaturateToInt(posY + RoundToInt(static_cast<double>(screenY - posY) * zoomY));
      break;
    case PIVOT_ROTATE: {
      const double radians = angle * (-M_PI) / 180.0;
      const float s = static_cast<float>(std::sin(radians));
      const float c = static_cast<float>(std::cos(radians));
      // The target's centre relative to its position point.
      const float o = static_cast<float>(width) / 2.0f + static_cast<float>(screenX - posX);
      const float t = static_cast<float>(height) / 2.0f + static_cast<float>(screenY - posY);
      const float x = static_cast<float>(posX) + (o * c - t * s) - static_cast<float>(result.w) / 2.0f;
      const float y = static_cast<float>(posY) + (t * c + o * s) - static_cast<float>(result.h) / 2.0f;
      result.x = RoundToInt(x);
      result.y = RoundToInt(y);
      break;
    }
    default:
      break;
  }
  target->SetFilter(this);
  SceneManager::RequestRedrawOf(target);
}

Image* xqFilter::ComposeBlends() {
  if (result.img == nullptr) return nullptr;
  Image* composed = new Image();
  int i = 0;
  for (const Layer& entry : layers) {
    Obraz* layer = entry.Get();
    Image shown;
    const Image* picture = layer->GetFilteredImage();
    GraphAPI::ShareSurface(picture != nullptr ? picture->img : nullptr, &shown);
    shown.x = layer->GetScreenX();
    shown.y = layer->GetScreenY();
    shown.w = shown.srw = layer->GetWidth();
    shown.h = shown.srh = layer->GetHeight();
    const int mode = entry.mode;
    switch (mode) {
      case LAYER_BLEND:
      case LAYER_MASK:
      case LAYER_LINEARDODGE:
      case LAYER_UMASK:
        // With an alpha channel even for an opaque result, so that what a layer cuts away
        // and the opacity show.
        if (i == 0) GraphAPI::CloneImageAlpha(&result, composed);
        if (mode == LAYER_BLEND) GraphAPI::Blend(composed, &shown);
        if (mode == LAYER_MASK) GraphAPI::Mask(composed, &shown, maskAlpha);
        if (mode == LAYER_LINEARDODGE) GraphAPI::LinearDodge(composed, &shown);
        if (mode == LAYER_UMASK) GraphAPI::UMask(composed, &shown);
        break;
      case LAYER_LOUPE: {
        if (i == 0) {
          GraphAPI::CreateSurface(composed, result.w, result.h, 1);
          composed->x = result.x;
          composed->y = result.y;
        }
        FilterLink* own = layer->GetFilter();
        GraphAPI::Loupe(composed, &shown, &result, own != nullptr ? own->GetOpacity() : 255, i);
        break;
      }
      default:
        break;
    }
    i++;
  }
  if (composed->img == nullptr) {
    delete composed;
    return nullptr;
  }
  return composed;
}

// ---- drawing ----

void xqFilter::Draw(Image* source, SDL_Surface* destination) {
  if (source == nullptr || source->img == nullptr || opacity <= 0) return;
  Image* made = nullptr;  // a picture made here, deleted at the end
  if (!layers.empty()) {
    made = ComposeBlends();
    if (made == nullptr) return;
  }
  const int drawMode = target != nullptr ? target->GetDrawMode() : 0;
  Image* picture = made != nullptr ? made : source;
  // A faded picture that the graphics layer can blend straight onto the destination needs no
  // faded copy.
  const bool fadedDirectly = opacity <= 254 && drawMode == 0 && made == nullptr &&
                             GraphAPI::CanBlitFaded(source, destination, opacity);
  if (opacity <= 254 && drawMode == 0 && !fadedDirectly) {
    if (made != nullptr) {
      GraphAPI::MultiplyAlpha(made, opacity);
    } else {
      // The faded copy of the source, in a scratch picture kept from draw to draw.
      GraphAPI::FadedCopy(&faded, source, opacity);
      if (faded.img == nullptr) return;
      picture = &faded;
    }
  }
  bool shown = true;
  if (target != nullptr)
    shown = ClipImageRect(picture, target->GetClip(), &clipped) != 0;
  else
    GraphAPI::CopyImage(picture, &clipped);
  if (shown) {
    if (drawMode == 1) {
      // Additive light: the picture added onto a copy of the screen under it.
      Image lit;
      if (GraphAPI::CloneImage(&clipped, &lit) != nullptr) {
        GraphAPI::BlitScreenUnder(&lit, &clipped);
        GraphAPI::BlitAdd(&lit, &clipped, opacity);
        GraphAPI::BlitToSurface(&lit, destination);
      }
    } else if (fadedDirectly) {
      GraphAPI::BlitFadedToSurface(&clipped, destination, opacity);
    } else {
      GraphAPI::BlitToSurface(&clipped, destination);
    }
  }
  GraphAPI::FreeImage(&clipped);
  delete made;
}

void xqFilter::PlaceAndDraw(SDL_Surface* destination) {
  Place();
  Draw(&result, destination);
}

void xqFilter::DrawToScreen() { PlaceAndDraw(GraphAPI::ScreenSurface); }

void xqFilter::DrawImage(Image* image) { Draw(image, GraphAPI::ScreenSurface); }
