// The opponent replica `CarEnemyMultiPlayer` and the room entry `RoomJoiner` on a headless engine:
// the pose a "drivervalue" text gives and keeps, texts that change nothing, the truck row of
// "MyCars", what a peer may not do through the room, and the entry's rating and join.
#include "game/truck/car_enemy_multiplayer.hpp"

#include <gtest/gtest.h>

#include "engine/app/services_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/physics.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/texture.hpp"
#include "engine/services/services.hpp"
#include "game/common/keys.hpp"
#include "game/common/layers.hpp"
#include "game/common/messages.hpp"
#include "game/common/peer_messages.hpp"
#include "game/truck/car.hpp"
#include "game/truck/room_joiner.hpp"

namespace game {
namespace {

using engine::Vec3;

// Loads a small scene with ground, the replica and the player's truck for each test. A test puts
// messages into the fake client as a peer would send them, steps the engine so they are handled,
// then reads the replica's fields, its body or the player. The raw pointers are set while the
// scene is built, so they are valid only after SetUp has loaded it.
class ReplicaTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::prefs_use_memory();
    reset_handoff_values();
    layer::set_layer_names();
    engine::PeerMessages::global().clear();
    allow_peer_messages();
    e.add_system(&world);
    e.add_system(&services);
    e.set_scene_registry(&registry);
    registry.add("Replica", 3, [this](engine::Engine& eng) {
      engine::GameObject* g = eng.create_object("Ground");
      g->layer = layer::Ground;
      g->transform().set_position({0, -0.5f, 0});
      g->add_component<engine::BoxCollider>()->set_size({60, 1, 400});
      replica_object = eng.create_object(CarEnemyMultiPlayer::kObjectName);
      replica_object->transform().set_position({3, 2, 40});
      body = replica_object->add_component<engine::Rigidbody>();
      body->set_mass(800);
      replica_object->add_component<engine::BoxCollider>()->set_size({2, 1, 4});
      replica = replica_object->add_component<CarEnemyMultiPlayer>();
      // Loops over the addresses of the four wheel fields, so the write at the end of each pass
      // fills the replica's own fields and not copies of them.
      for (auto* w : {&replica->wheelFL, &replica->wheelFR, &replica->wheelBL, &replica->wheelBR}) {
        engine::GameObject* m = eng.create_object("Wheel");
        m->transform().set_parent(&replica_object->transform(), false);
        *w = m;
      }
      engine::GameObject* skin = eng.create_object("Body");
      skin->add_component<engine::MeshRenderer>();
      replica->carbody = skin->get_component<engine::MeshRenderer>();
      // Each entry is a separate texture object. The skin tests compare pointers, so a shared
      // texture would hide a change of skin.
      for (int i = 0; i < textures; ++i) replica->MyMaterial.push_back(std::make_shared<engine::Texture2D>(2, 2));
      player = eng.create_object("Player");
      player->add_component<Car>();
    });
    // A fatal failure here makes the test framework skip the test body, so no test runs on null
    // pointers.
    ASSERT_TRUE(e.load_scene("Replica"));
    e.step(1.0f / 60.0f);
  }
  // The message queue, the services and the handed-over values outlive the fixture, so they are
  // cleared here or the next test would start with this one's leftovers.
  void TearDown() override {
    engine::PeerMessages::global().clear();
    engine::services::reset();
    reset_handoff_values();
  }
  // Advances in steps of 0.02 s, the length that the expected travel of 12 * 0.02f in the pose
  // test counts on.
  void steps(int n) {
    for (int i = 0; i < n; ++i) e.step(0.02f);
  }
  // Sends one message to the replica and handles it in a step of zero length. No time passes, so a
  // test sees what the text did before any motion is added.
  void say(std::string_view message, std::string_view text) {
    fakes.multiplayer->inject(CarEnemyMultiPlayer::kObjectName, message, text);
    e.step(0.0f);
  }
  engine::Texture* skin() const { return replica->carbody->material()->main_texture(); }

  // Read by the scene builder when the scene loads. With 11 skins the valid indices are 0 to 10.
  int textures = 11;
  // Made before the room delivery, which binds to the services current at its construction.
  engine::services::FakeSet fakes = engine::services::use_fakes();
  engine::Engine e;
  engine::PhysicsWorld world;
  engine::ServicesSystem services;
  engine::SceneRegistry registry;
  engine::GameObject *replica_object = nullptr, *player = nullptr;
  engine::Rigidbody* body = nullptr;
  CarEnemyMultiPlayer* replica = nullptr;
};

