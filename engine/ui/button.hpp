// A button: click, press and release, pointer down and up, and drag, each with its handlers, and
// methods of components bound to its click (how the screens' public operations are reached from
// their buttons). A bound component that has been destroyed is skipped, never called. A button that
// is not interactable takes the pointer (nothing below it gets the click) but reports nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/sprite.hpp"

namespace engine::ui {

class Button : public Widget {
 public:
  Button() { raycast_target = true; }

  bool interactable = true;
  Color normal_color = Color::white();
  Color pressed_color{0.78f, 0.78f, 0.78f, 1};
  Color disabled_color{0.5f, 0.5f, 0.5f, 1};
  // While pressed the face is drawn at this fraction of its size about its centre (the area that
  // takes the pointer keeps its size), so a thumb sees the press even where it covers the colour.
  float pressed_scale = 1;
  // The picture behind the caption; without an atlas the button is a plain fill of its colour.
  std::shared_ptr<SpriteAtlas> atlas;
  std::string sprite_name;

  void add_on_click(std::function<void()> fn) { click_.push_back(std::move(fn)); }
  void add_on_press(std::function<void(bool pressed)> fn) { press_.push_back(std::move(fn)); }
  void add_on_pointer_down(std::function<void()> fn) { down_.push_back(std::move(fn)); }
  void add_on_pointer_up(std::function<void()> fn) { up_.push_back(std::move(fn)); }
  // Delta in screen pixels since the last event of the pressing finger.
  void add_on_drag(std::function<void(Vec2 delta)> fn) { drag_.push_back(std::move(fn)); }

  // Calls target->method() on every click while the target lives.
  template <class C>
  void bind(C* target, void (C::*method)()) {
    static_assert(std::is_base_of_v<Behaviour, C>);
    Ref<Behaviour> ref(target);
    add_on_click([ref, method] {
      if (Behaviour* b = ref.get()) (static_cast<C*>(b)->*method)();
    });
  }

  bool pressed() const { return pressed_; }
  std::size_t click_count() const { return clicks_; }

  void pointer_down(const PointerInfo& p) override;
  void pointer_up(const PointerInfo& p) override;
  void drag(const PointerInfo& p) override;
  void click() override;
  void draw(const DrawContext& ctx) override;

 private:
  std::vector<std::function<void()>> click_, down_, up_;
  std::vector<std::function<void(bool)>> press_;
  std::vector<std::function<void(Vec2)>> drag_;
  bool pressed_ = false;
  std::size_t clicks_ = 0;
};

}  // namespace engine::ui
