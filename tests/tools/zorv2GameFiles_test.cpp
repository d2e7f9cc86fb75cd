// The animation editor's files, driven through its keys in the real frame loop: the file
// panel's path, loading pictures, layered pictures and descriptions, descriptions and banks
// written byte for byte, the PNG exports, the preview and the remembered path and file.
#include <SDL/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "EditorKit.h"
#include "engine/GraphAPI.h"
#include "scene/Animacja.h"

namespace {

using ruvtest::RGBA;

class EditorFiles : public ruvtest::EditorTest {
protected:
  // The bank the editor must write for these pictures, made by the bank writer itself.
  static std::string ExpectedBank(std::initializer_list<const char*> pictures, bool w16) {
    std::vector<Image*> images;
    for (const char* path : pictures) {
      Image* image = new Image();
      GraphAPI::LoadImage(image, path);
      images.push_back(image);
    }
    const char* reference = w16 ? "reference.w16" : "reference.ruv";
    if (w16)
      GraphAPI::SaveW16Images(images.data(), reference, static_cast<int>(images.size()));
    else
      GraphAPI::SaveRuvImages(images.data(), reference, static_cast<int>(images.size()));
    for (Image* image : images) delete image;
    std::string bytes = Read(reference);
    std::filesystem::remove(reference);
    return bytes;
  }
  std::string GroupNames(SpreadList* list) {
    std::string names;
    for (int i = 0; i < list->GetGroupCount(); i++) names += std::string(i ? "," : "") + TextOf(list->GroupAt(i));
    return names;
  }
};

TEST_F(EditorFiles, TheTwoTrimmedFieldsNameTheFileAndItsExtensionDecides) {
  WritePicture("data/hero.png", 4, 3, RGBA{200, 30, 30, 255});
  WritePicture("data/hero.PNG", 4, 3, RGBA{200, 30, 30, 255});
  Write("data/scene.xcf", "layers");
  OpenFile("data/ ", " hero.png");
  script->Then([this] {
    EXPECT_EQ(GroupNames(editor->GetImagesList()), "hero.png");
    EXPECT_EQ(editor->GetState(), zorv2Game::kInitial);
    EXPECT_FALSE(editor->GetFilePanel().IsVisible());
  });
  OpenFile("data/", "hero.PNG");  // the extension test is case-sensitive
  OpenFile("data/", "missing.png");
  Write("ab", "x");
  OpenFile("", "ab");  // shorter than three characters: no extension
  OpenFile("data/", "scene.xcf");  // layered: a group named by the file, no layers read
  script->Then([this] {
    EXPECT_EQ(GroupNames(editor->GetImagesList()), "hero.png,scene.xcf");
    EXPECT_EQ(editor->GetImagesList()->GroupAt(0)->GetCount(), 1);
    EXPECT_EQ(editor->GetImagesList()->GroupAt(1)->GetCount(), 0);
  });
  // Esc closes the panel without loading.
  script->Key(SDLK_l, {SDLK_LCTRL}).Key(SDLK_DELETE).Type("data/hero.png").Key(SDLK_ESCAPE);
  script->Then([this] {
    EXPECT_EQ(editor->GetImagesList()->GetGroupCount(), 2);
    EXPECT_EQ(editor->GetState(), zorv2Game::kInitial);
    EXPECT_EQ(TextOf(editor->GetStateLine()), "state: initial");
  });
  Run();
  // The fields are remembered at exit, as they stand.
  EXPECT_EQ(Read("zorv_factory/txtpath"), "data/hero.png");
  EXPECT_EQ(Read("zorv_factory/txtfile"), "scene.xcf");
}

TEST_F(EditorFiles, ALoadedPictureSavedAsAnActionGivesTheDescriptionAndItsBank) {
  WritePicture("hero.png", 5, 3, RGBA{200, 30, 30, 255});
  OpenFile("", "hero.png");
  EnterNextGroup();
  script->Key(SDLK_RETURN);  // an action "new" of the marked picture
  script->Then([this] {
    ASSERT_EQ(editor->GetAnimationList()->GetGroupCount(), 1);
    EXPECT_EQ(TextOf(editor->GetAnimationList()->GroupAt(0)), "new");
    EXPECT_EQ(editor->GetAnimationList()->GroupAt(0)->GetCount(), 1);
  });
  SaveFile("walk.zrv");
  Run();
  EXPECT_EQ(Read("walk.zrv"),
            "<delay>\t1\n<files>\t0\n\t<< >>\twalk.w16\n<action>\tnew\n\t<f>\t0\thero.png\t0\t0\n</action>\n");
  EXPECT_EQ(Read("walk.w16"), ExpectedBank({"hero.png"}, true));
  EXPECT_EQ(Read("zorv_factory/txtpath"), "");
  EXPECT_EQ(Read("zorv_factory/txtfile"), "walk.zrv");
}

TEST_F(EditorFiles, TheBankFollowsTheTypedExtension) {
  WritePicture("hero.png", 2, 2, RGBA{10, 200, 30, 255});
  std::filesystem::create_directory("a");
  OpenFile("", "hero.png");
  EnterNextGroup();
  script->Key(SDLK_RETURN);
  SaveFile("a/b.z32");
  SaveFile("a/c.zrv");
  SaveFile("a/d.ZRV");  // no such extension: nothing
  SaveFile("missing/e.zrv");
  Run();
  EXPECT_EQ(Read("a/b.zrv"), "<delay>\t1\n<files>\t0\n\t<< >>\tb.ruv\n<action>\tnew\n\t<f>\t0\thero.png\t0\t0\n</action>\n");
  EXPECT_EQ(Read("a/b.ruv"), ExpectedBank({"hero.png"}, false));
  EXPECT_FALSE(Exists("a/b.z32"));
  EXPECT_EQ(Read("a/c.w16"), ExpectedBank({"hero.png"}, true));
  EXPECT_TRUE(Exists("a/c.zrv"));
  EXPECT_FALSE(Exists("a/d.ZRV"));
  EXPECT_FALSE(Exists("a/d.w16"));
}

TEST_F(EditorFiles, FramesOfOnePictureShareOneBankPictureAndTheDelayIsClamped) {
  WritePicture("hero.png", 3, 3, RGBA{200, 30, 30, 255});
  WritePicture("tree.png", 2, 4, RGBA{20, 130, 30, 128});
  OpenFile("", "hero.png");
  OpenFile("", "tree.png");  // the cursor stays on hero.png's line
  script->Key(SDLK_RIGHT).Key(SDLK_DOWN);  // hero.png's picture
  script->Key(SDLK_RETURN);
  script->Key(SDLK_SPACE);  // its copy after the marked frame
  script->Key(SDLK_DOWN).Key(SDLK_RIGHT).Key(SDLK_DOWN);  // tree.png's picture
  script->Key(SDLK_SPACE);
  SetValue(SDLK_d, "500");
  script->Then([this] { EXPECT_EQ(editor->GetFrameDelay(), 100); });
  SetValue(SDLK_d, "0");
  script->Then([this] { EXPECT_EQ(editor->GetFrameDelay(), 1); });
  SetValue(SDLK_d, "7");
  SaveFile("two.zrv");
  Run();
  EXPECT_EQ(Read("two.zrv"),
            "<delay>\t7\n<files>\t0\n\t<< >>\ttwo.w16\n<action>\tnew\n"
            "\t<f>\t0\thero.png\t0\t0\n\t<f>\t0\thero.png\t0\t0\n\t<f>\t1\ttree.png\t0\t0\n</action>\n");
  EXPECT_EQ(Read("two.w16"), ExpectedBank({"hero.png", "tree.png"}, true));
}

// A description with loop, hide and sound names, two actions and bank pictures at their own
// places, written in the writer's order: loaded and saved again it comes out the same.
TEST_F(EditorFiles, ADescriptionLoadedAndSavedComesOutByteForByte) {
  Image first, second;
  ruvtest::MakePicture(&first, 5, -7, 6, 4, RGBA{250, 10, 10, 255});
  ruvtest::SetPixelOf(first.img, 1, 1, RGBA{0, 0, 0, 0});
  ruvtest::MakePicture(&second, 0, 0, 3, 5, RGBA{10, 10, 250, 200});
  Image* pictures[] = {&first, &second};
  std::filesystem::create_directory("anim");
  GraphAPI::SaveW16Images(pictures, "anim/walk.w16", 2);
  const std::string body =
      "<loop>\twalk\n<snd>\twalk\t1\tstep\n<hide>\twave\n<action>\twalk\n\t<f>\t0\tw0\t-12\t-40\n"
      "\t<f>\t1\tw1\t3\t4\n<action>\twave\n\t<f>\t1\tv0\t0\t0\n\t<f>\t0\tv1\t7\t8\n</action>\n";
  Write("anim/walk.zrv", "<delay>\t4\n<files>\t0\n\t<< >>\twalk.w16\n" + body);
  OpenFile("anim/", "walk.zrv");
  script->Then([this] {
    EXPECT_EQ(editor->GetFrameDelay(), 4);
    EXPECT_EQ(TextOf(editor->GetValueField()), "4");
    SpreadList* images = editor->GetImagesList();
    ASSERT_EQ(images->GetGroupCount(), 1);
    EXPECT_EQ(TextOf(images->GroupAt(0)), "walk.zrv");
    EXPECT_EQ(images->GroupAt(0)->GetCount(), 2);
    EXPECT_EQ(TextOf(images->GroupAt(0)->EntryAt(1)), "1");
    SpreadList* actions = editor->GetAnimationList();
    ASSERT_EQ(actions->GetGroupCount(), 2);
    EXPECT_EQ(actions->GroupAt(0)->GetLoop(), 1);
    EXPECT_EQ(actions->GroupAt(1)->GetHide(), 1);
    EXPECT_EQ(TextOf(actions->GroupAt(1)->EntryAt(1)), "v1");
    EXPECT_STREQ(actions->GroupAt(0)->EntryAt(1)->GetItem()->GetSoundName(), "step");
    EXPECT_FALSE(actions->GroupAt(0)->IsExpanded());
    EXPECT_EQ(editor->GetActiveWindow(), zorv2Game::kImagesWindow);
  });
  SaveFile("anim/copy.zrv");
  Run();
  EXPECT_EQ(Read("anim/copy.zrv"), "<delay>\t4\n<files>\t0\n\t<< >>\tcopy.w16\n" + body);
  EXPECT_EQ(Read("anim/copy.w16"), Read("anim/walk.w16"));
}

TEST_F(EditorFiles, ActionsWithoutFramesLoadAndSaveWithoutPictures) {
  Image picture;
  ruvtest::MakePicture(&picture, 0, 0, 2, 2, RGBA{250, 10, 10, 255});
  Image* pictures[] = {&picture};
  GraphAPI::SaveW16Images(pictures, "x.w16", 1);
  Write("two.zrv", "<delay>\t2\n<files>\t0\n\t<< >>\tx.w16\n<action>\tempty\n<action>\tfull\n\t<f>\t0\tf0\t1\t1\n</action>\n");
  Write("none.zrv", "<delay>\t2\n<files>\t0\n\t<< >>\tx.w16\n");
  OpenFile("", "two.zrv");
  OpenFile("", "none.zrv");
  script->Then([this] {
    SpreadList* actions = editor->GetAnimationList();
    ASSERT_EQ(actions->GetGroupCount(), 3);
    EXPECT_EQ(TextOf(actions->GroupAt(0)), "empty");
    EXPECT_EQ(actions->GroupAt(0)->GetCount(), 0);
    EXPECT_EQ(actions->GroupAt(1)->GetCount(), 1);
    EXPECT_EQ(actions->GroupAt(2)->GetCount(), 0);
  });
  SaveFile("out.zrv");
  Run();
  // The action that had no name is written with one, so that the file reads back.
  EXPECT_EQ(Read("out.zrv"),
            "<delay>\t2\n<files>\t0\n\t<< >>\tout.w16\n<action>\tempty\n<action>\tfull\n\t<f>\t0\tf0\t1\t1\n"
            "<action>\t_\n</action>\n");
  Animacja reread("out.zrv");
  EXPECT_EQ(reread.GetNofActions(), 3);
  EXPECT_EQ(reread.GetNofFramesOfAction(2), 0);
}

TEST_F(EditorFiles, NamesTypedWithBlanksAreSavedWithUnderscores) {
  WritePicture("hero.png", 2, 2, RGBA{200, 30, 30, 255});
  OpenFile("", "hero.png");
  EnterNextGroup();
  script->Key(SDLK_RETURN);
  script->Key(SDLK_TAB);  // the animation window, the cursor on the new frame
  script->Key(SDLK_UP);   // on the action
  script->Key(SDLK_SPACE).Type(" a").Key(SDLK_RETURN);
  script->Then([this] {
    EXPECT_EQ(editor->GetState(), zorv2Game::kInitial);
    EXPECT_EQ(TextOf(editor->GetAnimationList()->GroupAt(0)), "new a");
  });
  script->Key(SDLK_DOWN);  // on the frame
  script->Key(SDLK_SPACE).Type(" x").Key(SDLK_RETURN);
  script->Key(SDLK_SPACE, {SDLK_LSHIFT});
  script->Then([this] { EXPECT_EQ(editor->GetState(), zorv2Game::kSoundName); });
  script->Type("foot step").Key(SDLK_RETURN);
  script->Then([this] { EXPECT_EQ(editor->GetState(), zorv2Game::kInitial); });
  SaveFile("blank.zrv");
  Run();
  EXPECT_EQ(Read("blank.zrv"),
            "<delay>\t1\n<files>\t0\n\t<< >>\tblank.w16\n<snd>\tnew_a\t0\tfoot_step\n<action>\tnew_a\n"
            "\t<f>\t0\thero.png_x\t0\t0\n</action>\n");
  Animacja reread("blank.zrv");
  EXPECT_STREQ(reread.GetNameOfAction(0), "new_a");
  EXPECT_STREQ(reread.GetActionAt(0)->GetFrameSound(0), "foot_step");
}

// Letters past ASCII typed into a name (a file's, an action's) go into it whole, in UTF-8, never
// as other letters, and Backspace takes off the whole of the last one: the description and its
// bank are saved under the names typed, and the description loads again under its name.
TEST_F(EditorFiles, LettersPastAsciiNameTheFilesAndActionsAsTyped) {
  WritePicture("hero.png", 2, 2, RGBA{200, 30, 30, 255});
  std::filesystem::create_directory("out");
  OpenFile("", "hero.png");
  EnterNextGroup();
  script->Key(SDLK_RETURN);
  script->Key(SDLK_TAB);  // the animation window, the cursor on the new frame
  script->Key(SDLK_UP);   // on the action
  script->Key(SDLK_SPACE).Type("\xC3\x9F").Key(SDLK_RETURN);  // "new" and a sharp s
  script->Key(SDLK_s, {SDLK_LCTRL}).Key(SDLK_DELETE).Type("out/").Key(SDLK_RETURN);
  script->Key(SDLK_DELETE).Type("G\xC3\xA4ste.zrv\xC3\xA9").Key(SDLK_BACKSPACE, {}, 8).Key(SDLK_RETURN);
  ExpectMessage("out/G\xC3\xA4ste.zrv saved with its bank out/G\xC3\xA4ste.w16");
  OpenFile("out/", "G\xC3\xA4ste.zrv");
  ExpectMessage("out/G\xC3\xA4ste.zrv loaded");
  Run();
  EXPECT_EQ(Read("out/G\xC3\xA4ste.zrv"), "<delay>\t1\n<files>\t0\n\t<< >>\tG\xC3\xA4ste.w16\n<action>\tnew\xC3\x9F\n"
                                         "\t<f>\t0\thero.png\t0\t0\n</action>\n");
  EXPECT_EQ(Read("out/G\xC3\xA4ste.w16"), ExpectedBank({"hero.png"}, true));
  Animacja reread("out/G\xC3\xA4ste.zrv");
  EXPECT_STREQ(reread.GetNameOfAction(0), "new\xC3\x9F");
}

TEST_F(EditorFiles, ExportsNameOnePictureEachAndFramesWithoutPictureGetNoNumber) {
  WritePicture("hero.png", 3, 2, RGBA{200, 30, 30, 255});
  WritePicture("tree.png", 2, 2, RGBA{20, 130, 30, 255});
  std::filesystem::create_directory("out");
  OpenFile("", "hero.png");
  OpenFile("", "tree.png");
  script->Key(SDLK_RIGHT).Key(SDLK_DOWN);
  script->Key(SDLK_RETURN).Key(SDLK_SPACE).Key(SDLK_SPACE);  // three frames of hero.png
  script->Key(SDLK_DOWN).Key(SDLK_RIGHT).Key(SDLK_DOWN);
  script->Key(SDLK_RETURN).Key(SDLK_SPACE);  // a second action: two frames of tree.png
  script->Key(SDLK_SPACE, {SDLK_RSHIFT});    // an action "empty" with a frame without picture
  script->Then([this] { EXPECT_EQ(editor->GetAnimationList()->GetGroupCount(), 3); });
  SaveFile("out/walk.avi");
  SaveFile("out/pics.png");
  Run();
  for (int i = 0; i < 5; i++) EXPECT_TRUE(Exists("out/walk" + std::to_string(i) + ".png")) << i;
  EXPECT_FALSE(Exists("out/walk5.png"));
  EXPECT_TRUE(Exists("out/pics0.png"));
  EXPECT_TRUE(Exists("out/pics1.png"));
  EXPECT_FALSE(Exists("out/pics2.png"));
  SDL_Surface* exported = IMG_Load("out/pics1.png");
  ASSERT_NE(exported, nullptr);
  EXPECT_EQ(ruvtest::PixelOf(exported, 0, 0), (RGBA{20, 130, 30, 255}));
  EXPECT_EQ(ruvtest::PixelOf(exported, 2, 0).a, 0);
  SDL_FreeSurface(exported);
  exported = IMG_Load("out/walk3.png");
  ASSERT_NE(exported, nullptr);
  EXPECT_EQ(ruvtest::PixelOf(exported, 1, 1), (RGBA{20, 130, 30, 255}));
  EXPECT_EQ(ruvtest::PixelOf(exported, 5, 5), (RGBA{52, 54, 62, 255}));  // the background
  SDL_FreeSurface(exported);
}

TEST_F(EditorFiles, ThePreviewPlaysTheFirstActionWithNothingSelectedAndAnyKeyStopsIt) {
  Image picture;
  ruvtest::MakePicture(&picture, 0, 0, 2, 2, RGBA{250, 10, 10, 255});
  Image* pictures[] = {&picture};
  GraphAPI::SaveW16Images(pictures, "x.w16", 1);
  Write("x.zrv", "<delay>\t50\n<files>\t0\n\t<< >>\tx.w16\n<action>\tone\n\t<f>\t0\ta\t0\t0\n\t<f>\t0\tb\t0\t0\n"
                 "<action>\ttwo\n\t<f>\t0\tc\t0\t0\n</action>\n");
  OpenFile("", "x.zrv");
  // Ctrl+P held long enough to repeat: the repeats of P stop nothing.
  script->KeyDown(SDLK_LCTRL).KeyDown(SDLK_p).Repeat(SDLK_p, 5);
  script->Then([this] {
    EXPECT_EQ(editor->GetState(), zorv2Game::kPlaying);
    EXPECT_EQ(TextOf(editor->GetStateLine()), "state: playing animation");
    ASSERT_NE(editor->GetBuiltAnimation(), nullptr);
    EXPECT_EQ(editor->GetBuiltAnimation()->IsPlaying(), 1);
    EXPECT_TRUE(scene->HasImage(editor->GetBuiltAnimation()));
    EXPECT_EQ(editor->GetListsSlid(), 1);
    EXPECT_TRUE(editor->GetFramesDisplay().IsEmpty());
    EXPECT_FALSE(Exists("zorv_factory/tmp.ruv"));
    EXPECT_EQ(MessageLine(), "playing one (any key stops it)");
  });
  // A key pressed stops it, and its message goes.
  script->KeyUp(SDLK_p).KeyUp(SDLK_LCTRL);
  script->Key(SDLK_a);
  script->Then([this] {
    EXPECT_EQ(editor->GetState(), zorv2Game::kInitial);
    EXPECT_EQ(editor->GetBuiltAnimation()->IsPlaying(), 0);
    EXPECT_EQ(MessageLine(), "");
  });
  // Ctrl+H hides it and brings the lists back.
  script->Key(SDLK_h, {SDLK_LCTRL});
  script->Then([this] {
    EXPECT_FALSE(editor->GetBuiltAnimation()->IsVisible());
    EXPECT_EQ(editor->GetListsSlid(), 0);
  });
  Run();
}

TEST_F(EditorFiles, NothingIsSavedWithoutActionsAndNothingRememberedWithoutTheFolder) {
  WritePicture("hero.png", 2, 2, RGBA{200, 30, 30, 255});
  OpenFile("", "hero.png");
  SaveFile("walk.zrv");
  script->Then([] { std::filesystem::remove_all("zorv_factory"); });
  Run();
  EXPECT_FALSE(Exists("walk.zrv"));
  EXPECT_FALSE(Exists("walk.w16"));
  EXPECT_FALSE(Exists("zorv_factory"));
}

// Names that do not load, with work in the lists: nothing is added, the background stays, the
// fields show what they showed before, and the message line says why.
TEST_F(EditorFiles, LoadsThatFailLeaveTheWorkAndTheFieldsAsTheyWere) {
  WritePicture("pics/hero.png", 4, 3, RGBA{200, 30, 30, 255});
  Write("pics/bad.png", "not a picture");
  // A GIF of 65535 x 65535 (SDL_image's reader crashed on it): a picture that cannot be read.
  Write("pics/huge.png", std::string("GIF89a\xff\xff\xff\xff\0\0\0,\0\0\0\0\xff\xff\xff\xff\0\x08\x02\0\x01\0;", 29));
  Write("pics/bad.zrv", "not a description either");
  Write("pics/notes.txt", "shopping: bread");
  std::filesystem::create_directories("pics/walk.zrv");
  OpenFile("pics/", "hero.png");
  ExpectMessage("pics/hero.png loaded");
  EnterNextGroup();
  script->Key(SDLK_RETURN);  // an action of it
  const std::pair<const char*, const char*> failures[] = {
      {"typo.png", "pics/typo.png not loaded: no such file"},
      {"bad.png", "pics/bad.png not loaded: not a picture"},
      {"huge.png", "pics/huge.png not loaded: not a picture"},
      {"bad.zrv", "pics/bad.zrv not loaded: not an animation description"},
      {"notes.txt", "pics/notes.txt not loaded: use .png .bmp .jpg .xcf or .zrv"},
      {"walk.zrv", "pics/walk.zrv not loaded: a folder, not a file"}};
  for (const auto& failure : failures) {
    OpenFile("pics/", failure.first);
    ExpectMessage(failure.second);
    script->Then([this] {
      EXPECT_EQ(GroupNames(editor->GetImagesList()), "hero.png");
      EXPECT_EQ(editor->GetAnimationList()->GetGroupCount(), 1);
      EXPECT_EQ(TextOf(editor->GetPathField()), "pics/");
      EXPECT_EQ(TextOf(editor->GetFileField()), "hero.png");
      EXPECT_EQ(editor->GetState(), zorv2Game::kInitial);
    });
  }
  // A background that does not load leaves the one there is.
  OpenFile("pics/", "hero.png", SDLK_b);
  ExpectMessage("pics/hero.png loaded as the background");
  OpenFile("pics/", "bad.png", SDLK_b);
  ExpectMessage("pics/bad.png not loaded: not a picture");
  script->Then([this] {
    EXPECT_EQ(editor->GetBackground()->GetWidth(), 4);
    EXPECT_EQ(ruvtest::PixelOf(editor->GetBackground()->GetImage()->img, 1, 1), (RGBA{200, 30, 30, 255}));
  });
  Run();
  EXPECT_EQ(output,
            "pics/hero.png loaded\npics/typo.png not loaded: no such file\npics/bad.png not loaded: not a picture\n"
            "pics/huge.png not loaded: not a picture\n"
            "pics/bad.zrv not loaded: not an animation description\n"
            "pics/notes.txt not loaded: use .png .bmp .jpg .xcf or .zrv\n"
            "pics/walk.zrv not loaded: a folder, not a file\n"
            "pics/hero.png loaded as the background\npics/bad.png not loaded: not a picture\n");
  EXPECT_EQ(Read("zorv_factory/txtfile"), "hero.png");
}

// Every save says what it did. A description and its bank are both written before either
// replaces an old file: when the description cannot be written, no bank is either, and no
// temporary file is left.
TEST_F(EditorFiles, SavesSayWhatTheyDidAndAFailedSaveReplacesNoFile) {
  WritePicture("hero.png", 2, 2, RGBA{10, 200, 30, 255});
  std::filesystem::create_directories("shelf/walk.zrv");
  SaveFile("empty.zrv");
  ExpectMessage("empty.zrv not saved: no action to save");
  OpenFile("", "hero.png");
  EnterNextGroup();
  script->Key(SDLK_RETURN);
  SaveFile("walk.zrv");
  ExpectMessage("walk.zrv saved with its bank walk.w16");
  SaveFile("missing/walk.zrv");
  ExpectMessage("missing/walk.zrv not saved: no such folder");
  SaveFile("shelf/walk.zrv");
  ExpectMessage("shelf/walk.zrv not saved: a folder has that name");
  SaveFile("walk.ZRV");
  ExpectMessage("walk.ZRV not saved: use .zrv .z32 .png .avi or .bmp");
  script->Then([this] { EXPECT_EQ(TextOf(editor->GetFileField()), "walk.zrv"); });  // the name saved last
  SaveFile("");
  ExpectMessage("nothing saved: no file name");
  SaveFile("shot.bmp").Wait();  // the screenshot's own redraw runs a frame of the script
  ExpectMessage("shot.bmp saved");
  Run();
  EXPECT_EQ(output,
            "empty.zrv not saved: no action to save\nhero.png loaded\nwalk.zrv saved with its bank walk.w16\n"
            "missing/walk.zrv not saved: no such folder\nshelf/walk.zrv not saved: a folder has that name\n"
            "walk.ZRV not saved: use .zrv .z32 .png .avi or .bmp\n"
            "nothing saved: no file name\nshot.bmp saved\n");
  EXPECT_EQ(Read("walk.w16"), ExpectedBank({"hero.png"}, true));
  EXPECT_FALSE(Exists("shelf/walk.w16"));
  EXPECT_TRUE(std::filesystem::is_empty("shelf/walk.zrv"));
  EXPECT_FALSE(Exists("missing"));
  for (const auto& entry : std::filesystem::recursive_directory_iterator("."))
    EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
  SDL_Surface* shot = SDL_LoadBMP("shot.bmp");
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 800);
  SDL_FreeSurface(shot);
}

