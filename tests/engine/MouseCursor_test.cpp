// The drawn cursor: on top of a full redraw, restoring the background when only the pointer
// moved, its own copy of the picture, hot-spot offsets, clipping of a centred application and
// the system cursor built from a picture.
#include "engine/MouseCursor.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/Obraz.h"
#include "engine/SceneManager.h"
#include "engine/xqCanvas.h"
#include "support/DrawingKit.h"

namespace {

using ruvtest::PixelOf;
using ruvtest::RGBA;

const RGBA kRed{255, 0, 0, 255}, kGrey{90, 90, 90, 255}, kBlue{0, 0, 255, 255};

class CursorTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ruvtest::StartVideo(800, 600);
    scene = std::make_unique<SceneManager>();
    SceneManager::Current = scene.get();
    ground = std::make_unique<xqCanvas>(0, 0, 800, 600);
    ground->Fill(kGrey.r, kGrey.g, kGrey.b, 255);
    scene->AddImage(ground.get());
    arrow = std::make_unique<xqCanvas>(0, 0, 6, 6);
    arrow->Fill(kRed.r, kRed.g, kRed.b, 255);
    cursor = MouseCursor::Current;
    SceneManager::MouseMoved = 0;
    SceneManager::ResortRequested = 0;
  }
  void TearDown() override
  {
    arrow.reset();
    ground.reset();
    scene.reset();
    SceneManager::Current = nullptr;
  }

  void FullRedraw()
  {
    SceneManager::RedrawRequested = 1;
    scene->Redraw();
  }

  std::unique_ptr<SceneManager> scene;
  std::unique_ptr<xqCanvas> ground;
  std::unique_ptr<xqCanvas> arrow;
  MouseCursor* cursor = nullptr;
};

TEST_F(CursorTest, DrawnOnTopAndOnlyTheCursorMovesWhenOnlyThePointerMoved)
{
  SDL_Surface* screen = GraphAPI::ScreenSurface;
  cursor->SetCursor(arrow.get());
  ASSERT_EQ(1, cursor->SetPos(100, 100));
  FullRedraw();
  EXPECT_EQ(kRed, PixelOf(screen, 100, 100));
  EXPECT_EQ(kRed, PixelOf(screen, 105, 105));
  EXPECT_EQ(kGrey, PixelOf(screen, 106, 106));

  // A pixel the scene does not know about: it survives a frame in which only the pointer moved.
  ruvtest::SetPixelOf(screen, 300, 300, kBlue);
  ASSERT_EQ(1, cursor->SetPos(200, 150));
  SceneManager::MouseMoved = 1;
  scene->Redraw();
  SceneManager::MouseMoved = 0;
  EXPECT_EQ(kGrey, PixelOf(screen, 100, 100));  // the old area is put back
  EXPECT_EQ(kGrey, PixelOf(screen, 105, 105));
  EXPECT_EQ(kRed, PixelOf(screen, 200, 150));
  EXPECT_EQ(kBlue, PixelOf(screen, 300, 300));  // the scene was not redrawn
  EXPECT_EQ(0, SceneManager::RedrawRequested);

  // Nothing requested and nothing moved: nothing drawn.
  ruvtest::SetPixelOf(screen, 200, 150, kBlue);
  scene->Redraw();
  EXPECT_EQ(kBlue, PixelOf(screen, 200, 150));
}

TEST_F(CursorTest, KeepsItsPictureWhenTheGiverFreesItsImage)
{
  xqCanvas* given = new xqCanvas(0, 0, 4, 4);
  given->Fill(0, 0, 255, 255);
  cursor->SetCursor(given);
  delete given;
  cursor->SetPos(50, 60);
  FullRedraw();
  EXPECT_EQ(kBlue, PixelOf(GraphAPI::ScreenSurface, 51, 61));

  // Its own picture given back to it.
  cursor->SetCursor(cursor->GetImg());
  FullRedraw();
  EXPECT_EQ(kBlue, PixelOf(GraphAPI::ScreenSurface, 51, 61));
  cursor->SetCursor(nullptr);  // ignored
  EXPECT_NE(nullptr, cursor->GetImg());
}

