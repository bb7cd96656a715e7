// Shaping and bidi: Arabic comes out joined and right to left, numbers and Latin words inside
// Arabic land where a reader expects them, lines wrap in reading order, and a display form made
// by arabic_display() is drawn as it stands rather than shaped a second time.
//
// Cluster lists are the code point index of each glyph from left to right on the screen (a
// ligature counts once, by its first code point), as HarfBuzz gives them with Debian's Noto fonts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/arabic.hpp"
#include "engine/text/layout.hpp"
#include "engine/text/text_service.hpp"
#include "engine/text/utf8.hpp"

namespace engine::text {
namespace {

TextService& service() {
  static TextService s;
  return s;
}

std::vector<std::uint32_t> range(std::uint32_t from, std::uint32_t to) {  // inclusive, either way
  std::vector<std::uint32_t> out;
  if (from <= to)
    for (std::uint32_t i = from; i <= to; ++i) out.push_back(i);
  else
    for (std::uint32_t i = from + 1; i-- > to;) out.push_back(i);
  return out;
}

std::vector<std::uint32_t> join(std::initializer_list<std::vector<std::uint32_t>> parts) {
  std::vector<std::uint32_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The glyph a letter gets on its own (its isolated form).
std::uint32_t isolated_glyph(char32_t letter) {
  auto l = service().layout(utf32_to_utf8(std::u32string(1, letter)), 32);
  return l->lines.at(0).glyphs.at(0).glyph;
}

// The test that stands between a broken text stack and a screen of loose Arabic letters: with
// the fonts, HarfBuzz and FriBidi working, every letter of a joined word takes a joining form
// (not the form it has alone) and the word reads right to left.
TEST(ShapingAvailable, ArabicComesOutJoinedNotAsLooseLetters) {
  ASSERT_TRUE(service().fonts_ready()) << "text shaping needs its fonts: " << service().fonts().error();
  const std::u32string word = U"\u0628\u064A\u062A";  // beit: beh, yeh, teh
  auto l = service().layout(utf32_to_utf8(word), 32);
  ASSERT_EQ(l->lines.size(), 1u);
  const LayoutLine& line = l->lines[0];
  ASSERT_EQ(line.glyphs.size(), 3u);
  EXPECT_TRUE(line.rtl);
  EXPECT_EQ(visual_clusters(line), range(2, 0));  // teh on the left, beh on the right
  for (const PositionedGlyph& g : line.glyphs)
    EXPECT_NE(g.glyph, isolated_glyph(word[g.cluster])) << "letter " << g.cluster << " is not joined";
  EXPECT_TRUE(l->complete);
}

struct ShapeCase {
  const char* name;
  const char* text;
  bool rtl;
  std::vector<std::uint32_t> clusters;
};

class ShapingTable : public testing::TestWithParam<ShapeCase> {};

TEST_P(ShapingTable, GlyphsComeInReadingPlace) {
  ASSERT_TRUE(service().fonts_ready()) << service().fonts().error();
  const ShapeCase& c = GetParam();
  auto l = service().layout(c.text, 32);
  ASSERT_EQ(l->lines.size(), 1u);
  EXPECT_FALSE(l->display_form);
  EXPECT_EQ(l->lines[0].rtl, c.rtl);
  EXPECT_EQ(visual_clusters(l->lines[0]), c.clusters);
  // Glyphs run left to right without overlapping pens.
  float pen = -1;
  for (const PositionedGlyph& g : l->lines[0].glyphs) {
    EXPECT_GE(g.x + 0.01f, pen);
    pen = g.x;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShapingTable,
    testing::Values(ShapeCase{"English", "Hello", false, range(0, 4)},
                    // salam: seen, then lam and alef as one ligature, then meem; read from the right
                    ShapeCase{"LamAlefLigature", "سلام", true, {3, 1, 0}},
                    // an Arabic greeting, then the game's name: the Latin word keeps its own order, left of it
                    ShapeCase{"ArabicThenLatin", "مرحبا Dunebrawl", true, join({range(6, 14), {5}, range(4, 0)})},
                    // "the number 123": the digits read left to right at the sentence's end (its left side)
                    ShapeCase{"ArabicThenDigits", "العدد 123", true, join({range(6, 8), {5}, range(4, 0)})},
                    ShapeCase{"ArabicIndicDigits", "العدد ١٢٣", true, join({range(6, 8), {5}, range(4, 0)})},
                    // a Latin word and a number first: a line with Arabic reads right to left, so they sit on
                    // the right, in their own order
                    ShapeCase{"LatinFirstInArabicLine", "Level 5 المستوى", true,
                              join({range(14, 8), {7}, range(0, 6)})},
                    // digits inside an English line stay put
                    ShapeCase{"EnglishWithDigits", "Cash 250", false, range(0, 7)}),
    [](const testing::TestParamInfo<ShapeCase>& i) { return std::string(i.param.name); });

TEST(Shaping, WrapsInReadingOrderThenReordersEachLine) {
  ASSERT_TRUE(service().fonts_ready()) << service().fonts().error();
  // "welcome to the game": four words; wrapped narrow, the first line holds the first word.
  auto l = service().layout("مرحبا بكم في اللعبة", 32, 100);
  ASSERT_EQ(l->lines.size(), 3u);
  EXPECT_EQ(l->lines[0].first, 0u);
  EXPECT_EQ(l->lines[0].end, 5u);
  EXPECT_EQ(visual_clusters(l->lines[0]), range(4, 0));
  EXPECT_EQ(l->lines[1].first, 6u);  // "bikum fi" share the second line
  EXPECT_EQ(l->lines[2].first, 13u);
  for (const LayoutLine& line : l->lines) {
    EXPECT_LE(line.width, 100.0f);
    EXPECT_TRUE(line.rtl);
  }
  EXPECT_LT(l->lines[0].baseline, l->lines[1].baseline);
}

TEST(Shaping, WrapsEnglishAtSpacesAndCutsAWordWiderThanTheLine) {
  ASSERT_TRUE(service().fonts_ready()) << service().fonts().error();
  const float two_words = service().layout("Smash the", 32)->width;
  auto l = service().layout("Smash the cars", 32, two_words + 1);
  ASSERT_EQ(l->lines.size(), 2u);
  EXPECT_EQ(l->lines[0].end, 9u);     // "Smash the"
  EXPECT_EQ(l->lines[1].first, 10u);  // "cars"
  auto cut = service().layout("Monstertruckrally", 32, 100);
  ASSERT_GE(cut->lines.size(), 2u);
  for (const LayoutLine& line : cut->lines) {
    EXPECT_LE(line.width, 100.0f);
    EXPECT_FALSE(line.glyphs.empty());
  }
}

TEST(Shaping, NewlinesStartParagraphsEachWithItsOwnDirection) {
  ASSERT_TRUE(service().fonts_ready()) << service().fonts().error();
  auto l = service().layout("Garage\nالمرآب", 24);
  ASSERT_EQ(l->lines.size(), 2u);
  EXPECT_FALSE(l->lines[0].rtl);
  EXPECT_TRUE(l->lines[1].rtl);
  EXPECT_EQ(l->lines[1].paragraph, 1u);
}

// A display form (presentation forms, already in display order) must draw the same picture as
// the logical text it came from: if it went through bidi and shaping again it would come out
// reversed.
TEST(Shaping, DisplayFormIsDrawnAsItStandsAndLooksLikeTheLogicalText) {
  ASSERT_TRUE(service().fonts_ready()) << service().fonts().error();
  for (const char* logical : {"بيت", "مرحبا بكم", "سلام", "العدد 123"}) {
    const std::string display = arabic_display(logical);
    auto from_display = service().layout(display, 32);
    auto from_logical = service().layout(logical, 32);
    EXPECT_TRUE(from_display->display_form) << logical;
    ASSERT_EQ(from_display->lines.size(), 1u);
    // Laid out as it stands: code points left to right in their stored order.
    const std::vector<std::uint32_t> clusters = visual_clusters(from_display->lines[0]);
    EXPECT_TRUE(std::is_sorted(clusters.begin(), clusters.end())) << logical;
    if (std::string(logical).find("123") != std::string::npos) continue;  // the form writes other digits
    const GrayImage a = rasterize(service(), *from_display), b = rasterize(service(), *from_logical);
    ASSERT_EQ(a.width, b.width) << logical;
    ASSERT_EQ(a.height, b.height) << logical;
    int differing = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) differing += std::abs(a.pixels[i] - b.pixels[i]) > 64;
    EXPECT_LT(differing, static_cast<int>(a.pixels.size() / 100)) << logical;
  }
}

TEST(Shaping, AWrappedDisplayFormStartsWithItsRightmostWords) {
  ASSERT_TRUE(service().fonts_ready()) << service().fonts().error();
  const char* logical = "مرحبا بكم في اللعبة";
  auto from_logical = service().layout(logical, 32, 100);
  auto from_display = service().layout(arabic_display(logical), 32, 100);
  ASSERT_EQ(from_display->lines.size(), from_logical->lines.size());
  for (std::size_t i = 0; i < from_logical->lines.size(); ++i)
    EXPECT_NEAR(from_display->lines[i].width, from_logical->lines[i].width, 1.0f) << "line " << i;
}

TEST(Shaping, DisplayFormIsRecognisedByItsPresentationForms) {
  EXPECT_TRUE(is_display_form(U"\uFE91\uFEE4"));
  EXPECT_FALSE(is_display_form(U"\u0628\u064A\u062A"));
  EXPECT_FALSE(is_display_form(U"Cash 100"));
}

TEST(Shaping, EmptyAndBrokenTextLayOutWithoutFailing) {
  ASSERT_TRUE(service().fonts_ready()) << service().fonts().error();
  EXPECT_TRUE(service().layout("", 24)->lines.empty());
  auto bad = service().layout("ab\xC3\x28\xFF", 24);  // malformed UTF-8 becomes U+FFFD
  ASSERT_EQ(bad->lines.size(), 1u);
  EXPECT_FALSE(bad->lines[0].glyphs.empty());
  auto spaces = service().layout("   ", 24, 50);
  EXPECT_EQ(spaces->lines.size(), 1u);
}

}  // namespace
}  // namespace engine::text
