/*
 * Turns the mode screen's three flags into one mode and clears the values carried between scenes.
 * These are static and outlast a test, so a new one in the header needs its line in the reset too.
 */
#include "game/common/handoff.hpp"

namespace game {

Mode current_mode() {
  using handoff::SelectModeControl;
  return mode_from_flags(SelectModeControl::IsRacing, SelectModeControl::IsJam, SelectModeControl::IsFreeStyle);
}

void reset_handoff_values() {
  using namespace handoff;
  SelectModeControl::IsRacing = false;
  SelectModeControl::IsJam = false;
  SelectModeControl::IsFreeStyle = false;
  SellectControlDeck::CurrentState = 0;
  SellectControlDeck::currentlock = 0;
  SellectEventCityDeck::CurrentState = 0;
  SelectClass::Class = 0;
  CarNew::Cash = 0;
  CarNew::carsleft = 0;
  CarNewEvent::Cash = 0;
  CarNewEvent::carsleft = 0;
  Car::Cash = 0;
  Car::carsleft = 0;
}

}  // namespace game
