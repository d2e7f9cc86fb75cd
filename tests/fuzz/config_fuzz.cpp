// Fuzz target: the start-up configuration over arbitrary bytes: every key read, the screen
// mode chosen from a mode list, the video set-up planned and the application fitted.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "engine/Startup.h"
#include "foundation/xqBase.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  xqBase document;
  document.Load(fuzz::WriteInput("configs/ruv_config", data, size));
  StartupConfig config;
  ReadStartupConfig(document, config);

  ModeList listed;
  listed.modes = {{1280, 1024}, {1024, 768}, {800, 600}, {640, 480}};
  ModeList any;
  any.any = true;
  for (const ModeList* modes : {&listed, &any}) {
    const VideoSetup setup = PlanVideo(config, *modes);
    float factor = 0;
    FitAppWidth(setup.appWidth, setup.appHeight, setup.initHeight, &factor);
  }
  fuzz::ClearSandbox();
  return 0;
}
