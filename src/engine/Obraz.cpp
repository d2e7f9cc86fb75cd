#include "engine/Obraz.h"

#include <cmath>
#include <cstring>

#include <SDL/SDL_rotozoom.h>

#include "engine/FilterLink.h"
#include "engine/GraphAPI.h"
#include "engine/SceneManager.h"
#include "foundation/TextHelpers.h"
#include "foundation/WrapMath.h"
#include "script/ScriptError.h"

namespace {

// The last three characters of a path; "" for a path shorter than three characters.
const char* Extension(const char* path) {
  if (path == nullptr) return "";
  size_t length = std::strlen(path);
  return length < 3 ? "" : path + length - 3;
}

// The surface pixel of a placed record under the point (x, y), when the point lies on the
// real surface (whatever the record's numbers say).
bool SurfacePointUnder(const Image* image, int x, int y, int& u, int& v) {
  if (image == nullptr || image->img == nullptr) return false;
  long long du = static_cast<long long>(x) - image->x;
  long long dv = static_cast<long long>(y) - image->y;
  if (du < 0 || dv < 0 || du >= image->img->w || dv >= image->img->h) return false;
  u = static_cast<int>(du);
  v = static_cast<int>(dv);
  return InsideSurface(image->img, u, v);
}

// The screen picture of a drawable when the point (x, y) is inside the drawable (as its own
// Contains tells), inside the picture's rectangle and on its real surface; null otherwise.
// u and v receive the surface pixel under the point. Shared by the pixel reads and writes.
Image* ScreenPictureAt(Obraz* drawable, int x, int y, int& u, int& v) {
  Image* shown = drawable->GetScreenImage();
  if (shown->img == nullptr || !drawable->Contains(x, y)) return nullptr;
  shown = drawable->GetScreenImage();
  if (!PointInRect(x, y, shown) || !SurfacePointUnder(shown, x, y, u, v)) return nullptr;
  return shown;
}

// What Copy and Clone take over from another drawable besides its picture: read before this
// drawable releases anything (the other may be this one or share its picture), applied after.
struct Settings {
  int lodx;
  int lody;
  Image clip;
  int z;
  bool hidden;
};

Settings SettingsOf(Obraz* other) {
  Settings settings;
  settings.lodx = other->GetLodX();
  settings.lody = other->GetLodY();
  GraphAPI::CopyRect(other->GetClip(), &settings.clip);
  settings.z = other->GetZ();
  settings.hidden = !other->IsVisible();
  return settings;
}

void TakeSettings(Obraz* self, Settings& settings) {
  self->SetLodNoRefresh(settings.lodx, settings.lody);
  self->SetClipRect(&settings.clip);
  self->SetZ(settings.z);
  if (settings.hidden) self->Hide();
}

// What a drawable is drawn with, in a record of its own; an empty record for a drawable that
// shows no picture (a text never rendered).
Image DrawnPicture(Obraz* drawable) {
  const Image* drawn = drawable->GetFilteredScreenImage();
  return drawn != nullptr ? Image(*drawn) : Image();
}

}  // namespace

// ---- construction and destruction ----

void ObrazLink::Set(Obraz* drawable) {
  if (drawable == target) return;
  if (target != nullptr) {
    // Out of the old target's list.
    if (prev != nullptr)
      prev->next = next;
    else
      target->linkedFrom = next;
    if (next != nullptr) next->prev = prev;
    prev = next = nullptr;
    target = nullptr;
  }
  if (drawable == nullptr || drawable->linksCut) return;
  target = drawable;
  next = drawable->linkedFrom;
  if (next != nullptr) next->prev = this;
  drawable->linkedFrom = this;
}

Obraz::Obraz() { InitFields(); }

Obraz::Obraz(Image* image) {
  InitFields();
  SetImage(image);
}

Obraz::Obraz(const char* path) {
  InitFields();
  Load(path, 1);
}

Obraz::Obraz(Obraz* other) {
  InitFields();
  Copy(other);
}

