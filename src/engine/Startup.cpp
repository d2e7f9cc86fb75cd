/*
 * Turns the startup keys of a configuration document into a video and window setup.
 * ReadStartupConfig fills a StartupConfig from the document, keeps each value it finds no number
 * for as it was, and leaves the document at its root. PlanVideo combines that config with the
 * display modes ReadModeList takes from SDL's answer. It picks the mode through ChooseScreenMode
 * and decides whether the application size is fitted to the screen height. ApplyVideoSetup then
 * carries the plan out on GraphAPI, and ApplyWindowConfig sets the caption and icon.
 */
#include "engine/Startup.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/GraphAPI.h"
#include "engine/Image.h"
#include "foundation/TextHelpers.h"
#include "foundation/xqBase.h"

namespace {

// A key holding two numbers, the lowest and the highest of a range; a missing key or number
// keeps the value given.
void ReadRange(xqBase& document, const char* key, int& low, int& high) {
  bool found = false;
  const char* text = document.KeyText(key, &found);
  if (!found) return;
  int range[2] = {low, high};
  ScanInts(text, range, 2);
  low = range[0];
  high = range[1];
}

void ReadResolutions(xqBase& document, StartupConfig& config) {
  if (!document.Find("resolutions")) return;
  config.hasResolutions = true;
  // A "resolutions" key with no children still counts as present, with an empty table.
  if (document.GetChildCount() == 0) return;
  // Walk the subtree in pre-order; the depth below "resolutions" tells when the walk left it.
  int depth = 0;
  do {
    document.Next();
    depth += document.GetDepthStep();
    // The summed depth steps drop to zero or below once the pre-order walk has stepped out of the
    // "resolutions" subtree.
    if (depth <= 0) break;
    const char* name = document.GetName();
    if (name && std::strcmp(name, "res") == 0) {
      int row[4];
      // A row is kept only when all four numbers are read; a shorter one is dropped whole.
      if (ScanInts(document.GetText(), row, 4) == 4)
        config.resolutions.push_back({row[0], row[1], row[2], row[3]});
    }
  } while (document.GetCurrent() != document.GetRoot());
  // Later lookups start from the root, so the walk must not leave the document inside the subtree.
  document.GoRoot();
}

}  // namespace

void ReadStartupConfig(xqBase& document, StartupConfig& config) {
  bool found = false;
  const char* text = document.KeyText("screen", &found);
  if (found) {
    config.hasScreen = true;
    // The current values seed the array, so a short "screen" key changes only the numbers it
    // gives.
    int values[5] = {config.screenWidth, config.screenHeight, config.screenBpp,
                     config.screenFullScreen, config.screenDesktopDepth};
    ScanInts(text, values, 5);
    config.screenWidth = values[0];
    config.screenHeight = values[1];
    config.screenBpp = values[2];
    config.screenFullScreen = values[3];
    config.screenDesktopDepth = values[4];
  }
  // Without the appoffsetx and appoffsety keys the range is exactly the wanted size, so
  // ChooseScreenMode's first pass accepts only a mode of that exact size.
  config.minWidth = config.maxWidth = config.screenWidth;
  config.minHeight = config.maxHeight = config.screenHeight;
  ReadRange(document, "appoffsetx", config.minWidth, config.maxWidth);
  ReadRange(document, "appoffsety", config.minHeight, config.maxHeight);
  text = document.KeyText("appsize", &found);
  if (found) {
    int size[2] = {0, 0};
    // A side of 0 or less (or missing) counts as no application size at all.
    if (ScanInts(text, size, 2) == 2 && size[0] > 0 && size[1] > 0) {
      config.hasAppSize = true;
      config.appWidth = size[0];
      config.appHeight = size[1];
    }
  }
  ReadResolutions(document, config);
  text = document.KeyText("windebug", &found);
  if (found) {
    int values[4] = {config.debugWidth, config.debugHeight, config.debugBpp,
                     config.debugDesktopDepth};
    ScanInts(text, values, 4);
    config.debugWidth = values[0];
    config.debugHeight = values[1];
    config.debugBpp = values[2];
    config.debugDesktopDepth = values[3];
  }
  text = document.KeyText("window", &found);
  if (found) {
    const char* p = text;
    std::string word;
    if (ScanWord(p, word, kCaptionMaxLength)) {
      config.hasCaption = true;
      // Underscores stand for spaces, so a caption read as a single word can still show spaces.
      for (char& c : word)
        if (c == '_') c = ' ';
      config.caption = word;
      if (ScanWord(p, word, kIconPathMaxLength)) {
        config.hasIcon = true;
        config.iconPath = word;
      }
    }
  }
  text = document.KeyText("font", &found);
  if (found) {
    const char* p = text;
    std::string word;
    if (ScanWord(p, word, kFontPathMaxLength)) {
      config.fontPath = word;
      // The font numbers are read only after a path, and missing ones keep their earlier values.
      int values[4] = {config.fontSize, config.fontRed, config.fontGreen, config.fontBlue};
      ScanInts(p, values, 4);
      config.fontSize = values[0];
      config.fontRed = values[1];
      config.fontGreen = values[2];
      config.fontBlue = values[3];
    }
  }
  text = document.KeyText("activegame", &found);
  if (found) {
    config.hasActiveGame = true;
    // A key found with no text gives an empty game name.
    config.activeGame = text ? text : "";
  }
  document.GoRoot();
}

