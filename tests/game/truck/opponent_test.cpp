// The race opponent on the physics world: held before the start (also on a slope), released
// and driving, its lane, the contact rule by layer, the crash sound's threshold, the engine heard
// at half its rpm, the finish trigger, brake zones and the layout of opponent copies.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/physics.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/common/layers.hpp"
#include "game/common/tags.hpp"
#include "game/truck/opponent_truck.hpp"

namespace game {
namespace {

using engine::Vec3;

// Takes the place of the level as receiver of the finish. It counts calls instead of setting a
// flag, so a second report would show.
class Finishes final : public engine::Behaviour, public RaceFinishReceiver {
 public:
  void AIFinished() override { ++count; }
  int count = 0;
};

// Tests fill this by position, as in {0, wall, !wall}, so the order of the fields matters.
struct SceneOptions {
  float slope = 0;    // degrees, the ground pitched about x (nose down along +z when positive)
  bool wall = false;  // a layer-0 wall across the track at z 40
  bool prop = false;  // a layer-8 box across the track at z 40
};

// Holds a physics world, a scene registry and a silent mixer around one engine. Tests call load,
// let the truck settle for about a second, call release and then watch it through ai.
class OpponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::prefs_use_memory();
    engine::random::seed(3);
    layer::set_layer_names();
    eng.add_system(&world);
    eng.set_scene_registry(&registry);
  }

  // Builds the scene and fills ai and finishes. A second load replaces both, so pointers and
  // references taken from the earlier truck must not be used after it.
  void load(const std::string& scene, SceneOptions o = {}) {
    // The options are captured by value because the registry keeps the builder beyond this call.
    registry.add(scene, 1, [this, o](engine::Engine& e) {
      // Three slabs, each 100 long, centred at z -40, 60 and 160, cover z -90 to 210 with their
      // top at y 0. Each turns about its own centre, so with a slope they do not form one plane;
      // the truck at z 0 stands on the first.
      for (int i = 0; i < 3; ++i) {
        engine::GameObject* g = e.create_object("Ground");
        g->layer = layer::Ground;
        g->transform().set_position({0, -0.5f, -40.0f + 100.0f * i});
        g->transform().set_rotation(engine::math::euler(Vec3(o.slope, 0, 0)));
        g->add_component<engine::BoxCollider>()->set_size({60, 1, 100});
      }
      if (o.wall || o.prop) {
        engine::GameObject* w = e.create_object("Wall");
        // The prop has the same shape and place as the wall and differs in its layer alone, so a
        // difference in behaviour comes from the layer.
        w->layer = o.wall ? 0 : layer::Ground;
        // The box spans x -14 to 6 and y 0 to 3, so it blocks the lane at x -4. It gets no
        // rigidbody and is not pushed away.
        w->transform().set_position({-4, 1.5f, 40});
        w->add_component<engine::BoxCollider>()->set_size({20, 3, 1});
      }
      // The truck starts above the ground and drops, which is why tests wait before they release
      // it.
      ai = build_opponent_truck(e, {-4, 1.4f, 0});
      // A single clip with a known name lets the crash test find it among the played sounds.
      ai.controller->crashClips = {engine::AudioClip::create("crash", 480, 1, 48000)};
      finishes = e.create_object("Deck")->add_component<Finishes>();
      ai.finish->set_player_car(finishes);
    });
    eng.load_scene(scene);
    // A step of zero seconds runs the engine once without moving game time, so ai is ready when
    // load returns.
    eng.step(0.0f);
  }
  void frames(int n) { eng.run_frames(n, 1.0f / 60.0f); }
  void seconds(double s) { eng.run_for(s, 1.0f / 60.0f); }
  engine::Rigidbody& body() { return *ai.controller->rigid; }
  // Sets by hand the four values that let the truck go. Until then CanMove is false and the truck
  // holds itself with both brakes.
  void release() {
    Tork_CarControllerV3& c = *ai.controller;
    c.engineRunning = true;
    c.fuelInput = 1;
    c.canControl = true;
    c.CanMove = true;
  }
  // The default box is 20 wide and 6 high, enough for the truck to pass through it in its lane.
  // The tag serves as the object's name too.
  engine::GameObject* trigger(const char* tag, const Vec3& pos, const Vec3& size = {20, 6, 2}) {
    engine::GameObject* t = eng.create_object(tag);
    t->tag = tag;
    t->transform().set_position(pos);
    auto* box = t->add_component<engine::BoxCollider>();
    box->set_size(size);
    // Without this the box would be an obstacle and the truck would hit it instead of driving
    // through.
    box->set_is_trigger(true);
    return t;
  }