// The exports go through libpng, compressed: a frame over the 500 x 600 draw window takes a
// few kilobytes, not the 1.2 MB of its pixels.
TEST_F(EditorFiles, ExportsAreCompressedAndSayWhatTheyWrote) {
  WritePicture("hero.png", 40, 60, RGBA{200, 30, 30, 255});
  OpenFile("", "hero.png");
  EnterNextGroup();
  script->Key(SDLK_RETURN).Key(SDLK_SPACE);
  SaveFile("walk.avi");
  ExpectMessage("walk.avi saved as 2 pictures, walk0.png to walk1.png");
  SaveFile("pics.png");
  ExpectMessage("pics.png saved as pics0.png");
  SaveFile("nowhere/walk.avi");
  ExpectMessage("nowhere/walk.avi not saved: nowhere/walk0.png: no such folder");
  Run();
  SDL_Surface* frame = IMG_Load("walk1.png");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->w, 500);
  EXPECT_EQ(frame->h, 600);
  EXPECT_EQ(ruvtest::PixelOf(frame, 10, 10), (RGBA{200, 30, 30, 255}));
  EXPECT_EQ(ruvtest::PixelOf(frame, 300, 300), (RGBA{52, 54, 62, 255}));
  SDL_FreeSurface(frame);
  EXPECT_LT(std::filesystem::file_size("walk1.png"), 20000u);
}

