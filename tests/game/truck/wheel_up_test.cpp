// The wheel-up flags the wheelie judging reads: tested under each main wheel where wheelies are
// judged (plain events and arenas), left alone elsewhere, and tested again from the frame the truck
// becomes judged.
#include <gtest/gtest.h>

#include <array>

#include "tests/game/truck/truck_rig.hpp"

namespace game {
namespace {

using testing_rig::TruckTest;

std::array<bool, 4> flags(const TorkCarControllerV2& d) {
  return {d.FrontLeftUp, d.FrontRightUp, d.BackLeftUp, d.BackRightUp};
}

constexpr std::array<bool, 4> kAllUp{true, true, true, true};
constexpr std::array<bool, 4> kAllDown{false, false, false, false};

class WheelUpTest : public TruckTest {};

TEST_F(WheelUpTest, TheFlagsFollowTheGroundOnlyWhereWheeliesAreJudged) {
  struct Case {
    const char* scene;
    bool judged;
  };
  for (const Case& c : {Case{"Event01", true}, Case{"FreeStyleArenaScene01", true}, Case{"Scene01", false},
                        Case{"RacingScene01", false}}) {
    SCOPED_TRACE(c.scene);
    load(c.scene, {.position = {0, 40, 0}});
    frames(5);  // falling: nothing under any wheel within reach
    EXPECT_EQ(flags(*rig.drive), c.judged ? kAllUp : kAllDown);
  }
}

TEST_F(WheelUpTest, ATruckThatBecomesJudgedTestsItsWheelsAgainAtOnce) {
  load("Scene01", {.position = {0, 8, 0}});
  frames(3);
  ASSERT_EQ(flags(*rig.drive), kAllDown) << "not judged in a career level";
  rig.drive->Event = true;  // a plain event judges wheelies
  frames(1);
  EXPECT_EQ(flags(*rig.drive), kAllUp) << "in the air";
  for (int i = 0; i < 240 && flags(*rig.drive) != kAllDown; ++i) frames(1);
  EXPECT_EQ(flags(*rig.drive), kAllDown) << "landed on all four";
  rig.drive->Event = false;
  rig.truck->transform().set_position({0, 40, 0});
  frames(3);
  EXPECT_EQ(flags(*rig.drive), kAllDown) << "no longer judged: left as they were";
}

}  // namespace
}  // namespace game
