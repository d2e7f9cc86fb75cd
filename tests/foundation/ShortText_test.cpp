/*
 * Checks that ShortText keeps texts of every length from empty to 1000 characters, tells a null
 * text from an empty one, and can be set from a pointer into its own current text.
 */
#include "foundation/ShortText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ShortText, KeepsTextsOfEveryLengthAndTellsNoneFromEmpty)
{
    ShortText text;
    EXPECT_EQ(text.Get(), nullptr);
    const std::string texts[] = {"", "a", std::string(22, 'b'), std::string(23, 'c'),
                                 std::string(1000, 'd'), "e"};
    for (const std::string& t : texts) {
        text.Set(t.c_str());
        ASSERT_NE(text.Get(), nullptr) << t;
        EXPECT_EQ(text.Get(), t);
    }
    // Thirty characters, so the next two sets each read their source from inside the text they
    // replace.
    text.Set(std::string(30, 'f').c_str());
    text.Set(text.Get() + 5);  // a text of its own, moved
    EXPECT_EQ(text.Get(), std::string(25, 'f'));
    text.Set(text.Get() + 10);
    EXPECT_EQ(text.Get(), std::string(15, 'f'));
    text.Set(nullptr);
    EXPECT_EQ(text.Get(), nullptr);
    ShortText named("name");
    EXPECT_STREQ(named.Get(), "name");
}

}  // namespace
