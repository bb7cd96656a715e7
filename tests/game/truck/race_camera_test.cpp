// The race camera: the step-through by its switches and mounts (and without gates), the gate
// fly-through aiming at one gate a second with exactly one shown, the field of view at rest, the
// time-scale recovery, the wheel mount's race framing, and the camera button.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "game/truck/cameras/tork_camera.hpp"
#include "game/truck/pedals.hpp"

namespace game {
namespace {

using engine::Vec3;
using race_camera::Availability;
using race_camera::CameraMode;

// The count each step returns is fed into the next, so the result is one unbroken run of n presses
// starting at `from`, not n separate tries.
std::vector<CameraMode> presses(Availability a, int n, int from = 0) {
  std::vector<CameraMode> out;
  int count = from;
  for (int i = 0; i < n; ++i) {
    const race_camera::Step s = race_camera::step_through(count, a);
    count = s.cameraSwitchCount;
    out.push_back(s.mode);
  }
  return out;
}

// The length of a row's `want` is also its number of presses. The defaults row asks for one press
// more than its cycle of four, to show the wrap back to FPS.
TEST(RaceCameraRules, StepThroughByTheSwitchesAndMounts) {
  using M = CameraMode;
  struct Row {
    const char* what;
    Availability a;
    std::vector<M> want;
  };
  Availability all;
  Availability no_gates;
  no_gates.gates = false;
  Availability no_wheel;
  no_wheel.wheel = false;
  Availability every;
  every.useCinematicCameraMode = every.useTopCameraMode = every.useOrbitCameraMode = true;
  // Gates keep their default here, so FPS drops out because of the missing hood and not for want
  // of gates.
  Availability nothing;
  nothing.hood = nothing.wheel = nothing.fixed = false;
  const Row rows[] = {
      {"defaults", all, {M::FPS, M::WHEEL, M::FIXED, M::TPS, M::FPS}},
      {"no gates: FPS falls back to TPS", no_gates, {M::TPS, M::WHEEL, M::FIXED, M::TPS}},
      {"no wheel mount", no_wheel, {M::FPS, M::FIXED, M::TPS}},
      {"every switch on", every, {M::FPS, M::WHEEL, M::FIXED, M::CINEMATIC, M::TOP, M::ORBIT, M::TPS}},
      {"no mounts or rigs", nothing, {M::TPS, M::TPS}},
  };
  for (const Row& r : rows) EXPECT_EQ(presses(r.a, static_cast<int>(r.want.size())), r.want) << r.what;
}

// The first argument widens the angle by its size whatever its sign: 150 adds 10 and -75 adds 5.
// The second swings it, and at pi the angle is 10 below rest.
TEST(RaceCameraRules, FieldOfViewAtRestIsFiftyFive) {
  EXPECT_FLOAT_EQ(race_camera::fly_through_fov(0, 0), 55);
  EXPECT_FLOAT_EQ(race_camera::fly_through_fov(150, 0), 65);
  EXPECT_FLOAT_EQ(race_camera::fly_through_fov(-75, 0), 60);
  EXPECT_NEAR(race_camera::fly_through_fov(0, 3.14159265f), 45, 1e-4f);
}

TEST(RaceCameraRules, RecoveryEndsAtExactlyOneAndTheNormalStep) {
  float scale = 0.1f;
  int steps = 0;
  race_camera::Recovery r;
  do {
    r = race_camera::recovery_step(scale, 1.0f / 60.0f);
    if (!r.done) {
      EXPECT_FLOAT_EQ(r.fixed_step, r.time_scale * 0.02f);
    }
    scale = r.time_scale;
    // The limit ends the loop if the recovery never reports done.
    ASSERT_LT(++steps, 100);
  } while (!r.done);
  // Compared exactly, because a scale merely close to 1 would still fail a `!= 1.0f` test such as
  // the slow-motion loop further down.
  EXPECT_EQ(r.time_scale, 1.0f);
  EXPECT_EQ(r.fixed_step, 0.02f);
  // Five steps reach 0.1 + 5/6 = 0.933. The sixth would pass 1 and is held there.
  EXPECT_EQ(steps, 6);  // 0.9 at 1/6 a frame
}

// Lanes 8.5 and 3.5 apart take the wide framing, 1 and 0.5 apart the close one, so the switch lies
// somewhere between 1 and 3.5 and these rows do not pin it down. Headings are compared unwrapped:
// 380 is expected as 380, not as 20.
TEST(RaceCameraRules, MountFramingByTheOpponentsSide) {
  struct Row {
    float ai_x, truck_x, view, want_view, heading;
  };
  const Row rows[] = {
      {-4, 4.5f, 0, 0.09f, 335},    // the races' lanes: the wide case, opponent on the lower-x side
      {8, 4.5f, 0, -0.09f, 380},    // wide, opponent on the higher side
      {3.5f, 4.5f, 0, 0.05f, 350},  // close, lower side: towards -d
      {5, 4.5f, 0, -0.025f, 360},   // close, higher side
  };
  for (const Row& r : rows) {
    const race_camera::Framing f = race_camera::mount_framing(r.view, r.ai_x, r.truck_x);
    EXPECT_NEAR(f.CurViewPoint, r.want_view, 1e-5f);
    EXPECT_EQ(f.heading, r.heading);
  }
}

// A race camera over a truck at rest, in an arena with three gates.
class RaceCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng.add_system(&world);
    eng.set_scene_registry(&registry);
  }
  // Fills `truck` and `cam`, so call it before using either. The closing step of zero length runs
  // a frame without advancing any timer. Gates are created active, so whatever shown() leaves out
  // was switched off by the camera.
  void load(const std::string& scene, int gates = 3, bool mounts = true) {
    registry.add(scene, 1, [this, gates, mounts](engine::Engine& e) {
      truck = e.create_object("Player");
      // There is no ground in this scene; a body under gravity would fall, and the tests that need
      // a truck at rest would see a speed.
      truck->add_component<engine::Rigidbody>()->set_is_kinematic(true);
      if (mounts) {
        engine::GameObject* hood = e.create_object("Hood");
        hood->transform().set_parent(&truck->transform(), false);
        hood->add_component<Tork_HoodCamera>();
        engine::GameObject* wheel = e.create_object("WheelMount");
        wheel->transform().set_parent(&truck->transform(), false);
        wheel->add_component<Tork_WheelCamera>();
        e.create_object("Fixed")->add_component<Tork_FixedCamera>();
      }
      // Built even when `mounts` is false: the camera button test needs a cinematic rig in a scene
      // without the other mounts.
      e.create_object("Cinematic")->add_component<Tork_CinematicCamera>();
      // The camera script sits on the root and the lens two levels below it, so a change of mount
      // reparents the whole rig.
      engine::GameObject* rig = e.create_object("RaceCamera");
      engine::GameObject* pivot = e.create_object("Pivot");
      pivot->transform().set_parent(&rig->transform(), false);
      engine::GameObject* c = e.create_object("Camera");
      c->transform().set_parent(&pivot->transform(), false);
      c->add_component<engine::Camera>()->field_of_view = 55;
      cam = rig->add_component<Tork_Camera>();
      cam->playerCar = &truck->transform();
      for (int i = 0; i < gates; ++i) {
        engine::GameObject* g = e.create_object("Gate" + std::to_string(i));
        g->transform().set_position({0, 0, 50.0f * (i + 1)});
        cam->Gates.push_back(g);
      }
    });
    eng.load_scene(scene);
    eng.step(0.0f);
  }
  std::vector<int> shown() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < cam->Gates.size(); ++i)
      if (cam->Gates[i]->active_self()) out.push_back(static_cast<int>(i));
    return out;
  }
  // The world and the registry are declared before `eng` because it is handed pointers to both:
  // members are destroyed in reverse order, so the engine goes first.
  engine::PhysicsWorld world;
  engine::SceneRegistry registry;
  engine::Engine eng;
  engine::GameObject* truck = nullptr;
  Tork_Camera* cam = nullptr;
};