TEST_F(CursorTest, HotSpotOffsetMovesThePictureAndTheSystemCursorHotSpot)
{
  SDL_Surface* screen = GraphAPI::ScreenSurface;
  arrow->SetLod(-5, -3);
  cursor->SetCursor(arrow.get());
  cursor->SetPos(100, 100);
  FullRedraw();
  EXPECT_EQ(kRed, PixelOf(screen, 95, 97));
  EXPECT_EQ(kRed, PixelOf(screen, 100, 102));
  EXPECT_EQ(kGrey, PixelOf(screen, 101, 103));
  EXPECT_EQ(kGrey, PixelOf(screen, 94, 97));

  // Moving restores the area the offset picture covered.
  cursor->SetPos(300, 300);
  SceneManager::MouseMoved = 1;
  scene->Redraw();
  SceneManager::MouseMoved = 0;
  EXPECT_EQ(kGrey, PixelOf(screen, 95, 97));
  EXPECT_EQ(kRed, PixelOf(screen, 295, 297));

  // A 13-pixel-wide picture: 16 columns, the last three transparent; black where red < 193.
  xqCanvas picture(0, 0, 13, 4);
  picture.Fill(255, 255, 255, 255);
  GraphAPI::PutRGBA(picture.GetImage(), 0, 0, 0, 0, 0, 255);
  GraphAPI::PutRGBA(picture.GetImage(), 2, 0, 0, 0, 0, 0);
  GraphAPI::PutRGBA(picture.GetImage(), 3, 0, 192, 255, 255, 255);
  picture.SetLod(-5, -3);
  cursor->SetSysCursor(&picture);
  SDL_Cursor* made = SDL_GetCursor();
  ASSERT_NE(nullptr, made);
  EXPECT_EQ(16, made->area.w);
  EXPECT_EQ(4, made->area.h);
  EXPECT_EQ(5, made->hot_x);
  EXPECT_EQ(3, made->hot_y);
  EXPECT_EQ(0xDF, made->mask[0]);
  EXPECT_EQ(0x90, made->data[0]);
  EXPECT_EQ(0xF8, made->mask[1]);
  EXPECT_EQ(0x00, made->data[1]);
  cursor->FreeSysCursor();
}

TEST_F(CursorTest, CentredApplicationOffsetsThePositionAndClipsThePicture)
{
  GraphAPI::SetAppSize(640, 480);  // offsets -80, -60
  cursor->SetCursor(arrow.get());
  Image* clip = cursor->GetImg()->GetClip();
  EXPECT_EQ(80, clip->x);
  EXPECT_EQ(60, clip->y);
  EXPECT_EQ(720, clip->w);
  EXPECT_EQ(540, clip->h);
  cursor->SetPos(10, 20);
  EXPECT_EQ(-70, SceneManager::GetMouseX());
  EXPECT_EQ(-40, SceneManager::GetMouseY());
  GraphAPI::SetAppSize(800, 600);
}

TEST_F(CursorTest, WarpMovesThePointerOnlyWhenThePositionChanges)
{
  cursor->SetPos(40, 40);
  SceneManager::RedrawRequested = 0;
  SceneManager::MouseMoved = 0;
  cursor->Warp(40, 40);
  EXPECT_EQ(0, SceneManager::MouseMoved);
  EXPECT_EQ(0, SceneManager::RedrawRequested);
  cursor->Warp(70, 80);
  EXPECT_EQ(1, SceneManager::MouseMoved);
  EXPECT_EQ(1, SceneManager::RedrawRequested);
  EXPECT_EQ(70, SceneManager::GetMouseX());
  EXPECT_EQ(80, SceneManager::GetMouseY());
  EXPECT_EQ(70, cursor->GetX());
}

TEST_F(CursorTest, HiddenCursorIsNotDrawn)
{
  cursor->SetCursor(arrow.get());
  cursor->SetPos(10, 10);
  cursor->Hide();
  FullRedraw();
  EXPECT_EQ(kGrey, PixelOf(GraphAPI::ScreenSurface, 12, 12));
  cursor->Show();
  EXPECT_EQ(1, cursor->IsVisible());
}

}  // namespace
