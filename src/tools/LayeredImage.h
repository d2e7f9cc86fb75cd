// A picture made of named layers, each an Image with its own position. The animation editor
// turns every layer of a layered file into one entry of an images-list group.
//
// No file format is read here (Load reads nothing): layers come in through AddLayer, one call
// per layer, in order.
#pragma once

#include <SDL/SDL.h>

#include "foundation/xqString.h"

class Image;

class ImageLayer {
public:
  // Empty name, no picture, then Set; the picture is owned.
  ImageLayer(int x, int y, int w, int h, SDL_Surface* surface, const char* name);
  ~ImageLayer();
  ImageLayer(const ImageLayer&) = delete;
  ImageLayer& operator=(const ImageLayer&) = delete;

  // Nothing for a null surface. Otherwise the old picture goes and the picture becomes a new
  // w x h copy of the surface's top-left pixels placed at (x, y), w and h first limited to the
  // surface's own size; the name is taken.
  void Set(int x, int y, int w, int h, SDL_Surface* surface, const char* name);

  Image* GetImage() const { return picture; }
  const char* GetName() const { return name.GetText(); }

private:
  xqString name;
  Image* picture;       // the layer's pixels, its x and y the layer's position; null when none
  unsigned char owns;   // 1: the picture is deleted with the layer
};

class LayeredImage {
public:
  // No layers; with a path, Load (path).
  explicit LayeredImage(const char* path = nullptr);
  ~LayeredImage();
  LayeredImage(const LayeredImage&) = delete;
  LayeredImage& operator=(const LayeredImage&) = delete;

  // Reads nothing: no layered file format is supported.
  void Load(const char* path);

  int GetCount() const { return count; }
  // Layer i, or null outside 0..count-1; the two below answer null there as well.
  ImageLayer* GetLayer(int i) const;
  Image* GetLayerImage(int i) const;
  const char* GetLayerName(int i) const;
  // Index of the first layer whose picture uses that surface; -1 when none.
  int IndexOfSurface(const SDL_Surface* surface) const;
  // Says "adding layer: <name> x,y,w,h: <x>,<y>,<w>,<h>" on standard output and appends a new
  // layer made of the surface's pixels.
  void AddLayer(int x, int y, int w, int h, SDL_Surface* surface, const char* name);

private:
  ImageLayer** layers;  // owned layers, in the order added; null when count is 0
  int count;
  xqString firstText;   // kept empty: no operation uses them
  xqString secondText;
};
