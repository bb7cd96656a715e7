/*
 * Runs three timed covers as coroutines that all work through one kept cover handle and the tint
 * of its material. Waking raises the black cover and starting launches the warm-up behind it,
 * while the two white fades are launched by message and raise their own cover. Each routine ends
 * by destroying whichever cover is kept at that moment.
 */
#include "game/effects/shader_database.hpp"

#include "engine/core/log.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen.hpp"

namespace game {

ShaderDatabase::ShaderDatabase() {
  on("WhiteIn", &ShaderDatabase::start_white_in);
  on("WhiteOut", &ShaderDatabase::start_white_out);
}

void ShaderDatabase::start_white_in() { start_routine("WhiteIn", WhiteIn()); }
void ShaderDatabase::start_white_out() { start_routine("WhiteOut", WhiteOut()); }

void ShaderDatabase::awake() {
  // 0 as set; on a desktop the system's screensaver then stays as it is.
  engine::Screen::set_sleep_timeout(0);
  if (!cookShadersOnMobiles) return;
  if (!cookShadersCover || !cookShadersCover->has_property("_TintColor"))
    engine::log::warning(
        "Dualstick: the CookShadersCover material needs a _TintColor property to properly hide the cooking process");
  // The cover goes up here and not in start, so it already stands when the warm-up routine begins.
  CreateCameraCoverPlane();
  // The tint lives in the shared material, which an earlier fade leaves at an alpha of 0 or less,
  // so it is set back to opaque.
  set_tint(cookShadersCover.get(), engine::Color(0, 0, 0, 1));
}

void ShaderDatabase::start() {
  if (cookShadersOnMobiles) start_routine("CookShaders", CookShaders());
}

void ShaderDatabase::set_tint(engine::Material* m, engine::Color c) {
  if (m) m->set_color("_TintColor", c);
}

engine::GameObject* ShaderDatabase::CreateCameraCoverPlane() {
  engine::GameObject* g = engine::create_primitive(engine(), engine::PrimitiveType::Cube);
  g->name = "CookShadersCover";
  g->transform().set_parent(&transform(), false);
  g->transform().set_local_position({0, 0, 1.55f});
  g->transform().set_local_euler_angles({0, 0, 180});
  engine::Vec3 scale(1.5f);
  // Only the width is stretched, which gives a scale of 2.4 by 1.5 by 1.5.
  scale.x *= 1.6f;
  g->transform().set_local_scale(scale);
  auto* r = g->get_component<engine::MeshRenderer>();
  r->cast_shadows = false;
  r->receive_shadows = false;
  if (cookShadersCover)
    r->set_shared_material(cookShadersCover);
  else
    r->set_enabled(false);  // no cover material: nothing drawn, rather than the error colour
  cookShadersObject = g;
  return g;
}

void ShaderDatabase::DestroyCameraCoverPlane() {
  if (engine::GameObject* g = cookShadersObject.get()) engine().destroy_immediate(g);
  cookShadersObject.reset();
}

engine::Routine ShaderDatabase::CookShaders() {
  // The warm-up material is made from the first entry there is; a list of absent entries only
  // is an empty list.
  engine::ShaderPtr first;
  for (const auto& s : shaders)
    if (s) {
      first = s;
      break;
    }
  // With nothing to warm up the cover goes at once, without the fade.
  if (!first) {
    DestroyCameraCoverPlane();
    co_return;
  }
  auto warm = std::make_shared<engine::Material>(first);
  warm->name = "CookShaders";
  engine::GameObject* cube = engine::create_primitive(engine(), engine::PrimitiveType::Cube);
  cube->name = "CookShadersCube";
  cube->transform().set_parent(&transform(), false);
  cube->transform().set_local_position({0, 0, 0});
  cube->transform().set_local_position(cube->transform().local_position() + engine::Vec3(0, 0, 4));
  // The cube can be destroyed while the routine is suspended, so it is held by a weak handle and
  // looked up again after each wait.
  engine::Ref<engine::GameObject> cube_ref(cube);
  co_await engine::next_frame();
  // The loop keeps its place in the list across frames, so `shaders` must not be changed while the
  // routine runs. A null entry still takes its frame.
  for (const auto& s : shaders) {
    if (s) {
      warm->set_shader(s);
      if (engine::GameObject* c = cube_ref.get()) c->get_component<engine::MeshRenderer>()->set_shared_material(warm);
    }
    co_await engine::next_frame();
  }
  warm.reset();
  if (engine::GameObject* c = cube_ref.get()) engine().destroy(c);
  co_await engine::next_frame();
  engine::Color c(0, 0, 0, 1);
  for (;;) {
    // Alpha falls by 0.5 a second whatever the frame rate: at 60 frames a second that is about
    // 0.0083 a frame, so 120 frames to clear.
    c.a -= 0.5f * engine::Time::delta_time();
    set_tint(cookShadersCover.get(), c);
    co_await engine::next_frame();
    // Tested after the wait, so the last tint stays up for a frame before the cover is destroyed.
    if (!(c.a > 0)) {
      DestroyCameraCoverPlane();
      co_return;
    }
  }
}

engine::Routine ShaderDatabase::WhiteIn() {
  engine::GameObject* g = CreateCameraCoverPlane();
  engine::MaterialPtr m = g->get_component<engine::MeshRenderer>()->shared_material();
  set_tint(m.get(), engine::Color(1, 1, 1, 1));
  co_await engine::next_frame();
  engine::Color c(1, 1, 1, 1);
  for (;;) {
    // The alpha rarely lands on 0 exactly, so the test takes anything not above it. At 0.25 a
    // second the white needs four seconds to clear.
    if (!(c.a > 0)) {
      DestroyCameraCoverPlane();
      co_return;
    }
    c.a -= 0.25f * engine::Time::delta_time();
    set_tint(m.get(), c);
    co_await engine::next_frame();
  }
}

engine::Routine ShaderDatabase::WhiteOut() {
  engine::GameObject* g = CreateCameraCoverPlane();
  engine::MaterialPtr m = g->get_component<engine::MeshRenderer>()->shared_material();
  set_tint(m.get(), engine::Color(1, 1, 1, 0));
  co_await engine::next_frame();
  engine::Color c(1, 1, 1, 0);
  for (;;) {
    // Reaching full white also removes the cover, so the white does not stay up after the fade.
    if (!(c.a < 1)) {
      DestroyCameraCoverPlane();
      co_return;
    }
    c.a += 0.25f * engine::Time::delta_time();
    set_tint(m.get(), c);
    co_await engine::next_frame();
  }
}

}  // namespace game
