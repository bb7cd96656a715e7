// The small scene animators, each at fixed frame times.
#include <cmath>

#include "effects_rig.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/renderer.hpp"
#include "game/effects/flag_wave.hpp"
#include "game/effects/glow.hpp"
#include "game/effects/small_animators.hpp"

namespace effects_test {
namespace {

using namespace game;

engine::GameObject* quad(engine::Engine& e, const char* name, const char* shader = "FX/GlowTint") {
  engine::GameObject* g = engine::create_primitive(e, engine::PrimitiveType::Quad);
  g->name = name;
  g->get_component<engine::MeshRenderer>()->set_shared_material(engine::Material::create(shader));
  return g;
}

// The rest vertices waved as the design's formula has it at game time `t`.
std::vector<Vec3> waved(const std::vector<Vec3>& rest, const FlagWave& f, float t) {
  std::vector<Vec3> v = rest;
  for (Vec3& p : v) {
    const float s = std::sin(t * f.speed + (p.x + p.y + p.z) * static_cast<float>(f.globalScale));
    if (f.waveY) p.y += s * f.scaleY;
    if (f.waveZ) p.z += s * f.scaleZ;
    if (f.waveX) p.x += s * f.scaleX;
  }
  return v;
}

void expect_near(const std::vector<Vec3>& got, const std::vector<Vec3>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-5f) << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-5f) << i;
    EXPECT_NEAR(got[i].z, want[i].z, 1e-5f) << i;
  }
}

TEST_F(NullRig, FlagWavesItsOwnMeshCopyAndTurnsToTheWindTheLongWay) {
  main_camera();
  engine::GameObject* g = quad(eng, "Flag", "Diffuse");
  auto shared = g->get_component<engine::MeshFilter>()->shared_mesh();
  const auto rest = shared->vertices();
  g->transform().set_local_euler_angles({0, 10, 0});
  auto* f = g->add_component<FlagWave>();
  f->windDirection = 350;
  frame();
  EXPECT_NEAR(g->transform().local_euler_angles().y, 350, 1e-3f);  // set at start
  g->transform().set_local_euler_angles({0, 10, 0});
  frame();
  // 10 toward 350 by a thirtieth: the long way round, 10 + 340 / 30.
  EXPECT_NEAR(g->transform().local_euler_angles().y, 10 + 340.0f / 30, 1e-2f);
  ASSERT_TRUE(f->mesh);
  EXPECT_NE(f->mesh, shared.get());
  EXPECT_EQ(shared->vertices(), rest);
  const float t = engine::Time::time();
  const Vec3 p = rest[0];
  const float s = std::sin(t * f->speed + (p.x + p.y + p.z) * 20);
  EXPECT_NEAR(f->mesh->vertices()[0].x, p.x + s * 0.01f, 1e-5f);
  EXPECT_NEAR(f->mesh->vertices()[0].y, p.y + s * 0.01f, 1e-5f);
  EXPECT_NEAR(f->mesh->vertices()[0].z, p.z + s * 0.02f, 1e-5f);
}

// The wave is worked out as a camera draws the flag: the drawn mesh is the formula at that
// frame's game time with the normals to match, several cameras share one wave, and a flag no
// camera draws keeps its mesh as it was.
TEST_F(NullRig, FlagWavesOnlyWhenDrawnAtTheFramesTime) {
  engine::Camera* cam = main_camera();
  engine::GameObject* g = quad(eng, "Flag", "Diffuse");
  const auto rest = g->get_component<engine::MeshFilter>()->shared_mesh()->vertices();
  auto* f = g->add_component<FlagWave>();
  f->speed = 1.7f;
  f->globalScale = 13;
  f->scaleY = 0.06f;
  f->waveX = false;
  for (int i = 0; i < 5; ++i) {
    frame(0.05f + 0.01f * static_cast<float>(i));  // uneven frames: the wave follows the clock
    expect_near(f->mesh->vertices(), waved(rest, *f, engine::Time::time()));
  }
  // The normals are those of the waved vertices.
  engine::Mesh check = *f->mesh;
  check.recalculate_normals();
  EXPECT_EQ(f->mesh->normals(), check.normals());

  // A second camera on the same view: one wave a frame (set_vertices and normals: two edits).
  engine::GameObject* second = eng.create_object("Second Camera");
  second->transform().set_position({0, 0, -12});
  second->add_component<engine::Camera>();
  std::uint64_t before = f->mesh->version();
  frame();
  EXPECT_EQ(f->mesh->version(), before + 2);
  expect_near(f->mesh->vertices(), waved(rest, *f, engine::Time::time()));

  // Out of every view: the mesh stays as last drawn, however long the game runs.
  second->set_active(false);
  cam->transform().set_position({0, 0, 10});  // the quad is now behind it
  frame();
  const auto last = f->mesh->vertices();
  before = f->mesh->version();
  frames(10);
  EXPECT_EQ(f->mesh->version(), before);
  EXPECT_EQ(f->mesh->vertices(), last);
  // Back in view, it waves to the time of that frame, not where it stopped.
  cam->transform().set_position({0, 0, -10});
  frame();
  expect_near(f->mesh->vertices(), waved(rest, *f, engine::Time::time()));
}

