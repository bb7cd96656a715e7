// Boost, flames and smoke: "BoostOn" and the running boost's push each frame with its end
// ("BoostOff"), the one-off pushes `GiveBoost` and `ResetBoost`, the boost flame of perfect jumps,
// and the wheel smoke and exhaust step of every physics step (`SmokeWeedEveryday`). Until this
// part is built a boost message does nothing; the boost pedal still sets `boostInput`.
#include "game/truck/tork_car_controller_v2.hpp"

namespace game {

void TorkCarControllerV2::BoostOn() {}
void TorkCarControllerV2::GiveBoost() {}
void TorkCarControllerV2::ResetBoost() {}
void TorkCarControllerV2::BoostStep() {}
void TorkCarControllerV2::SmokeWeedEveryday(GroundMaterial) {}
void TorkCarControllerV2::MakeBoostFlame() {}

}  // namespace game
