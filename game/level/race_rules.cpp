/*
 * Picks and tunes the opponent's truck, nudges its speed during the race, and turns progress and
 * time into labels. For the choice, difficulty and player level give a band, a draw from it gives
 * the roll, the roll selects a table row, and the row bounds the draws for truck and parts;
 * `tuned` then adds the parts to the truck's base values. All randomness comes through the Draw
 * passed in, so the order of draws is part of the behaviour. Only Clock carries state from one
 * call to the next.
 */
#include "game/level/race_rules.hpp"

#include <cmath>

#include "engine/core/random.hpp"

namespace game::race {

Draw engine_draw() {
  return [](int lo, int hi) { return engine::random::range(lo, hi); };
}

Band band(int dif, int pl) {
  if (dif == 1) {
    // The bands array is one longer than caps: the first cap above the level selects the band, and
    // the last band takes every level beyond the caps. Level 14 is not below 14 but is below 20,
    // so it gets {10, 21}, a roll of 10 to 20.
    static const int caps[] = {2, 8, 14, 20, 26, 32, 38, 44};
    static const Band bands[] = {{0, 8}, {4, 11}, {7, 17}, {10, 21}, {16, 26}, {20, 31}, {25, 36}, {30, 41}, {35, 46}};
    for (int i = 0; i < 8; ++i)
      if (pl < caps[i]) return bands[i];
    return bands[8];
  }
  if (dif == 2) {
    static const int caps[] = {2, 6, 10, 14, 18, 22, 26};
    static const Band bands[] = {{4, 10}, {7, 16}, {10, 20}, {16, 25}, {20, 30}, {25, 35}, {30, 40}, {35, 45}};
    for (int i = 0; i < 7; ++i)
      if (pl < caps[i]) return bands[i];
    return bands[7];
  }
  static const int caps[] = {2, 4, 6, 8, 10};
  static const Band bands[] = {{10, 16}, {16, 20}, {20, 25}, {25, 30}, {30, 35}, {35, 40}};
  for (int i = 0; i < 5; ++i)
    if (pl < caps[i]) return bands[i];
  return bands[5];
}

std::optional<Tune> base_tune(int truck) {
  switch (truck) {
    case 0:
      return Tune{3000, 1000, 5000, 20000, 40};
    case 1:
      return Tune{4000, 1500, 6000, 22000, 45};
    case 2:
      return Tune{5000, 2500, 7000, 24000, 50};
    case 3:
    // Trucks 8 to 12 share the base values of trucks 3 to 7, each with the one five below it.
    case 8:
      return Tune{6000, 3500, 8000, 26000, 55};
    case 4:
    case 9:
      return Tune{7000, 4500, 9000, 28000, 60};
    case 5:
    case 10:
      return Tune{7000, 4500, 10000, 30000, 65};
    case 6:
    case 11:
      return Tune{9000, 6000, 12000, 32000, 70};
    case 7:
    case 12:
      return Tune{12000, 10000, 14000, 34000, 75};
    default:
      return std::nullopt;
  }
}

namespace {
struct Row {
  int max_c;           // the row holds c up to this
  Band first, second;  // truck bands (second used from s >= 5 when it differs)
  Band otr, m;
  int L;
};
const Row kRows[] = {
    {3, {0, 2}, {0, 2}, {1, 3}, {1, 3}, 3},   {6, {0, 3}, {0, 3}, {1, 4}, {1, 4}, 4},
    {9, {1, 3}, {1, 3}, {1, 5}, {1, 5}, 5},   {15, {1, 4}, {8, 10}, {1, 5}, {1, 5}, 5},
    {19, {2, 4}, {9, 10}, {1, 6}, {1, 6}, 6}, {24, {2, 5}, {8, 11}, {2, 7}, {1, 7}, 7},
    {29, {3, 6}, {9, 11}, {3, 7}, {1, 7}, 7}, {1 << 30, {4, 7}, {10, 12}, {4, 7}, {1, 7}, 7},
};

const Row& row_of(int c) {
  // Rows must stay in ascending max_c, since the first one that fits wins. A roll of 12 passes 3,
  // 6 and 9 and stops at the row for 15.
  for (const Row& r : kRows)
    if (c <= r.max_c) return r;
  return kRows[0];
}

// The tutorial races truck 7 with no random parts. Otherwise the roll c, then (in the career's
// choice) s, which picks the row's second truck range from 5 up, then the truck and its parts.
Choice pick(int dif, int pl, bool tutorial, const Draw& draw, bool second_range) {
  Choice ch;
  if (tutorial) {
    ch.truck = 7;
    return ch;
  }
  const Band b = band(dif, pl);
  ch.c = draw(b.lo, b.hi);
  // In the career choice s is 0 to 9, so either truck range is equally likely. The event choice
  // fixes it at 0 and uses up no draw.
  const int s = second_range ? draw(0, 10) : 0;
  const Row& row = row_of(ch.c);
  const Band tb = s < 5 ? row.first : row.second;
  ch.truck = draw(tb.lo, tb.hi);
  ch.o = draw(row.otr.lo, row.otr.hi);
  ch.t = draw(row.otr.lo, row.otr.hi);
  ch.r = draw(row.otr.lo, row.otr.hi);
  ch.m = draw(row.m.lo, row.m.hi);
  // The upper bound is excluded here too: a row with L = 3 gives 1 or 2.
  ch.n = draw(1, row.L);
  return ch;
}
}  // namespace

Choice choose(int dif, int pl, bool tutorial, const Draw& draw) { return pick(dif, pl, tutorial, draw, true); }

Choice choose_event(int dif, int pl, bool tutorial, const Draw& draw) { return pick(dif, pl, tutorial, draw, false); }

std::optional<Tune> tuned(const Choice& ch) {
  std::optional<Tune> t = base_tune(ch.truck);
  // An unknown truck index stays empty instead of being tuned from zeros.
  if (!t) return t;
  t->maxspeed += 20.0f * ch.o;
  t->maxEngineRPM += 100.0f * ch.t;
  t->engineTorque += 100.0f * ch.r;
  t->brakeTorque += 500.0f * ch.m;
  t->minEngineRPM += 100.0f * ch.n;
  return t;
}

int cars_difference(int opponent, int player) { return opponent > player ? opponent - player : 1; }

// Tests run from the largest gap inward, because d = 60 would also satisfy the smaller limits. At
// d = 60, vz = 20 and diff = 3 the result is 0.6. The negative corrections ignore diff.
float rubber_band(float d, float vz, int diff) {
  const float k = static_cast<float>(diff);
  if (d > 50 && vz < 30) return 0.2f * k;
  if (d > 30 && vz < 30) return 0.1f * k;
  if (d > 10 && vz < 30) return 0.01f * k;
  if (d < -50 && vz > 10) return -0.01f;
  if (d < -30 && vz > 10) return -0.005f;
  if (d < -10 && vz > 10) return -0.001f;
  return 0;
}

// Compares strictly, so in state 2 equal counts give "1/2". State 1 scales the opponent's count
// down: 4 waypoints count as about 2.1, ahead of 2 gates but not of 3.
std::optional<std::string> arena_position(int state, int w, int g) {
  const float wf = static_cast<float>(w), gf = static_cast<float>(g);
  bool ahead;
  switch (state) {
    case 1:
      ahead = wf / 1.9f > gf;
      break;
    case 2:
      ahead = w > g;
      break;
    case 3:
      ahead = wf / 0.9f > gf;
      break;
    default:
      return std::nullopt;
  }
  return std::string(ahead ? "2/2" : "1/2");
}

void Clock::step(double e) {
  const int whole = e <= 0 ? 0 : static_cast<int>(std::floor(e));
  // Uses the minutes from before this call. At e = 60.2 seconds becomes 60 and minutes then rises
  // to 1, while secondsconverted is already 0. Minutes rises by at most one per call, so step has
  // to run every frame.
  seconds = whole - 60 * minutes;
  secondsconverted = whole % 60;
  if (seconds > 59) {
    ++minutes;
    if (minutes > 59) {
      minutes = 0;
      ++hours;
    }
  }
}

ClockView clock_view(ClockKind kind, const Clock& c) {
  ClockView v;
  switch (kind) {
    case ClockKind::Race:
      v.text = std::to_string(c.secondsconverted) + "/30";
      v.red = c.secondsconverted >= 20;
      v.end = c.secondsconverted >= 30;
      break;
    case ClockKind::FreeStyle:
      v.text = std::to_string(c.minutes) + ":" + std::to_string(c.secondsconverted) + "/3:00";
      v.red = c.minutes >= 2 && c.secondsconverted >= 40;
      v.end = c.minutes >= 3;
      break;
    case ClockKind::Career:
      v.text = std::to_string(c.minutes) + ":" + std::to_string(c.secondsconverted) + "/4:00";
      v.red = c.minutes >= 3 && c.secondsconverted >= 40;
      v.end = c.minutes >= 4;
      break;
  }
  return v;
}

}  // namespace game::race
