// The crush figures: the truck coming down at 8 m/s (10 m/s forward) onto "DriveTest"'s row of six
// template cars, on each device class.
//   BM_LandingDents/High, /Other: the CPU time of the dent work of the landing frame: the crush
//       check under the four wheels and everything it calls (messages, soft-body or impact dents,
//       damage, glass), the collider rebuilds it causes before the next physics step, and the
//       impact dents' mesh changes that the frame's end applies; median over fresh landings.
//       Goal: under 2 ms on one core.
//   BM_DentUpload: on the GL device, the extra time of a frame that uploads the six dented car
//       meshes over one that uploads nothing, per frame and per mesh.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/physics/physics.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/gl_context.hpp"
#include "engine/render/gl_device.hpp"
#include "engine/render/light.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen.hpp"
#include "game/common/keys.hpp"
#include "game/common/layers.hpp"
#include "game/common/tags.hpp"
#include "game/crush/crumplable.hpp"
#include "game/crush/crushable_car.hpp"
#include "game/crush/mollo_body.hpp"
#include "game/scenes/drive_test_row.hpp"
#include "game/truck/player_truck.hpp"
#include "game/truck/tork_car_controller_v2.hpp"

using namespace engine;
namespace dt = game::scenes::drive_test;

namespace {

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

bool on_a_car(const WheelHit& hit) {
  if (!hit.collider) return false;
  const std::string& t = hit.collider->game_object().tag;
  return t == game::tag::Cars01 || t == game::tag::Cars03;
}

// One fresh landing: the row, a ground, the truck just above the roofs coming down. Returns the
// dent work of the first frame in which all four wheels stand on something and one on a car, in ms.
double one_landing(bool high_quality, int* dented_meshes) {
  game::layer::set_layer_names();
  prefs_use_memory();
  QualitySettings::set_quality_level(2);
  prefs().set_int(game::keys::ForceHiQuality, high_quality ? 1 : 0);
  PhysicsWorld world;
  Engine eng;
  eng.add_system(&world);
  game::TorkCarControllerV2* drive = nullptr;
  eng.build([&] {
    GameObject* ground = eng.create_object("Ground");
    ground->transform().set_position({0, -0.5f, 100});
    ground->add_component<BoxCollider>()->set_size({80, 1, 100});
    game::scenes::add_drive_test_row(eng);
    game::PlayerTruckOptions o;
    o.position = {0, 3.2f, (dt::kRowFirstZ + dt::kRowLastZ) / 2 - 2};
    GameObject* truck = game::build_player_truck(eng, o);
    drive = truck->get_component<game::TorkCarControllerV2>();
  });
  eng.step(0);  // the set-up
  auto* body = drive->game_object().get_component<Rigidbody>();
  body->set_velocity({0, -8, 10});
  // The drive controller's own check is held off: the landing frame's check is run by hand below.
  drive->DeformingTimer = 1e9f;
  WheelCollider* wheels[4] = {drive->FrontLeftWheelCollider.get(), drive->FrontRightWheelCollider.get(),
                              drive->RearLeftWheelCollider.get(), drive->RearRightWheelCollider.get()};
  for (int frame = 0; frame < 90; ++frame) {
    eng.step(1.0f / 60.0f);
    WheelHit hits[4];
    int grounded = 0, on_cars = 0;
    for (int i = 0; i < 4; ++i)
      if (wheels[i]->get_ground_hit(hits[i])) {
        ++grounded;
        on_cars += on_a_car(hits[i]);
      }
    if (grounded < 4 || on_cars == 0) continue;
    const Vec3 v = body->velocity();
    const auto t0 = std::chrono::steady_clock::now();
    for (const WheelHit& h : hits) drive->CrushUnderWheel(h, v);
    // The collider rebuilds the dents asked for, done before the next physics step.
    for (game::MolloBody* m : eng.find_objects_of_type<game::MolloBody>()) m->RefreshCollider();
    int dented = 0;
    for (game::Crumplable* c : eng.find_objects_of_type<game::Crumplable>()) {
      dented += c->change_pending();
      c->ApplyPendingChange();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    for (game::MolloBody* m : eng.find_objects_of_type<game::MolloBody>()) dented += m->DeformingCounter > 0;
    *dented_meshes = dented;
    return ms;
  }
  *dented_meshes = 0;
  return -1;
}

void BM_LandingDents(benchmark::State& state) {
  const bool high = state.range(0) == 1;
  std::vector<double> ms;
  int dented = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const double t = one_landing(high, &dented);
    state.ResumeTiming();
    if (t < 0) {
      state.SkipWithError("the truck never landed on the row");
      return;
    }
    ms.push_back(t);
    state.SetIterationTime(t / 1000.0);
  }
  const double m = median(ms);
  state.counters["median_ms"] = m;
  state.counters["dented_cars"] = dented;
  std::printf(
      "crush_dents: %s device, landing on six cars: dent work median %.3f ms over %d landings, %d cars dented "
      "(goal under 2 ms)\n",
      high ? "high-quality" : "other", m, static_cast<int>(ms.size()), dented);
}
BENCHMARK(BM_LandingDents)->Arg(1)->Arg(0)->Iterations(25)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DentUpload(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  auto ctx = GlContext::create(1280, 720, false, &error);
  if (!ctx) {
    state.SkipWithError(("no OpenGL context: " + error).c_str());
    return;
  }
  std::vector<double> plain, dented;
  {
    Engine eng;
    GlDevice device;
    RenderSystem rs(eng, device);
    std::vector<game::MolloBody*> cars;
    eng.build([&] {
      RenderSettings::reset();
      eng.create_object("Sun")->add_component<Light>();
      for (int i = 0; i < 6; ++i) {
        game::CrushableCarOptions o;
        o.high_quality = true;
        o.tag = std::string(game::tag::Cars01);  // box colliders: only the mesh upload is left
        o.position = {0, 0, static_cast<float>(i) * 2.8f};
        o.yaw = 90;
        cars.push_back(game::make_crushable_car(eng, o).soft);
      }
      GameObject* cam = eng.create_object("Main Camera");
      cam->transform().set_position({-14, 6, 7});
      cam->transform().look_at({0, 0, 7});
      cam->add_component<Camera>()->clear_flags = CameraClearFlags::SolidColor;
    });
    auto frame = [&] {
      const auto t0 = std::chrono::steady_clock::now();
      eng.step(1.0f / 60.0f);
      glFinish();
      return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    };
    for (int i = 0; i < 10; ++i) frame();
    float y = 1.45f;
    for (auto _ : state) {
      plain.push_back(frame());
      for (game::MolloBody* c : cars)
        c->DeformAtPoint(c->transform().position() + Vec3(0, y, 0), {0, 1, 0}, 3, 2, false, 0);
      y -= 0.001f;
      const double t = frame();
      dented.push_back(t);
      state.SetIterationTime(t / 1000.0);
    }
  }
  const double extra = std::max(0.0, median(dented) - median(plain));
  state.counters["upload_ms_per_frame"] = extra;
  state.counters["upload_ms_per_mesh"] = extra / 6;
  std::printf(
      "crush_dents: uploading six dented car meshes adds %.3f ms to a frame, %.3f ms per mesh "
      "(frames %.2f ms with, %.2f ms without)\n",
      extra, extra / 6, median(dented), median(plain));
}
BENCHMARK(BM_DentUpload)->Iterations(60)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
