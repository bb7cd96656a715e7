// The drive controller's boost, flames, exhaust smoke, jump and race-start judging and dashboard,
// on the headless truck rig: what it sends its own object (a message spy), what its source plays
// (the silent mixer's record) and what it does to the body.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/audio/mixer.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/builder.hpp"
#include "game/truck/dashboard.hpp"
#include "truck_rig.hpp"

namespace game {
namespace {

using testing_rig::RigOptions;
using testing_rig::TruckTest;

// Counts the stunt, start and boost messages sent to the truck.
class Spy final : public engine::Behaviour {
 public:
  // Each message needs a registration here and a handler that raises its counter; the tests look
  // the counter up by the handler's string.
  Spy() {
    on(msg::BoostOff, &Spy::OnBoostOff);
    on(msg::PerfectTakeOff, &Spy::OnPerfectTakeOff);
    on(msg::BadTakeOff, &Spy::OnBadTakeOff);
    on(msg::PerfectLanding, &Spy::OnPerfectLanding);
    on(msg::BadLanding, &Spy::OnBadLanding);
    on(msg::PerfectStartRacing, &Spy::OnPerfectStart);
    on(msg::BadStartRacing, &Spy::OnBadStart);
  }
  std::map<std::string, int> got;
  // Looks up without inserting, so it works on a const spy and a message that never came reads as
  // 0. A misspelt name reads as 0 too, so checks for absence depend on the exact key.
  int operator[](const std::string& name) const {
    auto it = got.find(name);
    return it == got.end() ? 0 : it->second;
  }

 private:
  void OnBoostOff() { ++got["BoostOff"]; }
  void OnPerfectTakeOff() { ++got["PerfectTakeOff"]; }
  void OnBadTakeOff() { ++got["BadTakeOff"]; }
  void OnPerfectLanding() { ++got["PerfectLanding"]; }
  void OnBadLanding() { ++got["BadLanding"]; }
  void OnPerfectStart() { ++got["PerfectStartRacing"]; }
  void OnBadStart() { ++got["BadStartRacing"]; }
};

// Switches for what a scene gets beyond the plain rig; tests name just the fields they change.
struct Extras {
  TorkCarControllerV2::DashboardType dashboard = TorkCarControllerV2::DashboardType::UIDashboard;
  bool dash_on = false;      // the controller's `dashBoard`
  bool dash_inputs = false;  // the scene has the dashboard's inputs
  bool gas_indicator = false;
  bool held = false;  // `canControl` cleared before the set-up, as the level controller does in races
};

class StuntTest : public TruckTest {
 protected:
  // Builds the scene in a callback run by the load, so rig and spy point at the new truck on
  // return and the counts start from zero. The scene's name matters: the controller judges races,
  // arenas and plain scenes differently. Tests that load more than once use a different name each
  // time.
  testing_rig::Rig& load_with(const std::string& scene, RigOptions o, Extras x = {}) {
    registry.add(scene, 1, [this, o, x](engine::Engine& e) {
      rig = testing_rig::build_rig(e, o);
      rig.truck->add_component<engine::AudioSource>()->play_on_awake = false;  // MyAudio
      spy = rig.truck->add_component<Spy>();
      TorkCarControllerV2& d = *rig.drive;
      d.dashBoard = x.dash_on;
      // Cleared while the scene is being built, so the controller is already held when its first
      // frame comes.
      if (x.held) d.canControl = false;
      d._dashboardType = x.dashboard;
      // Dashboard and indicator share one UI root, made only if at least one of them is wanted.
      if (x.dash_inputs || x.gas_indicator) {
        const engine::ui::UiRootParts ui = engine::ui::make_ui_root(e);
        if (x.dash_inputs) dashboard = build_dashboard(e, ui.parent());
        if (x.gas_indicator) {
          indicator = build_gas_indicator(e, ui.parent());
          attach_gas_indicator(d, indicator);
        }
      }
    });
    eng.load_scene(scene);
    eng.step(0.0f);
    return rig;
  }
  TorkCarControllerV2& drive() { return *rig.drive; }
  float vz() { return body().velocity().z; }
  // One-shots of the truck's flame clip since the last clear.
  int flame_sounds() {
    // A play counts if it is both a one-shot and the flame clip, so engine loops and other effects
    // in the record are left out.
    int n = 0;
    for (const engine::PlayRecord& r : mixer.played()) n += r.one_shot && r.clip == drive().FlameSound->name();
    return n;
  }

