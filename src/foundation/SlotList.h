// SlotList<T>: a list of borrowed pointers in walk order, for lists that scripts and files may
// make long (the scene's images, timers, sounds and buttons). Adding at the end and removing
// any entry take constant time (amortised): each entry keeps its slot in its own hook (a
// public member `SlotListHook slotHook` of T), and a removed entry leaves a hole (a null slot)
// that is closed later, all at once. An entry held by two lists at once keeps its slot in the
// second one in a hash table of that list (the hook serves one list).
//
// Walks: a Walk visits the entries listed when it opened, in the order they had then, each
// once, whatever the code run for each visit does to the list. An entry added meanwhile is
// first visited by a walk opened after it was added, so no visit can make its own walk longer
// (a handler that makes a new entry each time it runs would otherwise be run for ever within
// one walk). An entry removed meanwhile is not visited any more, also when it was added again
// (it counts as a new entry then), and it is never read: the walk knows it by its address
// alone, so it may have been freed. Sorting, compacting and walks opened inside a walk may all
// happen during a walk. A walk reads the slots in place until the list first changes under it;
// then it keeps a copy of the entries it has still to visit.
//
// The list never owns what it lists: removing an entry does not delete it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

// Where an entry stands in the list that holds it; written only by SlotList. A hook naming a
// list is believed only when that list's slot does hold the entry, so a hook left behind by a
// list that died is harmless.
struct SlotListHook {
  const void* list = nullptr;
  size_t slot = 0;
};

template <class T>
class SlotList {
 public:
  class Walk;

  SlotList() = default;
  SlotList(const SlotList&) = delete;
  SlotList& operator=(const SlotList&) = delete;

  // Live entries.
  int Count() const { return live; }
  bool Contains(const T* item) const {
    size_t slot;
    return SlotOf(item, slot);
  }

  // Appends at the end of the walk order; false (nothing done) for null or a listed entry.
  bool Append(T* item) {
    size_t slot;
    if (item == nullptr || SlotOf(item, slot)) return false;
    Changing();
    SlotListHook& hook = item->slotHook;
    if (hook.list == nullptr || hook.list == this) {
      hook.list = this;
      hook.slot = slots.size();
    } else {
      elsewhere.emplace(item, slots.size());
    }
    slots.push_back(item);
    live++;
    return true;
  }

  // Takes the entry out; false when it is not listed.
  bool Remove(T* item) {
    size_t slot;
    if (item == nullptr || !SlotOf(item, slot)) return false;
    Changing();
    if (!open.empty()) removedAt[item] = ++removals;
    slots[slot] = nullptr;
    if (elsewhere.erase(item) == 0) item->slotHook.list = nullptr;
    live--;
    // Holes at the end go at once, so the last slot always holds an entry.
    while (!slots.empty() && slots.back() == nullptr) slots.pop_back();
    CompactWhenSparse();
    return true;
  }

  // Slots in use, holes included.
  size_t SlotCount() const { return slots.size(); }
  // The last entry of the walk order (never a hole); null when empty.
  T* Last() const { return slots.empty() ? nullptr : slots.back(); }

  // The index-th live entry in walk order; null outside 0..Count()-1. Closes the holes first,
  // so reading the entries one by one by index costs linear time.
  T* At(int index) {
    if (index < 0 || index >= live) return nullptr;
    Compact();
    return slots[static_cast<size_t>(index)];
  }

  // Closes every hole, keeping the order.
  void Compact() {
    if (static_cast<int>(slots.size()) == live) return;
    Changing();
    size_t to = 0;
    for (size_t from = 0; from < slots.size(); from++) {
      T* item = slots[from];
      if (item == nullptr) continue;
      if (to != from) {
        slots[to] = item;
        Place(item, to);
      }
      to++;
    }
    slots.resize(to);
  }

  // Whether the live entries follow the order of less (a strict order), holes skipped.
  template <class Less>
  bool IsSorted(Less less) const {
    const T* previous = nullptr;
    for (const T* item : slots) {
      if (item == nullptr) continue;
      if (previous != nullptr && less(item, previous)) return false;
      previous = item;
    }
    return true;
  }

  // Orders the live entries by less, a strict total order, so that the result does not
  // depend on the method. Nearly sorted lists (a few entries out of place) cost linear time;
  // any order costs O(n log n). The holes stay where they are.
  template <class Less>
  void Sort(Less less) {
    Permute([&](std::vector<T*>& entries) {
      if (!InsertionSortWithin(entries, less, 8 * entries.size() + 16)) std::sort(entries.begin(), entries.end(), less);
    });
  }

