// The animation editor run as a user runs it: a 800 x 600 headless screen, the editor in the
// real frame loop (no frame delay), a frame script of keys, typing and mouse steps, in a fresh
// folder that is the working directory (with zorv_factory/ in it) and is removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "engine/GameAPI.h"
#include "engine/GraphAPI.h"
#include "engine/SceneManager.h"
#include "scene/xqFont.h"
#include "scene/xqTekst.h"
#include "support/DrawingKit.h"
#include "support/FontKit.h"
#include "support/FrameScript.h"
#include "tools/PngWriter.h"
#include "tools/zorv2Game.h"

namespace ruvtest {

class EditorTest : public ::testing::Test {
protected:
  void SetUp() override {
    StartVideo(800, 600);
    char pattern[] = "/tmp/ruv-zorv-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    char* here = getcwd(nullptr, 0);
    previous = here != nullptr ? here : ".";
    std::free(here);
    ASSERT_EQ(chdir(folder.c_str()), 0);
    std::filesystem::create_directory("zorv_factory");
    scene = std::make_unique<SceneManager>();
    SceneManager::Current = scene.get();
    GameAPI::FrameDelay = 0;
    SDL_WarpMouse(0, 0);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    for (SDLKey k : {SDLK_LCTRL, SDLK_LSHIFT, SDLK_RSHIFT, SDLK_SPACE, SDLK_m, SDLK_LALT}) SDL_GetKeyState(nullptr)[k] = 0;
    std::fill(std::begin(SceneManager::EventKeyStates), std::end(SceneManager::EventKeyStates), 0);
    // Key repeat on, as the editors run: a held key sends more presses (FrameScript::Repeat).
    SDL_EnableKeyRepeat(SDL_DEFAULT_REPEAT_DELAY, SDL_DEFAULT_REPEAT_INTERVAL);
    SceneManager::MouseX = SceneManager::MouseY = 0;
    ruvtest::OpenDefaultFont();
    editor = std::make_unique<zorv2Game>();
    script = std::make_unique<FrameScript>();
  }
  void TearDown() override {
    script.reset();
    editor.reset();
    SceneManager::Current = nullptr;
    scene.reset();
    DefaultFont.Close();
    if (chdir(previous.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << previous;
    std::filesystem::remove_all(folder);
  }

  // A new editor and script after a run, in the same folder: another user's session.
  void Restart() {
    script.reset();
    editor = std::make_unique<zorv2Game>();
    std::fill(std::begin(SceneManager::EventKeyStates), std::end(SceneManager::EventKeyStates), 0);
    script = std::make_unique<FrameScript>();
  }

  // Runs the editor until the script's steps are done; the editor has then ended (OnExit).
  // What was written to standard output meanwhile is kept in output (and passed on, so that
  // the messages of checks that failed during the run are seen).
  void Run() {
    ::testing::internal::CaptureStdout();
    editor->Run();
    output = ::testing::internal::GetCapturedStdout();
    std::fwrite(output.data(), 1, output.size(), stdout);
    ASSERT_TRUE(script->Finished());
  }

  // ---- steps ----
  // hero.png (w x h) loaded, its picture the images list's cursor and so the frames display.
  void ShowPicture(int w, int h) {
    WritePicture("hero.png", w, h, RGBA{200, 30, 30, 255});
    OpenFile("", "hero.png");
    EnterNextGroup();
  }
  // An action of three frames of hero.png, all of them shown, the draw window active.
  void ShowThreeFrames() {
    ShowPicture(10, 20);
    script->Key(SDLK_RETURN).Key(SDLK_SPACE).Key(SDLK_SPACE);
    script->Key(SDLK_TAB);  // the animation window: the cursor on the last pasted frame
    script->Key(SDLK_UP).Key(SDLK_UP).Key(SDLK_UP);  // up to the action: all its frames shown
    script->Key(SDLK_TAB);
  }
  // Ctrl+L (or the key given), then the path and the file typed into the two fields, each
  // ended with Enter.
  // Each field is emptied first (Delete), as the fields keep their text from before.
  FrameScript& OpenFile(const std::string& path, const std::string& file, SDLKey command = SDLK_l) {
    script->Key(command, {SDLK_LCTRL});
    script->Key(SDLK_DELETE);
    if (!path.empty()) script->Type(path);
    script->Key(SDLK_RETURN);
    script->Key(SDLK_DELETE);
    if (!file.empty()) script->Type(file);
    return script->Key(SDLK_RETURN);
  }
  FrameScript& SaveFile(const std::string& file) { return OpenFile("", file, SDLK_s); }
  // In the images window on the root head: the next group's picture gets the cursor.
  FrameScript& EnterNextGroup() {
    script->Key(SDLK_DOWN);
    script->Key(SDLK_RIGHT);
    return script->Key(SDLK_DOWN);
  }
  // Ctrl+D or Ctrl+M with a value typed over the field's text.
  FrameScript& SetValue(SDLKey command, const std::string& value, std::initializer_list<SDLKey> enterHeld = {}) {
    script->Key(command, {SDLK_LCTRL});
    script->Key(SDLK_DELETE);
    script->Type(value);
    return script->Key(SDLK_RETURN, enterHeld);
  }

  // ---- files ----
  // A PNG picture of w x h in one colour, written below the folder.
  static void WritePicture(const std::string& path, int w, int h, RGBA colour) {
    Image picture;
    MakePicture(&picture, 0, 0, w, h, colour);
    std::filesystem::path where(path);
    if (where.has_parent_path()) std::filesystem::create_directories(where.parent_path());
    SavePng(picture.img, path.c_str());
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  static void Write(const std::string& path, const std::string& content) {
    std::filesystem::path where(path);
    if (where.has_parent_path()) std::filesystem::create_directories(where.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

  static std::string TextOf(xqTekst* text) {
    return text != nullptr && text->GetText() != nullptr ? text->GetText() : "";
  }
  Obraz* Shown(int i) { return editor->GetFramesDisplay().At(i); }
  void ExpectShownAt(int i, int x, int y) {
    ASSERT_NE(Shown(i), nullptr);
    EXPECT_EQ(Shown(i)->GetScreenX(), x) << "frame " << i;
    EXPECT_EQ(Shown(i)->GetScreenY(), y) << "frame " << i;
  }
  std::string StateLine() { return TextOf(editor->GetStateLine()); }
  std::string MessageLine() { return TextOf(editor->GetMessageLine()); }
  // The message line says that, in the frame it is reached.
  FrameScript& ExpectMessage(const std::string& message) {
    return script->Then([this, message] { EXPECT_EQ(MessageLine(), message); });
  }

  std::string folder;
  std::string previous;
  std::unique_ptr<SceneManager> scene;
  std::unique_ptr<zorv2Game> editor;
  std::unique_ptr<FrameScript> script;
  std::string output;  // standard output of the last Run
};

}  // namespace ruvtest
