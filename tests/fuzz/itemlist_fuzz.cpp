// Fuzz target: menu item lists over arbitrary bytes, read in both forms (a "vec" string vector
// file and a ".db" document), then given to a small menu's item at either end and paged.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "foundation/xqString.h"
#include "foundation/xqVector.h"
#include "scene/MenuFiles.h"
#include "scene/xqMenu.h"

namespace {

const char kMenu[] = "<m>\n<menu> 10 10 right\n<file> File bottom bottom\n</file>\n</menu>\n</m>\n";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const char* name : {"items.vec", "items.db"}) {
    const char* path = fuzz::WriteInput(name, data, size);
    xqVector<xqString> list;
    ReadMenuItemList(path, list);

    xqMenu menu(fuzz::WriteInput("menu.db", reinterpret_cast<const uint8_t*>(kMenu), sizeof kMenu - 1));
    menu.AddBack("file", path);
    menu.AddFront("file", path);
    if (xqMenu* item = menu.FindItem("file")) {
      item->LoadItemList(path);
      item->Rewind(3);
      item->PageForward();
      item->PageBack();
    }
    menu.ShowItem("file");
    menu.Draw();
  }
  fuzz::ClearSandbox();
  return 0;
}
