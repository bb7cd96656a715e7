// SpringFollowCamera on a headless engine: the side view, the speed lead and rear framing, the
// freeze that nothing undoes, audio control (read from the silent mixer's record) and the end
// routines in game time.
#include "game/truck/cameras/spring_follow_camera.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "game/common/messages.hpp"
#include "game/truck/cameras/follow_rules.hpp"

namespace game {
namespace {

using engine::Vec3;

// The truck and the camera start level in z, with the camera one unit higher, which is already the
// rest position of the follow rules: a test that moves nothing sees no motion. No physics world is
// added, so a velocity given to truck_body never moves the truck and only feeds the speed lead.
class CameraTest : public testing::Test {
 protected:
  void SetUp() override {
    // Width 1280 is no special case: field of view 60, rear offset 4. The size is static, so
    // TearDown puts it back after the test that changes it.
    engine::Screen::set_size(1280, 720);
    build();
  }
  void TearDown() override { engine::Screen::set_size(1280, 720); }

  void build() {
    e.build([&] {
      truck = e.create_object("TruckBody");
      truck->transform().set_position(Vec3(0, 2, 10));
      truck_body = truck->add_component<engine::Rigidbody>();
      camera_object = e.create_object("Camera");
      camera_object->transform().set_position(Vec3(4, 3, 10));
      lens = camera_object->add_component<engine::Camera>();
      audio = camera_object->add_component<engine::AudioSource>();
      // Silent until a test calls play(), so the record holds only what the test caused.
      audio->play_on_awake = false;
      // 48000 samples at 48000 Hz make one second. Looping keeps the music going in longer tests
      // and marks it with " loop" in played().
      audio->set_clip(engine::AudioClip::create("CameraMusic", 48000, 1, 48000));
      audio->set_loop(true);
      camera_object->add_component<engine::Rigidbody>()->set_is_kinematic(true);
      cam = camera_object->add_component<SpringFollowCamera>();
      cam->target = truck;
      cam->camerasound = engine::AudioClip::create("Click", 4800, 1, 48000);
      // Three seconds long, which the test of the camera's switching off relies on.
      cam->EndMusic = engine::AudioClip::create("EndMusic", 3 * 48000, 1, 48000);
    });
  }
  // One frame of exactly one physics step (the engine's own fixed step, 0.02 s).
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) e.step(0.02f);
  }
  Vec3 camera_position() const { return camera_object->transform().position(); }
  void send(std::string_view name, const engine::Value& v = {}) { camera_object->send(name, v); }
  // What the camera's source played since the last clear: "one_shot:Click", "play:EndMusic"
  // ("play:CameraMusic loop" for a looping clip).
  std::vector<std::string> played() const {
    std::vector<std::string> out;
    for (const engine::PlayRecord& r : mixer.played_by(*audio))
      out.push_back((r.one_shot ? "one_shot:" : "play:") + r.clip + (r.loop ? " loop" : ""));
    return out;
  }

  engine::Engine e;
  // Takes the address of `e`, so it has to be declared after it.
  engine::AudioSystem mixer{&e, {engine::AudioBackend::Silent}};
  engine::GameObject* truck = nullptr;
  engine::Rigidbody* truck_body = nullptr;
  engine::GameObject* camera_object = nullptr;
  engine::Camera* lens = nullptr;
  engine::AudioSource* audio = nullptr;
  SpringFollowCamera* cam = nullptr;
};

TEST_F(CameraTest, FollowsFromTheSideAtItsOwnX) {
  truck->transform().set_position(Vec3(-7, 2, 30));  // the truck's x plays no part
  // 300 steps are 6 s, twenty times the 0.3 s smoothing time, so the spring has settled and the
  // goal itself can be checked.
  step(300);
  const Vec3 p = camera_position();
  EXPECT_FLOAT_EQ(p.x, 4.0f);
  EXPECT_NEAR(p.z, 30.0f, 1e-3f);
  EXPECT_NEAR(p.y, 3.0f, 1e-3f);  // truck y + height
}

// Worked through: d = 10 - 20 = -10, w = 2 / 0.3 = 6.667, t = w d dt = -1.3333 and k = 0.875331,
// so z = 20 + (d + t) k = 10.0796 and the new velocity is -w t k = 7.7807.
TEST_F(CameraTest, FirstStepMatchesTheHandWorkedSpring) {
  truck->transform().set_position(Vec3(0, 2, 20));  // 10 ahead of the camera
  step();
  // From z 10 toward 20 over 0.3 s: 10 + 0.0795709; y 3 is already truck y + height.
  EXPECT_NEAR(camera_position().z, 10.0795709f, 1e-4f);
  EXPECT_NEAR(camera_position().y, 3.0f, 1e-5f);
  // Despite its name, yVelocity holds the speed of the z spring; the y spring is already at its
  // goal.
  EXPECT_NEAR(cam->yVelocity, 7.780729f, 1e-3f);
  EXPECT_EQ(cam->smoothTime2, 0.15f);  // not below the truck
}

