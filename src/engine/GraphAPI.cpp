// Graphics layer: video start and end, screen geometry, records and surfaces, loading, pixels,
// fills, surface settings and screen updates.
#include "engine/GraphAPI.h"

#include "engine/PictureCheck.h"
#include "engine/PixelAccess.h"
#include "engine/ScreenLog.h"
#include "foundation/ProcessEnd.h"
#include "foundation/TextHelpers.h"

#include <SDL/SDL_image.h>
#include <SDL/SDL_mixer.h>
#include <SDL/SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int GraphAPI::ScreenWidth = 0;
int GraphAPI::ScreenHeight = 0;
int GraphAPI::ScreenBpp = 0;
Uint32 GraphAPI::VideoFlags = 0;
int GraphAPI::AudioOpened = 0;
int GraphAPI::TtfReady = 0;
SDL_Surface* GraphAPI::ScreenSurface = nullptr;
Image GraphAPI::ScreenImage;
int GraphAPI::AppWidth = 0;
int GraphAPI::AppHeight = 0;
int GraphAPI::OffsetX = 0;
int GraphAPI::OffsetY = 0;
int GraphAPI::ViewOffsetX = 0;
int GraphAPI::DesktopWidth = 0;
int GraphAPI::DesktopHeight = 0;
float GraphAPI::ScaleX = 1.0f;
float GraphAPI::ScaleY = 1.0f;
int GraphAPI::FullScreen = 1;
void (*GraphAPI::DefaultFontCloser)() = nullptr;

