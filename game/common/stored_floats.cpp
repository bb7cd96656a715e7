#include "game/common/stored_floats.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/prefs/prefs.hpp"
#include "game/common/first_run.hpp"
#include "game/common/keys.hpp"
#include "game/common/trucks.hpp"
#include "game/common/upgrades.hpp"

namespace game {
namespace {

constexpr std::array<UpgradeKind, UpgradeKindCount> Kinds = {
    UpgradeKind::Speed, UpgradeKind::Acceleration, UpgradeKind::Brake, UpgradeKind::Suspension, UpgradeKind::WheelSize};

StoredFloatRange compute_range(UpgradeKind kind) {
  float lowest = first_run_value(0, kind);
  float highest = lowest;
  for (int t = 0; t < TruckCount; ++t) {
    lowest = std::min(lowest, first_run_value(t, kind));
    highest = std::max(highest, first_run_value(t, kind));
  }
  // Each level bought adds the step to the stored float, so the sum is taken the same way.
  const UpgradeRule rule = upgrade_rule(kind);
  for (int level = 1; level < rule.highest_level; ++level) highest += rule.step;
  return {lowest, highest, lowest};
}

const std::array<StoredFloatRange, UpgradeKindCount>& truck_ranges() {
  static const std::array<StoredFloatRange, UpgradeKindCount> ranges = [] {
    std::array<StoredFloatRange, UpgradeKindCount> r{};
    for (std::size_t i = 0; i < Kinds.size(); ++i) r[i] = compute_range(Kinds[i]);
    return r;
  }();
  return ranges;
}

// "Speed12" is the family "Speed" with truck 12: the word, then decimal digits only.
bool in_family(std::string_view key, std::string_view word) {
  if (key.size() <= word.size() || key.substr(0, word.size()) != word) return false;
  const std::string_view digits = key.substr(word.size());
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

StoredFloatRange truck_value_range(UpgradeKind kind) {
  return truck_ranges()[static_cast<std::size_t>(static_cast<int>(kind) - 1)];
}

StoredFloatRange stored_float_range(std::string_view key) {
  for (UpgradeKind kind : Kinds)
    if (in_family(key, keys::truck_value_word(kind))) return truck_value_range(kind);
  constexpr float big = std::numeric_limits<float>::max();
  return {-big, big, 0.0f};
}

float usable_float(std::string_view key, float value) {
  const StoredFloatRange r = stored_float_range(key);
  if (!std::isfinite(value)) return r.non_finite;
  return std::clamp(value, r.lowest, r.highest);
}

float stored_float(const engine::Prefs& prefs, std::string_view key, float def) {
  // A stored float cannot read as both defaults, so this is an absent key or another kind.
  const float v = prefs.get_float(key, 0.0f);
  if (v == 0.0f && prefs.get_float(key, 1.0f) == 1.0f) return def;
  return usable_float(key, v);
}

}  // namespace game
