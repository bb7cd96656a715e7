// The event truck's rules `CarNewEvent` on a headless engine with a physics world: the lane by
// level kind, "AddCash" as "GotCash" into its own class-wide cash, the jumping ramp, the gates in
// front of a race arena's finish, the finish once, the free-style finish by the clock, and a wreck
// that saves the level cash and leaves `RaceDone` alone.
#include "game/truck/car_new_event.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/physics.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "game/common/keys.hpp"
#include "game/common/messages.hpp"
#include "game/common/tags.hpp"

namespace game {
namespace {

// clang-format off
#define EVENT_MESSAGES(X) \
  X(GotCash) \
  X(SmashedParts) \
  X(PassedGate) \
  X(CloseUp) \
  X(JumpingRamp) \
  X(GameWon) \
  X(ShowGameOverBack) \
  X(RemoveUI) \
  X(LookAtMe) \
  X(GameOver) \
  X(SinkGate) \
  X(DisableWheelsFlyStuff)
// clang-format on

class Log final : public engine::Behaviour {
 public:
  // Turns the message list into one on() call for each name, such as on("GotCash", &Log::GotCash).
  // The list is expanded again below for the handlers, so a name added to it gets both. A message
  // outside the list leaves no entry, and count() gives 0 for it.
  Log() {
#define REGISTER(N) on(#N, &Log::N);
    EVENT_MESSAGES(REGISTER)
#undef REGISTER
  }
// no_value is true when the reference received has slot 0, as with a message sent without a value.
#define ENTRY(N) \
  void N(engine::ObjectRef r) { got.push_back({#N, r.slot == 0, engine::Time::time()}); }
  EVENT_MESSAGES(ENTRY)
#undef ENTRY
  struct Entry {
    std::string name;
    bool no_value;
    float time;
  };
  std::vector<Entry> got;
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const Entry& e : got) out.push_back(e.name);
    return out;
  }
  int count(std::string_view n) const {
    int c = 0;
    // A true comparison converts to 1, so the sum is the number of equal names.
    for (const Entry& e : got) c += e.name == n;
    return c;
  }
};

class CarNewEventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::prefs_use_memory();
    fakes = engine::services::use_fakes();
    // The handoff values are static and outlive the engine and its scene. They are cleared before
    // and after, so a test neither inherits cash nor passes it on.
    reset_handoff_values();
    engine::random::seed(5);
    e.add_system(&world);
    e.set_scene_registry(&registry);
  }
  void TearDown() override {
    engine::Time::set_time_scale(1);
    engine::services::reset();
    reset_handoff_values();
  }
  // Builds a small level under the given name and runs its first frame. The name matters, because
  // the rules take their level kind from it as well as from `arena`. Preferences that the rules
  // start from must be stored before the call. A further call in the same test points the members
  // at the new scene's objects, whose logs start empty.
  void load(const std::string& scene, bool arena = false, engine::Vec3 at = {1, 3, 0}) {
    registry.add(scene, 1, [this, arena, at](engine::Engine& eng) {
      eng.create_object("Ground")->add_component<engine::BoxCollider>()->set_size({60, 1, 400});
      deck_object = eng.create_object("CarDeck");
      // Logs take the place of the deck and camera scripts: they record what the truck sends and
      // do nothing in return.
      deck = deck_object->add_component<Log>();
      camera = eng.create_object("Camera");
      cam = camera->add_component<Log>();
      truck = eng.create_object("Player");
      truck->tag = std::string(tag::Player);
      truck->transform().set_position(at);
      body = truck->add_component<engine::Rigidbody>();
      // Without gravity the truck keeps the height a test gives it, and only the rules could lift
      // it.
      body->set_use_gravity(false);
      truck->add_component<engine::BoxCollider>()->set_size({2, 1, 4});
      // Sits on the truck itself, to catch what the rules send to their own object, such as
      // JumpingRamp.
      own = truck->add_component<Log>();
      rules = truck->add_component<CarNewEvent>();
      rules->IsArena = arena;
      rules->camera1 = camera;
      rules->CarDeck = deck_object;
    });
    ASSERT_TRUE(e.load_scene(scene));
    e.step(1.0f / 60.0f);
  }
  engine::GameObject* trigger(std::string_view tag_name) {
    engine::GameObject* g = e.create_object(std::string(tag_name));
    g->tag = std::string(tag_name);
    g->add_component<engine::BoxCollider>()->set_is_trigger(true);
    // Far above and ahead of the truck, so the physics world reports no entry of its own and tests
    // go in through enter().
    g->transform().set_position({0, 50, 100});
    g->add_component<Log>();
    return g;
  }
  // Calls the handler directly, so an entry takes effect at once and exactly as often as the test
  // asks.
  void enter(engine::GameObject* g) { rules->on_trigger_enter(*g->get_component<engine::Collider>()); }
  void frames(double s) { e.run_for(s, 1.0f / 60.0f); }