// A description whose bank is missing: the load says so, and no save loses the frames' link to
// their pictures: a description save is refused and says why, the old files stay as they were.
TEST_F(EditorFiles, ADescriptionWhoseBankIsMissingIsNotSavedWithoutItsPictures) {
  const std::string description = "<delay>\t4\n<files>\t0\n\t<< >>\tmissing.w16\n<action>\twalk\n\t<f>\t0\tx\t0\t0\n</action>\n";
  Write("anim/walk.zrv", description);
  OpenFile("anim/", "walk.zrv");
  ExpectMessage("anim/walk.zrv loaded, its bank missing.w16 is missing");
  SaveFile("anim/walk.zrv");
  // It fits its line: nothing of it is cut.
  ExpectMessage("anim/walk.zrv not saved: 1 frame has no picture (missing.w16 not read)");
  // A copy of the frame (Ctrl+C, Ctrl+V in the animation window) keeps the mark too.
  script->Key(SDLK_TAB).Key(SDLK_DOWN).Key(SDLK_RIGHT).Key(SDLK_DOWN);
  script->Key(SDLK_c, {SDLK_LCTRL}).Key(SDLK_v, {SDLK_LCTRL});
  SaveFile("anim/other.zrv");
  script->Then([this] {
    EXPECT_EQ(editor->GetAnimationList()->GroupAt(0)->GetCount(), 2);
    EXPECT_EQ(editor->GetAnimationList()->GroupAt(0)->EntryAt(1)->GetItem()->GetMissingFile(), "missing.w16");
  });
  Run();
  EXPECT_NE(output.find("anim/walk.zrv not saved: 1 frame has no picture (missing.w16 not read)\n"), std::string::npos);
  EXPECT_NE(output.find("anim/other.zrv not saved: 2 frames have no picture (missing.w16 not read)\n"), std::string::npos);
  EXPECT_EQ(Read("anim/walk.zrv"), description);
  EXPECT_FALSE(Exists("anim/walk.w16"));
  EXPECT_FALSE(Exists("anim/other.zrv"));
}

