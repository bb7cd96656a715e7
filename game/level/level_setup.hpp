// The set-up rules of the level controller `CarDeck` as plain functions over the store: which
// scene set a level belongs to, the difficulty word, colour and required free-style points, the
// prize at stake (`GetSlotPrize`), the working copy of the stored cash, the boost-button rule, and
// the one rule for storing a currency balance. The component applies them at creation and right
// after creation; the tests call them directly.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"
#include "game/common/keys.hpp"

namespace engine {
class Prefs;
}

namespace game::level {

// The controller's scene sets, from the shared scene-name classifier: a career level (neither
// flag), a race (`IsRacing`), a race arena (both) or a free-style arena (`IsArena`).
struct SceneSets {
  bool IsRacing = false;
  bool IsArena = false;
  bool race_arena() const { return IsRacing && IsArena; }
  bool free_style_arena() const { return IsArena && !IsRacing; }
};
SceneSets scene_sets(std::string_view scene_name);

// The mode's event flag (`IsEvent`, `IsRacingEvent`, `IsRacingJamEvent`, `IsFreeStyleEvent`).
bool event_flag(const engine::Prefs& prefs, Mode mode);

// The level's difficulty 1 to 3: `{P}EventDif{s}` in an event, else `{P}DifLevel{s}`; a stored 0
// (nothing chosen) counts as 1. Other stored values come back as they are.
int difficulty(const engine::Prefs& prefs, Mode mode, int state);

// What the difficulty shows: the word in both languages, the colour of its sprite and, in states 1
// to 3, the free-style points needed to win (elsewhere the scene's value stays).
struct DifficultyLook {
  std::string_view english;
  std::string_view arabic;
  engine::Color colour;
  std::optional<int> RequiredPoints;
};
// Nothing for a difficulty outside 1 to 3.
std::optional<DifficultyLook> difficulty_look(int difficulty, int state);

inline constexpr engine::Color kRequirementRed = engine::Color::red();
inline constexpr engine::Color kRequirementYellow = engine::Color::yellow();

// The prize at stake. In an event, `{P}EventPrize{s}{l}` at the stored player level (the slot is
// not read); otherwise the slot `{P}CurrentSlot{s}` and, for slot 1 to 3, `{P}Slot{n}Prize{s}`. A
// slot outside 1 to 3 keeps the prize it had.
struct Stake {
  int CurPrize = 0;
  int WhichSlot = 0;
  bool is_event = false;
  std::string log_line;  // the debug line of the look-up
};
Stake slot_prize(const engine::Prefs& prefs, Mode mode, int state, int CurPrize, int WhichSlot);

// The working copy of the stored cash: `MyCash`, or 0 with `MyCash` stored as 0 when absent.
int read_cash(engine::Prefs& prefs);

// The bought-boost button shows when the player can pay for a boost either way.
bool boost_button_shown(int cash, int Geez);

// Whole-dollar sums that cannot overflow: the result saturates at the int limits.
int add_saturating(int a, int b);

// A currency balance as it may be stored: never below 0 (earnings may be negative, a balance not).
int storable_balance(long long balance);
// Adds signed earnings to a stored balance (`MyCash`, `Geez`), clamped as above; returns it.
int add_to_stored_balance(engine::Prefs& prefs, std::string_view key, int earned);

}  // namespace game::level
