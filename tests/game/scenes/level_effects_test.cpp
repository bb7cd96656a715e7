// The effects dressing of a level on a small level of its own (ground, sun, the truck with its rig,
// stands and lamps): both looks by quality level and ForceHiQuality, the night lamps, the rain
// past the roof, the water, and blobs or the shadow map, never both.
#include "game/scenes/level_effects.hpp"

#include <gtest/gtest.h>

#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/world.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/renderer.hpp"
#include "engine/services/services.hpp"
#include "game/common/keys.hpp"
#include "game/common/layers.hpp"
#include "game/common/scenes.hpp"
#include "game/effects/colored_noise.hpp"
#include "game/effects/flag_wave.hpp"
#include "game/effects/glow.hpp"
#include "game/effects/ios_post_effects.hpp"
#include "game/effects/mobile_bloom.hpp"
#include "game/effects/mood_box.hpp"
#include "game/effects/render_fog_plane.hpp"
#include "game/effects/shader_database.hpp"
#include "game/effects/small_animators.hpp"
#include "game/effects/water_line.hpp"
#include "game/effects/world_space_specular.hpp"
#include "game/level/car_deck.hpp"
#include "game/level/level_rig.hpp"
#include "game/scenes/registry.hpp"
#include "game/truck/player_truck.hpp"

namespace game::scenes {
namespace {

// A scene builder receives only the engine, so the state to build reaches it through this
// variable, which open() sets before each load.
int g_state = 1;

void build_small_level(engine::Engine& e) {
  engine::GameObject* ground = engine::create_primitive(e, engine::PrimitiveType::Cube);
  ground->name = "Ground";
  ground->layer = layer::Ground;
  // The slab is one unit thick and centred at y -0.5, which puts its top at height 0. Along z it
  // runs from 450 - 550 = -100 to 450 + 550 = 1000.
  ground->transform().set_local_scale({80, 1, 1100});
  ground->transform().set_position({0, -0.5f, 450});
  ground->add_component<engine::BoxCollider>();
  LevelDressingParts parts;
  parts.state = g_state;
  // States 2 and 3 are the night ones: they get lamps and no sun, the others a sun and no lamps.
  const bool night = g_state == 2 || g_state == 3;
  if (!night) {
    engine::GameObject* sun = e.create_object("Sun");
    sun->transform().set_euler_angles({50, -35, 0});
    parts.sun = sun->add_component<engine::Light>();
  }
  PlayerTruckOptions options;
  options.position = {0, 1.4f, 0};
  parts.truck = build_player_truck(e, options);
  // Starts with a plain Diffuse paint, so a test can tell whether the dressing swapped the shader.
  engine::GameObject* body = e.create_object("Body");
  body->transform().set_parent(&parts.truck->transform(), false);
  body->add_component<engine::MeshFilter>(engine::meshes::box({2.6f, 1.3f, 4.8f}));
  body->add_component<engine::MeshRenderer>()->set_shared_material(engine::Material::create("Diffuse"));
  parts.camera = add_level_rig(e, parts.truck).camera;
  // open() finds the camera by this tag.
  parts.camera->tag = "MainCamera";
  for (float z : {100.0f, 300.0f}) {
    engine::GameObject* stand = e.create_object("Stand");
    stand->transform().set_position({-19, 0, z});
    parts.stands.push_back(stand);
  }
  if (night)
    for (float z : {20.0f, 56.0f}) {
      engine::GameObject* lamp = e.create_object("Lamp");
      lamp->transform().set_position({-7, 6, z});
      lamp->add_component<engine::Light>()->type = engine::LightType::Point;
      parts.lamps.push_back(lamp);
    }
  // Comes after the truck, camera, stands and lamps are in parts, since the dressing works on the
  // objects handed to it.
  add_level_dressing(e, parts);
  // A blob under the truck, as the level builders make them.
  engine::GameObject* blob = e.create_object("Blob Shadow");
  blob->add_component<engine::MeshFilter>(engine::meshes::plane(4, 1));
  blob->add_component<engine::MeshRenderer>()->set_shared_material(engine::Material::create("Unlit/Transparent Tint"));
  blob->add_component<BlobWhileNoShadowMap>()->sun = parts.sun;
}

class LevelEffects : public testing::Test {
 protected:
  void SetUp() override {
    layer::set_layer_names();
    engine::prefs_use_memory();
    fakes = engine::services::use_fakes();
    e.add_system(&world);
    registry.add("SmallLevel", 150, build_small_level);
    e.set_scene_registry(&registry);
  }
  // Quality level and services are global, so both go back to their usual state for the tests that
  // follow.
  void TearDown() override {
    engine::services::reset();
    engine::QualitySettings::set_quality_level(3);
  }
  // State, quality level and the forced flag are all set before the load, because the look is
  // chosen while the scene is built. Changing the look therefore takes a new open(), which also
  // fetches the new scene's camera.
  void open(int state, int level, bool forced) {
    g_state = state;
    engine::QualitySettings::set_quality_level(level);
    engine::prefs().set_int(keys::ForceHiQuality, forced ? 1 : 0);
    ASSERT_TRUE(e.load_scene("SmallLevel"));
    // A few frames let components that set themselves up on their first update do so before the
    // checks.
    e.run_frames(3, 1.0f / 60.0f);
    camera = e.find_with_tag("MainCamera");
    ASSERT_NE(camera, nullptr);
  }

