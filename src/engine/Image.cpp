// Image record: life, sharing references, hit mask, rectangle helpers.
#include "engine/Image.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/GraphAPI.h"
#include "foundation/ProcessEnd.h"

namespace {

// A mask is one calloc'ed block: this header, then the bits. `bitmask` points at the bits.
struct MaskHeader {
  long refs;
  long pad;  // keeps the bits 16-byte aligned
};

MaskHeader* HeaderOf(unsigned char* mask) { return reinterpret_cast<MaskHeader*>(mask - sizeof(MaskHeader)); }

unsigned char* NewBitmask(size_t bytes) {
  void* block = std::calloc(1, sizeof(MaskHeader) + bytes);
  if (!block) EndOnAllocationFailure();
  MaskHeader* header = static_cast<MaskHeader*>(block);
  header->refs = 1;
  return static_cast<unsigned char*>(block) + sizeof(MaskHeader);
}

// A run of mask cells [start, end) in one mask row.
struct MaskRun {
  int64_t start;
  int64_t end;
};

// Sets `count` bits of a packed mask from bit position `pos` on (bit k of byte k / 8).
void SetMaskBits(unsigned char* bits, int64_t pos, int64_t count) {
  while (count > 0 && (pos & 7) != 0) {
    bits[pos >> 3] |= static_cast<unsigned char>(1u << (pos & 7));
    ++pos;
    --count;
  }
  if (count >= 8) {
    std::memset(bits + (pos >> 3), 0xFF, static_cast<size_t>(count >> 3));
    pos += count & ~static_cast<int64_t>(7);
    count &= 7;
  }
  for (; count > 0; ++pos, --count) bits[pos >> 3] |= static_cast<unsigned char>(1u << (pos & 7));
}

bool IsVideoSurface(SDL_Surface* surface) {
  return surface == GraphAPI::ScreenSurface || surface == SDL_GetVideoSurface();
}

}  // namespace

void AcquireSurface(SDL_Surface* surface) {
  if (surface && !IsVideoSurface(surface)) ++surface->refcount;
}

void ReleaseSurface(SDL_Surface* surface) {
  if (surface && !IsVideoSurface(surface)) SDL_FreeSurface(surface);
}

void AcquireBitmask(unsigned char* mask) {
  if (mask) ++HeaderOf(mask)->refs;
}

void ReleaseBitmask(unsigned char* mask) {
  if (!mask) return;
  MaskHeader* header = HeaderOf(mask);
  if (--header->refs <= 0) std::free(header);
}

Image::Image() { Init(); }

Image::Image(const Image& other) {
  Init();
  GraphAPI::CopyImage(&other, this);
}

Image& Image::operator=(const Image& other) {
  GraphAPI::CopyImage(&other, this);
  return *this;
}

Image::~Image() { GraphAPI::FreeImage(this); }

void Image::Init() {
  img = nullptr;
  x = y = w = h = 0;
  srx = sry = srw = srh = 0;
  imgtype = NONFIRST;
  bitmask = nullptr;
  bitmaskw = bitmaskh = 0;
  parent = nullptr;
}

