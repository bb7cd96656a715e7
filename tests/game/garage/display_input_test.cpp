// The display truck's touch handling: drags set the turning and camera speeds (never add to them),
// both slow down frame by frame, the camera stays between heights 0 and 3, the truck turns by
// itself after about 150 idle frames unless switched off, swipes become the panel's browsing
// messages, and the room's spinning tyre.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/gesture_status.hpp"
#include "engine/ui/input_feed.hpp"
#include "game/garage/display_input.hpp"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Heading about the up axis in degrees, and the turn between two headings in (-180, 180].
float heading(const engine::Transform& t) {
  const engine::Vec3 f = t.local_rotation() * engine::Vec3(0, 0, 1);
  return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
}
float turned(float from, float to) {
  float d = to - from;
  while (d > 180) d -= 360;
  while (d <= -180) d += 360;
  return d;
}
// The heading change of a turn by `degrees` as the components make it (in front of the rotation).
float heading_of_turn(float degrees) {
  const engine::Quat q = engine::math::angle_axis(degrees, engine::math::kUp);
  const engine::Vec3 f = q * engine::Vec3(0, 0, 1);
  return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
}

class DisplayInput : public testing::Test {
 protected:
  // Steps one frame and gives the heading change of `t` over it.
  float frame_turn(engine::Transform& t) {
    const float before = heading(t);
    e.step(kFrame);
    return turned(before, heading(t));
  }

  engine::Engine e;
  engine::ui::ScriptedInput input;
  engine::ui::InputSourceScope scope{input};
  engine::ui::UiRootParts ui = engine::ui::make_ui_root(e);
};

TEST_F(DisplayInput, ADragSetsTheTruckTurningAndItSlowsToAStop) {
  engine::GameObject* truck = e.create_object("Truck");
  auto* area = engine::ui::add_widget<engine::ui::HitBox>(ui.parent(), "Area", {0, 0});
  auto* spin = area->game_object().add_component<SpinWithMouseMine>();
  spin->target = truck;
  e.step(kFrame);
  const float sign = heading_of_turn(-1) > 0 ? 1.0f : -1.0f;  // the heading change of a turn by -1

  area->game_object().send("OnDrag", engine::Vec3(-20, 0, 0));
  EXPECT_FLOAT_EQ(spin->CurYValue, 5);  // -0.5 x -20 = 10, clamped
  std::vector<float> turns;
  for (int i = 0; i < 60; ++i) turns.push_back(frame_turn(truck->transform()));
  // 5, 4.9, ... down to 0.2 or 0.1 (single-precision steps of 0.1), then the slowing rule sets 0.
  for (int i = 0; i < 48; ++i) EXPECT_NEAR(turns[i] * sign, 5 - 0.1f * static_cast<float>(i), 2e-3f) << i;
  for (int i = 48; i < 50; ++i) EXPECT_LE(turns[i] * sign, 0.2f + 2e-3f) << i;
  for (int i = 50; i < 60; ++i) EXPECT_NEAR(turns[i], 0, 1e-4f) << i;
  EXPECT_EQ(spin->CurYValue, 0);

  // A second drag replaces the speed instead of adding to it.
  area->game_object().send("OnDrag", engine::Vec3(-4, 0, 0));
  e.step(kFrame);
  area->game_object().send("OnDrag", engine::Vec3(6, 0, 0));
  EXPECT_FLOAT_EQ(spin->CurYValue, -3);
  EXPECT_FLOAT_EQ(spin->idleTimer, 0);
}

TEST_F(DisplayInput, WithoutATargetItsOwnObjectTurnsAtOnceAndNeverSlows) {
  engine::GameObject* own = e.create_object("Own");
  auto* spin = own->add_component<SpinWithMouseMine>();
  spin->autoTimer = 0;
  e.step(kFrame);
  const float sign = heading_of_turn(-1) > 0 ? 1.0f : -1.0f;
  const float before = heading(own->transform());
  own->send("OnDrag", engine::Vec3(-8, 0, 0));
  // By -0.5 x -8 = +4 degrees, at once: the opposite way of a turn by -1.
  EXPECT_NEAR(turned(before, heading(own->transform())) * sign, -4, 1e-3f);
  spin->CurYValue = 2;
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(frame_turn(own->transform()) * sign, 1, 1e-3f) << i;
  EXPECT_FLOAT_EQ(spin->CurYValue, 2);
}

TEST_F(DisplayInput, TheTruckTurnsByItselfAfterAboutOneHundredFiftyIdleFrames) {
  struct Case {
    float autoTimer;
    int touches;
    bool turns;
  };
  for (const Case c : {Case{3, 0, true}, Case{0, 0, false}, Case{-1, 0, false}, Case{3, 1, false}}) {
    engine::GameObject* truck = e.create_object("Truck");
    auto* spin = e.create_object("Spin")->add_component<SpinWithMouseMine>();
    spin->target = truck;
    spin->autoTimer = c.autoTimer;
    input.touches = c.touches;
    int first = -1;
    for (int i = 0; i < 400 && first < 0; ++i)
      if (std::abs(frame_turn(truck->transform())) > 0) first = i;
    if (c.turns) {
      EXPECT_GE(first, 145) << c.autoTimer;
      EXPECT_LE(first, 155) << c.autoTimer;
    } else {
      EXPECT_EQ(first, -1) << c.autoTimer << " touches " << c.touches;
    }
    e.destroy(truck);
    e.destroy(&spin->game_object());
    input.touches = 0;
  }
}

