// The vehicle kit's body and wheel pieces with the game's rules: `Tork_Light` (lit only in
// "Scene03"), `WheelController` and `TireDeformation` (a kit wheel and soft tyre sized from the
// player's current truck), `Tork_Chassis` (a simple lean model and the gear-shift jolt's pitch),
// `Tork_WheelCollider` (the kit's wheel over the engine's wheel collider: model spin, skid marks,
// smoke, skid sound and the jolt's `FakeSkid`) and `Tork_Skidmarks`, the strip the marks are drawn
// as.
#pragma once

#include <vector>

#include "engine/audio/source.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/particles.hpp"

namespace game {

class Tork_CarControllerV3;

inline constexpr std::string_view kLitKitScene = "Scene03";

class Tork_Light final : public engine::Behaviour {
 public:
  enum class LightType { HeadLight, BrakeLight, ReverseLight };
  LightType lightType = LightType::HeadLight;
  engine::Ref<Tork_CarControllerV3> carController;  // the vehicle it follows
  float baseIntensity = 1;                          // taken at creation
  void awake() override;
  void update() override;
};

class WheelController final : public engine::Behaviour {
 public:
  struct Wheel {
    float mass = 0;        // kg
    float tireRadius = 0;  // m
  } wheel;
  struct Spring {
    float length = 0;  // m, the suspension's travel
  } spring;
  void awake() override;
};

class TireDeformation final : public engine::Behaviour {
 public:
  struct Tire {
    float m_colliderRadius = 0;  // m
  } m_tireOk, m_tireFlat;
  bool flat = false;               // the tyre has gone flat
  engine::TransformRef tireModel;  // squashed while flat
  void awake() override;
  void update() override;
};

class Tork_Chassis final : public engine::Behaviour {
 public:
  engine::Ref<engine::Rigidbody> mainRigid;    // the car body
  float ManualVerticalLean = 0;                // rad/s of the jolt's pitch
  float FakeTimer = 0;                         // game time the jolt ends; 0 = none pending
  float verticalLean = 3, horizontalLean = 3;  // degrees of body lean per g of acceleration and cornering
  void SetVerticalLean(float lean);
  void fixed_update() override;

 private:
  engine::Vec3 last_velocity_{0};
  float pitch_ = 0, roll_ = 0;  // degrees, smoothed
};

// The strip of skid marks: each mark a quad across its point, joined to the one it continues.
class Tork_Skidmarks final : public engine::Behaviour {
 public:
  struct Mark {
    engine::Vec3 point, normal, across;
    float intensity;
    int previous;  // -1: the start of a strip
  };
  static constexpr int kMaxMarks = 1024;
  static constexpr float kWidth = 0.35f;  // m

  // A mark at `point` on a ground of `normal`; returns its index, for the next mark to continue.
  int AddSkidMark(const engine::Vec3& point, const engine::Vec3& normal, float intensity, int lastIndex);
  const std::vector<Mark>& marks() const { return marks_; }
  int mark_count() const { return count_; }
  void awake() override;
  void late_update() override;

 private:
  std::vector<Mark> marks_;
  int next_ = 0, count_ = 0;
  bool dirty_ = false;
  engine::MeshPtr mesh_;
};

class Tork_WheelCollider final : public engine::Behaviour {
 public:
  engine::Ref<Tork_CarControllerV3> carController;
  engine::TransformRef wheelModel;
  engine::Ref<Tork_Skidmarks> skidmarks;
  engine::Ref<engine::AudioSource> audioSource;  // the skid sound
  engine::AudioClipPtr audioClip;
  engine::Ref<engine::ParticleSystem> emission;  // the wheel's smoke
  float wheelRotation = 0;                       // degrees
  int lastSkidmark = -1;
  bool FakeSkidding = false;
  float FakeSkiddingTimer = 0;  // game time
  float skidSlip = 0.35f;       // combined slip from which a skid shows

  engine::WheelCollider* collider() const { return game_object().get_component<engine::WheelCollider>(); }
  void FakeSkid();
  void update() override;

 private:
  void place_model(float spin_degrees);
};

}  // namespace game
