// The states' event scenes loaded whole, with physics: one table of every event name with its
// list index, the level controller and the camera it carries (the same object as the truck's and
// the controller's camera), `IsArena` on the event truck, the lane the truck is held to and the
// difficulty key the track builder reads; and the event follow camera's lead in the scenes, where
// the gas pedal sends "Forward" and the scene's name decides how far ahead it looks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/gestures.hpp"
#include "game/common/keys.hpp"
#include "game/common/level_kind.hpp"
#include "game/common/scenes.hpp"
#include "game/level/car_deck.hpp"
#include "game/truck/cameras/spring_follow_camera_event.hpp"
#include "game/truck/cameras/tork_car_camera.hpp"
#include "game/truck/car_new_event.hpp"
#include "game/truck/tork_car_controller_v2.hpp"
#include "level_fixture.hpp"

namespace game::scenes::testing_levels {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kNoLane = std::numeric_limits<float>::quiet_NaN();

enum class Cam { Side, Event, Chase };

struct EventScene {
  const char* name;
  int index;
  Cam camera;
  bool arena;       // `IsArena` on the event truck
  float lane;       // the x the truck is held to, or none
  const char* key;  // the difficulty key the track builder reads, or none (no builder)
};

// Every event name, and three slot levels of the same builders: a race with the event follow
// camera, a free-style arena with the chase camera and a career level with the career's.
const EventScene kScenes[] = {
    {"Event01", 46, Cam::Event, false, 0, "EventDif1"},
    {"Event02", 47, Cam::Event, false, 0, "EventDif2"},
    {"Event03", 48, Cam::Event, false, 0, "EventDif3"},
    {"Event04", 49, Cam::Event, false, 0, "EventDif4"},
    {"Event05", 50, Cam::Event, false, 0, "EventDif5"},
    {"Event06", 51, Cam::Event, false, 0, "EventDif6"},
    {"Event07", 52, Cam::Event, false, 0, "EventDif7"},
    {"Event08", 53, Cam::Event, false, 0, "EventDif8"},
    {"Event09", 54, Cam::Event, false, 0, "EventDif9"},
    {"RacingEvent01", 55, Cam::Event, false, 4.5f, "RaceDif1"},
    {"RacingEvent02", 56, Cam::Event, false, 4.5f, "RaceDif2"},
    {"RacingEvent03", 57, Cam::Event, false, 4.5f, "RaceDif3"},
    {"RacingEvent04", 58, Cam::Event, false, 4.5f, "RaceDif4"},
    {"RacingEvent05", 59, Cam::Event, false, 4.5f, "RaceDif5"},
    {"RacingEvent06", 60, Cam::Event, false, 4.5f, "RaceDif6"},
    {"RacingEvent07", 61, Cam::Event, false, 4.5f, "RaceDif7"},
    {"RacingEvent08", 62, Cam::Event, false, 4.5f, "RaceDif8"},
    {"RacingEvent09", 63, Cam::Event, false, 4.5f, "RaceDif9"},
    {"RacingJamEvent01", 64, Cam::Chase, true, kNoLane, "RaceDif1"},
    {"RacingJamEvent02", 65, Cam::Chase, true, kNoLane, "RaceDif2"},
    {"RacingJamEvent03", 66, Cam::Chase, true, kNoLane, "RaceDif3"},
    {"RacingJamEvent04", 67, Cam::Chase, true, kNoLane, "RaceDif4"},
    {"RacingJamEvent05", 68, Cam::Chase, true, kNoLane, "RaceDif5"},
    {"RacingJamEvent06", 69, Cam::Chase, true, kNoLane, "RaceDif6"},
    {"RacingJamEvent07", 70, Cam::Chase, true, kNoLane, "RaceDif7"},
    {"RacingJamEvent08", 71, Cam::Chase, true, kNoLane, "RaceDif8"},
    {"RacingJamEvent09", 72, Cam::Chase, true, kNoLane, "RaceDif9"},
    {"FreeStyleEvent01", 73, Cam::Chase, true, kNoLane, nullptr},
    {"FreeStyleEvent02", 74, Cam::Chase, true, kNoLane, nullptr},
    {"FreeStyleEvent03", 75, Cam::Chase, true, kNoLane, nullptr},
    {"FreeStyleEvent04", 76, Cam::Chase, true, kNoLane, nullptr},
    {"FreeStyleEvent05", 77, Cam::Chase, true, kNoLane, nullptr},
    {"FreeStyleEvent06", 78, Cam::Chase, true, kNoLane, nullptr},
    {"FreeStyleEvent07", 79, Cam::Chase, true, kNoLane, nullptr},
    {"FreeStyleEvent08", 80, Cam::Chase, true, kNoLane, nullptr},
    {"FreeStyleEvent09", 81, Cam::Chase, true, kNoLane, nullptr},
    {"RacingScene5", 23, Cam::Event, false, 4.5f, "RaceDif5"},
    {"FreeStyleArenaScene4", 40, Cam::Chase, true, kNoLane, nullptr},
    {"Scene4", 13, Cam::Side, false, 0, "DifLevel4"},
};

// Every difficulty key a builder could read for `state`.
std::vector<std::string> difficulty_keys(int state) {
  return {keys::DifLevel(Mode::Career, state), keys::EventDif(Mode::Career, state), keys::RaceDif(state)};
}

class EventScenes : public LevelSceneTest {
 protected:
  void open(const std::string& name) {
    engine::random::seed(3);
    ASSERT_TRUE(eng.load_scene(name));
    truck = eng.find_with_tag("Player");
    ASSERT_NE(truck, nullptr) << name;
    deck = truck->get_component<CarDeck>();
    ASSERT_NE(deck, nullptr) << name;
    builder = eng.find_object_of_type<StageSetup>();
    eng.step(kFrame);
  }
  CarDeck* deck = nullptr;
};

TEST_F(EventScenes, EachNameAtItsIndexWithItsControllerCameraLaneAndDifficulty) {
  for (const EventScene& c : kScenes) {
    SCOPED_TRACE(c.name);
    const LevelKind classify = classify_level(c.name);
    handoff::SellectControlDeck::CurrentState = classify.state;
    engine::Prefs& prefs = engine::prefs();
    prefs.delete_all();
    // As the slot screen leaves it: an event press sets the flag, a slot launch clears it (the
    // builder reads the event's difficulty by the stored flag alone).
    prefs.set_int(keys::IsEvent, classify.event_scene ? 1 : 0);
    for (const std::string& key : difficulty_keys(classify.state)) prefs.set_int(key, 2);
    if (c.key) prefs.set_int(c.key, 3);

    const engine::SceneInfo* info = registry.by_name(c.name);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->build_index, c.index);
    EXPECT_EQ(scene::build_index(c.name), c.index);
    engine::log::Capture log;
    open(c.name);
    eng.run_for(0.5, kFrame);
    for (const auto& line : log.lines()) EXPECT_NE(line.level, engine::log::Level::Error) << line.text;

    // The level controller is CarDeck, the one that settles an event and clears its flag.
    auto* rules = truck->get_component<CarNew>();
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->CarDeck.get(), truck);
    auto* event_rules = dynamic_cast<CarNewEvent*>(rules);
    EXPECT_EQ(event_rules != nullptr, classify.event) << "the event truck in every event and race";
    if (event_rules) {
      EXPECT_EQ(event_rules->IsArena, c.arena);
    }
    EXPECT_EQ(deck->IsArena, c.arena);