void Image::BuildBitmask(int r) {
  if (!img || r < 0) return;
  FreeBitmask();
  const int64_t maskW = static_cast<int64_t>(w) + 2 * static_cast<int64_t>(r);
  const int64_t maskH = static_cast<int64_t>(h) + 2 * static_cast<int64_t>(r);
  const int64_t intMax = std::numeric_limits<int>::max();
  if (maskW <= 0 || maskH <= 0 || maskW > intMax || maskH > intMax || maskW * maskH > intMax) return;
  const int64_t cells = maskW * maskH;
  unsigned char* bits = NewBitmask(static_cast<size_t>((cells + 7) / 8));
  if (!bits) return;
  bitmask = bits;
  bitmaskw = static_cast<int>(maskW);
  bitmaskh = static_cast<int>(maskH);

  // Pixels are read at surface coordinates, bounded by the real surface.
  const int pixW = MinInt(w, img->w), pixH = MinInt(h, img->h);
  if (pixW <= 0 || pixH <= 0) return;
  const int locked = GraphAPI::Lock(this);
  if (SDL_MUSTLOCK(img) && !locked) return;
  const SDL_PixelFormat* fmt = img->format;
  const int64_t side = 2 * static_cast<int64_t>(r) + 1;
  // Each pixel row gives the runs of mask columns its opaque pixels cover (px to px + 2r).
  std::vector<std::vector<MaskRun>> rowRuns(static_cast<size_t>(pixH));
  for (int py = 0; py < pixH; ++py) {
    std::vector<MaskRun>& runs = rowRuns[static_cast<size_t>(py)];
    for (int px = 0; px < pixW; ++px) {
      Uint8 cr, cg, cb, ca;
      SDL_GetRGBA(GraphAPI::GetSurfacePixel(img, px, py), const_cast<SDL_PixelFormat*>(fmt), &cr, &cg, &cb, &ca);
      if (ca == 0) continue;
      if (!runs.empty() && px <= runs.back().end) runs.back().end = px + side;
      else runs.push_back(MaskRun{px, px + side});
    }
  }
  if (locked) GraphAPI::Unlock(this);

  // Mask row iy is covered by the pixel rows iy - 2r to iy. The union of their runs changes
  // only where that window of rows does, so the work stays in proportion to the mask's size
  // whatever the margin (a square of side 2r + 1 per pixel would not).
  const int64_t usedCols = pixW + 2 * static_cast<int64_t>(r);  // no run ends beyond it
  std::vector<int> edges(static_cast<size_t>(usedCols) + 1);
  std::vector<MaskRun> unionRuns;
  int64_t windowLo = -1, windowHi = -1;
  for (int64_t iy = 0; iy < maskH; ++iy) {
    const int64_t lo = std::max<int64_t>(0, iy - 2 * static_cast<int64_t>(r));
    const int64_t hi = std::min<int64_t>(pixH - 1, iy);
    if (lo > hi) continue;
    if (lo != windowLo || hi != windowHi) {
      windowLo = lo;
      windowHi = hi;
      std::fill(edges.begin(), edges.end(), 0);
      for (int64_t py = lo; py <= hi; ++py) {
        for (const MaskRun& run : rowRuns[static_cast<size_t>(py)]) {
          ++edges[static_cast<size_t>(run.start)];
          --edges[static_cast<size_t>(run.end)];
        }
      }
      unionRuns.clear();
      int depth = 0;
      for (int64_t ix = 0; ix <= usedCols; ++ix) {
        const int before = depth;
        depth += edges[static_cast<size_t>(ix)];
        if (before == 0 && depth > 0) unionRuns.push_back(MaskRun{ix, ix});
        else if (before > 0 && depth == 0) unionRuns.back().end = ix;
      }
    }
    for (const MaskRun& run : unionRuns) SetMaskBits(bits, iy * maskW + run.start, run.end - run.start);
  }
}

int Image::GetBitmaskBit(int ix, int iy) const {
  const int64_t pos = static_cast<int64_t>(ix) + static_cast<int64_t>(iy) * bitmaskw;
  const int64_t size = static_cast<int64_t>(bitmaskw) * bitmaskh;
  if (pos < 0) return 0;
  if (pos >= size || !bitmask) {
    std::printf("\nerror!!!!! pos=%lld, size=%lld ix=%d,iy=%d w=%d, h=%d\n", static_cast<long long>(pos),
                static_cast<long long>(size), ix, iy, bitmaskw, bitmaskh);
    return 0;
  }
  return (bitmask[pos >> 3] >> (pos & 7)) & 1;
}

void Image::FreeBitmask() {
  ReleaseBitmask(bitmask);
  bitmask = nullptr;
  bitmaskw = bitmaskh = 0;
}

void Image::CopyMask(const Image* other) {
  if (!other) return;
  if (imgtype == FIRST) {
    std::printf("Image::CopyMask imgtype=FIRST!\n");
    return;
  }
  AcquireBitmask(other->bitmask);
  ReleaseBitmask(bitmask);
  bitmask = other->bitmask;
  bitmaskw = other->bitmaskw;
  bitmaskh = other->bitmaskh;
}

void Image::CopyMask() {
  if (parent) CopyMask(parent);
}

void Image::Print() const {
  std::printf("\nImage: %s, x: %d, y: %d, w: %d, h: %d, srx: %d, sry: %d, srw: %d, srh: %d, imgtype=%s, %s\n",
              img ? "img!=NULL" : "img=NULL", x, y, w, h, srx, sry, srw, srh, imgtype == FIRST ? "FIRST" : "NONFIRST",
              bitmask ? "bitmask!=NULL" : "bitmask=NULL");
}

// ---- rectangle helpers ----

// The helpers compute in 64 bits: script coordinates, sizes and offsets may lie anywhere in
// the int range, and their sums must not overflow.
int PointInRect(int px, int py, const Image* r) {
  if (!r) return 0;
  return px >= r->x && px < static_cast<int64_t>(r->x) + r->w && py >= r->y && py < static_cast<int64_t>(r->y) + r->h;
}

