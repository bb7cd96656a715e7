// The career levels' content as data: every ramp array filled, each group within the gap after
// it, harder groups higher and steeper; the two car rows of exactly 32 and 24 cars within 25 m,
// under the wheel tracks, mixing the kinds and models; the look by state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "game/level/stage_rules.hpp"
#include "game/scenes/level_look.hpp"
#include "game/scenes/level_ramps.hpp"
#include "game/scenes/level_rows.hpp"
#include "game/truck/player_truck.hpp"

namespace game::scenes {
namespace {

using stage::Group;
using stage::Tier;

struct TierShape {
  float highest = 0, steepest = 0, mean_height = 0;
};

TierShape shape_of(Tier t) {
  TierShape s;
  int kickers = 0;
  for (int g = 0; g < stage::kGroups; ++g)
    for (const RampGroupSpec& spec : ramp_groups(static_cast<Group>(g), t))
      for (const RampPiece& p : spec.pieces)
        if (p.kind == RampPiece::Kind::Kicker) {
          s.highest = std::max(s.highest, p.height);
          s.steepest = std::max(s.steepest, std::atan2(p.height, p.length));
          s.mean_height += p.height;
          ++kickers;
        }
  s.mean_height /= static_cast<float>(std::max(kickers, 1));
  return s;
}

TEST(LevelContent, EveryRampArrayHoldsGroupsWithinTheirGap) {
  for (int g = 0; g < stage::kGroups; ++g)
    for (int t = 0; t < stage::kTiers; ++t) {
      const auto group = static_cast<Group>(g);
      const auto& specs = ramp_groups(group, static_cast<Tier>(t));
      EXPECT_GE(specs.size(), 2u) << g << " " << t;
      for (const RampGroupSpec& spec : specs) {
        EXPECT_LE(spec.extent(), stage::gap_after(group)) << g << " " << t;
        ASSERT_FALSE(spec.pieces.empty());
        // Kickers one after another, none over the next; the last piece leads onto the row.
        for (std::size_t i = 1; i < spec.pieces.size(); ++i)
          EXPECT_GE(spec.pieces[i].z, spec.pieces[i - 1].end() - 1e-4f) << g << " " << t;
        const RampPiece& last = spec.pieces.back();
        EXPECT_EQ(last.kind, RampPiece::Kind::CarRamp);
        EXPECT_FLOAT_EQ(last.z + last.length, stage::gap_after(group));
        EXPECT_EQ(spec.pieces.size(), static_cast<std::size_t>(g) + 2);  // one to four kickers
        for (const RampItem& item : spec.items) EXPECT_GE(item.at.z, -3) << g << " " << t;
      }
    }
}

TEST(LevelContent, HarderRampsAreHigherAndSteeper) {
  const TierShape easy = shape_of(Tier::Easy), medium = shape_of(Tier::Medium), hard = shape_of(Tier::Hard);
  EXPECT_LT(easy.mean_height, medium.mean_height);
  EXPECT_LT(medium.mean_height, hard.mean_height);
  EXPECT_LT(easy.highest, medium.highest);
  EXPECT_LT(medium.highest, hard.highest);
  EXPECT_LT(easy.steepest, medium.steepest);
  EXPECT_LT(medium.steepest, hard.steepest);
}

TEST(LevelContent, CoinsRideOverTheKickersArcs) {
  const RampPiece k{RampPiece::Kind::Kicker, 10, 9, 2.2f};
  const auto coins = arc_coins(k, 3);
  ASSERT_EQ(coins.size(), 3u);
  for (std::size_t i = 0; i < coins.size(); ++i) {
    EXPECT_GT(coins[i].at.z, k.z + k.length);
    EXPECT_GT(coins[i].at.y, 1.6f);
    if (i) {
      EXPECT_GT(coins[i].at.z, coins[i - 1].at.z);
    }
  }
  // Up then down: the middle one is the highest.
  EXPECT_GT(coins[1].at.y, coins[0].at.y - 0.5f);
  EXPECT_GT(coins[1].at.y, coins[2].at.y);
}

TEST(LevelContent, CarRowsHoldTheirCountUnderTheWheels) {
  for (bool newer : {true, false}) {
    const auto row = car_row(newer);
    EXPECT_EQ(row.size(), newer ? 32u : 24u);
    const float scale = newer ? rows::kNewScale : 1.0f;
    const float half_width = 0.9f * scale, half_length = 2.1f * scale;
    std::set<std::string> kinds;
    bool newer_model = false, older_model = false;
    for (const CrushableCarOptions& o : row) {
      kinds.insert(o.tag);
      (o.IsNewCar ? newer_model : older_model) = true;
      EXPECT_GE(o.position.z - half_width, 0) << newer;
      EXPECT_LE(o.position.z + half_width, rows::kRowLength) << newer;
      EXPECT_FLOAT_EQ(o.position.y, 0);
      // Across the lane, a wheel track over its middle part.
      EXPECT_NEAR(std::fabs(o.yaw), 90, 1e-4f);
      const float near_end = std::fabs(o.position.x) - half_length, far_end = std::fabs(o.position.x) + half_length;
      EXPECT_LT(near_end + 0.3f, player_truck::kWheelX);
      EXPECT_GT(far_end - 0.3f, player_truck::kWheelX);
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"Cars01", "Cars03", "Cars04"}));
    EXPECT_TRUE(newer_model);
    EXPECT_TRUE(older_model);
    // No two cars in one place: same line, at least a car's width apart.
    for (std::size_t i = 0; i < row.size(); ++i)
      for (std::size_t j = i + 1; j < row.size(); ++j)
        if (row[i].position.x == row[j].position.x) {
          EXPECT_GE(std::fabs(row[i].position.z - row[j].position.z), 2 * half_width);
        }
  }
}

TEST(LevelContent, NightOnlyInTheSecondAndThirdStates) {
  for (int s = 0; s <= 10; ++s) {
    const LevelLook& l = level_look(s);
    EXPECT_EQ(l.night, s == 2 || s == 3) << s;
    if (l.night) {
      EXPECT_LT(l.sky_top.r + l.sky_top.g + l.sky_top.b, 0.3f);
      EXPECT_EQ(l.sun_intensity, 0);
    } else {
      EXPECT_GT(l.sun_intensity, 0.5f) << s;
    }
    EXPECT_LT(l.fog_start, l.fog_end);
  }
  EXPECT_EQ(&level_look(0), &level_look(1));
}

}  // namespace
}  // namespace game::scenes
