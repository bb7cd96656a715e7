// Boost, flames and smoke: "BoostOn" and the boost step of the pedal reader (a running boost's
// push each frame and its end with "BoostOff"), the one-off pushes `GiveBoost` and `ResetBoost`,
// the boost flame of perfect jumps, and the tyre smoke and exhaust step of every physics step
// (`SmokeWeedEveryday`). A boost acts on the velocity alone; its torque multiplier is put back to
// 1 by the frame before any physics step sees it.
#include <sstream>

#include "engine/core/log.hpp"
#include "game/common/messages.hpp"
#include "game/truck/stunt_rules.hpp"
#include "game/truck/tork_car_controller_v2.hpp"

namespace game {

using engine::Time;

namespace {

engine::Vec3 forward_of(const engine::TransformRef& t) { return t ? t->forward() : engine::math::kForward; }

}  // namespace

void TorkCarControllerV2::BoostOn() {
  IsBoost = true;
  BoostTimer = Time::time() + stunt::kBoostSeconds;
  engine::log::debug("IsBoost is True");
  if (engine::Rigidbody* body = rigid.get())
    body->set_velocity(body->velocity() + forward_of(MyTransform) * stunt::kBoostPush);
}

void TorkCarControllerV2::GiveBoost() {
  if (engine::Rigidbody* body = rigid.get()) body->set_velocity({0, 0, body->velocity().z + 2});
}

void TorkCarControllerV2::ResetBoost() { BoostResetTimer = Time::time() + 2; }

// Runs only inside DeckControlling: a boost ends nowhere else, so on the keys' reader (and while
// the truck is held) it never ends and "BoostOff" never comes from here.
void TorkCarControllerV2::BoostStep() {
  switch (stunt::boost_step(IsBoost, BoostTimer, Time::time())) {
    case stunt::BoostPhase::Running:
      if (engine::Rigidbody* body = rigid.get())
        body->set_velocity(body->velocity() + forward_of(MyTransform) * stunt::boost_frame_push(HighQualityDevice));
      boostInput = 1;
      return;
    case stunt::BoostPhase::Ended:
      game_object().send(msg::BoostOff);
      cancel_invoke("GiveBoost");
      break;
    case stunt::BoostPhase::None:
      break;
  }
  if (boostGui) boostInput = drive::deck_boost_multiplier(boostGui->input);
}

void TorkCarControllerV2::MakeBoostFlame() {
  if (FlameEmitter) FlameEmitter->emit = true;
  if (IsArena && FlameEmitter02) FlameEmitter02->emit = true;
  PlayFlameSound();
  MadeFlameSound = true;
  start_routine("DisableBoostFlame", DisableBoostFlame());
}

engine::Routine TorkCarControllerV2::DisableBoostFlame() {
  co_await engine::wait_seconds(stunt::kBoostFlameSeconds);
  if (FlameEmitter) FlameEmitter->emit = false;
  MadeFlameSound = false;
  if (IsArena && FlameEmitter02) FlameEmitter02->emit = false;
}

void TorkCarControllerV2::SmokeWeedEveryday(GroundMaterial ground) {
  for (std::size_t i = 0; i < allWheelColliders.size(); ++i) {
    const engine::WheelCollider* w = allWheelColliders[i].get();
    if (!w) continue;
    engine::WheelHit hit;
    const bool grounded = w->get_ground_hit(hit);
    const float sideways = grounded ? hit.sideways_slip : 0.0f;
    const float forward = grounded ? hit.forward_slip : 0.0f;
    auto smoke = [&](std::vector<engine::Ref<engine::ParticleSystem>>& systems, GroundMaterial kind) {
      if (systems.empty() || i >= systems.size()) return;
      engine::ParticleSystem* p = systems[i].get();
      if (!p) return;
      switch (stunt::wheel_smoke(ground == kind, sideways, forward, speed, p->emission_enabled)) {
        case stunt::Smoke::Start:
          p->emission_enabled = true;
          if (!p->is_playing()) p->play();
          break;
        case stunt::Smoke::Stop:
          p->emission_enabled = false;
          break;
        case stunt::Smoke::Keep:
          break;
      }
    };
    smoke(_wheelSlipAsphalt, GroundMaterial::Asphalt);
    smoke(_wheelSlipSand, GroundMaterial::Sand);
  }

  if (exhaustGas.empty()) return;
  const std::optional<float> rate = stunt::exhaust_rate(engineRunning, speed, gasInput);
  for (const auto& ref : exhaustGas) {
    engine::ParticleSystem* p = ref.get();
    if (!p) continue;
    if (rate) {
      if (!p->emission_enabled) p->emission_enabled = true;
      if (!p->is_playing()) p->play();
      p->emission_rate = *rate;
    } else if (p->emission_enabled) {
      p->emission_enabled = false;
    }
  }
}

}  // namespace game
