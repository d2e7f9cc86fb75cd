// Graphics layer: start and exit codes, screen geometry, records and surfaces, loading, pixels.
#include "engine/GraphAPI.h"

#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/PictureCheck.h"
#include "foundation/TextHelpers.h"
#include "support/ChildRun.h"
#include "support/DrawingKit.h"
#include "support/GameFolder.h"

using ruvtest::MakePicture;
using ruvtest::PixelOf;
using ruvtest::RGBA;

namespace {

// A child starts from the parent's state: close what an earlier test may have opened.
void ForgetVideo() {
  // Closes the mixer only when the engine's flag says it is open, then clears the flag, so a
  // following Init in the child opens it again from a known state.
  if (GraphAPI::AudioOpened) Mix_CloseAudio();
  GraphAPI::AudioOpened = 0;
  // The screen record and screen pointer are cleared before SDL_Quit, which tears down the display
  // surface they point at; Init then sets both afresh.
  GraphAPI::ScreenImage.img = nullptr;
  GraphAPI::ScreenSurface = nullptr;
  SDL_Quit();
}

// Every TEST_F here starts from a 320 x 240 mode set by the helper; a test that changes the screen
// calls the helper again before it ends.
class GraphAPITest : public ::testing::Test {
 protected:
  void SetUp() override { ruvtest::StartVideo(320, 240); }
};

// ---- start and exit ----

TEST(GraphAPIStart, VideoModeFailureEndsWithCodeOne) {
  // RunInChild runs the lambda in a separate process and reports its exit code and printed output,
  // so Init may end the process without ending the test run.
  ruvtest::ChildResult r = ruvtest::RunInChild([] {
    ForgetVideo();
    // An unknown driver name makes setting the video mode fail, which is the path expected to
    // print a message and exit with 1.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    GraphAPI::Init(320, 240, 32, 0, 0);
  });
  EXPECT_EQ(r.exitCode, 1);
  // rfind with start position 0 can only match at index 0, so this is a prefix check; the next
  // line requires the message to end with a newline.
  EXPECT_EQ(r.out.rfind("unable to set video mode: ", 0), 0u) << r.out;
  EXPECT_EQ(r.out.back(), '\n');
}

TEST(GraphAPIStart, DepthsBetweenWholeBytesAreRoundedUpBeforeSdlSeesThem) {
  // SDL's dummy driver wrote past its frame buffer at 800 x 600 x 15.
  ruvtest::ChildResult r = ruvtest::RunInChild([] {
    ForgetVideo();
    // Each requested depth is expected to round up to the next whole-byte depth: 9 to 16 give 16,
    // 17 to 24 give 24, 25 to 32 give 32, and SDL's surface reports the same depth as ScreenBpp.
    for (int depth : {9, 12, 15, 16, 17, 23, 24, 25, 31, 32}) {
      GraphAPI::Init(800, 600, depth, 0, 0);
      // Prints "requested:recorded:actual " for each depth, so one string comparison checks all
      // ten.
      std::printf("%d:%d:%d ", depth, GraphAPI::ScreenBpp, GraphAPI::ScreenSurface->format->BitsPerPixel);
    }
  });
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "9:16:16 12:16:16 15:16:16 16:16:16 17:24:24 23:24:24 24:24:24 25:32:32 31:32:32 32:32:32 ");
}

TEST(GraphAPIStart, MixerFailureIsSilentAndTheExitHandlerClosesTheFont) {
  ruvtest::ChildResult r = ruvtest::RunInChild([] {
    ForgetVideo();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Video is initialised by hand before Init and only the audio driver is unknown, so
    // AudioOpened stays 0 with nothing printed while TTF and the screen still come up.
    SDL_Init(SDL_INIT_VIDEO);
    // The closer is replaced by a printer so the exit handler's call shows in the output, after
    // the status line.
    GraphAPI::DefaultFontCloser = [] { std::printf("font closed\n"); };
    GraphAPI::Init(320, 240, 32, 2, 0);
    std::printf("audio=%d ttf=%d full=%d screen=%dx%d\n", GraphAPI::AudioOpened, GraphAPI::TtfReady,
                GraphAPI::FullScreen, GraphAPI::ScreenImage.w, GraphAPI::ScreenImage.h);
    std::exit(0);  // runs the registered exit handler
  });
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "audio=0 ttf=1 full=0 screen=320x240\nfont closed\n");
}

