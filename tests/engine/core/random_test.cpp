/*
 * Checks the engine's random draws, which come from a generator whose state the calls share:
 * seed() restarts the sequence, and every draw moves it on. Each test therefore seeds first, which
 * makes its draws repeatable.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/random.hpp"

using namespace engine;

TEST(Random, SameSeedSameSequence) {
  random::seed(42);
  std::vector<std::uint32_t> a;
  for (int i = 0; i < 10; ++i) a.push_back(random::next_u32());
  random::seed(42);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(random::next_u32(), a[i]);
  random::seed(43);
  EXPECT_NE(random::next_u32(), a[0]);
}

TEST(Random, RangesHitBothEndsOnlyWhereIncluded) {
  random::seed(7);
  std::set<int> excl, incl;
  for (int i = 0; i < 5000; ++i) {
    // The int range leaves out its upper end, unlike range_inclusive and unlike the float range
    // below, where the upper end is allowed.
    excl.insert(random::range(0, 3));
    incl.insert(random::range_inclusive(100, 102));
  }
  EXPECT_EQ(excl, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(incl, (std::set<int>{100, 101, 102}));
  EXPECT_EQ(random::range(5, 5), 5);  // empty range gives its lower end
  EXPECT_EQ(random::range_inclusive(-3, -3), -3);
  for (int i = 0; i < 1000; ++i) {
    const float f = random::range(-2.0f, 2.0f);
    EXPECT_GE(f, -2.0f);
    EXPECT_LE(f, 2.0f);
    const float v = random::value();
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
  }
}

TEST(Random, InclusiveRangeIsEven) {
  // 100..149 as the slot prizes draw it: every value comes up about as often.
  random::seed(1);
  std::vector<int> hits(50, 0);
  // On average each of the 50 values gets 1000 hits with a spread of about 31, so the limits lie
  // over six deviations away.
  for (int i = 0; i < 50000; ++i) ++hits[random::range_inclusive(100, 149) - 100];
  for (int h : hits) {
    EXPECT_GT(h, 800);
    EXPECT_LT(h, 1200);
  }
}

TEST(Random, HueIsSaturated) {
  random::seed(3);
  for (int i = 0; i < 50; ++i) {
    const Color c = random::hue();
    // Full saturation and brightness mean that the largest channel is 1 and the smallest 0.
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    EXPECT_NEAR(hi, 1.0f, 1e-5f);
    EXPECT_NEAR(lo, 0.0f, 1e-5f);
  }
}
