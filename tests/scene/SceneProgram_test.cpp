// Program services that make the scene's own objects: texts, menus and image groups join the
// image list, timers the timer list, each with the program as user data; animation sets are
// cloned, named and shrunk; every release helper unregisters, deletes and nulls the pointer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/GraphAPI.h"
#include "engine/SceneManager.h"
#include "foundation/TempFolderTest.h"
#include "scene/Animacja.h"
#include "scene/SceneProgram.h"
#include "scene/xqMenu.h"
#include "scene/xqObrazContainer.h"
#include "scene/xqTekst.h"
#include "scene/xqTimery.h"
#include "support/DrawingKit.h"

namespace {

// Video is started before the scene is made. SceneManager::Current points at this fixture's scene,
// so every program service registers its objects there.
class ServicesTest : public TempFolderTest {
 protected:
  void SetUp() override {
    ruvtest::StartVideo(320, 240);
    scene = std::make_unique<SceneManager>();
    SceneManager::Current = scene.get();
    TempFolderTest::SetUp();
  }
  // The scene is destroyed while Current still points at it, and only then is Current cleared.
  void TearDown() override {
    scene.reset();
    SceneManager::Current = nullptr;
    TempFolderTest::TearDown();
  }

  std::unique_ptr<SceneManager> scene;
  // Every object the program makes carries this member's address as its user data.
  SceneProgram program;
};

TEST_F(ServicesTest, TextsMenusAndGroupsJoinTheImageListWithTheProgramAsUserData) {
  xqTekst* text = nullptr;
  xqTekst* boxed = nullptr;
  xqMenu* menu = nullptr;
  xqObrazContainer* group = nullptr;
  program.NewText(text, "hello");
  program.NewText(boxed, "boxed", 5, 6, 50, 20, 1, 2, 3, 255);
  // A menu read from a missing file is still made and registered, just with no children.
  program.NewMenu(menu, Path("missing.db").c_str());
  program.NewContainer(group);

  Obraz* made[] = {text, boxed, menu, group};
  ASSERT_EQ(scene->GetImageCount(), 4);
  for (Obraz* drawable : made) {
    ASSERT_NE(drawable, nullptr);
    EXPECT_TRUE(scene->HasImage(drawable));
    EXPECT_EQ(drawable->GetUserData(), &program);
  }
  EXPECT_STREQ(text->GetText(), "hello");
  EXPECT_EQ(boxed->GetScreenX(), 5);
  EXPECT_EQ(boxed->GetWidth(), 50);
  EXPECT_EQ(menu->GetChildren().size(), 0u);

  // FreeObject takes the pointer by reference: it removes the object from the image list, deletes
  // it and nulls the caller's pointer, so a second call on that pointer does nothing.
  GameAPI::FreeObject(text);
  GameAPI::FreeObject(boxed);
  GameAPI::FreeObject(menu);
  GameAPI::FreeObject(group);
  EXPECT_EQ(scene->GetImageCount(), 0);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(group, nullptr);
  GameAPI::FreeObject(text);  // a null pointer: nothing
}

TEST_F(ServicesTest, TimersJoinTheTimerList) {
  xqTimery* timer = nullptr;
  // Delay 250 and 3 cycles are stored as given, and the timer joins the scene's timer list, not
  // its image list.
  program.NewTimer(timer, 250, 3);
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(scene->GetTimerCount(), 1);
  EXPECT_EQ(timer->GetUserData(), &program);
  EXPECT_EQ(timer->GetDelay(), 250);
  EXPECT_EQ(timer->GetCycles(), 3);
  SceneProgram::FreeTimer(timer);
  EXPECT_EQ(timer, nullptr);
  EXPECT_EQ(scene->GetTimerCount(), 0);
  SceneProgram::FreeTimer(timer);
}

// "name#index" of every element of a set.
std::string SetNames(Animacja** set) {
  // Element 0's clone count gives the length of the set.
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
  // The animation file names the bank and two actions: "a" with frames 0 and 1, and "b" with frame
  // 1.
  std::ofstream(path) << "<files> 0 hero.ruv <action> a <f> 0 x 0 0 <f> 1 y 0 0 <action> b <f> 1 z 0 0";

  Animacja** set = nullptr;
  // Without a count, the set holds one element named hero_0 with clone index 0, and it is
  // registered as an image.
  program.NewAnimSet(set, path.c_str());
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(SetNames(set), "hero_0#0 ");
  EXPECT_EQ(set[0]->GetUserData(), &program);
  EXPECT_TRUE(scene->HasImage(set[0]));
  // Added clones continue the numbering (hero_1, hero_2), carry both actions and the program, and
  // each one joins the image list. Adding 0 clones changes nothing.
  program.AddAnimClones(set, 2);
  EXPECT_EQ(SetNames(set), "hero_0#0 hero_1#1 hero_2#2 ");
  EXPECT_EQ(set[2]->GetUserData(), &program);
  EXPECT_EQ(set[2]->GetNofActions(), 2);
  EXPECT_EQ(scene->GetImageCount(), 3);
  program.AddAnimClones(set, 0);
  // Removing index 1 renumbers the set, so the former hero_2 becomes hero_1#1. Element 0 cannot be
  // removed, and an index past the end does nothing.
  SceneProgram::RemoveAnimClone(set, 1);
  EXPECT_EQ(SetNames(set), "hero_0#0 hero_1#1 ");
  EXPECT_EQ(scene->GetImageCount(), 2);
  SceneProgram::RemoveAnimClone(set, 0);  // element 0 stays
  SceneProgram::RemoveAnimClone(set, 2);  // past the end
  EXPECT_EQ(set[0]->GetNofClones(), 2);
  SceneProgram::RemoveAnimClone(set, set[1]);
  SceneProgram::RemoveAnimClone(set, set[0]);
  EXPECT_EQ(SetNames(set), "hero_0#0 ");

  Animacja** copy = nullptr;
  // The copy is a new set whose first element is a separate object.
  program.CopyAnimSet(copy, set);
  EXPECT_NE(copy[0], set[0]);
  EXPECT_EQ(SetNames(copy), "hero_0#0 ");
  SceneProgram::FreeAnimSet(copy);

  Animacja** five = nullptr;
  program.NewAnimSet(five, path.c_str(), 5);
  EXPECT_EQ(five[0]->GetNofClones(), 5);
  // Trimming leaves only element 0, so the image count is 2: one for set and one for five.
  SceneProgram::TrimAnimSet(five);
  EXPECT_EQ(SetNames(five), "hero_0#0 ");
  EXPECT_EQ(scene->GetImageCount(), 2);

  // Clones added one by one and taken out from the middle (the set grows by doubling).
  for (int i = 0; i < 40; i++) program.AddAnimClones(five, 1);
  for (int i = 0; i < 20; i++) SceneProgram::RemoveAnimClone(five, 10);
  program.AddAnimClones(five, 3);
  ASSERT_EQ(five[0]->GetNofClones(), 24);
  for (int i = 0; i < 24; i++) {
    EXPECT_EQ(five[i]->GetCloneIndex(), i);
    EXPECT_STREQ(five[i]->GetFrameName(), ("hero_" + std::to_string(i)).c_str());
  }
  SceneProgram::TrimAnimSet(five);

  // One clone per action / per frame of action 0; element i below that number shows it, z 0.
  Animacja** byActions = nullptr;
  // This set has three elements. Elements 0 and 1 show actions 0 and 1 at z 0, and element 2 keeps
  // the given z of 9. In the by-frames set, element 1 shows frame 1 of action 0.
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

  // Each release nulls its pointer and empties the image list, so freeing an already-null set
  // afterwards does nothing.
  for (Animacja*** each : {&set, &five, &byActions, &byFrames}) SceneProgram::FreeAnimSet(*each);
  EXPECT_EQ(set, nullptr);
  EXPECT_EQ(scene->GetImageCount(), 0);
  SceneProgram::FreeAnimSet(set);
}

}  // namespace
