/*
 * Exercises xqVector<T> for int, float and xqString. Covered areas are sort order and its exact
 * agreement with a selection sort, edits at both ends and in the middle, operations whose argument
 * comes from the vector itself, shuffling and printing. The text format written by save and read
 * by load is also covered. Death tests and child runs check that bad positions, growth past
 * kMaxVectorSize and pending quits end the process with the expected code and message. VectorFiles
 * uses TempFolderTest's Write, Read, Path and dir for the file tests. Elements and Texts copy a
 * vector into a std::vector so whole contents compare in one assertion.
 */
#include "foundation/xqVector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "TempFolderTest.h"
#include "support/ChildRun.h"

namespace {

class VectorFiles : public TempFolderTest {};

template <class T>
std::vector<T> Elements(xqVector<T>& v)
{
    std::vector<T> out;
    for (int i = 0; i < v.size(); i++)
        out.push_back(v.get(i));
    return out;
}

// "(none)" marks elements without text; no test stores that word as text.
std::vector<std::string> Texts(xqVector<xqString>& v)
{
    std::vector<std::string> out;
    for (int i = 0; i < v.size(); i++)
        out.push_back(v.get(i).GetText() != nullptr ? v.get(i).GetText() : "(none)");
    return out;
}

template <class T>
void Fill(xqVector<T>& v, std::initializer_list<T> values)
{
    for (const T& value : values)
        v.add(value);
}

TEST(xqVector, SortsAscendingAndDescendingIncludingFarApartInts)
{
    struct Case {
        std::vector<int> in;
        bool ascending;
        std::vector<int> out;
    };
    // INT_MAX and INT_MIN differ by 2^32 - 1, more than an int holds, so an order built on their
    // difference would misplace them; the expected list demands the true order.
    const Case cases[] = {
        {{3, 1, 2}, true, {1, 2, 3}},
        {{3, 1, 2}, false, {3, 2, 1}},
        {{}, true, {}},
        {{INT_MAX, -1, INT_MIN, 0}, true, {INT_MIN, -1, 0, INT_MAX}},
    };
    for (const Case& c : cases) {
        xqVector<int> v;
        for (int value : c.in)
            v.add(value);
        v.sort(c.ascending);
        EXPECT_EQ(Elements(v), c.out);
    }

    xqVector<float> reals;
    Fill(reals, {2.5f, -1.0f, 0.5f});
    reals.sort(true);
    EXPECT_EQ(Elements(reals), (std::vector<float>{-1.0f, 0.5f, 2.5f}));
}

TEST(xqVector, StringsSortWithPrefixAfterLongerText)
{
    xqVector<xqString> v;
    v.add("ab");
    v.add("abc");
    v.add("b");
    v.add(xqString());  // without text: sorts as the empty text, after everything
    v.sort(true);
    // The order follows xqString::Compare: "abc" before "ab" because a prefix sorts after the
    // longer text.
    EXPECT_EQ(Texts(v), (std::vector<std::string>{"abc", "ab", "b", "(none)"}));
    v.sort(false);
    EXPECT_EQ(Texts(v), (std::vector<std::string>{"(none)", "b", "ab", "abc"}));
}

// The sort's rule written out: a selection sort taking the first of equal minima.
template <class T>
std::vector<T> SelectionSorted(std::vector<T> values, bool ascending)
{
    for (size_t i = 0; i < values.size(); i++) {
        size_t best = i;
        // best moves to j only when Order(best, j) is negative, so among ties the earliest element
        // is kept. Descending is the ascending result reversed.
        for (size_t j = i + 1; j < values.size(); j++)
            if (vectorvalue::Order(values[best], values[j]) < 0)
                best = j;
        if (best != i)
            std::swap(values[i], values[best]);
    }
    if (!ascending)
        std::reverse(values.begin(), values.end());
    return values;
}

// Bits of reals, so that 0.0 and -0.0 and the places of NaNs are told apart.
std::vector<unsigned> Bits(const std::vector<float>& values)
{
    // Comparing with == would call NaN unequal to itself and 0.0 equal to -0.0; comparing bit
    // patterns pins the exact element at each place.
    std::vector<unsigned> bits;
    for (float x : values) {
        unsigned b;
        std::memcpy(&b, &x, sizeof b);
        bits.push_back(b);
    }
    return bits;
}

TEST(xqVector, SortGivesTheSelectionSortsListEvenForEqualsThatDiffer)
{
    // Reals with both zeros, NaNs (which a selection sort never moves) and repeats; strings
    // with elements without text beside empty ones (they compare equal).
    const float nan = std::nanf("");
    const float pool[] = {0.0f, -0.0f, nan, 1.5f, -2.0f, 1.5f, 3.0f, -0.0f};
    // Null and "" compare equal under the sort but differ in GetText, which is checked per element
    // below.
    const char* const words[] = {nullptr, "", "a", "ab", "b", ""};
    // A fixed seed makes every run draw the same 300 rounds, each with 0 to 23 elements.
    std::srand(11);
    for (int round = 0; round < 300; round++) {
        int n = std::rand() % 24;
        bool ascending = round % 2 == 0;
        std::vector<float> reals;
        xqVector<float> v;
        std::vector<xqString> texts;
        xqVector<xqString> w;
        for (int i = 0; i < n; i++) {
            reals.push_back(pool[std::rand() % 8]);
            v.add(reals.back());
            texts.emplace_back(words[std::rand() % 6]);
            w.add(texts.back());
        }
        v.sort(ascending);
        EXPECT_EQ(Bits(Elements(v)), Bits(SelectionSorted(reals, ascending))) << round;
        w.sort(ascending);
        std::vector<xqString> expected = SelectionSorted(texts, ascending);
        ASSERT_EQ(w.size(), n);
        for (int i = 0; i < n; i++) {
            EXPECT_EQ(w.get(i).GetText() == nullptr, expected[i].GetText() == nullptr) << round << " " << i;
            EXPECT_TRUE(w.get(i).Equals(expected[i])) << round << " " << i;
        }
    }
}

TEST(xqVector, EndsGrowAndShrinkInAnyOrder)
{
    // Appends, inserts at the front and removals in the middle against a plain list.
    std::srand(5);
    xqVector<xqString> v;
    std::vector<std::string> expected;
    for (int step = 0; step < 3000; step++) {
        std::string text = "t" + std::to_string(step);
        // Two fifths of steps append, two fifths prepend, one fifth removes 1 to 3 elements at a
        // random place; erase is clipped at the end the way removeRange is.
        switch (std::rand() % 5) {
        case 0:
        case 1:
            v.add(text.c_str());
            expected.push_back(text);
            break;
        case 2:
        case 3:
            v.addBegin(text.c_str());
            expected.insert(expected.begin(), text);
            break;
        default:
            if (!expected.empty()) {
                int at = std::rand() % static_cast<int>(expected.size());
                int n = 1 + std::rand() % 3;
                v.removeRange(at, n);
                expected.erase(expected.begin() + at, expected.begin() + std::min<size_t>(expected.size(), at + n));
            }
        }
    }
    EXPECT_EQ(Texts(v), expected);
    v.add(v.get(0));  // an element of its own, also when the vector grows
    // The argument refers into the vector that addBegin shifts; after both calls the first and
    // last elements hold the old first text.
    v.addBegin(v.last());
    EXPECT_EQ(v.get(0).GetText(), expected[0]);
    EXPECT_EQ(v.last().GetText(), expected[0]);
}

TEST(xqVector, ListOperations)
{
    xqVector<int> v;
    // add and addBegin answer the new size.
    EXPECT_EQ(v.add(5), 1);
    EXPECT_EQ(v.add(7), 2);
    EXPECT_EQ(v.addBegin(3), 3);
    v.get(1) = 50;  // get returns the stored copy
    EXPECT_EQ(Elements(v), (std::vector<int>{3, 50, 7}));
    v.set(2, 3);
    EXPECT_EQ(v.last(), 3);
    EXPECT_EQ(v.find(3, 0), 0);
    // find(value, from) searches from index from; a start equal to the size answers -1.
    EXPECT_EQ(v.find(3, 1), 2);
    EXPECT_EQ(v.find(3, 3), -1);
    EXPECT_EQ(v.find(99), -1);
    v.remove(3);  // the first one only
    EXPECT_EQ(Elements(v), (std::vector<int>{50, 3}));
    // Removing a value that is absent changes nothing.
    v.remove(99);
    v.reverse();
    EXPECT_EQ(Elements(v), (std::vector<int>{3, 50}));
    v.removeAt(0);
    v.removeAt(0);
    EXPECT_EQ(v.size(), 0);
    EXPECT_FALSE(v.contains(50));
    // fill replaces the whole contents with n copies and answers n.
    EXPECT_EQ(v.fill(3, 4), 3);
    EXPECT_EQ(Elements(v), (std::vector<int>{4, 4, 4}));
    v.free();
    EXPECT_EQ(v.size(), 0);

    // Ranges: cut at the end of the vector; the whole vector leaves it empty.
    for (int i = 1; i <= 6; i++)
        v.add(i);
    // Removes indices 1 and 2, the values 2 and 3.
    v.removeRange(1, 2);
    EXPECT_EQ(Elements(v), (std::vector<int>{1, 4, 5, 6}));
    v.removeRange(2, 0);
    // A count of 0 changes nothing, and a count past the end removes up to the end.
    v.removeRange(2, 99);
    EXPECT_EQ(Elements(v), (std::vector<int>{1, 4}));
    v.removeRange(0, 2);
    EXPECT_EQ(v.size(), 0);

    xqVector<xqString> s;
    s.add("a");
    s.add("b");
    s.addBegin("z");
    s.set(1, "c");
    // After addBegin("z") and set(1, "c") the list is z, c, b, so "b" is at 2.
    EXPECT_EQ(s.find("b"), 2);
    EXPECT_TRUE(s.contains("c"));
    s.remove("c");
    EXPECT_EQ(Texts(s), (std::vector<std::string>{"z", "b"}));
    s.fill(2, "q");
    EXPECT_EQ(Texts(s), (std::vector<std::string>{"q", "q"}));
}

TEST(xqVector, AssignAndAppendFromItselfOrItsOwnElement)
{
    xqVector<xqString> v;
    v.add("a");
    v.add("b");
    v = v;
    EXPECT_EQ(Texts(v), (std::vector<std::string>{"a", "b"}));
    // The appended elements come from the vector itself and are read before it grows.
    v += v;
    EXPECT_EQ(Texts(v), (std::vector<std::string>{"a", "b", "a", "b"}));
    // The value comes from an element the fill overwrites; two "b" show it is taken first.
    v.fill(2, v.get(1));
    EXPECT_EQ(Texts(v), (std::vector<std::string>{"b", "b"}));

    xqVector<xqString> copy(v);  // separate elements
    copy.set(0, "x");
    xqVector<xqString> assigned;
    assigned.add("old");
    assigned = copy;
    // The copy's elements are its own: changing copy leaves v as it was, and assignment drops the
    // old "old".
    EXPECT_EQ(Texts(v), (std::vector<std::string>{"b", "b"}));
    EXPECT_EQ(Texts(assigned), (std::vector<std::string>{"x", "b"}));
}

TEST(xqVector, ShuffleKeepsTheElements)
{
    std::srand(7);
    xqVector<int> v;
    for (int i = 0; i < 20; i++)
        v.add(i);
    std::vector<int> before = Elements(v);
    v.shuffle();
    // With seed 7 the order changes; sorting back to 0..19 shows nothing was lost or doubled.
    EXPECT_NE(Elements(v), before);
    v.sort(true);
    for (int i = 0; i < 20; i++)
        EXPECT_EQ(v.get(i), i);
    xqVector<int> empty;
    empty.shuffle();
    EXPECT_EQ(empty.size(), 0);
}

TEST(xqVector, PrintsStringElements)
{
    xqVector<xqString> v;
    v.add("a");
    v.add(xqString());
    v.add("b c");
    testing::internal::CaptureStdout();
    v.print();
    // Each element is followed by ", " and the line ends with a newline; an element without text
    // prints nothing.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "xqvector : a, , b c, \n");
}

TEST(xqVectorDeath, PositionOutsideEndsTheProcess)
{
    // The message goes to standard output; the child sends it to standard error so that
    // the death test can see it.
    xqVector<int> v;
    Fill(v, {1, 2, 3});
    // ^ and $ pin the whole message for a position equal to the size, 3.
    EXPECT_EXIT((dup2(2, 1), v.get(3)), testing::ExitedWithCode(1), "^\nxqvector::get wrong pos 3\n$");
    EXPECT_EXIT((dup2(2, 1), v.get(-1)), testing::ExitedWithCode(1), "\nxqvector::get wrong pos -1\n");
    // swap and removeAt report through the get message, naming the bad position.
    EXPECT_EXIT((dup2(2, 1), v.swap(0, 5)), testing::ExitedWithCode(1), "\nxqvector::get wrong pos 5\n");
    EXPECT_EXIT((dup2(2, 1), v.removeAt(9)), testing::ExitedWithCode(1), "\nxqvector::get wrong pos 9\n");
    xqVector<xqString> empty;
    // last on an empty vector asks for position size - 1 = -1; set on it asks for 0.
    EXPECT_EXIT((dup2(2, 1), empty.last()), testing::ExitedWithCode(1), "\nxqvector::get wrong pos -1\n");
    EXPECT_EXIT((dup2(2, 1), empty.set(0, "x")), testing::ExitedWithCode(1), "\nxqvector::get wrong pos 0\n");
}

// Every way a vector grows stops at kMaxVectorSize with the same message, before allocating.
TEST(xqVectorDeath, GrowingPastTheBoundEndsTheProcess)
{
    xqVector<int> small;
    Fill(small, {1, 2});
    const struct {
        const char* what;
        std::function<void()> grow;
        const char* message;
    } cases[] = {
        {"fill", [] { xqVector<int>().fill(INT_MAX, 1); }, "\nxqvector too long: 2147483647, at most 16777216\n"},
        {"fill one past", [] { xqVector<xqString>().fill(kMaxVectorSize + 1, "x"); },
         "\nxqvector too long: 16777217, at most 16777216\n"},
        {"reserve", [] { xqVector<float>().reserve(kMaxVectorSize + 1); }, "\nxqvector too long: 16777217,"},
        {"append to itself", [&] {
             xqVector<int> big;
             big.fill(kMaxVectorSize - 1, 7);
             // (16,777,216 - 1) + 2 = 16,777,217, one past the bound.
             big += small;
         }, "\nxqvector too long: 16777217,"},
        {"add one past", [] {
             xqVector<int> full;
             full.fill(kMaxVectorSize, 7);
             full.add(8);
         }, "\nxqvector too long: 16777217,"},
    };
    for (const auto& c : cases) {
        const ruvtest::ChildResult r = ruvtest::RunInChild(c.grow);
        EXPECT_EQ(r.exitCode, 1) << c.what;
        // rfind with start 0 finds the message only at the very beginning of the output.
        EXPECT_EQ(r.out.rfind(c.message, 0), 0u) << c.what << ": " << r.out;
    }
}

// Filling and loading look at a pending quit as they go: the process ends there with 0.
TEST_F(VectorFiles, APendingQuitEndsFillingAndLoading)
{
    // The count line says 100,000 and every value line is "12345", so the file loads both as ints
    // and as words.
    std::string file = "100000\n";
    for (int i = 0; i < 100000; i++)
        file += "12345\n";
    Write("many", file);
    ruvtest::ExpectAPendingQuitEndsEach({
        [] { xqVector<xqString>().fill(100000, "x"); },
        [this] { xqVector<int>().load(Path("many").c_str()); },
        [this] { xqVector<xqString>().load(Path("many").c_str()); },
    });
}

TEST_F(VectorFiles, SavesOneValuePerLine)
{
    xqVector<float> reals;
    Fill(reals, {1.5f, 2.0f});
    reals.save(Path("reals").c_str());
    // save writes the count, then one value per line; floats carry six decimals.
    EXPECT_EQ(Read(Path("reals")), "2\n1.500000\n2.000000\n");

    xqVector<xqString> texts;
    texts.add("a b");
    texts.add(xqString());
    texts.add("");
    texts.save(Path("texts").c_str());
    // An element without text and an empty one both save as an empty line.
    EXPECT_EQ(Read(Path("texts")), "3\na b\n\n\n");

    testing::internal::CaptureStderr();
    // The folder "missing" does not exist, so opening fails; save reports on standard error and
    // the test goes on.
    texts.save((dir + "/missing/texts").c_str());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error opening file"), std::string::npos);
}

TEST_F(VectorFiles, SaveLoadSaveIsByteExact)
{
    xqVector<int> ints;
    Fill(ints, {0, -7, INT_MIN, INT_MAX, 1234567890});
    xqVector<float> reals;
    Fill(reals, {0.0f, -0.25f, 123456.5f, 1e30f, -1e-7f});
    xqVector<xqString> texts;
    for (const char* t : {"one", "x", "\xE9t\xE9", "semi;colon"})
        texts.add(t);

    // Saving, loading and saving again must give the same bytes. Reals are checked only this way,
    // since six decimals lose part of values like -1e-7, saved as "-0.000000".
    auto roundTrip = [&](auto& v, const char* name) {
        std::string first = Path(name);
        std::string second = first + ".again";
        v.save(first.c_str());
        // decay_t turns the reference type into the vector type, so loaded matches v.
        std::decay_t<decltype(v)> loaded;
        // load answers the number of elements read.
        EXPECT_EQ(loaded.load(first.c_str()), v.size()) << name;
        loaded.save(second.c_str());
        EXPECT_EQ(Read(first), Read(second)) << name;
        return loaded;
    };
    xqVector<int> intsBack = roundTrip(ints, "ints");
    EXPECT_EQ(Elements(intsBack), Elements(ints));
    roundTrip(reals, "reals");
    xqVector<xqString> textsBack = roundTrip(texts, "texts");
    EXPECT_EQ(Texts(textsBack), Texts(texts));
}

TEST_F(VectorFiles, StringsLoadAsWords)
{
    xqVector<xqString> v;
    // Texts load as whitespace-separated words: "a b" gives two and fills the count, so "c" is
    // never read.
    EXPECT_EQ(v.load(Write("v", "2\na b\nc\n").c_str()), 2);
    EXPECT_EQ(Texts(v), (std::vector<std::string>{"a", "b"}));
    // Windows line ends separate words too; a word of any length comes back whole.
    std::string longWord(5000, 'w');
    EXPECT_EQ(v.load(Write("v", "2\r\nx\r\n" + longWord + "\r\n").c_str()), 2);
    EXPECT_EQ(Texts(v), (std::vector<std::string>{"x", longWord}));
}

TEST_F(VectorFiles, CountWithoutValuesLoadsEmpty)
{
    struct Case {
        const char* content;
        int returned;
    };
    // A count of 0 or below loads nothing; a negative count is answered as read; a count that is
    // not a number, or an empty file, reads as 0.
    const Case cases[] = {{"0\n5\n", 0}, {"-3\n5\n", -3}, {"many\n5\n", 0}, {"", 0}};
    for (const Case& c : cases) {
        xqVector<int> v;
        v.add(1);
        // Every case clears what the vector held before.
        EXPECT_EQ(v.load(Write("v", c.content).c_str()), c.returned) << c.content;
        EXPECT_EQ(v.size(), 0) << c.content;
    }
    xqVector<int> v;
    v.add(1);
    // A missing file or a folder answers -1, also after clearing.
    EXPECT_EQ(v.load(Path("absent").c_str()), -1);
    EXPECT_EQ(v.size(), 0);
    EXPECT_EQ(v.load(dir.c_str()), -1);  // a folder is not a vector file
}

TEST_F(VectorFiles, MissingValuesRepeatTheLastOneRead)
{
    xqVector<int> ints;
    int present = -1;
    // present reports how many values the file really held, here 2 of 4.
    EXPECT_EQ(ints.load(Write("i", "4\n5\n6\n").c_str(), &present), 4);
    EXPECT_EQ(Elements(ints), (std::vector<int>{5, 6, 6, 6}));
    EXPECT_EQ(present, 2);

    xqVector<float> reals;
    EXPECT_EQ(reals.load(Write("r", "3\n1.5\n").c_str()), 3);
    EXPECT_EQ(Elements(reals), (std::vector<float>{1.5f, 1.5f, 1.5f}));

    xqVector<xqString> texts;
    EXPECT_EQ(texts.load(Write("s", "3\nx y").c_str(), &present), 3);
    EXPECT_EQ(Texts(texts), (std::vector<std::string>{"x", "y", "y"}));
    EXPECT_EQ(present, 2);

    // Without any value there is nothing to repeat.
    EXPECT_EQ(ints.load(Write("i", "2\n").c_str(), &present), 2);
    // With no value to repeat, ints fill with 0 and texts with elements without text.
    EXPECT_EQ(Elements(ints), (std::vector<int>{0, 0}));
    EXPECT_EQ(present, 0);
    EXPECT_EQ(texts.load(Write("s", "2\n \n").c_str()), 2);
    EXPECT_EQ(Texts(texts), (std::vector<std::string>{"(none)", "(none)"}));
}

TEST_F(VectorFiles, LongLinesAndHugeNumbersAreBounded)
{
    // A line longer than any number is one value; digits beyond the int range give the
    // nearest int.
    std::string longLine(3000, '9');
    xqVector<int> ints;
    // Each 3000-digit line is taken as one value and clamped, and the line after it still reads as
    // 5.
    EXPECT_EQ(ints.load(Write("i", "3\n" + longLine + "\n-" + longLine + "\n5\n").c_str()), 3);
    EXPECT_EQ(Elements(ints), (std::vector<int>{INT_MAX, INT_MIN, 5}));

    // A huge count is capped instead of allocating for it; the missing values repeat the
    // last one up to the cap.
    EXPECT_EQ(ints.load(Write("i", "99999999999\n8\n7\n").c_str()), kMaxVectorFileCount);
    EXPECT_EQ(ints.size(), kMaxVectorFileCount);
    EXPECT_EQ(ints.get(0), 8);
    EXPECT_EQ(ints.get(1), 7);
    EXPECT_EQ(ints.last(), 7);

    // Repeated texts are held to a bound in bytes: a long last word is repeated fewer times.
    std::string word(1 << 20, 'w');
    xqVector<xqString> texts;
    int loaded = texts.load(Write("s", "1000\n" + word + "\n").c_str());
    // Each repeat is counted as the word's size plus 32 bytes against kMaxRepeatedTextBytes, plus
    // the one word actually read.
    EXPECT_EQ(loaded, 1 + static_cast<int>(kMaxRepeatedTextBytes / (word.size() + 32)));
    EXPECT_EQ(texts.size(), loaded);
    EXPECT_TRUE(texts.last().Equals(word.c_str()));
}

TEST_F(VectorFiles, VectorsLongerThanTheCapLoadBackWhole)
{
    const int n = kMaxVectorFileCount + 3;
    xqVector<int> ints;
    xqVector<xqString> texts;
    std::string content = std::to_string(n) + "\n";
    for (int i = 0; i < n; i++)
        content += std::to_string(i) + "\n";
    // When the file really holds values past the cap, all n are loaded.
    EXPECT_EQ(ints.load(Write("i", content).c_str()), n);
    ASSERT_EQ(ints.size(), n);
    EXPECT_EQ(ints.last(), n - 1);
    // The same file, read as words, gives the numbers as texts.
    EXPECT_EQ(texts.load(Path("i").c_str()), n);
    ASSERT_EQ(texts.size(), n);
    EXPECT_TRUE(texts.last().Equals(std::to_string(n - 1).c_str()));

    // Past the cap only the values the file holds count: one more than the cap here.
    content.resize(content.size() - std::to_string(n - 1).size() - std::to_string(n - 2).size() - 2);
    // Past the cap the answer is the count of values present, not the header's n, and nothing is
    // repeated.
    EXPECT_EQ(ints.load(Write("i", content).c_str()), n - 2);
    EXPECT_EQ(ints.size(), n - 2);
    EXPECT_EQ(ints.last(), n - 3);
}

} // namespace
