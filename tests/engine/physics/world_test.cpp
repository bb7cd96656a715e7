// The world as a whole: gravity across scene loads, the paused step, determinism, teardown in
// either order, materials, layer names, and colliders changed at run time.
#include <cmath>

#include "physics_rig.hpp"

using namespace engine;
using namespace physics_test;

namespace {

// Arena sets gravity to -30 and Menu sets none, so the second fall shows whether the value
// outlives a load. One second at 30 m/s^2 drops the box 15 m to about 85; the usual 9.81 would
// leave it near 95, far outside the 0.7 m tolerance, which covers the error of stepping.
TEST(PhysicsWorld, GravityStaysAsSetAcrossSceneLoads) {
  Rig r;
  SceneRegistry scenes;
  r.e.set_scene_registry(&scenes);
  // Both builders write this pointer, so after a load it names the new scene's box and not the one
  // that was removed.
  GameObject* box = nullptr;
  scenes.add("Arena", 1, [&](Engine& e) {
    Physics::set_gravity({0, -30, 0});
    box = dynamic_box(e, {0, 100, 0}, {1, 1, 1}, 1);
  });
  scenes.add("Menu", 0, [&](Engine& e) { box = dynamic_box(e, {0, 100, 0}, {1, 1, 1}, 1); });
  ASSERT_TRUE(r.e.load_scene("Arena"));
  r.run(1.0);
  EXPECT_NEAR(box->transform().position().y, 100.0f - 0.5f * 30.0f, 0.7f);
  ASSERT_TRUE(r.e.load_scene("Menu"));
  EXPECT_EQ(Physics::gravity(), Vec3(0, -30, 0));
  r.run(1.0);
  EXPECT_NEAR(box->transform().position().y, 100.0f - 0.5f * 30.0f, 0.7f);
  EXPECT_EQ(r.w.body_count(), 1u);  // the old scene's bodies left with it
}

TEST(PhysicsWorld, AFixedStepOfZeroPausesPhysics) {
  Rig r;
  GameObject* box = nullptr;
  r.e.build([&] { box = dynamic_box(r.e, {0, 10, 0}, {1, 1, 1}, 1); });
  // With a zero step the box must not move by even a rounding error, hence the exact comparison
  // with 10. Once the step is restored, half a second of fall is about 1.2 m, which takes it below
  // 9.
  r.e.time().fixed_delta_time = 0;
  r.run(1.0);
  EXPECT_EQ(box->transform().position().y, 10.0f);
  r.e.time().fixed_delta_time = 0.02f;
  r.run(0.5);
  EXPECT_LT(box->transform().position().y, 9.0f);
}

// A small level: a truck driven and steered through a row of boxes it knocks about.
struct Outcome {
  // Positions and rotations are stored in the order of the engine's object list, so two runs can
  // be compared index by index only if they created their objects in the same order.
  std::vector<Vec3> positions;
  std::vector<Quat> rotations;
  std::vector<float> rpms;
  std::size_t contacts = 0;
};

// Three rows of four boxes at z = 12, 13.5 and 15; i / 4 is an integer division and picks the row.
// Car5 lands in the second column of the middle row, at x = -0.5 and z = 13.5. Its recorder is
// handed back through rec.
void build_level(Engine& e, Recorder*& rec) {
  static_box(e, {0, -0.5f, 0}, {200, 1, 200});
  for (int i = 0; i < 12; ++i)
    dynamic_box(e, {static_cast<float>(i % 4) - 1.5f, 0.6f, 12.0f + 1.5f * (i / 4)}, {1, 1.2f, 1}, 80,
                "Car" + std::to_string(i));
  rec = e.find("Car5")->add_component<Recorder>();
}

// The inputs depend on the step number alone, never on a clock, so repeated runs are driven alike:
// 200 steps of torque, then 100 of coasting, with the steering swinging 15 degrees either way
// about every 126 steps.
Outcome drive(Engine& e, Truck& t, Recorder& rec) {
  for (int f = 0; f < 300; ++f) {
    for (WheelCollider* w : t.wheels) w->motor_torque = f < 200 ? 600.0f : 0.0f;
    t.wheels[0]->steer_angle = t.wheels[1]->steer_angle = std::sin(static_cast<float>(f) * 0.05f) * 15.0f;
    e.step(0.02f);
  }
  Outcome o;
  for (GameObject* g : e.objects()) {
    o.positions.push_back(g->transform().position());
    o.rotations.push_back(g->transform().rotation());
  }
  for (WheelCollider* w : t.wheels) o.rpms.push_back(w->rpm());
  o.contacts = rec.log.size();
  return o;
}

// Equality is exact on purpose: a tiny difference would mean the simulation took another path. The
// size check comes first because the loop indexes b by a's length.
void expect_same(const Outcome& a, const Outcome& b) {
  ASSERT_EQ(a.positions.size(), b.positions.size());
  for (std::size_t i = 0; i < a.positions.size(); ++i) {
    EXPECT_EQ(a.positions[i], b.positions[i]) << i;
    EXPECT_EQ(a.rotations[i], b.rotations[i]) << i;
  }
  EXPECT_EQ(a.rpms, b.rpms);
  EXPECT_EQ(a.contacts, b.contacts);
}

// The rig and its world die on return, so the outcome holds only copied values and no pointers
// into the scene.
Outcome run_level_once() {
  Rig r;
  Recorder* rec = nullptr;
  r.e.build([&] { build_level(r.e, rec); });
  Truck t = make_truck(r.e, {0, 1.2f, 0});
  return drive(r.e, t, *rec);
}

TEST(PhysicsWorld, SameSceneAndInputsGiveTheSameEndStateTwice) {
  const Outcome first = run_level_once();
  const Outcome second = run_level_once();
  EXPECT_GT(first.contacts, 0u);  // the truck did reach the cars
  {
    SCOPED_TRACE("two fresh worlds");
    expect_same(first, second);
  }

  // The same again by reloading the scene into one engine and world.
  Rig r;
  SceneRegistry scenes;
  r.e.set_scene_registry(&scenes);
  Recorder* rec = nullptr;
  Truck t;
  // The builder refills rec and t on every load. Without that, the drive after the reload would
  // use a truck and recorder from the scene just replaced.
  scenes.add("Level", 0, [&](Engine& e) {
    build_level(e, rec);
    t = make_truck(e, {0, 1.2f, 0});
  });
  ASSERT_TRUE(r.e.load_scene("Level"));
  {
    SCOPED_TRACE("loaded as a scene");
    expect_same(first, drive(r.e, t, *rec));
  }
  // This load follows 300 driven steps, so anything the world kept from the wrecked scene would
  // show up as a different end state.
  ASSERT_TRUE(r.e.load_scene("Level"));
  {
    SCOPED_TRACE("reloaded into the same world");
    expect_same(first, drive(r.e, t, *rec));
  }
}

TEST(PhysicsWorld, SurvivesTheWorldDyingBeforeItsEngineAndAfterIt) {
  {
    // Locals are destroyed in reverse order of declaration, so declaring the engine first makes
    // the world die first.
    Engine e;
    PhysicsWorld w;
    e.add_system(&w);
    e.build([&] { dynamic_box(e, {0, 1, 0}, {1, 1, 1}, 1); });
    e.run_frames(3, 0.02f);
  }  // the world goes first, then the engine destroys its objects
  {
    auto w = std::make_unique<PhysicsWorld>();
    {
      Engine e;
      e.add_system(w.get());
      e.build([&] { dynamic_box(e, {0, 1, 0}, {1, 1, 1}, 1); });
      e.run_frames(3, 0.02f);
    }
    // The engine's teardown must have taken its bodies out of the world that outlives it.
    EXPECT_EQ(w->body_count(), 0u);
  }
  SUCCEED();
}

struct CombineCase {
  CombineMode a, b;
  float expect;  // for 0.6 and 0.2
};

class MaterialCombine : public ::testing::TestWithParam<CombineCase> {};

TEST_P(MaterialCombine, MergesTwoValues) {
  EXPECT_NEAR(PhysicMaterial::combine(0.6f, GetParam().a, 0.2f, GetParam().b), GetParam().expect, 1e-6f);
}

// The mixed pairs fix which mode wins: Minimum over Average (0.2, not 0.4), Multiply over Minimum
// (0.6 x 0.2 = 0.12, not 0.2) and Maximum over Average (0.6, not 0.4).
INSTANTIATE_TEST_SUITE_P(Modes, MaterialCombine,
                         ::testing::Values(CombineCase{CombineMode::Average, CombineMode::Average, 0.4f},
                                           CombineCase{CombineMode::Minimum, CombineMode::Average, 0.2f},
                                           CombineCase{CombineMode::Multiply, CombineMode::Minimum, 0.12f},
                                           CombineCase{CombineMode::Average, CombineMode::Maximum, 0.6f}));

TEST(PhysicMaterial, FrictionAndBouncinessReachTheContacts) {
  float slid[2];
  for (int i = 0; i < 2; ++i) {
    Rig r;
    GameObject* box = nullptr;
    auto m = std::make_shared<PhysicMaterial>();
    m->name = "Surface";
    m->dynamic_friction = i == 0 ? 0.0f : 1.0f;
    // The modes let the surface decide: min(0, 0.6) = 0 and max(1, 0.6) = 1, where averaging would
    // give 0.3 and 0.8.
    m->friction_combine = i == 0 ? CombineMode::Minimum : CombineMode::Maximum;  // the box has the default 0.6
    r.e.build([&] {
      static_box(r.e, {0, -0.5f, 0}, {200, 1, 200})->get_component<BoxCollider>()->set_shared_material(m);
      box = dynamic_box(r.e, {0, 0.5f, 0}, {1, 1, 1}, 1);
    });
    r.steps(5);
    box->get_component<Rigidbody>()->set_velocity({5, 0, 0});
    r.run(1.0);
    slid[i] = box->transform().position().x;
  }
  EXPECT_GT(slid[0], 4.8f);                            // on ice it slides on
  // 25 / 19.62 is about 1.27 m, reached after about 0.51 s, so the box is at rest well before the
  // second is over.
  EXPECT_NEAR(slid[1], 25.0f / (2.0f * 9.81f), 0.1f);  // on rubber it stops in v^2 / 2 mu g

  Rig r;
  GameObject* ball = nullptr;
  auto bouncy = std::make_shared<PhysicMaterial>();
  bouncy->bounciness = 1.0f;
  bouncy->bounce_combine = CombineMode::Maximum;
  r.e.build([&] {
    static_box(r.e, {0, -0.5f, 0}, {20, 1, 20});
    ball = r.e.create_object("Ball");
    ball->transform().set_position({0, 3, 0});
    ball->add_component<SphereCollider>()->set_shared_material(bouncy);
    ball->add_component<Rigidbody>();
  });
  float highest_after_bounce = 0;
  bool bounced = false;
  for (int i = 0; i < 150; ++i) {
    r.steps(1);
    const float vy = ball->get_component<Rigidbody>()->velocity().y;
    // Heights count only once the ball has moved upward; otherwise its starting height of 3 would
    // pass the check without a bounce.
    if (vy > 0) bounced = true;
    if (bounced) highest_after_bounce = std::max(highest_after_bounce, ball->transform().position().y);
  }
  EXPECT_GT(highest_after_bounce, 2.0f);
}

TEST(PhysicMaterial, AColliderInstanceIsItsOwnCopy) {
  Rig r;
  auto grass = std::make_shared<PhysicMaterial>();
  grass->name = "Grass";
  BoxCollider *a = nullptr, *b = nullptr;
  r.e.build([&] {
    a = static_box(r.e, {0, 0, 0}, {1, 1, 1})->get_component<BoxCollider>();
    b = static_box(r.e, {5, 0, 0}, {1, 1, 1})->get_component<BoxCollider>();
  });
  a->set_shared_material(grass);
  b->set_shared_material(grass);
  // Asking for the material gives this collider its own renamed copy, while b goes on sharing
  // grass. The rays below compare pointers, which shows that a hit reports the copy for a and the
  // shared object for b.
  PhysicMaterial* own = a->material();
  EXPECT_EQ(own->name, "Grass (Instance)");
  own->dynamic_friction = 0.1f;
  EXPECT_EQ(grass->dynamic_friction, 0.6f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, &hit));
  EXPECT_EQ(hit.material, own);
  ASSERT_TRUE(Physics::raycast({5, 5, 0}, {0, -1, 0}, &hit));
  EXPECT_EQ(hit.material, grass.get());
}

