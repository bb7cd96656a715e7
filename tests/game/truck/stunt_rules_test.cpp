// The stunt, start and boost state machines, fed scripted samples frame by frame (wheels up or
// grounded, the gas pedal, the clock) without any physics.
#include "game/truck/stunt_rules.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/level_kind.hpp"

namespace game::stunt {
namespace {

// Step length for the wheelie tests; the jump tests further down advance by 0.02 s instead.
constexpr float kFrame = 1.0f / 60.0f;

// ---- Wheelies -----------------------------------------------------------------------------

// The four poses' clocks, as the controller keeps them, and what they reported.
struct Wheelies {
  // Both arrays are indexed in the order of kPoses. The clocks live here because a pose's time has
  // to carry over from one frame to the next.
  float timer[4] = {0, 0, 0, 0}, reward[4] = {0, 0, 0, 0};
  std::vector<std::pair<std::string, float>> reports;

  // Every pose is stepped in every frame, held or not, because a wheelie is reported by the step
  // in which its pose is no longer held. The temporary PoseClock has to refer to the array
  // entries, or the time gathered would be lost with it.
  void frame(WheelsUp up) {
    for (std::size_t i = 0; i < kPoses.size(); ++i) {
      PoseClock c{timer[i], reward[i]};
      if (auto v = wheelie_step(c, in_pose(kPoses[i].pose, up), kPoses[i].threshold, kFrame))
        reports.emplace_back(std::string(kPoses[i].message), *v);
    }
  }
  // Adding 0.5 rounds to the nearest whole frame, so a quotient falling just under 90 for 1.5 s
  // still gives 90 frames rather than 89.
  void hold(WheelsUp up, float seconds) {
    const int n = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < n; ++i) frame(up);
  }
};

constexpr WheelsUp kAllDown{};
// The flags run front left, front right, rear left, rear right, as this constant and the left-side
// one show together.
constexpr WheelsUp kFrontUp{true, true, false, false};
constexpr WheelsUp kBackUp{false, false, true, true};
constexpr WheelsUp kLeftUp{true, false, true, false};
constexpr WheelsUp kRightUp{false, true, false, true};

struct WheelieCase {
  const char* name;
  WheelsUp pose;
  float seconds;
  const char* message;  // null: nothing reported
  float value;
};

// The value is the time beyond the threshold plus the whole time held. Three seconds on the rear
// wheels give (3 - 2) + 3 = 4, and 1.5 s on the front ones give (1.5 - 1) + 1.5 = 2; the sides use
// a threshold of 0.5. Passing the threshold by a mere 0.05 s reports nothing.
TEST(Wheelies, AreReportedWhenTheyEndWithTimeBeyondTheThresholdPlusTheWholeTime) {
  const WheelieCase cases[] = {
      {"front 2.05 s: only 0.05 beyond", kFrontUp, 2.05f, nullptr, 0},
      {"front 3 s", kFrontUp, 3.0f, "FrontWheely", 4.0f},
      {"back 1.5 s", kBackUp, 1.5f, "BackWheely", 2.0f},
      {"left side 1 s", kLeftUp, 1.0f, "LeftSideWheely", 1.5f},
      {"right side 1 s, under the left side's name", kRightUp, 1.0f, "LeftSideWheely", 1.5f},
  };
  for (const WheelieCase& c : cases) {
    SCOPED_TRACE(c.name);
    Wheelies w;
    w.hold(c.pose, c.seconds);
    EXPECT_TRUE(w.reports.empty()) << "nothing while the pose is held";
    // One frame with all wheels down ends the pose, and that frame delivers the report.
    w.frame(kAllDown);
    if (!c.message) {
      EXPECT_TRUE(w.reports.empty());
      continue;
    }
    ASSERT_EQ(w.reports.size(), 1u);
    EXPECT_EQ(w.reports[0].first, c.message);
    // The held time enters the value twice, so an error of one frame in it shifts the result by
    // two.
    EXPECT_NEAR(w.reports[0].second, c.value, 2 * kFrame);
  }
}

// A pose needs its exact pair of wheels up and the other two down. A third wheel therefore ends a
// running wheelie with its normal report, just as landing does.
TEST(Wheelies, ThreeOrFourWheelsUpIsNoPoseAndEndsTheRunningOne) {
  EXPECT_FALSE(in_pose(Pose::Back, {true, false, true, true}));
  EXPECT_FALSE(in_pose(Pose::Front, {true, true, true, true}));
  Wheelies w;
  w.hold(kBackUp, 1.5f);
  w.frame({true, false, true, true});  // a front wheel lifts as well
  ASSERT_EQ(w.reports.size(), 1u);
  EXPECT_EQ(w.reports[0].first, "BackWheely");
  w.hold({true, true, true, true}, 3);  // flying: no pose runs
  EXPECT_EQ(w.reports.size(), 1u);
  // Ending a pose has to put its timer back to zero, or the next wheelie would start with time
  // already on the clock.
  for (float t : w.timer) EXPECT_EQ(t, 0);
}

// Racing rules out an event level (RacingEvent02) but not an arena (RacingArenaScene01), so the
// two flags cannot be judged separately. Plain scenes are not judged at all.
TEST(Wheelies, AreJudgedInEventLevelsAndArenasOnly) {
  struct Scene {
    const char* name;
    bool judged;
  };
  const Scene scenes[] = {
      {"Scene01", false},          {"Scene4", false},
      {"Event01", true},           {"RacingScene01", false},
      {"RacingEvent02", false},    {"RacingArenaScene01", true},
      {"RacingArenaScene4", true},  // the race arena of a later state
      {"FreeStyleEvent02", true},  {"FreeStyleArenaScene03", true},
  };
  for (const Scene& s : scenes) {
    const LevelKind k = classify_level(s.name);
    EXPECT_EQ(wheelies_judged(k.event, k.is_racing, k.is_arena), s.judged) << s.name;
  }
}

// ---- Jumps --------------------------------------------------------------------------------

// The controller's jump fields and a clock stepping at the physics rate.
struct Jump {
  // JumpCycleEnded starts out true, the state in which a first jump can begin; all the other flags
  // start cleared.
  bool NewJump = false, InJump = false, OffGround = false, GasOffForLanding = false, GaveOffGroundBoost = false,
       Landded = false, GaveLandedBoost = false, JumpCycleEnded = true, ShowFakeSlack = false;
  float OffGroundTimer = 0, LandedTimer = 0, FakeLeanTimer = 0;
  float now = 0;
  std::vector<JumpEvent> events;
  JumpStep last;

