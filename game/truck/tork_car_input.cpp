// The drive controller's input: the readers of the on-screen pedals, the front-wheel steering
// (arrows, tilt, the arena heading control and the on-screen steering wheel), the desktop keys,
// the stunt leans of the touch sticks, and the engine's start and kill.
#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/render/screen.hpp"
#include "game/common/messages.hpp"
#include "game/truck/tork_car_controller_v2.hpp"
#include "game/truck/truck_setup.hpp"

namespace game {

using engine::Input;
using engine::KeyCode;
using engine::Time;
namespace math = engine::math;

namespace {

// A pedal that is not there reads as released.
template <class Pedal>
float input_of(const engine::Ref<Pedal>& p) {
  const Pedal* pedal = p.get();
  return pedal ? pedal->input : 0.0f;
}

// Desktop gear buttons when the gearbox is manual.
constexpr KeyCode kShiftUpKey = KeyCode::E;
constexpr KeyCode kShiftDownKey = KeyCode::Q;

}  // namespace

void TorkCarControllerV2::SetFrontSteer(float angle) {
  if (engine::WheelCollider* w = FrontLeftWheelCollider.get()) w->steer_angle = angle;
  if (engine::WheelCollider* w = FrontRightWheelCollider.get()) w->steer_angle = angle;
}

// ---- Touch pedals ---------------------------------------------------------------------------

void TorkCarControllerV2::DeckControlling() {
  gasInput = input_of(gasPedal);
  // In an arena brakeInput is not written here and keeps the value it already has.
  if (!IsArena) brakeInput = input_of(brakePedal);

  // A pedal counts only at full travel, 1 or more. RemovedBoostPurchase is shared by both pedals,
  // so whichever is fully pressed first sends RemoveBoostPurchase and the other stays silent until
  // the flag is cleared.
  if (Event) {
    if (gasInput >= 1) {
      if (!RemovedBoostPurchase) {
        RemovedBoostPurchase = true;
        game_object().send(msg::RemoveBoostPurchase);
      }
      // IsForward remembers the last direction told to the camera, so one held pedal sends its
      // message on a change and not on each call.
      if (!IsArena && !IsForward) {
        IsForward = true;
        engine::send(MyCamera.get(), msg::Forward);
      }
    }
    if (brakeInput >= 1) {
      if (!RemovedBoostPurchase) {
        RemovedBoostPurchase = true;
        game_object().send(msg::RemoveBoostPurchase);
      }
      if (!IsArena && IsForward) {
        IsForward = false;
        engine::send(MyCamera.get(), msg::Backward);
      }
    }
  }

  // Right minus left: both arrows at 1 cancel to 0. With tilt, the steering wheel or an arena,
  // steerInput is left for the other steering code.
  if (!IsArena && !useAccelerometerForSteer && !steeringWheelControl)
    steerInput = input_of(rightArrow) - input_of(leftArrow);

  BoostStep();

  ExhaustFlames();
}

// MadeFlameSound marks a burst already announced: the sound plays on the first call with gas below
// speed 10 and not again until the gas is released or the speed reaches 10, which clears the flag.
void TorkCarControllerV2::ExhaustFlames() {
  if (gasInput > 0 && speed < 10) {
    SetFlameEmitters(true);
    if (!MadeFlameSound) PlayFlameSound();
    MadeFlameSound = true;
  } else {
    SetFlameEmitters(false);
    MadeFlameSound = false;
  }
}

void TorkCarControllerV2::UIControlling() {
  gasInput = input_of(gasPedalUI);
  brakeInput = input_of(brakePedalUI);
  if (!IsArena && !useAccelerometerForSteer && !steeringWheelControl)
    steerInput = input_of(rightArrowUI) - input_of(leftArrowUI);
  handbrakeInput = drive::ui_handbrake(input_of(handbrakeUI));
  // Without a boost button boostInput keeps its last value, whereas a missing pedal above reads as
  // 0.
  if (boostUI) boostInput = drive::ui_boost_multiplier(boostUI->input);
}

// ---- Steering -------------------------------------------------------------------------------

void TorkCarControllerV2::MobileSteeringInputs() {
  // The mode is picked by two flags, and tilt wins: with both set, this test and the next fail and
  // the code falls through to tilt steering.
  if (!useAccelerometerForSteer && !steeringWheelControl) {
    SetFrontSteer(drive::front_steer(steerAngle, steerInput));
    return;
  }
  if (steeringWheelControl && !useAccelerometerForSteer) {
    if (!IsArena) {
      SetFrontSteer(drive::steering_wheel_steer(steerAngle, steeringWheelsteerAngle, steeringWheelMaximumsteerAngle));
      return;
    }
    SetFrontSteer(drive::front_steer(steerAngle, steerInput));
    engine::Rigidbody* body = rigid.get();
    // Beside steering the wheels, an arena turns the body itself: only the yaw is replaced, while
    // x and z go back as read. At a standstill nothing is turned.
    if (speed > 0 && body) {
      const engine::Vec3 e = math::to_euler(body->rotation());
      // Returning before the follow step holds SmoothCurCarRotation, so the turn goes on from the
      // same heading once the pitch allows it.
      if (drive::heading_control_paused(e.x)) return;
      SmoothCurCarRotation = drive::heading_follow(SmoothCurCarRotation, CurCarRotation, Time::delta_time(), SpinSpeed);
      body->set_rotation(math::euler(e.x, SmoothCurCarRotation, e.z));
    }
    return;
  }
  // Tilt steering.
  const engine::Vec3 tilt = Input::acceleration();
  if (!IsArena) steerInput = tilt.x * gyroTiltMultiplier;
  SetFrontSteer(drive::front_steer(steerAngle, steerInput));
  if (!IsArena && speed > 0 && MyTransform) {
    // The quaternion's x and z parts are used as degrees here, a small wobble: deliberate.
    const engine::Quat q = MyTransform->rotation();
    const float d = drive::tilt_yaw_divisor(LocalForwardVelocity());
    MyTransform->rotate(engine::Vec3(q.x, tilt.x * speed / d, q.z));
  }
}

// Must run before SteeringWheelControlling can hit-test touches, since it fills the rect and
// centre used there. They fit the screen size read here, and the wheel is set back to straight.
void TorkCarControllerV2::SteeringWheelLayout() {
  const drive::SteeringWheelLayout l = drive::steering_wheel_layout(
      static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()), steeringWheelGuiScale,
      steeringWheelXOffset, steeringWheelYOffset);
  _steeringWheelGuiScale = l.gui_scale;
  steeringWheelTextureRect = l.rect;
  steeringWheelWheelCenter = l.center;
  steeringWheelsteerAngle = 0;
}

