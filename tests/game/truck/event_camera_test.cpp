// SpringFollowCameraEvent on a headless engine, loaded under the scene names that decide its
// lead: the lead after "Forward" by level kind and speed, the zoom cycle and its stored step, the
// last values kept at a truck coordinate of 0, "LookAtMe" without a turn, and the 3 s end.
#include "game/truck/cameras/spring_follow_camera_event.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "game/common/keys.hpp"
#include "game/common/messages.hpp"

namespace game {
namespace {

using engine::Vec3;

class EventCameraTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::set_size(1280, 720);
    engine::prefs().delete_all();
    e.set_scene_registry(&registry);
  }
  void TearDown() override { engine::Screen::set_size(1280, 720); }

  // The truck at z 10 (a body that reports its velocity but, with no physics world, stays put) and
  // the camera beside it, under `scene`.
  void load(const std::string& scene) {
    registry.add(scene, 1, [this](engine::Engine& en) {
      truck = en.create_object("TruckBody");
      truck->transform().set_position(Vec3(0, 2, 10));
      truck_body = truck->add_component<engine::Rigidbody>();
      camera_object = en.create_object("Camera");
      camera_object->transform().set_position(Vec3(4, 3, 10));
      lens = camera_object->add_component<engine::Camera>();
      audio = camera_object->add_component<engine::AudioSource>();
      audio->play_on_awake = false;
      camera_object->add_component<engine::Rigidbody>()->set_is_kinematic(true);
      cam = camera_object->add_component<SpringFollowCameraEvent>();
      cam->target = truck;
      cam->camerasound = engine::AudioClip::create("Click", 4800, 1, 48000);
      // Longer than the fixed 3 s end, so the end cannot be the clip's length.
      cam->EndMusic = engine::AudioClip::create("EndMusic", 10 * 48000, 1, 48000);
    });
    e.load_scene(scene);
    step();
  }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) e.step(0.02f);
  }
  Vec3 camera_position() const { return camera_object->transform().position(); }
  void send(std::string_view name, const engine::Value& v = {}) { camera_object->send(name, v); }
  std::vector<std::string> played() const {
    std::vector<std::string> out;
    for (const engine::PlayRecord& r : mixer.played_by(*audio))
      out.push_back((r.one_shot ? "one_shot:" : "play:") + r.clip);
    return out;
  }

  engine::Engine e;
  engine::SceneRegistry registry;
  engine::AudioSystem mixer{&e, {engine::AudioBackend::Silent}};
  engine::GameObject* truck = nullptr;
  engine::Rigidbody* truck_body = nullptr;
  engine::GameObject* camera_object = nullptr;
  engine::Camera* lens = nullptr;
  engine::AudioSource* audio = nullptr;
  SpringFollowCameraEvent* cam = nullptr;
};

TEST_F(EventCameraTest, LeadAfterForwardByLevelKindAndSpeed) {
  struct Case {
    const char* scene;
    float speed;
    bool forward;
    float ahead;  // camera z - truck z once settled
  };
  const Case cases[] = {
      {"RacingStreetScene01", 20, true, 18},
      {"RacingScene01", 20, true, 5},
      {"RacingScene5", 20, true, 5},
      {"RacingEvent07", 20, true, 5},
      {"Event01", 20, true, 2},
      {"RacingScene01", 60, true, 10},
      {"Event01", 60, true, 2},
      {"FreeStyleEvent01", 60, true, 2},
      {"RacingJamEvent01", 60, true, 2},
      {"RacingScene01", 60, false, 0},
      {"Event01", 60, false, 0},
      {"RacingStreetScene02", 20, false, 13},
  };
  for (const Case& c : cases) {
    load(c.scene);
    if (c.forward) send(msg::Forward);
    truck_body->set_velocity(Vec3(0, 0, c.speed));
    step(400);
    EXPECT_NEAR(camera_position().z - 10, c.ahead, 1e-2f) << c.scene << " at " << c.speed;
    EXPECT_FLOAT_EQ(camera_position().x, 4) << c.scene;
    EXPECT_NEAR(camera_position().y, 3, 1e-3f) << c.scene;
  }
}

