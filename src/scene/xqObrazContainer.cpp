#include "scene/xqObrazContainer.h"

#include <algorithm>
#include <unordered_set>

#include "engine/SceneManager.h"
#include "foundation/WrapMath.h"

xqObrazContainer::xqObrazContainer() : forward(members.end()), backward(members.end()), hitChild(nullptr) {}

xqObrazContainer::~xqObrazContainer() { RemoveAll(); }

void xqObrazContainer::ObrazDying(Obraz* dying) {
  // The dying member's watcher list is gone already: nothing to take back there.
  while (true) {
    auto found = occurrences.find(dying);
    if (found == occurrences.end()) break;
    Drop(found->second);
  }
  if (hitChild == dying) hitChild = nullptr;
}

template <class Act>
void xqObrazContainer::ForEach(Act&& act) {
  for (forward = members.begin(); forward != members.end();) {
    Obraz* member = *forward;
    ++forward;
    act(member);
  }
}

xqObrazContainer::List::iterator xqObrazContainer::Erase(List::iterator entry) {
  (*entry)->RemoveWatcher(this);
  return Drop(entry);
}

xqObrazContainer::List::iterator xqObrazContainer::Drop(List::iterator entry) {
  auto range = occurrences.equal_range(*entry);
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second == entry) {
      occurrences.erase(it);
      break;
    }
  }
  if (forward == entry) ++forward;
  if (backward == entry) backward = entry == members.begin() ? members.end() : std::prev(entry);
  return members.erase(entry);
}

// ---- drawable overrides ----

void xqObrazContainer::SetZ(int newZ) {
  Obraz::SetZ(newZ);
  ForEach([newZ](Obraz* member) { member->SetZ(newZ); });
}

void xqObrazContainer::Hide() {
  Obraz::Hide();
  ForEach([](Obraz* member) { member->Hide(); });
}

void xqObrazContainer::Show() {
  Obraz::Show();
  ForEach([](Obraz* member) { member->Show(); });
}

void xqObrazContainer::Draw() {
  if (!IsVisible()) return;
  ForEach([](Obraz* member) { member->Draw(); });
}

void xqObrazContainer::SetClip(int x1, int y1, int x2, int y2) {
  ForEach([=](Obraz* member) { member->SetClip(x1, y1, x2, y2); });
}

void xqObrazContainer::Move(int dx, int dy) {
  ForEach([=](Obraz* member) { member->Move(dx, dy); });
}

void xqObrazContainer::SetPos(int x, int y) {
  ForEach([=](Obraz* member) { member->SetPos(x, y); });
}

void xqObrazContainer::PlaceAt(int x, int y) {
  if (members.empty()) return;
  Obraz* first = members.front();
  Move(WrapSub(x, first->GetScreenX()), WrapSub(y, first->GetScreenY()));
}

void xqObrazContainer::PosToLod() {
  ForEach([](Obraz* member) { member->Obraz::PosToLod(); });
}

int xqObrazContainer::GetWidth() { return members.empty() ? 0 : members.front()->GetWidth(); }

int xqObrazContainer::GetHeight() { return members.empty() ? 0 : members.front()->GetHeight(); }

int xqObrazContainer::GetScreenX() { return members.empty() ? 0 : members.front()->GetScreenX(); }

int xqObrazContainer::GetScreenY() { return members.empty() ? 0 : members.front()->GetScreenY(); }

int xqObrazContainer::IsIn(int x, int y, int checkVisible, int checkTransparent) {
  hitChild = nullptr;
  if (members.empty()) return 0;
  RewindBack();
  while (backward != members.end()) {
    Obraz* member = NextBack();
    if (member->IsIn(x, y, checkVisible, checkTransparent)) {
      hitChild = member;
      return 1;
    }
  }
  return 0;
}

// ---- the list ----

void xqObrazContainer::Add(Obraz* member) {
  if (member == nullptr) return;
  members.push_back(member);
  Index(std::prev(members.end()));
  member->AddWatcher(this);
}