namespace {

// The screen record views the video surface; the video surface is never counted (SDL frees it).
void ViewScreen(SDL_Surface* screen) {
  Image& view = GraphAPI::ScreenImage;
  view.img = screen;
  view.imgtype = NONFIRST;
}

// The record becomes empty: no surface, no mask, NONFIRST, all rectangle fields 0.
void MakeEmpty(Image* image) {
  GraphAPI::FreeImage(image);
  image->x = image->y = image->w = image->h = 0;
  image->srx = image->sry = image->srw = image->srh = 0;
}

// A freshly decoded surface becomes the record's picture in the display format; the decoded
// surface is freed. Null (or a failed conversion) leaves the record empty.
void AdoptDecoded(Image* image, SDL_Surface* decoded) {
  if (!decoded) {
    MakeEmpty(image);
    return;
  }
  SDL_Surface* converted = decoded->format->Amask ? SDL_DisplayFormatAlpha(decoded) : GraphAPI::DisplayFormat(decoded);
  SDL_FreeSurface(decoded);
  if (!converted) {
    MakeEmpty(image);
    return;
  }
  GraphAPI::AttachSurface(converted, image);
  image->imgtype = FIRST;
}

static_assert(kMaxPictureSide == GraphAPI::MaxSurfaceSide, "a picture read is a surface the layer can make");

// What the reader gave made the picture the check measured: the columns a reader adds past
// the picture's width cut off (the surface is converted and freed right after, so narrowing
// it keeps its rows and pitch), and the bits a reader sets above an 8-bit pixel's colour
// cleared.
void FitDecoded(SDL_Surface* decoded, const PictureCheck& check) {
  if (check.width < decoded->w) {
    decoded->w = check.width;
    SDL_SetClipRect(decoded, nullptr);
  }
  if (decoded->format->BitsPerPixel != 8 || check.colourBits >= 8) return;
  const Uint8 colour = static_cast<Uint8>((1u << check.colourBits) - 1);
  for (int y = 0; y < decoded->h; ++y) {
    Uint8* row = static_cast<Uint8*>(decoded->pixels) + static_cast<size_t>(y) * decoded->pitch;
    for (int x = 0; x < decoded->w; ++x) row[x] &= colour;
  }
}

// What the reader gave is the picture the check measured: its size, and with a colour table,
// 8-bit indexes within it and a colour key within its 256 entries (a reader leaves them
// unchecked, and converting a picture looks every index and the key up in the table). It is
// then fitted (FitDecoded).
bool DecodedAsChecked(SDL_Surface* decoded, const PictureCheck& check) {
  if (decoded->w != check.decodedWidth || decoded->h != check.height || decoded->pixels == nullptr) return false;
  const SDL_PixelFormat* format = decoded->format;
  const bool indexed = format->BitsPerPixel == 8 && format->palette != nullptr;
  if (!(indexed || (format->BitsPerPixel > 8 && format->palette == nullptr)) ||
      decoded->pitch < decoded->w * format->BytesPerPixel)
    return false;
  FitDecoded(decoded, check);
  if (!indexed) return true;
  if ((decoded->flags & SDL_SRCCOLORKEY) != 0 && format->colorkey >= 256) return false;
  const int colours = format->palette->ncolors;
  if (colours >= 256) return true;
  for (int y = 0; y < decoded->h; ++y) {
    const Uint8* row = static_cast<const Uint8*>(decoded->pixels) + static_cast<size_t>(y) * decoded->pitch;
    for (int x = 0; x < decoded->w; ++x)
      if (row[x] >= colours) return false;
  }
  return true;
}

// The picture in the bytes, decoded by the reader of the format the check found in them, from
// those very bytes; null when the check or the reader refuses it.
SDL_Surface* DecodeChecked(const std::vector<uint8_t>& bytes) {
  const PictureCheck check = CheckPicture(bytes.data(), bytes.size());
  if (check.format == PictureFormat::None) return nullptr;
  SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (memory == nullptr) return nullptr;
  SDL_Surface* decoded = nullptr;
  switch (check.format) {
    case PictureFormat::Png: decoded = IMG_LoadPNG_RW(memory); break;
    case PictureFormat::Jpeg: decoded = IMG_LoadJPG_RW(memory); break;
    case PictureFormat::Gif: decoded = IMG_LoadGIF_RW(memory); break;
    case PictureFormat::Bmp: decoded = IMG_LoadBMP_RW(memory); break;
    case PictureFormat::Pcx: decoded = IMG_LoadPCX_RW(memory); break;
    case PictureFormat::Pnm: decoded = IMG_LoadPNM_RW(memory); break;
    case PictureFormat::Tga: decoded = IMG_LoadTGA_RW(memory); break;
    case PictureFormat::Tiff: decoded = IMG_LoadTIF_RW(memory); break;
    case PictureFormat::Webp: decoded = IMG_LoadWEBP_RW(memory); break;
    case PictureFormat::Lbm: decoded = IMG_LoadLBM_RW(memory); break;
    case PictureFormat::Xv: decoded = IMG_LoadXV_RW(memory); break;
    case PictureFormat::Ico: decoded = IMG_LoadICO_RW(memory); break;
    case PictureFormat::Cur: decoded = IMG_LoadCUR_RW(memory); break;
    case PictureFormat::Xpm: decoded = IMG_LoadXPM_RW(memory); break;
    case PictureFormat::Xcf: decoded = IMG_LoadXCF_RW(memory); break;
    case PictureFormat::None: break;
  }
  SDL_RWclose(memory);
  if (decoded != nullptr && !DecodedAsChecked(decoded, check)) {
    SDL_FreeSurface(decoded);
    decoded = nullptr;
  }
  return decoded;
}

// The picture in the file from where it stands (the file is closed): read whole, checked,
// decoded.
SDL_Surface* DecodeFile(std::FILE* file) {
  std::vector<uint8_t> bytes;
  const bool read = ReadRestOfFile(file, kMaxPictureFileBytes, bytes);
  std::fclose(file);
  return read ? DecodeChecked(bytes) : nullptr;
}

}  // namespace

// ---- video start and end ----

