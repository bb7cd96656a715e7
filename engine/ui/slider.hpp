// Progress bars and sliders: a value from 0 to 1 shown as the filled part of a bar. A slider also
// takes the pointer: pressing or dragging on it sets the value from where the finger is, in
// `steps` even steps when that is 2 or more.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/widget.hpp"

namespace engine::ui {

class ProgressBar : public Widget {
 public:
  Color background{0, 0, 0, 0.5f};
  // The bar fills with the widget's colour.

  ProgressBar() { size = {300, 24}; }

  float value() const { return value_; }
  void set_value(float v);  // clamped to 0..1; handlers run when it changes
  void add_on_change(std::function<void(float)> fn) { change_.push_back(std::move(fn)); }

  void draw(const DrawContext& ctx) override;

 protected:
  float value_ = 0;
  std::vector<std::function<void(float)>> change_;
};

class Slider : public ProgressBar {
 public:
  int steps = 0;
  Color thumb_color = Color::white();

  Slider() { raycast_target = true; }

  void pointer_down(const PointerInfo& p) override;
  void drag(const PointerInfo& p) override;
  void draw(const DrawContext& ctx) override;

 private:
  void set_from(const PointerInfo& p);
};

}  // namespace engine::ui
