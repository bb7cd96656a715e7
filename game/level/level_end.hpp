// The end of a level as plain rules: how "GameWon" settles the result in each kind of level (the
// stored result and event flags, the race result, whether the win counts, the offer text), the
// counted win that raises the player level, the payout rows and their sums, the achievements of
// the payout, and the prize a wreck takes back. `CarDeck` applies them (car_deck_end.cpp); the
// tests call them directly.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/common/keys.hpp"
#include "game/level/stunt_tally.hpp"

namespace engine {
class Prefs;
}

namespace game::level {

// What the level's "GameWon" knows.
struct GameWonInput {
  bool IsRacing = false, IsArena = false;  // from the scene name
  int PlayerPos = 0;                       // 1 once the opponent has finished
  int GatesNumber = 0;                     // race-arena gates still to pass
  int Points = 0, RequiredPoints = 0;      // free-style arena
  bool event = false;                      // the mode's event flag is stored and true
  int state = 0;                           // `CurrentState`
  int player_level = 0;                    // the stored `PlayerLevel`
};

enum class RaceResultKind { Unchanged, Won, Lost, PrizeLost };

struct KeyWrite {
  std::string key;
  int value = 0;
  bool operator==(const KeyWrite&) const = default;
};

struct GameWonResult {
  Mode mode = Mode::Career;  // the level's mode word: race Racing, race arena Jam, ...
  int PlayerPos = 0;
  std::optional<bool> Won;  // set or cleared; empty leaves it as it was
  RaceResultKind result = RaceResultKind::Unchanged;
  bool count_win = false;           // a race won: `WonTheRace` counts it
  bool show_prize = false;          // `PrizeLabel` = "$" + prize (won events, free-style events)
  bool double_prize_offer = false;  // "Double Prize?" (a won race, any career level)
  std::vector<KeyWrite> writes;     // stored ints, in order (booleans as 1 or 0)
  std::vector<std::string> log;     // the debug lines
};

GameWonResult game_won(const GameWonInput& in);
// The mode word of a level by its scene sets: race Racing, race arena Jam, free-style arena
// FreeStyle, else the career.
Mode level_mode(bool IsRacing, bool IsArena);

// Counts a win: `WonCount` + 1, every fifth also `PlayerLevel` + 1 (true then: the next navigation
// goes to "LevelUp"), `LevelProgress` + 1 always.
bool count_win(engine::Prefs& prefs);

// The results rows of the payout, 1 to 11.
struct PayoutRow {
  std::optional<std::string> text;  // the row's new text; empty leaves it (the prize row)
  int amount = 0;
  bool refresh = false;  // `HideShowTotal` after the row
  bool pop = false;      // the row label's own "EarnPopUp"
};

struct Payout {
  std::array<PayoutRow, 11> rows;
  int bonus = 0;  // 2 x every counter, and 30 a free-style point above the requirement
  int prize = 0;  // the prize paid, 0 when not won
  // What step 0 adds to the cash: rows 1 to 9, the bonus and the prize; the total the rows show.
  int total() const;
};

struct PayoutInput {
  StuntTally tally;
  int EarnedCoins = 0;  // cash reported by "GotCash"
  bool IsRacing = false, IsArena = false;
  bool Won = false;
  int Points = 0, RequiredPoints = 0;
  int CurPrize = 0;
};

// The prize is won by a won race or race arena, any career level, and a free-style arena with
// the points required.
bool prize_won(const PayoutInput& in);
Payout payout(const PayoutInput& in);

// The achievements reported after row 11, by this level's counts; racing mode has its own set.
std::vector<std::string> payout_achievements(const StuntTally& tally, bool racing_mode);

// The event-city controller's achievements: the same counts with the other board's names ("DB...").
std::vector<std::string> event_city_achievements(const StuntTally& tally);

// A wreck takes the prize back from a positive working cash, never below 0.
int cash_after_lost_prize(int cash, int CurPrize);

}  // namespace game::level
