// Fuzz target: vector files over arbitrary bytes, read as ints, reals and texts; each vector
// is then saved and the saved file read back and appended, and a short one sorted both ways
// (the sort is the script's quadratic selection sort, not a reader).
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "foundation/xqString.h"
#include "foundation/xqVector.h"

namespace {

template <class T>
void LoadSortSave(const char* path) {
  xqVector<T> values;
  values.load(path);
  if (values.size() <= 2000) {
    values.sort(true);
    values.sort(false);
  }
  values.reverse();
  if (values.size() > 200000) return;  // a few bytes may claim a million values: read, enough
  values.save("saved");
  xqVector<T> again;
  again.load("saved");
  values += again;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* path = fuzz::WriteInput("vector", data, size);
  LoadSortSave<int>(path);
  LoadSortSave<float>(path);
  LoadSortSave<xqString>(path);
  fuzz::ClearSandbox();
  return 0;
}
