// Object tags the game looks objects up by: the truck, the crushable cars by kind, and the pickup,
// finish and hazard triggers the truck's rule script tests.
#pragma once

#include <string_view>

namespace game::tag {

inline constexpr std::string_view Player = "Player";  // the player's truck
// Crushable cars by kind; "Cars" is the one the crush pipeline sends "Damage" to.
inline constexpr std::string_view Cars = "Cars";
inline constexpr std::string_view Cars01 = "Cars01";
inline constexpr std::string_view Cars03 = "Cars03";
inline constexpr std::string_view Cars04 = "Cars04";
inline constexpr std::string_view Glass = "Glass";
// Trigger tags tested by the truck's rule scripts.
inline constexpr std::string_view Finish = "Finish";
inline constexpr std::string_view Finish2 = "Finish2";
inline constexpr std::string_view Coin = "Coin";
inline constexpr std::string_view Boost = "Boost";
inline constexpr std::string_view Gate = "Gate";
inline constexpr std::string_view JumpingRamp = "JumpingRamp";
inline constexpr std::string_view DamageObject = "DamageObject";
// Opponent layout markers of the arena scenes.
inline constexpr std::string_view EditorOnly = "EditorOnly";
// Rain effect managers collected at creation.
inline constexpr std::string_view RainSplashManager = "RainSplashManager";
inline constexpr std::string_view RainBoxManager = "RainBoxManager";

}  // namespace game::tag
