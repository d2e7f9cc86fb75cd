// Program services: every factory registers what it makes in the right scene list with the
// program as user data, every release helper takes it out, deletes it and nulls the pointer;
// sound sets, the standard background and the screenshot.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Dzwieki.h"
#include "engine/GameAPI.h"
#include "engine/GraphAPI.h"
#include "engine/SceneManager.h"
#include "engine/xqCanvas.h"
#include "foundation/TempFolderTest.h"
#include "scene/Animacja.h"
#include "scene/xqMenu.h"
#include "scene/xqObrazContainer.h"
#include "scene/xqTekst.h"
#include "scene/xqTimery.h"
#include "support/ChildRun.h"
#include "support/DrawingKit.h"

namespace {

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
    SceneManager::Current = nullptr;
    TempFolderTest::TearDown();
  }

  std::unique_ptr<SceneManager> scene;
  GameAPI program;
};

TEST_F(ServicesTest, DrawablesJoinTheImageListWithTheProgramAsUserData) {
  Obraz* image = nullptr;
  Obraz* loaded = nullptr;
  xqTekst* text = nullptr;
  xqTekst* boxed = nullptr;
  xqMenu* menu = nullptr;
  xqCanvas* canvas = nullptr;
  xqCanvas* fromRecord = nullptr;
  xqCanvas* fromDrawable = nullptr;
  xqObrazContainer* group = nullptr;
  program.NewImage(image);
  program.NewImage(loaded, Path("missing.png").c_str());
  program.NewText(text, "hello");
  program.NewText(boxed, "boxed", 5, 6, 50, 20, 1, 2, 3, 255);
  program.NewMenu(menu, Path("missing.db").c_str());
  program.NewCanvas(canvas, 1, 2, 30, 40);
  Image record;
  record.w = 7;
  record.h = 8;
  program.NewCanvas(fromRecord, &record);
  program.NewCanvas(fromDrawable, canvas);
  program.NewContainer(group);

  Obraz* made[] = {image, loaded, text, boxed, menu, canvas, fromRecord, fromDrawable, group};
  ASSERT_EQ(scene->GetImageCount(), 9);
  for (Obraz* drawable : made) {
    ASSERT_NE(drawable, nullptr);
    EXPECT_TRUE(scene->HasImage(drawable));
    EXPECT_EQ(drawable->GetUserData(), &program);
  }
  EXPECT_STREQ(text->GetText(), "hello");
  EXPECT_EQ(boxed->GetScreenX(), 5);
  EXPECT_EQ(boxed->GetWidth(), 50);
  EXPECT_EQ(canvas->GetWidth(), 30);
  EXPECT_EQ(fromDrawable->GetScreenX(), 1);
  EXPECT_EQ(menu->GetChildren().size(), 0u);

  GameAPI::FreeObject(image);
  GameAPI::FreeObject(loaded);
  GameAPI::FreeObject(text);
  GameAPI::FreeObject(boxed);
  GameAPI::FreeObject(menu);
  GameAPI::FreeObject(canvas);
  GameAPI::FreeObject(fromRecord);
  GameAPI::FreeObject(fromDrawable);
  GameAPI::FreeObject(group);
  EXPECT_EQ(scene->GetImageCount(), 0);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(group, nullptr);
  GameAPI::FreeObject(text);  // a null pointer: nothing
}

TEST_F(ServicesTest, TimersAndSoundsJoinTheirLists) {
  xqTimery* timer = nullptr;
  program.NewTimer(timer, 250, 3);
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(scene->GetTimerCount(), 1);
  EXPECT_EQ(timer->GetUserData(), &program);
  EXPECT_EQ(timer->GetDelay(), 250);
  EXPECT_EQ(timer->GetCycles(), 3);
  GameAPI::FreeTimer(timer);
  EXPECT_EQ(timer, nullptr);
  EXPECT_EQ(scene->GetTimerCount(), 0);
  GameAPI::FreeTimer(timer);

  Dzwieki* sound = nullptr;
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
  program.NewSoundSet(set, "sfx/step", 3);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(scene->GetSoundCount(), 3);
  EXPECT_STREQ(set[0]->GetFileName(), "sfx/step1.wav");
  EXPECT_STREQ(set[1]->GetFileName(), "sfx/step2.wav");
  EXPECT_STREQ(set[2]->GetFileName(), "sfx/step3.wav");
  GameAPI::FreeSoundSet(set, 3);
  EXPECT_EQ(set, nullptr);
  EXPECT_EQ(scene->GetSoundCount(), 0);

  ruvtest::ChildResult r = ruvtest::RunInChild([&] {
    Dzwieki** none = nullptr;
    program.NewSoundSet(none, "sfx/step", 0);
    GameAPI::FreeSoundSet(none, -1);
    std::printf("|%d", none == nullptr ? 1 : 0);
  });
  EXPECT_EQ(r.out, "\nnew empty sound set!!\nfree empty sound set!!|1");
}

