/*
 * Builds and releases the scene objects of a SceneProgram: texts, menus and groups are registered
 * as drawables, and timers go to the current SceneManager when there is one. Animation sets are
 * arrays whose element 0 holds the count. Clones come from element 0's MakeClones and then get
 * this program as user data and the name base + index. Removing a clone closes the gap and
 * renumbers the later ones, so element i keeps clone index i and the name base + i.
 */
#include "scene/SceneProgram.h"

#include <string>

#include "engine/SceneManager.h"
#include "foundation/PointerArray.h"
#include "scene/Animacja.h"
#include "scene/xqMenu.h"
#include "scene/xqObrazContainer.h"
#include "scene/xqTekst.h"
#include "scene/xqTimery.h"

namespace {

// The name of element 0 of a set loaded from path: the file name between the last '/' and
// ".zrv", then "_0".
std::string FirstElementName(const char* path) {
  // A null path gives "_0". Only the first ".zrv" counts, and everything from it on is dropped:
  // "data/hero.zrv" gives "hero", then "hero_0".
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
  // Element 0 named "hero_0" gives "hero_"; an empty name stays empty.
  if (!base.empty()) base.pop_back();
  return base;
}

void NameElement(Animacja* element, const std::string& base, int index) {
  element->SetFrameName((base + std::to_string(index)).c_str());
}

// A set of one element, first, named and registered for the program.
Animacja** SetOfOne(Animacja* first, const char* name, GameAPI* program) {
  // Element 0 starts with clone index 0 and a count of 1, and it is registered before the array
  // holding it is returned.
  first->SetCloneIndex(0);
  first->SetNofClones(1);
  first->SetFrameName(name);
  program->RegisterDrawable(first);
  return new Animacja*[1]{first};
}

}  // namespace

// ---- texts, menus, groups, timers ----

void SceneProgram::NewTimer(xqTimery*& timer, int delay, int cycles) {
  timer = new xqTimery();
  timer->SetDelay(delay);
  // Without a current scene manager the timer is made but added to no scene.
  if (SceneManager::Current != nullptr) SceneManager::Current->AddTimer(timer);
  timer->SetUserData(this);
  timer->SetCycles(cycles);
}

void SceneProgram::NewText(xqTekst*& text, const char* initialText) {
  text = new xqTekst(initialText);
  RegisterDrawable(text);
}

void SceneProgram::NewText(xqTekst*& text, const char* initialText, int x, int y, int w, int h, int r, int g, int b,
                      int a) {
  NewText(text, initialText);
  text->CreateBackground(x, y, w, h, r, g, b, a);
}

void SceneProgram::NewMenu(xqMenu*& menu, const char* descriptionPath) {
  menu = new xqMenu(descriptionPath);
  RegisterDrawable(menu);
}

void SceneProgram::NewContainer(xqObrazContainer*& group) {
  group = new xqObrazContainer();
  RegisterDrawable(group);
}

void SceneProgram::FreeTimer(xqTimery*& timer) {
  if (timer == nullptr) return;
  // Taken out of the current scene's timers before it is deleted; a null pointer is ignored.
  if (SceneManager::Current != nullptr) SceneManager::Current->RemoveTimer(timer);
  delete timer;
  timer = nullptr;
}

// ---- animation sets ----

void SceneProgram::NewAnimSet(Animacja**& set, const char* path) {
  // The temporary name string lives until the end of this statement, so its text stays valid
  // through SetOfOne.
  set = SetOfOne(new Animacja(path), FirstElementName(path).c_str(), this);
}

void SceneProgram::NewAnimSet(Animacja**& set, const char* path, int n) {
  NewAnimSet(set, path);
  // n = 3 gives elements 0, 1 and 2; n of 1 or less leaves only element 0.
  AddAnimClones(set, n - 1);
}

void SceneProgram::CopyAnimSet(Animacja**& set, Animacja** source) {
  if (source == nullptr) return;
  set = SetOfOne(new Animacja(source[0]), source[0]->GetFrameName(), this);
}

void SceneProgram::NewAnimSetByActions(Animacja**& set, const char* path, int z) {
  NewAnimSet(set, path);
  set[0]->SetZ(z);
  const int count = set[0]->GetNofActions();
  // With 4 actions the set gets 5 elements; the loop puts elements 0 to 3 on actions 0 to 3 at z 0
  // and does not touch element 4.
  AddAnimClones(set, count);
  for (int i = 0; i < count; i++) {
    set[i]->SetActionFrame(i, 0);
    set[i]->SetZ(0);
  }
}

void SceneProgram::NewAnimSetByFrames(Animacja**& set, const char* path, int z) {
  NewAnimSet(set, path);
  set[0]->SetZ(z);
  const int count = set[0]->GetNofFramesOfAction(0);
  AddAnimClones(set, count);
  for (int i = 0; i < count; i++) {
    set[i]->SetActionFrame(0, i);
    set[i]->SetZ(0);
  }
}

void SceneProgram::AddAnimClones(Animacja**& set, int n) {
  if (set == nullptr || n <= 0) return;
  // Read before MakeClones raises the count. From 1 element with n = 2, only elements 1 and 2 are
  // renamed, to base + "1" and base + "2".
  const int before = set[0]->GetNofClones();
  const std::string base = SetBase(set);
  set[0]->MakeClones(set, n);  // copies of element 0, indexed and registered
  for (int i = before; i < before + n; i++) {
    set[i]->SetUserData(this);
    NameElement(set[i], base, i);
  }
}

void SceneProgram::FreeAnimSet(Animacja**& set) {
  if (set == nullptr) return;
  const int count = set[0]->GetNofClones();
  // Element 0 keeps the count: the others go first.
  for (int i = count - 1; i >= 0; i--) FreeDrawable(set[i]);
  delete[] set;
  set = nullptr;
}

void SceneProgram::TrimAnimSet(Animacja**& set) {
  if (set == nullptr) return;
  const int count = set[0]->GetNofClones();
  for (int i = 1; i < count; i++) FreeDrawable(set[i]);
  Animacja* first = set[0];
  delete[] set;
  set = new Animacja*[1];
  set[0] = first;
  first->SetNofClones(1);
}

void SceneProgram::RemoveAnimClone(Animacja**& set, int index) {
  if (set == nullptr) return;
  const int count = set[0]->GetNofClones();
  // Element 0 holds the count and is never removed; an index outside 1..count-1 does nothing.
  if (index < 1 || index >= count) return;
  FreeDrawable(set[index]);
  // ArrayRemoveAt gets a copy of the count, so count keeps its old value for the renumbering
  // below.
  int left = count;
  ArrayRemoveAt(set, left, index);
  const std::string base = SetBase(set);
  // Removing index 1 from 4 elements moves the old elements 2 and 3 to slots 1 and 2, with clone
  // indexes 1 and 2; the count becomes 3.
  for (int i = index; i < count - 1; i++) {
    set[i]->SetCloneIndex(set[i]->GetCloneIndex() - 1);
    NameElement(set[i], base, set[i]->GetCloneIndex());
  }
  set[0]->SetNofClones(count - 1);
}

void SceneProgram::RemoveAnimClone(Animacja**& set, Animacja* element) {
  if (set == nullptr || element == nullptr) return;
  const int count = set[0]->GetNofClones();
  for (int i = 1; i < count; i++) {
    if (set[i] == element) {
      RemoveAnimClone(set, i);
      return;
    }
  }
}