int PointInTriangle(int px, int py, const Image* r, int kind) {
  if (!r || r->w == 0) return 0;
  const int64_t c = static_cast<int64_t>(r->h) * (static_cast<int64_t>(px) - r->x) / r->w;
  const int64_t top = r->y, bottom = static_cast<int64_t>(r->y) + r->h;
  int inside;
  switch (kind) {
    case 0:
      inside = py >= top + c;
      break;
    case 3:
      inside = py <= top + c;
      break;
    case 1:
      inside = py >= bottom - c;
      break;
    case 2:
      inside = py <= bottom - c;
      break;
    default:
      return 0;
  }
  return inside && PointInRect(px, py, r);
}

int RectInRect(const Image* a, const Image* b) {
  if (!a || !b) return 0;
  return a->x >= b->x && static_cast<int64_t>(a->x) + a->w <= static_cast<int64_t>(b->x) + b->w && a->y >= b->y &&
         static_cast<int64_t>(a->y) + a->h <= static_cast<int64_t>(b->y) + b->h;
}

int PositiveDiff(int a, int b) {
  const int64_t diff = static_cast<int64_t>(b) - a;
  return diff > 0 ? static_cast<int>(std::min<int64_t>(diff, INT_MAX)) : 0;
}

namespace {
int64_t PositiveDiff64(int64_t a, int64_t b) { return b - a > 0 ? b - a : 0; }
}  // namespace

int MoveRectInside(Image* r, const Image* bounds) {
  if (!r || !bounds) return -1;
  if (bounds->w < r->w || bounds->h < r->h) return -1;
  // The rectangle ends inside the bounds' range, so the moved corner fits back into an int.
  int64_t x = r->x, y = r->y;
  x += PositiveDiff64(x, bounds->x);
  x -= PositiveDiff64(static_cast<int64_t>(bounds->x) + bounds->w, x + r->w);
  y += PositiveDiff64(y, bounds->y);
  y -= PositiveDiff64(static_cast<int64_t>(bounds->y) + bounds->h, y + r->h);
  r->x = static_cast<int>(x);
  r->y = static_cast<int>(y);
  return 0;
}

namespace {

// a + b limited to the int range (records may hold any numbers).
int SaturatedSum(long long a, long long b) {
  const long long v = a + b;
  return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
}

}  // namespace

int ClipImageRect(const Image* src, const Image* clip, Image* out) {
  if (!src || !clip || !out) return 0;
  // 64-bit arithmetic: no field combination overflows.
  const long long x1 = clip->x, y1 = clip->y, x2 = clip->w, y2 = clip->h;
  const long long srcX = src->x, srcY = src->y, srcW = src->w, srcH = src->h;
  if (srcX + srcW - x1 <= 0 || srcY + srcH - y1 <= 0) return 0;
  const long long cutL = std::min(0LL, srcX - x1), cutT = std::min(0LL, srcY - y1);
  if (x2 - srcX <= 0 || y2 - srcY <= 0) return 0;
  const long long cutR = std::min(0LL, x2 - (srcX + srcW)), cutB = std::min(0LL, y2 - (srcY + srcH));
  // Read everything from src before writing: out may be src.
  SDL_Surface* surface = src->img;
  const long long srx = src->srx, sry = src->sry;
  out->srx = SaturatedSum(srx, -cutL);
  out->sry = SaturatedSum(sry, -cutT);
  const long long w = srcW + cutL + cutR;
  if (w <= 0) {
    out->w = 0;
    return 0;
  }
  out->w = static_cast<int>(w);
  const long long h = srcH + cutT + cutB;
  if (h <= 0) {
    out->h = 0;
    return 0;
  }
  out->h = static_cast<int>(h);
  out->x = static_cast<int>(std::max(srcX, x1));
  out->y = static_cast<int>(std::max(srcY, y1));
  if (out->img != surface) {
    AcquireSurface(surface);
    ReleaseSurface(out->img);
    out->img = surface;
  }
  return 1;
}

int ClipImageRectXYWH(const Image* src, const Image* clip, Image* out) {
  if (!src || !clip || !out) return 0;
  Image corners;
  corners.x = clip->x;
  corners.y = clip->y;
  corners.w = SaturatedSum(clip->x, clip->w);
  corners.h = SaturatedSum(clip->y, clip->h);
  return ClipImageRect(src, &corners, out);
}
