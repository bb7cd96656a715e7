// CarDamage2 on a small car in a physics world, paying a recording truck tagged "Player": the
// one-time payment, later hits, the extra payment, glass, lights, the explosion and the sinking of
// a newer car's container.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/mixer.hpp"
#include "engine/audio/source.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/world_text.hpp"
#include "game/common/messages.hpp"
#include "game/common/tags.hpp"
#include "game/crush/car_damage2.hpp"
#include "game/crush/points_3d_control.hpp"

namespace game {
namespace {

using Journal = std::vector<std::string>;

// Stands in for the truck's rule script and level controller: writes what it is told.
class TruckRecorder : public engine::Behaviour {
 public:
  // Each handler adds one line to a journal that the recorder only points to, so one comparison
  // checks the kind, amount and order of what the truck was told.
  explicit TruckRecorder(Journal* j) : journal(j) {
    on(msg::AddCash, &TruckRecorder::AddCash);
    on(msg::CarDamaged, &TruckRecorder::CarDamaged);
    on(msg::WheelTearing, &TruckRecorder::WheelTearing);
    on(msg::CarTotalDamage, &TruckRecorder::CarTotalDamage);
  }
  void AddCash(int n) { journal->push_back("AddCash " + std::to_string(n)); }
  void CarDamaged(int n) { journal->push_back("CarDamaged " + std::to_string(n)); }
  // The amount arrives as a float; the cast keeps the line at "WheelTearing 5" instead of a text
  // with decimals.
  void WheelTearing(float n) { journal->push_back("WheelTearing " + std::to_string(static_cast<int>(n))); }
  void CarTotalDamage() { journal->push_back("CarTotalDamage"); }
  Journal* journal;
};

// Plain pointers to objects that the engine owns, valid until the object is destroyed. The dust
// stays null for a car made without it.
struct CarParts {
  CarDamage2* damage = nullptr;
  engine::GameObject* container = nullptr;
  engine::GameObject* wheels[2] = {};
  engine::GameObject* broken[2] = {};
  engine::GameObject* dust = nullptr;
  engine::GameObject* explosion = nullptr;
  engine::ui::WorldText* label = nullptr;
};

// One intact pane and the object that replaces it. The collider stays null when the glass is made
// with zero mesh-collider panes.
struct Pane {
  engine::MeshRenderer* renderer = nullptr;
  engine::GameObject* broken = nullptr;
  engine::MeshCollider* collider = nullptr;
};

class CarDamage2Test : public testing::Test {
 protected:
  void SetUp() override {
    eng.add_system(&world);
    engine::GameObject* truck = eng.create_object("Truck");
    // Cars are not handed a reference to the truck. It has to be in the level with this tag before
    // a car is built, or the payments would not reach the journal.
    truck->tag = std::string(tag::Player);
    truck->add_component<TruckRecorder>(&journal);
  }

  // Starts switched off, so an active object later in a test proves that the damage code switched
  // it on.
  engine::GameObject* hidden(const std::string& name, engine::Transform* parent) {
    engine::GameObject* o = eng.create_object(name);
    o->transform().set_parent(parent, false);
    o->set_active(false);
    return o;
  }

  // Everything is set up inside one build call, so the component finds its fields filled when it
  // starts. The container is deliberately not assigned: the component finds it by itself, as the
  // sinking test checks.
  CarParts make_car(bool wheels, bool new_car = false, bool can_explode = true, bool with_dust = true) {
    CarParts p;
    eng.build([&] {
      p.container = eng.create_object("Container");
      engine::GameObject* body = eng.create_object("Car");
      body->tag = std::string(tag::Cars);
      body->transform().set_parent(&p.container->transform(), false);
      // Keeps the source quiet at the start, so that the voices counted in the sound test come
      // from hits alone.
      body->add_component<engine::AudioSource>()->play_on_awake = false;
      for (int i = 0; i < 2; ++i) {
        p.wheels[i] = eng.create_object("Wheels");
        p.wheels[i]->transform().set_parent(&body->transform(), false);
        p.broken[i] = hidden("WheelsBroken", &body->transform());
      }
      if (with_dust) p.dust = hidden("Dust", &body->transform());
      p.explosion = hidden("Explosion", &body->transform());
      p.label = make_cash_label(eng, &body->transform(), {0, 2, 0});
      p.damage = body->add_component<CarDamage2>();
      p.damage->crashbig = clip;
      p.damage->crashsmall = clip;
      p.damage->TyreExplode = clip;
      p.damage->Points3D = p.label;
      p.damage->Dust = p.dust;
      p.damage->haveWheels = wheels;
      p.damage->myWheels01 = p.wheels[0];
      p.damage->myWheels02 = p.wheels[1];
      p.damage->myWheelsBroken01 = p.broken[0];
      p.damage->myWheelsBroken02 = p.broken[1];
      p.damage->Explosion = p.explosion;
      p.damage->CanExplode = can_explode;
      p.damage->IsNewCar = new_car;
    });
    return p;
  }

