/*
 * Turns each stunt, smash or race judgement into one more event and a signed sum of money. The
 * public rules work out the earning, with a cap where one applies, and nearly all pass it to
 * count, which updates the pair of fields they name. Several rules share a pair, so a counter can
 * mix stunts with race judgements.
 */
#include "game/level/stunt_tally.hpp"

#include <algorithm>

#include "game/common/rounding.hpp"
#include "game/level/level_setup.hpp"

namespace game::level {

// Only the upper side is limited, so a negative time gives a negative earning. At 7 per second
// with a cap of 30, 5 s makes 35 and pays 30, while 1.5 s makes 10.5 and pays 10.
int capped_earning(float per_second, float Val, float cap) {
  const float earned = per_second * Val;
  // A NaN product fails the comparison and is kept; the rounding turns it into 0.
  return round_half_even(earned > cap ? cap : earned);
}

namespace {
// The two sums saturate separately, and the counter rises even when earned is negative: a Flip
// followed by a BadTakeOff leaves count 2 and earnings 10.
void count(int& counter, int& earns, int earned) {
  counter = add_saturating(counter, 1);
  earns = add_saturating(earns, earned);
}
}  // namespace

void StuntTally::FrontWheely(float Val) { count(FrontWheelyCounter, FrontWheelyEarns, capped_earning(5, Val, 20)); }
void StuntTally::BackWheely(float Val) { count(BackWheelyCounter, BackWheelyEarns, capped_earning(7, Val, 30)); }
void StuntTally::LeftSideWheely(float Val) { count(SideWheelyCounter, SideWheelyEarns, capped_earning(10, Val, 40)); }
// Unlike the wheelies, tearing has no cap in either form.
void StuntTally::WheelTearing(float Val) { count(WheelTearsCounter, WheelTearsEarns, round_half_even(Val)); }
void StuntTally::WheelTearing(int Val) { count(WheelTearsCounter, WheelTearsEarns, Val); }
void StuntTally::Airborne(int Val) { count(AirborneCounter, AirborneEarns, std::min(Val, 20)); }
void StuntTally::Flip() { count(FlipCounter, FlipEarns, 20); }
void StuntTally::BackFlip() { count(BackFlipCounter, BackFlipEarns, 20); }
void StuntTally::Spinning() { count(DonutsCounter, DonutsEarns, 20); }
void StuntTally::AirSpinning() { count(AirSpinCounter, AirSpinEarns, 20); }

void StuntTally::PerfectStartRacing() { count(SideWheelyCounter, SideWheelyEarns, 20); }
void StuntTally::PerfectTakeOff() { count(FrontWheelyCounter, FrontWheelyEarns, 10); }
void StuntTally::PerfectLanding() { count(BackWheelyCounter, BackWheelyEarns, 10); }
void StuntTally::BadTakeOff() { count(FlipCounter, FlipEarns, -10); }
void StuntTally::BadLanding() { count(BackFlipCounter, BackFlipEarns, -10); }

void StuntTally::Smashed(int val) { count(CarsSmashedCounter, CarsSmashedEarns, val); }

// The event raises the smash counter but its money goes to a separate sum, so CarsSmashedEarns
// does not change here. A val of 750 adds 600.
void StuntTally::PerfectStart(int val) {
  CarsSmashedCounter = add_saturating(CarsSmashedCounter, 1);
  PerfectStartEarn = add_saturating(PerfectStartEarn, std::min(val, 600));
}
void StuntTally::PerfectShifts(int Val) { count(PerfectShiftsCounter, PerfectShiftEarn, std::min(Val, 20)); }
void StuntTally::GoodShifts(float Val) { count(GoodShiftsCounter, GoodShiftsEarn, capped_earning(7, Val, 30)); }

}  // namespace game::level
