// The demo game, copied into a temporary game folder for the tests that play it: its
// configuration, the program chooser's menu and everything under demo/scripts/ (the source,
// pictures and sounds). The font and the cursor arrow are the ones every GameFolder brings.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/GameFolder.h"

namespace ruvtest {

// The source tree: $RUV_SOURCE_DIR, else the tree this file belongs to.
inline std::filesystem::path DemoSourceDir()
{
  const char* root = std::getenv("RUV_SOURCE_DIR");
  std::filesystem::path base = (root != nullptr && *root != '\0')
                                   ? std::filesystem::path(root)
                                   : std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
  return base / "demo";
}

// Fills `game` with the demo; false (with `why` set) when the demo cannot be copied.
inline bool CopyDemo(const GameFolder& game, std::string& why)
{
  namespace fs = std::filesystem;
  const fs::path demo = DemoSourceDir();
  std::error_code error;
  fs::copy(demo / "scripts", fs::path(game.Path()) / "scripts",
           fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
  if (!error)
    fs::copy_file(demo / "configs" / "ruv_config", fs::path(game.Path()) / "configs" / "ruv_config",
                  fs::copy_options::overwrite_existing, error);
  if (!error)
    fs::copy(demo / "configs" / "progs", fs::path(game.Path()) / "configs" / "progs",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
  if (error)
    why = "cannot copy the demo from " + demo.string() + ": " + error.message();
  return !error;
}

}  // namespace ruvtest
