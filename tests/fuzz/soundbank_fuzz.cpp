// Fuzz target: sound-bank documents over arbitrary bytes: the sections read and checked, then
// a per-frame sound table made from them for an animation of a few frames, and every cue
// played and stopped.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "scene/FrameSoundTable.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* path = fuzz::WriteInput("bank.snd", data, size);
  SoundBankDocument document;
  LoadSoundBankDocument(path, document);
  {
    FrameSoundTable table;
    table.Load(path);
    for (int action = -1; action <= table.GetActionCount(); ++action)
      for (int frame = -1; frame <= table.GetFrameCount(action); ++frame) table.PlayCue(action, frame);
    table.StopLastCue();
  }
  fuzz::ClearSandbox();
  return 0;
}
