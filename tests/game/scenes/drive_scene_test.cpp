// The truck in the "DriveTest" scene with real physics: it settles on its wheels, accelerates under
// gas, shifts up, stops under the brake, drives by the pedals (the keys press them), and, as its
// scene is of the career kind, has its world z speed above 35 m/s trimmed; over the ramp it jumps
// and lands on its wheels.
#include "game/scenes/drive_test_scene.hpp"

#include <gtest/gtest.h>

#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/wheel_collider.hpp"
#include "engine/physics/world.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/ui/button.hpp"
#include "game/assets/physic_materials.hpp"
#include "game/assets/sounds/sounds.hpp"
#include "game/common/layers.hpp"
#include "game/level/car_deck.hpp"
#include "game/truck/dashboard.hpp"
#include "game/truck/pedals.hpp"
#include "game/truck/player_truck.hpp"
#include "game/truck/tork_car_controller_v2.hpp"

namespace game::scenes {
namespace {

using engine::KeyCode;

class DriveTestScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::prefs_use_memory();
    engine::random::seed(11);
    layer::set_layer_names();
    eng.add_system(&world);
    eng.add_system(&input);
    eng.set_scene_registry(&registry);
    registry.add("DriveTest", 103, build_drive_test);
    eng.load_scene("DriveTest");
    truck = eng.find_with_tag("Player");
    ASSERT_NE(truck, nullptr);
    drive = truck->get_component<TorkCarControllerV2>();
    body = truck->get_component<engine::Rigidbody>();
  }
  void seconds(double s) { eng.run_for(s, 1.0f / 60.0f); }
  void frames(int n) { eng.run_frames(n, 1.0f / 60.0f); }
  int grounded_wheels() const {
    int n = 0;
    for (auto* w : {&drive->FrontLeftWheelCollider, &drive->FrontRightWheelCollider, &drive->RearLeftWheelCollider,
                    &drive->RearRightWheelCollider})
      n += (*w)->is_grounded();
    return n;
  }
  void hold(KeyCode k, double from, double to) { script.key_down(from, k).key_up(to, k); }

  engine::PhysicsWorld world;
  engine::InputSystem input;
  engine::SceneRegistry registry;
  engine::Engine eng;
  engine::InputScript script;
  engine::GameObject* truck = nullptr;
  TorkCarControllerV2* drive = nullptr;
  engine::Rigidbody* body = nullptr;
};

TEST_F(DriveTestScene, TruckSettlesUprightOnItsFourWheels) {
  seconds(3);
  EXPECT_EQ(grounded_wheels(), 4);
  EXPECT_GT(truck->transform().up().y, 0.995f);
  EXPECT_LT(engine::math::magnitude(body->velocity()), 0.05f);
  EXPECT_NEAR(truck->transform().position().x, 0, 0.05f);
  EXPECT_NEAR(truck->transform().position().z, 0, 0.1f);
  EXPECT_TRUE(drive->engineRunning);
  EXPECT_FALSE(drive->engineStarting);
  EXPECT_EQ(drive->currentGear, 0);
  // The wheels carry the truck: the body stays clear of the ground.
  const float bottom = truck->transform().position().y + player_truck::kBodyCenter.y - player_truck::kBodySize.y / 2;
  EXPECT_GT(bottom, 0.5f);
}

TEST_F(DriveTestScene, GasAcceleratesAndShiftsUpThenTheBrakeStopsIt) {
  seconds(2.5);  // settled, engine started
  hold(KeyCode::UpArrow, 0, 5);
  hold(KeyCode::DownArrow, 5.2, 9);
  input.play(script);
  int highest_gear = 0;
  float top_speed = 0;
  for (int i = 0; i < 300; ++i) {
    seconds(1.0 / 60);
    highest_gear = std::max(highest_gear, drive->currentGear);
    top_speed = std::max(top_speed, drive->speed);
  }
  EXPECT_TRUE(drive->mobileController);  // the key pressed the on-screen gas pedal
  EXPECT_GT(truck->transform().position().z, 25);
  EXPECT_GE(highest_gear, 1);
  EXPECT_GT(top_speed, 30);
  EXPECT_LT(top_speed, 41);  // a truck without upgrades tops out at speed 40
  EXPECT_NEAR(truck->transform().position().x, 0, 0.5f);
  EXPECT_GT(truck->transform().up().y, 0.95f);

  seconds(3.5);  // braking from 5.2 s on
  EXPECT_LT(drive->speed, 0.5f);
  EXPECT_FALSE(drive->reversing);  // held brake after a stop from speed does not reverse
  const float z = truck->transform().position().z;
  seconds(0.3);
  EXPECT_NEAR(truck->transform().position().z, z, 0.05f);
  EXPECT_LT(drive->currentGear, highest_gear);  // back down as it slowed
}