TEST_F(RaceCameraTest, OpensInTheTopViewAndFliesTheGatesOneASecond) {
  load("RacingArenaScene01");
  EXPECT_EQ(shown(), std::vector<int>{0});  // from creation
  eng.step(1.0f / 60);
  EXPECT_EQ(cam->cameraMode, CameraMode::TOP);
  // Asked for only after a full frame, since the opening frame puts the camera in the top view.
  cam->ChangeCamera(CameraMode::FPS);
  std::vector<int> aimed, at_frame;
  // Five and a half seconds: gate changes fall near frames 0, 60, 120 and so on to 300, and the
  // spare half second keeps the sixth clear of the loop's end.
  for (int f = 0; f < 60 * 5 + 30; ++f) {
    eng.step(1.0f / 60);
    ASSERT_EQ(shown().size(), 1u) << "frame " << f;
    // Records a gate only when the aim changes, so `aimed` lists visits and `at_frame` the frame
    // each began.
    if (aimed.empty() || aimed.back() != cam->Curgate) {
      aimed.push_back(cam->Curgate);
      at_frame.push_back(f);
    }
  }
  // One frame of slack covers the rounding in summing 1/60 sixty times.
  for (std::size_t i = 1; i < at_frame.size(); ++i) EXPECT_NEAR(at_frame[i] - at_frame[i - 1], 60, 1);  // 1 s each
  // The first fly-through frame already steps to the second gate (ChangeCamNext starts at 0).
  EXPECT_EQ(aimed, (std::vector<int>{1, 2, 0, 1, 2, 0}));
  EXPECT_EQ(shown(), std::vector<int>{cam->Curgate});
  EXPECT_NEAR(cam->targetFieldOfView, 55, 1e-4f);  // at rest, no shake
}

