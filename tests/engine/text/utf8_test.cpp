/*
 * Pins the UTF-8 and UTF-32 converters to exact bytes and code points: valid text survives both
 * directions, and bad input in either direction becomes U+FFFD. Decoded strings are compared
 * whole, so the number of replacement characters matters as well as their place.
 */
#include "engine/text/utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace engine::text {
namespace {

TEST(Utf8Test, RoundTripsEveryEncodingLength) {
  // These take 1, 2, 2, 3 and 4 bytes, twelve in all.
  const std::u32string text = U"A\u00E9\u0628\uFEFC\U0001F600";
  const std::string utf8 = utf32_to_utf8(text);
  EXPECT_EQ(utf8, "A\xC3\xA9\xD8\xA8\xEF\xBB\xBC\xF0\x9F\x98\x80");
  EXPECT_EQ(utf8_to_utf32(utf8), text);
}

struct BadCase {
  const char* name;
  std::string bytes;
  std::u32string decoded;
};

class Utf8Malformed : public testing::TestWithParam<BadCase> {};

TEST_P(Utf8Malformed, BecomesReplacementCharacters) { EXPECT_EQ(utf8_to_utf32(GetParam().bytes), GetParam().decoded); }

// A bad sequence gives one U+FFFD, not one per byte: F4 90 80 80 decodes to a single one. In E2 82
// 41 the A survives. Literals are split because a hex escape would swallow a following b or A.
INSTANTIATE_TEST_SUITE_P(Table, Utf8Malformed,
                         testing::Values(BadCase{"StrayContinuation",
                                                 "a\x80"
                                                 "b",
                                                 U"a\uFFFDb"},
                                         BadCase{"TruncatedAtEnd", "a\xD8", U"a\uFFFD"},
                                         BadCase{"TruncatedBeforeAscii",
                                                 "\xE2\x82"
                                                 "A",
                                                 U"\uFFFDA"},
                                         BadCase{"Overlong", "\xC0\xAF", U"\uFFFD"},
                                         BadCase{"Surrogate", "\xED\xA0\x80", U"\uFFFD"},
                                         BadCase{"AboveUnicode", "\xF4\x90\x80\x80", U"\uFFFD"},
                                         BadCase{"InvalidLead", "\xFF", U"\uFFFD"}),
                         [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(Utf8Test, UnencodableCodePointsAreWrittenAsReplacement) {
  // A surrogate, then the first value past U+10FFFF; EF BF BD encodes U+FFFD.
  EXPECT_EQ(utf32_to_utf8(std::u32string(1, char32_t(0xD800))), "\xEF\xBF\xBD");
  EXPECT_EQ(utf32_to_utf8(std::u32string(1, char32_t(0x110000))), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace engine::text
