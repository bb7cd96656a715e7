/*
 * Answers the kit's questions as plain functions, so the components hold the state and these hold
 * only the decisions. Results depend on the arguments alone, except that the wheel size is read
 * from the stored preferences passed in. The one lasting object is the ground table.
 */
#include "game/truck/kit_rules.hpp"

#include <algorithm>
#include <vector>

#include "engine/prefs/prefs.hpp"
#include "game/assets/sounds/sounds.hpp"
#include "game/common/keys.hpp"
#include "game/common/scenes.hpp"
#include "game/common/stored_floats.hpp"
#include "game/common/trucks.hpp"

namespace game {

namespace {
const std::vector<Tork_GroundMaterial>& ground_materials() {
  // Built on the first call rather than at program start, so the sound is not requested during
  // static initialisation.
  static const std::vector<Tork_GroundMaterial> table = {{nullptr, sounds::skid_asphalt()}};
  return table;
}
constexpr std::string_view kTorkCityTether = "Tork City Tether";
}  // namespace

const Tork_GroundMaterial& kit_ground_material(int index) {
  const auto& t = ground_materials();
  // An index out of range gives the nearest entry. The clamp needs at least one entry in the
  // table.
  return t[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(t.size()) - 1))];
}
int kit_ground_material_count() { return static_cast<int>(ground_materials().size()); }

namespace kit {

bool collects_vehicles(std::string_view scene) { return scene != scene::Scene01Tether; }

bool sets_player_flag(std::string_view scene) { return scene != scene::Scene01Tether && scene != kTorkCityTether; }

int reference_controller(int count, int player_controller_car, std::string_view scene) {
  if (count <= 0) return -1;
  if (sets_player_flag(scene) && player_controller_car == 0 && count >= 2) return 1;
  return 0;
}

// A button value up to 0.4 still gives 1, no boost; 0.6 gives 1.5 and 1 gives 2.5.
float nos_input(float button) { return std::clamp(button * 2.5f, 1.0f, 2.5f); }

Steering steering_choice(bool use_tilt, bool use_wheel) { return {use_wheel, use_tilt && !use_wheel}; }

GearStep gear_step(bool up, int gear, int total, bool changing, int direction) {
  if (up) {
    // Gears count from 0, so with 6 gears the top one is 5 and a shift up from there does nothing.
    if (gear >= total - 1 || changing) return GearStep::Nothing;
    return direction == -1 ? GearStep::ToFirstFromReverse : GearStep::UpWithJolt;
  }
  return gear >= 1 ? GearStep::DownWithJolt : GearStep::Nothing;
}

float manual_vertical_lean(float lean) { return lean < 0 ? -kJoltPitchRate : kJoltPitchRate; }

WheelSize current_wheel_size(const engine::Prefs& prefs) {
  const int truck = safe_truck_index(prefs.has_key(keys::CurCar) ? prefs.get_int(keys::CurCar) : 0);
  const float s = std::max(stored_float(prefs, keys::CarSuspension(truck)), kSuspensionFloor);
  const float w = std::max(stored_float(prefs, keys::CarWheelSize(truck)), kWheelSizeFloor);
  // At the floor the radius is 1.56 and the flat one 1.21, so the flat radius stays positive.
  return {truck, s, w, w - kFlatTyreLoss};
}

}  // namespace kit
}  // namespace game
