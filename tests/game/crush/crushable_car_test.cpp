// The crushable-car template, per kind and device class: what it is made of, how its parts are
// wired to the body's damage component, and that each part does its job when asked.
#include "game/crush/crushable_car.hpp"

#include <gtest/gtest.h>

#include "engine/audio/mixer.hpp"
#include "engine/audio/source.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/physics.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/world_text.hpp"
#include "game/assets/vehicles.hpp"
#include "game/common/keys.hpp"
#include "game/common/tags.hpp"
#include "game/crush/body_textures.hpp"
#include "game/crush/car_damage2.hpp"
#include "game/crush/crumplable.hpp"
#include "game/crush/mollo_body.hpp"
#include "tests/game/crush/crush_fixture.hpp"

namespace game {
namespace {

class CrushableCarTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::prefs_use_memory();
    engine::random::seed(4);
    eng.add_system(&world);
    eng.build([&] {
      engine::GameObject* truck = eng.create_object("Truck");
      truck->tag = std::string(tag::Player);
      recorder = truck->add_component<crush_test::TruckRecorder>();
    });
  }
  engine::PhysicsWorld world;
  engine::Engine eng;
  engine::AudioSystem audio{&eng, {engine::AudioBackend::Silent, 48000, 1024, false}};
  crush_test::TruckRecorder* recorder = nullptr;
};

TEST_F(CrushableCarTest, EachKindAndClassGetsItsCollidersAndOneDentComponent) {
  struct Case {
    std::string_view tag;
    bool high_quality, new_car;
    CrushableCarOptions::Look look;
  };
  const Case cases[] = {
      {tag::Cars01, true, false, CrushableCarOptions::Look::Texture},
      {tag::Cars01, false, false, CrushableCarOptions::Look::Texture},
      {tag::Cars03, true, true, CrushableCarOptions::Look::Colour},
      {tag::Cars03, false, true, CrushableCarOptions::Look::Colour},
      {tag::Cars04, false, false, CrushableCarOptions::Look::Paint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << (c.high_quality ? " high" : " low"));
    CrushableCarOptions o;
    o.tag = std::string(c.tag);
    o.high_quality = c.high_quality;
    o.IsNewCar = c.new_car;
    o.look = c.look;
    o.position = {3, 0, 5};
    const CrushableCar car = make_crushable_car(eng, o);
    eng.step(0.02f);  // a soft body's collider swap happens at the frame's end
    engine::GameObject& body = *car.body;
    EXPECT_EQ(body.tag, c.tag);
    EXPECT_EQ(body.layer, crushable_car::kLayer);
    EXPECT_EQ(body.transform().position(), engine::Vec3(3, 0, 5));
    ASSERT_NE(car.damage, nullptr);
    EXPECT_NE(body.get_component<engine::AudioSource>(), nullptr);
    EXPECT_EQ(body.get_component<MolloBody>() != nullptr, c.high_quality);
    EXPECT_EQ(body.get_component<Crumplable>() != nullptr, !c.high_quality);
    const bool boxes = c.tag == tag::Cars01;
    EXPECT_EQ(body.get_components<engine::BoxCollider>().size(), boxes ? 2u : 0u);
    EXPECT_EQ(body.get_components<engine::MeshCollider>().size(), boxes ? 0u : 1u);
    if (car.soft) {
      EXPECT_EQ(car.soft->dynamicMeshCollision, !boxes);
    }
    if (car.crumple) {
      EXPECT_EQ(car.crumple->BoxCollider, boxes);
    }
    // A newer car sits in a container that it sinks.
    EXPECT_EQ(car.root != car.body, c.new_car);
    EXPECT_EQ(car.damage->MyMainContainer, c.new_car ? &car.root->transform() : nullptr);
    EXPECT_EQ(body.get_component<CarsGrapTexture>() != nullptr, c.look == CrushableCarOptions::Look::Colour);
    EXPECT_EQ(body.get_component<CarGrabTextures>() != nullptr, c.look == CrushableCarOptions::Look::Texture);
    eng.destroy(car.root);
    eng.step(0.02f);
  }
}

