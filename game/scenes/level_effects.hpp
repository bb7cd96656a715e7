// The effects dressing of a level, by its state's row and the device's look. Both looks: the
// shader warm-up of the level's own shaders on the main camera, flags on the stands, scrolling
// billboards, and at night a pulsing flare on each lamp with a glow plane at its foot; the state
// that rains has a roofed run-up (the indoor volume: the rain starts as the truck leaves it), the
// state by the river a water line beside the track. The high look adds the film noise, the bloom
// and a height fog plane on the main camera, mood volumes along the track (one in an arena) that
// ease them, the truck's paint reflecting the sky, world-space specular from the sun, and the
// sun's soft shadows (the truck's `CarDeck.MyLight`); the low look the phones' cheap chain with
// its final-blit camera. Blob shadows show exactly while the sun draws no shadow map.
#pragma once

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/light.hpp"

namespace engine {
class MeshRenderer;
}

namespace game::scenes {

// A state's mood: what its volumes ease the noise, the bloom's tint and the fog toward.
struct LevelMood {
  float noise = 0.05f;  // extra film grain (0.45 reads as snow)
  engine::Color tint{1, 1, 1, 1};
  float tint_blend = 0.1f;
  float fog_y = -2;  // the height fog's top, metres (below the ground: none)
  engine::Color fog_color{0.7f, 0.7f, 0.7f, 1};
  bool rain = false;   // a roofed run-up, rain beyond
  bool water = false;  // a water line beside the track
};
// States 1 to 9; any other reads as state 1.
const LevelMood& level_mood(int state);

struct LevelDressingParts {
  int state = 1;
  bool arena = false;                       // one volume over the whole ground
  engine::GameObject* camera = nullptr;     // the main camera
  engine::GameObject* truck = nullptr;      // the player's truck ("Player")
  engine::Light* sun = nullptr;             // none at night
  std::vector<engine::GameObject*> lamps;   // at night
  std::vector<engine::GameObject*> stands;  // flags stand on them
  float track_from = -50, track_to = 980;   // along z
  float far_side_x = -19;                   // beyond the track, where stands and billboards are
  float near_side_x = 8;                    // the camera's side of the track (water)
  engine::Color sky_top{0.3f, 0.5f, 0.85f, 1}, sky_horizon{0.8f, 0.84f, 0.88f, 1}, ground{0.45f, 0.4f, 0.33f, 1};
};

// What was made, for tests.
struct LevelDressing {
  bool high = false;
  std::vector<engine::GameObject*> blobs;  // shown exactly while the sun draws no shadow map
};

LevelDressing add_level_dressing(engine::Engine& engine, const LevelDressingParts& parts);

// Keeps its object's renderer (a blob shadow) shown exactly while `sun` draws no shadow map;
// with no sun it stays shown. Unset, the sun is the scene's first directional light at start.
class BlobWhileNoShadowMap final : public engine::Behaviour {
 public:
  engine::Ref<engine::Light> sun;
  void start() override;
  void late_update() override;

 private:
  struct SunShadowAnswer;
  engine::Ref<engine::MeshRenderer> renderer_;
  SunShadowAnswer* answer_ = nullptr;     // the engine's, kept for its life
  const std::uint64_t* frame_ = nullptr;  // the engine's frame count
};

// The scene's first directional light (its sun), or null.
engine::Light* scene_sun(engine::Engine& engine);

}  // namespace game::scenes