  engine::Engine e;
  engine::PhysicsWorld world;
  engine::SceneRegistry registry;
  engine::services::FakeSet fakes;
  engine::GameObject* camera = nullptr;
};

TEST_F(LevelEffects, EachLookHasItsEffectsAndBothTheirDressing) {
  // Levels 5 and 4 give the high look by themselves, 2 gives it only by force, and 3 and 0 give
  // the low one. Each round reloads the scene, so nothing is left over from the look before.
  for (auto [level, forced] : {std::pair{5, false}, {4, false}, {2, true}, {3, false}, {0, false}}) {
    const bool high = level >= 4 || forced;
    open(1, level, forced);
    const std::string what = "level " + std::to_string(level) + (forced ? " forced" : "");
    auto* db = camera->get_component<ShaderDatabase>();
    ASSERT_NE(db, nullptr) << what;
    EXPECT_FALSE(db->shaders.empty()) << what;
    for (const auto& s : db->shaders) EXPECT_FALSE(s->origin().empty()) << what << " " << s->name();
    EXPECT_EQ(e.find_all_with_tag("Untagged").empty(), false);
    EXPECT_NE(e.find_object_of_type<FlagWave>(), nullptr) << what;
    EXPECT_NE(e.find_object_of_type<SetScrollSpeed>(), nullptr) << what;
    auto* deck = e.find_with_tag("Player")->get_component<CarDeck>();
    ASSERT_NE(deck, nullptr);
    EXPECT_EQ(deck->MyLight.get(), e.find("Sun")->get_component<engine::Light>()) << what;
    // The high look keeps the sun's soft shadows and the low one turns them off, which leaves the
    // shadow to the blobs.
    EXPECT_EQ(deck->MyLight->shadows, high ? engine::LightShadows::Soft : engine::LightShadows::None) << what;

    // Comparing presence with high checks both ways: the effect must exist in the high look and
    // must be absent in the low one.
    EXPECT_EQ(camera->get_component<ColoredNoise>() != nullptr, high) << what;
    EXPECT_EQ(camera->get_component<MobileBloom>() != nullptr, high) << what;
    EXPECT_EQ(camera->get_component_in_children<RenderFogPlane>() != nullptr, high) << what;
    EXPECT_EQ(camera->get_component<engine::Camera>()->depth_texture_mode == engine::DepthTextureMode::Depth, high);
    EXPECT_EQ(e.find_object_of_type<MoodBoxManager>() != nullptr, high) << what;
    EXPECT_EQ(e.find_object_of_type<WorldSpaceSpecular>() != nullptr, high) << what;
    auto* paint = e.find("Body")->get_component<engine::MeshRenderer>()->shared_material().get();
    // The high look replaces the body's Diffuse paint with the reflective shader, while the low
    // look must not use it.
    EXPECT_EQ(paint->shader()->name() == "FX/ReflectiveSpecular", high) << what;
    if (high) {
      EXPECT_EQ(e.find_object_of_type<MoodBoxManager>()->playerReflectionMaterials.size(), 1u);
      EXPECT_EQ(camera->get_component<IOSPostEffects>(), nullptr) << what;
    } else {
      auto* chain = camera->get_component<IOSPostEffects>();
      ASSERT_NE(chain, nullptr) << what;
      EXPECT_TRUE(chain->cheapPostEffects);
      engine::GameObject* blit = e.find("FinalBlitCamera");
      ASSERT_NE(blit, nullptr);
      // Clearing only depth keeps the picture already drawn, and an empty culling mask means this
      // camera draws no objects: it is there just to run the final blit.
      EXPECT_EQ(blit->get_component<engine::Camera>()->clear_flags, engine::CameraClearFlags::Depth);
      EXPECT_EQ(blit->get_component<engine::Camera>()->culling_mask, 0u);
      EXPECT_NE(blit->get_component<IOSPostEffectsFinalBlit>(), nullptr);
    }
  }
}

TEST_F(LevelEffects, EveryNightLampPulsesWithAGlowAtItsFoot) {
  open(2, 5, false);
  const auto glows = e.find_objects_of_type<GlowPlane>();
  int lamps = 0;
  // The lamps carry no tag of their own, so they are picked by name out of everything with the
  // default tag.
  for (engine::GameObject* g : e.find_all_with_tag("Untagged")) {
    if (g->name != "Lamp") continue;
    ++lamps;
    auto* flare = g->get_component<Flare>();
    ASSERT_NE(flare, nullptr);
    EXPECT_FALSE(flare->startFirst);
    const engine::Vec3 p = g->transform().position();
    bool foot = false;
    for (GlowPlane* glow : glows) {
      const engine::Vec3 q = glow->transform().position();
      // A glow belongs to a lamp when it lies within 1 cm of it in x and z and below half a metre.
      // The lamp at (-7, 6, 20) needs one at x -7, z 20 near the ground.
      foot |= std::abs(q.x - p.x) < 0.01f && std::abs(q.z - p.z) < 0.01f && q.y < 0.5f;
    }
    EXPECT_TRUE(foot);
  }
  // Without this count the loop would also pass if it had found no lamp at all.
  EXPECT_EQ(lamps, 2);
  open(1, 5, false);
  EXPECT_EQ(e.find_object_of_type<GlowPlane>(), nullptr) << "no lamps by day";
}

TEST_F(LevelEffects, LeavingTheRoofStartsTheRainAndTheRiverHasItsWater) {
  open(8, 5, false);
  ASSERT_NE(e.find("Roof"), nullptr);
  auto* manager = e.find_object_of_type<MoodBoxManager>();
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->rainManagers.size(), 1u);
  engine::GameObject* rain = manager->rainManagers[0].get();
  // Half a second at the start position gives the manager time to start the rain wrongly, if it
  // were going to.
  e.run_for(0.5, 1.0f / 60.0f);
  EXPECT_FALSE(rain->active_self()) << "dry under the roof";
  engine::GameObject* truck = e.find_with_tag("Player");
  // Body and transform are moved together, so that physics and the game code agree on the new
  // place and neither puts the truck back.
  truck->get_component<engine::Rigidbody>()->set_position({0, 1.4f, 120});
  truck->transform().set_position({0, 1.4f, 120});
  e.run_for(0.5, 1.0f / 60.0f);
  EXPECT_TRUE(rain->active_self()) << "raining past the roof";
  EXPECT_TRUE(manager->splashManagers[0]->active_self());

