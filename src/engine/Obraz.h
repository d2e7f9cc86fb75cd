// The base drawable: everything that is drawn (pictures, animations and their frames, texts,
// menus, canvases, image groups, the path finder, the editors' widgets).
//
// Its picture is the Sygnal `area` record. Every drawable has a position (the picture record's
// x, y), a hot-spot offset ("lod") and a drawn position = position + offset; with an image
// filter linked, the filter's result gives the drawn position and size and the offset counts
// as 0. Every change of position, offset, clip or picture recomputes the visible part (the
// drawn picture cut by the clip) and requests a redraw; a change of z also requests a re-sort.
//
// Pictures are shared by reference: a drawable that shares another's surface (Copy, SetImage)
// holds its own reference on it, so freeing, reloading or re-creating the owner leaves the
// sharer a valid picture. Pixel access is bounded by the real surface, whatever the record says.
//
// The virtual operations are declared in their slot order; derived classes add theirs after
// BuildBitmask.
#pragma once

#include <SDL/SDL.h>

#include <cstdio>
#include <vector>

#include "engine/ObrazLink.h"
#include "engine/ScreenLog.h"
#include "engine/Sygnal.h"
#include "foundation/ShortText.h"
#include "foundation/xqString.h"

class FilterLink;

class Obraz : public Sygnal {
public:
  // Visible, at 0, 0, without a picture, default clip, z 0, draw mode 0. Not registered with
  // the scene list: its creator does that.
  Obraz();
  // Obraz::SetImage of the record.
  explicit Obraz(Image* image);
  // Obraz::Load of the file with the global scale applied.
  explicit Obraz(const char* path);
  // Obraz::Copy of the other drawable.
  explicit Obraz(Obraz* other);
  // Leaves the scene list, empties every link still pointing here, releases the picture.
  ~Obraz() override;

  int Contains(int x, int y) override;  // widened rectangle test on the screen image
  void SetZ(int newZ) override;         // also a re-sort and a redraw request

  virtual void Copy(Obraz* other);
  virtual void SetImage(Image* image);
  virtual void Load(const char* path, int applyScale);
  virtual void CreateEmpty(int x1, int y1, int x2, int y2);
  virtual void Clone(Obraz* other);
  virtual void ApplyGlobalScale();
  virtual void Scale(float sx, float sy);
  virtual void Create(int w, int h, int r, int g, int b, int a);
  virtual void Hide();
  virtual void Show();
  virtual int IsVisible();
  virtual void SetTransparency(int alpha);
  virtual void SetDrawMode(int mode, int deep);
  virtual void SetRLE();
  virtual void SetDelay(int newDelay);
  virtual void Draw();
  void Tick() override;
  // Deleted by a script: no longer drawn, ticked or hit by the scene, and every link pointing
  // here (buttons, filters and their layers, paths, groups) is emptied at once (CutLinks).
  void LeaveWorld() override;
  // Deleted and waiting to be freed: gives back its pixels (picture, scratch records, backup,
  // pending file). Every setting stays; the drawable is as one whose picture was never made.
  void ReleaseContents() override;
  virtual void Refresh();
  virtual void ClipVisiblePart(Image* clipRect);
  virtual int IsWithinCut(int x, int y);
  virtual void SetClip(int x1, int y1, int x2, int y2);
  virtual void SetClipRect(Image* image);
  virtual void CopyClip(Obraz* other);
  virtual void Move(int dx, int dy);
  virtual void SetPos(int x, int y);
  virtual void SetCenter(int x, int y);
  virtual void SetPosNoLod(int x, int y);
  virtual void SetPosAsLod(int x, int y);
  virtual void PlaceAt(int x, int y);
  virtual void SetPosBottom(int x, int y);
  virtual void SetDrawPos(int x, int y);
  virtual void PosToLod();
  virtual int HasVisiblePart();
  virtual void SetHasVisiblePart(int flag);
  virtual Image* GetImage();
  virtual Image* GetScreenImage();
  virtual Image* GetFilteredImage();
  virtual Image* GetClip();
  virtual Image* GetVisiblePart();
  virtual Image* GetFilteredScreenImage();
  virtual void Blit(Obraz* other);
  virtual void BlitMask(Obraz* src, Obraz* mask);
  virtual int GetCenterX();
  virtual int GetCenterY();
  virtual int GetWidth();
  virtual int GetHeight();
  virtual int GetScreenX();
  virtual int GetScreenY();
  virtual int GetEndX();
  virtual int GetEndY();
  virtual int GetImageX();
  virtual int GetImageY();
  virtual int GetLodX();
  virtual int GetLodY();
  virtual int GetPosX();
  virtual int GetPosY();
  virtual int IsIn(int x, int y, int checkVisible, int checkTransparent);
  virtual int IsInRect(int x, int y, Image* image);
  virtual int IsInImage(int x, int y, int checkVisible, int checkTransparent, Image* image);
  virtual Uint32 GetPixel(int x, int y);
  virtual void GetRGBA(int x, int y, int& r, int& g, int& b, int& a);
  virtual void GetRGB(int x, int y, int& r, int& g, int& b);
  virtual void PutRGBA(int x, int y, int r, int g, int b, int a);
  virtual void PutRGB(int x, int y, int r, int g, int b);
  virtual void Paint(int r, int g, int b, int a, int mode);
  virtual int IsTransparent(int x, int y);
  virtual Uint32 GetPixelAt(int x, int y, Image* image);
  virtual int IsTransparentAt(int x, int y, Image* image);
  virtual int Equal(Obraz* other);
  virtual int HasBitmask();
  virtual void BuildBitmask(int margin);