TEST_F(CameraTest, KeepsTheSceneOffsetAndIgnoresSpeedBeforeForward) {
  // Fast enough for the full lead of 4, if the camera were not still waiting for Forward.
  truck_body->set_velocity(Vec3(0, 0, 60));
  step(300);
  EXPECT_EQ(cam->whichdirection, 0);
  EXPECT_NEAR(camera_position().z, 10.0f, 1e-3f);
}

TEST_F(CameraTest, ForwardLeadsByTheSpeedAndBackwardTrailsUntilTheNextForward) {
  send(msg::Forward);
  // CarSpeed is a tenth of the z speed, 2.5. Its whole part, negated, is the direction -2, and the
  // goal is truck z minus the direction: 10 + 2 = 12.
  truck_body->set_velocity(Vec3(0, 0, 25));
  step(300);
  EXPECT_TRUE(cam->GoingForward);
  EXPECT_FLOAT_EQ(cam->CarSpeed, 2.5f);
  EXPECT_EQ(cam->whichdirection, -2);
  EXPECT_NEAR(camera_position().z, 12.0f, 1e-3f);  // truck z + 2

  send(msg::Backward);
  step(300);
  EXPECT_FALSE(cam->GoingForward);
  // The velocity is still 25, but Backward replaces the lead by the fixed rear offset, so the goal
  // is 10 - 4 = 6.
  EXPECT_EQ(cam->whichdirection, 4);  // speed no longer counts
  EXPECT_NEAR(camera_position().z, 6.0f, 1e-3f);

  send(msg::Forward);
  truck_body->set_velocity(Vec3(0, 0, -15));
  step();
  // Rolling backwards gives a lead of 0, not a positive offset. One step is enough, because the
  // direction is set outright and only the position is sprung.
  EXPECT_EQ(cam->whichdirection, 0);
}

TEST_F(CameraTest, ScreenWidthSetsFieldOfViewAndRearOffset) {
  struct Case {
    int width;
    float fov;
    int backward;
  };
  // One width for each outcome: 2048 widens the view, 1536 moves the camera further behind and
  // 1280 does neither.
  for (const Case c : {Case{2048, 70, 4}, Case{1536, 60, 6}, Case{1280, 60, 4}}) {
    engine::Engine fresh;
    // Set before the camera is made, and on a fresh engine, since the fixture's own camera was
    // built at 1280.
    engine::Screen::set_size(c.width, 720);
    engine::GameObject* o = fresh.create_object("Camera");
    auto* l = o->add_component<engine::Camera>();
    auto* sc = o->add_component<SpringFollowCamera>();
    fresh.step(0.02f);
    EXPECT_EQ(l->field_of_view, c.fov) << c.width;
    EXPECT_EQ(sc->BackwardPos, c.backward) << c.width;
    // No step follows, so the direction has to change in the call itself. This camera has neither
    // a target nor an audio source and must run without them.
    sc->Backward();
    EXPECT_EQ(sc->whichdirection, c.backward) << c.width;
  }
}

TEST_F(CameraTest, LookAtMeTurnsOnceAndFreezesForGood) {
  step();
  engine::GameObject* wreck = e.create_object("Wreck");
  wreck->transform().set_position(Vec3(0, 3, 10));  // straight to the camera's left (-x)
  send(msg::LookAtMe, wreck->ref());
  EXPECT_TRUE(cam->carexploded);
  EXPECT_EQ(cam->NewTarget.get(), wreck);
  // From the camera at (4, 3, 10) to the wreck at (0, 3, 10) is (-4, 0, 0), a unit direction of
  // (-1, 0, 0).
  const Vec3 facing = camera_object->transform().forward();
  EXPECT_NEAR(facing.x, -1.0f, 1e-4f);

  const Vec3 frozen_at = camera_position();
  truck->transform().set_position(Vec3(0, 9, 80));
  send(msg::Forward);  // changes the fields, not the view
  truck_body->set_velocity(Vec3(0, 0, 40));
  step(100);
  EXPECT_TRUE(cam->GoingForward);
  // Compared exactly, since even one more spring step toward the truck at z 80 would show.
  EXPECT_EQ(camera_position(), frozen_at);
  EXPECT_NEAR(camera_object->transform().forward().x, -1.0f, 1e-4f);
}

TEST_F(CameraTest, LookAtMeWithoutATransformFreezesWithoutTurning) {
  const engine::Quat before = camera_object->transform().rotation();
  send(msg::LookAtMe);
  EXPECT_TRUE(cam->carexploded);
  EXPECT_EQ(camera_object->transform().rotation(), before);
}

TEST_F(CameraTest, AudioRequests) {
  step();
  audio->play();
  // Drops the play() above from the record, so the CameraMusic entry below can only come from
  // ResumeAudio.
  mixer.clear_played();
  send(msg::Zoom);
  send(msg::StopAudio);
  EXPECT_FALSE(audio->is_playing());
  send(msg::ResumeAudio);
  EXPECT_TRUE(audio->is_playing());
  EXPECT_EQ(played(), (std::vector<std::string>{"one_shot:Click", "play:CameraMusic loop"}));
  EXPECT_FALSE(cam->carexploded);  // no view change on "Zoom"
}

