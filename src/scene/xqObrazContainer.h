// xqObrazContainer: a drawable that stands for an ordered group of other drawables. Moving,
// clipping, hiding, showing, re-layering and drawing the group does the same to every member;
// its position and size are those of its first member; a hit test asks the members from the
// last down and remembers which one was hit. The members can join and leave the scene list
// together. The group owns none of its members (only DeleteAll deletes them); the same member
// may be listed more than once. Each listing is a link (ObrazLink): a member that dies or is
// deleted leaves every group listing it, at the cost of its own listings.
//
// Walking: the group keeps a forward and a backward cursor. Every operation that walks all
// members uses the forward cursor (and leaves it at the end), the hit test the backward one, so
// they reset a walk a caller is making with Next or NextBack. Taking a member out of the list
// moves a cursor standing on it to the member after it (backward: before it).
#pragma once

#include <list>
#include <unordered_map>

#include "engine/Obraz.h"

class xqObrazContainer : public Obraz, private ObrazWatcher {
public:
  xqObrazContainer();
  // Frees the list; the members are not deleted.
  ~xqObrazContainer() override;
  // Deleted by a script: lets go of its members too.
  void LeaveWorld() override;

  void SetZ(int newZ) override;
  void Hide() override;
  void Show() override;
  // Every member's draw in list order, while the group is visible.
  void Draw() override;
  void SetClip(int x1, int y1, int x2, int y2) override;
  void Move(int dx, int dy) override;
  // Every member to the same position.
  void SetPos(int x, int y) override;
  // Moves the group so that the first member lands at (x, y); nothing when empty.
  void PlaceAt(int x, int y) override;
  void PosToLod() override;
  // The first member's; 0 when empty.
  int GetWidth() override;
  int GetHeight() override;
  int GetScreenX() override;
  int GetScreenY() override;
  // The members from the last to the first; the first that answers becomes the hit member.
  int IsIn(int x, int y, int checkVisible, int checkTransparent) override;

  // Null members are ignored.
  void Add(Obraz* member);
  void AddFront(Obraz* member);
  // Below 0: at the front; an index with a member: before it; past the end: at the back.
  void Insert(int index, Obraz* member);
  void AddArray(Obraz** members, int count);
  // RemoveAll, then every member of the other, in order.
  void CopyFrom(xqObrazContainer* other);
  // Takes every occurrence of the member out of the list (not deleted).
  void Remove(Obraz* member);
  Obraz* PopBack();
  Obraz* PopFront();
  void RemoveAll();
  // Deletes every member (each once, however often it is listed), then empties the list.
  void DeleteAll();

  int Count() const { return static_cast<int>(members.size()); }
  bool IsEmpty() const { return members.empty(); }
  bool HasNoChildren() const { return members.empty(); }
  Obraz* First() const { return members.empty() ? nullptr : members.front().Get(); }
  Obraz* Last() const { return members.empty() ? nullptr : members.back().Get(); }
  // The member at index, leaving the forward cursor on it; null past the end.
  Obraz* At(int index);
  // Index of the first occurrence; -1 when absent.
  int IndexOf(Obraz* member);

  void Rewind() { forward = members.begin(); }
  bool HasNext() const { return forward != members.end(); }
  // The member under the forward cursor (null at the end); the cursor steps on.
  Obraz* Next();
  void RewindBack();
  // The member under the backward cursor (null past the front); the cursor steps toward the
  // front.
  Obraz* NextBack();
  void Reverse();

  Obraz* GetHitChild() const { return hitChild; }
  // Moves every member after the first occurrence of the given one.
  void MoveAfter(Obraz* member, int dx, int dy);
  void AddToScene();
  void RemoveFromScene();

private:
  // One listing of a member: a link the member empties when it dies or is deleted.
  struct Member;
  using List = std::list<Member>;
  struct Member : ObrazLink {
    explicit Member(xqObrazContainer* group) : ObrazLink(group) {}
    List::iterator self;  // where it stands in the list
  };
  // A member died or was deleted: this listing of it leaves the list.
  void ObrazLinkCut(ObrazLink& link, Obraz* dying) override;
  // Lists the member before the entry (nothing for a member that left the world); the new
  // entry, or the end.
  List::iterator Place(List::iterator before, Obraz* member);
  // Erases the entry of member, moving a cursor that stands on it.
  List::iterator Erase(List::iterator entry, const Obraz* member);
  // Calls act(member) for every member in order, with the forward cursor.
  template <class Act>
  void ForEach(Act&& act);

  List members;                  // the members are not owned
  // Every entry of the list by its member, so that taking a member out (also when it dies)
  // costs the number of its occurrences, not a walk over the group.
  std::unordered_multimap<const Obraz*, List::iterator> occurrences;
  List::iterator forward;        // members.end() when at the end
  List::iterator backward;       // members.end() when past the front
  Obraz* hitChild;               // set by IsIn; not owned
};
