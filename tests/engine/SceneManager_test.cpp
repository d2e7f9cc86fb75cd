// The scene list: drawing order read back from the screen, the hit query, the button offers,
// sounds and timers served once per frame, and walks that survive callbacks changing the lists.
#include "engine/SceneManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/Dzwieki.h"
#include "engine/MouseCursor.h"
#include "engine/xqCanvas.h"
#include "scene/xqButton.h"
#include "scene/xqTimery.h"
#include "support/DrawingKit.h"

namespace {

using ruvtest::PixelOf;
using ruvtest::RGBA;

class SceneTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ruvtest::StartVideo(800, 600);
    scene = std::make_unique<SceneManager>();
    SceneManager::Current = scene.get();
    MouseCursor::Current->Hide();
    SceneManager::ResortRequested = 0;
    SceneManager::AnimateEnabled = 1;
    SceneManager::ScreenUpdateEnabled = 1;
    SceneManager::MouseMoved = 0;
  }
  void TearDown() override
  {
    owned.clear();  // the canvases leave the scene list themselves
    scene.reset();
    SceneManager::Current = nullptr;
  }

  // A registered opaque canvas.
  xqCanvas* AddCanvas(int x, int y, int w, int h, RGBA colour, int z)
  {
    owned.push_back(std::make_unique<xqCanvas>(x, y, w, h));
    xqCanvas* canvas = owned.back().get();
    canvas->Fill(colour.r, colour.g, colour.b, colour.a);
    canvas->SetZ(z);
    scene->AddImage(canvas);
    return canvas;
  }

  std::vector<Obraz*> ListedImages() const
  {
    std::vector<Obraz*> listed;
    for (int i = 0; i < scene->GetImageCount(); i++)
      listed.push_back(scene->GetImageAt(i));
    return listed;
  }

  std::unique_ptr<SceneManager> scene;
  std::vector<std::unique_ptr<xqCanvas>> owned;
};

const RGBA kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kGrey{90, 90, 90, 255};

TEST_F(SceneTest, ImagesAreKeptInZOrderWithTiesByCreation)
{
  xqCanvas* a = AddCanvas(0, 0, 4, 4, kRed, 5);    // created first
  xqCanvas* b = AddCanvas(0, 0, 4, 4, kGreen, 5);  // same z, created later
  xqCanvas* low = AddCanvas(0, 0, 4, 4, kBlue, -3);
  EXPECT_EQ((std::vector<Obraz*>{low, a, b}), ListedImages());

  // Registered in the other order, the creation order still decides.
  scene->RemoveImage(a);
  scene->AddImage(a);
  xqCanvas* top = AddCanvas(0, 0, 4, 4, kGrey, 5);
  EXPECT_EQ((std::vector<Obraz*>{low, a, b, top}), ListedImages());

  // A z change re-sorts before the next drawing.
  low->SetZ(9);
  EXPECT_EQ(1, SceneManager::ResortRequested);
  scene->Redraw();
  EXPECT_EQ((std::vector<Obraz*>{a, b, top, low}), ListedImages());

  // Null and duplicates are ignored; removing an unlisted image does nothing.
  scene->AddImage(nullptr);
  scene->AddImage(a);
  xqCanvas stranger;
  scene->RemoveImage(&stranger);
  EXPECT_EQ(4, scene->GetImageCount());
}

