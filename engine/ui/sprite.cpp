/*
 * Packs pictures into one atlas texture and draws its named regions, whole or partly filled.
 * Drawing looks the name up in the atlas, turns the pixel region into texture coordinates, and
 * sends quads to the canvas. A partial fill crops the picture and does not squeeze it, because the
 * coordinates are taken from each corner's place in the full rectangle.
 */
#include "engine/ui/sprite.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"

namespace engine::ui {

// Two passes: the first only assigns places, so the sheet's size is known before the second copies
// pixels. Pictures keep their given order and are not sorted by height, so a row is as tall as its
// tallest picture.
std::shared_ptr<SpriteAtlas> SpriteAtlas::pack(const std::vector<std::pair<std::string, Image>>& pictures,
                                               int max_width) {
  struct Place {
    int x, y;
  };
  std::vector<Place> places;
  int x = 1, y = 1, row = 0, width = 1;
  for (const auto& [name, img] : pictures) {
    // With max_width 64 and two pictures 40 wide, x is 42 after the first, and 42 + 40 + 1 = 83
    // sends the second to a new row. The x > 1 test keeps a picture wider than the limit from
    // leaving an empty row; the sheet grows past max_width instead.
    if (x + img.width + 1 > max_width && x > 1) {
      x = 1;
      y += row + 1;
      row = 0;
    }
    places.push_back({x, y});
    x += img.width + 1;
    row = std::max(row, img.height);
    width = std::max(width, x);
  }
  Image sheet;
  sheet.width = width;
  sheet.height = y + row + 1;
  sheet.rgba.assign(static_cast<std::size_t>(sheet.width) * sheet.height * 4, 0);
  std::vector<Rect> regions;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const Image& img = pictures[i].second;
    // A picture with too few pixel bytes would be read past its end. It is skipped, though its
    // place in the sheet stays reserved and transparent.
    if (img.rgba.size() < static_cast<std::size_t>(img.width) * img.height * 4) continue;
    for (int py = 0; py < img.height; ++py)
      std::copy_n(&img.rgba[static_cast<std::size_t>(py) * img.width * 4], static_cast<std::size_t>(img.width) * 4,
                  &sheet.rgba[(static_cast<std::size_t>(places[i].y + py) * sheet.width + places[i].x) * 4]);
    regions.emplace_back(static_cast<float>(places[i].x), static_cast<float>(places[i].y),
                         static_cast<float>(img.width), static_cast<float>(img.height));
  }
  auto texture = Texture2D::from_image(sheet);
  texture->name = "SpriteAtlas";
  texture->wrap_mode = WrapMode::Clamp;
  auto atlas = std::make_shared<SpriteAtlas>(texture);
  // r counts only the copied pictures, so the skip test below must match the one above or names
  // would get other pictures' regions. Of two pictures with the same name the later one wins.
  for (std::size_t i = 0, r = 0; i < pictures.size(); ++i) {
    const Image& img = pictures[i].second;
    if (img.rgba.size() < static_cast<std::size_t>(img.width) * img.height * 4) continue;
    atlas->add(pictures[i].first, regions[r++]);
  }
  return atlas;
}