void xqObrazContainer::AddFront(Obraz* member) {
  if (member == nullptr) return;
  members.push_front(member);
  Index(members.begin());
  member->AddWatcher(this);
}

void xqObrazContainer::Insert(int index, Obraz* member) {
  if (member == nullptr) return;
  member->AddWatcher(this);
  if (index < 0) {
    members.push_front(member);
    Index(members.begin());
    return;
  }
  List::iterator place = members.begin();
  for (int i = 0; i < index && place != members.end(); ++i) ++place;
  Index(members.insert(place, member));
}

void xqObrazContainer::AddArray(Obraz** array, int count) {
  if (array == nullptr || count <= 0) return;
  for (int i = 0; i < count; ++i) Add(array[i]);
}

void xqObrazContainer::CopyFrom(xqObrazContainer* other) {
  if (other == this) return;  // copying itself keeps what it has
  RemoveAll();
  if (other == nullptr) return;
  for (Obraz* member : other->members) Add(member);
}

void xqObrazContainer::Remove(Obraz* member) {
  while (true) {
    auto found = occurrences.find(member);
    if (found == occurrences.end()) break;
    Erase(found->second);
  }
  if (hitChild == member) hitChild = nullptr;
}

Obraz* xqObrazContainer::PopBack() {
  if (members.empty()) return nullptr;
  Obraz* member = members.back();
  Erase(std::prev(members.end()));
  return member;
}

Obraz* xqObrazContainer::PopFront() {
  if (members.empty()) return nullptr;
  Obraz* member = members.front();
  Erase(members.begin());
  return member;
}

void xqObrazContainer::RemoveAll() {
  for (Obraz* member : members) member->RemoveWatcher(this);
  members.clear();
  occurrences.clear();
  forward = members.end();
  backward = members.end();
  hitChild = nullptr;
}

void xqObrazContainer::DeleteAll() {
  // The list is emptied first: a member's destructor may reach this group.
  List doomed;
  doomed.swap(members);
  occurrences.clear();
  for (Obraz* member : doomed) member->RemoveWatcher(this);
  RemoveAll();
  std::unordered_set<Obraz*> deleted;
  for (Obraz* member : doomed)
    if (deleted.insert(member).second) delete member;
}

Obraz* xqObrazContainer::At(int index) {
  if (index < 0) return nullptr;
  forward = members.begin();
  for (int i = 0; i < index && forward != members.end(); ++i) ++forward;
  return forward != members.end() ? *forward : nullptr;
}

int xqObrazContainer::IndexOf(Obraz* member) {
  int index = 0;
  for (forward = members.begin(); forward != members.end(); ++forward, ++index)
    if (*forward == member) return index;
  return -1;
}

Obraz* xqObrazContainer::Next() {
  if (forward == members.end()) return nullptr;
  return *forward++;
}

void xqObrazContainer::RewindBack() { backward = members.empty() ? members.end() : std::prev(members.end()); }

Obraz* xqObrazContainer::NextBack() {
  if (backward == members.end()) return nullptr;
  Obraz* member = *backward;
  backward = backward == members.begin() ? members.end() : std::prev(backward);
  return member;
}

void xqObrazContainer::Reverse() { members.reverse(); }

void xqObrazContainer::MoveAfter(Obraz* member, int dx, int dy) {
  bool after = false;
  ForEach([&](Obraz* each) {
    if (after)
      each->Move(dx, dy);
    else if (each == member)
      after = true;
  });
}

void xqObrazContainer::AddToScene() {
  if (SceneManager::Current == nullptr) return;
  ForEach([](Obraz* member) { SceneManager::Current->AddImage(member); });
}

void xqObrazContainer::RemoveFromScene() {
  if (SceneManager::Current == nullptr) return;
  ForEach([](Obraz* member) { SceneManager::Current->RemoveImage(member); });
}
