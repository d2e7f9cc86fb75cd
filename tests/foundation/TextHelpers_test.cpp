#include "foundation/TextHelpers.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/xqString.h"
#include "TempFolderTest.h"

namespace {

std::string TextOf(const xqString& s)
{
    return s.GetText() == nullptr ? std::string("<none>") : std::string(s.GetText());
}

TEST(TextHelpersTest, SameTextAndEndsWithNeedBothTexts)
{
    EXPECT_TRUE(SameText("walk", "walk"));
    EXPECT_FALSE(SameText("walk", "walks"));
    EXPECT_FALSE(SameText(nullptr, "walk"));
    EXPECT_FALSE(SameText(nullptr, nullptr));

    EXPECT_TRUE(EndsWith("hero.zrv", "zrv"));
    EXPECT_TRUE(EndsWith("zrv", "zrv"));
    EXPECT_TRUE(EndsWith("a", ""));
    EXPECT_FALSE(EndsWith("rv", "zrv"));
    EXPECT_FALSE(EndsWith("hero.zrv.bak", "zrv"));
    EXPECT_FALSE(EndsWith(nullptr, "zrv"));
    EXPECT_FALSE(EndsWith("zrv", nullptr));
}

TEST(TextHelpersTest, BlanksAreTabLineFeedAndSpace)
{
    EXPECT_TRUE(IsBlankChar('\t'));
    EXPECT_TRUE(IsBlankChar('\n'));
    EXPECT_TRUE(IsBlankChar(' '));
    EXPECT_FALSE(IsBlankChar('\r'));
    EXPECT_FALSE(IsBlankChar(0));

    EXPECT_EQ(SkipBlanks(" \t\nx", 0), 3);
    EXPECT_EQ(SkipBlanks("a  b", 1), 3);
    EXPECT_EQ(SkipBlanks(" \r", 0), 1);
    EXPECT_EQ(SkipBlanks("  ", 0), 2);
    EXPECT_EQ(SkipBlanks(" \xFF ", 0), 1);
    EXPECT_EQ(SkipBlanks("ab", 50), 2);  // positions past the end stop at the terminator
    EXPECT_EQ(SkipBlanks(" a", -4), 1);
}

TEST(TextHelpersTest, ReadWordIsBounded)
{
    char word[8];
    EXPECT_EQ(ReadWord("abc", word, sizeof word), 3);
    EXPECT_STREQ(word, "abc");
    EXPECT_EQ(ReadWord("ab \t cd", word, sizeof word), 5);
    EXPECT_STREQ(word, "ab");
    EXPECT_EQ(ReadWord("", word, sizeof word), 0);
    EXPECT_STREQ(word, "");

    // A word longer than the area is cut, and the whole word is still skipped.
    char small[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(ReadWord("abcdefgh next", small, sizeof small), 9);
    EXPECT_STREQ(small, "abc");
    EXPECT_EQ(ReadWord("abcdefgh next", small), 9);  // an array bounds itself
    EXPECT_STREQ(small, "abc");

    xqString any;
    EXPECT_EQ(ReadWord("longer-than-any-area\tz", any), 21);
    EXPECT_EQ(TextOf(any), "longer-than-any-area");
}

TEST(TextHelpersTest, ParseInt)
{
    struct Case { const char* text; int value; int next; };
    const Case cases[] = {
        {"-12 x", -12, 4}, {"x", 0, 0}, {"--", 0, 2}, {"42", 42, 2}, {"7\t\n 8", 7, 4},
        {"99999999999 ", INT_MAX, 12}, {"-99999999999", INT_MIN, 12},
    };
    for (const Case& c : cases) {
        int value = 123;
        EXPECT_EQ(ParseInt(c.text, value), c.next) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(TextHelpersTest, FormattedReadingSkipsEveryWhiteSpace)
{
    struct Case {
        const char* text;
        int pos;
        int end;
        int value;
    } ints[] = {
        {"\r\v\f 42x", 0, 6, 42}, {"-7", 0, 2, -7},      {"+7 ", 0, 2, 7},
        {"99999999999", 0, 11, INT_MAX}, {"-99999999999", 0, 12, INT_MIN},
        {"x1", 0, -1, 0},          {"-", 0, -1, 0},       {"   ", 0, -1, 0}, {"a 5", 1, 3, 5},
    };
    for (const Case& c : ints) {
        int value = 123;
        EXPECT_EQ(ScanIntValue(c.text, c.pos, value), c.end) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    std::string word = "old";
    EXPECT_EQ(ScanWordValue("\r\nrun\r\nx", 0, word), 5);
    EXPECT_EQ(word, "run");
    EXPECT_EQ(ScanWordValue(" \t\r", 0, word), -1);
    EXPECT_EQ(word, "");
    std::string longText(5000, 'w');
    EXPECT_EQ(ScanWordValue(longText.c_str(), 0, word), 5000);
    EXPECT_EQ(word.size(), 5000u);
}

TEST(TextHelpersTest, FindTextStopsAtTerminatorOrStopByte)
{
    struct Case { const char* text; const char* pattern; int from; int expected; };
    const Case cases[] = {
        {"abcabc", "bc", 0, 1},
        {"abcabc", "bc", 2, 4},
        {"abc", "x", 0, 3},
        {"a\xFF" "b", "b", 0, 1},
        {"abc", "bcd", 0, 3},   // a partial match at the end is no match
        {"abc", "x", 10, 3},    // a start past the end gives the terminator
        {"abc", "x", -1, -1},
        {nullptr, "x", 0, -1},
        {"abc", nullptr, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindText(c.text, c.pattern, c.from), c.expected) << (c.text ? c.text : "null");

    EXPECT_EQ(SkipPast("key = 5", "=", 0), 6);
    EXPECT_EQ(SkipPast("key 5", "=", 0), 5);
    EXPECT_EQ(SkipPast("a\xFF" " b", "==", 0), 3);  // the pattern's length past the stop byte
    EXPECT_EQ(SkipPast("a\xFF", "===", 0), 2);       // but never past the terminator
    EXPECT_EQ(SkipPast("abc", "b", 99), 3);
    EXPECT_EQ(SkipPast(nullptr, "b", 0), -1);
}

TEST(TextHelpersTest, CountingAndNumbers)
{
    EXPECT_EQ(WidestLine("ab|\tc|d", '|'), 4);
    EXPECT_EQ(WidestLine("", '|'), 0);
    EXPECT_EQ(WidestLine(nullptr, '|'), 0);
    EXPECT_EQ(CountFields("a,b,,c", ','), 4);
    EXPECT_EQ(CountFields("", ','), 1);
    EXPECT_EQ(CountFields(nullptr, ','), 0);

    char digits[kIntTextSize];
    EXPECT_EQ(IntToText(digits, -305), 3);
    EXPECT_STREQ(digits, "305");
    EXPECT_EQ(IntToText(digits, 0), 1);
    EXPECT_STREQ(digits, "0");
    EXPECT_EQ(IntToText(digits, INT_MIN), 10);
    EXPECT_STREQ(digits, "2147483648");
    char* fresh = IntToNewText(INT_MAX);
    EXPECT_STREQ(fresh, "2147483647");
    delete[] fresh;

    // FormatInt prints as "%d" does.
    for (int value : {0, 7, -1, 10, -305, 99999, INT_MAX, INT_MIN, INT_MIN + 1}) {
        char printed[kIntTextSize + 1];
        char expected[32];
        std::snprintf(expected, sizeof expected, "%d", value);
        EXPECT_EQ(FormatInt(printed, value), static_cast<int>(std::strlen(expected))) << value;
        EXPECT_STREQ(printed, expected);
    }
}

TEST(TextHelpersTest, SplitPath)
{
    struct Case { const char* path; const char* dir; const char* file; };
    const Case cases[] = {
        {"a/b/c.png", "a/b/", "c.png"},
        {"c.png", "<none>", "c.png"},
        {"a/", "a/", ""},
        {"/x", "/", "x"},
    };
    for (const Case& c : cases) {
        xqString dir("old"), file("old");
        SplitPath(dir, file, c.path);
        EXPECT_EQ(TextOf(dir), c.dir) << c.path;
        EXPECT_EQ(TextOf(file), c.file) << c.path;
    }
    xqString dir, file("d/e/f");
    SplitPath(dir, file, file.GetText());  // the path may be one of the outputs
    EXPECT_EQ(TextOf(dir), "d/e/");
    EXPECT_EQ(TextOf(file), "f");
}

// Comment removal as the format states it, one byte at a time: the reference for long texts.
std::string StripCommentsByBytes(const std::string& text)
{
    std::string out;
    size_t pos = 0;
    auto isStop = [](char c) { return c == 0 || static_cast<unsigned char>(c) == 0xFF; };
    // The first "<<" (or ">>") at or after from, else the first stop byte, else the end.
    auto find = [&](char mark, size_t from) {
        size_t i = from;
        for (; i < text.size() && !isStop(text[i]); i++)
            if (text[i] == mark && i + 1 < text.size() && text[i + 1] == mark)
                return i;
        return i;
    };
    while (pos < text.size()) {
        size_t open = find('<', pos);
        out += text.substr(pos, open - pos);
        pos = find('>', open) + 2;
    }
    return out;
}

// Long texts of marks, stop bytes and letters, with marks and stop bytes on every side of the
// 16-byte steps the search takes.
TEST(TextHelpersTest, StripCommentsOfLongTexts)
{
    const char alphabet[] = {'<', '<', '>', '>', 'a', 'b', '\n', 0, static_cast<char>(0xFF)};
    unsigned seed = 12345;
    for (int round = 0; round < 3000; round++) {
        std::string text;
        const size_t length = round % 200;
        for (size_t i = 0; i < length; i++) {
            seed = seed * 1103515245u + 12345u;
            // Mostly letters, so that marks and stop bytes lie far apart too.
            const unsigned pick = (seed >> 16) % (round % 3 == 0 ? 9 : 40);
            text += pick < 9 ? alphabet[pick] : 'x';
        }
        int n = static_cast<int>(text.size());
        char* buffer = new char[n + 1];
        std::memcpy(buffer, text.data(), text.size());
        buffer[n] = 0;
        StripComments(buffer, n);
        ASSERT_EQ(std::string(buffer, n), StripCommentsByBytes(text)) << round;
        delete[] buffer;
    }
}

TEST(TextHelpersTest, StripComments)
{
    struct Case { std::string text; std::string expected; };
    const Case cases[] = {
        {"x<<y", "x"},
        {"x<<y>>z", "xz"},
        {"ab>>c", "ab>>c"},
        {"<< a << b >> c >>", " c >>"},
        {"a<<b>>c<<d>>e", "ace"},
        {"<<>>", ""},
        {"", ""},
        {std::string("ab\xFF" "cd"), "abd"},             // a stop byte drops itself and the next
        {std::string("a<<b\xFF" "cd>>e"), "ad>>e"},     // and ends a comment
        {std::string("ab\0cd<<x>>", 10), "abd"},         // a zero byte does the same
        {std::string("ab\xFF"), "ab"},
    };
    for (const Case& c : cases) {
        int length = static_cast<int>(c.text.size());
        char* buffer = new char[length + 1];
        std::memcpy(buffer, c.text.data(), c.text.size());
        buffer[length] = 0;
        StripComments(buffer, length);
        EXPECT_EQ(std::string(buffer, length), c.expected) << c.text;
        EXPECT_EQ(buffer[length], 0);
        delete[] buffer;
    }

    SetCommentMarks("{{", "}}");
    int length = 9;
    char* buffer = new char[10];
    std::memcpy(buffer, "a{{b}}<<c", 10);
    StripComments(buffer, length);
    EXPECT_STREQ(buffer, "a<<c");
    delete[] buffer;
    SetCommentMarks("<", ">");  // shorter than two characters: ignored
    SetCommentMarks("<<", ">>");
    length = 6;
    buffer = new char[7];
    std::memcpy(buffer, "a<<b>>", 7);
    StripComments(buffer, length);
    EXPECT_STREQ(buffer, "a");
    delete[] buffer;
}

class FileHelpersTest : public TempFolderTest {};

TEST_F(FileHelpersTest, WholeFilesRoundTripAndOnlyRegularFilesCount)
{
    std::string path = dir + "/data.bin";
    const char bytes[] = {'a', 0, '\r', '\n', static_cast<char>(0xFF)};
    EXPECT_FALSE(FileExists(path.c_str()));
    EXPECT_TRUE(WriteWholeFile(path.c_str(), bytes, sizeof bytes));
    EXPECT_TRUE(FileExists(path.c_str()));

    int length = -1;
    char* data = ReadWholeFile(path.c_str(), &length);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(std::memcmp(data, bytes, sizeof bytes), 0);
    EXPECT_EQ(data[5], 0);
    delete[] data;
    data = ReadWholeFile(path.c_str());  // the length is optional
    EXPECT_NE(data, nullptr);
    delete[] data;
    length = -1;
    data = ReadWholeFile(path.c_str(), length);
    EXPECT_EQ(length, 5);
    delete[] data;

    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(FileLength(file), 5);
    EXPECT_EQ(std::fgetc(file), EOF);  // left at the end
    std::fclose(file);

    EXPECT_TRUE(WriteWholeFile(path.c_str(), "", 0));
    data = ReadWholeFile(path.c_str(), &length);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(data[0], 0);
    delete[] data;

    // Directories open for reading on Linux, but are neither found nor read.
    EXPECT_FALSE(FileExists(dir.c_str()));
    length = 9;
    EXPECT_EQ(ReadWholeFile(dir.c_str(), &length), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(ReadWholeFile((dir + "/missing").c_str(), &length), nullptr);
    EXPECT_FALSE(FileExists(nullptr));
    EXPECT_FALSE(WriteWholeFile(dir.c_str(), "x", 1));
    EXPECT_FALSE(WriteWholeFile((dir + "/no/such/dir").c_str(), "x", 1));
}

// The rest of an open file is read up to the limit, from where the file stands; a larger rest
// is not read at all.
TEST_F(FileHelpersTest, RestOfAFileIsReadOnlyWithinTheLimit)
{
    const std::string path = Write("rest.bin", "abcdef");
    std::FILE* file = OpenFileToRead(path.c_str());
    ASSERT_NE(file, nullptr);
    std::vector<unsigned char> bytes = {'x'};
    EXPECT_TRUE(ReadRestOfFile(file, 6, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abcdef");
    ASSERT_EQ(std::fseek(file, 2, SEEK_SET), 0);
    EXPECT_TRUE(ReadRestOfFile(file, 4, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "cdef");
    ASSERT_EQ(std::fseek(file, 1, SEEK_SET), 0);
    EXPECT_FALSE(ReadRestOfFile(file, 4, bytes));
    EXPECT_TRUE(bytes.empty());
    std::fclose(file);
    EXPECT_FALSE(ReadRestOfFile(nullptr, 4, bytes));
}

// A named pipe (with or without a writer), a device and a folder are no files: opening one
// for reading or writing answers at once with nothing, where a plain open would wait for the
// other end of the pipe for ever. A regular file opens from its start.
TEST_F(FileHelpersTest, OnlyRegularFilesOpenAndNothingWaits)
{
    const std::string pipe = Path("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {pipe, std::string("/dev/null"), dir}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(OpenFileToRead(path.c_str()), nullptr);
        EXPECT_FALSE(FileExists(path.c_str()));
        EXPECT_EQ(ReadWholeFile(path.c_str()), nullptr);
        EXPECT_FALSE(WriteWholeFile(path.c_str(), "x", 1));
    }
    // A pipe with a reader waiting at the other end is refused as well.
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_FALSE(WriteWholeFile(pipe.c_str(), "x", 1));
    EXPECT_EQ(OpenFileToRead(pipe.c_str()), nullptr);
    close(reader);

    EXPECT_EQ(OpenFileToRead(nullptr), nullptr);
    EXPECT_EQ(OpenFileToRead(""), nullptr);
    const std::string path = Write("plain.txt", "abc");
    std::FILE* file = OpenFileToRead(path.c_str());
    ASSERT_NE(file, nullptr);
    char text[4] = {};
    EXPECT_EQ(std::fread(text, 1, 3, file), 3u);
    EXPECT_STREQ(text, "abc");
    std::fclose(file);
    EXPECT_TRUE(WriteWholeFile(path.c_str(), "z", 1));  // replaced
    EXPECT_EQ(Read(path), "z");
}

TEST(TextHelpersTest, GridsAndShuffle)
{
    int** grid = reinterpret_cast<int**>(&grid);
    EXPECT_EQ(AllocGrid(grid, 0, 3), 0);
    EXPECT_EQ(grid, nullptr);
    EXPECT_EQ(AllocGrid(grid, 2, 3), 2);
    grid[1][2] = 12;
    EXPECT_EQ(GetCell(grid, 1, 2, 2, 3), 12);
    EXPECT_EQ(GetCell(grid, 2, 0, 2, 3), 0);
    EXPECT_EQ(GetCell(grid, 0, -1, 2, 3), 0);
    FreeGrid(grid, 2);
    EXPECT_EQ(grid, nullptr);

    int values[] = {0, 1, 2, 3, 4, 5, 6, 7};
    std::srand(3);
    ShuffleInts(values, 8);
    int seen = 0;
    for (int v : values)
        seen |= 1 << v;
    EXPECT_EQ(seen, 0xFF);  // a permutation
    ShuffleInts(values, 0);
}

} // namespace