int GraphAPI::Init(int width, int height, int bpp, int fullscreen, int useDesktopDepth) {
  ScreenWidth = width;
  ScreenHeight = height;
  // A depth between whole bytes is rounded up to the next one (15 to 16, 17 to 24): SDL's
  // dummy driver sized its frame buffer in whole bytes rounded down and wrote past it.
  ScreenBpp = bpp > 0 && bpp < 32 && bpp % 8 != 0 ? (bpp / 8 + 1) * 8 : bpp;
  VideoFlags = 0;
  static bool exitHandlerRegistered = false;
  if (!exitHandlerRegistered) {
    std::atexit(AtExit);
    exitHandlerRegistered = true;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 4096) == 0) {
    AudioOpened = 1;
    Mix_AllocateChannels(64);
  }
  IMG_Init(IMG_INIT_JPG);
  if (TTF_Init() == -1) {
    std::printf("TTF_Init: %s\n", TTF_GetError());
    EndProcess(2);
  }
  TtfReady = 1;
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  if (info) {
    if (useDesktopDepth && info->vfmt) ScreenBpp = info->vfmt->BitsPerPixel;
    DesktopWidth = info->current_w;
    DesktopHeight = info->current_h;
  }
  if (fullscreen == 1) {
    VideoFlags |= SDL_FULLSCREEN;
    FullScreen = 1;
  } else {
    FullScreen = 0;
  }
  // Sizes and depths from the configuration are untrusted: SDL computes its buffer size from
  // them in int, so a mode no surface could hold is refused here as SDL would refuse it.
  if (ScreenWidth < 0 || ScreenHeight < 0 || ScreenWidth > MaxSurfaceSide || ScreenHeight > MaxSurfaceSide ||
      ScreenBpp < 0 || ScreenBpp > 32) {
    std::printf("unable to set video mode: %dx%d at %d bits per pixel is not supported\n", ScreenWidth,
                ScreenHeight, ScreenBpp);
    EndProcess(1);
  }
  ScreenSurface = SDL_SetVideoMode(ScreenWidth, ScreenHeight, ScreenBpp, VideoFlags);
  if (!ScreenSurface) {
    std::printf("unable to set video mode: %s\n", SDL_GetError());
    EndProcess(1);
  }
  ScreenImage.x = ScreenImage.y = 0;
  ScreenImage.w = ScreenImage.srw = ScreenWidth;
  ScreenImage.h = ScreenImage.srh = ScreenHeight;
  ScreenImage.srx = ScreenImage.sry = 0;
  ViewScreen(ScreenSurface);
  ViewOffsetX = (ScreenWidth - ScreenImage.w) / 2;
  SetAppSize(ScreenWidth, ScreenHeight);
  return 0;
}

void GraphAPI::Quit() {
  if (AudioOpened) {
    Mix_CloseAudio();
    AudioOpened = 0;
  }
  if (DefaultFontCloser) DefaultFontCloser();
  if (TtfReady) {
    TTF_Quit();
    TtfReady = 0;
  }
  IMG_Quit();
  // SDL frees the video surface; the screen record must not release it later.
  ScreenImage.img = nullptr;
  ScreenSurface = nullptr;
  SDL_Quit();
}

void GraphAPI::AtExit() { Quit(); }

void GraphAPI::SetFullScreen(int on) {
  if ((on != 0) == (FullScreen != 0)) return;
  const Uint32 flags = on ? SDL_FULLSCREEN : 0;
  SDL_Surface* screen = SDL_SetVideoMode(ScreenWidth, ScreenHeight, ScreenBpp, flags);
  if (!screen) {
    // Keep the mode we had; without any screen the program cannot go on.
    screen = SDL_SetVideoMode(ScreenWidth, ScreenHeight, ScreenBpp, VideoFlags);
    if (!screen) {
      std::printf("unable to set video mode: %s\n", SDL_GetError());
      EndProcess(1);
    }
    ScreenSurface = screen;
    ViewScreen(screen);
    return;
  }
  VideoFlags = flags;
  ScreenSurface = screen;
  ViewScreen(screen);
  FullScreen = on ? 1 : 0;
}

// ---- screen geometry ----

void GraphAPI::SetAppSize(int w, int h) {
  AppWidth = w;
  AppHeight = h;
  OffsetX = (w - ScreenWidth) / 2;
  OffsetY = (h - ScreenHeight) / 2;
}

void GraphAPI::SetScreenSize(int w, int h) {
  if (!(w < AppWidth && h < AppHeight)) return;
  ScaleX = static_cast<float>(static_cast<double>(w) / AppWidth);
  ScaleY = static_cast<float>(static_cast<double>(h) / AppHeight);
  ScreenImage.w = w;
  ScreenImage.h = h;
  ViewOffsetX = (ScreenWidth - w) / 2;
}

