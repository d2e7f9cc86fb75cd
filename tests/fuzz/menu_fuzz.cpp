// Fuzz target: menu descriptions over arbitrary bytes: the description read, the menu built
// from it, every item opened, drawn and hit-tested, then closed.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "scene/MenuFiles.h"
#include "scene/xqMenu.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* path = fuzz::WriteInput("menu.db", data, size);
  MenuDescription description;
  ReadMenuDescription(path, description);
  {
    xqMenu menu(path);
    menu.Show();
    menu.ShowItem(nullptr);
    for (const MenuItemDescription& item : description.items) menu.ShowItem(item.name.c_str());
    menu.Draw();
    menu.IsIn(15, 15, 1, 1);
    if (!description.items.empty()) menu.IsChecked(description.items.back().name.c_str());
    menu.HideItem(nullptr);
    menu.Close();
  }
  fuzz::ClearSandbox();
  return 0;
}
