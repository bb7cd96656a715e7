// The truck's presentation on a real truck, heard through a silent mixer's record: its sound
// sources, the engine note following the rpm, wind and brake, the skid clip by the ground's own
// material, camber, lights and the "L" key, the headlight scenes, the start-line revving show,
// the tipped-over restart, the manual gear keys on the pedals, and the body meshes it dents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/audio/mixer.hpp"
#include "engine/input/input_script.hpp"
#include "game/assets/physic_materials.hpp"
#include "game/assets/sounds/sounds.hpp"
#include "game/truck/presentation_rules.hpp"
#include "truck_rig.hpp"

namespace game::testing_rig {
namespace {

using engine::KeyCode;

RigOptions touch_pedals() {
  RigOptions o;
  o.mobile = true;
  o.audio_source = true;
  return o;
}

class Presentation : public TruckTest {
 protected:
  // Loads the rig under `scene`, letting `tweak` change the scene before the set-up runs.
  Rig& load_with(const std::string& scene, RigOptions o, std::function<void(engine::Engine&, Rig&)> tweak) {
    registry.add(scene, 1, [this, o, tweak](engine::Engine& e) {
      rig = build_rig(e, o);
      if (tweak) tweak(e, rig);
    });
    eng.load_scene(scene);
    eng.step(0.0f);
    return rig;
  }
  // "play:Clip loop" or "one_shot:Clip" for each record of an object of that name.
  std::vector<std::string> played_on(const std::string& object) const {
    std::vector<std::string> out;
    for (const engine::PlayRecord& p : mixer.played())
      if (p.object == object) out.push_back((p.one_shot ? "one_shot:" : "play:") + p.clip + (p.loop ? " loop" : ""));
    return out;
  }
  std::vector<std::string> children_of(const engine::GameObject* g) const {
    std::vector<std::string> out;
    for (engine::Transform* c : g->transform().children()) out.push_back(c->game_object().name);
    return out;
  }

