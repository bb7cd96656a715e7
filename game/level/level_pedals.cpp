/*
 * Builds the on-screen pedals and lets the keyboard work them. `add_level_pedals` makes one button
 * with a `TorkDeckController` for each row of a table, hands the button to the `TorkMobileButtons`
 * holder and binds it to its keys. From then on `PedalKeys` works in two steps each frame:
 * `update` passes key changes to the pedal, and `late_update` brings the button's pressed look in
 * line with the pedal's key and finger holds.
 */
#include "game/level/level_pedals.hpp"

#include <string>
#include <string_view>

#include "engine/input/input.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/label.hpp"

namespace game {
namespace {

using engine::Color;
using engine::KeyCode;

// A pedal: its colour dimmed and see-through at rest, full and opaque, a little smaller, while
// held, so the press shows around the thumb. The caption is bold with an outline.
engine::ui::Button* pedal_button(engine::Transform& parent, const char* name, const char* caption,
                                 engine::Vec2 position, engine::Vec2 size, Color color) {
  auto* b = engine::ui::add_widget<engine::ui::Button>(parent, name, position);
  b->size = size;
  b->color = color;
  b->normal_color = Color(0.75f, 0.75f, 0.75f, 0.8f);
  b->pressed_color = Color::white();
  b->pressed_scale = 0.92f;
  auto* label = engine::ui::add_widget<engine::ui::Label>(b->transform(), std::string(name) + " Caption");
  label->set_text(caption);
  label->font_size = 26;
  label->bold = true;
  label->effect = engine::ui::TextEffect::Outline;
  label->effect_color = Color(0, 0, 0, 0.7f);
  label->size = size;
  label->depth = 1;
  return b;
}

}  // namespace

// The keys bound to one pedal act as one: with W and the up arrow both down, letting go of one
// keeps the hold. `KeyHold` is called only when the held state differs from the pedal's own, not
// on every frame.
void PedalKeys::update() {
  for (Binding& b : bindings) {
    TorkDeckController* pedal = b.pedal.get();
    if (!pedal) continue;
    bool held = false;
    for (KeyCode k : b.keys) held = held || engine::Input::key(k);
    if (held != pedal->key_held()) pedal->KeyHold(held);
  }
}

void PedalKeys::late_update() {
  for (Binding& b : bindings) {
    TorkDeckController* pedal = b.pedal.get();
    engine::ui::Button* button = b.button.get();
    if (!pedal || !button) continue;
    // A finger lifted while the key still holds releases the button's face: press it again.
    if (pedal->key_held() && !button->pressed()) button->pointer_down({});
    // The face is let go only when neither key nor finger holds the pedal, so releasing the key
    // under a resting finger leaves it pressed.
    if (!pedal->key_held() && !pedal->finger_held() && button->pressed()) button->pointer_up({});
  }
}

LevelPedals add_level_pedals(engine::Engine& e, engine::Transform& ui_parent, engine::GameObject* camera,
                             engine::GameObject* level_controller) {
  LevelPedals out;
  // Made before the pedals, so its update holds them before they ramp in the same frame.
  out.keys = e.create_object("PedalKeys")->add_component<PedalKeys>();
  engine::Transform& left =
      engine::ui::add_anchor_group(ui_parent, "LeftPedals", engine::ui::Anchor::BottomLeft)->transform();
  engine::Transform& right =
      engine::ui::add_anchor_group(ui_parent, "RightPedals", engine::ui::Anchor::BottomRight)->transform();
  out.buttons = e.create_object("TorkMobileButtons")->add_component<TorkMobileButtons>();
  TorkMobileButtons& holder = *out.buttons;
  struct Layout {
    const char* name;
    const char* caption;
    engine::Transform* group;
    engine::Vec2 position, size;
    Color color;
    engine::Ref<engine::GameObject>* slot;
    std::vector<KeyCode> keys;
  };
  // The row order becomes the order of `LevelPedals::pedals`, which its users read by position, so
  // keep these five in place. Each `slot` points at the holder's field for that pedal, and the
  // loop below fills it with the button's object.
  const Layout layout[] = {
      {"Gas",
       "GAS",
       &right,
       {570, -290},
       {140, 140},
       Color(0.12f, 0.65f, 0.18f, 1),
       &holder.gasButton,
       {KeyCode::UpArrow, KeyCode::W}},
      {"Brake",
       "BRAKE",
       &left,
       {-291, -320},
       {120, 80},
       Color(0.8f, 0.16f, 0.1f, 1),
       &holder.brakeButton,
       {KeyCode::DownArrow, KeyCode::S}},
      {"Left",
       "<",
       &left,
       {-580, -300},
       {120, 120},
       Color(0.25f, 0.27f, 0.33f, 1),
       &holder.leftButton,
       {KeyCode::LeftArrow, KeyCode::A}},
      {"Right",
       ">",
       &left,
       {-440, -300},
       {120, 120},
       Color(0.25f, 0.27f, 0.33f, 1),
       &holder.rightButton,
       {KeyCode::RightArrow, KeyCode::D}},
      {"Handbrake",
       "HAND",
       &right,
       {420, -320},
       {120, 80},
       Color(0.7f, 0.55f, 0.1f, 1),
       &holder.handbrakeButton,
       {KeyCode::Space}},
  };
  for (const Layout& l : layout) {
    engine::ui::Button* b = pedal_button(*l.group, l.name, l.caption, l.position, l.size, l.color);
    auto* pedal = b->game_object().add_component<TorkDeckController>();
    // The name in the table decides the role, so renaming "Gas" or "Brake" there would leave that
    // pedal without its flag.
    pedal->IsGas = std::string_view(l.name) == "Gas";
    pedal->IsBrake = std::string_view(l.name) == "Brake";
    pedal->Camera = camera;
    pedal->Cardeck = level_controller;
    *l.slot = &b->game_object();
    // The keys are copied into the binding, because `layout` is gone once this function returns.
    out.keys->bindings.push_back({pedal, b, l.keys});
    out.pedals.push_back(pedal);
  }
  return out;
}

}  // namespace game
