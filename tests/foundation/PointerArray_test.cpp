#include "foundation/PointerArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts its destructions, so tests can see which operations delete elements.
struct Tracked {
    explicit Tracked(int z = 0, int id = 0) : z(z), id(id) {}
    virtual ~Tracked() { destroyed++; }
    int z;
    int id;
    static int destroyed;
};
int Tracked::destroyed = 0;

struct TrackedChild : Tracked {
    using Tracked::Tracked;
};

// Ascending by (z, id), as the scene's image list is drawn.
bool ArrayPrecedes(const Tracked* pivot, const Tracked* element)
{
    return element->z < pivot->z || (element->z == pivot->z && element->id < pivot->id);
}

// Descending by z with a test that also holds for equal z, as the button list's was; counts
// its calls.
struct Loose {
    int z;
    int made;  // the order the element was made in
    static long long tests;
};
long long Loose::tests = 0;

bool ArrayPrecedes(const Loose* pivot, const Loose* element)
{
    Loose::tests++;
    return element->z >= pivot->z;
}

class PointerArrayTest : public ::testing::Test {
protected:
    void SetUp() override { Tracked::destroyed = 0; }
    void TearDown() override
    {
        delete[] array;
        for (Tracked* element : owned)
            delete element;
    }
    Tracked* Make(int z = 0, int id = 0)
    {
        owned.push_back(new Tracked(z, id));
        return owned.back();
    }
    std::vector<Tracked*> Contents() const { return std::vector<Tracked*>(array, array + count); }

    Tracked** array = nullptr;
    int count = 0;
    std::vector<Tracked*> owned;
};

TEST_F(PointerArrayTest, AddAndRemoveKeepTheOrderAndNeverDelete)
{
    Tracked* a = Make();
    ArrayAdd(array, a, count);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(count, 1);
    ArrayRemove(array, count, a);
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(Tracked::destroyed, 0);

    Tracked* b = Make();
    Tracked* c = Make();
    ArrayAdd(array, a, count);
    ArrayAdd(array, b, count);
    ArrayPrepend(array, c, count);
    ArrayAdd(array, b, count);
    EXPECT_EQ(Contents(), (std::vector<Tracked*>{c, a, b, b}));
    EXPECT_EQ(ArrayFind(array, count, b), 2);
    EXPECT_TRUE(ArrayContains(array, count, c));
    EXPECT_FALSE(ArrayContains(array, count, static_cast<Tracked*>(nullptr)));
    ArrayRemove(array, count, b);  // only the first slot holding it
    EXPECT_EQ(Contents(), (std::vector<Tracked*>{c, a, b}));
    ArrayRemove(array, count, Make());  // absent: nothing
    ArrayRemoveAt(array, count, 3);
    ArrayRemoveAt(array, count, -1);
    EXPECT_EQ(count, 3);
    ArrayRemoveAt(array, count, 0);
    EXPECT_EQ(Contents(), (std::vector<Tracked*>{a, b}));
    EXPECT_EQ(Tracked::destroyed, 0);

    // A derived element goes into a base array without a cast.
    TrackedChild child;
    ArrayAdd(array, &child, count);
    EXPECT_EQ(ArrayFind(array, count, &child), 2);
    ArrayRemove(array, count, &child);
}

// Long arrays grown one element at a time and shrunk again (the sanitizer build checks every
// slot written lies inside the allocation) hold what a plain list would.
TEST_F(PointerArrayTest, GrowingAndShrinkingLongArraysKeepsEveryResult)
{
    std::vector<Tracked*> model;
    for (int i = 0; i < 3000; i++) {
        Tracked* t = Make(i);
        if (i % 5 == 0) {
            ArrayPrepend(array, t, count);
            model.insert(model.begin(), t);
        } else if (i % 7 == 0) {
            ArrayInsert(array, t, count, count / 2);
            model.insert(model.begin() + static_cast<long>(model.size() / 2), t);
        } else {
            ArrayAdd(array, t, count);
            model.push_back(t);
        }
        if (i % 3 == 0) {
            ArrayRemoveAt(array, count, count / 3);
            model.erase(model.begin() + static_cast<long>(model.size() / 3));
        }
    }
    EXPECT_EQ(Contents(), model);
    // Emptied one by one, the array is freed with its last element.
    while (count > 0) {
        ArrayRemove(array, count, model.back());
        model.pop_back();
        ASSERT_EQ(Contents(), model);
    }
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(Tracked::destroyed, 0);
    EXPECT_EQ(ArrayCapacity(0), 0u);
    EXPECT_EQ(ArrayCapacity(1), 1u);
    EXPECT_EQ(ArrayCapacity(5), 8u);
    EXPECT_EQ(ArrayCapacity(1024), 1024u);

    // Slots grown again after a partial shrink are null.
    ArrayResize(array, count, 3);
    array[2] = Make();
    ArrayResize(array, count, -1);
    ArrayResize(array, count, 1);
    EXPECT_EQ(array[2], nullptr);
}