// Many images registered, removed and registered again in a scrambled order: the list holds
// each once, in drawing order, whichever way it is read.
TEST_F(SceneTest, ManyImagesAddedAndRemovedInAnyOrderStayInDrawingOrder)
{
  std::vector<xqCanvas*> canvases;
  for (int i = 0; i < 300; i++)
    canvases.push_back(AddCanvas(0, 0, 2, 2, kRed, (i * 37) % 11 - 5));
  for (int i = 0; i < 300; i += 3)
    scene->RemoveImage(canvases[static_cast<size_t>(i)]);
  for (int i = 0; i < 300; i += 6)
    scene->AddImage(canvases[static_cast<size_t>(i)]);
  canvases[1]->SetZ(100);
  scene->Redraw();
  std::vector<Obraz*> listed = ListedImages();
  ASSERT_EQ(250u, listed.size());
  for (size_t i = 1; i < listed.size(); i++)
    EXPECT_LT(CompareDrawOrder(listed[i - 1], listed[i]), 0) << i;
  EXPECT_EQ(canvases[1], listed.back());
  EXPECT_FALSE(scene->HasImage(canvases[3]));
  EXPECT_TRUE(scene->HasImage(canvases[6]));
  // The hit query walks the same order: the topmost image of z 5 at most.
  EXPECT_EQ(5, scene->GetImgAt(1, 1, 1, 0, -100, 5)->GetZ());
}

// Overlapping pictures: what ends up on the screen is the highest z, and for equal z the one
// created last, whatever order they were registered in.
TEST_F(SceneTest, RedrawPaintsInZOrderOnTheScreen)
{
  AddCanvas(0, 0, 800, 600, kGrey, -100);
  owned.push_back(std::make_unique<xqCanvas>(10, 10, 20, 20));  // created first, registered later
  xqCanvas* older = owned.back().get();
  older->Fill(0, 255, 0, 255);
  AddCanvas(15, 15, 20, 20, kRed, 2);  // the same z, created later
  older->SetZ(2);
  scene->AddImage(older);
  AddCanvas(25, 25, 20, 20, kBlue, 1);  // lower z, registered last

  SceneManager::RedrawRequested = 1;
  scene->Redraw();
  SDL_Surface* screen = GraphAPI::ScreenSurface;
  EXPECT_EQ(kGreen, PixelOf(screen, 12, 12));  // only the older one
  EXPECT_EQ(kRed, PixelOf(screen, 20, 20));    // the newer one of equal z lies above
  EXPECT_EQ(kRed, PixelOf(screen, 30, 30));    // z 2 over z 1
  EXPECT_EQ(kBlue, PixelOf(screen, 40, 40));
  EXPECT_EQ(kGrey, PixelOf(screen, 100, 100));
  EXPECT_EQ(0, SceneManager::RedrawRequested);
}

TEST_F(SceneTest, RedrawRequestWaitsForTheFirstImage)
{
  SceneManager::RedrawRequested = 1;
  scene->Redraw();
  EXPECT_EQ(1, SceneManager::RedrawRequested);
  AddCanvas(0, 0, 10, 10, kRed, 0);
  scene->Redraw();
  EXPECT_EQ(0, SceneManager::RedrawRequested);
  EXPECT_EQ(kRed, PixelOf(GraphAPI::ScreenSurface, 5, 5));
}

TEST_F(SceneTest, GetImgAtFindsTheTopmostHitOrFallsBackToTheLowest)
{
  xqCanvas* ground = AddCanvas(0, 0, 800, 600, kGrey, 0);
  xqCanvas* a = AddCanvas(100, 100, 50, 50, kRed, 3);
  xqCanvas* b = AddCanvas(120, 120, 50, 50, kGreen, 3);
  xqCanvas* hidden = AddCanvas(100, 100, 80, 80, kBlue, 8);
  hidden->Hide();

  EXPECT_EQ(b, scene->GetImgAt(130, 130, 1, 1, 0, 100));
  EXPECT_EQ(hidden, scene->GetImgAt(130, 130, 0, 1, 0, 100));  // visibility not checked
  EXPECT_EQ(b, scene->GetImgAt(130, 130, 1, 1, 0, 3));  // the walk stops above z 3
  EXPECT_EQ(a, scene->GetImgAt(105, 105, 1, 1, 0, 100));
  EXPECT_EQ(ground, scene->GetImgAt(500, 500, 1, 1, 0, 100));  // nothing else hit: the lowest
  EXPECT_EQ(nullptr, scene->GetImgAt(500, 500, 1, 1, 1, 100));  // the lowest is out of range
  EXPECT_EQ(b, scene->GetImgAt(130, 130, 1, 1, 1, 5));
}

