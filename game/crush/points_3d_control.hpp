// The floating cash label ("$2", "$3" ...) a crushable car shows over itself when it pays.
// Switching the label's object on plays its sound, makes it rise and grow, and after 2 s of game
// time switches it off again, back at its start position and ready for the next amount. The
// label's scale is never reset, so each show starts as large as the last one ended.
#pragma once

#include "engine/audio/clip.hpp"
#include "engine/core/object.hpp"

namespace engine::ui {
class WorldText;
}

namespace game {

class Points3DControl final : public engine::Behaviour {
 public:
  static constexpr float kShowSeconds = 2.0f;
  static constexpr float kGrowthPerFrame = 0.001f;  // added to the local x and y scale

  engine::AudioClipPtr pointssound;  // played at the start of each show
  int timing = 1;                    // rising speed, metres per second
  engine::Vec3 MyStartPos{0};        // world position at creation
  bool IsEnabled = false;            // switched on again: the next frame starts a new show

  void awake() override;
  void start() override;
  void update() override;
  void on_disable() override;

 private:
  engine::Routine Show();
};

// Makes a hidden cash label under `parent` (may be null) at `local_position`: a world text, an
// audio source that does not play on its own, and a Points3DControl.
engine::ui::WorldText* make_cash_label(engine::Engine& engine, engine::Transform* parent,
                                       const engine::Vec3& local_position);

}  // namespace game
