// The label table: numbers by first mention, positions of the last declaration, and the
// joining of one name's numbers across the stretches of a long source.
#include "script/LabelTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

int Number(LabelTable& table, const std::string& name) { return table.Number(name.data(), name.size()); }

TEST(LabelTable, NamesGetNumbersAndTheLastDeclarationsPosition)
{
    LabelTable table;
    const int loop = Number(table, "loop");
    EXPECT_EQ(Number(table, "loop"), loop);
    const int end = Number(table, "end");
    EXPECT_NE(end, loop);
    EXPECT_EQ(Number(table, std::string("loop\0x", 6)), 2);  // names are compared by length too
    table.Declare(loop, 4);
    table.Declare(Number(table, "loop"), 9);  // declared again: it moves
    std::vector<int> positions = table.Positions();
    ASSERT_EQ(positions.size(), 3u);
    EXPECT_EQ(positions[loop], 9);
    EXPECT_EQ(positions[end], -1);  // never declared
    table.Clear();
    EXPECT_EQ(Number(table, "end"), 0);
    EXPECT_EQ(table.Positions(), std::vector<int>{-1});
}

// A source with more labels than a stretch holds: a name mentioned in several stretches has a
// number in each, and every one of them lands where the name's last declaration put it.
TEST(LabelTable, OneNameAcrossStretchesHasOnePosition)
{
    LabelTable table;
    const int stretches = 3;
    std::vector<int> loopNumbers, uniqueNumbers, undeclared;
    int position = 0;
    for (int s = 0; s < stretches; s++) {
        for (uint32_t i = 0; i + 2 < LabelTable::kStretchLabels; i++) {
            const int number = Number(table, "l" + std::to_string(s) + "_" + std::to_string(i));
            table.Declare(number, position++);
            uniqueNumbers.push_back(number);
        }
        loopNumbers.push_back(Number(table, "loop"));
        EXPECT_EQ(Number(table, "loop"), loopNumbers.back());
        undeclared.push_back(Number(table, "nowhere"));
        // "loop" declared in the first two stretches only; the last declaration wins even
        // for the number of the stretch after it.
        if (s < 2)
            table.Declare(loopNumbers.back(), 1000000 + s);
    }
    EXPECT_NE(loopNumbers[0], loopNumbers[1]);  // the stretches did change
    std::vector<int> positions = table.Positions();
    for (int number : loopNumbers)
        EXPECT_EQ(positions[number], 1000001);
    for (int number : undeclared)
        EXPECT_EQ(positions[number], -1);
    for (size_t i = 0; i < uniqueNumbers.size(); i++)
        ASSERT_EQ(positions[uniqueNumbers[i]], static_cast<int>(i));
}

}  // namespace
