// The garage's paint lists: six body paints for each of the thirteen trucks and one list of six
// wheel sets. Paint 0 is the body's own look (the lit material the truck is built with); the
// others are two-colour schemes that recolour the body's own paint and accent (the shader
// "Dunebrawl/BodyPaint"; a plain tint when the shader files are missing), each truck with its own
// order. Wheel set 0 is the tyre's own look, the others tint it. Each call makes new materials,
// so a scene owns the ones it holds.
#pragma once

#include <vector>

#include "engine/render/material.hpp"

namespace game::assets {

std::vector<engine::MaterialPtr> body_paints(int truck_index);
std::vector<engine::MaterialPtr> wheel_sets();

}  // namespace game::assets