ScreenMode ChooseScreenMode(const std::vector<ScreenMode>& modes, int wantedWidth,
                            int wantedHeight, int minWidth, int maxWidth, int minHeight,
                            int maxHeight) {
  // With no mode close enough, or no modes at all, the wanted size itself is returned.
  ScreenMode best = {wantedWidth, wantedHeight};
  // A mode is taken only when it lies closer than width plus height. For example, wanting 800x600
  // gives a bound of 1400: 1024x768 (distance 224+168=392) qualifies, while 2400x600 (distance
  // 1600) does not.
  const long long bound = static_cast<long long>(wantedWidth) + wantedHeight;
  auto distance = [&](const ScreenMode& mode) {
    return std::llabs(static_cast<long long>(mode.width) - wantedWidth) +
           std::llabs(static_cast<long long>(mode.height) - wantedHeight);
  };
  // Pass 0 looks only at modes inside the range; pass 1 runs only when none was inside it and then
  // considers every mode.
  for (int pass = 0; pass < 2; ++pass) {
    long long bestDistance = bound;
    bool anyInRange = false;
    for (const ScreenMode& mode : modes) {
      if (pass == 0 && (mode.width < minWidth || mode.width > maxWidth ||
                        mode.height < minHeight || mode.height > maxHeight))
        continue;
      anyInRange = true;
      const long long d = distance(mode);
      // The comparison is strict, so among equally close modes the earliest one listed wins.
      if (d < bestDistance) {
        bestDistance = d;
        best = mode;
      }
    }
    // One mode inside the range is enough to skip pass 1, even if none beat the bound and best is
    // still the wanted size.
    if (anyInRange) break;
  }
  return best;
}

ModeList ReadModeList(SDL_Rect** sdlModes) {
  ModeList list;
  // SDL answers with null for no usable mode and with -1 for any size at all.
  if (!sdlModes) {
    list.none = true;
  } else if (sdlModes == reinterpret_cast<SDL_Rect**>(-1)) {
    list.any = true;
  } else {
    for (SDL_Rect** mode = sdlModes; *mode; ++mode) list.modes.push_back({(*mode)->w, (*mode)->h});
  }
  return list;
}

