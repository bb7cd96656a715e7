// The truck index table: the thirteen trucks of the garage, 0 to 12, in the order every per-truck
// key, body list and paint table uses. (The older screens have their own table of 11 trucks under
// the key "MyTruck".)
#pragma once

#include <array>
#include <string_view>

namespace game {

inline constexpr int TruckCount = 13;

namespace truck {
inline constexpr int Bandit = 0;
inline constexpr int Bison = 1;
inline constexpr int Hound = 2;
inline constexpr int Tiger = 3;
inline constexpr int Comet = 4;
inline constexpr int Missile = 5;
inline constexpr int Semi = 6;
inline constexpr int Blaze = 7;
inline constexpr int Van = 8;
inline constexpr int Truck = 9;
inline constexpr int RockCrawler = 10;
inline constexpr int UAV = 11;
inline constexpr int Baja = 12;
}  // namespace truck

inline constexpr std::array<std::string_view, TruckCount> TruckNames = {
    "Bandit", "Bison", "Hound", "Tiger",       "Comet", "Missile", "Semi",
    "Blaze",  "Van",   "Truck", "RockCrawler", "UAV",   "Baja"};

// A stored truck index outside 0..12 (a damaged or foreign save) is treated as truck 0 wherever it
// would index a per-truck table, instead of reading past the table.
constexpr int safe_truck_index(int index) { return (index >= 0 && index < TruckCount) ? index : 0; }

constexpr std::string_view truck_name(int index) { return TruckNames[safe_truck_index(index)]; }

// The older screens' table under "MyTruck": 11 rows, 0 to 10. A stored value outside it (a damaged
// or foreign save) is read as the nearest row, so every reader of the older table agrees.
inline constexpr int OlderTruckRows = 11;
constexpr int older_truck_index(int stored) {
  return stored < 0 ? 0 : (stored >= OlderTruckRows ? OlderTruckRows - 1 : stored);
}

}  // namespace game