class CountingButton : public xqButton {
public:
  int clicks = 0, releases = 0;
  void OnClick() override { clicks++; }
  void OnRel() override { releases++; }
};

TEST_F(SceneTest, PressGoesToTheHighestButtonAndEqualZToTheLaterPicture)
{
  xqCanvas* lowPicture = AddCanvas(0, 0, 50, 50, kRed, 5);
  xqCanvas* highPicture = AddCanvas(10, 10, 50, 50, kGreen, 7);
  CountingButton low, high;
  low.SetImages(lowPicture, nullptr, nullptr);
  high.SetImages(highPicture, nullptr, nullptr);
  scene->AddButton(&high);
  scene->AddButton(&low);
  EXPECT_EQ(1, scene->PressButtons(20, 20));
  EXPECT_EQ(1, high.clicks);
  EXPECT_EQ(0, low.clicks);
  EXPECT_EQ(1, scene->PressButtons(5, 5));  // only the low one lies there
  EXPECT_EQ(1, low.clicks);
  EXPECT_EQ(0, scene->PressButtons(300, 300));
  EXPECT_EQ(1, scene->ReleaseButtons(20, 20));
  EXPECT_EQ(1, high.releases);

  // Equal z: the button whose normal picture was created later comes first.
  xqCanvas* first = AddCanvas(100, 100, 50, 50, kRed, 4);
  xqCanvas* second = AddCanvas(100, 100, 50, 50, kBlue, 4);
  CountingButton onFirst, onSecond;
  onSecond.SetImages(second, nullptr, nullptr);
  onFirst.SetImages(first, nullptr, nullptr);
  scene->AddButton(&onSecond);
  scene->AddButton(&onFirst);
  scene->PressButtons(120, 120);
  EXPECT_EQ(0, onFirst.clicks);
  EXPECT_EQ(1, onSecond.clicks);

  for (xqButton* button : {static_cast<xqButton*>(&low), static_cast<xqButton*>(&high),
                           static_cast<xqButton*>(&onFirst), static_cast<xqButton*>(&onSecond)})
    scene->RemoveButton(button);
  EXPECT_EQ(0, scene->GetButtonCount());
}

// Buttons of equal keys (bare ones, or ones sharing a picture) stay in the order they were
// made, and the first made takes a press; a button whose picture changes keeps its place until
// the next button is added, then moves to the place of its new z.
TEST_F(SceneTest, EqualButtonsKeepCreationOrderAndAKeyChangeMovesAtTheNextAdd)
{
  xqCanvas* shared = AddCanvas(0, 0, 50, 50, kRed, 3);
  CountingButton first, second, third, bare;
  for (CountingButton* button : {&first, &second, &third})
    button->SetImages(shared, nullptr, nullptr);
  for (CountingButton* button : {&first, &second, &third, &bare})
    scene->AddButton(button);
  EXPECT_EQ(&first, scene->GetButtonAt(0));
  EXPECT_EQ(&second, scene->GetButtonAt(1));
  EXPECT_EQ(&third, scene->GetButtonAt(2));
  EXPECT_EQ(&bare, scene->GetButtonAt(3));
  EXPECT_EQ(1, scene->PressButtons(10, 10));
  EXPECT_EQ(1, first.clicks);

  xqCanvas* top = AddCanvas(0, 0, 50, 50, kGreen, 9);
  third.SetImages(top, nullptr, nullptr);
  scene->PressButtons(10, 10);  // not moved yet
  EXPECT_EQ(2, first.clicks);
  EXPECT_EQ(0, third.clicks);
  EXPECT_EQ(&third, scene->GetButtonAt(2));
  CountingButton later;
  scene->AddButton(&later);
  EXPECT_EQ(&third, scene->GetButtonAt(0));
  EXPECT_EQ(&first, scene->GetButtonAt(1));
  EXPECT_EQ(&later, scene->GetButtonAt(4));  // bare, made last
  scene->PressButtons(10, 10);
  EXPECT_EQ(1, third.clicks);
  EXPECT_EQ(2, first.clicks);

  for (CountingButton* button : {&first, &second, &third, &bare, &later})
    scene->RemoveButton(button);
}

