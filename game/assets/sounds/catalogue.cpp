// The cache behind the makers and the look-up by name.
#include <functional>
#include <map>
#include <string>

#include "game/assets/sounds/sound_makers.hpp"
#include "game/assets/sounds/sounds.hpp"

namespace game::sounds {
namespace {

struct Entry {
  // Views of the string literals in kEntries, which live as long as the program, so names() can
  // hand them out without copying the text.
  std::string_view name;
  // A plain function pointer: filling the table makes no sound, and a maker runs only once
  // make::named picks its entry.
  engine::AudioClipPtr (*make)();
};

// The clip names are the makers' names; variants carry their number.
const Entry kEntries[] = {
    {"engine_on", make::engine_on},
    {"engine_off", make::engine_off},
    {"engine_start", make::engine_start},
    {"wind", make::wind},
    {"brake", make::brake},
    {"skid_asphalt", make::skid_asphalt},
    {"skid_grass", make::skid_grass},
    {"skid_sand", make::skid_sand},
    {"gear_shift_0", make::gear_shift_0},
    {"gear_shift_1", make::gear_shift_1},
    {"gear_shift_2", make::gear_shift_2},
    {"flame", make::flame},
    {"boost", make::boost},
    {"race_end_brake", make::race_end_brake},
    {"crash_0", make::crash_0},
    {"crash_1", make::crash_1},
    {"crash_2", make::crash_2},
    {"metal_bending", make::metal_bending},
    {"glass_break", make::glass_break},
    {"car_explode", make::car_explode},
    {"burning", make::burning},
    {"fireworks", make::fireworks},
    {"click", make::click},
    {"wrong_click", make::wrong_click},
    {"camera_click", make::camera_click},
    {"cash_register", make::cash_register},
    {"coin", make::coin},
    {"points", make::points},
    {"score_count", make::score_count},
    {"countdown_beep", make::countdown_beep},
    {"countdown_go", make::countdown_go},
    {"gate_passed", make::gate_passed},
    {"gate_last", make::gate_last},
    {"cheering_0", make::cheering_0},
    {"cheering_1", make::cheering_1},
    {"cheering_2", make::cheering_2},
    {"crowd", make::crowd},
    {"music_menu", make::music_menu},
    {"music_level", make::music_level},
    {"end_music", make::end_music},
};

// Looks in the cache first and runs the maker only on a miss, so later calls for a name share the
// clip the first one made. An unknown name gives null and is not stored, so it is searched for
// again each time. The map has no lock: calls must not overlap on different threads.
AudioClipPtr get(std::string_view name) {
  // std::less<> lets find compare a string_view with the keys directly, without building a string
  // per look-up. The keys own their text because the variant functions pass views of temporary
  // strings.
  static std::map<std::string, AudioClipPtr, std::less<>> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  AudioClipPtr made = make::named(name);
  return made ? cache.emplace(std::string(name), std::move(made)).first->second : nullptr;
}

// The % of a negative number is not positive in C++, so one remainder is not enough: -1 % 3 is -1,
// plus 3 is 2, and 2 % 3 stays 2. A variant of 4 gives 1.
int wrap3(int v) { return ((v % 3) + 3) % 3; }

}  // namespace

// Goes past the cache: each call with a known name runs its maker again. Names must match exactly.
AudioClipPtr make::named(std::string_view name) {
  for (const Entry& e : kEntries)
    if (e.name == name) return e.make();
  return nullptr;
}

AudioClipPtr by_name(std::string_view name) { return get(name); }

const std::vector<std::string_view>& names() {
  // Filled once, on the first call, in the table's order; the returned reference stays valid
  // afterwards.
  static const std::vector<std::string_view> all = [] {
    std::vector<std::string_view> v;
    for (const Entry& e : kEntries) v.push_back(e.name);
    return v;
  }();
  return all;
}

// The names here repeat those in kEntries as plain text, so one renamed on one side only still
// compiles but gives null.
AudioClipPtr engine_on() { return get("engine_on"); }
AudioClipPtr engine_off() { return get("engine_off"); }
AudioClipPtr engine_start() { return get("engine_start"); }
AudioClipPtr wind() { return get("wind"); }
AudioClipPtr brake() { return get("brake"); }
AudioClipPtr skid_asphalt() { return get("skid_asphalt"); }
AudioClipPtr skid_grass() { return get("skid_grass"); }
AudioClipPtr skid_sand() { return get("skid_sand"); }
// The joined string lives until get returns, long enough for the look-up and the copy into the
// cache. A variant of 5 asks for "gear_shift_2".
AudioClipPtr gear_shift(int variant) { return get("gear_shift_" + std::to_string(wrap3(variant))); }
AudioClipPtr flame() { return get("flame"); }
AudioClipPtr boost() { return get("boost"); }
AudioClipPtr race_end_brake() { return get("race_end_brake"); }
AudioClipPtr crash(int variant) { return get("crash_" + std::to_string(wrap3(variant))); }
AudioClipPtr metal_bending() { return get("metal_bending"); }
AudioClipPtr glass_break() { return get("glass_break"); }
AudioClipPtr car_explode() { return get("car_explode"); }
AudioClipPtr burning() { return get("burning"); }
AudioClipPtr fireworks() { return get("fireworks"); }
AudioClipPtr click() { return get("click"); }
AudioClipPtr wrong_click() { return get("wrong_click"); }
AudioClipPtr camera_click() { return get("camera_click"); }
AudioClipPtr cash_register() { return get("cash_register"); }
AudioClipPtr coin() { return get("coin"); }
AudioClipPtr points() { return get("points"); }
AudioClipPtr score_count() { return get("score_count"); }
AudioClipPtr countdown_beep() { return get("countdown_beep"); }
AudioClipPtr countdown_go() { return get("countdown_go"); }
AudioClipPtr gate_passed() { return get("gate_passed"); }
AudioClipPtr gate_last() { return get("gate_last"); }
AudioClipPtr cheering(int variant) { return get("cheering_" + std::to_string(wrap3(variant))); }
AudioClipPtr crowd() { return get("crowd"); }
AudioClipPtr music_menu() { return get("music_menu"); }
AudioClipPtr music_level() { return get("music_level"); }
AudioClipPtr end_music() { return get("end_music"); }

}  // namespace game::sounds
