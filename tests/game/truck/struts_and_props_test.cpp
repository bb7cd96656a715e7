// The truck template's four struts (each told "MMax" by the set-up, posed by its wheel's height,
// its foot on the wheel), the board that dips under stacked contacts and the motion constraint on
// a tilted body.
#include <gtest/gtest.h>

#include "engine/physics/world.hpp"
#include "game/truck/damper.hpp"
#include "game/truck/physics_props.hpp"
#include "game/truck/truck_struts.hpp"
#include "truck_rig.hpp"

namespace game {
namespace {

using engine::Vec3;
using testing_rig::Rig;
using testing_rig::TruckTest;

// Adds nothing to the shared fixture; it gives the strut tests a suite name of their own.
class TemplateStruts : public TruckTest {};

// Moves all four wheels through a table of heights and reads back each strut's pose, then checks
// where its foot ends up relative to the hub.
TEST_F(TemplateStruts, EachStrutGetsMMaxAndFollowsItsWheel) {
  Rig& r = load("Scene01");
  ASSERT_EQ(r.drive->Suspensions.size(), 4u);
  std::vector<Damper*> dampers;
  for (const auto& s : r.drive->Suspensions) {
    Damper* d = s->get_component<Damper>();
    ASSERT_NE(d, nullptr);
    // This is the upper end of the travel, the same 1.9 at which the table below expects the pose
    // to reach 1.
    EXPECT_FLOAT_EQ(d->mMaxLocalY, 1.9f);
    EXPECT_FALSE(d->IsMenu);
    dampers.push_back(d);
  }
  EXPECT_EQ(dampers[0]->mWheel.get(), r.drive->FrontLeftWheelTransform.get());
  EXPECT_EQ(dampers[3]->mWheel.get(), r.drive->RearRightWheelTransform.get());
  // Hold the wheel models where the test puts them.
  r.drive->set_enabled(false);
  struct Case {
    float wheel_y, pose;
  };
  // The pose is the wheel's share of the travel from -0.755 to 1.9, clamped to 0 and 1. At 0.6
  // that is (0.6 + 0.755) / (1.9 + 0.755) = 1.355 / 2.655, about 0.51; -1 and 3 lie outside and
  // clamp.
  const Case cases[] = {{-1, 0}, {-0.755f, 0}, {0.6f, 0.51f}, {1.9f, 1}, {3, 1}};
  for (const Case& c : cases) {
    for (Damper* d : dampers) {
      Vec3 p = d->mWheel->local_position();
      p.y = c.wheel_y;
      d->mWheel->set_local_position(p);
    }
    // The struts take up the new heights during a frame, so every wheel is moved before it and
    // nothing is read until after it.
    frames(1);
    for (Damper* d : dampers) {
      EXPECT_NEAR(d->poshelper, c.pose, 0.005f) << c.wheel_y;
      const engine::Transform* pivot = d->transform().find("Pivot");
      ASSERT_NE(pivot, nullptr);
      // Within the travel the strut's foot sits on the wheel's hub, outboard of its centre line.
      if (c.wheel_y >= -0.755f && c.wheel_y <= 1.9f) {
        const engine::Transform& truck = r.truck->transform();
        // Foot and hub are both brought into the truck's own space, so the body's position and
        // tilt do not enter the comparison.
        const Vec3 foot = truck.inverse_transform_point(pivot->transform_point(Vec3(0, -1, 0)));
        const Vec3 hub = truck.inverse_transform_point(d->mWheel->position());
        EXPECT_NEAR(foot.y, hub.y, 0.01f) << c.wheel_y;
        EXPECT_NEAR(foot.z, hub.z, 0.01f) << c.wheel_y;
        // Absolute values let one check serve both sides: the foot must lie farther from the
        // centre line than the hub, whichever sign x has.
        EXPECT_NEAR(std::abs(foot.x) - std::abs(hub.x), truck_struts::kOutboard, 1e-3f) << c.wheel_y;
      }
    }
  }
}

// The collision callbacks are called by hand, with no physics world. Each enter lowers the board
// by 0.1 and each exit raises it by 0.1, so y goes 0.3, 0.2, 0.1, 0.2, 0.3.
TEST(SpringDown, OverlappingContactsStackAndLeaveItWhereItWas) {
  engine::Engine eng;
  SpringDown* board = nullptr;
  eng.build([&] {
    engine::GameObject* g = eng.create_object("Board");
    g->transform().set_position({0, 0.3f, 5});
    board = g->add_component<SpringDown>();
  });
  const engine::Collision touch;
  struct Step {
    bool enter;
    float y;
  };
  const Step steps[] = {{true, 0.2f}, {true, 0.1f}, {false, 0.2f}, {false, 0.3f}};
  for (const Step& s : steps) {
    if (s.enter)
      board->on_collision_enter(touch);
    else
      board->on_collision_exit(touch);
    EXPECT_NEAR(board->transform().position().y, s.y, 1e-6f);
    EXPECT_FLOAT_EQ(board->transform().position().z, 5);
  }
}

// The board has no rigid body of its own, so its drop has to come from SpringDown reacting to real
// contacts. The box's underside starts at 0.75 and the board's top at 0.05, leaving 0.7 to fall
// within the two seconds.
TEST(SpringDown, DipsUnderABoxLyingOnIt) {
  engine::Engine eng;
  engine::PhysicsWorld world;
  eng.add_system(&world);
  engine::GameObject* board = nullptr;
  eng.build([&] {
    board = eng.create_object("Board");
    board->add_component<engine::BoxCollider>()->set_size({3, 0.1f, 3});
    board->add_component<SpringDown>();
    engine::GameObject* box = eng.create_object("Box");
    box->transform().set_position({0, 1, 0});
    box->add_component<engine::BoxCollider>()->set_size({0.5f, 0.5f, 0.5f});
    box->add_component<engine::Rigidbody>()->set_mass(5);
  });
  eng.run_for(2, 0.02f);
  EXPECT_LT(board->transform().position().y, -0.05f);
}

// The function returns the change to add, not the resulting velocity. With only y set, (1, -2, 3)
// gets (0, 2, 0) and ends as (1, 0, 3).
TEST(ConstrainMotionRule, OnlyTheSetAxesAreCancelled) {
  const Vec3 v(1, -2, 3);
  struct Case {
    bool x, y, z;
    Vec3 change;
  };
  const Case cases[] = {{true, true, true, {-1, 2, -3}},
                        {false, true, false, {0, 2, 0}},
                        {true, false, false, {-1, 0, 0}},
                        {false, false, false, {0, 0, 0}}};
  for (const Case& c : cases) EXPECT_EQ(constrained_change(v, c.x, c.y, c.z), c.change);
}

TEST(ConstrainMotionRule, YOnlyStopsATiltedBodyAlongItsOwnUpAndKeepsTheRest) {
  engine::Engine eng;
  engine::PhysicsWorld world;
  eng.add_system(&world);
  engine::Rigidbody* body = nullptr;
  eng.build([&] {
    engine::GameObject* g = eng.create_object("Box");
    g->transform().set_position({0, 10, 0});
    g->transform().set_euler_angles({30, 20, 0});
    g->add_component<engine::BoxCollider>()->set_size({1, 1, 1});
    body = g->add_component<engine::Rigidbody>();
    body->set_use_gravity(false);
    // Without spin the body keeps its tilt, so its local axes stay put and the local x and z
    // speeds can be compared with their starting values.
    body->set_max_angular_velocity(0);
    auto* c = g->add_component<ConstrainMotion>();
    // Only x and z are switched off; the y flag keeps its default, and the expected result depends
    // on that default being on.
    c->xMotion = false;
    c->zMotion = false;
  });
  eng.step(0);
  const engine::Transform& t = body->transform();
  // The velocity is chosen in the body's space and turned into world space. Cancelling along world
  // up instead would disturb the local x and z parts, which the checks at the end would show.
  const Vec3 start_world = t.transform_direction(Vec3(1.5f, 2, -0.5f));
  body->set_velocity(start_world);
  eng.run_frames(5, 0.02f);
  const Vec3 local = t.inverse_transform_direction(body->velocity());
  EXPECT_NEAR(local.y, 0, 1e-4f);
  EXPECT_NEAR(local.x, 1.5f, 1e-4f);
  EXPECT_NEAR(local.z, -0.5f, 1e-4f);
}

}  // namespace
}  // namespace game