void Obraz::InitFields() {
  pendingFile = nullptr;
  backup = nullptr;
  filter = nullptr;
  linkedBy = nullptr;
  Reset();
}

Obraz::~Obraz() {
  CutLinks();
  // Its removal asked for the redraw its going needs; letting go of its picture asks for no more.
  const unsigned char wholeRedraw = SceneManager::WholeRedrawRequested;
  Release();
  SceneManager::WholeRedrawRequested = wholeRedraw;
  GraphAPI::FreeImage(&screenImage);
  GraphAPI::FreeImage(&visiblePart);
}

void Obraz::CutLinks() {
  linksCut = true;
  // One link at a time from the head: a watcher told of a cut may empty, move or destroy
  // other links, this drawable's included.
  while (ObrazLink* link = linkedFrom) {
    link->Set(nullptr);
    if (link->watcher != nullptr) link->watcher->ObrazLinkCut(*link, this);
  }
  if (SceneManager::Current != nullptr) SceneManager::Current->RemoveImage(this);
  if (linkedBy != nullptr) linkedBy->TargetDestroyed(this);
  linkedBy = nullptr;
  filter = nullptr;
}

void Obraz::LeaveWorld() {
  Sygnal::LeaveWorld();
  // Everything that points at it lets go now, as at its death; its memory stays valid for an
  // operation of its own still under way.
  CutLinks();
}

void Obraz::ReleaseContents() {
  GraphAPI::FreeImage(&area);
  GraphAPI::FreeImage(&screenImage);
  GraphAPI::FreeImage(&visiblePart);
  if (pendingFile != nullptr) std::fclose(pendingFile);
  pendingFile = nullptr;
  if (backup != nullptr) GraphAPI::FreeImage(backup);
  Refresh();
}

void Obraz::Reset() {
  cloneIndex = 0;
  filter = nullptr;
  sourceIndex = -1;
  visible = 1;
  eventSender = this;
  delay = 0;
  tickCount = 0;
  lodx = 0;
  lody = 0;
  hasVisiblePart = 0;
  // A registered drawable whose z returns to 0 must move in the drawing order.
  if (z != 0) SceneManager::ResortRequested = 1;
  z = 0;
  if (pendingFile != nullptr) std::fclose(pendingFile);
  pendingFile = nullptr;
  drawMode = 0;
  delete backup;
  backup = nullptr;
  hitMargin = 0;
  SetDefaultClip();
  Refresh();
}

void Obraz::Release() {
  GraphAPI::FreeImage(&area);
  // The scratch records hold references of their own; drop them with the picture.
  GraphAPI::FreeImage(&screenImage);
  GraphAPI::FreeImage(&visiblePart);
  Reset();
}

void Obraz::SetDefaultClip() {
  int x1 = MaxInt(0, GraphAPI::OffsetX);
  int y1 = MaxInt(0, GraphAPI::OffsetY);
  clip.x = x1;
  clip.y = y1;
  clip.w = x1 + MinInt(GraphAPI::ScreenImage.w, GraphAPI::AppWidth);
  clip.h = y1 + MinInt(GraphAPI::ScreenImage.h, GraphAPI::AppHeight);
}

void Obraz::SetFilter(FilterLink* newFilter) {
  filter = newFilter;
  linkedBy = newFilter;
}

void Obraz::SetBackup(Image* newBackup) {
  if (newBackup == backup) return;
  delete backup;
  backup = newBackup;
}

void Obraz::AdoptPicture(Image& source) {
  GraphAPI::CopyImage(&source, &area);
  area.imgtype = area.img != nullptr ? FIRST : NONFIRST;
  area.parent = nullptr;
  GraphAPI::FreeImage(&source);
}

// ---- Sygnal overrides ----

int Obraz::Contains(int x, int y) { return IsInRect(x, y, GetScreenImage()); }

