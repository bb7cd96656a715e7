// The arena scenes loaded whole, with physics: every name at its list index (28 to 45) with what
// its kind is made of; in "RacingArenaScene01" the countdown's lights, the opponent lapping round
// the obstacles, the gates passed in order (each sinks) before the finish counts; a free-style
// arena ending at 3:00; the race arenas' position label by state; the brake button kept hidden
// until a race's countdown.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/gestures.hpp"
#include "game/common/scenes.hpp"
#include "game/common/tags.hpp"
#include "game/effects/ios_post_effects.hpp"
#include "game/effects/shader_database.hpp"
#include "game/level/car_deck.hpp"
#include "game/level/level_props.hpp"
#include "game/scenes/arena_layout.hpp"
#include "game/truck/cameras/tork_car_camera.hpp"
#include "game/truck/car_new_event.hpp"
#include "game/truck/dual_stick.hpp"
#include "game/truck/pedals.hpp"
#include "level_fixture.hpp"

namespace game::scenes::testing_levels {
namespace {

using engine::Vec3;

class ArenaScenes : public LevelSceneTest {
 protected:
  void open(const std::string& scene, int state = 1) {
    engine::random::seed(5);
    handoff::SellectControlDeck::CurrentState = state;
    ASSERT_TRUE(eng.load_scene(scene));
    truck = eng.find_with_tag("Player");
    ASSERT_NE(truck, nullptr);
    deck = truck->get_component<CarDeck>();
    ASSERT_NE(deck, nullptr);
    rules = truck->get_component<CarNewEvent>();
    ASSERT_NE(rules, nullptr);
    eng.step(1.0f / 60);
  }
  // The truck put down at `at` (standing, facing along the loop), then a few frames.
  void put_truck(const Vec3& at) {
    auto* body = truck->get_component<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    body->set_velocity(Vec3(0));
    body->set_position(at + Vec3(0, 1.4f, 0));
    eng.run_for(0.1, 1.0f / 60);
  }
  bool active(const CarDeck::Object& o) const { return o && o->active_in_hierarchy(); }
  std::string cash_text() const { return deck->Cash ? deck->Cash->text() : std::string("<none>"); }

