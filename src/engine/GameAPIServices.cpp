// Program services of GameAPI: the standard background, scene objects made and registered for
// the program (carrying it as their user data) and released again, the screenshot, the music.
#include "engine/GameAPI.h"

#include <cstdio>
#include <string>

#include "engine/Dzwieki.h"
#include "engine/GraphAPI.h"
#include "engine/MusicPlayer.h"
#include "engine/Obraz.h"
#include "engine/SceneManager.h"
#include "engine/xqCanvas.h"
#include "scene/xqMenu.h"
#include "scene/xqObrazContainer.h"
#include "scene/xqTekst.h"
#include "scene/xqTimery.h"

namespace {

// User data := the program; then the drawable joins the scene's image list.
template <class T>
void Register(T* drawable, GameAPI* program) {
  drawable->SetUserData(program);
  if (SceneManager::Current != nullptr) SceneManager::Current->AddImage(drawable);
}

}  // namespace

void GameAPI::StdBkg() {
  // Only one background exists at a time: a second request replaces the first.
  FreeStdBkg();
  NewCanvas(stdBkg, 0, 0, GraphAPI::ScreenImage.w, GraphAPI::ScreenImage.h);
}

void GameAPI::SaveScreen(const char* path) {
  if (GraphAPI::ScreenSurface == nullptr || path == nullptr) return;
  SDL_RWops* file = SDL_RWFromFile(path, "wb");
  if (file != nullptr) SDL_SaveBMP_RW(GraphAPI::ScreenSurface, file, 1);
}

// ---- factories ----

void GameAPI::NewSound(Dzwieki*& sound, const char* path) {
  sound = new Dzwieki();
  sound->Load(path);
  sound->SetUserData(this);
  if (SceneManager::Current != nullptr) SceneManager::Current->AddSound(sound);
}

void GameAPI::NewTimer(xqTimery*& timer, int delay, int cycles) {
  timer = new xqTimery();
  timer->SetDelay(delay);
  if (SceneManager::Current != nullptr) SceneManager::Current->AddTimer(timer);
  timer->SetUserData(this);
  timer->SetCycles(cycles);
}

void GameAPI::NewImage(Obraz*& image, const char* path) {
  image = new Obraz(path);
  Register(image, this);
}

void GameAPI::NewImage(Obraz*& image) {
  image = new Obraz();
  Register(image, this);
}

void GameAPI::NewText(xqTekst*& text, const char* initialText) {
  text = new xqTekst(initialText);
  Register(text, this);
}

void GameAPI::NewText(xqTekst*& text, const char* initialText, int x, int y, int w, int h, int r, int g, int b,
                      int a) {
  NewText(text, initialText);
  text->CreateBackground(x, y, w, h, r, g, b, a);
}

void GameAPI::NewMenu(xqMenu*& menu, const char* descriptionPath) {
  menu = new xqMenu(descriptionPath);
  Register(menu, this);
}

void GameAPI::NewCanvas(xqCanvas*& canvas, int x, int y, int w, int h) {
  canvas = new xqCanvas(x, y, w, h);
  Register(canvas, this);
}

void GameAPI::NewCanvas(xqCanvas*& canvas, Image* image) {
  canvas = new xqCanvas(image);
  Register(canvas, this);
}

void GameAPI::NewCanvas(xqCanvas*& canvas, Obraz* other) {
  canvas = new xqCanvas(other);
  Register(canvas, this);
}

void GameAPI::NewContainer(xqObrazContainer*& group) {
  group = new xqObrazContainer();
  Register(group, this);
}

void GameAPI::NewSoundSet(Dzwieki**& set, const char* base, int n) {
  if (n <= 0) {
    std::printf("\nnew empty sound set!!");
    return;
  }
  set = new Dzwieki*[n];
  const std::string prefix = base != nullptr ? base : "";
  for (int i = 1; i <= n; i++) NewSound(set[i - 1], (prefix + std::to_string(i) + ".wav").c_str());
}

// ---- release helpers ----

void GameAPI::FreeDrawable(Obraz* drawable) {
  if (drawable == nullptr) return;
  if (SceneManager::Current != nullptr) SceneManager::Current->RemoveImage(drawable);
  delete drawable;
}

void GameAPI::FreeSound(Dzwieki*& sound) {
  if (sound == nullptr) return;
  if (SceneManager::Current != nullptr) SceneManager::Current->RemoveSound(sound);
  delete sound;
  sound = nullptr;
}

void GameAPI::FreeTimer(xqTimery*& timer) {
  if (timer == nullptr) return;
  if (SceneManager::Current != nullptr) SceneManager::Current->RemoveTimer(timer);
  delete timer;
  timer = nullptr;
}

void GameAPI::FreeSoundSet(Dzwieki**& set, int n) {
  if (n <= 0) {
    std::printf("\nfree empty sound set!!");
    return;
  }
  if (set == nullptr) return;
  for (int i = 0; i < n; i++) FreeSound(set[i]);
  delete[] set;
  set = nullptr;
}

// ---- music ----

void GameAPI::LoadMusic(const char* path) { MusicPlayer::Current.Load(path, 1); }

void GameAPI::PlayMusic() { MusicPlayer::Current.Play(-1, 0); }

void GameAPI::SetMusicVol(int percent) { MusicPlayer::Current.SetVol(percent); }

void GameAPI::StopMusic() { MusicPlayer::Current.Stop(0); }
