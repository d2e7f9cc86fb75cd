// Fuzz target: picture files over arbitrary bytes, through the engine's loading paths as a
// game reaches them: a file loaded at once (GraphAPI::LoadImage, as "load", an animation's
// files, a walk-area picture) and a file opened first and decoded later (OpenFileToRead and
// LoadImageFile, as "loadbuffer" and "createfrombuffer"). The check and SDL_image's readers run
// inside, and a picture that loads is converted to the display format of a 32-bit screen.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/GraphAPI.h"
#include "foundation/TextHelpers.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* path = fuzz::WriteInput("picture", data, size);
  {
    Image now;
    GraphAPI::LoadImage(&now, path);
    Image later;
    std::FILE* pending = OpenFileToRead(path);
    GraphAPI::LoadImageFile(&later, pending);
  }
  fuzz::ClearSandbox();
  return 0;
}