  // Initialised by position, so this list must keep the member order of JumpFlags; two swapped
  // bools would still compile. The members have to refer to the fields here, since the tests read
  // the results from them after the step.
  JumpFlags flags() {
    return {NewJump, InJump,      OffGround,       OffGroundTimer, GasOffForLanding, GaveOffGroundBoost,
            Landded, LandedTimer, GaveLandedBoost, JumpCycleEnded, ShowFakeSlack,    FakeLeanTimer};
  }
  // One physics step of 0.02 s.
  void step(bool grounded, float gas, bool high = true) {
    // The clock moves before the sample is taken, so the first step already sees 0.02 rather than
    // 0.
    now += 0.02f;
    last = jump_step(flags(), {grounded, high, gas, now});
    // Only the first count entries of the step's event array belong to this step.
    for (int i = 0; i < last.count; ++i) events.push_back(last.events[static_cast<std::size_t>(i)]);
  }
  // Holds one input for a rounded number of steps, with the wheels reported high enough
  // throughout; 0.3 s is 15 steps.
  void steps(float seconds, bool grounded, float gas) {
    const int n = static_cast<int>(seconds / 0.02f + 0.5f);
    for (int i = 0; i < n; ++i) step(grounded, gas);
  }
  int count(JumpEvent e) const {
    int n = 0;
    for (JumpEvent x : events) n += x == e;
    return n;
  }
};

// The limit of 5 is inclusive and applies to the lowest wheel: one wheel at 4.99 is enough to
// refuse the jump. Being airborne without the height starts nothing.
TEST(Jumps, BeginOnlyWithEveryWheelBottomAtFiveMetres) {
  EXPECT_FALSE(jump_height_reached({5, 5, 5, 4.99f}));
  EXPECT_TRUE(jump_height_reached({5, 5, 5, 5}));
  EXPECT_TRUE(jump_height_reached({7, 6, 5.5f, 5}));

  Jump j;
  j.step(false, 1, /*high=*/false);
  EXPECT_FALSE(j.OffGround) << "in the air, but below 5 m";
  j.step(false, 1, true);
  EXPECT_TRUE(j.OffGround);
  EXPECT_FALSE(j.JumpCycleEnded);
  EXPECT_TRUE(j.InJump) << "the new jump is taken up in the same step";
}

// Follows one full cycle. Each half is judged once by what the pedal does within a second: letting
// go after leaving the ground, then pressing again after touching down.
TEST(Jumps, ReleasingTheGasInTimeThenPressingItOnTouchDownIsPerfectBothWays) {
  Jump j;
  j.steps(0.2f, true, 1);  // rolling up to the ramp's lip with the gas down
  EXPECT_EQ(j.last.indicator, Indicator::Press);
  j.steps(0.3f, false, 1);  // off the ramp, gas still held: not judged yet
  EXPECT_EQ(j.count(JumpEvent::PerfectTakeOff), 0);
  EXPECT_EQ(j.last.indicator, Indicator::Release);
  EXPECT_TRUE(j.last.holder_shown);
  // A pedal at 0.9 already counts as let go, whereas on landing 0.01 already counts as pressed, so
  // the two checks use different limits.
  j.step(false, 0.9f);  // eased off within the first second
  EXPECT_EQ(j.count(JumpEvent::PerfectTakeOff), 1);
  EXPECT_FALSE(j.last.holder_shown);
  j.steps(1.5f, false, 0);  // flying
  EXPECT_EQ(j.count(JumpEvent::PerfectTakeOff), 1);
  EXPECT_EQ(j.count(JumpEvent::BadTakeOff), 0);
  j.step(true, 0);  // touch-down, gas off
  EXPECT_EQ(j.count(JumpEvent::TouchDown), 1);
  EXPECT_EQ(j.last.indicator, Indicator::Press);
  // Half a second on the ground without gas must give no verdict yet, since the driver still has
  // the rest of the second.
  j.steps(0.5f, true, 0);
  EXPECT_EQ(j.count(JumpEvent::PerfectLanding), 0);
  j.step(true, 0.01f);  // any gas within the second
  EXPECT_EQ(j.count(JumpEvent::PerfectLanding), 1);
  EXPECT_EQ(j.count(JumpEvent::BadLanding), 0);
  EXPECT_TRUE(j.JumpCycleEnded);
  EXPECT_FALSE(j.ShowFakeSlack);
}

// Runs the landing once without gas and once with full gas. Both must end badly, because after a
// bad take-off the pedal can no longer rescue the landing.
TEST(Jumps, ABadTakeOffAlwaysEndsInABadLandingOneSecondAfterTouchDown) {
  for (float landing_gas : {0.0f, 1.0f}) {
    SCOPED_TRACE(landing_gas);
    Jump j;
    j.steps(0.1f, true, 1);
    j.step(false, 1);  // off the lip
    // Taken after the first airborne step, which is where the second being measured begins. The
    // loop below gives up after 3 s, so a verdict that never comes fails the assertion instead of
    // hanging.
    const float take_off = j.now;
    // Holding the gas down through the first second.
    while (j.count(JumpEvent::BadTakeOff) == 0 && j.now < take_off + 3) j.step(false, 1);
    ASSERT_EQ(j.count(JumpEvent::BadTakeOff), 1);
    // The verdict can only fall on a step, so the tolerance is one step of 0.02 s plus a little
    // for rounding.
    EXPECT_NEAR(j.now - take_off, 1.0f, 0.021f);
    EXPECT_FALSE(j.last.holder_shown);
    j.steps(0.5f, false, 1);
    j.step(true, landing_gas);
    const float touch_down = j.now;
    while (j.count(JumpEvent::BadLanding) == 0 && j.now < touch_down + 3) j.step(true, landing_gas);
    EXPECT_EQ(j.count(JumpEvent::PerfectLanding), 0);
    ASSERT_EQ(j.count(JumpEvent::BadLanding), 1);
    EXPECT_NEAR(j.now - touch_down, 1.0f, 0.021f);
    EXPECT_TRUE(j.JumpCycleEnded);
    EXPECT_TRUE(j.ShowFakeSlack);
    // The rear wheels shake for a second, then the slack is cleared.
    const int jitters = j.count(JumpEvent::Jitter);
    j.steps(1.1f, true, landing_gas);
    // One second holds about 50 steps and a jitter is expected in nearly each; 45 leaves room at
    // both ends. The 1.1 s run goes past the end so that the slack is seen to clear.
    EXPECT_GE(j.count(JumpEvent::Jitter) - jitters, 45);
    EXPECT_FALSE(j.ShowFakeSlack);
  }
}

// There are three bands. At 3 the velocity is unchanged; at 12 it is replaced outright by 5 along
// forward, dropping the sideways and falling parts; at 20 only 10 is taken off along forward, so x
// and y survive.
TEST(Jumps, ThePenaltyDependsOnTheWorldZSpeed) {
  const engine::Vec3 forward{0, 0, 1};
  struct Case {
    float vz;
    engine::Vec3 expected;
  };
  const Case cases[] = {
      {3, {1, -2, 3}},    // too slow to lose anything
      {12, {0, 0, 5}},    // goes on at 5 m/s forward, the fall lost too
      {20, {1, -2, 10}},  // loses 10 m/s along forward
  };
  for (const Case& c : cases) {
    const engine::Vec3 v = speed_penalty({1, -2, c.vz}, forward);
    EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << c.vz;
    EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << c.vz;
    EXPECT_NEAR(v.z, c.expected.z, 1e-5f) << c.vz;
  }
}

TEST(Jumps, ARampTriggerBeginsANewJumpMidCycle) {
  Jump j;
  j.steps(0.1f, true, 1);
  j.steps(0.5f, false, 0);  // a perfect take-off: flying
  ASSERT_EQ(j.count(JumpEvent::PerfectTakeOff), 1);
  // Works through the same references as a step: it raises NewJump and clears InJump and
  // GasOffForLanding, which opens the take-off for a second verdict. The gas is still at 0, so the
  // very next step gives it.
  begin_jump(j.flags());  // "JumpingRamp" while in the air
  EXPECT_TRUE(j.NewJump);
  EXPECT_FALSE(j.InJump);
  EXPECT_FALSE(j.GasOffForLanding);
  j.step(false, 0);
  EXPECT_EQ(j.count(JumpEvent::Began), 2);
  EXPECT_EQ(j.count(JumpEvent::PerfectTakeOff), 2) << "the new take-off is judged again";
}

// ---- The race start and the dashboard ------------------------------------------------------

TEST(RaceStart, TheNeedleWindowAndTheIndicator) {
  // Both ends of the window, 70 and 112, count as perfect.
  EXPECT_FALSE(perfect_start(69.9f));
  EXPECT_TRUE(perfect_start(70));
  EXPECT_TRUE(perfect_start(112));
  EXPECT_FALSE(perfect_start(112.5f));
  EXPECT_EQ(start_indicator(101.9f), Indicator::Press);
  // The prompt changes inside the perfect window, 10 units before it closes at 112.
  EXPECT_EQ(start_indicator(102), Indicator::Release);
}

TEST(Dashboard, NeedleFormulas) {
  // (rpm - min / 1.5) / (min + max): with min 3000, max 7000 and 5000 rpm, 3000 / 10000.
  EXPECT_NEAR(rpm_needle_target(5000, 3000, 7000, kRPMNeedle), 20 + 140 * 0.3f, 1e-4f);
  // The needle runs from 20 to 160. Zero rpm gives (0 - 2000) / 10000 = -0.2, which would point
  // below the scale without the clamp.
  EXPECT_EQ(rpm_needle_target(0, 3000, 7000, kRPMNeedle), 20) << "clamped at the low end";
  EXPECT_EQ(rpm_needle_target(1e6f, 3000, 7000, kRPMNeedle), 160);
  // Half the pedal is half the sweep: 20 + 140 * 0.5 = 90.
  EXPECT_NEAR(rpm_needle_from_pedal(0.5f, kRPMNeedle), 90, 1e-4f);
  // Here 20 of 40 is half the scale. In the race case below, 80 of 4 * 40 = 160 is half as well,
  // hence the same angle.
  EXPECT_NEAR(kmh_needle(20, 40, false, kKMHNeedle), 65, 1e-4f);
  EXPECT_NEAR(kmh_needle(80, 40, true, kKMHNeedle), 65, 1e-4f) << "races read to four times the top speed";
  EXPECT_EQ(gear_readout(2, 100), 2);
  EXPECT_EQ(gear_readout(2, -9), 2);
  // Reverse shows from -10 downwards; at -9 the readout still gives the gear it was passed.
  EXPECT_EQ(gear_readout(2, -10), -1);
}

// ---- Boost and smoke --------------------------------------------------------------------------

TEST(Boost, RunsUntilItsTimerThenEndsOnce) {
  // The flag is passed by reference and cleared by the step that reaches the end time, which is
  // why Ended comes back once and later calls return None.
  bool on = true;
  EXPECT_EQ(boost_step(on, 3, 2.99f), BoostPhase::Running);
  EXPECT_EQ(boost_step(on, 3, 3), BoostPhase::Ended);
  EXPECT_FALSE(on);
  EXPECT_EQ(boost_step(on, 3, 3.1f), BoostPhase::None);
}

// The push is added per frame, so the slower class needs a larger one: about 180 frames of 0.01 at
// 60 fps, or 90 frames of 0.02 at 30 fps, both near 1.8.
TEST(Boost, ThePushOverThreeSecondsIsAboutTheSameOnBothDeviceClasses) {
  struct Case {
    bool high_quality;
    int fps;
  };
  for (const Case& c : {Case{true, 60}, Case{false, 30}}) {
    bool on = true;
    float pushed = 0;
    // Runs for ten seconds, well past the end of the boost, so any push after it would spoil the
    // sum.
    for (int f = 1; f <= 10 * c.fps; ++f) {
      const float now = static_cast<float>(f) / static_cast<float>(c.fps);
      if (boost_step(on, 3, now) == BoostPhase::Running) pushed += boost_frame_push(c.high_quality);
    }
    EXPECT_NEAR(pushed, 1.8f, 0.03f) << c.fps;
  }
}

// With the engine on, gas up to and including 0.05 idles at 4 and anything more tested gives 15.
// An empty result means no smoke: when the engine is off, whatever the gas, or when rolling at 20
// without gas.
TEST(Smoke, ExhaustRateFollowsGasSpeedAndEngine) {
  EXPECT_EQ(exhaust_rate(true, 0, 0), 4.0f);
  EXPECT_EQ(exhaust_rate(true, 0, 0.05f), 4.0f);
  EXPECT_EQ(exhaust_rate(true, 5, 0.06f), 15.0f);
  EXPECT_EQ(exhaust_rate(true, 20, 0), std::nullopt);
  EXPECT_EQ(exhaust_rate(false, 0, 1), std::nullopt);
}

// Slip of 0.3 in the second argument or 0.6 in the third is enough, while 0.2 with 0.4 is not. The
// last argument tells whether the wheel is smoking already, and Keep leaves that state alone.
TEST(Smoke, TyreSmokeNeedsSlipOnItsGroundAndSomeSpeedToStart) {
  EXPECT_EQ(wheel_smoke(true, 0, 0.6f, 0.5f, false), Smoke::Keep) << "spinning on sand at speed 0.5";
  EXPECT_EQ(wheel_smoke(true, 0, 0.6f, 2, false), Smoke::Start);
  EXPECT_EQ(wheel_smoke(true, 0.3f, 0, 2, false), Smoke::Start);
  // Slip counts by its size, so -0.3 sustains the smoke just as 0.3 starts it.
  EXPECT_EQ(wheel_smoke(true, -0.3f, 0, 2, true), Smoke::Keep);
  EXPECT_EQ(wheel_smoke(true, 0.2f, 0.4f, 2, true), Smoke::Stop);
  EXPECT_EQ(wheel_smoke(false, 1, 1, 5, true), Smoke::Stop) << "off its ground";
  // Nothing is smoking, so there is nothing to stop and the answer is Keep rather than Stop.
  EXPECT_EQ(wheel_smoke(false, 1, 1, 5, false), Smoke::Keep);
}

}  // namespace
}  // namespace game::stunt