  CarDeck* deck = nullptr;
  CarNewEvent* rules = nullptr;
};

TEST_F(ArenaScenes, EveryNameLoadsAtItsIndexWithWhatItsKindIsMadeOf) {
  struct Kind {
    Mode mode;
    bool race;
  };
  for (const Kind kind : {Kind{Mode::Jam, true}, Kind{Mode::FreeStyle, false}}) {
    for (int state = 1; state <= 9; ++state) {
      const std::string name = *scene::level_scene(kind.mode, state);
      const engine::SceneInfo* info = registry.by_name(name);
      ASSERT_NE(info, nullptr) << name;
      EXPECT_EQ(info->build_index, *scene::build_index(name)) << name;
      EXPECT_GE(info->build_index, 28) << name;
      EXPECT_LE(info->build_index, 45) << name;
      engine::log::Capture log;
      open(name, state);
      eng.run_for(0.5, 1.0f / 60);
      for (const auto& line : log.lines())
        EXPECT_NE(line.level, engine::log::Level::Error) << name << ": " << line.text;
      EXPECT_TRUE(rules->IsArena) << name;
      EXPECT_TRUE(deck->IsArena) << name;
      EXPECT_EQ(deck->IsRacing, kind.race) << name;
      EXPECT_NE(eng.find_object_of_type<DemoDualStickShooterCharaVx>(), nullptr) << name << ": the sticks";
      ASSERT_TRUE(deck->Camera) << name;
      auto* chase = deck->Camera->get_component<TorkCarCamera>();
      ASSERT_NE(chase, nullptr) << name;
      EXPECT_FLOAT_EQ(chase->GameOrient, arena::start_heading()) << name;
      EXPECT_FLOAT_EQ(chase->LimitCamAngle, 15) << name;
      EXPECT_NE(chase->EndMusic, nullptr) << name;
      const auto ramps = eng.find_all_with_tag(tag::JumpingRamp);
      if (kind.race) {
        // The fly-through shows one gate at a time: the level controller holds them all.
        EXPECT_EQ(static_cast<int>(deck->Gates.size()), arena::gate_count(state)) << name;
        for (const auto& g : deck->Gates) {
          ASSERT_TRUE(g) << name;
          EXPECT_EQ(g->tag, tag::Gate) << name;
          EXPECT_NE(g->get_component<GateControl>(), nullptr) << name;
        }
        EXPECT_EQ(deck->TotalGates, arena::gate_count(state)) << name;
        ASSERT_TRUE(deck->AIPos) << name;
        EXPECT_TRUE(deck->AIPos->waypointsContainer) << name;
        EXPECT_TRUE(deck->AIPos->navigator) << name << ": the walkable mesh";
        EXPECT_TRUE(deck->RaceCamera && deck->RaceCamera->game_object().active_in_hierarchy()) << name;
        EXPECT_FALSE(deck->Camera->active_self()) << name << ": the chase waits for the first touch";
        EXPECT_TRUE(deck->CoinControl) << name;
        EXPECT_TRUE(deck->RedLight && deck->YellowLight && deck->GreenLight) << name;
        EXPECT_TRUE(ramps.empty()) << name;
      } else {
        EXPECT_TRUE(eng.find_all_with_tag(tag::Gate).empty()) << name;
        EXPECT_FALSE(deck->AICarController) << name;
        EXPECT_TRUE(deck->Camera->active_in_hierarchy()) << name;
        EXPECT_GE(ramps.size(), 6u) << name;
        EXPECT_NE(eng.find_object_of_type<EventTriggerExplosion>(), nullptr) << name;
      }
    }
  }
}

TEST_F(ArenaScenes, TheFlyThroughThenTheChaseAndTheCountdownTakesTheLampsCapsOff) {
  open("RacingArenaScene01");
  eng.run_for(1.5, 1.0f / 60);
  EXPECT_EQ(deck->RaceCamera->cameraMode, CameraMode::FPS) << "the fly-through through the gates";
  // All three lamps under their caps until the countdown says so.
  auto lamps = [&] {
    return std::string(active(deck->RedLight) ? "c" : "R") + (active(deck->YellowLight) ? "c" : "Y") +
           (active(deck->GreenLight) ? "c" : "G");
  };
  EXPECT_EQ(lamps(), "ccc");
  touch();
  eng.run_for(0.2, 1.0f / 60);
  EXPECT_TRUE(deck->Camera->active_self());
  EXPECT_FALSE(deck->RaceCamera->game_object().active_self());
  EXPECT_EQ(lamps(), "ccc");
  eng.run_for(3.0, 1.0f / 60);
  EXPECT_EQ(lamps(), "Rcc") << "at \"2\"";
  eng.run_for(3.0, 1.0f / 60);
  EXPECT_EQ(lamps(), "RYc") << "at \"1\"";
  eng.run_for(3.0, 1.0f / 60);
  EXPECT_EQ(lamps(), "ccG") << "green alone at \"GO\"";
  EXPECT_TRUE(deck->RaceStarted);
}

// Opponents of several draws (the seed picks the truck and its parts) lap the course round the
// infield and the obstacles, never through a wall.
TEST_F(ArenaScenes, TheOpponentLapsRoundTheObstacles) {
  for (const std::uint32_t seed : {1u, 3u, 4u, 6u}) {
    engine::random::seed(seed);
    ASSERT_TRUE(eng.load_scene("RacingArenaScene01"));
    truck = eng.find_with_tag("Player");
    deck = truck->get_component<CarDeck>();
    eng.step(1.0f / 60);
    touch();
    eng.run_for(10, 1.0f / 60);
    ASSERT_TRUE(deck->RaceStarted) << seed;
    Tork_AICarController& ai = *deck->AIPos;
    for (int i = 0; i < 60 * 60 && ai.lap < 1; ++i) {
      eng.step(1.0f / 60);
      const Vec3 p = ai.transform().position();
      ASSERT_LT(std::fabs(p.x), arena::kHalfX) << "seed " << seed << ": through a wall at frame " << i;
      ASSERT_LT(std::fabs(p.z), arena::kHalfZ) << "seed " << seed << ": through a wall at frame " << i;
    }
    EXPECT_EQ(ai.lap, 1) << "seed " << seed << ", truck " << deck->AiCurCar;
    EXPECT_EQ(ai.totalWaypointPassed, arena::waypoint_count(1)) << "seed " << seed;
  }
}

TEST_F(ArenaScenes, GatesSinkInTurnAndTheFinishCountsOnlyAfterTheLast) {
  open("RacingArenaScene01");
  touch();
  eng.run_for(0.2, 1.0f / 60);
  const int total = deck->TotalGates;
  ASSERT_GE(total, 3);
  ASSERT_EQ(static_cast<int>(deck->Gates.size()), total);
  EXPECT_TRUE(active(deck->Gates[0]));
  EXPECT_TRUE(active(deck->Gates[1]));
  EXPECT_FALSE(active(deck->Gates[2])) << "two gates show from the countdown";

  eng.run_for(9.5, 1.0f / 60);
  ASSERT_TRUE(deck->RaceStarted);
  // The finish before the gates: nothing.
  put_truck(arena::loop_point(arena::finish_s()));
  EXPECT_FALSE(rules->RaceDone);

  for (int i = 0; i < total; ++i) {
    engine::GameObject* gate = deck->Gates[static_cast<std::size_t>(i)].get();
    ASSERT_NE(gate, nullptr) << i;
    auto* control = gate->get_component<GateControl>();
    const Vec3 at = gate->transform().position();
    put_truck({at.x, 0, at.z});
    EXPECT_TRUE(control->SinkNow) << "gate " << i;
    EXPECT_FALSE(gate->get_component<engine::BoxCollider>()->enabled()) << "gate " << i;
    EXPECT_EQ(deck->GatesNumber, total - 1 - i) << "gate " << i;
    EXPECT_EQ(rules->GatesNumber, total - 1 - i) << "gate " << i;
    if (i + 2 < total) {
      EXPECT_TRUE(active(deck->Gates[static_cast<std::size_t>(i + 2)])) << "the one two ahead";
    }
    EXPECT_LT(gate->transform().position().y, at.y) << "sinking";
  }
  eng.run_for(2.5, 1.0f / 60);
  for (const auto& g : deck->Gates) EXPECT_FALSE(g) << "gone below -15";

  put_truck(arena::loop_point(arena::finish_s()));
  EXPECT_TRUE(rules->RaceDone);
  EXPECT_FLOAT_EQ(deck->Camera->get_component<TorkCarCamera>()->NewDistance, 8) << "CloseUp";
}

TEST_F(ArenaScenes, AFreeStyleArenaEndsAtThreeMinutes) {
  open("FreeStyleArenaScene01");
  const double t0 = engine::Time::time();
  // The clock runs from the level's start; put it 175 s on and let it catch up its minutes.
  deck->curseconds = static_cast<float>(t0 - 175.0);
  eng.run_for(4.8, 1.0f / 60);
  EXPECT_FALSE(deck->Smashed);
  EXPECT_FALSE(rules->RaceDone);
  EXPECT_EQ(deck->CurTime->text(), "2:59/3:00");
  eng.run_for(0.3, 1.0f / 60);
  EXPECT_TRUE(deck->Smashed);
  EXPECT_TRUE(rules->RaceDone) << "the truck's free-style finish";
}

// States 1 to 3 take the points to win from the difficulty table (a stored 0 counts as "Normal");
// from state 4 on the arena's own value shows, never "0/0", which would win with no points.
TEST_F(ArenaScenes, AFreeStyleArenaShowsPointsToWinInEveryState) {
  const struct {
    int state;
    const char* label;
  } cases[] = {{1, "0/25"}, {3, "0/35"}, {4, "0/45"}, {6, "0/55"}, {9, "0/70"}};
  for (const auto& c : cases) {
    const std::string name = *scene::level_scene(Mode::FreeStyle, c.state);
    open(name, c.state);
    EXPECT_EQ(cash_text(), c.label) << name;
  }
}

TEST_F(ArenaScenes, TheRaceArenasPositionLabelByState) {
  struct Case {
    int state, waypoints, gates;
    const char* label;
  };
  const Case cases[] = {
      {1, 4, 2, "2/2"}, {1, 3, 2, "1/2"}, {2, 3, 2, "2/2"}, {2, 2, 2, "1/2"},
      {3, 2, 2, "2/2"}, {3, 0, 0, "1/2"}, {4, 9, 0, "0/2"}, {9, 9, 0, "0/2"},  // states 4 to 9 leave the label
  };
  for (const Case& c : cases) {
    const std::string name = *scene::level_scene(Mode::Jam, c.state);
    open(name, c.state);
    EXPECT_EQ(cash_text(), "0/2") << name;
    EXPECT_TRUE(deck->Cash->game_object().active_in_hierarchy()) << name;
    ASSERT_GE(deck->TotalGates, c.gates) << name;
    deck->RaceStarted = true;
    deck->AIPos->totalWaypointPassed = c.waypoints;
    deck->GatesNumber = deck->TotalGates - c.gates;
    eng.step(1.0f / 60);
    EXPECT_EQ(cash_text(), c.label) << name << " w " << c.waypoints << " g " << c.gates;
  }
}

TEST_F(ArenaScenes, TheBrakeButtonWaitsForTheCountdown) {
  struct Case {
    const char* scene;
    bool brake_in_race;  // race arenas drive by the sticks: no brake pedal
  };
  for (const Case c : {Case{"RacingScene01", true}, Case{"RacingArenaScene01", false}}) {
    open(c.scene);
    eng.run_for(0.5, 1.0f / 60);
    auto* buttons = eng.find_object_of_type<TorkMobileButtons>();
    ASSERT_NE(buttons, nullptr) << c.scene;
    ASSERT_TRUE(buttons->brakeButton) << c.scene;
    EXPECT_FALSE(buttons->brakeButton->active_self()) << c.scene << ": before the first touch";
    EXPECT_FALSE(buttons->gasButton->active_self()) << c.scene << ": before the first touch";
    touch();
    eng.run_for(0.2, 1.0f / 60);
    EXPECT_EQ(buttons->brakeButton->active_self(), c.brake_in_race) << c.scene;
    EXPECT_TRUE(buttons->gasButton->active_self()) << c.scene;
  }
}

}  // namespace
}  // namespace game::scenes::testing_levels

