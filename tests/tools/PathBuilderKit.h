// The walk-path editor worked as a user works it: keys and clicks pushed into the real frame
// loop one frame after another, in a game folder of its own (the menu description, the memory
// files), checks made inside the running editor in the frame they are reached, and what it
// writes to standard output kept for the test.
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/GameAPI.h"
#include "engine/GraphAPI.h"
#include "engine/SceneManager.h"
#include "scene/xqFont.h"
#include "scene/xqPathFinder.h"
#include "scene/xqTekst.h"
#include "support/DrawingKit.h"
#include "support/FontKit.h"
#include "support/FrameScript.h"
#include "support/GameFolder.h"
#include "tools/pathbuilderGame.h"

namespace ruvtest {

inline std::string SourceFile(const std::string& relative) {
  const char* dir = std::getenv("RUV_SOURCE_DIR");
  std::ifstream in(std::string(dir != nullptr ? dir : ".") + "/" + relative, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

class PathBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ruvtest::StartVideo(800, 600);
    GraphAPI::OffsetX = GraphAPI::OffsetY = 0;
    SDL_Event drop;
    while (SDL_PollEvent(&drop)) {
    }
    SDL_WarpMouse(0, 0);
    Uint8* keys = SDL_GetKeyState(nullptr);
    for (SDLKey k : {SDLK_LCTRL, SDLK_LSHIFT, SDLK_SPACE, SDLK_LALT}) keys[k] = 0;
    std::fill(std::begin(SceneManager::EventKeyStates), std::end(SceneManager::EventKeyStates), 0);
    // Key repeat on, as the editor runs: a held key sends more presses (FrameScript::Repeat).
    SDL_EnableKeyRepeat(SDL_DEFAULT_REPEAT_DELAY, SDL_DEFAULT_REPEAT_INTERVAL);
    game.WriteFile("configs/progs/ptbuilder.db", SourceFile("demo/configs/progs/ptbuilder.db"));
    ASSERT_EQ(getcwd(home, sizeof home), home);
    ASSERT_EQ(chdir(game.Path().c_str()), 0);
    ruvtest::OpenDefaultFont();
    scene = std::make_unique<SceneManager>();
    SceneManager::Current = scene.get();
    GameAPI::FrameDelay = 0;
    user = std::make_unique<ruvtest::FrameScript>();
    editor = std::make_unique<pathbuilderGame>();
  }
  void TearDown() override {
    editor.reset();
    user.reset();
    scene.reset();
    SceneManager::Current = nullptr;
    SceneManager::Event = SDL_Event{};
    DefaultFont.Close();
    GameAPI::FrameDelay = 33;
    EXPECT_EQ(chdir(home), 0);
  }

  // A new editor and user after a run, in the same game folder: another session.
  void Restart() {
    editor.reset();
    user.reset();
    std::fill(std::begin(SceneManager::EventKeyStates), std::end(SceneManager::EventKeyStates), 0);
    user = std::make_unique<ruvtest::FrameScript>();
    editor = std::make_unique<pathbuilderGame>();
  }

  // Runs the editor until the user's steps are done; the next program's name. What was written
  // to standard output meanwhile is kept in output (and passed on, so that the messages of
  // checks that failed during the run are seen).
  std::string Run() {
    ::testing::internal::CaptureStdout();
    std::string next = editor->Run();
    output = ::testing::internal::GetCapturedStdout();
    std::fwrite(output.data(), 1, output.size(), stdout);
    return next;
  }

  // Checks made inside the running editor, in the frame they are reached.
  ruvtest::FrameScript& Expect(std::function<void(pathbuilderGame&)> check) {
    pathbuilderGame* e = editor.get();
    return user->Then([e, check] { check(*e); });
  }
  ruvtest::FrameScript& ExpectState(int state) {
    return Expect([state](pathbuilderGame& e) {
      EXPECT_EQ(e.GetState(), state);
      EXPECT_STREQ(e.GetStateText()->GetText(), pathbuilderGame::StateNames[state]);
    });
  }
  // The message line says that, in the frame it is reached.
  ruvtest::FrameScript& ExpectMessage(const std::string& message) {
    return Expect([message](pathbuilderGame& e) { EXPECT_EQ(std::string(e.GetMessageText()->GetText()), message); });
  }
  // Ctrl+S, the name typed over the remembered one, Enter.
  ruvtest::FrameScript& SaveAs(const std::string& name) {
    user->Key(SDLK_s, {SDLK_LCTRL}).Key(SDLK_DELETE, {}, 127).Type(name).Key(SDLK_RETURN, {}, 13);
    return *user;
  }
  ruvtest::FrameScript& OpenFile(const std::string& name) {
    user->Key(SDLK_o, {SDLK_LCTRL}).Key(SDLK_DELETE, {}, 127).Type(name).Key(SDLK_RETURN, {}, 13);
    return *user;
  }

  // Unconnected vertices, each made in "adding/removing" and its chain ended with a right click.
  ruvtest::FrameScript& AddVertices(std::initializer_list<std::pair<int, int>> points) {
    user->Key(SDLK_v);
    for (const auto& p : points) user->Click(p.first, p.second).Click(p.first, p.second, SDL_BUTTON_RIGHT);
    return *user;
  }
  static int X(pathbuilderGame& e, int i) { return e.GetVertex(i)->GetX(); }
  static int Y(pathbuilderGame& e, int i) { return e.GetVertex(i)->GetY(); }
  static std::vector<int> Selection(pathbuilderGame& e) {
    std::vector<int> slots;
    for (xqpathVertex* v : e.GetSelection()) slots.push_back(v->GetIndex());
    return slots;
  }

  ruvtest::GameFolder game;
  char home[4096];
  std::unique_ptr<SceneManager> scene;
  std::unique_ptr<ruvtest::FrameScript> user;
  std::unique_ptr<pathbuilderGame> editor;
  std::string output;  // standard output of the last Run
};

}  // namespace ruvtest