// A bank cut short loads the pictures before the damage, and the load says that the bank is
// incomplete and how many of its pictures were read. A frame whose picture was not read keeps
// the description from being saved; without it, the save writes a whole new bank of the
// pictures read. A whole bank whose frames name more pictures than it has says so.
TEST_F(EditorFiles, ADamagedBankSaysHowManyOfItsPicturesWereRead) {
  Image pictures[3];
  Image* records[3];
  for (int i = 0; i < 3; i++) {
    ruvtest::MakePicture(&pictures[i], 0, 0, 2 + i, 2, RGBA{static_cast<Uint8>(60 * i), 90, 200, 255});
    records[i] = &pictures[i];
  }
  std::filesystem::create_directory("anim");
  GraphAPI::SaveW16Images(records, "anim/walk.w16", 3);
  std::string bank = Read("anim/walk.w16");
  Write("anim/walk.w16", bank.substr(0, bank.size() - 3));  // the last picture's alpha runs cut
  GraphAPI::SaveW16Images(records, "anim/whole.w16", 2);
  Write("anim/walk.zrv", "<delay>\t1\n<files>\t0\n\t<< >>\twalk.w16\n<action>\twalk\n\t<f>\t0\ta\t0\t0\n"
                         "\t<f>\t1\tb\t0\t0\n\t<f>\t2\tc\t0\t0\n</action>\n");
  Write("anim/other.zrv", "<delay>\t1\n<files>\t0\n\t<< >>\twhole.w16\n<action>\tx\n\t<f>\t3\ta\t0\t0\n</action>\n");
  OpenFile("anim/", "walk.zrv");
  ExpectMessage("anim/walk.zrv loaded, its bank walk.w16 is incomplete: read 2 of 3 pictures");
  SaveFile("anim/walk.zrv");
  ExpectMessage("anim/walk.zrv not saved: 1 frame has no picture (walk.w16 not read)");
  // The frame without its picture deleted: the two read are saved in a bank of their own.
  script->Key(SDLK_TAB).Key(SDLK_DOWN).Key(SDLK_RIGHT).Key(SDLK_DOWN).Key(SDLK_DOWN).Key(SDLK_DOWN).Key(SDLK_DELETE);
  SaveFile("anim/saved.zrv");
  ExpectMessage("anim/saved.zrv saved with its bank anim/saved.w16");
  OpenFile("anim/", "other.zrv");
  ExpectMessage("anim/other.zrv loaded, its bank whole.w16 has only 2 pictures");
  Run();
  EXPECT_EQ(Read("anim/walk.w16"), bank.substr(0, bank.size() - 3));
  EXPECT_EQ(Read("anim/saved.zrv"), "<delay>\t1\n<files>\t0\n\t<< >>\tsaved.w16\n<action>\twalk\n"
                                    "\t<f>\t0\ta\t0\t0\n\t<f>\t1\tb\t0\t0\n</action>\n");
  GraphAPI::SaveW16Images(records, "reference.w16", 2);
  EXPECT_EQ(Read("anim/saved.w16"), Read("reference.w16"));
}

