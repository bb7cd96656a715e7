// Contact and trigger reports: once per pair, to both sides, to disabled components, to the
// body's object for child colliders, through the layer matrix, and safe when a callback destroys
// what is being reported.
#include <cmath>

#include "physics_rig.hpp"

using namespace engine;
using namespace physics_test;

namespace {

struct Drop {
  Rig r;
  GameObject* ground = nullptr;
  GameObject* box = nullptr;
  Recorder* on_ground = nullptr;
  Recorder* on_box = nullptr;

  explicit Drop(float height = 3.5f) {
    r.e.build([&] {
      ground = static_box(r.e, {0, -0.5f, 0}, {40, 1, 40});
      box = dynamic_box(r.e, {0, height, 0}, {1, 1, 1}, 2);
      on_ground = ground->add_component<Recorder>();
      on_box = box->add_component<Recorder>();
    });
  }
};

TEST(Contacts, StartStayAndEndOncePerPairOnBothSides) {
  Drop d;
  d.r.run(1.5);
  EXPECT_EQ(d.on_box->count("enter"), 1u);
  EXPECT_EQ(d.on_ground->count("enter"), 1u);
  EXPECT_GE(d.on_box->count("stay"), 10u);
  EXPECT_EQ(d.on_box->count("stay"), d.on_ground->count("stay"));
  EXPECT_EQ(d.on_box->count("exit"), 0u);
  // Lifted off: one end each.
  d.box->transform().set_position({0, 5, 0});
  d.r.steps(2);
  EXPECT_EQ(d.on_box->count("exit", "Ground"), 1u);
  EXPECT_EQ(d.on_ground->count("exit", "Box"), 1u);
  // It lands again: a second start, not a flood of them.
  d.r.run(2.0);
  EXPECT_EQ(d.on_box->count("enter"), 2u);
  EXPECT_EQ(d.on_box->count("exit"), 1u);
}

TEST(Contacts, ImpactReportsApproachSpeedAndNormalsFromTheOtherSide) {
  Drop d(3.5f);  // the box's underside falls 3 m
  d.r.run(1.2);
  ASSERT_EQ(d.on_box->count("enter"), 1u);
  const Recorder::Entry* box_enter = nullptr;
  const Recorder::Entry* ground_enter = nullptr;
  for (const auto& e : d.on_box->log)
    if (e.what == "enter") box_enter = &e;
  for (const auto& e : d.on_ground->log)
    if (e.what == "enter") ground_enter = &e;
  ASSERT_TRUE(box_enter && ground_enter);
  const float v = std::sqrt(2.0f * 9.81f * 3.0f);
  // The ground comes at the box from below at the impact speed, seen from the box.
  EXPECT_NEAR(box_enter->relative_velocity.y, v, 0.4f);
  EXPECT_NEAR(ground_enter->relative_velocity.y, -v, 0.4f);
  EXPECT_NEAR(box_enter->normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(ground_enter->normal.y, -1.0f, 1e-3f);
  EXPECT_GE(box_enter->points, 1u);
}

TEST(Contacts, ASleepingPairKeepsTouchingWithoutEvents) {
  Drop d;
  d.r.run(5.0);
  ASSERT_TRUE(d.box->get_component<Rigidbody>()->is_sleeping());
  const std::size_t stays = d.on_box->count("stay");
  d.r.run(1.0);
  EXPECT_EQ(d.on_box->count("stay"), stays);
  EXPECT_EQ(d.on_box->count("exit"), 0u);
  // Woken, it goes on touching: stays, not a new start.
  d.box->get_component<Rigidbody>()->wake_up();
  d.r.steps(3);
  EXPECT_GT(d.on_box->count("stay"), stays);
  EXPECT_EQ(d.on_box->count("enter"), 1u);
}

TEST(Contacts, ReachDisabledComponentsButNotInactiveObjects) {
  Drop d;
  d.on_box->set_enabled(false);
  d.r.run(1.5);
  EXPECT_EQ(d.on_box->count("enter"), 1u);

  Drop hidden;
  hidden.r.run(1.0);
  ASSERT_EQ(hidden.on_ground->count("enter"), 1u);
  hidden.ground->set_active(false);  // its collider leaves; the box falls away
  hidden.r.run(1.0);
  EXPECT_EQ(hidden.on_ground->count("exit"), 0u);
  EXPECT_EQ(hidden.on_box->count("exit", "Ground"), 1u);
}

TEST(Contacts, ChildCollidersReportToTheirObjectAndToTheBodysObject) {
  Rig r;
  Recorder *on_root = nullptr, *on_part = nullptr, *on_ground = nullptr;
  r.e.build([&] {
    on_ground = static_box(r.e, {0, -0.5f, 0}, {40, 1, 40})->add_component<Recorder>();
    GameObject* root = r.e.create_object("Truck");
    root->transform().set_position({0, 2, 0});
    root->add_component<Rigidbody>()->set_mass(10);
    on_root = root->add_component<Recorder>();
    GameObject* part = r.e.create_object("Bumper");
    part->transform().set_parent(&root->transform(), false);
    part->add_component<BoxCollider>()->set_size({2, 0.5f, 1});
    on_part = part->add_component<Recorder>();
  });
  r.run(1.5);
  EXPECT_EQ(on_part->count("enter", "Ground"), 1u);
  EXPECT_EQ(on_root->count("enter", "Ground"), 1u);
  // The ground is told it met the truck, through the bumper's collider.
  ASSERT_EQ(on_ground->count("enter", "Truck"), 1u);
  EXPECT_EQ(on_ground->log.front().other_collider, "Bumper");
}

// A body of two child boxes: each child meets the ground as its own pair, and a child on a
// layer the ground ignores goes through it while its partner rests.
TEST(Contacts, EachChildOfACompoundIsItsOwnPairWithItsOwnLayer) {
  for (bool ignore_left : {false, true}) {
    Rig r;
    Recorder* on_ground = nullptr;
    GameObject* root = nullptr;
    r.e.build([&] {
      GameObject* g = static_box(r.e, {0, -0.5f, 0}, {40, 1, 40});
      g->layer = 9;
      on_ground = g->add_component<Recorder>();
      root = r.e.create_object("Dumbbell");
      root->transform().set_position({0, 1, 0});
      root->add_component<Rigidbody>()->set_mass(10);
      for (const char* name : {"Left", "Right"}) {
        GameObject* end = r.e.create_object(name);
        end->transform().set_parent(&root->transform(), false);
        end->transform().set_local_position({name[0] == 'L' ? -1.0f : 1.0f, 0, 0});
        end->add_component<BoxCollider>()->set_size({0.5f, 0.5f, 0.5f});
        if (name[0] == 'L') end->layer = 8;
      }
    });
    if (ignore_left) r.w.ignore_layer_collision(8, 9);
    r.run(1.5);
    std::size_t left = 0, right = 0;
    for (const auto& e : on_ground->log)
      if (e.what == "enter") (e.other_collider == "Left" ? left : right) += 1;
    EXPECT_EQ(right, 1u) << ignore_left;
    EXPECT_EQ(left, ignore_left ? 0u : 1u) << ignore_left;
    const Vec3 across = root->transform().right();
    if (ignore_left) {
      EXPECT_GT(across.y, 0.25f);  // the left end has sunk into the ground
    } else {
      EXPECT_NEAR(across.y, 0.0f, 1e-3f);
    }
  }
}

TEST(Contacts, IgnoredLayerPairsNeitherCollideNorReport) {
  Drop d;
  d.box->layer = 8;
  d.ground->layer = 9;
  d.r.w.ignore_layer_collision(8, 9);
  EXPECT_TRUE(d.r.w.get_ignore_layer_collision(9, 8));
  d.r.run(1.5);
  EXPECT_LT(d.box->transform().position().y, -1.0f);
  EXPECT_TRUE(d.on_box->log.empty());
  // A layer changed at run time is followed: a new box on layer 0 lands.
  GameObject* other = nullptr;
  d.r.e.build([&] { other = dynamic_box(d.r.e, {5, 2, 0}, {1, 1, 1}, 1, "Other"); });
  other->layer = 8;
  d.r.steps(1);
  other->layer = 0;
  d.r.run(1.5);
  EXPECT_NEAR(other->transform().position().y, 0.5f, 0.02f);
}

TEST(Triggers, EnterAndExitOncePerPairOnBothSides) {
  Rig r;
  Recorder *on_zone = nullptr, *on_ball = nullptr;
  r.e.build([&] {
    GameObject* zone = r.e.create_object("Zone");
    zone->transform().set_position({0, 5, 0});
    auto* box = zone->add_component<BoxCollider>();
    box->set_size({4, 2, 4});
    box->set_is_trigger(true);
    on_zone = zone->add_component<Recorder>();
    GameObject* ball = r.e.create_object("Ball");
    ball->transform().set_position({0, 9, 0});
    ball->add_component<SphereCollider>()->set_radius(0.3f);
    ball->add_component<Rigidbody>();
    on_ball = ball->add_component<Recorder>();
  });
  r.run(2.0);  // falls through the zone and on below it
  EXPECT_EQ(on_zone->count("trigger_enter", "Ball"), 1u);
  EXPECT_EQ(on_zone->count("trigger_exit", "Ball"), 1u);
  EXPECT_EQ(on_ball->count("trigger_enter", "Zone"), 1u);
  EXPECT_EQ(on_ball->count("trigger_exit", "Zone"), 1u);
  EXPECT_EQ(on_ball->count("enter"), 0u);  // a trigger is no collision
}

TEST(Triggers, ATriggerOnABodyFollowsItAndTwoStaticOnesNeverMeet) {
  Rig r;
  Recorder *on_sensor = nullptr, *on_static = nullptr;
  GameObject* mover = nullptr;
  r.e.build([&] {
    GameObject* post = r.e.create_object("Post");
    post->transform().set_position({10, 0, 0});
    post->add_component<BoxCollider>();
    GameObject* pad = r.e.create_object("Pad");
    pad->transform().set_position({10, 0, 0});
    auto* t = pad->add_component<SphereCollider>();
    t->set_is_trigger(true);
    on_static = pad->add_component<Recorder>();
    mover = r.e.create_object("Mover");
    mover->add_component<Rigidbody>()->set_use_gravity(false);
    GameObject* sensor = r.e.create_object("Sensor");
    sensor->transform().set_parent(&mover->transform(), false);
    auto* s = sensor->add_component<SphereCollider>();
    s->set_is_trigger(true);
    on_sensor = sensor->add_component<Recorder>();
  });
  mover->get_component<Rigidbody>()->set_velocity({5, 0, 0});
  r.run(2.0);                                                // the sensor's centre is at x = 10, inside both
  EXPECT_EQ(on_static->count("trigger_enter", "Post"), 0u);  // static trigger and static collider
  EXPECT_EQ(on_sensor->count("trigger_enter", "Post"), 1u);
  EXPECT_EQ(on_sensor->count("trigger_enter", "Pad"), 1u);
  r.run(1.0);
  EXPECT_EQ(on_sensor->count("trigger_enter", "Post"), 1u);
  EXPECT_EQ(on_sensor->count("trigger_exit", "Post"), 1u);
  EXPECT_EQ(on_sensor->count("trigger_exit", "Pad"), 1u);
}

// Destroys objects from inside its callbacks.
class Wrecker : public Behaviour {
 public:
  bool destroy_other = false;
  bool destroy_self = false;
  int calls = 0;
  void on_collision_enter(const Collision& c) override {
    ++calls;
    if (destroy_other) engine().destroy_immediate(c.game_object);
    if (destroy_self) engine().destroy_immediate(&game_object());
  }
  void on_trigger_enter(Collider& other) override {
    ++calls;
    if (destroy_other) engine().destroy_immediate(&other.game_object());
  }
};

TEST(Contacts, CallbacksMayDestroyEitherSide) {
  for (int mode = 0; mode < 2; ++mode) {
    Rig r;
    Wrecker* w = nullptr;
    Recorder* after = nullptr;
    Recorder* on_ground = nullptr;
    r.e.build([&] {
      GameObject* ground = static_box(r.e, {0, -0.5f, 0}, {40, 1, 40});
      on_ground = ground->add_component<Recorder>();
      GameObject* box = dynamic_box(r.e, {0, 1, 0}, {1, 1, 1}, 2);
      w = box->add_component<Wrecker>();
      after = box->add_component<Recorder>();  // comes after the wrecker on the same object
      // Two more boxes touching the ground in the same step.
      dynamic_box(r.e, {3, 1, 0}, {1, 1, 1}, 2, "Second");
      dynamic_box(r.e, {-3, 1, 0}, {1, 1, 1}, 2, "Third");
    });
    if (mode == 0) w->destroy_self = true;
    if (mode == 1) w->destroy_other = true;  // the ground goes
    r.run(1.0);
    EXPECT_EQ(w == nullptr, false);
    if (mode == 1) {
      EXPECT_EQ(r.e.find("Ground"), nullptr);
      EXPECT_LT(r.e.find("Second")->transform().position().y, 0.0f);  // nothing left to stand on
    } else {
      EXPECT_EQ(r.e.find("Box"), nullptr);
      EXPECT_EQ(on_ground->count("enter", "Second"), 1u);
    }
  }
}

TEST(Contacts, ATriggerDestroyedInItsOwnCallbackLeavesNoDanglingPair) {
  Rig r;
  r.e.build([&] {
    GameObject* pickup = r.e.create_object("Pickup");
    pickup->transform().set_position({0, 2, 0});
    auto* s = pickup->add_component<SphereCollider>();
    s->set_is_trigger(true);
    GameObject* ball = r.e.create_object("Ball");
    ball->transform().set_position({0, 4, 0});
    ball->add_component<SphereCollider>()->set_radius(0.3f);
    ball->add_component<Rigidbody>();
    ball->add_component<Wrecker>()->destroy_other = true;
  });
  r.run(2.0);
  EXPECT_EQ(r.e.find("Pickup"), nullptr);
  EXPECT_EQ(r.e.find("Ball")->get_component<Wrecker>()->calls, 1);
}

TEST(Contacts, DisablingAColliderEndsItsPairs) {
  Drop d;
  d.r.run(1.0);
  auto* col = d.box->get_component<BoxCollider>();
  col->set_enabled(false);
  d.r.steps(1);
  EXPECT_EQ(d.on_ground->count("exit", "Box"), 1u);
  EXPECT_EQ(d.on_box->count("exit", "Ground"), 1u);
  col->set_enabled(true);
  d.r.steps(1);
  EXPECT_EQ(d.on_box->count("exit"), 1u);
}

}  // namespace
