// The ticket rule on a scene of its own, with the fake device clock, an in-memory store and the
// game time stepped in quarter seconds (exact in binary, so the 1 s check lands on whole seconds).
// Every behaviour runs under both settings: the slot screen's (stop at 1, no offer, the entry
// refill animated) and the garage panel's (stop at 2, the offer call-backs, no entry animation).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "game/career/ticket_rule.hpp"
#include "game/common/keys.hpp"

namespace game {
namespace {

using engine::services::LocalDateTime;
namespace keys = game::keys;

// Drives a TicketRule through entry checks, countdown runs, spending, grants and focus changes,
// and reads the outcome from its fields, the labels and the stored keys. Two kinds of time are
// kept apart: clock() sets the device time that the rule compares with the stored stamp, while
// second() moves game time so that the repeating check runs. A countdown test therefore sets store
// and clock first, calls entry_check(), then alternates the two. The TicketRules tests at the end
// call the plain time functions without a scene.
struct Stamp {
  int year, month, day, hour, minute, second;
};

class TicketTest : public testing::TestWithParam<int> {
 protected:
  // Tests that loop over cases call SetUp() and TearDown() by hand on top of the framework's own
  // calls, so both must bear running repeatedly on one object. The scene has to be registered
  // before it is loaded, since build() fills in the pointers. The offer counters are not reset
  // here.
  void SetUp() override {
    engine::prefs_use_memory();
    fakes = engine::services::use_fakes();
    e.set_scene_registry(&registry);
    registry.add("Tickets", 1, [this](engine::Engine& eng) { build(eng); });
    registry.add("Elsewhere", 2, [](engine::Engine& eng) { eng.create_object("Empty"); });
    ASSERT_TRUE(e.load_scene("Tickets"));
    e.step(0.25f);
  }
  void TearDown() override { engine::services::reset(); }

  bool garage() const { return GetParam() == 2; }

  // The countdown label and the animation start hidden, so either one found shown was switched on
  // after the build. The rule gets its settings and pointers here, before a test calls it.
  void build(engine::Engine& eng) {
    rule = eng.create_object("Tickets")->add_component<TicketRule>();
    if (garage())
      rule->settings = TicketSettings::garage_panel([this] { ++offers_shown; }, [this] { ++offers_hidden; });
    else
      rule->settings = TicketSettings::slot_screen();
    count_label = eng.create_object("TicketsLabel")->add_component<engine::ui::Label>();
    timer_label = eng.create_object("TicketsTimerLabel")->add_component<engine::ui::Label>();
    timer_label->game_object().set_active(false);
    engine::GameObject* anim = eng.create_object("TicketAnim");
    animator = anim->add_component<engine::Animator>();
    animator->add_state("Idle", engine::AnimationClip::create("Idle"));
    animator->add_state("TicketGainAnim", engine::AnimationClip::create("TicketGainAnim"));
    anim->set_active(false);
    rule->TicketsLabel = count_label;
    rule->TicketsTimerLabel = timer_label;
    rule->TicketAnim = anim;
  }

  void clock(Stamp s) { fakes.clock->set({s.year, s.month, s.day, s.hour, s.minute, s.second}); }
  static void stamp(Stamp s) {
    engine::Prefs& p = engine::prefs();
    p.set_int(keys::LastTicketsYear, s.year);
    p.set_int(keys::LastTicketsMonth, s.month);
    p.set_int(keys::LastTicketsDay, s.day);
    p.set_int(keys::LastTicketsHour, s.hour);
    p.set_int(keys::LastTicketsMinute, s.minute);
    p.set_int(keys::LastTicketsSecond, s.second);
  }
  static void tickets(int n) { engine::prefs().set_int(keys::Tickets, n); }
  static int stored(std::string_view key) { return engine::prefs().get_int(key); }

  // One second of game time: the repeating check runs once.
  void second() {
    for (int i = 0; i < 4; ++i) e.step(0.25f);
  }
  bool anim_shown() const { return animator->game_object().active_self(); }
  bool countdown_shown() const { return timer_label->game_object().active_self(); }
  std::string count_text() const { return count_label->text(); }

