/*
 * Supplies the level builder's decisions as lookups without state: a roll becomes a group, a
 * stored difficulty becomes a tier, and the two together with the track type give the spacing. A
 * stored value has to pass through `difficulty_of` before `tier_of`, which would read a raw 0 as
 * hard.
 */
#include "game/level/stage_rules.hpp"

#include "game/common/keys.hpp"

namespace game::stage {

Group group_of_roll(int r) {
  if (r <= 3) return Group::Single;
  if (r <= 6) return Group::Double;
  if (r <= 9) return Group::Triple;
  return Group::Quadruple;
}

Tier tier_of(int difficulty) {
  if (difficulty == 1) return Tier::Easy;
  if (difficulty == 2) return Tier::Medium;
  return Tier::Hard;
}

int difficulty_of(int stored) { return stored == 0 ? 1 : stored; }

float gap_before(Group g, Tier t, bool first, bool race) {
  const bool medium = t == Tier::Medium;
  // Off race tracks the tier matters only for a later triple: 30 on medium, 40 otherwise.
  if (!race) {
    switch (g) {
      case Group::Single:
        return first ? 0 : 10;
      case Group::Double:
        return first ? 0 : 20;
      case Group::Triple:
        return first ? 10 : (medium ? 30 : 40);
      case Group::Quadruple:
        return first ? 20 : 60;
    }
  }
  const bool easy = t == Tier::Easy;
  switch (g) {
    case Group::Single:
      // On race tracks medium singles share the hard gaps, whereas for triples it is easy and hard
      // that match.
      return first ? (easy ? 20 : 40) : (easy ? 30 : 50);
    case Group::Double:
      return first ? 60 : 40;
    case Group::Triple:
      return first ? (medium ? 40 : 60) : (medium ? 30 : 50);
    case Group::Quadruple:
      return 50;
  }
  return 0;
}

float gap_after(Group g) {
  switch (g) {
    case Group::Single:
      return 30;
    case Group::Double:
      return 40;
    case Group::Triple:
      return 60;
    case Group::Quadruple:
      return 70;
  }
  return 0;
}

int group_items(Group g) { return g == Group::Quadruple ? 2 : 1; }

std::string difficulty_key(bool race, bool event, int state) {
  // Race is tested first, so the event flag has no effect on a race track.
  if (race) return keys::RaceDif(state);
  return event ? keys::EventDif(Mode::Career, state) : keys::DifLevel(Mode::Career, state);
}

bool new_cars(bool editor_value, bool auto_chose, int quality_level, bool force_hi_quality) {
  // Can only switch the newer row on; an editor value of true is never turned off.
  if ((auto_chose && (quality_level == 4 || quality_level == 5)) || force_hi_quality) return true;
  return editor_value;
}

int row_cars(bool new_cars) { return new_cars ? kNewRowCars : kOldRowCars; }

}  // namespace game::stage