TEST_F(DriveTestScene, OnScreenGasPedalDrivesIt) {
  seconds(2.5);
  auto* gas = eng.find("UI Root/Camera/RightPedals/Gas");
  ASSERT_NE(gas, nullptr);
  gas->send("OnPress", true);
  seconds(3);
  EXPECT_TRUE(drive->mobileController);
  EXPECT_FLOAT_EQ(drive->gasInput, 1);
  EXPECT_GT(drive->speed, 20);
  EXPECT_GT(truck->transform().position().z, 10);
}

// Wheel models torn off mid-level: the controller's handles read empty and it drives on.
TEST_F(DriveTestScene, DrivesOnAfterItsWheelModelsAreGone) {
  seconds(2.5);
  engine::GameObject* front_left = &drive->FrontLeftWheelTransform->game_object();
  engine::GameObject* rear_right = &drive->RearRightWheelTransform->game_object();
  eng.destroy(front_left);
  eng.destroy(rear_right);
  seconds(0.1);
  EXPECT_FALSE(drive->FrontLeftWheelTransform);
  EXPECT_FALSE(drive->RearRightWheelTransform);
  EXPECT_TRUE(drive->FrontRightWheelTransform);
  EXPECT_TRUE(drive->MyTransform);
  hold(KeyCode::UpArrow, 0, 3);
  input.play(script);
  seconds(3);
  EXPECT_GT(drive->speed, 20);
  EXPECT_GT(truck->transform().position().z, 10);
}

// The pedals on three phone shapes: all on the screen, none over another, the outer ones the
// safe margin in from the bottom corners, each taking the thumb where it is drawn, and a held
// pedal drawn smaller and brighter than at rest.
TEST_F(DriveTestScene, PedalsSitInTheBottomCornersOnEveryShape) {
  namespace ui = engine::ui;
  seconds(0.1);
  std::vector<ui::Button*> pedals;
  for (const char* path :
       {"UI Root/Camera/LeftPedals/Left", "UI Root/Camera/LeftPedals/Right", "UI Root/Camera/LeftPedals/Brake",
        "UI Root/Camera/RightPedals/Handbrake", "UI Root/Camera/RightPedals/Gas"}) {
    engine::GameObject* g = eng.find(path);
    ASSERT_NE(g, nullptr) << path;
    pedals.push_back(g->get_component<ui::Button>());
  }
  // The holder's place for the brake, in the 1280x720 layout.
  EXPECT_EQ(pedals[2]->local_position(), engine::Vec2(-291, -320));
  ui::UICamera* camera = pedals[0]->game_object().get_component_in_parent<ui::UICamera>(true);
  ASSERT_NE(camera, nullptr);
  for (const engine::Vec2 screen : {engine::Vec2(800, 480), engine::Vec2(1280, 720), engine::Vec2(2400, 1080)}) {
    SCOPED_TRACE(screen.x);
    const float margin = ui::kSafeMargin * ui::fit_scale(screen);
    for (std::size_t i = 0; i < pedals.size(); ++i) {
      const ui::Rect r = pedals[i]->screen_rect(screen);
      const std::string& name = pedals[i]->game_object().name;
      EXPECT_GE(r.x, 0) << name;
      EXPECT_GE(r.y, margin - 1e-3f) << name;  // lifted off the bottom edge
      EXPECT_LE(r.x_max(), screen.x) << name;
      EXPECT_EQ(camera->hit(r.center(), screen), pedals[i]) << name;
      for (std::size_t j = i + 1; j < pedals.size(); ++j) {
        const ui::Rect o = pedals[j]->screen_rect(screen);
        EXPECT_TRUE(r.x_max() <= o.x || o.x_max() <= r.x || r.y_max() <= o.y || o.y_max() <= r.y)
            << name << " over " << pedals[j]->game_object().name;
      }
    }
    const ui::Rect left = pedals[0]->screen_rect(screen), gas = pedals[4]->screen_rect(screen);
    EXPECT_NEAR(left.x, margin, 1e-3f);
    EXPECT_NEAR(left.y, margin, 1e-3f);
    EXPECT_NEAR(screen.x - gas.x_max(), margin, 1e-3f);
    EXPECT_NEAR(gas.y, margin, 1e-3f);
  }
  // Held, the gas face shrinks about its centre and shows its full colour.
  ui::Button* gas = pedals[4];
  const engine::Vec2 screen{1280, 720};
  auto face = [&] {
    ui::RecordingCanvas canvas;
    gas->draw({canvas, *gas->root(), screen, 1});
    return canvas.quads.at(0);
  };
  const ui::Canvas::Quad rest = face();
  camera->process({0, ui::PointerPhase::Began, gas->screen_rect(screen).center()}, screen);
  EXPECT_TRUE(gas->game_object().get_component<TorkDeckController>()->pressing);
  const ui::Canvas::Quad held = face();
  EXPECT_LT(held.corners[1].x - held.corners[0].x, rest.corners[1].x - rest.corners[0].x);
  EXPECT_GT(held.color.g, rest.color.g);
  EXPECT_GT(held.color.a, rest.color.a);
  camera->process({0, ui::PointerPhase::Ended, gas->screen_rect(screen).center()}, screen);
  EXPECT_FALSE(gas->game_object().get_component<TorkDeckController>()->pressing);
}