int GraphAPI::GetViewWidth() { return MinInt(AppWidth, ScreenWidth); }

void GraphAPI::ScalePoint(int& x, int& y) {
  x = static_cast<int>(x * ScaleX);
  y = static_cast<int>(y * ScaleY);
}

int GraphAPI::ClipToScreenRect(const Image* image, SDL_Rect* out) {
  if (!image || !out) return 0;
  int x = image->x, y = image->y, w = image->w, h = image->h;
  const int screenW = ScreenImage.w, screenH = ScreenImage.h;
  if (static_cast<long long>(x) + w > screenW) w = screenW - x;
  if (static_cast<long long>(y) + h > screenH) h = screenH - y;
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  if (w <= 0 || h <= 0) return 0;
  w = MinInt(w, screenW);
  h = MinInt(h, screenH);
  out->x = static_cast<Sint16>(x);
  out->y = static_cast<Sint16>(y);
  out->w = static_cast<Uint16>(w);
  out->h = static_cast<Uint16>(h);
  return 1;
}

// ---- records and surfaces ----

Image* GraphAPI::CopyImage(const Image* src, Image* dst) {
  if (!src || !dst) return dst;
  // A record that holds the same surface and mask already keeps its references.
  if (src->img != dst->img || src->bitmask != dst->bitmask) {
    AcquireSurface(src->img);
    AcquireBitmask(src->bitmask);
    ReleaseSurface(dst->img);
    ReleaseBitmask(dst->bitmask);
  }
  CopyRect(src, dst);
  dst->img = src->img;
  dst->bitmask = src->bitmask;
  dst->bitmaskw = src->bitmaskw;
  dst->bitmaskh = src->bitmaskh;
  dst->parent = src;
  dst->imgtype = NONFIRST;
  return dst;
}

void GraphAPI::CopyRect(const Image* src, Image* dst) {
  if (!src || !dst) return;
  dst->x = src->x;
  dst->y = src->y;
  dst->w = src->w;
  dst->h = src->h;
  dst->srx = src->srx;
  dst->sry = src->sry;
  dst->srw = src->srw;
  dst->srh = src->srh;
}

Image* GraphAPI::FreeImage(Image* image) {
  if (!image) return image;
  image->FreeBitmask();
  ReleaseSurface(image->img);
  image->img = nullptr;
  image->imgtype = NONFIRST;
  image->parent = nullptr;
  return image;
}

void GraphAPI::AttachSurface(SDL_Surface* surface, Image* image) {
  if (!image) return;
  if (image->img != surface) {
    SDL_Surface* old = image->img;
    image->img = surface;
    ReleaseSurface(old);
  }
  ResetRect(image);
}

void GraphAPI::ShareSurface(SDL_Surface* surface, Image* image) {
  if (!image) return;
  AcquireSurface(surface);
  ReleaseSurface(image->img);
  image->img = surface;
  image->imgtype = NONFIRST;
}

void GraphAPI::ResetRect(Image* image) {
  if (!image) return;
  image->x = image->y = 0;
  image->srx = image->sry = 0;
  image->w = image->srw = image->img ? image->img->w : 0;
  image->h = image->srh = image->img ? image->img->h : 0;
}

Uint32 GraphAPI::GetAlphaMask(const Image* image) {
  if (!image || !image->img) return 0;
  return image->img->format->Amask;
}

void GraphAPI::CreateSurface(Image* image, int w, int h, int withAlpha) {
  if (!image) return;
  if (w <= 0 || h <= 0 || w > MaxSurfaceSide || h > MaxSurfaceSide) {
    MakeEmpty(image);
    return;
  }
  const int depth = ScreenBpp > 0 ? ScreenBpp : 32;
  SDL_Surface* plain = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, depth, 0, 0, 0, 0);
  SDL_Surface* converted = nullptr;
  if (plain) {
    converted = withAlpha ? SDL_DisplayFormatAlpha(plain) : DisplayFormat(plain);
    SDL_FreeSurface(plain);
  }
  if (!converted) {
    MakeEmpty(image);
    return;
  }
  // A new picture starts transparent black (opaque black without an alpha channel).
  SDL_FillRect(converted, nullptr, SDL_MapRGBA(converted->format, 0, 0, 0, 0));
  AttachSurface(converted, image);
  image->imgtype = FIRST;
}

