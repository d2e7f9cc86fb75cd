// Fuzz target: animation descriptions (".zrv") over arbitrary bytes: the text reader, the
// writer's text read back, and a whole animation loaded from the file (its pictures and
// sound bank as the description names them, inside the sandbox) and played for a few ticks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "scene/Animacja.h"
#include "scene/AnimationDescription.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AnimationDescription description;
  ParseAnimationDescription(reinterpret_cast<const char*>(data), static_cast<int>(size), description);
  // The engine writes what an animation holds: as many image names as it has images, never
  // the count a damaged text claimed.
  if (description.fileCount > static_cast<int>(description.files.size()))
    description.fileCount = static_cast<int>(description.files.size());
  const std::string written = WriteAnimationDescription(description);
  AnimationDescription again;
  ParseAnimationDescription(written.data(), static_cast<int>(written.size()), again);

  {
    Animacja animation;
    animation.LoadAnimation(fuzz::WriteInput("anim.zrv", data, size), 1.0f, 1.0f);
    animation.Play(0);
    for (int tick = 0; tick < 4; ++tick) animation.Tick();
    animation.SaveAnimation("saved.zrv");
  }
  fuzz::ClearSandbox();
  return 0;
}
