/*
 * Rasterises glyphs on demand and packs their coverage bitmaps into square pages made of
 * horizontal shelves. A request is clamped, looked up by a packed key and, on a miss, rendered
 * into the face's glyph slot, given a rectangle by place() and copied there. pages_ and states_
 * run in parallel, so they must grow and be cleared together. Results without a rectangle are
 * stored too, so each key is tried once until clear().
 */
#include "engine/text/glyph_atlas.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

namespace engine::text {
namespace {

// Face, size and glyph occupy separate bits: face 1, size 24, glyph 5 gives 0x0100001800000005.
std::uint64_t key_of(FaceId face, std::uint32_t glyph, int size) {
  return (static_cast<std::uint64_t>(face) << 56) | (static_cast<std::uint64_t>(size & 0xFFFF) << 32) | glyph;
}

}  // namespace

GlyphAtlas::GlyphAtlas(const FontSet& fonts) : fonts_(fonts) {}

void GlyphAtlas::clear() {
  glyphs_.clear();
  pages_.clear();
  states_.clear();
  ++generation_;
}

bool GlyphAtlas::place(int w, int h, int& page, int& x, int& y) {
  const int pw = w + 2 * kPadding, ph = h + 2 * kPadding;
  if (pw > kPageSize || ph > kPageSize) return false;
  for (std::size_t p = 0; p < states_.size(); ++p) {
    PageState& s = states_[p];
    // The first shelf tall enough (but not wastefully tall) with room left on it.
    for (Shelf& shelf : s.shelves) {
      // A shelf 30 high takes padded boxes 15 to 30 high; smaller ones go elsewhere so that tall
      // shelves are not used up by dots and commas.
      if (ph <= shelf.height && ph * 2 >= shelf.height && shelf.x + pw <= kPageSize) {
        page = static_cast<int>(p);
        x = shelf.x + kPadding;
        y = shelf.y + kPadding;
        shelf.x += pw;
        return true;
      }
    }
    if (s.next_y + ph <= kPageSize) {
      s.shelves.push_back({s.next_y, ph, pw});
      page = static_cast<int>(p);
      x = kPadding;
      y = s.next_y + kPadding;
      s.next_y += ph;
      return true;
    }
  }
  AtlasPage fresh;
  fresh.width = fresh.height = kPageSize;
  fresh.pixels.assign(static_cast<std::size_t>(kPageSize) * kPageSize, 0);
  pages_.push_back(std::move(fresh));
  states_.push_back({});
  // Recurses once at most: the size was checked above, so an empty page has room.
  return place(w, h, page, x, y);
}

const AtlasGlyph& GlyphAtlas::glyph(FaceId face, std::uint32_t glyph_index, int pixel_size) {
  pixel_size = std::clamp(pixel_size, kMinPixelSize, kMaxPixelSize);
  const std::uint64_t key = key_of(face, glyph_index, pixel_size);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  AtlasGlyph out;
  FT_Face ft = fonts_.ft_face(face);
  if (ft && FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(pixel_size)) == 0 &&
      FT_Load_Glyph(ft, glyph_index, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING) == 0 &&
      FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) == 0) {
    const FT_Bitmap& bm = ft->glyph->bitmap;
    out.bearing_x = ft->glyph->bitmap_left;
    out.bearing_y = ft->glyph->bitmap_top;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    if (out.width > 0 && out.height > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY &&
        place(out.width, out.height, out.page, out.x, out.y)) {
      AtlasPage& page = pages_[static_cast<std::size_t>(out.page)];
      for (int row = 0; row < out.height; ++row) {
        // Rows are stepped by the signed pitch, which can differ from the width.
        const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
        std::memcpy(&page.pixels[static_cast<std::size_t>(out.y + row) * page.width + out.x], src,
                    static_cast<std::size_t>(out.width));
      }
      ++page.version;
    } else {
      out.page = -1;
    }
  }
  // References into an unordered_map survive later insertions, so the result holds until clear().
  return glyphs_.emplace(key, out).first->second;
}

}  // namespace engine::text
