// CarDeck's race control through a loaded level: the opponent chosen and tuned, the countdown by
// the clock with its labels, lights and engines (once a level), the start, the opponent's finish
// (once), the clocks by mode at their edges with one end message, the rubber band and the stuck
// kick, the arena position, and the race camera's opening switch.
#include <gtest/gtest.h>

#include "engine/physics/physics.hpp"
#include "engine/ui/gestures.hpp"
#include "game/truck/tork_car_controller_v2.hpp"
#include "level_fixture.hpp"

namespace game::testing_level {
namespace {

class RaceTest : public LevelTest {
 protected:
  void race(const std::string& scene, std::function<void(CarDeck&)> more = {}) {
    load(scene, [this, more](CarDeck& d) {
      give_race_references(d);
      d.RaceStartCounter = label(e, "RaceStartCounter", false);
      d.RaceCountSound = engine::AudioClip::create("Count", 480, 1, 48000);
      d.RaceCountSound2 = engine::AudioClip::create("Go", 480, 1, 48000);
      d.RedLight = e.create_object("RedLight");
      d.YellowLight = e.create_object("YellowLight");
      d.GreenLight = e.create_object("GreenLight");
      d.GreenLight->set_active(false);  // unlit caps: the lamps show lit until their cap covers them
      for (int i = 0; i < 4; ++i) d.Gates.push_back(e.create_object("Gate" + std::to_string(i)));
      for (int i = 0; i < 8; ++i)
        if (d.DashToDisable.size() <= static_cast<std::size_t>(i)) d.DashToDisable.push_back(e.create_object("Dash"));
      if (more) more(d);
    });
  }
  void touch() {
    auto* kit = engine::ui::GestureKit::find();
    kit->recognizer().feed({0, engine::ui::PointerPhase::Began, {100, 100}, 0});
    kit->recognizer().feed({0, engine::ui::PointerPhase::Ended, {100, 100}, 0.05});
  }
  Tork_CarControllerV3& ai() { return *deck->AICarController; }
  std::string counter() const { return text_of(deck->RaceStartCounter); }
};

TEST_F(RaceTest, SetCarsPicksTunesAndKeepsOnlyTheChosenBody) {
  engine::prefs().set_int("RacingDifLevel1", 1);
  engine::prefs().set_int("PlayerLevel", 1);
  handoff::SelectModeControl::IsRacing = true;
  handoff::SellectControlDeck::CurrentState = 1;
  std::vector<engine::GameObject*> bodies;
  race("RacingScene01", [&](CarDeck& d) {
    // c 5 (row 4 to 6), s 2, truck 2, o 3, t 1, r 2, m 3, n 2
    d.race_draw = scripted_draws({5, 2, 2, 3, 1, 2, 3, 2});
    for (int i = 0; i < 13; ++i) {
      bodies.push_back(e.create_object("Body" + std::to_string(i)));
      bodies.back()->set_active(false);
      d.AICars.push_back(bodies.back());
    }
  });
  EXPECT_EQ(deck->DifLevel, 1);
  EXPECT_EQ(deck->AiCurCar, 2);
  EXPECT_EQ(engine::prefs().get_int("AiCurCar"), 2);
  EXPECT_EQ(ai().maxspeed, 50 + 60);
  EXPECT_EQ(ai().maxEngineRPM, 7000 + 100);
  EXPECT_EQ(ai().engineTorque, 5000 + 200);
  EXPECT_EQ(ai().brakeTorque, 24000 + 1500);
  EXPECT_EQ(ai().minEngineRPM, 2500 + 200);
  EXPECT_EQ(deck->AICarPos.get(), &ai().game_object());
  int alive = 0;
  for (engine::GameObject* o : e.objects())
    if (o->name.rfind("Body", 0) == 0) ++alive;
  EXPECT_EQ(alive, 1);
  EXPECT_TRUE(bodies[2]->active_self());
  // Held from creation.
  EXPECT_FALSE(ai().CanMove);
  EXPECT_FALSE(ai().canControl);
  EXPECT_FALSE(ai().engineRunning);
}

TEST_F(RaceTest, CountdownByTheClockWithEnginesLightsAndStartOncePerLevel) {
  race("RacingArenaScene01");
  ASSERT_FALSE(deck->RaceStarted);
  touch();
  ASSERT_TRUE(deck->CountDownStarted);
  EXPECT_FALSE(deck->RaceCamera->game_object().active_self());
  EXPECT_TRUE(active(deck->MyWheelCam));
  // The arena keeps entries 2, 3, 4 and 7 of the display hidden; only the first two gates show.
  std::vector<bool> dash;
  for (const auto& o : deck->DashToDisable) dash.push_back(active(o));
  EXPECT_EQ(dash, (std::vector<bool>{true, true, false, false, false, true, true, false}));
  std::vector<bool> gates;
  for (const auto& g : deck->Gates) gates.push_back(active(g));
  EXPECT_EQ(gates, (std::vector<bool>{true, true, false, false}));
  EXPECT_TRUE(active(deck->RaceStartCounter));
  EXPECT_EQ(one_shots(), std::vector<std::string>{"Count"});

  struct Mark {
    float at;  // seconds after the touch
    std::string label;
    bool red, yellow, green_cap, started;
  };
  const Mark marks[] = {
      {2.9f, "", true, true, false, false},    {3.1f, "2", false, true, false, false},
      {6.1f, "1", false, false, false, false}, {9.1f, "GO", true, true, false, true},
      {10.1f, "", true, true, false, true},
  };
  float now = 0;
  for (const Mark& m : marks) {
    frames(m.at - now);
    now = m.at;
    if (!m.label.empty() || m.at > 10) {
      EXPECT_EQ(counter(), m.label) << m.at;
    }
    EXPECT_EQ(active(deck->RedLight), m.red) << m.at;
    EXPECT_EQ(active(deck->YellowLight), m.yellow) << m.at;
    EXPECT_EQ(active(deck->GreenLight), m.green_cap) << m.at;
    EXPECT_EQ(deck->RaceStarted, m.started) << m.at;
  }
  // Both engines were started by the countdown's first step (the start routine runs 1 s), then
  // both were released at "GO".
  EXPECT_TRUE(ai().CanMove && ai().canControl && ai().engineRunning);
  EXPECT_TRUE(deck->CarController == nullptr || deck->CarController->canControl);
  EXPECT_EQ(one_shots(), (std::vector<std::string>{"Count", "Count", "Count", "Go"}));
  touch();
  frames(10);
  EXPECT_EQ(one_shots().size(), 4u);  // never a second countdown
}

TEST_F(RaceTest, TheRaceClockRunsFromTheOpponentsFinishOnce) {
  race("RacingScene01");
  touch();
  frames(9.2f);
  ASSERT_TRUE(deck->RaceStarted);
  EXPECT_FALSE(active(deck->CurTime));
  frames(40);  // no clock before the opponent finishes
  EXPECT_TRUE(receiver->got.empty());

  deck->AIFinished();
  EXPECT_EQ(deck->PlayerPos, 1);
  EXPECT_FALSE(deck->RaceStarted);
  EXPECT_TRUE(active(deck->CurTime));
  frames(15);
  deck->AIFinished();  // the opponent crosses the line's trigger again: no new 30 s
  frames(4.9f);
  EXPECT_EQ(text_of(deck->CurTime), "19/30");
  EXPECT_NE(deck->CurTime->color, engine::Color::red());
  frames(0.2f);
  EXPECT_EQ(text_of(deck->CurTime), "20/30");
  EXPECT_EQ(deck->CurTime->color, engine::Color::red());
  EXPECT_TRUE(deck->CurTimeAnimator->enabled());
  frames(9.7f);  // 29.8 s
  EXPECT_TRUE(receiver->got.empty());
  frames(0.3f);
  EXPECT_EQ(receiver->got, std::vector<std::string>{"Detonate"});
  EXPECT_TRUE(deck->Smashed);
  frames(5);
  EXPECT_EQ(receiver->got.size(), 1u);  // one end message
}

TEST_F(RaceTest, FreeStyleAndCareerClocksEndAtTheirLimits) {
  struct Row {
    const char* scene;
    float before, red_at, end_at;
    const char* end_message;
  };
  const Row rows[] = {{"FreeStyleArenaScene01", 159.9f, 160.1f, 180.1f, "FinishFreeStyleArena"},
                      {"Scene01", 219.9f, 220.1f, 240.1f, "Detonate"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.scene);
    load(r.scene);
    frames(59.7f);
    if (std::string(r.scene) == "Scene01") {
      EXPECT_EQ(text_of(deck->CurTime), "0:59/4:00");
    }
    frames(r.before - 59.7f);
    EXPECT_NE(deck->CurTime->color, engine::Color::red());
    frames(r.red_at - r.before);
    EXPECT_EQ(deck->CurTime->color, engine::Color::red());
    frames(r.end_at - r.red_at - 0.3f);
    EXPECT_TRUE(receiver->got.empty());
    frames(0.4f);
    EXPECT_EQ(receiver->got, std::vector<std::string>{r.end_message});
    frames(2);
    EXPECT_EQ(receiver->got.size(), 1u);
  }
}

TEST_F(RaceTest, RubberBandAndStuckKickAlongTheTrack) {
  race("RacingScene01");
  engine::PhysicsWorld world;  // the opponent's body in a world of its own, with no ground
  auto* body = ai().game_object().add_component<engine::Rigidbody>();
  body->set_use_gravity(false);
  ai().rigid = body;
  deck->RacingCarsDifference = 3;
  deck->RaceStarted = true;
  deck->PlayerTransform->set_position({4.5f, 0, 60});
  ai().transform().set_position({-4, 0, 0});
  deck->AiLastPos = {-4, 0, -1};  // it advanced 1 since the last step: no kick
  body->set_velocity({0, 0, 20});
  deck->fixed_update();
  EXPECT_NEAR(body->velocity().z, 20 + 0.6f, 1e-4f);
  // Stuck (advanced less than 0.2): the kick of 10 on top.
  deck->fixed_update();
  EXPECT_NEAR(body->velocity().z, 20 + 1.2f + 10, 1e-4f);
  // Opponent 60 ahead at 15: - 0.01.
  deck->PlayerTransform->set_position({4.5f, 0, 0});
  ai().transform().set_position({-4, 0, 60});
  deck->AiLastPos = {-4, 0, 59};
  body->set_velocity({0, 0, 15});
  deck->fixed_update();
  EXPECT_NEAR(body->velocity().z, 15 - 0.01f, 1e-5f);
  // Not while the race is off.
  deck->RaceStarted = false;
  deck->fixed_update();
  EXPECT_NEAR(body->velocity().z, 15 - 0.01f, 1e-5f);
}

// Along the track both pushes go along the opponent's forward, so only while it faces down the
// track: turned round by a ramp, a push would throw it back and the next step push it further.
TEST_F(RaceTest, TrackPushesOnlyWhileTheOpponentFacesDownTheTrack) {
  race("RacingScene01");
  engine::PhysicsWorld world;
  auto* body = ai().game_object().add_component<engine::Rigidbody>();
  body->set_use_gravity(false);
  ai().rigid = body;
  deck->RacingCarsDifference = 3;
  deck->RaceStarted = true;
  struct Case {
    const char* what;
    float heading;  // degrees about y; 0 faces down the track (+z)
    engine::Vec3 push;
  };
  const Case cases[] = {
      {"down the track", 0, {0, 0, 0.6f + 10}},
      {"turned round", 180, {0, 0, 0}},
      {"sideways", 90, {0, 0, 0}},
      {"a little off", 30, {0.5f * (0.6f + 10), 0, 0.8660254f * (0.6f + 10)}},
  };
  for (const Case& c : cases) {
    deck->PlayerTransform->set_position({4.5f, 0, 200});  // 200 ahead: the band's +0.2 x 3
    ai().transform().set_position({-4, 0, 100});
    ai().transform().set_rotation(engine::math::euler(engine::Vec3(0, c.heading, 0)));
    deck->AiLastPos = {-4, 0, 100};  // stuck
    body->set_velocity(engine::Vec3(0));
    deck->fixed_update();
    const engine::Vec3 v = body->velocity();
    EXPECT_NEAR(v.x, c.push.x, 1e-3f) << c.what;
    EXPECT_NEAR(v.z, c.push.z, 1e-3f) << c.what;
  }
}

// In an arena the kick goes by the 3D distance moved since the last step, and not while the
// opponent backs out by its own stuck rule (the kick would throw it back into what it backs from).
TEST_F(RaceTest, ArenaStuckKickByDistanceAndNotWhileBackingOut) {
  race("RacingArenaScene01");
  engine::PhysicsWorld world;
  auto* body = ai().game_object().add_component<engine::Rigidbody>();
  body->set_use_gravity(false);
  ai().rigid = body;
  deck->RaceStarted = true;
  struct Case {
    const char* what;
    engine::Vec3 last;  // the opponent stands at (10, 0, 10) facing +z
    int direction;
    float kick;
  };
  const Case cases[] = {
      {"moved 1 sideways", {9, 0, 10}, 1, 0},     {"moved 0.1", {10, 0, 9.9f}, 1, 10},
      {"moved 0.19 up", {10, -0.19f, 10}, 1, 10}, {"still", {10, 0, 10}, 1, 10},
      {"still, backing out", {10, 0, 10}, -1, 0},
  };
  for (const Case& c : cases) {
    ai().transform().set_position({10, 0, 10});
    ai().transform().set_rotation(engine::math::identity());
    ai().direction = c.direction;
    deck->AiLastPos = c.last;
    body->set_velocity({0, 0, 3});
    deck->fixed_update();
    EXPECT_NEAR(body->velocity().z, 3 + c.kick, 1e-4f) << c.what;
    EXPECT_EQ(deck->AiLastPos, engine::Vec3(10, 0, 10)) << c.what;
  }
}

TEST_F(RaceTest, ArenaPositionFromWaypointsAndGates) {
  handoff::SellectControlDeck::CurrentState = 2;
  race("RacingArenaScene02", [this](CarDeck& d) {
    d.GatesNumber = 8;
    auto* driver = d.AICarController->game_object().add_component<Tork_AICarController>();
    d.AICarPos = &driver->game_object();
  });
  ASSERT_TRUE(deck->AIPos);
  EXPECT_EQ(text_of(deck->Cash), "0/2");
  deck->RaceStarted = true;
  deck->AIPos->totalWaypointPassed = 5;
  deck->GatesNumber = 4;  // passed 4 of 8
  engine::PhysicsWorld world;
  ai().rigid = ai().game_object().add_component<engine::Rigidbody>();
  deck->fixed_update();
  EXPECT_EQ(text_of(deck->Cash), "2/2");
  deck->AIPos->totalWaypointPassed = 4;
  deck->fixed_update();
  EXPECT_EQ(text_of(deck->Cash), "1/2");
  frames(0.1f);
  EXPECT_EQ(text_of(deck->CarsLeftLabel), "Gates Remaining/4");
}

TEST_F(RaceTest, OpeningViewsAfterOneSecondUnlessTouchedFirst) {
  race("RacingScene01");
  frames(1.1f);
  EXPECT_EQ(deck->RaceCamera->cameraMode, CameraMode::CINEMATIC);
  race("RacingArenaScene01");
  frames(1.1f);
  EXPECT_EQ(deck->RaceCamera->cameraMode, CameraMode::FPS);
  race("RacingScene01");
  frames(0.5f);
  const CameraMode before = deck->RaceCamera->cameraMode;
  touch();
  frames(1.0f);
  EXPECT_EQ(deck->RaceCamera->cameraMode, before);
}

}  // namespace
}  // namespace game::testing_level
