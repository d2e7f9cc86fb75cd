#include "foundation/xqString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/ChildRun.h"

namespace {

std::string TextOf(const xqString& s)
{
    return s.GetText() == nullptr ? std::string("<none>") : std::string(s.GetText());
}

TEST(xqStringTest, WithoutTextDiffersFromEmpty)
{
    xqString fresh;
    EXPECT_EQ(fresh.GetText(), nullptr);
    // The cast selects the const char* overload; a null pointer matches only a string without
    // text, never the empty text.
    EXPECT_TRUE(fresh.Equals(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(fresh.Equals(""));

    xqString empty("");
    ASSERT_NE(empty.GetText(), nullptr);
    EXPECT_FALSE(empty.Equals(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(empty.Equals(""));
    // Equality keeps the two states apart, even though the readers checked below treat them alike.
    EXPECT_FALSE(fresh.Equals(empty));
    EXPECT_TRUE(fresh.NotEquals(empty));
    EXPECT_TRUE(xqString().Equals(fresh));

    // Null assignment, copies of a string without text, and Copy's empty result.
    xqString assigned("abc");
    assigned = static_cast<const char*>(nullptr);
    EXPECT_EQ(assigned.GetText(), nullptr);
    xqString copied(fresh);
    EXPECT_EQ(copied.GetText(), nullptr);
    xqString target("abc");
    target = fresh;
    EXPECT_EQ(target.GetText(), nullptr);
    // Unlike assignment, Copy of a string without text leaves the empty text rather than null, as
    // TextOf giving "" shows.
    target.Copy(fresh);
    EXPECT_EQ(TextOf(target), "");

    // Readers treat a string without text as the empty text.
    EXPECT_EQ(fresh.GetLength(), 0);
    EXPECT_TRUE(fresh.IsBlank());
    EXPECT_EQ(fresh.Compare(""), 0);
    EXPECT_EQ(fresh.Find("a"), -1);
    EXPECT_STREQ(fresh.Tail(3), "");
    // CopyMid answers null, not an empty buffer, when no character lies in range; here the length
    // is 0.
    EXPECT_EQ(fresh.CopyMid(0, 2), nullptr);
}

TEST(xqStringTest, GrowsInStepsOf32AndSetReusesBuffer)
{
    xqString s;
    // Even zero characters allocate the smallest capacity, 32 bytes: room for 31 characters plus
    // the terminator.
    s.Set("");
    EXPECT_EQ(s.GetCapacity(), 32);
    for (int i = 0; i < 31; i++)
        s.AppendChar('x');
    EXPECT_EQ(s.GetCapacity(), 32);
    // The 32nd character needs 33 bytes, so capacity steps from 32 to 64 rather than to the exact
    // need.
    s.AppendChar('y');
    EXPECT_EQ(s.GetCapacity(), 64);
    EXPECT_EQ(s.GetLength(), 32);

    // One long write reaches the same capacity as growing step by step.
    std::string hundred(100, 'a');
    // 100 characters need 101 bytes; the next multiple of 32 is 128, the same as four growth steps
    // from 32.
    xqString big(hundred.c_str());
    EXPECT_EQ(big.GetCapacity(), 128);
    EXPECT_EQ(TextOf(big), hundred);
    // A shorter Set keeps the 128-byte buffer; only Shrink gives memory back.
    big.Set("short");
    EXPECT_EQ(big.GetCapacity(), 128);
    big.Shrink();
    // Shrink fits the buffer to length plus terminator: 5 + 1 = 6.
    EXPECT_EQ(big.GetCapacity(), 6);
    EXPECT_EQ(TextOf(big), "short");
    big.Append("er");  // after a shrink, growth continues from the odd capacity
    // "shorter" needs 8 bytes; growth adds 32 to the current 6, giving 38, not a multiple of 32.
    EXPECT_EQ(big.GetCapacity(), 38);
    EXPECT_EQ(TextOf(big), "shorter");
    big.Clear();
    // Clear releases the buffer and returns to no text, not to the empty text.
    EXPECT_EQ(big.GetCapacity(), 0);
    EXPECT_EQ(big.GetText(), nullptr);
}

TEST(xqStringTest, AliasedSourcesAreReadBeforeTheBufferChanges)
{
    xqString s("abcdefghijklmnopqrstuvwxyz01234");  // 31 characters: next write grows
    // The source is the buffer being grown: its 31 characters must be taken before capacity goes
    // from 32 to 64, giving 62 characters.
    s.Append(s);
    EXPECT_EQ(TextOf(s), "abcdefghijklmnopqrstuvwxyz01234abcdefghijklmnopqrstuvwxyz01234");
    // Offset 60 points at the last two characters "34"; appending them makes 64 characters, which
    // needs 65 bytes and grows again.
    s.Append(s.GetText() + 60);
    EXPECT_EQ(s.GetLength(), 64);
    EXPECT_EQ(std::string(s.Tail(4)), "3434");

    xqString t("hello world");
    // The source lies inside the destination, 6 characters in; "world" moves to the front.
    t.Set(t.GetText() + 6);
    EXPECT_EQ(TextOf(t), "world");
    t = t;
    EXPECT_EQ(TextOf(t), "world");
    t.AssignMid(t, 1, 3);
    EXPECT_EQ(TextOf(t), "orl");
    // The replacement is the string's own text "orl", read before the edit: "o" + "orl" + "l" =
    // "oorll".
    t.ReplaceAll("r", t.GetText());
    EXPECT_EQ(TextOf(t), "oorll");
    xqString u("a/b.png");
    // Keeps what lies after the start mark and before the end mark: "b" of "a/b.png".
    u.KeepBetween("/", ".");
    EXPECT_EQ(TextOf(u), "b");
    xqString v("abcdef");
    // The source is read before writing: from position 2 the write stops at length 6, so "abcd" of
    // the old text lands there, giving "ababcd".
    v.Overwrite(2, v.GetText());
    EXPECT_EQ(TextOf(v), "ababcd");

    // Joined texts: either part may be the string's own text, before or after it grows.
    xqString w("0123456789012345678901234567");  // 28 characters in 32 bytes
    // The second part is the whole 28-character text; 1 + 28 = 29 characters plus terminator fit
    // the 32 bytes, so the own text shifts in place.
    w.SetJoined("x", 1, w.GetText(), w.GetLength());
    EXPECT_EQ(TextOf(w), "x0123456789012345678901234567");
    // In "x0123456789012345678901234567" offset 25 holds "4567" and the first three characters are
    // "x01", both taken from the string being overwritten.
    w.SetJoined(w.GetText() + 25, 4, w.GetText(), 3);
    EXPECT_EQ(TextOf(w), "4567x01");
    w.SetJoined("", 0, "", 0);
    EXPECT_EQ(TextOf(w), "");
    EXPECT_NE(w.GetText(), nullptr) << "joined nothing is the empty text";
    xqString none;
    // On a string without text: 2 + 34 = 36 characters need 37 bytes, so the joined text gets a
    // fresh buffer.
    none.SetJoined("ab", 2, "cdefghijklmnopqrstuvwxyz0123456789", 34);
    EXPECT_EQ(TextOf(none), "abcdefghijklmnopqrstuvwxyz0123456789");
    EXPECT_EQ(none.GetLength(), 36);
}

TEST(xqStringTest, CompareSortsPrefixAfterLongerText)
{
    struct Case { const char* self; const char* other; int expected; };
    // Results are byte differences taken as signed char ('c' - 'd' = -1, 'b' - 'a' = 1; 0xE9 is
    // -23, giving -23 - 97 = -120). Where one text starts the other, the shorter compares greater,
    // and a null other counts as shorter still.
    const Case cases[] = {
        {"abc", "abd", -1}, {"ab", "abc", 1}, {"abc", "ab", -1}, {"ab", "ab", 0},
        {"ab", nullptr, -1}, {"", "", 0}, {"b", "a", 1},
        {"\xE9", "a", static_cast<signed char>('\xE9') - 'a'},  // high bytes sort first
    };
    for (const Case& c : cases)
        EXPECT_EQ(xqString(c.self).Compare(c.other), c.expected) << c.self;
}

TEST(xqStringTest, SearchesStayInsideTheText)
{
    xqString s("abcabc");
    EXPECT_EQ(s.Find("bc", 0), 1);
    EXPECT_EQ(s.Find("bc", 2), 4);
    // From position 5 only "c" remains, too short for "bc".
    EXPECT_EQ(s.Find("bc", 5), -1);
    EXPECT_EQ(s.Find("bc", 6), -1);
    // A negative start answers -1 instead of being clamped to 0.
    EXPECT_EQ(s.Find("bc", -1), -1);
    // Find never matches an empty or null pattern, while FindLast("") below answers the length, 6.
    EXPECT_EQ(s.Find("", 0), -1);
    EXPECT_EQ(s.Find(nullptr, 0), -1);
    EXPECT_EQ(s.Find("abcabcd", 0), -1);
    EXPECT_EQ(s.FindLast("bc"), 4);
    EXPECT_EQ(s.FindLast(""), 6);
    EXPECT_EQ(s.FindLast("x"), -1);
    EXPECT_EQ(s.FindChar('c', 3), 5);
    // FindChar with a start past the end or below zero answers -1.
    EXPECT_EQ(s.FindChar('c', 100), -1);
    EXPECT_EQ(s.FindChar('c', -5), -1);
    EXPECT_TRUE(s.HasChar('a'));
    EXPECT_FALSE(s.HasChar('z'));
    EXPECT_TRUE(s.Contains("ca"));
    EXPECT_FALSE(s.Contains(nullptr));

    // The arguments are pattern, count and position: the three characters from position 2 are
    // "cab".
    EXPECT_TRUE(s.MatchAt("cab", 3, 2));
    // A count of zero never matches.
    EXPECT_FALSE(s.MatchAt("cab", 0, 2));
    // Position 6 (the length) and negative positions never match.
    EXPECT_FALSE(s.MatchAt("abc", 3, 6));
    EXPECT_FALSE(s.MatchAt("abc", 3, -1));
    // n longer than what is left: compared up to the terminators, as strncmp does.
    EXPECT_TRUE(s.MatchAt("bc", 100, 4));
    EXPECT_FALSE(s.MatchAt("bcd", 100, 4));
}

TEST(xqStringTest, PiecesAndCopies)
{
    xqString s("abcdef");
    // Tail(n) points at the last n characters; n beyond the length gives the whole text, 0 gives
    // just the terminator.
    EXPECT_STREQ(s.Tail(2), "ef");
    EXPECT_STREQ(s.Tail(10), "abcdef");
    EXPECT_STREQ(s.Tail(0), "");

    struct Case { const char* what; char* got; const char* expected; };
    // CopyMid(start, count) clips at the end and answers null when start is at or past the end,
    // negative, or count is 0. CopyFromEnd(offset, count) takes count characters ending offset
    // before the end: (1, 2) ends at 5 and starts at 3, giving "de".
    Case cases[] = {
        {"mid", s.CopyMid(1, 3), "bcd"},
        {"mid clipped", s.CopyMid(4, 10), "ef"},
        {"mid past end", s.CopyMid(6, 1), nullptr},
        {"mid negative", s.CopyMid(-1, 2), nullptr},
        {"mid none", s.CopyMid(0, 0), nullptr},
        {"from end", s.CopyFromEnd(1, 2), "de"},
        {"from end clipped", s.CopyFromEnd(4, 10), "ab"},
        {"from end past", s.CopyFromEnd(6, 1), nullptr},
        {"last", s.CopyLast(3), "def"},
    };
    for (Case& c : cases) {
        if (c.expected == nullptr)
            EXPECT_EQ(c.got, nullptr) << c.what;
        else
            EXPECT_STREQ(c.got, c.expected) << c.what;
        // Each copy is a new[] buffer owned by the caller; delete[] on null does nothing.
        delete[] c.got;
    }

    xqString t;
    // AssignMid clips like CopyMid, but nothing in range gives the empty text, not null.
    t.AssignMid(s, 2, 100);
    EXPECT_EQ(TextOf(t), "cdef");
    t.AssignMid(s, 6, 1);
    EXPECT_EQ(TextOf(t), "");
    // Ends 2 before the end (index 4) and takes 3 characters: "bcd".
    t.AssignFromEnd(s, 2, 3);
    EXPECT_EQ(TextOf(t), "bcd");
    t.AssignFromEnd(s, 6, 3);
    EXPECT_EQ(TextOf(t), "");
}

TEST(xqStringTest, AppendsNumbers)
{
    xqString s("v=");
    // Each append returns the string, so calls chain; floats use six decimals, so 1.5 becomes
    // "1.500000".
    s.AppendInt(-7).AppendChar(',').AppendFloat(1.5f);
    EXPECT_EQ(TextOf(s), "v=-7,1.500000");
    // Appending null or a string without text adds nothing.
    s.Append(static_cast<const char*>(nullptr)).Append(xqString());
    EXPECT_EQ(TextOf(s), "v=-7,1.500000");
    xqString wide;
    // -3e38 written with six decimals has 39 digits before the point; only the sign and the ending
    // are checked.
    wide.AppendFloat(-3.0e38f);
    EXPECT_EQ(wide.GetText()[0], '-');
    EXPECT_EQ(std::string(wide.Tail(7)), ".000000");
}

TEST(xqStringTest, InPlaceChanges)
{
    xqString s("a.bmp");
    s.OverwriteEnd("png");
    EXPECT_EQ(TextOf(s), "a.png");
    xqString shortOne("bm");
    // When the string is shorter than the replacement, OverwriteEnd leaves it unchanged.
    shortOne.OverwriteEnd("png");
    EXPECT_EQ(TextOf(shortOne), "bm");

    xqString o("abcdef");
    o.Overwrite(4, "XYZ");  // stops at the current length
    EXPECT_EQ(TextOf(o), "abcdXY");
    // Positions below zero or at the length write nothing.
    o.Overwrite(-1, "Q");
    o.Overwrite(6, "Q");
    EXPECT_EQ(TextOf(o), "abcdXY");

    o.ReplaceChar('X', '-');
    EXPECT_EQ(TextOf(o), "abcd-Y");

    xqString cut("file.png");
    // CutEnd drops as many characters as the argument holds: 4 for ".png".
    cut.CutEnd(".png");
    EXPECT_EQ(TextOf(cut), "file");
    cut.CutEnd(xqString("le"));
    EXPECT_EQ(TextOf(cut), "fi");
    cut.CutEnd(xqString(""));
    EXPECT_EQ(TextOf(cut), "fi");
    // "fi" does not end in "xy", yet both characters go, so the count, not a match, decides.
    cut.CutEnd("xy");  // as long as the string: without text
    EXPECT_EQ(cut.GetText(), nullptr);
}

TEST(xqStringTest, ReplaceAll)
{
    struct Case { const char* text; const char* from; const char* to; const char* expected; };
    // Matches are taken left to right without overlap, and replacements are not searched again:
    // "aaaa" has two "aa", and "aa" with "a" to "ab" gives "abab". A null or empty from, or a null
    // to, leaves the text as it was.
    const Case cases[] = {
        {"aaaa", "aa", "a", "aa"},
        {"aa", "a", "ab", "abab"},
        {"abc", "", "x", "abc"},
        {"abc", "z", "x", "abc"},
        {"a.b.c", ".", "", "abc"},
        {"", "a", "b", ""},
        {"abc", nullptr, "x", "abc"},
        {"abc", "b", nullptr, "abc"},
    };
    for (const Case& c : cases) {
        xqString s(c.text);
        s.ReplaceAll(c.from, c.to);
        EXPECT_EQ(TextOf(s), c.expected) << c.text;
    }
    // A string without text stays without text.
    xqString none;
    none.ReplaceAll("a", "b");
    EXPECT_EQ(none.GetText(), nullptr);
}

// What the searches and the replacement must answer, by the plain definitions.
int ReferenceFind(const std::string& text, const std::string& pattern, int from)
{
    // Mirrors Find's edge rules shown above: empty pattern, negative start and start at or past
    // the end give -1.
    if (pattern.empty() || from < 0 || from >= static_cast<int>(text.size()))
        return -1;
    size_t at = text.find(pattern, static_cast<size_t>(from));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

std::string ReferenceReplace(const std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return text;
    std::string out;
    size_t pos = 0;
    // Resumes after each match, so occurrences never overlap, as in ReplaceAll.
    for (size_t at; (at = text.find(from, pos)) != std::string::npos; pos = at + from.size())
        out += text.substr(pos, at - pos) + to;
    return out + text.substr(pos);
}

// Every text of up to 8 characters over "ab", against patterns of up to 4 (borders of every
// shape), then long texts whose occurrences stand at and across the places where the search
// goes from one block of 65,536 bytes to the next.
TEST(xqStringTest, SearchesAndReplacementsAgreeWithThePlainDefinitions)
{
    auto check = [](const std::string& text, const std::string& pattern) {
        xqString s(text.c_str());
        // Each pair is searched from three starts: 0, 1 and the middle of the text.
        for (int from : {0, 1, static_cast<int>(text.size()) / 2})
            ASSERT_EQ(s.Find(pattern.c_str(), from), ReferenceFind(text, pattern, from))
                << text.size() << " " << pattern.substr(0, 8) << " from " << from;
        const size_t last = text.rfind(pattern);
        ASSERT_EQ(s.FindLast(pattern.c_str()), last == std::string::npos ? -1 : static_cast<int>(last))
            << text.size() << " " << pattern.substr(0, 8);
        s.ReplaceAll(pattern.c_str(), "<>");
        ASSERT_EQ(TextOf(s), ReferenceReplace(text, pattern, "<>")) << text.size() << " " << pattern.substr(0, 8);
    };
    std::vector<std::string> texts, patterns;
    // 1 + 2 + ... + 256 = 511 texts, of which the 2 + 4 + 8 + 16 = 30 of length 1 to 4 also serve
    // as patterns: 15,330 pairs.
    for (int length = 0; length <= 8; length++)
        for (int bits = 0; bits < (1 << length); bits++) {
            std::string t;
            for (int i = 0; i < length; i++)
                t += (bits >> i & 1) ? 'b' : 'a';
            texts.push_back(t);
            if (length >= 1 && length <= 4)
                patterns.push_back(t);
        }
    for (const std::string& text : texts)
        for (const std::string& pattern : patterns)
            check(text, pattern);
    // "abba" placed at 65533 and 65535 straddles the 65,536 boundary, at 65536 it opens a block,
    // and at 131071 it straddles the next one.
    for (int at : {65533, 65535, 65536, 131071}) {
        std::string t(140000, 'a');
        t.replace(static_cast<size_t>(at), 4, "abba");
        for (const char* pattern : {"b", "ab", "abba", "aab", "bb", "ba"})
            check(t, pattern);
        // A 70,001-byte pattern, longer than a block; with "abba" at 131071 the b at 131072
        // follows 131,072 a's, so one match starts at 61072 and spans three blocks.
        check(t, std::string(70000, 'a') + "b");
    }
}

// A search or a replacement through a long text looks at a pending quit as it goes: the
// process ends there with 0; without one it returns.
TEST(xqStringTest, APendingQuitEndsLongSearchesAndReplacements)
{
    // 1 << 20 = 1,048,576 bytes, 16 blocks of 65,536. Each lambda copies the text so every run
    // starts alike, and "b" never occurs, so the Find and FindLast calls scan all of it.
    const std::string text(1 << 20, 'a');
    ruvtest::ExpectAPendingQuitEndsEach({
        [&] { xqString(text.c_str()).ReplaceAll("a", "bc"); },
        [&] { xqString(text.c_str()).Find("b", 0); },
        [&] { xqString(text.c_str()).FindLast("b"); },
        [&] { xqString(text.c_str()).Find("aab", 0); },
    });
}

TEST(xqStringTest, TrimRemovesTabLineFeedAndSpaceOnly)
{
    struct Case { const char* text; const char* expected; };
    // Carriage return is not trimmed, so "\rx\r" stays whole.
    const Case cases[] = {
        {" \tx y \n", "x y"}, {"   ", ""}, {"", ""}, {"\rx\r", "\rx\r"}, {"x", "x"},
    };
    for (const Case& c : cases) {
        xqString s(c.text);
        s.Trim();
        EXPECT_EQ(TextOf(s), c.expected) << c.text;
    }
    xqString none;
    none.Trim();
    EXPECT_EQ(none.GetText(), nullptr);
    // IsBlank uses the same three characters as Trim.
    EXPECT_FALSE(xqString("\r").IsBlank());
    EXPECT_TRUE(xqString(" \t\n").IsBlank());
}

TEST(xqStringTest, AssignBetween)
{
    struct Case { const char* start; const char* end; const char* source; const char* expected; };
    // The text comes after the last start mark and before the first end mark after it. A missing
    // or null start mark starts at the beginning; a missing or null end mark runs to the end.
    const Case cases[] = {
        {"/", ".png", "data/anim/walk.png", "walk"},
        {"/", ".png", "walk.png", "walk"},
        {"/", ".png", "data/walk", "walk"},
        {nullptr, ".", "a.b.c", "a"},
        {"/", nullptr, "a/b/c", "c"},
        {"ab", "b", "xab", ""},  // the start mark's last character is the end mark's first
    };
    for (const Case& c : cases) {
        xqString s;
        s.AssignBetween(c.start, c.end, c.source);
        EXPECT_EQ(TextOf(s), c.expected) << c.source;
    }
    // The 300-character result needs 301 bytes, so the target grows to 320.
    std::string longPath = "dir/" + std::string(300, 'n') + ".png";
    xqString s;
    s.AssignBetween("/", ".png", longPath.c_str());
    EXPECT_EQ(TextOf(s), std::string(300, 'n'));
    // A null source leaves the previous result in place.
    s.AssignBetween("/", ".", nullptr);
    EXPECT_EQ(TextOf(s), std::string(300, 'n'));
}

} // namespace
