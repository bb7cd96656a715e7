// The career truck template on real physics: the rules get the thirteen bodies and the truck's
// parts, one body is shown, and a wreck throws the wheels and the body off while the truck
// itself stays frozen where it was.
#include "game/level/career_truck.hpp"

#include <gtest/gtest.h>

#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "game/common/handoff.hpp"
#include "game/common/keys.hpp"
#include "game/common/messages.hpp"
#include "game/level/car_deck.hpp"
#include "game/truck/car_new.hpp"

namespace game {
namespace {

// Loads a small scene with a strip of ground and the career truck, on the real physics world. The
// world, the input and the registry are declared before the engine that uses them, so they are
// destroyed after it.
class CareerTruckTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::prefs_use_memory();
    engine::services::use_fakes();
    reset_handoff_values();
    // A fixed seed makes random choices repeat, so the wreck's flight can be checked against fixed
    // bounds.
    engine::random::seed(9);
    e.add_system(&world);
    e.add_system(&input);
    e.set_scene_registry(&registry);
    // The callback runs at load_scene(), so a test can still change settings between set-up and
    // load. It fills career, which is empty until then.
    registry.add("Scene01", 5, [this](engine::Engine& eng) {
      for (int i = 0; i < 3; ++i) {
        engine::GameObject* g = eng.create_object("Ground");
        // Three boxes end to end, centred at -50, 50 and 150, cover z from -100 to 200. Each is 1
        // high with its centre at -0.5, which puts the surface at y = 0.
        g->transform().set_position({0, -0.5f, -50.0f + 100.0f * static_cast<float>(i)});
        g->add_component<engine::BoxCollider>()->set_size({60, 1, 100});
      }
      PlayerTruckOptions o;
      // Starts above the ground and drops onto its wheels, so a test that needs it at rest has to
      // wait first.
      o.position = {0, 1.2f, 0};
      career = build_career_truck(eng, o);
    });
  }
  void TearDown() override {
    // The time scale is static: a value left over from one test would change the speed of the
    // next.
    engine::Time::set_time_scale(1);
    engine::services::reset();
  }

  engine::PhysicsWorld world;
  engine::InputSystem input;
  engine::SceneRegistry registry;
  engine::Engine e;
  CareerTruck career;
};

TEST_F(CareerTruckTest, TheRulesGetTheBodiesAndTheTrucksParts) {
  // Chosen before the load, as the truck picks its body while it starts. Index 6 is the one named
  // "Semi".
  engine::prefs().set_int(keys::CurCar, 6);
  ASSERT_TRUE(e.load_scene("Scene01"));
  e.step(1.0f / 60.0f);
  CarNew& rules = *career.rules;
  EXPECT_EQ(rules.MyCars.size(), 13u);
  int alive = 0;
  for (const auto& b : rules.MyCars) alive += static_cast<bool>(b);
  // The handles test false once their object is gone. The count that decides is the one after this
  // second frame: of the thirteen bodies only the chosen one is left.
  e.step(1.0f / 60.0f);
  alive = 0;
  for (const auto& b : rules.MyCars) alive += static_cast<bool>(b);
  EXPECT_EQ(alive, 1);
  ASSERT_TRUE(rules.CarBody);
  EXPECT_EQ(rules.CarBody->name, "Semi");
  EXPECT_TRUE(rules.CarBody->active_self());
  auto* body_box = rules.CarBody->get_component<engine::BoxCollider>();
  ASSERT_NE(body_box, nullptr);
  EXPECT_FALSE(body_box->enabled());  // off while it rides on the truck
  EXPECT_FLOAT_EQ(career.truck->get_component<engine::Rigidbody>()->mass(), 1700);
  // Compares identities and not names: the rules must hold the very wheels the drive turns, since
  // these are what a wreck throws off.
  EXPECT_EQ(rules.WheelSize01.get(), &career.drive->FrontLeftWheelTransform->game_object());
  EXPECT_EQ(rules.WheelSize04.get(), &career.drive->RearRightWheelTransform->game_object());
  EXPECT_EQ(rules.ComPos.get(), career.drive->COM.get());
  EXPECT_EQ(rules.camera1.get(), career.rig.camera);
  // This is the truck's game object, where messages are sent, and not the deck component, which is
  // checked through the rig.
  EXPECT_EQ(rules.CarDeck.get(), career.truck);
  ASSERT_NE(career.rig.deck, nullptr);
  EXPECT_EQ(career.rig.deck->WheelCollidersToDisable.size(), 4u);
  EXPECT_TRUE(rules.Sparkles01 && rules.Sparkles02 && rules.Explosion && rules.FinishFireWorks);
  EXPECT_TRUE(rules.RotateTruckSprite && rules.RotateTruckSprite2);
  EXPECT_FALSE(rules.RotateTruckSprite->active_self());
  EXPECT_EQ(rules.CheeringSound.size(), 3u);
  EXPECT_TRUE(rules.carfire);
}

