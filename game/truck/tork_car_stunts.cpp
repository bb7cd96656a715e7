// Stunt and start judging: the anti-roll forces and the jump judging of every physics step
// (`AntiRollBars`), the "JumpingRamp" message, the dashboard with the race-start judging
// (`DashboardGUI`) and its set-up. The judging itself is the state machines of stunt_rules.hpp;
// this file feeds them the truck's sample and carries out what they decide.
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/physics.hpp"
#include "game/common/messages.hpp"
#include "game/truck/stunt_rules.hpp"
#include "game/truck/tork_car_controller_v2.hpp"

namespace game {

using engine::Time;
namespace math = engine::math;

namespace {

std::string text_of(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

const engine::Color kPressColor{0.1f, 0.75f, 0.2f, 0.9f};
const engine::Color kReleaseColor{0.85f, 0.12f, 0.1f, 0.9f};

}  // namespace

// ---- Anti-roll and jumps, every physics step --------------------------------------------------

void TorkCarControllerV2::AntiRollBars() {
  engine::Rigidbody* body = rigid.get();
  engine::WheelCollider* wheels[4] = {FrontLeftWheelCollider.get(), FrontRightWheelCollider.get(),
                                      RearLeftWheelCollider.get(), RearRightWheelCollider.get()};
  // An airborne or missing wheel counts as fully extended, travel 1, and gets no force of its own.
  bool grounded[4] = {false, false, false, false};
  float travel[4] = {1, 1, 1, 1};
  for (int i = 0; i < 4; ++i) {
    engine::WheelCollider* w = wheels[i];
    if (!w) continue;
    engine::WheelHit hit;
    if (!w->get_ground_hit(hit)) continue;
    grounded[i] = true;
    const float y = w->transform().inverse_transform_point(hit.point).y;
    const float distance = w->settings.suspension_distance;
    // Travel runs from 0 when compressed to 1 when extended. Contact 0.5 below the centre with
    // radius 0.4 and suspension 0.2 gives (0.5 - 0.4) / 0.2 = 0.5. A suspension distance of zero
    // cannot be divided by, so it counts as extended.
    travel[i] = distance != 0 ? (-y - w->settings.radius) / distance : 1.0f;
  }
  // Front axle, then rear: the left wheel is pushed down by F, the right one up.
  for (int axle = 0; axle < 2 && body; ++axle) {
    const int left = axle * 2, right = left + 1;
    // With the left wheel in the air at 1, the right at 0.5 and antiRoll 5000, the force is 2500.
    // The left wheel is off the ground and gets none, and the right one is pushed up.
    const float force = (travel[left] - travel[right]) * antiRoll;
    if (grounded[left])
      body->add_force_at_position(wheels[left]->transform().up() * -force, wheels[left]->transform().position());
    if (grounded[right])
      body->add_force_at_position(wheels[right]->transform().up() * force, wheels[right]->transform().position());
  }
  if (IsRacing && canControl && !IsArena) JumpJudging(grounded);
}

void TorkCarControllerV2::JumpJudging(bool grounded[4]) {
  engine::WheelCollider* wheels[4] = {FrontLeftWheelCollider.get(), FrontRightWheelCollider.get(),
                                      RearLeftWheelCollider.get(), RearRightWheelCollider.get()};
  stunt::JumpSample s;
  s.any_grounded = grounded[0] || grounded[1] || grounded[2] || grounded[3];
  std::array<float, 4> bottoms{};
  // The wheel's lowest point in world height: a centre at 1.5 with radius 0.4 gives 1.1. A missing
  // wheel counts as 0.
  for (int i = 0; i < 4; ++i)
    bottoms[static_cast<std::size_t>(i)] = wheels[i] ? wheels[i]->transform().position().y - wheels[i]->settings.radius
                                                     : 0.0f;
  s.high_enough = stunt::jump_height_reached(bottoms);
  s.gas = gasPedal ? gasPedal->input : 0.0f;
  s.now = Time::time();

  if (GasIndicatorGO) GasIndicatorGO->set_active(true);
  // The fields go over by position, so their order must match the state type, and JumpingRamp
  // passes the same list.
  const stunt::JumpStep step = stunt::jump_step(
      {NewJump, InJump, OffGround, OffGroundTimer, GasOffForLanding, GaveOffGroundBoost, Landded, LandedTimer,
       GaveLandedBoost, JumpCycleEnded, ShowFakeSlack, FakeLeanTimer},
      s);

  engine::Rigidbody* body = rigid.get();
  const engine::Vec3 forward = MyTransform ? MyTransform->forward() : math::kForward;
  // Adds to the present velocity along the truck's forward, so speed already gained is kept.
  // Perfect take-off and perfect landing both add kBoostPush; the figures in their log lines are
  // fixed text.
  auto push = [&] {
    if (!body) return;
    body->set_velocity(body->velocity() + forward * stunt::kBoostPush);
    engine::log::debug("rigid.velocity.z " + text_of(body->velocity().z));
  };
  auto penalty = [&] {
    if (body) body->set_velocity(stunt::speed_penalty(body->velocity(), forward));
  };
  // One step can report several events. They are carried out in the order given, and only the
  // first count entries are read.
  for (int i = 0; i < step.count; ++i) {
    switch (step.events[static_cast<std::size_t>(i)]) {
      case stunt::JumpEvent::Began:
        engine::log::debug("InJump");
        break;
      case stunt::JumpEvent::PerfectTakeOff:
        push();
        MakeBoostFlame();
        engine::log::debug("Giving boost 1.5");
        game_object().send(msg::PerfectTakeOff);
        break;
      case stunt::JumpEvent::BadTakeOff:
        penalty();
        JitterRearWheels();
        engine::log::debug("Giving slack 1");
        game_object().send(msg::BadTakeOff);
        break;
      case stunt::JumpEvent::TouchDown:
        engine::log::debug(std::string("InJump false  GasOffForLanding: ") + (GasOffForLanding ? "True" : "False"));
        break;
      case stunt::JumpEvent::PerfectLanding:
        push();
        MakeBoostFlame();
        engine::log::debug("Giving boost 2");
        game_object().send(msg::PerfectLanding);
        break;
      case stunt::JumpEvent::BadLanding:
        penalty();
        JitterRearWheels();
        engine::log::debug("Giving slack 1");
        game_object().send(msg::BadLanding);
        break;
      case stunt::JumpEvent::Jitter:
        JitterRearWheels();
        break;
    }
  }
  // Comes last, so the step's holder_shown has the final word over the set_active(true) above.
  ShowGasIndicator(step.indicator, step.holder_shown);
}

void TorkCarControllerV2::JitterRearWheels() {
  // This changes only the rear wheels' rotation values, by a random step for each; the body is not
  // pushed.
  _rotationValueRL += static_cast<float>(engine::random::range_inclusive(-200, -100));
  _rotationValueRR += static_cast<float>(engine::random::range_inclusive(-200, -100));
}

void TorkCarControllerV2::ShowGasIndicator(stunt::Indicator text, bool shown) {
  // Keep leaves the label and colour as they are, but the visibility is still applied.
  if (text != stunt::Indicator::Keep) {
    const bool press = text == stunt::Indicator::Press;
    if (engine::ui::Label* l = GasIndicatorLabel.get()) l->set_text(press ? "Press" : "Release");
    if (engine::ui::Sprite* s = GasIndicator.get()) s->color = press ? kPressColor : kReleaseColor;
  }
  if (GasIndicatorGO) GasIndicatorGO->set_active(shown);
}

void TorkCarControllerV2::JumpingRamp() {
  // Only opens the jump state; the take-off and landing are judged by JumpJudging.
  stunt::begin_jump({NewJump, InJump, OffGround, OffGroundTimer, GasOffForLanding, GaveOffGroundBoost, Landded,
                     LandedTimer, GaveLandedBoost, JumpCycleEnded, ShowFakeSlack, FakeLeanTimer});
}

engine::Routine TorkCarControllerV2::ResetJump() {
  co_await engine::wait_seconds(1.0f);
  NewJump = false;
}

// ---- The dashboard and the race start, every frame --------------------------------------------

void TorkCarControllerV2::DashboardSetup() {
  TorkDashboardInputs* inputs = engine().find_object_of_type<TorkDashboardInputs>();
  UIInputs = inputs;
  if (!inputs) return;  // DashboardGUI reports it and switches the dashboard off
  // Only the needles of the chosen type are filled, and DashboardGUI turns only those, so the type
  // must not change after this set-up without running it again.
  if (_dashboardType == DashboardType::DeckDashboard) {
    RPMNeedleDeck = inputs->RPMNeedleDeck;
    KMHNeedleDeck = inputs->KMHNeedleDeck;
  } else {
    RPMNeedle = inputs->RPMNeedle;
    KMHNeedle = inputs->KMHNeedle;
  }
}

void TorkCarControllerV2::DashboardGUI() {
  TorkDashboardInputs* in = UIInputs.get();
  if (!in) {
    engine::log::error("The dashboard is on but the scene has no TorkDashboardInputs: dashboard switched off");
    dashBoard = false;
    return;
  }
  const float dt = Time::delta_time();
  const bool deck = _dashboardType == DashboardType::DeckDashboard;
  // The race's countdown: the needle follows the gas pedal and is judged at "GO".
  const bool countdown = deck && IsRacing && !canControl;
  const float gas = gasPedal ? gasPedal->input : 0.0f;
  const stunt::NeedleRange rpm_range{minimumRPMNeedleAngle, maximumRPMNeedleAngle};
  const stunt::NeedleRange kmh_range{minimumKMHNeedleAngle, maximumKMHNeedleAngle};

  // The factor is the frame time alone: at 0.02 s the readout closes 2 percent of the gap to the
  // pedal's value, so it lags behind.
  in->RPM = countdown ? math::lerp(in->RPM, engineRPM * gas, dt) : engineRPM;
  in->KMH = speed;
  in->Gear = stunt::gear_readout(currentGear, FrontLeftWheelCollider ? FrontLeftWheelCollider->rpm() : 0.0f);

  RPMNeedleRotation = countdown ? stunt::rpm_needle_from_pedal(gas, rpm_range)
                                : stunt::rpm_needle_target(engineRPM, minEngineRPM, maxEngineRPM, rpm_range);

  // SatPerfectStart lets this run once, on the first call with control. The countdown branch below
  // no longer runs then, so PerfectStartValue still holds what its last call left.
  if (deck && IsRacing && canControl && !SatPerfectStart) {
    SatPerfectStart = true;
    const float s = PerfectStartValue;
    engine::Rigidbody* body = rigid.get();
    if (stunt::perfect_start(s)) {
      game_object().send(msg::PerfectStartRacing);
      BoostOn();
      engine::log::debug("PerfectStartValue: " + text_of(s));
      chassisVerticalLean = engine::random::range(-2.0f, -0.5f);
      if (body) {
        body->set_angular_velocity({chassisVerticalLean, 0, 0});
        const engine::Vec3 forward = MyTransform ? MyTransform->forward() : math::kForward;
        body->set_velocity(body->velocity() + forward * stunt::kBoostPush);
        engine::log::debug("rigid.velocity.z " + text_of(body->velocity().z));
      }
    } else {
      game_object().send(msg::BadStartRacing);
      if (body) body->set_velocity(engine::Vec3(0));
      // FakeLeanTimer and ShowFakeSlack belong to the state that JumpJudging passes to jump_step,
      // which is how a bad start reaches it.
      FakeLeanTimer = Time::time() + 1;
      ShowFakeSlack = true;
    }
  }

  KMHNeedleRotation = stunt::kmh_needle(speed, maxspeed, deck && (IsRacing || IsArena), kmh_range);

  if (countdown) {
    // PerfectStartValue follows the smoothed needle, not the pedal, so a stab at the gas just
    // before the start moves it only a little. In normal driving the factor is five times larger:
    // 10 percent at 0.02 s instead of 2.
    smoothedNeedleRotation = math::lerp(smoothedNeedleRotation, RPMNeedleRotation, dt);
    PerfectStartValue = smoothedNeedleRotation;
    // The holder's own active state is passed back in, so only text and colour can change here.
    ShowGasIndicator(stunt::start_indicator(smoothedNeedleRotation), GasIndicatorGO && GasIndicatorGO->active_self());
  } else {
    smoothedNeedleRotation = math::lerp(smoothedNeedleRotation, RPMNeedleRotation, 5 * dt);
  }

  auto turn = [](engine::Transform* t, float angle) {
    if (!t) return;
    engine::Vec3 e = t->local_euler_angles();
    // The sign is flipped, so an angle of 90 is written as -90. x and y are kept as they were set.
    e.z = -angle;
    t->set_local_euler_angles(e);
  };
  if (deck) {
    turn(RPMNeedleDeck ? &RPMNeedleDeck->transform() : nullptr, smoothedNeedleRotation);
    turn(KMHNeedleDeck ? &KMHNeedleDeck->transform() : nullptr, KMHNeedleRotation);
  } else {
    turn(RPMNeedle.get(), smoothedNeedleRotation);
    turn(KMHNeedle.get(), KMHNeedleRotation);
  }
}

}  // namespace game