void Obraz::SetZ(int newZ) {
  z = newZ;
  SceneManager::ResortRequested = 1;
  SceneManager::RequestRedrawOf(this);
}

// ---- giving the drawable a picture ----

void Obraz::Copy(Obraz* other) {
  if (other == nullptr) return;
  // Everything is read before the release, so copying from itself keeps its settings.
  Settings settings = SettingsOf(other);
  SetImage(other->GetImage());
  TakeSettings(this, settings);
}

void Obraz::SetImage(Image* image) {
  // The new picture is held before the old one is released: the record given may be this
  // drawable's own picture or share its surface.
  Image held;
  const Image* parent = nullptr;
  if (image != nullptr) {
    GraphAPI::CopyImage(image, &held);
    parent = image == &area ? area.parent : image;
  }
  Release();
  if (image == nullptr) return;
  GraphAPI::CopyImage(&held, &area);
  area.parent = parent;
  Refresh();
}

void Obraz::Load(const char* path, int applyScale) {
  Release();
  const char* ext = Extension(path);
  bool ruv = std::strcmp(ext, "ruv") == 0;
  if (ruv || std::strcmp(ext, "w16") == 0) {
    Image** bank = nullptr;
    int count = ruv ? GraphAPI::LoadRuv(bank, path) : GraphAPI::LoadW16(bank, path);
    if (bank != nullptr) {
      if (count > 0 && bank[0] != nullptr) AdoptPicture(*bank[0]);
      for (int i = 0; i < count; i++) delete bank[i];
      delete[] bank;
    }
  } else if (path != nullptr) {
    GraphAPI::LoadImage(&area, path);
  }
  if (applyScale) ApplyGlobalScale();
  Refresh();
}

void Obraz::CreateEmpty(int x1, int y1, int x2, int y2) {
  Release();
  area.w = WrapSub(x2, x1);
  area.h = WrapSub(y2, y1);
  SetPos(x1, y1);
  ApplyGlobalScale();
  Refresh();
}

void Obraz::Clone(Obraz* other) {
  if (other == nullptr) return;
  Settings settings = SettingsOf(other);
  // The deep copy is made before the release, so cloning itself or a sharer works.
  Image copy;
  GraphAPI::CloneImage(other->GetImage(), &copy);
  Release();
  AdoptPicture(copy);
  Refresh();
  TakeSettings(this, settings);
}

void Obraz::ApplyGlobalScale() { Scale(GraphAPI::ScaleX, GraphAPI::ScaleY); }

void Obraz::Scale(float sx, float sy) {
  if (sx == 1.0f && sy == 1.0f) return;
  lodx = SaturatingTrunc(static_cast<float>(lodx * sx));
  lody = SaturatingTrunc(static_cast<float>(lody * sy));
  GraphAPI::Zoom(&area, sx, sy);
  GetScreenImage();
  Refresh();
}

void Obraz::Create(int w, int h, int r, int g, int b, int a) {
  int drawnX = GetScreenX();
  int drawnY = GetScreenY();
  GraphAPI::FreeImage(&area);
  GraphAPI::CreateSurface(&area, w, h, 1);
  SetPos(drawnX, drawnY);
  Refresh();
  GraphAPI::FillRGBA(&area, r, g, b, a);
}

void Obraz::LoadBuffer(const char* path) {
  Release();
  if (path != nullptr) pendingFile = OpenFileToRead(path);
}

int Obraz::CreateFromBuffer() {
  if (pendingFile == nullptr) return 0;
  // A picture made since "loadbuffer" is given back before the decoded one replaces it.
  GraphAPI::FreeImage(&area);
  GraphAPI::LoadImageFile(&area, pendingFile);
  ApplyGlobalScale();
  Refresh();
  return 1;
}

