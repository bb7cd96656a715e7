// The game's physics materials, found by name as the truck's set-up asks for them: "Grass" and
// "Sand" (the ground patches that change the skid sound and smoke). Each name gives the same
// shared material on every call; an unknown name gives none.
#pragma once

#include <memory>
#include <string_view>

#include "engine/physics/types.hpp"

namespace game::assets {

inline constexpr std::string_view kGrassMaterial = "Grass";
inline constexpr std::string_view kSandMaterial = "Sand";

std::shared_ptr<engine::PhysicMaterial> physic_material(std::string_view name);

}  // namespace game::assets
