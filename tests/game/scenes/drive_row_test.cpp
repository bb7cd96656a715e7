// The truck jumps the ramp of "DriveTest" and lands on its row of crushable cars, on each device
// class: the HUD's tally counts what the cars sent, every target that paid did so once, and the
// mesh-collider cars are dented.
#include <gtest/gtest.h>

#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/physics/physics.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/renderer.hpp"
#include "game/common/keys.hpp"
#include "game/common/layers.hpp"
#include "game/common/tags.hpp"
#include "game/crush/car_damage2.hpp"
#include "game/crush/crumplable.hpp"
#include "game/crush/mollo_body.hpp"
#include "game/scenes/drive_test_row.hpp"
#include "game/scenes/drive_test_scene.hpp"

namespace game::scenes {
namespace {

// The body's vertices before any dent, from whichever dent component it has.
std::vector<engine::Vec3> undented(const engine::GameObject& body) {
  if (auto* soft = body.get_component<MolloBody>(); soft && soft->originalMesh) return soft->originalMesh->vertices();
  if (auto* crumple = body.get_component<Crumplable>(); crumple && crumple->undented())
    return crumple->undented()->vertices;
  return {};
}

class DriveRow : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    layer::set_layer_names();
    engine::prefs_use_memory();
    engine::QualitySettings::set_quality_level(2);
    engine::prefs().set_int(keys::ForceHiQuality, GetParam() ? 1 : 0);
    engine::random::seed(11);
    eng.add_system(&world);
    eng.add_system(&input);
    eng.set_scene_registry(&registry);
    registry.add("DriveTest", 103, build_drive_test);
    eng.load_scene("DriveTest");
  }
  void TearDown() override { engine::QualitySettings::set_quality_level(3); }

  engine::PhysicsWorld world;
  engine::InputSystem input;
  engine::SceneRegistry registry;
  engine::Engine eng;
};

TEST_P(DriveRow, TheTruckLandsOnTheRowAndEveryTargetPaysOnce) {
  engine::InputScript script;
  script.key_down(2.5, engine::KeyCode::UpArrow).key_up(30, engine::KeyCode::UpArrow);
  input.play(script);
  engine::GameObject* truck = eng.find_with_tag(tag::Player);
  auto* tally = truck->get_component<CrushTally>();
  eng.run_for(11.5, 1.0f / 60.0f);
  EXPECT_EQ(tally->crushed, 0);  // airborne over the ramp, nothing touched yet
  EXPECT_GT(truck->transform().position().y, 2.5f);
  eng.run_for(3.0, 1.0f / 60.0f);
  const float z = truck->transform().position().z;
  EXPECT_GT(z, drive_test::kRowLastZ);  // over the row and on

  std::vector<CarDamage2*> bodies, parts;
  for (CarDamage2* d : eng.find_objects_of_type<CarDamage2>()) {
    const std::string& t = d->game_object().tag;
    (t == tag::Cars01 || t == tag::Cars03 ? bodies : parts).push_back(d);
  }
  ASSERT_EQ(bodies.size(), static_cast<std::size_t>(drive_test::kRowCars));
  int paid_bodies = 0, paid_panes = 0;
  for (CarDamage2* b : bodies) paid_bodies += b->GivenPoints;
  for (CarDamage2* p : parts) {
    if (!p->GivenPoints) continue;
    for (const auto& pane : p->GlassToBreak) paid_panes += pane && !pane->enabled();
  }
  EXPECT_GE(paid_bodies, 4);
  // One "CarDamaged" per paying body and per broken pane or lamp: none paid twice.
  EXPECT_EQ(tally->crushed, paid_bodies + paid_panes);
  EXPECT_GT(tally->cash, 0);

  // The mesh-collider cars ("Cars03") that paid are dented.
  for (CarDamage2* b : bodies) {
    if (b->game_object().tag != tag::Cars03 || !b->GivenPoints) continue;
    auto* filter = b->game_object().get_component<engine::MeshFilter>();
    const engine::Mesh* own = filter->mesh();
    const std::vector<engine::Vec3> before = undented(b->game_object());
    ASSERT_EQ(own->vertices().size(), before.size());
    EXPECT_NE(own->vertices(), before);
  }
}

INSTANTIATE_TEST_SUITE_P(EachDeviceClass, DriveRow, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "HighQuality" : "Other"; });

}  // namespace
}  // namespace game::scenes
