// The race opponent's driver, its finish trigger, the brake zones of the arenas and the opponent
// layout.
//
// `Tork_AICarController` feeds `Tork_CarControllerV3` each physics step: in side-view races full
// gas, straight ahead; in the race arenas it follows the waypoints with a navigation agent on the
// arena's walkable mesh and steers clear of obstacles with six rays. `AICarRaceController` stops
// the opponent at the finish and tells the level controller through `PlayerCar`, an interface
// the level controller implements (game/truck cannot see game/level).
#pragma once

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/nav/scene_nav.hpp"
#include "engine/physics/physics.hpp"
#include "game/truck/opponent_rules.hpp"
#include "game/truck/tork_car_controller_v3.hpp"

namespace game {

// A trigger's speed limit for the arena driver (km/h).
class BrakeZone : public engine::Behaviour {
 public:
  float targetSpeed = 40;
};

// The waypoints of an arena, in driving order: the children of its object.
class Tork_Waypoints : public engine::Behaviour {
 public:
  std::vector<engine::Transform*> points() const;
};

class Tork_AICarController : public engine::Behaviour {
 public:
  enum class AIType { FollowWaypoints = 0, ChaseTarget = 1 };

  engine::Ref<Tork_CarControllerV3> carController;
  engine::Ref<engine::Rigidbody> rigid;
  engine::Ref<Tork_Waypoints> waypointsContainer;
  int currentWaypoint = 0;
  engine::TransformRef targetChase;
  AIType _AIType = AIType::FollowWaypoints;
  int obstacleLayers = engine::Physics::kAllLayers;
  float wideRayLength = 20, tightRayLength = 20, sideRayLength = 3;
  float rayInput = 0;
  bool raycasting = false;
  opponent::StuckTimer stuck;  // `resetTime` and the direction it sets
  float steerInput = 0, gasInput = 0, brakeInput = 0;
  bool limitSpeed = false;
  float maximumSpeed = 500;
  bool smoothedSteer = true;
  float maximumSpeedInBrakeZone = 0;
  bool inBrakeZone = false;
  int lap = 0;
  int totalWaypointPassed = 0;
  float nextWaypointPassRadius = 40;
  bool ignoreWaypointNow = false;
  engine::Ref<engine::nav::NavMeshAgent> navigator;
  engine::Ref<engine::GameObject> navigatorObject;
  bool IsArena = false;
  float navSteer = 0;  // the navigation's share of the steering, last step

  void awake() override;
  void start() override;
  void update() override;
  void fixed_update() override;
  void on_trigger_enter(engine::Collider& other) override;
  void on_trigger_exit(engine::Collider& other) override;

  // The six rays from the truck against `obstacleLayers`, own hits ignored.
  opponent::RayResult cast_rays() const;

 private:
  bool navigation();
  engine::Transform* target() const;
};

// The level controller as the opponent's finish trigger sees it: `CarDeck` implements it.
class RaceFinishReceiver {
 public:
  virtual ~RaceFinishReceiver() = default;
  virtual void AIFinished() = 0;
};

class AICarRaceController : public engine::Behaviour {
 public:
  engine::Ref<Tork_CarControllerV3> MyCarController;
  // The level controller (a component that is a RaceFinishReceiver), held weakly.
  engine::Ref<engine::Behaviour> PlayerCar;
  bool IsArena = false;

  template <class T>
  void set_player_car(T* receiver) {
    static_assert(std::is_base_of_v<RaceFinishReceiver, T> && std::is_base_of_v<engine::Behaviour, T>);
    PlayerCar = receiver;
  }

  void start() override;
  void on_trigger_enter(engine::Collider& other) override;
  void freeze();

 private:
  bool reported_missing_ = false;
};

// Lays out opponent copies at the scene's "EditorOnly" markers, mirrored to the other side.
class ExcuteInEditModeScript : public engine::Behaviour {
 public:
  engine::Template MyPrefab;
  std::int32_t Counter = 1;
  void start() override;
};

}  // namespace game