void GraphAPI::CreateOpaqueSurface(Image* image, int w, int h) { CreateSurface(image, w, h, 0); }

namespace {

Image* CloneWith(const Image* src, Image* dst, bool forceAlpha) {
  if (!src || !dst) return nullptr;
  GraphAPI::CopyRect(src, dst);
  if (!src->img) return nullptr;
  SDL_Surface* copy =
      (forceAlpha || src->img->format->Amask) ? SDL_DisplayFormatAlpha(src->img) : GraphAPI::DisplayFormat(src->img);
  if (!copy) {
    GraphAPI::FreeImage(dst);
    return nullptr;
  }
  SDL_Surface* old = dst->img;
  dst->img = copy;
  ReleaseSurface(old);
  dst->imgtype = FIRST;
  return dst;
}

}  // namespace

Image* GraphAPI::CloneImage(const Image* src, Image* dst) { return CloneWith(src, dst, false); }

Image* GraphAPI::CloneImageAlpha(const Image* src, Image* dst) { return CloneWith(src, dst, true); }

Image* GraphAPI::ImageFromSurface(int w, int h, SDL_Surface* surface) {
  if (!surface) return nullptr;
  Image* image = new Image;
  CreateSurface(image, w, h, 1);
  if (!image->img) return image;
  SDL_Surface* dst = image->img;
  const int copyW = MinInt(w, MinInt(surface->w, dst->w));
  const int copyH = MinInt(h, MinInt(surface->h, dst->h));
  Image source;
  source.img = surface;  // borrowed for the locks only; forgotten below, never released
  const int srcLocked = Lock(&source);
  const int dstLocked = Lock(image);
  if ((!SDL_MUSTLOCK(surface) || srcLocked) && (!SDL_MUSTLOCK(dst) || dstLocked)) {
    for (int y = 0; y < copyH; ++y)
      for (int x = 0; x < copyW; ++x) PutSurfacePixel(dst, x, y, GetSurfacePixel(surface, x, y));
  }
  if (dstLocked) Unlock(image);
  if (srcLocked) Unlock(&source);
  source.img = nullptr;
  return image;
}

SDL_Surface* GraphAPI::Convert(const Image* image, const Image* model) {
  if (!image || !model || !image->img || !model->img) return nullptr;
  return ConvertSurface(image->img, model->img->format, model->img->flags);
}

namespace {

bool NeedsWideStep(const SDL_Surface* surface, const SDL_PixelFormat* format) {
  return surface->format->BytesPerPixel == 4 && format->BitsPerPixel == 8;
}

// A 24-bit copy of a 32-bit surface with its colour key and surface alpha; null when none can
// be made.
SDL_Surface* TwentyFourBitCopy(SDL_Surface* surface) {
  SDL_Surface* model = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 24, 0xFF0000, 0xFF00, 0xFF, 0);
  if (model == nullptr) return nullptr;
  SDL_Surface* copy = SDL_ConvertSurface(surface, model->format, surface->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA | SDL_RLEACCELOK));
  SDL_FreeSurface(model);
  return copy;
}

}  // namespace

SDL_Surface* GraphAPI::ConvertSurface(SDL_Surface* surface, const SDL_PixelFormat* format, Uint32 flags) {
  if (!surface || !format) return nullptr;
  SDL_PixelFormat* target = const_cast<SDL_PixelFormat*>(format);  // SDL 1.2 takes it unqualified
  if (!NeedsWideStep(surface, format)) return SDL_ConvertSurface(surface, target, flags);
  SDL_Surface* wide = TwentyFourBitCopy(surface);
  if (wide == nullptr) return nullptr;
  SDL_Surface* converted = SDL_ConvertSurface(wide, target, flags);
  SDL_FreeSurface(wide);
  return converted;
}

