// The arena events loaded whole, with physics, under the real chase camera: in "FreeStyleEvent01"
// a truck turning in place sends the camera's presets in turn and its spins reach the level
// controller, a truck lifted clear of the ground raises the camera and one set down lowers it
// again; "RacingJamEvent01" ends at the finish after every gate with the close-up, the results
// and the camera switched off 3 s after the end music; "FreeStyleEvent01" ends so at 3:00.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/physics/rigidbody.hpp"
#include "engine/ui/gestures.hpp"
#include "engine/ui/label.hpp"
#include "game/common/messages.hpp"
#include "game/level/car_deck.hpp"
#include "game/level/level_props.hpp"
#include "game/scenes/arena_layout.hpp"
#include "game/truck/cameras/tork_car_camera.hpp"
#include "game/truck/car_new_event.hpp"
#include "level_fixture.hpp"

namespace game::scenes::testing_levels {
namespace {

using engine::Vec3;
constexpr float kFrame = 1.0f / 60;

// What the chase camera is told, with the game time of each message.
class CameraInbox final : public engine::Behaviour {
 public:
  struct Entry {
    std::string name;
    double time = 0;
  };
  CameraInbox() {
    on(msg::ChangeDirection, &CameraInbox::ChangeDirection);
    on(msg::ResetDirection, &CameraInbox::ResetDirection);
    on(msg::ChangeAngle, &CameraInbox::ChangeAngle);
    on(msg::ResetAngle, &CameraInbox::ResetAngle);
    on(msg::ChangeHeight, &CameraInbox::ChangeHeight);
    on(msg::ResetHeight, &CameraInbox::ResetHeight);
    on(msg::CloseUp, &CameraInbox::CloseUp);
    on(msg::PlayRaceEndSound, &CameraInbox::PlayRaceEndSound);
  }
  std::vector<std::string> named(const std::set<std::string>& names) const {
    std::vector<std::string> out;
    for (const Entry& e : got)
      if (names.count(e.name)) out.push_back(e.name);
    return out;
  }
  const Entry* first(std::string_view name) const {
    for (const Entry& e : got)
      if (e.name == name) return &e;
    return nullptr;
  }
  std::vector<Entry> got;

 private:
  void note(std::string_view name) { got.push_back({std::string(name), engine::Time::time()}); }
  void ChangeDirection() { note(msg::ChangeDirection); }
  void ResetDirection() { note(msg::ResetDirection); }
  void ChangeAngle() { note(msg::ChangeAngle); }
  void ResetAngle() { note(msg::ResetAngle); }
  void ChangeHeight() { note(msg::ChangeHeight); }
  void ResetHeight() { note(msg::ResetHeight); }
  void CloseUp() { note(msg::CloseUp); }
  void PlayRaceEndSound() { note(msg::PlayRaceEndSound); }
};

// Turns a kinematic truck about its own vertical axis (degrees a second) and moves it to `at`.
class Turntable final : public engine::Behaviour {
 public:
  float degrees_per_second = 0;
  Vec3 at{0};
  void fixed_update() override {
    auto* body = game_object().get_component<engine::Rigidbody>();
    const float dt = engine::Time::fixed_delta_time();
    body->move_position(at);
    body->move_rotation(engine::math::euler(Vec3(0, degrees_per_second * dt, 0)) * body->rotation());
  }
};

class ArenaEvents : public LevelSceneTest {
 protected:
  void open(const std::string& scene) {
    engine::random::seed(5);
    handoff::SellectControlDeck::CurrentState = 1;
    ASSERT_TRUE(eng.load_scene(scene));
    truck = eng.find_with_tag("Player");
    ASSERT_NE(truck, nullptr);
    deck = truck->get_component<CarDeck>();
    rules = truck->get_component<CarNewEvent>();
    ASSERT_NE(deck, nullptr);
    ASSERT_NE(rules, nullptr);
    ASSERT_TRUE(deck->Camera);
    chase = deck->Camera->get_component<TorkCarCamera>();
    ASSERT_NE(chase, nullptr);
    inbox = deck->Camera->add_component<CameraInbox>();
    eng.step(kFrame);
  }
  void put_truck(const Vec3& at) {
    auto* body = truck->get_component<engine::Rigidbody>();
    body->set_velocity(Vec3(0));
    body->set_position(at + Vec3(0, 1.4f, 0));
    eng.run_for(0.1, kFrame);
  }
  bool shown(const CarDeck::Object& o) const { return o && o->active_in_hierarchy(); }
  // After the end: the results come up 2 s on, and the camera goes off 3 s after the end music.
  void expect_the_end() {
    const CameraInbox::Entry* music = inbox->first(msg::PlayRaceEndSound);
    ASSERT_NE(music, nullptr) << "the end music";
    const double end = music->time;
    while (engine::Time::time() < end + 2.9) eng.step(kFrame);
    EXPECT_TRUE(shown(deck->GameOverBack)) << "the results";
    EXPECT_TRUE(deck->Camera->active_self()) << "2.9 s after the end music";
    while (engine::Time::time() < end + 3.1) eng.step(kFrame);
    EXPECT_FALSE(deck->Camera->active_self()) << "3.1 s after the end music";
    eng.run_for(2, kFrame);
    EXPECT_TRUE(shown(deck->GameOverBack)) << "the results stay";
  }