TEST(LayerMask, NamesAndMasks) {
  LayerMask::set_layer_name(13, "Vehicle");
  LayerMask::set_layer_name(12, "Wheel");
  EXPECT_EQ(LayerMask::name_to_layer("Vehicle"), 13);
  EXPECT_EQ(LayerMask::name_to_layer("Default"), 0);
  EXPECT_EQ(LayerMask::name_to_layer("Nope"), -1);
  EXPECT_EQ(LayerMask::name_to_layer(""), -1);
  EXPECT_EQ(LayerMask::layer_to_name(2), "Ignore Raycast");
  EXPECT_EQ(LayerMask::layer_to_name(40), "");
  // Bits 13 and 12 give 8192 + 4096 = 12288; the unknown name adds nothing to the mask.
  EXPECT_EQ(LayerMask::get_mask({"Vehicle", "Wheel", "Nope"}), (1 << 13) | (1 << 12));
}

TEST(MeshCollider, SwappingTheMeshAtRunTimeMovesTheSurface) {
  auto plane_at = [](float y) {
    auto m = std::make_shared<CollisionMesh>();
    // The square is split along the diagonal x = z: the first triangle covers the half where z is
    // larger, the second the half where x is larger. The two rays at the end of the test rely on
    // this.
    m->vertices = {{-10, y, -10}, {-10, y, 10}, {10, y, 10}, {10, y, -10}};
    m->triangles = {0, 1, 2, 0, 2, 3};
    return m;
  };
  Rig r;
  MeshCollider* floor = nullptr;
  GameObject* box = nullptr;
  r.e.build([&] {
    GameObject* g = r.e.create_object("Floor");
    floor = g->add_component<MeshCollider>();
    floor->set_shared_mesh(plane_at(0));
    box = dynamic_box(r.e, {0, 1, 0}, {1, 1, 1}, 1);
  });
  r.run(1.5);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
  floor->set_shared_mesh(plane_at(-3));
  // The box has come to rest and may be asleep, and a sleeping body would stay in place with its
  // floor gone. Awake, it falls 3 m in about 0.8 s and settles at -3 + 0.5 = -2.5.
  box->get_component<Rigidbody>()->wake_up();
  r.run(2.0);
  EXPECT_NEAR(box->transform().position().y, -2.5f, 0.02f);
  // Indices past the vertex list are left out rather than read.
  auto bad = plane_at(0);
  bad->triangles = {0, 1, 2, 0, 2, 99};
  // The capture has to exist before the bad mesh is set, since the message is logged during that
  // call.
  log::Capture cap;
  floor->set_shared_mesh(bad);
  EXPECT_TRUE(cap.contains("left out"));
  EXPECT_TRUE(Physics::raycast({-5, 5, 5}, {0, -1, 0}));   // in the good triangle
  EXPECT_FALSE(Physics::raycast({5, 5, -5}, {0, -1, 0}));  // where the bad one was
}

