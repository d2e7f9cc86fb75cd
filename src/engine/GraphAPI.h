// GraphAPI: the graphics layer. Static operations only, over the SDL 1.2 video surface and
// Image records: video start and end (which also opens the mixer, SDL_image and SDL_ttf),
// screen geometry (application size, centring offsets, scale factors), pixel access, fills,
// surface creation and loading, blits and compositing, scaling, and the engine's own image
// banks ".ruv" and ".w16". Main thread only. Every surface the layer makes is in the display
// format; every surface SDL hands back is checked, a null one leaves the record empty.
#ifndef RUV_ENGINE_GRAPHAPI_H
#define RUV_ENGINE_GRAPHAPI_H

#include <SDL/SDL.h>

#include <cstdint>
#include <cstdio>

#include "engine/Image.h"

class GraphAPI {
 public:
  // ---- video start and end ----
  // Sets the video mode and opens mixer, SDL_image and SDL_ttf; 0. Ends the process with
  // exit code 2 when SDL_ttf cannot start, 1 when the video mode cannot be set. A depth that
  // is not a multiple of 8 is rounded up to the next one.
  static int Init(int width, int height, int bpp, int fullscreen, int useDesktopDepth);
  // Closes the mixer, the default font (DefaultFontCloser), SDL_ttf, SDL_image and SDL.
  static void Quit();
  static void AtExit();
  static void SetFullScreen(int on);

  // ---- screen geometry ----
  static void SetAppSize(int w, int h);
  static void SetScreenSize(int w, int h);
  static int GetViewWidth();
  static void ScalePoint(int& x, int& y);
  static int ClipToScreenRect(const Image* image, SDL_Rect* out);

  // ---- records and surfaces ----
  static Image* CopyImage(const Image* src, Image* dst);  // shallow: shares surface and mask
  static void CopyRect(const Image* src, Image* dst);
  static Image* FreeImage(Image* image);  // releases surface and mask, keeps the rectangle
  // The record takes the caller's reference on surface (a held different surface is
  // released); position and source offset 0, 0, sizes the surface's. Kind left to the caller.
  static void AttachSurface(SDL_Surface* surface, Image* image);
  // The record shares surface (acquires it), NONFIRST; the rectangle is not touched.
  static void ShareSurface(SDL_Surface* surface, Image* image);
  static void ResetRect(Image* image);
  static Uint32 GetAlphaMask(const Image* image);
  // A new display-format surface of w x h (transparent black with alpha), record FIRST at 0,0.
  // A size of 0 or less, too large, or one SDL cannot make leaves the record empty.
  // A previous surface of the record is released.
  static void CreateSurface(Image* image, int w, int h, int withAlpha);
  static void CreateOpaqueSurface(Image* image, int w, int h);
  static Image* CloneImage(const Image* src, Image* dst);
  static Image* CloneImageAlpha(const Image* src, Image* dst);
  static Image* ImageFromSurface(int w, int h, SDL_Surface* surface);   // new heap record or null
  static SDL_Surface* Convert(const Image* image, const Image* model);  // new surface, caller owns
  // SDL_ConvertSurface and SDL_DisplayFormat (new surfaces, the caller's), except that 32-bit
  // pixels reach an 8-bit format through 24 bits: SDL's own conversion of 32 bits into its
  // standard 8-bit palette gives every pixel of the picture the colour of the first.
  static SDL_Surface* ConvertSurface(SDL_Surface* surface, const SDL_PixelFormat* format, Uint32 flags);
  static SDL_Surface* DisplayFormat(SDL_Surface* surface);

  // ---- loading ----
  // The file is read once (at most kMaxPictureFileBytes), checked (CheckPicture) and decoded
  // from those bytes by the reader of the format its bytes show. A missing, larger or
  // undecodable file, or one the check refuses, leaves the record empty (no surface, NONFIRST,
  // rectangle 0).
  static void LoadImage(Image* image, const char* path);
  // The regular file at path opened for reading (OpenFileToRead) as an SDL stream that closes
  // the file; null for anything else. Fonts are read through it.
  static void OpenFileRW(SDL_RWops*& handle, const char* path);
  // The bytes of a file opened earlier (OpenFileToRead), read and closed (file := null), then
  // as LoadImage.
  static void LoadImageFile(Image* image, std::FILE*& file);

