// The start-up configuration: the keys of "configs/ruv_config", the choice of the screen size
// among the listed modes and the resulting video set-up, the window's caption and icon.
//
// Reading and planning are plain functions over plain data, so they can be checked without a
// display; the start-up (SDL_main) only feeds them and carries out the result.
#pragma once

#include <string>
#include <vector>

#include <SDL/SDL.h>

class xqBase;

// Every key of the configuration with its value after reading (defaults where absent).
struct StartupConfig {
  bool hasScreen = false;  // "screen": W H BPP FS DD
  int screenWidth = 800, screenHeight = 600, screenBpp = 32, screenFullScreen = 0,
      screenDesktopDepth = 1;
  int minWidth = 800, maxWidth = 800;    // "appoffsetx"; W to W when absent
  int minHeight = 600, maxHeight = 600;  // "appoffsety"; H to H when absent
  bool hasAppSize = false;               // "appsize" with both sides above 0
  int appWidth = 0, appHeight = 0;
  struct ResRow {
    int screenWidth, screenHeight, videoWidth, videoHeight;
  };
  bool hasResolutions = false;           // a "resolutions" node exists
  std::vector<ResRow> resolutions;       // its complete "res" rows in document order
  // "windebug": width, height, bits per pixel, desktop-depth flag (read when "screen" is
  // absent).
  int debugWidth = 800, debugHeight = 600, debugBpp = 32, debugDesktopDepth = 1;
  bool hasCaption = false;               // "window": first word, '_' shown as ' '
  std::string caption;                   // at most 99 characters
  bool hasIcon = false;                  // "window": second word
  std::string iconPath;                  // at most 63 characters
  std::string fontPath = "configs/fonts/normal.ttf";  // "font": at most 99 characters
  int fontSize = 12, fontRed = 250, fontGreen = 250, fontBlue = 250;
  bool hasActiveGame = false;            // "activegame": the node's text, as it stands
  std::string activeGame = "asmgame";
};

// Word areas of the configuration's texts: longer words are cut to these lengths.
const int kCaptionMaxLength = 99;
const int kIconPathMaxLength = 63;
const int kFontPathMaxLength = 99;

// Reads every key from a loaded document (keys may stand at any depth; the first node of a
// name counts). Numbers missing from a text keep the defaults above; a "res" row with fewer
// than four numbers never matches.
void ReadStartupConfig(xqBase& document, StartupConfig& config);

// A listed screen mode.
struct ScreenMode {
  int width;
  int height;
};

// The screen size nearest to wanted (|dw| + |dh|), first among the modes inside the width and
// height ranges (bounds included), else among all modes; the best starts as wanted with the
// bound wanted width + height and only a strictly smaller distance replaces it, so the first
// of equal modes wins and wanted stays when no mode beats the bound.
ScreenMode ChooseScreenMode(const std::vector<ScreenMode>& modes, int wantedWidth,
                            int wantedHeight, int minWidth, int maxWidth, int minHeight,
                            int maxHeight);

// The answer of SDL_ListModes: no list at all, any size, or a list.
struct ModeList {
  bool none = false;
  bool any = false;
  std::vector<ScreenMode> modes;
};
ModeList ReadModeList(SDL_Rect** sdlModes);

// What the graphics layer is told, in this order: GraphAPI::Init with the init values; then,
// when setAppSize, GraphAPI::SetAppSize with appWidth x appHeight; then the fit (FitToHeight)
// always, or only when the screen height is smaller than appWidth.
struct VideoSetup {
  int initWidth = 800, initHeight = 600, bpp = 32, fullScreen = 0, desktopDepth = 1;
  // The size chosen from the mode list, recorded as the screen size before Init; false when
  // "screen" is absent or SDL answered that any size is possible.
  bool chosenKnown = false;
  int chosenWidth = 0, chosenHeight = 0;
  bool setAppSize = false;
  int appWidth = 0, appHeight = 0;
  enum Fit { kNoFit, kFitAlways, kFitWhenShort } fit = kNoFit;
};

// The video set-up for a configuration and the mode list SDL gave (the mode list is read
// only when "screen" is present; `none` must have been handled by the caller).
VideoSetup PlanVideo(const StartupConfig& config, const ModeList& modes);

// The application's width when an application of appWidth x appHeight is fitted to a screen
// of screenHeight lines: appWidth x (screenHeight / appHeight in single precision),
// truncated (and limited to the int range). `factor` receives the quotient.
int FitAppWidth(int appWidth, int appHeight, int screenHeight, float* factor = nullptr);

// Carries out a video set-up through the graphics layer (ends the process as GraphAPI::Init
// does when the mode cannot be set).
void ApplyVideoSetup(const VideoSetup& setup);

// Sets the caption and the icon of the configuration.
void ApplyWindowConfig(const StartupConfig& config);
