/*
 * Tests TableRow, a row of text cells: adding at either end, setting, removing single cells and
 * ranges, comparing, moving, exchanging with xqVector<xqString> lists while keeping cells without
 * text, printing, and ending the process on a set outside the row. A helper turns a row into
 * strings so that whole rows compare at once.
 */
#include "foundation/TableRow.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// A cell without text shows as "(none)", so it stays apart from an empty cell.
std::vector<std::string> Cells(const TableRow& row)
{
    std::vector<std::string> out;
    for (int i = 0; i < row.size(); i++)
        out.push_back(row.text(i) != nullptr ? row.text(i) : "(none)");
    return out;
}

TEST(TableRow, CellsOfAnyLengthInOrder)
{
    const std::string longCell(100, 'x');
    TableRow row;
    row.add("b");
    row.addBegin("a");
    row.add(longCell.c_str());
    row.add("");
    for (int i = 0; i < 20; i++)
        row.add(std::to_string(i).c_str());
    // The second argument is a count: from 24 cells, removing 19 at position 4 leaves a, b, the
    // long cell, the empty cell and "19".
    row.removeRange(4, 19);
    EXPECT_EQ(Cells(row), (std::vector<std::string>{"a", "b", longCell, "", "19"}));
    row.set(0, "a cell of more than twenty-two characters");
    row.set(2, "short");
    row.removeAt(3);
    row.removeRange(3, 99);  // cut at the end of the row
    row.removeRange(7, 1);   // outside: nothing
    EXPECT_EQ(Cells(row), (std::vector<std::string>{"a cell of more than twenty-two characters", "b", "short"}));

    // A cell of the row itself as the new text, also when the row grows.
    row.add(row.text(0));
    row.addBegin(row.text(1));
    row.set(1, row.text(2));
    EXPECT_EQ(Cells(row), (std::vector<std::string>{"b", "b", "b", "short", "a cell of more than twenty-two characters"}));
    EXPECT_TRUE(row.equals(3, "short"));
    EXPECT_FALSE(row.equals(3, "shor"));

    TableRow moved(std::move(row));
    moved.shrink();
    EXPECT_EQ(Cells(moved).size(), 5u);
    EXPECT_EQ(row.size(), 0);
}

TEST(TableRow, ExchangesWithStringListsKeepingCellsWithoutText)
{
    xqVector<xqString> list;
    list.add("one");
    list.add(xqString());
    list.add("");
    TableRow row;
    row.add("old");
    // assign replaces the old cell rather than appending.
    row.assign(list);
    EXPECT_EQ(Cells(row), (std::vector<std::string>{"one", "(none)", ""}));
    EXPECT_TRUE(row.equals(1, nullptr));
    EXPECT_FALSE(row.equals(1, ""));
    EXPECT_TRUE(row.equals(2, ""));

    xqVector<xqString> back;
    back.add("old");
    row.copyTo(back);
    ASSERT_EQ(back.size(), 3);
    EXPECT_EQ(back.get(1).GetText(), nullptr);
    EXPECT_STREQ(back.get(2).GetText(), "");

    testing::internal::CaptureStdout();
    row.print();
    // print writes no text and empty text alike, each followed by ", ".
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "xqvector : one, , , \n");
}

TEST(TableRowDeath, SetOutsideTheRowEndsTheProcess)
{
    TableRow row;
    row.add("a");
    // dup2 sends the child's stdout to stderr, where EXPECT_EXIT matches the message.
    EXPECT_EXIT((dup2(2, 1), row.set(1, "x")), testing::ExitedWithCode(1), "^\nxqvector::get wrong pos 1\n$");
    EXPECT_EXIT((dup2(2, 1), row.set(-1, "x")), testing::ExitedWithCode(1), "\nxqvector::get wrong pos -1\n");
}

} // namespace