  engine::AudioSystem mixer{&eng, {engine::AudioBackend::Silent}};
};

TEST_F(Presentation, FiveLoopsAndTheStartSoundUnderTheHolder) {
  Rig& r = load("Scene01");
  const engine::GameObject* holder = r.drive->allAudioSources.get();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->name, "All Audio Sources");
  EXPECT_EQ(&holder->transform().parent()->game_object(), r.truck);
  EXPECT_EQ(
      children_of(holder),
      (std::vector<std::string>{"Engine Sound On AudioSource", "Engine Sound Off AudioSource", "Skid Sound AudioSource",
                                "Wind Sound AudioSource", "Brake Sound AudioSource", "Engine Start AudioSource"}));
  EXPECT_EQ(played_on("Engine Sound On AudioSource"),
            (std::vector<std::string>{"play:" + sounds::engine_on()->name() + " loop"}));
  EXPECT_EQ(played_on("Wind Sound AudioSource"),
            (std::vector<std::string>{"play:" + sounds::wind()->name() + " loop"}));
  EXPECT_EQ(played_on("Engine Start AudioSource"),
            (std::vector<std::string>{"play:" + sounds::engine_start()->name()}));
  EXPECT_FLOAT_EQ(r.drive->engineSoundOn->volume(), 0);
  EXPECT_FLOAT_EQ(r.drive->engineSoundOn->spatial_blend(), 1);
  EXPECT_FLOAT_EQ(r.drive->engineSoundOn->min_distance(), 5);
  // The one-shot goes with its clip.
  seconds(sounds::engine_start()->length() + 0.1);
  EXPECT_FALSE(r.drive->engineStartSound);
  EXPECT_EQ(children_of(holder).size(), 5u);
}

TEST_F(Presentation, EngineNoteFollowsTheRpmWindTheSpeedAndAKilledEngineFallsSilent) {
  Rig& r = load("Scene01");
  seconds(2.5);
  input.play(engine::InputScript().key_down(0, KeyCode::UpArrow));
  seconds(3);
  const TorkCarControllerV2& d = *r.drive;
  const drive::SoundLevels l;
  EXPECT_NEAR(d.engineSoundOn->volume(), 0.85f, 0.01f);
  EXPECT_NEAR(d.engineSoundOff->volume(), 0.05f, 0.01f);
  const float pitch = engine::math::lerp(0.75f, 1.75f, d.engineRPM / d.maxEngineRPM);
  EXPECT_NEAR(d.engineSoundOn->pitch(), pitch, 0.15f);
  EXPECT_GT(d.engineSoundOn->pitch(), 0.9f);
  EXPECT_FLOAT_EQ(d.windSound->volume(), drive::wind_volume(l, d.speed, d.maxspeed));
  EXPECT_GT(d.windSound->volume(), 0.05f);
  EXPECT_GE(d.windSound->pitch(), 0.9f);
  EXPECT_LE(d.windSound->pitch(), 1.1f);
  // Gear changes play one of the shift clips, each on its own source.
  EXPECT_FALSE(played_on("Gear Shifting AudioSource").empty());

  r.drive->KillOrStartEngine();
  EXPECT_FLOAT_EQ(d.engineSoundOn->volume(), 0);
  EXPECT_FLOAT_EQ(d.engineSoundOff->volume(), 0);
  EXPECT_FALSE(d.windSound->enabled());
  EXPECT_FALSE(d.brakeSound->enabled());
  EXPECT_FALSE(d.skidSound->enabled());
}

// Driving on, braking, stopping and backing: the brake squeals and its lights shine while
// braking forward, and in reverse the squeal and the brake lights are off and the reverse lights on.
TEST_F(Presentation, BrakeSoundAndLightsForwardAndInReverse) {
  Rig& r = load("Scene01", touch_pedals());
  seconds(2.5);
  r.gas->game_object().send("OnPress", true);
  seconds(2);
  r.gas->game_object().send("OnPress", false);
  r.gas->input = 0;
  r.brake->sensitivity = 0;  // held at 0.3
  r.brake->input = 0.3f;
  frames(3);
  const TorkCarControllerV2& d = *r.drive;
  ASSERT_FALSE(d.reversing);
  EXPECT_GT(d.brakeSound->volume(), 0.02f);
  ASSERT_EQ(d.brakeLights.size(), 2u);
  for (const auto& l : d.brakeLights) EXPECT_FLOAT_EQ(l->intensity, 0.6f);
  for (const auto& l : d.reverseLights) EXPECT_FLOAT_EQ(l->intensity, 0);

  seconds(3);  // braked to a stop: a held brake does not back it
  EXPECT_FALSE(d.reversing);
  r.brake->input = 0;
  frames(3);
  r.brake->input = 0.3f;
  seconds(0.5);
  ASSERT_TRUE(d.reversing);
  EXPECT_FLOAT_EQ(d.brakeSound->volume(), 0);
  for (const auto& l : d.brakeLights) EXPECT_FLOAT_EQ(l->intensity, 0);
  for (const auto& l : d.reverseLights) EXPECT_FLOAT_EQ(l->intensity, 0.6f);
  r.brake->input = 0;
  seconds(1);
  for (const auto& l : d.reverseLights) EXPECT_LT(l->intensity, 0.01f);  // faded out
}

TEST_F(Presentation, KeyLTogglesTheHeadlights) {
  Rig& r = load("Scene01");
  frames(2);
  ASSERT_EQ(r.drive->headLights.size(), 2u);
  EXPECT_FALSE(r.drive->headLights[0]->enabled());
  input.play(engine::InputScript().key_press(0, KeyCode::L).key_press(0.5, KeyCode::L));
  frames(3);
  EXPECT_TRUE(r.drive->headLightsOn);
  for (const auto& l : r.drive->headLights) EXPECT_TRUE(l->enabled());
  seconds(0.6);
  EXPECT_FALSE(r.drive->headLightsOn);
  for (const auto& l : r.drive->headLights) EXPECT_FALSE(l->enabled());
}

// The set-up switches the headlights on in the night scenes and leaves a scene's own choice alone
// elsewhere.
TEST_F(Presentation, HeadlightScenesOnlySwitchOn) {
  struct Case {
    const char* scene;
    bool scene_value, expected;
  };
  for (const Case& c : {Case{"Scene02", false, true}, Case{"Scene01", true, true}, Case{"Scene01", false, false}}) {
    SCOPED_TRACE(testing::Message() << c.scene << " " << c.scene_value);
    Rig& r = load_with(c.scene, {}, [&](engine::Engine&, Rig& rr) { rr.drive->headLightsOn = c.scene_value; });
    EXPECT_EQ(r.drive->headLightsOn, c.expected);
  }
}

// The skid source takes the ground's clip from the collider's own material and plays it.
TEST_F(Presentation, SkidClipFollowsTheGroundsMaterial) {
  struct Case {
    const char* material;  // on the ground tiles; null for none
    TorkCarControllerV2::GroundMaterial ground;
    engine::AudioClipPtr clip;
  };
  const Case cases[] = {{nullptr, TorkCarControllerV2::GroundMaterial::Asphalt, sounds::skid_asphalt()},
                        {"Grass", TorkCarControllerV2::GroundMaterial::Grass, sounds::skid_grass()},
                        {"Sand", TorkCarControllerV2::GroundMaterial::Sand, sounds::skid_sand()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.material ? c.material : "none");
    mixer.clear_played();
    Rig& r = load_with("Scene01", {}, [&](engine::Engine& e, Rig&) {
      if (!c.material) return;
      for (engine::BoxCollider* box : e.find_objects_of_type<engine::BoxCollider>())
        if (box->game_object().name == "Ground") box->set_shared_material(assets::physic_material(c.material));
    });
    frames(2);
    EXPECT_EQ(r.drive->_groundMaterial, c.ground);
    EXPECT_EQ(r.drive->skidSound->clip(), c.clip);
    const std::vector<std::string> played = played_on("Skid Sound AudioSource");
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.back(), "play:" + c.clip->name() + " loop");
  }
}