SDL_Surface* GraphAPI::DisplayFormat(SDL_Surface* surface) {
  if (!surface) return nullptr;
  const SDL_Surface* screen = SDL_GetVideoSurface();
  if (screen == nullptr || !NeedsWideStep(surface, screen->format)) return SDL_DisplayFormat(surface);
  SDL_Surface* wide = TwentyFourBitCopy(surface);
  if (wide == nullptr) return nullptr;
  SDL_Surface* converted = SDL_DisplayFormat(wide);
  SDL_FreeSurface(wide);
  return converted;
}

// ---- loading ----

void GraphAPI::LoadImage(Image* image, const char* path) {
  if (!image) return;
  std::FILE* file = OpenFileToRead(path);
  AdoptDecoded(image, file ? DecodeFile(file) : nullptr);
}

void GraphAPI::OpenFileRW(SDL_RWops*& handle, const char* path) {
  handle = nullptr;
  std::FILE* file = OpenFileToRead(path);
  if (file == nullptr) return;
  handle = SDL_RWFromFP(file, SDL_TRUE);
  if (handle == nullptr) std::fclose(file);
}

void GraphAPI::LoadImageFile(Image* image, std::FILE*& file) {
  if (!image || !file) return;
  SDL_Surface* decoded = DecodeFile(file);
  file = nullptr;
  AdoptDecoded(image, decoded);
}

// ---- pixels ----

Uint32 GraphAPI::GetSurfacePixel(const SDL_Surface* surface, int x, int y) {
  if (!InsideSurface(surface, x, y)) return 0;
  const int bpp = surface->format->BytesPerPixel;
  return pixels::ReadRawPixel(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * bpp, bpp);
}

void GraphAPI::PutSurfacePixel(SDL_Surface* surface, int x, int y, Uint32 value) {
  if (!InsideSurface(surface, x, y) || !ScreenLog::Note(surface)) return;
  const int bpp = surface->format->BytesPerPixel;
  pixels::WriteRawPixel(static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * bpp, bpp, value);
}

Uint32 GraphAPI::GetImagePixel(const Image* image, int x, int y) {
  if (!image || !image->img) return 0;
  return GetSurfacePixel(image->img, x - image->x, y - image->y);
}

void GraphAPI::PutImagePixel(Image* image, int x, int y, Uint32 value) {
  if (!image || !image->img) return;
  PutSurfacePixel(image->img, x, y, value);
}

int GraphAPI::Lock(const Image* image) {
  if (!image || !image->img || !SDL_MUSTLOCK(image->img)) return 0;
  if (SDL_LockSurface(image->img) < 0) {
    std::fprintf(stderr, "Can't lock screen: %s\n", SDL_GetError());
    return 0;
  }
  return 1;
}

int GraphAPI::Unlock(const Image* image) {
  if (!image || !image->img || !SDL_MUSTLOCK(image->img)) return 0;
  SDL_UnlockSurface(image->img);
  return 1;
}

Uint32 GraphAPI::GetPixel(const Image* image, int x, int y) {
  if (!image || !image->img) return 0;
  SDL_Surface* surface = image->img;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) < 0) {
    std::printf("\nnie udalo sie lock surface %s", SDL_GetError());
    return 0;
  }
  const Uint32 value = GetSurfacePixel(surface, x - image->x, y - image->y);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return value;
}

void GraphAPI::PutPixel(Image* image, int x, int y, Uint32 value) {
  if (!image || !image->img) return;
  const int locked = Lock(image);
  if (SDL_MUSTLOCK(image->img) && !locked) return;
  PutSurfacePixel(image->img, x, y, value);
  if (locked) Unlock(image);
}

void GraphAPI::PutRGBA(Image* image, int x, int y, int r, int g, int b, int a) {
  if (!image || !image->img) return;
  PutPixel(image, x, y, SDL_MapRGBA(image->img->format, r & 255, g & 255, b & 255, a & 255));
}

void GraphAPI::PutRGB(Image* image, int x, int y, int r, int g, int b) {
  if (!image || !image->img) return;
  PutPixel(image, x, y, SDL_MapRGB(image->img->format, r & 255, g & 255, b & 255));
}

