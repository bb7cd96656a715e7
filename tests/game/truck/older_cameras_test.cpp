// The multiplayer follow camera and the five small cameras on a headless engine: the z-only
// follow, the end routines with their cards and the one cash write, the orbit, the viewer's
// clamp, idle turn and drags, the target it makes, and the tilt rolls.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/common/handoff.hpp"
#include "game/common/keys.hpp"
#include "game/common/messages.hpp"
#include "game/truck/cameras/small_cameras.hpp"
#include "game/truck/cameras/spring_follow_camera_multiplayer.hpp"

namespace game {
namespace {

using engine::Vec3;
namespace m = engine::math;

// Counts the "FadeIn" its card object gets.
class FadeInbox final : public engine::Behaviour {
 public:
  FadeInbox() { on(msg::FadeIn, &FadeInbox::FadeIn); }
  int fades = 0;
  // Game time of the latest FadeIn; -1 until one arrives.
  float at = -1;

 private:
  void FadeIn() {
    ++fades;
    at = engine::Time::time();
  }
};

// Position and tilt default to zero, so a call fills in just what its kind of event needs.
engine::InputEvent ev(engine::InputEvent::Kind kind, engine::Vec2 position = engine::Vec2(0), Vec3 tilt = Vec3(0)) {
  engine::InputEvent e;
  e.kind = kind;
  e.position = position;
  e.tilt = tilt;
  return e;
}

// Counts by exact name over the whole engine, which lets a test show that a second object was not
// made.
std::size_t named(const engine::Engine& e, std::string_view name) {
  std::size_t n = 0;
  for (const engine::GameObject* g : e.objects()) n += g->name == name;
  return n;
}

// The engine owns the objects and components; inbox holds plain pointers to the card listeners in
// the order follow_camera made them.
class OlderCameraTest : public testing::Test {
 protected:
  // The handoff values are global and outlive a test, so they are reset on both sides of it, and
  // the prefs go to memory.
  void SetUp() override {
    engine::prefs_use_memory();
    reset_handoff_values();
    e.add_system(&input);
  }
  // The time scale is global too: a test that leaves it at 0.3 would slow down the next one.
  void TearDown() override {
    engine::Time::set_time_scale(1);
    reset_handoff_values();
  }
  // Steps are 1/60 s before the time scale: 60 frames are 1 s of game time at scale 1 and 0.3 s at
  // scale 0.3.
  void frames(int n) { e.run_frames(n, 1.0f / 60.0f); }

  // Builds a truck at z 30 and a camera beside it at the same z, with the target and both cards
  // set before the first frame runs. Each call adds two listeners to inbox, so a test that calls
  // it again has to clear the list first.
  SpringFollowCameraMultiPlayer* follow_camera(engine::GameObject*& truck) {
    truck = e.create_object("Player");
    truck->transform().set_position({0, 1, 30});
    engine::GameObject* c = e.create_object("Camera");
    c->transform().set_position({12, 4, 30});
    auto* cam = c->add_component<SpringFollowCameraMultiPlayer>();
    cam->target = truck;
    // This order fixes the indices used by the tests: inbox[0] is the gameover card and inbox[1]
    // the totaldamage card.
    for (auto* card : {&cam->gameover, &cam->totaldamage}) {
      engine::GameObject* g = e.create_object("Card");
      *card = g->add_component<engine::ui::ScreenTexture>();
      inbox.push_back(g->add_component<FadeInbox>());
    }
    return cam;
  }