TEST_F(CameraTest, WreckEndPlaysTheEndMusicAndRestoresTimeAfterOneSecondOfGameTime) {
  step();
  audio->play();  // the level's music, looping
  mixer.clear_played();
  e.time().time_scale = 0.5f;  // the wreck's slow motion
  // A value other than 1, so that the reset to 1 can be seen.
  cam->camerazoom = 3;
  send(msg::rotate);
  EXPECT_TRUE(cam->carexploded);
  EXPECT_EQ(cam->camerazoom, 1);
  // The music gives way to the end music, once through.
  EXPECT_EQ(played(), (std::vector<std::string>{"play:EndMusic"}));
  // The source's own clip is swapped here, unlike with PlayRaceEndSound, where EndMusic is heard
  // as a one-shot.
  EXPECT_EQ(audio->clip(), cam->EndMusic);
  EXPECT_TRUE(audio->is_playing());
  // 1 s of game time at scale 0.5 is 2 s of frames.
  const double real_start = e.time().real_time;
  while (e.time().time_scale != 1.0f && e.time().real_time - real_start < 5) step();
  // The slack is one 0.02 s frame, because the change is only looked for between steps.
  EXPECT_NEAR(e.time().real_time - real_start, 2.0, 0.021);
}

TEST_F(CameraTest, FinishStoresTheValueStopsAudioAndRestoresTime) {
  step();
  audio->play();
  mixer.clear_played();
  e.time().time_scale = 0.5f;
  send(msg::TotalDamage, 3);
  EXPECT_EQ(cam->myvalueconverted, 3);
  EXPECT_TRUE(cam->carexploded);
  EXPECT_FALSE(audio->is_playing());
  EXPECT_TRUE(played().empty());
  step(49);  // 0.49 s of game time
  EXPECT_EQ(e.time().time_scale, 0.5f);
  // 49 + 52 = 101 frames of 0.01 s game time make 1.01 s, so the restore falls after 0.49 s and no
  // later than 1.01 s.
  step(52);
  EXPECT_EQ(e.time().time_scale, 1.0f);
}

TEST_F(CameraTest, EndMusicSwitchesTheCameraOffAfterTheClip) {
  step();
  mixer.clear_played();
  send(msg::PlayRaceEndSound);
  EXPECT_TRUE(cam->carexploded);
  EXPECT_EQ(played(), (std::vector<std::string>{"one_shot:EndMusic"}));
  // The two runs bracket the 3 s clip: still on at 2.9 s, off by 3.1 s.
  e.run_for(2.9, 0.02f);
  EXPECT_TRUE(camera_object->active_self());
  e.run_for(0.2, 0.02f);
  EXPECT_FALSE(camera_object->active_self());
}

TEST_F(CameraTest, ATruckThatIsGoneLeavesTheCameraWhereItIs) {
  step();
  const Vec3 p = camera_position();
  e.destroy(truck);
  // More than one frame, to cover those that run with a target that no longer exists.
  step(10);
  EXPECT_EQ(camera_position(), p);
}

TEST(CameraInAPhysicsWorld, FollowsAMovingTruckWithItsOwnKinematicBody) {
  engine::Engine e;
  engine::PhysicsWorld world;
  e.add_system(&world);
  engine::GameObject* truck = nullptr;
  engine::GameObject* camera = nullptr;
  SpringFollowCamera* cam = nullptr;
  e.build([&] {
    truck = e.create_object("Truck");
    truck->transform().set_position(Vec3(0, 2, 0));
    truck->add_component<engine::BoxCollider>();
    auto* body = truck->add_component<engine::Rigidbody>();
    // Keeps the truck at y 2, so the camera's height goal stays at 3.
    body->set_use_gravity(false);
    body->set_velocity(Vec3(0, 0, 25));
    camera = e.create_object("Camera");
    camera->transform().set_position(Vec3(4, 3, 0));
    camera->add_component<engine::Rigidbody>()->set_is_kinematic(true);
    cam = camera->add_component<SpringFollowCamera>();
    cam->target = truck;
  });
  e.step(0.02f);
  camera->send(msg::Forward);
  e.run_for(2.0, 0.02f);
  // Nothing above assigns MyRig, so the component must have found the camera's body by itself.
  EXPECT_NE(cam->MyRig.get(), nullptr);
  EXPECT_NEAR(cam->CarSpeed, 2.5f, 0.01f);
  EXPECT_EQ(cam->whichdirection, -2);
  const Vec3 p = camera->transform().position();
  // With the truck at 50 the goal is 52, and the spring trails it by 25 x 0.3 = 7.5, which puts
  // the camera near 44.5.
  const float truck_z = truck->transform().position().z;
  // 2 s at 25 is about 50 units; the bound proves that physics really moved the truck before the
  // lag is measured.
  EXPECT_GT(truck_z, 45.0f);
  EXPECT_FLOAT_EQ(p.x, 4.0f);
  // A critically damped spring trails a steadily moving goal by speed x smoothing time.
  EXPECT_NEAR(p.z, truck_z + 2 - 25 * 0.3f, 0.5f);
  EXPECT_NEAR(p.y, 3.0f, 0.01f);
}

}  // namespace
}  // namespace game