  engine::Engine e;
  engine::SceneRegistry registry;
  engine::services::FakeSet fakes;
  TicketRule* rule = nullptr;
  engine::ui::Label* count_label = nullptr;
  engine::ui::Label* timer_label = nullptr;
  engine::Animator* animator = nullptr;
  int offers_shown = 0, offers_hidden = 0;
};

INSTANTIATE_TEST_SUITE_P(Screens, TicketTest, testing::Values(1, 2),
                         [](const auto& info) { return info.param == 1 ? "SlotScreen" : "GaragePanel"; });

// A stamp in an earlier hour, or none at all, fills the count to 10; within the same hour the
// count stays and the repeating check starts. The clock set back a day still refills, because hour
// 23 is greater than the stamped hour 1 although the day is smaller. A full count neither animates
// nor starts a check.
TEST_P(TicketTest, EntryCheck) {
  struct Case {
    const char* what;
    std::optional<int> count;   // none: the key absent
    std::optional<Stamp> last;  // none: never spent
    Stamp now;
    int expect;
    bool refill;  // a full refill (animated on the slot screen)
    bool checking;
  };
  const Case cases[] = {
      {"fresh install", std::nullopt, std::nullopt, {2026, 5, 10, 10, 5, 0}, 10, false, false},
      {"the hour is behind", 4, Stamp{2026, 5, 10, 9, 50, 0}, {2026, 5, 10, 10, 5, 0}, 10, true, false},
      {"three minutes back", 4, Stamp{2026, 5, 10, 10, 2, 0}, {2026, 5, 10, 10, 5, 0}, 4, false, true},
      {"clock set back a day", 4, Stamp{2026, 5, 11, 1, 0, 0}, {2026, 5, 10, 23, 0, 0}, 10, true, false},
      {"never spent", 9, std::nullopt, {2026, 5, 10, 10, 5, 0}, 10, true, false},
      {"full already", 10, Stamp{2026, 5, 10, 10, 2, 0}, {2026, 5, 10, 10, 5, 0}, 10, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.count) tickets(*c.count);
    if (c.last) stamp(*c.last);
    clock(c.now);
    rule->entry_check();
    EXPECT_EQ(rule->Tickets, c.expect);
    EXPECT_EQ(stored(keys::Tickets), c.expect);
    EXPECT_EQ(count_text(), std::to_string(c.expect));
    EXPECT_EQ(rule->checking(), c.checking);
    EXPECT_EQ(anim_shown(), c.refill && !garage());
    if (c.last) {
      EXPECT_EQ(stored(keys::LastTicketsMinute), c.last->minute) << "a refill keeps the stamp";
    }
    if (c.checking) {
      second();
      EXPECT_FALSE(rule->checking()) << "a count at the threshold stops at the first run";
      EXPECT_EQ(rule->Tickets, c.expect);
      EXPECT_FALSE(countdown_shown());
    }
    TearDown();
  }
}

// Each check takes one reading of the clock: with the clock turning the hour between readings,
// the check at 10:59:59 is that of one instant, and the next one sees the new hour.
TEST_P(TicketTest, EachCheckReadsTheClockOnce) {
  tickets(4);
  stamp({2026, 5, 10, 10, 55, 0});
  clock({2026, 5, 10, 10, 59, 59});
  // Every reading moves the clock on by a second, so a check that took the hour in one reading and
  // the minute in the next would mix hour 10 with minute 0.
  fakes.clock->advance_each_reading(1);
  int before = fakes.clock->readings();
  rule->on_application_focus(true);
  EXPECT_EQ(fakes.clock->readings() - before, 1);
  EXPECT_EQ(rule->Tickets, 4) << "10:59:59 is the stamp's hour";
  EXPECT_EQ(rule->TodayHour, 10);
  EXPECT_EQ(rule->TodayMinute, 59);
  EXPECT_EQ(rule->TodaySecond, 59);
  before = fakes.clock->readings();
  rule->on_application_focus(true);  // 11:00:00
  EXPECT_EQ(fakes.clock->readings() - before, 1);
  EXPECT_EQ(rule->Tickets, 10);
  EXPECT_EQ(rule->TodayHour, 11);
  EXPECT_EQ(rule->TodayMinute, 0);
}

// The countdown shows 8 minus the minutes passed and 60 minus the current second, so 10:21:00
// against minute 20 gives 7:60. The stamp's second plays no part: the ticket comes at 10:29:00,
// when minute 29 is nine past 20, although only 8.5 minutes have gone since 10:20:30.
TEST_P(TicketTest, CountdownToTheNextTicket) {
  tickets(0);
  stamp({2026, 5, 10, 10, 20, 30});
  clock({2026, 5, 10, 10, 21, 0});
  rule->entry_check();
  ASSERT_TRUE(rule->checking());
  EXPECT_FALSE(countdown_shown()) << "nothing shown before the first run";

  second();
  EXPECT_TRUE(countdown_shown());
  EXPECT_EQ(timer_label->text(), "7:60");
  EXPECT_EQ(rule->LastTicketsSecond, 60) << "the field holds the seconds shown";
  EXPECT_EQ(stored(keys::LastTicketsSecond), 30) << "the stored stamp keeps its second";

  clock({2026, 5, 10, 10, 28, 59});
  second();
  EXPECT_EQ(timer_label->text(), "0:1");
  EXPECT_EQ(count_text(), "0");
  EXPECT_FALSE(anim_shown());

  clock({2026, 5, 10, 10, 29, 0});
  second();
  EXPECT_EQ(rule->Tickets, 1);
  EXPECT_EQ(stored(keys::Tickets), 1);
  EXPECT_EQ(count_text(), "1");
  EXPECT_TRUE(anim_shown());
  EXPECT_TRUE(animator->is_in_state("TicketGainAnim"));
  // The gain restarts the wait from the present minute, which is why the garage shows 8:59 at
  // 10:29:01: no minutes passed, and 60 - 1 seconds.
  EXPECT_EQ(stored(keys::LastTicketsMinute), 29);
  EXPECT_EQ(stored(keys::LastTicketsSecond), 0);
  EXPECT_EQ(stored(keys::LastTicketsHour), 10) << "only minute and second are restamped";
  EXPECT_TRUE(rule->checking());

  clock({2026, 5, 10, 10, 29, 1});
  second();
  EXPECT_FALSE(anim_shown()) << "the gain animation hides after 1 s";
  if (!garage()) {
    EXPECT_FALSE(rule->checking());
    EXPECT_FALSE(countdown_shown());
    EXPECT_EQ(offers_shown, 0);
  } else {
    EXPECT_TRUE(rule->checking()) << "the garage counts on below 2";
    EXPECT_TRUE(countdown_shown());
    EXPECT_EQ(timer_label->text(), "8:59");
    // The first, second and last of the four runs showed a countdown; the run that added the
    // ticket made no offer call.
    EXPECT_EQ(offers_shown, 3) << "the offer is shown on every countdown run";
    EXPECT_EQ(offers_hidden, 0);
  }
}

TEST_P(TicketTest, AcrossTheHour) {
  tickets(0);
  stamp({2026, 5, 10, 10, 55, 0});
  clock({2026, 5, 10, 10, 58, 0});
  // The entry check has to come before the hour turns, as at 11:00 it would refill to 10. Once
  // started, the repeating check goes by minutes and wraps them: from 55 to 0 is 5 passed, so 8 -
  // 5 = 3 and 60 - 30 = 30.
  rule->entry_check();
  clock({2026, 5, 10, 11, 0, 30});
  second();
  EXPECT_EQ(timer_label->text(), "3:30") << "five minutes passed over the turn";
  clock({2026, 5, 10, 11, 3, 59});
  second();
  EXPECT_EQ(timer_label->text(), "0:1");
  EXPECT_EQ(rule->Tickets, 0);
  clock({2026, 5, 10, 11, 4, 0});
  second();
  EXPECT_EQ(rule->Tickets, 1) << ":55 to :04 is nine minutes";
  EXPECT_EQ(stored(keys::LastTicketsMinute), 4);
}

// A spend goes through only if the count covers the whole cost, and an absent count is treated as
// zero. Success writes the count and all six stamp fields, unlike a gained ticket, which restamps
// only minute and second.
TEST_P(TicketTest, Spend) {
  struct Case {
    std::optional<int> held;
    int cost;
    bool spent;
    int left;
  };
  const Case cases[] = {
      {0, 1, false, 0}, {1, 2, false, 1}, {std::nullopt, 1, false, 0}, {3, 2, true, 1}, {1, 1, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "held " << (c.held ? *c.held : -1) << " cost " << c.cost);
    SetUp();
    if (c.held) tickets(*c.held);
    clock({2026, 7, 14, 18, 42, 7});
    // Clears the changes made by the set-up above, so the pending changes counted below belong to
    // spend() alone.
    engine::prefs().commit();
    EXPECT_EQ(rule->spend(c.cost), c.spent);
    if (!c.spent) {
      EXPECT_EQ(engine::prefs().pending_changes(), 0u) << "a refused spend writes nothing";
      EXPECT_EQ(engine::prefs().has_key(keys::Tickets), c.held.has_value());
      EXPECT_FALSE(engine::prefs().has_key(keys::LastTicketsYear));
    } else {
      EXPECT_EQ(stored(keys::Tickets), c.left);
      EXPECT_EQ(rule->Tickets, c.left);
      EXPECT_EQ(count_text(), std::to_string(c.left));
      EXPECT_EQ(stored(keys::LastTicketsYear), 2026);
      EXPECT_EQ(stored(keys::LastTicketsMonth), 7);
      EXPECT_EQ(stored(keys::LastTicketsDay), 14);
      EXPECT_EQ(stored(keys::LastTicketsHour), 18);
      EXPECT_EQ(stored(keys::LastTicketsMinute), 42);
      EXPECT_EQ(stored(keys::LastTicketsSecond), 7);
    }
    TearDown();
  }
}

// The grant stops at 10: 9 becomes 10, and 10 stays. With 9 held, entry_check() leaves a repeating
// check running that the grant has to end.
TEST_P(TicketTest, GrantOne) {
  for (int held : {9, 10}) {
    SCOPED_TRACE(held);
    SetUp();
    tickets(held);
    stamp({2026, 5, 10, 10, 20, 0});
    clock({2026, 5, 10, 10, 22, 0});
    rule->entry_check();
    // Shown by hand, because no check has run yet and the label would be hidden anyway.
    timer_label->game_object().set_active(true);
    clock({2026, 5, 10, 10, 23, 45});
    rule->grant_one();
    EXPECT_EQ(stored(keys::Tickets), 10);
    EXPECT_EQ(count_text(), "10");
    EXPECT_FALSE(countdown_shown());
    EXPECT_FALSE(rule->checking());
    EXPECT_EQ(stored(keys::LastTicketsMinute), 23);
    EXPECT_EQ(stored(keys::LastTicketsSecond), 45);
    EXPECT_EQ(stored(keys::LastTicketsHour), 10);
    TearDown();
  }
}

TEST_P(TicketTest, FocusAfterTwoHoursRefillsAndStopsTheCheck) {
  tickets(0);
  stamp({2026, 5, 10, 10, 20, 0});
  clock({2026, 5, 10, 10, 21, 0});
  rule->entry_check();
  second();
  ASSERT_TRUE(countdown_shown());
  // Taken after the first countdown run, so the comparison below counts only the call made by the
  // refill.
  const int hidden_before = offers_hidden;

  engine::log::Capture log;
  clock({2026, 5, 10, 12, 21, 0});
  e.application_focus(false);
  EXPECT_EQ(rule->Tickets, 0) << "losing focus does nothing";
  e.application_focus(true);
  EXPECT_EQ(rule->Tickets, 10);
  EXPECT_EQ(stored(keys::Tickets), 10);
  EXPECT_EQ(count_text(), "10");
  EXPECT_TRUE(anim_shown()) << "the focus refill animates on both screens";
  EXPECT_TRUE(log.contains("Year Month Day Hour Greater Than Recorded"));
  EXPECT_FALSE(rule->checking());
  EXPECT_FALSE(countdown_shown());
  if (garage()) {
    EXPECT_EQ(offers_hidden, hidden_before + 1);
  }

  second();
  EXPECT_FALSE(countdown_shown()) << "no stale countdown beside the full count";
}

// Both checks run at 10:29:00 with nine minutes passed. The one that adds the ticket also moves
// the stamped minute to 29, so for the other no time has passed. Without that restamp the garage,
// which goes on below 2, could count the same nine minutes twice.
TEST_P(TicketTest, TwoChecksSideBySideAddOneTicket) {
  tickets(0);
  stamp({2026, 5, 10, 10, 20, 0});
  clock({2026, 5, 10, 10, 28, 0});
  rule->entry_check();
  e.application_focus(true);  // same hour: a second check beside the first
  clock({2026, 5, 10, 10, 29, 0});
  second();
  EXPECT_EQ(rule->Tickets, 1);
  EXPECT_EQ(stored(keys::Tickets), 1);
}

// The rule belongs to the scene that was replaced, so the test leaves its pointers alone
// afterwards and looks only at the store. A check still running would have added a ticket at nine
// minutes.
TEST_P(TicketTest, TheCheckEndsWithItsScene) {
  tickets(0);
  stamp({2026, 5, 10, 10, 20, 0});
  clock({2026, 5, 10, 10, 21, 0});
  rule->entry_check();
  ASSERT_TRUE(e.load_scene("Elsewhere"));
  clock({2026, 5, 10, 10, 29, 0});
  second();
  second();
  EXPECT_EQ(stored(keys::Tickets), 0);
}

// A refill is due when the year, month, day or hour of now is greater than the same field of the
// stamp; minutes and seconds do not count. So 9:59 to 10:00 refills after one minute, while
// 10:00:00 to 10:59:59 does not. With all four fields of the stamp ahead, as in the last row,
// nothing is due.
TEST(TicketRules, RefillTestComparesEachFieldAlone) {
  struct Case {
    LocalDateTime stamp, now;
    bool due;
  };
  const Case cases[] = {
      {{2026, 5, 10, 10, 0, 0}, {2026, 5, 10, 10, 59, 59}, false},
      {{2026, 5, 10, 9, 59, 0}, {2026, 5, 10, 10, 0, 0}, true},
      {{2025, 12, 31, 23, 0, 0}, {2026, 1, 1, 0, 0, 0}, true},   // the year alone
      {{2026, 1, 31, 23, 0, 0}, {2026, 2, 1, 0, 0, 0}, true},    // the month alone
      {{2026, 5, 11, 22, 0, 0}, {2026, 5, 10, 23, 0, 0}, true},  // the hour alone, day ahead
      {{2026, 6, 10, 10, 0, 0}, {2026, 5, 11, 10, 0, 0}, true},  // the day alone, month ahead
      {{2027, 6, 11, 11, 0, 0}, {2026, 5, 10, 10, 0, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ticket_refill_due(c.stamp, c.now), c.due);
}

// Minutes and seconds are worked out apart with no carry, so nine full minutes read 8:60. From 55
// to 2 is 60 - 55 + 2 = 7 minutes passed, which leaves 8 - 7 = 1 and 60 - 10 = 50.
TEST(TicketRules, CountdownText) {
  EXPECT_EQ(ticket_countdown(20, 20, 0), "8:60");
  EXPECT_EQ(ticket_countdown(20, 21, 0), "7:60");
  EXPECT_EQ(ticket_countdown(20, 28, 59), "0:1");
  EXPECT_EQ(ticket_countdown(55, 2, 10), "1:50");
  EXPECT_EQ(ticket_minutes_passed(55, 4), 9);
  EXPECT_EQ(ticket_minutes_passed(4, 55), 51);
}

}  // namespace
}  // namespace game
