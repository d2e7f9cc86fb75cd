// Animations from and to files: descriptions with image banks or image files, scaling while
// reading, descriptions written back byte for byte, animations made straight from a bank,
// banks written from an animation, and images reloaded from numbered files.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/GraphAPI.h"
#include "engine/SceneManager.h"
#include "foundation/TempFolderTest.h"
#include "scene/Animacja.h"
#include "scene/FrameSoundTable.h"
#include "support/DrawingKit.h"

namespace {

using ruvtest::PixelOf;
using ruvtest::RGBA;

class AnimationFileTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    ruvtest::StartVideo(320, 240);
  }

  // A bank of pictures of the given sizes at the given stored positions, one colour each
  // (red 10, 20, 30 ...); ".w16" or ".ruv" by the name.
  std::string WriteBank(const std::string& name, std::initializer_list<SDL_Rect> pictures) {
    std::filesystem::create_directories(std::filesystem::path(Path(name.c_str())).parent_path());
    const std::string path = Path(name.c_str());
    int i = 0;
    for (const SDL_Rect& r : pictures) {
      Image image;
      ruvtest::MakePicture(&image, r.x, r.y, r.w, r.h, {10 * (i + 1), 0, 0, 255});
      if (name.find(".w16") != std::string::npos)
        GraphAPI::SaveW16(&image, path.c_str(), i == 0);
      else
        GraphAPI::SaveRuv(&image, path.c_str(), i == 0);
      i++;
    }
    return path;
  }
  // A picture file (a BMP under any name: SDL_image knows it by its content) of one colour.
  std::string WritePicture(const char* name, int w, int h, RGBA c) {
    Image image;
    ruvtest::MakePicture(&image, 0, 0, w, h, c);
    SDL_SaveBMP(image.img, Path(name).c_str());
    return Path(name);
  }
};

TEST_F(AnimationFileTest, ABankDescriptionReadsTheBankBesideItAndBuildsFramesAtTheirOffsets) {
  WriteBank("anims/walk.w16", {{5, 6, 3, 2}, {0, 0, 4, 4}});
  Write("anims/walk.zrv",
        "<delay>\t2\n<files>\t0\n\t<< >>\twalk.w16\n<loop>\twalk\n<hide>\tjump\n<snd>\twalk\t1\tstep\n"
        "<action>\twalk\n\t<f>\t0\tw0\t-3\t-2\n\t<f>\t1\tw1\t-4\t-4\n<action>\tjump\n\t<f>\t5\tj0\t0\t0\n"
        "</action>\n");
  Animacja animation(Path("anims/walk.zrv").c_str());
  EXPECT_EQ(animation.GetDelay(), 2);
  ASSERT_EQ(animation.GetImageCount(), 2);
  EXPECT_STREQ(animation.GetFileName(0), "walk.w16");  // the word as written
  EXPECT_EQ(animation.GetImageAt(0)->x, 5);           // the stored position stays the image's
  ASSERT_EQ(animation.GetNofActions(), 2);
  AkcjaAnimacji* walk = animation.GetActionAt(0);
  EXPECT_EQ(walk->GetLoop(), 1);
  EXPECT_EQ(walk->GetDelay(), 2);
  EXPECT_STREQ(walk->GetFrameSound(1), "step");
  EXPECT_EQ(animation.GetActionAt(1)->GetHide(), 1);
  animation.SetPos(50, 60);
  animation.SetFrame(1);
  EXPECT_EQ(animation.GetScreenX(), 46);
  EXPECT_EQ(animation.GetWidth(), 4);
  EXPECT_EQ(PixelOf(animation.GetImage()->img, 0, 0), (RGBA{16, 0, 0, 255}));  // 20 in 5 bits
  // An image index the bank does not have: a frame without picture.
  animation.SetActionFrame(1, 0);
  EXPECT_EQ(animation.GetCurrentFrame()->GetSourceIndex(), -1);
  EXPECT_EQ(animation.GetImage()->img, nullptr);

  // A bank word with a '/' is a path of its own.
  WriteBank("elsewhere/run.ruv", {{0, 0, 2, 2}});
  Write("anims/run.zrv", "<files> 0 " + Path("elsewhere/run.ruv") + " <action> run <f> 0 r 0 0");
  Animacja run(Path("anims/run.zrv").c_str());
  EXPECT_EQ(run.GetImageCount(), 1);
  EXPECT_EQ(run.GetWidth(), 2);
}

TEST_F(AnimationFileTest, ScaledReadingZoomsTheBankAndScalesTheOffsetsWithTheLastFraction) {
  WriteBank("zoom.ruv", {{0, 0, 10, 10}, {0, 0, 31, 21}});
  Write("zoom.zrv", "<delay> 1 <files> 0 zoom.ruv <action> a <f> 1 f -12 -40 <f> 0 g 4 4");
  Animacja animation;
  animation.LoadAnimation(Path("zoom.zrv").c_str(), 0.5f, 0.5f);
  ASSERT_EQ(animation.GetImageCount(), 2);
  EXPECT_EQ(animation.GetImageAt(0)->w, 5);
  // fx = fy = 0.5 (from 15.5 and 10.5): (-12, -40) -> (-5, -19), (4, 4) -> (3, 3)
  EXPECT_EQ(animation.GetActionAt(0)->GetFrame(0)->GetScreenX(), -5);
  EXPECT_EQ(animation.GetActionAt(0)->GetFrame(0)->GetScreenY(), -19);
  EXPECT_EQ(animation.GetActionAt(0)->GetFrame(1)->GetScreenX(), 3);
}

