// The game's rules for the vehicle kit's pieces, apart from the components (kit_controls.hpp,
// kit_wheels.hpp): which controllers the on-screen buttons feed and with what, what a gear button
// does, the jolt's pitch, and the size a kit wheel takes from the player's current truck.
#pragma once

#include <string_view>

#include "engine/audio/clip.hpp"

namespace engine {
class Prefs;
class PhysicMaterial;
}  // namespace engine

namespace game {

// The kit's control settings, class-wide as the kit keeps them.
struct Tork_Settings {
  enum class ControllerType { Keyboard, Mobile, Gamepad, SteeringWheel, Custom };
  // The keys by default: the game's own controllers are the race opponents; the kit test scene
  // selects the on-screen buttons.
  inline static ControllerType controllerType = ControllerType::Keyboard;
  inline static bool useAccelerometerForSteering = false;  // tilt steering
  inline static bool useSteeringWheelForSteering = true;   // the on-screen wheel (wins over tilt)
  inline static float gyroSensitivity = 2.5f;              // tilt x to steering
  inline static bool dontUseChassisJoint = true;           // the chassis's simple lean model
};

// The kit's ground-material table: one entry, asphalt with its skid sound.
struct Tork_GroundMaterial {
  const engine::PhysicMaterial* groundMaterial = nullptr;  // none: any ground
  engine::AudioClipPtr groundSound;
};
const Tork_GroundMaterial& kit_ground_material(int index);
int kit_ground_material_count();

namespace kit {

// `GetVehicles`: collects outside "Scene01Tether"; sets `PlayerControllerCar` outside it and
// "Tork City Tether".
bool collects_vehicles(std::string_view scene);
bool sets_player_flag(std::string_view scene);

// The reference controller for the gas: the first, or the second when `PlayerControllerCar` is 0
// outside the two tether scenes, falling back to the first when there is no second (a race with
// one opponent). -1 with none.
int reference_controller(int count, int player_controller_car, std::string_view scene);

// The nitrous button's input as the boost: × 2.5, limited to 1..2.5.
float nos_input(float button);

// Tilt or the on-screen wheel: the wheel wins when both are set.
struct Steering {
  bool wheel;  // the wheel is shown and read
  bool tilt;
};
Steering steering_choice(bool use_tilt, bool use_wheel);

// What a gear button does to a controllable, player-driven controller.
enum class GearStep { Nothing, ToFirstFromReverse, UpWithJolt, DownWithJolt };
GearStep gear_step(bool up, int current_gear, int total_gears, bool changing_gear, int direction);

// The lean the jolt draws (−20..−10 up, 10..20 down) and its pitch rate: only the sign counts.
inline constexpr float kJoltPitchRate = 2;  // rad/s
float manual_vertical_lean(float lean);
inline constexpr float kJoltSeconds = 1;  // the simple lean model ends the jolt after this
inline constexpr float kJoltMarkIntensity = 0.499f;
inline constexpr float kJoltMarkShift = 2;  // m/s along world right, times the frame time

// The kit wheel of the player's current truck: `CurCar` (absent: truck 0; outside 0 to 12: truck
// 0), its suspension and wheel size through the stored-float reader, raised to the set-up's
// floors; the flat tyre 0.35 m smaller. The spring length is the floored suspension itself.
inline constexpr float kSuspensionFloor = 1.6f, kWheelSizeFloor = 1.56f, kFlatTyreLoss = 0.35f;
inline constexpr float kKitWheelMass = 300;  // kg
struct WheelSize {
  int truck;
  float spring_length;
  float radius;
  float flat_radius;
};
WheelSize current_wheel_size(const engine::Prefs& prefs);

}  // namespace kit
}  // namespace game
