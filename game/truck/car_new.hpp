// `CarNew`: the rule component of the player's truck in the career stunt levels, beside the drive
// controller on the object tagged "Player": the truck body shown, mass and wheel size, the level
// clock, the pickups and hazards, the wheelies, the stunt logic, the finish and the wreck.
//
// Its class-wide `Cash` and `carsleft` are its values part, `handoff::CarNew` in game/common, so
// the subsystems that cannot include the truck reach the same two variables there. Here they
// read as `CarNew::Cash`. The rules themselves come with their own work; for now the component
// is the shape they fill in.
#pragma once

#include "engine/core/object.hpp"
#include "game/common/handoff.hpp"

namespace game {

class CarNew : public engine::Behaviour, public handoff::CarNew {};

}  // namespace game
