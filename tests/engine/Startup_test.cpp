/*
 * Tests the start-up path: a configuration text is written to a temporary file, loaded into an
 * xqBase document and read by ReadStartupConfig into a StartupConfig. PlanVideo combines that
 * config with a ModeList, read from SDL's answer by ReadModeList, into a VideoSetup, picking the
 * screen size through ChooseScreenMode. ApplyVideoSetup carries the set-up out through GraphAPI's
 * globals, and ApplyWindowConfig sets the caption and icon. The tests that apply a set-up need
 * SDL's video subsystem started first, which they do with the dummy driver unless the environment
 * names another.
 */
#include "engine/Startup.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/GraphAPI.h"
#include "foundation/xqBase.h"

namespace {

// The source tree: $RUV_SOURCE_DIR, else the tree this test was built from.
std::string SourceDir() {
  // The variable counts only when it is set and not empty; otherwise the tree is taken from this
  // file's own path.
  const char* dir = std::getenv("RUV_SOURCE_DIR");
  if (dir && *dir) return dir;
  const std::string self = __FILE__;
  // Cuts __FILE__ before its last "/tests/engine/", so "/src/ruv/tests/engine/Startup_test.cpp"
  // gives "/src/ruv".
  return self.substr(0, self.rfind("/tests/engine/"));
}

// Loads a configuration text through a file, as start-up does.
StartupConfig ReadConfigText(const std::string& text) {
  char path[] = "/tmp/ruv-config-XXXXXX";
  // mkstemp fills in the XXXXXX in place and creates the file; the descriptor is closed at once
  // because the text is written by path below, and a failed EXPECT lets the test go on.
  const int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  if (fd >= 0) close(fd);
  // The temporary stream is flushed and closed at the end of this statement, before Load reads the
  // file.
  std::ofstream(path, std::ios::binary) << text;
  xqBase document;
  // Load answers 1 on success; the file is removed right after, and the config is read from the
  // loaded document.
  EXPECT_EQ(document.Load(path), 1);
  std::remove(path);
  StartupConfig config;
  ReadStartupConfig(document, config);
  return config;
}

// ---- The choice of the screen size ----

struct ModeCase {
  const char* what;
  std::vector<ScreenMode> modes;
  // The wanted size, then inclusive width and height ranges for the first pass.
  int wantW, wantH, minW, maxW, minH, maxH;
  int expectW, expectH;
};

// The distance is the sum of the width and height differences, and a mode wins only when strictly
// nearer than the best so far, starting from W + H: 1034 and 1014 both lie 10 from 1024, so the
// first listed stays. In the second case 1280x1024 lies 256 + 256 = 512 away and 800x600 lies 224
// + 168 = 392, so 800x600 wins. A mode at distance W + H, such as 0x0, or 2048x1536 for 1024x768,
// never replaces W x H.
TEST(ChooseScreenMode, PicksTheNearestModeAsTheConfigurationAsks) {
  const ModeCase cases[] = {
      {"exact mode in range", {{1280, 1024}, {1024, 768}, {800, 600}}, 1024, 768, 1024, 1024, 768, 768, 1024, 768},
      {"nothing in the default range: second pass over every mode",
       {{1280, 1024}, {800, 600}}, 1024, 768, 1024, 1024, 768, 768, 800, 600},
      {"equal distances: the first listed wins", {{1034, 768}, {1014, 768}}, 1024, 768, 0, 5000, 0, 5000, 1034, 768},
      {"equal distances, listed the other way", {{1014, 768}, {1034, 768}}, 1024, 768, 0, 5000, 0, 5000, 1014, 768},
      {"the ranges win over an exact mode", {{1024, 768}, {1280, 720}}, 1024, 768, 1100, 1300, 700, 800, 1280, 720},
      {"range bounds are included", {{1100, 800}, {1024, 768}}, 1024, 768, 1100, 1300, 700, 800, 1100, 800},
      {"every mode at W + H or more: W x H itself", {{3000, 2000}, {2048, 1536}}, 1024, 768, 0, 5000, 0, 5000, 1024, 768},
      {"a mode exactly at the bound does not beat it", {{0, 0}}, 1024, 768, 0, 5000, 0, 5000, 1024, 768},
      {"empty list", {}, 640, 480, 640, 640, 480, 480, 640, 480},
      {"in range but far: still chosen in the first pass", {{640, 480}, {1023, 767}}, 1024, 768, 600, 700, 400, 500, 640, 480},
  };
  for (const ModeCase& c : cases) {
    const ScreenMode chosen = ChooseScreenMode(c.modes, c.wantW, c.wantH, c.minW, c.maxW, c.minH, c.maxH);
    EXPECT_EQ(chosen.width, c.expectW) << c.what;
    EXPECT_EQ(chosen.height, c.expectH) << c.what;
  }
}

TEST(ChooseScreenMode, ExtremeSizesDoNotOverflowTheDistance) {
  // The ranges cover every int, so both modes enter the first pass.
  const std::vector<ScreenMode> modes = {{-2147483647, 2147483647}, {800, 600}};
  const ScreenMode chosen = ChooseScreenMode(modes, 2147483647, 2147483647, -2147483647 - 1, 2147483647,
                                             -2147483647 - 1, 2147483647);
  // Its distance is 4294967294, exactly W + H, so it does not win; 800x600 lies (2147483647 - 800)
  // + (2147483647 - 600) away, below the bound. Neither sum fits in an int.
  EXPECT_EQ(chosen.width, 800);  // the first mode lies exactly at the bound W + H
  EXPECT_EQ(chosen.height, 600);
}

TEST(ReadModeList, TellsNoListAnySizeAndAList) {
  EXPECT_TRUE(ReadModeList(nullptr).none);
  // SDL_ListModes answers (SDL_Rect**)-1 when any size will do.
  const ModeList any = ReadModeList(reinterpret_cast<SDL_Rect**>(-1));
  EXPECT_TRUE(any.any);
  EXPECT_FALSE(any.none);
  SDL_Rect a = {0, 0, 1024, 768}, b = {0, 0, 800, 600};
  // The list ends at a null pointer, as SDL hands it out.
  SDL_Rect* list[] = {&a, &b, nullptr};
  const ModeList modes = ReadModeList(list);
  EXPECT_FALSE(modes.any || modes.none);
  ASSERT_EQ(modes.modes.size(), 2u);
  EXPECT_EQ(modes.modes[1].width, 800);
  EXPECT_EQ(modes.modes[1].height, 600);
}

// ---- Reading the configuration ----

TEST(ReadStartupConfig, AnEmptyDocumentLeavesEveryDefault) {
  const StartupConfig config = ReadConfigText("<ruv_config>\n</ruv_config>\n");
  EXPECT_FALSE(config.hasScreen);
  EXPECT_FALSE(config.hasAppSize);
  EXPECT_FALSE(config.hasResolutions);
  EXPECT_EQ(config.debugWidth, 800);
  EXPECT_EQ(config.debugHeight, 600);
  EXPECT_EQ(config.debugBpp, 32);
  EXPECT_EQ(config.debugDesktopDepth, 1);
  EXPECT_FALSE(config.hasCaption);
  EXPECT_FALSE(config.hasIcon);
  EXPECT_EQ(config.fontPath, "configs/fonts/normal.ttf");
  EXPECT_EQ(config.fontSize, 12);
  EXPECT_EQ(config.fontRed, 250);
  EXPECT_EQ(config.fontGreen, 250);
  EXPECT_EQ(config.fontBlue, 250);
  EXPECT_EQ(config.activeGame, "asmgame");

  // With no "screen" node and no modes, the window comes from the windebug defaults.
  const VideoSetup setup = PlanVideo(config, ModeList());
  EXPECT_EQ(setup.initWidth, 800);
  EXPECT_EQ(setup.initHeight, 600);
  EXPECT_EQ(setup.bpp, 32);
  EXPECT_EQ(setup.fullScreen, 0);
  EXPECT_EQ(setup.desktopDepth, 1);
  EXPECT_FALSE(setup.setAppSize);
}

TEST(ReadStartupConfig, ReadsEveryKeyAtAnyDepth) {
  // Nodes are found at any depth, yet rows count only below "resolutions".
  const StartupConfig config = ReadConfigText(
      "<ruv_config>\n"
      "\t<video>\n"
      "\t\t<screen> 1024 768 16 1 0 </screen>\n"
      "\t\t<appoffsetx> 1000 1100 </appoffsetx>\n"
      "\t\t<appoffsety> 700 800 </appoffsety>\n"
      "\t</video>\n"
      "\t<appsize> 640 480 </appsize>\n"
      "\t<resolutions>\n"
      "\t\t<res> 1024 768 800 600 </res>\n"
      "\t\t<group><res> 1 2 3 4 </res></group>\n"
      "\t\t<res> 5 6 7 </res>\n"
      "\t\t<other> 9 9 9 9 </other>\n"
      "\t</resolutions>\n"
      "\t<res> 11 12 13 14 </res>\n"
      "\t<windebug> 320 200 8 0 </windebug>\n"
      "\t<window> My_Game configs/icon.png </window>\n"
      "\t<font> fonts/big.ttf 20 1 2 3 </font>\n"
      "\t<activegame>gamechooser</activegame>\n"
      "\t<activegame>zorv</activegame>\n"
      "</ruv_config>\n");
  EXPECT_TRUE(config.hasScreen);
  EXPECT_EQ(config.screenWidth, 1024);
  EXPECT_EQ(config.screenHeight, 768);
  EXPECT_EQ(config.screenBpp, 16);
  EXPECT_EQ(config.screenFullScreen, 1);
  EXPECT_EQ(config.screenDesktopDepth, 0);
  EXPECT_EQ(config.minWidth, 1000);
  EXPECT_EQ(config.maxWidth, 1100);
  EXPECT_EQ(config.minHeight, 700);
  EXPECT_EQ(config.maxHeight, 800);
  EXPECT_TRUE(config.hasAppSize);
  EXPECT_EQ(config.appWidth, 640);
  EXPECT_EQ(config.appHeight, 480);
  EXPECT_TRUE(config.hasResolutions);
  // Rows below "resolutions" in document order, nested ones included; a row with three
  // numbers is left out and rows outside the section are not read.
  ASSERT_EQ(config.resolutions.size(), 2u);
  // A row reads screen width, screen height, video width, video height: this one is 1024 768 800
  // 600.
  EXPECT_EQ(config.resolutions[0].videoWidth, 800);
  // The second row is the one nested in "group"; "5 6 7" is dropped and "other" and the row
  // outside the section are ignored.
  EXPECT_EQ(config.resolutions[1].screenWidth, 1);
  EXPECT_EQ(config.resolutions[1].videoHeight, 4);
  EXPECT_EQ(config.debugWidth, 320);
  EXPECT_EQ(config.debugBpp, 8);
  EXPECT_EQ(config.debugDesktopDepth, 0);
  // Underscores in the caption word become spaces.
  EXPECT_EQ(config.caption, "My Game");
  EXPECT_EQ(config.iconPath, "configs/icon.png");
  EXPECT_EQ(config.fontPath, "fonts/big.ttf");
  EXPECT_EQ(config.fontSize, 20);
  EXPECT_EQ(config.fontBlue, 3);
  EXPECT_EQ(config.activeGame, "gamechooser");  // the first node of a name counts
}

TEST(ReadStartupConfig, TheDemoGameIsAWindowOf800x600At32Bits) {
  xqBase document;
  // The demo configuration shipped in the source tree.
  ASSERT_EQ(document.Load((SourceDir() + "/demo/configs/ruv_config").c_str()), 1);
  StartupConfig config;
  ReadStartupConfig(document, config);
  const VideoSetup setup = PlanVideo(config, ModeList());
  EXPECT_EQ(setup.initWidth, 800);
  EXPECT_EQ(setup.initHeight, 600);
  EXPECT_EQ(setup.bpp, 32);
  EXPECT_EQ(setup.fullScreen, 0);
  // The demo config sets desktop depth 0, unlike the default of 1.
  EXPECT_EQ(setup.desktopDepth, 0);
  EXPECT_TRUE(config.hasCaption);
  EXPECT_FALSE(config.hasIcon);
  EXPECT_EQ(config.fontPath, "configs/fonts/normal.ttf");
  EXPECT_EQ(config.activeGame, "asmgame");
}

TEST(ReadStartupConfig, WithoutAppOffsetsTheRangesAreTheWantedSize) {
  // Without "appoffsetx" and "appoffsety" each range is the single wanted value, so the first pass
  // accepts only an exact mode.
  const StartupConfig config = ReadConfigText("<c><screen> 1280 720 32 0 0 </screen></c>");
  EXPECT_EQ(config.minWidth, 1280);
  EXPECT_EQ(config.maxWidth, 1280);
  EXPECT_EQ(config.minHeight, 720);
  EXPECT_EQ(config.maxHeight, 720);
}

TEST(ReadStartupConfig, AnAppSizeWithoutTwoPositiveSidesCountsAsAbsent) {
  // Zero, negative, single, empty and non-numeric sizes all leave hasAppSize false.
  const char* texts[] = {"0 600", "800 0", "-800 600", "800 -1", "800", "", "wide high"};
  for (const char* text : texts) {
    const StartupConfig config =
        ReadConfigText(std::string("<c><appsize>") + text + "</appsize></c>");
    EXPECT_FALSE(config.hasAppSize) << "appsize '" << text << "'";
  }
}

TEST(ReadStartupConfig, WindowWordsAndFontPathAreCutNeverOverrun) {
  // One word: only the caption, no icon.
  StartupConfig config = ReadConfigText("<c><window> Lonely_caption </window></c>");
  EXPECT_TRUE(config.hasCaption);
  EXPECT_EQ(config.caption, "Lonely caption");
  EXPECT_FALSE(config.hasIcon);

  // No word: neither.
  config = ReadConfigText("<c><window>   </window></c>");
  EXPECT_FALSE(config.hasCaption);
  EXPECT_FALSE(config.hasIcon);

  // Longer words are cut to their areas; the rest of a long caption is not taken as the icon.
  const std::string caption(150, 'c'), icon(80, 'i'), font(120, 'f');
  config = ReadConfigText("<c><window> " + caption + " " + icon + " </window><font> " + font +
                          " 14 </font></c>");
  // Caption and font path are cut to 99 characters and the icon to 63; the icon comes from the
  // second word, not from the caption's spill.
  EXPECT_EQ(config.caption, std::string(99, 'c'));
  EXPECT_EQ(config.iconPath, std::string(63, 'i'));
  EXPECT_EQ(config.fontPath, std::string(99, 'f'));
  EXPECT_EQ(config.fontSize, 14);
  EXPECT_EQ(config.fontRed, 250);  // missing colour values keep the defaults
}

TEST(ReadStartupConfig, MissingNumbersKeepTheDefaultsAndHugeOnesAreLimited) {
  // Only the numbers given replace defaults; the "screen" defaults match those of windebug, 800
  // 600 32 with full screen 0 and desktop depth 1.
  StartupConfig config = ReadConfigText("<c><screen> 1024 </screen><windebug> 640 480 </windebug></c>");
  EXPECT_TRUE(config.hasScreen);
  EXPECT_EQ(config.screenWidth, 1024);
  EXPECT_EQ(config.screenHeight, 600);
  EXPECT_EQ(config.screenBpp, 32);
  EXPECT_EQ(config.screenFullScreen, 0);
  EXPECT_EQ(config.screenDesktopDepth, 1);
  EXPECT_EQ(config.debugWidth, 640);
  EXPECT_EQ(config.debugHeight, 480);
  EXPECT_EQ(config.debugBpp, 32);
  EXPECT_EQ(config.debugDesktopDepth, 1);

  // Numbers outside the int range are held at INT_MAX and INT_MIN.
  config = ReadConfigText("<c><screen> 99999999999999 -99999999999999 32 0 0 </screen></c>");
  EXPECT_EQ(config.screenWidth, 2147483647);
  EXPECT_EQ(config.screenHeight, -2147483647 - 1);
}

TEST(ReadStartupConfig, ActiveGameIsTheNodeTextAsItStands) {
  EXPECT_EQ(ReadConfigText("<c><activegame>exit</activegame></c>").activeGame, "exit");
  // The text is not trimmed: surrounding spaces stay.
  EXPECT_EQ(ReadConfigText("<c><activegame> zorv </activegame></c>").activeGame, " zorv ");
  EXPECT_EQ(ReadConfigText("<c><activegame></activegame></c>").activeGame, "");
}

// ---- The video set-up ----

TEST(PlanVideo, WithoutScreenUsesWindebugAsAWindow) {
  // "appsize" is read but PlanVideo ignores it without "screen".
  StartupConfig config = ReadConfigText("<c><windebug> 640 480 16 0 </windebug><appsize> 10 10 </appsize></c>");
  const VideoSetup setup = PlanVideo(config, ModeList());
  EXPECT_EQ(setup.initWidth, 640);
  EXPECT_EQ(setup.initHeight, 480);
  EXPECT_EQ(setup.bpp, 16);
  EXPECT_EQ(setup.fullScreen, 0);
  EXPECT_EQ(setup.desktopDepth, 0);
  EXPECT_FALSE(setup.setAppSize);  // the application size is read only with "screen"
}

TEST(PlanVideo, ScreenWithAppSizeAndResolutionRows) {
  const std::string rows =
      "<resolutions><res> 1024 768 1024 768 </res><res> 800 600 800 600 </res>"
      "<res> 800 600 640 480 </res></resolutions>";
  ModeList listed;
  // Neither 1000x700 nor 1024x768 is listed, so those requests fall to the second pass.
  listed.modes = {{800, 600}, {1280, 1024}};

  // The chosen 800 x 600 matches the second row; later rows are not examined.
  StartupConfig config = ReadConfigText("<c><screen> 800 600 32 1 0 </screen><appsize> 1024 768 </appsize>" + rows + "</c>");
  VideoSetup setup = PlanVideo(config, listed);
  EXPECT_TRUE(setup.chosenKnown);
  EXPECT_EQ(setup.chosenWidth, 800);
  EXPECT_EQ(setup.initWidth, 800);
  EXPECT_EQ(setup.initHeight, 600);
  EXPECT_EQ(setup.fullScreen, 1);
  EXPECT_TRUE(setup.setAppSize);
  EXPECT_EQ(setup.appWidth, 1024);
  EXPECT_EQ(setup.fit, VideoSetup::kFitAlways);

  // A row's video size replaces the chosen one.
  config = ReadConfigText("<c><screen> 1000 700 32 0 0 </screen><appsize> 1024 768 </appsize>"
                          "<resolutions><res> 800 600 640 480 </res></resolutions></c>");
  // Wanted 1000x700 lies 200 + 100 = 300 from 800x600 and 280 + 324 = 604 from 1280x1024, so
  // 800x600 is chosen and its row gives 640x480.
  setup = PlanVideo(config, listed);
  EXPECT_EQ(setup.initWidth, 640);
  EXPECT_EQ(setup.initHeight, 480);
  EXPECT_EQ(setup.fit, VideoSetup::kFitAlways);

  // No row matches: the chosen mode, fitted only when short.
  config = ReadConfigText("<c><screen> 1280 1024 32 0 0 </screen><appsize> 1024 768 </appsize>" + rows + "</c>");
  // 1280x1024 is listed exactly, and no row names it.
  setup = PlanVideo(config, listed);
  EXPECT_EQ(setup.initWidth, 1280);
  EXPECT_EQ(setup.fit, VideoSetup::kFitWhenShort);

  // SDL answers "any size": W x H, the screen size unknown, no row can match.
  ModeList any;
  any.any = true;
  config = ReadConfigText("<c><screen> 800 600 32 0 0 </screen><appsize> 1024 768 </appsize>" + rows + "</c>");
  setup = PlanVideo(config, any);
  EXPECT_FALSE(setup.chosenKnown);
  EXPECT_EQ(setup.initWidth, 800);
  EXPECT_EQ(setup.initHeight, 600);
  EXPECT_EQ(setup.fit, VideoSetup::kFitWhenShort);

  // Without "appsize" the chosen mode is set and nothing else.
  config = ReadConfigText("<c><screen> 800 600 32 0 0 </screen>" + rows + "</c>");
  // Without "appsize" no fit is planned even though rows exist.
  setup = PlanVideo(config, listed);
  EXPECT_FALSE(setup.setAppSize);
  EXPECT_EQ(setup.fit, VideoSetup::kNoFit);
}

TEST(FitAppWidth, ScalesTheWidthByTheHeightQuotient) {
  float factor = 0;
  // Factor 600 / 768 = 0.78125, and 1024 x 0.78125 = 800.
  EXPECT_EQ(FitAppWidth(1024, 768, 600, &factor), 800);
  EXPECT_FLOAT_EQ(factor, 0.78125f);
  EXPECT_EQ(FitAppWidth(1000, 700, 600, &factor), 857);  // 1000 x 0.857142... truncated
  // The call without the factor pointer still returns the width; INT_MAX times 600 is held at
  // INT_MAX.
  EXPECT_EQ(FitAppWidth(2147483647, 1, 600), 2147483647);  // limited, not overflowed
}

// Carries out the set-up of a configuration through the graphics layer (dummy video driver,
// 32 bits) and returns what the graphics layer recorded.
struct Geometry {
  // drawnW and drawnH are the size of GraphAPI::ScreenImage; the rest are GraphAPI's screen,
  // application and offset globals.
  int screenW, screenH, appW, appH, offsetX, offsetY, drawnW, drawnH;
  float scaleX, scaleY;
};
Geometry ApplyConfig(const std::string& text, const ModeList& modes) {
  // Overwrite flag 0 keeps a driver already named in the environment.
  setenv("SDL_VIDEODRIVER", "dummy", 0);  // headless unless told otherwise
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // SDL_InitSubSystem answers 0 on success.
  EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  // The scales are globals; resetting them keeps a value from an earlier call out of this result.
  GraphAPI::ScaleX = GraphAPI::ScaleY = 1.0f;
  // The whole chain: read the text, plan against the modes, then apply.
  ApplyVideoSetup(PlanVideo(ReadConfigText(text), modes));
  return {GraphAPI::ScreenWidth, GraphAPI::ScreenHeight, GraphAPI::AppWidth,
          GraphAPI::AppHeight,   GraphAPI::OffsetX,      GraphAPI::OffsetY,
          GraphAPI::ScreenImage.w, GraphAPI::ScreenImage.h, GraphAPI::ScaleX, GraphAPI::ScaleY};
}

TEST(ApplyVideoSetup, FitsTheApplicationIntoTheScreen) {
  ModeList listed;
  listed.modes = {{1280, 1024}, {800, 600}};
  ModeList any;
  any.any = true;

  // A matching row: the application of 1024 x 768 is drawn scaled into 800 x 600.
  Geometry g = ApplyConfig("<c><screen> 800 600 32 0 0 </screen><appsize> 1024 768 </appsize>"
                           "<resolutions><res> 800 600 800 600 </res></resolutions></c>", listed);
  // The matching row makes the screen 800x600, and the 1024x768 application is fitted with factor
  // 600 / 768 to 800x600.
  EXPECT_EQ(g.screenW, 800);
  EXPECT_EQ(g.screenH, 600);
  EXPECT_EQ(g.appW, 800);
  EXPECT_EQ(g.appH, 600);
  EXPECT_EQ(g.drawnW, 800);
  EXPECT_EQ(g.drawnH, 600);
  EXPECT_EQ(g.offsetX, 0);
  EXPECT_EQ(g.offsetY, 0);
  EXPECT_FLOAT_EQ(g.scaleX, 0.78125f);
  EXPECT_FLOAT_EQ(g.scaleY, 0.78125f);

  // No "resolutions": fitted because the screen height (600) is below the width (1024).
  g = ApplyConfig("<c><screen> 800 600 32 0 0 </screen><appsize> 1024 768 </appsize></c>", any);
  EXPECT_EQ(g.appW, 800);
  EXPECT_FLOAT_EQ(g.scaleX, 0.78125f);

  // The screen height is compared with the application's width: 640 x 480 on 800 x 600 is
  // "fitted" to 800 x 600 without scaling.
  g = ApplyConfig("<c><screen> 800 600 32 0 0 </screen><appsize> 640 480 </appsize></c>", any);
  EXPECT_EQ(g.appW, 800);
  EXPECT_EQ(g.appH, 600);
  EXPECT_FLOAT_EQ(g.scaleX, 1.0f);

  // Not fitted: a smaller application is centred, the offsets are negative.
  g = ApplyConfig("<c><screen> 800 600 32 0 0 </screen><appsize> 500 400 </appsize></c>", any);
  EXPECT_EQ(g.appW, 500);
  EXPECT_EQ(g.appH, 400);
  // The offsets centre the application: (500 - 800) / 2 = -150 and (400 - 600) / 2 = -100.
  EXPECT_EQ(g.offsetX, -150);
  EXPECT_EQ(g.offsetY, -100);

  // The chosen mode from the list, then no application size.
  g = ApplyConfig("<c><screen> 1024 768 32 0 0 </screen></c>", listed);
  EXPECT_EQ(g.screenW, 800);
  EXPECT_EQ(g.screenH, 600);
  EXPECT_EQ(g.appW, 800);

  // No configuration at all: the 800 x 600 window.
  g = ApplyConfig("<c></c>", ModeList());
  // No "screen": windebug's default window of 800x600.
  EXPECT_EQ(g.screenW, 800);
  EXPECT_EQ(g.appH, 600);
}

TEST(ApplyWindowConfig, SetsTheCaptionWithSpaces) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  // Caption handling needs the video subsystem, started with the dummy driver unless one is named.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  const std::string icon = SourceDir() + "/demo/configs/stdarrow.png";
  ApplyWindowConfig(ReadConfigText("<c><window> My_little_game " + icon + " </window></c>"));
  char* caption = nullptr;
  char* iconTitle = nullptr;
  // SDL 1.2 reports the window caption and icon title through these pointers.
  SDL_WM_GetCaption(&caption, &iconTitle);
  ASSERT_NE(caption, nullptr);
  EXPECT_STREQ(caption, "My little game");
  // A missing icon is no error.
  ApplyWindowConfig(ReadConfigText("<c><window> Second /tmp/ruv-no-such-icon.png </window></c>"));
  SDL_WM_GetCaption(&caption, &iconTitle);
  EXPECT_STREQ(caption, "Second");
}

}  // namespace
