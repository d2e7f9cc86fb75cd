#include "foundation/SlotList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Entry {
  int key = 0;
  SlotListHook slotHook;
};

bool ByKey(const Entry* a, const Entry* b) { return a->key < b->key; }

std::vector<Entry*> Live(SlotList<Entry>& list) {
  std::vector<Entry*> live;
  for (int i = 0; i < list.Count(); i++) live.push_back(list.At(i));
  return live;
}

TEST(SlotList, AddsOnceRemovesAnywhereAndKeepsTheOrder) {
  Entry a, b, c, d;
  SlotList<Entry> list;
  EXPECT_TRUE(list.Append(&a));
  EXPECT_TRUE(list.Append(&b));
  EXPECT_FALSE(list.Append(&a));  // already listed
  EXPECT_FALSE(list.Append(nullptr));
  EXPECT_TRUE(list.Append(&c));
  EXPECT_TRUE(list.Remove(&b));
  EXPECT_FALSE(list.Remove(&b));  // not listed any more
  EXPECT_FALSE(list.Remove(&d));
  EXPECT_TRUE(list.Append(&d));
  EXPECT_TRUE(list.Append(&b));  // back at the end
  EXPECT_EQ((std::vector<Entry*>{&a, &c, &d, &b}), Live(list));
  EXPECT_TRUE(list.Contains(&c));
  EXPECT_FALSE(list.Contains(nullptr));
  EXPECT_EQ(&b, list.Last());
  EXPECT_EQ(nullptr, list.At(4));
  EXPECT_EQ(nullptr, list.At(-1));
  list.Remove(&b);
  EXPECT_EQ(&d, list.Last());  // a removed last entry leaves no hole at the end
}

TEST(SlotList, AWalkSeesEveryLiveEntryOnceWhateverItsVisitsRemoveOrAdd) {
  std::vector<Entry> entries(100);
  SlotList<Entry> list;
  for (Entry& e : entries) list.Append(&e);
  Entry added;
  std::vector<Entry*> visited;
  {
    SlotList<Entry>::Walk walk(list);
    for (size_t i = 0; i < list.SlotCount(); i++) {
      Entry* e = list.SlotAt(i);
      if (e == nullptr) continue;
      visited.push_back(e);
      // The visit of entry 10 removes every entry from 0 to 60 and the last one, and adds one.
      if (e == &entries[10]) {
        for (int k = 0; k <= 60; k++) list.Remove(&entries[static_cast<size_t>(k)]);
        list.Remove(&entries[99]);
        list.Append(&added);
      }
    }
    EXPECT_EQ(list.SlotCount(), 100u);  // no hole closed while walking but the one at the end
  }
  std::vector<Entry*> expected;
  for (int k = 0; k <= 10; k++) expected.push_back(&entries[static_cast<size_t>(k)]);
  for (int k = 61; k < 99; k++) expected.push_back(&entries[static_cast<size_t>(k)]);
  expected.push_back(&added);
  EXPECT_EQ(expected, visited);
  // The walk over, the holes are closed.
  EXPECT_EQ(static_cast<size_t>(list.Count()), list.SlotCount());
  EXPECT_EQ(std::vector<Entry*>(expected.begin() + 11, expected.end()), Live(list));
}

TEST(SlotList, SortingOrdersTheLiveEntriesAndLeavesTheHoles) {
  // Keys: a few out of place (the insertion sort) and a reversed list (beyond its budget).
  for (bool reversed : {false, true}) {
    std::vector<Entry> entries(300);
    SlotList<Entry> list;
    for (size_t i = 0; i < entries.size(); i++) {
      entries[i].key = reversed ? 1000 - static_cast<int>(i) : static_cast<int>(i);
      list.Append(&entries[i]);
    }
    if (!reversed) {
      entries[5].key = 250;
      entries[200].key = -1;
    }
    SlotList<Entry>::Walk walk(list);
    list.Remove(&entries[7]);
    list.Sort(ByKey);
    EXPECT_TRUE(list.IsSorted(ByKey));
    EXPECT_EQ(nullptr, list.SlotAt(7));  // the hole stays during the walk
    EXPECT_EQ(299, list.Count());
    int previous = -1000;
    for (int i = 0; i < list.Count(); i++) {
      EXPECT_LE(previous, list.At(i)->key);
      previous = list.At(i)->key;
      EXPECT_TRUE(list.Contains(list.At(i)));
    }
    // Every entry can still be removed by its pointer after the reordering.
    for (Entry& e : entries) list.Remove(&e);
    EXPECT_EQ(0, list.Count());
  }
}

// An entry may stand in two lists at once (the second keeps its slot itself), and a hook left
// behind by a list that died misleads no other list.
TEST(SlotList, AnEntryInTwoListsAndHooksOfListsThatDied) {
  std::vector<Entry> entries(40);
  SlotList<Entry> first, second;
  for (Entry& e : entries) first.Append(&e);
  for (size_t i = 0; i < entries.size(); i += 2) second.Append(&entries[i]);
  for (size_t i = 0; i < entries.size(); i += 4) {
    first.Remove(&entries[i]);
    second.Remove(&entries[i + 2]);
  }
  for (size_t i = 0; i < entries.size(); i++) {
    EXPECT_EQ(first.Contains(&entries[i]), i % 4 != 0) << i;
    EXPECT_EQ(second.Contains(&entries[i]), i % 4 == 0) << i;
  }
  EXPECT_EQ(30, first.Count());
  EXPECT_EQ(10, second.Count());
  for (int i = 0; i < second.Count(); i++) EXPECT_EQ(second.At(i), &entries[static_cast<size_t>(4 * i)]);

  Entry orphan;
  {
    SlotList<Entry> dying;
    dying.Append(&orphan);
  }  // its hook still names the dead list
  auto fresh = std::make_unique<SlotList<Entry>>();
  EXPECT_FALSE(fresh->Contains(&orphan));
  EXPECT_FALSE(fresh->Remove(&orphan));
  EXPECT_TRUE(fresh->Append(&orphan));
  EXPECT_TRUE(fresh->Contains(&orphan));
  EXPECT_TRUE(fresh->Remove(&orphan));
  EXPECT_EQ(0, fresh->Count());
}

}  // namespace