int Obraz::RotoZoomFrom(Obraz* other, double angle, double zoomX, double zoomY) {
  if (other == nullptr) return 0;
  Image* source = other->GetImage();
  if (source == nullptr || source->img == nullptr) return 0;
  // Everything of the other is read before the release: it may be this drawable itself.
  SDL_Surface* turned = GraphAPI::RotoZoomSurface(source->img, angle, zoomX, zoomY, SMOOTHING_ON);
  int otherWidth = other->GetWidth();
  int otherHeight = other->GetHeight();
  int otherPosX = other->GetPosX();
  int otherPosY = other->GetPosY();
  int offsetX = WrapSub(other->GetScreenX(), otherPosX);
  int offsetY = WrapSub(other->GetScreenY(), otherPosY);
  Release();
  if (turned != nullptr) {
    GraphAPI::AttachSurface(turned, &area);
    area.imgtype = FIRST;
    double radians = angle * (-M_PI) / 180.0;
    float s = static_cast<float>(std::sin(radians));
    float c = static_cast<float>(std::cos(radians));
    float t = otherWidth / 2.0f + static_cast<float>(offsetX);
    float u = otherHeight / 2.0f + static_cast<float>(offsetY);
    float newX = static_cast<float>(otherPosX) + (t * c - u * s) - area.w / 2.0f + 0.5f;
    float newY = static_cast<float>(otherPosY) + (u * c + t * s) - area.h / 2.0f + 0.5f;
    area.x = SaturatingTrunc(newX);
    area.y = SaturatingTrunc(newY);
  }
  Refresh();
  return 1;
}

// ---- surface settings ----

void Obraz::ToDisplayFormat() {
  if (area.img != nullptr && area.imgtype == FIRST) {
    SDL_Surface* converted = GraphAPI::DisplayFormat(area.img);
    if (converted != nullptr) {
      // Sharers keep their own reference on the old surface.
      ReleaseSurface(area.img);
      area.img = converted;
    }
  }
  Refresh();
}

void Obraz::SetTransparency(int alpha) {
  if (alpha < 0 || alpha > 255) return;
  GraphAPI::SetAlpha(&area, alpha);
  SceneManager::RequestRedraw();
}

void Obraz::SetDrawMode(int mode, int deep) {
  drawMode = mode;
  delete backup;
  backup = nullptr;
  if (mode != 1) return;
  backup = new Image();
  if (deep)
    GraphAPI::CloneImage(&area, backup);
  else
    GraphAPI::CopyImage(&area, backup);
}

void Obraz::SetRLE() { GraphAPI::SetRLE(&area); }

void Obraz::SetDelay(int newDelay) {
  delay = newDelay;
  tickCount = 0;
}

// ---- saving ----

void Obraz::Save(const char* path) {
  Image* shown = GetScreenImage();
  if (shown->img == nullptr || path == nullptr) return;
  const char* ext = Extension(path);
  if (std::strcmp(ext, "ruv") == 0) {
    GraphAPI::SaveRuv(shown, path, 1);
  } else if (std::strcmp(ext, "w16") == 0) {
    GraphAPI::SaveW16(&area, path, 1);
  } else if (std::strcmp(ext, "bmp") == 0) {
    GraphAPI::SaveBMP(area.img, path);
  }
}

// ---- visibility ----

void Obraz::Hide() {
  if (!visible) return;
  visible = 0;
  SceneManager::RequestRedrawOf(this);
}

void Obraz::Show() {
  if (visible) return;
  visible = 1;
  SceneManager::RequestRedrawOf(this);
}

int Obraz::IsVisible() { return visible; }

// ---- drawing ----

