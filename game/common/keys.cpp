/*
 * Builds the text of stored-preference keys by putting decimal numbers after, or between, fixed
 * words. Nearly all builders end in with_number or with_numbers; those that start with a mode word
 * go through moded first. The switch functions turn an enum value into its word and hold no state,
 * so the same arguments always give the same key. Since the text itself is the save format,
 * changing a word or the order of two numbers makes values stored earlier unreachable.
 */
#include "game/common/keys.hpp"

namespace game {

std::string_view mode_word(Mode mode) {
  switch (mode) {
    case Mode::Career:
      return "";
    case Mode::Racing:
      return "Racing";
    case Mode::Jam:
      return "Jam";
    case Mode::FreeStyle:
      return "FreeStyle";
  }
  // Reached only by a value outside the four enumerators, such as one cast from an integer.
  return "";
}

// The first true flag wins: with both is_racing and is_jam set, the result is Racing.
Mode mode_from_flags(bool is_racing, bool is_jam, bool is_free_style) {
  if (is_racing) return Mode::Racing;
  if (is_jam) return Mode::Jam;
  if (is_free_style) return Mode::FreeStyle;
  return Mode::Career;
}

namespace keys {
namespace {

std::string join(std::string_view a, std::string_view b) {
  std::string s;
  // Only a capacity hint; the length of the result is still a.size() + b.size().
  s.reserve(a.size() + b.size() + 4);
  s.append(a).append(b);
  return s;
}

// word + base + numbers: the mode word in front of the base word.
std::string moded(Mode mode, std::string_view base, int n) { return with_number(join(mode_word(mode), base), n); }
std::string moded(Mode mode, std::string_view base, int a, int b) {
  return with_numbers(join(mode_word(mode), base), a, b);
}

}  // namespace

// std::to_string adds no padding, so any leading zero must already be in the base word: "Car0" and
// 13 give "Car013".
std::string with_number(std::string_view base, int n) {
  std::string s(base);
  s += std::to_string(n);
  return s;
}

// The first number goes directly before the second, so swapping the arguments names another key: 4
// and 2 end in "42", not "24".
std::string with_numbers(std::string_view base, int first, int second) {
  std::string s = with_number(base, first);
  s += std::to_string(second);
  return s;
}

std::string GeezPlayerLevel(int level) { return with_number("GeezPlayerLevel", level); }

// The only builder that shifts its number; the others write the truck number as passed.
std::string Car0(int truck_index) { return with_number("Car0", truck_index + 1); }

std::string Speed(int truck) { return with_number("Speed", truck); }
std::string CarAccel(int truck) { return with_number("CarAccel", truck); }
std::string CarBrake(int truck) { return with_number("CarBrake", truck); }
std::string CarSuspension(int truck) { return with_number("CarSuspension", truck); }
std::string CarWheelSize(int truck) { return with_number("CarWheelSize", truck); }

// These words are spelled again in the five builders above and must stay equal to them, so that
// TruckValue(UpgradeKind::Brake, 4) and CarBrake(4) both give "CarBrake4".
std::string_view truck_value_word(UpgradeKind kind) {
  switch (kind) {
    case UpgradeKind::Speed:
      return "Speed";
    case UpgradeKind::Acceleration:
      return "CarAccel";
    case UpgradeKind::Brake:
      return "CarBrake";
    case UpgradeKind::Suspension:
      return "CarSuspension";
    case UpgradeKind::WheelSize:
      return "CarWheelSize";
  }
  // A kind outside 1 to 5 ends up on the Speed key of the truck.
  return "Speed";
}

std::string TruckValue(UpgradeKind kind, int truck) { return with_number(truck_value_word(kind), truck); }

std::string CurSpeedUpgrade(int truck) { return with_number("CurSpeedUpgrade", truck); }
std::string CurAccelUpgrade(int truck) { return with_number("CurAccelUpgrade", truck); }
std::string CurBrakeUpgrade(int truck) { return with_number("CurBrakeUpgrade", truck); }
std::string CurSuspensionUpgrade(int truck) { return with_number("CurSuspensionUpgrade", truck); }
std::string CurWheelSizeUpgrade(int truck) { return with_number("CurWheelSizeUpgrade", truck); }

// Must match the five Cur...Upgrade builders above, word for word.
std::string_view upgrade_level_word(UpgradeKind kind) {
  switch (kind) {
    case UpgradeKind::Speed:
      return "CurSpeedUpgrade";
    case UpgradeKind::Acceleration:
      return "CurAccelUpgrade";
    case UpgradeKind::Brake:
      return "CurBrakeUpgrade";
    case UpgradeKind::Suspension:
      return "CurSuspensionUpgrade";
    case UpgradeKind::WheelSize:
      return "CurWheelSizeUpgrade";
  }
  return "CurSpeedUpgrade";
}

std::string UpgradeLevel(UpgradeKind kind, int truck) { return with_number(upgrade_level_word(kind), truck); }

// Here kind is a plain int written as passed. While it has one digit, the last digit is the kind
// and the rest is the truck: truck 7, kind 2 ends in "72".
std::string UpgradeDeliveryInProgress(int truck, int kind) {
  return with_numbers("UpgradeDeliveryInProgress", truck, kind);
}
std::string RecordedStartingSeconds(int truck, int kind) {
  return with_numbers("RecordedStartingSeconds", truck, kind);
}
std::string LastTodayMinute(int truck, int kind) { return with_numbers("LastTodayMinute", truck, kind); }
std::string LastTodayHour(int truck, int kind) { return with_numbers("LastTodayHour", truck, kind); }
std::string LastTodayDay(int truck, int kind) { return with_numbers("LastTodayDay", truck, kind); }
std::string LastTodayMonth(int truck, int kind) { return with_numbers("LastTodayMonth", truck, kind); }
std::string LastTodayYear(int truck, int kind) { return with_numbers("LastTodayYear", truck, kind); }
std::string UpgradeDeliveryDue(int truck, int kind) { return with_numbers("UpgradeDeliveryDue", truck, kind); }

std::string CustomBody(int truck) { return with_number("CustomBody", truck); }
std::string CustomWheel(int truck) { return with_number("CustomWheel", truck); }
std::string CurCustomBody(int truck, int material) { return with_numbers("CurCustomBody", truck, material); }
std::string CurCustomWheels(int truck, int material) { return with_numbers("CurCustomWheels", truck, material); }

std::string_view power_up_word(PowerUpLine line) {
  switch (line) {
    case PowerUpLine::CashHow:
      return "CashHow";
    case PowerUpLine::CashVal:
      return "CashVal";
    case PowerUpLine::InvisibleHow:
      return "InvisibleHow";
    case PowerUpLine::InvisibleDur:
      return "InvisibleDur";
    case PowerUpLine::YieldHow:
      return "YieldHow";
    case PowerUpLine::YieldDur:
      return "YieldDur";
  }
  return "CashHow";
}

// The constant 0 is the first number and supplies the leading zero, so step 3 of YieldDur gives
// "YieldDur03".
std::string PowerUp(PowerUpLine line, int step) { return with_numbers(power_up_word(line), 0, step); }

// Can't use moded, which would put the mode word before "Won" instead of after it.
std::string WonGame(Mode mode, int state) {
  std::string s("Won");
  s.append(mode_word(mode)).append("Game");
  return with_number(s, state);
}

std::string EventPlayed(Mode mode, int state, int player_level) {
  return moded(mode, "EventPlayed", state, player_level);
}

std::string CurrentSlot(Mode mode, int state) { return moded(mode, "CurrentSlot", state); }
std::string DifLevel(Mode mode, int state) { return moded(mode, "DifLevel", state); }

// The "Dif" between the numbers keeps slot and state apart: Racing, slot 2, state 3 gives
// "RacingSlot2Dif3".
std::string SlotDif(Mode mode, int slot, int state) { return with_number(moded(mode, "Slot", slot) + "Dif", state); }
std::string SlotPrize(Mode mode, int slot, int state) {
  return with_number(moded(mode, "Slot", slot) + "Prize", state);
}

std::string Event(Mode mode, int state, int player_level) { return moded(mode, "Event", state, player_level); }
std::string EventPrize(Mode mode, int state, int player_level) {
  return moded(mode, "EventPrize", state, player_level);
}
std::string EventDif(Mode mode, int state) { return moded(mode, "EventDif", state); }

std::string_view EventFlag(Mode mode) {
  switch (mode) {
    case Mode::Career:
      return IsEvent;
    case Mode::Racing:
      return IsRacingEvent;
    case Mode::Jam:
      return IsRacingJamEvent;
    case Mode::FreeStyle:
      return IsFreeStyleEvent;
  }
  return IsEvent;
}

std::string CityDifLevel(int city, int truck_class) { return with_numbers("DifLevel", city, truck_class); }
std::string CityCurrentSlot(int city, int truck_class) { return with_numbers("CurrentSlot", city, truck_class); }
std::string CitySlotPrize(int slot, int city, int truck_class) {
  return with_numbers(with_number("Slot", slot) + "Prize", city, truck_class);
}
// Passes the city in the place of the state, so a change to EventPrize changes these keys too.
std::string CityEventPrize(int city, int player_level) { return EventPrize(Mode::Career, city, player_level); }
std::string CityWonGame(int city, int truck_class) { return with_numbers("WonGame", city, truck_class); }
std::string RaceDif(int state) { return with_number("RaceDif", state); }

// The 0 belongs to the base word: city 2, class 3 gives "FirstTimeUnlock023".
std::string FirstTimeUnlock(int city, int truck_class) { return with_numbers("FirstTimeUnlock0", city, truck_class); }

// The state name is copied in unchecked, so its spelling must match the stored key exactly.
std::string LevelStars(std::string_view state_name, int slot) {
  return with_number(join(state_name, "Level"), slot) + "Stars";
}

std::string Truck0(int number) { return with_number("Truck0", number); }

}  // namespace keys
}  // namespace game
