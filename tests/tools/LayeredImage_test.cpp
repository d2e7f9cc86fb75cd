// Layered pictures: layers keep their pixels, position, name and order; lookups outside the
// layers answer none.
#include "tools/LayeredImage.h"

#include <gtest/gtest.h>

#include "support/DrawingKit.h"

namespace {

using ruvtest::MakePicture;
using ruvtest::PixelOf;
using ruvtest::RGBA;

class LayeredImageTest : public ::testing::Test {
protected:
  void SetUp() override {
    ruvtest::StartVideo(800, 600);
    MakePicture(&source, 0, 0, 4, 3, RGBA{10, 20, 30, 255});
    ruvtest::SetPixelOf(source.img, 3, 2, RGBA{200, 100, 50, 128});
  }
  Image source;
};

TEST_F(LayeredImageTest, AddLayerSaysWhatItAddsAndCopiesThePixels) {
  LayeredImage layered;
  testing::internal::CaptureStdout();
  layered.AddLayer(0, 0, 640, 480, source.img, "sky");
  layered.AddLayer(7, -2, 2, 1, source.img, "tree");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "adding layer: sky x,y,w,h: 0,0,640,480\n"
            "adding layer: tree x,y,w,h: 7,-2,2,1\n");
  ASSERT_EQ(layered.GetCount(), 2);
  EXPECT_STREQ(layered.GetLayerName(0), "sky");
  EXPECT_STREQ(layered.GetLayerName(1), "tree");

  // A layer larger than its surface is cut to the surface before anything is copied.
  Image* sky = layered.GetLayerImage(0);
  ASSERT_NE(sky->img, nullptr);
  EXPECT_EQ(sky->w, 4);
  EXPECT_EQ(sky->h, 3);
  EXPECT_EQ(sky->img->w, 4);
  EXPECT_EQ(PixelOf(sky->img, 0, 0), (RGBA{10, 20, 30, 255}));
  EXPECT_EQ(PixelOf(sky->img, 3, 2), (RGBA{200, 100, 50, 128}));
  EXPECT_NE(sky->img, source.img);  // a copy, not the surface itself

  Image* tree = layered.GetLayerImage(1);
  EXPECT_EQ(tree->x, 7);
  EXPECT_EQ(tree->y, -2);
  EXPECT_EQ(tree->w, 2);
  EXPECT_EQ(tree->h, 1);

  EXPECT_EQ(layered.IndexOfSurface(tree->img), 1);
  EXPECT_EQ(layered.IndexOfSurface(source.img), -1);
  EXPECT_EQ(layered.IndexOfSurface(nullptr), -1);
}

TEST_F(LayeredImageTest, LookupsOutsideTheLayersAnswerNone) {
  LayeredImage layered("anything.xcf");  // no format is read
  EXPECT_EQ(layered.GetCount(), 0);
  EXPECT_EQ(layered.GetLayer(0), nullptr);
  testing::internal::CaptureStdout();
  layered.AddLayer(0, 0, 1, 1, source.img, "only");
  testing::internal::GetCapturedStdout();
  EXPECT_NE(layered.GetLayer(0), nullptr);
  EXPECT_EQ(layered.GetLayer(-1), nullptr);
  EXPECT_EQ(layered.GetLayer(1), nullptr);
  EXPECT_EQ(layered.GetLayerImage(1), nullptr);
  EXPECT_EQ(layered.GetLayerName(-1), nullptr);
}

TEST_F(LayeredImageTest, ALayerWithoutSurfaceKeepsNoPictureAndAnEmptyName) {
  ImageLayer layer(1, 2, 3, 4, nullptr, "ghost");
  EXPECT_EQ(layer.GetImage(), nullptr);
  EXPECT_STREQ(layer.GetName(), "");
  // Set with a surface replaces it; a later Set without one keeps what there is.
  layer.Set(5, 6, 2, 2, source.img, "real");
  ASSERT_NE(layer.GetImage(), nullptr);
  layer.Set(0, 0, 1, 1, nullptr, "other");
  EXPECT_EQ(layer.GetImage()->x, 5);
  EXPECT_STREQ(layer.GetName(), "real");
}

}  // namespace
