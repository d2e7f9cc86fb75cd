/*
 * Tests of the helpers that keep one value per file, run in a temporary folder given by
 * TempFolderTest. Numbers are written in printf form, ints whole and floats with six decimals. The
 * Load*Setting functions read an existing file, or create a missing one holding the default. The
 * Read*File functions set 0 when the file is missing and create nothing. TextToInt, TextToFloat
 * and Clamp are the plain conversions behind them.
 */
#include "foundation/ValueFiles.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

#include "foundation/xqString.h"
#include "TempFolderTest.h"

namespace {

class ValueFiles : public TempFolderTest {};

// A write returns 1 on success and 0 when the folder does not exist. A float is written as "%f"
// does, so the largest float prints every integer digit.
TEST_F(ValueFiles, NumbersAreWrittenWhole)
{
    std::string path = Path("n");
    EXPECT_EQ(WriteIntFile(INT_MIN, path.c_str()), 1);
    EXPECT_EQ(Read(path), "-2147483648");
    WriteIntFile(1234567890, path.c_str());
    EXPECT_EQ(Read(path), "1234567890");
    WriteFloatFile(123456.5f, path.c_str());
    EXPECT_EQ(Read(path), "123456.500000");
    WriteFloatFile(-12.25f, path.c_str());
    EXPECT_EQ(Read(path), "-12.250000");
    WriteFloatFile(-3.4028235e38f, path.c_str());
    EXPECT_EQ(Read(path), "-340282346638528859811704183484516925440.000000");

    EXPECT_EQ(WriteTextFile("x", (dir + "/missing/n").c_str()), 0);
}

// A missing setting file is written with the default in the same form the Write functions use.
TEST_F(ValueFiles, MissingSettingIsCreatedWithTheDefault)
{
    int i = 0;
    LoadIntSetting(i, Path("i").c_str(), 5);
    EXPECT_EQ(i, 5);
    EXPECT_EQ(Read(Path("i")), "5");

    float f = 0;
    LoadFloatSetting(f, Path("f").c_str(), 2.5f);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(Read(Path("f")), "2.500000");

    xqString s;
    LoadStringSetting(s, Path("s").c_str(), "hello\n");
    EXPECT_TRUE(s.Equals("hello\n"));
    EXPECT_EQ(Read(Path("s")), "hello\n");
}

// In " \n- 5" the sign is parted from the digit, so no number is read and 99 stays.
TEST_F(ValueFiles, ExistingSettingsAreRead)
{
    struct Case {
        const char* content;
        int value;
    };
    // The first number as "%d" reads it; a file without one leaves the value as it was
    // (99); beyond the int range the nearest int.
    const Case ints[] = {{"42\n", 42},         {"  -7 9", -7},          {"+3", 3},       {"12abc", 12},
                         {"abc", 99},          {"", 99},                {" \n- 5", 99}, {"99999999999", INT_MAX},
                         {"-99999999999", INT_MIN}};
    for (const Case& c : ints) {
        int value = 99;
        LoadIntSetting(value, Write("i", c.content).c_str(), 5);
        EXPECT_EQ(value, c.value) << c.content;
        EXPECT_EQ(Read(Path("i")), c.content);  // never rewritten
    }

    // A leading line feed is skipped and an exponent is read. Text with no number, or an empty
    // file, keeps the last value read.
    float f = 9;
    LoadFloatSetting(f, Write("f", "\n1.25e2 x").c_str(), 1);
    EXPECT_EQ(f, 125.0f);
    LoadFloatSetting(f, Write("f", "x").c_str(), 1);
    EXPECT_EQ(f, 125.0f);
    LoadFloatSetting(f, Write("f", "").c_str(), 1);
    EXPECT_EQ(f, 125.0f);

    // A string setting is the whole file byte for byte, including carriage returns and tabs. An
    // empty file gives empty text, not the default.
    xqString s("old");
    std::string bytes = "a\r\n\tb \n\n";
    LoadStringSetting(s, Write("s", bytes).c_str(), "default");
    EXPECT_TRUE(s.Equals(bytes.c_str()));
    LoadStringSetting(s, Write("s", "").c_str(), "default");
    EXPECT_TRUE(s.Equals(""));
}

TEST_F(ValueFiles, ReadFilesGiveZeroWhenMissingAndChangeNothingWithoutANumber)
{
    int i = 99;
    float f = 99;
    ReadIntFile(i, Path("absent").c_str());
    ReadFloatFile(f, Path("absent").c_str());
    EXPECT_EQ(i, 0);
    EXPECT_EQ(f, 0.0f);
    EXPECT_FALSE(std::filesystem::exists(Path("absent")));

    ReadIntFile(i, Write("i", "17\n").c_str());
    ReadFloatFile(f, Write("f", "0.5").c_str());
    EXPECT_EQ(i, 17);
    EXPECT_EQ(f, 0.5f);
    ReadIntFile(i, Write("i", "none").c_str());
    ReadFloatFile(f, Write("f", "").c_str());
    EXPECT_EQ(i, 17);
    EXPECT_EQ(f, 0.5f);
}

// The stored value becomes the larger of the two. A missing file, or one with no number, counts as
// 0, so the new value is written.
TEST_F(ValueFiles, RaiseIntSettingKeepsTheLargerValue)
{
    RaiseIntSetting(5, Write("low", "3").c_str());
    EXPECT_EQ(Read(Path("low")), "5");
    RaiseIntSetting(5, Write("high", "9").c_str());
    EXPECT_EQ(Read(Path("high")), "9");
    RaiseIntSetting(2, Path("absent").c_str());
    EXPECT_EQ(Read(Path("absent")), "2");
    RaiseIntSetting(2, Write("empty", "").c_str());  // no number: the stored value counts as 0
    EXPECT_EQ(Read(Path("empty")), "2");
}

// The buffer is allocated with new[] because the call replaces it; a missing file leaves it null.
TEST_F(ValueFiles, ReadWholeFileIntoReplacesTheBuffer)
{
    char* buffer = new char[4]{'o', 'l', 'd', 0};
    ReadWholeFileInto(buffer, Write("game", "main.asm\n").c_str());
    ASSERT_NE(buffer, nullptr);
    EXPECT_STREQ(buffer, "main.asm\n");
    ReadWholeFileInto(buffer, Path("absent").c_str());
    EXPECT_EQ(buffer, nullptr);
}

// A folder in place of a file is treated like a missing one: settings take their defaults and
// ReadIntFile gives 0.
TEST_F(ValueFiles, AFolderIsNotAValueFile)
{
    int i = 99;
    LoadIntSetting(i, dir.c_str(), 5);
    EXPECT_EQ(i, 5);
    float f = 99;
    LoadFloatSetting(f, dir.c_str(), 1.5f);
    EXPECT_EQ(f, 1.5f);
    ReadIntFile(i, dir.c_str());
    EXPECT_EQ(i, 0);
    xqString s;
    LoadStringSetting(s, dir.c_str(), "d");
    EXPECT_TRUE(s.Equals("d"));
}

TEST(TextToNumber, ReadsAsAtoiAndAtof)
{
    // atof reads a double that is then narrowed: just above a float midpoint the double
    // is the midpoint itself, which rounds to even (1.0), where a direct float reading
    // would round up.
    EXPECT_EQ(TextToFloat("1.0000000596046448"), 1.0f);
    EXPECT_EQ(TextToFloat(" -2.5x"), -2.5f);
    EXPECT_EQ(TextToFloat("x"), 0.0f);
    EXPECT_EQ(TextToInt(" 12x"), 12);
    // Beyond the int range the result is held at INT_MAX, and a null pointer reads as 0.
    EXPECT_EQ(TextToInt("99999999999"), INT_MAX);
    EXPECT_EQ(TextToInt(nullptr), 0);
}

TEST(Clamp, LimitsUnlessTheRangeIsReversed)
{
    struct Case {
        int value, low, high, out;
    };
    // When low is above high the value comes back unchanged: Clamp(5, 3, 1) is 5, and Clamp(-5, 3,
    // 1) is -5.
    const Case cases[] = {{5, 1, 3, 3}, {0, 1, 3, 1}, {2, 1, 3, 2}, {5, 3, 1, 5}, {-5, 3, 1, -5}};
    for (const Case& c : cases)
        EXPECT_EQ(Clamp(c.value, c.low, c.high), c.out) << c.value << " " << c.low << " " << c.high;
    EXPECT_EQ(Clamp(2.5, 0.0, 1.0), 1.0);
    EXPECT_EQ(Clamp(-0.5, 0.0, 1.0), 0.0);
}

} // namespace
