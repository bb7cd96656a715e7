// The game's addresses, in one place: its store page (the link every share text carries and the
// friend invitation's deep link), its web page and the feedback mail address.
#pragma once

#include <string_view>

namespace game::links {

inline constexpr std::string_view kStoreLink = "https://play.google.com/store/apps/details?id=com.kestrovane.dunebrawl";
inline constexpr std::string_view kPageAddress = "https://www.kestrovane.com/dunebrawl";
inline constexpr std::string_view kFeedbackAddress = "feedback@kestrovane.com";

}  // namespace game::links
