/*
 * Runs the small props of a level, each on its own: the flickering audience, trigger explosions,
 * the jam coin display, sinking gates, spinning coins and obstacles that sound when hit. They
 * react to engine callbacks, timers or messages, and check that an optional object or sound is
 * there before using it.
 */
#include "game/level/level_props.hpp"

#include "engine/core/random.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/material.hpp"
#include "game/common/messages.hpp"
#include "game/common/tags.hpp"

namespace game {

namespace {
constexpr char kFlicker[] = "ChangeTex";
}

// ---- AudienceControl

void AudienceControl::start() {
  MyRen = game_object().get_component<engine::MeshRenderer>();
  restart();
}

void AudienceControl::restart() {
  // Drops the running schedule before a new one is made; otherwise each `ChangeTex` would leave
  // another timer behind.
  cancel_invoke(kFlicker);
  const float delay = engine::random::range(kMinHold, kMaxHold);
  const float period = engine::random::range(kMinHold, kMaxHold);
  invoke_repeating(kFlicker, delay, period, [this] { ChangeTex(); });
}

void AudienceControl::ChangeTex() {
  if (!MyTex.empty()) {
    // `Rand` is used as an index, so the integer range has to leave out its upper end, the size.
    Rand = engine::random::range(0, static_cast<int>(MyTex.size()));
    if (engine::MeshRenderer* r = MyRen.get())
      if (engine::Material* m = r->material()) m->set_main_texture(MyTex[static_cast<std::size_t>(Rand)]);
  }
  // Every call restarts the flicker, so each picture stays a fresh random while.
  restart();
}

// ---- EventTriggerExplosion

void EventTriggerExplosion::on_trigger_enter(engine::Collider&) {
  if (engine::GameObject* a = Explosion01.get()) a->set_active(true);
  if (engine::GameObject* b = Explosion02.get()) b->set_active(true);
  if (engine::AudioSource* audio = MyAudio.get(); audio && ExplosionSound) audio->play_one_shot(ExplosionSound);
}

// ---- JamCoinControl

void JamCoinControl::awake() {
  for (std::size_t i = kShownAtStart; i < Coins.size(); ++i)
    if (engine::GameObject* c = Coins[i].get()) c->set_active(false);
}

// `CurCoin` is the next slot to show. An empty slot still uses up a coin, and coins beyond the
// list are ignored.
void JamCoinControl::CollectedCoin() {
  if (CurCoin >= static_cast<int>(Coins.size())) return;
  if (engine::GameObject* c = Coins[static_cast<std::size_t>(CurCoin)].get()) c->set_active(true);
  ++CurCoin;
}

// ---- GateControl

GateControl::GateControl() { on(msg::SinkGate, &GateControl::SinkGate); }

// The collider goes off at once, so the gate stops blocking while it is still sinking. `update`
// does the moving from the next time it runs.
void GateControl::SinkGate() {
  MyTrans = transform();
  if (auto* box = game_object().get_component<engine::BoxCollider>()) box->set_enabled(false);
  SinkNow = true;
}

void GateControl::update() {
  if (!SinkNow) return;
  engine::Transform* t = MyTrans.get();
  if (!t) return;
  t->translate(engine::Vec3(0, -kSinkSpeed * engine::Time::delta_time(), 0), engine::Space::Self);
  // The gate sinks along its own down axis, but this limit is a world height.
  if (t->position().y < kGoneBelow) engine().destroy(&game_object());
}

// ---- CoinControl

void CoinControl::update() {
  transform().rotate(engine::Vec3(0, 0, 1), kDegreesPerSecond * engine::Time::delta_time(), engine::Space::Self);
}

// ---- ObsticleControl

void ObsticleControl::on_collision_enter(const engine::Collision& c) {
  if (!c.game_object || c.game_object->tag != tag::Player) return;
  if (auto* audio = game_object().get_component<engine::AudioSource>(); audio && hit) audio->play_one_shot(hit);
}

}  // namespace game