TEST_F(Presentation, CamberLeansEachSideItsOwnWay) {
  Rig& r = load("Scene01");
  seconds(2);
  auto z_of = [](const engine::WheelCollider& w) {
    const float z = w.transform().local_euler_angles().z;
    return z > 180 ? z - 360 : z;
  };
  engine::WheelHit hit;
  ASSERT_TRUE(r.drive->FrontLeftWheelCollider->get_ground_hit(hit));
  const float expected = drive::camber(hit.force, true);
  EXPECT_NEAR(z_of(*r.drive->FrontLeftWheelCollider), expected, 0.02f);
  EXPECT_NEAR(z_of(*r.drive->FrontRightWheelCollider), -expected, 0.05f);
  EXPECT_NEAR(z_of(*r.drive->RearRightWheelCollider), -z_of(*r.drive->RearLeftWheelCollider), 0.05f);
}

// Held at a race start with the gas down, the truck nods once a second and the flame sounds once
// per press.
TEST_F(Presentation, RevvingShowNodsOnceASecondAndSoundsOncePerPress) {
  Rig& r = load("RacingScene01", touch_pedals());
  r.drive->FlameSound = sounds::flame();
  r.drive->canControl = false;
  r.gas->game_object().send("OnPress", true);
  int nods = 0;
  float timer = r.drive->FakeLeanTimer;
  for (int i = 0; i < 210; ++i) {  // 3.5 s
    frames(1);
    if (r.drive->FakeLeanTimer != timer) {
      ++nods;
      timer = r.drive->FakeLeanTimer;
      EXPECT_LE(r.drive->chassisVerticalLean, -0.05f * 0.99f);
      EXPECT_GE(r.drive->chassisVerticalLean, -0.1f * 1.01f);
    }
  }
  EXPECT_EQ(nods, 4);
  EXPECT_EQ(played_on("Player"), (std::vector<std::string>{"one_shot:" + sounds::flame()->name()}));
  r.gas->game_object().send("OnPress", false);
  seconds(0.5);  // the pedal back at 0
  EXPECT_FALSE(r.drive->MadeFlameSound);
  r.gas->game_object().send("OnPress", true);
  seconds(0.5);
  EXPECT_EQ(played_on("Player").size(), 2u);
}

// Lying on its roof at rest for 3 s the truck's engine is killed (so a rule script can restart
// it); a truck already dead is left alone.
TEST_F(Presentation, ResetCarAfterThreeSecondsTippedButNotWhenDead) {
  for (bool dead : {false, true}) {
    SCOPED_TRACE(dead);
    Rig& r = load("Scene01");
    engine::Time::set_fixed_delta_time(0);  // no physics: the truck stays as it is put
    r.truck->transform().set_rotation(engine::math::euler(0, 0, 180));
    seconds(2.1);  // the engine running
    if (dead) r.drive->KillOrStartEngine();
    ASSERT_EQ(r.drive->Dead, dead);
    for (int i = 0; i < 170; ++i) {
      r.drive->ResetCar();
      frames(1);
    }
    EXPECT_FALSE(r.drive->Dead && !dead);  // 2.8 s: not yet
    for (int i = 0; i < 20; ++i) {
      r.drive->ResetCar();
      frames(1);
    }
    EXPECT_TRUE(r.drive->Dead);
    EXPECT_FALSE(r.drive->engineStarting);  // a dead truck is not started again
    EXPECT_GT(r.drive->resetTime, 3);
  }
}