  engine::PhysicsWorld world;
  engine::SceneRegistry registry;
  engine::Engine eng;
  // Declared after eng because it is built with a pointer to it. The backend makes no sound, but
  // the plays are still recorded.
  engine::AudioSystem mixer{&eng, {engine::AudioBackend::Silent}};
  OpponentTruck ai;
  Finishes* finishes = nullptr;
};

TEST_F(OpponentTest, HeldOnASlopeItSettlesButNeverRolls) {
  // Eight degrees nose down along +z, so a truck that was not held would gain z.
  load("RacingScene01", {8.0f});
  ASSERT_FALSE(ai.controller->CanMove);
  const Vec3 start = ai.root->transform().position();
  seconds(3);
  const Vec3 now = ai.root->transform().position();
  EXPECT_LT(now.y, start.y);  // it dropped onto the track
  EXPECT_NEAR(now.z, start.z, 0.05f);
  EXPECT_NEAR(body().velocity().z, 0, 1e-3f);
  EXPECT_EQ(ai.controller->brakeInput, 1);
  EXPECT_EQ(ai.controller->handbrakeInput, 1);
}

TEST_F(OpponentTest, ReleasedItDrivesAtFullGasAndTheTuningSetsItsPace) {
  load("RacingScene01");
  seconds(1);
  release();
  seconds(4);
  // Kept in a plain float because the second load replaces the truck.
  const float slow_z = ai.root->transform().position().z;
  EXPECT_GT(slow_z, 15.0f);
  EXPECT_FLOAT_EQ(ai.controller->steerInput, 0);
  EXPECT_EQ(ai.controller->brakeInput, 0);  // never brakes outside arenas

  // Twice the torque covers more ground in the same time; the top speed caps it.
  load("RacingScene01");
  // Set before the release, so both runs differ in torque from the first moment of driving.
  ai.controller->engineTorque = 6000;
  seconds(1);
  release();
  seconds(4);
  EXPECT_GT(ai.root->transform().position().z, slow_z + 3.0f);
  seconds(6);
  // Allows ten percent over maxspeed.
  EXPECT_LE(ai.controller->speed, ai.controller->maxspeed * 1.1f);
}

TEST_F(OpponentTest, KnockedSidewaysItIsBackInItsLaneNextStep) {
  load("RacingScene02");
  seconds(1);
  release();
  seconds(1);
  engine::Transform& t = ai.root->transform();
  t.set_position(t.position() + Vec3(2.5f, 0, 0));
  // The truck is both moved and given sideways speed, so correcting the speed alone would leave it
  // 2.5 out of its lane.
  body().set_velocity(body().velocity() + Vec3(6, 0, 0));
  eng.step(0.02f);  // one physics step
  EXPECT_FLOAT_EQ(t.position().x, opponent::kLaneX);
}

TEST_F(OpponentTest, AnyLayerButTheFreeOnesStopsItDead) {
  for (bool wall : {true, false}) {
    SCOPED_TRACE(wall ? "layer-0 wall" : "layer-8 prop");
    load("RacingScene01", {0, wall, !wall});
    seconds(1);
    release();
    // More torque brings the truck to the box well above the speed of 5 that the check asks for.
    ai.controller->engineTorque = 9000;
    bool stopped_dead = false;
    for (int i = 0; i < 60 * 8 && !stopped_dead; ++i) {
      // Speed is compared across a single frame: from above 5 to below 0.5 is a sudden stop, which
      // ordinary slowing does not produce in 1/60 s.
      const float before = glm::length(body().velocity());
      frames(1);
      // The step of the contact ends with no velocity at all (gravity's one step aside).
      stopped_dead = before > 5 && glm::length(body().velocity()) < 0.5f && ai.root->transform().position().z < 40;
    }
    // The wall has to stop the truck dead, while the prop on the Ground layer must not.
    EXPECT_EQ(stopped_dead, wall);
  }
}