TEST_F(GraphAPITest, InitOpensMixerAndRecordsTheMode) {
  EXPECT_EQ(GraphAPI::AudioOpened, 1);
  // Mix_AllocateChannels with -1 only queries the channel count, so this reads what Init
  // allocated, 64, without changing it.
  EXPECT_EQ(Mix_AllocateChannels(-1), 64);
  EXPECT_EQ(GraphAPI::TtfReady, 1);
  EXPECT_EQ(GraphAPI::ScreenBpp, 32);
  EXPECT_EQ(GraphAPI::FullScreen, 0);
  // The screen record refers to the display surface without owning it, hence NONFIRST.
  EXPECT_EQ(GraphAPI::ScreenImage.img, GraphAPI::ScreenSurface);
  EXPECT_EQ(GraphAPI::ScreenImage.imgtype, NONFIRST);
  EXPECT_EQ(GraphAPI::ViewOffsetX, 0);
  EXPECT_EQ(GraphAPI::AppWidth, 320);
  GraphAPI::SetFullScreen(0);  // already windowed: no switch
  EXPECT_EQ(GraphAPI::ScreenImage.img, GraphAPI::ScreenSurface);
}

// ---- geometry ----

TEST_F(GraphAPITest, CentringOffsetsAndScreenSize) {
  // ScreenWidth and ScreenHeight are overwritten directly to 800 x 600, with no mode change, and
  // restored at the end.
  const int savedW = GraphAPI::ScreenWidth, savedH = GraphAPI::ScreenHeight;
  GraphAPI::ScreenWidth = 800;
  GraphAPI::ScreenHeight = 600;
  struct Case {
    int appW, appH, offX, offY;
  } cases[] = {{1024, 768, 112, 84}, {640, 480, -80, -60}, {801, 600, 0, 0}, {799, 597, 0, -1}};
  // Offsets match (app - screen) / 2 with integer division truncating toward zero: (1024 - 800) /
  // 2 = 112, (640 - 800) / 2 = -80, (801 - 800) / 2 = 0 and (597 - 600) / 2 = -1.
  for (const Case& c : cases) {
    GraphAPI::SetAppSize(c.appW, c.appH);
    EXPECT_EQ(GraphAPI::OffsetX, c.offX) << c.appW;
    EXPECT_EQ(GraphAPI::OffsetY, c.offY) << c.appH;
  }

  GraphAPI::SetAppSize(800, 600);
  GraphAPI::SetScreenSize(800, 300);  // width equal to the application width: nothing
  EXPECT_EQ(GraphAPI::ScaleX, 1.0f);
  // Halving the screen against the 800 x 600 application gives scale 0.5 on both axes, a 400 x 300
  // screen record and a view offset of 200, which matches (800 - 400) / 2.
  GraphAPI::SetScreenSize(400, 300);
  EXPECT_EQ(GraphAPI::ScaleX, 0.5f);
  EXPECT_EQ(GraphAPI::ScaleY, 0.5f);
  EXPECT_EQ(GraphAPI::ScreenImage.w, 400);
  EXPECT_EQ(GraphAPI::ScreenImage.h, 300);
  EXPECT_EQ(GraphAPI::ViewOffsetX, 200);
  int x = 11, y = 7;
  // ScalePoint scales in place and truncates: 11 x 0.5 = 5.5 becomes 5, 7 x 0.5 = 3.5 becomes 3.
  GraphAPI::ScalePoint(x, y);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 3);

  // Restores the globals and the 320 x 240 mode so later tests do not inherit the halved screen or
  // the offset.
  GraphAPI::ScreenWidth = savedW;
  GraphAPI::ScreenHeight = savedH;
  GraphAPI::ViewOffsetX = 0;
  ruvtest::StartVideo(320, 240);
}

TEST_F(GraphAPITest, ClipToScreenRect) {
  struct Case {
    int x, y, w, h, result, ox, oy, ow, oh;
  } cases[] = {
      {10, 20, 50, 40, 1, 10, 20, 50, 40}, {300, 230, 50, 40, 1, 300, 230, 20, 10},  // cut at the right and bottom
      {-10, -5, 50, 40, 1, 0, 0, 50, 40},                                            // negative corner moved, size kept
      {320, 0, 10, 10, 0, 0, 0, 0, 0},     {0, 0, 1000, 1000, 1, 0, 0, 320, 240},
  };
  // Cases are against the 320 x 240 screen: x 300 plus w 50 ends at 350, so w is cut to 20; y 230
  // plus h 40 gives h 10; x 320 starts past the last column and returns 0.
  for (const Case& c : cases) {
    Image r;
    r.x = c.x;
    r.y = c.y;
    r.w = c.w;
    r.h = c.h;
    // The output is zeroed and only read when the call returns 1.
    SDL_Rect out = {0, 0, 0, 0};
    ASSERT_EQ(GraphAPI::ClipToScreenRect(&r, &out), c.result) << c.x;
    if (c.result) {
      EXPECT_EQ(out.x, c.ox);
      EXPECT_EQ(out.y, c.oy);
      EXPECT_EQ(out.w, c.ow);
      EXPECT_EQ(out.h, c.oh);
    }
  }
}

