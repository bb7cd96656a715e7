// The garage's five upgrade kinds: how much one level adds to the truck's stored value and the
// highest level a kind reaches. Level 1 is the first-run value (first_run.hpp); each level bought
// adds the step once, in single precision.
#pragma once

#include "game/common/keys.hpp"

namespace game {

struct UpgradeRule {
  float step;         // added to the stored value per level
  int highest_level;  // the level at which the kind is maxed out
};

constexpr UpgradeRule upgrade_rule(UpgradeKind kind) {
  switch (kind) {
    case UpgradeKind::Speed:
      return {0.5f, 10};
    case UpgradeKind::Acceleration:
      return {100.0f, 10};
    case UpgradeKind::Brake:
      return {200.0f, 10};
    case UpgradeKind::Suspension:
      return {0.01f, 10};
    case UpgradeKind::WheelSize:
      return {0.005f, 6};
  }
  return {0.0f, 1};
}

}  // namespace game
