/*
 * Answers what a power-up step costs, stores and says, and whether a press may buy it; purchase
 * only decides, and the caller takes the cash and saves the step.
 */
#include "game/garage/shop_rules.hpp"

namespace game::shop {

namespace {

constexpr std::array<int, kSteps> kPrices = {1000, 3000, 7000, 11000, 16000};
// Rows are picked by the numeric value of PowerUpLine, so their order must follow that enum. The
// "how" rows fall with each step, the others rise.
constexpr std::array<std::array<int, kSteps>, kLines> kValues = {{
    {50, 45, 35, 25, 15},  // coins how
    {7, 10, 15, 20, 25},   // coins value
    {60, 55, 50, 45, 40},  // invisible how
    {15, 20, 25, 30, 35},  // invisible duration
    {35, 30, 25, 20, 15},  // yield how
    {15, 20, 25, 30, 35},  // yield duration
}};

bool valid(int step) { return step >= 1 && step <= kSteps; }

}  // namespace

int price(int step) { return valid(step) ? kPrices[step - 1] : 0; }

int step_value(PowerUpLine line, int step) {
  return valid(step) ? kValues[static_cast<std::size_t>(line)][step - 1] : 0;
}

std::string start_cost_text(int step) {
  if (step == kSteps) return "Full!";
  return "Cost: $" + std::to_string(price(step + 1));
}

std::string bought_cost_text(int step) {
  if (step == kSteps) return "Full";
  return "$" + std::to_string(price(step + 1));
}

std::string cash_text(int cash) { return "My Cash: $" + std::to_string(cash); }

// Expects step 1 to 5, as it indexes owned directly. A gap is reported before ownership: step 3
// owned with step 2 missing gives MissingPrevious. Cash of exactly 1000 does not buy step 1; 1001
// does.
Purchase purchase(const std::array<bool, kSteps>& owned, int step, int cash) {
  for (int k = 1; k < step; ++k)
    if (!owned[k - 1]) return Purchase::MissingPrevious;
  if (owned[step - 1]) return Purchase::AlreadyOwned;
  if (cash > price(step)) return Purchase::Bought;  // strictly more than the price
  return Purchase::NotEnoughCash;
}

std::string_view message(Purchase p) {
  switch (p) {
    case Purchase::MissingPrevious:
      return "you must purchase previous upgrade/s";
    case Purchase::AlreadyOwned:
      return "you already have this upgrade!";
    case Purchase::NotEnoughCash:
      return "Not Enough Cash!";
    case Purchase::Bought:
      return "Upgrade is done!";
  }
  return "";
}

}  // namespace game::shop