// ---- records and surfaces ----

TEST_F(GraphAPITest, CreateSurfaceMakesAnOwnedTransparentPictureOrAnEmptyRecord) {
  Image image;
  // With last argument 1 the record owns the surface (FIRST), has an alpha mask and starts fully
  // transparent, checked at its far corner (5, 3).
  GraphAPI::CreateSurface(&image, 6, 4, 1);
  ASSERT_NE(image.img, nullptr);
  EXPECT_EQ(image.imgtype, FIRST);
  EXPECT_EQ(image.w, 6);
  EXPECT_EQ(image.srh, 4);
  EXPECT_NE(GraphAPI::GetAlphaMask(&image), 0u);
  EXPECT_EQ(PixelOf(image.img, 5, 3), (RGBA{0, 0, 0, 0}));

  Image opaque;
  GraphAPI::CreateOpaqueSurface(&opaque, 2, 2);
  ASSERT_NE(opaque.img, nullptr);
  EXPECT_EQ(GraphAPI::GetAlphaMask(&opaque), 0u);

  // Zero, negative and one-past-MaxSurfaceSide widths each leave an empty record: no surface,
  // NONFIRST, width 0.
  for (int size : {0, -3, GraphAPI::MaxSurfaceSide + 1}) {
    Image bad;
    GraphAPI::CreateSurface(&bad, size, 5, 1);
    EXPECT_EQ(bad.img, nullptr) << size;
    EXPECT_EQ(bad.imgtype, NONFIRST);
    EXPECT_EQ(bad.w, 0);
  }
}

TEST_F(GraphAPITest, CloneIsADeepCopyAndASurfacelessCloneCopiesOnlyTheRectangle) {
  Image src;
  MakePicture(&src, 3, 4, 2, 2, RGBA{50, 60, 70, 255});
  Image dst;
  // CloneImage returns its destination on success; the copy has its own surface, so a pixel
  // written to the source afterwards does not appear in it.
  EXPECT_EQ(GraphAPI::CloneImage(&src, &dst), &dst);
  ASSERT_NE(dst.img, nullptr);
  EXPECT_NE(dst.img, src.img);
  EXPECT_EQ(dst.imgtype, FIRST);
  EXPECT_EQ(dst.x, 3);
  ruvtest::SetPixelOf(src.img, 0, 0, RGBA{1, 1, 1, 1});
  EXPECT_EQ(PixelOf(dst.img, 0, 0), (RGBA{50, 60, 70, 255}));

  // For a record without a surface, CloneImage returns nullptr, copies only the rectangle fields,
  // and leaves the target's existing surface pointer as it was.
  Image rect;
  rect.x = 9;
  rect.w = 5;
  Image target;
  MakePicture(&target, 0, 0, 1, 1, RGBA{0, 0, 0, 255});
  SDL_Surface* kept = target.img;
  EXPECT_EQ(GraphAPI::CloneImage(&rect, &target), nullptr);
  EXPECT_EQ(target.x, 9);
  EXPECT_EQ(target.w, 5);
  EXPECT_EQ(target.img, kept);
}

TEST_F(GraphAPITest, ImageFromSurfaceCopiesTheTopLeftPixels) {
  Image src;
  MakePicture(&src, 0, 0, 3, 3, RGBA{0, 0, 0, 0});
  ruvtest::SetPixelOf(src.img, 1, 1, RGBA{10, 20, 30, 40});
  // The returned record is allocated by the call and deleted by the caller; its width is the
  // requested 5 while the pixels come from the 3 x 3 source.
  Image* copy = GraphAPI::ImageFromSurface(5, 2, src.img);  // wider than the source: bounded
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->img, nullptr);
  EXPECT_EQ(copy->w, 5);
  EXPECT_EQ(PixelOf(copy->img, 1, 1), (RGBA{10, 20, 30, 40}));
  delete copy;
  // A null source surface gives no record at all.
  EXPECT_EQ(GraphAPI::ImageFromSurface(2, 2, nullptr), nullptr);
}

// ---- loading ----

