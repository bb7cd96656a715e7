// The older garage's rules: ten trucks with their cash prices, ownership recorded as one number
// `MyTruck` (positions below it are owned), the rescale of the 480 x 320 reference layout and the
// number keys of the car stand.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/input/keycode.hpp"
#include "engine/ui/pointer.hpp"

namespace game::older_garage {

inline constexpr int kTrucks = 10;

int price(int position);                // 100000 .. 1200000; 0 off 0..9
std::string price_label(int position);  // "$100000"
// The stored `MyTruck` as the screen reads it: 0 to 10 (a damaged value is clamped, not rewritten).
int read_my_truck(int stored);
// truckowned01 .. truckowned010 for a record of `my_truck`: positions 0 to my_truck - 1.
std::array<bool, kTrucks> owned_flags(int my_truck);

struct Purchase {
  bool bought = false;
  int cash = 0;      // after the purchase
  int my_truck = 0;  // the record to store
};
// Buying position i: with cash >= the price and the truck not owned. The record becomes the larger
// of the current one and i + 1, so buying a lower truck never loses a higher one.
Purchase buy(int cash, bool owned, int position, int my_truck);

// The 480 x 320 reference inset rescaled to a W x H screen: x and width by W / 480, y and height by
// H / 320; a square element stays square, its side scaled by W / 480 (its y by H / 320).
engine::ui::Rect rescale(const engine::ui::Rect& inset, float width, float height);

// The car-stand model a number key picks ("1".."9" models 0..8, "0" model 9); none for other keys.
std::optional<int> model_for_key(engine::KeyCode key);

}  // namespace game::older_garage
