/*
 * Computes prices, purchases, layout scaling and key choices from the arguments alone; nothing is
 * stored here, so the caller must save the cash and record that buy returns.
 */
#include "game/garage/older_garage_rules.hpp"

#include <algorithm>

#include "game/common/trucks.hpp"

namespace game::older_garage {

namespace {
// The record counts the trucks owned, 0 to all ten: the older table's rows.
static_assert(kTrucks + 1 == OlderTruckRows);
constexpr std::array<int, kTrucks> kPrices = {100000, 170000, 290000, 360000, 470000,
                                              650000, 720000, 890000, 990000, 1200000};
constexpr float kReferenceWidth = 480, kReferenceHeight = 320;
}  // namespace

int price(int position) { return position >= 0 && position < kTrucks ? kPrices[position] : 0; }

std::string price_label(int position) { return "$" + std::to_string(price(position)); }

int read_my_truck(int stored) { return older_truck_index(stored); }

std::array<bool, kTrucks> owned_flags(int my_truck) {
  std::array<bool, kTrucks> flags{};
  for (int k = 0; k < read_my_truck(my_truck); ++k) flags[k] = true;
  return flags;
}

// The range test is needed although price gives 0 off the table, since a price of 0 would pass the
// cash test. Cash 200000 with record 5 at position 1 leaves 30000 and keeps 5.
Purchase buy(int cash, bool owned, int position, int my_truck) {
  const int p = price(position);
  if (position < 0 || position >= kTrucks || owned || cash < p) return {false, cash, my_truck};
  return {true, cash - p, std::max(my_truck, position + 1)};
}

engine::ui::Rect rescale(const engine::ui::Rect& r, float width, float height) {
  // x * W / 480 is W / (480 / x) without the division by zero at x 0.
  const float sx = width / kReferenceWidth, sy = height / kReferenceHeight;
  // Both sides use sx, so a square survives a change of aspect: on 960 x 480 a 48 x 48 element
  // becomes 96 x 96, while 48 x 40 becomes 96 x 60.
  if (r.width == r.height) return {r.x * sx, r.y * sy, r.width * sx, r.width * sx};
  return {r.x * sx, r.y * sy, r.width * sx, r.height * sy};
}

std::optional<int> model_for_key(engine::KeyCode key) {
  using engine::KeyCode;
  if (key == KeyCode::Alpha0) return 9;
  const int k = static_cast<int>(key) - static_cast<int>(KeyCode::Alpha1);
  if (k >= 0 && k < 9) return k;
  return std::nullopt;
}

}  // namespace game::older_garage
