// `TicketRule`: the one ticket rule of the game, a component that the slot screen and the garage
// panel each place and drive. Playing costs tickets (1 for a slot level, 2 for an event); the count
// lives in the store (`Tickets`, at most 10, absent means 10) and refills in two ways:
//
// - completely, at the entry or focus check, when the stored year, month, day or hour of the last
//   stamp lies behind the device clock's (four separate comparisons, not a date comparison, so a
//   clock set back also refills);
// - one ticket at a time by the repeating check `CheckTicketsStatus()` (every 1 s), nine minutes
//   of the hour after the last stamp, while the screen stays open.
//
// While the count is below the stop threshold a countdown to the next ticket is shown ("m:s",
// plain numbers, at most "8:60"). The device's local time comes only from
// `services::current().clock`; game time drives only the 1 s period and the gain animation.
//
// Two faults of the rule as first written are mended here: a full refill by the entry or focus
// check also stops a running repeating check and hides the countdown (and the offer), since that
// check would otherwise find 10 tickets, add nothing and never stop; and the minutes passed gain
// 60 when negative, so the turn of the hour counts on (stamp :55, clock :04 gives 9).
#pragma once

#include <functional>

#include "engine/core/object.hpp"
#include "engine/services/clock.hpp"
#include "engine/ui/label.hpp"

namespace game {

// What differs between the two screens that place the rule.
struct TicketSettings {
  // The repeating check stops itself once the count is at least this (slot screen 1, garage 2).
  int stop_threshold = 1;
  // Called while the count is below the threshold (the menu's free-ticket offer), and when the
  // check stops; empty on the slot screen.
  std::function<void()> show_offer;
  std::function<void()> hide_offer;
  // A full refill by the entry check plays the gain animation (slot screen yes, garage no); the
  // focus check always plays it.
  bool animate_entry_refill = true;

  static TicketSettings slot_screen() { return {}; }
  static TicketSettings garage_panel(std::function<void()> show_offer, std::function<void()> hide_offer) {
    return {2, std::move(show_offer), std::move(hide_offer), false};
  }
};

inline constexpr int kMaxTickets = 10;

// ---- the rule's pure parts

// The entry and focus checks' full-refill test.
bool ticket_refill_due(const engine::services::LocalDateTime& stamp, const engine::services::LocalDateTime& now);
// Minutes of the hour since the stamp's minute, 0 to 59 (the turn of the hour counts on).
int ticket_minutes_passed(int stamp_minute, int now_minute);
// The countdown text for a stamp minute and the clock's minute and second: "7:60" .. "0:1".
std::string ticket_countdown(int stamp_minute, int now_minute, int now_second);

class TicketRule : public engine::Behaviour {
 public:
  using Label = engine::Ref<engine::ui::Label>;
  using Object = engine::Ref<engine::GameObject>;

  TicketSettings settings;

  // Held while the screen lives (the store's names).
  int Tickets = 0;
  int TodayYear = 0, TodayMonth = 0, TodayDay = 0, TodayHour = 0, TodayMinute = 0, TodaySecond = 0;
  int LastTicketsMinute = 0;
  int LastTicketsSecond = 0;  // while the countdown shows, the seconds it displays

  Label TicketsLabel;       // the count, plain digits
  Label TicketsTimerLabel;  // the countdown; its object is shown and hidden
  Object TicketAnim;        // carries an animator with the state "TicketGainAnim"

  // Runs once when the owning screen starts (the slot screen: last step of its opening). The
  // second form works from a reading the screen has already taken for its own start.
  void entry_check();
  void entry_check(const engine::services::LocalDateTime& now);
  // Acts only when focus is gained: the entry check again, with the animation on every screen.
  void on_application_focus(bool focused) override;
  // The repeating check, one run.
  void CheckTicketsStatus();
  // Takes `cost` tickets (1 or 2) from the stored count and stamps the ticket clock; false, and
  // nothing written, when the store holds fewer (an absent count reads 0 here). The caller shows
  // its "You don't have enough Tickets" pop-up.
  bool spend(int cost);
  // The garage's free ticket: one more up to 10, restamps minute and second, stops the check.
  void grant_one();
  // Shows `TicketAnim`, plays "TicketGainAnim" from its start, hides it 1 s later.
  void play_gain_animation();
  bool checking() const { return is_invoking(kCheckName); }

  static constexpr const char* kCheckName = "CheckTicketsStatus";

 private:
  void check(bool focus, const engine::services::LocalDateTime& now);
  void start_repeating_check();
  void stop_repeating_check();
  void write_count() const;
  void show_countdown(bool shown) const;
  engine::Routine HideTicketGainAnim();
};

}  // namespace game
