// Fuzz target: the tag-tree reader over arbitrary bytes, then every way its consumers walk
// and search a document, and a save that reads back.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "foundation/xqBase.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  xqBase document;
  document.Load(fuzz::WriteInput("document", data, size));

  // A full walk, as the configuration's "resolutions" and the walk graphs are read.
  document.GoRoot();
  int visited = 0;
  do {
    document.Next();
    if (document.GetName() != nullptr && document.GetChildCount() == 0) {
      int numbers[4];
      document.GetInts(4, numbers);
    }
  } while (document.GetCurrent() != document.GetRoot() && ++visited < 100000);

  if (document.Find("res")) {
    document.Next();
    while (!document.WentUp() && document.GetCurrent() != document.GetRoot()) document.Next();
  }
  document.FindTop("item");
  document.FindText(" 1");
  document.GetNth("res", 1);
  document.TrimAll(nullptr);
  document.FindAndDelete("a");
  document.Save("saved");

  xqBase again;
  again.Load("saved");
  fuzz::ClearSandbox();
  return 0;
}