// A frame that names a picture its bank (read whole) or its picture files do not hold keeps the
// description from being saved, and the refusal names the frame, the picture and how many there
// are; a bank whose count is past what it holds is told with the count the file gives.
TEST_F(EditorFiles, AFrameNamingAPictureItsBankDoesNotHoldIsNamedWhenASaveIsRefused) {
  Image pictures[11];
  Image* records[11];
  for (int i = 0; i < 11; i++) {
    ruvtest::MakePicture(&pictures[i], 0, 0, 2, 2, RGBA{static_cast<Uint8>(20 * i), 90, 200, 255});
    records[i] = &pictures[i];
  }
  std::filesystem::create_directory("anim");
  GraphAPI::SaveW16Images(records, "anim/hero.w16", 11);
  std::string bank = Read("anim/hero.w16");
  Write("anim/big.w16", std::string(4, '\xff') + bank.substr(4));
  const std::string frames = "<action>\twalk\n\t<f>\t0\tw0\t0\t0\n\t<f>\t999999\tw9\t0\t0\n</action>\n";
  Write("anim/hero.zrv", "<delay>\t1\n<files>\t0\n\t<< >>\thero.w16\n" + frames);
  Write("anim/big.zrv", "<delay>\t1\n<files>\t0\n\t<< >>\tbig.w16\n" + frames);
  OpenFile("anim/", "hero.zrv");
  ExpectMessage("anim/hero.zrv loaded, its bank hero.w16 has only 11 pictures");
  SaveFile("anim/hero.zrv");
  ExpectMessage("anim/hero.zrv not saved: frame w9 names picture 999999, hero.w16 holds 11");
  OpenFile("anim/", "big.zrv");
  SaveFile("anim/big.zrv");  // the first frame without its picture is hero's
  Run();
  EXPECT_NE(output.find("anim/big.zrv loaded, its bank big.w16 is incomplete: read 11 of 4294967295 pictures\n"),
            std::string::npos);
  EXPECT_NE(output.find("anim/big.zrv not saved: frame w9 names picture 999999, hero.w16 holds 11; 2 frames have no "
                        "picture\n"),
            std::string::npos);
  EXPECT_EQ(Read("anim/hero.w16"), bank);
}