TEST_F(CareerTruckTest, TheWrecksWheelsAndBodyFlyOffAndLandWhileTheTruckStaysFrozen) {
  ASSERT_TRUE(e.load_scene("Scene01"));
  e.run_for(2.5, 1.0f / 60.0f);  // settled, engine running
  engine::GameObject* truck = career.truck;
  // Taken once the truck has settled; all later positions are measured from here.
  const engine::Vec3 at = truck->transform().position();
  CarNew& rules = *career.rules;
  truck->send(msg::Detonate);
  e.run_for(0.6, 1.0f / 60.0f);
  auto* truck_body = truck->get_component<engine::Rigidbody>();
  // A kinematic body is not moved by forces or hits, which is what keeps the truck in place while
  // its parts fly.
  EXPECT_TRUE(truck_body->is_kinematic());
  EXPECT_TRUE(career.drive->Dead);
  // Goes through pointers to the rules' own handles, so a wheel that had been lost would show as
  // an empty handle.
  for (const auto* wheel : {&rules.WheelSize01, &rules.WheelSize02, &rules.WheelSize03, &rules.WheelSize04}) {
    ASSERT_TRUE(*wheel);
    // The wheels need bodies of their own to fly apart from the frozen truck.
    EXPECT_NE((*wheel)->get_component<engine::Rigidbody>(), nullptr);
    // Its capsule fits the tyre it draws: as thick as the tyre is round.
    auto* capsule = (*wheel)->get_component<engine::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_NEAR(capsule->radius(), player_truck::kWheelModelRadius, 0.1f);
  }
  // Up and away from the truck at first; after the fire, on the ground.
  const engine::Vec3 front_left = rules.WheelSize01->transform().position();
  EXPECT_GT(front_left.y, at.y - 1);
  e.run_for(4.5, 1.0f / 60.0f);
  // By now the game must run at normal speed again, whatever the wreck did to it.
  EXPECT_FLOAT_EQ(engine::Time::time_scale(), 1);
  EXPECT_LT(glm::length(truck->transform().position() - at), 0.01f);
  const engine::Vec3 fl = rules.WheelSize01->transform().position();
  const engine::Vec3 rr = rules.WheelSize04->transform().position();
  // The wheels leave to their own sides: front left ends at a smaller x than the truck, rear right
  // at a larger one, and the front wheel stays ahead of the rear one.
  EXPECT_LT(fl.x, at.x);
  EXPECT_GT(rr.x, at.x);
  EXPECT_GT(fl.z, rr.z);
  for (const engine::Vec3& p : {fl, rr}) {
    EXPECT_GT(p.y, -0.5f);  // resting on the ground, not through it
    EXPECT_LT(p.y, 4);
    // The bounds are wide because the exact resting place depends on the physics. They catch a
    // part that falls through the ground or is flung out of the scene.
    EXPECT_LT(glm::length(p - at), 40);
  }
  ASSERT_TRUE(rules.CarBody);
  const engine::Vec3 b = rules.CarBody->transform().position();
  // Looser than for the wheels, as the body's origin need not be at its lowest point.
  EXPECT_GT(b.y, -1.0f);
  EXPECT_LT(b.y, 6);
  EXPECT_LT(glm::length(b - at), 40);
}

}  // namespace
}  // namespace game
