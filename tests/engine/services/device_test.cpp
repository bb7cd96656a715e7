// The machine-facing services: reachability, the device clock and the quality detector.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/services/clock.hpp"
#include "engine/services/quality.hpp"
#include "engine/services/reachability.hpp"
#include "temp_dir.hpp"

using namespace engine::services;
using test_services::TempDir;

TEST(Reachability, AnInterfaceThatIsUpWithAnAddressAndNotLoopbackIsALocalNetwork) {
  using R = NetworkReachability;
  // After the name, the flags say whether the interface is up, is loopback and has an address.
  const InterfaceAddress lo{"lo", true, true, true};
  const InterfaceAddress eth{"eth0", true, false, true};
  const InterfaceAddress eth_down{"eth0", false, false, true};
  const InterfaceAddress eth_link{"eth0", true, false, false};  // link-layer entry only
  // One interface may be listed several times, once per address. In the fifth row the link-layer
  // entry of eth0 does not count, but its second entry does, and one that qualifies is enough.
  struct Case {
    std::vector<InterfaceAddress> interfaces;
    R expected;
  } cases[] = {
      {{}, R::NotReachable},
      {{lo}, R::NotReachable},
      {{lo, eth_down}, R::NotReachable},
      {{lo, eth_link}, R::NotReachable},
      {{lo, eth_link, eth}, R::ViaLocalAreaNetwork},
      {{eth}, R::ViaLocalAreaNetwork},
  };
  for (const auto& c : cases) EXPECT_EQ(classify_interfaces(c.interfaces), c.expected);
}

TEST(Reachability, TheOverrideWinsOverTheMachine) {
  LocalReachability r;
  // Whatever network the test machine has, at least two of these three values differ from it, so
  // the loop cannot pass by reading the machine.
  for (auto v : {NetworkReachability::NotReachable, NetworkReachability::ViaCarrierDataNetwork,
                 NetworkReachability::ViaLocalAreaNetwork}) {
    r.set_override(v);
    EXPECT_EQ(r.reachability(), v);
  }
  r.set_override(NetworkReachability::NotReachable);
  EXPECT_FALSE(r.reachable());
  // An empty override hands the answer back to the machine. Its network is unknown here, so the
  // expected value is worked out afresh instead of being fixed.
  r.set_override(std::nullopt);
  EXPECT_EQ(r.reachability(), classify_interfaces(read_interfaces()));

  FakeReachability fake;
  fake.value = NetworkReachability::ViaCarrierDataNetwork;
  EXPECT_TRUE(fake.reachable());
}

TEST(DeviceClock, TheFakeClockGivesItsFieldsAndMovesLikeACalendar) {
  // The February rows pin down the leap rule: 2024 has a 29th, 2023 has none, 2100 has none
  // because a century year must divide by 400, and 2000 has one. Negative steps must borrow
  // through all fields: one second before 2024-03-01 00:00:00 is 2024-02-29 23:59:59.
  struct Case {
    LocalDateTime from;
    std::int64_t seconds;
    LocalDateTime to;
  } cases[] = {
      {{2024, 5, 17, 10, 28, 59}, 1, {2024, 5, 17, 10, 29, 0}},
      {{2023, 12, 31, 23, 59, 59}, 1, {2024, 1, 1, 0, 0, 0}},
      {{2024, 2, 28, 12, 0, 0}, 86400, {2024, 2, 29, 12, 0, 0}},
      {{2023, 2, 28, 12, 0, 0}, 86400, {2023, 3, 1, 12, 0, 0}},
      {{2100, 2, 28, 0, 0, 0}, 86400, {2100, 3, 1, 0, 0, 0}},
      {{2000, 2, 28, 0, 0, 0}, 86400, {2000, 2, 29, 0, 0, 0}},
      {{2024, 3, 1, 0, 0, 0}, -1, {2024, 2, 29, 23, 59, 59}},
      {{2024, 1, 1, 0, 0, 0}, -3600, {2023, 12, 31, 23, 0, 0}},
      {{2024, 5, 17, 10, 20, 0}, 9 * 60, {2024, 5, 17, 10, 29, 0}},
  };
  for (const auto& c : cases) {
    FakeDeviceClock clock;
    clock.set(c.from);
    EXPECT_EQ(clock.now(), c.from);
    clock.advance(c.seconds);
    const LocalDateTime t = clock.now();
    EXPECT_EQ(t, c.to) << t.year << "-" << t.month << "-" << t.day << " " << t.hour << ":" << t.minute << ":"
                       << t.second;
  }
}

TEST(DeviceClock, TheFakeClockCanTickBetweenReadings) {
  FakeDeviceClock clock;
  clock.set({2026, 12, 27, 10, 59, 59});
  EXPECT_EQ(clock.now(), (LocalDateTime{2026, 12, 27, 10, 59, 59}));
  // The step is applied after a reading, not before it, so the next reading still gives the old
  // time and the one after it is a second later.
  clock.advance_each_reading(1);
  EXPECT_EQ(clock.now(), (LocalDateTime{2026, 12, 27, 10, 59, 59})) << "a reading is of one instant";
  EXPECT_EQ(clock.now(), (LocalDateTime{2026, 12, 27, 11, 0, 0}));
  // Stopping the ticks does not undo the step that followed the last reading, hence 11:00:01 on
  // both readings below.
  clock.advance_each_reading(0);
  EXPECT_EQ(clock.now(), (LocalDateTime{2026, 12, 27, 11, 0, 1}));
  EXPECT_EQ(clock.now(), (LocalDateTime{2026, 12, 27, 11, 0, 1}));
  EXPECT_EQ(clock.readings(), 5);
}

