// Which of SDL_image's readers a picture file may be handed to. The readers trust their
// input (a width past SDL's 16-bit pitch, a short line, a colour table or a code past its
// table, a run past the end of the file crash them or read past their buffers), so the
// graphics layer hands them only bytes this check has recognised by their content (never by
// the file's name) and measured: sizes within the engine's bounds, and every header field,
// table, block and run that the reader of that format relies on within the format's rules
// and within the bytes given. Pure: no SDL, no files.
//
// Formats read: PNG, JPEG, GIF (the first image), BMP (uncompressed, bit fields, RLE4 and
// RLE8), PCX, PNM (PBM, PGM, PPM), TGA, XPM and XCF (versions 0 to 3; PictureCheckXpmXcf.h).
// Every other format SDL_image knows (LBM, TIFF, XV, WEBP, ICO, CUR) is refused: their
// readers trust what a check of the file cannot bound, and the engine never promised them.
#ifndef RUV_ENGINE_PICTURECHECK_H
#define RUV_ENGINE_PICTURECHECK_H

#include <cstddef>
#include <cstdint>

enum class PictureFormat { None, Png, Jpeg, Gif, Bmp, Pcx, Pnm, Tga, Xpm, Xcf };

// Largest width and height of a picture read (SDL 1.2 pitches are 16-bit: four bytes a pixel
// must stay below 65536).
constexpr int kMaxPictureSide = 16383;
// Largest decoded picture, at four bytes a pixel: 256 MiB (8192 x 8192).
constexpr long long kMaxPictureBytes = 256LL << 20;
// Largest picture file read into memory.
constexpr size_t kMaxPictureFileBytes = size_t(256) << 20;

struct PictureCheck {
  PictureFormat format = PictureFormat::None;  // None: no reader may be given the bytes
  int width = 0, height = 0;                   // the size the reader will give
};

// The format and size of the picture in data[0, size), or format None.
PictureCheck CheckPicture(const uint8_t* data, size_t size);

#endif
