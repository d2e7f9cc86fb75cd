#include "foundation/SlotList.h"

#include <gtest/gtest.h>

#include <functional>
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

// Every entry a walk meets, in order.
std::vector<Entry*> Walked(SlotList<Entry>& list, const std::function<void(Entry*)>& visit = nullptr) {
  std::vector<Entry*> visited;
  SlotList<Entry>::Walk walk(list);
  while (Entry* e = walk.Next()) {
    visited.push_back(e);
    if (visit) visit(e);
  }
  return visited;
}

// A walk visits each entry listed when it opened once, in the order it had then, whatever the
// visits do to the list; entries added meanwhile (also ones removed and added again) wait for
// the next walk.
TEST(SlotList, AWalkVisitsTheEntriesListedWhenItOpenedOnceEach) {
  struct Case {
    const char* name;
    // What the visit of entry `at` does; e holds the five entries (keys 0..4), x a new one.
    int at;
    std::function<void(SlotList<Entry>&, std::vector<Entry>&, Entry&)> change;
    std::vector<int> walked;  // keys; 9 is x
    std::vector<int> after;   // keys listed after the walk, in walk order
  };
  auto remove = [](std::vector<int> keys) {
    return [keys](SlotList<Entry>& list, std::vector<Entry>& e, Entry&) {
      for (int k : keys) list.Remove(&e[static_cast<size_t>(k)]);
    };
  };
  auto readd = [](int k) {
    return [k](SlotList<Entry>& list, std::vector<Entry>& e, Entry&) {
      list.Remove(&e[static_cast<size_t>(k)]);
      list.Append(&e[static_cast<size_t>(k)]);
    };
  };
  const Case cases[] = {
      {"adds", 2, [](SlotList<Entry>& list, std::vector<Entry>&, Entry& x) { list.Append(&x); },
       {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4, 9}},
      {"removes one ahead", 1, remove(std::vector<int>{3}), {0, 1, 2, 4}, {0, 1, 2, 4}},
      {"removes the last", 1, remove(std::vector<int>{4}), {0, 1, 2, 3}, {0, 1, 2, 3}},
      {"removes itself and one behind", 2, remove(std::vector<int>{0, 2}), {0, 1, 2, 3, 4}, {1, 3, 4}},
      {"removes every entry", 0, remove(std::vector<int>{0, 1, 2, 3, 4}), {0}, {}},
      {"re-adds one ahead", 1, readd(3), {0, 1, 2, 4}, {0, 1, 2, 4, 3}},
      {"re-adds the last", 1, readd(4), {0, 1, 2, 3}, {0, 1, 2, 3, 4}},
      {"re-adds one behind", 3, readd(1), {0, 1, 2, 3, 4}, {0, 2, 3, 4, 1}},
      {"re-adds itself", 2, readd(2), {0, 1, 2, 3, 4}, {0, 1, 3, 4, 2}},
      {"removes the last and adds", 1,
       [](SlotList<Entry>& list, std::vector<Entry>& e, Entry& x) {
         list.Remove(&e[4]);
         list.Append(&x);  // takes the slot the last entry left
       },
       {0, 1, 2, 3}, {0, 1, 2, 3, 9}},
      {"reverses the order", 1,
       [](SlotList<Entry>& list, std::vector<Entry>& e, Entry& x) {
         for (Entry& each : e) each.key = -each.key;
         list.Append(&x);
         x.key = -9;
         list.Sort(ByKey);
         for (Entry& each : e) each.key = -each.key;
         x.key = 9;
       },
       {0, 1, 2, 3, 4}, {9, 4, 3, 2, 1, 0}},
      {"closes the holes", 2,
       [](SlotList<Entry>& list, std::vector<Entry>& e, Entry&) {
         list.Remove(&e[1]);
         list.Remove(&e[3]);
         list.Compact();
       },
       {0, 1, 2, 4}, {0, 2, 4}},
      {"walks inside", 1,
       [](SlotList<Entry>& list, std::vector<Entry>& e, Entry& x) {
         // The inner walk removes an entry and adds one in its first visit.
         std::vector<Entry*> inner = Walked(list, [&](Entry* v) {
           if (v == &e[0]) {
             list.Remove(&e[3]);
             list.Append(&x);
           }
         });
         EXPECT_EQ((std::vector<Entry*>{&e[0], &e[1], &e[2], &e[4]}), inner);
       },
       {0, 1, 2, 4}, {0, 1, 2, 4, 9}},
  };
  for (const Case& c : cases) {
    std::vector<Entry> e(5);
    Entry x;
    x.key = 9;
    SlotList<Entry> list;
    for (size_t k = 0; k < e.size(); k++) {
      e[k].key = static_cast<int>(k);
      list.Append(&e[k]);
    }
    std::vector<int> walked;
    for (Entry* v : Walked(list, [&](Entry* v) {
           if (v == &e[static_cast<size_t>(c.at)]) c.change(list, e, x);
         }))
      walked.push_back(v->key);
    EXPECT_EQ(c.walked, walked) << c.name;
    std::vector<int> after;
    for (Entry* v : Walked(list)) after.push_back(v->key);
    EXPECT_EQ(c.after, after) << c.name;
    EXPECT_FALSE(list.Walking()) << c.name;
  }
}

// A visit that makes a new entry every time it runs (a handler re-creating its own object)
// cannot make its walk endless; nor can a removed entry that is freed be read again, even when
// a new entry comes at its address.
TEST(SlotList, WhatAWalkMakesWaitsForTheNextWalk) {
  SlotList<Entry> list;
  std::vector<std::unique_ptr<Entry>> owned;
  owned.push_back(std::make_unique<Entry>());
  list.Append(owned.back().get());
  for (int walk = 1; walk <= 3; walk++) {
    size_t visits = 0;
    Walked(list, [&](Entry* v) {
      if (++visits > 100) return;  // (a walk that would never end)
      // A new entry takes the place of the visited one, which goes and is freed.
      owned.push_back(std::make_unique<Entry>());
      list.Append(owned.back().get());
      list.Remove(v);
      owned.erase(owned.begin());
    });
    EXPECT_EQ(1u, visits) << walk;
    EXPECT_EQ(1, list.Count());
  }

  // Many removals during a walk: the holes are closed while it runs, and it goes on with the
  // entries it has still to visit.
  std::vector<Entry> entries(100);
  SlotList<Entry> many;
  for (Entry& e : entries) many.Append(&e);
  Entry added;
  std::vector<Entry*> visited = Walked(many, [&](Entry* e) {
    if (e != &entries[10]) return;
    for (int k = 0; k <= 60; k++) many.Remove(&entries[static_cast<size_t>(k)]);
    many.Remove(&entries[99]);
    many.Append(&added);
    EXPECT_LT(many.SlotCount(), 60u);  // holes were closed meanwhile
  });
  std::vector<Entry*> expected;
  for (int k = 0; k <= 10; k++) expected.push_back(&entries[static_cast<size_t>(k)]);
  for (int k = 61; k < 99; k++) expected.push_back(&entries[static_cast<size_t>(k)]);
  EXPECT_EQ(expected, visited);
  expected.erase(expected.begin(), expected.begin() + 11);
  expected.push_back(&added);
  EXPECT_EQ(expected, Live(many));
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
    list.Remove(&entries[7]);
    list.Sort(ByKey);
    EXPECT_TRUE(list.IsSorted(ByKey));
    EXPECT_EQ(300u, list.SlotCount());  // the hole stays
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