namespace game::scenes::testing_levels {
namespace {

// The shader warm-up's black cover goes on the camera that shows at load; the camera switched on
// at the first touch shows the countdown uncovered, and on the phones' look its picture reaches
// the screen through the final blit. The gates counter waits for the countdown.
TEST_F(ArenaScenes, TheCountdownIsNotCoveredByTheWarmUp) {
  engine::QualitySettings::set_quality_level(0);
  struct Case {
    const char* scene;
    bool gates_counter;
  };
  for (const Case c : {Case{"RacingScene01", false}, Case{"RacingArenaScene01", true}}) {
    open(c.scene);
    ASSERT_TRUE(deck->RaceCamera && deck->MyWheelCam) << c.scene;
    auto* opening = deck->RaceCamera->game_object().get_component_in_children<engine::Camera>();
    ASSERT_NE(opening, nullptr) << c.scene;
    EXPECT_NE(opening->game_object().get_component<ShaderDatabase>(), nullptr) << c.scene;
    if (c.gates_counter) {
      EXPECT_FALSE(deck->CarsLeftLabel->game_object().active_self()) << c.scene;
    }
    touch();
    eng.run_for(0.5, 1.0f / 60);
    EXPECT_TRUE(deck->MyWheelCam->active_in_hierarchy()) << c.scene;
    EXPECT_EQ(deck->MyWheelCam->get_component<ShaderDatabase>(), nullptr) << c.scene;
    auto* blit = eng.find_object_of_type<IOSPostEffectsFinalBlit>();
    ASSERT_NE(blit, nullptr) << c.scene;
    EXPECT_NE(blit->chain(), nullptr) << c.scene;
    EXPECT_EQ(blit->chain(), deck->MyWheelCam->get_component<IOSPostEffects>()) << c.scene;
    if (c.gates_counter) {
      EXPECT_TRUE(deck->CarsLeftLabel->game_object().active_self()) << c.scene;
    }
  }
}

}  // namespace
}  // namespace game::scenes::testing_levels