TEST_F(AnimationFileTest, WhatTheWriterWritesReadsBackAndIsWrittenAgainByteForByte) {
  WriteBank("walk.ruv", {{0, 0, 2, 2}, {0, 0, 2, 2}});
  const std::string bankForm =
      "<delay>\t3\n<bank>\tsteps.db\n<files>\t0\n\t<< >>\twalk.ruv\n<loop>\twalk\n<snd>\twalk\t1\tstep\n"
      "<action>\twalk\n\t<f>\t0\tw0\t-12\t-40\n\t<f>\t1\tw1\t-11\t-41\n<action>\tidle\n\t<f>\t-1\tnone\t0\t0\n"
      "</action>\n";
  const std::string a = WritePicture("a.png", 2, 2, {1, 2, 3, 255});
  const std::string b = WritePicture("b.png", 3, 3, {4, 5, 6, 255});
  const std::string listForm = "<delay>\t1\n<files>\t2\n\t<< 0 >>\t" + a + "\n\t<< 1 >>\t" + b +
                               "\n<hide>\tx\n<action>\tx\n\t<f>\t1\tb\t0\t0\n\t<f>\t0\ta\t7\t-7\n</action>\n";
  for (const std::string& text : {bankForm, listForm}) {
    Write("in.zrv", text);
    Animacja animation(Path("in.zrv").c_str());
    EXPECT_TRUE(animation.SaveAnimation(Path("out.zrv").c_str()));
    EXPECT_EQ(Read(Path("out.zrv")), text);
    EXPECT_FALSE(animation.SaveAnimation(Path("missing/out.zrv").c_str()));
  }
  // Nothing is written for an animation without actions.
  Animacja empty;
  EXPECT_FALSE(empty.SaveAnimation(Path("empty.zrv").c_str()));
  EXPECT_FALSE(std::filesystem::exists(Path("empty.zrv")));
}

TEST_F(AnimationFileTest, AnimationStraightFromABankHasOneActionPerImage) {
  WriteBank("three.ruv", {{1, 2, 2, 2}, {3, 4, 2, 2}, {-5, -6, 2, 2}});
  Animacja animation;
  animation.LoadFromImageBank(Path("three").c_str());
  ASSERT_EQ(animation.GetNofActions(), 3);
  EXPECT_EQ(animation.GetDelay(), 1);
  EXPECT_STREQ(animation.GetFileName(0), Path("three.ruv").c_str());
  for (int i = 0; i < 3; i++) {
    EXPECT_STREQ(animation.GetNameOfAction(i), std::to_string(i).c_str());
    EXPECT_STREQ(animation.GetNameOfFrame(i, 0), std::to_string(i).c_str());
    EXPECT_EQ(animation.GetImageAt(i)->x, 0);
  }
  EXPECT_EQ(animation.GetActionAt(2)->GetFrame(0)->GetScreenX(), -5);
  EXPECT_EQ(animation.GetActionAt(1)->GetFrame(0)->GetScreenY(), 4);
}

TEST_F(AnimationFileTest, SaveWritesTheBankBesideTheDescriptionAndBothReadBack) {
  WriteBank("src/hero.w16", {{0, 0, 3, 3}, {0, 0, 2, 2}});
  Write("src/hero.zrv", "<delay> 4 <files> 0 hero.w16 <action> a <f> 1 x 2 3 <f> 0 y 0 0");
  Animacja animation(Path("src/hero.zrv").c_str());
  std::filesystem::create_directories(Path("dst"));
  animation.Save(Path("dst/hero.zrv").c_str());
  EXPECT_EQ(Read(Path("dst/hero.w16")), Read(Path("src/hero.w16")));
  Animacja again(Path("dst/hero.zrv").c_str());
  EXPECT_EQ(again.GetImageCount(), 2);
  EXPECT_EQ(again.GetNofFrames(), 2);
  EXPECT_EQ(again.GetDelay(), 4);

  animation.SaveImages(Path("all.ruv").c_str());
  EXPECT_EQ(GraphAPI::GetImagesNo(Path("all.ruv").c_str()), 2);
  animation.SaveImages(Path("all.png").c_str());
  EXPECT_FALSE(std::filesystem::exists(Path("all.png")));
}

