/*
 * Turns a truck index, stored upgrades or a level kind into drive values by table lookup and
 * simple arithmetic. Both per-truck lookups go through table_row, so they agree on which trucks
 * share a row. Nothing here keeps state, so calls may come in any order, but wheel_setup applies
 * no floors itself and expects values that have been through floored.
 */
#include "game/truck/truck_setup.hpp"

#include <algorithm>
#include <array>

#include "game/common/trucks.hpp"

namespace game::drive {
namespace {

// The tables have eight rows: trucks 8 to 12 drive as 3 to 7.
int table_row(int truck) {
  // With the index held to 0 to 12 the result stays within 0 to 7: truck 10 reads row 5.
  const int t = safe_truck_index(truck);
  return t <= 7 ? t : t - 5;
}

// Columns follow the field order of EventRow; reordering the struct would silently shift the
// values.
constexpr std::array<EventRow, 8> EventTable = {{
    {5000, 3000, 7000, 10.0f, 20000, 40, 140},
    {6000, 4000, 8000, 10.1f, 22000, 45, 155},
    {7000, 5000, 9000, 10.2f, 24000, 50, 170},
    {8000, 6000, 10000, 10.3f, 26000, 55, 185},
    {9000, 7000, 11000, 10.4f, 28000, 60, 200},
    {10000, 8000, 12000, 10.5f, 30000, 65, 215},
    {11000, 9000, 13000, 10.6f, 32000, 70, 230},
    {12000, 10000, 14000, 10.7f, 34000, 75, 245},
}};

constexpr std::array<std::string_view, 18> HeadlightScenes = {
    "Scene02", "Scene03", "Scene05", "Scene06", "Scene08", "Scene09", "Scene11", "Scene12", "Scene14",
    "Scene15", "Scene17", "Scene18", "Scene20", "Scene21", "Scene23", "Scene24", "Scene26", "Scene27"};

}  // namespace

StoredTruck floored(const StoredTruck& s) {
  StoredTruck f;
  f.brake = std::max(s.brake, kBrakeFloor);
  f.maxspeed = std::max(s.maxspeed, kMaxSpeedFloor);
  f.engineTorque = std::max(s.engineTorque, kTorqueFloor);
  f.suspension = std::max(s.suspension, kSuspensionFloor);
  f.wheel_size = std::max(s.wheel_size, kWheelSizeFloor);
  return f;
}

// Truck 9 uses row 4, so its range is 7000 to 11000.
RpmRange career_rpm_range(int truck) {
  const float base = 1000.0f * static_cast<float>(table_row(truck));
  return {3000.0f + base, 7000.0f + base};
}

EventRow event_row(int truck) { return EventTable[static_cast<std::size_t>(table_row(truck))]; }

// At the floors, 1.6 and 1.56, this gives 0.6 m of travel and a model scale of 2.1.
WheelSetup wheel_setup(float suspension, float wheel_size) {
  WheelSetup w;
  w.suspension_distance = suspension - 1.0f;
  w.radius = wheel_size;
  w.model_scale = wheel_size + 0.54f;
  return w;
}

int device_rate(int target_frame_rate) { return target_frame_rate == 30 ? 2 : 1; }

// The race or arena flag alone is not enough: without the event flag the level keeps earth
// gravity.
engine::Vec3 gravity_for(const LevelKind& kind) {
  return (kind.event && (kind.is_racing || kind.is_arena)) ? kArenaGravity : kEarthGravity;
}

bool headlights_scene(std::string_view scene_name) {
  return std::find(HeadlightScenes.begin(), HeadlightScenes.end(), scene_name) != HeadlightScenes.end();
}

}  // namespace game::drive
