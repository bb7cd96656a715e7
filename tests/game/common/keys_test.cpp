// Key builders against the exact key names of the save format.
#include "game/common/keys.hpp"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

// Compares names made by the key builders with literal text, so a change in spelling, digit order
// or zero padding shows up before it reaches saved data. Each case pairs a built name with the
// expected one, and a single parameterized test compares them for the grouped tables below. The
// groups cover truck values, keys ending in two numbers, keys that carry a mode word, city keys
// and shop keys. Two plain tests at the end cover the mode words, the order of the mode flags and
// the event flag names.
struct KeyCase {
  // Owns its text, so it stays valid after the builder call that filled it. The expected side
  // points at a literal, and comparing it with a std::string compares characters, not addresses.
  std::string built;
  const char* expected;
};

// Needs no state of its own; the instantiations below all feed the one test, and their first
// argument keeps the groups apart in the test names.
class KeyBuilders : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyBuilders, BuildTheStoredName) { EXPECT_EQ(GetParam().built, GetParam().expected); }

using namespace keys;

// Car0 writes a fixed 0 and then the index plus one, with no padding to a width: index 8 gives
// Car09 and index 9 gives Car010, not Car10. The other builders in this group append the index
// unchanged. TruckValue and UpgradeLevel pick the word from the upgrade kind, so Acceleration with
// index 4 ends up at CarAccel4.
INSTANTIATE_TEST_SUITE_P(
    Trucks, KeyBuilders,
    testing::Values(KeyCase{Car0(0), "Car01"}, KeyCase{Car0(8), "Car09"}, KeyCase{Car0(9), "Car010"},
                    KeyCase{Car0(12), "Car013"},
                    KeyCase{Car0(18), "Car019"},  // tested by the class screen, no such truck
                    KeyCase{Speed(0), "Speed0"}, KeyCase{CarAccel(12), "CarAccel12"}, KeyCase{CarBrake(3), "CarBrake3"},
                    KeyCase{CarSuspension(10), "CarSuspension10"}, KeyCase{CarWheelSize(7), "CarWheelSize7"},
                    KeyCase{TruckValue(UpgradeKind::Acceleration, 4), "CarAccel4"},
                    KeyCase{TruckValue(UpgradeKind::WheelSize, 11), "CarWheelSize11"},
                    KeyCase{CurSpeedUpgrade(5), "CurSpeedUpgrade5"}, KeyCase{CurAccelUpgrade(12), "CurAccelUpgrade12"},
                    KeyCase{CurBrakeUpgrade(0), "CurBrakeUpgrade0"},
                    KeyCase{CurSuspensionUpgrade(9), "CurSuspensionUpgrade9"},
                    KeyCase{CurWheelSizeUpgrade(1), "CurWheelSizeUpgrade1"},
                    KeyCase{UpgradeLevel(UpgradeKind::Brake, 2), "CurBrakeUpgrade2"},
                    KeyCase{GeezPlayerLevel(14), "GeezPlayerLevel14"}));

// Both numbers are appended in argument order with no separator or padding, so 12 and 3 end in
// 123. Adding a separator would make the names differ from the stored ones.
INSTANTIATE_TEST_SUITE_P(
    TwoNumbers, KeyBuilders,
    testing::Values(KeyCase{CurCustomBody(1, 10), "CurCustomBody110"},
                    KeyCase{CurCustomBody(11, 0), "CurCustomBody110"},  // the same key: the digits run together
                    KeyCase{CurCustomBody(5, 3), "CurCustomBody53"},
                    KeyCase{CurCustomWheels(0, 0), "CurCustomWheels00"}, KeyCase{CustomBody(12), "CustomBody12"},
                    KeyCase{CustomWheel(4), "CustomWheel4"},
                    KeyCase{UpgradeDeliveryInProgress(12, 3), "UpgradeDeliveryInProgress123"},
                    KeyCase{RecordedStartingSeconds(0, 5), "RecordedStartingSeconds05"},
                    KeyCase{LastTodayMinute(10, 1), "LastTodayMinute101"},
                    KeyCase{LastTodayHour(2, 2), "LastTodayHour22"}, KeyCase{LastTodayDay(3, 4), "LastTodayDay34"},
                    KeyCase{LastTodayMonth(7, 5), "LastTodayMonth75"},
                    KeyCase{LastTodayYear(11, 1), "LastTodayYear111"},
                    KeyCase{UpgradeDeliveryDue(12, 3), "UpgradeDeliveryDue123"}));

