/*
 * Turns pointer events into handler calls and picks the colour and size of the face from the same
 * state. Handlers run in the order they were added, with the press handlers ahead of the down or
 * up ones, and pressed_ changes before them, so they read the new state.
 */
#include "engine/ui/button.hpp"

namespace engine::ui {
namespace {

// Handlers may add handlers or destroy the button: call a copy.
template <class F, class... A>
void call_all(const std::vector<F>& handlers, A... args) {
  const std::vector<F> copy = handlers;
  for (const F& f : copy) f(args...);
}

Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

void Button::pointer_down(const PointerInfo&) {
  if (!interactable) return;
  pressed_ = true;
  call_all(press_, true);
  call_all(down_);
}

void Button::pointer_up(const PointerInfo&) {
  if (!interactable || !pressed_) return;
  pressed_ = false;
  call_all(press_, false);
  call_all(up_);
}

void Button::drag(const PointerInfo& p) {
  if (!interactable) return;
  call_all(drag_, p.delta);
}

void Button::click() {
  if (!interactable) return;
  // Counted before the handlers run, so one that reads click_count() sees this click included.
  ++clicks_;
  call_all(click_);
}

void Button::draw(const DrawContext& ctx) {
  const Color state = !interactable ? disabled_color : pressed_ ? pressed_color : normal_color;
  const Color c = multiply(final_color(ctx), state);
  const Rect* region = atlas ? atlas->find(sprite_name) : nullptr;
  // An atlas without the named sprite draws nothing; only a missing atlas leads to the plain fill.
  if (atlas && !region) return;
  Rect r = gui_rect(ctx);
  if (pressed_ && interactable && pressed_scale != 1) {
    // Taken before the size changes: at scale 0.9 a face 100 wide at x 0 becomes 90 wide at x 5.
    const Vec2 centre = r.center();
    r.width *= pressed_scale;
    r.height *= pressed_scale;
    r.x = centre.x - r.width * 0.5f;
    r.y = centre.y - r.height * 0.5f;
  }
  Sprite::draw_region(ctx.canvas, atlas.get(), region, r, c, FillMethod::None, 1, false);
}

}  // namespace engine::ui