  engine::Engine e;
  engine::InputSystem input;
  std::vector<FadeInbox*> inbox;
};

TEST_F(OlderCameraTest, FollowsAlongZOnlyFiveAheadAndZeroAtZero) {
  engine::GameObject* truck = nullptr;
  auto* cam = follow_camera(truck);
  frames(1);
  EXPECT_EQ(cam->whichdirection, 5);
  EXPECT_FALSE(cam->gameover->enabled());
  EXPECT_FALSE(cam->totaldamage->enabled());
  truck->transform().set_position({0, 9, 60});  // a jump: the camera keeps its height
  // Four seconds let the easing settle at the truck's z plus the lead: 60 + 5 = 65.
  frames(240);
  Vec3 p = cam->transform().position();
  EXPECT_FLOAT_EQ(p.x, 12);
  EXPECT_FLOAT_EQ(p.y, 4);
  EXPECT_NEAR(p.z, 65, 0.05f);
  // After Backward the camera settles 10 ahead instead of 5: 60 + 10 = 70.
  engine::send(&cam->game_object(), msg::Backward);
  frames(240);
  EXPECT_NEAR(cam->transform().position().z, 70, 0.05f);
  // At a truck z of exactly 0 the lead is dropped and nothing is eased: one frame takes the camera
  // from about 70 to 0, not towards 10.
  truck->transform().set_position({0, 1, 0});
  frames(1);
  EXPECT_FLOAT_EQ(cam->transform().position().z, 0);
}

TEST_F(OlderCameraTest, TheFinishStoresTheCashOnlyWithoutALevelControllerAndShowsItsCard) {
  for (bool stores : {true, false}) {
    // Starts each pass with an empty store; otherwise the cash key written in the first pass would
    // still be there when the second expects none.
    engine::prefs_use_memory();
    // Keeps indices 0 and 1 pointing at the cards of this pass.
    inbox.clear();
    engine::GameObject* truck = nullptr;
    auto* cam = follow_camera(truck);
    cam->StoreCash = stores;
    // The first frame starts the camera and hides both cards, so a card seen enabled later was
    // shown by the end routine.
    frames(1);
    handoff::Car::Cash = 777;
    // Slow motion is set on purpose: the routine has to bring the scale back to 1 by itself.
    engine::Time::set_time_scale(0.3f);
    const float t0 = engine::Time::time();
    // No frame runs between this send and the checks below, so the cash has to be written inside
    // the call.
    engine::send(&cam->game_object(), msg::TotalDamage, 0);
    EXPECT_EQ(engine::prefs().has_key(keys::MyCash), stores);  // before its first wait
    if (stores) {
      EXPECT_EQ(engine::prefs().get_int(keys::MyCash), 777);
    }
    frames(200);
    EXPECT_TRUE(cam->carexploded);
    EXPECT_FLOAT_EQ(engine::Time::time_scale(), 1);
    EXPECT_TRUE(cam->totaldamage->enabled());
    EXPECT_FALSE(cam->gameover->enabled());
    EXPECT_EQ(inbox[1]->fades, 1);
    EXPECT_EQ(inbox[0]->fades, 0);
    // The wait is measured in game time, and the tolerance is a little under two frames.
    EXPECT_NEAR(inbox[1]->at - t0, 1, 0.03f);
    // The engine lives on through both passes, so the first camera is switched off before the
    // second is built.
    cam->game_object().set_active(false);
  }
}

TEST_F(OlderCameraTest, TheWreckEndOrbitsTheTruckAtTwentyDegreesASecondOfGameTime) {
  engine::GameObject* truck = nullptr;
  auto* cam = follow_camera(truck);
  frames(1);
  engine::send(&cam->game_object(), msg::LookAtMe);
  EXPECT_TRUE(cam->carexploded);
  // The orbit needs its own message; LookAtMe alone starts the end routine and its wait.
  engine::send(&cam->game_object(), msg::rotate);
  engine::Time::set_time_scale(0.3f);
  frames(180);  // 0.9 s of game time: the wait of 1 s is not over
  EXPECT_EQ(inbox[0]->fades, 0);
  // 210 frames at 0.3 make 1.05 s of game time, just past the wait.
  frames(30);
  EXPECT_EQ(inbox[0]->fades, 1);
  EXPECT_TRUE(cam->gameover->enabled());
  EXPECT_FALSE(engine::prefs().has_key(keys::MyCash));
  const Vec3 at = truck->transform().position();
  // Angle of the camera around the truck on the ground plane, in degrees, with 0 along +z. Height
  // plays no part.
  const auto bearing = [&] {
    const Vec3 d = cam->transform().position() - at;
    return std::atan2(d.x, d.z) * m::kRad2Deg;
  };
  const float before = bearing();
  frames(60);  // 1 s at time scale 1
  // delta_angle takes the short way round, so crossing 180 degrees does no harm, and fabs accepts
  // either direction of orbit.
  EXPECT_NEAR(std::fabs(m::delta_angle(before, bearing())), 20, 0.5f);
  const Vec3 to_truck = m::normalized(at - cam->transform().position());
  // A dot product above 0.999 means the view is within about 2.6 degrees of the truck.
  EXPECT_GT(glm::dot(cam->transform().forward(), to_truck), 0.999f);
}

TEST(SmallCameraRules, ClampAngle) {
  struct Case {
    float angle, expect;
  };
  // At most one full turn is taken off before the limit applies: -400 + 360 = -40, and 400 - 360 =
  // 40. The last row shows that it is one turn and not a full wrap: 720 - 360 = 360, which is cut
  // to 80, where a full wrap would give 0.
  const Case cases[] = {{-400, -40}, {400, 40}, {-100, -80}, {100, 80}, {30, 30}, {-361, -1}, {720, 80}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(camera::ClampAngle(c.angle, -80, 80), c.expect) << c.angle;
}

TEST_F(OlderCameraTest, TheViewerMakesOneTargetAndKeepsAGivenOne) {
  engine::GameObject* c = e.create_object("Viewer");
  c->transform().set_position({0, 0, -5});
  auto* v = c->add_component<CameraRotate>();
  frames(1);
  EXPECT_EQ(named(e, "Cam Target"), 1u);
  // Asserted because the next line goes through the pointer.
  ASSERT_TRUE(v->targetObject);
  // The made target lies five units ahead of the camera: from z -5 to z 0.
  EXPECT_NEAR(v->targetObject->position().z, 0, 1e-5f);
  // Switching the component off and on again must reuse the existing target, so the count below
  // stays at one.
  v->set_enabled(false);
  v->set_enabled(true);
  frames(1);
  EXPECT_EQ(named(e, "Cam Target"), 1u);
}

TEST_F(OlderCameraTest, TheViewerTurnsByItselfOnlyWhenAllowedAndHoldsItsPitchUnderDrags) {
  engine::GameObject* target = e.create_object("Truck");
  for (float onoff : {0.0f, 1.0f}) {
    engine::GameObject* c = e.create_object("Viewer");
    c->transform().set_position({0, 0, -5});
    auto* v = c->add_component<CameraRotate>();
    v->targetObject = target->transform();
    v->rotateOnOff = onoff;
    frames(1);
    const float x0 = v->xDeg;
    // Ten seconds without input: xDeg has to stay exactly the same with the switch at 0 and grow
    // by more than a degree with it at 1.
    frames(600);
    if (onoff == 0)
      EXPECT_FLOAT_EQ(v->xDeg, x0);
    else
      EXPECT_GT(v->xDeg, x0 + 1);
    // Input is shared by the whole engine, so the finished viewer is switched off before the next
    // one is made.
    c->set_active(false);
  }

  engine::GameObject* c = e.create_object("Viewer");
  c->transform().set_position({0, 0, -5});
  auto* v = c->add_component<CameraRotate>();
  v->targetObject = target->transform();
  frames(1);
  // A fixed seed gives the same drag path on each run, so a failure can be repeated.
  engine::random::seed(3);
  engine::Vec2 mouse{400, 300};
  // The pointer is placed before the button goes down, so the press itself brings no jump from the
  // origin.
  input.push(ev(engine::InputEvent::Kind::MouseMove, mouse));
  input.push(ev(engine::InputEvent::Kind::MouseDown, mouse));
  for (int i = 0; i < 300; ++i) {
    mouse += engine::Vec2(engine::random::range(-80.0f, 80.0f), engine::random::range(-200.0f, 200.0f));
    input.push(ev(engine::InputEvent::Kind::MouseMove, mouse));
    frames(1);
    // Asserting ends the test at the first frame outside the limits instead of reporting up to 300
    // of them.
    ASSERT_GE(v->yDeg, -80);
    ASSERT_LE(v->yDeg, 80);
    // The target sits at the origin, so the camera's distance from there is the orbit radius, and
    // dragging must not change it.
    EXPECT_NEAR(m::distance(c->transform().position(), Vec3(0)), v->currentDistance, 1e-3f);
  }
}

// The drag turns 0.4 degrees per pixel: 100 x 0.4 = 40. Move, press and drag each get a frame of
// their own, so the 100 pixels are the only movement made while the button is held.
TEST_F(OlderCameraTest, AHundredPixelDragTurnsTheViewerFortyDegrees) {
  engine::GameObject* target = e.create_object("Truck");
  engine::GameObject* c = e.create_object("Viewer");
  c->transform().set_position({0, 0, -5});
  auto* v = c->add_component<CameraRotate>();
  v->targetObject = target->transform();
  frames(1);
  const float x0 = v->xDeg;
  input.push(ev(engine::InputEvent::Kind::MouseMove, {300, 300}));
  frames(1);
  input.push(ev(engine::InputEvent::Kind::MouseDown, {300, 300}));
  frames(1);
  input.push(ev(engine::InputEvent::Kind::MouseMove, {400, 300}));
  frames(1);
  EXPECT_NEAR(v->xDeg - x0, 40, 1e-3f);
}

TEST_F(OlderCameraTest, CarCamAroundCirclesAtGroundHeightAndLooksAtTheGroundPoint) {
  engine::GameObject* target = e.create_object("Truck");
  target->transform().set_position({2, 6, 3});
  engine::GameObject* c = e.create_object("Around");
  c->transform().set_position({0, 1.25f, 0});  // the target's height does not pull it up
  auto* a = c->add_component<CarCamAround>();
  a->target = target->transform();
  // Ten seconds at one degree per second give a rot of 10; the tolerance is about one frame's
  // turn.
  frames(600);
  EXPECT_NEAR(a->rot, 10, 0.02f);
  EXPECT_NEAR(c->transform().position().y, 1.25f, 0.01f);
  // The camera looks at the target's x and z with height 0, so the truck's own height of 6 is left
  // out of the aim.
  const Vec3 to_ground = m::normalized(Vec3(2, 0, 3) - c->transform().position());
  EXPECT_GT(glm::dot(c->transform().forward(), to_ground), 0.9999f);
}

TEST_F(OlderCameraTest, ASmallTiltRollsCameraControlButNotCameraFollowZOnly) {
  engine::GameObject* a = e.create_object("Control");
  a->add_component<CameraControl>();
  engine::GameObject* b = e.create_object("FollowZOnly");
  b->add_component<CameraFollowZOnly>();
  input.push(ev(engine::InputEvent::Kind::Tilt, {}, {0, 0.005f, 0}));
  frames(1);
  // Read after a first frame with the tilt already applied, so the check covers the ten following
  // frames: 0.15 degrees each, 1.5 in all.
  const float roll0 = a->transform().euler_angles().z;
  frames(10);
  EXPECT_NEAR(m::delta_angle(roll0, a->transform().euler_angles().z), 1.5f, 1e-3f);
  EXPECT_FLOAT_EQ(b->transform().euler_angles().z, 0);
  // The follow camera ignored a tilt of 0.005 but answers 0.5, so its threshold lies between the
  // two.
  input.push(ev(engine::InputEvent::Kind::Tilt, {}, {0, 0.5f, 0}));
  frames(2);
  EXPECT_NEAR(b->transform().euler_angles().z, 1.3f, 1e-3f);
}

TEST_F(OlderCameraTest, LookAtCameraOnceOrEveryFrame) {
  engine::GameObject* cam = e.create_object("Cam");
  cam->transform().set_position({0, 0, 10});
  for (bool once : {true, false}) {
    engine::GameObject* board = e.create_object("Board");
    auto* l = board->add_component<LookAtCamera>();
    l->lookAtCamera = cam->transform();
    // Set after the component is added but before the first frame, which is early enough for the
    // flag to count.
    l->lookOnlyOnAwake = once;
    frames(1);
    EXPECT_GT(glm::dot(board->transform().forward(), Vec3(0, 0, 1)), 0.9999f);
    cam->transform().set_position({10, 0, 0});
    frames(1);
    // With the flag set, the board keeps facing +z, where the camera was at first; without it, the
    // board turns to +x after the moved camera.
    EXPECT_GT(glm::dot(board->transform().forward(), Vec3(once ? 0 : 1, 0, once ? 1 : 0)), 0.9999f) << once;
    // Puts the camera back so the second pass starts from the same place.
    cam->transform().set_position({0, 0, 10});
  }
}

}  // namespace
}  // namespace game
