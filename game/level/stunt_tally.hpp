// The stunt and smash tallies of a level: a counter of events and their capped earnings in whole
// dollars for every kind of stunt, smash and race judgement. The level controllers (`CarDeck`, and
// the event-city controller) hold one and call the rule of each message; which messages count in
// which level, and the banners, stay with the controller.
//
// Earnings are signed (bad take-offs and landings subtract) and never reset within a level. Sums
// saturate at the int limits, so no value a sender passes can overflow them.
#pragma once

namespace game::level {

// rounded min(per_second x Val, cap), a half to the even neighbour; the product is taken in 32-bit
// floats as the drive controller reports wheelie times (5 x 3.9 is 19.5, which rounds to 20).
int capped_earning(float per_second, float Val, float cap);

struct StuntTally {
  int FrontWheelyCounter = 0, FrontWheelyEarns = 0;
  int BackWheelyCounter = 0, BackWheelyEarns = 0;
  int SideWheelyCounter = 0, SideWheelyEarns = 0;
  int AirborneCounter = 0, AirborneEarns = 0;
  int WheelTearsCounter = 0, WheelTearsEarns = 0;
  int CarsSmashedCounter = 0, CarsSmashedEarns = 0;
  int FlipCounter = 0, FlipEarns = 0;
  int BackFlipCounter = 0, BackFlipEarns = 0;
  int DonutsCounter = 0, DonutsEarns = 0;
  int AirSpinCounter = 0, AirSpinEarns = 0;
  // Shift and start judging that nothing sends; kept, never paid out.
  int GoodShiftsCounter = 0, GoodShiftsEarn = 0;
  int PerfectShiftsCounter = 0, PerfectShiftEarn = 0;
  int PerfectStartEarn = 0;

  // Stunts. Val is the wheelie time in seconds, or the jump height in whole metres.
  void FrontWheely(float Val);     // min(5 Val, 20), rounded
  void BackWheely(float Val);      // min(7 Val, 30), rounded
  void LeftSideWheely(float Val);  // min(10 Val, 40), rounded
  void WheelTearing(float Val);    // Val rounded
  void WheelTearing(int Val);      // Val (the event-city controller's integer form)
  void Airborne(int Val);          // min(Val, 20)
  void Flip();                     // 20
  void BackFlip();                 // 20
  void Spinning();                 // 20 to the donuts row
  void AirSpinning();              // 20

  // Race judging: a good start adds to the side-wheelie row, a good take-off to the front-wheelie
  // row, a good landing to the back-wheelie row, bad ones subtract from the flip rows.
  void PerfectStartRacing();  // side wheelie +1, +20
  void PerfectTakeOff();      // front wheelie +1, +10
  void PerfectLanding();      // back wheelie +1, +10
  void BadTakeOff();          // flip +1, -10
  void BadLanding();          // back flip +1, -10

  // Smashes: one car or one part, its value as earned.
  void Smashed(int val);

  void PerfectStart(int val);   // smash counter +1, min(val, 600) to PerfectStartEarn
  void PerfectShifts(int Val);  // min(Val, 20)
  void GoodShifts(float Val);   // min(7 Val, 30), rounded
};

}  // namespace game::level
