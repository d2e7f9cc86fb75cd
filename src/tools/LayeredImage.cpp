/*
 * Keeps an array of owned layers, each an Image copied from an SDL surface together with its
 * position and name. AddLayer appends through ArrayInsert, and the accessors check the index
 * before reading the array. Load does nothing.
 */
#include "tools/LayeredImage.h"

#include <cstdio>

#include "engine/GraphAPI.h"
#include "engine/Image.h"
#include "foundation/PointerArray.h"

ImageLayer::ImageLayer(int x, int y, int w, int h, SDL_Surface* surface, const char* name)
    : picture(nullptr), owns(1) {
  this->name.Set("");
  Set(x, y, w, h, surface, name);
}

ImageLayer::~ImageLayer() {
  if (owns) delete picture;
}

void ImageLayer::Set(int x, int y, int w, int h, SDL_Surface* surface, const char* newName) {
  // A null surface leaves the old picture and name, so a layer constructed with one keeps an empty
  // name and no picture.
  if (surface == nullptr) return;
  if (owns) delete picture;
  // The record keeps the size it was given: limited to the surface, it never claims pixels
  // that were not copied.
  w = MinInt(w, surface->w);
  h = MinInt(h, surface->h);
  // Example: a 100x80 request on a 64x64 surface gives a 64x64 picture.
  picture = GraphAPI::ImageFromSurface(w, h, surface);
  // The position is stored on the Image itself, so GetImage gives both the pixels and their place.
  picture->x = x;
  picture->y = y;
  name.Set(newName);
}

LayeredImage::LayeredImage(const char* path) : layers(nullptr), count(0) {
  firstText.Set("");
  secondText.Set("");
  if (path != nullptr) Load(path);
}

LayeredImage::~LayeredImage() {
  // Each layer is deleted before the array, which frees its picture when the layer owns it.
  for (int i = 0; i < count; i++) delete layers[i];
  delete[] layers;
  layers = nullptr;
  count = 0;
}

void LayeredImage::Load(const char*) {}

ImageLayer* LayeredImage::GetLayer(int i) const {
  if (i < 0 || i >= count) return nullptr;
  return layers[i];
}

Image* LayeredImage::GetLayerImage(int i) const {
  ImageLayer* layer = GetLayer(i);
  return layer != nullptr ? layer->GetImage() : nullptr;
}

const char* LayeredImage::GetLayerName(int i) const {
  ImageLayer* layer = GetLayer(i);
  return layer != nullptr ? layer->GetName() : nullptr;
}

int LayeredImage::IndexOfSurface(const SDL_Surface* surface) const {
  if (surface == nullptr) return -1;
  for (int i = 0; i < count; i++) {
    Image* picture = layers[i]->GetImage();
    // Compared by pointer: only the very surface a layer's picture holds matches, not an equal
    // copy.
    if (picture != nullptr && picture->img == surface) return i;
  }
  return -1;
}

void LayeredImage::AddLayer(int x, int y, int w, int h, SDL_Surface* surface, const char* name) {
  std::printf("adding layer: %s x,y,w,h: %d,%d,%d,%d\n", name != nullptr ? name : "", x, y, w, h);
  // Inserting at position count puts the new layer at the end.
  ArrayInsert(layers, new ImageLayer(x, y, w, h, surface, name), count, count);
}