  // Members are set up after the base class, so the engine the mixer is attached to already
  // exists.
  engine::AudioSystem mixer{&eng, {engine::AudioBackend::Silent}};
  Spy* spy = nullptr;
  DashboardParts dashboard;
  GasIndicatorParts indicator;
};

// ---- Boost ------------------------------------------------------------------------------------

TEST_F(StuntTest, TwoBoostsASecondApartAddTwentyAndEndOnceThreeSecondsAfterTheSecond) {
  load_with("Scene01", {.mobile = true});
  seconds(2.5);  // the engine starts
  const float before = vz();
  drive().BoostOn();
  // The push arrives inside the call itself, before another frame runs, so the speed can be
  // compared at once.
  EXPECT_NEAR(vz() - before, 10, 1e-3f);
  seconds(1);
  const float mid = vz();
  drive().BoostOn();
  EXPECT_NEAR(vz() - mid, 10, 1e-3f);
  EXPECT_GT(vz(), 15) << "both pushes are still in the velocity";
  // This is 3.9 s after the first boost yet only 2.9 s after the second. That the boost still runs
  // shows that the second call restarted the timer.
  seconds(2.9);
  EXPECT_EQ((*spy)["BoostOff"], 0);
  EXPECT_TRUE(drive().IsBoost);
  seconds(0.2);
  EXPECT_EQ((*spy)["BoostOff"], 1);
  EXPECT_FALSE(drive().IsBoost);
  // Waits out another full boost length to show that the message is not repeated.
  seconds(3);
  EXPECT_EQ((*spy)["BoostOff"], 1);
}

// A boost ends only in the touch pedals' reader: held before a start, or on the keys' reader, it
// never ends from the controller.
TEST_F(StuntTest, ABoostEndsOnlyWhileDrivenByTheOnScreenPedals) {
  struct Case {
    const char* scene;
    bool mobile;
    bool held;
  };
  for (const Case& c : {Case{"Scene01", true, true}, Case{"Scene02", false, false}}) {
    SCOPED_TRACE(c.scene);
    load_with(c.scene, {.mobile = c.mobile});
    seconds(2.5);
    // Control is taken away only after the engine has had its 2.5 s to start, so being held is the
    // one thing that differs from an ordinary boost.
    if (c.held) drive().canControl = false;
    drive().BoostOn();
    // Five seconds is well beyond the three after which a boost ends under the touch pedals.
    seconds(5);
    EXPECT_TRUE(drive().IsBoost);
    EXPECT_EQ((*spy)["BoostOff"], 0);
  }
}

TEST_F(StuntTest, TheBoostFlameBurnsTwoSecondsWithOneFlameSound) {
  load_with("Scene01", {.mobile = false});  // the keys' reader leaves the exhaust flames alone
  seconds(2.5);
  ASSERT_NE(drive().FlameEmitter.get(), nullptr);
  // Drops whatever the set-up has played, so the single record expected below can only be the
  // flame.
  mixer.clear_played();
  drive().MakeBoostFlame();
  EXPECT_TRUE(drive().FlameEmitter->emit);
  EXPECT_TRUE(drive().MadeFlameSound);
  ASSERT_EQ(mixer.played().size(), 1u);
  EXPECT_TRUE(mixer.played()[0].one_shot);
  EXPECT_EQ(mixer.played()[0].clip, drive().FlameSound->name());
  // The checks at 1.9 s and 2.1 s bracket the two-second burn without depending on the exact frame
  // in which it ends.
  seconds(1.9);
  EXPECT_TRUE(drive().FlameEmitter->emit);
  seconds(0.2);
  EXPECT_FALSE(drive().FlameEmitter->emit);
  EXPECT_FALSE(drive().MadeFlameSound);
}

TEST_F(StuntTest, ExhaustSmokeIdlesAtFourWithTheEngineRunningAndIsOffWithoutIt) {
  load_with("Scene01", {.mobile = true});
  seconds(2.5);
  ASSERT_EQ(drive().exhaustGas.size(), 2u);
  for (const auto& p : drive().exhaustGas) {
    EXPECT_TRUE(p->emission_enabled);
    EXPECT_EQ(p->emission_rate, 4);
  }
  // Full gas lifts the rate from the idling 4 to 15.
  rig.gas->OnPress(true);
  seconds(0.2);
  EXPECT_EQ(drive().exhaustGas[0]->emission_rate, 15);

  // Loading again replaces the rig, so the loop below reads the pipes of the new truck, whose
  // engine was never started.
  load_with("Scene02", {.mobile = true, .runEngineAtAwake = false});
  seconds(1);
  for (const auto& p : drive().exhaustGas) EXPECT_FALSE(p->emission_enabled);
}

// ---- Jumps ------------------------------------------------------------------------------------

TEST_F(StuntTest, APerfectTakeOffInASideViewRacePushesOnWithAFlameAndItsSound) {
  // At a height of 60 with no ground below, every wheel is far above the 5 m a jump needs, so the
  // jump begins without a ramp.
  load_with("RacingScene01", {.mobile = true, .ground = false, .position = {0, 60, 0}}, {.gas_indicator = true});
  mixer.clear_played();
  frames(3);  // the jump begins, and with the gas released the take-off is perfect at once
  EXPECT_EQ((*spy)["PerfectTakeOff"], 1);
  // The truck starts without forward speed, so nearly all of this is the take-off's push of 10.
  EXPECT_NEAR(vz(), 10, 0.3f);
  EXPECT_TRUE(drive().GasOffForLanding);
  EXPECT_EQ(flame_sounds(), 1);
  EXPECT_TRUE(indicator.holder->active_self()) << "shown again in every judged step";
  EXPECT_EQ(indicator.label->text(), "Release");
}

TEST_F(StuntTest, APerfectLandingNeedsTheGasWithinASecondOfTouchDown) {
  // Starts 20 up with ground below: high enough for a jump to begin and low enough to land within
  // the loop further down.
  load_with("RacingScene01", {.mobile = true, .position = {0, 20, 0}}, {.gas_indicator = true});
  mixer.clear_played();
  frames(3);
  ASSERT_EQ((*spy)["PerfectTakeOff"], 1);
  // Steps one frame at a time to stop right at touch-down, while the second for pressing the gas
  // has only just begun. The limit of 300 frames keeps a truck that never lands from hanging the
  // test.
  for (int i = 0; i < 300 && !drive().Landded; ++i) frames(1);
  ASSERT_TRUE(drive().Landded) << "touched down";
  EXPECT_EQ(indicator.label->text(), "Press");
  const float before = vz();
  rig.gas->OnPress(true);
  frames(2);
  EXPECT_EQ((*spy)["PerfectLanding"], 1);
  EXPECT_EQ((*spy)["BadLanding"], 0);
  // A lower bound rather than an exact push, since the wheels are on the ground and the tyres act
  // on the speed as well.
  EXPECT_GT(vz(), before + 8);
  // The record was last cleared before the take-off, so this is one flame for the take-off and one
  // for the landing.
  EXPECT_EQ(flame_sounds(), 2);
  EXPECT_TRUE(drive().JumpCycleEnded);
}

// Uses the same drop from 60 without ground that gives a perfect take-off in the side-view race,
// so the silence here comes from the kind of scene. The cycle flag staying true shows that no jump
// was even begun.
TEST_F(StuntTest, NoJumpIsJudgedInArenas) {
  for (const char* scene : {"RacingArenaScene01", "FreeStyleArenaScene01"}) {
    SCOPED_TRACE(scene);
    load_with(scene, {.mobile = true, .ground = false, .position = {0, 60, 0}});
    frames(30);
    EXPECT_EQ((*spy)["PerfectTakeOff"] + (*spy)["BadTakeOff"], 0);
    EXPECT_TRUE(drive().JumpCycleEnded);
  }
}

// ---- The race start ---------------------------------------------------------------------------

TEST_F(StuntTest, TheStartIsJudgedOnceFromTheNeedleAtGo) {
  struct Case {
    const char* scene;
    float needle;
    bool perfect;
  };
  // Both ends of the window are tried, 70 and 112, and then a value just beyond it.
  for (const Case& c :
       {Case{"RacingScene01", 70, true}, Case{"RacingScene02", 112, true}, Case{"RacingScene03", 112.5f, false}}) {
    SCOPED_TRACE(c.needle);
    load_with(c.scene, {.mobile = true},
              {.dashboard = TorkCarControllerV2::DashboardType::DeckDashboard,
               .dash_on = true,
               .dash_inputs = true,
               .held = true});
    seconds(2.5);  // the countdown
    // While the truck is held nothing may be judged, however long the countdown lasts.
    EXPECT_FALSE(drive().SatPerfectStart);
    // A rolling speed makes both outcomes visible: a perfect start adds to the 3, a bad one wipes
    // it out.
    body().set_velocity({0, 0, 3});
    // Written after the countdown, because the countdown keeps setting this field from the needle
    // and would overwrite an earlier value.
    drive().PerfectStartValue = c.needle;
    drive().canControl = true;  // "GO"
    frames(1);
    EXPECT_TRUE(drive().SatPerfectStart);
    EXPECT_EQ((*spy)["PerfectStartRacing"], c.perfect ? 1 : 0);
    EXPECT_EQ((*spy)["BadStartRacing"], c.perfect ? 0 : 1);
    if (c.perfect) {
      EXPECT_TRUE(drive().IsBoost);
      // BoostOn gives 10 and the start adds another 10, so 3 becomes about 23.
      EXPECT_NEAR(vz(), 3 + 20, 1.0f) << "the boost's push and the start's own";
    } else {
      EXPECT_NEAR(vz(), 0, 0.3f) << "stopped dead";
      EXPECT_TRUE(drive().ShowFakeSlack);
    }
    // Control stays on for 30 more frames, so a start judged again in a later frame would raise
    // the sum above 1.
    frames(30);
    EXPECT_EQ((*spy)["PerfectStartRacing"] + (*spy)["BadStartRacing"], 1) << "judged once";
  }
}

TEST_F(StuntTest, TheCountdownNeedleFollowsTheGasAndTheIndicatorTellsWhenToLetGo) {
  load_with("RacingScene01", {.mobile = true},
            {.dashboard = TorkCarControllerV2::DashboardType::DeckDashboard,
             .dash_on = true,
             .dash_inputs = true,
             .gas_indicator = true,
             .held = true});
  // The holder is switched on by hand here, before the countdown is run.
  indicator.holder->set_active(true);
  seconds(2.5);
  EXPECT_EQ(indicator.label->text(), "Press");
  rig.gas->OnPress(true);
  // The needle is smoothed and takes time to climb; after six seconds of gas it has to be past
  // 102, where the prompt changes.
  seconds(6);
  EXPECT_GT(drive().PerfectStartValue, 102);
  EXPECT_EQ(drive().PerfectStartValue, drive().smoothedNeedleRotation);
  EXPECT_EQ(indicator.label->text(), "Release");
  // The needle turns by a negative angle, which reads back in the range from 0 to 360: a rotation
  // of 110 appears as 250.
  EXPECT_NEAR(dashboard.inputs->RPMNeedleDeck->transform().local_euler_angles().z, 360 - drive().smoothedNeedleRotation,
              1e-2f);
}

// ---- The dashboard ----------------------------------------------------------------------------

TEST_F(StuntTest, TheDashboardShowsRpmSpeedAndGearOnItsNeedles) {
  load_with("Scene01", {.mobile = true}, {.dash_on = true, .dash_inputs = true});
  rig.gas->OnPress(true);
  seconds(5);
  const TorkDashboardInputs& in = *dashboard.inputs;
  // Compared for equality, since the dashboard's inputs are to hold the controller's own values
  // and not smoothed ones.
  EXPECT_EQ(in.RPM, drive().engineRPM);
  EXPECT_EQ(in.KMH, drive().speed);
  EXPECT_EQ(in.Gear, static_cast<float>(drive().currentGear));
  // Makes sure the needle has left its rest angle; otherwise the angle check below could pass with
  // a dial that never moved.
  EXPECT_GT(drive().KMHNeedleRotation, drive().minimumKMHNeedleAngle);
  const float z = in.KMHNeedle->local_euler_angles().z;
  // Brings the angle back to the range from -180 to 180 before comparing, so a reading of 330
  // becomes -30 and matches a needle rotation of 30.
  EXPECT_NEAR(z > 180 ? z - 360 : z, -drive().KMHNeedleRotation, 1e-2f);
}

TEST_F(StuntTest, ADashboardWithoutItsInputsLogsOneErrorAndSwitchesOff) {
  // Created before the load, so an error logged during the set-up is counted too.
  engine::log::Capture log;
  load_with("Scene01", {.mobile = true}, {.dash_on = true});
  // Thirty frames would give a long row of errors if the controller did not switch the dashboard
  // off after the first.
  frames(30);
  EXPECT_FALSE(drive().dashBoard);
  int errors = 0;
  for (const auto& l : log.lines()) errors += l.level == engine::log::Level::Error;
  EXPECT_EQ(errors, 1);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// ---- Anti-roll ----------------------------------------------------------------------------------

// The same tilted truck, one physics step with and without the anti-roll bars: they lift the
// lower, more compressed side.
TEST_F(StuntTest, TheAntiRollForceLiftsTheMoreCompressedSide) {
  // Returns how fast the lower front wheel's side rises about the centre of mass after one physics
  // step. Each call loads a fresh truck, so the two runs differ only in scene name and bar
  // strength.
  auto lower_side_rise = [this](const char* scene, float anti_roll) {
    load_with(scene, {.mobile = true});
    drive().antiRoll = anti_roll;
    seconds(1);  // settled on its wheels
    engine::Rigidbody& b = body();
    // Multiplying from the left tilts the truck by 6 degrees about the world's z axis, on top of
    // the attitude in which it settled.
    b.set_rotation(engine::math::euler(0, 0, 6) * b.rotation());
    // Clearing both velocities leaves no motion from the settling, so the spin measured afterwards
    // comes from this one step.
    b.set_velocity(engine::Vec3(0));
    b.set_angular_velocity(engine::Vec3(0));
    engine::Transform& left = drive().FrontLeftWheelCollider->transform();
    engine::Transform& right = drive().FrontRightWheelCollider->transform();
    engine::Transform& lower = left.position().y < right.position().y ? left : right;
    eng.step(0.02f);  // one physics step
    // The cross product of spin and lever arm is the velocity that turning gives this point;
    // taking y leaves out the body's own fall or rise.
    return glm::cross(b.angular_velocity(), lower.position() - b.world_center_of_mass()).y;
  };
  const float without = lower_side_rise("Scene01", 0);
  const float with = lower_side_rise("Scene02", 10000);
  // The springs push the compressed side up in both runs, so the bars show only as the difference
  // between the two.
  EXPECT_GT(with, without);
}

}  // namespace
}  // namespace game
