// Rigid bodies and colliders in a real world: resting, force modes, kinematic motion, teleports,
// bodies added at run time under a kinematic body, compounds and continuous detection.
#include <cmath>

#include "physics_rig.hpp"

using namespace engine;
using namespace physics_test;

namespace {

// One drop on a floor whose top is at y = 0. Each shape has its centre 0.5 m above its lowest
// point once it lies flat, so the test can expect one height for them all.
struct RestCase {
  const char* name;
  int shape;  // 0 box 1 m, 1 sphere r 0.5, 2 capsule along x (r 0.5, length 3)
  Vec3 tilt;  // euler degrees at the drop
};

class RestOnPlane : public ::testing::TestWithParam<RestCase> {};

TEST_P(RestOnPlane, ComesToRestOnThePlaneAndSleeps) {
  const RestCase& c = GetParam();
  Rig r;
  GameObject* g = nullptr;
  r.e.build([&] {
    static_box(r.e, {0, -0.5f, 0}, {40, 1, 40});
    g = r.e.create_object("Thing");
    g->transform().set_position({0, 3, 0});
    g->transform().set_euler_angles(c.tilt);
    if (c.shape == 0) g->add_component<BoxCollider>();
    if (c.shape == 1) g->add_component<SphereCollider>();
    if (c.shape == 2) {
      auto* cap = g->add_component<CapsuleCollider>();
      // Direction 0 lays the capsule along x. Its height of 3 includes the round ends, so on its
      // side it rests at its radius, 0.5, and not at half its length.
      cap->set_direction(0);
      cap->set_height(3);
    }
    g->add_component<Rigidbody>()->set_mass(5);
  });
  auto* rb = g->get_component<Rigidbody>();
  rb->set_angular_drag(1.0f);  // a capsule on its side would roll on for ever otherwise
  // The fall of about 2.5 m takes some 0.7 s; the rest of the time is for settling and falling
  // asleep.
  r.run(6.0);
  // This also shows that the tilted box came down on a face: balanced on an edge, its centre would
  // be near 0.71.
  EXPECT_NEAR(g->transform().position().y, 0.5f, 0.02f);
  EXPECT_LT(glm::length(rb->velocity()), 0.01f);
  EXPECT_TRUE(rb->is_sleeping());
}

// The names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, RestOnPlane,
                         ::testing::Values(RestCase{"box", 0, {0, 0, 0}}, RestCase{"tilted_box", 0, {20, 35, 10}},
                                           RestCase{"sphere", 1, {0, 0, 0}}, RestCase{"capsule", 2, {0, 30, 0}}),
                         [](const auto& i) { return std::string(i.param.name); });

struct ModeCase {
  ForceMode mode;
  float linear_dv;   // m/s after one step from a 10 N-like push on a 2 kg box
  float angular_dw;  // rad/s after one step from a 1 N m-like twist (inertia 1/3 kg m^2)
};

class ForceModes : public ::testing::TestWithParam<ModeCase> {};

// Applies the same push and twist in each mode and reads the velocities after a single 0.02 s
// step. Gravity is off and angular drag is zero, so nothing else changes the measured values.
TEST_P(ForceModes, ChangeVelocityByTheirUnits) {
  const ModeCase& c = GetParam();
  Rig r;
  GameObject* g = nullptr;
  r.e.build([&] { g = dynamic_box(r.e, {0, 10, 0}, {1, 1, 1}, 2); });
  auto* rb = g->get_component<Rigidbody>();
  rb->set_use_gravity(false);
  rb->set_angular_drag(0);
  rb->add_force({10, 0, 0}, c.mode);
  rb->add_torque({0, 1, 0}, c.mode);
  r.steps(1);
  EXPECT_NEAR(rb->velocity().x, c.linear_dv, 1e-4f);
  EXPECT_NEAR(rb->angular_velocity().y, c.angular_dw, 1e-3f);
}

// Force gives 10 / 2 * 0.02 = 0.1 m/s and 1 * 3 * 0.02 = 0.06 rad/s. Acceleration leaves out mass
// and inertia: 10 * 0.02 = 0.2 and 1 * 0.02 = 0.02. Impulse leaves out the time: 10 / 2 = 5 and 1
// * 3 = 3. VelocityChange leaves out both, so the arguments come through as 10 and 1.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModes,
                         ::testing::Values(ModeCase{ForceMode::Force, 0.1f, 0.06f},
                                           ModeCase{ForceMode::Acceleration, 0.2f, 0.02f},
                                           ModeCase{ForceMode::Impulse, 5.0f, 3.0f},
                                           ModeCase{ForceMode::VelocityChange, 10.0f, 1.0f}));