// The dashboard's two dials between the pedal groups on every shape, on screen and clear of the
// pedals; driving turns its needles, and "B" boosts with the jet shown until "BoostOff".
TEST_F(DriveTestScene, DashboardFollowsTheDriveAndTheBoostKeyShowsTheJet) {
  namespace ui = engine::ui;
  seconds(2.5);
  ASSERT_TRUE(drive->dashBoard);
  auto* inputs = eng.find_object_of_type<TorkDashboardInputs>();
  ASSERT_NE(inputs, nullptr);
  std::vector<ui::Widget*> dials, pedals;
  for (const char* path : {"UI Root/Camera/Dashboard/RPM Dial", "UI Root/Camera/Dashboard/KMH Dial"})
    dials.push_back(eng.find(path)->get_component<ui::Widget>());
  for (const char* path : {"UI Root/Camera/LeftPedals/Brake", "UI Root/Camera/RightPedals/Handbrake"})
    pedals.push_back(eng.find(path)->get_component<ui::Widget>());
  for (const engine::Vec2 screen : {engine::Vec2(800, 480), engine::Vec2(1280, 720), engine::Vec2(2400, 1080)}) {
    SCOPED_TRACE(screen.x);
    for (ui::Widget* d : dials) {
      const ui::Rect r = d->screen_rect(screen);
      EXPECT_GE(r.x, 0);
      EXPECT_GE(r.y, 0);
      EXPECT_LE(r.x_max(), screen.x);
      for (ui::Widget* p : pedals) {
        const ui::Rect o = p->screen_rect(screen);
        EXPECT_TRUE(r.x_max() <= o.x || o.x_max() <= r.x || r.y_max() <= o.y || o.y_max() <= r.y)
            << d->game_object().name << " over " << p->game_object().name;
      }
    }
  }

  const float rest = inputs->KMHNeedle->local_euler_angles().z;
  eng.find("UI Root/Camera/RightPedals/Gas")->send("OnPress", true);
  seconds(2);
  EXPECT_EQ(inputs->KMH, drive->speed);
  EXPECT_EQ(inputs->RPM, drive->engineRPM);
  EXPECT_NE(inputs->KMHNeedle->local_euler_angles().z, rest);

  engine::GameObject* jet = truck->get_component<CarDeck>()->BoostParticles.get();
  ASSERT_NE(jet, nullptr);
  EXPECT_EQ(jet->name, "BoostParticles");
  EXPECT_FALSE(jet->active_self());
  const float before = body->velocity().z;
  input.play(script.key_press(0, KeyCode::B));
  seconds(0.1);
  EXPECT_TRUE(drive->IsBoost);
  EXPECT_TRUE(jet->active_self());
  EXPECT_GT(body->velocity().z, before + 8);
  seconds(3.1);
  EXPECT_FALSE(drive->IsBoost);
  EXPECT_FALSE(jet->active_self());
}