// So for a frame naming a picture past the picture files its description lists.
TEST_F(EditorFiles, AFrameNamingAPicturePastItsPictureFilesIsNamedWhenASaveIsRefused) {
  WritePicture("anim/a.png", 4, 4, RGBA{10, 20, 30, 255});
  Write("anim/files.zrv", "<delay>\t1\n<files>\t1\tanim/a.png\n<action>\tx\n\t<f>\t0\tx0\t0\t0\n\t<f>\t5\tx5\t0\t0\n"
                          "</action>\n");
  OpenFile("anim/", "files.zrv");
  ExpectMessage("anim/files.zrv loaded, frame x5 names picture 5, the description lists 1");
  SaveFile("anim/files.zrv");
  ExpectMessage("anim/files.zrv not saved: frame x5 names picture 5, the description lists 1");
  Run();
}

// Records what the message line says each time the scene is drawn.
class MessageWatcher : public Obraz {
public:
  MessageWatcher(zorv2Game& editor, std::vector<std::string>& seen) : editor(editor), seen(seen) { SetZ(1000000); }
  void Draw() override {
    ToolMessageLine* line = editor.GetMessageLine();
    const std::string now = line != nullptr && line->GetText() != nullptr ? line->GetText() : "";
    if (seen.empty() || seen.back() != now) seen.push_back(now);
  }

private:
  zorv2Game& editor;
  std::vector<std::string>& seen;
};