  // ---- pixels (raw values in the surface's own format; bounded by the real surface) ----
  static Uint32 GetSurfacePixel(const SDL_Surface* surface, int x, int y);
  static void PutSurfacePixel(SDL_Surface* surface, int x, int y, Uint32 value);
  static Uint32 GetImagePixel(const Image* image, int x, int y);        // relative to the image's position
  static void PutImagePixel(Image* image, int x, int y, Uint32 value);  // surface coordinates
  static int Lock(const Image* image);
  static int Unlock(const Image* image);
  static Uint32 GetPixel(const Image* image, int x, int y);        // relative to the image's position
  static void PutPixel(Image* image, int x, int y, Uint32 value);  // surface coordinates
  static void PutRGBA(Image* image, int x, int y, int r, int g, int b, int a);
  static void PutRGB(Image* image, int x, int y, int r, int g, int b);

  // ---- fills ----
  static void FillRGBA(Image* image, int r, int g, int b, int a);
  static void FillRGB(Image* image, int r, int g, int b);
  static void FillScreenRGBA(int r, int g, int b, int a);
  static void FillScreenRGB(int r, int g, int b);
  static void ClearScreen();
  static void ClearScreenRGB();
  static void PutScreenPixel(int x, int y, int r, int g, int b);
  static void PutScreenPixelWhite(int x, int y);

  // ---- surface settings and screen updates ----
  static void SetColorKey(Image* image, int r, int g, int b);
  static void SetRLE(Image* image);
  static void SetAlpha(Image* image, int alpha);
  static void Flip();
  static void UpdateRect(const Image* image);
  static void UpdateScreen();

  // ---- blits ----
  static void Blit(Image* dst, const Image* src);
  static void BlitToSurface(const Image* image, SDL_Surface* surface);
  static void BlitToScreen(const Image* image);
  // Whether BlitFadedToSurface can draw the record: a 32-bit picture with alpha (in the top byte)
  // onto a 32-bit surface without alpha of the same colour layout (the screen), opacity 1..255.
  static bool CanBlitFaded(const Image* image, const SDL_Surface* surface, int opacity);
  // Draws the record onto the surface pixel for pixel as BlitToSurface draws a faded copy of it
  // (FadedCopy), without making the copy; the record does not change. Nothing unless
  // CanBlitFaded.
  static void BlitFadedToSurface(const Image* image, SDL_Surface* surface, int opacity);
  // The screen pixels under a placed record (application coordinates) are copied into dst's
  // surface where the record's shown part lies (from its source offset): the background that
  // additive drawing adds the record onto.
  static void BlitScreenUnder(Image* dst, const Image* placed);

  // ---- compositing (dst first; change dst's surface only) ----
  static void BlitAlpha(Image* dst, const Image* src, int a);
  static void BlitAdd(Image* dst, const Image* src, int a);
  static void LinearDodge(Image* dst, const Image* src);
  static void Blend(Image* dst, const Image* src);
  static void Loupe(Image* dst, const Image* layer, const Image* lens, int opacity, int index);
  static void Mask(Image* dst, const Image* layer, int useAlpha);
  static void UMask(Image* dst, const Image* layer);
  static void BlitMask(Image* dst, const Image* src, const Image* mask);
  static void Erase(Image* dst, const Image* src);
  static void PaintFromSrc(Image* dst, const Image* src, const Image* mask);
  static void PaintFromGrey(Image* dst, const Image* grey, const Image* paint);
  static void BlitAlphaToScreen(Image* image, int a);

