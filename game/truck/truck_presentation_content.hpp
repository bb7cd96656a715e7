// What the player's truck template gives its presentation: the clips of its sounds, its head,
// brake and reverse lights, the wheel smoke for asphalt and sand, and the contact sparks. The
// body's own meshes, which the dents work on, are the scene's.
#pragma once

#include "engine/core/engine.hpp"

namespace game {

class TorkCarControllerV2;

// Fills the controller's clip, light and template values and adds the lights under the truck.
void add_truck_presentation(engine::Engine& engine, engine::GameObject& truck, TorkCarControllerV2& drive);

// The templates, also for tests: a root at a wheel's origin with the smoke system on a child at
// the tyre's foot, blowing up and back; and one burst of sparks (plays once, 0.2 s).
engine::GameObject* make_asphalt_smoke(engine::Engine& engine);
engine::GameObject* make_sand_smoke(engine::Engine& engine);
engine::GameObject* make_contact_sparks(engine::Engine& engine);

}  // namespace game
