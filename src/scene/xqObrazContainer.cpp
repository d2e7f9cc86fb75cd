/*
 * Groups drawables, each possibly listed more than once, and passes drawing, visibility, z, clip
 * and movement on to every listing. Each listing is a Member link on its drawable: when that
 * drawable dies, ObrazLinkCut erases the listing, and occurrences maps each drawable to its
 * listings so that Remove finds all of them. Two stored cursors drive the walks: forward for
 * ForEach, Next, At and IndexOf, and backward for IsIn and NextBack. Erase moves a cursor off an
 * entry it removes. Size and position come from the first member, and IsIn tests from the back and
 * remembers the member it hit.
 */
#include "scene/xqObrazContainer.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "engine/SceneManager.h"
#include "foundation/WrapMath.h"

// Both cursors at end means no walk is under way.
xqObrazContainer::xqObrazContainer() : forward(members.end()), backward(members.end()), hitChild(nullptr) {}

xqObrazContainer::~xqObrazContainer() { RemoveAll(); }

void xqObrazContainer::LeaveWorld() {
  Obraz::LeaveWorld();
  // The listings are dropped, but the members are not deleted.
  RemoveAll();
}

void xqObrazContainer::ObrazLinkCut(ObrazLink& link, Obraz* dying) {
  // Every link this group watches is one of its listings.
  Erase(static_cast<Member&>(link).self, dying);
  if (hitChild == dying) hitChild = nullptr;
}

template <class Act>
void xqObrazContainer::ForEach(Act&& act) {
  // The cursor moves past a member before act runs, so an act that erases that member leaves the
  // walk on the next entry.
  for (forward = members.begin(); forward != members.end();) {
    Obraz* member = *forward;
    ++forward;
    act(member);
  }
}

xqObrazContainer::List::iterator xqObrazContainer::Place(List::iterator before, Obraz* member) {
  // Each entry stores its own iterator so that a cut link can find its place in the list. If Set
  // leaves the link empty, the entry is dropped and end is returned.
  List::iterator entry = members.emplace(before, this);
  entry->self = entry;
  entry->Set(member);
  if (entry->Get() == nullptr) {
    members.erase(entry);
    return members.end();
  }
  occurrences.emplace(member, entry);
  return entry;
}

xqObrazContainer::List::iterator xqObrazContainer::Erase(List::iterator entry, const Obraz* member) {
  // Only the occurrence that belongs to this entry is removed, since one member may have several
  // listings.
  auto range = occurrences.equal_range(member);
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second == entry) {
      occurrences.erase(it);
      break;
    }
  }
  if (forward == entry) ++forward;
  // When the first entry goes, backward becomes end, which ends a backward walk.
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
  // The whole group moves so that the first member's corner lands on x, y, keeping the offsets.
  // SetPos instead puts every member at the same point.
  Move(WrapSub(x, first->GetScreenX()), WrapSub(y, first->GetScreenY()));
}

void xqObrazContainer::PosToLod() {
  // The base Obraz::PosToLod is called explicitly, so members' own overrides are skipped.
  ForEach([](Obraz* member) { member->Obraz::PosToLod(); });
}

int xqObrazContainer::GetWidth() { return members.empty() ? 0 : members.front()->GetWidth(); }

int xqObrazContainer::GetHeight() { return members.empty() ? 0 : members.front()->GetHeight(); }

int xqObrazContainer::GetScreenX() { return members.empty() ? 0 : members.front()->GetScreenX(); }

int xqObrazContainer::GetScreenY() { return members.empty() ? 0 : members.front()->GetScreenY(); }

int xqObrazContainer::IsIn(int x, int y, int checkVisible, int checkTransparent) {
  hitChild = nullptr;
  if (members.empty()) return 0;
  // The last member is tested first, because it is drawn last.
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
  Place(members.end(), member);
}

void xqObrazContainer::AddFront(Obraz* member) {
  if (member == nullptr) return;
  Place(members.begin(), member);
}

void xqObrazContainer::Insert(int index, Obraz* member) {
  if (member == nullptr) return;
  List::iterator place = members.begin();
  // An index past the end appends, and a negative index inserts at the front.
  for (int i = 0; i < index && place != members.end(); ++i) ++place;
  Place(place, member);
}

void xqObrazContainer::AddArray(Obraz** array, int count) {
  if (array == nullptr || count <= 0) return;
  for (int i = 0; i < count; ++i) Add(array[i]);
}

void xqObrazContainer::CopyFrom(xqObrazContainer* other) {
  if (other == this) return;  // copying itself keeps what it has
  RemoveAll();
  if (other == nullptr) return;
  // Repeated listings are copied as they stand.
  for (Obraz* member : other->members) Add(member);
}

void xqObrazContainer::Remove(Obraz* member) {
  // The loop runs until no occurrence is left, so every listing of the member goes.
  while (true) {
    auto found = occurrences.find(member);
    if (found == occurrences.end()) break;
    Erase(found->second, member);
  }
  if (hitChild == member) hitChild = nullptr;
}

Obraz* xqObrazContainer::PopBack() {
  if (members.empty()) return nullptr;
  Obraz* member = members.back();
  Erase(std::prev(members.end()), member);
  return member;
}

Obraz* xqObrazContainer::PopFront() {
  if (members.empty()) return nullptr;
  Obraz* member = members.front();
  Erase(members.begin(), member);
  return member;
}

void xqObrazContainer::RemoveAll() {
  members.clear();
  occurrences.clear();
  forward = members.end();
  backward = members.end();
  hitChild = nullptr;
}

void xqObrazContainer::DeleteAll() {
  // The list is emptied first: a member's destructor may reach this group.
  std::vector<Obraz*> doomed;
  std::unordered_set<Obraz*> listed;
  // listed makes sure a member listed twice is deleted only once.
  for (Obraz* member : members)
    if (listed.insert(member).second) doomed.push_back(member);
  RemoveAll();
  for (Obraz* member : doomed) delete member;
}

Obraz* xqObrazContainer::At(int index) {
  if (index < 0) return nullptr;
  // forward stays on the entry found, so a Next right afterwards returns the same member again.
  forward = members.begin();
  for (int i = 0; i < index && forward != members.end(); ++i) ++forward;
  return forward != members.end() ? forward->Get() : nullptr;
}

int xqObrazContainer::IndexOf(Obraz* member) {
  int index = 0;
  // forward is left on the match, or at end when there is none.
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
  // Only members after the first listing of member move; nothing moves when it is not listed.
  ForEach([&](Obraz* each) {
    if (after)
      each->Move(dx, dy);
    else if (each == member)
      after = true;
  });
}

void xqObrazContainer::AddToScene() {
  // Nothing is added when there is no current scene.
  if (SceneManager::Current == nullptr) return;
  ForEach([](Obraz* member) { SceneManager::Current->AddImage(member); });
}

void xqObrazContainer::RemoveFromScene() {
  if (SceneManager::Current == nullptr) return;
  ForEach([](Obraz* member) { SceneManager::Current->RemoveImage(member); });
}