  // A glass object with `panes` mesh-collider panes (or, with `box`, one pane and a box collider;
  // with neither, one pane and no collider at all).
  CarDamage2* make_glass(int panes, std::vector<Pane>* out, bool box = false, engine::Transform* parent = nullptr) {
    CarDamage2* glass = nullptr;
    eng.build([&] {
      engine::GameObject* g = eng.create_object("Glass");
      g->tag = std::string(tag::Glass);
      if (parent) g->transform().set_parent(parent, false);
      glass = g->add_component<CarDamage2>();
      glass->GlassBreak = clip;
      // With zero panes asked for, one pane is still made, but it gets no mesh collider.
      const int n = panes > 0 ? panes : 1;
      for (int i = 0; i < n; ++i) {
        Pane pane;
        engine::GameObject* o = eng.create_object("Pane");
        o->transform().set_parent(&g->transform(), false);
        o->transform().set_local_position({static_cast<float>(i) * 2.0f, 1, 0});
        pane.renderer = o->add_component<engine::MeshRenderer>();
        // The broken version hangs under the glass object, not under the pane it replaces, and so
        // doesn't depend on the pane's own state.
        pane.broken = hidden("PaneBroken", &g->transform());
        if (panes > 0) {
          pane.collider = o->add_component<engine::MeshCollider>();
          // Collider, renderer and broken object of one pane share the same index in their three
          // lists; the damage code pairs them by it.
          glass->GlassMeshCollider.push_back(pane.collider);
        }
        glass->GlassToBreak.push_back(pane.renderer);
        glass->glassbreak.push_back(pane.broken);
        if (out) out->push_back(pane);
      }
      // The box belongs to the glass object as a whole, unlike the mesh colliders, which sit on
      // the single panes.
      if (box) glass->GlassBoxCollider = g->add_component<engine::BoxCollider>();
    });
    return glass;
  }

