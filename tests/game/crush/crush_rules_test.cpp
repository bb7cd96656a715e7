// The pay rules of a crushable car as pure functions: first hits, glass panes, the extra payment
// and the label text.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "game/crush/crush_rules.hpp"

namespace game::crush {
namespace {

struct FirstHitCase {
  float collision;
  bool wheels;
  int points;
  bool tears;
};

TEST(CrushRules, FirstHitPayments) {
  const FirstHitCase cases[] = {
      {50.0f, true, 2, false},                             // exactly 50 is not a very hard hit
      {50.01f, true, 5, true},                             // capped at 5
      {1000.0f, true, 5, true}, {80.0f, false, 2, false},  // no wheels to tear: the plain cap
      {0.2f, true, 0, false},                              // 0.4 rounds to 0: pays nothing
      {0.75f, false, 2, false},                            // 1.5 goes to the even 2
      {0.25f, false, 0, false},                            // 0.5 goes to the even 0
      {0.6f, false, 1, false},                             // 1.2
      {1.25f, false, 2, false},                            // 2.5 goes to 2, at the cap anyway
      {0.0f, true, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "collision " << c.collision << " wheels " << c.wheels);
    const FirstHit hit = first_hit_payment(c.collision, c.wheels);
    EXPECT_EQ(hit.points, c.points);
    EXPECT_EQ(hit.tears_wheels, c.tears);
  }
}

TEST(CrushRules, NanStrengthPaysNothingAndTearsNothing) {
  const FirstHit hit = first_hit_payment(std::nanf(""), true);
  EXPECT_EQ(hit.points, 0);
  EXPECT_FALSE(hit.tears_wheels);
}

TEST(CrushRules, GlassPayments) {
  const std::pair<float, int> cases[] = {
      {2.6f, 2},  {1.2f, 1}, {0.4f, 2},  // rounds to 0: the default 2
      {1.5f, 2},  {2.5f, 2}, {0.5f, 2},  // 0.5 rounds to 0
      {1.49f, 1}, {3.5f, 2}, {-1.0f, 2}, {100.0f, 2},
  };
  for (const auto& [collision, points] : cases) {
    SCOPED_TRACE(collision);
    EXPECT_EQ(glass_payment(collision), points);
  }
}

TEST(CrushRules, PaneSeriesDoublesAndSaturates) {
  EXPECT_EQ(next_pane_payment(2), 4);
  EXPECT_EQ(next_pane_payment(1), 2);
  EXPECT_EQ(next_pane_payment(INT_MAX / 2 + 1), INT_MAX);
  EXPECT_EQ(next_pane_payment(INT_MAX), INT_MAX);
}

TEST(CrushRules, ExtraPaymentFallsDueOnTheFifteenthHit) {
  for (int before = 0; before < 20; ++before) EXPECT_EQ(extra_payment_due(before), before == 14) << before;
}

TEST(CrushRules, SinkFloor) {
  EXPECT_TRUE(may_sink(0.0f));
  EXPECT_TRUE(may_sink(-0.0299f));
  EXPECT_FALSE(may_sink(-0.03f));
  EXPECT_FLOAT_EQ(clamp_to_floor(-0.05f), -0.03f);
  EXPECT_FLOAT_EQ(clamp_to_floor(-0.01f), -0.01f);
}

TEST(CrushRules, LabelText) {
  EXPECT_EQ(cash_label_text(2), "$2");
  EXPECT_EQ(cash_label_text(0), "$0");
  EXPECT_EQ(cash_label_text(14), "$14");
}

}  // namespace
}  // namespace game::crush
