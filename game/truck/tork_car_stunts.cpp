// Stunt and start judging: the anti-roll forces and jump judging of every physics step
// (`AntiRollBars`), the dashboard with the race-start judging (`DashboardGUI`) and its set-up, and
// the "JumpingRamp" message. Until this part is built no stunt or start is reported.
#include "game/truck/tork_car_controller_v2.hpp"

namespace game {

void TorkCarControllerV2::DashboardSetup() {}
void TorkCarControllerV2::AntiRollBars() {}
void TorkCarControllerV2::DashboardGUI() {}
void TorkCarControllerV2::JumpingRamp() {}

}  // namespace game