// The mode word normally leads the name, but in WonGame it stands between Won and Game:
// WonRacingGame3. Career has an empty word, so its names start directly with the key word. The
// slot keys put their first number in the middle, as in RacingSlot2Prize3, while the event keys
// run both numbers together at the end: 2 and 14 give Event214.
INSTANTIATE_TEST_SUITE_P(
    ModeWords, KeyBuilders,
    testing::Values(
        // in front of the word
        KeyCase{DifLevel(Mode::Career, 3), "DifLevel3"}, KeyCase{DifLevel(Mode::Racing, 3), "RacingDifLevel3"},
        KeyCase{CurrentSlot(Mode::Jam, 9), "JamCurrentSlot9"},
        KeyCase{SlotPrize(Mode::Racing, 2, 3), "RacingSlot2Prize3"}, KeyCase{SlotDif(Mode::Career, 1, 4), "Slot1Dif4"},
        KeyCase{SlotDif(Mode::FreeStyle, 3, 0), "FreeStyleSlot3Dif0"},  // state still 0
        KeyCase{Event(Mode::Career, 2, 14), "Event214"}, KeyCase{EventPrize(Mode::Career, 1, 3), "EventPrize13"},
        KeyCase{EventPrize(Mode::Jam, 4, 2), "JamEventPrize42"},
        KeyCase{EventDif(Mode::FreeStyle, 1), "FreeStyleEventDif1"},
        KeyCase{EventPlayed(Mode::Career, 1, 3), "EventPlayed13"},
        KeyCase{EventPlayed(Mode::Racing, 2, 10), "RacingEventPlayed210"},
        KeyCase{EventPlayed(Mode::Jam, 3, 1), "JamEventPlayed31"},
        KeyCase{EventPlayed(Mode::FreeStyle, 9, 25), "FreeStyleEventPlayed925"},
        // inside the word
        KeyCase{WonGame(Mode::Career, 1), "WonGame1"}, KeyCase{WonGame(Mode::Racing, 3), "WonRacingGame3"},
        KeyCase{WonGame(Mode::Jam, 6), "WonJamGame6"}, KeyCase{WonGame(Mode::FreeStyle, 9), "WonFreeStyleGame9"}));

// The city builders take no mode and give names of the same form as career ones: CityEventPrize(1,
// 2) and EventPrize(Mode::Career, 1, 2) both follow the EventPrize12 pattern. FirstTimeUnlock puts
// a 0 ahead of its two numbers, so 3 and 2 give 032. LevelStars places the level between the
// state's name and the closing word.
INSTANTIATE_TEST_SUITE_P(EventCitiesAndMap, KeyBuilders,
                         testing::Values(KeyCase{CityDifLevel(2, 3), "DifLevel23"},
                                         KeyCase{CityCurrentSlot(1, 4), "CurrentSlot14"},
                                         KeyCase{CitySlotPrize(2, 3, 4), "Slot2Prize34"},
                                         KeyCase{CityEventPrize(1, 2), "EventPrize12"},
                                         KeyCase{CityWonGame(3, 2), "WonGame32"}, KeyCase{RaceDif(5), "RaceDif5"},
                                         KeyCase{FirstTimeUnlock(1, 4), "FirstTimeUnlock014"},
                                         KeyCase{FirstTimeUnlock(3, 2), "FirstTimeUnlock032"},
                                         KeyCase{LevelStars(star_state::Nevada, 3), "NevadaLevel3Stars"},
                                         KeyCase{LevelStars(star_state::NewYork, 3), "NewYorkLevel3Stars"},
                                         KeyCase{LevelStars(star_state::Florida, 1), "FloridaLevel1Stars"}));

// These names also carry a fixed 0, but the number after it is not raised by one as in Car0:
// Truck0(2) is Truck02, whereas Car0(2) follows the pattern to Car03. The two plain constants are
// converted because a case stores a std::string.
INSTANTIATE_TEST_SUITE_P(ShopAndLeftovers, KeyBuilders,
                         testing::Values(KeyCase{PowerUp(PowerUpLine::CashHow, 1), "CashHow01"},
                                         KeyCase{PowerUp(PowerUpLine::CashVal, 5), "CashVal05"},
                                         KeyCase{PowerUp(PowerUpLine::InvisibleHow, 2), "InvisibleHow02"},
                                         KeyCase{PowerUp(PowerUpLine::InvisibleDur, 3), "InvisibleDur03"},
                                         KeyCase{PowerUp(PowerUpLine::YieldHow, 4), "YieldHow04"},
                                         KeyCase{PowerUp(PowerUpLine::YieldDur, 5), "YieldDur05"},
                                         KeyCase{Truck0(2), "Truck02"}, KeyCase{Truck0(7), "Truck07"},
                                         KeyCase{std::string(RegisteredUser), "RegisteredUser"},
                                         KeyCase{std::string(RegistrationBonusPaid), "RegistrationBonusPaid"}));

// The three flags mean racing, jam and free style in that order, and with none set the mode is
// Career. Career's word is empty, which is what lets the same builders produce its unprefixed
// names.
TEST(ModeTest, WordsAndFlagOrder) {
  EXPECT_EQ(mode_word(Mode::Career), "");
  EXPECT_EQ(mode_word(Mode::Racing), "Racing");
  EXPECT_EQ(mode_word(Mode::Jam), "Jam");
  EXPECT_EQ(mode_word(Mode::FreeStyle), "FreeStyle");
  EXPECT_EQ(mode_from_flags(false, false, false), Mode::Career);
  EXPECT_EQ(mode_from_flags(false, true, false), Mode::Jam);
  EXPECT_EQ(mode_from_flags(false, false, true), Mode::FreeStyle);
  // Tested in the order racing, jam, free style.
  EXPECT_EQ(mode_from_flags(true, true, true), Mode::Racing);
  // With racing off, jam still wins over free style, so the result depends on the order of the
  // checks and not on how many flags are set.
  EXPECT_EQ(mode_from_flags(false, true, true), Mode::Jam);
}

TEST(EventFlagTest, IsIrregularForJam) {
  EXPECT_EQ(EventFlag(Mode::Career), "IsEvent");
  EXPECT_EQ(EventFlag(Mode::Racing), "IsRacingEvent");
  // Putting the mode word between Is and Event would give IsJamEvent here. The stored name has
  // Racing in it as well, so this flag cannot be derived from mode_word.
  EXPECT_EQ(EventFlag(Mode::Jam), "IsRacingJamEvent");
  EXPECT_EQ(EventFlag(Mode::FreeStyle), "IsFreeStyleEvent");
}

}  // namespace
}  // namespace game
