// The level builder's tables as plain functions: which group a roll gives, which difficulty a
// stored value means, the gaps before and after each group, the car row's count, the row choice
// by quality and the key the difficulty is read from. `StageSetup` feeds them; tests call them.
#pragma once

#include <string>

namespace game::stage {

// Where the builder lays the track, metres along world z.
inline constexpr float kStartZ = 130;  // the first item
inline constexpr float kEndZ = 770;    // an item at or beyond this is skipped
inline constexpr int kItemsToFinish = 19;
inline constexpr float kPeriod = 0.5f;  // seconds between build steps
inline constexpr int kNewRowCars = 32;  // the crushable cars a `CarsNewDeform` row holds
inline constexpr int kOldRowCars = 24;  // and a `CarsOldDeform` row
inline constexpr int kRollMax = 12;     // the group roll: 0 to 12 inclusive
inline constexpr int kRowGapMin = 15;   // the random gap after a car row, inclusive
inline constexpr int kRowGapMax = 19;
inline constexpr float kRaceRowGap = 40;  // added to that gap on race tracks

enum class Group { Single, Double, Triple, Quadruple };
enum class Tier { Easy, Medium, Hard };

inline constexpr int kGroups = 4;
inline constexpr int kTiers = 3;

// r 0 to 3: single; 4 to 6: double; 7 to 9: triple; 10 to 12: quadruple.
Group group_of_roll(int r);
// 1 easy, 2 medium, any other value hard.
Tier tier_of(int difficulty);
// A stored 0 (or an absent key) is easy.
int difficulty_of(int stored);

// The gap before a group; `first` is the step in which the item counter is still 0.
float gap_before(Group g, Tier t, bool first, bool race);
// The gap after a group: single 30, double 40, triple 60, quadruple 70.
float gap_after(Group g);
// The items a group counts: a quadruple counts one more.
int group_items(Group g);

// The key of the level's difficulty: `RaceDif{s}` on race tracks, else `EventDif{s}` in an event,
// else `DifLevel{s}` (the career forms, no mode word).
std::string difficulty_key(bool race, bool event, int state);

// The row choice at creation: with `autoChoseQualityOnStart` and quality level 4 or 5, or with a
// stored `ForceHiQuality` of 1 alone, the newer row; otherwise the editor value stays.
bool new_cars(bool editor_value, bool auto_chose, int quality_level, bool force_hi_quality);

int row_cars(bool new_cars);

}  // namespace game::stage
