// The dressing of a level scene, made in code: the look of its state (sky, sun, ambient, fog), the
// textured ground tiles (layer 8, with the physics material of their look), the crowd stands of
// billboards, the camera flashes in the stands, the lamps along the track at night, and the soft
// blob shadows under the truck and the cars (the renderer draws no shadow maps).
#pragma once

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/light.hpp"
#include "game/common/layers.hpp"
#include "game/scenes/level_look.hpp"

namespace game::scenes {

namespace dressing {
inline constexpr float kGroundStart = -50;  // metres along z
inline constexpr float kGroundEnd = 1000;
inline constexpr float kTileLength = 48;  // a multiple of the texture's 4 m
inline constexpr float kTileWidth = 128;
inline constexpr float kTileCentreX = -36;  // more ground behind the track than in front of it
inline constexpr int kGroundLayer = layer::Ground;
inline constexpr float kStandX = -19;  // the crowd stands' front, beyond the track
inline constexpr float kStandSpacing = 80;
inline constexpr float kLampX = -7;
inline constexpr float kLampSpacing = 36;
}  // namespace dressing

// A component that keeps its quad flat on the ground under `target`, faded as the target rises.
class BlobShadow final : public engine::Behaviour {
 public:
  engine::TransformRef target;
  float fade_height = 6;  // metres above the ground at which it is gone
  float base_alpha = 0.55f;
  void late_update() override;
};

// The engine lights a scene by its four brightest lights at most, the truck's headlights among
// them: of the lamps along the track only the ones nearest the camera's view are switched on.
class LampSwitch final : public engine::Behaviour {
 public:
  static constexpr int kLit = 2;
  static constexpr float kAhead = 8;  // metres: the middle of the view is a little ahead of the camera
  std::vector<engine::Ref<engine::Light>> lamps;
  void late_update() override;
};

// Sets ambient, fog and the camera's clear colour, and makes the sun.
void apply_look(engine::Engine& engine, const LevelLook& look);
// A sky gradient on a far quad that rides with the camera.
void add_sky(engine::Engine& engine, engine::GameObject* camera, const LevelLook& look);
// The ground from kGroundStart to kGroundEnd.
std::vector<engine::GameObject*> add_ground(engine::Engine& engine, const LevelLook& look);
// Crowd stands along the far side of the track from `from` to `to`; the camera flashes in them
// (objects that switch themselves off) are returned for the truck's `Flash` list.
std::vector<engine::GameObject*> add_crowd(engine::Engine& engine, float from, float to);
// Lamps along the far side of the track; the ones near the view are lit (`LampSwitch`).
LampSwitch* add_lamps(engine::Engine& engine, float from, float to);

// A dark, soft quad on the ground at `local_position` under `parent`, `size` across (x, z).
engine::GameObject* add_ground_shadow(engine::Engine& engine, engine::Transform* parent,
                                      const engine::Vec3& local_position, engine::Vec2 size);
// A shadow that follows `target` (the truck).
BlobShadow* add_blob_shadow(engine::Engine& engine, engine::GameObject* target, engine::Vec2 size);

// A flash in the stands: switched on by the truck's rule script, it switches itself off.
class CameraFlash final : public engine::Behaviour {
 public:
  static constexpr float kOnSeconds = 0.12f;
  void on_enable() override;
};

}  // namespace game::scenes
