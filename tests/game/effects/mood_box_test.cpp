// Mood volumes: the easing toward the current volume, what it drives, rain and reflections on
// entry, the class-wide current volume across scenes, and the nearest-volume request.
#include <cmath>

#include "effects_rig.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "game/effects/colored_noise.hpp"
#include "game/effects/mobile_bloom.hpp"
#include "game/effects/mood_box.hpp"
#include "game/effects/render_fog_plane.hpp"

namespace effects_test {
namespace {

using game::MoodBox;
using game::MoodBoxData;
using game::MoodBoxManager;

// Fixture with one manager, an indoor and an outdoor volume and everything a mood drives. The
// manager is not handed its bloom, noise, fog, rain or splash objects; the first test checks that
// it finds them itself. The scene starts in the indoor volume.
class Moods : public NullRig {
 protected:
  void SetUp() override {
    NullRig::SetUp();
    eng.build([&] {
      engine::Camera* cam = main_camera();
      noise = cam->game_object().add_component<game::ColoredNoise>();
      noise->noiseTexture = std::make_shared<engine::Texture2D>(64, 64);
      bloom = cam->game_object().add_component<game::MobileBloom>();
      engine::GameObject* f = eng.create_object("Fog");
      f->transform().set_parent(&cam->transform(), false);
      f->add_component<engine::MeshFilter>(game::fog_plane_mesh());
      fog_material = engine::Material::create("FX/HeightFog");
      f->add_component<engine::MeshRenderer>()->set_shared_material(fog_material);
      fog = f->add_component<game::RenderFogPlane>();
      rain = eng.create_object("Rain");
      // The tags here and on the splash object are what the manager's lists of rain and splash
      // objects are filled from.
      rain->tag = "RainBoxManager";
      splash = eng.create_object("Splash");
      splash->tag = "RainSplashManager";
      engine::GameObject* root = eng.create_object("Moods");
      manager = root->add_component<MoodBoxManager>();
      // The working copy starts from known values, unlike the volumes' defaults, so the tests can
      // calculate how far it has eased. Noise, for example, climbs from 0 toward the indoor
      // volume's 0.375.
      manager->currentData.noiseAmount = 0;
      manager->currentData.colorMixBlend = 0;
      manager->currentData.colorMix = Color(1, 1, 1, 1);
      manager->currentData.fogY = 0;
      manager->currentData.fogColor = Color(0, 0, 0, 1);
      manager->currentData.outside = false;
      indoor = volume(root, "Indoor", false);
      outdoor = volume(root, "Outdoor", true);
      outdoor->data.fogY = -20;
      outdoor->data.fogColor = Color(1, 1, 1, 1);
      manager->startMoodBox = indoor;
      truck = eng.create_object("Truck");
      truck->tag = "Player";
      // Tests pass this collider to on_trigger_enter directly, so entering a volume needs neither
      // movement nor a physics step.
      truck_collider = truck->add_component<engine::BoxCollider>();
    });
  }
  // The volume becomes a child of the manager's object, which is how it gets its manager and how
  // the nearest-volume search reaches it. Only the outside flag is set; the other values stay at
  // their defaults, which is where the noise target of 0.375 comes from.
  MoodBox* volume(engine::GameObject* root, const char* name, bool outside) {
    engine::GameObject* g = eng.create_object(name);
    g->transform().set_parent(&root->transform());
    auto* c = g->add_component<engine::BoxCollider>();
    c->set_is_trigger(true);
    MoodBox* b = g->add_component<MoodBox>();
    b->data.outside = outside;
    return b;
  }

