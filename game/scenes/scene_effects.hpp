// Effects pieces the scene builders share: the shader warm-up on a camera, the lists it warms up,
// and pulsing lamp flares.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/shader.hpp"

namespace game {
class Flare;
class ShaderDatabase;
}  // namespace game

namespace game::scenes {

// Every shader that comes from a file of the shader library, by name (the menu warms them all up).
std::vector<engine::ShaderPtr> every_shader_file();
// The shaders of those names that exist, in the order given.
std::vector<engine::ShaderPtr> shaders_named(const std::vector<std::string_view>& names);

// A `ShaderDatabase` on the camera object with the cover material and `shaders`.
ShaderDatabase* add_shader_warm_up(engine::GameObject& camera, std::vector<engine::ShaderPtr> shaders);

// A lens flare on `lamp` (its own when it has one) pulsing between 10 and 50; `size` is the
// glow's scale at brightness 1, so that the pulse shows as a lamp's glow, not a flash.
Flare* add_pulsing_flare(engine::GameObject& lamp, engine::Color color, float size);

}  // namespace game::scenes