TEST_F(GraphAPITest, LoadImageMissingOrBrokenGivesAnEmptyRecord) {
  // A file that begins like a PNG but holds no valid data, beside a path that does not exist; both
  // must end the same way.
  const std::string broken = testing::TempDir() + "graphapi_broken.png";
  FILE* f = std::fopen(broken.c_str(), "wb");
  std::fputs("\x89PNG\r\n\x1a\nnot really", f);
  std::fclose(f);
  for (const std::string& path : {std::string("/nonexistent/picture.png"), broken}) {
    Image image;
    // The record is filled beforehand (position 4, 4 and a surface) so the checks show that a
    // failed load clears position, size and surface rather than leaving them.
    MakePicture(&image, 4, 4, 2, 2, RGBA{0, 0, 0, 255});
    GraphAPI::LoadImage(&image, path.c_str());
    EXPECT_EQ(image.img, nullptr) << path;
    EXPECT_EQ(image.imgtype, NONFIRST);
    EXPECT_EQ(image.x, 0);
    EXPECT_EQ(image.w, 0);
    EXPECT_EQ(image.srh, 0);
  }
  std::remove(broken.c_str());
}

TEST_F(GraphAPITest, LoadImageAndDeferredLoadConvertToTheDisplayFormat) {
  const std::string path = testing::TempDir() + "graphapi_load.bmp";
  // A 4 x 3, 24-bit BMP of one colour, written to disk so the load has a real file to read.
  SDL_Surface* bmp = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 3, 24, 0xFF0000, 0xFF00, 0xFF, 0);
  ASSERT_NE(bmp, nullptr);
  SDL_FillRect(bmp, nullptr, SDL_MapRGB(bmp->format, 200, 100, 50));
  ASSERT_EQ(SDL_SaveBMP(bmp, path.c_str()), 0);
  SDL_FreeSurface(bmp);

  Image image;
  // A preset x of 30 shows that a successful load also resets the position to 0.
  image.x = 30;
  GraphAPI::LoadImage(&image, path.c_str());
  ASSERT_NE(image.img, nullptr);
  EXPECT_EQ(image.imgtype, FIRST);
  EXPECT_EQ(image.x, 0);
  EXPECT_EQ(image.w, 4);
  EXPECT_EQ(image.srh, 3);
  // The loaded surface takes the screen's depth, 32 bits here, rather than the file's 24.
  EXPECT_EQ(image.img->format->BitsPerPixel, GraphAPI::ScreenSurface->format->BitsPerPixel);
  EXPECT_EQ(PixelOf(image.img, 3, 2), (RGBA{200, 100, 50, 255}));

  std::FILE* handle = OpenFileToRead(path.c_str());
  ASSERT_NE(handle, nullptr);
  Image later;
  // LoadImageFile takes the handle by reference: it reads the picture and sets the caller's handle
  // to null, as the next line checks.
  GraphAPI::LoadImageFile(&later, handle);
  EXPECT_EQ(handle, nullptr);
  ASSERT_NE(later.img, nullptr);
  EXPECT_EQ(later.w, 4);
  GraphAPI::LoadImageFile(&later, handle);  // no handle: nothing
  EXPECT_NE(later.img, nullptr);
  std::remove(path.c_str());
}

