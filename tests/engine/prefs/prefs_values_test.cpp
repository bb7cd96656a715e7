// What a key reads as after a sequence of writes: presence, the three kinds, the boolean rule and
// defaults on a kind mismatch, checked in memory and again after a round trip through a file.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/prefs.hpp"
#include "prefs_test_files.hpp"

namespace {

using engine::Prefs;

// Runs a table of write sequences on the key "K" through a new store and checks what the getters
// answer, first in memory, then in a file before and after it is closed and reopened. A Case pairs
// the writes with the expected reads, and an empty optional means that the getter must hand back
// the caller's default. The other tests use stores of their own to check deletes of committed
// keys, exact float bits, the count of pending changes and the replacement of the current store.
struct Case {
  const char* name;
  std::function<void(Prefs&)> writes;  // all on the key "K"
  bool has;
  std::optional<int> as_int;  // nullopt: not an int, so get_int gives the default
  std::optional<float> as_float;
  std::optional<std::string> as_string;
  bool as_bool;
};

// Built once on the first call and returned by reference, so the elements keep their addresses;
// the file test relies on that to work out a case's index.
const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      {"absent", [](Prefs&) {}, false, {}, {}, {}, false},
      {"int 5", [](Prefs& p) { p.set_int("K", 5); }, true, 5, {}, {}, false},
      {"int 1 is true", [](Prefs& p) { p.set_int("K", 1); }, true, 1, {}, {}, true},
      {"int 2 is not true", [](Prefs& p) { p.set_int("K", 2); }, true, 2, {}, {}, false},
      {"int -1 is not true", [](Prefs& p) { p.set_int("K", -1); }, true, -1, {}, {}, false},
      {"int 0 is present", [](Prefs& p) { p.set_int("K", 0); }, true, 0, {}, {}, false},
      {"int minimum",
       [](Prefs& p) { p.set_int("K", std::numeric_limits<int>::min()); },
       true,
       std::numeric_limits<int>::min(),
       {},
       {},
       false},
      {"bool true stores 1", [](Prefs& p) { p.set_bool("K", true); }, true, 1, {}, {}, true},
      {"bool false stores 0", [](Prefs& p) { p.set_bool("K", false); }, true, 0, {}, {}, false},
      {"float 1 is not true", [](Prefs& p) { p.set_float("K", 1.0f); }, true, {}, 1.0f, {}, false},
      {"float fraction", [](Prefs& p) { p.set_float("K", 0.1f); }, true, {}, 0.1f, {}, false},
      {"string \"1\" is not true", [](Prefs& p) { p.set_string("K", "1"); }, true, {}, {}, "1", false},
      {"empty string is present", [](Prefs& p) { p.set_string("K", ""); }, true, {}, {}, "", false},
      {"last kind wins",
       [](Prefs& p) {
         // The string must push out the int: get_int gives its default and get_bool is false,
         // although a 1 was written first.
         p.set_int("K", 1);
         p.set_string("K", "x");
       },
       true,
       {},
       {},
       "x",
       false},
      {"overwrite int",
       [](Prefs& p) {
         p.set_int("K", 1);
         p.set_int("K", 7);
       },
       true,
       7,
       {},
       {},
       false},
      {"deleted",
       [](Prefs& p) {
         // Both steps fall into one commit in the file test, so the key never had a row there and
         // must still be absent after reopening.
         p.set_int("K", 3);
         p.delete_key("K");
       },
       false,
       {},
       {},
       {},
       false},
      {"deleted then set",
       [](Prefs& p) {
         // Three changes to one key before a single commit: only the last may show, so neither the
         // int 3 nor the delete can surface after reopening.
         p.set_int("K", 3);
         p.delete_key("K");
         p.set_float("K", 2.5f);
       },
       true,
       {},
       2.5f,
       {},
       false},
      {"all deleted",
       [](Prefs& p) {
         p.set_int("K", 3);
         p.set_int("L", 4);
         p.delete_all();
       },
       false,
       {},
       {},
       {},
       false},
      {"all deleted then set",
       [](Prefs& p) {
         // The values differ on purpose of the check: 1 reads as true, while a surviving 3 would
         // read as false.
         p.set_int("K", 3);
         p.delete_all();
         p.set_int("K", 1);
       },
       true,
       1,
       {},
       {},
       true},
  };
  return table;
}

// Asks for the value with and without an explicit default, because the two together tell a stored
// zero or empty string from a missing one.
void expect_reads(const Prefs& p, const Case& c) {
  SCOPED_TRACE(c.name);
  EXPECT_EQ(p.has_key("K"), c.has);
  EXPECT_EQ(p.get_int("K"), c.as_int.value_or(0));
  // For "int 0 is present" the line above gives 0 whether or not the key is found; here a stored 0
  // gives 0 and a missing one -77.
  EXPECT_EQ(p.get_int("K", -77), c.as_int.value_or(-77));
  EXPECT_EQ(p.get_float("K"), c.as_float.value_or(0.0f));
  EXPECT_EQ(p.get_float("K", 9.5f), c.as_float.value_or(9.5f));
  EXPECT_EQ(p.get_string("K"), c.as_string.value_or(""));
  EXPECT_EQ(p.get_string("K", "dflt"), c.as_string.value_or("dflt"));
  // Only the int 1 counts as true; the int 2, the float 1.0f and the string "1" all read as false.
  EXPECT_EQ(p.get_bool("K"), c.as_bool);
}