TEST_F(RaceCameraTest, OutsideArenasEveryGateKeepsItsState) {
  load("RacingScene01");
  EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2}));
}

TEST_F(RaceCameraTest, StepThroughParentsTheCameraToEachMount) {
  load("RacingArenaScene01");
  eng.step(1.0f / 60);
  // Starting from the chase view makes the next four presses one whole cycle. The last must also
  // detach the camera from the fixed rig, which shows as "-".
  cam->ChangeCamera(CameraMode::TPS);
  std::vector<std::string> parents;
  for (int i = 0; i < 4; ++i) {
    cam->ChangeCamera();
    engine::Transform* p = cam->transform().parent();
    parents.push_back(std::string(race_camera::mode_name(cam->cameraMode)) + ":" + (p ? p->game_object().name : "-"));
  }
  EXPECT_EQ(parents, (std::vector<std::string>{"FPS:-", "WHEEL:WheelMount", "FIXED:Fixed", "TPS:-"}));
  EXPECT_EQ(cam->targetFieldOfView, cam->TPSMaximumFOV);
}

TEST_F(RaceCameraTest, TheCameraButtonStepsTheActiveCameraAndNothingWithoutOne) {
  load("RacingScene01", 0, false);
  eng.step(1.0f / 60);
  auto* buttons = eng.create_object("Buttons")->add_component<TorkMobileButtons>();
  cam->ChangeCamera(CameraMode::TPS);
  buttons->ChangeCamera();  // no hood, wheel or fixed rig, no gates: back to the chase
  EXPECT_EQ(cam->cameraMode, CameraMode::TPS);
  cam->useCinematicCameraMode = true;
  buttons->ChangeCamera();
  EXPECT_EQ(cam->cameraMode, CameraMode::CINEMATIC);
  // The mode staying put is the evidence: with the top and orbit switches off, a press that
  // reached this camera would move it on from CINEMATIC.
  cam->game_object().set_active(false);
  buttons->ChangeCamera();  // the inactive camera is not the scene's camera
  EXPECT_EQ(cam->cameraMode, CameraMode::CINEMATIC);
}

TEST_F(RaceCameraTest, SlowMotionRecoversToOneAndTheNormalStep) {
  load("RacingScene01");
  engine::log::Capture log;
  eng.step(1.0f / 60);
  cam->StartSlowMotion();
  EXPECT_FLOAT_EQ(engine::Time::time_scale(), 0.1f);
  // The physics step shrinks with the time scale, 0.1 x 0.02, so a frame still holds as many
  // physics steps as at normal speed.
  EXPECT_FLOAT_EQ(engine::Time::fixed_delta_time(), 0.002f);
  // Waits for both the flag and the scale, for at most 120 frames.
  for (int i = 0; i < 120 && (cam->SpeedUp || engine::Time::time_scale() != 1.0f); ++i) eng.step(1.0f / 60);
  EXPECT_FALSE(cam->SpeedUp);
  EXPECT_EQ(engine::Time::time_scale(), 1.0f);
  EXPECT_EQ(engine::Time::fixed_delta_time(), 0.02f);
  EXPECT_EQ(log.count("time.timescale is back to 1"), 1u);
  EXPECT_TRUE(log.contains("SlowingDown: 0.1"));
  EXPECT_TRUE(log.contains("FastingUp: 1"));
}

// load() creates no opponent. From 340 to 30 the turn is 310 degrees downwards or 50 upwards
// through 360, and 185 is the middle of the long way.
TEST_F(RaceCameraTest, TheMountDriftsTheLongWayWithoutAnOpponent) {
  load("Scene01Tether");
  auto* mount = truck->get_component_in_children<Tork_WheelCamera>();
  ASSERT_NE(mount, nullptr);
  EXPECT_EQ(mount->v3Current, Vec3(15, 340, 0));
  mount->StartRace();
  float lowest = 360;
  for (int i = 0; i < 200; ++i) {
    eng.step(1.0f / 60);
    lowest = std::min(lowest, mount->v3Current.y);
  }
  EXPECT_LT(lowest, 185);  // componentwise, through 185, not the short 50 degrees
  EXPECT_NEAR(mount->v3Current.y, 30, 1.0f);
}

}  // namespace
}  // namespace game
