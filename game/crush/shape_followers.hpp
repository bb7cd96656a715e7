// The followers of the blend-shape kit: each frame a panel takes over the neighbouring body
// pressures (hub read-back / s; 0 when s is 0 or not finite), and the doors then drop their mirror
// and break their window at their thresholds, once each. `ColliderScript` and the followers carry
// `HitMe`, the kit's energy input, which nothing in the game calls: a car built with the kit shows
// the damage its preset pressures describe.
#pragma once

#include "engine/core/scene.hpp"
#include "engine/physics/physics.hpp"
#include "game/crush/shape_meshes.hpp"

namespace game {

class KitFollower : public KitPart {
 public:
  engine::Ref<engine::GameObject> ShapeObject;                 // scene: the panel this follower drives
  engine::Ref<engine::GameObject> BodyShapeObject;             // scene: the body hub's object
  float setAvalue = 0;                                         // accumulated hit value
  float carMass = 0, carSpeed = 0, hitMass = 0, hitSpeed = 0;  // the last hit (kg, m/s)

  // The kit's energy input; adds the accumulated value to the panel's pressures.
  void HitMe(engine::Rigidbody* CurRigBody);

 protected:
  using KitPart::KitPart;
  float share(float body_weight) const { return shape_kit::follower_pressure(body_weight, sensitivity); }
  // The energy of a hit added to `setAvalue`, then "Hitted!!".
  void take_hit(engine::Rigidbody* other);
  virtual void hit_panel() = 0;
};

class MovalPartsDeformation final : public KitFollower {
 public:
  MovalPartsDeformation() : KitFollower("MovalPartsDeformation") {}
  void update() override;

 private:
  void hit_panel() override;
};

class TrunkMovalPartsDeformation final : public KitFollower {
 public:
  TrunkMovalPartsDeformation() : KitFollower("TrunkMovalPartsDeformation") {}
  bool topCollider = false, rearCollider = false;  // which trunk pressures a hit raises
  void update() override;

 private:
  void hit_panel() override;
};

// What the two doors share: the mirror and window they drop and break, once each.
class KitDoorFollower : public KitFollower {
 public:
  engine::Template brokenGlass;                  // scene: the broken window
  engine::Ref<engine::GameObject> actualMirror;  // scene: the mirror on the car
  engine::Ref<engine::GameObject> window;        // scene: the intact window
  bool generateParts = true;                     // scene: the door may spawn pieces
  bool mirrorGenerated = false, windoGetBroken = false;

 protected:
  using KitFollower::KitFollower;
  void ready() override;
  // After following: the door's own read-backs against its thresholds.
  void pieces(const engine::Template& mirror, float top, float side_back, float side_front);

 private:
  bool mirror_ok_ = true, window_ok_ = true;
};

class DoorLMovalPartsDeformation final : public KitDoorFollower {
 public:
  DoorLMovalPartsDeformation() : KitDoorFollower("DoorLMovalPartsDeformation") {}
  engine::Template mirrorL;  // scene: the fallen mirror
  void update() override;

 private:
  void ready() override;
  void hit_panel() override;
};

class DoorRMovalPartsDeformation final : public KitDoorFollower {
 public:
  DoorRMovalPartsDeformation() : KitDoorFollower("DoorRMovalPartsDeformation") {}
  engine::Template mirrorR;
  void update() override;

 private:
  void ready() override;
  void hit_panel() override;
};

// A body collider's share of a hit: the accumulated value goes to every flagged hub pressure.
class ColliderScript final : public KitPart {
 public:
  ColliderScript() : KitPart("ColliderScript") {}
  engine::Ref<engine::GameObject> ShapeObject;  // scene: the body hub's object
  bool bpreasureFront = false, bpreasureFrontL = false, bpreasureFrontR = false, bpreasureSideFL = false,
       bpreasureSideFR = false, bpreasureDoorL = false, bpreasureDoorR = false, bpreasureSideBackL = false,
       bpreasureSideBackR = false, bpreasureTop = false, bpreasureBack = false, bpreasureBackL = false,
       bpreasureBackR = false;
  float setAvalue = 0;
  float testValueOfMeshShape = 0;  // the read-back of the last channel raised

  void HitMe(engine::Rigidbody* CurRigBody);
};

}  // namespace game
