// The frame's redraw: after every frame the screen holds what a whole redraw gives, whether the
// scene drew only the parts that changed or everything. A table of scene changes (moves, hiding,
// z, pictures, clips, the cursor, filters, layers, light drawing, texts, animation frames,
// cross-fades, written pixels, images added and removed) is played frame by frame; after each frame the
// screen is compared pixel for pixel with a whole redraw of the same scene onto the screen as it
// was before the frame.
#include "engine/SceneManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/MouseCursor.h"
#include "engine/Obraz.h"
#include "engine/ScreenLog.h"
#include "engine/xqCanvas.h"
#include "scene/Animacja.h"
#include "scene/xqFilter.h"
#include "scene/xqTekst.h"
#include "support/DrawingKit.h"
#include "support/FontKit.h"

namespace {

using ruvtest::RGBA;

// The screen's pixels, row after row.
std::vector<Uint32> ScreenPixels() {
  SDL_Surface* screen = GraphAPI::ScreenSurface;
  std::vector<Uint32> pixels(static_cast<size_t>(screen->w) * screen->h);
  for (int y = 0; y < screen->h; y++)
    std::memcpy(&pixels[static_cast<size_t>(y) * screen->w], static_cast<Uint8*>(screen->pixels) + y * screen->pitch,
                static_cast<size_t>(screen->w) * 4);
  return pixels;
}

void PutScreenPixels(const std::vector<Uint32>& pixels) {
  SDL_Surface* screen = GraphAPI::ScreenSurface;
  for (int y = 0; y < screen->h; y++)
    std::memcpy(static_cast<Uint8*>(screen->pixels) + y * screen->pitch, &pixels[static_cast<size_t>(y) * screen->w],
                static_cast<size_t>(screen->w) * 4);
}

// A w x h picture of colour gradients; alpha: -1 for alpha varying over the picture (0 and 255
// among the values), else that alpha; opaque: a picture without an alpha channel.
void MakeGradient(Image* image, int w, int h, int seed, int alpha, bool opaque = false) {
  GraphAPI::CreateSurface(image, w, h, opaque ? 0 : 1);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const int a = alpha >= 0 ? alpha : (x * 37 + y * 11 + seed) % 5 == 0 ? 0 : (x * 255 / w + y * 7) % 256;
      GraphAPI::PutSurfacePixel(image->img, x, y,
                                SDL_MapRGBA(image->img->format, (x * 9 + seed * 40) % 256, (y * 13 + seed) % 256,
                                            (x * y + seed * 7) % 256, a));
    }
}

Obraz* NewPicture(int w, int h, int seed, int alpha, bool opaque = false) {
  Image image;
  MakeGradient(&image, w, h, seed, alpha, opaque);
  return new Obraz(&image);
}

// An animation that cross-fades, and keeps what its last tick left pending: the whole redraw a
// frame is compared with draws the same cross-fade the frame drew (a draw uses the fade up).
class FadingAnimation : public Animacja {
 public:
  void Tick() override {
    Animacja::Tick();
    pendingAfterTick = IsFadePending();
  }
  void Replay() { fadePending = pendingAfterTick; }

 private:
  int pendingAfterTick = 0;
};

class RedrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ruvtest::StartVideo(320, 240);
    ruvtest::OpenDefaultFont();
    scene = std::make_unique<SceneManager>();
    SceneManager::Current = scene.get();
    SceneManager::ResortRequested = 0;
    SceneManager::AnimateEnabled = 1;
    SceneManager::ScreenUpdateEnabled = 1;
    SceneManager::MouseMoved = 0;
    SceneManager::PartialRedraws = true;
    arrow.reset(NewPicture(7, 11, 5, 180));
    MouseCursor::Current->SetCursor(arrow.get());
    MouseCursor::Current->SetPos(150, 120);
  }
  void TearDown() override {
    faders.clear();
    filters.clear();
    owned.clear();
    arrow.reset();
    scene.reset();
    SceneManager::Current = nullptr;
    SceneManager::PartialRedraws = true;
    DefaultFont.Close();
    GraphAPI::SetAppSize(GraphAPI::ScreenWidth, GraphAPI::ScreenHeight);
  }

  template <class T>
  T* Add(T* drawable, int x, int y, int z) {
    owned.emplace_back(drawable);
    drawable->SetPos(x, y);
    drawable->SetZ(z);
    scene->AddImage(drawable);
    return drawable;
  }
  xqFilter* FilterOf(Obraz* target) {
    filters.push_back(std::make_unique<xqFilter>());
    filters.back()->Link(target);
    return filters.back().get();
  }

  // One frame as the frame loop draws it; then the screen must equal a whole redraw of the
  // scene drawn onto the screen as it was before the frame. Answers the parts the frame drew
  // (0 for the whole scene or only the cursor).
  int Frame(const std::string& what) {
    const std::vector<Uint32> before = ScreenPixels();
    const int mouseMoved = SceneManager::MouseMoved;
    scene->Redraw();
    const int parts = scene->GetLastPartCount();
    std::vector<Obraz*> order;
    for (int i = 0; i < scene->GetImageCount(); i++) order.push_back(scene->GetImageAt(i));
    const std::vector<Uint32> drawn = ScreenPixels();
    // The whole redraw, as the scene draws it, without counting as a change of any surface or
    // of any image (the changes its drawing asks for are dropped, as a redraw drops them).
    const unsigned changes = ScreenLog::Changes;
    ScreenLog scratch;
    ScreenLog* saved = ScreenLog::Current;
    ScreenLog::Current = &scratch;
    SceneManager::Current = nullptr;
    PutScreenPixels(before);
    SceneManager::MouseMoved = mouseMoved;
    for (FadingAnimation* fading : faders) fading->Replay();
    for (Obraz* image : order) image->Draw();
    MouseCursor::Current->ClearUpdate();
    MouseCursor::Current->Draw();
    SceneManager::Current = scene.get();
    ScreenLog::Current = saved;
    ScreenLog::Changes = changes;
    SceneManager::MouseMoved = 0;
    SceneManager::RedrawRequested = 0;
    SceneManager::WholeRedrawRequested = 0;
    const std::vector<Uint32> whole = ScreenPixels();
    size_t differing = 0;
    for (size_t i = 0; i < whole.size(); i++) differing += (whole[i] & 0xFFFFFFu) != (drawn[i] & 0xFFFFFFu);
    EXPECT_EQ(differing, 0u) << what << " (" << parts << " parts)";
    PutScreenPixels(drawn);
    return parts;
  }

  std::unique_ptr<SceneManager> scene;
  std::vector<std::unique_ptr<Obraz>> owned;
  std::vector<std::unique_ptr<xqFilter>> filters;
  std::vector<FadingAnimation*> faders;
  std::unique_ptr<Obraz> arrow;
};

struct Change {
  const char* what;
  std::function<void()> apply;
  bool partial;  // the scene can draw this frame in parts
};

// Plays the changes one frame each, with the whole scene drawn first.
void Play(RedrawTest* test, const std::vector<Change>& changes, const std::function<int(const std::string&)>& frame) {
  SceneManager::RequestRedraw();
  frame("first frame");
  for (const Change& change : changes) {
    change.apply();
    const int parts = frame(change.what);
    if (change.partial)
      EXPECT_GT(parts, 0) << change.what << " was drawn whole";
    else
      EXPECT_EQ(parts, 0) << change.what << " was drawn in parts";
  }
  (void)test;
}