  EXPECT_EQ(e.find_object_of_type<WaterLine>(), nullptr);
  // State 4 is opened at level 0, so the water is checked in the low look, where most of the other
  // effects are absent.
  open(4, 0, false);
  EXPECT_NE(e.find_object_of_type<WaterLine>(), nullptr) << "the river, in both looks";
}

TEST_F(LevelEffects, TheShadowMapOrTheBlobsNeverBoth) {
  // Six cases around the border. Level 2 draws no map even when forced, level 3 draws one only
  // when forced, and level 4 draws one either way.
  for (int level : {2, 3, 4})
    for (bool forced : {false, true}) {
      open(1, level, forced);
      const engine::Light* sun = e.find("Sun")->get_component<engine::Light>();
      const bool map = sun->draws_shadows();
      const bool blob = e.find("Blob Shadow")->get_component<engine::MeshRenderer>()->enabled();
      // Exactly one of the two must be on: both would darken the ground twice, and neither would
      // leave the truck without a shadow.
      EXPECT_NE(map, blob) << "level " << level << (forced ? " forced" : "");
      // A map exactly where the engine draws shadows and the look keeps the sun's.
      EXPECT_EQ(map, level >= 3 && (level >= 4 || forced)) << "level " << level << (forced ? " forced" : "");
    }
}

// The blobs share one answer a frame: it must follow the quality level, the sun switched off
// or dimmed, and a blob that watches another light.
TEST(BlobWhileNoShadowMapAnswer, FollowsTheQualityTheSunAndEachBlobsOwnLight) {
  engine::Engine e;
  // Each light sits on an object of its own, so the sun can later be destroyed without touching
  // the other.
  auto sun_named = [&](const char* name, engine::LightShadows shadows) {
    auto* l = e.create_object(name)->add_component<engine::Light>();
    l->shadows = shadows;
    return l;
  };
  engine::Light* sun = sun_named("Sun", engine::LightShadows::Soft);
  engine::Light* other = sun_named("Other", engine::LightShadows::Hard);
  // Returns the renderer rather than the blob, because its enabled flag is the answer the checks
  // read.
  auto blob = [&](engine::Light* watched) {
    engine::GameObject* g = e.create_object("Blob Shadow");
    g->add_component<engine::MeshFilter>(engine::meshes::plane(1, 1));
    auto* r = g->add_component<engine::MeshRenderer>();
    g->add_component<BlobWhileNoShadowMap>()->sun = watched;
    return r;
  };
  // Three blobs watch one light, so an answer shared within a frame has to reach all of them, not
  // just the first to update.
  std::vector<engine::MeshRenderer*> on_sun = {blob(sun), blob(sun), blob(sun)};
  engine::MeshRenderer* on_other = nullptr;
  // Steps a single frame and then checks, so each change must take effect at once. The second
  // expectation is ignored until on_other exists.
  auto shown = [&](bool want_sun_blobs, bool want_other, const char* what) {
    e.step(1.0f / 60);
    for (engine::MeshRenderer* r : on_sun) EXPECT_EQ(r->enabled(), want_sun_blobs) << what;
    if (on_other) {
      EXPECT_EQ(on_other->enabled(), want_other) << what;
    }
  };
  // One light watched: only the frame tells the answers apart.
  engine::QualitySettings::set_quality_level(2);
  shown(true, true, "no shadows at level 2");
  engine::QualitySettings::set_quality_level(5);
  // Raising the quality level alone, with the light untouched, must hide the blobs: an answer kept
  // from the frame before would fail here.
  shown(false, true, "the sun draws the map");
  sun->set_enabled(false);
  shown(true, true, "the sun off");
  sun->set_enabled(true);
  shown(false, true, "the sun on again");
  // An enabled light with zero intensity counts as drawing no map, just like one switched off.
  sun->intensity = 0;
  shown(true, true, "a dark sun draws nothing");
  sun->intensity = 1;
  // A blob under another light gets that light's answer, in the same frame.
  on_other = blob(other);
  // The other light has shadows set too, yet its blob shows: while the sun is on, the map is the
  // sun's alone.
  shown(false, true, "the sun has the map, the other light none");
  sun->set_enabled(false);
  // With the sun off the map passes to the other light, so the two groups of blobs swap their
  // answers in the same frame.
  shown(true, false, "the sun off: the other light takes the map");
  // A blob switched to another light follows it from the next frame; one whose light is gone
  // shows; a renderer switched by someone else is set back.
  sun->set_enabled(true);
  shown(false, true, "the sun on: it has the map again");
  on_other->game_object().get_component<BlobWhileNoShadowMap>()->sun = sun;
  shown(false, false, "the other blob now watches the sun");
  // Nothing about the light changes here, so the blob must set its renderer each frame and not
  // only when the answer changes.
  on_sun[0]->set_enabled(true);
  shown(false, false, "a blob shown by hand is hidden again");
  // All four blobs watch the sun by now. They must notice that it is gone and show, even though
  // the other light still exists and could take the map.
  e.destroy(&sun->game_object());
  shown(true, true, "the sun destroyed: every blob shows");
  // The level is global, and no fixture restores it for these plain tests.
  engine::QualitySettings::set_quality_level(3);
}

// The renderer is found again when the one held goes and another comes.
TEST(BlobWhileNoShadowMapAnswer, ARendererAddedLaterIsFollowed) {
  engine::Engine e;
  engine::QualitySettings::set_quality_level(5);
  auto* sun = e.create_object("Sun")->add_component<engine::Light>();
  sun->shadows = engine::LightShadows::Soft;
  engine::GameObject* g = e.create_object("Blob Shadow");
  g->add_component<engine::MeshFilter>(engine::meshes::plane(1, 1));
  g->add_component<BlobWhileNoShadowMap>()->sun = sun;
  // The blob first runs a frame with no renderer on its object, which it has to get through and
  // then look again later.
  e.step(1.0f / 60);
  auto* first = g->add_component<engine::MeshRenderer>();
  e.step(1.0f / 60);
  EXPECT_FALSE(first->enabled());
  // Removed at once rather than at the end of the frame, so the object holds just one renderer
  // when the second is added.
  e.destroy_immediate(first);
  auto* second = g->add_component<engine::MeshRenderer>();
  // Shows that the new renderer starts enabled, so that finding it off a frame later proves the
  // blob switched it.
  ASSERT_TRUE(second->enabled());
  e.step(1.0f / 60);
  EXPECT_FALSE(second->enabled());
  engine::QualitySettings::set_quality_level(3);
}

}  // namespace
}  // namespace game::scenes