TEST_F(PointerArrayTest, InsertAcceptsPositionsZeroToCountOnly)
{
    Tracked* a = Make();
    Tracked* b = Make();
    Tracked* c = Make();
    ArrayInsert(array, a, count, 0);
    ArrayInsert(array, c, count, 1);  // at count: appends
    ArrayInsert(array, b, count, 1);
    EXPECT_EQ(Contents(), (std::vector<Tracked*>{a, b, c}));
    ArrayInsert(array, a, count, 4);
    ArrayInsert(array, a, count, -1);
    EXPECT_EQ(Contents(), (std::vector<Tracked*>{a, b, c}));
    EXPECT_EQ(ArrayFind(static_cast<Tracked**>(nullptr), 0, a), -1);
}

TEST_F(PointerArrayTest, ResizeToNothingDeletesTheElements)
{
    ArrayResize(array, count, 0);
    EXPECT_EQ(array, nullptr);
    ArrayResize(array, count, 2);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(array[0], nullptr);  // new slots are null; deleting them is harmless
    array[0] = new TrackedChild();
    array[1] = new Tracked();
    ArrayResize(array, count, 1);
    EXPECT_EQ(count, 3);
    array[2] = nullptr;
    ArrayResize(array, count, -count);
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(Tracked::destroyed, 2);

    // Int cells are deleted too.
    int** cells = nullptr;
    int cellCount = 0;
    ArrayAdd(cells, new int(1), cellCount);
    ArrayAdd(cells, new int(2), cellCount);
    ArrayResize(cells, cellCount, -5);
    EXPECT_EQ(cells, nullptr);
    EXPECT_EQ(cellCount, 0);
}

TEST_F(PointerArrayTest, SortOrdersByPrecedenceTest)
{
    // Equal z values are ordered by id; the input is scrambled on purpose.
    const int zs[] = {3, 1, 2, 1, 3, 0, 2, 1};
    for (int id = 0; id < 8; id++)
        ArrayAdd(array, Make(zs[id], id), count);
    ArraySort(0, count, array);
    std::vector<std::pair<int, int>> order;
    for (Tracked* t : Contents())
        order.push_back({t->z, t->id});
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{
                         {0, 5}, {1, 1}, {1, 3}, {1, 7}, {2, 2}, {2, 6}, {3, 0}, {3, 4}}));

    // Empty and single ranges leave the array alone; a sub-range touches only itself.
    std::vector<Tracked*> before = Contents();
    ArraySort(3, 3, array);
    ArraySort(3, 4, array);
    ArraySort(5, 2, array);
    EXPECT_EQ(Contents(), before);
    array[0]->z = 9;
    ArraySort(1, count, array);
    EXPECT_EQ(array[0]->z, 9);

    int x = 1, y = 2;
    ArraySwap(x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 1);
}

// Elements equal in the keys keep their order, also under a test that holds for them both
// ways; a long list of equal keys costs n log n tests (the quicksort it replaced took n^2 / 2).
TEST(PointerArraySort, EqualKeysKeepTheirOrderAtLinearithmicCost)
{
    const int zs[] = {1, 3, 1, 2, 3, 1, 2};
    std::vector<Loose> elements;
    for (int i = 0; i < 7; i++)
        elements.push_back({zs[i], i});
    std::vector<Loose*> slots;
    for (Loose& element : elements)
        slots.push_back(&element);
    ArraySort(0, static_cast<int>(slots.size()), slots.data());
    std::vector<int> made;
    for (Loose* element : slots)
        made.push_back(element->made);
    EXPECT_EQ(made, (std::vector<int>{1, 4, 3, 6, 0, 2, 5}));

    const int n = 20000;
    std::vector<Loose> equal(n, Loose{7, 0});
    slots.clear();
    for (int i = 0; i < n; i++) {
        equal[i].made = i;
        slots.push_back(&equal[i]);
    }
    Loose::tests = 0;
    ArraySort(0, n, slots.data());
    EXPECT_LT(Loose::tests, 2LL * 32 * n);  // 2 tests per comparison, log2 n < 15
    for (int i = 0; i < n; i++)
        ASSERT_EQ(slots[i]->made, i);
}

TEST_F(PointerArrayTest, SortOfAlreadyOrderedLongListStaysShallow)
{
    // Sorted and reverse-sorted inputs of a few thousand elements must not recurse deeply.
    for (int id = 0; id < 5000; id++)
        ArrayAdd(array, Make(5000 - id, id), count);
    ArraySort(0, count, array);
    for (int i = 1; i < count; i++)
        ASSERT_LT(array[i - 1]->z, array[i]->z);
    ArraySort(0, count, array);
    for (int i = 1; i < count; i++)
        ASSERT_LT(array[i - 1]->z, array[i]->z);
}

} // namespace