// The turn toward the wind is kept from the frame before while the same rotation comes back
// (a settled flag); it must be worked out again, to exactly what the conversions give, when the
// rotation is set from outside, the wind changes or the frame time does.
TEST(FlagWaveHeadless, TheKeptTurnIsTheTurnOfEveryFrame) {
  engine::Engine e;
  engine::GameObject* g = e.create_object("Flag");
  g->transform().set_local_euler_angles({-90, 10, 0});  // as the stands' flags stand
  auto* f = g->add_component<FlagWave>();
  f->windDirection = 120;
  e.step(1.0f / 30);  // start: the yaw set to the wind, then the first turn
  engine::Quat want = g->transform().local_rotation();
  int frames = 0;
  // One frame, against the conversions done by hand; true once the rotation stays put.
  auto frame = [&](float dt) {
    engine::Vec3 a = engine::math::to_euler(want);
    a.y = engine::math::lerp(a.y, static_cast<float>(f->windDirection), dt);
    const engine::Quat before = want;
    want = engine::math::normalize(engine::math::euler(a));
    e.step(dt);
    ++frames;
    EXPECT_TRUE(g->transform().local_rotation() == want) << "frame " << frames << " dt " << dt;
    return want == before;
  };
  auto settle = [&](float dt, const char* what) {
    int settled = 0;
    for (int i = 0; i < 20000 && settled < 5; ++i) settled = frame(dt) ? settled + 1 : 0;
    EXPECT_EQ(settled, 5) << what << ": the yaw never settles";
  };
  settle(1.0f / 60, "at the start");
  f->windDirection = 200;
  settle(1.0f / 60, "a new wind");  // settles a hair short of it, where a longer frame still turns
  settle(0.3f, "a longer frame");
  g->transform().set_local_euler_angles({-90, 75, 0});
  want = g->transform().local_rotation();
  settle(1.0f / 60, "turned from outside");
  f->windDirection = 10;
  for (float dt : {0.1f, 0.3f, 1.0f / 30})
    for (int i = 0; i < 3; ++i) frame(dt);
}

TEST(FlagWaveHeadless, WithoutARenderSystemItTurnsButNeverWaves) {
  // A headless run (no render system) never asks: the flag turns but its mesh stays at rest.
  engine::Engine headless;
  engine::GameObject* g = quad(headless, "Flag", "Diffuse");
  auto* f = g->add_component<FlagWave>();
  f->windDirection = 40;
  for (int i = 0; i < 4; ++i) headless.step(1.0f / 30);
  ASSERT_TRUE(f->mesh);
  EXPECT_EQ(f->mesh->vertices(), g->get_component<engine::MeshFilter>()->shared_mesh()->vertices());
  EXPECT_NEAR(g->transform().local_euler_angles().y, 40, 1e-3f);
}

TEST_F(NullRig, FlagWaveRandomizedStaysInItsRangesAndAStaticFlagStaysStill) {
  for (int i = 0; i < 40; ++i) {
    auto* f = quad(eng, "Flag")->add_component<FlagWave>();
    f->randomize = true;
    frame();
    EXPECT_GE(f->globalScale, 11);
    EXPECT_LE(f->globalScale, 20);
    EXPECT_GE(f->speed, 0.75f);
    EXPECT_LE(f->speed, 1.25f);
  }
  clear_scene();
  main_camera();  // in view: still, for its static mark alone
  engine::GameObject* g = quad(eng, "Static flag");
  g->is_static = true;
  auto* f = g->add_component<FlagWave>();
  frame();
  const auto v = f->mesh->vertices();
  const std::uint64_t version = f->mesh->version();
  g->transform().set_local_euler_angles({0, 30, 0});
  frames(3);
  EXPECT_EQ(f->mesh->vertices(), v);
  EXPECT_EQ(f->mesh->version(), version);
  EXPECT_NEAR(g->transform().local_euler_angles().y, 30, 1e-3f);

  auto* bare = eng.create_object("No mesh")->add_component<FlagWave>();
  frames(2);
  EXPECT_EQ(bare->mesh, nullptr);
}