// The scene's layers and patches: ground, ramp and patches on "Ground", the truck on "Vehicle",
// the wall left on 0; the patches carry the game's grass and sand materials. The pedals are the
// level rig's, and the scene adds no input switch or engine note of its own.
TEST_F(DriveTestScene, LayersPatchesAndTheWall) {
  EXPECT_EQ(engine::LayerMask::name_to_layer("Ground"), 8);
  EXPECT_EQ(engine::LayerMask::name_to_layer("Crushable"), 9);
  EXPECT_EQ(engine::LayerMask::name_to_layer("Vehicle"), 13);
  EXPECT_EQ(truck->layer, layer::Vehicle);
  int grounds = 0;
  for (engine::BoxCollider* box : eng.find_objects_of_type<engine::BoxCollider>()) {
    const engine::GameObject& g = box->game_object();
    if (g.name == "Ground" || g.name == "Ramp") {
      ++grounds;
      EXPECT_EQ(g.layer, layer::Ground) << g.name;
    }
  }
  EXPECT_GT(grounds, 10);
  engine::GameObject* grass = eng.find("Grass");
  engine::GameObject* sand = eng.find("Sand");
  engine::GameObject* wall = eng.find("Wall");
  ASSERT_TRUE(grass && sand && wall);
  EXPECT_EQ(grass->layer, layer::Ground);
  EXPECT_EQ(sand->layer, layer::Ground);
  EXPECT_EQ(wall->layer, 0);
  EXPECT_EQ(grass->get_component<engine::BoxCollider>()->shared_material(), assets::physic_material("Grass"));
  EXPECT_EQ(sand->get_component<engine::BoxCollider>()->shared_material(), assets::physic_material("Sand"));
  EXPECT_EQ(eng.find("Engine Note"), nullptr);
  EXPECT_EQ(eng.find("Input Switch"), nullptr);
  EXPECT_NE(eng.find("PedalKeys"), nullptr);
}

// Standing on a patch, the ground test reads the patch collider's own material ("Grass
// (Instance)") and the skid sound takes its clip.
TEST_F(DriveTestScene, OnThePatchesTheGroundIsGrassOrSand) {
  struct Case {
    float z;
    TorkCarControllerV2::GroundMaterial ground;
    engine::AudioClipPtr clip;
  };
  for (const Case& c : {Case{drive_test::kGrassZ, TorkCarControllerV2::GroundMaterial::Grass, sounds::skid_grass()},
                        Case{drive_test::kSandZ, TorkCarControllerV2::GroundMaterial::Sand, sounds::skid_sand()},
                        Case{20, TorkCarControllerV2::GroundMaterial::Asphalt, sounds::skid_asphalt()}}) {
    SCOPED_TRACE(c.z);
    truck->transform().set_position({0, 1.2f, c.z});
    body->set_velocity(engine::Vec3(0));
    seconds(1.5);
    EXPECT_EQ(drive->_groundMaterial, c.ground);
    EXPECT_EQ(drive->skidSound->clip(), c.clip);
  }
  EXPECT_EQ(eng.find("Grass")->get_component<engine::BoxCollider>()->material()->name, "Grass (Instance)");
}