// A load or a save, which may take seconds for a large picture, says what it is doing on the
// message line, drawn before it starts; then what it did.
TEST_F(EditorFiles, LoadsAndSavesSayWhatTheyAreDoingBeforeTheyStart) {
  std::vector<std::string> seen;
  MessageWatcher watcher(*editor, seen);
  SceneManager::Current->AddImage(&watcher);
  WritePicture("pics/hero.png", 400, 300, RGBA{200, 30, 30, 255});
  OpenFile("pics/", "hero.png");
  OpenFile("pics/", "hero.png", SDLK_b);
  script->Key(SDLK_DOWN).Key(SDLK_RIGHT).Key(SDLK_DOWN).Key(SDLK_RETURN);
  SaveFile("walk.zrv");
  OpenFile("pics/", "nothing.png");  // nothing to read: nothing to wait for
  Run();
  SceneManager::Current->RemoveImage(&watcher);
  EXPECT_EQ(seen, (std::vector<std::string>{"", "loading pics/hero.png ...", "pics/hero.png loaded",
                                            "loading pics/hero.png ...", "pics/hero.png loaded as the background",
                                            "saving walk.zrv ...", "walk.zrv saved with its bank walk.w16",
                                            "pics/nothing.png not loaded: no such file"}));
}

// A folder in the bank's place is named as the bank; an export of a frame larger than the
// 500 x 600 canvas (or a loaded background's) says that it was cut; every Ctrl+P says what it
// did.
TEST_F(EditorFiles, MessagesNameTheFileInTheWayAndSayWhatWasCut) {
  WritePicture("hero.png", 600, 700, RGBA{200, 30, 30, 255});
  std::filesystem::create_directories("out/dd.w16");
  OpenFile("", "hero.png");
  EnterNextGroup();
  script->Key(SDLK_RETURN);
  SaveFile("out/dd.zrv");
  ExpectMessage("out/dd.zrv not saved: its bank out/dd.w16: a folder has that name");
  SaveFile("big.avi");
  ExpectMessage("big.avi saved as big0.png, cut to 500 x 600");
  SaveFile("small.png");
  ExpectMessage("small.png saved as small0.png, cut to 500 x 600");
  // The one frame's play has ended: its message is gone from the line.
  script->Key(SDLK_p, {SDLK_LCTRL});
  ExpectMessage("");
  script->Key(SDLK_a);
  script->Key(SDLK_l, {SDLK_LCTRL}).Key(SDLK_p, {SDLK_LCTRL});
  ExpectMessage("path emptied: no path is stored");
  script->Key(SDLK_ESCAPE);
  // With a background loaded the exports are of its size. The message is a little too wide
  // for its line: the two longest names lose what the line needs, and nothing else does.
  WritePicture("bg.png", 300, 200, RGBA{20, 20, 90, 255});
  OpenFile("", "bg.png", SDLK_b);
  script->Key(SDLK_SPACE, {}, ' ');  // a second frame
  SaveFile("out/walk.avi");
  ExpectMessage("out/walk.avi saved as 2 pictures, out/...0.png to out/...1.png, cut to 300 x 200");
  Run();
  EXPECT_NE(output.find("\nplaying new (any key stops it)\n"), std::string::npos);
  EXPECT_NE(output.find("\nout/walk.avi saved as 2 pictures, out/walk0.png to out/walk1.png, cut to 300 x 200\n"),
            std::string::npos);
  EXPECT_FALSE(Exists("out/dd.zrv"));
  SDL_Surface* frame = IMG_Load("big0.png");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->w, 500);
  EXPECT_EQ(frame->h, 600);
  SDL_FreeSurface(frame);
}