TEST_F(NullRig, FlarePulsesBetweenItsRanges) {
  engine::GameObject* g = eng.create_object("Lamp");
  auto* lens = g->add_component<engine::LensFlare>();
  auto* f = g->add_component<Flare>();
  f->startFirst = false;
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 120; ++i) {
    frame(1.0f / 60);
    lo = std::min(lo, lens->brightness);
    hi = std::max(hi, lens->brightness);
    const float want = 30 - 20 * std::sin(engine::Time::time() * 20);
    EXPECT_NEAR(lens->brightness, want, 1e-3f);
  }
  EXPECT_LT(lo, 10.2f);
  EXPECT_GT(hi, 49.8f);
}

TEST_F(NullRig, FlareFadesFlashesToAHundredThenSwitchesItsObjectOff) {
  struct Case {
    float scene_brightness;
    int frames_to_flash;
  };
  for (const Case& c : {Case{30, 30}, Case{10, 1}}) {
    SCOPED_TRACE(c.scene_brightness);
    engine::GameObject* g = eng.create_object("Flash");
    auto* lens = g->add_component<engine::LensFlare>();
    lens->brightness = c.scene_brightness;
    auto* f = g->add_component<Flare>();
    int n = 0;
    while (f->counter() == 0 && n < 100) {
      frame();
      ++n;
    }
    EXPECT_NEAR(n, c.frames_to_flash, 1);
    EXPECT_EQ(lens->brightness, 100);
    EXPECT_EQ(f->speed, 120);
    // Down at 120 a second to 10.5: about 0.75 s, then off.
    n = 0;
    while (g->active_self() && n < 100) {
      frame();
      ++n;
    }
    EXPECT_NEAR(n, 23, 1);
    clear_scene();
  }
  auto* lone = eng.create_object("No flare")->add_component<Flare>();
  frames(3);
  EXPECT_TRUE(lone->game_object().active_self());
}

TEST_F(NullRig, GlowChangeTurnsGreenOnTheLastNeededSignal) {
  engine::GameObject* g = quad(eng, "Glow");
  auto shared = g->get_component<engine::MeshRenderer>()->shared_material();
  auto* c = g->add_component<GlowChange>();
  c->signalsNeeded = 3;
  g->send("OnSignal");
  g->send("OnSignal");
  EXPECT_TRUE(c->enabled());
  g->send("OnSignal");
  EXPECT_FALSE(c->enabled());
  const auto own = g->get_component<engine::MeshRenderer>()->shared_material();
  EXPECT_NE(own, shared);
  EXPECT_EQ(own->get_color("_TintColor"), Color(0.29f, 0.64f, 0.15f, 0.5f));
  own->set_color("_TintColor", Color(1, 1, 1, 1));
  g->send("OnSignal");  // past zero: nothing
  EXPECT_EQ(c->signalsNeeded, -1);
  EXPECT_EQ(own->get_color("_TintColor"), Color(1, 1, 1, 1));
}

TEST_F(NullRig, GlowPlaneOrientFacesTheViewAndClearsItsChild) {
  engine::Camera* cam = main_camera();
  cam->transform().set_euler_angles({20, 40, 0});
  engine::GameObject* g = eng.create_object("Orient");
  auto* o = g->add_component<GlowPlaneOrient>();
  engine::GameObject* child = quad(eng, "Halo");
  child->transform().set_parent(&g->transform());
  frame();
  EXPECT_NEAR(glm::dot(g->transform().forward(), -cam->transform().forward()), 1, 1e-4f);
  EXPECT_NEAR(glm::dot(g->transform().up(), cam->transform().up()), 1, 1e-4f);
  EXPECT_EQ(child->get_component<engine::MeshRenderer>()->shared_material()->color(), Color(0, 0, 0, 0));
  EXPECT_EQ(o->m_Camera.get(), cam);

  // Without child or camera it does what it can, and nothing else.
  auto* alone = eng.create_object("Alone")->add_component<GlowPlaneOrient>();
  frame();
  alone->m_Camera.reset();
  frames(2);
}

class Glow : public NullRig {
 protected:
  GlowPlane* add(bool with_player = true) {
    main_camera({0, 0, -10});
    if (with_player) {
      player = eng.create_object("Truck");
      player->tag = "Player";
    }
    engine::GameObject* g = quad(eng, "Glow plane");
    g->transform().set_local_scale({2, 2, 2});
    return g->add_component<GlowPlane>();
  }
  engine::GameObject* player = nullptr;
};

