/*
 * Turns stored preferences and a scene name into the values a level starts with. The event flag
 * steers the look-ups: difficulty and prize both ask it first, then read either the event key or
 * the ordinary one. No state is kept here between calls; what lasts goes through the store, and a
 * changed balance is clamped before it is written.
 */
#include "game/level/level_setup.hpp"

#include <climits>

#include "engine/prefs/prefs.hpp"
#include "game/common/level_kind.hpp"

namespace game::level {

SceneSets scene_sets(std::string_view scene_name) {
  const LevelKind kind = classify_level(scene_name);
  return {kind.is_racing, kind.is_arena};
}

bool event_flag(const engine::Prefs& prefs, Mode mode) { return prefs.get_bool(keys::EventFlag(mode)); }

int difficulty(const engine::Prefs& prefs, Mode mode, int state) {
  const int d = event_flag(prefs, mode) ? prefs.get_int(keys::EventDif(mode, state))
                                        : prefs.get_int(keys::DifLevel(mode, state));
  // Only 0 is replaced. A stored 7 passes through, and `difficulty_look` then returns nothing for
  // it.
  return d == 0 ? 1 : d;
}

std::optional<DifficultyLook> difficulty_look(int difficulty, int state) {
  // Required points by state 1, 2, 3.
  struct Row {
    std::string_view english, arabic;
    engine::Color colour;
    int points[3];
  };
  static constexpr Row Rows[3] = {
      {"Normal", "عادي", kRequirementYellow, {25, 30, 35}},
      {"Recommended", "يستحب", kRequirementYellow, {30, 35, 40}},
      {"Required", "يتطلب", kRequirementRed, {35, 40, 45}},
  };
  if (difficulty < 1 || difficulty > 3) return std::nullopt;
  const Row& row = Rows[difficulty - 1];
  DifficultyLook look{row.english, row.arabic, row.colour, std::nullopt};
  // Difficulty 2 in state 3 takes points[2] of the second row, 40. In any other state the field
  // stays empty.
  if (state >= 1 && state <= 3) look.RequiredPoints = row.points[state - 1];
  return look;
}

Stake slot_prize(const engine::Prefs& prefs, Mode mode, int state, int CurPrize, int WhichSlot) {
  // The caller's prize and slot go in first, so a value that neither branch overwrites survives
  // into the result and the log line.
  Stake stake{CurPrize, WhichSlot, event_flag(prefs, mode), {}};
  if (stake.is_event) {
    stake.CurPrize = prefs.get_int(keys::EventPrize(mode, state, prefs.get_int(keys::PlayerLevel)));
  } else {
    stake.WhichSlot = prefs.get_int(keys::CurrentSlot(mode, state));
    if (stake.WhichSlot >= 1 && stake.WhichSlot <= 3)
      stake.CurPrize = prefs.get_int(keys::SlotPrize(mode, stake.WhichSlot, state));
  }
  std::string_view lead = "Not Racing, WhichSlot: ";
  if (mode == Mode::Racing) lead = "Racing, WhichSlot: ";
  if (mode == Mode::Jam) lead = "IsJam, WhichSlot: ";
  if (mode == Mode::FreeStyle) lead = "IsFreeStyleEvent, WhichSlot: ";
  stake.log_line = std::string(lead) + std::to_string(stake.WhichSlot) +
                   "  CurPrize: " + std::to_string(stake.CurPrize) +
                   "  IsEvent: " + (stake.is_event ? "True" : "False");
  return stake;
}

int read_cash(engine::Prefs& prefs) {
  if (prefs.has_key(keys::MyCash)) return prefs.get_int(keys::MyCash);
  prefs.set_int(keys::MyCash, 0);
  return 0;
}

// Same figures as kBoostCashPrice and kBoostGeezPrice in offer_rules.hpp. Change them together, or
// the button and `boost_payment` disagree.
bool boost_button_shown(int cash, int Geez) { return cash >= 100 || Geez >= 2; }

int add_saturating(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

int storable_balance(long long balance) {
  if (balance < 0) return 0;
  if (balance > INT_MAX) return INT_MAX;
  return static_cast<int>(balance);
}

int add_to_stored_balance(engine::Prefs& prefs, std::string_view key, int earned) {
  // Widened before adding, so the sum cannot overflow int. With 50 stored and -80 earned, 0 is
  // both stored and returned.
  const int balance = storable_balance(static_cast<long long>(prefs.get_int(key)) + earned);
  prefs.set_int(key, balance);
  return balance;
}

}  // namespace game::level
