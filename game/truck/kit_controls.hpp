// The vehicle kit's on-screen controls with the game's rules: `Tork_MobileButtons` feeds the
// controllable, player-driven `Tork_CarControllerV3` cars of the scene from the kit's buttons (never
// the race opponents), `Tork_DashboardInputs` shows the announced player car's rpm, speed and gear,
// and `Tork_UIDashboardButton` is one dashboard button; its `GearUp` and `GearDown` kinds shift a
// player's car with the gear-shift jolt. (The level pedals are `TorkMobileButtons` and the drive
// controller's dashboard `TorkDashboardInputs`, pedals.hpp and dashboard.hpp.)
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/truck/pedals.hpp"

namespace game {

class Tork_CarControllerV3;

// The kit's steering wheel: -1 (full left) .. 1, turned by its two halves.
class Tork_SteeringWheel final : public engine::Behaviour {
 public:
  float input = 0;
  float sensitivity = 3;  // change of `input` per second
  engine::Ref<TorkUIController> left, right;
  void update() override;
};

class Tork_MobileButtons final : public engine::Behaviour {
 public:
  std::vector<engine::Ref<Tork_CarControllerV3>> carControllers;
  std::int32_t PlayerControllerCar = 0;  // 1 when the first controller found is player-driven
  engine::Ref<TorkUIController> gasButton, handbrakeButton, NOSButton;
  engine::Ref<Tork_SteeringWheel> steeringWheel;
  float gasInput = 0, steeringWheelInput = 0, handbrakeInput = 0, NOSInput = 1, gyroInput = 0;

  void GetVehicles();
  void start() override;
  void on_enable() override;
  void on_disable() override;
  void update() override;

 private:
  std::uint64_t listener_ = 0;
};

class Tork_UIDashboardButton;

class Tork_DashboardInputs final : public engine::Behaviour {
 public:
  engine::Ref<Tork_CarControllerV3> carController;  // the vehicle shown
  float RPM = 0, KMH = 0;
  int Gear = 0;
  engine::Ref<engine::ui::Label> RPMLabel, KMHLabel, GearLabel;  // scene: the readouts, optional

  void GetVehicle(Tork_CarControllerV3& vehicle);
  void on_enable() override;
  void on_disable() override;
  void update() override;

 private:
  std::uint64_t listener_ = 0;
};

// The kit's dashboard states the buttons switch.
struct Tork_DashboardStates {
  inline static bool ABS = true, ESP = true, TCS = true, steeringHelper = true;
  inline static bool headlights = false, leftIndicator = false, rightIndicator = false, hazardLights = false;
  inline static int quality = 2;  // 0 low, 1 medium, 2 high
  inline static bool slowMotion = false;
};

class Tork_UIDashboardButton final : public engine::Behaviour {
 public:
  enum class ButtonType {
    Start,
    ABS,
    ESP,
    TCS,
    SH,
    Headlights,
    LeftIndicator,
    RightIndicator,
    HazardLights,
    Low,
    Med,
    High,
    SlowMo,
    ChangeGear,
    GearUp,
    GearDown,
  };
  ButtonType _buttonType = ButtonType::Start;
  std::vector<engine::Ref<Tork_CarControllerV3>> carControllers;
  bool isOn = false;                       // the look: lit while its state is on
  engine::Ref<engine::ui::Button> button;  // scene: the widget it sits on, optional

  void OnClicked();
  void Check();  // refreshes the look from the kit's states
  void start() override { Check(); }
};

}  // namespace game
