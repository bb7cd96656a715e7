// Which lights shade objects this frame, and which of them gets the shadow map: one rule for
// the render system and Light::draws_shadows.
#pragma once

#include <vector>

namespace engine {
class Engine;
class Light;
}  // namespace engine

namespace engine::detail {

// The enabled lights of `engine` with some intensity, directional first and then the brightest,
// cut to the quality level's pixel light count (at most 4).
std::vector<const Light*> shading_lights(Engine& engine);

// The light that gets the shadow map, or null; `index` (when given) is its place among
// `shading_lights`.
const Light* shadow_light(Engine& engine, int* index = nullptr);

}  // namespace engine::detail
