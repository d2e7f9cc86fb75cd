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
  for (const Case& c : cases) EXPECT_EQ(ValidUtf8(c.in.c_str()), c.out) << c.name;
  EXPECT_EQ(ValidUtf8(nullptr), "");
}

}  // namespace
