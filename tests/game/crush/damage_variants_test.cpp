// The damage variants: the model-swap car, the abandoned car and the bus, their rules and their
// components on the templates, with a recorder standing in for the truck.
#include <gtest/gtest.h>

#include "engine/audio/audio.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/types.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/world_text.hpp"
#include "game/common/messages.hpp"
#include "game/crush/damage_variants.hpp"
#include "game/crush/variant_cars.hpp"

namespace game {
namespace {

using engine::Vec3;

// Stands in for the truck: what the vehicles send it. "CarDamaged" without a value reads 0.
class Truck final : public engine::Behaviour {
 public:
  // Each handler adds to the same list, so a test can compare the messages sent, their values and
  // their order in one check.
  Truck() {
    on(msg::AddCash, &Truck::AddCash);
    on(msg::CarDamaged, &Truck::CarDamaged);
    on(msg::WheelTearing, &Truck::WheelTearing);
  }
  std::vector<std::string> got;
  void AddCash(int n) { got.push_back("AddCash " + std::to_string(n)); }
  void CarDamaged(int n) { got.push_back("CarDamaged " + std::to_string(n)); }
  void WheelTearing(int n) { got.push_back("WheelTearing " + std::to_string(n)); }
};

class VariantsTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::prefs_use_memory();
    e.set_scene_registry(&registry);
  }
  // A scene with the truck and what `build` makes.
  void load(std::function<void(engine::Engine&)> build) {
    // The build callback hands its vehicles back through variables it captures by reference.
    // ASSERT_TRUE below needs a function returning void, so load cannot return them itself.
    registry.add("Variants", 1, [this, build](engine::Engine& eng) {
      engine::GameObject* t = eng.create_object("Truck");
      t->tag = "Player";
      // Each load makes a new recorder, so a test that loops over cases starts every case with an
      // empty list.
      truck = t->add_component<Truck>();
      build(eng);
    });
    ASSERT_TRUE(e.load_scene("Variants"));
    e.step(1.0f / 60.0f);
  }
  // Counts the one-shot plays recorded so far for the object's own AudioSource, which must exist
  // because it is dereferenced unchecked. The count is cumulative: a new sound shows as one more
  // than before.
  int one_shots(engine::GameObject* o) const {
    int n = 0;
    for (const engine::PlayRecord& r : mixer.played_by(*o->get_component<engine::AudioSource>())) n += r.one_shot;
    return n;
  }

  // Declared before the mixer, which is built with its address. Members are destroyed in reverse
  // order, so the engine outlives the mixer.
  engine::Engine e;
  engine::AudioSystem mixer{&e, {engine::AudioBackend::Silent}};
  engine::SceneRegistry registry;
  Truck* truck = nullptr;
};

