// SlotList<T>: a list of borrowed pointers in walk order, for lists that scripts and files may
// make long (the scene's images, timers, sounds and buttons). Adding at the end and removing
// any entry take constant time (amortised): each entry keeps its slot in its own hook (a
// public member `SlotListHook slotHook` of T), and a removed entry leaves a hole (a null slot)
// that is closed later, all at once. An entry held by two lists at once keeps its slot in the
// second one in a hash table of that list (the hook serves one list).
//
// Walks: a walk reads SlotCount and SlotAt afresh at every step and skips the holes, because
// the code it runs may add and remove entries. While a Walk guard is open, slots keep their
// places (holes are not closed), so a walk neither skips a live entry nor meets one twice
// because of a removal; entries added meanwhile come at the end. Sorting keeps the holes where
// they are and may run during a walk.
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
    slots[slot] = nullptr;
    if (elsewhere.erase(item) == 0) item->slotHook.list = nullptr;
    live--;
    // Holes at the end go at once: a walk reads the slot count anew.
    while (!slots.empty() && slots.back() == nullptr) slots.pop_back();
    CompactWhenSparse();
    return true;
  }

  // Slots in walk order; a hole is null.
  size_t SlotCount() const { return slots.size(); }
  T* SlotAt(size_t slot) const { return slot < slots.size() ? slots[slot] : nullptr; }
  // The last entry of the walk order (never a hole); null when empty.
  T* Last() const { return slots.empty() ? nullptr : slots.back(); }

  // The index-th live entry in walk order; null outside 0..Count()-1. Closes the holes first
  // when no walk is open, so reading the entries one by one by index costs linear time.
  T* At(int index) {
    if (index < 0 || index >= live) return nullptr;
    if (static_cast<int>(slots.size()) != live) Compact();
    if (static_cast<int>(slots.size()) == live) return slots[static_cast<size_t>(index)];
    for (T* item : slots)
      if (item != nullptr && index-- == 0) return item;
    return nullptr;
  }

  // Closes every hole, keeping the order; nothing while a walk is open.
  void Compact() {
    if (walks > 0 || static_cast<int>(slots.size()) == live) return;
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
        slots[slot] = item;
        Place(item, slot);
      }
    }
  }

  // Whether a walk is open.
  bool Walking() const { return walks > 0; }

  // Open while a walk over the slots runs: the slots keep their places until it ends.
  class Walk {
   public:
    explicit Walk(SlotList& walked) : list(walked) { list.walks++; }
    ~Walk() {
      if (--list.walks == 0) list.CompactWhenSparse();
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

   private:
    SlotList& list;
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
  int walks = 0;
};
