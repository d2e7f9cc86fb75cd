/*
 * Tests BlockArray with Counted objects, whose static counters show how many objects are alive and
 * the order they were constructed in. Together they show that Make constructs objects in index
 * order across blocks, that objects never move, and that Make, Clear and the destructor destroy
 * every object.
 */
#include "foundation/BlockArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts its lives, and remembers the order it was made in.
struct Counted {
    static int alive;
    static int made;
    int order;
    // The payload only adds size.
    char payload[1000];
    Counted() : order(made++) { alive++; }
    ~Counted() { alive--; }
};
int Counted::alive = 0;
int Counted::made = 0;

TEST(BlockArray, ObjectsInOrderAcrossBlocksAndAllFreed)
{
    // With more than one object per block, 3 * kPerBlock + 5 objects fill three blocks and 5 slots
    // of a fourth.
    ASSERT_GT(BlockArray<Counted>::kPerBlock, 1u);
    {
        BlockArray<Counted> objects;
        EXPECT_EQ(objects.Size(), 0u);
        const size_t count = 3 * BlockArray<Counted>::kPerBlock + 5;  // a part-filled last block
        objects.Make(count);
        EXPECT_EQ(objects.Size(), count);
        EXPECT_EQ(Counted::alive, static_cast<int>(count));
        std::vector<Counted*> places;
        for (size_t i = 0; i < count; i++) {
            EXPECT_EQ(objects[i].order, static_cast<int>(i));
            places.push_back(&objects[i]);
        }
        for (size_t i = 0; i < count; i++)
            EXPECT_EQ(&objects[i], places[i]);  // nothing moves

        objects.Make(2);  // replaces what was there
        EXPECT_EQ(Counted::alive, 2);
        // Make(2) destroys all earlier objects and constructs two new ones, numbered count and
        // count + 1.
        EXPECT_EQ(objects[1].order, static_cast<int>(count) + 1);
        objects.Clear();
        EXPECT_EQ(Counted::alive, 0);
        EXPECT_EQ(objects.Size(), 0u);
        objects.Make(0);
        EXPECT_EQ(objects.Size(), 0u);
        // This object is left for the destructor to destroy.
        objects.Make(1);
    }
    EXPECT_EQ(Counted::alive, 0);  // the destructor frees the rest
}

}  // namespace
