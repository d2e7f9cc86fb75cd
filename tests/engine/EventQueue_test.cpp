// Events that do not fit into SDL's queue are kept, in order, and reach the frame loop in the
// next frames: a name typed faster than a frame takes in arrives whole.
#include "engine/EventQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/GameAPI.h"
#include "engine/SceneManager.h"
#include "support/DrawingKit.h"
#include "support/EventKit.h"

namespace {

// Writes down the characters of the key presses and counts the releases and the frames.
class TypingProgram : public GameAPI {
public:
  std::string typed;
  int releases = 0;
  void OnKeyDown() override { typed += static_cast<char>(SceneManager::GetKey()); }
  void OnKeyUp() override { releases++; }
};

SDL_Event Key(Uint8 type, char c) {
  SDL_Event event = {};
  event.type = type;
  event.key.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = static_cast<SDLKey>(c);
  event.key.keysym.unicode = type == SDL_KEYDOWN ? static_cast<Uint16>(c) : 0;
  return event;
}

class EventQueueTest : public ::testing::Test {
protected:
  void SetUp() override {
    ruvtest::StartVideo(320, 240);
    Drain();
    scene = std::make_unique<SceneManager>();
    SceneManager::Current = scene.get();
    eventqueue::Install();
    GameAPI::FrameDelay = 0;
  }
  void TearDown() override {
    Drain();
    scene.reset();
    SceneManager::Current = nullptr;
    GameAPI::FrameDelay = 33;
  }
  static void Drain() {
    eventqueue::DropKept();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
  }
  // The text typed as the window system delivers it: each press and release, offered to the
  // filter as SDL offers what it reads.
  static void Offer(const std::string& text) {
    for (char c : text) {
      SDL_Event down = Key(SDL_KEYDOWN, c), up = Key(SDL_KEYUP, c);
      eventqueue::Offer(&down);
      eventqueue::Offer(&up);
    }
  }
  std::unique_ptr<SceneManager> scene;
};

// SDL's queue full, then 240 characters at once: the queue's presses first, then every kept
// one, in order, over the next frames; a motion event is not kept, the close is, behind them.
TEST_F(EventQueueTest, EventsPastSdlsRoomArriveInOrderInTheNextFrames) {
  const std::string queued(eventqueue::kSdlQueueRoom / 2, 'q');
  for (char c : queued) {
    ruvtest::PushKey(SDL_KEYDOWN, static_cast<SDLKey>(c), static_cast<Uint16>(c));
    ruvtest::PushKey(SDL_KEYUP, static_cast<SDLKey>(c));
  }
  std::string name;
  for (int i = 0; i < 15; i++) name += "bookkeeper_2000_";
  Offer(name);
  SDL_Event motion = {};
  motion.type = SDL_MOUSEMOTION;
  EXPECT_EQ(eventqueue::Offer(&motion), 0);
  SDL_Event quit = {};
  quit.type = SDL_QUIT;
  EXPECT_EQ(eventqueue::Offer(&quit), 0);
  EXPECT_EQ(eventqueue::KeptCount(), 2 * 240 + 1);

  // What is waiting, as the editors look at it: SDL's queue first, then the kept events.
  SDL_Event waiting[200];
  ASSERT_EQ(eventqueue::PeekKeyEvents(waiting, 200), 200);
  EXPECT_EQ(waiting[0].key.keysym.sym, SDLK_q);
  EXPECT_EQ(waiting[eventqueue::kSdlQueueRoom].key.keysym.sym, SDLK_b);

  TypingProgram program;
  EXPECT_STREQ(program.Run(), "exit");
  EXPECT_EQ(program.typed, queued + name);
  EXPECT_EQ(program.releases, static_cast<int>(queued.size() + name.size()));
  EXPECT_EQ(eventqueue::KeptCount(), 0);
}

// With room in SDL's queue and nothing kept, every event goes into it; the kept events are
// bounded, but the window's close is kept past the bound.
TEST_F(EventQueueTest, SdlsQueueTakesWhatFitsAndTheKeptEventsAreBounded) {
  SDL_Event press = Key(SDL_KEYDOWN, 'a');
  EXPECT_EQ(eventqueue::Offer(&press), 1);
  for (int i = 0; i < eventqueue::kSdlQueueRoom; i++) ruvtest::PushKey(SDL_KEYDOWN, SDLK_a, 'a');
  for (int i = 0; i < eventqueue::kMaxKeptEvents + 10; i++) EXPECT_EQ(eventqueue::Offer(&press), 0);
  EXPECT_EQ(eventqueue::KeptCount(), eventqueue::kMaxKeptEvents);
  SDL_Event quit = {};
  quit.type = SDL_QUIT;
  eventqueue::Offer(&quit);
  EXPECT_EQ(eventqueue::KeptCount(), eventqueue::kMaxKeptEvents + 1);
  // Emptied by reading: the next event goes straight into SDL's queue again.
  TypingProgram program;
  program.Run();
  EXPECT_EQ(program.typed.size(), static_cast<size_t>(eventqueue::kSdlQueueRoom + eventqueue::kMaxKeptEvents));
  EXPECT_EQ(eventqueue::Offer(&press), 1);
}

}  // namespace