  engine::Engine e;
  engine::PhysicsWorld world;
  engine::SceneRegistry registry;
  engine::services::FakeSet fakes;
  engine::GameObject *truck = nullptr, *deck_object = nullptr, *camera = nullptr;
  engine::Rigidbody* body = nullptr;
  CarNewEvent* rules = nullptr;
  Log *deck = nullptr, *cam = nullptr, *own = nullptr;
};

TEST_F(CarNewEventTest, TheLaneByLevelKind) {
  struct Row {
    const char* scene;
    bool arena;
    float x;  // expected after a step, from x = 1 at y = -3
    bool racing;
  };
  // The racing scenes outside an arena move x from 1 to 4.5 and Event01 moves it to 0, while both
  // arenas leave it at 1. RacingArenaScene02 therefore counts as racing and still has no lane.
  const Row rows[] = {
      {"RacingScene02", false, 4.5f, true},      {"RacingScene5", false, 4.5f, true},
      {"RacingEvent01", false, 4.5f, true},      {"Event01", false, 0, false},
      {"FreeStyleArenaScene01", true, 1, false}, {"RacingArenaScene02", true, 1, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.scene);
    // At y -3 the top of the truck's box is at -2.5, clear of the ground box, whose underside is
    // at -0.5, so no contact pushes the truck about.
    load(r.scene, r.arena, {1, -3, 0});
    EXPECT_EQ(rules->IsRacing, r.racing);
    e.step(0.02f);
    EXPECT_FLOAT_EQ(truck->transform().position().x, r.x);
    EXPECT_LT(truck->transform().position().y, -2.5f);  // no fall rescue
  }
}

TEST_F(CarNewEventTest, CashGoesOnAsGotCashIntoItsOwnClassWideValue) {
  // Stored before load(), since Cash starts from the saved amount: 100, then 100 + 40 = 140.
  engine::prefs().set_int(keys::MyCash, 100);
  load("RacingScene01");
  EXPECT_EQ(CarNewEvent::Cash, 100);
  truck->send(msg::AddCash, 40);
  EXPECT_EQ(CarNewEvent::Cash, 140);
  EXPECT_EQ(handoff::CarNewEvent::Cash, 140);
  EXPECT_EQ(handoff::CarNew::Cash, 0);  // the career truck's is apart
  // The whole log is compared, so starting the level must not send the deck any of the listed
  // messages either.
  EXPECT_EQ(deck->names(), std::vector<std::string>{"GotCash"});
  truck->send(msg::CarDamaged, 12);
  EXPECT_EQ(CarNewEvent::carsleft, 1);
  EXPECT_EQ(handoff::CarNew::carsleft, 0);
}

TEST_F(CarNewEventTest, JumpingRampsGoToTheTrucksOwnObject) {
  load("FreeStyleArenaScene01", true);
  enter(trigger(tag::JumpingRamp));
  EXPECT_EQ(own->count("JumpingRamp"), 1);
}

TEST_F(CarNewEventTest, TheRaceArenasFinishWaitsForEveryGate) {
  load("RacingArenaScene01", true);
  // Each gate entered takes one off the count: after two, one is left and the finish does nothing;
  // after the third, GatesNumber is 0 and the finish counts.
  truck->send(msg::SetGates, 3);
  engine::GameObject* finish = trigger(tag::Finish);
  for (int i = 0; i < 2; ++i) {
    engine::GameObject* gate = trigger(tag::Gate);
    enter(gate);
    EXPECT_EQ(gate->get_component<Log>()->count("SinkGate"), 1);
  }
  EXPECT_EQ(deck->count("PassedGate"), 2);
  enter(finish);
  EXPECT_FALSE(rules->RaceDone);
  EXPECT_EQ(cam->count("CloseUp"), 0);
  enter(trigger(tag::Gate));
  EXPECT_EQ(rules->GatesNumber, 0);
  // The same trigger as before: the entry that was refused did not use it up.
  enter(finish);
  EXPECT_TRUE(rules->RaceDone);
  EXPECT_EQ(cam->count("CloseUp"), 1);
  EXPECT_EQ(deck->count("GameWon"), 1);  // at once, not after the wait
  enter(finish);                         // a second entry runs nothing
  frames(3.5);
  EXPECT_EQ(deck->count("GameWon"), 1);
  EXPECT_EQ(deck->count("ShowGameOverBack"), 1);
  EXPECT_TRUE(body->is_kinematic());
  EXPECT_FALSE(rules->enabled());
}

TEST_F(CarNewEventTest, TheFreeStyleFinishRunsOnceAndNotAfterTheFinishLine) {
  load("FreeStyleArenaScene01", true);
  truck->send(msg::FinishFreeStyleArena);
  EXPECT_TRUE(rules->RaceDone);
  EXPECT_EQ(deck->count("GameWon"), 1);
  // The end comes in stages: GameWon at once, ShowGameOverBack within 2.1 s, then the body made
  // kinematic and the rules switched off by 2.1 + 1.1 = 3.2 s.
  frames(2.1);
  EXPECT_EQ(deck->count("ShowGameOverBack"), 1);
  EXPECT_FALSE(body->is_kinematic());
  frames(1.1);
  EXPECT_TRUE(body->is_kinematic());
  EXPECT_FALSE(rules->enabled());
  // Sent after the rules have switched off; the 3 s that follow would bring out a second GameWon,
  // even a delayed one.
  truck->send(msg::FinishFreeStyleArena);
  frames(3);
  EXPECT_EQ(deck->count("GameWon"), 1);

  // This level has a fresh log, so the counts of 1 below belong to the finish line alone and the
  // message after it added nothing.
  load("FreeStyleArenaScene02", true);
  enter(trigger(tag::Finish));
  truck->send(msg::FinishFreeStyleArena);
  frames(4);
  EXPECT_EQ(deck->count("GameWon"), 1);
  EXPECT_EQ(deck->count("ShowGameOverBack"), 1);
}

TEST_F(CarNewEventTest, TheWreckSavesTheLevelCashBeforeGameOver) {
  engine::prefs().set_int(keys::MyCash, 10);
  load("RacingScene01");
  truck->send(msg::AddCash, 90);
  // No frame runs between this message and the check of MyCash, so the 10 + 90 = 100 has to be
  // stored while the wreck is handled, not when GameOver follows later.
  truck->send(msg::Detonate);
  EXPECT_FALSE(rules->RaceDone);
  EXPECT_EQ(engine::prefs().get_int(keys::MyCash), 100);
  // Stops the test on failure, because front() on an empty log is undefined. The next line also
  // requires LookAtMe to be the first message the camera logged.
  ASSERT_EQ(cam->count("LookAtMe"), 1);
  EXPECT_TRUE(cam->got.front().no_value);  // "LookAtMe" carries nothing here
  frames(6);
  EXPECT_EQ(deck->count("GameOver"), 1);
  EXPECT_EQ(deck->count("DisableWheelsFlyStuff"), 1);
}

}  // namespace
}  // namespace game