TEST_F(OpponentTest, ASoftContactPlaysNoCrashAndAHardOneDoes) {
  load("RacingScene01");
  seconds(1.5);  // it has landed: that contact was soft
  // Empties the record so that crash_plays counts from this point on.
  mixer.clear_played();
  auto crash_plays = [&] {
    int n = 0;
    for (const engine::PlayRecord& r : mixer.played())
      if (r.clip == "crash") ++n;
    return n;
  };
  EXPECT_EQ(crash_plays(), 0);
  // A box dropped on it at 3 m/s, then one thrown at 12 m/s.
  for (float speed : {3.0f, 12.0f}) {
    engine::GameObject* b = eng.create_object("Box");
    // The Ground layer keeps the box from stopping the truck dead, so the sound is tested by
    // itself.
    b->layer = layer::Ground;
    b->transform().set_position(ai.root->transform().position() + Vec3(0, 3.2f, 0));
    b->add_component<engine::BoxCollider>()->set_size({1, 1, 1});
    auto* rb = b->add_component<engine::Rigidbody>();
    rb->set_mass(50);
    // Without gravity the box arrives at the speed it was given; with it, the 3 m/s box would hit
    // harder.
    rb->set_use_gravity(false);
    rb->set_velocity(Vec3(0, -speed, 0));
    seconds(0.6);
    // The box is removed before the next is thrown, and the extra frame lets the removal take
    // effect.
    eng.destroy(b);
    frames(1);
    // The count runs over both throws: 0 after the soft one, 1 after the hard one. The 5 merely
    // tells the two loop speeds apart; the real threshold lies somewhere between 3 and 12.
    EXPECT_EQ(crash_plays(), speed < 5 ? 0 : 1) << speed;
  }
}

TEST_F(OpponentTest, TheEngineIsHeardAtHalfItsRpm) {
  load("RacingScene01");
  seconds(1);
  release();
  seconds(3);
  Tork_CarControllerV3& c = *ai.controller;
  // Makes sure the engine is turning above its minimum, so half its rpm is read while driving.
  ASSERT_GT(c.engineRPM, c.minEngineRPM);
  EXPECT_NEAR(c.FakeEngineRPM, 0.5f * c.engineRPM, 60.0f);  // a frame apart at most
  EXPECT_FLOAT_EQ(c.engineSoundSource->pitch(), Tork_CarControllerV3::engine_pitch(c.FakeEngineRPM, c.maxEngineRPM));
  // The pitch has to be lower than the true rpm would give, which shows that the halved value
  // reaches the sound.
  EXPECT_LT(c.engineSoundSource->pitch(), Tork_CarControllerV3::engine_pitch(c.engineRPM, c.maxEngineRPM));
}

TEST_F(OpponentTest, TheFinishStopsItAndTellsTheLevelOnce) {
  load("RacingScene01");
  trigger("Finish", {-4, 2, 30});
  seconds(1);
  release();
  ai.controller->engineTorque = 8000;
  // Watches for up to ten seconds and leaves in the frame the stop begins, so the checks below see
  // that very moment.
  for (int i = 0; i < 60 * 10 && !ai.controller->StopRightAway; ++i) frames(1);
  ASSERT_TRUE(ai.controller->StopRightAway);
  EXPECT_EQ(finishes->count, 1);
  EXPECT_FALSE(ai.controller->engineRunning);
  seconds(3);
  EXPECT_LT(glm::length(body().velocity()), 0.5f);
  EXPECT_FALSE(body().is_kinematic());  // a side-view race only stops it
}

TEST_F(OpponentTest, WithoutAReceiverTheFinishLogsOneError) {
  load("RacingScene01");
  // Takes away the receiver that load has set.
  ai.finish->PlayerCar.reset();
  // Two finish triggers lie four metres apart, so the truck passes both and a second error would
  // be counted.
  trigger("Finish", {-4, 1, 8}, {20, 6, 1});
  trigger("Finish", {-4, 1, 12}, {20, 6, 1});
  // Capturing starts after the load, so messages from building the scene stay out of the count.
  engine::log::Capture log;
  seconds(1);
  release();
  ai.controller->engineTorque = 8000;
  seconds(4);
  EXPECT_EQ(log.count("no PlayerCar"), 1u);
}

