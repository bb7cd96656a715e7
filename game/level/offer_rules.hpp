// The level's offers, the bought boost and the level-up scene's figure as plain rules: what a
// restart or menu offer takes, how a boost is paid, what a finished rewarded video pays, where
// the navigation buttons lead. `CarDeck` (car_deck_offers.cpp) and `LevelUpDeck` apply them; the
// tests call them directly.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game::level {

// A restart or menu offer takes the prize, but never more than the cash held (no balance below 0).
int offer_take(int cash_held, int CurPrize);

// How one boost is paid: $100 while the cash reaches it, else 2 Geez, else not at all.
enum class BoostPayment { Cash, Geez, Refused };
inline constexpr int kBoostCashPrice = 100;
inline constexpr int kBoostGeezPrice = 2;
BoostPayment boost_payment(int cash, int Geez);

// What a rewarded video that played to its end pays. A won race pays the level's total once more
// (the payout's whole sum, so known only once the payout has started: empty until then); every
// other end pays the prize once (a career or free-style level, a lost race, a wreck).
struct VideoPrize {
  bool won_race = false;
  int CurPrize = 0;
  std::optional<int> payout_total;  // the payout's step-0 sum, once it has started
};
// Empty while the amount waits for the payout; never negative.
std::optional<int> video_prize(const VideoPrize& in);

// Where "Menu" and the end of `HeadBacktoMenu` lead: "LevelUp" after a win that raised the
// player level, else "Menu".
std::string_view menu_target(bool GoToLevelUpScene);
// Where the offer panel's no button leads: nowhere unless a race was won, then "LevelUp" or
// "Sellect2".
std::optional<std::string_view> remove_panel_target(bool Won, bool GoToLevelUpScene);

// The level-up scene's level: the stored value, 1 when absent or below 1; and its two digits
// ("07", "12").
int level_up_level(bool stored, int value);
std::string two_digit_level(int level);

}  // namespace game::level