TEST(Rigidbody, ForceAtAnOffsetPointAlsoTurnsTheBody) {
  Rig r;
  GameObject* g = nullptr;
  r.e.build([&] { g = dynamic_box(r.e, {0, 10, 0}, {1, 1, 1}, 2); });
  auto* rb = g->get_component<Rigidbody>();
  rb->set_use_gravity(false);
  rb->set_angular_drag(0);
  // The point is 1 m along x from the centre at (0, 10, 0). The impulse gives 2 / 2 = 1 m/s along
  // z, and the turn of 6 rad/s stays below the default cap of 7, which would otherwise hide the
  // result.
  rb->add_force_at_position({0, 0, 2}, {1, 10, 0}, ForceMode::Impulse);
  r.steps(1);
  EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-4f);
  // r x J = (1,0,0) x (0,0,2) = (0,-2,0); I = 1/3.
  EXPECT_NEAR(rb->angular_velocity().y, -6.0f, 1e-3f);
}

TEST(Rigidbody, DragAndMaximumAngularVelocity) {
  Rig r;
  GameObject* g = nullptr;
  r.e.build([&] { g = dynamic_box(r.e, {0, 10, 0}, {1, 1, 1}, 1); });
  auto* rb = g->get_component<Rigidbody>();
  rb->set_use_gravity(false);
  rb->set_drag(0.4f);
  rb->set_velocity({10, 0, 0});
  rb->set_angular_velocity({0, 50, 0});
  r.steps(1);
  // 10 / 1.008 is about 9.921 m/s after one step.
  EXPECT_NEAR(rb->velocity().x, 10.0f / (1.0f + 0.4f * 0.02f), 1e-3f);
  EXPECT_NEAR(glm::length(rb->angular_velocity()), 7.0f, 1e-3f);  // the default cap
  rb->set_max_angular_velocity(1000);
  // Set again because the step above has already cut the stored velocity to 7; raising the cap
  // does not bring the lost speed back.
  rb->set_angular_velocity({0, 50, 0});
  r.steps(1);
  // Angular drag was not turned off here, so the bound leaves room for a small loss from 50.
  EXPECT_GT(glm::length(rb->angular_velocity()), 49.0f);
}

TEST(Rigidbody, KinematicBodyFollowsMovePositionAndPushesADynamicOne) {
  Rig r;
  GameObject *pusher = nullptr, *crate = nullptr;
  r.e.build([&] {
    static_box(r.e, {0, -0.5f, 0}, {40, 1, 40});
    pusher = dynamic_box(r.e, {-3, 0.5f, 0}, {1, 1, 1}, 100, "Pusher");
    crate = dynamic_box(r.e, {0, 0.5f, 0}, {1, 1, 1}, 5, "Crate");
  });
  auto* kin = pusher->get_component<Rigidbody>();
  kin->set_is_kinematic(true);
  // Lets both boxes settle on the floor before the push begins.
  r.run(0.5);
  // One target per step: 150 steps of 0.04 m carry the pusher 6 m, from x = -3 to 3, and 0.04 m in
  // 0.02 s is the 2 m/s.
  for (int i = 1; i <= 150; ++i) {
    kin->move_position({-3.0f + 0.04f * static_cast<float>(i), 0.5f, 0});  // 2 m/s
    r.steps(1);
  }
  // The pusher went exactly where it was told; the crate was shoved ahead of it.
  EXPECT_NEAR(pusher->transform().position().x, 3.0f, 1e-4f);
  EXPECT_NEAR(pusher->transform().position().y, 0.5f, 1e-4f);
  // The pusher's front face ends at 3.5 and the crate is 0.5 m from centre to face, so its centre
  // belongs at 4.0 or beyond; 3.9 allows for a little overlap.
  EXPECT_GT(crate->transform().position().x, 3.9f);
}

TEST(Rigidbody, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
  Rig r;
  GameObject* g = nullptr;
  r.e.build([&] { g = dynamic_box(r.e, {0, 50, 0}, {1, 1, 1}, 1); });
  auto* rb = g->get_component<Rigidbody>();
  rb->set_use_gravity(false);
  rb->set_velocity({1, 0, 0});
  r.steps(10);
  g->transform().set_position({100, 50, 0});
  r.steps(1);
  // The step starts from the new place: 100 + 1 * 0.02 = 100.02. Had the transform change been
  // ignored, the body would be near 0.22 after its eleven steps.
  EXPECT_NEAR(g->transform().position().x, 100.02f, 1e-3f);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
  rb->set_position({-5, 20, 0});
  // Read back without a step: set_position shows at once in the body's own position.
  EXPECT_NEAR(rb->position().x, -5.0f, 1e-5f);
}

