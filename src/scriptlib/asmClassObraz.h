// The script class "img": one picture on the scene that scripts create with "new" and drive
// through its built-in methods (loading, saving, placing, hit tests, pixels, compositing with
// other images, scaling and rotation). Messages call it "image".
//
// Every object name a method takes must name a drawable: no object is the fatal "no such var:",
// an object of another kind the fatal "not an image:". A picture taken from another image
// ("copy") is shared by reference, so it stays valid when that image is deleted.
#pragma once

#include "engine/Obraz.h"

class asmClass;

class asmClassObraz : public Obraz {
 public:
  // Built-in methods by index (26 and 27 have none).
  enum {
    IMG_CREATE = 0,
    IMG_COPY = 1,
    IMG_LOAD = 2,
    IMG_LODX = 3,
    IMG_LODY = 4,
    IMG_SETPOS = 5,
    IMG_GETPX = 6,
    IMG_GETPY = 7,
    IMG_GETCX = 8,
    IMG_GETCY = 9,
    IMG_GETEX = 10,
    IMG_GETEY = 11,
    IMG_SETZ = 12,
    IMG_GETZ = 13,
    IMG_ISIN = 14,
    IMG_MOVE = 15,
    IMG_SHOW = 16,
    IMG_HIDE = 17,
    IMG_TRANSPARENCY = 18,
    IMG_SAVE = 19,
    IMG_BLIT = 20,
    IMG_CLIP = 21,
    IMG_GETH = 22,
    IMG_GETW = 23,
    IMG_ISVISIBLE = 24,
    IMG_GETPOS = 25,
    IMG_GETRGBA = 28,
    IMG_GETRGB = 29,
    IMG_CLONE = 30,
    IMG_PUTRGBA = 31,
    IMG_PUTRGB = 32,
    IMG_EQUAL = 33,
    IMG_CONVERT = 34,
    IMG_ERASE = 35,
    IMG_PAINT = 36,
    IMG_BLITSCREEN = 37,
    IMG_WITHINCUT = 38,
    IMG_BLITMASK = 39,
    IMG_SCALE = 40,
    IMG_LOADBUFFER = 41,
    IMG_CREATEFROMBUFFER = 42,
    IMG_FREE = 43,
    IMG_RLE = 44,
    IMG_BUILDROTOZOOM = 45,
    IMG_BITMASK = 46,
    IMG_SETLODXY = 47,
    IMG_PAINTFROMGREY = 48,
    IMG_PAINTFROMSRC = 49,
    IMG_LOADNOSCALE = 50
  };

  // Class set to the descriptor, registered with the scene's image list, named.
  asmClassObraz(asmClass* descriptor, const char* name);
  // Leaves the scene's image list.
  ~asmClassObraz() override;

  void CallBuiltIn(int index) override;

  // Draws every other visible image of the scene, in drawing order, into this image's picture
  // (no cursor, no re-sort, no tick, no redraw request).
  void BlitScreen();

  // 1 once "transparency" converted the picture to the display format; cleared by "create",
  // "load" and "loadnoscale".
  int IsDisplayFormat() const { return displayFormat; }

  // The "img" descriptor, built and deleted at every script start and end.
  static asmClass* ClassDescriptor;
  static void CreateClassDescriptor();
  static void DeleteClassDescriptor();
  // Factory of the interpreter's type table (Obraz::Create, the picture maker, stays visible).
  static asmClassObj* Create(asmClass* descriptor, const char* name);
  using Obraz::Create;

 private:
  // This image's picture converted to the pixel format of the other's; the converted surface
  // replaces the picture (same size and placement).
  void ConvertLike(Obraz* model);

  int displayFormat;
};