// The pointer goes into the map, so it stays valid while other names are added, but not beyond the
// atlas's life.
const Rect* SpriteAtlas::find(std::string_view name) const {
  auto it = regions_.find(name);
  return it == regions_.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteAtlas::names() const {
  std::vector<std::string> out;
  for (const auto& [name, r] : regions_) out.push_back(name);
  return out;
}

void Sprite::set_fill_amount(float f) { fill_ = std::clamp(std::isfinite(f) ? f : 0.0f, 0.0f, 1.0f); }

void Sprite::draw_region(Canvas& canvas, const SpriteAtlas* atlas, const Rect* region, const Rect& r, Color c,
                         FillMethod method, float amount, bool invert) {
  const Texture2D* image = atlas && region ? atlas->texture().get() : nullptr;
  UvRect uv{0, 0, 1, 1};
  if (image && image->width() > 0 && image->height() > 0) {
    const float iw = static_cast<float>(image->width()), ih = static_cast<float>(image->height());
    // Regions count y down from the top and v runs up. In an image 256 high, a region at y 0 with
    // height 64 starts at v = 1 - 64 / 256 = 0.75.
    uv = {region->x / iw, 1.0f - (region->y + region->height) / ih, region->width / iw, region->height / ih};
  }
  // Maps a point of the top-left rectangle to its texture coordinate (v up).
  auto uv_at = [&](Vec2 p) {
    const float fx = r.width != 0 ? (p.x - r.x) / r.width : 0, fy = r.height != 0 ? (p.y - r.y) / r.height : 0;
    return Vec2(uv.x + fx * uv.width, uv.y + (1.0f - fy) * uv.height);
  };
  auto quad = [&](Rect q) {
    const Vec2 corners[4] = {{q.x, q.y}, {q.x + q.width, q.y}, {q.x + q.width, q.y + q.height}, {q.x, q.y + q.height}};
    const Vec2 uvs[4] = {uv_at(corners[0]), uv_at(corners[1]), uv_at(corners[2]), uv_at(corners[3])};
    canvas.draw_quad(image, corners, uvs, c);
  };
  // FillMethod::None draws the whole sprite whatever the amount is.
  if (amount <= 0 && method != FillMethod::None) return;
  switch (method) {
    case FillMethod::None:
      quad(r);
      return;
    case FillMethod::Horizontal: {
      const float w = r.width * amount;
      // A width of 200 at amount 0.25 gives 50 pixels, starting at r.x, or at r.x + 150 when
      // inverted.
      quad({invert ? r.x + r.width - w : r.x, r.y, w, r.height});
      return;
    }
    case FillMethod::Vertical: {
      const float h = r.height * amount;  // from the bottom: top-left rectangles grow upward
      quad({r.x, invert ? r.y : r.y + r.height - h, r.width, h});
      return;
    }
    case FillMethod::Radial360:
      break;
  }
  // Radial: triangles from the centre, cut at the rectangle's corners so each one's outer side
  // lies on one edge. Angles clockwise from straight up, in degrees.
  const Vec2 center = r.center();
  const float hw = r.width * 0.5f, hh = r.height * 0.5f;
  if (hw <= 0 || hh <= 0) return;
  auto edge_point = [&](float deg) {
    const float a = deg * math::kDeg2Rad;
    const Vec2 d{std::sin(a), -std::cos(a)};  // y down
    // Stretches the direction until it meets the nearer pair of edges. With hw 50 and hh 25, 90
    // degrees gives 1 / (1 / 50) = 50, the middle of the right edge.
    const float t = 1.0f / std::max(std::abs(d.x) / hw, std::abs(d.y) / hh);
    return center + d * t;
  };
  // The angle from straight up to the top-right corner: 45 degrees for a square, about 63.4 when
  // the width is twice the height.
  const float corner = std::atan2(hw, hh) * math::kRad2Deg;
  const float cuts[] = {0, corner, 90, 180 - corner, 180, 180 + corner, 270, 360 - corner, 360};
  const float sweep = 360.0f * amount;
  // An inverted quarter covers 270 to 360, which is counter-clockwise from the top.
  const float from = invert ? 360.0f - sweep : 0.0f, to = invert ? 360.0f : sweep;
  for (int i = 0; i + 1 < 9; ++i) {
    // Clips each of the eight sectors to the sweep. For a square at amount 0.25 only 0 to 45 and
    // 45 to 90 remain.
    const float a0 = std::max(cuts[i], from), a1 = std::min(cuts[i + 1], to);
    if (a1 <= a0) continue;
    const Vec2 p0 = edge_point(a0), p1 = edge_point(a1);
    // The canvas takes four corners, so the last point is repeated to make a triangle.
    const Vec2 corners[4] = {center, p0, p1, p1};
    const Vec2 uvs[4] = {uv_at(center), uv_at(p0), uv_at(p1), uv_at(p1)};
    canvas.draw_quad(image, corners, uvs, c);
  }
}

void Sprite::draw(const DrawContext& ctx) {
  const Rect* region = atlas ? atlas->find(name_) : nullptr;
  if (atlas && !region) {
    // Remembering the last reported name keeps a missing sprite from logging again on each draw.
    if (warned_ != name_) log::warning("sprite: the atlas has no sprite named \"" + name_ + "\"");
    warned_ = name_;
    return;
  }
  draw_region(ctx.canvas, atlas.get(), region, gui_rect(ctx), final_color(ctx), fill_method, fill_, invert_fill);
}

}  // namespace engine::ui