void Obraz::Draw() {
  if (!visible) return;
  if (filter != nullptr) {
    filter->DrawToScreen();
    return;
  }
  if (!HasVisiblePart() || visiblePart.img == nullptr) return;
  if (drawMode == 1 && backup != nullptr) {
    // Light drawing: the screen under the visible part, with the picture added onto it.
    // A backup that still shares the picture's surface would take the screen pixels into the
    // picture itself; it becomes a scratch copy of its own first.
    if (backup->img != nullptr && backup->img == visiblePart.img) {
      Image* scratch = new Image();
      if (GraphAPI::CloneImage(backup, scratch) != nullptr) {
        SetBackup(scratch);
      } else {
        delete scratch;
        return;
      }
    }
    GraphAPI::CopyRect(&visiblePart, backup);
    // The screen pixels land where the shown part of the picture lies in the backup's
    // surface, so that they meet the picture's pixels when the part is clipped.
    GraphAPI::BlitScreenUnder(backup, &visiblePart);
    GraphAPI::LinearDodge(backup, &visiblePart);
    GraphAPI::BlitToScreen(backup);
  } else {
    GraphAPI::BlitToScreen(&visiblePart);
  }
}

void Obraz::Tick() {}

// ---- visible part and clip ----

void Obraz::Refresh() {
  hasVisiblePart = ClipImageRect(GetScreenImage(), GetClip(), GetVisiblePart());
  SceneManager::RequestRedrawOf(this);
}

void Obraz::ClipVisiblePart(Image* clipRect) {
  if (clipRect == nullptr) return;
  hasVisiblePart = ClipImageRect(GetVisiblePart(), clipRect, GetVisiblePart());
  SceneManager::RequestRedrawOf(this);
}

int Obraz::IsWithinCut(int x, int y) {
  Image* cut = GetClip();
  return cut->x <= x && x < cut->w && cut->y <= y && y < cut->h;
}

void Obraz::SetClip(int x1, int y1, int x2, int y2) {
  clip.x = x1;
  clip.y = y1;
  clip.w = x2;
  clip.h = y2;
  Refresh();
}

void Obraz::SetClipRect(Image* image) {
  if (image == nullptr) return;
  SetClip(image->x, image->y, image->w, image->h);
}

void Obraz::CopyClip(Obraz* other) {
  if (other == nullptr) return;
  SetClipRect(other->GetClip());
}

// ---- placing ----

void Obraz::Move(int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  area.x = WrapAdd(area.x, dx);
  area.y = WrapAdd(area.y, dy);
  Refresh();
}

void Obraz::SetPos(int x, int y) {
  if (x == GetPosX() && y == GetPosY()) return;
  area.x = x;
  area.y = y;
  Refresh();
}

void Obraz::SetCenter(int x, int y) { SetDrawPos(WrapSub(x, GetWidth() / 2), WrapSub(y, GetHeight() / 2)); }

void Obraz::SetPosNoLod(int x, int y) {
  lodx = 0;
  lody = 0;
  SetPos(x, y);
}

void Obraz::SetPosAsLod(int x, int y) {
  SetPos(0, 0);
  lodx = x;
  lody = y;
}

void Obraz::PlaceAt(int x, int y) { SetPos(x, y); }

void Obraz::SetPosBottom(int x, int y) { SetPos(x, WrapSub(y, GetHeight())); }

void Obraz::SetDrawPos(int x, int y) { SetPos(WrapSub(x, GetLodX()), WrapSub(y, GetLodY())); }

void Obraz::PosToLod() {
  int drawnX = GetScreenX();
  int drawnY = GetScreenY();
  lodx = drawnX;
  lody = drawnY;
  SetPos(0, 0);
}

void Obraz::SetLod(int x, int y) {
  lodx = x;
  lody = y;
  Refresh();
}

int Obraz::HasVisiblePart() { return hasVisiblePart; }

void Obraz::SetHasVisiblePart(int flag) { hasVisiblePart = flag; }

// ---- records ----

Image* Obraz::GetImage() { return &area; }

Image* Obraz::GetScreenImage() {
  // The picture as the object gives it (an animation gives its current frame, already copied
  // into this very record); nothing to rebuild when it gives none.
  Image* picture = GetImage();
  if (picture == nullptr) return &screenImage;
  if (picture != &screenImage) GraphAPI::CopyImage(picture, &screenImage);
  screenImage.x = WrapAdd(screenImage.x, GetLodX());
  screenImage.y = WrapAdd(screenImage.y, GetLodY());
  return &screenImage;
}

