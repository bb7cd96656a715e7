// TorkCarCamera on a headless engine with a plain truck object (a body that reports a velocity;
// the tests move its transform): field of view and roll from the body, the leash placement, the
// start easing counted in frames, the presets, the end routine, and the set-ups that cannot follow.
#include "game/truck/cameras/tork_car_camera.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/core/log.hpp"
#include "game/common/messages.hpp"

namespace game {
namespace {

namespace m = engine::math;
using engine::Vec3;

float horizontal(const Vec3& v) { return std::hypot(v.x, v.z); }

class ChaseCameraTest : public testing::Test {
 protected:
  // `setup` runs inside the build, after the scene values below, to change them.
  template <typename F>
  void build(F setup) {
    e.build([&] {
      truck = e.create_object("Player");
      truck->transform().set_position(Vec3(0, 1, 0));
      truck_body = truck->add_component<engine::Rigidbody>();
      camera_object = e.create_object("camera1");
      camera_object->transform().set_position(Vec3(0, 6, -10));
      lens = camera_object->add_component<engine::Camera>();
      audio = camera_object->add_component<engine::AudioSource>();
      audio->play_on_awake = false;
      audio->set_clip(engine::AudioClip::create("ArenaMusic", 48000, 1, 48000));
      audio->set_loop(true);
      cam = camera_object->add_component<TorkCarCamera>();
      cam->playerCar = truck->transform();
      cam->PlayerTruck = truck;
      cam->EndMusic = engine::AudioClip::create("EndMusic", 10 * 48000, 1, 48000);
      setup();
    });
  }
  void build() {
    build([] {});
  }
  void frames(int n, float dt = 1 / 60.0f) {
    for (int i = 0; i < n; ++i) e.step(dt);
  }
  Vec3 camera_position() const { return camera_object->transform().position(); }
  Vec3 camera_euler() const { return camera_object->transform().euler_angles(); }
  void send(std::string_view name, const engine::Value& v = {}) { camera_object->send(name, v); }
  std::vector<std::string> played() const {
    std::vector<std::string> out;
    for (const engine::PlayRecord& r : mixer.played_by(*audio))
      out.push_back((r.one_shot ? "one_shot:" : "play:") + r.clip);
    return out;
  }

