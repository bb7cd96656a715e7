// `KillEngine`, the kill-only operation the truck's rules use at the finish and at a wreck: it
// stops a running, starting, stalled or stopped engine for good, where the toggle would start a
// stopped one or ignore a starting one, and does nothing once the truck is dead.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "tests/game/truck/truck_rig.hpp"

namespace game::testing_rig {
namespace {

using engine::Physics;

TEST_F(TruckTest, KillEngineStopsTheEngineFromEveryState) {
  struct Case {
    const char* state;
    bool run_at_awake;
    double after;  // seconds from set-up before the kill
    bool stall;    // the engine stalled: not running, not starting
  };
  const Case cases[] = {
      {"starting, not yet running", true, 0.5, false},
      {"starting, already running", true, 1.5, false},
      {"running", true, 2.5, false},
      {"stalled", true, 2.5, true},
      {"stopped", false, 0.5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    engine::log::Capture log;
    RigOptions o;
    o.runEngineAtAwake = c.run_at_awake;
    Rig& r = load(std::string("RacingScene01"), o);
    TorkCarControllerV2& d = *r.drive;
    seconds(c.after);
    if (c.stall) d.engineRunning = false;
    d.KillEngine();
    EXPECT_TRUE(d.Dead);
    EXPECT_FALSE(d.engineRunning);
    EXPECT_FALSE(d.engineStarting);
    EXPECT_FALSE(d.canControl);
    EXPECT_FALSE(d.enabled());
    EXPECT_FLOAT_EQ(Physics::gravity().y, -9.81f);
    // A start under way never completes.
    seconds(2.5);
    EXPECT_FALSE(d.engineRunning);
    EXPECT_FALSE(d.engineStarting);
    EXPECT_EQ(log.count("Engine Killed"), 1u);

    // Once dead, nothing more: no second kill, no start.
    d.KillEngine();
    seconds(1.5);
    EXPECT_EQ(log.count("Engine Killed"), 1u);
    EXPECT_FALSE(d.engineRunning);
  }
}

}  // namespace
}  // namespace game::testing_rig
