// Program services of the engine: every factory registers what it makes in the right scene
// list with the program as user data, every release helper takes it out, deletes it and nulls
// the pointer; sound sets, the standard background and the screenshot.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/Dzwieki.h"
#include "engine/GameAPI.h"
#include "engine/GraphAPI.h"
#include "engine/SceneManager.h"
#include "engine/xqCanvas.h"
#include "foundation/TempFolderTest.h"
#include "support/ChildRun.h"
#include "support/DrawingKit.h"

namespace {

// Each test gets a 320x240 video surface, its own SceneManager made current, and a temporary
// folder whose Path() names its files; program is the GameAPI whose factories fill that scene.
class ServicesTest : public TempFolderTest {
 protected:
  void SetUp() override {
    ruvtest::StartVideo(320, 240);
    scene = std::make_unique<SceneManager>();
    SceneManager::Current = scene.get();
    TempFolderTest::SetUp();
  }
  void TearDown() override {
    scene.reset();
    // Nulling Current after the reset leaves no pointer to the destroyed scene for the next test.
    SceneManager::Current = nullptr;
    TempFolderTest::TearDown();
  }

  std::unique_ptr<SceneManager> scene;
  GameAPI program;
};

TEST_F(ServicesTest, DrawablesJoinTheImageListWithTheProgramAsUserData) {
  Obraz* image = nullptr;
  Obraz* loaded = nullptr;
  xqCanvas* canvas = nullptr;
  xqCanvas* fromRecord = nullptr;
  xqCanvas* fromDrawable = nullptr;
  program.NewImage(image);
  // A missing file still yields a drawable that is registered: it counts among the five below.
  program.NewImage(loaded, Path("missing.png").c_str());
  program.NewCanvas(canvas, 1, 2, 30, 40);
  Image record;
  record.w = 7;
  record.h = 8;
  program.NewCanvas(fromRecord, &record);
  // A canvas made from another drawable takes its screen position, so fromDrawable's x is canvas's
  // 1.
  program.NewCanvas(fromDrawable, canvas);

  Obraz* made[] = {image, loaded, canvas, fromRecord, fromDrawable};
  ASSERT_EQ(scene->GetImageCount(), 5);
  for (Obraz* drawable : made) {
    ASSERT_NE(drawable, nullptr);
    EXPECT_TRUE(scene->HasImage(drawable));
    EXPECT_EQ(drawable->GetUserData(), &program);
  }
  EXPECT_EQ(canvas->GetWidth(), 30);
  EXPECT_EQ(fromDrawable->GetScreenX(), 1);

  // FreeObject takes the pointer by reference: it removes the drawable from the scene, deletes it
  // and nulls the caller's variable, which is why a second call on image is harmless.
  GameAPI::FreeObject(image);
  GameAPI::FreeObject(loaded);
  GameAPI::FreeObject(canvas);
  GameAPI::FreeObject(fromRecord);
  GameAPI::FreeObject(fromDrawable);
  EXPECT_EQ(scene->GetImageCount(), 0);
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(fromDrawable, nullptr);
  GameAPI::FreeObject(image);  // a null pointer: nothing
}

TEST_F(ServicesTest, SoundsJoinTheirList) {
  Dzwieki* sound = nullptr;
  // As with images, a missing WAV still gives a registered sound object.
  program.NewSound(sound, Path("missing.wav").c_str());
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(scene->GetSoundCount(), 1);
  EXPECT_EQ(sound->GetUserData(), &program);
  GameAPI::FreeSound(sound);
  EXPECT_EQ(sound, nullptr);
  EXPECT_EQ(scene->GetSoundCount(), 0);
  GameAPI::FreeSound(sound);
}

TEST_F(ServicesTest, SoundSetsNameTheirFilesFromOne) {
  Dzwieki** set = nullptr;
  // The file names are the base, an index counted from 1 and ".wav": with "sfx/step" and 3,
  // step1.wav to step3.wav.
  program.NewSoundSet(set, "sfx/step", 3);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(scene->GetSoundCount(), 3);
  EXPECT_STREQ(set[0]->GetFileName(), "sfx/step1.wav");
  EXPECT_STREQ(set[1]->GetFileName(), "sfx/step2.wav");
  EXPECT_STREQ(set[2]->GetFileName(), "sfx/step3.wav");
  GameAPI::FreeSoundSet(set, 3);
  EXPECT_EQ(set, nullptr);
  EXPECT_EQ(scene->GetSoundCount(), 0);

  // The empty cases run in a child process so their printed messages can be compared whole; a
  // count of 0 or -1 only prints, and the pointer stays null.
  ruvtest::ChildResult r = ruvtest::RunInChild([&] {
    Dzwieki** none = nullptr;
    program.NewSoundSet(none, "sfx/step", 0);
    GameAPI::FreeSoundSet(none, -1);
    std::printf("|%d", none == nullptr ? 1 : 0);
  });
  EXPECT_EQ(r.out, "\nnew empty sound set!!\nfree empty sound set!!|1");
}

TEST_F(ServicesTest, StandardBackgroundAndScreenshot) {
  program.StdBkg();
  xqCanvas* background = program.GetStdBkg();
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->GetWidth(), 320);
  EXPECT_EQ(background->GetHeight(), 240);
  EXPECT_EQ(background->GetUserData(), &program);
  EXPECT_TRUE(scene->HasImage(background));
  // A second StdBkg replaces the first rather than adding one, so the image count stays at 1.
  program.StdBkg();  // replaces the first
  EXPECT_EQ(scene->GetImageCount(), 1);
  program.FreeStdBkg();
  EXPECT_EQ(program.GetStdBkg(), nullptr);
  EXPECT_EQ(scene->GetImageCount(), 0);

  const std::string shot = Path("shot.bmp");
  // The saved BMP is read back with SDL to check that it holds the whole 320x240 screen.
  GameAPI::SaveScreen(shot.c_str());
  SDL_Surface* saved = SDL_LoadBMP(shot.c_str());
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->w, 320);
  EXPECT_EQ(saved->h, 240);
  SDL_FreeSurface(saved);
}

}  // namespace
