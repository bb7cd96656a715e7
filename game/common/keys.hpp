// The stored-preference keys of the save format, in one place: the fixed keys as constants and
// every numbered family as a builder. A family key is a base word with decimal numbers appended
// and no separator ("CurCustomBody" + truck 1 + material 10 = "CurCustomBody110"); many carry the
// mode word "Racing", "Jam" or "FreeStyle" (none in the career), in front ("RacingDifLevel3") or
// inside the word ("WonRacingGame3"). Builders are named after the family as the save writes it,
// so a key can be found by grepping its base word.
//
// Value conventions of the store: a boolean is the integer 1 or 0 and reads true only when it is
// 1; a presence flag is tested only for its presence, whatever its value; a missing integer reads 0.
#pragma once

#include <string>
#include <string_view>

namespace game {

// The game mode chosen on the mode screen; the career is the stunt career.
enum class Mode { Career, Racing, Jam, FreeStyle };

// "Racing", "Jam", "FreeStyle", or "" for the career.
std::string_view mode_word(Mode mode);
// The class-wide mode flags are tested in the order racing, jam, free style; none set is the career.
Mode mode_from_flags(bool is_racing, bool is_jam, bool is_free_style);

// Upgrade kinds by number; the number is the last digit of the delivery keys.
enum class UpgradeKind { Speed = 1, Acceleration = 2, Brake = 3, Suspension = 4, WheelSize = 5 };
inline constexpr int UpgradeKindCount = 5;

// The six power-up lines of the shop, five steps each.
enum class PowerUpLine { CashHow, CashVal, InvisibleHow, InvisibleDur, YieldHow, YieldDur };

namespace keys {

// base + decimal number(s), no separator.
std::string with_number(std::string_view base, int n);
std::string with_numbers(std::string_view base, int first, int second);

// --- Currencies ------------------------------------------------------------------------------
inline constexpr std::string_view MyCash = "MyCash";  // integer, dollars
inline constexpr std::string_view Geez = "Geez";      // integer, premium currency
// Presence flag: the 5-Geez gift of player level `level` (2 and above) has been paid.
std::string GeezPlayerLevel(int level);

// --- Tickets (0 to 10, absent means 10) and the ticket clock (device local time) -------------
inline constexpr std::string_view Tickets = "Tickets";
inline constexpr std::string_view LastTicketsYear = "LastTicketsYear";
inline constexpr std::string_view LastTicketsMonth = "LastTicketsMonth";
inline constexpr std::string_view LastTicketsDay = "LastTicketsDay";
inline constexpr std::string_view LastTicketsHour = "LastTicketsHour";
inline constexpr std::string_view LastTicketsMinute = "LastTicketsMinute";
inline constexpr std::string_view LastTicketsSecond = "LastTicketsSecond";

// --- Trucks: current truck, ownership, driving values, upgrade levels --------------------------
inline constexpr std::string_view CurCar = "CurCar";  // 0 to 12; absent reads truck 0
// Ownership presence flag of truck `truck_index`: "Car0" + (index + 1), so truck 0 is "Car01" and
// truck 12 is "Car013". The class screen also tests "Car014" to "Car019", built the same way.
std::string Car0(int truck_index);
// Floats of truck n: top speed, engine torque, brake torque, suspension, wheel size.
std::string Speed(int truck);
std::string CarAccel(int truck);
std::string CarBrake(int truck);
std::string CarSuspension(int truck);
std::string CarWheelSize(int truck);
std::string TruckValue(UpgradeKind kind, int truck);  // one of the five above
// Upgrade level integers of truck n; 1 is the starting level.
std::string CurSpeedUpgrade(int truck);
std::string CurAccelUpgrade(int truck);
std::string CurBrakeUpgrade(int truck);
std::string CurSuspensionUpgrade(int truck);
std::string CurWheelSizeUpgrade(int truck);
std::string UpgradeLevel(UpgradeKind kind, int truck);  // one of the five above
std::string_view upgrade_level_word(UpgradeKind kind);  // "CurSpeedUpgrade" and so on
std::string_view truck_value_word(UpgradeKind kind);    // "Speed", "CarAccel" and so on

// First-run truck value blocks: presence flags, stored as 0 (trucks 0-5, 6-7, 8-12).
inline constexpr std::string_view TrucksInitialValuesSat = "TrucksInitialValuesSat";
inline constexpr std::string_view TrucksInitialValuesSatAdd = "TrucksInitialValuesSatAdd";
inline constexpr std::string_view TrucksInitialValuesSatAdd2 = "TrucksInitialValuesSatAdd2";

// --- Timed upgrade delivery: truck n then kind k (one digit); truck 12 kind 3 ends in "123" -----
inline constexpr std::string_view UpgradeDeliveryCounter = "UpgradeDeliveryCounter";
std::string UpgradeDeliveryInProgress(int truck, int kind);  // boolean
std::string RecordedStartingSeconds(int truck, int kind);
std::string LastTodayMinute(int truck, int kind);  // target minute, may exceed 59
std::string LastTodayHour(int truck, int kind);
std::string LastTodayDay(int truck, int kind);
std::string LastTodayMonth(int truck, int kind);
std::string LastTodayYear(int truck, int kind);
// Boolean: a skip (a finished video or 5 Geez) made the delivery due; it stays due at every check
// until its crate is opened, which clears it.
std::string UpgradeDeliveryDue(int truck, int kind);

// --- Paint and wheels: truck n then material m (counted from 0) --------------------------------
std::string CustomBody(int truck);   // chosen body paint index
std::string CustomWheel(int truck);  // chosen wheel set index
// Owned flags. The digits run together, so truck 1 paint 10 and truck 11 paint 0 share a key.
std::string CurCustomBody(int truck, int material);
std::string CurCustomWheels(int truck, int material);

// --- Power-up shop: step keys "CashHow01".."YieldDur05", presence = owned, value = the step's ---
std::string PowerUp(PowerUpLine line, int step);            // step 1 to 5, written with a leading 0
std::string_view power_up_word(PowerUpLine line);           // "CashHow" and so on
inline constexpr std::string_view HaveMusic = "HaveMusic";  // boolean

// --- Progress written by the level controllers -------------------------------------------------
inline constexpr std::string_view PlayerLevel = "PlayerLevel";      // at least 1 once shown
inline constexpr std::string_view WonCount = "WonCount";            // counted wins
inline constexpr std::string_view LevelProgress = "LevelProgress";  // counted wins, shown mod 5
inline constexpr std::string_view AiCurCar = "AiCurCar";            // last race opponent truck
inline constexpr std::string_view CurAdCount = "CurAdCount";        // offers shown
inline constexpr std::string_view CameraZoom = "CameraZoom";        // zoom step 1 to 4, write-only
// Won flag of state s, the mode word inside: "WonGame3", "WonRacingGame3", "WonJamGame3",
// "WonFreeStyleGame3". Boolean.
std::string WonGame(Mode mode, int state);
// Event-played presence flag of state s at player level l, mode word in front: "EventPlayed214",
// "RacingEventPlayed...", "JamEventPlayed...", "FreeStyleEventPlayed...".
std::string EventPlayed(Mode mode, int state, int player_level);

// --- Slot screen: mode word in front, slot n 1 to 3, state s -----------------------------------
std::string CurrentSlot(Mode mode, int state);          // {P}CurrentSlot{s}: 1 to 3
std::string DifLevel(Mode mode, int state);             // {P}DifLevel{s}: 1 to 3
std::string SlotDif(Mode mode, int slot, int state);    // {P}Slot{n}Dif{s}
std::string SlotPrize(Mode mode, int slot, int state);  // {P}Slot{n}Prize{s}: dollars
inline constexpr std::string_view Tips = "Tips";        // index of the next tip

// --- The state's event: mode word in front, state s, player level l ----------------------------
std::string Event(Mode mode, int state, int player_level);       // {P}Event{s}{l} = l
std::string EventPrize(Mode mode, int state, int player_level);  // {P}EventPrize{s}{l}
std::string EventDif(Mode mode, int state);                      // {P}EventDif{s}: 1 to 3
// The event flags do not follow the mode word: the jam flag is "IsRacingJamEvent".
inline constexpr std::string_view IsEvent = "IsEvent";
inline constexpr std::string_view IsRacingEvent = "IsRacingEvent";
inline constexpr std::string_view IsRacingJamEvent = "IsRacingJamEvent";
inline constexpr std::string_view IsFreeStyleEvent = "IsFreeStyleEvent";
std::string_view EventFlag(Mode mode);  // one of the four above

// --- Event cities: city c, truck class k (read by the event-city level controller) -------------
// The same base words as the career keys, with the city and class appended.
std::string CityDifLevel(int city, int truck_class);             // DifLevel{c}{k}
std::string CityCurrentSlot(int city, int truck_class);          // CurrentSlot{c}{k}
std::string CitySlotPrize(int slot, int city, int truck_class);  // Slot{n}Prize{c}{k}
std::string CityEventPrize(int city, int player_level);          // EventPrize{c}{l}
std::string CityWonGame(int city, int truck_class);              // WonGame{c}{k}, boolean
std::string RaceDif(int state);  // race track difficulty of the level builder; nothing writes it

// --- Career map and city screen: openings ------------------------------------------------------
inline constexpr std::string_view Level2 = "Level2";  // presence: state 2 stays open
inline constexpr std::string_view Level3 = "Level3";
inline constexpr std::string_view FirstTimeUnlock02 = "FirstTimeUnlock02";  // notice shown
inline constexpr std::string_view FirstTimeUnlock03 = "FirstTimeUnlock03";
// First-opening flag of city 1 to 3 for truck class c: "FirstTimeUnlock0" + city + class.
std::string FirstTimeUnlock(int city, int truck_class);

// --- Star keys: a state name, "Level", the slot digit and "Stars" (presence only) --------------
namespace star_state {
inline constexpr std::string_view Florida = "Florida";
inline constexpr std::string_view California = "California";
inline constexpr std::string_view Texas = "Texas";
inline constexpr std::string_view Colorado = "Colorado";
inline constexpr std::string_view Nevada = "Nevada";
inline constexpr std::string_view Ohio = "Ohio";
inline constexpr std::string_view Montana = "Montana";
inline constexpr std::string_view NewYork = "NewYork";
}  // namespace star_state
std::string LevelStars(std::string_view state_name, int slot);  // "NevadaLevel3Stars"

// --- Settings, start-up and social -------------------------------------------------------------
inline constexpr std::string_view ArabicLanguage = "ArabicLanguage";  // boolean: 1 Arabic
inline constexpr std::string_view SatLanguage = "SatLanguage";        // presence: language asked
inline constexpr std::string_view ShowCounter = "ShowCounter";        // launches so far
inline constexpr std::string_view QualityLevel = "QualityLevel";      // level button 1 to 6
inline constexpr std::string_view ForceHiQuality = "ForceHiQuality";  // boolean
inline constexpr std::string_view DeviceQuality = "DeviceQuality";    // detected engine level 0-5
inline constexpr std::string_view RegisteredUser = "RegisteredUser";  // presence
// Boolean: the one-time cash bonus of the first account created on this save has been paid.
inline constexpr std::string_view RegistrationBonusPaid = "RegistrationBonusPaid";
inline constexpr std::string_view ReportedAchievements = "ReportedAchievements";  // presence
inline constexpr std::string_view AuthintecatedFB = "AuthintecatedFB";            // written 1, never read
inline constexpr std::string_view AuthintecatedTW = "AuthintecatedTW";
inline constexpr std::string_view DoneWatchingMovie = "DoneWatchingMovie";  // written 1, never read

// --- Older screens and leftovers ---------------------------------------------------------------
inline constexpr std::string_view MyTruck = "MyTruck";          // older garage record 0 to 10
inline constexpr std::string_view MyPatrol = "MyPatrol";        // multiplayer own truck code
inline constexpr std::string_view GrenadeRate = "GrenadeRate";  // float, dual-stick kit
// Dual-stick kit weapon flags "Truck02" to "Truck07": "Truck0" + number, the number as written.
std::string Truck0(int number);

}  // namespace keys
}  // namespace game
