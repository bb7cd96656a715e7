// Every message name the game sends or answers, once. A message goes by name to every component of
// the target object that has a handler of that name; the comment gives the receiver and the
// argument its handler takes (a message without a receiver is ignored).
#pragma once

#include <string_view>

namespace game::msg {

// --- Crushable car -> truck (rule script and level controller) --------------------------------
inline constexpr std::string_view AddCash = "AddCash";                // int dollars
inline constexpr std::string_view CarDamaged = "CarDamaged";          // int dollars
inline constexpr std::string_view WheelTearing = "WheelTearing";      // float (CarDeck), int (CarDeckEvent)
inline constexpr std::string_view CarTotalDamage = "CarTotalDamage";  // none

// --- Drive controller -> car under a wheel ------------------------------------------------------
inline constexpr std::string_view Damage = "Damage";          // float impact strength
inline constexpr std::string_view DamagGlass = "DamagGlass";  // float impact strength
inline constexpr std::string_view Val01 = "Val01";            // 3D vector: contact point
inline constexpr std::string_view Val02 = "Val02";            // 3D vector: truck velocity

// --- Drive controller -> its own object (stunt and race judging, boost) -----------------------
inline constexpr std::string_view FrontWheely = "FrontWheely";        // float seconds
inline constexpr std::string_view BackWheely = "BackWheely";          // float seconds
inline constexpr std::string_view LeftSideWheely = "LeftSideWheely";  // float seconds
inline constexpr std::string_view PerfectTakeOff = "PerfectTakeOff";
inline constexpr std::string_view BadTakeOff = "BadTakeOff";
inline constexpr std::string_view PerfectLanding = "PerfectLanding";
inline constexpr std::string_view BadLanding = "BadLanding";
inline constexpr std::string_view PerfectStartRacing = "PerfectStartRacing";
inline constexpr std::string_view BadStartRacing = "BadStartRacing";
inline constexpr std::string_view RemoveBoostPurchase = "RemoveBoostPurchase";
inline constexpr std::string_view BoostOn = "BoostOn";
inline constexpr std::string_view BoostOff = "BoostOff";
// Shift and start judging that nothing sends; the level controllers still answer them.
inline constexpr std::string_view PerfectStart = "PerfectStart";    // int
inline constexpr std::string_view PerfectShifts = "PerfectShifts";  // int
inline constexpr std::string_view GoodShifts = "GoodShifts";        // float

// --- Truck rule script -> level controller ------------------------------------------------------
inline constexpr std::string_view GotCash = "GotCash";            // int
inline constexpr std::string_view SmashedCar = "SmashedCar";      // int
inline constexpr std::string_view SmashedParts = "SmashedParts";  // int
inline constexpr std::string_view Airborne = "Airborne";          // int whole metres
inline constexpr std::string_view Flip = "Flip";
inline constexpr std::string_view BackFlip = "BackFlip";
inline constexpr std::string_view Spinning = "Spinning";
inline constexpr std::string_view AirSpinning = "AirSpinning";
inline constexpr std::string_view PassedGate = "PassedGate";
inline constexpr std::string_view GameWon = "GameWon";  // int stars
inline constexpr std::string_view ShowGameOverBack = "ShowGameOverBack";
inline constexpr std::string_view GameOver = "GameOver";
inline constexpr std::string_view RemoveUI = "RemoveUI";
inline constexpr std::string_view DisableWheelsFlyStuff = "DisableWheelsFlyStuff";
// The older truck's end tally, one every 0.5 s.
inline constexpr std::string_view ShowCarsDestroyed = "ShowCarsDestroyed";  // int
inline constexpr std::string_view ShowCashEarned = "ShowCashEarned";        // int
inline constexpr std::string_view ShowTotalTime = "ShowTotalTime";
inline constexpr std::string_view ShowBonus = "ShowBonus";  // int

// --- Level controller and level builder -> truck -----------------------------------------------
inline constexpr std::string_view SetGates = "SetGates";  // int
inline constexpr std::string_view Detonate = "Detonate";
inline constexpr std::string_view FinishFreeStyleArena = "FinishFreeStyleArena";
inline constexpr std::string_view KillOrStartEngine = "KillOrStartEngine";
inline constexpr std::string_view carsCount = "carsCount";  // int
// Rule script -> drive controller on its own object, from a "JumpingRamp" trigger.
inline constexpr std::string_view JumpingRamp = "JumpingRamp";
inline constexpr std::string_view SetEnableUserInput = "SetEnableUserInput";  // boxed bool
inline constexpr std::string_view CheckPointPosition = "CheckPointPosition";  // any object
inline constexpr std::string_view CheckPointRotation = "CheckPointRotation";  // any object

// --- Suspension struts ---------------------------------------------------------------------------
inline constexpr std::string_view MMax = "MMax";                    // float
inline constexpr std::string_view SetSuspension = "SetSuspension";  // int truck index

// --- Cameras --------------------------------------------------------------------------------------
inline constexpr std::string_view Forward = "Forward";
inline constexpr std::string_view Backward = "Backward";
inline constexpr std::string_view Zoom = "Zoom";
inline constexpr std::string_view StopAudio = "StopAudio";
inline constexpr std::string_view ResumeAudio = "ResumeAudio";
inline constexpr std::string_view LookAtMe = "LookAtMe";        // transform or none
inline constexpr std::string_view TotalDamage = "TotalDamage";  // int or none
inline constexpr std::string_view rotate = "rotate";
inline constexpr std::string_view PlayRaceEndSound = "PlayRaceEndSound";
inline constexpr std::string_view ChangeDirection = "ChangeDirection";
inline constexpr std::string_view ResetDirection = "ResetDirection";
inline constexpr std::string_view ChangeHeight = "ChangeHeight";
inline constexpr std::string_view ResetHeight = "ResetHeight";
inline constexpr std::string_view ChangeAngle = "ChangeAngle";
inline constexpr std::string_view ResetAngle = "ResetAngle";
inline constexpr std::string_view CloseUp = "CloseUp";

// --- Level props and the multiplayer opponent replica -------------------------------------------
inline constexpr std::string_view BreakGlass = "BreakGlass";
// The event truck to a race-arena gate it passes (the gate's `SinkGate`).
inline constexpr std::string_view SinkGate = "SinkGate";
inline constexpr std::string_view drivervalue = "drivervalue";  // text
inline constexpr std::string_view MyCars = "MyCars";            // text

// --- Screens, garage and scene dressing ---------------------------------------------------------
inline constexpr std::string_view FadeIn = "FadeIn";    // screen-texture fade components
inline constexpr std::string_view GoRight = "GoRight";  // swipes to the garage panel
inline constexpr std::string_view GoLeft = "GoLeft";
inline constexpr std::string_view GoUp = "GoUp";  // no receiver
inline constexpr std::string_view GoDown = "GoDown";
inline constexpr std::string_view NewPosition = "NewPosition";      // older display truck body
inline constexpr std::string_view ResetRotation = "ResetRotation";  // older display truck
inline constexpr std::string_view receiveTime = "receiveTime";      // text; test receiver
inline constexpr std::string_view OnSignal = "OnSignal";            // glow colour counter
inline constexpr std::string_view Blink = "Blink";                  // self-illumination blink

// --- A video service -> the main menu (by name; no service of this build sends it) ------------
inline constexpr std::string_view moviePlaybackCompletedEvent = "moviePlaybackCompletedEvent";  // none

}  // namespace game::msg
