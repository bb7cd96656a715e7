// Sprites: named rectangles of an atlas image, drawn stretched over the widget, tinted by its
// colour and alpha, optionally filled only in part (progress bars, the loading wheel).
//
// The sprite name is the sprite's state as the screens read it: it is kept as set, even when the
// atlas has no sprite of that name (then nothing is drawn and a warning is logged once per name).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/widget.hpp"

namespace engine::ui {

class SpriteAtlas {
 public:
  SpriteAtlas() = default;
  explicit SpriteAtlas(std::shared_ptr<Texture2D> texture) : texture_(std::move(texture)) {}

  // Packs the pictures (top row first) side by side in rows into one texture, a pixel apart.
  static std::shared_ptr<SpriteAtlas> pack(const std::vector<std::pair<std::string, Image>>& pictures,
                                           int max_width = 1024);

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  // A region in pixels of the texture, measured from its top-left corner.
  void add(std::string name, Rect pixels) { regions_[std::move(name)] = pixels; }
  const Rect* find(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  std::shared_ptr<Texture2D> texture_;
  std::map<std::string, Rect, std::less<>> regions_;
};

enum class FillMethod {
  None,        // the whole sprite
  Horizontal,  // from the left edge (the right with invert_fill)
  Vertical,    // from the bottom edge (the top with invert_fill)
  Radial360,   // clockwise from twelve o'clock (counter-clockwise with invert_fill)
};

class Sprite : public Widget {
 public:
  std::shared_ptr<SpriteAtlas> atlas;
  FillMethod fill_method = FillMethod::None;
  bool invert_fill = false;

  const std::string& sprite_name() const { return name_; }
  void set_sprite_name(std::string_view name) { name_ = std::string(name); }
  float fill_amount() const { return fill_; }
  void set_fill_amount(float f);  // clamped to 0..1

  void draw(const DrawContext& ctx) override;
  // Draws a region (null: a solid fill) into a top-left rectangle with a fill; shared with buttons.
  static void draw_region(Canvas& canvas, const SpriteAtlas* atlas, const Rect* region, const Rect& r, Color c,
                          FillMethod method, float amount, bool invert);

 private:
  std::string name_;
  float fill_ = 1;
  std::string warned_;
};

}  // namespace engine::ui
