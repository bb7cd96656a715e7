// The floating cash label: its 2 s show, its rise and growth, and a second switch-on during a show.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/ui/world_text.hpp"
#include "game/crush/points_3d_control.hpp"

namespace game {
namespace {

// Runs the cash label on its own engine in steps of 1/30 s and reads the state back from the
// label's object. Switching that object on starts a show: it rises and grows frame by frame, then
// switches itself off and goes back to its start position. The scale is not put back, so it
// carries over from one show to the next.
class Points3DControlTest : public testing::Test {
 protected:
  void SetUp() override {
    label = make_cash_label(eng, nullptr, {0, 2, 0});
    control = label->game_object().get_component<Points3DControl>();
  }
  engine::GameObject& object() { return label->game_object(); }

  engine::Engine eng;
  engine::ui::WorldText* label = nullptr;
  Points3DControl* control = nullptr;
};

TEST_F(Points3DControlTest, StartsHidden) {
  EXPECT_FALSE(object().active_self());
  ASSERT_NE(control, nullptr);
}

TEST_F(Points3DControlTest, AShowRisesForTwoSecondsThenHidesAtItsStart) {
  object().set_active(true);
  eng.run_frames(59, 1.0f / 30);  // 1.97 s
  ASSERT_TRUE(object().active_self());
  EXPECT_NEAR(object().transform().position().y, 2.0f + 59.0f / 30, 1e-3f);  // timing 1: 1 m/s
  EXPECT_NEAR(object().transform().local_scale().x, 1.0f + 59 * 0.001f, 1e-5f);
  EXPECT_FLOAT_EQ(object().transform().local_scale().z, 1.0f);
  // 62 frames come to 2.07 s, a margin past the 2 s that rounding in the summed steps cannot use
  // up.
  eng.run_frames(3, 1.0f / 30);
  EXPECT_FALSE(object().active_self());
  EXPECT_EQ(object().transform().position(), engine::Vec3(0, 2, 0));
  EXPECT_TRUE(control->IsEnabled);
}

TEST_F(Points3DControlTest, EveryShowRunsAgainAndTheScaleKeepsGrowing) {
  for (int show = 0; show < 2; ++show) {
    object().set_active(true);
    eng.run_frames(70, 1.0f / 30);
    EXPECT_FALSE(object().active_self()) << show;
  }
  // Two shows add at least 0.118; a scale reset before each show would end near 1.06.
  EXPECT_GT(object().transform().local_scale().y, 1.0f + 2 * 59 * 0.001f);
}

TEST_F(Points3DControlTest, ASecondSwitchOnDuringAShowChangesNothing) {
  object().set_active(true);
  eng.run_frames(30, 1.0f / 30);
  label->text = "$3";
  object().set_active(true);
  // A show restarted by the second switch-on would be only 1.07 s old here and still visible.
  eng.run_frames(32, 1.0f / 30);  // 2.07 s after the first switch-on
  EXPECT_FALSE(object().active_self());
}

}  // namespace
}  // namespace game