// Whatever the mix of adds, picture changes, removals and reads, the button list reads as if
// the whole list were sorted again at every add with each button's keys as they are then:
// (z, id) descending, equal keys in creation order.
TEST_F(SceneTest, ButtonListReadsAsSortedAtEveryAdd)
{
  std::vector<xqCanvas*> pictures;
  for (int i = 0; i < 6; i++)
    pictures.push_back(AddCanvas(0, 0, 4, 4, kRed, i % 3));
  auto before = [](const xqButton* a, const xqButton* b) {
    if (a->GetSortZ() != b->GetSortZ())
      return a->GetSortZ() > b->GetSortZ();
    if (a->GetSortId() != b->GetSortId())
      return a->GetSortId() > b->GetSortId();
    return a->GetId() < b->GetId();
  };
  std::vector<std::unique_ptr<xqButton>> made;
  std::vector<xqButton*> expected;  // sorted at every add
  unsigned seed = 12345;
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  auto check = [&](int step) {
    ASSERT_EQ(static_cast<int>(expected.size()), scene->GetButtonCount()) << step;
    for (size_t i = 0; i < expected.size(); i++)
      ASSERT_EQ(expected[i], scene->GetButtonAt(static_cast<int>(i))) << "step " << step << " place " << i;
  };
  for (int step = 0; step < 600; step++) {
    const unsigned what = next(5);
    if (what <= 1 || expected.empty()) {
      made.push_back(std::make_unique<xqButton>());
      if (next(2))
        made.back()->SetImages(pictures[next(6)], nullptr, nullptr);
      scene->AddButton(made.back().get());
      expected.push_back(made.back().get());
      std::stable_sort(expected.begin(), expected.end(), before);
    } else if (what == 2) {
      expected[next(static_cast<unsigned>(expected.size()))]->SetImages(pictures[next(6)], nullptr, nullptr);
    } else if (what == 3 && next(3) == 0) {
      const size_t gone = next(static_cast<unsigned>(expected.size()));
      scene->RemoveButton(expected[gone]);
      expected.erase(expected.begin() + static_cast<long>(gone));
    } else {
      check(step);
    }
  }
  check(600);
  for (xqButton* button : expected)
    scene->RemoveButton(button);
}

TEST_F(SceneTest, LeavingEveryButtonRestoresTheStandardCursorOnce)
{
  xqCanvas* picture = AddCanvas(0, 0, 50, 50, kRed, 0);
  xqCanvas* hoverPicture = AddCanvas(0, 0, 8, 8, kGreen, 0);
  CountingButton button;
  button.SetImages(picture, nullptr, nullptr);
  button.SetCursorImage(hoverPicture);
  scene->AddButton(&button);

  scene->HoverButtons(10, 10);
  EXPECT_TRUE(scene->IsHovering());
  Obraz* hoverCursor = MouseCursor::Current->GetImg();
  EXPECT_EQ(8, hoverCursor->GetWidth());

  scene->HoverButtons(400, 400);  // left: the standard cursor comes back
  EXPECT_FALSE(scene->IsHovering());
  Obraz* restored = MouseCursor::Current->GetImg();
  EXPECT_NE(hoverCursor, restored);
  scene->HoverButtons(401, 401);  // still outside: nothing more
  EXPECT_EQ(restored, MouseCursor::Current->GetImg());
  scene->RemoveButton(&button);
}

