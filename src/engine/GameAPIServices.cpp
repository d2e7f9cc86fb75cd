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
#include "scene/Animacja.h"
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

// The name of element 0 of a set loaded from path: the file name between the last '/' and
// ".zrv", then "_0".
std::string FirstElementName(const char* path) {
  std::string name = path != nullptr ? path : "";
  const size_t slash = name.rfind('/');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const size_t extension = name.find(".zrv");
  if (extension != std::string::npos) name.erase(extension);
  return name + "_0";
}

// The base of a set's element names: element 0's name without its last character.
std::string SetBase(Animacja** set) {
  const char* first = set[0]->GetFrameName();
  std::string base = first != nullptr ? first : "";
  if (!base.empty()) base.pop_back();
  return base;
}

void NameElement(Animacja* element, const std::string& base, int index) {
  element->SetFrameName((base + std::to_string(index)).c_str());
}

// A set of one element, first, named and registered for the program.
Animacja** SetOfOne(Animacja* first, const char* name, GameAPI* program) {
  first->SetCloneIndex(0);
  first->SetNofClones(1);
  first->SetFrameName(name);
  Register(first, program);
  return new Animacja*[1]{first};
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

// ---- animation sets ----

void GameAPI::NewAnimSet(Animacja**& set, const char* path) {
  set = SetOfOne(new Animacja(path), FirstElementName(path).c_str(), this);
}

void GameAPI::NewAnimSet(Animacja**& set, const char* path, int n) {
  NewAnimSet(set, path);
  AddAnimClones(set, n - 1);
}

void GameAPI::CopyAnimSet(Animacja**& set, Animacja** source) {
  if (source == nullptr) return;
  set = SetOfOne(new Animacja(source[0]), source[0]->GetFrameName(), this);
}

void GameAPI::NewAnimSetByActions(Animacja**& set, const char* path, int z) {
  NewAnimSet(set, path);
  set[0]->SetZ(z);
  const int count = set[0]->GetNofActions();
  AddAnimClones(set, count);
  for (int i = 0; i < count; i++) {
    set[i]->SetActionFrame(i, 0);
    set[i]->SetZ(0);
  }
}

void GameAPI::NewAnimSetByFrames(Animacja**& set, const char* path, int z) {
  NewAnimSet(set, path);
  set[0]->SetZ(z);
  const int count = set[0]->GetNofFramesOfAction(0);
  AddAnimClones(set, count);
  for (int i = 0; i < count; i++) {
    set[i]->SetActionFrame(0, i);
    set[i]->SetZ(0);
  }
}

void GameAPI::AddAnimClones(Animacja**& set, int n) {
  if (set == nullptr || n <= 0) return;
  const int before = set[0]->GetNofClones();
  const std::string base = SetBase(set);
  set[0]->MakeClones(set, n);  // copies of element 0, indexed and registered
  for (int i = before; i < before + n; i++) {
    set[i]->SetUserData(this);
    NameElement(set[i], base, i);
  }
}

void GameAPI::FreeAnimSet(Animacja**& set) {
  if (set == nullptr) return;
  const int count = set[0]->GetNofClones();
  // Element 0 keeps the count: the others go first.
  for (int i = count - 1; i >= 0; i--) FreeDrawable(set[i]);
  delete[] set;
  set = nullptr;
}

void GameAPI::TrimAnimSet(Animacja**& set) {
  if (set == nullptr) return;
  const int count = set[0]->GetNofClones();
  for (int i = 1; i < count; i++) FreeDrawable(set[i]);
  Animacja* first = set[0];
  delete[] set;
  set = new Animacja*[1];
  set[0] = first;
  first->SetNofClones(1);
}

void GameAPI::RemoveAnimClone(Animacja**& set, int index) {
  if (set == nullptr) return;
  const int count = set[0]->GetNofClones();
  if (index < 1 || index >= count) return;
  FreeDrawable(set[index]);
  Animacja** shrunk = new Animacja*[count - 1];
  for (int i = 0, j = 0; i < count; i++)
    if (i != index) shrunk[j++] = set[i];
  delete[] set;
  set = shrunk;
  const std::string base = SetBase(set);
  for (int i = index; i < count - 1; i++) {
    set[i]->SetCloneIndex(set[i]->GetCloneIndex() - 1);
    NameElement(set[i], base, set[i]->GetCloneIndex());
  }
  set[0]->SetNofClones(count - 1);
}

void GameAPI::RemoveAnimClone(Animacja**& set, Animacja* element) {
  if (set == nullptr || element == nullptr) return;
  const int count = set[0]->GetNofClones();
  for (int i = 1; i < count; i++) {
    if (set[i] == element) {
      RemoveAnimClone(set, i);
      return;
    }
  }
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
