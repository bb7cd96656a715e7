#include "game/truck/truck_struts.hpp"

#include <cmath>
#include <vector>

#include "engine/anim/animation.hpp"
#include "engine/anim/clip.hpp"
#include "engine/render/renderer.hpp"
#include "game/assets/objects.hpp"
#include "game/assets/shapes.hpp"
#include "game/truck/damper.hpp"

namespace game {

using engine::Color;
using engine::Vec3;

namespace truck_struts {

float length_at(float pose, float dz) { return std::hypot(dz, kTop - wheel_y_at(pose)); }

float lean_at(float pose, float dz) { return -std::atan2(dz, kTop - wheel_y_at(pose)) * 57.29578f; }

}  // namespace truck_struts

namespace {

engine::GameObject* part(engine::Engine& e, const char* name, engine::MeshPtr mesh, engine::Transform& parent,
                         const Vec3& at) {
  engine::GameObject* g = e.create_object(name);
  g->add_component<engine::MeshFilter>(std::move(mesh));
  g->add_component<engine::MeshRenderer>()->set_shared_material(assets::lit_material());
  g->transform().set_parent(&parent, false);
  g->transform().set_local_position(at);
  return g;
}

// A curve through samples of f over 0..1, its tangents from the neighbouring samples.
template <class F>
engine::Curve sampled(F f) {
  constexpr int n = 16;
  std::vector<engine::Keyframe> keys;
  for (int i = 0; i <= n; ++i) {
    const float t = static_cast<float>(i) / n, h = 1.0f / n;
    const float slope = (f(std::min(t + h, 1.0f)) - f(std::max(t - h, 0.0f))) /
                        (std::min(t + h, 1.0f) - std::max(t - h, 0.0f));
    keys.push_back({t, f(t), slope, slope});
  }
  return engine::Curve(std::move(keys));
}

}  // namespace

Damper* add_truck_strut(engine::Engine& e, engine::Transform& parent, engine::Transform& wheel) {
  namespace ts = truck_struts;
  const Vec3 w = wheel.local_position();
  const float x = w.x + std::copysign(ts::kOutboard, w.x);
  const float dz = std::copysign(ts::kInboard, w.z);  // the wheel lies this far ahead of the mount
  engine::GameObject* strut = e.create_object("Strut");
  strut->transform().set_parent(&parent, false);
  strut->transform().set_local_position({x, ts::kTop, w.z - dz});
  // The bracket reaches back in over the tyre to the frame.
  const float arm = 1.2f;
  part(e, "Mount", assets::box({arm, 0.18f, 0.28f}, Color(0.2f, 0.2f, 0.22f)), strut->transform(),
       {-std::copysign(arm * 0.5f - 0.1f, w.x), 0, 0});
  // The pivot turns toward the hub and its y scale is the length, so its children reach from
  // the mount (0) to the hub (-1 along its y).
  engine::GameObject* pivot = e.create_object("Pivot");
  pivot->transform().set_parent(&strut->transform(), false);
  part(e, "Spring", assets::cylinder(0.13f, 0.6f, Color(0.95f, 0.55f, 0.1f)), pivot->transform(), {0, -0.3f, 0});
  part(e, "Rod", assets::cylinder(0.06f, 1, Color(0.82f, 0.82f, 0.85f)), pivot->transform(), {0, -0.5f, 0});

  auto* anim = strut->add_component<engine::Animation>();
  anim->play_automatically = false;
  auto clip = engine::AnimationClip::create("move");
  clip->set_length(1);
  clip->set_scale("Pivot", engine::Curve::constant(1), sampled([dz](float p) { return ts::length_at(p, dz); }),
                  engine::Curve::constant(1));
  clip->set_euler("Pivot", sampled([dz](float p) { return ts::lean_at(p, dz); }), engine::Curve::constant(0),
                  engine::Curve::constant(0));
  anim->add_clip(clip);
  auto* damper = strut->add_component<Damper>();
  damper->mAnim = anim;
  damper->mWheel = wheel;
  damper->IsMenu = false;
  return damper;
}

}  // namespace game