TEST_F(CrushableCarTest, TheBodyListsItsGlassAndLampsAndEveryPartSharesTheLabel) {
  CrushableCarOptions o;
  o.high_quality = true;
  const CrushableCar car = make_crushable_car(eng, o);
  CarDamage2& d = *car.damage;
  ASSERT_EQ(car.glass.size(), 3u);
  ASSERT_EQ(d.GlassToBreak.size(), 3u);
  ASSERT_EQ(d.glassbreak.size(), 3u);
  ASSERT_EQ(d.GlassMeshCollider.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    engine::GameObject& g = d.GlassToBreak[i]->game_object();
    EXPECT_EQ(&g, car.glass[i]);
    EXPECT_EQ(g.tag, tag::Glass);
    ASSERT_NE(g.get_component<CarDamage2>(), nullptr);
    EXPECT_EQ(g.get_component<CarDamage2>()->Points3D.get(), car.label);
    EXPECT_NE(g.get_component<engine::AudioSource>(), nullptr);
  }
  EXPECT_EQ(car.glass[0]->get_component<CarDamage2>()->GlassMeshCollider.size(), 1u);     // windscreen
  EXPECT_EQ(car.glass[1]->get_component<CarDamage2>()->GlassToBreak.size(), 2u);          // side windows
  EXPECT_NE(car.glass[2]->get_component<CarDamage2>()->GlassBoxCollider.get(), nullptr);  // rear window
  // The windscreen and the rear window slope, so a wheel can stand on them.
  for (std::size_t i : {0u, 2u}) EXPECT_GT(std::abs(car.glass[i]->transform().up().z), 0.5f);

  ASSERT_EQ(d.FrontTaileLights.size(), 4u);
  for (const auto& lamp : d.FrontTaileLights) {
    EXPECT_TRUE(lamp->get_component<CarDamage2>()->handles(msg::DamagGlass));  // every lamp answers
    EXPECT_NE(lamp->get_component<engine::BoxCollider>(), nullptr);
    EXPECT_EQ(lamp->get_component<CarDamage2>()->Points3D.get(), car.label);
  }
  EXPECT_EQ(d.Points3D.get(), car.label);
  EXPECT_TRUE(d.haveWheels && d.CanExplode);
}

// A row places many cars of one kind: their mesh colliders show the same meshes (whatever the
// paint), so the physics world builds each surface once for all of them, until a dent gives one
// car a mesh of its own.
TEST_F(CrushableCarTest, CarsOfOneKindShareTheirColliderMeshesUntilOneIsDented) {
  for (const bool high : {true, false}) {
    SCOPED_TRACE(high ? "high" : "low");
    CrushableCarOptions o;
    o.tag = std::string(tag::Cars03);
    o.high_quality = high;
    o.position = {0, 0, 0};
    const CrushableCar a = make_crushable_car(eng, o);
    o.position = {6, 0, 0};
    o.look = CrushableCarOptions::Look::Paint;  // another render mesh of the same shape
    o.paint = 5;
    const CrushableCar b = make_crushable_car(eng, o);
    eng.step(0.02f);  // a soft body's collider swap happens at the frame's end
    const auto mine = a.root->get_components_in_children<engine::MeshCollider>(true);
    const auto theirs = b.root->get_components_in_children<engine::MeshCollider>(true);
    ASSERT_EQ(mine.size(), 4u);  // the body, the windscreen, two side panes
    ASSERT_EQ(theirs.size(), mine.size());
    for (std::size_t i = 0; i < mine.size(); ++i) {
      ASSERT_NE(mine[i]->shared_mesh(), nullptr);
      EXPECT_EQ(mine[i]->shared_mesh(), theirs[i]->shared_mesh()) << i;
    }
    EXPECT_EQ(world.shared_surface_count(), 4u);
    if (high) {
      engine::MeshCollider* body = a.body->get_component<engine::MeshCollider>();
      const auto before = body->shared_mesh();
      a.soft->DeformAtPoint({0, 1.4f, 0}, {0, 1, 0}, 3, 2, false, 0);
      eng.step(0.02f);  // the dented collider is rebuilt at the next physics step
      EXPECT_NE(body->shared_mesh(), before);
      EXPECT_EQ(b.body->get_component<engine::MeshCollider>()->shared_mesh(), before);
      EXPECT_EQ(world.shared_surface_count(), 5u);
    }
    eng.destroy(a.root);
    eng.destroy(b.root);
    eng.step(0.02f);
    EXPECT_EQ(world.shared_surface_count(), 0u);
  }
}

