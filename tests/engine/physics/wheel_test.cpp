// The wheel collider in a real world: rest height, drive and rpm, brakes on a slope, the tyre's
// sideways force against its curve, steering, reactions on the body under the wheel, the bump stop
// on a hard landing.
#include <cmath>

#include "physics_rig.hpp"

using namespace engine;
using namespace physics_test;

namespace {

constexpr float kTwoPi = 2.0f * math::kPi;

float rpm_for(float speed, float radius) { return speed / radius * 60.0f / kTwoPi; }

struct CurveCase {
  float slip;
  float value;
};

class FrictionCurveShape : public ::testing::TestWithParam<CurveCase> {};

// Extremum (0.4, 1), asymptote (0.8, 0.5): rises to the peak, eases down, then stays flat.
TEST_P(FrictionCurveShape, Evaluate) {
  const WheelFrictionCurve c{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
  EXPECT_NEAR(c.evaluate(GetParam().slip), GetParam().value, 1e-5f);
  EXPECT_NEAR(c.evaluate(-GetParam().slip), GetParam().value, 1e-5f);
  WheelFrictionCurve stiff = c;
  stiff.stiffness = 1.75f;
  EXPECT_NEAR(stiff.evaluate(GetParam().slip), 1.75f * GetParam().value, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Points, FrictionCurveShape,
                         ::testing::Values(CurveCase{0.0f, 0.0f}, CurveCase{0.2f, 0.75f}, CurveCase{0.4f, 1.0f},
                                           CurveCase{0.6f, 0.75f}, CurveCase{0.8f, 0.5f}, CurveCase{3.0f, 0.5f}));

struct Flat {
  Rig r;
  Truck t;
  explicit Flat(const TruckSpec& spec = {}, const Vec3& at = {0, 1.2f, 0}, float ground_friction = -1) {
    r.e.build([&] {
      GameObject* g = static_box(r.e, {at.x, -0.5f, at.z}, {2000, 1, 2000});
      if (ground_friction >= 0) {
        auto m = std::make_shared<PhysicMaterial>();
        m->dynamic_friction = ground_friction;
        g->get_component<BoxCollider>()->set_shared_material(m);
      }
    });
    t = make_truck(r.e, at, spec);
  }
  float speed() const { return glm::dot(t.body->velocity(), t.root->transform().forward()); }
};

// Where the body rests: the wheels sit target_position of the way up their travel.
float rest_height(const TruckSpec& s) {
  const auto& w = s.wheel;
  return w.radius + w.suspension_distance * (1.0f - w.suspension_spring.target_position) + s.hang;
}

TEST(WheelCollider, BodySettlesAtItsRestHeightWithoutDrifting) {
  for (const Vec3& at : {Vec3(0, 1.2f, 0), Vec3(950, 1.2f, -870)}) {  // also far out on a huge box
    Flat f({}, at);
    f.r.run(3.0);
    const Vec3 p = f.t.root->transform().position();
    EXPECT_NEAR(p.y, rest_height({}), 1e-3f);
    EXPECT_NEAR(p.x, at.x, 1e-3f);
    EXPECT_NEAR(p.z, at.z, 1e-3f);
    EXPECT_NEAR(f.t.root->transform().up().y, 1.0f, 1e-5f);
    float carried = 0;
    for (WheelCollider* w : f.t.wheels) {
      EXPECT_TRUE(w->is_grounded());
      carried += w->sprung_mass();
      WheelHit hit;
      ASSERT_TRUE(w->get_ground_hit(hit));
      EXPECT_EQ(hit.collider->game_object().name, "Ground");
      EXPECT_NEAR(hit.force, 1500.0f * 9.81f / 4.0f, 5.0f);
    }
    EXPECT_NEAR(carried, 1500.0f, 0.1f);
  }
}

TEST(WheelCollider, AnOffCentreMassStillRestsLevel) {
  Flat f;
  f.t.body->set_center_of_mass({0.2f, 0, 0.8f});
  f.r.run(3.0);
  EXPECT_NEAR(f.t.root->transform().up().y, 1.0f, 1e-5f);
  EXPECT_NEAR(f.t.root->transform().position().y, rest_height({}), 2e-3f);
  // The front right wheel, nearest the mass, carries the most.
  EXPECT_GT(f.t.wheels[1]->sprung_mass(), f.t.wheels[2]->sprung_mass());
}

TEST(WheelCollider, MotorTorqueAcceleratesAndRpmMatchesSpeedWhileTheTyresGrip) {
  Flat f;
  f.r.run(1.0);
  for (WheelCollider* w : f.t.wheels) w->motor_torque = 300;
  f.r.run(4.0);
  // 4 x 300 N m at 0.5 m: 2400 N on 1500 kg and the wheels' spin inertia.
  EXPECT_NEAR(f.speed(), 4.0f * 2400.0f / (1500.0f + 4.0f * 2.5f / 0.25f), 0.3f);
  for (WheelCollider* w : f.t.wheels) {
    WheelHit hit;
    ASSERT_TRUE(w->get_ground_hit(hit));
    EXPECT_LT(std::fabs(hit.forward_slip), 0.1f);
    EXPECT_LT(hit.forward_slip, 0.0f);  // driving: the tread runs ahead of the ground
    EXPECT_NEAR(w->rpm(), rpm_for(f.speed(), 0.5f), 0.06f * rpm_for(f.speed(), 0.5f));
  }
  for (WheelCollider* w : f.t.wheels) w->motor_torque = 0;
  f.r.run(1.0);
  for (WheelCollider* w : f.t.wheels) EXPECT_NEAR(w->rpm(), rpm_for(f.speed(), 0.5f), 0.01f * rpm_for(f.speed(), 0.5f));
}

TEST(WheelCollider, BrakesStopTheBodyAndHoldItOnATenDegreeSlope) {
  Flat f;
  f.r.run(1.0);
  f.t.body->set_velocity({0, 0, 10});
  f.r.run(1.0);
  for (WheelCollider* w : f.t.wheels) w->brake_torque = 4000;
  for (int i = 0; i < 200; ++i) {
    f.r.steps(1);
    for (WheelCollider* w : f.t.wheels) ASSERT_TRUE(w->is_grounded()) << "step " << i;  // nose-dive or lost ground
  }
  EXPECT_LT(std::fabs(f.speed()), 1e-3f);
  for (WheelCollider* w : f.t.wheels) EXPECT_NEAR(w->rpm(), 0.0f, 1e-3f);

  for (bool braked : {true, false}) {
    Rig r;
    const Quat tilt = math::euler(-10, 0, 0);  // the slope climbs toward +z
    r.e.build([&] {
      GameObject* slope = static_box(r.e, {0, 0, 0}, {40, 1, 200}, "Slope");
      slope->transform().set_rotation(tilt);
    });
    Truck t = make_truck(r.e, tilt * Vec3(0, 0.5f + rest_height({}) + 0.02f, 0), {}, tilt);
    for (WheelCollider* w : t.wheels) w->brake_torque = braked ? 4000.0f : 0.0f;
    r.run(1.0);
    const Vec3 held = t.root->transform().position();
    r.run(5.0);
    const float moved = glm::length(t.root->transform().position() - held);
    if (braked) {
      EXPECT_LT(moved, 0.005f);  // no creep
    } else {
      EXPECT_GT(moved, 5.0f);  // free wheels roll down: the slope is steep enough to matter
    }
  }
}

TEST(WheelCollider, BrakeTorqueSlowsASpinningWheelButNeverReversesIt) {
  Rig r;
  Truck t = make_truck(r.e, {0, 50, 0});
  t.body->set_use_gravity(false);
  WheelCollider* w = t.wheels[0];
  w->motor_torque = 50;
  r.steps(10);  // 50 N m on 2.5 kg m^2 for 0.2 s: about 4 rad/s
  w->motor_torque = 0;
  const float spinning = w->angular_velocity();
  ASSERT_GT(spinning, 3.5f);
  w->brake_torque = 100;
  r.steps(2);
  EXPECT_LT(w->angular_velocity(), spinning);
  EXPECT_GT(w->angular_velocity(), 0.0f);
  r.steps(20);
  EXPECT_EQ(w->angular_velocity(), 0.0f);
}

struct SlipCase {
  float slip;  // lateral speed over forward speed
};

class SidewaysForce : public ::testing::TestWithParam<SlipCase> {};

// A truck rolling at 60 m/s is given a sideways speed; in that one step (too short to change
// its slip much) its wheels push back with the curve's value at that slip times the load. Its
// mass sits at the height where the tyre forces act, so they do not roll it.
TEST_P(SidewaysForce, FollowsTheCurve) {
  TruckSpec spec;
  Flat f(spec);
  f.t.body->set_center_of_mass({0, -(spec.hang + 0.15f + 0.5f), 0});
  f.r.run(1.0);
  f.t.body->set_velocity({0, 0, 60});  // fast, so one step's push hardly changes the slip
  f.r.run(0.5);                        // the wheels spin up to the ground speed
  const float v = glm::length(f.t.body->velocity());
  f.t.body->set_velocity({GetParam().slip * v, 0, v});
  f.r.steps(1);
  const WheelFrictionCurve& curve = spec.wheel.sideways_friction;
  for (WheelCollider* w : f.t.wheels) {
    WheelHit hit;
    ASSERT_TRUE(w->get_ground_hit(hit));
    EXPECT_NEAR(hit.sideways_slip, GetParam().slip, 0.02f);
    EXPECT_LT(hit.sideways_force, 0.0f);  // against the slide, which goes toward sideways_dir
    EXPECT_NEAR(-hit.sideways_force / hit.force, curve.evaluate(GetParam().slip), 0.03f) << GetParam().slip;
    EXPECT_NEAR(-hit.sideways_force / hit.force, curve.evaluate(hit.sideways_slip), 0.005f) << GetParam().slip;
  }
}

INSTANTIATE_TEST_SUITE_P(AroundTheExtremum, SidewaysForce,
                         ::testing::Values(SlipCase{0.05f}, SlipCase{0.1f}, SlipCase{0.15f}, SlipCase{0.2f},
                                           SlipCase{0.25f}, SlipCase{0.3f}, SlipCase{0.4f}, SlipCase{0.6f}));

TEST(WheelCollider, ASteeredTruckTurnsTheWayItIsSteered) {
  for (float steer : {20.0f, -20.0f}) {
    Flat f;
    f.r.run(1.0);
    f.t.wheels[0]->steer_angle = f.t.wheels[1]->steer_angle = steer;
    for (WheelCollider* w : f.t.wheels) w->motor_torque = 200;
    f.r.run(3.0);
    const Vec3 fwd = f.t.root->transform().forward();
    const Vec3 p = f.t.root->transform().position();
    // Positive steer turns toward +x (right).
    EXPECT_GT(fwd.x * steer, 0.2f * std::fabs(steer) / 20.0f) << steer;
    EXPECT_GT(p.x * steer, 0.5f * std::fabs(steer) / 20.0f) << steer;
    EXPECT_GT(p.z, 3.0f);
  }
}

TEST(WheelCollider, DrivingOnADynamicBodyPushesItBack) {
  Rig r;
  GameObject* deck = nullptr;
  r.e.build([&] {
    GameObject* g = static_box(r.e, {0, -0.5f, 0}, {200, 1, 200});
    auto ice = std::make_shared<PhysicMaterial>();
    ice->dynamic_friction = 0;
    ice->friction_combine = CombineMode::Minimum;
    g->get_component<BoxCollider>()->set_shared_material(ice);
    deck = dynamic_box(r.e, {0, 0.25f, 0}, {10, 0.5f, 20}, 3000, "Deck");
  });
  Truck t = make_truck(r.e, {0, 0.5f + rest_height({}) + 0.05f, 0});
  r.run(1.0);
  WheelHit hit;
  ASSERT_TRUE(t.wheels[0]->get_ground_hit(hit));
  EXPECT_EQ(hit.collider->game_object().name, "Deck");
  for (WheelCollider* w : t.wheels) w->motor_torque = 300;
  r.run(2.0);
  const Vec3 deck_v = deck->get_component<Rigidbody>()->velocity();
  const Vec3 truck_v = t.body->velocity();
  EXPECT_GT(truck_v.z, 1.0f);
  EXPECT_LT(deck_v.z, -0.5f);
  // Momentum is shared (the wheels' own spin holds a little of it).
  EXPECT_NEAR(1500.0f * truck_v.z + 3000.0f * deck_v.z, 0.0f, 0.05f * 1500.0f * truck_v.z);
}

TEST(WheelCollider, TheGroundsFrictionScalesTheGrip) {
  float slip[2];
  for (int i = 0; i < 2; ++i) {
    Flat f({}, {0, 1.2f, 0}, i == 0 ? 1.0f : 0.1f);
    f.r.run(1.0);
    for (WheelCollider* w : f.t.wheels) w->motor_torque = 800;
    f.r.run(1.0);
    WheelHit hit;
    ASSERT_TRUE(f.t.wheels[0]->get_ground_hit(hit));
    slip[i] = hit.forward_slip;
    EXPECT_LE(std::fabs(hit.forward_force),
              f.t.wheels[0]->settings.forward_friction.peak() * hit.force * (i == 0 ? 1.0f : 0.1f) + 1.0f);
  }
  EXPECT_GT(slip[0], -0.4f);  // grips
  EXPECT_LT(slip[1], -0.8f);  // spins on ice
}

TEST(WheelCollider, WorldPoseHangsAtFullTravelInTheAirAndSitsOnTheGroundWhenLanded) {
  Rig r;
  Truck t = make_truck(r.e, {0, 20, 0});
  t.body->set_use_gravity(false);
  r.steps(1);
  Vec3 pos;
  Quat rot;
  t.wheels[0]->get_world_pose(pos, rot);
  EXPECT_NEAR(pos.y, 20.0f - 0.3f - 0.3f, 1e-4f);
  EXPECT_FALSE(t.wheels[0]->is_grounded());
  Flat f;
  f.r.run(2.0);
  f.t.wheels[0]->steer_angle = 90;
  f.t.wheels[0]->get_world_pose(pos, rot);
  EXPECT_NEAR(pos.y, 0.5f, 1e-3f);                     // the wheel's radius above the ground
  EXPECT_NEAR((rot * math::kForward).x, 1.0f, 1e-3f);  // steered a quarter turn right
}

// The game's truck: heavy, tall wheels on a long, soft suspension.
TruckSpec game_truck() {
  TruckSpec spec;
  spec.mass = 2500;
  spec.chassis = {3, 1.2f, 5};
  spec.half_track = 1.5f;
  spec.half_base = 2.0f;
  spec.hang = 0.2f;
  WheelSettings& w = spec.wheel;
  w.suspension_spring = {30000, 2000, 0.5f};
  w.force_app_point_distance = 0.25f;
  w.damping_rate = 0.5f;
  w.forward_friction = {0.4f, 1, 0.8f, 0.75f, 1.75f};
  w.sideways_friction = {0.25f, 1, 0.5f, 0.75f, 2};
  w.mass = 300;
  w.suspension_distance = 0.6f;
  w.radius = 1.56f;
  return spec;
}

// The game's editor defaults for its truck's wheels (and the values its set-up then writes).
TEST(WheelCollider, TheTrucksWheelSettingsSettleAndDrive) {
  const TruckSpec spec = game_truck();
  Flat f(spec, {0, 3.0f, 0});
  f.r.run(6.0);  // lightly damped: it bounces for a while
  EXPECT_NEAR(f.t.root->transform().position().y, rest_height(spec), 2e-3f);
  EXPECT_NEAR(f.t.root->transform().position().z, 0.0f, 1e-3f);
  f.t.wheels[2]->motor_torque = f.t.wheels[3]->motor_torque = 5000;
  f.r.run(3.0);
  EXPECT_GT(f.speed(), 3.0f);
  for (WheelCollider* wc : f.t.wheels)
    EXPECT_NEAR(wc->rpm(), rpm_for(f.speed(), 1.56f), 0.06f * rpm_for(f.speed(), 1.56f));
}

// The lowest point of a wheel's tyre at its pose: the circle of its radius about the axle.
float tyre_bottom(const WheelCollider& w) {
  Vec3 centre;
  Quat rotation;
  w.get_world_pose(centre, rotation);
  const Vec3 axle = rotation * math::kRight;
  return centre.y - w.settings.radius * std::sqrt(std::max(0.0f, 1.0f - axle.y * axle.y));
}

// A hard landing: the game's truck dropped 2 m onto flat ground, level and tilted. Its springs
// cannot take that much, so the suspension bottoms out; the bump stop then holds it at the end of
// its travel, and no tyre is ever drawn inside the ground (a ray wheel would otherwise sink up
// to its radius as the body comes on down).
TEST(WheelCollider, AHardLandingBottomsOutOnTheBumpStopAndNoTyreSinksIntoTheGround) {
  struct Case {
    float pitch, roll;  // degrees at the drop
    float slack;        // m: a tumbling body's turn within a step is taken as straight
  };
  for (const Case c : {Case{0, 0, 1e-3f}, Case{20, 0, 1e-3f}, Case{-15, 8, 5e-3f}}) {
    const TruckSpec spec = game_truck();
    Flat f(spec, {0, rest_height(spec) + 2.0f, 0});
    f.t.root->transform().set_rotation(math::euler(c.pitch, 0, c.roll));
    float deepest = 0, lowest_tyre = 1e9f;
    for (int step = 0; step < 150; ++step) {
      f.r.steps(1);
      for (WheelCollider* w : f.t.wheels) {
        deepest = std::max(deepest, w->suspension_compression());
        lowest_tyre = std::min(lowest_tyre, tyre_bottom(*w));
        // The top point (the fully compressed tyre's centre) never comes nearer the ground than
        // a radius, give or take what one step of recovery leaves.
        const Vec3 top = w->transform().transform_point(w->settings.center);
        ASSERT_GT(top.y, spec.wheel.radius * 0.98f) << c.pitch << "/" << c.roll << " step " << step;
      }
    }
    EXPECT_GT(deepest, spec.wheel.suspension_distance - 0.01f) << c.pitch << "/" << c.roll;  // it did bottom out
    EXPECT_GT(lowest_tyre, -c.slack) << c.pitch << "/" << c.roll;
    EXPECT_GT(f.t.root->transform().up().y, 0.99f);
  }
}

// Rolling at 13 m/s at a steep face (60 degrees, a car's tail or a kerb): a face the tyre rides
// into is an obstacle, not the ground under a bottomed-out suspension. The bump stop leaves it to
// the tyre and the body's own collider, so the truck is never hurled back off it.
TEST(WheelCollider, ASteepFaceUnderAWheelIsNoBumpStop) {
  const TruckSpec spec = game_truck();
  Flat f(spec, {0, rest_height(spec), 0});
  f.r.run(1.0);  // settled
  f.r.e.build([&] {
    // A wedge across the track rising 60 degrees along +z, its low edge on the ground 8 m ahead.
    const float a = 60 * math::kDeg2Rad, length = 2.0f;
    GameObject* wedge = static_box(f.r.e,
                                   {0, length / 2 * std::sin(a) - 0.1f * std::cos(a), 8 + length / 2 * std::cos(a)},
                                   {8, 0.2f, length}, "Wedge");
    wedge->transform().set_rotation(math::euler(-60, 0, 0));
  });
  f.t.body->set_velocity(f.t.root->transform().forward() * 13.0f);
  for (WheelCollider* w : f.t.wheels) w->brake_torque = 0;
  float slowest = 13;
  for (int step = 0; step < 100; ++step) {
    f.r.steps(1);
    slowest = std::min(slowest, f.speed());
  }
  EXPECT_GT(slowest, -3.0f);  // at worst it stops against the wedge and rolls back a little
}

}  // namespace