TEST(Rigidbody, GravityOffAndSleepWake) {
  Rig r;
  GameObject *floating = nullptr, *falling = nullptr;
  r.e.build([&] {
    floating = dynamic_box(r.e, {0, 10, 0}, {1, 1, 1}, 1, "Floating");
    falling = dynamic_box(r.e, {5, 10, 0}, {1, 1, 1}, 1, "Falling");
  });
  floating->get_component<Rigidbody>()->set_use_gravity(false);
  r.run(1.0);
  EXPECT_NEAR(floating->transform().position().y, 10.0f, 1e-4f);
  // One second of free fall is about 4.9 m, which puts the box near 5.1.
  EXPECT_LT(falling->transform().position().y, 6.0f);
  auto* rb = falling->get_component<Rigidbody>();
  rb->sleep();
  const float y = falling->transform().position().y;
  r.run(0.5);
  EXPECT_TRUE(rb->is_sleeping());
  // Exact equality is meant: a sleeping body is not integrated, so not even a rounding difference
  // may appear.
  EXPECT_EQ(falling->transform().position().y, y);
  rb->wake_up();
  r.run(0.5);
  // Half a second of fall from a standstill is about 1.2 m, so the bound holds whether or not the
  // body kept its speed while asleep.
  EXPECT_LT(falling->transform().position().y, y - 0.5f);
}

TEST(Rigidbody, RemovedAtRunTimeItsCollidersStayAsStaticOnes) {
  Rig r;
  GameObject* box = nullptr;
  r.e.build([&] { box = dynamic_box(r.e, {0, 10, 0}, {1, 1, 1}, 1); });
  r.run(0.5);
  r.e.destroy(box->get_component<Rigidbody>());
  // The height is taken after this step, so a removal that takes effect only during the step is
  // done before the comparison starts.
  r.steps(1);
  const float y = box->transform().position().y;
  r.run(1.0);
  EXPECT_EQ(box->transform().position().y, y);
  EXPECT_EQ(box->get_component<BoxCollider>()->attached_rigidbody(), nullptr);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 20, 0}, {0, -1, 0}, &hit));
  // The ray comes from above and meets the top face, half a metre over the centre. The collider
  // therefore stands where the body was when it was removed, not where it was created.
  EXPECT_NEAR(hit.point.y, y + 0.5f, 1e-4f);
  EXPECT_EQ(r.w.body_count(), 0u);
  EXPECT_EQ(r.w.collider_count(), 1u);
}

// Runs at 2 m/s without gravity for half a second, is switched off for half a second, then runs
// on. The expected x goes from 1 to 1 to 2, so neither the time away nor the velocity from before
// may be lost or added.
TEST(Rigidbody, AnInactiveObjectLeavesTheWorldAndComesBackWithItsVelocity) {
  Rig r;
  GameObject* box = nullptr;
  r.e.build([&] { box = dynamic_box(r.e, {0, 10, 0}, {1, 1, 1}, 1); });
  auto* rb = box->get_component<Rigidbody>();
  rb->set_use_gravity(false);
  rb->set_velocity({2, 0, 0});
  r.run(0.5);
  box->set_active(false);
  // Checked with no step in between: deactivating takes the body out of the world at once.
  EXPECT_EQ(r.w.body_count(), 0u);
  // The ray goes down through x = 1, where the box stands now, so it would hit if the collider had
  // stayed behind.
  EXPECT_FALSE(Physics::raycast({1, 20, 0}, {0, -1, 0}));
  r.run(0.5);
  EXPECT_NEAR(box->transform().position().x, 1.0f, 1e-3f);
  box->set_active(true);
  r.run(0.5);
  EXPECT_NEAR(box->transform().position().x, 2.0f, 1e-3f);
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f);
}