TEST_F(DisplayInput, ATouchResetsTheIdleCounter) {
  auto* spin = e.create_object("Spin")->add_component<SpinWithMouseMine>();
  spin->target = e.create_object("Truck");
  e.run_frames(100, kFrame);
  EXPECT_NEAR(spin->idleTimer, 2.0f, 0.05f);
  input.touches = 1;
  e.step(kFrame);
  EXPECT_EQ(spin->idleTimer, 0);
}

TEST_F(DisplayInput, TheCameraRisesWithADragDownAndStaysBetweenZeroAndThree) {
  engine::GameObject* camera = e.create_object("Camera");
  engine::GameObject* truck = e.create_object("Truck");
  truck->transform().set_position({0, 1, 10});
  auto* area = engine::ui::add_widget<engine::ui::HitBox>(ui.parent(), "Area", {0, 0});
  auto* pan = area->game_object().add_component<PanWithMouseMine>();
  pan->target = camera;
  pan->CarToLookAt = truck;
  e.step(kFrame);
  area->game_object().send("OnDrag", engine::Vec3(0, -100, 0));
  EXPECT_FLOAT_EQ(pan->CurYValue, 0.5f);
  std::vector<float> heights{camera->transform().local_position().y};
  for (int i = 0; i < 12; ++i) {
    e.step(kFrame);
    heights.push_back(camera->transform().local_position().y);
  }
  EXPECT_NEAR(heights[1] - heights[0], 0.5f, 1e-5f);
  EXPECT_NEAR(heights[2] - heights[1], 0.499f, 1e-5f);
  EXPECT_NEAR(heights[3] - heights[2], 0.498f, 1e-5f);
  EXPECT_FLOAT_EQ(heights.back(), 3);  // reached the top and stays
  // Facing the truck.
  const engine::Vec3 to_truck = engine::math::normalized(truck->transform().position() -
                                                         camera->transform().position());
  EXPECT_GT(glm::dot(camera->transform().forward(), to_truck), 0.999f);

  // However far the drag goes up, never below 0.
  for (float dy : {100.0f, 5000.0f, 1e6f}) {
    area->game_object().send("OnDrag", engine::Vec3(0, dy, 0));
    e.run_frames(30, kFrame);
    EXPECT_GE(camera->transform().local_position().y, 0) << dy;
    EXPECT_LE(camera->transform().local_position().y, 3) << dy;
  }
  EXPECT_FLOAT_EQ(camera->transform().local_position().y, 0);
}

TEST_F(DisplayInput, TheCameraSpeedSlowsToZeroNearTheStop) {
  engine::GameObject* camera = e.create_object("Camera");
  camera->transform().set_position({0, 1, 0});
  auto* pan = e.create_object("Pan")->add_component<PanWithMouseMine>();
  pan->target = camera;
  pan->CurYValue = 0.0105f;  // one slowing step leaves 0.0095, 0.01 or less: stop
  e.step(kFrame);
  EXPECT_EQ(pan->CurYValue, 0);
  pan->CurYValue = -0.0105f;
  e.step(kFrame);
  EXPECT_EQ(pan->CurYValue, 0);
}

TEST_F(DisplayInput, ADragReleasedOverAButtonPressesNothing) {
  auto* area = engine::ui::add_widget<engine::ui::HitBox>(ui.parent(), "Area", {0, 0});
  area->size = {1280, 720};
  area->depth = -5;
  area->game_object().add_component<SpinWithMouseMine>()->target = e.create_object("Truck");
  area->game_object().add_component<PanWithMouseMine>();
  auto* button = engine::ui::add_widget<engine::ui::Button>(ui.parent(), "Button", {0, 0});
  button->size = {200, 100};
  int clicks = 0;
  button->add_on_click([&] { ++clicks; });
  const engine::Vec2 screen{1280, 720};
  // A plain tap on the button presses it.
  ui.camera->process({0, engine::ui::PointerPhase::Began, {640, 360}}, screen);
  ui.camera->process({0, engine::ui::PointerPhase::Ended, {640, 360}}, screen);
  EXPECT_EQ(clicks, 1);
  // Down on the drag area, dragged over the button, up there: no click, however the touch ends.
  ui.camera->process({0, engine::ui::PointerPhase::Began, {200, 360}}, screen);
  ui.camera->process({0, engine::ui::PointerPhase::Moved, {420, 360}}, screen);
  ui.camera->process({0, engine::ui::PointerPhase::Moved, {640, 360}}, screen);
  ui.camera->process({0, engine::ui::PointerPhase::Ended, {640, 360}}, screen);
  EXPECT_EQ(clicks, 1);
}