// The good files of the picture corpus, one of each format read, show the 4 x 2 pattern
// (red, green, blue, white / black, yellow, cyan, magenta; the grey ones their own); files
// whose headers hold but whose pixels (or colour key) name colours past their table are
// refused after decoding (the BMP and GIF readers keep a whole table of 256 colours whatever
// the file says; an LBM colour key past 256 would be looked up past the table when the
// picture is converted).
TEST_F(GraphAPITest, EveryFormatReadGivesItsPixelsAndColoursPastTheTableAnEmptyRecord) {
  const std::string corpus = ruvtest::SourceDir() + "/tests/fuzz/corpus/picture/";
  const std::vector<RGBA> pattern = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},
                                     {255, 255, 255, 255}, {0, 0, 0, 255},     {255, 255, 0, 255},
                                     {0, 255, 255, 255},   {255, 0, 255, 255}};
  const std::vector<RGBA> grey = {{0, 0, 0, 255},       {64, 64, 64, 255},   {128, 128, 128, 255},
                                  {255, 255, 255, 255}, {255, 255, 255, 255}, {128, 128, 128, 255},
                                  {64, 64, 64, 255},    {0, 0, 0, 255}};
  const std::vector<RGBA> bits = {{0, 0, 0, 255},       {255, 255, 255, 255}, {0, 0, 0, 255},
                                  {255, 255, 255, 255}, {255, 255, 255, 255}, {0, 0, 0, 255},
                                  {255, 255, 255, 255}, {0, 0, 0, 255}};
  // This empty vector is told apart by its address, not its contents; for these files only the 4 x
  // 2 size is checked.
  const std::vector<RGBA> sizeOnly;  // lossy WEBP, and HAM, whose colours the reader makes its own way
  // A null table pointer marks the hand-made GIF, which is compared with the handmade order built
  // inside the loop.
  const std::pair<const char*, const std::vector<RGBA>*> files[] = {
      {"good_png.png", &pattern},     {"good_png_palette.png", &pattern}, {"good_gif.gif", &pattern},
      {"good_gif_handmade.gif", nullptr}, {"good_bmp_24.bmp", &pattern}, {"good_bmp_8.bmp", &pattern},
      {"good_bmp_rle8.bmp", &pattern}, {"good_bmp_32.bmp", &pattern},    {"good_tga.tga", &pattern},
      {"good_tga_rle.tga", &pattern}, {"good_tga_palette.tga", &pattern}, {"good_pcx_24.pcx", &pattern},
      {"good_pcx_palette.pcx", &pattern}, {"good_ppm_binary.ppm", &pattern}, {"good_ppm_text.ppm", &pattern},
      {"good_pgm.pgm", &grey},        {"good_pbm_text.pbm", &bits},
      {"good_tiff_rgb.tif", &pattern}, {"good_tiff_lzw.tif", &pattern}, {"good_tiff_palette.tif", &pattern},
      {"good_tiff_big_endian.tif", &pattern}, {"good_lbm_16_colours.lbm", &pattern}, {"good_lbm_24.lbm", &pattern},
      {"good_lbm_16_colours_masked.lbm", &pattern}, {"good_lbm_pbm.lbm", &pattern}, {"good_xv.xv", &pattern},
      {"good_ico_32.ico", &pattern},  {"good_ico_4.ico", &pattern},    {"good_cur.cur", &pattern},
      {"good_webp.webp", &sizeOnly},  {"good_lbm_ham8.lbm", &sizeOnly}};
  for (const auto& [name, expected] : files) {
    SCOPED_TRACE(name);
    Image image;
    GraphAPI::LoadImage(&image, (corpus + name).c_str());
    ASSERT_NE(image.img, nullptr);
    ASSERT_EQ(image.w, 4);
    ASSERT_EQ(image.h, 2);
    if (expected == &sizeOnly) continue;
    // The hand-made GIF holds the colours of its table by index: 0 1 2 3 / 3 2 1 0.
    const std::vector<RGBA> handmade = {pattern[0], pattern[1], pattern[2], pattern[3],
                                        pattern[3], pattern[2], pattern[1], pattern[0]};
    // Reads the 4 x 2 block row by row and compares it with the table, or with the handmade order
    // when the table pointer is null.
    EXPECT_EQ(ruvtest::PixelsOf(image.img, 0, 0, 4, 2), expected ? *expected : handmade);
  }
  Image jpeg;
  GraphAPI::LoadImage(&jpeg, (corpus + "good_jpeg_red_blue.jpg").c_str());
  ASSERT_NE(jpeg.img, nullptr);
  EXPECT_EQ(jpeg.w, 16);
  // JPEG is lossy, so the 16-wide picture is sampled well inside each half, at x 2 and x 13, and
  // each channel may stray up to 40 from 0 or 255.
  const RGBA left = PixelOf(jpeg.img, 2, 4), right = PixelOf(jpeg.img, 13, 4);
  EXPECT_TRUE(left.r > 215 && left.g < 40 && left.b < 40) << left.r << " " << left.g << " " << left.b;
  EXPECT_TRUE(right.r < 40 && right.g < 40 && right.b > 215) << right.r << " " << right.g << " " << right.b;

  // Each of these files must give an empty record: no surface and width 0.
  for (const char* name : {"png_index_past_palette", "tga_index_past_map", "issue_gif_65535_by_65535",
                           "issue_xpm_million_chars_a_pixel", "lbm_colour_key_past_table"}) {
    SCOPED_TRACE(name);
    Image image;
    GraphAPI::LoadImage(&image, (corpus + name).c_str());
    EXPECT_EQ(image.img, nullptr);
    EXPECT_EQ(image.w, 0);
  }
}

