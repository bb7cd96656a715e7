// Touch dual-stick driving: gas and brake from the left stick's deflection, steering from the
// heading difference, the heading held while the truck cannot be driven, the stunt leans only
// with both sticks, the keys as sticks, and the damped angle.
#include <gtest/gtest.h>

#include "game/truck/dual_stick.hpp"
#include "truck_rig.hpp"

namespace game {
namespace {

using engine::Vec2;
using testing_rig::TruckTest;

StickReading stick(float x, float y, bool pressed = true) {
  StickReading s;
  s.pressed = pressed;
  s.vector = {x, y};
  if (x != 0 || y != 0) {
    float a = glm::degrees(std::atan2(x, y));
    s.angle = a < 0 ? a + 360 : a;
  }
  return s;
}

class DualStickTest : public TruckTest {
 protected:
  void setup(bool can_control = true) {
    load("RacingArenaScene01", {.mobile = true});
    engine::GameObject* holder = eng.create_object("Chara");
    holder->transform().set_parent(&rig.truck->transform(), false);
    chara = holder->add_component<DemoDualStickShooterCharaVx>();
    chara->turnSpeed = 6;
    eng.step(0.0f);
    rig.drive->canControl = can_control;
  }
  DemoDualStickShooterCharaVx* chara = nullptr;
};

TEST_F(DualStickTest, GasAndBrakeByTheLeftStick) {
  setup();
  struct Row {
    Vec2 left;
    bool pressed;
    float gas, brake;
  };
  const Row rows[] = {
      {{0.1f, 0.1f}, true, 0, 1},     // not past 0.1: full brake, no gas
      {{0.15f, 0}, true, 0, 1},       // past 0.1, but m = 0.15 <= 0.2: still the brake
      {{0.3f, 0.2f}, true, 0.5f, 0},  // m = 0.5
      {{0.8f, 0.6f}, true, 1, 0},     // m clamped to 1
      {{0.9f, 0}, false, 0, 1},       // released
  };
  for (const Row& r : rows) {
    rig.gas->input = 0.33f;
    chara->ControlByTouch(stick(r.left.x, r.left.y, r.pressed), {}, 0, 1.0f / 60);
    EXPECT_FLOAT_EQ(rig.gas->input, r.gas) << r.left.x << "," << r.left.y;
    EXPECT_FLOAT_EQ(rig.drive->brakeInput, r.brake) << r.left.x << "," << r.left.y;
  }
}

TEST_F(DualStickTest, SteeringFollowsTheHeadingDifference) {
  setup();
  struct Row {
    float difference, steer;
  };
  for (const Row& r : {Row{35, 0.5f}, Row{70, 1}, Row{120, 1}, Row{-35, -0.5f}, Row{0, 0}}) {
    chara->CurRotation = 0;
    chara->turnInput = r.difference;
    // A stick past 0.1 but not past 0.2 steers without moving the target.
    chara->ControlByTouch(stick(0.15f, 0), {}, 0, 1.0f / 60);
    EXPECT_NEAR(rig.drive->steerInput, r.steer, 1e-5f) << r.difference;
  }
}

TEST_F(DualStickTest, DuringTheCountdownTheGasMovesButTheHeadingHolds) {
  setup(false);
  chara->ControlByTouch(stick(1, 0), {}, 0, 1.0f / 60);
  EXPECT_FLOAT_EQ(rig.gas->input, 1);
  EXPECT_FLOAT_EQ(chara->turnInput, 0);
  EXPECT_FLOAT_EQ(rig.drive->CurCarRotation, chara->GameOrient);
}

TEST_F(DualStickTest, TheHeadingTurnsTowardsTheStickWithTheArenasTurnSpeed) {
  setup();
  for (int i = 0; i < 120; ++i) chara->ControlByTouch(stick(1, 0), {}, 0, 1.0f / 60);  // due right
  EXPECT_NEAR(chara->turnInput, 90, 1.0f);
  EXPECT_NEAR(rig.drive->CurCarRotation, 90, 3.0f);
  chara->turnSpeed = 50000;  // the kit's default holds the heading practically still
  chara->CurRotation = 0;
  chara->CarVel = 0;
  for (int i = 0; i < 120; ++i) chara->ControlByTouch(stick(1, 0), {}, 0, 1.0f / 60);
  EXPECT_LT(chara->CurRotation, 1.0f);
}

TEST_F(DualStickTest, LeansNeedBothSticks) {
  setup();
  struct Row {
    Vec2 right;
    bool left_held;
    float TorkCarControllerV2::*lean;
    bool on;
  };
  const Row rows[] = {
      {{0, 1}, true, &TorkCarControllerV2::myVerticalLean01, true},
      {{0, 1}, false, &TorkCarControllerV2::myVerticalLean01, false},
      {{0, -1}, true, &TorkCarControllerV2::myVerticalLean02, true},
      {{1, 0}, true, &TorkCarControllerV2::myVerticalLean03, true},
      {{-1, 0}, true, &TorkCarControllerV2::myVerticalLean04, true},
      {{0.9f, 0}, true, &TorkCarControllerV2::myVerticalLean03, false},
  };
  for (const Row& r : rows) {
    // A lean under way stays on while its move is held and is reset the frame it is not.
    rig.drive->myVerticalLean01 = rig.drive->myVerticalLean02 = rig.drive->myVerticalLean03 =
        rig.drive->myVerticalLean04 = 0.25f;
    chara->ControlByTouch(stick(0, 0.5f, r.left_held), stick(r.right.x, r.right.y), 0, 1.0f / 60);
    EXPECT_EQ(rig.drive->*r.lean != 0, r.on) << r.right.x << "," << r.right.y << " left " << r.left_held;
    EXPECT_EQ(chara->UsingRightStick, r.on);
  }
}

TEST(DualStickRules, KeysAsSticksAndTheDampedAngle) {
  EXPECT_FALSE(key_stick(false, false, false, false).pressed);
  const StickReading up_right = key_stick(true, false, false, true);
  EXPECT_TRUE(up_right.pressed);
  EXPECT_NEAR(up_right.angle, 45, 1e-4f);
  EXPECT_NEAR(glm::length(up_right.vector), 1, 1e-5f);
  EXPECT_NEAR(key_stick(false, false, true, false).angle, 270, 1e-4f);
  // DampAngle: a fraction of the difference when dt is short, capped by the speed, the short way.
  EXPECT_NEAR(dual_stick::DampAngle(0, 90, 0.6f, 1000, 0.06f), 45, 1e-4f);
  EXPECT_NEAR(dual_stick::DampAngle(0, 90, 0.6f, 400, 0.06f), 24, 1e-4f);
  EXPECT_NEAR(dual_stick::DampAngle(0, 90, 0.6f, 400, 0.2f), 80, 1e-4f);  // capped at 400 x 0.2
  EXPECT_NEAR(dual_stick::DampAngle(350, 10, 0.1f, 400, 0.5f), 370, 1e-4f);
}

}  // namespace
}  // namespace game
