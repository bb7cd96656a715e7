// `StageSetup`: the level builder. In a career level it lays out the track along world z from
// 130 toward 770: a random ramp group of the level's difficulty, then a row of crushable cars,
// one group and row every 0.5 s; on race tracks ramp groups alone, farther apart; in a jam arena
// nothing. When done it tells the player's truck how many targets the level holds ("carsCount")
// and stops. The tables are in stage_rules.hpp.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/scene.hpp"
#include "game/level/stage_rules.hpp"

namespace game {

class StageSetup final : public engine::Behaviour {
 public:
  using Templates = std::vector<engine::Template>;

  // ---- scene values: the ramp groups by size and difficulty, the two car rows
  Templates SingleEasyRamps, SingleMedRamps, SingleHardRamps;
  Templates DoubleEasyRamps, DoubleMedRamps, DoubleHardRamps;
  Templates TripleEasyRamps, TripleMedRamps, TripleHardRamps;
  Templates QuatreEasyRamps, QuatreMedRamps, QuatreHardRamps;
  engine::Template CarsNewDeform;  // counts as 32 cars
  engine::Template CarsOldDeform;  // counts as 24 cars
  bool autoChoseQualityOnStart = false;
  bool NewCars = false;
  int DifLevel = 0;
  engine::Vec3 ZPos{0};
  int ItemCounter = 0;
  engine::Ref<engine::GameObject> Player;
  int CarsCounter = 0;
  int CurrentState = 0;
  bool IsRace = false;
  bool IsArena = false;

  // How a copy is placed (the engine's instantiate unless a test puts a recorder here), and the
  // whole-number draw, both ends included (the engine's shared generator unless scripted).
  std::function<engine::GameObject*(const engine::Template&, const engine::Vec3&)> Instancer;
  std::function<int(int, int)> Draw;

  void awake() override;  // the row choice
  void start() override;  // difficulty, start position, arena test, the repeating build step
  void GenerateStage();

  Templates& ramps(stage::Group group, stage::Tier tier);
  bool finished() const { return finished_; }

 private:
  void place(const engine::Template& t, float z);
  int draw(int lo, int hi);
  void finish(int count);
  void arena_step();

  bool finished_ = false;
};

}  // namespace game