// Before the first state the replica holds its place along the road, z = 40 as built. Afterwards
// the last received state decides the pose, even in steps without a new message.
TEST_F(ReplicaTest, WaitsInItsLaneUntilAStateArrivesThenIsPosedEveryStep) {
  steps(3);
  EXPECT_FLOAT_EQ(replica_object->transform().position().x, older::kReplicaLaneX);
  EXPECT_NEAR(replica_object->transform().position().z, 40, 0.1f);
  EXPECT_FALSE(replica->gotmessage);

  // Of the seven numbers, the first is the vertical speed, the second and third are height and z,
  // and the fifth is the forward speed. The x coordinate is not taken from the text: the lane
  // constant supplies it.
  say(msg::drivervalue, "0,2.5,100,0,12,0,1");
  EXPECT_TRUE(replica->gotmessage);
  EXPECT_EQ(replica->gotposition, Vec3(older::kReplicaLaneX, 2.5f, 100));
  EXPECT_EQ(replica->gotvel, Vec3(0, 0, 12));
  // No further message comes in these five steps, and the expected z is the same each time: 100 +
  // 12 * 0.02 = 100.24. The travel doesn't add up to 100.48 and beyond, because each step starts
  // from the received position again.
  for (int i = 0; i < 5; ++i) {
    steps(1);
    // Posed before the step, then moved by one step of its received speed.
    const Vec3 p = replica_object->transform().position();
    EXPECT_FLOAT_EQ(p.x, older::kReplicaLaneX);
    EXPECT_NEAR(p.y, 2.5f, 0.02f);
    EXPECT_NEAR(p.z, 100 + 12 * 0.02f, 0.02f);
    EXPECT_NEAR(engine::math::angle(replica_object->transform().rotation(), engine::math::identity()), 0, 0.5f);
    EXPECT_NEAR(body->velocity().z, 12, 0.3f);
  }
  // It never shifts; its engine follows the received speed.
  EXPECT_EQ(replica->gear, 1);
  // The product is about 3256 RPM for a speed of 12 in gear 1. The margin of 60 covers a speed
  // error of roughly 0.2.
  EXPECT_NEAR(replica->engineRPM, 12 * 30 * 2.66f * 3.4f, 60);
}

TEST_F(ReplicaTest, ABadTextKeepsTheLastGoodState) {
  say(msg::drivervalue, "bad");  // a bad first message: still waiting, not posed at the origin
  EXPECT_FALSE(replica->gotmessage);
  steps(2);
  EXPECT_NEAR(replica_object->transform().position().z, 40, 0.1f);

  // Height, z and both speeds differ from those in the bad texts below, so a text applied only in
  // part would show up in the comparisons.
  say(msg::drivervalue, "1,3,50,0,5,0,1");
  // Covers a field too few, a field too many, an empty field, a word, the non-finite values, and
  // 1e39, which is above the largest float of about 3.4e38.
  const char* bad[] = {"0,2.5,100,0,12,0",   "0,2.5,100,0,12,0,1,1", "0,2.5,,0,12,0,1",     "0,word,100,0,12,0,1",
                       "0,2.5,nan,0,12,0,1", "0,2.5,inf,0,12,0,1",   "0,2.5,1e39,0,12,0,1", ""};
  for (const char* t : bad) {
    say(msg::drivervalue, t);
    EXPECT_EQ(replica->gotposition, Vec3(older::kReplicaLaneX, 3, 50)) << t;
    EXPECT_EQ(replica->gotvel, Vec3(0, 1, 5)) << t;
    // A bad text must not send the replica back to waiting once it has had a good state.
    EXPECT_TRUE(replica->gotmessage);
  }
}

TEST_F(ReplicaTest, MyCarsPicksTheRowAndTheSkinWithinTheirRanges) {
  struct Case {
    const char* text;
    int maxRPM;  // 6000: no table row applied
    bool new_skin;
  };
  // The rejected texts come first because the replica keeps its values between cases: after "3.9"
  // is applied, maxRPM would no longer be 6000. "3.9" is cut to row 3, not rounded to 4, and 11 is
  // one past the last skin.
  const Case cases[] = {{"x", 6000, false}, {"-1", 6000, false}, {"11", 6000, false}, {"3.9", 6100, true}};
  for (const Case& c : cases) {
    engine::Texture* before = skin();
    say(msg::MyCars, c.text);
    EXPECT_EQ(replica->maxRPM, c.maxRPM) << c.text;
    EXPECT_EQ(skin() != before, c.new_skin) << c.text;
  }
  // Row 3 also reaches the physics: the mass goes from the 800 set in the scene to 1000, and the
  // wheel collider takes the row's radius.
  EXPECT_EQ(replica->mycars, 3);
  EXPECT_FLOAT_EQ(body->mass(), 1000);
  EXPECT_FLOAT_EQ(replica->wheels[0].coll->settings.radius, 1.52f);
}

TEST_F(ReplicaTest, ARowPastTheSkinsTakesTheTableOnly) {
  // Leaves skins 0 to 4, so row 7 has no skin but still has a table row. The two ranges are
  // checked separately, and a missing skin must not block the table values.
  replica->MyMaterial.resize(5);
  engine::Texture* before = skin();
  say(msg::MyCars, "7");
  EXPECT_EQ(replica->maxRPM, 6900);
  EXPECT_EQ(skin(), before);
}

