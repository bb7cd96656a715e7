/*
 * Connects layout, caching and drawing. layout() returns a shared, immutable layout from a
 * least-recently-used cache or makes one; quads() turns it into page rectangles, adding glyphs to
 * the atlas as it meets them; rasterize() composes those quads on the CPU. cache_ and ages_
 * describe the same entries, each cache entry holding the iterator of its key in the age list, so
 * both must change together.
 */
#include "engine/text/text_service.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.hpp"

namespace engine::text {

TextService& TextService::shared() {
  static TextService service;
  return service;
}

// The atlas keeps a reference to fonts_, which is declared before it and so outlives it. A failed
// load is logged and the service carries on with the faces it has.
TextService::TextService(const std::vector<std::filesystem::path>& font_folders) : atlas_(fonts_) {
  if (!fonts_.load(font_folders)) log::error("text: " + fonts_.error());
}

// Layouts still held by callers stay alive through their shared_ptr.
void TextService::clear_cache() {
  cache_.clear();
  ages_.clear();
}

std::shared_ptr<const TextLayout> TextService::layout(std::string_view text, float size, float max_width,
                                                      float line_spacing, bool bold) {
  // The fixed-length prefix of weight and raw float bytes keeps numbers and text from running
  // together. Sizes match only when their bits are equal.
  std::string key;
  key.reserve(text.size() + 3 * sizeof(float) + 1);
  key.push_back(bold ? 'b' : 'r');
  key.append(reinterpret_cast<const char*>(&size), sizeof size);
  key.append(reinterpret_cast<const char*>(&max_width), sizeof max_width);
  key.append(reinterpret_cast<const char*>(&line_spacing), sizeof line_spacing);
  key.append(text);
  if (auto it = cache_.find(key); it != cache_.end()) {
    // Splicing moves the node to the front without invalidating the stored iterator.
    ages_.splice(ages_.begin(), ages_, it->second.age);
    return it->second.layout;
  }
  LayoutOptions opt;
  opt.size = size;
  opt.max_width = max_width;
  opt.line_spacing = line_spacing;
  opt.bold = bold;
  auto made = std::make_shared<const TextLayout>(layout_text(fonts_, text, opt));
  ++layouts_made_;
  // Room is made before inserting, so the cache never exceeds kCacheLimit.
  while (cache_.size() >= kCacheLimit && !ages_.empty()) {
    cache_.erase(ages_.back());
    ages_.pop_back();
  }
  // The list copies the key first, because the next line moves it away.
  ages_.push_front(key);
  cache_.emplace(std::move(key), Entry{made, ages_.begin()});
  return made;
}

std::vector<GlyphQuad> TextService::quads(const TextLayout& layout, float scale, float align, float box_width) {
  std::vector<GlyphQuad> out;
  quads(layout, scale, align, box_width, out);
  return out;
}

void TextService::quads(const TextLayout& layout, float scale, float align, float box_width,
                        std::vector<GlyphQuad>& out) {
  // Glyphs are rendered at the size they are drawn, so text stays sharp when the UI scales.
  const int px = std::max(1, static_cast<int>(std::lround(layout.size * scale)));
  for (const LayoutLine& line : layout.lines) {
    const float a = align < 0 ? (line.rtl ? 1.0f : 0.0f) : align;
    const float line_x = (box_width - line.width * scale) * a;
    for (const PositionedGlyph& g : line.glyphs) {
      const AtlasGlyph& a = atlas_.glyph(g.face, g.glyph, px);
      // Glyphs without ink need no quad; their advance is already in the positions of the glyphs
      // after them.
      if (a.page < 0) continue;
      const AtlasPage& page = atlas_.pages()[static_cast<std::size_t>(a.page)];
      // The bitmap is in drawn pixels already; only the pen position scales.
      GlyphQuad q;
      q.page = a.page;
      q.x = line_x + g.x * scale + static_cast<float>(a.bearing_x);
      // y runs down here but up in the layout: baseline 18 and bearing 14 put the top row at 4.
      q.y = line.baseline * scale - g.y * scale - static_cast<float>(a.bearing_y);
      q.w = static_cast<float>(a.width);
      q.h = static_cast<float>(a.height);
      q.u0 = static_cast<float>(a.x) / static_cast<float>(page.width);
      q.v0 = static_cast<float>(a.y) / static_cast<float>(page.height);
      q.u1 = static_cast<float>(a.x + a.width) / static_cast<float>(page.width);
      q.v1 = static_cast<float>(a.y + a.height) / static_cast<float>(page.height);
      out.push_back(q);
    }
  }
}

GrayImage rasterize(TextService& service, const TextLayout& layout, int padding) {
  GrayImage img;
  img.width = static_cast<int>(std::ceil(layout.width)) + 2 * padding;
  img.height = static_cast<int>(std::ceil(layout.height)) + 2 * padding;
  img.pixels.assign(static_cast<std::size_t>(img.width) * img.height, 0);
  for (const GlyphQuad& q : service.quads(layout, 1.0f)) {
    const AtlasPage& page = service.atlas().pages()[static_cast<std::size_t>(q.page)];
    // Undoes the division by the page size to recover whole texel positions.
    const int sx = static_cast<int>(std::lround(q.u0 * page.width));
    const int sy = static_cast<int>(std::lround(q.v0 * page.height));
    const int dx = static_cast<int>(std::lround(q.x)) + padding;
    const int dy = static_cast<int>(std::lround(q.y)) + padding;
    for (int y = 0; y < static_cast<int>(q.h); ++y) {
      for (int x = 0; x < static_cast<int>(q.w); ++x) {
        const int tx = dx + x, ty = dy + y;
        // Ink may reach beyond the measured box and the padding; that part is cut off.
        if (tx < 0 || ty < 0 || tx >= img.width || ty >= img.height) continue;
        const std::uint8_t v = page.pixels[static_cast<std::size_t>(sy + y) * page.width + sx + x];
        std::uint8_t& d = img.pixels[static_cast<std::size_t>(ty) * img.width + tx];
        // The maximum keeps ink already drawn where glyph boxes overlap.
        d = std::max(d, v);
      }
    }
  }
  return img;
}

}  // namespace engine::text
