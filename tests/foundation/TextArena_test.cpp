#include "foundation/TextArena.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TextArena, CopiesStayFoundByTheirPlaceUntilClear)
{
    TextArena arena;
    EXPECT_EQ(arena.Base(), nullptr);
    // Enough copies that the block grows and moves many times, short and long.
    std::vector<std::string> originals;
    std::vector<uint32_t> places;
    for (int i = 0; i < 20000; i++) {
        std::string text = "name" + std::to_string(i);
        if (i % 5000 == 0) text = std::string(70000, static_cast<char>('a' + i / 5000));
        originals.push_back(text);
        places.push_back(arena.Copy(text.data(), text.size()));
        EXPECT_NE(places.back(), 0u);
    }
    for (size_t i = 0; i < originals.size(); i++) EXPECT_EQ(arena.At(places[i]), originals[i]) << i;
    EXPECT_EQ(arena.At(places[3]), arena.Base() + places[3]);

    // The length counts, not a terminator inside the source; the copy is terminated.
    EXPECT_STREQ(arena.At(arena.Copy("abcdef", 3)), "abc");
    EXPECT_STREQ(arena.At(arena.Copy("", 0)), "");
    // A copy of a copy, also when the block moves for it.
    uint32_t again = arena.Copy(arena.At(places[1]), originals[1].size());
    EXPECT_EQ(arena.At(again), originals[1]);
    arena.Clear();
    EXPECT_EQ(arena.Base(), nullptr);
    EXPECT_STREQ(arena.At(arena.Copy("again", 5)), "again");
}

}  // namespace