    // One camera object is the controller's, the rules', the drive controller's and, in a
    // side-view race, the one switched on at the first touch.
    engine::GameObject* cam = deck->Camera.get();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(rules->camera1.get(), cam);
    EXPECT_EQ(truck->get_component<TorkCarControllerV2>()->MyCamera.get(), cam);
    if (classify.side_view_race()) {
      EXPECT_EQ(deck->MyWheelCam.get(), cam);
    }
    EXPECT_EQ(cam->get_component<SpringFollowCameraEvent>() != nullptr, c.camera == Cam::Event);
    EXPECT_EQ(cam->get_component<SpringFollowCamera>() != nullptr, c.camera != Cam::Chase);
    EXPECT_EQ(cam->get_component<TorkCarCamera>() != nullptr, c.camera == Cam::Chase);

    // The builder's difficulty: 3 only from the expected key.
    ASSERT_EQ(builder != nullptr, c.key != nullptr);
    if (builder) {
      EXPECT_EQ(builder->DifLevel, 3);
    }

    // Moved off its lane, the truck is back on it at the next physics step; with no lane it stays.
    const engine::Vec3 at = truck->transform().position();
    truck->transform().set_position({2, at.y, at.z});
    eng.run_frames(2, kFrame);
    const float x = truck->transform().position().x;
    if (std::isnan(c.lane))
      EXPECT_NEAR(x, 2, 0.2f);
    else
      EXPECT_NEAR(x, c.lane, 0.01f);
  }
}

