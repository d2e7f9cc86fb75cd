// Program services of GameAPI: the standard background, pictures, canvases and sounds made and
// registered for the program (carrying it as their user data) and released again, the
// screenshot, the music. The factories of the scene's own objects are SceneProgram's
// (scene/SceneProgram.h).
#include "engine/GameAPI.h"

#include <cstdio>
#include <string>

#include "engine/Dzwieki.h"
#include "engine/GraphAPI.h"
#include "engine/MusicPlayer.h"
#include "engine/Obraz.h"
#include "engine/SceneManager.h"
#include "engine/xqCanvas.h"

void GameAPI::StdBkg() {
  // Only one background exists at a time: a second request replaces the first.
  FreeStdBkg();
  NewCanvas(stdBkg, 0, 0, GraphAPI::ScreenImage.w, GraphAPI::ScreenImage.h);
}

void GameAPI::SaveScreen(const char* path) {
  if (GraphAPI::ScreenSurface == nullptr || path == nullptr) return;
  GraphAPI::SaveBMP(GraphAPI::ScreenSurface, path);
}

// ---- factories ----

void GameAPI::RegisterDrawable(Obraz* drawable) {
  drawable->SetUserData(this);
  if (SceneManager::Current != nullptr) SceneManager::Current->AddImage(drawable);
}

void GameAPI::NewSound(Dzwieki*& sound, const char* path) {
  sound = new Dzwieki();
  sound->Load(path);
  sound->SetUserData(this);
  if (SceneManager::Current != nullptr) SceneManager::Current->AddSound(sound);
}

void GameAPI::NewImage(Obraz*& image, const char* path) {
  image = new Obraz(path);
  RegisterDrawable(image);
}

void GameAPI::NewImage(Obraz*& image) {
  image = new Obraz();
  RegisterDrawable(image);
}

void GameAPI::NewCanvas(xqCanvas*& canvas, int x, int y, int w, int h) {
  canvas = new xqCanvas(x, y, w, h);
  RegisterDrawable(canvas);
}

void GameAPI::NewCanvas(xqCanvas*& canvas, Image* image) {
  canvas = new xqCanvas(image);
  RegisterDrawable(canvas);
}

void GameAPI::NewCanvas(xqCanvas*& canvas, Obraz* other) {
  canvas = new xqCanvas(other);
  RegisterDrawable(canvas);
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
