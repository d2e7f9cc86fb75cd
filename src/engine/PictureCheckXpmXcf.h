// The checks of XPM and XCF pictures, which CheckPicture runs on bytes that start as those
// formats do. Each replays the whole parse of SDL_image 1.2's reader of its format, which
// follows what the file says without bounds, and accepts only a file that reader walks within
// the file, its buffers and tables, and a bounded amount of work. Pure: no SDL, no files.
#ifndef RUV_ENGINE_PICTURECHECKXPMXCF_H
#define RUV_ENGINE_PICTURECHECKXPMXCF_H

#include <cstddef>
#include <cstdint>

#include "engine/PictureCheck.h"

// "/* XPM */" files: the header line, every colour line and every pixel line as the reader
// reads them.
PictureCheck CheckXpm(const uint8_t* data, size_t size);
// "gimp xcf " files of versions 0 to 3 (the layout the reader knows): every offset, list,
// property, layer, level, tile and run it follows.
PictureCheck CheckXcf(const uint8_t* data, size_t size);

// A picture of w x h from a reader of the given format, or format None when the size is out of
// the bounds every picture is held to (PictureCheck.cpp).
PictureCheck MeasuredPicture(PictureFormat format, long long w, long long h);

#endif
