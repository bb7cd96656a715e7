// The race arena's opponent on the real course: it follows the waypoints round the infield and
// the obstacles, laps, slows in the corners' brake zones, and backs out of a corner it was put in.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/physics.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/common/layers.hpp"
#include "game/scenes/arena_course.hpp"
#include "game/scenes/arena_layout.hpp"
#include "game/truck/opponent_truck.hpp"

namespace game::scenes {
namespace {

using engine::Vec3;

class ArenaOpponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::prefs_use_memory();
    engine::random::seed(11);
    layer::set_layer_names();
    eng.add_system(&world);
    eng.set_scene_registry(&registry);
  }
  void TearDown() override { engine::Physics::set_gravity({0, -9.81f, 0}); }

  void load(const Vec3& at, float heading) {
    registry.add("RacingArenaScene01", 1, [this, at, heading](engine::Engine& e) {
      course = build_arena_course(e, {});
      ai = build_opponent_truck(e, at + Vec3(0, 1.4f, 0), engine::math::euler(Vec3(0, heading, 0)));
      // A middling opponent: truck 2's base with a few parts.
      ai.controller->engineTorque = 5200;
      ai.controller->maxspeed = 90;
      ai.controller->maxEngineRPM = 7100;
      ai.controller->minEngineRPM = 2700;
      ai.controller->brakeTorque = 25000;
    });
    eng.load_scene("RacingArenaScene01");
    engine::Physics::set_gravity({0, -30, 0});  // the race levels' gravity
    eng.step(0.0f);
    eng.run_for(1.0, 1.0f / 60);
    Tork_CarControllerV3& c = *ai.controller;
    c.engineRunning = true;
    c.fuelInput = 1;
    c.canControl = true;
    c.CanMove = true;
  }

  engine::PhysicsWorld world;
  engine::SceneRegistry registry;
  engine::Engine eng;
  ArenaCourse course;
  OpponentTruck ai;
};

TEST_F(ArenaOpponentTest, ItLapsRoundTheInfieldAndTheObstacles) {
  load(arena::opponent_start(), arena::start_heading());
  ASSERT_TRUE(ai.driver->enabled());
  ASSERT_TRUE(ai.driver->navigator);
  int stuck_reverses = 0;
  int last_dir = 1;
  bool slowed_in_a_zone = false;
  for (int i = 0; i < 60 * 150 && ai.driver->lap < 1; ++i) {
    eng.step(1.0f / 60);
    if (ai.controller->direction == -1 && last_dir == 1) ++stuck_reverses;
    last_dir = ai.controller->direction;
    if (ai.driver->inBrakeZone && ai.driver->brakeInput > 0) slowed_in_a_zone = true;
    const Vec3 p = ai.root->transform().position();
    ASSERT_LT(std::fabs(p.x), arena::kHalfX) << "through a wall at frame " << i;
    ASSERT_LT(std::fabs(p.z), arena::kHalfZ) << "through a wall at frame " << i;
  }
  EXPECT_GE(ai.driver->lap, 1);
  EXPECT_EQ(ai.driver->totalWaypointPassed, arena::waypoint_count(1));
  EXPECT_LE(stuck_reverses, 2);
  EXPECT_TRUE(slowed_in_a_zone);
  EXPECT_LT(engine::Time::time(), 80.0);  // a lap of about 790 m
}

TEST_F(ArenaOpponentTest, ItBacksOutOfACorner) {
  // Nose into the near right corner, a metre off both walls.
  load(Vec3(arena::kHalfX - 4, 0, -arena::kHalfZ + 4), 135);
  bool reversed = false;
  for (int i = 0; i < 60 * 8; ++i) {
    eng.step(1.0f / 60);
    reversed |= ai.controller->direction == -1;
  }
  EXPECT_TRUE(reversed);
  // Out of the corner and on its way.
  for (int i = 0; i < 60 * 20 && ai.driver->totalWaypointPassed == 0; ++i) eng.step(1.0f / 60);
  const Vec3 p = ai.root->transform().position();
  EXPECT_GT(std::hypot(p.x - (arena::kHalfX - 4), p.z + arena::kHalfZ - 4), 15);
}

}  // namespace
}  // namespace game::scenes
