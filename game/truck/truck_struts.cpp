#include "game/truck/truck_struts.hpp"

#include <cmath>

#include "engine/anim/animation.hpp"
#include "engine/anim/clip.hpp"
#include "engine/render/renderer.hpp"
#include "game/assets/objects.hpp"
#include "game/assets/shapes.hpp"
#include "game/truck/damper.hpp"

namespace game {

using engine::Color;
using engine::Vec3;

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

}  // namespace

Damper* add_truck_strut(engine::Engine& e, engine::Transform& parent, engine::Transform& wheel) {
  namespace ts = truck_struts;
  const Vec3 w = wheel.local_position();
  const float x = w.x - std::copysign(ts::kInset, w.x);
  engine::GameObject* strut = e.create_object("Strut");
  strut->transform().set_parent(&parent, false);
  strut->transform().set_local_position({x, ts::kTop, w.z});
  // The upper cylinder stays; the pivot's y scale is the spring's length, its foot on the wheel.
  part(e, "Mount", assets::cylinder(0.16f, 0.5f, Color(0.2f, 0.2f, 0.22f)), strut->transform(), {0, -0.25f, 0});
  engine::GameObject* pivot = e.create_object("Pivot");
  pivot->transform().set_parent(&strut->transform(), false);
  part(e, "Spring", assets::cylinder(0.11f, 1, Color(0.95f, 0.55f, 0.1f)), pivot->transform(), {0, -0.5f, 0});
  part(e, "Foot", assets::cylinder(0.07f, 1, Color(0.8f, 0.8f, 0.82f)), pivot->transform(), {0, -0.5f, 0})
      ->transform()
      .set_local_scale({1, 1.02f, 1});

  auto* anim = strut->add_component<engine::Animation>();
  anim->play_automatically = false;
  auto clip = engine::AnimationClip::create("move");
  clip->set_length(1);
  clip->set_scale("Pivot", engine::Curve::constant(1), engine::Curve::linear(0, ts::length_at(0), 1, ts::length_at(1)),
                  engine::Curve::constant(1));
  anim->add_clip(clip);
  auto* damper = strut->add_component<Damper>();
  damper->mAnim = anim;
  damper->mWheel = wheel;
  damper->IsMenu = false;
  return damper;
}

}  // namespace game