// The panel stand-in: writes down the messages it answers.
class SwipeReceiver final : public engine::Behaviour {
 public:
  SwipeReceiver() {
    on("GoRight", &SwipeReceiver::GoRight);
    on("GoLeft", &SwipeReceiver::GoLeft);
  }
  void GoRight() { got.push_back("GoRight"); }
  void GoLeft() { got.push_back("GoLeft"); }
  std::vector<std::string> got;
};

TEST_F(DisplayInput, SwipesBecomeTheBrowsingMessagesAfterTheStatusLine) {
  e.create_object("Gestures")->add_component<engine::ui::GestureKit>();
  auto* panel = e.create_object("Panel")->add_component<SwipeReceiver>();
  engine::GameObject* holder = e.create_object("Swipes");
  auto* display = holder->add_component<engine::ui::GestureStatusDisplay>();
  auto* swipes = holder->add_component<OneFingerSwipeMenu>();
  swipes->Menu = &panel->game_object();
  e.step(kFrame);
  ASSERT_TRUE(swipes->listening());

  struct Case {
    engine::ui::SwipeDirection direction;
    const char* status;
    const char* message;
  };
  using D = engine::ui::SwipeDirection;
  for (const Case c :
       {Case{D::Right, "Swiped Right with finger 0", "GoRight"}, Case{D::Left, "Swiped Left with finger 0", "GoLeft"},
        Case{D::Up, "Swiped Up with finger 0", ""}, Case{D::Down, "Swiped Down with finger 0", ""},
        Case{D::None, "Swiped None with finger 0", ""}}) {
    panel->got.clear();
    swipes->on_swipe({0, {0, 0}, c.direction, 900, {0, 0}});
    EXPECT_EQ(display->status(), c.status);
    EXPECT_EQ(panel->got, c.message[0] ? std::vector<std::string>{c.message} : std::vector<std::string>{});
  }

  // Through the recognizer: a quick stroke to the right with finger 0.
  panel->got.clear();
  input.touch(0, engine::ui::PointerPhase::Began, {300, 300}, 0.0);
  e.step(kFrame);
  input.touch(0, engine::ui::PointerPhase::Ended, {600, 310}, 0.1);
  e.step(kFrame);
  EXPECT_EQ(panel->got, std::vector<std::string>{"GoRight"});

  // Disabled (its view hidden), it stops listening.
  holder->set_active(false);
  EXPECT_FALSE(swipes->listening());
  input.touch(0, engine::ui::PointerPhase::Began, {600, 300}, 0.2);
  e.step(kFrame);
  input.touch(0, engine::ui::PointerPhase::Ended, {300, 300}, 0.3);
  e.step(kFrame);
  EXPECT_EQ(panel->got, std::vector<std::string>{"GoRight"});
}

TEST_F(DisplayInput, WithoutAStatusDisplayOneErrorLineAndSwipesStillBrowse) {
  e.create_object("Gestures")->add_component<engine::ui::GestureKit>();
  auto* panel = e.create_object("Panel")->add_component<SwipeReceiver>();
  engine::log::Capture log;
  auto* swipes = e.create_object("Swipes")->add_component<OneFingerSwipeMenu>();
  swipes->Menu = &panel->game_object();
  e.run_frames(3, kFrame);
  EXPECT_EQ(log.count("no gesture status display"), 1u);
  swipes->on_swipe({0, {0, 0}, engine::ui::SwipeDirection::Left, 900, {0, 0}});
  EXPECT_EQ(panel->got, std::vector<std::string>{"GoLeft"});
}

TEST_F(DisplayInput, TheWheelTurnsBySpeedTimesFrameTimeAndJumpsOnlyWhenNearlyStill) {
  engine::PhysicsWorld world;
  e.add_system(&world);
  engine::GameObject* tyre = e.create_object("Tyre");
  auto* body = tyre->add_component<engine::Rigidbody>();
  body->set_use_gravity(false);
  auto* wheel = tyre->add_component<RotateWheel>();
  EXPECT_FLOAT_EQ(wheel->m_speed, 10);
  EXPECT_FLOAT_EQ(wheel->m_jumpForce, 10);
  e.step(kFrame);
  const engine::Quat before = tyre->transform().local_rotation();
  e.step(kFrame);
  const engine::Quat step = tyre->transform().local_rotation() * engine::math::inverse(before);
  const float angle = 2 * std::acos(std::min(1.0f, std::abs(step.w))) * 180.0f / 3.14159265f;
  EXPECT_NEAR(angle, 10 * kFrame, 1e-2f);
  // About its own right direction: the right axis does not move.
  EXPECT_GT(glm::dot(tyre->transform().right(), before * engine::math::kRight), 0.9999f);

  for (const float speed : {0.05f, 0.5f}) {
    body->set_velocity({speed, 0, 0});
    wheel->Jump();
    e.run_frames(3, kFrame);
    if (speed < 0.1f)
      EXPECT_GT(body->velocity().y, 0) << speed;
    else
      EXPECT_FLOAT_EQ(body->velocity().y, 0) << speed;
    body->set_velocity({0, 0, 0});
  }
  e.remove_system(&world);
}

}  // namespace
}  // namespace game