// ---- fills ----

void GraphAPI::FillRGBA(Image* image, int r, int g, int b, int a) {
  if (!image || !image->img || !ScreenLog::Note(image->img)) return;
  SDL_FillRect(image->img, nullptr, SDL_MapRGBA(image->img->format, r & 255, g & 255, b & 255, a & 255));
}

void GraphAPI::FillRGB(Image* image, int r, int g, int b) {
  if (!image || !image->img || !ScreenLog::Note(image->img)) return;
  SDL_PixelFormat* format = ScreenSurface ? ScreenSurface->format : image->img->format;
  // Mapped in the screen's format; opaque on a picture with an alpha channel.
  const Uint32 value = SDL_MapRGB(format, r & 255, g & 255, b & 255) | image->img->format->Amask;
  SDL_FillRect(image->img, nullptr, value);
}

void GraphAPI::FillScreenRGBA(int r, int g, int b, int a) {
  Image screen;
  ShareSurface(ScreenSurface, &screen);
  FillRGBA(&screen, r, g, b, a);
}

void GraphAPI::FillScreenRGB(int r, int g, int b) {
  Image screen;
  ShareSurface(ScreenSurface, &screen);
  FillRGB(&screen, r, g, b);
}

void GraphAPI::ClearScreen() { FillScreenRGBA(0, 0, 0, 0); }

void GraphAPI::ClearScreenRGB() { FillScreenRGB(0, 0, 0); }

void GraphAPI::PutScreenPixel(int x, int y, int r, int g, int b) {
  if (!ScreenSurface || !InsideSurface(ScreenSurface, x, y) || !ScreenLog::Note(ScreenSurface)) return;
  SDL_Rect dot = {static_cast<Sint16>(x), static_cast<Sint16>(y), 1, 1};
  SDL_FillRect(ScreenSurface, &dot, SDL_MapRGB(ScreenSurface->format, r & 255, g & 255, b & 255));
}

void GraphAPI::PutScreenPixelWhite(int x, int y) { PutScreenPixel(x, y, 255, 255, 255); }

// ---- surface settings and screen updates ----

void GraphAPI::SetColorKey(Image* image, int r, int g, int b) {
  if (!image || !image->img || !ScreenLog::Note(image->img)) return;
  SDL_SetColorKey(image->img, SDL_SRCCOLORKEY, SDL_MapRGB(image->img->format, r & 255, g & 255, b & 255));
}

void GraphAPI::SetRLE(Image* image) {
  if (!image || !image->img || !ScreenLog::Note(image->img)) return;
  if (SDL_SetAlpha(image->img, SDL_SRCALPHA | SDL_RLEACCEL, 255) != 0) std::printf("\nGraphAPI::SetRLE() error");
}

void GraphAPI::SetAlpha(Image* image, int alpha) {
  if (image && image->img) ScreenLog::Note(image->img);
  if (!image || !image->img || SDL_SetAlpha(image->img, SDL_SRCALPHA, static_cast<Uint8>(alpha & 255)) != 0)
    std::printf("\nGraphAPI::SetAlpha error");
}

void GraphAPI::Flip() {
  if (ScreenSurface) SDL_Flip(ScreenSurface);
}

void GraphAPI::UpdateRect(const Image* image) {
  if (!image || !ScreenSurface) return;
  // SDL ignores a rectangle reaching past the screen and takes a zero size as the whole screen.
  const int x1 = MaxInt(image->x, 0), y1 = MaxInt(image->y, 0);
  long long right = static_cast<long long>(image->x) + image->w;
  long long bottom = static_cast<long long>(image->y) + image->h;
  if (right > ScreenSurface->w) right = ScreenSurface->w;
  if (bottom > ScreenSurface->h) bottom = ScreenSurface->h;
  if (right <= x1 || bottom <= y1) return;
  SDL_UpdateRect(ScreenSurface, x1, y1, static_cast<Uint32>(right - x1), static_cast<Uint32>(bottom - y1));
}

void GraphAPI::UpdateScreen() {
  if (ScreenSurface) SDL_UpdateRect(ScreenSurface, 0, 0, 0, 0);
}
