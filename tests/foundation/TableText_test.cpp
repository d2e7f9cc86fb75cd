#include "foundation/TableText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/ChildRun.h"

namespace {

using Cells = std::vector<std::vector<std::string>>;

Cells CellsOf(const TableRows& rows)
{
    Cells cells;
    for (const TableRow& row : rows) {
        cells.emplace_back();
        for (int i = 0; i < row.size(); i++) {
            const char* text = row.text(i);
            cells.back().push_back(text != nullptr ? text : "(no text)");
        }
    }
    return cells;
}

TableRows RowsOf(const Cells& cells)
{
    TableRows rows;
    for (const auto& row : cells) {
        rows.emplace_back();
        for (const std::string& cell : row)
            rows.back().add(cell.c_str());
    }
    return rows;
}

Cells ReadSeparated(const std::string& text, char& separator)
{
    TableRows rows = RowsOf({{"old"}});
    tabletext::ReadSeparated(text.data(), text.size(), rows, separator);
    return CellsOf(rows);
}

Cells ReadBlankSeparated(const std::string& text)
{
    TableRows rows = RowsOf({{"old"}});
    tabletext::ReadBlankSeparated(text.data(), text.size(), rows);
    return CellsOf(rows);
}

TEST(TableText, SeparatedFormWritesAndReadsBack)
{
    std::string text = tabletext::SeparatedText(RowsOf({{"a", "b"}, {"c"}}), ';');
    EXPECT_EQ(text, "';'\na;b;\nc;");
    char separator = ' ';
    EXPECT_EQ(ReadSeparated(text, separator), (Cells{{"a", "b"}, {"c"}}));
    EXPECT_EQ(separator, ';');

    text = tabletext::SeparatedText(TableRows(), ',');
    EXPECT_EQ(text, "','");
    EXPECT_EQ(ReadSeparated(text, separator), Cells());
    EXPECT_EQ(separator, ',');

    // Empty cells and rows, a cell and a row of any length, a NUL separator.
    std::string longCell(5000, 'x');
    Cells wide(1, std::vector<std::string>(20000, "c"));
    wide[0][7] = longCell;
    for (const Cells& cells : {Cells{{"", "a", ""}, {}, {"b"}}, wide}) {
        for (char sep : {'|', '\0', '\r'}) {
            text = tabletext::SeparatedText(RowsOf(cells), sep);
            EXPECT_EQ(ReadSeparated(text, separator), cells) << int(sep);
            EXPECT_EQ(separator, sep);
        }
    }
}

TEST(TableText, SeparatedReading)
{
    struct Case {
        std::string text;
        Cells cells;
        char separator;
    };
    const Case cases[] = {
        {"';'\na;;b", {{"a", "", "b"}}, ';'},
        // A carriage return drops itself and what follows up to the next separator.
        {"';'\na\rzz;b\r\n\r\n", {{"a", "b"}, {}}, ';'},
        {"';'\n\n\nx", {{}, {}, {"x"}}, ';'},
        // The second character of the first line, whatever its length; a line end counts.
        {"#|# and more\na|b", {{"a", "b"}}, '|'},
        {"x\na b", {{"a b"}}, '\n'},
        {"x", {}, '\0'},
        {"", {}, ' '},
        // NUL ends the text of its line when it is not the separator.
        {std::string("';'\na;b\0c;d\ne;", 14), {{"a", "b"}, {"e"}}, ';'},
    };
    for (const Case& c : cases) {
        char separator = '?';
        EXPECT_EQ(ReadSeparated(c.text, separator), c.cells) << c.text;
        EXPECT_EQ(separator, c.separator) << c.text;
    }
}

TEST(TableText, BlankSeparatedForm)
{
    EXPECT_EQ(tabletext::BlankSeparatedText(RowsOf({{"a", "b"}, {}, {"c"}})), "a b \n\nc ");

    EXPECT_EQ(ReadBlankSeparated("# note\n\nx  y\n z"), (Cells{{"x", "y"}, {"", "z"}}));
    // Blank lines are skipped, "#" counts only first, tabs and carriage returns separate.
    EXPECT_EQ(ReadBlankSeparated(" \t \na#b\t\r c\r\n\t#x\n"), (Cells{{"a#b", "c"}, {"", "#x"}}));
    EXPECT_EQ(ReadBlankSeparated(std::string("p q\0r\n\0s\n", 9)), (Cells{{"p", "q"}}));
    std::string longLine(30000, 'w');
    EXPECT_EQ(ReadBlankSeparated(longLine + " v"), (Cells{{longLine, "v"}}));
    EXPECT_EQ(ReadBlankSeparated(""), Cells());
}

TEST(TableText, StructuredFormGathersItems)
{
    struct Case {
        std::string text;
        Cells cells;
    };
    const Case cases[] = {
        {"walk (x, y)", {{"walk", "(", "x", "y", ")"}}},
        {"{ a\n\"b c\" }", {{"a", "\"b c"}}},
        // The first item of a line outside braces starts a row; a comment ends the line.
        {"a b # c d\nx;y,z\n\n#only\n", {{"a", "b"}, {"x", "y", "z"}}},
        // A paren between items comes after an empty cell.
        {"(x)", {{"", "(", "x", ")"}}},
        {"{\n  a b\n  c\n}\nd", {{"a", "b", "c"}, {"d"}}},
        // After "}" behind an item the next line goes on in the same row.
        {"{ a b }\nc", {{"a", "b", "c"}}},
        {"{ a b}\n\nc", {{"a", "b", ""}, {"c"}}},
        // A literal keeps its opening quote and whatever stands between the quotes.
        {"say \"hi # {(there)};\"x", {{"say", "\"hi # {(there)};", "x"}}},
        {"a\"b\"c", {{"a", "\"b", "c"}}},
        {"\"\"", {{"\""}}},
        {"a\t b\r\nc", {{"a", "b"}, {"c"}}},
        {std::string("a\0b c\nd", 7), {{"a"}, {"d"}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        TableRows rows = RowsOf({{"old"}});
        tabletext::StructuredError error;
        EXPECT_TRUE(tabletext::ReadStructured(c.text.data(), c.text.size(), rows, error)) << c.text;
        EXPECT_EQ(error.message, nullptr) << c.text;
        EXPECT_EQ(CellsOf(rows), c.cells) << c.text;
    }
}

TEST(TableText, StructuredFormErrorsGiveTheirState)
{
    struct Case {
        const char* text;
        const char* message;
        int state;
    };
    const Case cases[] = {
        {"}", " \"}\" not opened before", 0},
        {"a}", "\"}\" not opened before", 1},
        {"a }", "\"}\" not opened before", 2},
        {"{ {", "\"{\" not closed before", 0},
        {"{a{", "\"{\" not closed before", 1},
        {"{a {", "\"{\" not closed before", 2},
        {"x \"abc", "unexpected end within literal", 3},
        {"x \"abc\ndef\"", "unexpected end within literal", 3},
        {"{ a\nb", "\"{\" not closed on the end", 0},
        {"{ a b", "\"{\" not closed on the end", 0},
    };
    for (const Case& c : cases) {
        TableRows rows;
        tabletext::StructuredError error;
        EXPECT_FALSE(tabletext::ReadStructured(c.text, std::strlen(c.text), rows, error)) << c.text;
        ASSERT_NE(error.message, nullptr) << c.text;
        EXPECT_STREQ(error.message, c.message) << c.text;
        EXPECT_EQ(error.state, c.state) << c.text;
    }
}

// A quit asked for while a table is read ends the process with 0 at the reader's next line,
// whichever form it reads; without one the reader returns.
TEST(TableText, APendingQuitEndsEveryReader)
{
    const std::string text = "#;\na;b\nc;d\n";
    const std::vector<std::function<void()>> readers = {
        [&] {
            char separator = 0;
            ReadSeparated(text, separator);
        },
        [&] { ReadBlankSeparated(text); },
        [&] {
            TableRows rows;
            tabletext::StructuredError error;
            tabletext::ReadStructured(text.data(), text.size(), rows, error);
        },
    };
    ruvtest::ExpectAPendingQuitEndsEach(readers);
}

} // namespace
