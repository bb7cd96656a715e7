// "KitTest": the vehicle kit's car driven by the kit's on-screen buttons, dashboard and gear
// buttons, over boards that dip, past a box held to its height. "DestructionTest": three
// blend-shape kit cars at preset damage, breakable props, the sphere test, a light test car, push
// boxes, the reset key and a ball thrower.
#pragma once

#include <string_view>

#include "engine/core/engine.hpp"
#include "engine/ui/label.hpp"

namespace game::scenes {

void build_kit_test(engine::Engine& engine);
void build_destruction_test(engine::Engine& engine);

// The line of keys at the foot of both scenes: outlined, in the player's language.
void show_keys_help(engine::ui::Label& help, engine::Vec2 size, bool is_arabic, std::string_view english,
                    std::string_view arabic_text);

}  // namespace game::scenes