// A wrecked truck: the truck turns kinematic, then bodies are added at run time to its wheels
// (children) and to its body part, which until then was a child collider of the truck.
TEST(Rigidbody, BodiesAddedToChildrenOfAKinematicBodyMoveOnTheirOwn) {
  // Each step of the wreck changes which body a collider belongs to. At first the child box is
  // part of the truck's compound; after the switch to kinematic, every child that gets its own
  // Rigidbody must leave the parent's motion, although it stays its child in the hierarchy.
  Rig r;
  GameObject *truck = nullptr, *car_body = nullptr;
  std::vector<GameObject*> wheels;
  r.e.build([&] {
    static_box(r.e, {0, -0.5f, 0}, {100, 1, 100});
    truck = r.e.create_object("Truck");
    truck->transform().set_position({0, 2, 0});
    truck->add_component<Rigidbody>()->set_mass(1000);
    car_body = r.e.create_object("CarBody");
    car_body->transform().set_parent(&truck->transform(), false);
    car_body->add_component<BoxCollider>()->set_size({2, 1, 4});
    for (int i = 0; i < 4; ++i) {
      GameObject* w = r.e.create_object("Wheel" + std::to_string(i));
      w->transform().set_parent(&truck->transform(), false);
      // Odd wheels sit on the +x side and the first two at +z. They have no colliders yet, so the
      // truck settles on its body box, whose half height gives the 0.5 expected below.
      w->transform().set_local_position({i % 2 ? 1.6f : -1.6f, -0.1f, i < 2 ? 1.5f : -1.5f});
      wheels.push_back(w);
    }
  });
  r.run(2.0);
  auto* truck_rb = truck->get_component<Rigidbody>();
  ASSERT_NEAR(truck->transform().position().y, 0.5f, 0.02f);
  ASSERT_EQ(car_body->get_component<BoxCollider>()->attached_rigidbody(), truck_rb);

  truck_rb->set_is_kinematic(true);
  const Vec3 truck_at = truck->transform().position();
  std::vector<Rigidbody*> wheel_rbs;
  // The bodies come before the colliders, so each capsule added below has to find the Rigidbody on
  // its own object and not the truck's further up.
  for (GameObject* w : wheels) wheel_rbs.push_back(w->add_component<Rigidbody>());
  // Each push points away from the truck, with signs matching the wheel's corner, so the wheels
  // fly clear of the body box and of each other.
  const Vec3 pushes[4] = {{-2, 4, 4}, {2, 4, 4}, {-2, 4, -4}, {2, 4, -4}};
  std::vector<Vec3> starts;
  for (int i = 0; i < 4; ++i) {
    auto* cap = wheels[i]->add_component<CapsuleCollider>();
    cap->set_radius(0.3f);
    // A height of twice the radius leaves no straight part, so the wheel is in effect a ball of
    // 0.3 m. At y = 0.4 it starts 0.1 m clear of the ground.
    cap->set_height(0.6f);
    wheel_rbs[i]->set_mass(35);
    wheel_rbs[i]->set_velocity(pushes[i]);
    wheel_rbs[i]->set_angular_velocity({0, 0, 5});
    starts.push_back(wheels[i]->transform().position());
    EXPECT_EQ(cap->attached_rigidbody(), wheel_rbs[i]);
  }
  auto* body_rb = car_body->add_component<Rigidbody>();
  body_rb->set_mass(500);
  body_rb->set_velocity({0, 5, 0});
  // The existing collider moves over to the new body at once, without waiting for a step.
  EXPECT_EQ(car_body->get_component<BoxCollider>()->attached_rigidbody(), body_rb);
  const float body_y = car_body->transform().position().y;

  r.run(0.4);
  // An exact match: a kinematic body that is given no target stays put, whatever its former parts
  // do.
  EXPECT_EQ(truck->transform().position(), truck_at);
  for (int i = 0; i < 4; ++i) {
    const Vec3 moved = wheels[i]->transform().position() - starts[i];
    // Nothing is touched within 0.4 s, so sideways the wheels coast: 2 * 0.4 = 0.8 m in x and 4 *
    // 0.4 = 1.6 m in z. Upwards gravity leaves about 1.6 - 0.78 = 0.8 m.
    EXPECT_NEAR(moved.x, pushes[i].x * 0.4f, 0.1f) << i;
    EXPECT_NEAR(moved.z, pushes[i].z * 0.4f, 0.1f) << i;
    EXPECT_GT(moved.y, 0.5f) << i;
  }
  // 5 m/s up against gravity for 0.4 s.
  EXPECT_NEAR(car_body->transform().position().y - body_y, 5.0f * 0.4f - 0.5f * 9.81f * 0.16f, 0.05f);
}

