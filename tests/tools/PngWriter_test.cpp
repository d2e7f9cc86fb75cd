// PNG files written from surfaces (through libpng, compressed) read back, through SDL_image,
// with every pixel as it was; a file that cannot be written says why and leaves the old one.
#include "tools/PngWriter.h"

#include <SDL/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/TempFolderTest.h"
#include "support/DrawingKit.h"

namespace {

using ruvtest::PixelOf;
using ruvtest::RGBA;

class PngWriterTest : public TempFolderTest {
protected:
  void SetUp() override {
    ruvtest::StartVideo(800, 600);
    TempFolderTest::SetUp();
  }
};

// Two sizes: 3 gives a 3 x 2 picture and 200 gives 200 x 101, since the height is size / 2 + 1.
// The pixel at (size - 1, size / 2) is therefore the bottom-right corner, at (2, 1) and (199,
// 100).
TEST_F(PngWriterTest, PixelsAndAlphaReadBackExactly) {
  for (int size : {3, 200}) {
    Image picture;
    ruvtest::MakePicture(&picture, 0, 0, size, size / 2 + 1, RGBA{10, 20, 30, 255});
    ruvtest::SetPixelOf(picture.img, 0, 0, RGBA{255, 0, 0, 255});
    // A fully transparent pixel: only its alpha is compared after reading back.
    ruvtest::SetPixelOf(picture.img, 1, 0, RGBA{0, 255, 0, 0});
    ruvtest::SetPixelOf(picture.img, size - 1, size / 2, RGBA{1, 2, 3, 77});
    std::string path = Path("out.png");
    // SavePng answers 1 when the file is written and 0 when it is not.
    ASSERT_EQ(SavePng(picture.img, path.c_str()), 1);
    SDL_Surface* read = IMG_Load(path.c_str());
    ASSERT_NE(read, nullptr) << IMG_GetError();
    EXPECT_EQ(read->w, size);
    EXPECT_EQ(read->h, size / 2 + 1);
    EXPECT_EQ(PixelOf(read, 0, 0), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(PixelOf(read, 1, 0).a, 0);
    EXPECT_EQ(PixelOf(read, size - 1, size / 2), (RGBA{1, 2, 3, 77}));
    // Row 1 holds no changed pixel except the corner, so (0, 1) still has the fill colour.
    EXPECT_EQ(PixelOf(read, 0, 1), (RGBA{10, 20, 30, 255}));
    SDL_FreeSurface(read);
  }
}

TEST_F(PngWriterTest, NothingIsWrittenWithoutASurfaceOrAFolder) {
  std::string why;
  // The optional third argument receives the reason a save was refused.
  EXPECT_EQ(SavePng(nullptr, Path("none.png").c_str(), &why), 0);
  EXPECT_EQ(why, "no picture");
  EXPECT_FALSE(std::filesystem::exists(Path("none.png")));
  Image picture;
  ruvtest::MakePicture(&picture, 0, 0, 2, 2, RGBA{1, 1, 1, 255});
  EXPECT_EQ(SavePng(picture.img, Path("missing/x.png").c_str(), &why), 0);
  EXPECT_EQ(why, "no such folder");
  // A folder already holds the target name; the emptiness check below shows nothing was written
  // into it.
  std::filesystem::create_directory(Path("taken.png"));
  EXPECT_EQ(SavePng(picture.img, Path("taken.png").c_str(), &why), 0);
  EXPECT_EQ(why, "a folder has that name");
  EXPECT_TRUE(std::filesystem::is_empty(Path("taken.png")));
}

// A frame of the draw window's size (500 x 600, 1.2 MB of pixels) takes a few kilobytes.
TEST_F(PngWriterTest, PicturesAreCompressed) {
  Image picture;
  ruvtest::MakePicture(&picture, 0, 0, 500, 600, RGBA{52, 54, 62, 255});
  // A red block 60 wide and 200 high, at x 200 to 259 and y 100 to 299; (230, 200) lies inside it.
  for (int y = 100; y < 300; y++)
    for (int x = 200; x < 260; x++) ruvtest::SetPixelOf(picture.img, x, y, RGBA{200, 30, 30, 255});
  ASSERT_EQ(SavePng(picture.img, Path("frame.png").c_str()), 1);
  // The raw pixels are 500 x 600 x 4 = 1,200,000 bytes, so under 10,000 bytes means the file was
  // compressed.
  EXPECT_LT(std::filesystem::file_size(Path("frame.png")), 10000u);
  SDL_Surface* read = IMG_Load(Path("frame.png").c_str());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(PixelOf(read, 230, 200), (RGBA{200, 30, 30, 255}));
  EXPECT_EQ(PixelOf(read, 499, 599), (RGBA{52, 54, 62, 255}));
  SDL_FreeSurface(read);
}

}  // namespace