// XPM and XCF as their readers give them: GIMP's XPM (hexadecimal colours) and ImageMagick's
// (names, None for a transparent pixel: white in the table), and XCF layers as SDL_image
// flattens them, blended over a transparent picture whose alpha the blend keeps: colours right,
// alpha 0 everywhere.
TEST_F(GraphAPITest, XpmColoursAndXcfLayersAsTheirReadersGiveThem) {
  const std::string corpus = ruvtest::SourceDir() + "/tests/fuzz/corpus/picture/";
  const RGBA red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255},
      black{0, 0, 0, 255}, yellow{255, 255, 0, 255}, cyan{0, 255, 255, 255}, magenta{255, 0, 255, 255};
  const std::vector<RGBA> pattern = {red, green, blue, white, black, yellow, cyan, magenta};
  // The XCF files are expected to come out with the pattern's colours and alpha 0 on every pixel.
  std::vector<RGBA> flattened = pattern;
  for (RGBA& pixel : flattened) pixel.a = 0;
  const std::pair<const char*, std::vector<RGBA>> files[] = {
      {"good_xpm_gimp.xpm", pattern},
      {"good_xpm_im.xpm", {red, green, blue, white, black, white, red, green}},
      {"good_xcf_gimp.xcf", flattened},
      {"good_xcf_gimp_indexed.xcf", flattened},
      {"good_xcf_stored.xcf", flattened}};
  for (const auto& [name, expected] : files) {
    SCOPED_TRACE(name);
    Image image;
    GraphAPI::LoadImage(&image, (corpus + name).c_str());
    ASSERT_NE(image.img, nullptr);
    EXPECT_EQ(ruvtest::PixelsOf(image.img, 0, 0, 4, 2), expected);
  }
}

// The LBM reader rounds a picture's width up to a multiple of 16 (37 reads 48 wide): the
// picture has the header's width and its own last column.
TEST_F(GraphAPITest, AnLbmPictureHasTheWidthItsHeaderGives) {
  // Appends value big-endian in the given number of bytes, most significant first: be(s, 20, 4)
  // appends the bytes 00 00 00 14 in hex.
  auto be = [](std::string& out, uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out += static_cast<char>(value >> shift);
  };
  // One plane, black and white, uncompressed: 6 bytes a line (48 pixels), only pixel 36 white.
  std::string chunks = "BMHD";
  be(chunks, 20, 4);
  // BMHD fields in IFF order: width 37, height 2, origin 0, 0; then one plane, no masking, no
  // compression, a pad byte, colour key 0, aspect 10:11 and a page of 37 x 2.
  for (uint32_t value : {37u, 2u, 0u, 0u}) be(chunks, value, 2);
  chunks += std::string("\x01\x00\x00\x00", 4);
  be(chunks, 0, 2);
  chunks += "\x0a\x0b";
  for (uint32_t value : {37u, 2u}) be(chunks, value, 2);
  chunks += "CMAP";
  // A CMAP of 6 bytes holds two colours: index 0 black and index 1 white.
  be(chunks, 6, 4);
  chunks += std::string("\x00\x00\x00\xff\xff\xff", 6);
  chunks += "BODY";
  be(chunks, 12, 4);
  // Each line is 6 bytes; byte 4 covers pixels 32 to 39 and 0x08 sets its fifth bit from the top,
  // pixel 32 + 4 = 36, the last of the 37.
  for (int line = 0; line < 2; ++line) chunks += std::string("\x00\x00\x00\x00\x08\x00", 6);
  std::string lbm = "FORM";
  // The FORM length counts the four-byte ILBM type plus every chunk.
  be(lbm, static_cast<uint32_t>(4 + chunks.size()), 4);
  lbm += "ILBM" + chunks;
  const std::string path = testing::TempDir() + "graphapi_37_wide.lbm";
  FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fwrite(lbm.data(), 1, lbm.size(), out);
  std::fclose(out);
  Image image;
  GraphAPI::LoadImage(&image, path.c_str());
  ASSERT_NE(image.img, nullptr);
  // Both the record and its surface must be 37 wide, not the 48 the lines are padded to, and
  // column 36 must keep its white pixel.
  EXPECT_EQ(image.w, 37);
  EXPECT_EQ(image.img->w, 37);
  EXPECT_EQ(image.h, 2);
  EXPECT_EQ(PixelOf(image.img, 36, 1), (RGBA{255, 255, 255, 255}));
  EXPECT_EQ(PixelOf(image.img, 35, 1), (RGBA{0, 0, 0, 255}));
  std::remove(path.c_str());
}