// Moves a kinematic truck along +z at a steady speed, so its body reports that world-z velocity.
class Conveyor final : public engine::Behaviour {
 public:
  float speed = 0;  // m/s
  void fixed_update() override {
    auto* body = game_object().get_component<engine::Rigidbody>();
    const engine::Vec3 p = body->position();
    body->move_position({p.x, p.y, p.z + speed * engine::Time::fixed_delta_time()});
  }
};

TEST_F(EventScenes, TheEventCameraLeadsByTheScenesKindOnceTheGasIsDown) {
  struct Case {
    const char* scene;
    float speed;  // m/s along world z
    bool gas;
    int lead;  // how far ahead of the truck the camera aims
  };
  const Case cases[] = {
      {"RacingScene01", 20, true, 5},  {"RacingScene5", 20, true, 5},   {"RacingEvent07", 20, true, 5},
      {"Event01", 20, true, 2},        {"RacingEvent01", 60, true, 10}, {"Event01", 60, true, 2},
      {"RacingEvent01", 20, false, 0}, {"Event01", 20, false, 0},       {"RacingEvent01", 60, false, 0},
      {"Event01", 60, false, 0},
  };
  // The camera's settled place ahead of the truck (negative: behind, as the spring lags).
  std::vector<float> ahead;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " at " + std::to_string(c.speed) + (c.gas ? "" : " without gas"));
    open(c.scene);
    auto* cam = deck->Camera->get_component<SpringFollowCameraEvent>();
    ASSERT_NE(cam, nullptr);
    if (classify_level(c.scene).side_view_race()) {
      touch();
      eng.run_for(0.2, kFrame);
      ASSERT_TRUE(cam->game_object().active_self());
    }
    auto* body = truck->get_component<engine::Rigidbody>();
    body->set_is_kinematic(true);
    truck->add_component<Conveyor>()->speed = c.speed;
    if (c.gas) hold_gas();
    eng.run_for(3.0, kFrame);
    EXPECT_NEAR(body->velocity().z, c.speed, 0.01f * c.speed);
    EXPECT_EQ(cam->GoingForward, c.gas);
    EXPECT_EQ(-cam->whichdirection, c.lead);
    ahead.push_back(cam->transform().position().z - truck->transform().position().z);
    input.play(engine::InputScript().key_up(0, engine::KeyCode::UpArrow));
  }
  // Against the same speed without the gas, the camera stands exactly the lead further ahead.
  for (std::size_t i = 0; i < std::size(cases); ++i)
    for (std::size_t j = 0; j < std::size(cases); ++j)
      if (cases[i].gas && !cases[j].gas && cases[i].speed == cases[j].speed) {
        EXPECT_NEAR(ahead[i] - ahead[j], static_cast<float>(cases[i].lead), 0.05f)
            << cases[i].scene << " against " << cases[j].scene << " at " << cases[i].speed;
      }
}

}  // namespace
}  // namespace game::scenes::testing_levels
