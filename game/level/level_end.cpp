/*
 * Settles the end of a level as data for the caller to apply. `game_won` picks the race,
 * free-style or career branch from the two scene flags and returns the stored-int writes, log
 * lines and flags instead of carrying them out; `count_win` is the one function here that changes
 * stored values itself. `payout` turns the stunt tally and the prize into rows whose amounts
 * `Payout::total` sums, and the achievement functions turn the same tally into lists of names.
 * Sums of money and counters go through `add_saturating` rather than a plain plus.
 */
#include "game/level/level_end.hpp"

#include <algorithm>
#include <climits>

#include "engine/prefs/prefs.hpp"
#include "game/level/level_setup.hpp"

namespace game::level {

namespace {

// The win rests on `PlayerPos` as it stood before this call, where 0 means the opponent has not
// finished. From 0 the place becomes 1, or 2 in an arena with gates left; from 1 it becomes 2 and
// the race is lost.
void race(const GameWonInput& in, GameWonResult& r) {
  r.log.push_back("PlayerPos: " + std::to_string(in.PlayerPos));
  const int before = in.PlayerPos;
  r.PlayerPos = add_saturating(before, 1);
  bool won = false;
  if (before == 0) {
    if (in.IsArena) r.log.push_back("GatesNumber: " + std::to_string(in.GatesNumber));
    if (in.IsArena && in.GatesNumber > 0) {
      // First over the line with gates missed: second place. The count goes below 0 when more
      // gates were passed than announced, which the finish accepts: nothing is missing then.
      r.PlayerPos = add_saturating(r.PlayerPos, 1);
    } else {
      won = true;
    }
  }
  // Set on a loss too, as false, so an earlier win does not linger; free style and career leave
  // `Won` empty.
  r.Won = won;
  r.result = won ? RaceResultKind::Won : RaceResultKind::Lost;
  r.count_win = won;
  const std::string s = std::to_string(in.state);

  // Race arenas store under the jam keys and return before the race keys below are reached. A win
  // is stored either as an event played, by state and player level, or as a level won, by state
  // alone; a loss stores nothing.
  if (in.IsArena) {
    if (in.event) {
      // A lost jam event stays open: its flag is kept.
      if (won) {
        r.writes.push_back({std::string(keys::IsRacingJamEvent), 0});
        r.writes.push_back({keys::EventPlayed(Mode::Jam, in.state, in.player_level), 1});
        r.log.push_back("WonJamGame in Racing Scene IsRacingEvent is true CurrentState: " + s);
      } else {
        r.log.push_back("Lost game");
      }
    } else if (won) {
      r.writes.push_back({keys::WonGame(Mode::Jam, in.state), 1});
      r.log.push_back("WonJamGame in Racing Scene IsRacingEvent is false CurrentState: " + s);
    } else {
      r.log.push_back("Lost game");
    }
    return;
  }
  if (in.event) {
    // A race event is played whether won or lost.
    r.writes.push_back({std::string(keys::IsRacingEvent), 0});
    r.writes.push_back({keys::EventPlayed(Mode::Racing, in.state, in.player_level), 1});
    r.log.push_back(won ? "WonGame in Racing Scene IsRacingEvent is true CurrentState: " + s : "Lost game");
  } else if (won) {
    r.writes.push_back({keys::WonGame(Mode::Racing, in.state), 1});
    r.log.push_back("WonGame in Racing Scene IsRacingEvent is false CurrentState: " + s);
  } else {
    r.log.push_back("Lost game");
  }
}

// Points equal to the requirement are enough: 500 of 500 passes, while 499 gives `PrizeLost` and
// returns with no writes, so an event's flag stays set. A pass leaves `result` at `Unchanged`,
// because the `Won` and `Lost` kinds are set by `race` alone.
void free_style(const GameWonInput& in, GameWonResult& r) {
  const bool enough = in.Points >= in.RequiredPoints;
  if (!enough) {
    r.result = RaceResultKind::PrizeLost;
    return;
  }
  if (in.event) {
    r.writes.push_back({std::string(keys::IsFreeStyleEvent), 0});
    r.writes.push_back({keys::EventPlayed(Mode::FreeStyle, in.state, in.player_level), 1});
    r.show_prize = true;
    r.log.push_back("WonFreeStyleGame in none Racing Scene IsEvent is true");
  } else {
    r.writes.push_back({keys::WonGame(Mode::FreeStyle, in.state), 1});
    r.log.push_back("WonFreeStyleGame in none Racing Scene IsEvent is false");
  }
}

void career(const GameWonInput& in, GameWonResult& r) {
  // A finished career level is always a win, though `Won` is not set for it.
  if (in.event) {
    r.writes.push_back({std::string(keys::IsEvent), 0});
    r.writes.push_back({keys::EventPlayed(Mode::Career, in.state, in.player_level), 1});
    r.show_prize = true;
    r.log.push_back("WonGame in none Racing Scene IsEvent is true");
  } else {
    r.writes.push_back({keys::WonGame(Mode::Career, in.state), 1});
    r.log.push_back("WonGame in none Racing Scene IsEvent is false");
  }
}

}  // namespace

Mode level_mode(bool IsRacing, bool IsArena) {
  if (IsRacing) return IsArena ? Mode::Jam : Mode::Racing;
  return IsArena ? Mode::FreeStyle : Mode::Career;
}

GameWonResult game_won(const GameWonInput& in) {
  GameWonResult r;
  r.mode = level_mode(in.IsRacing, in.IsArena);
  // Stays as it came in for free style and career; `race` replaces it with the finishing place.
  r.PlayerPos = in.PlayerPos;
  if (in.IsRacing) {
    race(in, r);
  } else if (in.IsArena) {
    free_style(in, r);
  } else {
    career(in, r);
  }
  // The free-style arena is the one kind of level that gets no offer, even when its points are
  // reached. `Won` is empty outside races, hence the fallback to false.
  r.double_prize_offer = (in.IsRacing && r.Won.value_or(false)) || (!in.IsRacing && !in.IsArena);
  return r;
}

// Call once for each win, since every call adds one. The new count is tested, not the old: 4
// becomes 5, 5 % 5 is 0, and the level rises; testing the old count would raise it on the very
// first win, when the count is 0.
bool count_win(engine::Prefs& prefs) {
  const int level = prefs.get_int(keys::PlayerLevel);
  const int won = add_saturating(prefs.get_int(keys::WonCount), 1);
  prefs.set_int(keys::WonCount, won);
  const bool level_up = won % 5 == 0;
  if (level_up) prefs.set_int(keys::PlayerLevel, add_saturating(level, 1));
  prefs.set_int(keys::LevelProgress, add_saturating(prefs.get_int(keys::LevelProgress), 1));
  return level_up;
}

// Has to agree with `game_won`: the free-style test is the same `>=`, and for races `Won` carries
// the result settled there. The racing test comes first, so points play no part in a race arena.
bool prize_won(const PayoutInput& in) {
  if (in.IsRacing) return in.Won;
  if (in.IsArena) return in.Points >= in.RequiredPoints;
  return true;
}

// The prize and the bonus are already among the rows, so adding `prize` or `bonus` to this total
// would count them twice.
int Payout::total() const {
  int sum = 0;
  for (const PayoutRow& row : rows) sum = add_saturating(sum, row.amount);
  return sum;
}

// Panel row n is `rows[n - 1]`, filled in the order text, amount, refresh, pop. A row that earned
// nothing still gets its text but asks for no refresh, except the smashed cars, the prize and the
// bonus, which refresh whatever their amount.
Payout payout(const PayoutInput& in) {
  const StuntTally& t = in.tally;
  const bool free_style = in.IsArena && !in.IsRacing;
  Payout p;
  auto counted = [](int counter, int earns) { return "X " + std::to_string(counter) + " - $" + std::to_string(earns); };
  auto dollars = [](int v) { return "$" + std::to_string(v); };
  // Rows 8 and 9 are the donuts and air spins in an arena, the flips elsewhere.
  const int row8 = in.IsArena ? t.DonutsEarns : t.FlipEarns;
  // Only the chosen pair is shown and paid. The other pair's earnings enter no row, though its
  // counters still feed the bonus below.
  const int row9 = in.IsArena ? t.AirSpinEarns : t.BackFlipEarns;
  p.rows[0] = {counted(t.CarsSmashedCounter, t.CarsSmashedEarns), t.CarsSmashedEarns, true, false};
  p.rows[1] = {dollars(in.EarnedCoins), in.EarnedCoins, in.EarnedCoins > 0, false};
  p.rows[2] = {counted(t.AirborneCounter, t.AirborneEarns), t.AirborneEarns, t.AirborneEarns > 0, false};
  p.rows[3] = {counted(t.FrontWheelyCounter, t.FrontWheelyEarns), t.FrontWheelyEarns, t.FrontWheelyEarns > 0, false};
  p.rows[4] = {counted(t.BackWheelyCounter, t.BackWheelyEarns), t.BackWheelyEarns, t.BackWheelyEarns > 0, false};
  p.rows[5] = {counted(t.SideWheelyCounter, t.SideWheelyEarns), t.SideWheelyEarns, t.SideWheelyEarns > 0, false};
  p.rows[6] = {counted(t.WheelTearsCounter, t.WheelTearsEarns), t.WheelTearsEarns, t.WheelTearsEarns > 0, false};
  p.rows[7] = {dollars(row8), row8, row8 > 0, row8 > 0};
  p.rows[8] = {dollars(row9), row9, row9 > 0, row9 > 0};

  p.prize = prize_won(in) ? in.CurPrize : 0;
  p.rows[9] = {std::nullopt, p.prize, true, true};

  int counters = 0;
  for (int c : {t.CarsSmashedCounter, t.AirborneCounter, t.FrontWheelyCounter, t.BackWheelyCounter, t.SideWheelyCounter,
                t.WheelTearsCounter, t.FlipCounter, t.BackFlipCounter, t.DonutsCounter, t.AirSpinCounter})
    counters = add_saturating(counters, c);
  // Adding the sum to itself doubles it: 3 cars smashed and 2 airborne give 5, so a bonus of 10.
  p.bonus = add_saturating(counters, counters);
  if (free_style && in.Points > in.RequiredPoints) {
    // Worked in 64 bits because 30 times a large point surplus can pass the int range, then capped
    // before the cast back. With 120 points of 100 required it adds 600; meeting the requirement
    // exactly adds nothing.
    const long long extra = 30LL * (static_cast<long long>(in.Points) - in.RequiredPoints);
    p.bonus = add_saturating(p.bonus, static_cast<int>(std::min<long long>(extra, INT_MAX)));
  }
  p.rows[10] = {dollars(p.bonus), p.bonus, true, false};
  return p;
}

namespace {
using Steps = std::initializer_list<std::pair<int, const char*>>;
// Adds every step passed, not just the highest. Each limit is one below the count that earns the
// name: 50 smashed cars pass 9 and 49 and give "First10Smash" and "50Smash", while 49 cars give
// only the first.
void above(std::vector<std::string>& out, std::string_view prefix, int count, Steps steps) {
  for (const auto& [limit, id] : steps)
    if (count > limit) out.push_back(std::string(prefix) + id);
}

// The smash and stunt achievements by this level's counts, every name after the board's prefix.
std::vector<std::string> stunt_achievements(const StuntTally& t, std::string_view p) {
  std::vector<std::string> out;
  above(out, p, t.CarsSmashedCounter,
        {{9, "First10Smash"}, {49, "50Smash"}, {99, "100Smash"}, {199, "200Smash"}, {299, "300Smash"}});
  above(out, p, t.AirborneCounter, {{9, "First10Air"}, {19, "20Air"}, {29, "30Air"}});
  above(out, p, t.FrontWheelyCounter, {{0, "FirstFrontWheelie"}, {4, "5FrontWheelie"}, {9, "10FrontWheelie"}});
  above(out, p, t.BackWheelyCounter, {{0, "FirstBackWheelie"}, {4, "5BackWheelie"}, {9, "10BackWheelie"}});
  above(out, p, t.SideWheelyCounter, {{0, "FirstSideWheelie"}, {4, "5SideWheelie"}, {9, "10SideWheelie"}});
  above(out, p, t.WheelTearsCounter, {{0, "FirstWheelTearing"}, {9, "10WheelTearing"}, {19, "20WheelTearing"}});
  above(out, p, t.FlipCounter, {{0, "FirstFlip"}, {4, "5Flips"}, {9, "10Flip"}});
  above(out, p, t.BackFlipCounter, {{0, "FirstBackFlip"}, {4, "5BackFlips"}, {9, "10BackFlip"}});
  return out;
}
}  // namespace

// In racing mode three wheelie counters carry other meanings: side wheelies count perfect starts,
// front wheelies perfect take-offs and back wheelies perfect landings. The other counters earn no
// achievement there.
std::vector<std::string> payout_achievements(const StuntTally& t, bool racing_mode) {
  if (!racing_mode) return stunt_achievements(t, "DBX");
  std::vector<std::string> out;
  above(out, "DBX", t.SideWheelyCounter, {{0, "FirstPerfectStart"}});
  above(out, "DBX", t.FrontWheelyCounter,
        {{0, "FirstPerfectTakeOff"}, {4, "5PerfectTakeOff"}, {9, "10PerfectTakeOff"}});
  above(out, "DBX", t.BackWheelyCounter, {{0, "FirstPerfectLanding"}, {4, "5PerfectLanding"}, {9, "10PerfectLanding"}});
  return out;
}

std::vector<std::string> event_city_achievements(const StuntTally& t) { return stunt_achievements(t, "DB"); }

// Cash of 0 or below comes back as it is, so a negative amount is not lifted to 0. With a prize of
// 500, cash of 800 leaves 300 and cash of 300 leaves 0.
int cash_after_lost_prize(int cash, int CurPrize) {
  if (cash < 1) return cash;
  return cash < CurPrize ? 0 : add_saturating(cash, -CurPrize);
}

}  // namespace game::level