TEST_F(Presentation, ManualGearKeysShiftWithTheTruckOnItsPedals) {
  Rig& r = load_with("Scene01", touch_pedals(), [](engine::Engine&, Rig& rr) { rr.drive->automaticGear = false; });
  input.play(engine::InputScript().key_press(0, KeyCode::E).key_press(0.7, KeyCode::E).key_press(1.4, KeyCode::Q));
  seconds(0.6);
  EXPECT_EQ(r.drive->currentGear, 1);
  seconds(0.7);
  EXPECT_EQ(r.drive->currentGear, 2);
  seconds(0.7);
  EXPECT_EQ(r.drive->currentGear, 1);
  EXPECT_TRUE(r.drive->mobileController);
}

// A body mesh that goes at the end of the first frame (as the rule script removes the other
// trucks' bodies) and one on a wheel model: the damage keeps neither.
class GoesAtStart final : public engine::Behaviour {
 public:
  void start() override { engine().destroy(&game_object()); }
};

TEST_F(Presentation, DamageKeepsTheLiveBodyMeshesButNotTheWheels) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->set_vertices({{0, 0, 0}, {1, 0, 0}});
  engine::MeshFilter* wheel = nullptr;
  Rig& r = load_with("Scene01", {}, [&](engine::Engine& e, Rig& rr) {
    auto child = [&](const char* name, engine::Transform& parent) {
      engine::GameObject* g = e.create_object(name);
      g->transform().set_parent(&parent, false);
      auto* f = g->add_component<engine::MeshFilter>();
      f->set_shared_mesh(mesh);
      return f;
    };
    child("OtherBody", rr.truck->transform())->game_object().add_component<GoesAtStart>();
    child("Body", rr.truck->transform());
    child("Tread", *rr.drive->FrontLeftWheelTransform);  // under a wheel model, not on it: kept
    wheel = rr.drive->FrontLeftWheelTransform->game_object().add_component<engine::MeshFilter>();
    wheel->set_shared_mesh(mesh);
  });
  // The set-up ran in the frame that queued the destruction: both bodies were there.
  ASSERT_EQ(r.drive->deformableMeshFilters.size(), 3u);  // the two bodies and the tread
  EXPECT_EQ(r.drive->originalMeshData.size(), 3u);
  for (const auto& f : r.drive->deformableMeshFilters) EXPECT_NE(f.get(), wheel);
  frames(1);
  int live = 0;
  for (const auto& f : r.drive->deformableMeshFilters) live += f ? 1 : 0;
  EXPECT_EQ(live, 2);
}

TEST_F(Presentation, RepairBringsTheVerticesBackAndSleeps) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->set_vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  Rig& r = load_with("Scene01", {}, [&](engine::Engine& e, Rig& rr) {
    engine::GameObject* g = e.create_object("Body");
    g->transform().set_parent(&rr.truck->transform(), false);
    g->add_component<engine::MeshFilter>()->set_shared_mesh(mesh);
  });
  engine::MeshFilter* f = r.drive->deformableMeshFilters.at(0).get();
  f->mesh()->set_vertices({{0, 0, -0.4f}, {1, 0, 0}, {0, 1, -0.2f}});
  r.drive->sleep = false;
  frames(30);
  EXPECT_NEAR(f->mesh()->vertices()[0].z, -0.4f, 1e-6f);  // not asked to repair
  r.drive->repairNow = true;
  seconds(1);
  EXPECT_FALSE(r.drive->sleep);
  EXPECT_GT(std::fabs(f->mesh()->vertices()[0].z), 0.01f);
  seconds(3);
  EXPECT_TRUE(r.drive->sleep);
  EXPECT_FALSE(r.drive->repairNow);
  for (const engine::Vec3& v : f->mesh()->vertices()) EXPECT_LT(std::fabs(v.z), 0.002f);
}

}  // namespace
}  // namespace game::testing_rig
