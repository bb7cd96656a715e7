/*
 * Changes the colour, size and orientation of glow objects, with four components that work
 * independently of one another. GlowPlane caches its rest position, scale and material in start(),
 * and the visibility callbacks then switch its update() on and off. GlowPlaneAngleFade sets a
 * factor in update() that its draw callback multiplies into the colour.
 */
#include "game/effects/glow.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/render/renderer.hpp"
#include "game/common/tags.hpp"

namespace game {
namespace {

engine::Color times(engine::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }

}  // namespace

GlowChange::GlowChange() { on("OnSignal", &GlowChange::OnSignal); }

void GlowChange::OnSignal() {
  --signalsNeeded;
  // Tests for exactly zero: with 2 needed, the first signal leaves 1 and returns, the second
  // tints. Later signals take the count below zero and return here too.
  if (signalsNeeded != 0) return;
  if (auto* r = game_object().get_component<engine::Renderer>())
    r->material()->set_color("_TintColor", engine::Color(0.29f, 0.64f, 0.15f, 0.5f));
  set_enabled(false);
}

void GlowPlaneOrient::start() {
  if (!m_Camera) m_Camera = engine::Camera::main();
}

void GlowPlaneOrient::update() {
  engine::Camera* cam = m_Camera.get();
  if (!cam) return;
  const engine::Transform& ct = cam->transform();
  transform().set_rotation(engine::math::look_rotation(-ct.forward(), ct.up()));
  engine::Transform* child = transform().child(0);
  if (!child) return;
  if (auto* r = child->game_object().get_component<engine::Renderer>(); r && r->shared_material())
    r->material()->set_color(engine::Color(0, 0, 0, 0));
}

void GlowPlane::start() {
  if (!playerTransform)
    if (engine::GameObject* p = engine().find_with_tag(tag::Player)) playerTransform = p->transform();
  pos = transform().position();
  // Must be read before update() first runs, because update() overwrites the local scale and uses
  // this value as its upper end.
  scale = transform().local_scale();
  if (auto* r = game_object().get_component<engine::Renderer>(); r && r->shared_material()) mat = r->material();
  set_enabled(false);
}

void GlowPlane::on_became_visible() {
  // Without a truck to measure from the plane stays as it is.
  if (playerTransform) set_enabled(true);
}

void GlowPlane::on_became_invisible() { set_enabled(false); }

void GlowPlane::update() {
  engine::Transform* p = playerTransform.get();
  if (!p) return;
  const engine::Vec3 q = p->position();
  const float d = glm::length(engine::Vec2(pos.x - q.x, pos.z - q.z));
  // Grows from minGlow beside the truck to the start scale at about 2.86 units. At d = 1 with
  // minGlow 0.2 and a start scale of 1 it is 0.2 + 0.8 * 0.35 = 0.48.
  transform().set_local_scale(engine::math::lerp(engine::Vec3(1) * minGlow, scale, std::clamp(d * 0.35f, 0.0f, 1.0f)));
  // With the default limits the factor stays at 0.2 up to 2 units and reaches its top of 0.5 at 5.
  // minGlow must not exceed maxGlow, or std::clamp is undefined.
  if (mat) mat->set_color("_TintColor", times(glowColor, std::clamp(d * 0.1f, minGlow, maxGlow)));
}

void GlowPlaneAngleFade::start() {
  if (!cameraTransform)
    if (engine::Camera* c = engine::Camera::main()) cameraTransform = c->transform();
}

void GlowPlaneAngleFade::update() { dot = 1; }

void GlowPlaneAngleFade::on_will_render_object() {
  // Writes to the shared material, so other renderers using it take the same tint. The factor is
  // 0.5 until the first update() sets it to 1.
  if (auto* r = game_object().get_component<engine::Renderer>())
    if (engine::MaterialPtr m = r->shared_material()) m->set_color("_TintColor", times(glowColor, dot));
}

}  // namespace game
