#include "game/effects/flag_wave.hpp"

#include <cmath>

#include "engine/core/random.hpp"
#include "engine/render/renderer.hpp"

namespace game {

void FlagWave::start() {
  if (randomize) {
    globalScale -= engine::random::range(0, globalScale / 2);
    speed += engine::random::range(-0.25f * speed, 0.25f * speed);
  }
  engine::Vec3 e = transform().local_euler_angles();
  e.y = static_cast<float>(windDirection);
  transform().set_local_euler_angles(e);
  if (auto* f = game_object().get_component<engine::MeshFilter>(); f && f->shared_mesh()) mesh = f->mesh();
}

void FlagWave::update() {
  if (game_object().is_static) return;  // the object's static mark: neither turns nor waves
  // The turn depends on the rotation, the frame time and the wind alone: once the yaw has
  // settled (the same rotation comes back each frame) the two Euler conversions are kept from
  // the frame before, and the same rotation is written again as the conversions would.
  const engine::Quat& q = transform().local_rotation();
  const float dt = engine::Time::delta_time();
  if (!(turned_ && q == turned_from_ && dt == turned_dt_ && windDirection == turned_wind_)) {
    engine::Vec3 e = engine::math::to_euler(q);
    // A straight blend of the angle values, not the short way round.
    e.y = engine::math::lerp(e.y, static_cast<float>(windDirection), dt);
    turned_ = true;
    turned_from_ = q;
    turned_dt_ = dt;
    turned_wind_ = windDirection;
    turned_to_ = engine::math::euler(e);
  }
  transform().set_local_rotation(turned_to_);
  if (mesh && !captured) {
    baseHeight = mesh->vertices();
    captured = true;
  }
}

// The wave of this frame's game time, worked out as a camera is about to draw the flag: only a
// drawn mesh is ever seen, and the result depends on the time alone, so one wave serves every
// camera of the frame.
void FlagWave::on_will_render_object() {
  if (game_object().is_static || !mesh || !captured) return;
  const std::uint64_t frame = engine::Time::frame_count();
  if (waved_ && waved_frame_ == frame) return;
  waved_ = true;
  waved_frame_ = frame;
  const float t = engine::Time::time() * speed;
  const float k = static_cast<float>(globalScale);
  std::vector<engine::Vec3> v = baseHeight;
  for (engine::Vec3& p : v) {
    const float s = std::sin(t + (p.x + p.y + p.z) * k);
    if (waveY) p.y += s * scaleY;
    if (waveZ) p.z += s * scaleZ;
    if (waveX) p.x += s * scaleX;
  }
  mesh->set_vertices(std::move(v));
  mesh->recalculate_normals();
}

void Flare::start() { MyLenseFlare = game_object().get_component<engine::LensFlare>(); }

void Flare::update() {
  engine::LensFlare* f = MyLenseFlare.get();
  if (!f) return;
  if (!startFirst) {
    const float h = (endRange - startRange) * 0.5f;
    f->brightness = startRange + h - h * std::sin(engine::Time::time() * static_cast<float>(speed));
    return;
  }
  f->brightness -= engine::Time::delta_time() * static_cast<float>(speed);
  if (f->brightness > 10.5f) return;
  if (Counter == 0) {
    Counter = 1;
    f->brightness = 100;
    speed = 120;
  } else {
    game_object().set_active(false);
  }
}

}  // namespace game
