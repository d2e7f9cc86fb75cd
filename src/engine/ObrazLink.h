// ObrazLink: a borrowed pointer to a drawable that the drawable itself empties, when it dies and
// at once when a script deletes it (Obraz::LeaveWorld). Every drawable keeps the links that point
// at it in a list of its own, so setting, emptying and cutting a link cost the same however many
// drawables, filters, buttons and paths there are, and the order in which linked objects are
// freed never matters: no link outlives what it points at.
//
// A drawable that has left the world (deleted, or dying) takes no new link: setting a link to it
// leaves the link empty.
#pragma once

class Obraz;
class ObrazLink;

// What the owner of links is told when one of them is cut because its drawable dies or leaves
// the world: once per link, after the link was emptied. It must not call the dying drawable; it
// may set, empty or destroy any link, this one included.
class ObrazWatcher {
public:
  virtual void ObrazLinkCut(ObrazLink& link, Obraz* dying) = 0;

protected:
  ~ObrazWatcher() = default;
};

class ObrazLink {
public:
  // Empty; its cuts are told to watcher (null: to nobody).
  explicit ObrazLink(ObrazWatcher* watcher = nullptr) : watcher(watcher) {}
  ~ObrazLink() { Set(nullptr); }
  ObrazLink(const ObrazLink&) = delete;
  // Points at what the other points at (the watcher stays this link's own).
  ObrazLink& operator=(const ObrazLink& other) {
    Set(other.target);
    return *this;
  }
  ObrazLink& operator=(Obraz* drawable) {
    Set(drawable);
    return *this;
  }

  // Points at the drawable; null, or a drawable that left the world, empties the link.
  void Set(Obraz* drawable);
  Obraz* Get() const { return target; }
  operator Obraz*() const { return target; }
  Obraz* operator->() const { return target; }

private:
  friend class Obraz;
  Obraz* target = nullptr;
  // The neighbours in the target's list of links.
  ObrazLink* prev = nullptr;
  ObrazLink* next = nullptr;
  ObrazWatcher* watcher;
};

// An ObrazLink to a kind of drawable: the same link, read as that kind (which may be only
// declared where the link is read).
template <class T>
class DrawableLink {
public:
  explicit DrawableLink(ObrazWatcher* watcher = nullptr) : link(watcher) {}
  DrawableLink(const DrawableLink&) = delete;
  DrawableLink& operator=(const DrawableLink& other) {
    link.Set(other.link.Get());
    typed = other.typed;
    return *this;
  }
  DrawableLink& operator=(T* drawable) {
    link.Set(drawable);
    typed = drawable;
    return *this;
  }
  T* Get() const { return link.Get() != nullptr ? typed : nullptr; }
  operator T*() const { return Get(); }
  T* operator->() const { return Get(); }

private:
  ObrazLink link;
  T* typed = nullptr;  // what link points at, as its kind; meaningless while link is empty
};