class ReportingSound : public Dzwieki {
public:
  int ends = 0;
  void OnFinish() override { ends++; }
  void RaiseFinished() { finished = 1; }
};

TEST_F(SceneTest, FinishedSoundsAreReportedOnceAndHeldWhilePaused)
{
  ReportingSound running, paused;
  scene->AddSound(&running);
  scene->AddSound(&paused);
  running.RaiseFinished();
  paused.RaiseFinished();
  paused.Pause();
  scene->DispatchFinishedSounds();
  scene->DispatchFinishedSounds();
  EXPECT_EQ(1, running.ends);
  EXPECT_EQ(0, paused.ends);
  paused.Resume();
  scene->DispatchFinishedSounds();
  EXPECT_EQ(1, paused.ends);

  scene->SetSndVol(150);
  EXPECT_EQ(100, Dzwieki::GetGlobalVol());
  EXPECT_EQ(100, running.GetVol());
  EXPECT_EQ(100, paused.GetVol());
  scene->RemoveSound(&running);
  scene->RemoveSound(&paused);
}

TEST_F(SceneTest, PauseAllAndResumeAllReachEveryList)
{
  xqCanvas* picture = AddCanvas(0, 0, 5, 5, kRed, 0);
  CountingButton button;
  xqTimery timer;
  ReportingSound sound;
  scene->AddButton(&button);
  scene->AddTimer(&timer);
  scene->AddSound(&sound);
  scene->PauseAll();
  EXPECT_TRUE(button.IsPaused() && timer.IsPaused() && sound.IsPaused() && picture->IsPaused());
  scene->ResumeAll();
  EXPECT_FALSE(button.IsPaused() || timer.IsPaused() || sound.IsPaused() || picture->IsPaused());
  scene->RemoveButton(&button);
  scene->RemoveTimer(&timer);
  scene->RemoveSound(&sound);
}

// Callbacks run script code that may delete objects of the very list being walked: the walk
// then skips entries but never touches a freed one (checked by AddressSanitizer).
struct Deleter {
  SceneManager* scene;
  std::vector<xqTimery*> victims;
  int finishes = 0;
};

int DeleteVictims(void* userData, void*)
{
  Deleter* deleter = static_cast<Deleter*>(userData);
  deleter->finishes++;
  for (xqTimery* victim : deleter->victims) {
    deleter->scene->RemoveTimer(victim);
    delete victim;
  }
  deleter->victims.clear();
  return 0;
}

TEST_F(SceneTest, TimerWalkSurvivesTimersDeletedByACallback)
{
  Deleter deleter{scene.get(), {}, 0};
  xqTimery* first = new xqTimery();
  xqTimery* second = new xqTimery();
  xqTimery* third = new xqTimery();
  for (xqTimery* timer : {first, second, third}) {
    timer->SetDelay(0);
    timer->SetUserData(&deleter);
    timer->SetOnFinish(DeleteVictims);
    scene->AddTimer(timer);
    timer->Play();
  }
  deleter.victims = {first, second};  // the first to finish deletes itself and the next one
  scene->TickTimers();
  EXPECT_EQ(1, scene->GetTimerCount());
  EXPECT_EQ(third, scene->GetTimerAt(0));
  scene->TickTimers();
  EXPECT_EQ(2, deleter.finishes);
  scene->RemoveTimer(third);
  delete third;
}

// An image whose per-frame tick deletes another registered image.
class KillerCanvas : public xqCanvas {
public:
  xqCanvas* victim = nullptr;
  int ticks = 0;
  void Tick() override
  {
    ticks++;
    delete victim;  // leaves the scene list in its destructor
    victim = nullptr;
  }
};