namespace game::scenes {
namespace {

// Every registered level and event scene, at both looks, carries its dressing, and its sun is the
// truck's MyLight: a builder that lands later is held to calling add_level_dressing.
TEST(LevelScenesDressing, EveryRegisteredLevelHasItsDressingAndItsSunAsMyLight) {
  layer::set_layer_names();
  engine::prefs_use_memory();
  [[maybe_unused]] auto fakes = engine::services::use_fakes();
  engine::Engine e;
  engine::PhysicsWorld world;
  e.add_system(&world);
  engine::SceneRegistry registry;
  register_scenes(registry);
  e.set_scene_registry(&registry);
  int levels = 0;
  // Goes through 4 modes, 9 states and 2 names each, 72 candidates in all. Those without a name or
  // not registered are skipped, so a new level is covered as soon as it is registered.
  for (Mode mode : {Mode::Career, Mode::Racing, Mode::Jam, Mode::FreeStyle})
    for (int state = 1; state <= 9; ++state)
      for (const auto& name : {scene::level_scene(mode, state), scene::event_scene(mode, state)}) {
        if (!name || !registry.by_name(*name)) continue;
        ++levels;
        for (bool high : {true, false}) {
          // 5 and 0 lie well inside the high and the low look, away from the border at 4.
          engine::QualitySettings::set_quality_level(high ? 5 : 0);
          ASSERT_TRUE(e.load_scene(*name));
          e.run_frames(2, 1.0f / 60.0f);
          const std::string what = *name + (high ? " high" : " low");
          // In a race the follow camera waits, switched off, behind the race camera's opening.
          engine::GameObject* cam = e.find_with_tag("MainCamera");
          // The tag search gave nothing while the follow camera is off, so it is taken from the
          // deck, which holds a reference to it.
          if (!cam)
            if (const CarDeck* deck = e.find_object_of_type<CarDeck>()) cam = deck->Camera.get();
          ASSERT_NE(cam, nullptr) << what;
          // The warm-up's cover goes on the camera that shows at load: a race's opening camera.
          engine::GameObject* opening = cam;
          if (const CarDeck* deck = e.find_object_of_type<CarDeck>(); deck && deck->RaceCamera)
            if (auto* c = deck->RaceCamera->game_object().get_component_in_children<engine::Camera>())
              opening = &c->game_object();
          EXPECT_NE(opening->get_component<ShaderDatabase>(), nullptr) << what;
          EXPECT_NE(e.find_object_of_type<FlagWave>(), nullptr) << what;
          // The look's effects belong on the follow camera even when another camera opens the
          // scene, so these checks use cam and not opening.
          EXPECT_EQ(cam->get_component<MobileBloom>() != nullptr, high) << what;
          EXPECT_EQ(cam->get_component<IOSPostEffects>() != nullptr, !high) << what;
          engine::GameObject* truck = e.find_with_tag("Player");
          ASSERT_NE(truck, nullptr) << what;
          auto* deck = truck->get_component<CarDeck>();
          ASSERT_NE(deck, nullptr) << what;
          EXPECT_EQ(deck->MyLight.get(), scene_sun(e)) << what;
        }
      }
  // Guards against an empty pass: if names stopped matching the registry, every round above would
  // be skipped without a failure.
  EXPECT_GE(levels, 9);
  engine::QualitySettings::set_quality_level(3);
  engine::services::reset();
}

}  // namespace
}  // namespace game::scenes
