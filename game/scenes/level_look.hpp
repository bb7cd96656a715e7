// How each career state looks: sky, fog, ambient and sun, the ground kind, day or night. One row
// per state 1 to 9; the level scene builder sets the scene's look from it.
#pragma once

#include "engine/core/math.hpp"

namespace game::scenes {

enum class GroundKind {
  Sand,     // desert sand: the "Sand" physics material
  Grass,    // the "Grass" physics material
  Dirt,     // packed dirt: loose ground, the "Sand" material
  Asphalt,  // a hard lot: no material, the default road grip
};

struct LevelLook {
  engine::Color sky_top;
  engine::Color sky_horizon;  // also the fog's colour and the camera's clear colour
  float fog_start = 60;       // metres; linear fog
  float fog_end = 320;
  engine::Color ambient;
  engine::Color sun_color;
  float sun_intensity = 1;             // 0: no sun (the nights)
  engine::Vec3 sun_euler{45, -40, 0};  // degrees
  GroundKind ground = GroundKind::Sand;
  engine::Color ground_tint{1, 1, 1, 1};
  bool night = false;  // lamps along the track; the truck's headlights follow their own scene list
};

// The look of state 1 to 9; any other state looks like state 1.
const LevelLook& level_look(int state);

}  // namespace game::scenes
