// CarDamage2: the damage component of a crushable car. One sits on the body of every parked car
// the truck can crush and one on each of its glass objects (tag "Glass"), each a damage target of
// its own. It pays the truck once per car ("AddCash" and "CarDamaged"), tears the wheels off on a
// very hard first hit ("WheelTearing"), pays 3 more on every 15th hit, breaks glass and lights,
// sinks the container of newer car models while they are crushed, and runs the explosion
// ("CarTotalDamage"). Everything it reports goes to the object tagged "Player".
//
// Hits come as the messages "Damage" and "DamagGlass" (float strength) or as direct calls of
// Damage, Explode, BrakeRestOfGlass and BrakeFrontTailLights from the soft-body and
// impact-deformation components. Scene values are set by the builder before awake().
#pragma once

#include <vector>

#include "engine/audio/clip.hpp"
#include "engine/core/object.hpp"

namespace engine {
class AudioSource;
class BoxCollider;
class MeshCollider;
class Renderer;
namespace ui {
class WorldText;
}
}  // namespace engine

namespace game {

// The entry points are virtual so that a test can stand a recording car in its place.
class CarDamage2 : public engine::Behaviour {
 public:
  CarDamage2();

  // Fields in their declared order; all scene values unless said otherwise.
  engine::AudioClipPtr crashbig;                            // the paying hit
  engine::AudioClipPtr crashsmall;                          // later hits
  float fireRate = 2.0f;                                    // seconds: least time between two crash or glass sounds
  float nextFire = 0.0f;                                    // game time of the earliest next sound
  std::vector<engine::Ref<engine::GameObject>> glassbreak;  // broken panes, parallel to GlassToBreak
  bool GivenPoints = false;                                 // the one-time reward is paid
  engine::Ref<engine::GameObject> Car;                      // the truck, found by tag at awake()
  engine::Ref<engine::ui::WorldText> Points3D;              // the floating cash label
  int points = 0;                                           // amount of the last payment
  engine::Ref<engine::GameObject> Dust;                     // optional: shown on the paying hit
  bool haveWheels = false;
  engine::Ref<engine::GameObject> myWheels01;
  engine::Ref<engine::GameObject> myWheels02;
  engine::Ref<engine::GameObject> myWheelsBroken01;
  engine::Ref<engine::GameObject> myWheelsBroken02;
  engine::TransformRef myTransform;  // own transform, taken at awake()
  engine::AudioClipPtr GlassBreak;
  std::vector<engine::Ref<engine::Renderer>> GlassToBreak;           // intact panes
  std::vector<engine::Ref<engine::MeshCollider>> GlassMeshCollider;  // parallel to GlassToBreak
  engine::Ref<engine::BoxCollider> GlassBoxCollider;                 // optional: a glass object without mesh colliders
  engine::AudioClipPtr TyreExplode;
  int ExtraPoints = 0;                        // hits since the last extra payment
  engine::Ref<engine::AudioSource> MyAudio;   // own audio source, taken at awake()
  engine::Ref<engine::GameObject> Explosion;  // hidden until the car explodes
  bool CanExplode = false;                    // may still explode and sink; cleared by the explosion
  bool BrokeExtraGlass = false;
  std::vector<engine::Ref<engine::GameObject>> FrontTaileLights;
  bool BrokeFrontTailLights = false;
  engine::TransformRef MyMainContainer;  // parent of the car, taken at awake() when IsNewCar
  bool IsNewCar = false;

  void awake() override;

  virtual void Damage(float collision);
  virtual void DamagGlass(float collision);
  virtual void Explode();
  virtual void BrakeRestOfGlass();
  virtual void BrakeFrontTailLights();

 private:
  void Sink();
  void ShowLabel(int amount);
  void Pay(int amount, bool counts_as_damage);
  // Plays `clip` once when the sound gap since the last one has passed.
  void PlayGated(const engine::AudioClipPtr& clip);
  void SwapWheels();
  // Switches pane `i` off and its broken piece on; false when there is no such pane.
  bool BreakPane(std::size_t i);
};

}  // namespace game
