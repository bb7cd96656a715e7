// `CarNewEvent`: the rule component of the player's truck in the race levels, the arenas and the
// event levels. It is `CarNew` with its variation points filled: the side-view race lane (x 4.5)
// or none in arenas, no fall rescue, "AddCash" forwarded as "GotCash", a clock that runs whenever
// input is on, the arena camera presets and spins, the jumping ramps, the race arena's gates, the
// finish routine of the events and the free-style arena's finish by the clock, and a wreck that
// saves the level cash.
//
// `IsRacing` comes from the scene name (the race set); `IsArena` is a scene value.
#pragma once

#include "game/truck/car_new.hpp"
#include "game/truck/event_rules.hpp"

namespace game {

class CarNewEvent : public CarNew {
 public:
  // The class-wide level cash and crush count of the event truck, apart from the career truck's.
  static inline int& Cash = handoff::CarNewEvent::Cash;
  static inline int& carsleft = handoff::CarNewEvent::carsleft;

  CarNewEvent();
  int& cash() override { return handoff::CarNewEvent::Cash; }
  int& crushed() override { return handoff::CarNewEvent::carsleft; }

  bool IsRacing = false;
  bool IsArena = false;  // set by the scene on arena trucks
  engine::TransformRef CameraTrans;
  event::Presets presets;  // `ChangedDiestance`, `ChangedAngle`, `ChangedHeight`
  event::Spins spins;      // `SpinningVal` ... `AirSpinningCount`
  int GatesNumber = 0;

  void awake() override;
  void start() override;
  void on_trigger_enter(engine::Collider& other) override;

  void SetGates(int val);
  void FinishFreeStyleArena();
  engine::Routine DoFinishStuff();
  engine::Routine FreeStyleFinish();

  bool race_arena() const { return IsRacing && IsArena; }

 protected:
  void pin_to_track(engine::Vec3& position) override;
  void forward_cash(int val) override;
  bool clock_running() const override;
  void MakeFlash() override;
  void after_stunt_frame() override;
  void start_finish() override;
  void wreck_begin() override;
  bool wreck_sends_boost_off() const override { return false; }
  void wreck_saved() override;
  engine::Value look_at_me_value() const override { return {}; }

 private:
  void finish_first_step();
  void freeze();  // kinematic, no velocity
  float camera_angle() const;
};

}  // namespace game