  CarDeck* deck = nullptr;
  CarNewEvent* rules = nullptr;
  TorkCarCamera* chase = nullptr;
  CameraInbox* inbox = nullptr;
};

TEST_F(ArenaEvents, TurningInPlaceAlternatesThePresetsAndCountsSpins) {
  open("FreeStyleEvent01");
  eng.run_for(1, kFrame);  // past the camera's start easing
  auto* body = truck->get_component<engine::Rigidbody>();
  body->set_is_kinematic(true);
  auto* turn = truck->add_component<Turntable>();
  turn->at = body->position();
  turn->degrees_per_second = 360;
  std::set<std::string> banners;
  for (int i = 0; i < 600; ++i) {
    eng.step(kFrame);
    if (deck->WheelyLabel && deck->WheelyLabel->game_object().active_in_hierarchy())
      banners.insert(deck->WheelyLabel->text());
  }
  // Each preset's change and reset take turns: never the same one twice in a row.
  for (const auto& [change, reset] :
       {std::pair{msg::ChangeDirection, msg::ResetDirection}, std::pair{msg::ChangeAngle, msg::ResetAngle}}) {
    const std::vector<std::string> seen = inbox->named({std::string(change), std::string(reset)});
    ASSERT_GE(seen.size(), 10u) << change << ": about two a turn for ten turns";
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], i % 2 ? reset : change) << change << " " << i;
  }
  EXPECT_TRUE(inbox->named({std::string(msg::ChangeHeight), std::string(msg::ResetHeight)}).empty()) << "on the floor";
  EXPECT_GE(deck->tally.DonutsCounter, 1) << "the Donuts row";
  EXPECT_TRUE(banners.count("Donuts")) << "the banner";
  EXPECT_GT(deck->Points, 0);

  // Lifted clear of the floor, still turning: the camera rises toward 4 above the truck; set
  // down, back toward 8.
  turn->degrees_per_second = 0;
  turn->at = body->position() + Vec3(0, 12, 0);
  eng.run_for(1.5, kFrame);
  EXPECT_EQ(inbox->named({std::string(msg::ChangeHeight), std::string(msg::ResetHeight)}),
            std::vector<std::string>{std::string(msg::ChangeHeight)});
  EXPECT_FLOAT_EQ(chase->NewHeight, 4);
  EXPECT_NEAR(chase->height, 4, 0.5f);
  turn->at = body->position() - Vec3(0, 12, 0);
  eng.run_for(1.5, kFrame);
  EXPECT_EQ(inbox->named({std::string(msg::ChangeHeight), std::string(msg::ResetHeight)}),
            (std::vector<std::string>{std::string(msg::ChangeHeight), std::string(msg::ResetHeight)}));
  EXPECT_FLOAT_EQ(chase->NewHeight, 8);
  EXPECT_NEAR(chase->height, 8, 0.5f);
}

TEST_F(ArenaEvents, TheRaceArenasFinishAfterEveryGateClosesInShowsTheResultsAndEndsTheCamera) {
  open("RacingJamEvent01");
  touch();
  eng.run_for(10, kFrame);
  ASSERT_TRUE(deck->RaceStarted);
  ASSERT_TRUE(deck->Camera->active_self());
  for (std::size_t i = 0; i < deck->Gates.size(); ++i) {
    engine::GameObject* gate = deck->Gates[i].get();
    ASSERT_NE(gate, nullptr) << i;
    const Vec3 at = gate->transform().position();
    put_truck({at.x, 0, at.z});
  }
  ASSERT_EQ(rules->GatesNumber, 0);
  EXPECT_EQ(inbox->first(msg::CloseUp), nullptr) << "not before the finish";
  put_truck(arena::loop_point(arena::finish_s()));
  ASSERT_TRUE(rules->RaceDone);
  EXPECT_NE(inbox->first(msg::CloseUp), nullptr);
  const float from = chase->distance;
  eng.run_for(1, kFrame);
  EXPECT_LT(chase->distance, from) << "closing in toward 8";
  expect_the_end();
}

TEST_F(ArenaEvents, TheFreeStyleEventEndsAtThreeMinutesWithTheResultsAndTheCameraOff) {
  open("FreeStyleEvent01");
  // The clock runs from the level's start: put it 179 s on.
  deck->curseconds = static_cast<float>(engine::Time::time() - 179.0);
  eng.run_for(1.2, kFrame);
  ASSERT_TRUE(rules->RaceDone) << deck->CurTime->text();
  EXPECT_EQ(inbox->first(msg::CloseUp), nullptr) << "the close-up is the race arena's";
  expect_the_end();
}

}  // namespace
}  // namespace game::scenes::testing_levels