TEST(DeviceClock, CivilDaysRoundTrip) {
  EXPECT_EQ(days_from_civil(1970, 1, 1), 0);
  // 2000-01-01 is day 10957; January's 31 days and the leap February's 29 bring it to 11017.
  EXPECT_EQ(days_from_civil(2000, 3, 1), 11017);
  // The range reaches about 2190 years to either side of 1970, so it also covers years below zero.
  // ASSERT ends the test at the first bad day instead of reporting hundreds.
  for (std::int64_t d = -800000; d <= 800000; d += 997) {
    int y = 0, m = 0, day = 0;
    civil_from_days(d, y, m, day);
    ASSERT_EQ(days_from_civil(y, m, day), d);
    ASSERT_GE(m, 1);
    ASSERT_LE(m, 12);
  }
}

TEST(DeviceClock, TheLocalClockReadsTheMachineTimeZone) {
  const char* old = std::getenv("TZ");
  // Copied now, because setenv may invalidate the text that getenv points to. After that, old is
  // only asked whether the variable was set at all.
  const std::string saved = old ? old : "";
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(LocalDeviceClock::fields_of(1700000000), (LocalDateTime{2023, 11, 14, 22, 13, 20}));
  LocalDeviceClock clock([] { return std::time_t{951782400}; });  // 2000-02-29 00:00:00 UTC
  EXPECT_EQ(clock.now(), (LocalDateTime{2000, 2, 29, 0, 0, 0}));
  // The POSIX offset is what must be added to local time to reach UTC, so its sign is the reverse
  // of the usual one: -3 puts midnight UTC at 03:00.
  setenv("TZ", "<+03>-3", 1);  // POSIX form of UTC+3: needs no zone files
  tzset();
  EXPECT_EQ(clock.now(), (LocalDateTime{2000, 2, 29, 3, 0, 0}));
  // The zone belongs to the whole process, so it is put back for the tests that follow. A variable
  // that was not set is removed, since an empty one is not the same as none.
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
  const LocalDateTime now = LocalDeviceClock().now();
  EXPECT_GE(now.year, 2024);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
}

TEST(QualityDetector, RatesTheMachineIntoTheSixLevels) {
  constexpr std::uint64_t GiB = 1ull << 30;
  // The expected scores come to 10 points a core plus 5 a GiB: 6 cores with 8 GiB give 60 + 40 =
  // 100. With the caps, 64 cores and 512 GiB give 160 + 160 = 320.
  struct Case {
    unsigned cores;
    std::uint64_t memory;
    const char* renderer;
    int score, level;
  } cases[] = {
      {1, 1 * GiB, "", 15, 0},
      {2, 4 * GiB, "", 40, 1},
      {4, 4 * GiB, "", 60, 2},
      {4, 8 * GiB, "", 80, 3},
      {6, 8 * GiB, "", 100, 3},
      {8, 8 * GiB, "Mesa Intel(R) UHD Graphics", 120, 4},
      {8, 16 * GiB, "", 160, 5},
      {64, 512 * GiB, "", 320, 5},  // capped at 16 cores and 32 GiB
      {0, 0, "", 0, 0},
      {8, 16 * GiB, "llvmpipe (LLVM 15.0.6, 256 bits)", 160, 1},
      {1, 1 * GiB, "softpipe", 15, 0},
  };
  for (const auto& c : cases) {
    // Score and level are compared apart because a software renderer holds down only the level:
    // the llvmpipe row keeps its 160 points, which would otherwise rate 5, but gets level 1.
    const QualityRating r = rate_machine({c.cores, c.memory, c.renderer});
    EXPECT_EQ(r.score, c.score) << c.cores << " cores";
    EXPECT_EQ(r.level, c.level) << c.cores << " cores " << c.renderer;
  }
  Database db;
  const QualityRating here = LocalQualityDetector(db).rate();
  EXPECT_GE(here.level, 0);
  EXPECT_LE(here.level, 5);
}

TEST(QualityDetector, TheCachedLevelOutlivesTheRun) {
  TempDir dir;
  {
    Database db(dir / "services.sqlite3");
    LocalQualityDetector q(db);
    EXPECT_FALSE(q.cached_level());
    // Levels run from 0 to 5. Values on either side are dropped and leave the cache empty.
    q.cache(6);
    q.cache(-1);
    EXPECT_FALSE(q.cached_level());
    q.cache(4);
  }
  // The first database was closed with its block, so the level is read back from the file.
  Database db(dir / "services.sqlite3");
  EXPECT_EQ(LocalQualityDetector(db).cached_level(), 4);
}

TEST(QualityDetector, CallsTheDetectionOnceAfterItsDelayAndAFewHundredthsMore) {
  Database db;
  LocalQualityDetector q(db);
  int calls = 0;
  q.run_on_start([&] { ++calls; }, 0.5);
  // The call is due at 0.5 + 0.05 = 0.55 s. The second update brings the total to 0.5625 s, just
  // past it.
  q.update(0.5);
  EXPECT_EQ(calls, 0);  // 0.05 s still to go
  q.update(0.0625);
  EXPECT_EQ(calls, 1);
  q.update(10);
  EXPECT_EQ(calls, 1);

  FakeQualityDetector fake;
  // The fake has no time of its own: fire runs the armed call, uses it up and tells whether there
  // was one.
  EXPECT_FALSE(fake.fire());
  fake.run_on_start([&] { ++calls; }, 1.5);
  EXPECT_EQ(fake.armed_delay, 1.5);
  EXPECT_TRUE(fake.fire());
  EXPECT_FALSE(fake.fire());
  EXPECT_EQ(calls, 2);
  fake.cache(9);
  EXPECT_FALSE(fake.cached);
}