TEST_F(SceneTest, RedrawWalkSurvivesImagesDeletedWhileTicking)
{
  KillerCanvas killer;
  killer.Create(0, 0, 10, 10);
  scene->AddImage(&killer);
  xqCanvas* victim = new xqCanvas(0, 0, 10, 10);
  scene->AddImage(victim);
  killer.victim = victim;
  SceneManager::RedrawRequested = 1;
  scene->Redraw();
  EXPECT_EQ(1, killer.ticks);
  EXPECT_EQ(1, scene->GetImageCount());
  scene->RemoveImage(&killer);
}

// A button whose entering event deletes another registered button.
class KillerButton : public xqButton {
public:
  SceneManager* scene = nullptr;
  xqButton* victim = nullptr;
  void OnMoveOn() override
  {
    scene->RemoveButton(victim);
    delete victim;
    victim = nullptr;
  }
};

TEST_F(SceneTest, HoverWalkSurvivesButtonsDeletedByAnEvent)
{
  xqCanvas* high = AddCanvas(0, 0, 50, 50, kRed, 9);
  xqCanvas* low = AddCanvas(0, 0, 50, 50, kGreen, 1);
  KillerButton killer;
  killer.scene = scene.get();
  killer.SetImages(high, nullptr, nullptr);
  xqButton* victim = new xqButton();
  victim->SetImages(low, nullptr, nullptr);
  killer.victim = victim;
  scene->AddButton(victim);
  scene->AddButton(&killer);  // highest first: offered the position before the victim
  scene->HoverButtons(10, 10);
  EXPECT_EQ(1, scene->GetButtonCount());
  EXPECT_TRUE(scene->IsHovering());
  scene->RemoveButton(&killer);
}

// Objects that, when their event comes, put a new one of their kind in the scene list and
// leave it, as a script re-creating an object under its own name does (the deleted object
// leaves the list once the event is over). The new one
// takes its first turn in the next walk: every walk serves exactly one of them, where a walk
// that took in what it made would never end. The ones that left stay alive to the end.
struct Replacements {
  SceneManager* scene = nullptr;
  int events = 0;
  std::vector<std::unique_ptr<asmClassObj>> made;
  // Counts an event; false once there were so many that the walk would never have ended.
  bool Count() { return ++events <= 50; }
  template <class T>
  T* Make()
  {
    made.push_back(std::make_unique<T>());
    T* fresh = static_cast<T*>(made.back().get());
    fresh->replacements = this;
    return fresh;
  }
};

class ReplacedTimer : public xqTimery {
public:
  Replacements* replacements = nullptr;
  void OnFinish() override
  {
    if (!replacements->Count())
      return;
    ReplacedTimer* fresh = replacements->Make<ReplacedTimer>();
    fresh->SetTick(1);
    replacements->scene->AddTimer(fresh);
    fresh->Play();
    replacements->scene->RemoveTimer(this);
  }
};

class ReplacedSound : public Dzwieki {
public:
  Replacements* replacements = nullptr;
  void RaiseFinished() { finished = 1; }
  void OnFinish() override
  {
    if (!replacements->Count())
      return;
    ReplacedSound* fresh = replacements->Make<ReplacedSound>();
    fresh->RaiseFinished();
    replacements->scene->AddSound(fresh);
    replacements->scene->RemoveSound(this);
  }
};

class ReplacedImage : public xqCanvas {
public:
  Replacements* replacements = nullptr;
  void Tick() override
  {
    if (!replacements->Count())
      return;
    replacements->scene->AddImage(replacements->Make<ReplacedImage>());
    replacements->scene->RemoveImage(this);
  }
};

class ReplacedButton : public xqButton {
public:
  Replacements* replacements = nullptr;
  xqCanvas* picture = nullptr;
  void OnMoveOn() override
  {
    if (!replacements->Count())
      return;
    ReplacedButton* fresh = replacements->Make<ReplacedButton>();
    fresh->picture = picture;
    fresh->SetImages(picture, nullptr, nullptr);  // under the pointer
    replacements->scene->AddButton(fresh);
    replacements->scene->RemoveButton(this);
  }
};

