/*
 * Counts the player's tickets against the device clock and keeps the store, the member `Tickets`
 * and the labels in step. An entry or focus check loads the count and, below 10, either refills it
 * fully or starts the repeating check, which adds tickets singly and stops itself at the screen's
 * threshold. Spending and granting move the stamp that the refills are measured from. An entry or
 * focus check has to come first, since the repeating check and the grant work from the member and
 * not the store.
 */
#include "game/career/ticket_rule.hpp"

#include <string>

#include "engine/anim/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"
#include "game/common/keys.hpp"

namespace game {
namespace {

using engine::services::LocalDateTime;

LocalDateTime clock_now() {
  const auto& clock = engine::services::current().clock;
  return clock ? clock->now() : LocalDateTime{};
}

void set_object_shown(engine::GameObject* o, bool shown) {
  if (o) o->set_active(shown);
}

}  // namespace

// Minutes take no part: a stamp at 10:55 is due at 11:04 the same day, while one at 10:05 is not
// yet due at 10:59.
bool ticket_refill_due(const LocalDateTime& stamp, const LocalDateTime& now) {
  return stamp.year < now.year || stamp.month < now.month || stamp.day < now.day || stamp.hour < now.hour;
}

int ticket_minutes_passed(int stamp_minute, int now_minute) {
  int passed = now_minute - stamp_minute;
  if (passed < 0) passed += 60;
  return passed;
}

// Stamp minute 10 with the clock at minute 13, second 20 gives "5:40". From nine minutes passed
// the first number would turn negative, so the caller shows this only below nine.
std::string ticket_countdown(int stamp_minute, int now_minute, int now_second) {
  return std::to_string(8 - ticket_minutes_passed(stamp_minute, now_minute)) + ":" + std::to_string(60 - now_second);
}

void TicketRule::entry_check() { check(false, clock_now()); }
void TicketRule::entry_check(const LocalDateTime& now) { check(false, now); }

void TicketRule::on_application_focus(bool focused) {
  if (focused) check(true, clock_now());
}

void TicketRule::check(bool focus, const LocalDateTime& now) {
  engine::Prefs& prefs = engine::prefs();
  TodayHour = now.hour;
  TodayDay = now.day;
  TodayYear = now.year;
  TodayMonth = now.month;
  TodaySecond = now.second;
  TodayMinute = now.minute;

  if (prefs.has_key(keys::Tickets)) {
    Tickets = prefs.get_int(keys::Tickets);
  } else {
    Tickets = kMaxTickets;
    prefs.set_int(keys::Tickets, kMaxTickets);
  }

  // At 10 the stamp is not read, so an old one causes neither a refill nor an animation.
  if (Tickets <= 9) {
    LocalDateTime stamp;
    stamp.hour = prefs.get_int(keys::LastTicketsHour);
    stamp.day = prefs.get_int(keys::LastTicketsDay);
    stamp.year = prefs.get_int(keys::LastTicketsYear);
    stamp.month = prefs.get_int(keys::LastTicketsMonth);
    LastTicketsMinute = prefs.get_int(keys::LastTicketsMinute);
    LastTicketsSecond = prefs.get_int(keys::LastTicketsSecond);
    if (ticket_refill_due(stamp, now)) {
      Tickets = kMaxTickets;
      if (focus || settings.animate_entry_refill) play_gain_animation();
      prefs.set_int(keys::Tickets, kMaxTickets);
      if (focus) engine::log::debug("Year Month Day Hour Greater Than Recorded");
      // A check left running would find 10 tickets with an old stamp: it would add nothing,
      // never stop and keep a stale countdown beside the full count.
      if (checking()) stop_repeating_check();
      show_countdown(false);
      if (settings.hide_offer) settings.hide_offer();
    } else {
      start_repeating_check();
    }
  }
  write_count();
}

// Reads the stamp afresh on each run, because a spend or a grant may have moved it since the last
// one.
void TicketRule::CheckTicketsStatus() {
  engine::Prefs& prefs = engine::prefs();
  const LocalDateTime now = clock_now();
  TodaySecond = now.second;
  TodayMinute = now.minute;
  LastTicketsMinute = prefs.get_int(keys::LastTicketsMinute);
  LastTicketsSecond = prefs.get_int(keys::LastTicketsSecond);

  const int passed = ticket_minutes_passed(LastTicketsMinute, TodayMinute);
  // Tested before the threshold, so a count already high enough still gains a ticket from an old
  // stamp. With the stamp at minute 10 and the clock at 25, one ticket is added and the stamp
  // moves to 25; the six minutes beyond nine are dropped.
  if (passed >= 9) {
    if (Tickets < kMaxTickets) {
      ++Tickets;
      play_gain_animation();
      prefs.set_int(keys::LastTicketsMinute, TodayMinute);
      prefs.set_int(keys::LastTicketsSecond, TodaySecond);
      prefs.set_int(keys::Tickets, Tickets);
    }
  } else if (Tickets >= settings.stop_threshold) {
    show_countdown(false);
    prefs.set_int(keys::Tickets, Tickets);
    stop_repeating_check();
    if (settings.hide_offer) settings.hide_offer();
  } else {
    // Only the member takes the displayed seconds; the store keeps the real stamp, which the next
    // run reads back.
    LastTicketsSecond = 60 - TodaySecond;
    if (engine::ui::Label* l = TicketsTimerLabel.get())
      l->set_text(ticket_countdown(LastTicketsMinute, TodayMinute, TodaySecond));
    show_countdown(true);
    if (settings.show_offer) settings.show_offer();
  }
  write_count();
}

// Decides by the stored count and then brings the member into line with it. The repeating check is
// not started here; that waits for the next entry or focus check.
bool TicketRule::spend(int cost) {
  engine::Prefs& prefs = engine::prefs();
  const int held = prefs.get_int(keys::Tickets);
  if (held < cost) return false;
  Tickets = held - cost;
  prefs.set_int(keys::Tickets, Tickets);
  write_count();
  const LocalDateTime now = clock_now();
  // The year, month, day and hour decide the full refill and the minute the single one, so a spend
  // restarts both waits.
  prefs.set_int(keys::LastTicketsYear, now.year);
  prefs.set_int(keys::LastTicketsMonth, now.month);
  prefs.set_int(keys::LastTicketsDay, now.day);
  prefs.set_int(keys::LastTicketsHour, now.hour);
  prefs.set_int(keys::LastTicketsMinute, now.minute);
  prefs.set_int(keys::LastTicketsSecond, now.second);
  return true;
}

// Before any check the member is still 0, and a grant would overwrite the stored count with 1. The
// stamped hour stays as it was, so the full refill comes no later for a grant.
void TicketRule::grant_one() {
  engine::Prefs& prefs = engine::prefs();
  if (Tickets < kMaxTickets) ++Tickets;
  write_count();
  show_countdown(false);
  prefs.set_int(keys::Tickets, Tickets);
  const LocalDateTime now = clock_now();
  prefs.set_int(keys::LastTicketsMinute, now.minute);
  prefs.set_int(keys::LastTicketsSecond, now.second);
  stop_repeating_check();
}

void TicketRule::play_gain_animation() {
  engine::GameObject* anim = TicketAnim.get();
  if (!anim) return;
  anim->set_active(true);
  if (auto* animator = anim->get_component<engine::Animator>()) animator->play("TicketGainAnim", -1, 0);
  start_routine("HideTicketGainAnim", HideTicketGainAnim());
}

engine::Routine TicketRule::HideTicketGainAnim() {
  // The object is looked up again after the wait, as it may be gone by then.
  co_await engine::wait_seconds(1);
  set_object_shown(TicketAnim.get(), false);
}

void TicketRule::start_repeating_check() {
  // A second start beside a running check is kept as the rule has it: both run until one stops
  // them by name, and the first that adds a ticket restamps the minute for the other.
  invoke_repeating(kCheckName, 1, 1, [this] { CheckTicketsStatus(); });
}

void TicketRule::stop_repeating_check() { cancel_invoke(kCheckName); }

void TicketRule::write_count() const {
  if (engine::ui::Label* l = TicketsLabel.get()) l->set_text(std::to_string(Tickets));
}

void TicketRule::show_countdown(bool shown) const {
  if (engine::ui::Label* l = TicketsTimerLabel.get()) set_object_shown(&l->game_object(), shown);
}

}  // namespace game
