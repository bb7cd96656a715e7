// The level rig on the player's truck in a physics world: the drive controller's links, the race
// hold of its engine, and the loose parts a wreck throws.
#include <gtest/gtest.h>

#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "game/common/handoff.hpp"
#include "game/common/layers.hpp"
#include "game/level/car_deck.hpp"
#include "game/level/level_rig.hpp"
#include "game/truck/cameras/spring_follow_camera.hpp"
#include "game/truck/pedals.hpp"
#include "game/truck/player_truck.hpp"
#include "game/truck/tork_car_controller_v2.hpp"

namespace game {
namespace {

class TruckLinksTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::prefs_use_memory();
    engine::services::use_fakes();
    engine::random::seed(7);
    layer::set_layer_names();
    reset_handoff_values();
    eng.add_system(&world);
    eng.add_system(&input);
    eng.set_scene_registry(&registry);
  }
  void TearDown() override { engine::services::reset(); }

  void load(const std::string& scene) {
    registry.add(scene, 1, [this](engine::Engine& e) {
      engine::GameObject* ground = e.create_object("Ground");
      ground->layer = layer::Ground;
      ground->transform().set_position({0, -0.5f, 0});
      // A box of height 1 centred at -0.5 has its top at 0, so the truck starts 1.2 above the
      // ground.
      ground->add_component<engine::BoxCollider>()->set_size({60, 1, 100});
      PlayerTruckOptions options;
      options.position = {0, 1.2f, 0};
      truck = build_player_truck(e, options);
      drive = truck->get_component<TorkCarControllerV2>();
      // The rig is added to a finished truck, because it links to parts that are already there,
      // such as the drive controller.
      rig = add_level_rig(e, truck);
    });
    ASSERT_TRUE(eng.load_scene(scene));
    // Runs one frame without letting game time pass, so the links can be checked before the truck
    // has moved.
    eng.step(0.0f);
  }

  engine::PhysicsWorld world;
  engine::InputSystem input;
  engine::SceneRegistry registry;
  // Declared after the world, the input and the registry, so it is destroyed before them. The
  // engine holds pointers to all three.
  engine::Engine eng;
  engine::GameObject* truck = nullptr;
  TorkCarControllerV2* drive = nullptr;
  LevelRig rig;
};

TEST_F(TruckLinksTest, TheDriveControllerGetsTheCameraAndTheControllerGetsTheDrive) {
  load("Scene01");
  ASSERT_NE(drive, nullptr);
  // The links run both ways: the drive controller gets the rig's camera, and the deck on the rig
  // gets the drive controller.
  EXPECT_EQ(drive->MyCamera.get(), rig.camera);
  EXPECT_EQ(rig.deck->CarController.get(), drive);
  EXPECT_EQ(rig.follow->CarRigid.get(), truck->get_component<engine::Rigidbody>());
  EXPECT_NE(rig.follow->MyRig.get(), nullptr);
  EXPECT_TRUE(drive->canControl);  // a career level holds nothing
  // Every level drives by the rig's on-screen pedals.
  ASSERT_NE(rig.buttons, nullptr);
  EXPECT_TRUE(drive->mobileController);
  EXPECT_EQ(drive->_mobileControllerType, TorkCarControllerV2::MobileGUIType::DeckController);
  // An ASSERT and not an EXPECT, because the next lines go through this pointer.
  ASSERT_NE(drive->gasPedal.get(), nullptr);
  // Compares addresses: the pedal must sit on the very object that the rig's buttons name as the
  // gas button.
  EXPECT_EQ(&drive->gasPedal->game_object(), rig.buttons->gasButton.get());
  EXPECT_EQ(drive->gasPedal->Camera.get(), rig.camera);
  EXPECT_EQ(drive->gasPedal->Cardeck.get(), truck);
  EXPECT_NE(drive->brakePedal.get(), nullptr);
  EXPECT_NE(drive->leftArrow.get(), nullptr);
  EXPECT_NE(drive->rightArrow.get(), nullptr);
  EXPECT_NE(drive->handbrakeGui.get(), nullptr);
}

TEST_F(TruckLinksTest, ARaceHoldsThePlayersEngineUntilTheStart) {
  load("RacingScene01");
  // The test passes nothing but the scene name, so the hold on the engine has to follow from that.
  EXPECT_TRUE(rig.deck->IsRacing);
  EXPECT_FALSE(drive->runEngineAtAwake);
  EXPECT_FALSE(drive->engineRunning);
  EXPECT_FALSE(drive->canControl);
  // A second of frames shows that the engine is not started late by an update either.
  eng.run_for(1.0, 1.0f / 60.0f);
  EXPECT_FALSE(drive->engineRunning);
}

TEST_F(TruckLinksTest, AWreckThrowsTheLooseParts) {
  load("Scene01");
  engine::GameObject* part = eng.create_object("Bumper");
  // The part hangs on the truck and the bolt on the part, so the wreck has a nested piece to take
  // apart. Neither gets a body or a collider here; those found on the part afterwards come from
  // the wreck.
  part->transform().set_parent(&truck->transform());
  engine::GameObject* bolt = eng.create_object("Bolt");
  bolt->transform().set_parent(&part->transform());
  // The wheel is not a child of the truck, so the wreck can reach it only through the deck's list.
  engine::GameObject* wheel = eng.create_object("WheelModel");
  rig.deck->StuffToFly.push_back(part);
  rig.deck->WheelsToDisable.push_back(wheel);
  ASSERT_TRUE(drive->FrontLeftWheelCollider);
  rig.deck->WheelCollidersToDisable.push_back(drive->FrontLeftWheelCollider);

  truck->send("DisableWheelsFlyStuff");
  EXPECT_TRUE(rig.deck->Smashed);
  // The bolt no longer hangs on the part and can go its own way.
  EXPECT_EQ(part->transform().child_count(), 0u);
  auto* body = part->get_component<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_FLOAT_EQ(body->mass(), 15.0f);
  EXPECT_NE(part->get_component<engine::BoxCollider>(), nullptr);
  EXPECT_FALSE(wheel->active_self());
  // The wheel model is switched off as an object, but for the wheel collider only the component is
  // disabled.
  EXPECT_FALSE(drive->FrontLeftWheelCollider->enabled());
}

}  // namespace
}  // namespace game