// Two states: while free it looks for a touch that begins on the wheel, and while held it follows
// that one finger by its id, so other fingers do not disturb the steering.
void TorkCarControllerV2::SteeringWheelControlling() {
  if (IsArena) return;
  const float screen_height = static_cast<float>(engine::Screen::height());
  if (!steeringWheelIsTouching) {
    for (int i = 0; i < Input::touch_count(); ++i) {
      const engine::Touch t = Input::touch(i);
      if (t.phase != engine::TouchPhase::Began) continue;
      // The y is flipped for this test alone: on a screen 1080 high a touch at y 200 is tested at
      // 880. The angle from the centre uses the position as delivered.
      if (!steeringWheelTextureRect.contains({t.position.x, screen_height - t.position.y})) continue;
      steeringWheelIsTouching = true;
      steeringWheelOldAngle = drive::angle_from_up(steeringWheelWheelCenter, t.position);
      touchId = t.finger_id;
      touchPos = t.position;
      return;
    }
    steeringWheelsteerAngle = drive::steering_wheel_return(steeringWheelsteerAngle, steeringWheelResetPosspeed,
                                                           Time::delta_time());
    return;
  }
  // Starts as true so that a finger missing from the touch list also lets go. touchPos then still
  // holds its last known place.
  bool released = true;
  for (int i = 0; i < Input::touch_count(); ++i) {
    const engine::Touch t = Input::touch(i);
    if (t.finger_id != touchId) continue;
    touchPos = t.position;
    released = t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
    break;
  }
  const drive::WheelDrag d = drive::steering_wheel_drag({steeringWheelsteerAngle, steeringWheelOldAngle},
                                                        steeringWheelWheelCenter, touchPos,
                                                        steeringWheelMaximumsteerAngle);
  steeringWheelsteerAngle = d.wheel_angle;
  steeringWheelOldAngle = d.old_angle;
  if (released) {
    steeringWheelIsTouching = false;
    touchId = -1;
  }
}

// ---- Desktop keys ---------------------------------------------------------------------------