// Every text stays in its box: a long path leaves its label as it was; a message about a name
// too long to save shows its reason, the name shortened in its middle, inside its box at the
// foot of the draw window (nothing drawn over the status lines or past the window's edge).
// Standard output keeps the whole message.
TEST_F(EditorFiles, LongNamesAndMessagesStayInTheirBoxes) {
  const std::string name = std::string(300, 'w') + ".zrv";
  std::vector<RGBA> column, edge, label;
  WritePicture("hero.png", 2, 2, RGBA{10, 200, 30, 255});
  OpenFile("", "hero.png");
  EnterNextGroup();
  script->Key(SDLK_RETURN).MoveMouse(700, 300).Wait(2);
  auto screen = [] { return GraphAPI::ScreenSurface; };
  script->Then([&] {
    column = ruvtest::PixelsOf(screen(), 0, 546, 300, 54);
    edge = ruvtest::PixelsOf(screen(), 797, 540, 3, 60);
  });
  script->Key(SDLK_s, {SDLK_LCTRL}).Key(SDLK_DELETE).Wait();
  script->Then([&] { label = ruvtest::PixelsOf(screen(), 300, 10, 60, 18); });
  script->Type(std::string(200, 'p')).Wait();
  script->Then([&] { EXPECT_EQ(ruvtest::PixelsOf(screen(), 300, 10, 60, 18), label); });
  script->Key(SDLK_DELETE).Key(SDLK_RETURN).Key(SDLK_DELETE).Type(name).Key(SDLK_RETURN).Wait();
  script->Then([&] {
    const std::string shown = MessageLine();
    EXPECT_EQ(shown.substr(0, 4), "wwww");
    EXPECT_NE(shown.find("..."), std::string::npos);
    EXPECT_EQ(shown.substr(shown.size() - 31), "not saved: the name is too long");
    EXPECT_LE(MessageWidth(shown, DefaultFont), editor->GetMessageLine()->GetBoxWidth() - 2 * ToolMessageLine::kMargin);
    EXPECT_EQ(ruvtest::PixelsOf(screen(), 0, 546, 300, 54), column);
    EXPECT_EQ(ruvtest::PixelsOf(screen(), 797, 540, 3, 60), edge);
  });
  // The longest reasons fit whole.
  SaveFile("walk.ZRV");
  script->Then([this] {
    EXPECT_EQ(MessageLine(), "walk.ZRV not saved: use .zrv .z32 .png .avi or .bmp");
  });
  Write("walk.txt", "notes");
  OpenFile("", "walk.txt");
  script->Then([this] {
    EXPECT_EQ(MessageLine(), "walk.txt not loaded: use .png .bmp .jpg .xcf or .zrv");
  });
  Run();
  EXPECT_NE(output.find(name + " not saved: the name is too long\n"), std::string::npos);
}

// The path and file remembered at the last exit fill the fields at the start.
TEST_F(EditorFiles, TheFieldsStartWithThePathAndFileRememberedLastTime) {
  WritePicture("pics/hero.png", 4, 3, RGBA{200, 30, 30, 255});
  Write("zorv_factory/txtpath", "pics/");
  Write("zorv_factory/txtfile", "hero.png\nsecond line");
  script->Then([this] {
    EXPECT_EQ(TextOf(editor->GetPathField()), "pics/");
    EXPECT_EQ(TextOf(editor->GetFileField()), "hero.png");
  });
  script->Key(SDLK_l, {SDLK_LCTRL}).Key(SDLK_RETURN).Key(SDLK_RETURN);
  ExpectMessage("pics/hero.png loaded");
  Run();
  EXPECT_EQ(Read("zorv_factory/txtfile"), "hero.png");
}

// A sound field opened and left empty gives the frame no sound name.
TEST_F(EditorFiles, AnEmptySoundNameIsNoSoundName) {
  WritePicture("hero.png", 2, 2, RGBA{200, 30, 30, 255});
  OpenFile("", "hero.png");
  EnterNextGroup();
  script->Key(SDLK_RETURN).Key(SDLK_TAB);
  script->Key(SDLK_SPACE, {SDLK_LSHIFT}).Key(SDLK_RETURN);
  SaveFile("walk.zrv");
  Run();
  EXPECT_EQ(Read("walk.zrv"), "<delay>\t1\n<files>\t0\n\t<< >>\twalk.w16\n<action>\tnew\n\t<f>\t0\thero.png\t0\t0\n</action>\n");
  Animacja reread("walk.zrv");
  EXPECT_EQ(reread.GetActionAt(0)->GetFrameSound(0), nullptr);
}

}  // namespace
