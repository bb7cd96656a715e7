// What breaks on a blend-shape kit car: the ten panes of `breakingGlassScript` (each once, at the
// thresholds of shape_kit::glass_rules(), replaced by its broken template with the car's glass
// lifetime), the tyres of `TireDestructionScript` (hidden, wheel radius 0.038 m, only with
// `destroyableTire`), and the colliders of `MoveCollider`, which follow growing shape weights only.
#pragma once

#include <array>

#include "engine/core/scene.hpp"
#include "engine/physics/physics.hpp"
#include "game/crush/shape_meshes.hpp"

namespace game {

class breakingGlassScript final : public KitPart {
 public:
  breakingGlassScript() : KitPart("breakingGlassScript") {}
  engine::Ref<engine::GameObject> body;  // scene: the body hub's object
  engine::Ref<engine::GameObject> windowFront, windowBack, windowRL, windowRR, reflectorGlassFL, reflectorGlassFR,
      reflectorGlassRL, reflectorGlassRR, lightGlassRL, lightGlassRR;
  engine::Template brokenWindowFront, brokenWindowBack, brokenWindowRL, brokenWindowRR, brokenReflectorGlassFL,
      brokenReflectorGlassFR, brokenReflectorGlassRL, brokenReflectorGlassRR, brokenLightGlassRL, brokenLightGlassRR;
  bool reflectorFL = false, reflectorFR = false, windowF = false, windowRearL = false, windowRearR = false,
       windowRear = false, reflectorGlassRearR = false, reflectorGlassRearL = false, lightGlassRearR = false,
       lightGlassRearL = false;
  float glassLifeTime = 0;  // the car's broken-glass lifetime, s

  void update() override;

 private:
  struct PaneSlot {
    engine::Ref<engine::GameObject> breakingGlassScript::*pane;
    engine::Template breakingGlassScript::*broken;
    bool breakingGlassScript::*flag;
  };
  static const std::array<PaneSlot, shape_kit::kPanes> kSlots;  // in shape_kit::Pane order
  void ready() override;
  std::array<bool, shape_kit::kPanes> usable_{};
};

class TireDestructionScript final : public KitPart {
 public:
  TireDestructionScript() : KitPart("TireDestructionScript") {}
  engine::Ref<engine::GameObject> bodyObject;  // scene: the body hub's object
  engine::Ref<engine::GameObject> tire;        // scene: the tyre's visible object
  engine::Ref<engine::WheelCollider> wheelCollider;
  bool FL = false, FR = false, RL = false, RR = false;  // scene: the corner
  bool burst = false;

  void update() override;

 private:
  void ready() override;
};

class MoveCollider final : public KitPart {
 public:
  MoveCollider() : KitPart("MoveCollider") {}
  int ShapeID = 0;                                                               // the shape followed
  bool body = false, hood = false, trunk = false, doorL = false, doorR = false;  // the sources
  engine::Ref<engine::GameObject> objectForDeformation;                          // the source mesh's object
  bool x = false, y = false, z = false;                                          // axes moved
  float multiplayer = 0;                                                         // m, full travel
  float scaleObject = 0;                                                         // shrink per unit of weight
  engine::Vec3 basePosition{0}, baseScale{1};                                    // taken right after creation
  float actualDeformation = 0, lastSavedDeformation = 0;
  float xPos = 0, yPos = 0, zPos = 0;
  bool destroyed = false;

  void update() override;
  // The collider step for the stored weight when it exceeds the last saved one.
  void CheckDifference();

 private:
  void ready() override;
  void step(float d);
};

}  // namespace game
