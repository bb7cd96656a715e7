/*
 * Carries the on-screen controls to the vehicles and the vehicle's readings back to the screen.
 * `Tork_MobileButtons` gathers pedals, wheel and tilt each frame and writes them to the
 * controllers that accept control and are not driven by AI. `Tork_DashboardInputs` follows a
 * spawned vehicle and fills the labels. A click on `Tork_UIDashboardButton` acts on the vehicles
 * or on the shared `Tork_DashboardStates`, after which the dashboard buttons refresh their colour
 * from those states. Both listening components register for player spawns when enabled and stop
 * when disabled.
 */
#include "game/truck/kit_controls.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "game/common/scenes.hpp"
#include "game/truck/kit_rules.hpp"
#include "game/truck/tork_car_controller_v3.hpp"

namespace game {

namespace {

std::vector<engine::Ref<Tork_CarControllerV3>> every_controller(engine::Engine& e) {
  std::vector<engine::Ref<Tork_CarControllerV3>> out;
  for (Tork_CarControllerV3* c : e.find_objects_of_type<Tork_CarControllerV3>()) out.emplace_back(c);
  return out;
}

void show(const engine::Ref<TorkUIController>& b, bool on) {
  if (TorkUIController* c = b.get()) c->game_object().set_active(on);
}

}  // namespace

// ---- steering wheel

void Tork_SteeringWheel::update() {
  const float target = (right ? right->input : 0.0f) - (left ? left->input : 0.0f);
  // The largest change in one frame; the clamp also makes the last step land exactly on the
  // target. With sensitivity 2 and a frame of 0.02 seconds the step is 0.04, so going from 0.98 to
  // 1 adds just 0.02. Left and right held equally cancel and bring the wheel back to 0.
  const float step = sensitivity * engine::Time::delta_time();
  input += std::clamp(target - input, -step, step);
}

// ---- buttons

void Tork_MobileButtons::GetVehicles() {
  const std::string& scene = engine().scene_name();
  // The two scene tests are independent: where the first fails, the list keeps its earlier
  // vehicles, and the second may still read the first of them.
  if (kit::collects_vehicles(scene)) carControllers = every_controller(engine());
  if (kit::sets_player_flag(scene) && !carControllers.empty())
    if (const Tork_CarControllerV3* first = carControllers.front().get())
      PlayerControllerCar = first->AIController ? 0 : 1;
}

void Tork_MobileButtons::start() {
  // For the other controller types this hides the controls and disables the component, so its
  // `update` does not write over the vehicles' inputs.
  if (Tork_Settings::controllerType == Tork_Settings::ControllerType::Mobile) return;
  show(gasButton, false);
  show(handbrakeButton, false);
  show(NOSButton, false);
  if (Tork_SteeringWheel* w = steeringWheel.get()) w->game_object().set_active(false);
  set_enabled(false);
}

void Tork_MobileButtons::on_enable() {
  GetVehicles();
  // A zero `listener_` means not registered, so enabling twice adds no second callback.
  if (listener_ == 0) {
    // The callback holds a reference instead of `this`, so a spawn reported after this object is
    // gone finds it empty and does nothing.
    engine::Ref<Tork_MobileButtons> self(this);
    listener_ = Tork_CarControllerV3::listen_player_spawns([self](Tork_CarControllerV3&) {
      if (Tork_MobileButtons* b = self.get()) b->GetVehicles();
    });
  }
}

void Tork_MobileButtons::on_disable() {
  Tork_CarControllerV3::stop_listening(listener_);
  // Without this reset the next `on_enable` would take the old listener for a live one and not
  // register again.
  listener_ = 0;
}

void Tork_MobileButtons::update() {
  // Drops vehicles that no longer exist before the size is used below; the reference index must
  // fall inside the remaining list, which the empty check keeps at one entry or more.
  std::erase_if(carControllers, [](const auto& c) { return !c; });
  if (carControllers.empty()) return;
  const kit::Steering steering = kit::steering_choice(Tork_Settings::useAccelerometerForSteering,
                                                      Tork_Settings::useSteeringWheelForSteering);
  if (Tork_SteeringWheel* w = steeringWheel.get()) w->game_object().set_active(steering.wheel);
  gyroInput = steering.tilt ? engine::Input::acceleration().x * Tork_Settings::gyroSensitivity : 0.0f;

  const int ref = kit::reference_controller(static_cast<int>(carControllers.size()), PlayerControllerCar,
                                            engine().scene_name());
  const Tork_CarControllerV3* reference = carControllers[static_cast<std::size_t>(ref)].get();
  // The reference vehicle decides this for the whole list: if it has permanent gas, each vehicle
  // written below gets gas 1.
  gasInput = reference && reference->permanentGas ? 1.0f : (gasButton ? gasButton->input : 0.0f);
  // With no wheel assigned, `steeringWheelInput` keeps its last value.
  if (const Tork_SteeringWheel* w = steeringWheel.get()) steeringWheelInput = w->input;
  handbrakeInput = handbrakeButton ? handbrakeButton->input : 0.0f;
  NOSInput = kit::nos_input(NOSButton ? NOSButton->input : 0.0f);

  for (const auto& ref_c : carControllers) {
    Tork_CarControllerV3* c = ref_c.get();
    if (!c || !c->canControl || c->AIController) continue;
    c->gasInput = gasInput;
    // Written each frame, so a brake value set elsewhere does not last; of the brakes, these
    // controls feed just the handbrake.
    c->brakeInput = 0;
    c->steerInput = steeringWheelInput + gyroInput;
    c->handbrakeInput = handbrakeInput;
    c->boostInput = NOSInput;
  }
}

// ---- dashboard

void Tork_DashboardInputs::GetVehicle(Tork_CarControllerV3& vehicle) {
  // The multiplayer level keeps the vehicle it has.
  if (engine().scene_name() != scene::Scene01Tether) carController = &vehicle;
  // Runs even when the vehicle was kept, so the buttons' colours match the shared states after
  // each spawn.
  for (Tork_UIDashboardButton* b : engine().find_objects_of_type<Tork_UIDashboardButton>()) b->Check();
}

void Tork_DashboardInputs::on_enable() {
  if (listener_ != 0) return;
  engine::Ref<Tork_DashboardInputs> self(this);
  listener_ = Tork_CarControllerV3::listen_player_spawns([self](Tork_CarControllerV3& v) {
    if (Tork_DashboardInputs* d = self.get()) d->GetVehicle(v);
  });
}

void Tork_DashboardInputs::on_disable() {
  Tork_CarControllerV3::stop_listening(listener_);
  listener_ = 0;
}

void Tork_DashboardInputs::update() {
  const Tork_CarControllerV3* c = carController.get();
  if (!c) return;
  RPM = c->engineRPM;
  KMH = c->speed;
  // `currentGear` counts from 0, so gear index 2 shows as 3; reverse is held as -1 and shown as R.
  Gear = c->direction == -1 ? -1 : c->currentGear + 1;
  if (engine::ui::Label* l = RPMLabel.get()) l->set_text(std::to_string(static_cast<int>(std::lround(RPM))) + " rpm");
  if (engine::ui::Label* l = KMHLabel.get()) l->set_text(std::to_string(static_cast<int>(std::lround(KMH))) + " km/h");
  if (engine::ui::Label* l = GearLabel.get()) l->set_text(Gear == -1 ? "R" : std::to_string(Gear));
}

// ---- dashboard buttons

void Tork_UIDashboardButton::OnClicked() {
  // Collected anew on each click, so vehicles spawned since the last one are included.
  carControllers = every_controller(engine());
  using T = ButtonType;
  using S = Tork_DashboardStates;
  switch (_buttonType) {
    case T::GearUp:
    case T::GearDown:
      for (const auto& r : carControllers) {
        Tork_CarControllerV3* c = r.get();
        if (!c || !c->canControl || c->AIController) continue;
        // `gear_step` only chooses; this loop carries the choice out for each vehicle by itself,
        // so one click can shift one vehicle up and leave another as it is.
        switch (kit::gear_step(_buttonType == T::GearUp, c->currentGear, c->totalGears, c->shifting, c->direction)) {
          case kit::GearStep::ToFirstFromReverse:
            c->ShiftTo(0);
            break;
          case kit::GearStep::UpWithJolt:
            c->FakeChassisMovement(1);
            c->ShiftTo(c->currentGear + 1);
            break;
          case kit::GearStep::DownWithJolt:
            c->FakeChassisMovement(0);
            c->ShiftTo(c->currentGear - 1);
            break;
          case kit::GearStep::Nothing:
            break;
        }
      }
      break;
    case T::Start:
      // Unlike the gear buttons, this does not ask for `canControl`, so a vehicle with its
      // controls locked still gets the command.
      for (const auto& r : carControllers)
        if (Tork_CarControllerV3* c = r.get(); c && !c->AIController) c->KillOrStartEngine();
      break;
    case T::ChangeGear:
      for (const auto& r : carControllers)
        if (Tork_CarControllerV3* c = r.get(); c && !c->AIController) c->automaticGear = !c->automaticGear;
      break;
    case T::ABS:
      S::ABS = !S::ABS;
      break;
    case T::ESP:
      S::ESP = !S::ESP;
      break;
    case T::TCS:
      S::TCS = !S::TCS;
      break;
    case T::SH:
      S::steeringHelper = !S::steeringHelper;
      break;
    case T::Headlights:
      S::headlights = !S::headlights;
      break;
    case T::LeftIndicator:
      S::leftIndicator = !S::leftIndicator;
      // The indicators exclude each other: pressing left while right is on leaves left alone on,
      // and a second press turns both off. The hazard state is separate and changes neither.
      S::rightIndicator = false;
      break;
    case T::RightIndicator:
      S::rightIndicator = !S::rightIndicator;
      S::leftIndicator = false;
      break;
    case T::HazardLights:
      S::hazardLights = !S::hazardLights;
      break;
    case T::Low:
      S::quality = 0;
      break;
    case T::Med:
      S::quality = 1;
      break;
    case T::High:
      S::quality = 2;
      break;
    case T::SlowMo:
      S::slowMotion = !S::slowMotion;
      // The time scale belongs to the whole game, not to one vehicle: at 0.2, one real second
      // advances scaled time by 0.2 seconds.
      engine::Time::set_time_scale(S::slowMotion ? 0.2f : 1.0f);
      break;
  }
  // One click can change what other buttons show, as when choosing Low unlights High, so the whole
  // set is refreshed and not just this button.
  for (Tork_UIDashboardButton* b : engine().find_objects_of_type<Tork_UIDashboardButton>()) b->Check();
}

void Tork_UIDashboardButton::Check() {
  using T = ButtonType;
  using S = Tork_DashboardStates;
  switch (_buttonType) {
    case T::ABS:
      isOn = S::ABS;
      break;
    case T::ESP:
      isOn = S::ESP;
      break;
    case T::TCS:
      isOn = S::TCS;
      break;
    case T::SH:
      isOn = S::steeringHelper;
      break;
    case T::Headlights:
      isOn = S::headlights;
      break;
    case T::LeftIndicator:
      isOn = S::leftIndicator;
      break;
    case T::RightIndicator:
      isOn = S::rightIndicator;
      break;
    case T::HazardLights:
      isOn = S::hazardLights;
      break;
    case T::Low:
      isOn = S::quality == 0;
      break;
    case T::Med:
      isOn = S::quality == 1;
      break;
    case T::High:
      isOn = S::quality == 2;
      break;
    case T::SlowMo:
      isOn = S::slowMotion;
      break;
    // The gear, engine start and gear mode buttons have no lit state and stay white.
    default:
      isOn = false;
      break;
  }
  if (engine::ui::Button* b = button.get())
    b->normal_color = isOn ? engine::Color(1, 0.85f, 0.3f, 1) : engine::Color::white();
}

}  // namespace game