TEST(Rigidbody, ChildCollidersFormOneBodyCentredOnTheirVolumes) {
  Rig r;
  GameObject* root = nullptr;
  r.e.build([&] {
    static_box(r.e, {0, -0.5f, 0}, {40, 1, 40});
    root = r.e.create_object("Dumbbell");
    root->transform().set_position({0, 3, 0});
    root->add_component<Rigidbody>()->set_mass(10);
    // Two equal boxes at -1 and 1 balance about the root, which has no collider of its own.
    for (float x : {-1.0f, 1.0f}) {
      GameObject* end = r.e.create_object("End");
      end->transform().set_parent(&root->transform(), false);
      end->transform().set_local_position({x, 0, 0});
      end->add_component<BoxCollider>()->set_size({0.5f, 0.5f, 0.5f});
    }
  });
  auto* rb = root->get_component<Rigidbody>();
  // The centre is relative to the root: the root is at y = 3 here, and the expected value is still
  // zero.
  EXPECT_NEAR(glm::length(rb->center_of_mass()), 0.0f, 1e-5f);
  r.run(3.0);
  // Both ends rest on the ground and the pair stays level.
  EXPECT_NEAR(root->transform().position().y, 0.25f, 0.02f);
  EXPECT_NEAR(root->transform().up().y, 1.0f, 1e-3f);
}

struct DropCase {
  const char* name;
  bool mesh_ground;
  bool wheels;  // without them only the chassis box and continuous detection can stop the fall
  CollisionDetection mode;
  bool stops;
};

class FastDrop : public ::testing::TestWithParam<DropCase> {};

// A truck falling at 60 m/s moves 1.2 m in a 0.02 s step, six times the floor's thickness.
// Five drop heights 0.3 m apart put the last step before the floor at every phase.
TEST_P(FastDrop, TruckDroppedAt60MetresPerSecond) {
  const DropCase& c = GetParam();
  int stopped = 0;
  // Each drop gets a fresh world. The offsets run from 0 to 1.2 m, the distance of one step at 60
  // m/s.
  for (int k = 0; k < 5; ++k) {
    Rig r;
    r.e.build([&] {
      GameObject* g = r.e.create_object("Floor");
      g->transform().set_position({0, -0.1f, 0});
      if (c.mesh_ground) {
        auto mesh = std::make_shared<CollisionMesh>();
        // The vertices are 0.1 above an object at -0.1, so the surface lies at y = 0, level with
        // the box floor's top. The triangles are wound so that the cross product of their edges
        // points up. The mesh is a bare surface with no thickness for a fast body to be caught in.
        mesh->vertices = {{-50, 0.1f, -50}, {-50, 0.1f, 50}, {50, 0.1f, 50}, {50, 0.1f, -50}};
        mesh->triangles = {0, 1, 2, 0, 2, 3};
        g->add_component<MeshCollider>()->set_shared_mesh(mesh);
      } else {
        g->add_component<BoxCollider>()->set_size({100, 0.2f, 100});
      }
    });
    Truck t = make_truck(r.e, {0, 30.0f + 0.3f * static_cast<float>(k), 0});
    if (!c.wheels) {
      for (WheelCollider* w : t.wheels) w->set_enabled(false);
    }
    t.body->set_collision_detection_mode(c.mode);
    t.body->set_velocity({0, -60, 0});
    // The floor is reached in about half a second, which leaves about a second for the truck to
    // settle or, if it went through, to fall far below.
    r.run(1.5);
    // Height alone would pass a truck still on its way down, and speed alone one that came to rest
    // below the floor. A bounce upwards counts as held.
    const bool held = t.root->transform().position().y > 0.0f && t.body->velocity().y > -1.0f;
    if (held) ++stopped;
    if (c.stops) {
      EXPECT_TRUE(held) << "drop " << k << " ended at " << t.root->transform().position().y;
    }
  }
  // Without continuous detection some of the same drops go through: the scene tests something.
  if (!c.stops) {
    // It is enough that one of the five goes through; which ones do depends on where the last step
    // before the floor ends.
    EXPECT_LT(stopped, 5);
  }
}

// The chassis_without_ccd case differs from chassis_alone only in the detection mode, so the pair
// shows that continuous detection is what stops the fall.
INSTANTIATE_TEST_SUITE_P(
    Floors, FastDrop,
    ::testing::Values(DropCase{"thin_box", false, true, CollisionDetection::Continuous, true},
                      DropCase{"mesh", true, true, CollisionDetection::Continuous, true},
                      DropCase{"chassis_alone", false, false, CollisionDetection::Continuous, true},
                      DropCase{"chassis_on_mesh", true, false, CollisionDetection::Continuous, true},
                      DropCase{"chassis_without_ccd", false, false, CollisionDetection::Discrete, false}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