  // Declared before the engine, which holds a pointer to it: members are destroyed in reverse
  // order, so the world outlives the engine.
  engine::PhysicsWorld world;
  engine::Engine eng;
  // The silent backend needs no sound device but still counts voices, which is what the sound test
  // reads.
  engine::AudioSystem audio{&eng, {engine::AudioBackend::Silent, 48000, 1024, false}};
  // The clip must outlast the 2.7 s between the first and the last hit of the sound test, or the
  // first voice would have ended before the second is counted.
  engine::AudioClipPtr clip = engine::AudioClip::generate("crash", 10.0f, 8000, [](double) { return 0.5f; });
  Journal journal;
};

// One row of the table: the hit's strength, whether the car has detachable wheels, the exact
// messages expected and the label's text.
struct FirstHitCase {
  const char* name;
  float collision;
  bool wheels;
  Journal sent;
  const char* label;  // nullptr: no label shown
};

TEST_F(CarDamage2Test, FirstHitPaysOnce) {
  // Without torn wheels the reward is twice the strength, rounded and capped at 2. A half goes to
  // the even number: 0.75 gives 1.5 and pays 2, while 0.25 gives 0.5 and pays 0. Tearing needs
  // both wheels and a strength above 50, so exactly 50 pays the ordinary 2.
  const FirstHitCase cases[] = {
      {"fifty on wheels", 50.0f, true, {"AddCash 2", "CarDamaged 2"}, "$2"},
      {"over fifty on wheels", 50.01f, true, {"AddCash 5", "CarDamaged 5", "WheelTearing 5"}, nullptr},
      {"eighty without wheels", 80.0f, false, {"AddCash 2", "CarDamaged 2"}, "$2"},
      {"feather", 0.2f, true, {"AddCash 0", "CarDamaged 0"}, "$0"},
      {"one and a half", 0.75f, false, {"AddCash 2", "CarDamaged 2"}, "$2"},
      {"a half", 0.25f, false, {"AddCash 0", "CarDamaged 0"}, "$0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Engine and journal are shared by the rows, and earlier cars stay in the level, so the lines
    // of the row before must go first.
    journal.clear();
    CarParts car = make_car(c.wheels);
    car.damage->Damage(c.collision);
    EXPECT_EQ(journal, c.sent);
    EXPECT_TRUE(car.damage->GivenPoints);
    EXPECT_TRUE(car.dust->active_self());
    // Three expected messages mean that "WheelTearing" is among them. Torn wheels are hidden,
    // their broken versions are shown, and no cash label appears.
    const bool torn = c.sent.size() == 3;
    EXPECT_EQ(car.wheels[0]->active_self(), !torn);
    EXPECT_EQ(car.wheels[1]->active_self(), !torn);
    EXPECT_EQ(car.broken[0]->active_self(), torn);
    EXPECT_EQ(car.broken[1]->active_self(), torn);
    EXPECT_EQ(car.label->game_object().active_self(), c.label != nullptr);
    if (c.label) {
      EXPECT_EQ(car.label->text, c.label);
    }

    // The reward is never paid again, whatever the next hit's strength.
    journal.clear();
    // Strength 100 would tear wheels on a first hit; here it sends nothing at all. Three hits per
    // car also stay clear of the extra payment at the fifteenth.
    car.damage->Damage(100.0f);
    car.damage->Damage(1.0f);
    EXPECT_TRUE(journal.empty());
  }
}

TEST_F(CarDamage2Test, MessageAndDirectCallAreTheSameHit) {
  CarParts car = make_car(true);
  // Goes through the game object's message handling, while most tests here call the method
  // directly.
  car.damage->game_object().send(msg::Damage, 60.0f);
  EXPECT_EQ(journal, (Journal{"AddCash 5", "CarDamaged 5", "WheelTearing 5"}));
  // An integer strength converts to the same float.
  CarParts other = make_car(false);
  journal.clear();
  other.damage->game_object().send(msg::Damage, 1);
  EXPECT_EQ(journal, (Journal{"AddCash 2", "CarDamaged 2"}));
}

TEST_F(CarDamage2Test, EveryFifteenthHitPaysThreeMore) {
  CarParts car = make_car(false);
  std::vector<int> extra_hits;
  // Three full rounds of fifteen. The paying first hit counts as number one, so the extra comes at
  // 15 and not at 16.
  for (int hit = 1; hit <= 45; ++hit) {
    // Cleared before each hit, so a line in the journal can only come from the hit just made.
    journal.clear();
    car.damage->Damage(20.0f);
    if (hit == 1) {
      EXPECT_EQ(journal, (Journal{"AddCash 2", "CarDamaged 2"}));
    } else if (!journal.empty()) {
      EXPECT_EQ(journal, (Journal{"AddCash 3"})) << "hit " << hit;  // never with "CarDamaged"
      EXPECT_EQ(car.label->text, "$3");
      extra_hits.push_back(hit);
    }
  }
  EXPECT_EQ(extra_hits, (std::vector<int>{15, 30, 45}));
  // The counter starts again from zero after each extra payment, so the gap stays at fifteen hits.
  EXPECT_EQ(car.damage->ExtraPoints, 0);
}

// The dust reference is null here, and the payment must still go through.
TEST_F(CarDamage2Test, AnUnsetDustIsSkipped) {
  CarParts car = make_car(false, false, true, false);
  car.damage->Damage(10.0f);
  EXPECT_EQ(journal, (Journal{"AddCash 2", "CarDamaged 2"}));
}

TEST_F(CarDamage2Test, CrashSoundsKeepTheirGap) {
  CarParts car = make_car(false);
  // Waits, hits once, then runs one more frame before counting, so each call takes 0.1 s longer
  // than its argument.
  auto voices_after = [&](float seconds_later) {
    eng.run_for(seconds_later, 0.1f);
    car.damage->Damage(10.0f);
    eng.step(0.1f);  // the mixer takes up the one-shots at the frame's end
    return audio.voice_count();
  };
  EXPECT_EQ(voices_after(0.1f), 1);  // the paying hit: crashbig
  // This hit comes 1.1 s after the first sound, so the count stays at the one voice still playing.
  EXPECT_EQ(voices_after(1.0f), 1);  // within 2 s: silent
  // The last hit is 2.7 s after the first sound but only 1.6 s after the silent hit. It is heard,
  // so the gap runs from the last sound played and a silent hit does not restart it.
  EXPECT_EQ(voices_after(1.5f), 2);  // gap passed: crashsmall
}

// The explosion reports total damage but no cash. Clearing CanExplode is what makes a second call
// do nothing.
TEST_F(CarDamage2Test, ExplosionPaysNothingAndHappensOnce) {
  CarParts car = make_car(false);
  car.damage->Explode();
  EXPECT_EQ(journal, (Journal{"CarTotalDamage"}));
  EXPECT_TRUE(car.explosion->active_self());
  EXPECT_FALSE(car.wheels[0]->active_self());  // swapped even on a car without detachable wheels
  EXPECT_TRUE(car.broken[1]->active_self());
  EXPECT_FALSE(car.damage->CanExplode);
  car.damage->Explode();
  EXPECT_EQ(journal.size(), 1u);

  // Hits after the explosion still follow the hit rule.
  car.damage->Damage(10.0f);
  // The explosion left the one-time reward open, so the first hit after it still pays.
  EXPECT_EQ(journal, (Journal{"CarTotalDamage", "AddCash 2", "CarDamaged 2"}));
}

// Without permission the call has no effect: no message, no explosion object, and the wheels stay
// whole.
TEST_F(CarDamage2Test, ACarThatMayNotExplodeNeverDoes) {
  CarParts car = make_car(false, false, false);
  car.damage->Explode();
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(car.explosion->active_self());
  EXPECT_TRUE(car.wheels[0]->active_self());
}

TEST_F(CarDamage2Test, ANewCarSinksToItsFloorAndNoFurther) {
  CarParts car = make_car(false, true);
  // The fixture never set this reference; the component took it from the car's parent.
  ASSERT_EQ(car.damage->MyMainContainer, &car.container->transform());
  float lowest = 0;
  // 400 frames of 0.05 s, with one hit in each, run far past the moment when the floor is reached.
  for (int frame = 0; frame < 400; ++frame) {
    eng.step(0.05f);
    car.damage->Damage(10.0f);
    lowest = std::min(lowest, car.container->transform().local_position().y);
    // No tolerance is given, so the height has to stop exactly at the floor and may not overshoot
    // even for one frame.
    EXPECT_GE(car.container->transform().local_position().y, -0.03f);
  }
  EXPECT_FLOAT_EQ(lowest, -0.03f);
  EXPECT_FLOAT_EQ(car.container->transform().local_position().x, 0.0f);
}

// The container goes while the car, lifted out of it first, stays in the level: the car's
// reference reads empty, and hits, sinking and the explosion go on without it.
TEST_F(CarDamage2Test, ANewCarWhoseContainerIsGoneGoesOnWithoutIt) {
  CarParts car = make_car(false, true);
  engine::GameObject* body = &car.damage->game_object();
  // Taken out first, because destroying the container would take a car still under it along.
  body->transform().set_parent(nullptr);
  eng.destroy(car.container);
  // The destruction is carried out by this step; the reference is checked only after it.
  eng.step(0.05f);
  EXPECT_FALSE(car.damage->MyMainContainer);
  EXPECT_TRUE(car.damage->myTransform);
  // Twenty hits also pass the fifteenth, so the extra payment runs without a container too.
  for (int frame = 0; frame < 20; ++frame) {
    car.damage->Damage(10.0f);
    eng.step(0.05f);
  }
  EXPECT_TRUE(car.damage->GivenPoints);
  car.damage->Explode();
  EXPECT_TRUE(car.explosion->active_self());
  // Sinking moves the container alone. With the container gone, the car's own position must not
  // change instead.
  EXPECT_EQ(body->transform().position(), engine::Vec3(0));
}

TEST_F(CarDamage2Test, ANewCarThatCannotExplodeDoesNotSinkButTheExplosionDropsIt) {
  // A new car with CanExplode off: a step and a hit leave its container at height zero.
  CarParts still = make_car(false, true, false);
  eng.step(0.05f);
  still.damage->Damage(10.0f);
  EXPECT_FLOAT_EQ(still.container->transform().local_position().y, 0.0f);

  CarParts blown = make_car(false, true, true);
  // Placed away from the origin to show that the drop changes only the height. One call goes
  // straight to the floor, without hits or frames.
  blown.container->transform().set_local_position({1, 0, 2});
  blown.damage->Explode();
  EXPECT_EQ(blown.container->transform().local_position(), engine::Vec3(1, -0.03f, 2));
}

// One row of the table: strength, number of panes, the expected messages, and how many panes
// break, counted from the first.
struct GlassCase {
  float collision;
  int panes;
  Journal sent;
  int broken;  // panes broken
};

TEST_F(CarDamage2Test, GlassPaysPerPane) {
  // The reward is the rounded strength capped at 2, so 2.6 pays 2 and 1.2 pays 1; 0.4 would round
  // to 0 and pays 2 instead. Above 3, on glass with several panes, each further pane doubles the
  // payment: 2, 4, 8.
  const GlassCase cases[] = {
      {2.6f, 1, {"AddCash 2", "CarDamaged 2"}, 1},
      {1.2f, 1, {"AddCash 1", "CarDamaged 1"}, 1},
      {0.4f, 1, {"AddCash 2", "CarDamaged 2"}, 1},
      {2.6f, 3, {"AddCash 2", "CarDamaged 2"}, 1},  // not above 3: the first pane only
      {3.5f, 3, {"AddCash 2", "CarDamaged 2", "AddCash 4", "CarDamaged 4", "AddCash 8", "CarDamaged 8"}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.collision << " on " << c.panes);
    journal.clear();
    std::vector<Pane> panes;
    CarDamage2* glass = make_glass(c.panes, &panes);
    // One step lets the physics world take in the colliders. Without the assertion below, a
    // collider that was never in the world would pass as removed.
    eng.step(0.02f);
    for (const Pane& p : panes) ASSERT_TRUE(p.collider->in_world());
    glass->game_object().send(msg::DamagGlass, c.collision);
    EXPECT_EQ(journal, c.sent);
    for (int i = 0; i < c.panes; ++i) {
      // Panes break in list order, so those below the count are broken and the rest must be
      // untouched: renderer on, broken version hidden, collider still in the world.
      const bool broke = i < c.broken;
      EXPECT_EQ(panes[i].renderer->enabled(), !broke) << i;
      EXPECT_EQ(panes[i].broken->active_self(), broke) << i;
      EXPECT_EQ(panes[i].collider->in_world(), !broke) << i;
    }
    EXPECT_TRUE(glass->GivenPoints);

    journal.clear();
    glass->DamagGlass(5.0f);  // a second hit on the same object does nothing
    EXPECT_TRUE(journal.empty());
  }
}

TEST_F(CarDamage2Test, BreakingEveryPaneShowsTheSumOfTheSeries) {
  CarDamage2* glass = make_glass(3, nullptr);
  engine::ui::WorldText* label = make_cash_label(eng, &glass->transform(), {0, 1, 0});
  glass->Points3D = label;
  glass->DamagGlass(3.5f);
  EXPECT_TRUE(label->game_object().active_self());
  // The label shows 2 + 4 + 8 = 14, the whole sum, while the truck is paid in three separate
  // messages.
  EXPECT_EQ(label->text, "$14");
  EXPECT_TRUE(glass->BrokeExtraGlass);
}

TEST_F(CarDamage2Test, GlassWithABoxColliderBreaksItsOnePane) {
  std::vector<Pane> panes;
  // Zero mesh-collider panes plus the box: one pane, with the box as its only collider.
  CarDamage2* glass = make_glass(0, &panes, true);
  eng.step(0.02f);
  ASSERT_TRUE(glass->GlassBoxCollider->in_world());
  glass->DamagGlass(5.0f);  // no mesh colliders: never the break-everything branch
  EXPECT_EQ(journal, (Journal{"AddCash 2", "CarDamaged 2"}));
  EXPECT_FALSE(panes[0].renderer->enabled());
  EXPECT_TRUE(panes[0].broken->active_self());
  EXPECT_FALSE(glass->GlassBoxCollider->in_world());
  EXPECT_FALSE(glass->BrokeExtraGlass);
}

// The hit is used up although nothing breaks and nothing is paid; only the label still shows the
// rounded strength.
TEST_F(CarDamage2Test, GlassWithoutCollidersBreaksNothingButStopsReacting) {
  std::vector<Pane> panes;
  CarDamage2* glass = make_glass(0, &panes);
  engine::ui::WorldText* label = make_cash_label(eng, nullptr, {0, 1, 0});
  glass->Points3D = label;
  glass->DamagGlass(1.0f);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(panes[0].renderer->enabled());
  EXPECT_FALSE(panes[0].broken->active_self());
  EXPECT_TRUE(label->game_object().active_self());
  EXPECT_EQ(label->text, "$1");
  EXPECT_TRUE(glass->GivenPoints);
}

TEST_F(CarDamage2Test, GlassWithMeshCollidersButNoPanesPaysNothing) {
  CarDamage2* glass = make_glass(1, nullptr);
  // The mesh collider stays in its list while the two lists it is paired with are now empty. The
  // hit must not index into them, yet it still uses up the object's one reaction.
  glass->GlassToBreak.clear();
  glass->glassbreak.clear();
  glass->DamagGlass(1.0f);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(glass->GivenPoints);
}

TEST_F(CarDamage2Test, BreakingTheRestOfTheGlassAsksEveryPaneOnce) {
  CarParts car = make_car(false);
  // Two pane objects that are damage targets of their own, and one plain pane without a receiver.
  std::vector<Pane> a, b;
  CarDamage2* left = make_glass(1, &a, false, &car.damage->transform());
  CarDamage2* right = make_glass(1, &b, false, &car.damage->transform());
  engine::GameObject* plain = eng.create_object("PlainPane");
  // The car's own collider list has to hold something, or breaking the rest of the glass would not
  // start at all.
  car.damage->GlassMeshCollider.push_back(plain->add_component<engine::MeshCollider>());
  // The pane without a receiver stands in the middle, so the payment from the right one shows that
  // the loop goes on past it.
  car.damage->GlassToBreak = {left->game_object().add_component<engine::MeshRenderer>(),
                              plain->add_component<engine::MeshRenderer>(),
                              right->game_object().add_component<engine::MeshRenderer>()};
  car.damage->BrakeRestOfGlass();
  // Each receiving pane handles its own hit and pays its own 2, with no doubling from one object
  // to the next.
  EXPECT_EQ(journal, (Journal{"AddCash 2", "CarDamaged 2", "AddCash 2", "CarDamaged 2"}));
  EXPECT_FALSE(a[0].renderer->enabled());
  EXPECT_FALSE(b[0].renderer->enabled());
  EXPECT_TRUE(car.damage->BrokeExtraGlass);
  EXPECT_FALSE(car.damage->GivenPoints);  // the car's own reward is still to come

  journal.clear();
  // BrokeExtraGlass is set by now, so a second call asks no pane.
  car.damage->BrakeRestOfGlass();
  EXPECT_TRUE(journal.empty());
}

TEST_F(CarDamage2Test, BreakingTheRestOfTheGlassNeedsMeshColliders) {
  CarParts car = make_car(false);
  std::vector<Pane> a;
  // The pane has a mesh collider in its own list, but the car's list is empty, and only the car's
  // counts. The flag stays false as well.
  CarDamage2* pane = make_glass(1, &a, false);
  car.damage->GlassToBreak = {pane->game_object().add_component<engine::MeshRenderer>()};
  car.damage->BrakeRestOfGlass();
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(car.damage->BrokeExtraGlass);
}

TEST_F(CarDamage2Test, BreakingTheLightsAsksEachLightOnce) {
  CarParts car = make_car(false);
  std::vector<Pane> front, tail;
  // Each light is a glass object with one pane and a box collider, so even a strength above 3
  // breaks just that pane.
  car.damage->FrontTaileLights = {&make_glass(0, &front, true)->game_object(),
                                  &make_glass(0, &tail, true)->game_object()};
  car.damage->BrakeFrontTailLights();
  // Strength 4 pays the capped 2 per light.
  EXPECT_EQ(journal, (Journal{"AddCash 2", "CarDamaged 2", "AddCash 2", "CarDamaged 2"}));
  EXPECT_FALSE(front[0].renderer->enabled());
  EXPECT_FALSE(tail[0].renderer->enabled());
  journal.clear();
  car.damage->BrakeFrontTailLights();
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(car.damage->BrokeFrontTailLights);
}

// No truck, and no labels, sounds, dust or wheels set either: the damage methods must cope with
// empty references and still keep their own flags right.
TEST(CarDamage2Alone, WithoutATruckHitsChangeOnlyTheCar) {
  engine::Engine eng;
  CarDamage2* damage = nullptr;
  eng.build([&] { damage = eng.create_object("Car")->add_component<CarDamage2>(); });
  EXPECT_FALSE(damage->Car);
  damage->Damage(60.0f);
  damage->DamagGlass(1.0f);
  // Switched on by hand so that the explosion really runs; it is seen to clear the flag again.
  damage->CanExplode = true;
  damage->Explode();
  EXPECT_TRUE(damage->GivenPoints);
  EXPECT_FALSE(damage->CanExplode);
}

}  // namespace
}  // namespace game
