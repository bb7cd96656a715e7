// The drive controller's set-up pass and its frame and physics-step work: engine, brakes,
// differential, gearbox, launch torque, speed caps and the upright correction.
#include "game/truck/tork_car_controller_v2.hpp"

#include <algorithm>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/render_settings.hpp"
#include "game/common/device_class.hpp"
#include "game/common/keys.hpp"
#include "game/common/level_kind.hpp"
#include "game/common/messages.hpp"
#include "game/common/scenes.hpp"
#include "game/common/stored_floats.hpp"
#include "game/truck/drive_rules.hpp"
#include "game/truck/truck_setup.hpp"

namespace game {

using engine::Time;
namespace math = engine::math;

namespace {

// A stream drops trailing zeros, so 0.35 logs as "0.35" where `std::to_string` would give
// "0.350000".
std::string text_of(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// A missing wheel reads as one standing still with no radius, so the rules can be fed without a
// null test at each call.
float rpm_of(const engine::WheelCollider* w) { return w ? w->rpm() : 0.0f; }
float radius_of(const engine::WheelCollider* w) { return w ? w->settings.radius : 0.0f; }

}  // namespace

// Binds the messages by name, so other objects can trigger these methods without knowing the
// class.
TorkCarControllerV2::TorkCarControllerV2() {
  on(msg::KillOrStartEngine, &TorkCarControllerV2::KillOrStartEngine);
  on(msg::JumpingRamp, &TorkCarControllerV2::JumpingRamp);
  on(msg::BoostOn, &TorkCarControllerV2::BoostOn);
}

// ---- Set-up, once, right after creation ---------------------------------------------------

void TorkCarControllerV2::start() {
  // The order below matters: `CurCar` picks the stored values and the level flags pick the branch
  // in `SetupTruckValues`, so both must be settled before that call.
  engine::Prefs& prefs = engine::prefs();
  scene_ = engine().scene_name();

  CurCar = prefs.has_key(keys::CurCar) ? prefs.get_int(keys::CurCar) : 0;
  SmoothCurCarRotation = CurCarRotation;
  rigid = game_object().get_component<engine::Rigidbody>();
  MyTransform = transform();
  targetRot = MyTransform->local_rotation();

  DeviceRate = drive::device_rate(Time::target_frame_rate());
  // `jump_step` lets the height test start a jump only from an ended cycle, so without this the
  // first jump would not begin that way.
  JumpCycleEnded = true;

  const LevelKind kind = classify_level(scene_);
  // Or-ed in, so a flag already set on the object stays set and the scene name can only add to it.
  Event = Event || kind.event;
  IsRacing = IsRacing || kind.is_racing;
  IsArena = IsArena || kind.is_arena;
  steeringWheelControl = steeringWheelControl || kind.steering_wheel_control();

  MyAudio = game_object().get_component<engine::AudioSource>();
  if (high_quality_device(engine::QualitySettings::get_quality_level(), prefs.get_bool(keys::ForceHiQuality)))
    HighQualityDevice = true;

  engine::log::debug("CurCar in TorkCarController is " + std::to_string(CurCar));
  MyTransform = transform();
  targetRot = MyTransform->rotation();

  SetupTruckValues();

  // Suspension and wheels.
  const drive::StoredTruck stored = drive::floored(
      {0, 0, 0, stored_float(prefs, keys::CarSuspension(CurCar)), stored_float(prefs, keys::CarWheelSize(CurCar))});
  // Only suspension and wheel size count here. The three leading fields were filled with 0 because
  // `SetupTruckValues` reads brake, top speed and torque itself.
  const drive::WheelSetup wheels = drive::wheel_setup(stored.suspension, stored.wheel_size);
  for (auto* ref :
       {&FrontLeftWheelCollider, &FrontRightWheelCollider, &RearLeftWheelCollider, &RearRightWheelCollider}) {
    if (engine::WheelCollider* w = ref->get()) {
      w->settings.mass = wheels.mass;
      w->settings.suspension_distance = wheels.suspension_distance;
      w->settings.radius = wheels.radius;
    }
  }
  for (const engine::TransformRef& t :
       {FrontLeftWheelTransform, FrontRightWheelTransform, RearLeftWheelTransform, RearRightWheelTransform})
    if (t) t->set_local_scale(engine::Vec3(wheels.model_scale));
  engine::log::debug("My Suspension is: " + text_of(wheels.suspension_distance));
  engine::log::debug("My radius is: " + text_of(wheels.radius));
  for (const auto& strut : Suspensions) engine::send(strut.get(), msg::MMax, 1.9f);

  // Only switched on by the list: a scene's own choice stands elsewhere.
  if (drive::headlights_scene(scene_)) headLightsOn = true;

  // Fifty steps a second. The blends scaled by this step depend on it: 2 x 0.02 = 0.04 for the
  // engine revs and 10 x 0.02 = 0.2 for the upright correction.
  Time::set_fixed_delta_time(0.02f);
  if (!IsArena && rigid) rigid->set_max_angular_velocity(1000);

  // The order of this list matters later: `SmokeWeedEveryday` uses a wheel's position in it to
  // find the smoke systems of the same index.
  allWheelColliders.clear();
  for (engine::WheelCollider* w : game_object().get_components_in_children<engine::WheelCollider>())
    allWheelColliders.emplace_back(w);
  if (allWheelColliders.size() < 4)
    engine::log::error("TorkCarControllerV2: " + std::to_string(allWheelColliders.size()) +
                       " wheel colliders; the crush check needs the four main wheels first");
  rotationValueExtra.assign(ExtraRearWheelsCollider.size(), 0.0f);
  // Keeps the full steering angle, because `Engine` overwrites `steerAngle` each step with a limit
  // worked out from this value. Working from the limited angle instead would feed each result into
  // the next.
  defSteerAngle = steerAngle;
  LoadGroundMaterials();
  for (auto* holder : {&allAudioSources, &allContactParticles}) {
    engine::GameObject* g = engine().create_object(holder == &allAudioSources ? "All Audio Sources"
                                                                              : "All Contact Particles");
    g->transform().set_parent(MyTransform.get(), false);
    *holder = g;
  }

  if (dashBoard) DashboardSetup();

  if (autoFindButtons && mobileController) {
    if (auto* buttons = engine().find_object_of_type<TorkMobileButtons>()) {
      auto deck = [](const engine::Ref<engine::GameObject>& g) -> TorkDeckController* {
        return g ? g->get_component<TorkDeckController>() : nullptr;
      };
      auto ui = [](const engine::Ref<engine::GameObject>& g) -> TorkUIController* {
        return g ? g->get_component<TorkUIController>() : nullptr;
      };
      // Only the set of references that matches the controller type is filled, the same choice
      // `update` makes when it picks the pedal reader.
      if (_mobileControllerType == MobileGUIType::DeckController) {
        gasPedal = deck(buttons->gasButton);
        brakePedal = deck(buttons->brakeButton);
        leftArrow = deck(buttons->leftButton);
        rightArrow = deck(buttons->rightButton);
        handbrakeGui = deck(buttons->handbrakeButton);
        // Guarded, unlike the others: without a boost button an already assigned `boostGui` is
        // kept, while a missing pedal or arrow sets its reference to null.
        if (buttons->boostButton) boostGui = deck(buttons->boostButton);
      } else {
        gasPedalUI = ui(buttons->gasButton);
        brakePedalUI = ui(buttons->brakeButton);
        leftArrowUI = ui(buttons->leftButton);
        rightArrowUI = ui(buttons->rightButton);
        handbrakeUI = ui(buttons->handbrakeButton);
        if (buttons->boostButton) boostUI = ui(buttons->boostButton);
      }
    }
  }

  SoundSetup();
  if (!IsArena) SteeringWheelLayout();
  SmokeSetup();
  if (useDamage) DamageSetup();
  // Comes last, once sound, smoke and damage have been set up.
  if (runEngineAtAwake) KillOrStartEngine();
}

// Reads the truck's own brake, top speed and torque, raised through `drive::floored`. Outside
// events these stand and only the rev range comes from a table; in events the row for `CurCar`
// replaces them.
void TorkCarControllerV2::SetupTruckValues() {
  engine::Prefs& prefs = engine::prefs();
  drive::StoredTruck stored;
  stored.brake = stored_float(prefs, keys::CarBrake(CurCar));
  stored.maxspeed = stored_float(prefs, keys::Speed(CurCar));
  stored.engineTorque = stored_float(prefs, keys::CarAccel(CurCar));
  const drive::StoredTruck f = drive::floored(stored);
  brake = f.brake;
  maxspeed = f.maxspeed;
  engineTorque = f.engineTorque;
  // Must be taken before the event row overwrites `engineTorque`, since the launch rule in
  // `fixed_update` works from this value.
  OriginalTourqe = engineTorque;
  engine::log::debug("My brake is: " + text_of(brake));
  engine::log::debug("My maxspeed is: " + text_of(maxspeed));
  engine::log::debug("My engineTorque is: " + text_of(engineTorque));
  TrouqeHelper = drive::kLaunchTorque;
  engineTorque = drive::floored(stored).engineTorque;

  if (!Event) {
    if (auto* world = engine().get_system<engine::PhysicsWorld>()) world->set_gravity(drive::kEarthGravity);
    const drive::RpmRange r = drive::career_rpm_range(CurCar);
    minEngineRPM = r.minEngineRPM;
    maxEngineRPM = r.maxEngineRPM;
    return;
  }
  CurCar = prefs.get_int(keys::CurCar);
  // The row's torque drives only until the first physics step, when the launch rule puts back
  // the truck's own `OriginalTourqe`: deliberate, the event table never raises the torque.
  const drive::EventRow row = drive::event_row(CurCar);
  engineTorque = row.engineTorque;
  minEngineRPM = row.minEngineRPM;
  maxEngineRPM = row.maxEngineRPM;
  SpinSpeed = row.SpinSpeed;
  brake = row.brake;
  maxspeed = (IsRacing || IsArena) ? row.maxspeed_racing_or_arena : row.maxspeed;
  LevelKind kind;
  // Set outright because only events get this far. The other two come from the fields and not from
  // the scene name, so a flag set on the object counts for gravity too.
  kind.event = true;
  kind.is_racing = IsRacing;
  kind.is_arena = IsArena;
  if (auto* world = engine().get_system<engine::PhysicsWorld>()) world->set_gravity(drive::gravity_for(kind));
}

// ---- Each frame ------------------------------------------------------------------------------

void TorkCarControllerV2::update() {
  // A dead truck skips the rest of the frame: no input, no gear changes, no wheel alignment and no
  // dashboard. The sounds are switched off here because `Sounds` is no longer reached.
  if (Dead) {
    DisableDriveSounds();
    if (engine::AudioSource* crush = MetalBendingSource.get()) crush->set_enabled(false);
    return;
  }
  if (!canControl) {
    boostInput = 1;
    gasInput = 0;
    brakeInput = 0;
    if (engine::Rigidbody* body = rigid.get()) {
      // Sideways and forward motion is wiped each frame while the truck is held, but y is kept so
      // that it can still drop onto its wheels.
      const engine::Vec3 v = body->velocity();
      body->set_velocity({0, v.y, 0});
    }
    if (IsRacing) RevvingShow();
  } else {
    if (!mobileController) {
      KeyboardControlling();
    } else {
      if (_mobileControllerType == MobileGUIType::DeckController)
        DeckControlling();
      else
        UIControlling();
      MobileSteeringInputs();
      if (steeringWheelControl) SteeringWheelControlling();
    }
    Lights();
  }
  // Nothing in a level schedules ResetBoost, so this puts the pedal's and key's boost back to 1
  // before every physics step: deliberate, the game's boost works by velocity pushes instead.
  if (Time::time() > BoostResetTimer) boostInput = 1;

  // From here on the work is done with or without control, so a held truck still aligns its wheels
  // and makes its sounds.
  Gearbox();
  WheelAlign();
  GroundMaterialCheck();
  WheelCamber();
  Sounds();
  if (useDamage) DamageRepair();
  if (chassis) ChassisLean();
  // A held truck shows live gauges only in a race, where the revs before the start matter.
  if (dashBoard && (canControl || IsRacing)) DashboardGUI();
}

void TorkCarControllerV2::Gearbox() {
  const engine::WheelCollider* fl = FrontLeftWheelCollider.get();
  const engine::WheelCollider* fr = FrontRightWheelCollider.get();
  drive::ClutchIn c;
  c.clutchInput = clutchInput;
  c.speed = speed;
  c.first_gear_top_speed = drive::gear_top_speed(gearSpeed, 0);
  c.wheel_speed = drive::wheel_speed(rpm_of(fl), radius_of(fl), rpm_of(fr), radius_of(fr));
  c.handbrakeInput = handbrakeInput;
  // In reverse the brake pedal does the driving, so the clutch has to follow that one.
  c.pedal = reversing ? brakeInput : gasInput;
  c.changingGear = changingGear;
  c.dt = Time::delta_time();
  clutchInput = drive::clutch_step(c);

  if (automaticGear) {
    // An empty result means no shift. Passing `changingGear` in tells the rule that a shift is
    // still under way.
    if (auto gear = drive::automatic_shift(currentGear, totalGears, changingGear, speed, gearSpeed, rpm_of(fl)))
      start_routine("ChangingGear", ChangingGear(*gear));
  } else {
    ManualShifting();
  }
}

// The old gear stays in `currentGear` for the half second of the shift. The flag is cleared and
// the gear set in the same resume, so no frame finds shifting open again with the old gear still
// in.
engine::Routine TorkCarControllerV2::ChangingGear(int gear) {
  changingGear = true;
  PlayGearShiftSound();
  co_await engine::wait_seconds(0.5f);
  changingGear = false;
  currentGear = gear;
}

// ---- Each physics step -----------------------------------------------------------------------

void TorkCarControllerV2::fixed_update() {
  // `Engine` goes first because it refreshes `speed`, `reversing` and `engineRunning`, and
  // `Braking` and the smoke read them. `Differential` follows it, so the wheel torques use the
  // ratios of the step before.
  if (!Dead) {
    Engine();
    Braking();
    Differential();
    AntiRollBars();
    SmokeWeedEveryday(_groundMaterial);
  }
  // Set after `Engine` has run, so this torque drives the next step. It is worked out for a dead
  // truck too.
  engineTorque = drive::launch_torque(speed, OriginalTourqe, TrouqeHelper);
  if (!Dead && !IsArena) UprightCorrection();
}

// Signed speed in m/s along the truck's own forward axis: rolling back at 2 m/s gives -2, and
// without a body it is 0. `Engine` needs the sign for the reverse decision and for the
// acceleration.
float TorkCarControllerV2::LocalForwardVelocity() const {
  const engine::Rigidbody* body = rigid.get();
  if (!body || !MyTransform) return 0;
  return MyTransform->inverse_transform_direction(body->velocity()).z;
}

void TorkCarControllerV2::Engine() {
  engine::Rigidbody* body = rigid.get();
  if (!body) return;
  const float dt = Time::fixed_delta_time();
  const engine::WheelCollider* fl = FrontLeftWheelCollider.get();
  const engine::WheelCollider* fr = FrontRightWheelCollider.get();

  speed = drive::speed_of(body->velocity());
  const float forward = LocalForwardVelocity();
  // A change from 10 to 10.1 m/s within a step of 0.02 s makes 5 m/s². `lastVelocity` must be
  // stored after this line, or the difference would be 0.
  acceleration = (forward - lastVelocity) / dt;
  lastVelocity = forward;
  body->set_drag(drive::drag_from_acceleration(acceleration));
  steerAngle = drive::steer_limit(defSteerAngle, highspeedsteerAngle, highspeedsteerAngleAtspeed, speed);

  const float w = drive::wheel_speed(rpm_of(fl), radius_of(fl), rpm_of(fr), radius_of(fr));
  // In an arena the revs follow the gas pedal even while reversing; elsewhere reversing is done on
  // the brake pedal.
  const float pedal = (reversing && !IsArena) ? brakeInput : gasInput;
  const float target = drive::engine_rpm_target(w, currentGear, drive::gear_top_speed(gearSpeed, currentGear),
                                                minEngineRPM, maxEngineRPM, clutchInput, pedal);
  // At 0.04 a step, revs of 1000 with a target of 3000 go to 1080, and the random 50 either way
  // shifts that by 2 at most. `fuelInput` is still the last step's value here; at 0 it makes the
  // target 0, so the revs of a stopped engine die away.
  engineRPM = math::lerp(engineRPM, (target + engine::random::range(-50.0f, 50.0f)) * fuelInput, 2.0f * dt);

  // Checked against the new revs and before `fuelInput` is set, so a stall cuts the fuel in the
  // same step.
  if (drive::engine_stalls(engineRPM, minEngineRPM, engineStarting, canEngineStall)) engineRunning = false;
  fuelInput = engineRunning ? 1.0f : 0.0f;

  // `canGoReverseNow` goes in and comes back, so the rule can remember it between steps. This has
  // to come before `ApplyMotorTorque`, which needs the direction of this step.
  const drive::ReverseState r = drive::reverse_step(IsArena, brakeInput, forward, speed, autoReverse, canGoReverseNow);
  reversing = r.reversing;
  canGoReverseNow = r.canGoReverseNow;

  ApplyMotorTorque();

  const engine::Vec3 v = body->velocity();
  const engine::Vec3 capped = drive::capped_velocity(v, IsRacing || IsArena);
  // Written back only when the cap changed something, so an uncapped body is left alone.
  if (capped != v) body->set_velocity(capped);
}

// Writes torque to the driven wheels only; the other main wheels keep whatever `motor_torque` they
// had. The sides are worked out separately because the career rule applies a differential ratio to
// each.
void TorkCarControllerV2::ApplyMotorTorque() {
  auto set = [](const engine::Ref<engine::WheelCollider>& w, float torque) {
    if (engine::WheelCollider* c = w.get()) c->motor_torque = torque;
  };
  switch (_wheelTypeChoise) {
    case WheelType::AWD:
      set(FrontLeftWheelCollider, ApplyWheelTorque(true));
      set(FrontRightWheelCollider, ApplyWheelTorque(false));
      set(RearLeftWheelCollider, ApplyWheelTorque(true));
      set(RearRightWheelCollider, ApplyWheelTorque(false));
      break;
    case WheelType::RWD:
      set(RearLeftWheelCollider, ApplyWheelTorque(true));
      set(RearRightWheelCollider, ApplyWheelTorque(false));
      break;
    case WheelType::FWD:
      set(FrontLeftWheelCollider, ApplyWheelTorque(true));
      set(FrontRightWheelCollider, ApplyWheelTorque(false));
      break;
  }
  if (!ExtraRearWheelsCollider.empty() && applyEngineTorqueToExtraRearWheelColliders) {
    // The extra rear wheels take the left side's torque, worked out once for the whole list.
    const float torque = ApplyWheelTorque(true);
    for (const auto& w : ExtraRearWheelsCollider) set(w, torque);
  }
}

float TorkCarControllerV2::ApplyWheelTorque(bool leftSide) const {
  // The race rule takes neither a differential ratio nor a torque curve, so in races and arenas
  // both sides get the same torque and `leftSide` has no effect.
  if (IsRacing || IsArena)
    return drive::race_wheel_torque(reversing, speed, engineRunning, currentGear, boostInput, gasInput, engineTorque,
                                    totalGears, clutchInput);
  drive::CareerTorque t;
  t.speed = speed;
  t.maxspeed = maxspeed;
  t.front_left_rpm = rpm_of(FrontLeftWheelCollider.get());
  t.rear_left_rpm = rpm_of(RearLeftWheelCollider.get());
  t.engine_running = engineRunning;
  t.reversing = reversing;
  t.engineTorque = engineTorque;
  t.clutchInput = clutchInput;
  t.gasInput = gasInput;
  t.brakeInput = brakeInput;
  t.boostInput = boostInput;
  t.differential_ratio = leftSide ? differentialRatioLeft : differentialRatioRight;
  if (!engineTorqueCurve.empty()) {
    // The gear is clamped to the curves there are: with 5 curves, gear 6 uses index 4.
    const std::size_t g = static_cast<std::size_t>(
        std::clamp(currentGear, 0, static_cast<int>(engineTorqueCurve.size()) - 1));
    t.curve_value = engineTorqueCurve[g].evaluate(speed);
  } else {
    t.curve_value = 0;  // a truck without torque curves has no engine to speak of
  }
  return drive::career_wheel_torque(t);
}

void TorkCarControllerV2::Braking() {
  const drive::BrakeTorques b = drive::brake_torques(handbrakeInput, brakeInput, gasInput, reversing, brake);
  auto set = [](const engine::Ref<engine::WheelCollider>& w, const std::optional<float>& torque) {
    // An empty torque means the rule has no say on that wheel, so its last brake torque stays in
    // force; writing 0 instead would release it.
    if (engine::WheelCollider* c = w.get(); c && torque) c->brake_torque = *torque;
  };
  set(FrontLeftWheelCollider, b.front_left);
  set(FrontRightWheelCollider, b.front_right);
  set(RearLeftWheelCollider, b.rear_left);
  set(RearRightWheelCollider, b.rear_right);
}

void TorkCarControllerV2::Differential() {
  // Only front-wheel drive compares the front pair. All-wheel drive goes by the rear pair, and the
  // two ratios then serve both axles in `ApplyWheelTorque`.
  const bool front = _wheelTypeChoise == WheelType::FWD;
  const engine::WheelCollider* left = (front ? FrontLeftWheelCollider : RearLeftWheelCollider).get();
  const engine::WheelCollider* right = (front ? FrontRightWheelCollider : RearRightWheelCollider).get();
  const drive::DifferentialRatios d = drive::differential(rpm_of(left), rpm_of(right), useDifferential);
  differentialRatioLeft = d.left;
  differentialRatioRight = d.right;
  differentialDifference = d.difference;
}

void TorkCarControllerV2::UprightCorrection() {
  if (!MyTransform) return;
  const engine::Quat local = MyTransform->local_rotation();
  const engine::Quat target = drive::upright_target(targetRot, local);
  // With steps of 0.02 s each one turns the truck a fifth of the way: 30 degrees off a steady
  // target becomes 24, then 19.2. It blends instead of snapping, so a tilt fades over several
  // steps, and the menu scene leaves the truck's pose alone.
  if (scene_ != scene::Menu)
    MyTransform->set_local_rotation(math::slerp(local, target, 10.0f * Time::fixed_delta_time()));
}

void TorkCarControllerV2::on_collision_enter(const engine::Collision& c) { OnContact(c); }

}  // namespace game
