// The race control's rules as plain functions: the opponent's choice and tuning by difficulty and
// player level, the rubber band, the race-arena position and the level clocks. `CarDeck` applies
// them (car_deck_race.cpp); the tests drive them with scripted draws.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game::race {

// The arena's "gates remaining" in Arabic (logical text; labels shape it when drawn).
inline constexpr std::string_view kGatesArabic = "البوابات المتبقيه";

// A uniform integer from [lo, hi), hi excluded: the game's draws, scripted in tests.
using Draw = std::function<int(int lo, int hi)>;
Draw engine_draw();  // engine::random

struct Band {
  int lo = 0, hi = 0;
};
// The roll's band by the slot's difficulty (1, 2, anything else) and the stored player level.
Band band(int difficulty, int player_level);

// The opponent's values that the level controller writes.
struct Tune {
  float engineTorque = 0, minEngineRPM = 0, maxEngineRPM = 0, brakeTorque = 0, maxspeed = 0;
};
// The base values of truck index 0..12 (nothing for other indexes).
std::optional<Tune> base_tune(int truck);

struct Choice {
  int c = 0;                              // the roll
  int truck = 0;                          // the opponent's truck index
  int o = 0, t = 0, r = 0, m = 0, n = 0;  // the random parts (all 0 in the tutorial)
};
// Draws in the order c, s, truck, o, t, r, m, n; the tutorial draws nothing and races truck 7.
Choice choose(int difficulty, int player_level, bool tutorial, const Draw& draw);
// The event-city choice: the same bands and rows, but no draw of s: the truck always comes from the
// row's first range (never above 6), drawn in the order c, truck, o, t, r, m, n.
Choice choose_event(int difficulty, int player_level, bool tutorial, const Draw& draw);
// The truck's base plus the additions: maxspeed + 20 o, maxEngineRPM + 100 t, engineTorque + 100 r,
// brakeTorque + 500 m, minEngineRPM + 100 n.
std::optional<Tune> tuned(const Choice& choice);

// `RacingCarsDifference`: the opponent's index minus the player's, or 1 when not greater.
int cars_difference(int opponent, int player);

// The side-view rubber band: the change of the opponent's velocity along its forward direction
// for d = player z − opponent z and the opponent's velocity vz along z; the first matching line.
float rubber_band(float d, float vz, int difference);
// The stuck kick: 10 along forward when the opponent advanced less than 0.2 (also going back).
inline constexpr float kStuckKick = 10.0f;
inline bool stuck(float advanced) { return advanced < 0.2f; }

// The race-arena position label for the state: w waypoints the opponent passed, g gates the
// player passed; nothing for states other than 1 to 3.
std::optional<std::string> arena_position(int state, int w, int g);

// The level clocks. Whole seconds elapsed (truncated), so each label and limit holds exactly at its
// second: a rounded clock would show "1:60" for half a second and fire half a second early.
enum class ClockKind { Race, FreeStyle, Career };
struct Clock {
  int seconds = 0, secondsconverted = 0, minutes = 0, hours = 0;
  // One frame at e seconds since the clock started.
  void step(double e);
};
struct ClockView {
  std::string text;
  bool red = false;  // the warning: red with the animator on
  bool end = false;  // time is up
};
ClockView clock_view(ClockKind kind, const Clock& clock);

}  // namespace game::race
