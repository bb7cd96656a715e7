// The level rig's wiring into the truck: its drive controller (when it has one) gets the follow
// camera for "Forward" and "Backward" and becomes the level controller's `CarController`.
#pragma once

#include "engine/core/engine.hpp"

namespace game {

class CarDeck;

void link_truck(engine::GameObject& truck, engine::GameObject& camera, CarDeck& deck);

}  // namespace game
