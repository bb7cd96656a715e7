// The driving half shared by the older player truck (`Car`) and its multiplayer replica
// (`CarEnemyMultiPlayer`): the tuning fields, the four wheel records with their suspension-only
// "WheelCollider" children, the truck row (skin texture and table row), the ground forces or the
// free-running engine, the wheel models, the engine sound and the lane hold. The model does not
// drive through the wheels: every drive, brake and cornering effect is one force on the body, and
// steering turns the body directly (the rules are in car_rules.hpp).
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/source.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/wheel_collider.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture.hpp"
#include "game/truck/car_rules.hpp"

namespace game {

// One wheel: its model, its collider and the model's rolling angle.
struct WheelData {
  float rotation = 0;  // degrees, the model's rolling angle in [0, 360)
  engine::Ref<engine::WheelCollider> coll;
  engine::TransformRef graphic;
  float maxSteerAngle = 0;  // degrees: 40 on the front pair
  int lastSkidMark = -1;    // not used
  bool powered = true, handbraked = true;
  engine::Quat originalRotation{1, 0, 0, 0};  // the model's local rotation at set-up
};

class OlderTruck : public engine::Behaviour, public older::EngineTune, public older::DriveState {
 public:
  using Object = engine::Ref<engine::GameObject>;

  // ---- tuning (the engine values are EngineTune's, replaced by the truck row)
  float maxCornerAccel = 10;  // m/s, the most side speed the cornering force removes
  float maxBrakeAccel = 10;   // m/s^2 at full brake
  float cogY = 0;             // body-space height of the centre of mass
  float handlingTendency = 0.7f;
  int springs = 1000, dampers = 200;  // N/m and N s/m of the created colliders

  // ---- references set by the scene
  Object wheelFL, wheelFR, wheelBL, wheelBR;                  // the wheel models, children of the truck
  Object WheelSize01, WheelSize02, WheelSize03, WheelSize04;  // their visible size
  engine::Ref<engine::Renderer> carbody, carwheel01, carwheel02, carwheel03, carwheel04;
  std::vector<std::shared_ptr<engine::Texture>> MyMaterial;  // skins by truck row
  engine::Ref<engine::ParticleEmitter> groundDustEffect;     // kept off

  // ---- state
  bool queryUserInput = true;
  bool flying = false;
  bool flue = false;  // a wheel has touched the ground since the last airborne award
  float wheelY = 0;   // the front-left model's body-space height: where the force acts
  int mycars = 0;     // the truck row in use
  std::vector<WheelData> wheels;

  // Stands the truck up along its current heading, half a metre higher, at rest.
  void FlipCar();

 protected:
  // Makes the four records and their colliders (suspension distance and radius until a row
  // applies), then wheelY, the centre of mass and gear 1.
  void setup_wheels(float suspension_distance, float radius);
  // The skin when `row` is inside MyMaterial; the table row, the body mass and the wheel size when
  // it is 0 to 10.
  void apply_row(int row);
  // Ground forces on the ground, the free engine in the air; `shifts` false skips the gearbox.
  void drive_step(float dt, bool shifts);
  // The wheel models and the ground flags. The replica counts as on the ground whatever its
  // wheels touch; the player's truck runs `wheel_off_ground` for each wheel in the air.
  void update_wheels(float dt, bool always_on_ground);
  virtual void wheel_off_ground() {}
  void engine_sound();
  void lane_hold(float x);

  engine::Rigidbody* body() const { return body_.get(); }
  engine::AudioSource* audio() const { return audio_.get(); }
  void find_parts();

 private:
  engine::Ref<engine::Rigidbody> body_;
  engine::Ref<engine::AudioSource> audio_;
};

}  // namespace game
