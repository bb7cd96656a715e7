// The power-up shop's rules: six lines of five steps, bought in order with cash alone, each step
// costing the same in every line and needing strictly more cash than its price.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/common/keys.hpp"

namespace game::shop {

inline constexpr int kLines = 6;
inline constexpr int kSteps = 5;
// The six lines in the order of the shop's fields and of PowerUpLine.
inline constexpr std::array<PowerUpLine, kLines> kLineOrder = {PowerUpLine::CashHow,      PowerUpLine::CashVal,
                                                               PowerUpLine::InvisibleHow, PowerUpLine::InvisibleDur,
                                                               PowerUpLine::YieldHow,     PowerUpLine::YieldDur};
// The order in which the screen start reads the lines back (invisible duration before how).
inline constexpr std::array<PowerUpLine, kLines> kCheckOrder = {PowerUpLine::CashHow,      PowerUpLine::CashVal,
                                                                PowerUpLine::InvisibleDur, PowerUpLine::InvisibleHow,
                                                                PowerUpLine::YieldHow,     PowerUpLine::YieldDur};

// The sprite an owned step shows; on screen, a step counts as owned exactly when it shows it.
inline constexpr std::string_view kOwnedSprite = "StoreUpgradeYesHiRes";

int price(int step);                         // 1000, 3000, 7000, 11000, 16000; 0 off 1..5
int step_value(PowerUpLine line, int step);  // what the step's key stores
// The cost label: with nothing stored, at screen start with `step` the highest stored step, and
// right after buying `step`.
inline constexpr std::string_view kFirstCost = "Cost: $1000";
std::string start_cost_text(int step);   // "Cost: $3000" .. "Cost: $16000", "Full!"
std::string bought_cost_text(int step);  // "$3000" .. "$16000", "Full"
std::string cash_text(int cash);         // "My Cash: $" + cash

enum class Purchase { MissingPrevious, AlreadyOwned, NotEnoughCash, Bought };
// A press of `step` with the line's on-screen ownership (owned[k-1] for step k) and the cash.
Purchase purchase(const std::array<bool, kSteps>& owned, int step, int cash);
std::string_view message(Purchase p);  // the pop-up's text (English only, as the shop has it)

}  // namespace game::shop
