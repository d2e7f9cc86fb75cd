// The TrueType font of the tests and the engine's default font made from it. Header only.
#pragma once

#include <cstdlib>
#include <string>

#include "scene/xqFont.h"

namespace ruvtest {

// RUV_FONT when set, else DejaVu Sans where Debian installs it.
inline std::string FontPath() {
  const char* font = std::getenv("RUV_FONT");
  return font != nullptr && *font != '\0' ? font : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// The default font as a game's configuration gives it: the test font at 12 points with its
// glyphs in near-white. The test closes it (DefaultFont.Close) when it is done.
inline void OpenDefaultFont() {
  DefaultFont.Open(FontPath().c_str(), 12);
  DefaultFont.MakeGlyphs(250, 250, 250);
}

}  // namespace ruvtest