TEST(PrefsValues, MemoryStoreReadsBackEachCase) {
  for (const Case& c : cases()) {
    // A new store for each case keeps keys from leaking between cases. Nothing is committed, so
    // the reads must already see pending writes.
    Prefs p;
    c.writes(p);
    expect_reads(p, c);
  }
}

TEST(PrefsValues, FileStoreReadsBackEachCaseAfterReopen) {
  prefs_test::TempFolder tmp;
  for (const Case& c : cases()) {
    // The index is the distance of c from the start of the table, so the third case uses "case-2".
    // This works only while c is a reference into the table; a copy would have an unrelated
    // address.
    const auto file = tmp.path() / (std::string("case-") + std::to_string(&c - cases().data()));
    {
      Prefs p(file);
      // Stops the test if the store is not backed by a file, since the reads that follow would
      // then prove nothing about one.
      ASSERT_FALSE(p.is_memory());
      c.writes(p);
      expect_reads(p, c);
      p.commit();
    }
    // The first store is gone by now, so these values can come only from the file.
    Prefs reopened(file);
    expect_reads(reopened, c);
  }
}

TEST(PrefsValues, DeletesOfCommittedKeysReachTheFile) {
  prefs_test::TempFolder tmp;
  const auto file = tmp.path() / "prefs.sqlite3";
  {
    Prefs p(file);
    p.set_int("A", 1);
    p.set_int("B", 2);
    p.set_int("C", 3);
    p.commit();
    // "A" already has a row from the first commit, so this delete has to remove it from the file,
    // not just cancel a pending write.
    p.delete_key("A");
    p.commit();
  }
  {
    Prefs p(file);
    EXPECT_FALSE(p.has_key("A"));
    EXPECT_EQ(p.get_int("B"), 2);
    // This store has written nothing yet, so B and C exist only as rows loaded from the file, and
    // delete_all must remove those too.
    p.delete_all();
    p.set_int("D", 4);  // a write after delete_all in the same commit survives it
    p.commit();
  }
  Prefs p(file);
  EXPECT_FALSE(p.has_key("B"));
  EXPECT_FALSE(p.has_key("C"));
  EXPECT_EQ(p.get_int("D"), 4);
  // Counted through a separate SQLite connection, which would reveal rows that the store itself no
  // longer reports.
  EXPECT_EQ(prefs_test::file_row_count(file), 1);
}

// Floats keep their exact bits through the file, including the ones SQLite treats specially.
TEST(PrefsValues, FloatBitsSurviveTheFile) {
  // SQLite turns a NaN bound as a double into NULL, and the sign of -0.0 is easily lost, so these
  // need more than a plain numeric round trip.
  const std::vector<float> values = {-0.0f,
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(),
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::quiet_NaN(),
                                     16777217.0f};
  prefs_test::TempFolder tmp;
  const auto file = tmp.path() / "prefs.sqlite3";
  {
    Prefs p(file);
    // No commit() here: the destructor at the end of the block writes the values.
    for (std::size_t i = 0; i < values.size(); ++i) p.set_float("F" + std::to_string(i), values[i]);
  }
  Prefs p(file);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The default 123 is not among the values, so a missing key cannot pass for a stored one.
    const float got = p.get_float("F" + std::to_string(i), 123.0f);
    // NaN compares unequal even to itself, and its exact bits are not required here, only that it
    // is still a NaN.
    if (std::isnan(values[i])) {
      EXPECT_TRUE(std::isnan(got)) << i;
    } else {
      // Compares bits because -0.0f == 0.0f holds for floats and would hide a lost sign.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(values[i])) << i;
    }
  }
}

// The count is of keys that differ, not of calls: two writes to A and one to B make 2.
TEST(PrefsValues, PendingChangesCountChangedKeysOnly) {
  Prefs p;
  EXPECT_EQ(p.pending_changes(), 0u);
  p.set_int("A", 1);
  p.set_int("A", 2);
  p.set_string("B", "b");
  EXPECT_EQ(p.pending_changes(), 2u);
  p.commit();
  EXPECT_EQ(p.pending_changes(), 0u);
  // Writing back what is already stored (the game does this every frame) is not a change.
  p.set_int("A", 2);
  p.set_string("B", "b");
  p.delete_key("Missing");
  EXPECT_EQ(p.pending_changes(), 0u);
  p.set_float("C", 0.0f);
  p.set_float("C", -0.0f);  // a different float, though it compares equal
  // A is committed, so deleting it is a change; together with C, written twice but counted once,
  // that makes 2.
  p.delete_key("A");
  EXPECT_EQ(p.pending_changes(), 2u);
  // delete_all takes the place of the changes pending before it, so the count drops from 2 to 1
  // instead of growing.
  p.delete_all();
  EXPECT_EQ(p.pending_changes(), 1u);
}

TEST(PrefsValues, CurrentStoreCanBeReplacedByAFreshMemoryStore) {
  engine::prefs_use_memory();
  engine::prefs().set_int("A", 1);
  // The second call must start an empty store even though the current one is already in memory;
  // keeping it would leave "A" readable.
  engine::prefs_use_memory();
  EXPECT_TRUE(engine::prefs().is_memory());
  EXPECT_TRUE(engine::prefs().file().empty());
  EXPECT_FALSE(engine::prefs().has_key("A"));
}

}  // namespace