TEST_F(ReplicaTest, APeerCannotWreckTheReplicaOrPayThePlayer) {
  // A message names its target object, so a peer could also address the player's own truck. All
  // three are queued first and handled in a single step.
  fakes.multiplayer->inject(CarEnemyMultiPlayer::kObjectName, msg::Detonate, "x");
  fakes.multiplayer->inject("Player", msg::AddCash, "500");
  fakes.multiplayer->inject("Player", msg::Detonate, "");
  e.step(0.0f);
  EXPECT_FALSE(body->is_kinematic());
  EXPECT_EQ(Car::Cash, 0);
  EXPECT_TRUE(player->get_component<Car>()->enabled());
}

// Has no shared scene or engine. Each test creates its own engine after storing the preferences it
// needs, since the entry takes its own rating from them.
class RoomJoinerTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::prefs_use_memory();
    fakes = engine::services::use_fakes();
  }
  void TearDown() override { engine::services::reset(); }
  // Wires the labels and the sprite before the caller's first step, which must come before
  // CarRating is read. The engine owns the returned component, so it must outlive the pointer.
  RoomJoiner* entry(engine::Engine& e) {
    engine::GameObject* g = e.create_object("Room");
    auto* r = g->add_component<RoomJoiner>();
    r->PlayerName = e.create_object("Name")->add_component<engine::ui::Label>();
    r->DifficultyLabel = e.create_object("Word")->add_component<engine::ui::Label>();
    r->DifficultySprite = e.create_object("Colour")->add_component<engine::ui::Sprite>();
    return r;
  }
  engine::services::FakeSet fakes;
};

TEST_F(RoomJoinerTest, GradesTheOpponentAgainstTheOwnRating) {
  engine::prefs().set_int(keys::MyPatrol, 9);
  engine::Engine e;
  struct Case {
    int opponent;
    const char* word;
    engine::Color colour;
  };
  // With an own rating of 800, the leads are 49, 50, 100 and 150, which puts the last three on the
  // first value of their grade. A lead of 0 gets the top grade as well.
  const Case cases[] = {{849, "Challenging", {1, 0, 1}},
                        {850, "Hard", engine::Color::yellow()},
                        {900, "Very Hard", {0, 1, 1}},
                        {950, "Impossible", engine::Color::red()},
                        {800, "Impossible", engine::Color::red()}};  // not stronger: as it was
  RoomJoiner* r = entry(e);
  e.step(0);
  EXPECT_EQ(r->CarRating, 800);
  r->SetDetails("Rami");
  // The same entry takes all the ratings in turn, so each call must replace the word, the colour
  // and the number left by the one before.
  for (const Case& c : cases) {
    r->SetCarRating(c.opponent);
    EXPECT_EQ(r->PlayerName->text(), "Rami - " + std::to_string(c.opponent));
    EXPECT_EQ(r->DifficultyLabel->text(), c.word) << c.opponent;
    EXPECT_EQ(r->DifficultySprite->color, c.colour) << c.opponent;
  }
}

TEST_F(RoomJoinerTest, OwnRatingWithoutOrWithAnOddCodeAndTheRatingBeforeTheName) {
  // The first round stores no code and the second stores 15. Both give the rating 250, yet CurCar
  // keeps the stored 15. Fresh preferences and a new engine keep the rounds apart.
  for (std::optional<int> patrol : {std::optional<int>{}, std::optional<int>{15}}) {
    engine::prefs_use_memory();
    if (patrol) engine::prefs().set_int(keys::MyPatrol, *patrol);
    engine::Engine e;
    RoomJoiner* r = entry(e);
    e.step(0);
    EXPECT_EQ(r->CarRating, 250);
    EXPECT_EQ(r->CurCar, patrol.value_or(0));
    r->SetCarRating(849);
    // No name has been set, so the text starts with the separator.
    EXPECT_EQ(r->PlayerName->text(), " - 849");
  }
}

TEST_F(RoomJoinerTest, JoinAsksForItsRoomAndSaysWhetherItGotIn) {
  engine::Engine e;
  RoomJoiner* r = entry(e);
  e.step(0);
  r->RoomName = "Dunebrawl";
  fakes.multiplayer->connect();
  // The same entry is refused first and accepted afterwards, so a refusal must not stop a later
  // try.
  fakes.multiplayer->refuse_join = true;
  EXPECT_FALSE(r->Join());
  fakes.multiplayer->refuse_join = false;
  EXPECT_TRUE(r->Join());
  EXPECT_EQ(fakes.multiplayer->calls.back(), "join_room Dunebrawl");
}

}  // namespace
}  // namespace game