TEST_F(OpponentTest, FinishTwoFreezesItInAnyScene) {
  load("RacingScene01");
  trigger("Finish2", {-4, 2, 20});
  seconds(1);
  release();
  seconds(5);
  EXPECT_TRUE(body().is_kinematic());
  EXPECT_FALSE(ai.finish->enabled());
  // Finish2 freezes the body and switches the finish component off, but it does not report to the
  // receiver.
  EXPECT_EQ(finishes->count, 0);
}

TEST_F(OpponentTest, BrakeZonesHoldTheirLimitWhileInside) {
  load("RacingScene01");
  // Ten long and centred at z 20, the zone reaches from z 15 to 25.
  engine::GameObject* zone = trigger("Zone", {-4, 2, 20}, {20, 6, 10});
  zone->add_component<BrakeZone>()->targetSpeed = 35;
  seconds(1);
  release();
  // Without this flag the test would pass even if the truck never entered the zone, since the
  // check in the loop would not run.
  bool seen = false;
  for (int i = 0; i < 60 * 8; ++i) {
    frames(1);
    if (ai.driver->inBrakeZone) {
      seen = true;
      EXPECT_FLOAT_EQ(ai.driver->maximumSpeedInBrakeZone, 35);
    }
    // By z 30 the truck has left the zone, so the checks after the loop see the state after the
    // exit, with the limit back at 0.
    if (ai.root->transform().position().z > 30) break;
  }
  EXPECT_TRUE(seen);
  EXPECT_FALSE(ai.driver->inBrakeZone);
  EXPECT_EQ(ai.driver->maximumSpeedInBrakeZone, 0);
}

TEST(OpponentLayout, MarkersGetMirroredCopiesAndNoneLogsNoCars) {
  engine::Engine e;
  engine::SceneRegistry registry;
  e.set_scene_registry(&registry);
  engine::log::Capture log;
  // A layout with no markers in its scene has to log the message instead of failing.
  registry.add("Empty", 1,
               [](engine::Engine& en) { en.create_object("Layout")->add_component<ExcuteInEditModeScript>(); });
  e.load_scene("Empty");
  e.step(0.0f);
  EXPECT_TRUE(log.contains("No cars found"));

  registry.add("Two", 2, [](engine::Engine& en) {
    engine::GameObject* row = en.create_object("Row");
    // The height of 2 is there to be dropped and x to be mirrored: (3, 2, 10) becomes (-3, 0, 10),
    // and 7 becomes -7.
    for (float x : {3.0f, 7.0f}) {
      engine::GameObject* m = en.create_object("Marker");
      // This tag is what marks an object as a place for a copy.
      m->tag = std::string(tag::EditorOnly);
      m->transform().set_parent(&row->transform(), false);
      m->transform().set_local_position({x, 2, 10});
    }
    auto* layout = en.create_object("Layout")->add_component<ExcuteInEditModeScript>();
    // The template is made under another name, so finding copies called RacingCarAI below shows
    // that the layout names them itself.
    layout->MyPrefab = [](engine::Engine& en2) { return en2.create_object("Template"); };
  });
  e.load_scene("Two");
  e.step(0.0f);
  std::vector<engine::GameObject*> copies;
  for (engine::GameObject* o : e.objects())
    if (o->name == "RacingCarAI") copies.push_back(o);
  // Asserted because the lines below index both copies.
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0]->transform().local_position(), Vec3(-3, 0, 10));  // height 0, mirrored
  EXPECT_EQ(copies[1]->transform().local_position(), Vec3(-7, 0, 10));
  EXPECT_EQ(copies[0]->transform().local_scale(), Vec3(0.9f));
  // A copy hangs under its marker's parent, so its local position is measured in the same space as
  // the marker's.
  EXPECT_EQ(copies[0]->transform().parent()->game_object().name, "Row");
  EXPECT_TRUE(log.contains("CurCar: 1"));
  EXPECT_TRUE(log.contains("CurCar: 2"));
}

}  // namespace
}  // namespace game