Image* Obraz::GetFilteredImage() {
  return filter != nullptr ? filter->GetResultImage() : GetImage();
}

Image* Obraz::GetClip() { return &clip; }

Image* Obraz::GetVisiblePart() { return &visiblePart; }

Image* Obraz::GetFilteredScreenImage() {
  return filter != nullptr ? filter->GetResultImage() : GetScreenImage();
}

// ---- compositing onto the picture ----

void Obraz::Blit(Obraz* other) {
  if (other == nullptr) return;
  FilterLink* otherFilter = other->GetFilter();
  int alpha = 255;
  if (otherFilter != nullptr && otherFilter->GetOpacity() <= 254) alpha = otherFilter->GetOpacity();
  if (otherFilter != nullptr && otherFilter->HasLayers()) {
    Image* composed = otherFilter->ComposeBlends();
    if (composed != nullptr) {
      GraphAPI::BlitAlpha(GetScreenImage(), composed, alpha);
      delete composed;
    }
  } else {
    GraphAPI::BlitAlpha(GetScreenImage(), other->GetFilteredScreenImage(), alpha);
  }
  SceneManager::RequestRedraw();
}

void Obraz::BlitMask(Obraz* src, Obraz* mask) {
  if (src == nullptr || mask == nullptr) return;
  // Each drawable's screen image is its own scratch record; copies keep the three apart
  // when the same drawable is passed twice.
  Image source = DrawnPicture(src);
  Image maskImage = DrawnPicture(mask);
  GraphAPI::BlitMask(GetScreenImage(), &source, &maskImage);
  SceneManager::RequestRedraw();
}

void Obraz::Paint(int r, int g, int b, int a, int mode) {
  GraphAPI::Paint(GetImage(), r, g, b, a, mode);
  SceneManager::RequestRedraw();
}

int Obraz::Equal(Obraz* other) {
  if (other == nullptr) return 0;
  return GraphAPI::Equal(GetImage(), other->GetImage());
}

// ---- geometry ----

int Obraz::GetCenterX() {
  Image* shown = GetFilteredImage();
  return WrapAdd(WrapAdd(shown->x, shown->w / 2), GetLodX());
}

int Obraz::GetCenterY() {
  Image* shown = GetFilteredImage();
  return WrapAdd(WrapAdd(shown->y, shown->h / 2), GetLodY());
}

int Obraz::GetWidth() { return GetFilteredImage()->w; }

int Obraz::GetHeight() { return GetFilteredImage()->h; }

int Obraz::GetScreenX() { return WrapAdd(GetFilteredImage()->x, GetLodX()); }

int Obraz::GetScreenY() { return WrapAdd(GetFilteredImage()->y, GetLodY()); }

int Obraz::GetEndX() { return WrapAdd(GetScreenX(), GetWidth()); }

int Obraz::GetEndY() { return WrapAdd(GetScreenY(), GetHeight()); }

int Obraz::GetImageX() { return GetImage()->x; }

int Obraz::GetImageY() { return GetImage()->y; }

int Obraz::GetLodX() { return filter != nullptr ? 0 : lodx; }

int Obraz::GetLodY() { return filter != nullptr ? 0 : lody; }

int Obraz::GetPosX() { return area.x; }

int Obraz::GetPosY() { return area.y; }

// ---- hit tests ----

int Obraz::IsIn(int x, int y, int checkVisible, int checkTransparent) {
  Image* image = filter != nullptr ? filter->GetResultImage() : GetScreenImage();
  return IsInImage(x, y, checkVisible, checkTransparent, image);
}

int Obraz::IsInRect(int x, int y, Image* image) {
  if (image == nullptr) return 0;
  if (filter != nullptr && image == filter->GetResultImage() && filter->IsTransformed())
    return PointInRect(x, y, image);
  long long m = hitMargin;
  long long left = image->x, top = image->y;
  return left - m <= x && x < left + image->w + m && top - m <= y && y < top + image->h + m;
}

