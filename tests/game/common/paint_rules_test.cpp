// The paint rules: browsing wraps, the position text, the index check, ownership and prices.
#include <gtest/gtest.h>

#include "engine/prefs/prefs.hpp"
#include "game/common/keys.hpp"
#include "game/common/paint_rules.hpp"

namespace game::paint {
namespace {

// Exercises the list arithmetic behind browsing paints and the ownership flags kept in the prefs.
// Index rules are checked with plain numbers; ownership is checked by writing a flag and reading
// it back through the rule.
TEST(PaintRules, BrowsingWrapsAtBothEnds) {
  struct Row {
    int index, count, next, previous;
  };
  // An empty list gives 0 both ways. A negative index is not reset going forward, -2 becomes -1,
  // but going back it wraps to the last entry, 5.
  for (const Row& r : {Row{0, 6, 1, 5}, Row{5, 6, 0, 4}, Row{0, 1, 0, 0}, Row{0, 0, 0, 0}, Row{-2, 6, -1, 5}}) {
    EXPECT_EQ(next_index(r.index, r.count), r.next) << r.index << "/" << r.count;
    EXPECT_EQ(previous_index(r.index, r.count), r.previous) << r.index << "/" << r.count;
  }
  EXPECT_EQ(position_text(0, 6), "1/6");
  EXPECT_EQ(position_text(5, 6), "6/6");
}

TEST(PaintRules, AStoredIndexOutsideItsListReadsZero) {
  for (auto [stored, count, want] : {std::tuple{3, 6, 3}, {5, 6, 5}, {6, 6, 0}, {40, 6, 0}, {-1, 6, 0}, {0, 0, 0}})
    EXPECT_EQ(checked_index(stored, count), want) << stored;
}

TEST(PaintRules, EntryZeroIsOwnedEverywhereOthersByTheirFlag) {
  engine::prefs_use_memory();
  engine::Prefs& p = engine::prefs();
  EXPECT_TRUE(body_owned(p, 7, 0));
  EXPECT_TRUE(wheels_owned(p, 7, 0));
  EXPECT_FALSE(body_owned(p, 5, 3));
  // The flag's value here is the entry's own index, 3, not 1.
  p.set_int(keys::CurCustomBody(5, 3), 3);
  EXPECT_TRUE(body_owned(p, 5, 3));
  EXPECT_FALSE(wheels_owned(p, 5, 3)) << "body and wheel flags are apart";
  EXPECT_EQ(price_text(1000, 10), "$1000 Or G10");
  EXPECT_EQ(price_text_arabic(200, 2), "$200او جيز2");
}

}  // namespace
}  // namespace game::paint
