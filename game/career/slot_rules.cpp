/*
 * Gathers the rules for career slots and events: difficulty, prizes, tips, progress and scene
 * names. The functions keep no state of their own, so callers pass in the level, tier or stored
 * index and keep the results. A roll becomes a tier, the hard rule may lower that tier, and a tier
 * selects the prize range. Most cases outside a rule's range end in an empty optional or a fixed
 * default, which the caller has to expect.
 */
#include "game/career/slot_rules.hpp"

#include <array>

#include "engine/core/random.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/common/scenes.hpp"

namespace game::career {
namespace {

// The highest Easy draw of each player-level band; Medium takes the next two values, Hard the rest.
int easy_ceiling(int player_level) {
  // Tested from the highest band down, so the first match is the right one: level 12 fails 20 and
  // 15 and gets 4. The ceiling falls as the level rises, which leaves more rolls for the harder
  // tiers.
  if (player_level >= 20) return 2;
  if (player_level >= 15) return 3;
  if (player_level >= 10) return 4;
  if (player_level >= 5) return 5;
  return 6;
}

// Each entry holds the English text, then the Arabic. The array's length is `kTipCount`, so the
// two must change together: an extra entry doesn't compile, and a missing one leaves a blank tip
// at the end.
constexpr std::array<Tip, kTipCount> kTips{{
    {" Keep smashing vehicles for more earns", "ادهس السيارات كثيرا للحصول على نقديه اكثر"},
    {" Smash all vehicle's windows for more earns", "كسر نوافذ السيارات للحصول على نقديه اكثر"},
    {" Flip or Back Flip for more earns", "اعمل دوره كامله بسيارتك للحصول على نقود اكثر"},
    {" Perform Side, Front and Back Wheelies for earns", "اعمل ترفيع امامي, خلفي او جانبي للحصول على نقود اكثر"},
    {" Play Hard levels only if you have 3rd truck and up",
     "العب المستوى المتقدم اذا كنت تملك السياره الثالثه او اكثر"},
    {" If you are stuck, touch Restart button", "اذا لم تتمكن من الحركه, اضغط على زر الاعاده"},
    {" To jump higher, give the truck time to speed up", "للقفز بمستوى عالي, اعط السياره فرصه للتسارع"},
    {" Keep upgrading your truck for greater stunts", "اعمل ترقيه لسيارتك الوحش, لاتاحة الفرصه في حركات اقوى"},
    {" Upgrade your truck, bigger is better", "احصل على السيارة الوحش الكبيره, فهي افضل في السرعه و الحركات"},
}};

}  // namespace

// At level 12 the ceiling is 4, so rolls up to 4 are Easy, 5 and 6 are Medium, and 7 and above are
// Hard. At level 20 Hard already begins at 5.
int tier_for(int player_level, int r) {
  const int easy = easy_ceiling(player_level);
  if (r <= easy) return kEasy;
  if (r <= easy + 2) return kMedium;
  return kHard;
}

// Beyond state 1 Hard is open to everyone. In state 1 the player needs the key of at least one
// truck from 2 to 5; only its presence counts, not its value.
bool hard_allowed(const engine::Prefs& prefs, int state) {
  if (state > 1) return true;
  for (int truck = 2; truck <= 5; ++truck)
    if (prefs.has_key(keys::Car0(truck))) return true;
  return false;
}

// Lowers Hard by one step when it isn't allowed and leaves the other tiers alone.
int apply_hard_rule(int tier, bool allowed) { return tier == kHard && !allowed ? kMedium : tier; }

PrizeRange redraw_prize_range(int tier) {
  switch (tier) {
    case kMedium:
      return {150, 169};
    case kHard:
      return {170, 189};
    default:
      return {100, 149};
  }
}

// Both ends of the range can be drawn. A draw of 150 at level 4 pays 600; a level of 0 would pay
// nothing, so the caller has to pass at least 1.
int draw_prize(PrizeRange range, int player_level) {
  return engine::random::range_inclusive(range.low, range.high) * player_level;
}

std::string dollars(int amount) { return "$" + std::to_string(amount); }

// Level 7 gives "07", level 12 gives "12".
std::string two_digit_level(int level) { return (level < 10 ? "0" : "") + std::to_string(level); }

std::optional<Venue> venue(int state) {
  if (state == 3) return Venue{"Event03", "Carrier Dome, Syracuse, NY."};
  if (state == 2) return Venue{"Event02", "Lucas Oil Stadium, Indianapolis, IN."};
  return std::nullopt;
}

// Tips are numbered from 1, so index 1 reads entry 0.
std::optional<Tip> tip(int index) {
  if (index < 1 || index > kTipCount) return std::nullopt;
  return kTips[static_cast<std::size_t>(index - 1)];
}

// With nothing stored, or an index past the last tip, the tips begin at the first.
int opening_tip_index(std::optional<int> stored) {
  if (!stored || *stored > kTipCount) return 1;
  return *stored;
}

// The last tip is followed by the first.
int next_tip_index(int index) { return index + 1 > kTipCount ? 1 : index + 1; }

// Five wins make a level, and only the remainder counts: 7 gives 2 of 5, a fill of 0.4. A
// remainder of 0 shows 0.1, so the bar is never quite empty.
float level_progress_fill(int level_progress) {
  const int towards_next = level_progress % 5;
  if (towards_next == 0) return 0.1f;
  return static_cast<float>(towards_next) / 5.0f;
}

// Frame 0 has no number in its name, while frame 3 is "JeepAlpha03".
std::string loading_frame_name(int frame) {
  return frame == 0 ? std::string("JeepAlpha") : "JeepAlpha0" + std::to_string(frame);
}

// The lowest tier carries no colour, so the caller must handle a look without one as well as no
// look at all.
std::optional<EventDiffLook> event_difficulty_look(int value) {
  switch (value) {
    case kEasy:
      return EventDiffLook{"Normal", "عادي", std::nullopt};
    case kMedium:
      return EventDiffLook{"Challenging", "متوسط", engine::Color::yellow()};
    case kHard:
      return EventDiffLook{"Hard", "صعب", engine::Color::red()};
    default:
      return std::nullopt;
  }
}

// A mode and state without a scene of their own fall back to the default level, so the caller gets
// a name in either case.
std::string slot_launch_scene(Mode mode, int state) {
  return scene::level_scene(mode, state).value_or(std::string(scene::DefaultLevel));
}

std::string event_launch_scene(Mode mode, int state) {
  return scene::event_scene(mode, state).value_or(std::string(scene::DefaultLevel));
}

}  // namespace game::career
