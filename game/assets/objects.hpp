// Ready-made scene objects from the procedural assets: a truck with its body and turning wheels,
// parked cars and buses, ramps and the ground, each with mesh filters, renderers and materials.
// Meshes are shared between copies (made once per kind); a component that dents one asks its
// MeshFilter for an own copy. No colliders are added here: scenes add the physics they need.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/material.hpp"
#include "game/assets/vehicles.hpp"

namespace game::assets {

// A material of the game's lit shader ("Diffuse", or the engine's "Standard" when the shader
// files are not found) in that colour, with an optional texture.
engine::MaterialPtr lit_material(Color c = Color::white(), std::shared_ptr<engine::Texture> texture = nullptr);

// Shared meshes, made on first use.
const MeshPtr& shared_truck_body(int index);
const MeshPtr& shared_truck_wheel(int index);
const MeshPtr& shared_car_body(int paint_index);
const MeshPtr& shared_car_body_far(int paint_index);
const MeshPtr& shared_car_wheel();

struct TruckParts {
  engine::GameObject* root = nullptr;
  engine::GameObject* body = nullptr;
  std::vector<engine::GameObject*> wheels;  // in TruckSpec::wheels order
};

// A truck named after its spec ("Bandit"...) at the origin: the root carries nothing but the
// transform; "Body" and "Wheel 0".. are its children.
TruckParts make_truck(engine::Engine& engine, int index);
// One object, one mesh: the car's wheels are in its body mesh, and far from the camera the
// renderer draws car_body_far() instead. A car that loses its wheels swaps to
// car_body(paint, cell, false) and takes shared_car_wheel() objects of its own.
engine::GameObject* make_car(engine::Engine& engine, int paint_index);
// The police variant of make_car's car of that paint: black and white, with a red and blue
// light bar on the roof.
engine::GameObject* make_police_car(engine::Engine& engine, int paint_index);
engine::GameObject* make_bus(engine::Engine& engine, Color paint);
engine::GameObject* make_ramp(engine::Engine& engine, float width, float length, float height);
// A sand-textured slab, top at y = 0.
engine::GameObject* make_ground(engine::Engine& engine, float size_x, float size_z);

}  // namespace game::assets
