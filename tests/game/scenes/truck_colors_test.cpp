// The truck paint of a level: a TruckColorsManager put on its own object over a truck set of
// thirteen bodies (twelve of them destroyed, as the truck's rule script does) and every wheel of
// the driven truck.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/physics/physics.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/renderer.hpp"
#include "engine/services/services.hpp"
#include "game/assets/objects.hpp"
#include "game/common/keys.hpp"
#include "game/common/trucks.hpp"
#include "game/garage/truck_colors_manager.hpp"
#include "game/level/career_truck.hpp"
#include "game/scenes/registry.hpp"
#include "game/scenes/truck_colors.hpp"
#include "game/truck/car_new.hpp"

namespace game::scenes {
namespace {

// Tests on this fixture store their preferences first and call build() after, because build() also
// runs the first frame and the paint is checked right behind it. The objects belong to the engine;
// the pointers kept here only observe them.
class LevelPaint : public testing::Test {
 protected:
  void SetUp() override {
    engine::prefs_use_memory();
    // The setting is static and not part of the test's engine, so it is set anew each time. The
    // tests below that read HighQualityDevice run at this level.
    engine::QualitySettings::set_quality_level(2);
  }

  // The level: the truck set and the manager, the bodies not driven destroyed before the first frame.
  void build(int driven) {
    std::vector<engine::Ref<engine::Renderer>> bodies;
    for (int n = 0; n < TruckCount; ++n) {
      assets::TruckParts parts = assets::make_truck(e, n);
      // All thirteen renderers go in, those of destroyed trucks included, so that a position in
      // the list stays the truck's number.
      bodies.emplace_back(parts.body->get_component<engine::MeshRenderer>());
      // Raw pointers: once build() has run, only the driven truck's entry may be read, as the
      // other trucks are gone.
      body_renderers.push_back(parts.body->get_component<engine::MeshRenderer>());
      if (n == driven) {
        wheel_objects = parts.wheels;
      } else {
        // Only the driven truck's wheels were kept above. A `driven` outside 0 to 12 would destroy
        // every truck and leave wheel_objects empty.
        e.destroy(parts.root);
      }
    }
    manager = add_truck_colors_manager(e, bodies, renderers_under(wheel_objects));
    e.step(1.0f / 60.0f);
  }
  std::string body_name(int n) const { return body_renderers[static_cast<std::size_t>(n)]->shared_material()->name; }

