// Scene animators that move things: `FlagWave` waves a flag mesh with one sine of game time and
// vertex position and turns the flag toward the wind; the wave is worked out only when a camera
// is about to draw the flag (once a frame, at that frame's game time), so a flag out of every
// view costs its yaw blend alone, and a headless run never waves at all; `Flare` pulses a lens flare between two
// brightnesses, or fades it, flashes it to 100 once and switches its object off.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh.hpp"

namespace game {

class FlagWave : public engine::Behaviour {
 public:
  float speed = 1;         // radians a second of game time
  int windDirection = 0;   // yaw the flag turns to, degrees
  int globalScale = 20;    // spatial frequency of the wave
  bool randomize = false;  // vary globalScale and speed per flag at start
  float scaleX = 0.01f, scaleY = 0.01f, scaleZ = 0.02f;
  bool waveX = true, waveY = true, waveZ = true;
  engine::Mesh* mesh = nullptr;  // the object's own copy, taken at start

  void start() override;
  void update() override;
  void on_will_render_object() override;

 private:
  std::vector<engine::Vec3> baseHeight;
  bool captured = false;
  // The last turn toward the wind, from which rotation, frame time and wind, to what.
  bool turned_ = false;
  engine::Quat turned_from_{}, turned_to_{};
  float turned_dt_ = 0;
  int turned_wind_ = 0;
  bool waved_ = false;
  std::uint64_t waved_frame_ = 0;  // the frame the mesh was last waved in (several cameras, one wave)
};

class Flare : public engine::Behaviour {
 public:
  float startRange = 10, endRange = 50;
  int speed = 20;          // fall a second (flash), or radians a second (pulse)
  bool startFirst = true;  // flash; false pulses

  void start() override;
  void update() override;

  int counter() const { return Counter; }

 private:
  engine::Ref<engine::LensFlare> MyLenseFlare;
  int Counter = 0;
};

}  // namespace game
