// The one reader of floats from the save. A save can hold anything (a damaged file, a hand-edited
// one, or SQL NULL, which the store reads as NaN), and a float that reaches a rule as NaN, an
// infinity or 1e30 stops the truck or breaks a bar. Every float the game reads from the store
// goes through stored_float(), which keeps it finite and within the range its key allows:
//
// - the five truck values (Speed{n}, CarAccel{n}, CarBrake{n}, CarSuspension{n}, CarWheelSize{n})
//   lie between their floor, the smallest first-run value of any truck (truck 0's), and their
//   ceiling, the largest value the game itself writes: the largest first-run value of any truck
//   with every level of the kind bought (upgrades.hpp);
// - any other float key has no range of its own and only has to be finite.
//
// A non-finite value reads as the key's floor, or 0 for a key without one; a finite value outside
// the range reads as the nearer end.
#pragma once

#include <string_view>

namespace engine {
class Prefs;
}

namespace game {

enum class UpgradeKind;

struct StoredFloatRange {
  float lowest;      // smallest usable value
  float highest;     // largest usable value
  float non_finite;  // what NaN and the infinities read as
};

// The range of the key's family; a key outside every family gets the whole finite range with 0
// for non-finite values.
StoredFloatRange stored_float_range(std::string_view key);
// The range of one truck value kind (the same for all thirteen trucks).
StoredFloatRange truck_value_range(UpgradeKind kind);

// `value` as a rule may use it under `key`.
float usable_float(std::string_view key, float value);

// The stored float of `key` made usable; `def` (as given) when the key is absent or holds an int
// or a string.
float stored_float(const engine::Prefs& prefs, std::string_view key, float def = 0.0f);

}  // namespace game