VideoSetup PlanVideo(const StartupConfig& config, const ModeList& modes) {
  VideoSetup setup;
  // Without a "screen" key, the debug window values are used and the display is always windowed.
  if (!config.hasScreen) {
    setup.initWidth = config.debugWidth;
    setup.initHeight = config.debugHeight;
    setup.bpp = config.debugBpp;
    setup.fullScreen = 0;
    setup.desktopDepth = config.debugDesktopDepth;
    return setup;
  }
  ScreenMode chosen = {config.screenWidth, config.screenHeight};
  // When any size is allowed, the wanted size is used as is and no chosen size is recorded.
  if (!modes.any) {
    chosen = ChooseScreenMode(modes.modes, config.screenWidth, config.screenHeight,
                              config.minWidth, config.maxWidth, config.minHeight,
                              config.maxHeight);
    setup.chosenKnown = true;
    setup.chosenWidth = chosen.width;
    setup.chosenHeight = chosen.height;
  }
  setup.initWidth = chosen.width;
  setup.initHeight = chosen.height;
  setup.bpp = config.screenBpp;
  setup.fullScreen = config.screenFullScreen;
  setup.desktopDepth = config.screenDesktopDepth;
  if (!config.hasAppSize) return setup;
  setup.setAppSize = true;
  setup.appWidth = config.appWidth;
  setup.appHeight = config.appHeight;
  // The resolutions table is consulted only for a mode picked from a list. A row matching that
  // mode sets the video size and always fits the app.
  if (setup.chosenKnown) {
    for (const StartupConfig::ResRow& row : config.resolutions) {
      if (row.screenWidth == chosen.width && row.screenHeight == chosen.height) {
        setup.initWidth = row.videoWidth;
        setup.initHeight = row.videoHeight;
        setup.fit = VideoSetup::kFitAlways;
        return setup;
      }
    }
  }
  // Otherwise the app is fitted only when ApplyVideoSetup finds the screen short.
  setup.fit = VideoSetup::kFitWhenShort;
  return setup;
}

int FitAppWidth(int appWidth, int appHeight, int screenHeight, float* factor) {
  // The factor is the screen height over the app height. For example, app 640x480 on a
  // 600-pixel-high screen gives 1.25 and a width of 800; an app height of 0 gives 0 for both.
  const float f = appHeight != 0 ? static_cast<float>(screenHeight) / static_cast<float>(appHeight) : 0.0f;
  if (factor) *factor = f;
  const float width = static_cast<float>(appWidth) * f;
  // The value is clamped to the int range before the cast, so a width that is too large never
  // reaches an out-of-range conversion.
  if (!(width > static_cast<float>(INT_MIN))) return INT_MIN;
  if (!(width < static_cast<float>(INT_MAX))) return INT_MAX;
  return static_cast<int>(width);
}

void ApplyVideoSetup(const VideoSetup& setup) {
  // The chosen mode is recorded on GraphAPI before Init is called.
  if (setup.chosenKnown) {
    GraphAPI::ScreenWidth = setup.chosenWidth;
    GraphAPI::ScreenHeight = setup.chosenHeight;
  }
  GraphAPI::Init(setup.initWidth, setup.initHeight, setup.bpp, setup.fullScreen,
                 setup.desktopDepth);
  if (!setup.setAppSize) return;
  GraphAPI::SetAppSize(setup.appWidth, setup.appHeight);
  const bool fit = setup.fit == VideoSetup::kFitAlways ||
                   (setup.fit == VideoSetup::kFitWhenShort &&
                    GraphAPI::ScreenHeight < setup.appWidth);
  if (!fit) return;
  const int screenHeight = GraphAPI::ScreenHeight;
  const int fittedWidth = FitAppWidth(setup.appWidth, setup.appHeight, screenHeight);
  // Screen and app both take the scaled width at the full screen height, keeping the app's
  // proportions.
  GraphAPI::SetScreenSize(fittedWidth, screenHeight);
  GraphAPI::SetAppSize(fittedWidth, screenHeight);
}

void ApplyWindowConfig(const StartupConfig& config) {
  // No caption also means no icon, because the icon is read only after a caption.
  if (!config.hasCaption) return;
  SDL_WM_SetCaption(config.caption.c_str(), nullptr);
  if (!config.hasIcon) return;
  Image icon;
  GraphAPI::LoadImage(&icon, config.iconPath.c_str());
  // An icon that fails to load is skipped, and the temporary image is still freed.
  if (icon.img) SDL_WM_SetIcon(icon.img, nullptr);
  GraphAPI::FreeImage(&icon);
}
