// Which of SDL_image's readers a picture file may be handed to. The readers trust their
// input (a width past SDL's 16-bit pitch, a short line, a colour table or a code past its
// table, a run past the end of the file crash them or read past their buffers), so the
// graphics layer hands them only bytes this check has recognised by their content (never by
// the file's name) and measured: sizes within the engine's bounds, and every header field,
// table, block and run that the reader of that format relies on within the format's rules
// and within the bytes given. Pure: no SDL, no files.
//
// Formats read: PNG, JPEG, GIF (the first image), BMP (uncompressed, bit fields, RLE4 and
// RLE8), PCX, PNM (PBM, PGM, PPM) and TGA;
// TIFF (the first directory), WEBP (the simple lossy form: SDL_image 1.2 reads no lossless
// or extended WEBP), LBM (ILBM and PBM), XV thumbnails, ICO and CUR (the entry of the most
// colours, uncompressed); XPM and XCF (versions 0 to 3), whose checks replay their readers'
// whole parse (PictureCheckXpmXcf.h).
#ifndef RUV_ENGINE_PICTURECHECK_H
#define RUV_ENGINE_PICTURECHECK_H

#include <cstddef>
#include <cstdint>

enum class PictureFormat {
  None, Png, Jpeg, Gif, Bmp, Pcx, Pnm, Tga,
  Tiff, Webp, Lbm, Xv, Ico, Cur,
  Xpm, Xcf,
};

// Largest width and height of a picture read (SDL 1.2 pitches are 16-bit: four bytes a pixel
// must stay below 65536).
constexpr int kMaxPictureSide = 16383;
// Largest decoded picture, at four bytes a pixel: 256 MiB (8192 x 8192).
constexpr long long kMaxPictureBytes = 256LL << 20;
// Largest picture file read into memory.
constexpr size_t kMaxPictureFileBytes = size_t(256) << 20;

struct PictureCheck {
  PictureFormat format = PictureFormat::None;  // None: no reader may be given the bytes
  int width = 0, height = 0;                   // the picture's size
  // The width the reader gives: the picture's, or more, the columns past the picture's width
  // to be cut off (the LBM reader rounds the width up to a multiple of 16).
  int decodedWidth = 0;
  // The bits of an 8-bit pixel that name its colour; the reader may set the ones above (the
  // LBM reader puts a mask plane's bit there), to be cleared.
  int colourBits = 8;
};

// The format and size of the picture in data[0, size), or format None.
PictureCheck CheckPicture(const uint8_t* data, size_t size);

#endif
