/*
 * Saves an SDL surface as a PNG. ReadRows converts every pixel to RGBA bytes, Encode has libpng
 * write the file into a string in memory, and only then does ReplaceFileWith put the bytes on
 * disk, so nothing is written when encoding fails. SavePng passes on the reason from whichever
 * step failed.
 */
#include "tools/PngWriter.h"

#include <png.h>

#include <csetjmp>
#include <vector>

#include "engine/GraphAPI.h"
#include "foundation/FileReplacement.h"

namespace {

void Append(png_structp png, png_bytep data, png_size_t length) {
  // The io pointer is the std::string given to png_set_write_fn, and each chunk libpng produces is
  // appended to it.
  std::string* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

// The output goes to memory, so there is nothing to flush.
void NoFlush(png_structp) {}

// The surface's pixels as rows of red, green, blue and alpha bytes.
bool ReadRows(SDL_Surface* surface, std::vector<unsigned char>& pixels) {
  const int w = surface->w, h = surface->h;
  // A surface that needs locking but cannot be locked is reported as an encoding failure.
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  // Example: a 3 by 2 surface gives 24 bytes, in two rows of 12.
  pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  unsigned char* out = pixels.data();
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      Uint8 r, g, b, a;
      // SDL_GetRGBA maps the pixel through the surface's format, so any depth comes out as 8-bit
      // channels; a format without alpha gives 255.
      SDL_GetRGBA(GraphAPI::GetSurfacePixel(surface, x, y), surface->format, &r, &g, &b, &a);
      *out++ = r;
      *out++ = g;
      *out++ = b;
      *out++ = a;
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return true;
}

// The PNG file's bytes; false when libpng gave up.
bool Encode(int w, int h, std::vector<unsigned char>& pixels, std::string& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<png_bytep> rows(static_cast<size_t>(h));
  for (int y = 0; y < h; y++) rows[static_cast<size_t>(y)] = pixels.data() + static_cast<size_t>(y) * w * 4;
  // libpng reports errors by jumping back here; both structs are destroyed on that path as well.
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, &Append, &NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // png_write_png writes the whole image from the row pointers in one call, with no transforms.
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

int SavePng(SDL_Surface* surface, const char* path, std::string* why) {
  std::string reason;
  int saved = 0;
  std::vector<unsigned char> pixels;
  std::string bytes;
  if (surface == nullptr || surface->w <= 0 || surface->h <= 0) {
    reason = "no picture";
  } else if (!ReadRows(surface, pixels) || !Encode(surface->w, surface->h, pixels, bytes)) {
    reason = "the picture could not be encoded";
  } else {
    // ReplaceFileWith fills reason on a failed write and empties it on success.
    saved = ReplaceFileWith(path, bytes, reason);
  }
  if (why != nullptr) *why = reason;
  return saved;
}
