/*
 * Tests of three UTF-8 helpers. ValidUtf8 copies a C string and turns each ill-formed part into
 * one '?': a well-formed prefix cut short is one part, while a byte no well-formed sequence can
 * hold at that place is a part of its own. Utf8Character encodes one code point, or gives an empty
 * string for one it cannot encode. LastCharacterStart finds where the final character of a byte
 * span begins.
 */
#include "foundation/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8, IllFormedPartsBecomeOneReplacementEach) {
  struct Case {
    const char* name;
    std::string in, out;
  } cases[] = {
      {"plain text", "abc 123", "abc 123"},
      {"empty", "", ""},
      {"two bytes", "caf\xC3\xA9", "caf\xC3\xA9"},
      {"three bytes", "\xE2\x82\xAC!", "\xE2\x82\xAC!"},
      {"four bytes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"the edges of each form", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
       "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
      {"a four-byte lead at the end", std::string(30, 'x') + "\xF0", std::string(30, 'x') + "?"},
      {"cut after one byte of three", "a\xE2\x82", "a?"},
      {"cut after two bytes of four", "\xF0\x9F\x98", "?"},
      {"cut two-byte lead at the end", "ab\xC3", "ab?"},
      {"cut by an ASCII byte, which stays", "\xE2\x82z", "?z"},
      {"cut by another lead, which starts again", "\xE2\xC3\xA9", "?\xC3\xA9"},
      {"lone continuation bytes", "a\x80\xBF" "b", "a??b"},
      {"overlong two-byte forms", "\xC0\xAF\xC1\xBF", "????"},
      {"overlong three-byte form", "\xE0\x80\xAF", "???"},
      {"overlong four-byte form", "\xF0\x8F\xBF\xBF", "????"},
      {"surrogates", "\xED\xA0\x80\xED\xBF\xBF", "??????"},
      {"the last code point before the surrogates", "\xED\x9F\xBF", "\xED\x9F\xBF"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "????"},
      {"bytes F5 to FF", "\xF5\xF8\xFC\xFE\xFF", "?????"},
      {"F5 with continuations", "\xF5\x80\x80\x80", "????"},
  };
  // A null pointer gives an empty string rather than failing.
  for (const Case& c : cases) EXPECT_EQ(ValidUtf8(c.in.c_str()), c.out) << c.name;
  EXPECT_EQ(ValidUtf8(nullptr), "");
}

TEST(Utf8, ACharacterIsWrittenWholeOrNotAtAll) {
  const struct {
    unsigned long codePoint;
    std::string bytes;
  } cases[] = {
      {'a', "a"},           {0x7F, "\x7F"},        {0x80, "\xC2\x80"},         {0xE4, "\xC3\xA4"},
      {0xDF, "\xC3\x9F"},    {0x7FF, "\xDF\xBF"},   {0x800, "\xE0\xA0\x80"},    {0x20AC, "\xE2\x82\xAC"},
      {0xD7FF, "\xED\x9F\xBF"}, {0xFFFF, "\xEF\xBF\xBF"}, {0x1F600, "\xF0\x9F\x98\x80"}, {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0, ""},              {0xD800, ""},         {0xDFFF, ""},               {0x110000, ""},
  };
  // Every code point that gets an encoding must also pass ValidUtf8 unchanged. 0, the surrogates
  // and anything past U+10FFFF give no bytes at all.
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8Character(c.codePoint), c.bytes) << c.codePoint;
    if (!c.bytes.empty()) {
      EXPECT_EQ(ValidUtf8(c.bytes.c_str()), c.bytes) << c.codePoint;
    }
  }
}

// Returns the start of the final sequence when it is whole and well-formed; otherwise it returns
// the last byte. For example, "\xC3\xA4\xC3" gives 2 because its final lead has no continuation,
// and empty text gives 0.
TEST(Utf8, TheLastCharacterIsTheLastWholeSequenceElseTheLastByte) {
  const struct {
    std::string text;
    size_t start;
  } cases[] = {
      {"", 0},
      {"ab", 1},
      {"G\xC3\xA4", 1},                 // a, two bytes
      {"\xE2\x82\xAC", 0},              // the euro sign, three
      {"x\xF0\x9F\x98\x80", 1},          // four
      {"\xC3\xA4\xC3", 2},              // a lead whose continuation never came
      {"a\x82\xAC", 2},                 // continuations with no lead
      {"\xC0\xAF", 1},                  // an overlong form
      {"\xED\xA0\x80", 2},              // a surrogate
      {"\xF0\x9F\x98\x80\x80", 4},      // one continuation too many
      {"a\xFF", 1},
  };
  // The text is passed through ValidUtf8 for the failure message, so that message stays readable.
  for (const auto& c : cases)
    EXPECT_EQ(LastCharacterStart(c.text.c_str(), c.text.size()), c.start) << ValidUtf8(c.text.c_str());
}

}  // namespace
