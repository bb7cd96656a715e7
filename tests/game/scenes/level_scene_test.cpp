// The nine career level scenes loaded whole, with physics: each name at its list index; the count
// the builder reports matching the crushable cars present, at both device classes and many seeds;
// every solid the truck can touch on the three layers it drives on; nothing fixed on the track
// where the builder places; the night's headlights and lamps; the blob shadow under the truck.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/physics/physics.hpp"
#include "engine/physics/wheel_collider.hpp"
#include "engine/render/light.hpp"
#include "engine/render/renderer.hpp"
#include "game/common/messages.hpp"
#include "game/common/scenes.hpp"
#include "game/crush/car_damage2.hpp"
#include "game/scenes/level_dressing.hpp"
#include "game/scenes/level_scene.hpp"
#include "game/truck/tork_car_controller_v2.hpp"
#include "level_fixture.hpp"

namespace game::scenes::testing_levels {
namespace {

class CountRecorder final : public engine::Behaviour {
 public:
  CountRecorder() { on(msg::carsCount, &CountRecorder::carsCount); }
  void carsCount(int n) { counts.push_back(n); }
  std::vector<int> counts;
};

bool is_car_body(const engine::GameObject* o) { return o->tag == "Cars01" || o->tag == "Cars03" || o->tag == "Cars04"; }

bool under(const engine::Transform* t, const std::set<const engine::GameObject*>& roots) {
  for (; t; t = t->parent())
    if (roots.count(&t->game_object())) return true;
  return false;
}

class CareerLevels : public LevelSceneTest {
 protected:
  // Records what the builder places, then lets it build.
  void record_placed() {
    builder->Instancer = [this](const engine::Template& t, const engine::Vec3& at) {
      engine::GameObject* o = eng.instantiate(t, at, engine::math::identity());
      placed.insert(o);
      return o;
    };
  }
  std::set<const engine::GameObject*> placed;
};

TEST_F(CareerLevels, EachNameLoadsAtItsIndex) {
  for (int state = 1; state <= 9; ++state) {
    const std::string name = *scene::level_scene(Mode::Career, state);
    const engine::SceneInfo* info = registry.by_name(name);
    ASSERT_NE(info, nullptr) << name;
    EXPECT_EQ(info->build_index, 9 + state) << name;
    ASSERT_TRUE(eng.load_scene(9 + state));
    EXPECT_EQ(eng.scene_name(), name);
    auto* b = eng.find_object_of_type<StageSetup>();
    ASSERT_NE(b, nullptr) << name;
    EXPECT_TRUE(b->autoChoseQualityOnStart);
    EXPECT_TRUE(b->CarsNewDeform && b->CarsOldDeform);
    for (int g = 0; g < stage::kGroups; ++g)
      for (int t = 0; t < stage::kTiers; ++t)
        EXPECT_GE(b->ramps(static_cast<stage::Group>(g), static_cast<stage::Tier>(t)).size(), 2u);
    EXPECT_EQ(b->Player.get(), eng.find_with_tag("Player"));
    EXPECT_NE(eng.find_with_tag("Finish"), nullptr);
    EXPECT_NE(eng.find_with_tag("Finish2"), nullptr);
    EXPECT_NE(eng.find_with_tag("DamageObject"), nullptr);
  }
}

TEST_F(CareerLevels, ReportedCountIsTheCarsPresentAndTheTrackStaysInPlace) {
  struct Case {
    const char* scene;
    int difficulty;
    bool force_hi;
  };
  for (const Case c :
       {Case{"Scene01", 1, false}, Case{"Scene01", 1, true}, Case{"Scene9", 3, false}, Case{"Scene9", 3, true}}) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
      handoff::SellectControlDeck::CurrentState = c.scene == std::string("Scene01") ? 1 : 9;
      engine::prefs().set_int(c.scene == std::string("Scene01") ? "DifLevel1" : "DifLevel9", c.difficulty);
      placed.clear();
      load(c.scene, seed, c.force_hi);
      auto* recorder = truck->add_component<CountRecorder>();
      record_placed();
      until_built();
      const std::string what = std::string(c.scene) + (c.force_hi ? " hi" : " lo") + " seed " + std::to_string(seed);
      EXPECT_EQ(builder->NewCars, c.force_hi) << what;
      EXPECT_EQ(builder->DifLevel, c.difficulty) << what;
      int cars = 0;
      for (const engine::GameObject* o : eng.objects()) cars += is_car_body(o);
      ASSERT_EQ(recorder->counts.size(), 1u) << what;
      EXPECT_EQ(recorder->counts[0], cars) << what;
      EXPECT_GE(cars, 4 * (c.force_hi ? 32 : 24)) << what;

      // Every solid on a layer the truck drives on without a dead stop (the truck's spare bodies'
      // colliders wait switched off for a wreck to throw one).
      for (const engine::Collider* col : eng.find_objects_of_type<engine::Collider>(true)) {
        if (col->is_trigger() || !col->enabled() || dynamic_cast<const engine::WheelCollider*>(col)) continue;
        const int l = col->game_object().layer;
        EXPECT_TRUE(l == 8 || l == 9 || l == 13) << what << ": " << col->game_object().name << " on " << l;
      }

      // Nothing fixed on the lane meets anything placed: the fixed track items lie before the
      // first group's foot or from 840 on, the placed ones in between.
      float placed_min = 1e9f, placed_max = -1e9f;
      for (engine::Renderer* r : eng.find_objects_of_type<engine::Renderer>(true)) {
        const engine::GameObject& o = r->game_object();
        if (o.name == "Blob Shadow" || o.name == "Ground" || o.name == "Sky") continue;
        const engine::Aabb b = r->bounds();
        if (b.max().x <= -5 || b.min().x >= 5) continue;  // off the lane
        if (under(&o.transform(), placed)) {
          placed_min = std::min(placed_min, b.min().z);
          placed_max = std::max(placed_max, b.max().z);
        } else if (!under(&o.transform(), {truck})) {
          const bool clear = b.max().z <= level_scene::kRunUpEnd || b.min().z >= level_scene::kFixedFrom;
          EXPECT_TRUE(clear) << what << ": " << o.name << " at " << b.min().z << ".." << b.max().z;
        }
      }
      EXPECT_GE(placed_min, level_scene::kRunUpEnd - 4) << what;  // a boost may stand just before a foot
      EXPECT_LE(placed_max, level_scene::kFixedFrom) << what;
    }
  }
}

