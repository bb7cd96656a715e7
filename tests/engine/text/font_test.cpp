// Fonts found by file name, the clear error when one is missing, which face draws what, and the
// glyph atlas.
#include "engine/text/font.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/text/glyph_atlas.hpp"
#include "engine/text/text_service.hpp"

namespace engine::text {
namespace {

const FontSet& system_fonts() {
  static FontSet fonts;
  static const bool loaded = fonts.load();
  (void)loaded;
  return fonts;
}

TEST(FontSet, LoadsTheSixDebianFacesByFileName) {
  const FontSet& fonts = system_fonts();
  ASSERT_TRUE(fonts.complete()) << fonts.error();
  EXPECT_EQ(fonts.path(FaceId::Latin).filename(), "NotoSans-Regular.ttf");
  EXPECT_EQ(fonts.path(FaceId::Arabic).filename(), "NotoSansArabic-Regular.ttf");
  EXPECT_EQ(fonts.path(FaceId::Fallback).filename(), "DejaVuSans.ttf");
  EXPECT_EQ(fonts.path(FaceId::LatinBold).filename(), "NotoSans-Bold.ttf");
  EXPECT_EQ(fonts.path(FaceId::ArabicBold).filename(), "NotoSansArabic-Bold.ttf");
  EXPECT_EQ(fonts.path(FaceId::FallbackBold).filename(), "DejaVuSans-Bold.ttf");
}

// Bold text takes each script's bold face, and a glyph the bold faces lack still comes from
// a regular one rather than a missing-glyph box.
TEST(FontSet, BoldLayoutsUseTheBoldFaceOfEachScript) {
  const FontSet& fonts = system_fonts();
  ASSERT_TRUE(fonts.complete()) << fonts.error();
  LayoutOptions bold;
  bold.bold = true;
  struct Case {
    const char* text;
    FaceId regular, bolder;
  };
  for (const Case& c :
       {Case{"Normal $25", FaceId::Latin, FaceId::LatinBold}, Case{"عادي", FaceId::Arabic, FaceId::ArabicBold}}) {
    SCOPED_TRACE(c.text);
    const TextLayout r = layout_text(fonts, c.text, {});
    const TextLayout b = layout_text(fonts, c.text, bold);
    ASSERT_EQ(b.lines.size(), 1u);
    for (const PositionedGlyph& g : r.lines[0].glyphs) EXPECT_EQ(g.face, c.regular);
    for (const PositionedGlyph& g : b.lines[0].glyphs) EXPECT_EQ(g.face, c.bolder);
    EXPECT_GT(b.width, r.width);  // the heavier strokes are wider
  }
  // U+1D5A0 (a sans-serif mathematical A) is in none of the bold faces but in DejaVu Sans.
  const char32_t math_a = U'\U0001D5A0';
  for (FaceId f : {FaceId::LatinBold, FaceId::ArabicBold, FaceId::FallbackBold})
    ASSERT_EQ(fonts.glyph_index(f, math_a), 0u);
  const TextLayout a = layout_text(fonts, "\U0001D5A0", bold);
  ASSERT_EQ(a.lines.size(), 1u);
  const FaceId face = a.lines[0].glyphs.at(0).face;
  EXPECT_LT(static_cast<int>(face), kRegularFaceCount);
  EXPECT_NE(fonts.glyph_index(face, math_a), 0u);
}

TEST(FontSet, MissingFilesAreNamedWithThePackagesToInstall) {
  const std::filesystem::path empty = std::filesystem::temp_directory_path() / "dunebrawl-no-fonts";
  std::filesystem::create_directories(empty);
  FontSet fonts;
  EXPECT_FALSE(fonts.load({empty}));
  EXPECT_FALSE(fonts.complete());
  for (const std::string& name : font_file_names()) EXPECT_NE(fonts.error().find(name), std::string::npos) << name;
  EXPECT_NE(fonts.error().find("fonts-noto-core"), std::string::npos);
  EXPECT_NE(fonts.error().find(empty.string()), std::string::npos);
  // Nothing loaded: no glyphs, and layout still works (draws nothing) instead of crashing.
  EXPECT_EQ(fonts.glyph_index(FaceId::Latin, U'A'), 0u);
  const TextLayout l = layout_text(fonts, "abc سلام", {});
  EXPECT_FALSE(l.complete);
}

struct Coverage {
  char32_t c;
  bool latin, arabic, fallback;
};

class FaceCoverage : public testing::TestWithParam<Coverage> {};

TEST_P(FaceCoverage, EachFaceHasWhatItIsChosenFor) {
  const FontSet& fonts = system_fonts();
  ASSERT_TRUE(fonts.complete()) << fonts.error();
  const Coverage& c = GetParam();
  EXPECT_EQ(fonts.glyph_index(FaceId::Latin, c.c) != 0, c.latin);
  EXPECT_EQ(fonts.glyph_index(FaceId::Arabic, c.c) != 0, c.arabic);
  EXPECT_EQ(fonts.glyph_index(FaceId::Fallback, c.c) != 0, c.fallback);
}

INSTANTIATE_TEST_SUITE_P(Table, FaceCoverage,
                         testing::Values(Coverage{U'A', true, false, true},         // Latin letter
                                         Coverage{U'\u0628', false, true, true},    // beh
                                         Coverage{U'\u0661', false, true, true},    // Arabic-Indic one
                                         Coverage{U'\uFE91', false, true, true},    // beh initial form
                                         Coverage{U'\uFEFB', false, true, true},    // lam-alef ligature
                                         Coverage{U'\u2022', true, false, true}));  // the password dot

TEST(GlyphAtlas, RendersEachGlyphOncePerSize) {
  const FontSet& fonts = system_fonts();
  ASSERT_TRUE(fonts.complete()) << fonts.error();
  GlyphAtlas atlas(fonts);
  const std::uint32_t a = fonts.glyph_index(FaceId::Latin, U'A');
  const AtlasGlyph g = atlas.glyph(FaceId::Latin, a, 32);
  ASSERT_EQ(g.page, 0);
  EXPECT_GT(g.width, 10);
  EXPECT_GT(g.height, 15);
  EXPECT_GT(g.bearing_y, 15);  // a capital stands on the baseline
  const std::uint64_t version = atlas.pages()[0].version;
  atlas.glyph(FaceId::Latin, a, 32);
  EXPECT_EQ(atlas.glyph_count(), 1u);
  EXPECT_EQ(atlas.pages()[0].version, version);  // nothing new to upload
  const AtlasGlyph big = atlas.glyph(FaceId::Latin, a, 64);
  EXPECT_EQ(atlas.glyph_count(), 2u);
  EXPECT_GT(big.height, g.height);
  // The glyph has ink where the atlas says it is.
  int ink = 0;
  const AtlasPage& page = atlas.pages()[0];
  for (int y = g.y; y < g.y + g.height; ++y)
    for (int x = g.x; x < g.x + g.width; ++x) ink += page.pixels[static_cast<std::size_t>(y) * page.width + x] > 128;
  EXPECT_GT(ink, 40);
  // A space has no bitmap and takes no room.
  const AtlasGlyph space = atlas.glyph(FaceId::Latin, fonts.glyph_index(FaceId::Latin, U' '), 32);
  EXPECT_EQ(space.page, -1);
}

TEST(GlyphAtlas, OpensANewPageWhenOneIsFull) {
  const FontSet& fonts = system_fonts();
  ASSERT_TRUE(fonts.complete()) << fonts.error();
  GlyphAtlas atlas(fonts);
  // Large glyphs of many letters fill a 1024 page quickly.
  for (int size = 200; size <= 256 && atlas.pages().size() < 2; size += 8)
    for (char32_t c = U'A'; c <= U'Z'; ++c) atlas.glyph(FaceId::Latin, fonts.glyph_index(FaceId::Latin, c), size);
  ASSERT_GE(atlas.pages().size(), 2u);
  // Nothing placed twice: every stored glyph lies inside its page.
  const AtlasGlyph g = atlas.glyph(FaceId::Latin, fonts.glyph_index(FaceId::Latin, U'W'), 256);
  EXPECT_LE(g.x + g.width, GlyphAtlas::kPageSize);
  EXPECT_LE(g.y + g.height, GlyphAtlas::kPageSize);
}

TEST(TextService, LayoutsAreCachedByTextAndSize) {
  TextService service;
  ASSERT_TRUE(service.fonts_ready()) << service.fonts().error();
  auto a = service.layout("Cash $100", 24);
  auto b = service.layout("Cash $100", 24);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(service.layouts_made(), 1u);
  auto c = service.layout("Cash $100", 32);
  EXPECT_NE(a.get(), c.get());
  EXPECT_EQ(service.layouts_made(), 2u);
  EXPECT_NEAR(c->width / a->width, 32.0f / 24.0f, 0.01f);  // positions scale with the size
}

TEST(TextService, CacheForgetsTheLeastRecentlyUsedBeyondItsLimit) {
  TextService service;
  ASSERT_TRUE(service.fonts_ready()) << service.fonts().error();
  auto first = service.layout("first", 20);
  for (std::size_t i = 0; i < TextService::kCacheLimit + 10; ++i) service.layout("t" + std::to_string(i), 20);
  EXPECT_LE(service.cached(), TextService::kCacheLimit);
  const auto made = service.layouts_made();
  service.layout("first", 20);
  EXPECT_EQ(service.layouts_made(), made + 1);  // it had been dropped; made again
  EXPECT_EQ(first->lines.size(), 1u);           // a held layout stays valid
}

}  // namespace
}  // namespace engine::text