TEST_F(SceneTest, WhatAnEventPutsInTheListsWaitsForTheNextWalk)
{
  xqCanvas* picture = AddCanvas(0, 0, 50, 50, kRed, 0);
  Replacements timers, sounds, images, buttons;
  for (Replacements* r : {&timers, &sounds, &images, &buttons})
    r->scene = scene.get();
  ReplacedTimer* timer = timers.Make<ReplacedTimer>();
  timer->SetTick(1);
  scene->AddTimer(timer);
  timer->Play();
  ReplacedSound* sound = sounds.Make<ReplacedSound>();
  sound->RaiseFinished();
  scene->AddSound(sound);
  scene->AddImage(images.Make<ReplacedImage>());
  ReplacedButton* button = buttons.Make<ReplacedButton>();
  button->picture = picture;
  button->SetImages(picture, nullptr, nullptr);
  scene->AddButton(button);

  for (int frame = 1; frame <= 3; frame++) {
    scene->HoverButtons(10, 10);  // a new button is not inside yet: it enters
    scene->TickTimers();
    scene->DispatchFinishedSounds();
    scene->Redraw();
    for (Replacements* r : {&timers, &sounds, &images, &buttons})
      EXPECT_EQ(frame, r->events) << frame;
  }
  EXPECT_EQ(1, scene->GetTimerCount());
  EXPECT_EQ(1, scene->GetSoundCount());
  EXPECT_EQ(1, scene->GetButtonCount());
  EXPECT_EQ(2, scene->GetImageCount());
  scene->RemoveTimer(scene->GetTimerAt(0));
  scene->RemoveSound(scene->GetSoundAt(0));
  scene->RemoveButton(scene->GetButtonAt(0));
}

// The image walk of a frame ticks every image listed when it began once, in the order it had,
// while the ticks re-sort the list (a z changed, "sortimages") and take images out and put
// them back; an image put back during the walk counts as new and is ticked by the next one.
class ReorderingCanvas : public xqCanvas {
public:
  std::vector<int>* ticked = nullptr;
  int number = 0;
  std::function<void()> onTick;
  void Tick() override
  {
    ticked->push_back(number);
    if (onTick) {
      std::function<void()> once = std::move(onTick);
      onTick = nullptr;
      once();
    }
  }
};

TEST_F(SceneTest, TheImageWalkTicksEachImageOnceWhateverTheTicksDoToTheOrder)
{
  std::vector<int> ticked;
  std::vector<std::unique_ptr<ReorderingCanvas>> canvases;
  for (int i = 0; i < 6; i++) {
    canvases.push_back(std::make_unique<ReorderingCanvas>());
    canvases.back()->ticked = &ticked;
    canvases.back()->number = i;
    canvases.back()->SetZ(i);
    scene->AddImage(canvases.back().get());
  }
  ReorderingCanvas* c[6];
  for (int i = 0; i < 6; i++)
    c[i] = canvases[static_cast<size_t>(i)].get();
  c[1]->onTick = [&] {
    // Turns the order round and sorts at once: the ticked ones come last, the rest first.
    for (int i = 0; i < 6; i++)
      c[i]->SetZ(10 - i);
    scene->SortImages();
  };
  c[2]->onTick = [&] {
    scene->RemoveImage(c[4]);  // ahead: waits for the next walk
    scene->AddImage(c[4]);
    scene->RemoveImage(c[0]);  // behind: not ticked again
    scene->AddImage(c[0]);
  };
  scene->Redraw();
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 5}), ticked);
  ticked.clear();
  scene->Redraw();
  EXPECT_EQ((std::vector<int>{5, 4, 3, 2, 1, 0}), ticked);  // z 5 to 10
  for (auto& canvas : canvases)
    scene->RemoveImage(canvas.get());
}

