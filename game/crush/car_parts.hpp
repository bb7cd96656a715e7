// The breakable parts of the crushable-car template, made in code in the car's frame (origin on
// the ground under its middle, +z forward, +x right): glass panes and their shards, lamp lenses,
// torn-wheel poses, and the dust and explosion effects. Meshes are made once and shared.
#pragma once

#include "engine/core/engine.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

namespace game::car_parts {

using engine::Vec3;

// Where the parts sit on car_body(): the hood and trunk tops, the cabin's faces.
inline constexpr float kHoodTop = 0.88f;
inline constexpr float kRoofTop = 1.48f;
inline constexpr float kCabinFront = 0.9f;
inline constexpr float kCabinBack = -1.3f;
inline constexpr float kCabinHalfWidth = 0.8f;
inline constexpr float kCabinCenterZ = -0.2f;
inline constexpr float kGlassHalfWidth = 0.72f;
// The windscreen and rear window lean out over the hood and trunk, so a wheel can stand on them.
inline constexpr float kWindscreenFoot = 1.45f;  // z of the windscreen's lower edge
inline constexpr float kRearWindowFoot = -1.8f;  // z of the rear window's lower edge

// A sloped pane from its foot (y = kHoodTop at z = foot) up to the cabin's top edge, with the side
// triangles that close it against the cabin; in a frame at the pane's middle, the pane in its
// x-z plane (y up off the glass). `foot` > 0 for the windscreen, < 0 for the rear window.
struct Slope {
  Vec3 center;   // in the car's frame
  float pitch;   // degrees about x that lays the local x-z plane onto the slope
  float length;  // along the slope, metres
};
Slope windscreen_slope();
Slope rear_window_slope();
engine::MeshPtr sloped_pane(const Slope& s, float foot);
// A vertical side pane on the cabin's side facing +x (side 1) or -x (side -1), in a frame at the
// cabin's middle.
engine::MeshPtr side_pane(int side);
// Broken glass: pale shards scattered over a pane of w x h in its own plane (x across, z along for
// a sloped pane; for a side pane the plane faces x).
engine::MeshPtr shards(float w, float h, bool facing_x, std::uint32_t seed);
// A lamp's lens (w x h facing +z or -z) and its broken form.
engine::MeshPtr lens(float w, float h, bool front, bool broken);

engine::MaterialPtr glass_material();
engine::MaterialPtr shard_material();
engine::MaterialPtr lamp_material();  // vertex colours carry the lens colour

// Hidden effect objects under `parent`: a burst of dust, and the explosion (fire, smoke, its sound).
engine::GameObject* make_dust(engine::Engine& engine, engine::Transform* parent);
engine::GameObject* make_explosion(engine::Engine& engine, engine::Transform* parent);

}  // namespace game::car_parts