  // Hands the live entries, in walk order, to permute, which may only reorder them; they take
  // the live slots in their new order. The holes stay where they are.
  template <class Permutation>
  void Permute(Permutation permute) {
    std::vector<T*> entries;
    entries.reserve(static_cast<size_t>(live));
    for (T* item : slots)
      if (item != nullptr) entries.push_back(item);
    permute(entries);
    size_t next = 0;
    for (size_t slot = 0; slot < slots.size(); slot++) {
      if (slots[slot] == nullptr) continue;
      T* item = entries[next++];
      if (slots[slot] != item) {
        Changing();
        slots[slot] = item;
        Place(item, slot);
      }
    }
  }

  // Whether a walk is open.
  bool Walking() const { return !open.empty(); }

  // A walk over the entries listed when it opens (see above); walks nest.
  class Walk {
   public:
    explicit Walk(SlotList& walked) : list(walked), end(walked.slots.size()), opened(walked.removals) {
      list.open.push_back(this);
    }
    ~Walk() {
      list.open.pop_back();
      // (A fresh table: clearing keeps the buckets of the largest one ever, to be swept again
      // at the end of every walk.)
      if (list.open.empty() && !list.removedAt.empty()) list.removedAt = {};
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    // The next entry to visit; null when the walk is over.
    T* Next() {
      if (!copied) {
        while (next < end) {
          T* item = list.slots[next++];
          if (item != nullptr) return item;
        }
        return nullptr;
      }
      while (next < rest.size()) {
        T* item = rest[next++];
        if (!list.RemovedSince(item, opened)) return item;
      }
      return nullptr;
    }

   private:
    friend class SlotList;
    // The list is about to change: keep what is left to visit.
    void Copy() {
      for (size_t slot = next; slot < end; slot++)
        if (list.slots[slot] != nullptr) rest.push_back(list.slots[slot]);
      next = 0;
      copied = true;
    }

    SlotList& list;
    size_t next = 0;  // the next slot, or the next place in rest once copied
    size_t end;       // the slot count when the walk opened
    unsigned long long opened;  // the removal count when the walk opened
    bool copied = false;
    std::vector<T*> rest;  // the entries still to visit when the list first changed
  };

 private:
  // Whether the entry is listed here, and in which slot.
  bool SlotOf(const T* item, size_t& slot) const {
    if (item == nullptr) return false;
    const SlotListHook& hook = item->slotHook;
    if (hook.list == this && hook.slot < slots.size() && slots[hook.slot] == item) {
      slot = hook.slot;
      return true;
    }
    if (elsewhere.empty()) return false;
    auto found = elsewhere.find(item);
    if (found == elsewhere.end()) return false;
    slot = found->second;
    return true;
  }

  // A listed entry moved to another slot.
  void Place(T* item, size_t slot) {
    if (item->slotHook.list == this)
      item->slotHook.slot = slot;
    else
      elsewhere[item] = slot;
  }

  // The slots are about to change: every open walk that still reads them in place takes its
  // copy first. Walks are copied at most once each.
  void Changing() {
    for (size_t i = open.size(); i-- > 0 && !open[i]->copied;) open[i]->Copy();
  }

  // Whether the entry at this address was removed after the given removal count.
  bool RemovedSince(const T* item, unsigned long long count) const {
    if (removedAt.empty()) return false;
    auto found = removedAt.find(item);
    return found != removedAt.end() && found->second > count;
  }

  // Holes are closed once they are more than half the slots: each removal pays for the
  // closing in constant time.
  void CompactWhenSparse() {
    const size_t holes = slots.size() - static_cast<size_t>(live);
    if (holes > 16 && holes * 2 > slots.size()) Compact();
  }

  // Insertion sort that gives up (false, entries then partly sorted) after budget moves.
  template <class Less>
  static bool InsertionSortWithin(std::vector<T*>& entries, Less less, size_t budget) {
    for (size_t i = 1; i < entries.size(); i++) {
      T* moving = entries[i];
      size_t j = i;
      while (j > 0 && less(moving, entries[j - 1])) {
        if (budget-- == 0) {
          entries[j] = moving;
          return false;
        }
        entries[j] = entries[j - 1];
        j--;
      }
      entries[j] = moving;
    }
    return true;
  }

  std::vector<T*> slots;  // walk order; null = hole
  // The slots of the entries whose hook serves another list.
  std::unordered_map<const T*, size_t> elsewhere;
  int live = 0;
  // The open walks, outermost first.
  std::vector<Walk*> open;
  // While walks are open: the entries removed since the outermost opened, by address, with
  // the removal count at their last removal; removals counts every removal during walks.
  std::unordered_map<const T*, unsigned long long> removedAt;
  unsigned long long removals = 0;
};
