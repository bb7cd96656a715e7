// The test props: the breakable prop's impulse threshold and replacement, the timed release of
// the spheres, the wheel test car's torque and steering, the click push (only on a hit of its own
// collider), the reset key and the ball thrower.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/world.hpp"
#include "engine/render/camera.hpp"
#include "game/crush/test_props.hpp"

namespace game {
namespace {

using engine::Vec3;

// Delivers contacts from inside a frame, as the physics world does: a destroy they cause waits
// for the frame's end, so a second contact in the same step still reaches a live prop.
class Contacts final : public engine::Behaviour {
 public:
  // Not owned. It may stay null while count is zero, because update() then never uses it.
  Hit* hit = nullptr;
  engine::Collision touch;
  int count = 0;
  void update() override {
    // Counting down to zero delivers the batch in one update, so later frames send nothing until
    // count is set again.
    for (; count > 0; --count) hit->on_collision_enter(touch);
  }
};

class TestProps : public testing::Test {
 protected:
  engine::Engine eng;
  engine::PhysicsWorld world;
  // Declared after eng, because members are built in order and this one takes the address of eng.
  engine::InputSystem input{&eng};
  int copies = 0;

  void SetUp() override { eng.add_system(&world); }
  // Each frame is 0.02 s, so frames(50) covers one second.
  void frames(int n) { eng.run_frames(n, 0.02f); }
  // Only x and y of the position are used, so a result of world_to_screen_point can be passed
  // straight in.
  void push(engine::InputEvent::Kind kind, engine::KeyCode key = engine::KeyCode::None, Vec3 at = Vec3(0)) {
    engine::InputEvent ev;
    ev.kind = kind;
    ev.key = key;
    ev.position = {at.x, at.y};
    input.push(ev);
  }
  // The returned function captures the fixture and must not outlive it. Each call raises copies,
  // which is how the tests count the replacements made.
  engine::Template broken() {
    return [this](engine::Engine& e) {
      ++copies;
      return e.create_object("Broken");
    };
  }
};

TEST_F(TestProps, HitBreaksAboveAnImpulseOfFourOnce) {
  struct Case {
    float impulse;
    bool with_template;
    bool gone;
    int copies;
  };
  // The limit is exclusive: exactly 4 leaves the prop standing and 4.1 breaks it. Without a
  // template the prop still goes, but nothing takes its place.
  const Case cases[] = {{4, true, false, 0}, {4.1f, true, true, 1}, {4.1f, false, true, 0}, {0, true, false, 0}};
  for (const Case& c : cases) {
    copies = 0;
    Hit* hit = nullptr;
    eng.build([&] {
      engine::GameObject* g = eng.create_object("Prop");
      g->transform().set_position({3, 1, 2});
      hit = g->add_component<Hit>();
      if (c.with_template) hit->DestroyedObject = broken();
    });
    // Held as a Ref, since the frame below may destroy the prop and the checks then need to ask
    // whether it is still there.
    engine::Ref<engine::GameObject> prop = &hit->game_object();
    auto* contacts = eng.create_object("Contacts")->add_component<Contacts>();
    contacts->hit = hit;
    // The factors 0.6 and 0.8 form a unit direction, so the vector's length is the case's impulse.
    // At 4.1 the larger component is only 3.28, so the prop breaks only if the whole length is
    // compared with four.
    contacts->touch.impulse = Vec3(0, c.impulse * 0.6f, c.impulse * 0.8f);
    contacts->count = 2;  // a second contact in the same step
    frames(1);
    // Goes before the next case, since its hit pointer is of no use once the prop has broken.
    eng.destroy_immediate(&contacts->game_object());
    EXPECT_EQ(!prop, c.gone) << c.impulse;
    EXPECT_EQ(copies, c.copies) << c.impulse;
    if (c.copies) {
      engine::GameObject* b = eng.find("Broken");
      ASSERT_NE(b, nullptr);
      // The template sets no position, so this one must have been carried over from the prop.
      EXPECT_EQ(b->transform().position(), Vec3(3, 1, 2));
      // Removed so that a later find("Broken") cannot return the copy of an earlier case.
      eng.destroy_immediate(b);
    }
    if (prop) eng.destroy_immediate(prop.get());
  }
}

TEST_F(TestProps, HitBreaksOnARealContact) {
  Hit* hit = nullptr;
  eng.build([&] {
    engine::GameObject* g = eng.create_object("Prop");
    // The unit box spans y from 0 to 1. The ball's underside starts at 2.7, so at 10 m/s it lands
    // after about 0.17 s, well within the 50 frames.
    g->transform().set_position({0, 0.5f, 0});
    g->add_component<engine::BoxCollider>()->set_size({1, 1, 1});
    hit = g->add_component<Hit>();
    hit->DestroyedObject = broken();
    engine::GameObject* ball = eng.create_object("Ball");
    ball->transform().set_position({0, 3, 0});
    ball->add_component<engine::SphereCollider>()->set_radius(0.3f);
    auto* body = ball->add_component<engine::Rigidbody>();
    // At 10 m/s this mass carries a momentum of 200, far above the threshold of four.
    body->set_mass(20);
    body->set_velocity({0, -10, 0});
  });
  engine::Ref<engine::GameObject> prop = &hit->game_object();
  frames(50);
  EXPECT_FALSE(prop);
  EXPECT_EQ(copies, 1);
}

TEST_F(TestProps, ActivateTestFreesTheSpheresInTurn) {
  ActivateTest* t = nullptr;
  engine::Rigidbody* s[5] = {};
  eng.build([&] {
    t = eng.create_object("Test")->add_component<ActivateTest>();
    // The five numbered fields are reached through their addresses, so the loop can fill them by
    // index.
    engine::Ref<engine::Rigidbody>* slots[5] = {&t->sphere1, &t->sphere2, &t->sphere3, &t->sphere4, &t->sphere5};
    for (int i = 0; i < 5; ++i) {
      engine::GameObject* g = eng.create_object("Sphere");
      g->transform().set_position({static_cast<float>(i) * 2, 5, 0});
      g->add_component<engine::SphereCollider>()->set_radius(0.5f);
      s[i] = g->add_component<engine::Rigidbody>();
      // Kinematic bodies hang in place; a sphere counts as released once this flag is cleared.
      s[i]->set_is_kinematic(true);
      *slots[i] = s[i];
    }
  });
  // One character for each sphere in order, '-' for held and 'o' for released, so a failed
  // comparison shows which sphere is wrong.
  auto free_spheres = [&] {
    std::string out;
    for (auto* b : s) out += b->is_kinematic() ? '-' : 'o';
    return out;
  };
  // Three seconds pass before startTest is set, to show that the timer does not run on its own.
  eng.run_for(3, 0.02f);
  EXPECT_EQ(free_spheres(), "-----");
  EXPECT_FLOAT_EQ(t->timeCounter, 0);
  EXPECT_NEAR(s[0]->transform().position().y, 5, 1e-4f);
  t->startTest = true;
  eng.run_for(1, 0.02f);
  EXPECT_EQ(free_spheres(), "o----");
  // The extra 0.02 s is one more frame, which takes the total to 5.02 s, just past the five second
  // mark.
  eng.run_for(4.02, 0.02f);  // 5 s after the press
  EXPECT_EQ(free_spheres(), "ooo--");
  EXPECT_LT(s[0]->transform().position().y, 4);
  eng.run_for(4, 0.02f);
  EXPECT_EQ(free_spheres(), "ooooo");
  EXPECT_STREQ(kActivateTestCaption, "Click to began \r\nthe test");
}

TEST_F(TestProps, TheTestCarTakesTorqueAndSteeringFromTheAxes) {
  test* car = nullptr;
  engine::WheelCollider* w[4] = {};
  eng.build([&] {
    engine::GameObject* g = eng.create_object("TestCar");
    car = g->add_component<test>();
    for (int i = 0; i < 4; ++i) w[i] = eng.create_object("Wheel")->add_component<engine::WheelCollider>();
    car->FL = w[0];
    car->FR = w[1];
    car->RL = w[2];
    car->RR = w[3];
  });
  // Neither key is released, so both axes stay held for the whole second that follows.
  push(engine::InputEvent::Kind::KeyDown, engine::KeyCode::UpArrow);
  push(engine::InputEvent::Kind::KeyDown, engine::KeyCode::RightArrow);
  eng.run_for(1, 0.02f);
  EXPECT_FLOAT_EQ(w[2]->motor_torque, 50);
  EXPECT_FLOAT_EQ(w[3]->motor_torque, 50);
  // The rear pair drives and the front pair steers, so the zeros here and for the rear steering
  // matter as much as the set values.
  EXPECT_FLOAT_EQ(w[0]->motor_torque, 0);
  EXPECT_FLOAT_EQ(w[0]->steer_angle, 10);
  EXPECT_FLOAT_EQ(w[1]->steer_angle, 10);
  EXPECT_FLOAT_EQ(w[2]->steer_angle, 0);
}

TEST_F(TestProps, ForcePushesOnlyWhenItsOwnColliderIsHit) {
  Force* force = nullptr;
  engine::Rigidbody* body = nullptr;
  engine::Camera* cam = nullptr;
  eng.build([&] {
    engine::GameObject* c = eng.create_object("Camera");
    c->tag = "MainCamera";
    c->transform().set_position({0, 1, -10});
    cam = c->add_component<engine::Camera>();
    engine::GameObject* box = eng.create_object("ForceBox");
    box->transform().set_position({0, 1, 0});
    box->add_component<engine::BoxCollider>()->set_size({1, 1, 1});
    body = box->add_component<engine::Rigidbody>();
    // With gravity off the box stays at rest until it is pushed, and finding gravity on afterwards
    // shows that the click switched it on.
    body->set_use_gravity(false);
    force = box->add_component<Force>();
    engine::GameObject* other = eng.create_object("OtherBox");
    // A collider without a Force, far enough to the side to be clicked separately from the box.
    other->transform().set_position({4, 1, 0});
    other->add_component<engine::BoxCollider>()->set_size({1, 1, 1});
  });
  frames(1);
  const Vec3 other_on_screen = cam->world_to_screen_point({4, 1, 0});
  const Vec3 box_on_screen = cam->world_to_screen_point({0, 1, 0});
  EXPECT_FALSE(force->OnClick({other_on_screen.x, other_on_screen.y}));
  EXPECT_FALSE(force->OnClick({box_on_screen.x, box_on_screen.y + 300}));  // nothing there
  // Gives a force wrongly applied by either miss time to show up in the velocity.
  frames(2);
  EXPECT_EQ(body->velocity(), Vec3(0));
  EXPECT_FALSE(body->use_gravity());

  push(engine::InputEvent::Kind::MouseMove, engine::KeyCode::None, box_on_screen);
  push(engine::InputEvent::Kind::MouseDown, engine::KeyCode::None, box_on_screen);
  frames(1);
  push(engine::InputEvent::Kind::MouseUp, engine::KeyCode::None, box_on_screen);
  frames(1);
  EXPECT_TRUE(body->use_gravity());
  // That is 600 * 0.02 / 1 = 12 m/s, so the bound of -1 leaves plenty of room.
  EXPECT_LT(body->velocity().z, -1);  // 600 N on 1 kg for a step, backward (-z)
  EXPECT_NEAR(body->velocity().x, 0, 1e-3f);
}

TEST_F(TestProps, ResetCarPutsTheTargetBackOnR) {
  resetCar* r = nullptr;
  engine::GameObject* car = nullptr;
  eng.build([&] {
    car = eng.create_object("Car");
    car->transform().set_position({5, 3, 40});
    car->transform().set_euler_angles({0, 90, 30});
    r = eng.create_object("Reset")->add_component<resetCar>();
    r->target = car->transform();
  });
  // Without the key the car has to stay where it was put.
  frames(2);
  EXPECT_EQ(car->transform().position(), Vec3(5, 3, 40));
  push(engine::InputEvent::Kind::KeyDown, engine::KeyCode::R);
  frames(1);
  EXPECT_NEAR(glm::length(car->transform().position() - kResetPosition), 0, 1e-5f);
  // A quaternion and its negative are the same rotation, hence the absolute value; a dot product
  // of 1 with the identity means no rotation is left.
  EXPECT_NEAR(std::abs(glm::dot(car->transform().rotation(), engine::Quat(1, 0, 0, 0))), 1, 1e-5f);
}

TEST_F(TestProps, ThrowLaunchesABallAlongItsForwardOnFire1) {
  Throw* thrower = nullptr;
  eng.build([&] {
    engine::GameObject* g = eng.create_object("Thrower");
    g->transform().set_position({0, 2, 0});
    g->transform().set_euler_angles({0, 90, 0});  // forward = +x
    thrower = g->add_component<Throw>();
    thrower->throwPower = 12;
    thrower->ball = [this](engine::Engine& e) {
      ++copies;
      engine::GameObject* b = e.create_object("Ball");
      b->add_component<engine::SphereCollider>()->set_radius(0.2f);
      // Without gravity the velocity read a frame later is still the launch velocity.
      b->add_component<engine::Rigidbody>()->set_use_gravity(false);
      return b;
    };
  });
  frames(2);
  EXPECT_EQ(copies, 0);
  push(engine::InputEvent::Kind::KeyDown, engine::KeyCode::LeftControl);
  frames(1);
  push(engine::InputEvent::Kind::KeyUp, engine::KeyCode::LeftControl);
  frames(1);
  // Two frames have run since the press, so a count of one also shows that one press throws one
  // ball.
  ASSERT_EQ(copies, 1);
  engine::GameObject* ball = eng.find("Ball");
  ASSERT_NE(ball, nullptr);
  const Vec3 v = ball->get_component<engine::Rigidbody>()->velocity();
  // The speed equals throwPower and lies wholly on x, the thrower's forward after its quarter
  // turn.
  EXPECT_NEAR(v.x, 12, 1e-3f);
  EXPECT_NEAR(v.z, 0, 1e-3f);
}

}  // namespace
}  // namespace game
