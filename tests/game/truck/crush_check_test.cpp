// The crush check under the wheels: who is told what by level kind, tag and device class, how often
// the check runs whatever the frame rate, and the per-car dent streak of the high-quality path.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/audio/source.hpp"
#include "engine/core/log.hpp"
#include "engine/render/renderer.hpp"
#include "game/assets/shapes.hpp"
#include "game/common/keys.hpp"
#include "game/common/tags.hpp"
#include "game/crush/mollo_body.hpp"
#include "tests/game/truck/truck_rig.hpp"

namespace game {
namespace {

using engine::Vec3;
using testing_rig::TruckTest;
using Journal = std::vector<std::string>;

std::string text(const Vec3& v) {
  char b[64];
  std::snprintf(b, sizeof b, "(%g, %g, %g)", static_cast<double>(v.x), static_cast<double>(v.y),
                static_cast<double>(v.z));
  return b;
}

// Writes down what the crush check sends to its object.
class Target final : public engine::Behaviour {
 public:
  Target() {
    on(msg::Val01, &Target::Val01);
    on(msg::Val02, &Target::Val02);
    on(msg::DamagGlass, &Target::DamagGlass);
    on(msg::Damage, &Target::Damage);
  }
  Journal got;
  std::vector<float> values;

 private:
  void Val01(Vec3 p) { got.push_back("Val01 " + text(p)); }
  void Val02(Vec3 v) { got.push_back("Val02 " + text(v)); }
  void DamagGlass(float v) {
    got.push_back("DamagGlass");
    values.push_back(v);
  }
  void Damage(float v) {
    got.push_back("Damage");
    values.push_back(v);
  }
};

engine::MeshPtr plate() {
  static const engine::MeshPtr m =
      assets::MeshBuilder().fine_box({0, 0.5f, 0}, {2, 1, 2}, engine::Color::white(), 0.5f).build("Plate");
  return m;
}

class CrushCheckTest : public TruckTest {
 protected:
  struct Thing {
    engine::GameObject* g = nullptr;
    engine::BoxCollider* box = nullptr;
    Target* target = nullptr;
    MolloBody* soft = nullptr;
  };
  // A 2 x 1 x 2 m box standing at `at`, tagged `tag`, optionally a soft body.
  Thing thing(std::string_view tag, bool soft, Vec3 at = Vec3(0, 0, 30)) {
    Thing t;
    eng.build([&] {
      t.g = eng.create_object("Thing");
      t.g->tag = std::string(tag);
      t.g->transform().set_position(at);
      t.box = t.g->add_component<engine::BoxCollider>();
      t.box->set_center({0, 0.5f, 0});
      t.box->set_size({2, 1, 2});
      t.target = t.g->add_component<Target>();
      if (soft) {
        t.g->add_component<engine::MeshFilter>(plate());
        t.soft = t.g->add_component<MolloBody>();
        t.soft->dynamicMeshCollision = false;
      }
    });
    return t;
  }
  static engine::WheelHit hit_on(const Thing& t, Vec3 offset = Vec3(0)) {
    engine::WheelHit h;
    h.point = t.g->transform().position() + Vec3(0, 1, 0) + offset;
    h.normal = {0, 1, 0};
    h.collider = t.box;
    return h;
  }
  engine::AudioSource* metal() {
    auto* s = rig.truck->add_component<engine::AudioSource>();
    rig.drive->MetalBendingSource = s;
    return s;
  }
};

TEST_F(CrushCheckTest, WhoIsToldWhatByLevelTagAndDeviceClass) {
  struct Kind {
    const char* scene;
    bool racing;
  };
  const Vec3 v(0, -8, 10);
  const float speed = 60;
  for (const Kind& kind : {Kind{"Scene01", false}, Kind{"RacingScene01", true}, Kind{"FreeStyleArenaScene01", true}}) {
    for (const bool high : {false, true}) {
      SCOPED_TRACE(testing::Message() << kind.scene << (high ? " high" : " low"));
      engine::prefs().set_int(keys::ForceHiQuality, high ? 1 : 0);
      load(kind.scene);
      ASSERT_EQ(rig.drive->HighQualityDevice, high);
      engine::AudioSource* sound = metal();
      rig.drive->speed = speed;
      for (std::string_view tag : {tag::Cars01, tag::Cars03, tag::Cars, tag::Glass, std::string_view("Untagged")}) {
        SCOPED_TRACE(std::string(tag));
        Thing t = thing(tag, true);
        sound->set_volume(0.5f);
        rig.drive->CrushUnderWheel(hit_on(t), v);
        const bool car = tag == tag::Cars01 || tag == tag::Cars03;
        const float dt = engine::Time::delta_time();
        Journal expected;
        float volume = 0.5f;
        bool dented = false;
        if (kind.racing) {
          if (tag == tag::Cars) {
            expected = {"Damage"};
            volume = 1;  // |v| > 1 plays at full volume
          }
        } else if (car) {
          volume = 1;
          if (high)
            dented = true;
          else
            expected = {"Val01 (0, 1, 30)", "Val02 (0, -8, 10)"};
        } else {
          volume = 0.5f - 1.25f * dt;
          if (tag == tag::Glass) expected = {"DamagGlass"};
        }
        EXPECT_EQ(t.target->got, expected);
        EXPECT_EQ(t.soft->DeformingCounter > 0, dented);
        EXPECT_NEAR(sound->volume(), volume, 1e-6f);
        if (!t.target->values.empty()) {
          const float expected_value = tag == tag::Glass ? glm::length(v) : glm::length(v) * speed / 45;
          EXPECT_NEAR(t.target->values[0], expected_value, 1e-4f);
        }
        eng.destroy(t.g);
      }
      eng.step(0.0f);
    }
  }
}

TEST_F(CrushCheckTest, RaceDamageIsSpeedTimesVelocity) {
  load("RacingScene01");
  Thing t = thing(tag::Cars, false);
  rig.drive->speed = 60;
  rig.drive->CrushUnderWheel(hit_on(t), {0, 0, 20});
  ASSERT_EQ(t.target->values.size(), 1u);
  EXPECT_NEAR(t.target->values[0], 26.67f, 0.005f);
}

TEST_F(CrushCheckTest, AtMostTwentyChecksASecondWhateverTheFrameRate) {
  for (const float fps : {30.0f, 60.0f, 144.0f}) {
    SCOPED_TRACE(fps);
    testing_rig::RigOptions o;
    o.ground = false;
    load("Scene01", o);
    // The truck stands on one wide "car": every grounded wheel sends its pair on every check.
    Thing slab;
    eng.build([&] {
      slab.g = eng.create_object("Slab");
      slab.g->tag = std::string(tag::Cars03);
      slab.g->transform().set_position({0, -0.5f, 0});
      slab.g->add_component<engine::BoxCollider>()->set_size({30, 1, 30});
      slab.target = slab.g->add_component<Target>();
    });
    eng.run_for(1.5, 1.0f / fps);  // settle
    slab.target->got.clear();
    eng.run_for(1.0, 1.0f / fps);
    const Journal& got = slab.target->got;
    ASSERT_EQ(got.size() % 2, 0u);
    for (std::size_t i = 0; i < got.size(); i += 2) {
      EXPECT_EQ(got[i].rfind("Val01", 0), 0u) << i;  // the point always comes first
      EXPECT_EQ(got[i + 1].rfind("Val02", 0), 0u) << i;
    }
    const std::size_t checks = got.size() / 8;  // four wheels, two messages each
    EXPECT_LE(checks, 20u);
    EXPECT_GE(checks, 15u);
    eng.destroy(slab.g);
    eng.step(0.0f);
  }
}

TEST_F(CrushCheckTest, TheDentStreakBelongsToOneCarUntilAnotherIsTouched) {
  engine::prefs().set_int(keys::ForceHiQuality, 1);
  load("Scene01");
  TorkCarControllerV2& d = *rig.drive;
  Thing a = thing(tag::Cars03, true, {0, 0, 30});
  Thing b = thing(tag::Cars01, true, {2.2f, 0, 30});  // a neighbour 0.2 m beside a
  Thing glass = thing(tag::Glass, false, {0, 0, 40});
  Thing ground = thing("Untagged", false, {0, 0, 50});
  Thing bare = thing(tag::Cars03, false, {0, 0, 60});  // a car without a soft body
  const Vec3 v(0, -8, 10);

  // Two wheels on a: both dent, both count.
  d.CrushUnderWheel(hit_on(a), v);
  d.CrushUnderWheel(hit_on(a, {0, 0, 0.5f}), v);
  EXPECT_EQ(d.PreHitGO.get(), a.g);
  EXPECT_EQ(d.CarDeformCounter, 2);
  EXPECT_EQ(a.soft->DeformingCounter, 12);  // capped dents: 6 each

  // Ground and glass in between keep the streak.
  d.CrushUnderWheel(hit_on(ground), v);
  d.CrushUnderWheel(hit_on(glass), v);
  EXPECT_EQ(d.PreHitGO.get(), a.g);
  EXPECT_EQ(d.CarDeformCounter, 2);

  // Near a's edge the sphere takes in b too: b is dented and its dent counts toward a's streak.
  d.CrushUnderWheel(hit_on(a, {0.9f, 0, 0}), v);
  EXPECT_EQ(b.soft->DeformingCounter, 6);
  EXPECT_EQ(d.CarDeformCounter, 4);
  EXPECT_EQ(d.PreHitGO.get(), a.g);

  // From a count of 20 a wheel on a is skipped.
  d.CarDeformCounter = 19;
  d.CrushUnderWheel(hit_on(a), v);
  EXPECT_EQ(d.CarDeformCounter, 20);
  const int dents = a.soft->DeformingCounter;
  d.CrushUnderWheel(hit_on(a), v);
  EXPECT_EQ(a.soft->DeformingCounter, dents);
  EXPECT_EQ(d.CarDeformCounter, 20);

  // A car without a soft body starts a new streak all the same, and is not dented.
  d.CrushUnderWheel(hit_on(bare), v);
  EXPECT_EQ(d.PreHitGO.get(), bare.g);
  EXPECT_EQ(d.CarDeformCounter, 0);
  EXPECT_TRUE(bare.target->got.empty());
  // So a is dented again.
  d.CrushUnderWheel(hit_on(a), v);
  EXPECT_GT(a.soft->DeformingCounter, dents);
  EXPECT_EQ(d.CarDeformCounter, 1);

  // A sink slower than 1 m/s dents nothing but still takes the car.
  const int before = b.soft->DeformingCounter;
  d.CrushUnderWheel(hit_on(b), {0, -0.5f, 0});
  EXPECT_EQ(b.soft->DeformingCounter, before);
  EXPECT_EQ(d.PreHitGO.get(), b.g);
}

TEST_F(CrushCheckTest, ATruckShortOfFourWheelsSaysSoAndChecksWhatItHas) {
  engine::log::Capture log;
  registry.add("Scene01", 1, [this](engine::Engine& e) {
    rig = testing_rig::build_rig(e, {});
    e.destroy_immediate(&rig.drive->RearRightWheelCollider->game_object());
  });
  eng.load_scene("Scene01");
  eng.step(0.0f);
  EXPECT_EQ(log.count("wheel colliders; the crush check needs the four main wheels first"), 1u);
  EXPECT_EQ(rig.drive->allWheelColliders.size(), 3u);
  seconds(0.5);  // no crash: the check reads the three there are
}

}  // namespace
}  // namespace game
