/*
 * Decides amounts, payment methods and target scenes from plain arguments, with no stored state,
 * so the callers do the paying and the scene loading themselves.
 */
#include "game/level/offer_rules.hpp"

#include <algorithm>

#include "game/common/scenes.hpp"

namespace game::level {

// std::clamp needs its upper bound at or above the lower one, hence the inner max for negative
// cash. Cash 50 against a prize of 80 takes 50.
int offer_take(int cash_held, int CurPrize) { return std::clamp(CurPrize, 0, std::max(cash_held, 0)); }

BoostPayment boost_payment(int cash, int Geez) {
  if (cash >= kBoostCashPrice) return BoostPayment::Cash;
  if (Geez >= kBoostGeezPrice) return BoostPayment::Geez;
  return BoostPayment::Refused;
}

std::optional<int> video_prize(const VideoPrize& in) {
  if (!in.won_race) return std::max(in.CurPrize, 0);
  // Empty means "ask again later", which differs from a payout of 0.
  if (!in.payout_total) return std::nullopt;
  return std::max(*in.payout_total, 0);
}

std::string_view menu_target(bool GoToLevelUpScene) { return GoToLevelUpScene ? scene::LevelUp : scene::Menu; }

std::optional<std::string_view> remove_panel_target(bool Won, bool GoToLevelUpScene) {
  if (!Won) return std::nullopt;
  return GoToLevelUpScene ? scene::LevelUp : scene::Sellect2;
}

int level_up_level(bool stored, int value) { return stored && value >= 1 ? value : 1; }

std::string two_digit_level(int level) {
  const std::string digits = std::to_string(level);
  return level >= 0 && level <= 9 ? "0" + digits : digits;
}

}  // namespace game::level