// "name#index" of every element of a set.
std::string SetNames(Animacja** set) {
  std::string names;
  for (int i = 0; i < set[0]->GetNofClones(); i++)
    names += std::string(set[i]->GetFrameName()) + "#" + std::to_string(set[i]->GetCloneIndex()) + " ";
  return names;
}

TEST_F(ServicesTest, AnimationSetsAreClonedNamedAndShrunk) {
  // Two pictures; action "a" shows both, action "b" the second.
  std::filesystem::create_directories(Path("anims"));
  const std::string bank = Path("anims/hero.ruv");
  for (int i = 0; i < 2; i++) {
    Image picture;
    ruvtest::MakePicture(&picture, 0, 0, 4 + i, 4, {100 * i, 0, 0, 255});
    GraphAPI::SaveRuv(&picture, bank.c_str(), i == 0);
  }
  const std::string path = Path("anims/hero.zrv");
  std::ofstream(path) << "<files> 0 hero.ruv <action> a <f> 0 x 0 0 <f> 1 y 0 0 <action> b <f> 1 z 0 0";

  Animacja** set = nullptr;
  program.NewAnimSet(set, path.c_str());
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(SetNames(set), "hero_0#0 ");
  EXPECT_EQ(set[0]->GetUserData(), &program);
  EXPECT_TRUE(scene->HasImage(set[0]));
  program.AddAnimClones(set, 2);
  EXPECT_EQ(SetNames(set), "hero_0#0 hero_1#1 hero_2#2 ");
  EXPECT_EQ(set[2]->GetUserData(), &program);
  EXPECT_EQ(set[2]->GetNofActions(), 2);
  EXPECT_EQ(scene->GetImageCount(), 3);
  program.AddAnimClones(set, 0);
  GameAPI::RemoveAnimClone(set, 1);
  EXPECT_EQ(SetNames(set), "hero_0#0 hero_1#1 ");
  EXPECT_EQ(scene->GetImageCount(), 2);
  GameAPI::RemoveAnimClone(set, 0);  // element 0 stays
  GameAPI::RemoveAnimClone(set, 2);  // past the end
  EXPECT_EQ(set[0]->GetNofClones(), 2);
  GameAPI::RemoveAnimClone(set, set[1]);
  GameAPI::RemoveAnimClone(set, set[0]);
  EXPECT_EQ(SetNames(set), "hero_0#0 ");

  Animacja** copy = nullptr;
  program.CopyAnimSet(copy, set);
  EXPECT_NE(copy[0], set[0]);
  EXPECT_EQ(SetNames(copy), "hero_0#0 ");
  GameAPI::FreeAnimSet(copy);

  Animacja** five = nullptr;
  program.NewAnimSet(five, path.c_str(), 5);
  EXPECT_EQ(five[0]->GetNofClones(), 5);
  GameAPI::TrimAnimSet(five);
  EXPECT_EQ(SetNames(five), "hero_0#0 ");
  EXPECT_EQ(scene->GetImageCount(), 2);

  // One clone per action / per frame of action 0; element i below that number shows it, z 0.
  Animacja** byActions = nullptr;
  program.NewAnimSetByActions(byActions, path.c_str(), 9);
  ASSERT_EQ(byActions[0]->GetNofClones(), 3);
  EXPECT_EQ(byActions[1]->GetActionNr(), 1);
  EXPECT_EQ(byActions[1]->GetZ(), 0);
  EXPECT_EQ(byActions[0]->GetZ(), 0);
  EXPECT_EQ(byActions[2]->GetZ(), 9);
  Animacja** byFrames = nullptr;
  program.NewAnimSetByFrames(byFrames, path.c_str(), 9);
  ASSERT_EQ(byFrames[0]->GetNofClones(), 3);
  EXPECT_EQ(byFrames[1]->GetActionNr(), 0);
  EXPECT_EQ(byFrames[1]->GetFrameNr(), 1);

  for (Animacja*** each : {&set, &five, &byActions, &byFrames}) GameAPI::FreeAnimSet(*each);
  EXPECT_EQ(set, nullptr);
  EXPECT_EQ(scene->GetImageCount(), 0);
  GameAPI::FreeAnimSet(set);
}

TEST_F(ServicesTest, StandardBackgroundAndScreenshot) {
  program.StdBkg();
  xqCanvas* background = program.GetStdBkg();
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->GetWidth(), 320);
  EXPECT_EQ(background->GetHeight(), 240);
  EXPECT_EQ(background->GetUserData(), &program);
  EXPECT_TRUE(scene->HasImage(background));
  program.StdBkg();  // replaces the first
  EXPECT_EQ(scene->GetImageCount(), 1);
  program.FreeStdBkg();
  EXPECT_EQ(program.GetStdBkg(), nullptr);
  EXPECT_EQ(scene->GetImageCount(), 0);

  const std::string shot = Path("shot.bmp");
  GameAPI::SaveScreen(shot.c_str());
  SDL_Surface* saved = SDL_LoadBMP(shot.c_str());
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->w, 320);
  EXPECT_EQ(saved->h, 240);
  SDL_FreeSurface(saved);
}

}  // namespace
