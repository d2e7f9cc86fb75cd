// File-name fields: the label in front of the field, the text remembered in the memory file
// from one run to the next, and an edit given up with Esc.
#include "tools/toolFileLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/GameAPI.h"
#include "engine/SceneManager.h"
#include "foundation/TempFolderTest.h"
#include "scene/xqFont.h"
#include "scene/xqTekst.h"
#include "support/DrawingKit.h"
#include "support/FontKit.h"

namespace {

class FileFieldTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    ruvtest::StartVideo(320, 240);
    scene = std::make_unique<SceneManager>();
    SceneManager::Current = scene.get();
    ruvtest::OpenDefaultFont();
  }
  void TearDown() override {
    DefaultFont.Close();
    scene.reset();
    SceneManager::Current = nullptr;
    TempFolderTest::TearDown();
  }

  // A key press as the frame loop hands it to the active text.
  static void Press(SDLKey key, char c) {
    SceneManager::Event = SDL_Event{};
    SceneManager::Event.type = SDL_KEYDOWN;
    SceneManager::Event.key.keysym.sym = key;
    SceneManager::Event.key.keysym.unicode = static_cast<Uint16>(c);
    SceneManager::SetKeyDown(1);
  }
  static void Type(xqTekst* text, const std::string& typed) {
    for (char c : typed) {
      Press(static_cast<SDLKey>(c), c);
      text->OnKey();
    }
  }

  std::unique_ptr<SceneManager> scene;
};

TEST_F(FileFieldTest, LabelSitsLeftOfTheFieldOnADarkerBox) {
  toolFileLoader field(nullptr, 100, 50, 200, 20, 60, 70, 110, 255);
  ASSERT_EQ(field.Count(), 2);
  EXPECT_EQ(field.First(), field.GetLabel());
  EXPECT_STREQ(field.GetLabel()->GetText(), "file:");
  // Outside the field, a few pixels apart, its text inside its box with room on either side.
  const int textWidth = DefaultFont.TextWidth("file:");
  xqTekst* label = field.GetLabel();
  EXPECT_LT(label->GetScreenX() + label->GetWidth(), 100);
  EXPECT_GT(label->GetScreenX() + label->GetTextOffsetX(), label->GetScreenX());
  EXPECT_LT(label->GetTextOffsetX() + textWidth, label->GetWidth());
  EXPECT_EQ(label->GetHeight(), 20);
  EXPECT_EQ(ruvtest::PixelOf(field.GetLabel()->GetImage()->img, 0, 0), (ruvtest::RGBA{50, 60, 100, 255}));
  EXPECT_EQ(field.GetField()->GetScreenX(), 100);
  EXPECT_EQ(field.GetField()->GetWidth(), 200);
  EXPECT_EQ(ruvtest::PixelOf(field.GetField()->GetImage()->img, 0, 0), (ruvtest::RGBA{60, 70, 110, 255}));
  EXPECT_STREQ(field.GetText(), "");
  EXPECT_EQ(field.GetMemoryFile(), nullptr);

  field.Hide();  // the owner shows and hides both at once
  EXPECT_FALSE(field.GetLabel()->IsVisible());
  EXPECT_FALSE(field.GetField()->IsVisible());
}

TEST_F(FileFieldTest, MemoryFileIsCreatedEmptyAndReceivesTheText) {
  const std::string memory = Path("graph_field");
  GameAPI editor;
  {
    toolFileLoader field(memory.c_str(), 100, 50, 200, 20, 60, 70, 110, 255);
    EXPECT_TRUE(ruvtest::FileExistsNow(memory.c_str()));
    EXPECT_EQ(Read(memory), "");
    field.BeginEdit(&editor);
    EXPECT_TRUE(editor.IsActiveText(field.GetField()));
    Type(field.GetField(), "rooms/hall.ptf");
    EXPECT_STREQ(field.GetText(), "rooms/hall.ptf");
    editor.ClearActiveText();
  }
  EXPECT_EQ(Read(memory), "rooms/hall.ptf");

  // The next run shows it again, byte for byte.
  toolFileLoader again(memory.c_str(), 100, 50, 200, 20, 60, 70, 110, 255);
  EXPECT_STREQ(again.GetText(), "rooms/hall.ptf");
}

TEST_F(FileFieldTest, EscRestoresTheTextFromBeforeTheEdit) {
  const std::string memory = Write("bkg_field", "pics/old.png");
  GameAPI editor;
  {
    toolFileLoader field(memory.c_str(), 100, 50, 200, 20, 60, 70, 110, 255);
    field.BeginEdit(&editor);
    Press(SDLK_BACKSPACE, 8);
    field.GetField()->OnKey();
    Type(field.GetField(), "jpg");
    EXPECT_STREQ(field.GetText(), "pics/old.pnjpg");
    field.CancelEdit();
    EXPECT_STREQ(field.GetText(), "pics/old.png");
    editor.ClearActiveText();
  }
  EXPECT_EQ(Read(memory), "pics/old.png");
}

TEST_F(FileFieldTest, AMemoryFileThatCannotBeWrittenLosesNothingElse) {
  const std::string memory = dir + "/no/such/folder/field";
  {
    toolFileLoader field(memory.c_str(), 100, 50, 200, 20, 60, 70, 110, 255);
    EXPECT_STREQ(field.GetText(), "");
  }
  EXPECT_FALSE(ruvtest::FileExistsNow(memory.c_str()));
}

}  // namespace