TEST(SceneInput, KeyTestsReadTheCurrentEventAndTheHeldKeys)
{
  SceneManager::Event = SDL_Event{};
  SceneManager::Event.type = SDL_KEYDOWN;
  SceneManager::Event.key.state = SDL_PRESSED;
  SceneManager::Event.key.keysym.sym = SDLK_q;
  SceneManager::Event.key.keysym.unicode = 0x0171;  // the character whole, not its low 7 bits
  SceneManager::SetKeyDown(1);
  EXPECT_EQ(1, SceneManager::IsKey(SDLK_q));
  EXPECT_EQ(0, SceneManager::IsKey(SDLK_w));
  EXPECT_EQ(0x0171, SceneManager::GetKey());
  EXPECT_EQ(1, SceneManager::IsKeyEventPressed());
  SceneManager::SetKeyDown(0);
  EXPECT_EQ(0, SceneManager::IsKey(SDLK_q));

  // A mouse event polled after the key press is no key event: its bytes (here a motion to
  // 200, 133, which overlay the key symbol field) are no key symbol, and type no character.
  SceneManager::SetKeyDown(1);
  SceneManager::Event = SDL_Event{};
  SceneManager::Event.type = SDL_MOUSEMOTION;
  SceneManager::Event.motion.x = 200;
  SceneManager::Event.motion.y = 133;
  for (int code : {0, static_cast<int>(SDLK_q), 200, 133 * 65536 + 200, 8716361})
    EXPECT_EQ(0, SceneManager::IsKey(code)) << code;
  SceneManager::Event.key.keysym.unicode = 0x00E4;  // bytes where a key event's character lies
  EXPECT_EQ(0, SceneManager::GetKey());
  SceneManager::SetKeyDown(0);

  ruvtest::StartVideo(800, 600);
  Uint8* keys = SDL_GetKeyState(nullptr);
  keys[SDLK_LCTRL] = 1;
  EXPECT_EQ(1, SceneManager::IsKeyDown(SDLK_LCTRL));
  keys[SDLK_LCTRL] = 0;
  EXPECT_EQ(0, SceneManager::IsKeyDown(SDLK_LCTRL));
  EXPECT_EQ(0, SceneManager::GetKeyState(-1));
  EXPECT_EQ(0, SceneManager::GetKeyState(100000));
}

// A press of a key that the key events noted so far left pressed is a repeat (SDL's key repeat
// sends presses without releases); the release ends it.
TEST(SceneInput, APressOfAKeyNotReleasedIsARepeat)
{
  std::fill(std::begin(SceneManager::EventKeyStates), std::end(SceneManager::EventKeyStates), 0);
  auto note = [](Uint8 type, SDLKey key) {
    SceneManager::Event = SDL_Event{};
    SceneManager::Event.type = type;
    SceneManager::Event.key.keysym.sym = key;
    SceneManager::NoteKeyEvent();
    return SceneManager::IsKeyRepeat();
  };
  EXPECT_EQ(0, note(SDL_KEYDOWN, SDLK_SPACE));
  EXPECT_EQ(1, note(SDL_KEYDOWN, SDLK_SPACE));
  EXPECT_EQ(0, note(SDL_KEYDOWN, SDLK_a));
  EXPECT_EQ(0, note(SDL_KEYUP, SDLK_SPACE));
  EXPECT_EQ(0, note(SDL_KEYDOWN, SDLK_SPACE));
  EXPECT_EQ(1, note(SDL_KEYDOWN, SDLK_a));
  SceneManager::Event = SDL_Event{};
  SceneManager::Event.type = SDL_MOUSEBUTTONDOWN;
  EXPECT_EQ(0, SceneManager::IsKeyRepeat());
  std::fill(std::begin(SceneManager::EventKeyStates), std::end(SceneManager::EventKeyStates), 0);
  SceneManager::Event = SDL_Event{};
}

}  // namespace