  // Defaults of everything but the picture: offset, clip, z, visibility, draw mode, filter
  // link, margin, delay; then the default clip and a refresh.
  void Reset();
  // Drops the picture (and its reference), the pending file and the backup, then Reset.
  void Release();
  // The part of the application area that is on the screen.
  void SetDefaultClip();
  // offset := (x, y), then Refresh.
  void SetLod(int x, int y);
  // offset := (x, y) without a refresh or a redraw request.
  void SetLodNoRefresh(int x, int y) { lodx = x; lody = y; }

  // Opens the file now; CreateFromBuffer decodes it. 0 when nothing was pending.
  void LoadBuffer(const char* path);
  int CreateFromBuffer();
  // An owned surface is replaced by its opaque display-format copy (per-surface alpha applies).
  void ToDisplayFormat();
  // The other's picture rotated by angle degrees and zoomed, placed by turning its centre about
  // the other's position. 0 (and nothing changes) for a null other or one without a surface.
  int RotoZoomFrom(Obraz* other, double angle, double zoomX, double zoomY);
  // By the path's last three characters: "ruv", "w16" or "bmp"; anything else writes nothing.
  void Save(const char* path);

  int GetDelay() const { return delay; }
  int GetTickCount() const { return tickCount; }
  void SetTickCount(int count) { tickCount = count; }
  Obraz* GetObraz() { return this; }
  void SetFrameName(const char* name) { frameName.Set(name); }
  // The frame name as C text; null when never set.
  const char* GetFrameName() const { return frameName.Get(); }
  void SetCloneIndex(int index) { cloneIndex = index; }
  int GetCloneIndex() const { return cloneIndex; }
  void SetSourceIndex(int index) { sourceIndex = index; }
  int GetSourceIndex() const { return sourceIndex; }
  void* GetEventSender() const { return eventSender; }
  void SetEventSender(void* newSender) { eventSender = newSender; }
  // Linking and unlinking an image filter (null unlinks). The filter is not owned.
  void SetFilter(FilterLink* newFilter);
  FilterLink* GetFilter() const { return filter; }
  // The filter holding this drawable as its target (also after Reset dropped the link), or null.
  FilterLink* GetLinkedBy() const { return linkedBy; }
  int GetDrawMode() const { return drawMode; }
  Image* GetBackup() const { return backup; }
  // Installs a backup record for draw mode 1 (owned from now on); the old one is destroyed.
  void SetBackup(Image* newBackup);
  int GetHitMargin() const { return hitMargin; }
  // The hit margin alone (an animation gives its frames the margin of the masks they share).
  void SetHitMargin(int margin) { hitMargin = margin; }
  std::FILE* GetPendingFile() const { return pendingFile; }
  // The scene's record of this drawable's last draw onto the screen, and the mark of its last
  // change (SceneManager::RequestRedrawOf); kept by the scene, meaningless elsewhere.
  ScreenLog& DrawnLog() { return drawnLog; }
  unsigned GetChangeMark() const { return changeMark; }
  void SetChangeMark(unsigned mark) { changeMark = mark; }

  // Whether links may still point here: false once it has left the world or begun to die.
  bool TakesLinks() const { return !linksCut; }

protected:
  std::FILE* pendingFile;  // file opened by LoadBuffer, decoded by CreateFromBuffer; owned
  void* eventSender;     // sender that derived classes pass to the callbacks they add
  FilterLink* filter;    // linked image filter; not owned; null when none
  int drawMode;          // 0 normal, 1 additive light drawing through the backup
  Image* backup;         // backup picture of draw mode 1; owned; null when none
  int hitMargin;         // widening of the hit rectangle; the margin of the hit mask
  int visible;
  int delay;             // frame delay in ticks (animations)
  int tickCount;
  int lodx;
  int lody;
  int cloneIndex;
  int sourceIndex;       // index in the animation's image bank; -1 when not from a bank
  Image clip;            // corner form (x1, y1, x2, y2), right and bottom exclusive
  Image visiblePart;     // drawn picture cut by the clip, with its source offset
  int hasVisiblePart;
  Image screenImage;     // scratch: the picture moved by the offset (GetScreenImage)
  ShortText frameName;   // a short name (a menu item's, a frame's) needs no heap block of its own

private:
  // The filter that last linked itself here, kept until it unlinks so that it can be told when
  // this drawable dies, even after Reset dropped the link.
  FilterLink* linkedBy;
  // The links pointing here (ObrazLink), a list threaded through the links themselves.
  ObrazLink* linkedFrom = nullptr;
  bool linksCut = false;  // left the world or dying: takes no new link
  ScreenLog drawnLog;
  unsigned changeMark = 0;

  friend class ObrazLink;
  // Empties every link pointing here (telling their watchers), tells the filter, and leaves
  // the scene list: at its death, and at once when a script deletes it. It takes no new link
  // from then on.
  void CutLinks();

  void InitFields();
  // Takes over the record's surface (and mask) as an owned picture; the record gives it up.
  void AdoptPicture(Image& source);
};
