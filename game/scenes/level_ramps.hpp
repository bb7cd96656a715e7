// The ramp groups of the career levels as data and as templates for `StageSetup`: one to four
// jump ramps per group, for easy, medium and hard, with what rides on each group (coins on the
// jump arcs, boost pickups, glass panes, obstacles), so the builder's layout never clashes with
// them. A group's origin is its first ramp's foot; everything of it lies within the gap the
// builder leaves after it (30, 40, 60, 70 m by size).
#pragma once

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/scene.hpp"
#include "game/common/layers.hpp"
#include "game/level/stage_rules.hpp"

namespace game {
class StageSetup;
}

namespace game::scenes {

namespace ramps {
inline constexpr float kWidth = 8;            // across x: both wheel tracks and some room
inline constexpr int kLayer = layer::Ground;  // the truck drives on it without a dead stop
// Launch speed the coin arcs are laid for, m/s (a first-run truck with the gas held).
inline constexpr float kLaunchSpeed = 13;
// The ramp onto the car row at each group's end: up to a little below the cars' roofs.
// Long and low, so a fast truck leaving its lip flies flat into the row, not nose first.
inline constexpr float kCarRampLength = 8;
inline constexpr float kCarRampHeight = 1.3f;
inline constexpr float kCarRampWidth = 10;
// A kicker's back slope: this many metres per metre of height, where there is room.
inline constexpr float kBackPerHeight = 2.4f;
}  // namespace ramps

struct RampPiece {
  enum class Kind {
    Kicker,   // rises along +z from its foot at `z` to `height` at z + length, then drops
    CarRamp,  // the low ramp onto the car row after the group, its lip at the row
  };
  Kind kind = Kind::Kicker;
  float z = 0;  // metres from the group's origin
  float length = 8;
  float height = 1.5f;
  // A kicker's back slope down to the ground behind its lip (metres along z; 0: a sheer drop), so a
  // truck that comes down behind it lands on a slope, not a step. The groups give each kicker as
  // much as the room to the next piece allows.
  float back = 0;
  float end() const { return z + length + back; }
};

struct RampItem {
  enum class Kind { Coin, Boost, Glass, Obstacle };
  Kind kind;
  engine::Vec3 at;  // from the group's origin
};

struct RampGroupSpec {
  std::vector<RampPiece> pieces;
  std::vector<RampItem> items;
  // The farthest z of the group (pieces and items), metres from its origin.
  float extent() const;
};

// The templates of one array (two or more per array).
const std::vector<RampGroupSpec>& ramp_groups(stage::Group group, stage::Tier tier);

// Makes one group at the origin: the ramps (layer 8, tag "JumpingRamp") and their items.
engine::GameObject* build_ramp_group(engine::Engine& engine, const RampGroupSpec& spec);

// Fills the builder's twelve arrays with the templates above.
void fill_ramp_arrays(StageSetup& builder);

// Coins along the arc a truck flies off a kicker's lip, at launch speed `speed`.
std::vector<RampItem> arc_coins(const RampPiece& kicker, int count, float speed = ramps::kLaunchSpeed);

}  // namespace game::scenes
