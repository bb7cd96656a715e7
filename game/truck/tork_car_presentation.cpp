// The drive controller's presentation and own-body damage: its audio sources and their volume
// and pitch, the ground material under the truck with the skid sound, wheel camber, chassis lean,
// lights, the exhaust flames, the start-line revving show of races, and dents, sparks and the
// dead stop on contact. Each hook is called from its fixed place in the frame or set-up order;
// until this part is built they do nothing, and the truck drives silent and unlit, but for the
// exhaust flames on throttle, which already burn.
#include "game/truck/tork_car_controller_v2.hpp"

namespace game {

void TorkCarControllerV2::SoundSetup() {}
void TorkCarControllerV2::SmokeSetup() {}
void TorkCarControllerV2::DamageSetup() {}
void TorkCarControllerV2::LoadGroundMaterials() {}
void TorkCarControllerV2::Lights() {}
void TorkCarControllerV2::Sounds() {}
void TorkCarControllerV2::GroundMaterialCheck() {}
void TorkCarControllerV2::WheelCamber() {}
void TorkCarControllerV2::DamageRepair() {}
void TorkCarControllerV2::ChassisLean() {}
void TorkCarControllerV2::RevvingShow() {}
void TorkCarControllerV2::DisableDriveSounds() {}
void TorkCarControllerV2::SilenceEngineSounds() {}
void TorkCarControllerV2::PlayEngineStartSound() {}
void TorkCarControllerV2::PlayGearShiftSound() {}
// The second exhaust only burns in arenas; elsewhere it is left as the scene set it.
void TorkCarControllerV2::SetFlameEmitters(bool emit) {
  if (FlameEmitter) FlameEmitter->emit = emit;
  if (IsArena && FlameEmitter02) FlameEmitter02->emit = emit;
}

void TorkCarControllerV2::PlayFlameSound() {
  if (MyAudio && FlameSound) MyAudio->play_one_shot(FlameSound);
}
void TorkCarControllerV2::OnContact(const engine::Collision&) {}

}  // namespace game