TEST(Collider, ResizingAndRescalingRebuildTheShape) {
  Rig r;
  GameObject* wall = nullptr;
  r.e.build([&] { wall = static_box(r.e, {0, 0, 0}, {1, 1, 1}, "Wall"); });
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({-10, 0, 0}, {1, 0, 0}, &hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
  // The new size must show in the very next ray, with no step between: half of 4 puts the near
  // face at x = -2, 8 m from the origin of the ray.
  wall->get_component<BoxCollider>()->set_size({4, 1, 1});
  ASSERT_TRUE(Physics::raycast({-10, 0, 0}, {1, 0, 0}, &hit));
  EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
  wall->transform().set_local_scale({2, 1, 1});
  // The scale is picked up by a step here: 4 x 2 / 2 = 4 puts the face at x = -4, a distance of 6.
  r.steps(1);
  ASSERT_TRUE(Physics::raycast({-10, 0, 0}, {1, 0, 0}, &hit));
  EXPECT_NEAR(hit.distance, 6.0f, 1e-4f);
  wall->transform().set_position({3, 0, 0});
  // A move reaches the queries through this call without a step. The near face is then at 3 - 4 =
  // -1, a distance of 9.
  Physics::sync_transforms();
  ASSERT_TRUE(Physics::raycast({-10, 0, 0}, {1, 0, 0}, &hit));
  EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
  const Bounds b = wall->get_component<BoxCollider>()->bounds();
  EXPECT_NEAR(b.extents.x, 4.0f, 0.05f);
  EXPECT_NEAR(b.center.x, 3.0f, 1e-4f);
}

}  // namespace
