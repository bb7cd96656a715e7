// The truck's contacts with real physics: a crate on layer 0 stops it dead where one on the
// ground layer is pushed along; a block thrown at its nose at 4 m/s neither sounds nor dents,
// at 6 m/s it plays a crash, starts the sparks and dents the nose, never beyond the maximum.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/mixer.hpp"
#include "engine/input/input_script.hpp"
#include "truck_rig.hpp"

namespace game::testing_rig {
namespace {

using engine::Vec3;
namespace math = engine::math;
namespace pt = player_truck;

class TruckContacts : public TruckTest {
 protected:
  engine::GameObject* box(const char* name, Vec3 at, Vec3 size, float mass, int layer_number) {
    engine::GameObject* g = eng.create_object(name);
    g->layer = layer_number;
    g->transform().set_position(at);
    g->add_component<engine::Rigidbody>()->set_mass(mass);
    g->add_component<engine::BoxCollider>()->set_size(size);
    return g;
  }
  int crash_sounds() const {
    int n = 0;
    for (const engine::PlayRecord& p : mixer.played()) n += p.object == "Crash Sound AudioSource";
    return n;
  }

  engine::AudioSystem mixer{&eng, {engine::AudioBackend::Silent}};
};

// Rolling at about 6 m/s with the gas let go into a 100 kg crate. The stop is the body's: its
// wheels, still turning, pull it on at about 1 m/s afterwards.
TEST_F(TruckContacts, ACrateOnLayerZeroStopsTheTruckDeadOneOnTheGroundLayerIsPushed) {
  for (int crate_layer : {0, layer::Ground}) {
    SCOPED_TRACE(crate_layer);
    load("Scene01");
    seconds(2.5);
    input.play(engine::InputScript().key_down(0, engine::KeyCode::UpArrow).key_up(2.5, engine::KeyCode::UpArrow));
    seconds(2.6);
    const float z = rig.truck->transform().position().z;
    const float v = body().velocity().z;
    ASSERT_GT(v, 5);
    box("Crate", {0, 1.0f, z + pt::kBodySize.z / 2 + 1.5f}, {1.2f, 1.2f, 1.2f}, 100, crate_layer);
    float slowest = v;
    for (int i = 0; i < 72; ++i) {  // 1.2 s
      frames(1);
      slowest = std::min(slowest, math::magnitude(body().velocity()));
    }
    if (crate_layer == 0)
      EXPECT_LT(slowest, 0.5f);
    else
      EXPECT_GT(slowest, 3.0f);
  }
}

// A grid of vertices over the truck's nose, 10 cm apart, as the body mesh to dent.
engine::MeshFilter* nose_mesh(engine::Engine& e, engine::GameObject& truck) {
  std::vector<Vec3> v;
  const float front = pt::kBodySize.z / 2;
  for (int i = 0; i <= 26; ++i)
    for (int j = 0; j <= 13; ++j) v.push_back({-1.3f + 0.1f * i, pt::kBodyCenter.y - 0.65f + 0.1f * j, front});
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->set_vertices(std::move(v));
  engine::GameObject* g = e.create_object("Body");
  g->transform().set_parent(&truck.transform(), false);
  auto* f = g->add_component<engine::MeshFilter>();
  f->set_shared_mesh(mesh);
  return f;
}

TEST_F(TruckContacts, AHitAtFourMetresASecondIsQuietAtSixItSoundsSparksAndDents) {
  struct Case {
    float speed;
    bool hard;
  };
  for (const Case& c : {Case{4, false}, Case{6, true}}) {
    SCOPED_TRACE(c.speed);
    engine::MeshFilter* nose = nullptr;
    registry.add("Scene01", 1, [&](engine::Engine& e) {
      rig = build_rig(e, {});
      nose = nose_mesh(e, *rig.truck);
    });
    eng.load_scene("Scene01");
    eng.step(0);
    seconds(2.5);  // settled
    mixer.clear_played();
    const std::vector<Vec3> rest = nose->shared_mesh()->vertices();
    const engine::Transform& t = rig.truck->transform();
    // A heavy block on the ground layer thrown level at the nose, from just in front of it.
    engine::GameObject* block = box("Block",
                                    t.transform_point(pt::kBodyCenter + Vec3(0, 0, pt::kBodySize.z / 2 + 0.65f)),
                                    {1, 1, 1}, 400, layer::Ground);
    block->get_component<engine::Rigidbody>()->set_velocity(-t.forward() * c.speed);
    seconds(0.3);
    EXPECT_EQ(crash_sounds(), c.hard ? 1 : 0);
    const std::vector<Vec3>& now = nose->shared_mesh()->vertices();
    float deepest = 0;
    for (std::size_t i = 0; i < rest.size(); ++i) deepest = std::max(deepest, math::distance(now[i], rest[i]));
    if (c.hard) {
      EXPECT_GT(deepest, 0.02f);
      EXPECT_LE(deepest, rig.drive->maximumDamage + 1e-5f);
      EXPECT_FALSE(rig.drive->sleep);
      int sparks = 0;
      for (const auto& p : rig.drive->contactSparkeList) sparks += p && p->emission_enabled && p->particle_count() > 0;
      EXPECT_GE(sparks, 1);
    } else {
      EXPECT_EQ(deepest, 0);
      EXPECT_TRUE(rig.drive->sleep);
    }
  }
}

// A body mesh gone since the set-up (the rule script removes the other trucks' bodies) is skipped
// by a hard hit; the live one dents.
TEST_F(TruckContacts, AHardHitSkipsABodyThatIsGone) {
  engine::MeshFilter *nose = nullptr, *gone = nullptr;
  registry.add("Scene01", 1, [&](engine::Engine& e) {
    rig = build_rig(e, {});
    nose = nose_mesh(e, *rig.truck);
    gone = nose_mesh(e, *rig.truck);
  });
  eng.load_scene("Scene01");
  eng.step(0);
  ASSERT_EQ(rig.drive->deformableMeshFilters.size(), 2u);
  eng.destroy(&gone->game_object());
  seconds(2.5);
  ASSERT_FALSE(rig.drive->deformableMeshFilters[1]);
  const std::vector<Vec3> rest = nose->shared_mesh()->vertices();
  const engine::Transform& t = rig.truck->transform();
  box("Block", t.transform_point(pt::kBodyCenter + Vec3(0, 0, pt::kBodySize.z / 2 + 0.65f)), {1, 1, 1}, 400,
      layer::Ground)
      ->get_component<engine::Rigidbody>()
      ->set_velocity(-t.forward() * 6.0f);
  seconds(0.3);
  EXPECT_EQ(crash_sounds(), 1);
  EXPECT_NE(nose->shared_mesh()->vertices(), rest);
}

}  // namespace
}  // namespace game::testing_rig
