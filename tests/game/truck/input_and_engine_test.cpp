// The drive controller's input and engine life on a real truck: the on-screen pedals and their
// messages, the other UI system's pedals, the keys, the stunt leans, the engine's start and kill,
// and the gearbox's timed change.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/render/render_settings.hpp"
#include "game/common/keys.hpp"
#include "truck_rig.hpp"

namespace game::testing_rig {
namespace {

using engine::KeyCode;
using engine::Physics;

RigOptions touch_pedals() {
  RigOptions o;
  o.mobile = true;
  o.pedals = TorkCarControllerV2::MobileGUIType::DeckController;
  return o;
}

TEST_F(TruckTest, SetUpFindsThePedalsOfTheChosenKind) {
  Rig& r = load("Scene01", touch_pedals());
  EXPECT_EQ(r.drive->gasPedal.get(), r.gas);
  EXPECT_EQ(r.drive->brakePedal.get(), r.brake);
  EXPECT_EQ(r.drive->leftArrow.get(), r.left);
  EXPECT_EQ(r.drive->rightArrow.get(), r.right);
  EXPECT_EQ(r.drive->boostGui.get(), r.boost);
  EXPECT_FALSE(r.drive->gasPedalUI);
}

TEST_F(TruckTest, PedalRampsToFullInAThirdOfASecond) {
  Rig& r = load("Scene01", touch_pedals());
  r.gas->game_object().send("OnPress", true);
  frames(19);
  EXPECT_LT(r.gas->input, 1.0f);
  frames(1);
  EXPECT_FLOAT_EQ(r.gas->input, 1.0f);
  EXPECT_FLOAT_EQ(r.drive->gasInput, 1.0f);
  r.gas->game_object().send("OnPress", false);
  frames(20);
  EXPECT_FLOAT_EQ(r.gas->input, 0.0f);
}

// In an event scene a first press of gas sends "Forward" to the camera and "RemoveBoostPurchase"
// to the level controller from the button at once; the pedal at full sends the controller's own
// "RemoveBoostPurchase" once per level and "Forward" once until a full brake sends "Backward".
TEST_F(TruckTest, EventScenePedalsTellTheCameraAndTheBoostPurchase) {
  Rig& r = load("Event01", touch_pedals());
  r.gas->game_object().send("OnPress", true);
  EXPECT_EQ(r.camera->forward, 1);  // from the button
  EXPECT_EQ(r.cardeck->remove_boost, 1);
  EXPECT_EQ(r.truck_inbox->remove_boost, 0);
  frames(20);  // pedal at 1
  EXPECT_EQ(r.truck_inbox->remove_boost, 1);
  EXPECT_EQ(r.camera->forward, 2);  // the controller's own
  frames(30);
  EXPECT_EQ(r.camera->forward, 2);
  r.gas->game_object().send("OnPress", false);
  frames(20);

  r.brake->game_object().send("OnPress", true);
  EXPECT_EQ(r.camera->backward, 1);  // from the button
  frames(21);
  EXPECT_EQ(r.camera->backward, 2);  // the controller's, once
  EXPECT_EQ(r.truck_inbox->remove_boost, 1);
  r.brake->game_object().send("OnPress", false);
  frames(20);

  r.gas->game_object().send("OnPress", true);
  EXPECT_EQ(r.cardeck->remove_boost, 1);  // the button sends it the first time only
  frames(21);
  EXPECT_EQ(r.camera->forward, 4);
  EXPECT_EQ(r.truck_inbox->remove_boost, 1);  // once per level
}

TEST_F(TruckTest, CareerScenePedalsSendOnlyTheButtonsMessages) {
  Rig& r = load("Scene01", touch_pedals());
  for (int press = 0; press < 2; ++press) {
    r.gas->game_object().send("OnPress", true);
    r.gas->game_object().send("OnPress", true);  // a repeated press event of the same press
    frames(25);
    r.gas->game_object().send("OnPress", false);
    r.brake->game_object().send("OnPress", true);
    frames(25);
    r.brake->game_object().send("OnPress", false);
  }
  EXPECT_EQ(r.camera->forward, 2);
  EXPECT_EQ(r.camera->backward, 2);
  EXPECT_EQ(r.truck_inbox->remove_boost, 0);
  EXPECT_EQ(r.cardeck->remove_boost, 1);
}

TEST_F(TruckTest, ArrowsSteerTheFrontWheels) {
  Rig& r = load("Scene01", touch_pedals());
  r.right->input = 1;
  r.right->pressing = true;
  frames(1);
  EXPECT_FLOAT_EQ(r.drive->steerInput, 1);
  EXPECT_FLOAT_EQ(r.drive->FrontLeftWheelCollider->steer_angle, r.drive->steerAngle);
  EXPECT_FLOAT_EQ(r.drive->FrontRightWheelCollider->steer_angle, r.drive->steerAngle);
  EXPECT_FLOAT_EQ(r.drive->RearLeftWheelCollider->steer_angle, 0);
}

// The boost pedal's multiplier (1 to 15) is set each frame and put back to 1 later in the same
// frame, since nothing schedules ResetBoost: it never reaches the torque.
TEST_F(TruckTest, BoostPedalMultiplierIsResetBeforeThePhysicsStep) {
  Rig& r = load("Scene01", touch_pedals());
  r.boost->input = 1;
  r.boost->pressing = true;
  frames(1);
  EXPECT_FLOAT_EQ(r.drive->boostInput, 1);
  r.drive->BoostResetTimer = engine::Time::time() + 2;
  frames(1);
  EXPECT_FLOAT_EQ(r.drive->boostInput, 10);
  r.boost->input = 0.05f;
  r.boost->pressing = true;
  r.boost->sensitivity = 0;
  frames(1);
  EXPECT_FLOAT_EQ(r.drive->boostInput, 1);
}

// Gas at a standstill lights the exhaust (the second exhaust only in arenas); letting go, or
// passing speed 10, puts it out.
TEST_F(TruckTest, ExhaustFlamesBurnOnThrottleBelowSpeedTen) {
  for (const char* scene : {"Scene01", "FreeStyleArenaScene01"}) {
    SCOPED_TRACE(scene);
    Rig& r = load(scene, touch_pedals());
    TorkCarControllerV2& d = *r.drive;
    auto* first = eng.create_object("Flame")->add_component<engine::ParticleEmitter>();
    auto* second = eng.create_object("Flame02")->add_component<engine::ParticleEmitter>();
    first->emit = second->emit = false;
    d.FlameEmitter = first;
    d.FlameEmitter02 = second;
    const bool arena = std::string(scene) != "Scene01";

    r.gas->input = 1;
    r.gas->pressing = true;
    frames(1);
    EXPECT_TRUE(first->emit);
    EXPECT_EQ(second->emit, arena);
    EXPECT_TRUE(d.MadeFlameSound);

    r.gas->pressing = false;
    r.gas->input = 0;
    second->emit = true;  // outside arenas the second exhaust is not the controller's to stop
    frames(1);
    EXPECT_FALSE(first->emit);
    EXPECT_EQ(second->emit, !arena);
    EXPECT_FALSE(d.MadeFlameSound);
  }
}

TEST_F(TruckTest, OtherUiSystemPedals) {
  RigOptions o = touch_pedals();
  o.pedals = TorkCarControllerV2::MobileGUIType::UIController;
  Rig& r = load("Scene01", o);
  EXPECT_EQ(r.drive->gasPedalUI.get(), r.gas_ui);
  r.gas_ui->game_object().send("OnPress", true);
  r.handbrake_ui->OnPointerDown();
  frames(20);
  EXPECT_FLOAT_EQ(r.drive->gasInput, 1);
  EXPECT_FLOAT_EQ(r.drive->handbrakeInput, 1);
  r.handbrake_ui->OnPointerUp();
  frames(20);
  EXPECT_FLOAT_EQ(r.drive->handbrakeInput, 0);
  // no messages from this kind of pedal
  EXPECT_EQ(r.camera->forward, 1);  // the deck pedal on the same button still sends its own
  EXPECT_EQ(r.truck_inbox->remove_boost, 0);
}

TEST_F(TruckTest, KeysRampGasAndBrakeAndSteer) {
  Rig& r = load("Scene01");
  input.play(engine::InputScript().key_down(0, KeyCode::UpArrow).key_up(0.5, KeyCode::UpArrow));
  frames(3);
  EXPECT_GT(r.drive->gasInput, 0);
  EXPECT_LT(r.drive->gasInput, 1);
  seconds(0.4);
  EXPECT_FLOAT_EQ(r.drive->gasInput, 1);
  EXPECT_FLOAT_EQ(r.drive->brakeInput, 0);
  EXPECT_FLOAT_EQ(r.drive->boostInput, 1);
}

// "KillOrStartEngine": ignored while starting; a kill disables the controller, clears control
// and puts gravity back to earth's; a later message replays the start without control.
TEST_F(TruckTest, KillOrStartEngineStateMachine) {
  engine::log::Capture log;
  Rig& r = load("RacingScene01");
  TorkCarControllerV2& d = *r.drive;
  EXPECT_TRUE(d.engineStarting);
  EXPECT_FALSE(d.engineRunning);
  r.truck->send(msg::KillOrStartEngine);
  EXPECT_EQ(log.count("Engine Started"), 1u);  // ignored during the start
  seconds(1.01);
  EXPECT_TRUE(d.engineRunning);
  EXPECT_TRUE(d.engineStarting);
  r.truck->send(msg::KillOrStartEngine);
  EXPECT_EQ(log.count("Engine Started"), 1u);
  seconds(1.0);
  EXPECT_FALSE(d.engineStarting);
  EXPECT_FLOAT_EQ(Physics::gravity().y, -30);

  r.truck->send(msg::KillOrStartEngine);
  EXPECT_TRUE(d.Dead);
  EXPECT_FALSE(d.engineRunning);
  EXPECT_FALSE(d.canControl);
  EXPECT_FALSE(d.enabled());
  EXPECT_FLOAT_EQ(Physics::gravity().y, -9.81f);
  EXPECT_EQ(log.count("Engine Killed"), 1u);

  // A disabled controller still hears the message and its routine still runs.
  r.truck->send(msg::KillOrStartEngine);
  EXPECT_EQ(log.count("Engine Started"), 2u);
  EXPECT_TRUE(d.engineStarting);
  seconds(2.05);
  EXPECT_TRUE(d.engineRunning);
  EXPECT_FALSE(d.engineStarting);
  EXPECT_TRUE(d.Dead);
  EXPECT_FALSE(d.canControl);
  // running but dead: another message starts again rather than killing
  r.truck->send(msg::KillOrStartEngine);
  EXPECT_EQ(log.count("Engine Started"), 3u);
  EXPECT_EQ(log.count("Engine Killed"), 1u);
}

// A dead truck's frame silences the crush sound too (and does nothing else).
TEST_F(TruckTest, DeadFrameSwitchesOffTheCrushSound) {
  Rig& r = load("Scene01");
  auto* crush = eng.create_object("MetalBending")->add_component<engine::AudioSource>();
  r.drive->MetalBendingSource = crush;
  frames(2);
  EXPECT_TRUE(crush->enabled());
  r.drive->Dead = true;
  r.drive->gasInput = 0.5f;
  frames(1);
  EXPECT_FALSE(crush->enabled());
  EXPECT_FLOAT_EQ(r.drive->gasInput, 0.5f);  // no input read
}

TEST_F(TruckTest, KeyIStartsAnEngineThatWasNotStartedAtSetUp) {
  RigOptions o;
  o.runEngineAtAwake = false;
  Rig& r = load("Scene01", o);
  EXPECT_FALSE(r.drive->engineStarting);
  input.play(engine::InputScript().key_press(0, KeyCode::I));
  frames(2);
  EXPECT_TRUE(r.drive->engineStarting);
}

TEST_F(TruckTest, HeldControlStopsTheTruckSidewaysAndForward) {
  RigOptions o;
  o.position = {0, 30, 0};
  Rig& r = load("Scene01", o);
  r.drive->canControl = false;
  body().set_velocity({5, -2, 12});
  r.drive->gasInput = 1;
  frames(1);
  EXPECT_FLOAT_EQ(body().velocity().x, 0);
  EXPECT_FLOAT_EQ(body().velocity().z, 0);
  EXPECT_LT(body().velocity().y, 0);
  EXPECT_FLOAT_EQ(r.drive->gasInput, 0);
}

// One gear change at a time, taking effect 0.5 s of game time after it starts.
TEST_F(TruckTest, GearChangeTakesHalfASecond) {
  RigOptions o;
  o.position = {0, 50, 0};
  o.ground = false;
  Rig& r = load("Scene01", o);
  body().set_use_gravity(false);
  body().set_velocity({0, 0, 10});  // speed 30: past first gear's 20 x 1.1
  for (int i = 0; i < 5 && !r.drive->changingGear; ++i) frames(1);
  ASSERT_TRUE(r.drive->changingGear);
  EXPECT_EQ(r.drive->currentGear, 0);
  const double started = engine::Time::time();
  while (r.drive->changingGear && engine::Time::time() < started + 2) frames(1);
  EXPECT_EQ(r.drive->currentGear, 1);
  EXPECT_NEAR(engine::Time::time() - started, 0.5, 1.5 / 60);
  frames(60);
  EXPECT_EQ(r.drive->currentGear, 1);  // speed 30 is inside gear 2's band
}

TEST_F(TruckTest, StuntLeanGrowsToItsBoundAndTurnsTheTruck) {
  for (int fps : {60, 30}) {
    SCOPED_TRACE(fps);
    engine::Time::set_target_frame_rate(fps);
    RigOptions o;
    o.position = {0, 50, 0};
    o.ground = false;
    Rig& r = load(fps == 60 ? "Scene01" : "Scene02", o);
    body().set_use_gravity(false);
    frames(1);  // a frame time for the leans to grow by
    body().set_angular_velocity(engine::Vec3(0));
    const float bound = fps == 30 ? 0.8f : 0.4f;
    engine::Vec3 expected_spin{0};
    for (int i = 0; i < 100; ++i) {
      const float before = r.drive->myVerticalLean01;
      r.drive->CatWalk();
      if (r.drive->myVerticalLean01 != before) expected_spin -= engine::Vec3(1, 0, 0) * r.drive->myVerticalLean01;
    }
    EXPECT_GE(r.drive->myVerticalLean01, bound);
    EXPECT_LT(r.drive->myVerticalLean01, bound + 0.02f);
    EXPECT_NEAR(body().angular_velocity().x, expected_spin.x, 1e-3);
    r.drive->ResetCatWalk();
    EXPECT_FLOAT_EQ(r.drive->myVerticalLean01, 0);
    // the side lean turns about the truck's forward axis, the other way round
    r.drive->LeftSideWalk();
    EXPECT_GT(body().angular_velocity().z, 0);
  }
  engine::Time::set_target_frame_rate(60);
}

// Outside races and arenas world z speed above 35 m/s loses 1 m/s a step; upward speed above
// 15 m/s everywhere.
TEST_F(TruckTest, SpeedCapsByLevelKind) {
  for (const char* scene : {"Scene01", "RacingScene01"}) {
    SCOPED_TRACE(scene);
    RigOptions o;
    o.position = {0, 100, 0};
    o.ground = false;
    Rig& r = load(scene, o);
    body().set_use_gravity(false);
    body().set_velocity({0, 20, 40});
    r.drive->lastVelocity = 40;  // no drag from a sudden acceleration
    seconds(0.2);                // 10 physics steps
    const engine::Vec3 v = body().velocity();
    EXPECT_NEAR(v.y, 15, 1.0);
    if (std::string(scene) == "Scene01")
      EXPECT_NEAR(v.z, 35, 1.0);
    else
      EXPECT_GT(v.z, 39);
  }
}

// The on-screen steering wheel in the bottom-left corner (1280 x 720 screen): a finger that comes
// down on it and turns clockwise steers right; let go, it turns back at 200 degrees a second.
TEST_F(TruckTest, OnScreenSteeringWheelSteersAndReturns) {
  RigOptions o = touch_pedals();
  Rig& r = load("Scene01", o);
  TorkCarControllerV2& d = *r.drive;
  d.steeringWheelControl = true;
  const engine::Vec2 c = d.steeringWheelWheelCenter;
  EXPECT_NEAR(c.x, 30 + (1280 / 2.7f) / 1280 + 1280 / 2.7f / 2, 1e-3);
  EXPECT_NEAR(c.y, 30 + 1280 / 2.7f / 2, 1e-3);
  input.play(engine::InputScript()
                 .touch_begin(0, 3, c + engine::Vec2(0, 100))
                 .touch_move(0.1, 3, c + engine::Vec2(100, 0))
                 .touch_end(0.5, 3, c + engine::Vec2(100, 0)));
  frames(2);
  EXPECT_TRUE(d.steeringWheelIsTouching);
  EXPECT_EQ(d.touchId, 3);
  seconds(0.2);
  EXPECT_NEAR(d.steeringWheelsteerAngle, -90, 0.01);
  EXPECT_NEAR(d.FrontLeftWheelCollider->steer_angle, d.steerAngle * 0.5f, 1e-3);  // half right
  seconds(0.35);
  EXPECT_FALSE(d.steeringWheelIsTouching);
  EXPECT_EQ(d.touchId, -1);
  const float released = d.steeringWheelsteerAngle;
  seconds(0.1);
  EXPECT_NEAR(d.steeringWheelsteerAngle, std::min(0.0f, released + 20), 0.5);
  seconds(0.5);
  EXPECT_FLOAT_EQ(d.steeringWheelsteerAngle, 0);
  // a touch that begins outside the wheel does not grab it
  input.play(engine::InputScript().touch_begin(0, 4, {1000, 600}));
  frames(2);
  EXPECT_FALSE(d.steeringWheelIsTouching);
}

// Arenas turn the truck towards the heading the touch sticks ask for, at `SpinSpeed` per second,
// except while it is pitched steeply.
TEST_F(TruckTest, ArenaHeadingControlFollowsTheTargetHeading) {
  RigOptions o = touch_pedals();
  o.position = {0, 50, 0};
  o.ground = false;
  Rig& r = load("FreeStyleArenaScene01", o);
  TorkCarControllerV2& d = *r.drive;
  body().set_use_gravity(false);
  body().set_velocity({0, 0, 5});
  d.CurCarRotation = 90;
  seconds(1);
  EXPECT_NEAR(d.SmoothCurCarRotation, 90, 0.5);
  EXPECT_NEAR(r.truck->transform().euler_angles().y, d.SmoothCurCarRotation, 1.0);
  // nose up 70 degrees: the heading stays where it is
  body().set_rotation(engine::math::euler(70, 90, 0));
  body().set_angular_velocity(engine::Vec3(0));
  d.CurCarRotation = 180;
  seconds(0.5);
  EXPECT_NEAR(d.SmoothCurCarRotation, 90, 0.5);
}

TEST_F(TruckTest, QualityLevelFourRatesTheDeviceHigh) {
  engine::QualitySettings::set_quality_level(4);
  Rig& r = load("Scene01");
  EXPECT_TRUE(r.drive->HighQualityDevice);
  engine::QualitySettings::set_quality_level(3);
}

}  // namespace
}  // namespace game::testing_rig