// A file past kMaxPictureFileBytes is not read, even where its first bytes are a good picture.
TEST_F(GraphAPITest, AFileLargerThanThePictureBoundIsNotRead) {
  const std::string source = ruvtest::SourceDir() + "/tests/fuzz/corpus/picture/good_png.png";
  const std::string path = testing::TempDir() + "graphapi_large.png";
  FILE* in = std::fopen(source.c_str(), "rb");
  FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(in && out);
  // Byte-by-byte copy of a good PNG, which is expected to load.
  for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in)) std::fputc(c, out);
  std::fclose(in);
  std::fclose(out);
  Image fits;
  GraphAPI::LoadImage(&fits, path.c_str());
  EXPECT_NE(fits.img, nullptr) << "a good picture with bytes after its end";
  // truncate past the end grows the file with zero bytes, making it exactly one byte over the
  // bound while its opening bytes are still the good PNG.
  ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(kMaxPictureFileBytes) + 1), 0);
  Image image;
  GraphAPI::LoadImage(&image, path.c_str());
  EXPECT_EQ(image.img, nullptr);
  std::remove(path.c_str());
}

// ---- pixels and fills ----

TEST_F(GraphAPITest, ReadsAreRelativeToThePositionWritesAreSurfaceCoordinates) {
  // Picture at position (10, 20): writes take surface coordinates and reads subtract the position,
  // so surface (0, 0) is read back at (10, 20).
  Image image;
  MakePicture(&image, 10, 20, 4, 4, RGBA{0, 0, 0, 0});
  const Uint32 red = SDL_MapRGBA(image.img->format, 255, 0, 0, 255);
  GraphAPI::PutImagePixel(&image, 0, 0, red);
  EXPECT_EQ(GraphAPI::GetImagePixel(&image, 10, 20), red);
  EXPECT_EQ(GraphAPI::GetPixel(&image, 10, 20), red);
  GraphAPI::PutRGBA(&image, 1, 0, 1, 2, 3, 4);
  EXPECT_EQ(PixelOf(image.img, 1, 0), (RGBA{1, 2, 3, 4}));
  GraphAPI::PutRGB(&image, 2, 0, 5, 6, 7);
  EXPECT_EQ(PixelOf(image.img, 2, 0), (RGBA{5, 6, 7, 255}));
  // Outside the surface: reads 0, writes nothing.
  EXPECT_EQ(GraphAPI::GetPixel(&image, 0, 0), 0u);
  // Column 4 of a 4-wide surface and column -1 both lie outside; nothing is checked afterwards
  // beyond the calls returning.
  GraphAPI::PutPixel(&image, 4, 0, red);
  GraphAPI::PutPixel(&image, -1, 3, red);
  Image none;
  // A record with no surface also reads 0.
  EXPECT_EQ(GraphAPI::GetPixel(&none, 0, 0), 0u);
}

TEST_F(GraphAPITest, FillsCoverTheWholeSurface) {
  Image image;
  MakePicture(&image, 0, 0, 4, 4, RGBA{0, 0, 0, 0});
  // The record claims 1 x 1, yet the fills reach the far pixels of the 4 x 4 surface.
  image.w = 1;
  image.h = 1;
  // 300 wraps to 300 - 256 = 44, the blue checked next.
  GraphAPI::FillRGB(&image, 10, 20, 300);  // components modulo 256
  EXPECT_EQ(PixelOf(image.img, 3, 3), (RGBA{10, 20, 44, 255}));
  GraphAPI::FillRGBA(&image, 1, 2, 3, 4);
  EXPECT_EQ(PixelOf(image.img, 3, 0), (RGBA{1, 2, 3, 4}));

  // Screen fills work on the 320 x 240 display surface; (319, 239) is its last pixel.
  GraphAPI::FillScreenRGB(9, 8, 7);
  EXPECT_EQ(PixelOf(GraphAPI::ScreenSurface, 319, 239), (RGBA{9, 8, 7, 255}));
  GraphAPI::PutScreenPixelWhite(5, 6);
  EXPECT_EQ(PixelOf(GraphAPI::ScreenSurface, 5, 6), (RGBA{255, 255, 255, 255}));
  GraphAPI::PutScreenPixel(-1, 40000, 1, 1, 1);  // off the screen: nothing
  // Clearing turns the white pixel back to opaque black.
  GraphAPI::ClearScreenRGB();
  EXPECT_EQ(PixelOf(GraphAPI::ScreenSurface, 5, 6), (RGBA{0, 0, 0, 255}));

  Image r;  // updates of rectangles off the screen are safe
  r.x = -50;
  r.y = 200;
  r.w = 1000;
  r.h = 1000;
  GraphAPI::UpdateRect(&r);
  GraphAPI::UpdateScreen();
}

