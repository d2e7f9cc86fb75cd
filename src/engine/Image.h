// Image: the low-level picture record (an SDL surface, where it is shown, which part of it is
// shown, who may replace it, an optional one-bit hit mask), the free rectangle helpers over
// records, and the raw 16/32-bit pixel helpers of the compositing fast paths.
//
// Sharing rule: every record whose `img` is not null holds one reference on that surface
// (SDL's own surface->refcount), FIRST or NONFIRST alike; a record with a mask holds one
// reference on the mask. Copies (GraphAPI::CopyImage, the copy constructor, operator=,
// ClipImageRect's out) acquire the new picture before releasing the old one; FreeImage and the
// destructor release. A surface or mask is freed by whoever releases it last, so a record that
// shares another's picture never dangles when the other dies. FIRST only says that the record
// may replace its surface in place (zoom, crop); NONFIRST records never do.
// A surface handed over to a record by assigning `img` directly (or GraphAPI::AttachSurface)
// gives the record the caller's reference; release it only through GraphAPI::FreeImage.
#ifndef RUV_ENGINE_IMAGE_H
#define RUV_ENGINE_IMAGE_H

#include <SDL/SDL.h>

enum ImageType { FIRST = 0, NONFIRST = 1 };

class Image {
 public:
  Image();
  Image(const Image& other);
  Image& operator=(const Image& other);
  ~Image();

  // Default state: rectangle 0, no surface, NONFIRST, no mask, no parent. Forgets (does not
  // release) whatever the record held: for raw storage only.
  void Init();

  int GetCenterX() const { return x + w / 2; }
  int GetCenterY() const { return y + h / 2; }
  int GetEndX() const { return x + w; }
  int GetEndY() const { return y + h; }

  // Builds the hit mask from the alpha channel with margin r (every cell within r pixels of
  // a non-transparent pixel is set). Nothing without a surface, for r < 0, or when the mask
  // size would overflow.
  void BuildBitmask(int r);
  // Non-zero when the cell is set; a position past the mask prints "error!!!!! pos=..." and
  // reads 0; a negative position reads 0.
  int GetBitmaskBit(int ix, int iy) const;
  // Releases this record's mask reference; then no mask.
  void FreeBitmask();
  // Shares other's mask (refused with a message for a FIRST record).
  void CopyMask(const Image* other);
  // CopyMask(parent); nothing without a parent.
  void CopyMask();
  void Print() const;

  SDL_Surface* img;
  int x, y, w, h;
  int srx, sry, srw, srh;
  int imgtype;
  unsigned char* bitmask;  // counted block, see the sharing rule; never free it directly
  int bitmaskw, bitmaskh;
  const Image* parent;  // back reference of the last shallow copy; owns nothing
};

// Reference helpers behind the sharing rule (null-safe; the video surface is never counted).
void AcquireSurface(SDL_Surface* surface);
void ReleaseSurface(SDL_Surface* surface);
void AcquireBitmask(unsigned char* mask);
void ReleaseBitmask(unsigned char* mask);

// Rectangle helpers (x, y, w, h form unless said). Null records give 0.
int PointInRect(int px, int py, const Image* r);
int PointInTriangle(int px, int py, const Image* r, int kind);
int RectInRect(const Image* a, const Image* b);
int PositiveDiff(int a, int b);
int MoveRectInside(Image* r, const Image* bounds);
// Intersection of src with a clip in corner form (x1, y1, x2, y2 in x, y, w, h; right and
// bottom exclusive). 1 and out set when something is left; 0 and out untouched otherwise
// (out.w or out.h may have been set to 0). out may be src.
int ClipImageRect(const Image* src, const Image* clip, Image* out);
// The same with the clip in x, y, w, h form.
int ClipImageRectXYWH(const Image* src, const Image* clip, Image* out);
inline int MinInt(int a, int b) { return a < b ? a : b; }
inline int MaxInt(int a, int b) { return a > b ? a : b; }

// Raw pixel helpers: no locking; a position outside the surface reads 0 and writes nothing.
inline bool InsideSurface(const SDL_Surface* s, int x, int y) { return s && x >= 0 && y >= 0 && x < s->w && y < s->h; }
inline Uint32 GetPixel16(const SDL_Surface* s, int x, int y) {
  if (!InsideSurface(s, x, y)) return 0;
  return *reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + 2 * x);
}
inline Uint32 GetPixel32(const SDL_Surface* s, int x, int y) {
  if (!InsideSurface(s, x, y)) return 0;
  return *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + 4 * x);
}
inline void PutPixel16(SDL_Surface* s, int x, int y, Uint32 v) {
  if (!InsideSurface(s, x, y)) return;
  *reinterpret_cast<Uint16*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + 2 * x) = static_cast<Uint16>(v);
}
inline void PutPixel32(SDL_Surface* s, int x, int y, Uint32 v) {
  if (!InsideSurface(s, x, y)) return;
  *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + 4 * x) = v;
}
inline int Clamp255(int v) { return v < 256 ? v : 255; }

#endif
