// Glyph atlases on the CPU: FreeType renders each glyph once per pixel size into an 8-bit coverage
// page; text drawing then copies rectangles out of the pages. The renderer uploads a page again
// only when its version has changed since its last upload.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/text/font.hpp"

namespace engine::text {

// A glyph's place in the atlas. Sizes and bearings in pixels; bearing_y is up from the baseline
// to the bitmap's top row (FreeType's bitmap_top).
struct AtlasGlyph {
  int page = -1;  // -1: the glyph has no ink (a space) or could not be rendered
  int x = 0, y = 0, width = 0, height = 0;
  int bearing_x = 0, bearing_y = 0;
};

struct AtlasPage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // coverage 0..255, row 0 at the top
  std::uint64_t version = 0;         // grows with every glyph added
};

class GlyphAtlas {
 public:
  static constexpr int kPageSize = 1024;
  static constexpr int kPadding = 1;  // empty pixels around each glyph, against bleeding
  // Pixel sizes are clamped to this range; a glyph larger than a page is not stored.
  static constexpr int kMinPixelSize = 4;
  static constexpr int kMaxPixelSize = 256;

  explicit GlyphAtlas(const FontSet& fonts);

  // Renders on first use; later calls return the stored place.
  const AtlasGlyph& glyph(FaceId face, std::uint32_t glyph_index, int pixel_size);

  const std::vector<AtlasPage>& pages() const { return pages_; }
  std::size_t glyph_count() const { return glyphs_.size(); }
  // Drops every glyph and page.
  void clear();
  // Grows with every clear(): a place read from the atlas holds until then (glyphs never move),
  // so a drawer that keeps glyph quads compares this to know they still hold.
  std::uint64_t generation() const { return generation_; }

 private:
  struct Shelf {
    int y, height, x;
  };
  struct PageState {
    std::vector<Shelf> shelves;
    int next_y = 0;
  };
  bool place(int w, int h, int& page, int& x, int& y);

  const FontSet& fonts_;
  std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
  std::vector<AtlasPage> pages_;
  std::vector<PageState> states_;
  std::uint64_t generation_ = 0;
};

}  // namespace engine::text