TEST_F(Glow, ScaleAndTintFollowTheTrucksDistanceAcrossTheGround) {
  GlowPlane* gp = add();
  struct Case {
    float x;
    float scale, tint;
  };
  const Case cases[] = {{2, 0.2f + 0.7f * 1.8f, 0.2f}, {4, 2, 0.4f}, {6, 2, 0.5f}, {0, 0.2f, 0.2f}, {2.86f, 2, 0.286f}};
  frame();  // seen: switched on for the next frame
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    player->transform().set_position({c.x, -30, 0});  // the height difference is ignored
    frame();
    ASSERT_TRUE(gp->enabled());
    EXPECT_NEAR(gp->transform().local_scale().x, c.scale, 2e-3f);
    const auto m = gp->game_object().get_component<engine::MeshRenderer>()->shared_material();
    EXPECT_NEAR(m->get_color("_TintColor").a, c.tint, 1e-3f);
    EXPECT_NEAR(m->get_color("_TintColor").r, c.tint, 1e-3f);
  }
}

TEST_F(Glow, IsOffWhileNotSeenAndStaysOffWithoutATruck) {
  GlowPlane* gp = add();
  gp->transform().set_position({0, 0, -50});  // behind the camera
  player->transform().set_position({4, 0, -50});
  frames(2);
  EXPECT_FALSE(gp->enabled());
  EXPECT_EQ(gp->transform().local_scale(), Vec3(2, 2, 2));
  gp->transform().set_position({0, 0, 0});
  frames(2);
  EXPECT_TRUE(gp->enabled());
  gp->transform().set_position({0, 0, -50});
  frames(2);
  EXPECT_FALSE(gp->enabled());
  clear_scene();

  GlowPlane* lonely = add(false);
  frames(3);
  EXPECT_FALSE(lonely->enabled());
  EXPECT_EQ(lonely->transform().local_scale(), Vec3(2, 2, 2));
}

TEST_F(NullRig, AngleFadeTintsTheSharedMaterialAsItIsDrawn) {
  main_camera();
  engine::GameObject* g = quad(eng, "Fade");
  auto shared = g->get_component<engine::MeshRenderer>()->shared_material();
  g->add_component<GlowPlaneAngleFade>()->glowColor = Color(0.5f, 0.5f, 0.5f, 1);
  frame();
  EXPECT_EQ(shared->get_color("_TintColor"), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(g->get_component<engine::MeshRenderer>()->shared_material(), shared);
}

TEST_F(NullRig, RotateSpinsAboutItsOwnAxesFromARandomPhase) {
  auto* r = eng.create_object("Fan")->add_component<Rotate>();
  r->speed = {0, 90, 0};
  frame();
  const float after_start = r->transform().local_euler_angles().y;
  frames(30);
  float turned = r->transform().local_euler_angles().y - after_start;
  if (turned < 0) turned += 360;
  EXPECT_NEAR(turned, 90, 0.05f);
}

TEST_F(NullRig, SelfIlluminationBlinksTheSharedMaterialAsItIsDrawn) {
  main_camera();
  engine::GameObject* a = quad(eng, "Sign A", "FX/SelfIllumBlink");
  engine::GameObject* b = quad(eng, "Sign B");
  auto shared = a->get_component<engine::MeshRenderer>()->shared_material();
  b->get_component<engine::MeshRenderer>()->set_shared_material(shared);
  auto* blink = a->add_component<SelfIlluminationBlink>();
  frame();
  EXPECT_EQ(shared->get_float("_SelfIllumStrength"), 0);
  a->send("Blink");
  EXPECT_EQ(blink->blink, 1);
  frame();
  EXPECT_EQ(shared->get_float("_SelfIllumStrength"), 1);
}

TEST_F(NullRig, ScrollTimerRunsEitherWayIntoTheOwnMaterial) {
  engine::GameObject* g = quad(eng, "Billboard", "FX/Scroll");
  auto shared = g->get_component<engine::MeshRenderer>()->shared_material();
  auto* s = g->add_component<SetScrollSpeed>();
  s->speed = 2;
  s->flipDirection = true;
  frames(45);
  EXPECT_NEAR(s->get_timer(), -3, 1e-4f);
  const auto own = g->get_component<engine::MeshRenderer>()->shared_material();
  EXPECT_NE(own, shared);
  EXPECT_NEAR(own->get_float("_EnvTimer"), -3, 1e-4f);
  EXPECT_EQ(shared->get_float("_EnvTimer"), 0);
}

}  // namespace
}  // namespace effects_test