int Obraz::IsInImage(int x, int y, int checkVisible, int checkTransparent, Image* image) {
  if (!IsInRect(x, y, image)) return 0;
  if (checkVisible == 1 && !IsVisible()) return 0;
  if (checkTransparent == 1 && IsTransparentAt(x, y, image)) return 0;
  return 1;
}

int Obraz::IsTransparentAt(int x, int y, Image* image) {
  if (image == nullptr || image->img == nullptr) return 1;
  bool maskDecides = image->bitmask != nullptr &&
                     (image == &screenImage || (filter != nullptr && !filter->IsTransformed()));
  if (maskDecides) {
    long long ix = static_cast<long long>(x) + hitMargin - image->x;
    long long iy = static_cast<long long>(y) + hitMargin - image->y;
    // The mask answers by the linear cell position (a column past the mask's width reads a
    // cell of a later row; a position past its end prints the mask's message and is clear).
    // Cells no int can name are clear.
    const long long limit = 2147483647LL;
    if (ix < -limit || ix > limit || iy < -limit || iy > limit) return 1;
    return image->GetBitmaskBit(static_cast<int>(ix), static_cast<int>(iy)) ? 0 : 1;
  }
  if (!PointInRect(x, y, image)) return 1;
  int u, v;
  if (!SurfacePointUnder(image, x, y, u, v)) return 1;
  Uint8 r, g, b, a;
  SDL_GetRGBA(GetPixelAt(x, y, image), image->img->format, &r, &g, &b, &a);
  return a == 0 ? 1 : 0;
}

int Obraz::IsTransparent(int x, int y) { return IsTransparentAt(x, y, GetScreenImage()); }

// ---- pixels ----

Uint32 Obraz::GetPixelAt(int x, int y, Image* image) {
  int u, v;
  if (!SurfacePointUnder(image, x, y, u, v)) return 0;
  return GraphAPI::GetPixel(image, x, y);
}

Uint32 Obraz::GetPixel(int x, int y) { return GetPixelAt(x, y, GetScreenImage()); }

void Obraz::GetRGBA(int x, int y, int& r, int& g, int& b, int& a) {
  int u, v;
  Image* shown = ScreenPictureAt(this, x, y, u, v);
  if (shown == nullptr) return;
  SDL_PixelFormat* format = shown->img->format;
  Uint8 cr, cg, cb, ca;
  SDL_GetRGBA(GetPixel(x, y), format, &cr, &cg, &cb, &ca);
  r = cr;
  g = cg;
  b = cb;
  a = ca;
}

void Obraz::GetRGB(int x, int y, int& r, int& g, int& b) {
  int a = 0;
  GetRGBA(x, y, r, g, b, a);
}

void Obraz::PutRGBA(int x, int y, int r, int g, int b, int a) {
  r = MaxInt(0, MinInt(255, r));
  g = MaxInt(0, MinInt(255, g));
  b = MaxInt(0, MinInt(255, b));
  a = MaxInt(0, MinInt(255, a));
  int u, v;
  Image* shown = ScreenPictureAt(this, x, y, u, v);
  if (shown == nullptr) return;
  GraphAPI::PutRGBA(shown, u, v, r, g, b, a);
}

void Obraz::PutRGB(int x, int y, int r, int g, int b) {
  r = MaxInt(0, MinInt(255, r));
  g = MaxInt(0, MinInt(255, g));
  b = MaxInt(0, MinInt(255, b));
  int u, v;
  Image* shown = ScreenPictureAt(this, x, y, u, v);
  if (shown == nullptr) return;
  GraphAPI::PutRGB(shown, u, v, r, g, b);
}

// ---- hit mask ----

int Obraz::HasBitmask() { return area.bitmask != nullptr; }

void Obraz::BuildBitmask(int margin) {
  hitMargin = margin;
  area.BuildBitmask(margin);
}
