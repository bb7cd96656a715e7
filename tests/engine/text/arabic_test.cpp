// The Arabic display form. Expected code points are written out from the Unicode presentation
// form tables (Arabic Presentation Forms-B, U+FE70..U+FEFF), in display order, left to right.
#include "engine/text/arabic.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/utf8.hpp"

namespace engine::text {
namespace {

struct DisplayCase {
  const char* name;
  const char* logical;  // UTF-8, logical order
  ArabicForm form;
  std::u32string display;
};

class ArabicDisplay : public testing::TestWithParam<DisplayCase> {};

TEST_P(ArabicDisplay, GivesPresentationFormsInDisplayOrder) {
  const DisplayCase& c = GetParam();
  EXPECT_EQ(arabic_display(utf8_to_utf32(c.logical), c.form), c.display);
  // The UTF-8 form is the same transform.
  EXPECT_EQ(arabic_display(std::string_view(c.logical), c.form), utf32_to_utf8(c.display));
}

constexpr auto D = ArabicForm::Default;
constexpr auto K = ArabicForm::KeepDiacritics;

INSTANTIATE_TEST_SUITE_P(
    Table, ArabicDisplay,
    testing::Values(
        // beh isolated
        DisplayCase{"SingleLetterIsolated", "ب", D, U"\uFE8F"},
        // beh beh beh: initial, medial, final, shown reversed
        DisplayCase{"ThreeJoiningLetters", "ببب", D, U"\uFE90\uFE92\uFE91"},
        // beh yeh teh: initial FE91, medial FEF4, final FE96
        DisplayCase{"WordBayt", "بيت", D, U"\uFE96\uFEF4\uFE91"},
        // seen initial FEB3, lam-alef ligature final FEFC, meem isolated FEE1 (alef does not join
        // to the left)
        DisplayCase{"WordSalamWithLamAlef", "سلام", D, U"\uFEE1\uFEFC\uFEB3"},
        // lam-alef alone: isolated ligature FEFB
        DisplayCase{"LamAlefIsolated", "لا", D, U"\uFEFB"},
        // kaf initial FEDB, teh medial FE98, alef final FE8E, beh isolated FE8F
        DisplayCase{"WordKitab", "كتاب", D, U"\uFE8F\uFE8E\uFE98\uFEDB"},
        // ain initial FECB, dal final FEAA, dal isolated FEA9; the number stays left to right and
        // turns Arabic-Indic
        DisplayCase{"WordThenLatinDigits", "عدد 123", D, U"\u0661\u0662\u0663 \uFEA9\uFEAA\uFECB"},
        // meem initial FEE3, seen medial FEB4, teh medial FE98, waw final FEEE, alef maksura
        // isolated FEEF
        DisplayCase{"LevelWordThenNumber", "مستوى 12", D, U"\u0661\u0662 \uFEEF\uFEEE\uFE98\uFEB4\uFEE3"},
        DisplayCase{"NumberThenWord", "5 بيت", D, U"\uFE96\uFEF4\uFE91 \u0665"},
        // A Latin word inside an Arabic line keeps its own order.
        DisplayCase{"LatinRunInsideArabic", "سلام abc", D, U"abc \uFEE1\uFEFC\uFEB3"},
        // Brackets are mirrored in a right-to-left line.
        DisplayCase{"MirroredBrackets", "(سلام)", D, U"(\uFEE1\uFEFC\uFEB3)"},
        // meem fatha reh sukun hah fatha beh fathatan alef
        DisplayCase{"DiacriticsDropped", "مَرْحَبًا", D, U"\uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
        // The same word with its marks, each after its base letter.
        DisplayCase{"DiacriticsKept", "مَرْحَبًا", K, U"\uFE8E\uFE92\u064B\uFEA3\u064E\uFEAE\u0652\uFEE3\u064E"},
        DisplayCase{"KeptFormAlsoWritesArabicIndicDigits", "عدد 123", K, U"\u0661\u0662\u0663 \uFEA9\uFEAA\uFECB"},
        // A line without Arabic keeps its left-to-right look; only the digits change.
        DisplayCase{"EnglishLine", "LVL 12!", D, U"LVL \u0661\u0662!"},
        // Lines are shaped one by one and keep their order.
        DisplayCase{"TwoLines", "بيت\nسلام", D, U"\uFE96\uFEF4\uFE91\n\uFEE1\uFEFC\uFEB3"},
        DisplayCase{"EmptyLineBetween", "ب\n\nب", D, U"\uFE8F\n\n\uFE8F"}, DisplayCase{"Empty", "", D, U""},
        DisplayCase{"OnlyDiacritics", "َ", D, U""}),
    [](const testing::TestParamInfo<DisplayCase>& info) { return std::string(info.param.name); });

TEST(ArabicDisplayTest, IsPureSameTextSameDisplay) {
  const std::string logical = "حصلت على $25 نقود مجانيه";
  const std::string first = arabic_display(logical);
  arabic_display(std::string_view("بيت 9"), ArabicForm::KeepDiacritics);
  EXPECT_EQ(arabic_display(logical), first);
  EXPECT_NE(first, logical);
}

TEST(ArabicDisplayTest, DropsEveryHarakaButKeepsLetters) {
  for (char32_t c = 0x064B; c <= 0x0652; ++c) EXPECT_TRUE(is_arabic_diacritic(c)) << int(c);
  EXPECT_TRUE(is_arabic_diacritic(0x0670));
  EXPECT_FALSE(is_arabic_diacritic(0x0627));  // alef
  EXPECT_FALSE(is_arabic_diacritic(0x0640));  // tatweel is a spacing letter, not a mark
  EXPECT_FALSE(is_arabic_diacritic(0x0661));
}

TEST(ShapedTextTest, KeepsLogicalTextAndShapesOnceWhenSetAgain) {
  ShapedText t;
  t.set("سلام 12");
  EXPECT_EQ(t.logical(), "سلام 12");
  EXPECT_EQ(t.shape_count(), 0u);  // nothing is shaped until it is drawn

  const std::string display = t.display();
  EXPECT_EQ(display, arabic_display(std::string_view("سلام 12")));
  EXPECT_EQ(t.shape_count(), 1u);

  t.set("سلام 12");
  EXPECT_EQ(t.display(), display);
  EXPECT_EQ(t.logical(), "سلام 12");
  EXPECT_EQ(t.shape_count(), 1u);
}

TEST(ShapedTextTest, NewTextOrFormShapesAgain) {
  ShapedText t("مَرْحَبًا");
  const std::string dropped = t.display();
  t.set_form(ArabicForm::KeepDiacritics);
  EXPECT_NE(t.display(), dropped);
  EXPECT_EQ(t.shape_count(), 2u);
  t.set("بيت");
  EXPECT_EQ(t.display(), arabic_display(std::string_view("بيت"), ArabicForm::KeepDiacritics));
  EXPECT_EQ(t.shape_count(), 3u);
  EXPECT_EQ(t.logical(), "بيت");
}

}  // namespace
}  // namespace engine::text
