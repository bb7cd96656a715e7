// `CarEnemyMultiPlayer`: the opponent replica of the multiplayer level, a truck object named as
// the component (the name a peer addresses) in its own lane at x = 7.137651. It does not drive
// itself: "drivervalue" hands it the other truck's height, distance along the track, pitch and
// roll and speed, and every physics step poses it there; "MyCars" chooses its truck row. In
// between it runs the older truck's force model and wheels (older_truck.hpp), never shifting, so
// its wheels turn and its engine sound follows the received speed. Until a state arrives it waits
// where the scene placed it, held in its lane.
//
// Both peer texts are taken whole or not at all: a text that is not exactly what it should be
// leaves the last good state, so a malformed message never poses the replica at the origin.
#pragma once

#include <string>

#include "game/truck/older_truck.hpp"

namespace game {

class CarEnemyMultiPlayer : public OlderTruck {
 public:
  static constexpr const char* kObjectName = "CarEnemyMultiPlayer";

  CarEnemyMultiPlayer();

  float suspensionDistance = 0.3f;  // m, the colliders' until "MyCars" arrives (radius: wheelRadius)

  // ---- received state
  engine::Vec3 gotposition{0};
  engine::Quat gotrotation{1, 0, 0, 0};
  engine::Vec3 gotvel{0};
  bool gotmessage = false;
  float posx = older::kReplicaLaneX, posy = 0, posz = 0, rotx = 0, roty = 0, rotz = 0, rotw = 1;

  void start() override;
  void fixed_update() override;
  void on_trigger_enter(engine::Collider& other) override;

  // ---- messages (the first two a peer may send)
  void drivervalue(const std::string& text);
  void MyCars(const std::string& text);
  void Detonate(const std::string& unused);
  void SetEnableUserInput(bool on) { queryUserInput = on; }

  bool finished() const { return finished_; }

 private:
  bool finished_ = false;
};

}  // namespace game