// A finger and a key on the gas pedal: it stays down, and shows pressed, while either holds it.
TEST_F(DriveTestScene, AKeyAndAFingerHoldOnePedal) {
  namespace ui = engine::ui;
  seconds(0.1);
  engine::GameObject* gas_object = eng.find("UI Root/Camera/RightPedals/Gas");
  ASSERT_NE(gas_object, nullptr);
  auto* gas = gas_object->get_component<ui::Button>();
  auto* pedal = gas_object->get_component<TorkDeckController>();
  ui::UICamera* camera = gas->game_object().get_component_in_parent<ui::UICamera>(true);
  const engine::Vec2 screen{1280, 720};
  const engine::Vec2 at = gas->screen_rect(screen).center();

  // Finger first, then the key; the finger lifts while the key holds.
  camera->process({0, ui::PointerPhase::Began, at}, screen);
  input.play(engine::InputScript().key_down(0, KeyCode::W).key_up(1.0, KeyCode::W));
  seconds(0.2);
  EXPECT_TRUE(pedal->finger_held());
  EXPECT_TRUE(pedal->key_held());
  camera->process({0, ui::PointerPhase::Ended, at}, screen);
  seconds(0.5);
  EXPECT_TRUE(pedal->pressing);
  EXPECT_TRUE(gas->pressed());
  EXPECT_FLOAT_EQ(pedal->input, 1);
  EXPECT_FLOAT_EQ(drive->gasInput, 1);
  seconds(0.4);  // the key let go
  EXPECT_FALSE(pedal->pressing);
  EXPECT_FALSE(gas->pressed());

  // Key first, then the finger; the key lets go while the finger holds.
  input.play(engine::InputScript().key_down(0, KeyCode::UpArrow).key_up(0.3, KeyCode::UpArrow));
  seconds(0.1);
  EXPECT_TRUE(gas->pressed());
  camera->process({0, ui::PointerPhase::Began, at}, screen);
  seconds(0.4);
  EXPECT_FALSE(pedal->key_held());
  EXPECT_TRUE(pedal->pressing);
  EXPECT_TRUE(gas->pressed());
  camera->process({0, ui::PointerPhase::Ended, at}, screen);
  frames(1);
  EXPECT_FALSE(pedal->pressing);
  EXPECT_FALSE(gas->pressed());
}

TEST_F(DriveTestScene, CareerKindSceneTrimsWorldZSpeedAboveThirtyFive) {
  seconds(2.5);
  truck->transform().set_position({0, 40, 0});
  body->set_velocity({0, 0, 45});
  seconds(0.5);  // 25 steps in the air: one slow first step, then 1 m/s a step
  EXPECT_LE(body->velocity().z, 35.0f);
  EXPECT_GT(body->velocity().z, 33.5f);
  seconds(0.2);
  EXPECT_GT(body->velocity().z, 33.5f);  // not trimmed below 35 by more than one step
}

// Full gas over the ramp: the truck flies, lands nose first on the flat beyond it, and no wheel
// model goes into the sand on the way down or while the suspension takes the landing.
TEST_F(DriveTestScene, RampJumpLandsWithEveryWheelOnTheSand) {
  seconds(2.5);
  hold(KeyCode::UpArrow, 0, 12);
  input.play(script);
  engine::Transform* models[4] = {drive->FrontLeftWheelTransform.get(), drive->FrontRightWheelTransform.get(),
                                  drive->RearLeftWheelTransform.get(), drive->RearRightWheelTransform.get()};
  const float ramp_end = drive_test::kRampZ + drive_test::kRampLength / 2;
  int airborne_frames = 0;
  float lowest = 1e9f;
  for (int frame = 0; frame < 12 * 60; ++frame) {
    seconds(1.0 / 60);
    if (grounded_wheels() == 0) ++airborne_frames;
    for (engine::Transform* m : models) {
      if (m->position().z < ramp_end + 2) continue;  // over the flat ground only (its top is y = 0)
      const engine::Vec3 axle = m->right();
      const float radius = player_truck::kWheelModelRadius * m->lossy_scale().y;
      lowest = std::min(lowest, m->position().y - radius * std::sqrt(std::max(0.0f, 1.0f - axle.y * axle.y)));
    }
  }
  EXPECT_GT(airborne_frames, 30);  // it did jump
  EXPECT_GT(truck->transform().position().z, ramp_end + 30);
  // The landing now lies among the crushed cars of the row, so the truck comes down tilted; the
  // fault this guards against sank the wheels 1.3 m.
  EXPECT_GT(lowest, -0.02f);
  for (int frame = 0; frame < 3 * 60 && grounded_wheels() < 4; ++frame) seconds(1.0 / 60);
  EXPECT_EQ(grounded_wheels(), 4);
}

}  // namespace
}  // namespace game::scenes