TEST_F(VariantsTest, TheModelSwapCarSwapsItsModelAndPaysOnce) {
  struct Case {
    float hit;
    std::vector<std::string> sent;
    // Index of the one model among the three that must be active after the hits; the other two
    // must be off.
    int model_on;
    bool glass, label;
    const char* label_text;
  };
  // One case for each outcome. A hit of 60 pays 5, also tears the wheels, and leaves the glass on
  // and the label hidden. A hit of 10 pays 2, switches the glass off and shows the label.
  const Case cases[] = {
      {60, {"AddCash 5", "CarDamaged 5", "WheelTearing 5"}, 2, true, false, ""},
      {10, {"AddCash 2", "CarDamaged 2"}, 1, false, true, "$2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hit);
    ModelSwapCar car;
    load([&](engine::Engine& eng) { car = make_model_swap_car(eng, {{0, 0, 10}, 0, 0}); });
    EXPECT_EQ(car.root->tag, "Cars");
    EXPECT_EQ(car.root->layer, 9);
    car.root->send(msg::Damage, c.hit);
    car.root->send(msg::Damage, c.hit);  // a later hit pays nothing more
    EXPECT_EQ(truck->got, c.sent);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(car.models[i]->active_self(), i == c.model_on) << i;
    EXPECT_EQ(car.glass->active_self(), c.glass);
    const engine::ui::WorldText* label = car.damage->Points3D.get();
    EXPECT_EQ(label->game_object().active_self(), c.label);
    // With the label hidden its text does not matter, so the empty string in the first case is
    // never compared.
    if (c.label) {
      EXPECT_EQ(label->text, c.label_text);
    }
    EXPECT_TRUE(car.damage->Dust->active_self());
  }
}

TEST_F(VariantsTest, TheModelSwapCarPaysThreeMoreEveryFifteenthHitAndSoundsTwoSecondsApart) {
  ModelSwapCar car;
  load([&](engine::Engine& eng) { car = make_model_swap_car(eng, {{0, 0, 10}, 0, 0}); });
  e.run_for(0.1f, 1.0f / 60.0f);
  // No step runs between these sends, so all thirty hits fall at the same game time.
  for (int hit = 1; hit <= 30; ++hit) car.root->send(msg::Damage, 10.0f);
  int extra = 0;
  // Matches the whole string, so the 2 paid for the first hit of strength 10 is not counted as an
  // extra payment.
  for (const std::string& s : truck->got) extra += s == "AddCash 3";
  EXPECT_EQ(extra, 2);                // the 15th and the 30th
  EXPECT_EQ(one_shots(car.root), 1);  // thirty hits at one moment: one sound
  // Just over the two-second gap, so the next hit may sound again and brings the cumulative count
  // to 2.
  e.run_for(2.1f, 1.0f / 60.0f);
  car.root->send(msg::Damage, 10.0f);
  EXPECT_EQ(one_shots(car.root), 2);
}

TEST_F(VariantsTest, TheAbandonedCarPaysTwiceTheHitUncappedAndTurnsItsTexture) {
  struct Case {
    float hit;
    int paid;
  };
  // 30 doubles to 60, far above the 5 that the model-swap car pays for a hard hit. 0.25 doubles to
  // 0.5, which comes out as 0, yet the payment message is still sent and the label reads "$0".
  for (const Case& c : {Case{30, 60}, Case{0.25f, 0}}) {
    SCOPED_TRACE(c.hit);
    AbandonedCar car;
    load([&](engine::Engine& eng) { car = make_abandoned_car(eng, {{0, 0, 10}, 0, 0}); });
    // Counted after loading but before the hits, so any growth comes from the hits and not from
    // building the scene.
    const std::size_t objects = e.find_all_with_tag("Untagged").size();
    car.root->send(msg::Damage, c.hit);
    car.root->send(msg::Damage, c.hit);
    EXPECT_EQ(truck->got, (std::vector<std::string>{"AddCash " + std::to_string(c.paid), "CarDamaged 0"}));
    EXPECT_TRUE(car.damage->Dust->active_self());
    engine::Renderer* body = car.damage->vehicle.get();
    EXPECT_EQ(body->material()->main_texture(), car.damage->mycolors.get());
    EXPECT_EQ(car.damage->Points3D->text, "$" + std::to_string(c.paid));
    EXPECT_GT(e.find_all_with_tag("Untagged").size(), objects);  // the label's copy
  }
}

TEST(BusRules, TheWeightOfTheOlderTruckClampedToItsTable) {
  struct Case {
    bool stored;
    int MyTruck, weight;
  };
  // The weight falls by 100 for each step of MyTruck: 0 gives 2000, 5 gives 1500, 10 gives 1000.
  // Values outside 0 to 10 take the nearest end, and with nothing stored the weight is 2000
  // whatever number is passed.
  const Case cases[] = {{true, 10, 1000}, {true, 5, 1500},  {true, 0, 2000},      {true, 11, 1000},
                        {true, -1, 2000}, {false, 7, 2000}, {true, 1 << 30, 1000}};
  for (const Case& c : cases) EXPECT_EQ(variants::bus_truck_weight(c.stored, c.MyTruck), c.weight) << c.MyTruck;
}

TEST(BusRules, ThePayOfAContactByTheImpactAndTheWeight) {
  struct Case {
    const char* name;
    Vec3 r, normal, to_me;
    int weight;
    Vec3 rel;
    float strength;
    int points;
  };
  // x stays 3, z is dropped, and y is the incoming z of 4 plus 200 at weight 1000 or 100 at weight
  // 1500. Head-on, the strength is the length of (3, 204, 0), about 204.022, and twice that pays
  // 408. A normal opposing the direction to the centre turns the strength negative, which pays 0.
  const Case cases[] = {
      {"head-on, lightest truck", {3, 0, 4}, {0, -1, 0}, {0, -2, 0}, 1000, {3, 204, 0}, 204.022f, 408},
      {"head-on, weight 1500", {3, 0, 4}, {0, -1, 0}, {0, -2, 0}, 1500, {3, 104, 0}, 104.043f, 208},
      {"pointing away: counted, pays 0", {3, 0, 4}, {0, 1, 0}, {0, -2, 0}, 1000, {3, 204, 0}, -204.022f, 0},
      {"at the very centre: no direction", {3, 0, 4}, {0, -1, 0}, {0, 0, 0}, 1000, {3, 204, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const variants::BusContact b = variants::bus_contact(c.r, c.normal, c.to_me, c.weight);
    EXPECT_NEAR(b.colRelVel.x, c.rel.x, 1e-4f);
    EXPECT_NEAR(b.colRelVel.y, c.rel.y, 1e-4f);
    EXPECT_EQ(b.colRelVel.z, 0);
    EXPECT_NEAR(b.colStrength, c.strength, 1e-2f);
    EXPECT_EQ(b.points, c.points);
  }
}

TEST(BusRules, ADentMovesTheVerticesNearTheContactOnly) {
  struct Case {
    const char* name;
    Vec3 w;
    float manipulator, force;
    Vec3 move;
  };
  const Vec3 origin{0, 1, 0}, centre{0, 0, 0};
  // The falloff uses the squared distance: 0.01 squared over 0.25 is 0.0004, leaving 0.9996 of the
  // move. At 0.5 m the ratio reaches 1 and nothing is left.
  const float near = 1 - 0.0001f / 0.25f;  // (1 - t) for a vertex 1 cm away
  const Case cases[] = {
      {"1 cm away, turned away from the contact", {0.01f, 1, 0}, 0, 1, {near, 0, 0}},
      {"1 cm away, towards the centre", {0.01f, 1, 0}, 1, 1, {-0.01f * near, -1 * near, 0}},
      {"force above 1 counts as 1", {0.01f, 1, 0}, 0, 5, {near, 0, 0}},
      {"a negative force moves nothing", {0.01f, 1, 0}, 0, -1, {0, 0, 0}},
      {"half strength", {0.01f, 1, 0}, 0, 0.5f, {0.5f * near, 0, 0}},
      {"0.5 m away: outside", {0.5f, 1, 0}, 0, 1, {0, 0, 0}},
      {"at the contact: no direction, no move", {0, 1, 0}, 0, 1, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vec3 m = variants::dent_move({1, 0.25f, c.manipulator}, c.w, origin, centre, c.force);
    EXPECT_TRUE(std::isfinite(m.x) && std::isfinite(m.y) && std::isfinite(m.z));
    // The direction towards the centre is normalised: compare directions and lengths.
    const float len = glm::length(c.move);
    // The table writes the move towards the centre with a direction slightly longer than 1, so
    // that case is checked against the falloff itself.
    EXPECT_NEAR(glm::length(m), c.manipulator == 1 ? near : len, 1e-3f);
    // A zero move has no direction, and normalising it would give NaN.
    if (len > 0) {
      EXPECT_NEAR(glm::dot(glm::normalize(m), glm::normalize(c.move)), 1, 1e-3f);
    }
  }
}

// A bus on a truck's contact: by the stored older truck, only the truck's contact, paid once.
TEST_F(VariantsTest, TheBusPaysOnceForTheTrucksContactAndDentsItself) {
  struct Case {
    int MyTruck;  // -99: absent
    int paid;
  };
  // 10 and 11 both mean weight 1000 and pay 408. 5 means 1500, while -1 and an absent key mean
  // 2000; all three pay 208.
  for (const Case& c : {Case{10, 408}, Case{5, 208}, Case{11, 408}, Case{-1, 208}, Case{-99, 208}}) {
    SCOPED_TRACE(c.MyTruck);
    // Starts each case from fresh preferences, so that the last case does not find the -1 stored
    // by the one before it.
    engine::prefs_use_memory();
    if (c.MyTruck != -99) engine::prefs().set_int("MyTruck", c.MyTruck);
    CrushableBus bus;
    load([&](engine::Engine& eng) { bus = make_crushable_bus(eng, {{0, 0, 10}, 0, 0}); });
    engine::Mesh* mesh = bus.root->get_component<engine::MeshFilter>()->mesh();
    // A copy, not a reference: the dent changes this same mesh in place, and a reference would
    // show the dented vertices on both sides of the comparison.
    const std::vector<Vec3> before = mesh->vertices();

    engine::GameObject* other = e.create_object("Rock");
    engine::Collision hit;
    hit.game_object = other;
    // The same velocity and downward normal as the head-on cases of the contact rule, so the
    // payments can be read across.
    hit.relative_velocity = {3, 0, 4};
    engine::ContactPoint top;
    top.point = bus.root->transform().position() + Vec3(0, 3.1f, 0);
    top.normal = {0, -1, 0};
    hit.contacts = {top};
    bus.damage->on_collision_enter(hit);
    EXPECT_TRUE(truck->got.empty());  // not the truck: nothing

    // Only the tag changes and the same collision is sent again, so the tag alone decides whether
    // the bus reacts.
    other->tag = "Player";
    bus.damage->on_collision_enter(hit);
    bus.damage->on_collision_enter(hit);
    EXPECT_EQ(truck->got, (std::vector<std::string>{"AddCash " + std::to_string(c.paid), "CarDamaged 0"}));
    EXPECT_EQ(bus.damage->vehicle->material()->main_texture(), bus.damage->broken.get());
    EXPECT_NE(mesh->vertices(), before);  // dented at the roof
    for (const Vec3& v : mesh->vertices()) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
  }
}

TEST_F(VariantsTest, TheFourPartDentIsTheSameAsPointAndStrength) {
  CrushableBus a, b, untouched;
  load([&](engine::Engine& eng) {
    a = make_crushable_bus(eng, {{0, 0, 10}, 0, 0});
    b = make_crushable_bus(eng, {{0, 0, 10}, 0, 0});
    // Without this third bus the test would also pass if neither call moved a vertex, or if all
    // the buses shared one mesh.
    untouched = make_crushable_bus(eng, {{0, 0, 10}, 0, 0});
  });
  a.damage->OnMeshForce(Vec3(0, 3.1f, 12), 0.7f);
  // The first three parts are the point and the fourth is the strength, matching the separate
  // arguments above.
  b.damage->OnMeshForce(engine::Vec4(0, 3.1f, 12, 0.7f));
  const auto& va = a.root->get_component<engine::MeshFilter>()->mesh()->vertices();
  const auto& vb = b.root->get_component<engine::MeshFilter>()->mesh()->vertices();
  EXPECT_EQ(va, vb);
  EXPECT_NE(va, untouched.root->get_component<engine::MeshFilter>()->mesh()->vertices());
}

}  // namespace
}  // namespace game
