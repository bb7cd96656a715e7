// The text service of a run: the fonts (loaded once, on first use), the glyph atlas and a cache of
// layouts keyed by text, size, wrap width, spacing and weight. Labels ask it for a layout only when they are drawn,
// so a text set every frame but unchanged is shaped once, and a text never drawn is never shaped.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/text/font.hpp"
#include "engine/text/glyph_atlas.hpp"
#include "engine/text/layout.hpp"

namespace engine::text {

// One glyph to draw: a rectangle of an atlas page and where it goes, in pixels relative to the
// layout's top-left corner (y down).
struct GlyphQuad {
  int page = 0;
  float x = 0, y = 0, w = 0, h = 0;      // destination
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // source, 0..1 of the page, v down
};

class TextService {
 public:
  // The shared service; fonts load from the system folders on the first call.
  static TextService& shared();

  explicit TextService(const std::vector<std::filesystem::path>& font_folders = default_font_folders());

  const FontSet& fonts() const { return fonts_; }
  // False with the reason logged (once) when a font is missing.
  bool fonts_ready() const { return fonts_.complete(); }
  GlyphAtlas& atlas() { return atlas_; }

  // The layout of `text` at `size` pixels, wrapped at `max_width` (0: no wrap), in the bold faces
  // when `bold`; made on first use.
  std::shared_ptr<const TextLayout> layout(std::string_view text, float size, float max_width = 0,
                                           float line_spacing = 1, bool bold = false);

  // The quads of a layout whose glyphs are rasterised at `pixel_size` (the drawn size in screen
  // pixels) while its positions are scaled by `scale` (drawn size / layout size). The x of each
  // line is placed by `align`: 0 left, 0.5 centred, 1 right within `box_width`; a negative align
  // is the line's natural side (left for left-to-right lines, right for right-to-left ones).
  std::vector<GlyphQuad> quads(const TextLayout& layout, float scale, float align = 0, float box_width = 0);
  // The same, appended to `out` (a drawer that reuses one vector allocates nothing per frame).
  void quads(const TextLayout& layout, float scale, float align, float box_width, std::vector<GlyphQuad>& out);

  // How many layouts have been made (not found in the cache) since start.
  std::uint64_t layouts_made() const { return layouts_made_; }
  std::size_t cached() const { return cache_.size(); }
  void clear_cache();

  static constexpr std::size_t kCacheLimit = 512;

 private:
  struct Entry {
    std::shared_ptr<const TextLayout> layout;
    std::list<std::string>::iterator age;
  };
  FontSet fonts_;
  GlyphAtlas atlas_;
  std::unordered_map<std::string, Entry> cache_;
  std::list<std::string> ages_;  // most recently used first
  std::uint64_t layouts_made_ = 0;
};

// Draws a layout into an 8-bit coverage image (row 0 at the top), the way the GUI pass would:
// for tests and for checking text without a GPU.
struct GrayImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
  std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
GrayImage rasterize(TextService& service, const TextLayout& layout, int padding = 2);

}  // namespace engine::text