  game::ColoredNoise* noise = nullptr;
  game::MobileBloom* bloom = nullptr;
  game::RenderFogPlane* fog = nullptr;
  engine::MaterialPtr fog_material;
  engine::GameObject* rain = nullptr;
  engine::GameObject* splash = nullptr;
  engine::GameObject* truck = nullptr;
  engine::Collider* truck_collider = nullptr;
  MoodBoxManager* manager = nullptr;
  MoodBox* indoor = nullptr;
  MoodBox* outdoor = nullptr;
};

TEST_F(Moods, TheManagerFindsItsTargetsAndTheStartVolumeBecomesCurrent) {
  frame();
  EXPECT_EQ(manager->bloom.get(), bloom);
  EXPECT_EQ(manager->noise.get(), noise);
  EXPECT_EQ(manager->fog.get(), fog);
  EXPECT_EQ(MoodBoxManager::current.get(), indoor);
  EXPECT_EQ(manager->currentMoodBox.get(), indoor);
  ASSERT_EQ(manager->rainManagers.size(), 1u);
  EXPECT_EQ(manager->rainManagers[0].get(), rain);
  ASSERT_EQ(manager->splashManagers.size(), 1u);
  EXPECT_EQ(indoor->get_manager(), manager);
}

TEST_F(Moods, NoiseEasesAboutAThirtiethOfTheWayEachFrameAtThirtyFrames) {
  // The first frame eases twice: right after creation and in the frame's update.
  frame();
  // Each ease closes a thirtieth of the remaining gap, so 29/30 of it is left. Two eases give
  // 0.375 * (1 - 0.9344), about 0.0246, and the third in the next frame gives about 0.0363.
  EXPECT_NEAR(manager->GetData().noiseAmount, 0.375f * (1 - (29.0f / 30) * (29.0f / 30)), 1e-4f);
  frame();
  EXPECT_NEAR(manager->GetData().noiseAmount, 0.375f * (1 - std::pow(29.0f / 30, 3.0f)), 1e-4f);
  frames(28);
  // By now 31 eases have run: two in the first frame, one in the second and 28 here. (29/30)^31 is
  // about 0.35, so the noise stands near 0.375 * 0.65 = 0.244.
  EXPECT_NEAR(manager->GetData().noiseAmount, 0.24f, 0.005f);
  EXPECT_EQ(noise->localNoiseAmount, manager->GetData().noiseAmount);
  EXPECT_EQ(bloom->colorMix, manager->GetData().colorMix);
  EXPECT_EQ(fog_material->get_float("_Y"), manager->GetData().fogY);
  EXPECT_EQ(fog_material->get_color("_FogColor"), manager->GetData().fogColor);
}

TEST_F(Moods, AStallJumpsToTheTargetExceptTheFogColourWhichGoesHalfWay) {
  frame();
  outdoor->ApplyMoodBox();
  // Two seconds is far more than the easing needs, so the step has to stop at the target instead
  // of overshooting. The update is called directly so that it uses this delta and not the one a
  // normal frame would set.
  eng.time().delta_time = 2;
  manager->UpdateFromMoodBox();
  const MoodBoxData& d = manager->GetData();
  EXPECT_EQ(d.noiseAmount, outdoor->data.noiseAmount);
  EXPECT_EQ(d.colorMixBlend, outdoor->data.colorMixBlend);
  EXPECT_EQ(d.colorMix, outdoor->data.colorMix);
  EXPECT_EQ(d.fogY, -20);
  // The working colour was black and the outdoor one is white, so half the way is 0.5.
  EXPECT_NEAR(d.fogColor.r, 0.5f, 1e-3f);
  EXPECT_TRUE(d.outside);
}

TEST_F(Moods, EnteringOutdoorsSwitchesTheRainOnAtOnceAndTheFogEasesAfter) {
  frame();
  truck_collider->set_enabled(true);
  outdoor->on_trigger_enter(*truck_collider);
  EXPECT_TRUE(rain->active_self());
  EXPECT_TRUE(splash->active_self());
  EXPECT_EQ(MoodBoxManager::current.get(), outdoor);
  // This frame does more than ease the fog: it also copies the outdoor flag into the working data.
  // Without it the indoor entry below would see no change of flag and would leave the rain on.
  frame();
  EXPECT_GT(manager->GetData().fogY, -20);
  EXPECT_LT(manager->GetData().fogY, 0);
  indoor->on_trigger_enter(*truck_collider);
  EXPECT_FALSE(rain->active_self());
  EXPECT_FALSE(splash->active_self());
}

TEST_F(Moods, OnlyThePlayerCountsAndASwitchedOffVolumeIgnoresIt) {
  frame();
  engine::GameObject* other = eng.create_object("Car");
  auto* c = other->add_component<engine::BoxCollider>();
  outdoor->on_trigger_enter(*c);
  EXPECT_EQ(MoodBoxManager::current.get(), indoor);
  // The handler is called directly, so the volume itself has to check that it is enabled and
  // cannot rely on the engine to hold the event back.
  outdoor->set_enabled(false);
  outdoor->on_trigger_enter(*truck_collider);
  EXPECT_EQ(MoodBoxManager::current.get(), indoor);
  outdoor->set_enabled(true);
  outdoor->on_trigger_enter(*truck_collider);
  EXPECT_EQ(MoodBoxManager::current.get(), outdoor);
}

TEST_F(Moods, TheLastEnteredOfTwoOverlappingVolumesIsCurrentAndBothCompareWithTheOldFlag) {
  frame();
  // Switched off by hand so that the outdoor entry has something visible to change. That entry
  // differs from the working flag and turns the rain on; the indoor entry then matches the same
  // old flag and does nothing, so the rain stays on although indoors is current.
  rain->set_active(false);
  outdoor->on_trigger_enter(*truck_collider);
  indoor->on_trigger_enter(*truck_collider);  // same frame: the working copy still says indoors
  EXPECT_EQ(MoodBoxManager::current.get(), indoor);
  EXPECT_TRUE(rain->active_self());
}

TEST_F(Moods, ReflectionsSwapToTheVolumesOrTheDefault) {
  auto cube = std::make_shared<engine::Texture2D>(4, 4);
  auto fallback = std::make_shared<engine::Texture2D>(2, 2);
  auto paint = engine::Material::create("FX/ReflectiveSpecular");
  manager->playerReflectionMaterials = {paint};
  manager->defaultPlayerReflection = fallback;
  outdoor->playerReflection = cube;
  frame();
  EXPECT_NE(paint->get_texture("_Cube"), cube.get());  // the start volume's is not applied
  outdoor->ApplyMoodBox();
  EXPECT_EQ(paint->get_texture("_Cube"), cube.get());
  // The indoor volume has no reflection of its own, so entering it puts the manager's default back
  // instead of leaving the outdoor one on the paint.
  indoor->ApplyMoodBox();
  EXPECT_EQ(paint->get_texture("_Cube"), fallback.get());
}

TEST_F(Moods, SwitchedOffTargetsAreSkippedAndTheOthersStillDriven) {
  frame();
  // A marker that easing between 0 and 0.375 cannot produce, so any write to the disabled
  // component would show.
  noise->localNoiseAmount = -1;
  noise->set_enabled(false);
  frames(3);
  EXPECT_EQ(noise->localNoiseAmount, -1);
  EXPECT_EQ(bloom->colorMixBlend, manager->GetData().colorMixBlend);
}

TEST_F(Moods, AVolumeWithoutManagerSwitchesItselfOffWithItsLine) {
  engine::log::Capture log;
  MoodBox* lone = nullptr;
  // The fixture's manager is in the scene as well, yet this volume must not find it: it is no
  // child of the manager's object.
  eng.build([&] { lone = eng.create_object("Lone")->add_component<MoodBox>(); });
  frame();
  EXPECT_FALSE(lone->enabled());
  EXPECT_TRUE(log.contains("Disabled moodbox Lone as a MoodBoxManager was not found."));
}

TEST_F(Moods, AGoneVolumeCountsAsUnsetAndTheValuesStillFlow) {
  frame();
  ASSERT_TRUE(MoodBoxManager::current);
  eng.destroy_immediate(&indoor->game_object());  // as a volume of an earlier scene
  EXPECT_FALSE(MoodBoxManager::current);
  // Taken as a copy, since the later frames work on the manager's own data.
  const MoodBoxData before = manager->GetData();
  // Overwritten with a wrong value to show that the manager still writes its working data to the
  // bloom each frame, even with no volume to ease toward.
  bloom->colorMixBlend = 0.9f;
  frames(3);
  EXPECT_EQ(manager->GetData().noiseAmount, before.noiseAmount);
  EXPECT_EQ(bloom->colorMixBlend, before.colorMixBlend);
}

TEST_F(Moods, TheNearestVolumeOnRequestBecomesCurrentWithoutRainOrReflections) {
  frame();
  indoor->transform().set_position({0, 0, 50});
  // The outdoor volume is 9 units from the origin and the indoor one 50, so outdoor is the
  // nearest.
  outdoor->transform().set_position({0, 0, -9});
  rain->set_active(false);
  manager->ApplyNearestMoodBoxIfDesired();
  EXPECT_EQ(MoodBoxManager::current.get(), indoor);  // not asked for
  manager->applyNearestMoodBox = true;
  manager->ApplyNearestMoodBoxIfDesired();
  EXPECT_EQ(MoodBoxManager::current.get(), outdoor);
  // The request is used up by the call, so a later call does nothing until the flag is set again.
  EXPECT_FALSE(manager->applyNearestMoodBox);
  EXPECT_FALSE(rain->active_self());
}

TEST_F(Moods, NoVolumesUnderTheManagerOnRequestLogsAndUnsetsTheCurrent) {
  engine::log::Capture log;
  frame();
  MoodBoxManager* empty = nullptr;
  // A second manager with no volumes below it. The current volume is shared by the whole class, so
  // its failed search also clears the one the fixture's manager had set.
  eng.build([&] { empty = eng.create_object("Empty")->add_component<MoodBoxManager>(); });
  frame();
  empty->applyNearestMoodBox = true;
  empty->ApplyNearestMoodBoxIfDesired();
  EXPECT_TRUE(log.contains("no MoodBox components found ..."));
  EXPECT_FALSE(MoodBoxManager::current);
}

}  // namespace
}  // namespace effects_test