TEST_F(CrushableCarTest, BreakRequestsReachEveryPaneAndLamp) {
  CrushableCarOptions o;
  o.high_quality = true;
  const CrushableCar car = make_crushable_car(eng, o);
  eng.step(0.1f);  // sounds wait for game time later than their last (0 at the start)
  car.damage->BrakeRestOfGlass();
  car.damage->BrakeFrontTailLights();
  for (engine::GameObject* g : car.glass)
    for (const auto& pane : g->get_component<CarDamage2>()->GlassToBreak) EXPECT_FALSE(pane->enabled());
  for (engine::GameObject* lamp : car.lamps) {
    EXPECT_FALSE(lamp->get_component<engine::MeshRenderer>()->enabled());
    EXPECT_FALSE(lamp->get_component<engine::BoxCollider>()->enabled());
  }
  // Windscreen 2, side windows 2 + 4, rear window 2, four lamps 2 each: every one a "CarDamaged".
  EXPECT_EQ(recorder->damaged, 8);
  EXPECT_EQ(recorder->cash, 2 + 6 + 2 + 8);
  // Each glass object and lamp sounds its own break, once.
  for (engine::GameObject* part : car.glass) {
    const auto plays = audio.played_by(*part->get_component<engine::AudioSource>());
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_TRUE(plays[0].one_shot);
  }
  for (engine::GameObject* lamp : car.lamps)
    EXPECT_EQ(audio.played_by(*lamp->get_component<engine::AudioSource>()).size(), 1u);
}

TEST_F(CrushableCarTest, AHardHitTearsTheWheelsAndTheExplosionShows) {
  CrushableCarOptions o;
  o.high_quality = false;
  const CrushableCar car = make_crushable_car(eng, o);
  eng.step(0.1f);
  car.damage->Damage(60);
  EXPECT_FALSE(car.wheels[0]->active_self());
  EXPECT_TRUE(car.broken_wheels[1]->active_self());
  EXPECT_TRUE(car.dust->active_self());
  car.damage->Explode();
  EXPECT_TRUE(car.explosion->active_self());
  EXPECT_EQ(recorder->total, 1);
  // The paying hit's crash and torn tyres, then the explosion's own sound as it switches on.
  const auto body_plays = audio.played_by(*car.body->get_component<engine::AudioSource>());
  EXPECT_EQ(body_plays.size(), 2u);
  const auto boom = audio.played_by(*car.explosion->get_component<engine::AudioSource>());
  ASSERT_EQ(boom.size(), 1u);
  EXPECT_FALSE(boom[0].one_shot);
}

TEST_F(CrushableCarTest, FarAwayTheBodyDrawsItsFarMeshAndTheSmallPartsNothing) {
  CrushableCarOptions o;
  o.high_quality = true;
  const CrushableCar car = make_crushable_car(eng, o);
  const auto& levels = car.body->get_component<engine::MeshRenderer>()->lod_levels;
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].distance, assets::kCarFarDistance);
  EXPECT_NE(levels[0].mesh, nullptr);
  engine::GameObject* wheel = &car.wheels[0]->transform().child(0)->game_object();
  for (engine::GameObject* part : {car.glass[0], car.lamps[0], wheel}) {
    ASSERT_NE(part, nullptr);
    const auto& l = part->get_component<engine::MeshRenderer>()->lod_levels;
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].mesh, nullptr);
  }
}

TEST_F(CrushableCarTest, TheDeviceClassIsReadAsTheTruckReadsIt) {
  engine::QualitySettings::set_quality_level(2);
  engine::prefs().set_int(keys::ForceHiQuality, 1);
  EXPECT_NE(make_crushable_car(eng, {}).soft, nullptr);
  engine::prefs().set_int(keys::ForceHiQuality, 0);
  EXPECT_NE(make_crushable_car(eng, {}).crumple, nullptr);
  engine::QualitySettings::set_quality_level(5);
  EXPECT_NE(make_crushable_car(eng, {}).soft, nullptr);
  engine::QualitySettings::set_quality_level(3);
}

}  // namespace
}  // namespace game
