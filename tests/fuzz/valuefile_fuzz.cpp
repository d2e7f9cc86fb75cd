// Fuzz target: the single-value files of scripts and tools over arbitrary bytes: every
// reader of an int, a real and a text, and the number conversions they share.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "foundation/ValueFiles.h"
#include "foundation/xqString.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* path = fuzz::WriteInput("value", data, size);
  int number = 0;
  float real = 0;
  xqString text;
  LoadIntSetting(number, path, 5);
  LoadFloatSetting(real, path, 1.5f);
  LoadStringSetting(text, path, "default");
  ReadIntFile(number, path);
  ReadFloatFile(real, path);
  char* whole = nullptr;
  ReadWholeFileInto(whole, path);
  delete[] whole;
  RaiseIntSetting(7, path);

  const std::string asText(reinterpret_cast<const char*>(data), size);
  TextToInt(asText.c_str());
  TextToFloat(asText.c_str());
  WriteTextFile(asText.c_str(), "copy");
  LoadIntSetting(number, "missing", -1);
  fuzz::ClearSandbox();
  return 0;
}