  // ---- whole-image operations ----
  static void Paint(Image* image, int r, int g, int b, int a, int mode);
  static void MultiplyAlpha(Image* image, int a);
  // dst := a copy of src (its rectangle, FIRST) with an alpha channel whether or not src has
  // one, every alpha of the top-left w x h scaled by a / 255 as MultiplyAlpha scales it: a
  // picture drawn at opacity a. dst's own surface is reused when it fits, so that a copy made
  // at every draw allocates nothing. Without a source surface dst is freed.
  static void FadedCopy(Image* dst, const Image* src, int a);
  static void Threshold(Image* image, int level);
  static void Mirror(Image* image, int horizontal, int vertical);
  static int Equal(const Image* a, const Image* b);
  static void CutAlpha(Image* image);
  static void Zoom(Image* image, float sx, float sy);  // a failed zoom keeps the old picture
  // SDL_gfx's zoom and rotate-zoom of a whole surface into a new one (the caller's), or null
  // for a null surface, a factor or angle that is not finite, or a result wider or higher
  // than MaxSurfaceSide. A negative factor turns the picture over on that axis, at every
  // depth alike; a factor of 0 or near it gives a picture a pixel or two across.
  static SDL_Surface* ZoomSurface(SDL_Surface* surface, double zoomX, double zoomY, int smooth);
  static SDL_Surface* RotoZoomSurface(SDL_Surface* surface, double angle, double zoomX, double zoomY, int smooth);
  static void ApplyGlobalScale(Image* image);

  // Every writer below replaces its file whole (FileReplacement): a file that cannot be
  // written is left as it was, and ReportNotSaved's line says why.
  // A surface written as a BMP file. 1 when written, 0 when not.
  static int SaveBMP(SDL_Surface* surface, const char* path);
  // The same into an open stream (for a caller replacing files itself); true when written.
  static bool WriteBMP(SDL_Surface* surface, std::FILE* file);

  // ---- own image banks ----
  // Count stored in the first 4 bytes, up to INT_MAX; 0 when unreadable or shorter than 4 bytes.
  static int GetImagesNo(const char* path);
  // The same count as the file gives it, 0 to 4294967295.
  static uint32_t GetStoredImagesNo(const char* path);
  // Write one image (newFile non-zero: a new bank of it; else a bank of the old one's records
  // and it, counted up; a missing file is created). 1 when written, 0 when not.
  static int SaveRuv(const Image* image, const char* path, int newFile);
  static int SaveW16(const Image* image, const char* path, int newFile);
  // One bank of the images, written at once; an image without a picture is named and left
  // out, and with none left nothing is written.
  static void SaveRuvImages(Image* const* images, const char* path, int count);
  static void SaveW16Images(Image* const* images, const char* path, int count);
  // The bank of all count images into an open stream (for a caller replacing files itself):
  // true when written, false when any image has no picture or the stream failed.
  static bool WriteBank(std::FILE* file, Image* const* images, int count, bool w16);
  // Read a whole bank: images := a new array of the records read (new Image each, FIRST; the
  // caller deletes each record and the array with delete[]), or null; returns their number.
  // A damaged file yields the records before the damage.
  static int LoadRuv(Image**& images, const char* path);
  static int LoadW16(Image**& images, const char* path);
  // The same readers over bytes in memory (the file readers use them).
  static int DecodeRuv(Image**& images, const unsigned char* data, size_t length);
  static int DecodeW16(Image**& images, const unsigned char* data, size_t length);

  // ---- process-wide state ----
  static int ScreenWidth, ScreenHeight, ScreenBpp;
  static Uint32 VideoFlags;
  static int AudioOpened;
  static int TtfReady;
  static SDL_Surface* ScreenSurface;
  static Image ScreenImage;
  static int AppWidth, AppHeight;
  static int OffsetX, OffsetY;
  static int ViewOffsetX;
  static int DesktopWidth, DesktopHeight;
  static float ScaleX, ScaleY;
  static int FullScreen;
  // Called by Quit before SDL_ttf closes: start-up sets it to close the default font.
  static void (*DefaultFontCloser)();
  // Largest width and height of a surface the layer creates (SDL 1.2 pitches are 16-bit).
  static const int MaxSurfaceSide = 16383;
};

#endif
