// The slot screen's rules as plain functions: the difficulty tier of a redraw or an event by
// player-level band and a draw r of 0 to 9, the Hard rule, the prize ranges, the tips and their
// sequence, the bar of progress towards the next player level (the city screen shows the same
// bar), the event's difficulty word and colour, and the scene a slot or event launch loads. The
// component `SelectControl2Deck` applies them; the tests call them directly.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"
#include "game/common/keys.hpp"

namespace engine {
class Prefs;
}

namespace game::career {

// Difficulty of a slot or an event as stored: 1 Easy (the event's "Normal"), 2 Medium
// ("Challenging"), 3 Hard.
inline constexpr int kEasy = 1;
inline constexpr int kMedium = 2;
inline constexpr int kHard = 3;

// The tier of a draw r (0 to 9) at a player level. Harder tiers take more of the ten values as the
// level rises: levels 1 to 4 Hard on 9 only, from level 20 on Hard on 5 to 9. A level below 1
// counts as the first band.
int tier_for(int player_level, int r);

// The Hard rule: Hard stands in states above 1, or when one of trucks 2 to 5 (`Car03` to `Car06`)
// is owned; later trucks do not count.
bool hard_allowed(const engine::Prefs& prefs, int state);
// `tier`, with Hard turned into Medium where the rule forbids it.
int apply_hard_rule(int tier, bool allowed);

// A prize range before the multiplication by the player level, both ends included.
struct PrizeRange {
  int low;
  int high;
};
inline constexpr PrizeRange kFirstSlotPrize{100, 149};  // a slot with no prize stored yet
inline constexpr PrizeRange kEventPrize{300, 349};
// The redraw's range of tier 1, 2 or 3 (Easy 100-149, Medium 150-169, Hard 170-189); any other
// value gives Easy's.
PrizeRange redraw_prize_range(int tier);
// A draw from `range` times the player level.
int draw_prize(PrizeRange range, int player_level);

// "$" and the amount, as every prize label shows it.
std::string dollars(int amount);
// The player level as the screen shows it: "0" and the digit below 10, the plain number from 10.
std::string two_digit_level(int level);

// The state's venue picture and name; none for states other than 2 and 3 (the scene's stay).
struct Venue {
  std::string_view EventPhoto;
  std::string_view Header;
};
std::optional<Venue> venue(int state);

// ---- tips

inline constexpr int kTipCount = 9;
inline constexpr float kTipSeconds = 6;  // `fireRate`
struct Tip {
  std::string_view english;  // with its leading blank, as shown
  std::string_view arabic;
};
// Tip 1 to 9; none for any other index (nothing is written then).
std::optional<Tip> tip(int index);
// `tipsmsg` at opening from the stored `Tips`: its value, 1 when above 9 or when absent.
int opening_tip_index(std::optional<int> stored);
// The index after a tip of the frame: one on, 1 following 9 (any value above 9 becomes 1). The
// opening's step is a plain + 1 and may store 10.
int next_tip_index(int index);

// ---- progress and loading frames

// The fill of the bar towards the next player level: the counted wins modulo 5, over 5, and 0.1
// for none (0, 5, 10 give 0.1; 7 gives 0.4; 4 gives 0.8).
float level_progress_fill(int level_progress);

inline constexpr float kFrameSeconds = 0.1f;  // `fireRate2`
inline constexpr int kFrameCount = 4;
// "JeepAlpha" for frame 0, else "JeepAlpha0" and the frame (1 to 3).
std::string loading_frame_name(int frame);

// ---- the event's difficulty

struct EventDiffLook {
  std::string_view english;
  std::string_view arabic;
  std::optional<engine::Color> colour;  // none: the sprite keeps its colour
};
// 1 "Normal", 2 "Challenging" in yellow, 3 "Hard" in red; none for any other value (the labels
// keep what they show).
std::optional<EventDiffLook> event_difficulty_look(int value);

// ---- the launched scene

// The slot level of the mode and state; "Scene01" for a state outside 1 to 9.
std::string slot_launch_scene(Mode mode, int state);
// The event level of the mode and state; "Scene01" for a state outside 1 to 9.
std::string event_launch_scene(Mode mode, int state);

// The texts of the screen, English and Arabic.
namespace text {
inline constexpr std::string_view NoTickets = "You don't have enough Tickets";
inline constexpr std::string_view NoTicketsArabic = "ليس لديك تذاكر كافيه";
inline constexpr std::string_view PlayNow = "Play this event now!";
inline constexpr std::string_view PlayNowArabic = "العب الان";
inline constexpr std::string_view Waiting = "Waiting...";
inline constexpr std::string_view WaitingArabic = "في انتظار";
inline constexpr std::string_view UnlocksAt = "Unlocks at Level ";
inline constexpr std::string_view UnlocksAtArabic = "يفتح عند مستوى ";
}  // namespace text

}  // namespace game::career