  engine::Engine e;
  std::vector<engine::MeshRenderer*> body_renderers;
  std::vector<engine::GameObject*> wheel_objects;
  TruckColorsManager* manager = nullptr;
};

TEST_F(LevelPaint, StoredChoicesPaintTheDrivenBodyAndEveryWheel) {
  // CurCar picks which of the per-truck keys count: 6 leads to CustomBody(6) = 4 and so to
  // Body6Paint4, while the wheel name WheelSet2 carries the choice alone.
  engine::prefs().set_int(keys::CurCar, 6);
  engine::prefs().set_int(keys::CustomBody(6), 4);
  engine::prefs().set_int(keys::CustomWheel(6), 2);
  build(6);
  // Guards the loop below, which would pass without checking anything on an empty list.
  ASSERT_GT(wheel_objects.size(), 4u);
  EXPECT_NE(&manager->game_object(), nullptr);
  EXPECT_EQ(manager->game_object().name, "TruckColorsManager") << "an object of its own";
  EXPECT_EQ(manager->CarsCurMat, 6);
  EXPECT_EQ(body_name(6), "Body6Paint4");
  for (engine::GameObject* w : wheel_objects)
    EXPECT_EQ(w->get_component<engine::MeshRenderer>()->shared_material()->name, "WheelSet2") << w->name;
}

TEST_F(LevelPaint, AbsentChoicesKeepTheScenesLookAndDamagedOnesReadZero) {
  engine::prefs().set_int(keys::CurCar, 57);  // outside the roster: truck 0
  // Stored under truck 0, because that is the truck an unknown CurCar falls back to.
  engine::prefs().set_int(keys::CustomWheel(0), 40);
  build(0);
  EXPECT_EQ(manager->CarsCurMat, 0);
  EXPECT_EQ(body_name(0), "Lit") << "no stored body: the scene's material";
  for (engine::GameObject* w : wheel_objects)
    EXPECT_EQ(w->get_component<engine::MeshRenderer>()->shared_material()->name, "WheelSet0");
  // The reading is corrected, not the store: the wheels get set 0 and the 40 stays where it was.
  EXPECT_EQ(engine::prefs().get_int(keys::CustomWheel(0)), 40);
}

TEST_F(LevelPaint, SetShaderWithoutALowShaderLeavesTheMaterialAndEndsItsObject) {
  engine::prefs().set_int(keys::CustomBody(0), 1);
  build(0);
  EXPECT_FALSE(manager->HighQualityDevice);
  EXPECT_EQ(manager->LowShader, nullptr) << "no such shader in the game";
  const engine::MaterialPtr before = body_renderers[0]->shared_material();
  // A Ref turns false when its object is destroyed, so it can still be tested after the routine;
  // `manager` itself must not be used from then on.
  engine::Ref<engine::GameObject> object = &manager->game_object();
  manager->start_routine("SetShader", manager->SetShader());
  // 18 frames, or 0.3 s, leave room for the end of the first frame and the 0.1 s wait after it.
  e.run_for(0.3f, 1.0f / 60.0f);
  EXPECT_FALSE(object) << "destroyed 0.1 s after the frame's end";
  EXPECT_EQ(body_renderers[0]->shared_material()->shader(), before->shader());
}

TEST_F(LevelPaint, TheHighLookMarksTheDevice) {
  // The quality level is still 2, at which the test above finds the flag false, so this preference
  // is what raises it.
  engine::prefs().set_int(keys::ForceHiQuality, 1);
  build(0);
  EXPECT_TRUE(manager->HighQualityDevice);
}

// The career truck: the manager over its rule script's bodies and wheel models, in a level.
TEST(CareerTruckPaint, TheDrivenBodyAndItsFourTyresWearTheStoredChoices) {
  engine::prefs_use_memory();
  engine::services::use_fakes();
  engine::prefs().set_int(keys::CurCar, 2);
  engine::prefs().set_int(keys::CustomBody(2), 3);
  engine::prefs().set_int(keys::CustomWheel(2), 4);
  engine::PhysicsWorld world;
  engine::SceneRegistry registry;
  engine::Engine e;
  e.add_system(&world);
  e.set_scene_registry(&registry);
  // The scene builder below captures this and `manager` by reference and fills them, so neither is
  // of use until load_scene() has run.
  CareerTruck career;
  TruckColorsManager* manager = nullptr;
  registry.add("Scene01", 10, [&](engine::Engine& eng) {
    PlayerTruckOptions o;
    o.position = {0, 1.2f, 0};
    career = build_career_truck(eng, o);
    manager = add_truck_colors_manager(eng, *career.rules);
  });
  ASSERT_TRUE(e.load_scene("Scene01"));
  e.step(1.0f / 60.0f);
  // The list keeps a slot for each truck, so that BodyRen[2] is truck 2 whichever bodies are gone.
  ASSERT_EQ(manager->BodyRen.size(), 13u);
  ASSERT_GE(manager->WheelsRen.size(), 4u);
  EXPECT_EQ(manager->BodyRen[2]->shared_material()->name, "Body2Paint3");
  for (const auto& w : manager->WheelsRen) EXPECT_EQ(w->shared_material()->name, "WheelSet4");
  EXPECT_EQ(career.truck->get_component<TruckColorsManager>(), nullptr);
  engine::services::reset();
}

// A career level scene carries its own manager, which paints the stored choices.
TEST(CareerLevelPaint, Scene01PaintsTheDrivenTruck) {
  engine::prefs_use_memory();
  engine::services::use_fakes();
  engine::prefs().set_int(keys::CurCar, 1);
  engine::prefs().set_int(keys::Car0(1), 1);
  engine::prefs().set_int(keys::CustomBody(1), 5);
  engine::prefs().set_int(keys::CustomWheel(1), 2);
  engine::PhysicsWorld world;
  engine::SceneRegistry registry;
  // These are the game's own scenes, not a builder written here. The test adds no manager, so the
  // one found below must come from Scene01 itself.
  register_scenes(registry);
  engine::Engine e;
  e.add_system(&world);
  e.set_scene_registry(&registry);
  ASSERT_TRUE(e.load_scene("Scene01"));
  e.step(1.0f / 60.0f);
  auto* manager = e.find_object_of_type<TruckColorsManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->BodyRen[1]->shared_material()->name, "Body1Paint5");
  for (const auto& w : manager->WheelsRen) EXPECT_EQ(w->shared_material()->name, "WheelSet2");
  engine::services::reset();
}

}  // namespace
}  // namespace game::scenes
