// libFuzzer target: the ".ruv" and ".w16" bank readers over arbitrary bytes. Both readers get
// every input; the records they make are freed again.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/GraphAPI.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);  // records are made in the display format of a 32-bit screen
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