TEST_F(AnimationFileTest, ReloadedImagesReplaceThePicturesOfItsFramesButNotOfItsCopies) {
  WriteBank("two.ruv", {{0, 0, 2, 2}, {0, 0, 2, 2}});
  Write("two.zrv", "<files> 0 two.ruv <action> a <f> 0 x 1 1 <f> 1 y 0 0 <f> 0 z 0 0");
  Animacja animation(Path("two.zrv").c_str());
  Animacja copy(&animation);
  WritePicture("new0.png", 5, 4, {0, 99, 0, 255});  // new1.png is missing
  animation.LoadImages(Path("new").c_str());
  EXPECT_EQ(animation.GetImageAt(0)->w, 5);
  EXPECT_EQ(PixelOf(animation.GetActionAt(0)->GetFrame(2)->GetImage()->img, 4, 3), (RGBA{0, 99, 0, 255}));
  EXPECT_EQ(animation.GetActionAt(0)->GetFrame(0)->GetScreenX(), 1);  // placed as before
  EXPECT_EQ(animation.GetImageAt(1)->img, nullptr);
  EXPECT_EQ(animation.GetActionAt(0)->GetFrame(1)->GetImage()->img, nullptr);
  EXPECT_EQ(PixelOf(copy.GetActionAt(0)->GetFrame(0)->GetImage()->img, 0, 0), (RGBA{10, 0, 0, 255}));
}

TEST_F(AnimationFileTest, DescriptionsThatCannotBeReadLeaveTheAnimationEmpty) {
  Animacja animation;
  animation.LoadAnimation(Path("missing.zrv").c_str(), 1.0f, 1.0f);
  EXPECT_EQ(animation.GetNofActions(), 0);
  animation.LoadAnimation(dir.c_str(), 1.0f, 1.0f);  // a folder
  EXPECT_EQ(animation.GetNofActions(), 0);
  // A description without "<files>" and one naming a folder as its bank read no images.
  Write("nofiles.zrv", "<action> a <f> 0 x 0 0");
  animation.LoadAnimation(Path("nofiles.zrv").c_str(), 1.0f, 1.0f);
  EXPECT_EQ(animation.GetImageCount(), 0);
  EXPECT_EQ(animation.GetNofFrames(), 1);
  Write("folder.zrv", "<files> 0 " + dir + " <action> a");
  animation.LoadAnimation(Path("folder.zrv").c_str(), 1.0f, 1.0f);
  EXPECT_EQ(animation.GetImageCount(), 0);
}

TEST_F(AnimationFileTest, DescriptionsOfManyActionsAndFramesLoadWhole) {
  // 20000 actions, then one action of 20000 frames: each takes its place without the whole
  // list being copied again.
  std::string text = "<delay> 1 <files> 0 none.ruv\n";
  for (int i = 0; i < 20000; i++) text += "<action> a" + std::to_string(i) + " <f> -1 f 0 0\n";
  text += "<action> long\n";
  for (int i = 0; i < 20000; i++) text += "<f> -1 f" + std::to_string(i) + " 1 1\n";
  Write("large.zrv", text + "</action>\n");
  Animacja animation(Path("large.zrv").c_str());
  EXPECT_EQ(animation.GetNofActions(), 20001);
  EXPECT_EQ(animation.GetNofFramesByName("long"), 20000);
}

TEST_F(AnimationFileTest, TheSoundBankOfADescriptionIsReadFromItsFolder) {
  WriteBank("snd/a.ruv", {{0, 0, 2, 2}});
  Write("snd/steps.db", "<bank>\n<wav>\n<s> 0 none.wav </s>\n</wav>\n<anima>\n<c> 0 0 c 0 </c>\n</anima>\n</bank>\n");
  Write("snd/a.zrv", "<bank> steps.db <files> 0 a.ruv <action> a <f> 0 x 0 0");
  Animacja animation(Path("snd/a.zrv").c_str());
  EXPECT_STREQ(animation.GetSoundBankName(), "steps.db");
  ASSERT_NE(animation.GetSoundTable(), nullptr);
  EXPECT_NE(animation.GetSoundTable()->GetCue(0, 0), nullptr);
  Write("snd/b.zrv", "<bank> missing.db <files> 0 a.ruv <action> a <f> 0 x 0 0");
  Animacja without(Path("snd/b.zrv").c_str());
  EXPECT_STREQ(without.GetSoundBankName(), "missing.db");
  EXPECT_EQ(without.GetSoundTable(), nullptr);
}

TEST_F(AnimationFileTest, TheDemoCharacterIsWrittenBackByteForByte) {
  // The demo's description and bank are made by its media script, not by the engine: the
  // engine reads them and writes both back unchanged.
  const char* source = std::getenv("RUV_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const std::string folder = std::string(source) + "/demo/scripts/anims/";
  Animacja hero((folder + "hero.zrv").c_str());
  ASSERT_EQ(hero.GetImageCount(), 11);
  EXPECT_EQ(hero.GetNofActions(), 19);  // walkr, walkl, wave; "go" and "stand" in eight directions
  std::filesystem::create_directories(Path("demo"));
  hero.Save(Path("demo/hero.zrv").c_str());
  EXPECT_EQ(Read(Path("demo/hero.zrv")), Read(folder + "hero.zrv"));
  EXPECT_EQ(Read(Path("demo/hero.w16")), Read(folder + "hero.w16"));
}

}  // namespace
