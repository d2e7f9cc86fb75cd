// Typed names lose their outer blanks; a name that is only a folder names no file.
#include "tools/TypedName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "engine/SceneManager.h"
#include "foundation/TempFolderTest.h"
#include "support/DrawingKit.h"
#include "support/EventKit.h"

namespace {

TEST(TypedName, BlanksAroundTheNameAreDroppedAndFoldersNameNoFile) {
  struct {
    const char* typed;
    const char* name;
    const char* noFile;
  } cases[] = {
      {"out/walk.ptf ", "out/walk.ptf", ""},
      {" \tout/walk.ptf\n", "out/walk.ptf", ""},
      {"my walk.ptf", "my walk.ptf", ""},
      {"out/ ", "out/", "only a folder, no file name"},
      {"out/", "out/", "only a folder, no file name"},
      {"   ", "", "no file name"},
      {nullptr, "", "no file name"},
  };
  for (const auto& c : cases) {
    const std::string name = TrimmedName(c.typed);
    EXPECT_EQ(name, c.name) << (c.typed != nullptr ? c.typed : "null");
    EXPECT_EQ(NoFileName(name), c.noFile) << name;
  }
}

class ReadableName : public TempFolderTest {};

// Why a name names no file to read: no name, a folder, nothing there.
TEST_F(ReadableName, AFolderIsNotAFile) {
  Write("walk.ptf", "graph");
  const std::string folder = Path("rooms");
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  const std::pair<std::string, std::string> cases[] = {
      {Path("walk.ptf"), ""},
      {folder, "a folder, not a file"},
      {folder + "/", "only a folder, no file name"},
      {Path("wlk.ptf"), "no such file"},
      {"", "no file name"},
  };
  for (const auto& c : cases) EXPECT_EQ(NotReadable(c.first), c.second) << c.first;
}

// The editors' fields take a held key's repeats only when they took its press: the Space or
// Enter held from before a field took the keys types nothing into it; a key pressed in the
// field repeats into it.
TEST(ToolFieldTest, AKeyHeldFromBeforeTypesNothing) {
  ruvtest::StartVideo(320, 240);
  std::fill(std::begin(SceneManager::EventKeyStates), std::end(SceneManager::EventKeyStates), 0);
  auto key = [](Uint8 type, SDLKey sym, Uint16 typed) {
    ruvtest::PushKey(type, sym, typed);
    ASSERT_EQ(SDL_PollEvent(&SceneManager::Event), 1);
    SceneManager::NoteKeyEvent();
    SceneManager::SetKeyDown(type == SDL_KEYDOWN);
  };
  ToolField field("");
  key(SDL_KEYDOWN, SDLK_SPACE, ' ');  // the press that opens the field, before it takes keys
  field.Unlock();
  for (int i = 0; i < 3; i++) {
    key(SDL_KEYDOWN, SDLK_SPACE, ' ');
    field.OnKey();
  }
  key(SDL_KEYUP, SDLK_SPACE, 0);
  EXPECT_STREQ(field.GetText(), "");
  for (int i = 0; i < 3; i++) {  // a, then two repeats of it
    key(SDL_KEYDOWN, SDLK_a, 'a');
    field.OnKey();
  }
  key(SDL_KEYDOWN, SDLK_SPACE, ' ');
  field.OnKey();
  EXPECT_STREQ(field.GetText(), "aaa ");
  SceneManager::Event = SDL_Event{};
  std::fill(std::begin(SceneManager::EventKeyStates), std::end(SceneManager::EventKeyStates), 0);
}

}  // namespace