void TorkCarControllerV2::KeyboardControlling() {
  if (Input::key_down(KeyCode::I)) KillOrStartEngine();
  const float dt = Time::delta_time();
  const float vertical = Input::get_axis("Vertical");
  // One axis feeds two pedals: 0.6 aims gas at 0.6 and brake at 0, and -0.6 does the reverse. At
  // 10 per second a pedal needs 0.1 s for its full travel.
  gasInput = math::move_towards(gasInput, math::clamp(vertical, 0.0f, 1.0f), 10.0f * dt);
  brakeInput = math::move_towards(brakeInput, -math::clamp(vertical, -1.0f, 0.0f), 10.0f * dt);
  handbrakeInput = Input::get_axis("Jump");
  steerInput = math::move_towards(steerInput, Input::get_axis("Horizontal"), 10.0f * dt);
  SetFrontSteer(steerInput * steerAngle);
  boostInput = drive::keyboard_boost(Input::get_button("Fire2"));
}

void TorkCarControllerV2::ManualShifting() {
  if (Input::key_down(kShiftUpKey) && currentGear < totalGears - 1 && !changingGear)
    start_routine("ChangingGear", ChangingGear(currentGear + 1));
  if (Input::key_down(kShiftDownKey) && currentGear >= 1) start_routine("ChangingGear", ChangingGear(currentGear - 1));
}

// ---- Stunt leans ----------------------------------------------------------------------------

bool TorkCarControllerV2::StuntLean(float& lean) {
  // An empty result means no push this call, and lean stays unchanged. Otherwise the new lean is
  // stored even when the body is missing, and the return value tells the caller that rigid and
  // MyTransform may be used.
  const auto next = drive::stunt_lean_step(lean, Time::delta_time(), drive::stunt_lean_bound(DeviceRate));
  if (!next) return false;
  lean = *next;
  return rigid && MyTransform;
}

// Each call adds to the present spin, so the turn builds up while the lean is held. ReverseCatWalk
// uses the same axis with the opposite sign, and both keep their own lean value.
void TorkCarControllerV2::CatWalk() {
  if (StuntLean(myVerticalLean01))
    rigid->set_angular_velocity(rigid->angular_velocity() - MyTransform->right() * myVerticalLean01);
}

void TorkCarControllerV2::ReverseCatWalk() {
  if (StuntLean(myVerticalLean02))
    rigid->set_angular_velocity(rigid->angular_velocity() + MyTransform->right() * myVerticalLean02);
}

void TorkCarControllerV2::RightSideWalk() {
  if (StuntLean(myVerticalLean03))
    rigid->set_angular_velocity(rigid->angular_velocity() - MyTransform->forward() * myVerticalLean03);
}

void TorkCarControllerV2::LeftSideWalk() {
  if (StuntLean(myVerticalLean04))
    rigid->set_angular_velocity(rigid->angular_velocity() + MyTransform->forward() * myVerticalLean04);
}

// ---- Engine start and kill ------------------------------------------------------------------

void TorkCarControllerV2::KillOrStartEngine() {
  switch (drive::kill_or_start(engineStarting, engineRunning, Dead)) {
    case drive::EngineCommand::Ignore:
      return;
    case drive::EngineCommand::Kill:
      EngineKilled();
      return;
    case drive::EngineCommand::Start:
      engine::log::debug("Engine Started");
      start_routine("StartEngine", StartEngine());
      return;
  }
}

void TorkCarControllerV2::KillEngine() {
  if (Dead) return;
  // A start under way never completes: its routine would set `engineRunning` again.
  stop_routine("StartEngine");
  // The stopped routine can no longer clear this flag itself.
  engineStarting = false;
  EngineKilled();
}

// Dead makes later KillEngine calls return at once. The gravity change reaches the whole physics
// world, not just this truck.
void TorkCarControllerV2::EngineKilled() {
  engineRunning = false;
  canControl = false;
  Dead = true;
  engine::log::debug("Engine Killed");
  SilenceEngineSounds();
  DisableDriveSounds();
  if (auto* world = engine().get_system<engine::PhysicsWorld>()) world->set_gravity(drive::kEarthGravity);
  set_enabled(false);
}

// engineRunning turns true after 1 second and engineStarting turns false after 2, so both are true
// during the second one. The name given to start_routine must match the one KillEngine stops.
engine::Routine TorkCarControllerV2::StartEngine() {
  engineRunning = false;
  engineStarting = true;
  PlayEngineStartSound();
  co_await engine::wait_seconds(1.0f);
  engineRunning = true;
  co_await engine::wait_seconds(1.0f);
  engineStarting = false;
}

}  // namespace game