TEST_F(EventCameraTest, ZoomStepsThroughFourFieldsOfViewAndStoresTheStep) {
  struct Case {
    int width;
    std::vector<float> fovs;
  };
  for (const Case& c : {Case{1280, {75, 85, 75, 65, 75}}, Case{2048, {85, 95, 85, 75, 85}}}) {
    engine::Screen::set_size(c.width, 720);
    load("Event01");
    EXPECT_EQ(lens->field_of_view, c.width == 2048 ? 70 : 60);  // every level starts at step 1
    mixer.clear_played();
    std::vector<float> seen;
    for (int i = 0; i < 5; ++i) {
      send(msg::Zoom);
      seen.push_back(lens->field_of_view);
    }
    EXPECT_EQ(seen, c.fovs) << c.width;
    EXPECT_EQ(cam->camerazoom, 2);
    EXPECT_EQ(engine::prefs().get_int(keys::CameraZoom), 2);
    EXPECT_EQ(played(), std::vector<std::string>(5, "one_shot:Click"));
  }
}

TEST_F(EventCameraTest, RotateResetsTheZoomStep) {
  load("Event01");
  send(msg::Zoom);
  send(msg::Zoom);
  EXPECT_EQ(lens->field_of_view, 85);
  send(msg::rotate);
  send(msg::Zoom);
  EXPECT_EQ(lens->field_of_view, 75);
}

TEST_F(EventCameraTest, ATruckCoordinateOfExactlyZeroKeepsTheLastValues) {
  load("RacingEvent01");
  truck->transform().set_position(Vec3(0, 2, 30));
  step(50);
  const Vec3 before = camera_position();
  EXPECT_GT(before.z, 20);
  truck->transform().set_position(Vec3(0, 2, 0));  // z exactly 0
  step(20);
  EXPECT_FLOAT_EQ(camera_position().z, before.z);
  EXPECT_NEAR(camera_position().y, 3, 1e-3f);
  truck->transform().set_position(Vec3(0, 0, 30));  // y exactly 0
  step(20);
  EXPECT_NEAR(camera_position().y, 3, 1e-3f);
  EXPECT_FLOAT_EQ(cam->newPositiony, camera_position().y);
  EXPECT_FLOAT_EQ(cam->newPosition, camera_position().z);
}

TEST_F(EventCameraTest, LookAtMeFreezesWithoutTurning) {
  load("Event01");
  engine::GameObject* wreck = e.create_object("Wreck");
  wreck->transform().set_position(Vec3(0, 3, 10));
  const engine::Quat before = camera_object->transform().rotation();
  send(msg::LookAtMe);
  EXPECT_TRUE(cam->carexploded);
  send(msg::LookAtMe, wreck->ref());  // even with a transform it does not turn
  EXPECT_EQ(camera_object->transform().rotation(), before);
  const Vec3 frozen = camera_position();
  truck->transform().set_position(Vec3(0, 8, 60));
  step(50);
  EXPECT_EQ(camera_position(), frozen);
}

TEST_F(EventCameraTest, EndMusicOnceThenOffAfterThreeSecondsOfGameTime) {
  load("RacingEvent01");
  mixer.clear_played();
  e.time().time_scale = 0.5f;
  send(msg::PlayRaceEndSound);
  EXPECT_TRUE(cam->carexploded);
  EXPECT_EQ(played(), (std::vector<std::string>{"one_shot:EndMusic"}));
  // Frames of 0.02 s at scale 0.5: 3 s of game time is 6 s of frames.
  step(145);
  EXPECT_TRUE(camera_object->active_self());  // past the clip-free 2.9 s of frames
  step(150);
  EXPECT_TRUE(camera_object->active_self());  // 5.9 s
  step(10);
  EXPECT_FALSE(camera_object->active_self());  // 6.1 s
  EXPECT_EQ(played().size(), 1u);
}

}  // namespace
}  // namespace game