TEST_F(CareerLevels, NightLightsTheHeadlightsAndTheLampsNearTheView) {
  for (const char* scene : {"Scene01", "Scene02", "Scene03", "Scene4"}) {
    load(scene, 4);
    seconds(0.5);
    const bool night = std::string(scene) == "Scene02" || std::string(scene) == "Scene03";
    auto* drive = truck->get_component<TorkCarControllerV2>();
    ASSERT_NE(drive, nullptr);
    // The headlights follow the drive controller's own scene list: "Scene02" and "Scene03".
    EXPECT_EQ(drive->headLightsOn, night) << scene;
    ASSERT_FALSE(drive->headLights.empty());
    for (const auto& l : drive->headLights) EXPECT_EQ(l->enabled(), night) << scene;
    auto* lamps = eng.find_object_of_type<LampSwitch>();
    EXPECT_EQ(lamps != nullptr, night) << scene;
    if (!lamps) continue;
    int lit = 0;
    for (const auto& l : lamps->lamps) {
      if (!l->enabled()) continue;
      ++lit;
      EXPECT_NEAR(l->transform().position().z, truck->transform().position().z, 2 * dressing::kLampSpacing);
    }
    EXPECT_EQ(lit, LampSwitch::kLit);
    // With the headlights, at most the engine's four lights are wanted.
    int wanted = 0;
    for (const engine::Light* l : eng.find_objects_of_type<engine::Light>()) wanted += l->enabled() && l->intensity > 0;
    EXPECT_LE(wanted, 4) << scene;
  }
}

TEST_F(CareerLevels, CrowdFlashesSwitchThemselvesOff) {
  load("Scene01", 6);
  std::vector<engine::GameObject*> flashes;
  for (engine::GameObject* o : eng.objects())
    if (o->get_component<CameraFlash>()) flashes.push_back(o);
  ASSERT_GT(flashes.size(), 50u);
  for (const engine::GameObject* f : flashes) {
    EXPECT_FALSE(f->active_self());
    EXPECT_EQ(f->transform().parent(), nullptr);  // the truck's rule script measures their own z
  }
  flashes[3]->set_active(true);
  seconds(0.05);
  EXPECT_TRUE(flashes[3]->active_self());
  seconds(0.1);
  EXPECT_FALSE(flashes[3]->active_self());
  flashes[3]->set_active(true);  // and again
  seconds(0.2);
  EXPECT_FALSE(flashes[3]->active_self());
}

TEST_F(CareerLevels, BlobShadowLiesUnderTheTruckAndFadesAsItRises) {
  load("Scene01", 5);
  seconds(1);
  auto* shadow = eng.find_object_of_type<BlobShadow>();
  ASSERT_NE(shadow, nullptr);
  const engine::Vec3 p = shadow->transform().position();
  EXPECT_NEAR(p.x, truck->transform().position().x, 0.05f);
  EXPECT_NEAR(p.z, truck->transform().position().z, 0.05f);
  EXPECT_NEAR(p.y, 0.04f, 0.02f);
  auto* r = shadow->game_object().get_component<engine::MeshRenderer>();
  const float resting = r->material()->color().a;
  EXPECT_GT(resting, 0.3f);
  // Lifted 3 m: half as dark; 7 m: gone.
  auto* body = truck->get_component<engine::Rigidbody>();
  body->set_is_kinematic(true);
  truck->transform().set_position(truck->transform().position() + engine::Vec3(0, 3, 0));
  seconds(0.1);
  EXPECT_LT(r->material()->color().a, resting * 0.75f);
  truck->transform().set_position(truck->transform().position() + engine::Vec3(0, 4, 0));
  seconds(0.1);
  EXPECT_FALSE(r->enabled());
  // Every car of a row has its own, on the ground.
  until_built();
  int car_shadows = 0, cars = 0;
  for (const engine::GameObject* o : eng.objects()) {
    car_shadows += o->name == "Blob Shadow";
    cars += is_car_body(o);
  }
  EXPECT_EQ(car_shadows, cars + 1);
}

}  // namespace
}  // namespace game::scenes::testing_levels
