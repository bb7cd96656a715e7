// The level props: small components that give a level's scene objects their behaviour. A crowd
// billboard flickering through pictures, the explosion trigger of the event arenas, the jam coin
// chain, the sinking gates of the race arenas, a spinning coin, a glass pane that pays when the
// truck breaks it, and an obstacle that sounds when the truck hits it.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/clip.hpp"
#include "engine/audio/source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture.hpp"
#include "game/level/car_deck.hpp"

namespace game {

// A crowd billboard: its renderer shows one picture of `MyTex` after another, each for a fresh
// random 0.1 to 1 s. An empty list keeps the picture the renderer has.
class AudienceControl final : public engine::Behaviour {
 public:
  static constexpr float kMinHold = 0.1f;  // seconds
  static constexpr float kMaxHold = 1.0f;

  engine::Ref<engine::MeshRenderer> MyRen;
  std::vector<std::shared_ptr<engine::Texture2D>> MyTex;
  float Timer = 0;  // kept with the component; nothing reads it
  int Rand = 0;     // the index shown

  void start() override;
  void ChangeTex();

 private:
  void restart();
};

// Any object entering its trigger switches both effects on and plays the sound once, at every
// entry. Nothing switches the effects off again.
class EventTriggerExplosion final : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> Explosion01, Explosion02;
  engine::Ref<engine::AudioSource> MyAudio;
  engine::AudioClipPtr ExplosionSound;

  void on_trigger_enter(engine::Collider& other) override;
};

// The coin chain of the jam arenas, on the truck: the first 10 coins show; each collected coin
// shows the next one of the list, so at most 10 beyond the ones collected are in view.
class JamCoinControl final : public engine::Behaviour, public level::CoinChain {
 public:
  static constexpr int kShownAtStart = 10;

  std::vector<engine::Ref<engine::GameObject>> Coins;
  int CurCoin = kShownAtStart;  // the index of the next coin to show

  void awake() override;
  void CollectedCoin() override;
};

// A race arena's gate: once told (`SinkGate`, by the event truck's rule script as it enters the
// gate's trigger: the message reaches the handler) its box collider goes off and it sinks 10 m a
// second along its own down axis, destroyed below a height of -15.
class GateControl final : public engine::Behaviour {
 public:
  static constexpr float kSinkSpeed = 10;  // metres per second
  static constexpr float kGoneBelow = -15;

  GateControl();

  bool SinkNow = false;
  engine::TransformRef MyTrans;

  void SinkGate();
  void update() override;
};

// A coin that turns about its own forward axis, 100 degrees a second.
class CoinControl final : public engine::Behaviour {
 public:
  static constexpr float kDegreesPerSecond = 100;
  void update() override;
};

// A glass pane in a "Glass" trigger. On "BreakGlass" (from the truck's rule script), once: the
// emitters burst, the clip plays, a "$75" label floats up from the pane, 75 goes into the level
// cash of the truck's rule script and "GotCash" 75 to the truck (so the level controller pays what
// the label shows), and the pane is gone 3 s later.
class GlassBreakControl final : public engine::Behaviour {
 public:
  static constexpr int kCash = 75;
  static constexpr float kGoneAfter = 3;  // seconds

  std::vector<engine::Ref<engine::ParticleEmitter>> Emitter;
  engine::AudioClipPtr glassbreak;
  bool broken = false;
  engine::Template points3d;  // the floating text, a cash label (make_cash_label)

  GlassBreakControl();
  void BreakGlass();
};

// Plays `hit` once on its object's audio source on contact with the object tagged "Player".
class ObsticleControl final : public engine::Behaviour {
 public:
  engine::AudioClipPtr hit;
  void on_collision_enter(const engine::Collision& c) override;
};

}  // namespace game
