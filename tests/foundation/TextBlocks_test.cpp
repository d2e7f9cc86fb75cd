#include "foundation/TextBlocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(TextBlocks, CopiesStayWhereTheyAreAndIntact)
{
    TextBlocks blocks;
    EXPECT_EQ(blocks.Copy(nullptr), nullptr);
    std::vector<std::string> texts;
    std::vector<char*> copies;
    for (int i = 0; i < 20000; i++) {
        // Short texts fill the blocks; now and then a long one gets a block of its own.
        std::string text = i % 1000 == 7 ? std::string(100000 + i, 'a' + i % 26) : "t" + std::to_string(i);
        texts.push_back(text);
        copies.push_back(i % 2 == 0 ? blocks.Copy(text.c_str()) : blocks.Copy(text.c_str(), text.size()));
    }
    for (size_t i = 0; i < texts.size(); i++)
        ASSERT_STREQ(copies[i], texts[i].c_str()) << i;
    // A copy is writable in place: shortened, it stays apart from its neighbours.
    copies[2][1] = 0;
    EXPECT_STREQ(copies[2], "t");
    EXPECT_STREQ(copies[3], "t3");
    EXPECT_STREQ(blocks.Copy("", 0), "");
    EXPECT_STREQ(blocks.Copy("abc", 2), "ab");
}

TEST(TextBlocks, AdoptedBlocksAreFreedWithTheOthers)
{
    TextBlocks blocks;
    char* file = new char[6];
    std::memcpy(file, "bytes", 6);
    blocks.Adopt(file);
    blocks.Adopt(nullptr);
    EXPECT_STREQ(file, "bytes");
    blocks.Clear();  // frees the file's bytes too (the leak checker would tell otherwise)
    EXPECT_STREQ(blocks.Copy("again"), "again");
}

}  // namespace