  engine::Engine e;
  engine::AudioSystem mixer{&e, {engine::AudioBackend::Silent}};
  engine::GameObject* truck = nullptr;
  engine::Rigidbody* truck_body = nullptr;
  engine::GameObject* camera_object = nullptr;
  engine::Camera* lens = nullptr;
  engine::AudioSource* audio = nullptr;
  TorkCarCamera* cam = nullptr;
};

TEST_F(ChaseCameraTest, FieldOfViewBySpeed) {
  build();
  for (const auto& [speed, fov] : {std::pair{0.f, 50.f}, {25.f, 60.f}, {80.f, 70.f}}) {
    truck_body->set_velocity(Vec3(speed * 0.6f, 0, speed * 0.8f));
    frames(1);
    EXPECT_FLOAT_EQ(lens->field_of_view, fov) << speed;
  }
}

TEST_F(ChaseCameraTest, ASlideToTheTrucksRightRollsTheOtherWayUpToTen) {
  build();
  // The truck faces +x, so its right is world -z: a slide to its right at 20 and then at 50.
  truck->transform().set_euler_angles(Vec3(0, 90, 0));
  struct Case {
    float slide, tilt, roll;
  };
  for (const Case c : {Case{20, -20, -10}, Case{50, -35, -10}}) {
    truck_body->set_velocity(Vec3(0, 0, -c.slide));
    frames(600);
    EXPECT_NEAR(cam->tiltAngle, c.tilt, 1e-2f) << c.slide;
    EXPECT_NEAR(m::delta_angle(0, camera_euler().z), c.roll, 1e-2f) << c.slide;
  }
}

TEST_F(ChaseCameraTest, EachPresetSetsItsTargetAndTheValueFollows) {
  struct Case {
    std::string_view message;
    float TorkCarCamera::*target;
    float TorkCarCamera::*value;
    float to;
  };
  const Case cases[] = {
      {msg::ChangeDirection, &TorkCarCamera::NewDistance, &TorkCarCamera::distance, 25},
      {msg::ResetDirection, &TorkCarCamera::NewDistance, &TorkCarCamera::distance, 18},
      {msg::CloseUp, &TorkCarCamera::NewDistance, &TorkCarCamera::distance, 8},
      {msg::ChangeHeight, &TorkCarCamera::NewHeight, &TorkCarCamera::height, 4},
      {msg::ResetHeight, &TorkCarCamera::NewHeight, &TorkCarCamera::height, 8},
      {msg::ChangeAngle, &TorkCarCamera::NewLimitCamAngle, &TorkCarCamera::LimitCamAngle, 25},
      {msg::ResetAngle, &TorkCarCamera::NewLimitCamAngle, &TorkCarCamera::LimitCamAngle, 15},
  };
  build();
  frames(1);
  // The scene's values hold until the first preset.
  EXPECT_EQ(cam->NewDistance, 6);
  EXPECT_EQ(cam->NewHeight, 2);
  EXPECT_EQ(cam->NewLimitCamAngle, 0);
  for (const Case& c : cases) {
    send(c.message);
    EXPECT_EQ(cam->*c.target, c.to) << c.message;
    frames(900);
    EXPECT_NEAR(cam->*c.value, c.to, 1e-3f) << c.message;
  }
  EXPECT_NEAR(m::delta_angle(0, camera_euler().x), 15, 1e-3f);  // the pitch forced on the camera
}

TEST_F(ChaseCameraTest, CloseUpFromEighteenAfterOneSecondAtSixtyAndThirty) {
  for (const float dt : {1 / 60.0f, 1 / 30.0f}) {
    engine::Engine fresh;
    engine::GameObject* t = fresh.create_object("Player");
    engine::GameObject* c = fresh.create_object("camera1");
    auto* cc = c->add_component<TorkCarCamera>();
    cc->playerCar = t->transform();
    cc->PlayerTruck = t;
    cc->distance = 18;
    fresh.step(dt);
    c->send(msg::CloseUp);
    const int n = static_cast<int>(std::lround(1 / dt));
    for (int i = 0; i < n; ++i) fresh.step(dt);
    EXPECT_NEAR(cc->distance, 11.6f, 0.1f) << dt;
  }
}

TEST_F(ChaseCameraTest, PlacementUnderAPitchAndTheDampedHeight) {
  build([&] {
    cam->LimitCamAngle = 15;
    cam->ChangeToPlayerTimer = 1;  // no start easing
    cam->distance = 18;
    camera_object->transform().set_euler_angles(Vec3(15, 30, 0));
  });
  truck->transform().set_position(Vec3(5, 1, 20));
  const float y0 = camera_position().y;
  frames(1);
  const Vec3 back = truck->transform().position() - camera_position();
  EXPECT_NEAR(horizontal(back), 18 * std::cos(15 * m::kDeg2Rad), 1e-3f);
  EXPECT_NEAR(back.x / horizontal(back), std::sin(30 * m::kDeg2Rad), 1e-4f);  // along the kept heading
  EXPECT_NEAR(camera_position().y, m::lerp(y0, 1 + 2, 2 / 60.0f), 1e-4f);     // by heightDamping
  EXPECT_NEAR(camera_euler().y, 30, 1e-3f);
  EXPECT_NEAR(camera_euler().x, 15, 1e-3f);
}

TEST_F(ChaseCameraTest, ATruckCrossingTheHeadingIsTrailedOnTheLeash) {
  build([&] {
    cam->ChangeToPlayerTimer = 1;
    cam->LimitCamAngle = 15;
    camera_object->transform().set_euler_angles(Vec3(15, 0, 0));
  });
  // Across the camera's heading (+z) along +x at 10 m/s for 3 s, then away along +z.
  const float leash = 6 * std::cos(15 * m::kDeg2Rad);
  for (int i = 1; i <= 360; ++i) {
    const Vec3 p = i <= 180 ? Vec3(i / 6.0f, 1, 0) : Vec3(30, 1, (i - 180) / 6.0f);
    truck->transform().set_position(p);
    frames(1);
    const Vec3 back = p - camera_position();
    ASSERT_NEAR(horizontal(back), leash, 1e-3f) << i;
    // It never turns with the truck: the heading it keeps is the one it had.
    ASSERT_NEAR(m::delta_angle(0, camera_euler().y), 0, 1e-2f) << i;
  }
  EXPECT_NEAR(camera_position().x, 30, 1e-3f);  // straight behind the truck once it drives away
}

TEST_F(ChaseCameraTest, FortyFramesOfEasingTowardTheStartAnglesThenNone) {
  build([&] { cam->GameOrient = 90; });
  std::vector<float> headings;
  for (int i = 0; i < 80; ++i) {
    frames(1);
    headings.push_back(camera_euler().y);
  }
  for (int i = 1; i < 40; ++i) EXPECT_GT(headings[i], headings[i - 1]) << i;  // toward 90 by 3 dt
  EXPECT_NEAR(headings[39], 90 * (1 - std::pow(0.95f, 40.0f)), 0.05f);        // 3 dt of the gap a frame
  EXPECT_LT(headings[39], 90);
  for (int i = 40; i < 80; ++i) EXPECT_NEAR(headings[i], headings[39], 1e-3f) << i;
  EXPECT_NEAR(cam->ChangeToPlayerTimer, 1.0f, 1e-5f);
}

TEST_F(ChaseCameraTest, TheEndRoutineRestoresTimeAfterOneSecondAndSwitchesOffAfterThree) {
  build();
  frames(1);
  audio->play();
  mixer.clear_played();
  send(msg::TotalDamage, 3);
  EXPECT_FALSE(audio->is_playing());
  e.time().time_scale = 0.5f;
  send(msg::PlayRaceEndSound);
  EXPECT_EQ(played(), (std::vector<std::string>{"one_shot:EndMusic"}));
  // Frames of 0.02 s at scale 0.5: 0.01 s of game time each.
  frames(95, 0.02f);
  EXPECT_EQ(e.time().time_scale, 0.5f);
  frames(10, 0.02f);  // past 1 s of game time
  EXPECT_EQ(e.time().time_scale, 1.0f);
  frames(90, 0.02f);  // at scale 1 now: 2.85 s of game time in all
  EXPECT_TRUE(camera_object->active_self());
  frames(15, 0.02f);
  EXPECT_FALSE(camera_object->active_self());
}

TEST_F(ChaseCameraTest, LookAtMeAndRotateDoNothing) {
  build();
  frames(1);
  e.time().time_scale = 0.5f;
  send(msg::LookAtMe, truck->ref());
  send(msg::rotate);
  truck->transform().set_position(Vec3(0, 1, 30));
  frames(120);
  EXPECT_EQ(e.time().time_scale, 0.5f);
  EXPECT_NEAR(horizontal(truck->transform().position() - camera_position()), 6, 0.1f);  // still following
}

TEST_F(ChaseCameraTest, WithoutPlayerTruckItStaysWhereItStandsWithOneErrorLine) {
  engine::log::Capture log;
  build([&] { cam->PlayerTruck = {}; });
  truck->transform().set_position(Vec3(0, 1, 40));
  truck_body->set_velocity(Vec3(0, 0, 40));
  frames(60);
  EXPECT_EQ(camera_position(), Vec3(0, 6, -10));
  EXPECT_EQ(lens->field_of_view, 60);  // untouched
  EXPECT_EQ(log.count("TorkCarCamera has no PlayerTruck to follow"), 1u);
}

TEST_F(ChaseCameraTest, WithoutPlayerCarOrADriveControllerItNeverMoves) {
  engine::log::Capture log;
  build([&] { cam->playerCar = {}; });
  truck->transform().set_position(Vec3(0, 1, 40));
  truck_body->set_velocity(Vec3(0, 0, 40));
  frames(60);
  EXPECT_EQ(camera_position(), Vec3(0, 6, -10));
  EXPECT_EQ(lens->field_of_view, 60);
  EXPECT_EQ(log.count("TorkCarCamera"), 0u);  // nothing to complain of: there is no truck
}

TEST_F(ChaseCameraTest, ATruckDestroyedMidLevelStopsTheCamera) {
  build();
  frames(30);
  e.destroy(truck);
  frames(1);
  const Vec3 p = camera_position();
  frames(30);
  EXPECT_EQ(camera_position(), p);
}

}  // namespace
}  // namespace game