TEST_F(GraphAPITest, SurfaceSettingsReportFailures) {
  Image image;
  MakePicture(&image, 0, 0, 2, 2, RGBA{0, 0, 0, 255});
  testing::internal::CaptureStdout();
  // Alpha 300 is stored as 44, the same wrap as FillRGB.
  GraphAPI::SetAlpha(&image, 300);
  EXPECT_EQ(image.img->format->alpha, 44);
  // Only the call on the surfaceless record prints; SetRLE and SetColorKey on a valid surface add
  // nothing to the captured output.
  GraphAPI::SetRLE(&image);
  GraphAPI::SetColorKey(&image, 1, 2, 3);
  Image none;
  GraphAPI::SetAlpha(&none, 5);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nGraphAPI::SetAlpha error");
}

TEST_F(GraphAPITest, ConvertMakesANewSurfaceInTheModelsFormat) {
  Image image, model;
  MakePicture(&image, 0, 0, 2, 2, RGBA{10, 20, 30, 255});
  GraphAPI::CreateOpaqueSurface(&model, 1, 1);
  // The result is a new surface in the model's opaque format, which the caller frees; the image
  // keeps its own surface.
  SDL_Surface* converted = GraphAPI::Convert(&image, &model);
  ASSERT_NE(converted, nullptr);
  EXPECT_EQ(converted->format->Amask, 0u);
  EXPECT_EQ(PixelOf(converted, 1, 1), (RGBA{10, 20, 30, 255}));
  SDL_FreeSurface(converted);
  Image none;
  // No source surface gives nullptr.
  EXPECT_EQ(GraphAPI::Convert(&none, &model), nullptr);
}

// SDL's own conversion of 32-bit pixels into its standard 8-bit palette (3 bits of red and
// green, 2 of blue) gave the whole picture the first pixel's colour: "transparency" on an
// 8-bit screen made a picture one colour.
TEST_F(GraphAPITest, ThirtyTwoBitPicturesKeepEveryPixelsColourInAnEightBitFormat) {
  SDL_Surface* paletted = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 8, 0, 0, 0, 0);
  ASSERT_NE(paletted, nullptr);
  // Repeats a value of width bits down the byte: repeated(5, 3) puts 101 at shifts 5, 2 and -1,
  // giving 10110110 = 182; repeated(3, 2) gives 255.
  auto repeated = [](int bits, int width) {  // the bits repeated to fill 8
    int value = 0;
    for (int shift = 8 - width; shift > -width; shift -= width) value |= shift >= 0 ? bits << shift : bits >> -shift;
    return static_cast<Uint8>(value);
  };
  SDL_Color colours[256];
  // Palette index i is laid out RRRGGGBB: top three bits red, next three green, low two blue.
  for (int i = 0; i < 256; ++i)
    colours[i] = SDL_Color{repeated(i >> 5, 3), repeated((i >> 2) & 7, 3), repeated(i & 3, 2), 0};
  SDL_SetColors(paletted, colours, 0, 256);
  // Every colour uses only 0 or 255 per channel, so each has an exact palette entry; the second
  // row is the first reversed.
  const RGBA row[] = {{255, 0, 0, 255}, {0, 0, 255, 255}, {0, 255, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}};
  for (bool withAlpha : {false, true}) {
    // Run once without and once with an alpha mask, covering both 32-bit source layouts.
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, 5, 2, 32, 0xFF0000, 0xFF00, 0xFF, withAlpha ? 0xFF000000 : 0);
    ASSERT_NE(picture, nullptr);
    for (int x = 0; x < 5; ++x)
      for (int y = 0; y < 2; ++y) ruvtest::SetPixelOf(picture, x, y, row[y == 0 ? x : 4 - x]);
    SDL_Surface* converted = GraphAPI::ConvertSurface(picture, paletted->format, 0);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->format->BitsPerPixel, 8);
    for (int x = 0; x < 5; ++x) {
      // Each pixel must map to its own colour rather than the colour of the first pixel.
      EXPECT_EQ(PixelOf(converted, x, 0), row[x]) << x << (withAlpha ? " with alpha" : "");
      EXPECT_EQ(PixelOf(converted, x, 1), row[4 - x]) << x << (withAlpha ? " with alpha" : "");
    }
    SDL_FreeSurface(converted);
    SDL_FreeSurface(picture);
  }
  SDL_FreeSurface(paletted);
}

}  // namespace
