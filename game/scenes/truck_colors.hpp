// The paint of the player's truck in a level scene: a `TruckColorsManager` on an object of its own
// (its routine `SetShader` destroys its object, so it never sits on the truck), with the thirteen
// body lists and the wheel sets of game/assets/paints.hpp. Every level builder that shows the
// player's truck calls it once the truck is built: `bodies` are the body renderers of the
// scene's truck set in truck-index order (held weakly: the rule script destroys the bodies not
// driven), `wheels` every wheel model the truck draws, the four main wheels first.
#pragma once

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/renderer.hpp"

namespace game {
class CarNew;
class TruckColorsManager;
}  // namespace game

namespace game::scenes {

TruckColorsManager* add_truck_colors_manager(engine::Engine& engine, std::vector<engine::Ref<engine::Renderer>> bodies,
                                             std::vector<engine::Ref<engine::Renderer>> wheels);

// The same over the career truck's rule script: the bodies of `MyCars` (truck-index order) and
// the four visible wheel models `WheelSize01`..`WheelSize04` with everything they draw.
TruckColorsManager* add_truck_colors_manager(engine::Engine& engine, const CarNew& rules);

// The mesh renderers of `objects` and their children, in that order (a body or wheel model may
// draw in several pieces).
std::vector<engine::Ref<engine::Renderer>> renderers_under(const std::vector<engine::GameObject*>& objects);

}  // namespace game::scenes
