#include "game/scenes/level_look.hpp"

namespace game::scenes {
namespace {

using engine::Color;
using engine::Vec3;

LevelLook day(Color top, Color horizon, Color ambient, Color sun, float intensity, Vec3 euler, GroundKind ground,
              Color tint = Color(1, 1, 1, 1), float fog_start = 70, float fog_end = 340) {
  LevelLook l;
  l.sky_top = top;
  l.sky_horizon = horizon;
  l.fog_start = fog_start;
  l.fog_end = fog_end;
  l.ambient = ambient;
  l.sun_color = sun;
  l.sun_intensity = intensity;
  l.sun_euler = euler;
  l.ground = ground;
  l.ground_tint = tint;
  return l;
}

LevelLook night(Color top, Color horizon, GroundKind ground, Color tint) {
  // No sun, a low blue ambient: the lamps and the headlights do the lighting.
  LevelLook l = day(top, horizon, Color(0.24f, 0.25f, 0.34f), Color(0.45f, 0.52f, 0.75f), 0, {35, 60, 0}, ground, tint,
                    40, 230);
  l.night = true;
  return l;
}

const LevelLook kLooks[9] = {
    // 1: desert noon
    day({0.28f, 0.5f, 0.86f}, {0.8f, 0.84f, 0.88f}, {0.46f, 0.44f, 0.42f}, {1, 0.95f, 0.85f}, 1.0f, {50, -35, 0},
        GroundKind::Sand),
    // 2: night in the dunes
    night({0.01f, 0.02f, 0.07f}, {0.09f, 0.1f, 0.18f}, GroundKind::Sand, {0.85f, 0.85f, 0.9f}),
    // 3: night on the lot
    night({0.02f, 0.01f, 0.06f}, {0.14f, 0.09f, 0.16f}, GroundKind::Asphalt, {1, 1, 1}),
    // 4: green valley
    day({0.25f, 0.52f, 0.9f}, {0.74f, 0.84f, 0.92f}, {0.44f, 0.46f, 0.46f}, {1, 0.97f, 0.9f}, 0.95f, {55, -30, 0},
        GroundKind::Grass),
    // 5: red canyon in the late afternoon
    day({0.35f, 0.45f, 0.75f}, {0.92f, 0.72f, 0.55f}, {0.46f, 0.38f, 0.34f}, {1, 0.8f, 0.6f}, 1.0f, {28, -50, 0},
        GroundKind::Dirt, {1, 0.85f, 0.75f}),
    // 6: hazy plains
    day({0.45f, 0.58f, 0.78f}, {0.82f, 0.85f, 0.86f}, {0.5f, 0.5f, 0.52f}, {0.95f, 0.95f, 0.95f}, 0.8f, {60, -20, 0},
        GroundKind::Grass, {0.85f, 0.95f, 0.8f}, 50, 260),
    // 7: desert sunset
    day({0.3f, 0.28f, 0.55f}, {0.98f, 0.6f, 0.35f}, {0.5f, 0.38f, 0.36f}, {1, 0.66f, 0.4f}, 1.0f, {15, -60, 0},
        GroundKind::Sand, {1, 0.88f, 0.8f}),
    // 8: muddy fields
    day({0.32f, 0.46f, 0.7f}, {0.72f, 0.76f, 0.78f}, {0.44f, 0.44f, 0.44f}, {0.95f, 0.92f, 0.85f}, 0.85f, {45, -25, 0},
        GroundKind::Dirt),
    // 9: the big arena under a white-hot sky
    day({0.36f, 0.58f, 0.92f}, {0.92f, 0.9f, 0.84f}, {0.5f, 0.48f, 0.44f}, {1, 0.96f, 0.86f}, 1.05f, {65, -45, 0},
        GroundKind::Asphalt, {0.95f, 0.92f, 0.88f}),
};

}  // namespace

const LevelLook& level_look(int state) { return kLooks[state >= 1 && state <= 9 ? state - 1 : 0]; }

}  // namespace game::scenes