TEST_F(RedrawTest, EveryFrameShowsWhatAWholeRedrawShows) {
  for (int offset : {0, 10}) {
    SCOPED_TRACE("centring offset " + std::to_string(offset));
    GraphAPI::SetAppSize(320 + 2 * offset, 240 + 2 * offset);
    faders.clear();
    filters.clear();
    owned.clear();
    // A background with an alpha channel, every pixel opaque, and pictures of every kind.
    Obraz* ground = Add(NewPicture(320, 240, 1, 255), offset, offset, -10);
    Obraz* sprite = Add(NewPicture(24, 18, 2, -1), 40, 30, 1);
    Obraz* solid = Add(NewPicture(16, 16, 3, 255, true), 100, 60, 2);
    Obraz* faded = Add(NewPicture(30, 20, 4, -1), 150, 100, 3);
    Obraz* turned = Add(NewPicture(30, 20, 6, -1), 200, 40, 4);
    Obraz* lens = Add(NewPicture(40, 40, 7, -1), 240, 150, 5);
    Obraz* glass = Add(NewPicture(60, 60, 8, 200), 230, 140, 0);
    Obraz* light = Add(NewPicture(20, 20, 9, -1), 60, 150, 6);
    Obraz* ghost = Add(NewPicture(24, 18, 12, -1), 200, 120, 11);
    Obraz* doomed = Add(NewPicture(10, 10, 13, -1), 280, 20, 12);
    xqCanvas* canvas = Add(new xqCanvas(0, 0, 20, 10), 120, 200, 7);
    canvas->Fill(10, 200, 30, 160);
    xqTekst* text = Add(new xqTekst(), 20, 200, 8);
    text->SetText("partial");
    text->CreateTxt(250, 250, 250);
    Animacja* walker = Add(new Animacja(), 180, 180, 9);
    for (int i = 0; i < 3; i++) {
      Image* frame = new Image();
      MakeGradient(frame, 12 + 4 * i, 14, 10 + i, -1);
      walker->AddImage(frame);
    }
    AkcjaAnimacji* steps = walker->AddAction("steps");
    for (int i = 0; i < 3; i++) steps->AddFrame(walker->GetImageAt(i), i, std::to_string(i).c_str(), 3 * i, -i);
    steps->SetLoop(1);
    walker->SetDelay(1);
    walker->Play(0);
    // Stands still until it cross-fades (three ticks a frame: two of them fade).
    FadingAnimation* fader = Add(new FadingAnimation(), 90, 120, 10);
    for (int i = 0; i < 3; i++) {
      Image* frame = new Image();
      MakeGradient(frame, 18 - 3 * i, 12 + 2 * i, 20 + i, -1);
      fader->AddImage(frame);
    }
    AkcjaAnimacji* fades = fader->AddAction("fades");
    for (int i = 0; i < 3; i++) fades->AddFrame(fader->GetImageAt(i), i, std::to_string(i).c_str(), 2 * i, i - 1);
    fades->SetLoop(1);
    fader->SetDelay(3);
    faders.push_back(fader);
    FilterOf(faded)->SetOpacity(128);
    FilterOf(turned)->SetAngle(30);
    xqFilter* loupe = FilterOf(lens);
    loupe->AddBlend(glass, xqFilter::LAYER_LOUPE);
    glass->Hide();
    light->SetDrawMode(1, 1);
    MouseCursor* cursor = MouseCursor::Current;

    Play(this,
         {
             {"animation frame", [] {}, true},
             {"move", [&] { sprite->Move(7, 5); }, true},
             {"move partly off the screen", [&] { sprite->SetPos(-10, 230); }, true},
             {"move back", [&] { sprite->SetPos(45, 33); }, true},
             {"hide", [&] { sprite->Hide(); }, true},
             {"show", [&] { sprite->Show(); }, true},
             {"z change", [&] { sprite->SetZ(20); SceneManager::ResortRequested = 1; }, true},
             {"z back under", [&] { sprite->SetZ(1); SceneManager::ResortRequested = 1; }, true},
             {"picture change", [&] { sprite->SetImage(solid->GetImage()); }, true},
             {"clip", [&] { solid->SetClip(102, 62, 110, 70); }, true},
             {"hot-spot offset", [&] { solid->SetLod(-3, 4); }, true},
             {"cross-fade begins", [&] { fader->PlaySmooth(0); }, true},
             {"cross-fade goes on", [] {}, true},
             {"cross-fade over a frame change", [] {}, true},
             {"cross-fade again", [] {}, true},
             {"cross-fade paused", [&] { fader->Pause(); sprite->Move(1, 0); }, true},
             {"cross-fade resumed", [&] { fader->Resume(); }, true},
             {"cross-fade moved at a frame change", [&] { fader->Move(6, -3); }, true},
             {"cross-fade moved while it fades", [&] { fader->Move(-2, 4); }, true},
             {"cross-fade clipped", [&] { fader->SetClip(95, 118, 104, 150); }, true},
             {"cross-fade stopped", [&] { fader->Stop(false); sprite->Move(-1, 0); }, true},
             {"after the cross-fade", [&] { fader->SetClip(0, 0, 400, 400); }, true},
             {"animation paused", [&] { walker->Pause(); sprite->Move(1, 0); }, true},
             {"cursor move alone", [&] { cursor->SetPos(60, 40); SceneManager::MouseMoved = 1; }, false},
             {"cursor move", [&] { walker->Resume(); cursor->SetPos(70, 45); SceneManager::MouseMoved = 1; }, true},
             {"cursor move with a scene change",
              [&] { cursor->SetPos(200, 170); SceneManager::MouseMoved = 1; solid->Move(1, 1); }, true},
             {"cursor hidden", [&] { cursor->Hide(); solid->Move(1, 0); }, true},
             {"cursor shown", [&] { cursor->Show(); solid->Move(-1, 0); }, true},
             {"filter turned", [&] { filters[1]->SetAngle(75); }, true},
             {"filter faded", [&] { filters[0]->SetOpacity(60); }, true},
             {"filtered picture moved", [&] { faded->Move(-20, 10); }, true},
             {"loupe layer moved", [&] { glass->Move(5, 3); }, true},
             {"light drawing moved", [&] { light->Move(9, -4); }, true},
             {"text edited", [&] { text->SetText("whole"); text->CreateTxt(250, 250, 250); }, false},
             {"pixels written", [&] { canvas->Fill(200, 10, 30, 90); }, false},
             {"after written pixels", [&] { canvas->Move(3, 3); }, true},
             {"image removed", [&] { scene->RemoveImage(solid); }, true},
             {"image added", [&] { scene->AddImage(solid); }, true},
             {"image deleted",
              [&] {
                for (auto& drawable : owned)
                  if (drawable.get() == doomed) drawable.reset();
              },
              true},
             {"background moved", [&] { ground->Move(0, 2); }, false},
             {"translucent picture over the uncovered strip", [&] { ghost->SetPos(30, offset); }, true},
             {"another change, the picture still over the strip", [&] { solid->Move(1, 0); }, false},
             {"background back", [&] { ground->Move(0, -2); }, false},
             {"after a whole redraw", [&] { ghost->Move(2, 2); }, true},
             {"background hidden", [&] { ground->Hide(); }, false},
             {"nothing covers the screen", [&] { solid->Move(3, 0); }, false},
         },
         [&](const std::string& what) { return Frame(what); });
  }
}

}  // namespace
