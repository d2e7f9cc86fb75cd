#include "foundation/TextArena.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TextArena, CopiesStayIntactUntilClear)
{
    TextArena arena;
    // Enough copies to fill several blocks, short and long (a long one gets a block of its own).
    std::vector<std::string> originals;
    std::vector<const char*> copies;
    for (int i = 0; i < 20000; i++) {
        std::string text = "name" + std::to_string(i);
        if (i % 5000 == 0) text = std::string(70000, static_cast<char>('a' + i / 5000));
        originals.push_back(text);
        copies.push_back(arena.Copy(text.data(), text.size()));
    }
    for (size_t i = 0; i < originals.size(); i++) EXPECT_EQ(copies[i], originals[i]) << i;

    // The length counts, not a terminator inside the source; the copy is terminated.
    const char* part = arena.Copy("abcdef", 3);
    EXPECT_STREQ(part, "abc");
    const char* empty = arena.Copy("", 0);
    EXPECT_STREQ(empty, "");
    arena.Clear();
    EXPECT_STREQ(arena.Copy("again", 5), "again");
}

}  // namespace
