// libFuzzer target: the ".ruv" and ".w16" bank readers over arbitrary bytes. Both readers get
// every input; the records they make are freed again.
#include <SDL/SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/GraphAPI.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) std::abort();
  GraphAPI::Init(64, 64, 32, 0, 0);  // records are made in the display format
  return 0;
}

namespace {

void FreeRecords(Image** images, int n) {
  for (int k = 0; k < n; ++k) delete images[k];
  delete[] images;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Image** images = nullptr;
  int n = GraphAPI::DecodeRuv(images, data, size);
  FreeRecords(images, n);
  n = GraphAPI::DecodeW16(images, data, size);
  FreeRecords(images, n);
  return 0;
}
