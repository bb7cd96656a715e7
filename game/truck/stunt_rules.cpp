/*
 * Turns per-step readings of the truck into verdicts on wheelies, jumps, boosts, smoke and
 * dashboard needles, keeping no state of its own. A wheelie goes from `in_pose` to `wheelie_step`,
 * which adds up time on the caller's clocks and reports when the pose ends. A jump is armed by
 * `begin_jump` and carried through take-off, touch-down and landing by repeated `jump_step` calls
 * on the same flags. Those calls need a clock that keeps running forward, since deadlines are
 * stored as absolute times.
 */
#include "game/truck/stunt_rules.hpp"

#include <cmath>

#include "game/common/messages.hpp"

namespace game::stunt {

namespace math = engine::math;

// ---- Wheelies -------------------------------------------------------------------------------

const std::array<PoseRule, 4> kPoses = {{
    {Pose::Front, 2.0f, msg::FrontWheely},
    {Pose::Back, 1.0f, msg::BackWheely},
    {Pose::LeftSide, 0.5f, msg::LeftSideWheely},
    {Pose::RightSide, 0.5f, msg::LeftSideWheely},
}};

bool in_pose(Pose p, WheelsUp u) {
  switch (p) {
    case Pose::Front:
      return u.front_left && u.front_right && !u.rear_left && !u.rear_right;
    case Pose::Back:
      return u.rear_left && u.rear_right && !u.front_left && !u.front_right;
    case Pose::LeftSide:
      return u.front_left && u.rear_left && !u.front_right && !u.rear_right;
    case Pose::RightSide:
      return u.front_right && u.rear_right && !u.front_left && !u.rear_left;
  }
  return false;
}

bool wheelies_judged(bool event, bool is_racing, bool is_arena) { return event && (!is_racing || is_arena); }

// `c` is passed by value but holds references, so the additions land in the caller's fields. With
// a threshold of 0.5 and frames of 0.25 s, four held frames bring the timer to 1.0 and the reward
// to 0.75, as counting starts with the second frame; the first frame out of the pose returns 1.75.
std::optional<float> wheelie_step(PoseClock c, bool held, float threshold, float dt) {
  if (held) {
    c.timer += dt;
    if (c.timer >= threshold) c.reward += dt;
    return std::nullopt;
  }
  std::optional<float> report;
  if (c.reward >= 0.1f) {
    c.reward += c.timer;
    report = c.reward;
  }
  // Both clocks are cleared even when nothing is reported, so short lifts don't add up to a
  // wheelie.
  c.reward = 0;
  c.timer = 0;
  return report;
}

// ---- Jumps ----------------------------------------------------------------------------------

bool jump_height_reached(const std::array<float, 4>& bottoms) {
  // The comparison is written negated so that a NaN height fails it too.
  for (float b : bottoms)
    if (!(b >= kJumpHeight)) return false;
  return true;
}

bool JumpStep::has(JumpEvent e) const {
  for (int i = 0; i < count; ++i)
    if (events[static_cast<std::size_t>(i)] == e) return true;
  return false;
}

// Leaves the timers alone: the next `jump_step` sees `NewJump` and opens the one-second window
// from its own clock. Clearing `JumpCycleEnded` keeps the height test from starting a second jump
// before a landing has ended this one.
void begin_jump(JumpFlags f) {
  f.NewJump = true;
  f.Landded = false;
  f.GasOffForLanding = false;
  f.GaveOffGroundBoost = false;
  f.GaveLandedBoost = false;
  f.InJump = false;
  f.OffGround = true;
  f.JumpCycleEnded = false;
}

JumpStep jump_step(JumpFlags f, const JumpSample& s) {
  JumpStep out;
  // Without a second argument the text changes and the holder stays as the step last set it.
  auto indicate = [&out](Indicator i, std::optional<bool> shown = std::nullopt) {
    out.indicator = i;
    if (shown) out.holder_shown = *shown;
  };
  out.holder_shown = true;

  // Jump start.
  if (!s.any_grounded && f.JumpCycleEnded && !f.OffGround) {
    // The `NewJump` block comes later in the same step, so a jump begun here is taken up at once.
    if (s.high_enough) begin_jump(f);
  } else if (!f.InJump && !f.Landded) {
    indicate(Indicator::Press);
  }

  if (f.NewJump) {
    f.OffGroundTimer = s.now + 1;
    f.InJump = true;
    f.NewJump = false;
    f.GasOffForLanding = false;
    f.GaveOffGroundBoost = false;
    out.add(JumpEvent::Began);
    indicate(Indicator::Release, true);
  }

  // Take-off: the gas must come off within the first second.
  if (f.InJump && f.OffGround) {
    // A jump taken up at 10.0 has until 11.0: gas eased below 1 at 10.4 is a perfect take-off.
    // `GaveOffGroundBoost` then blocks both branches, so a jump gets one take-off verdict at most.
    if (!f.GaveOffGroundBoost && s.now < f.OffGroundTimer) {
      indicate(Indicator::Release);
      if (s.gas < 1) {
        indicate(Indicator::Release, false);
        f.GasOffForLanding = true;
        f.GaveOffGroundBoost = true;
        out.add(JumpEvent::PerfectTakeOff);
      }
    } else if (f.OffGround && !f.GaveOffGroundBoost && s.now >= f.OffGroundTimer) {
      // Passes the current text back in, so only the holder is hidden.
      indicate(out.indicator, false);
      f.OffGround = false;
      out.add(JumpEvent::BadTakeOff);
    }
  }

  // Touch-down.
  if (f.InJump && !f.Landded && s.any_grounded) {
    // Clearing `OffGround` ends the take-off window. A touch-down inside it with the gas still
    // full gives no take-off event, and with `GasOffForLanding` unset the landing can only end as
    // `BadLanding`.
    f.Landded = true;
    f.LandedTimer = s.now + 1;
    f.InJump = false;
    f.OffGround = false;
    out.add(JumpEvent::TouchDown);
    indicate(Indicator::Press, true);
  }

  // Landing: the gas must go on again within a second of touch-down, after a perfect take-off.
  if (f.Landded && !f.GaveLandedBoost) {
    if (f.GasOffForLanding && s.now < f.LandedTimer) {
      indicate(Indicator::Press, true);
      if (s.gas > 0) {
        f.Landded = false;
        f.GaveLandedBoost = true;
        f.JumpCycleEnded = true;
        out.add(JumpEvent::PerfectLanding);
      }
    } else if (s.now >= f.LandedTimer) {
      indicate(Indicator::Press, true);
      f.Landded = false;
      f.FakeLeanTimer = s.now + 1;
      f.ShowFakeSlack = true;
      f.JumpCycleEnded = true;
      out.add(JumpEvent::BadLanding);
    }
  }

  // The rear wheels shake while the slack shows.
  if (f.ShowFakeSlack) {
    if (s.now < f.FakeLeanTimer)
      out.add(JumpEvent::Jitter);
    else
      f.ShowFakeSlack = false;
  }
  return out;
}

engine::Vec3 speed_penalty(engine::Vec3 v, engine::Vec3 forward) {
  if (v.z >= 15) return v - forward * 10.0f;
  if (v.z >= 5) return forward * 5.0f;
  return v;
}

// ---- The race start and the dashboard ---------------------------------------------------------

bool perfect_start(float needle) { return needle >= 70 && needle <= 112; }

float rpm_needle_target(float engine_rpm, float min_rpm, float max_rpm, NeedleRange r) {
  // With min 900, max 5100 and the engine at 3600 the fraction is (3600 - 600) / 6000 = 0.5, which
  // puts the rev needle at 90 degrees.
  return math::lerp(r.minimum, r.maximum, (engine_rpm - min_rpm / 1.5f) / (min_rpm + max_rpm));
}

float rpm_needle_from_pedal(float gas, NeedleRange r) { return math::lerp(r.minimum, r.maximum, gas); }

float kmh_needle(float speed, float maxspeed, bool race_or_arena, NeedleRange r) {
  const float top = race_or_arena ? maxspeed * 4 : maxspeed;
  return math::lerp(r.minimum, r.maximum, top != 0 ? speed / top : 0.0f);
}

float gear_readout(int current_gear, float front_left_rpm) {
  return front_left_rpm <= -10 ? -1.0f : static_cast<float>(current_gear);
}

Indicator start_indicator(float smoothed_needle) {
  return smoothed_needle < 102 ? Indicator::Press : Indicator::Release;
}

// ---- Boost and smoke --------------------------------------------------------------------------

float boost_frame_push(bool high_quality_device) { return high_quality_device ? 0.01f : 0.02f; }

// The flag is cleared in the call that returns `Ended`, so the caller sees the end once per boost.
BoostPhase boost_step(bool& IsBoost, float BoostTimer, float now) {
  if (!IsBoost) return BoostPhase::None;
  if (now < BoostTimer) return BoostPhase::Running;
  IsBoost = false;
  return BoostPhase::Ended;
}

std::optional<float> exhaust_rate(bool engine_running, float speed, float gas) {
  if (!engine_running || speed >= 20) return std::nullopt;
  return gas > 0.05f ? 15.0f : 4.0f;
}

Smoke wheel_smoke(bool on_its_ground, float sideways_slip, float forward_slip, float speed, bool emitting) {
  if (!on_its_ground) return emitting ? Smoke::Stop : Smoke::Keep;
  const bool slipping = std::abs(sideways_slip) > 0.25f || std::abs(forward_slip) > 0.5f;
  // A slipping wheel at speed 1 or less doesn't start smoke, but smoke that is already on carries
  // on.
  if (slipping) return (!emitting && speed > 1) ? Smoke::Start : Smoke::Keep;
  return emitting ? Smoke::Stop : Smoke::Keep;
}

}  // namespace game::stunt
