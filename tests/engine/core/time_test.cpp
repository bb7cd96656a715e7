/*
 * Drives an engine frame by frame with a chosen frame length and checks how often its callbacks
 * ran and what its clocks read. Frame time is multiplied by the time scale to give game time, and
 * game time is spent in fixed steps; real time runs beside it unscaled. Each test builds its
 * Engine before using the static Time calls, which then report that engine's clock. The last tests
 * cover the list of attached systems: lookup by class, and detaching when either side is
 * destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"

using namespace engine;

namespace {

// Keeps the delta time seen in each callback apart, because the same Time::delta_time() call gives
// the fixed step in one and the frame's length in the other.
struct StepCounter : Behaviour {
  int fixed = 0, frames = 0;
  float fixed_dt_seen = 0, frame_dt_seen = 0;
  void fixed_update() override {
    ++fixed;
    fixed_dt_seen = Time::delta_time();
  }
  void update() override {
    ++frames;
    frame_dt_seen = Time::delta_time();
  }
};

struct CountingSystem : EngineSystem {
  int steps = 0;
  float last_dt = 0;
  void physics_step(float dt) override {
    ++steps;
    last_dt = dt;
  }
};

}  // namespace

TEST(Time, PhysicsCatchesUpWithScaledTime) {
  Engine e;
  CountingSystem sys;
  e.add_system(&sys);
  auto* c = e.create_object("C")->add_component<StepCounter>();
  e.run_for(1.0, 1.0f / 60.0f);
  EXPECT_EQ(c->frames, 60);
  EXPECT_EQ(c->fixed, 50);  // 0.02 s steps
  EXPECT_EQ(sys.steps, 50);
  EXPECT_FLOAT_EQ(c->fixed_dt_seen, 0.02f);  // delta time reads the fixed step inside a physics step
  EXPECT_NEAR(c->frame_dt_seen, 1.0f / 60.0f, 1e-6f);
  // 60 more frames are 1 s of real time but 2 s of game time: 2 / 0.02 = 100 further steps make
  // 150, game time ends at 1 + 2 = 3 and real time at 1 + 1 = 2.
  e.time().time_scale = 2.0f;
  e.run_frames(60, 1.0f / 60.0f);
  EXPECT_EQ(c->fixed, 150);
  EXPECT_NEAR(Time::time(), 3.0f, 1e-3f);
  EXPECT_NEAR(Time::real_time_since_startup(), 2.0f, 1e-3f);
  EXPECT_EQ(Time::frame_count(), 120u);
}

TEST(Time, ZeroFixedStepPausesPhysicsWithoutDividing) {
  Engine e;
  auto* c = e.create_object("C")->add_component<StepCounter>();
  Time::set_fixed_delta_time(0);
  e.run_frames(30, 0.02f);
  EXPECT_EQ(c->fixed, 0);
  EXPECT_EQ(c->frames, 30);
  // The 30 paused frames let 0.6 s go by, yet the next 10 frames give exactly 10 steps, so time
  // spent paused is not made up later.
  Time::set_fixed_delta_time(0.02f);
  e.run_frames(10, 0.02f);
  EXPECT_EQ(c->fixed, 10);
}

TEST(Time, LongFramesAreCutAndCatchUpIsCapped) {
  Engine e;
  auto* c = e.create_object("C")->add_component<StepCounter>();
  e.time().max_physics_steps_per_frame = 5;
  e.step(1.0f);  // cut to a third of a second, which would need 16 steps
  EXPECT_NEAR(Time::time(), 1.0f / 3.0f, 1e-5f);
  EXPECT_EQ(c->fixed, 5);
  e.step(0.02f);  // the backlog was dropped, not carried
  EXPECT_EQ(c->fixed, 6);
}

TEST(Time, ZeroTimeScaleFreezesGameTimeNotRealTime) {
  Engine e;
  auto* c = e.create_object("C")->add_component<StepCounter>();
  e.time().time_scale = 0;
  e.run_frames(10, 0.02f);
  EXPECT_EQ(Time::time(), 0.0f);
  EXPECT_EQ(c->fixed, 0);
  EXPECT_NEAR(Time::real_time_since_startup(), 0.2f, 1e-5f);
  e.run_for(1.0, 0.02f);  // ends by real time instead of hanging
}

TEST(Time, CallbackOrderWithinAFrame) {
  Engine e;
  std::vector<std::string> order;
  struct Sys : EngineSystem {
    std::vector<std::string>* o;
    void frame_begin() override { o->push_back("begin"); }
    void physics_step(float) override { o->push_back("physics"); }
    void render() override { o->push_back("render"); }
    void gui_begin() override { o->push_back("gui_begin"); }
    void gui_end() override { o->push_back("gui_end"); }
    void frame_end() override { o->push_back("end"); }
  } sys;
  sys.o = &order;
  e.add_system(&sys);
  struct C : Behaviour {
    std::vector<std::string>* o;
    void start() override { o->push_back("start"); }
    void fixed_update() override { o->push_back("fixed"); }
    void update() override { o->push_back("update"); }
    void late_update() override { o->push_back("late"); }
    void on_gui() override { o->push_back("gui"); }
  };
  // The pointer is set after add_component returns; this works because start() waits for the first
  // step, where it comes ahead of the fixed update.
  e.create_object("C")->add_component<C>()->o = &order;
  e.step(0.02f);
  EXPECT_EQ(order, (std::vector<std::string>{"begin", "start", "fixed", "physics", "update", "late", "render",
                                             "gui_begin", "gui", "gui_end", "end"}));
}

// Destroying a system takes it out of the engine's list, and destroying the engine clears the
// pointer held by a system that is still alive.
TEST(Systems, EitherTheSystemOrTheEngineMayGoFirst) {
  CountingSystem outlives;
  {
    Engine e;
    e.create_object("A");
    {
      CountingSystem brief;
      e.add_system(&brief);
      e.add_system(&outlives);
      EXPECT_EQ(e.get_system<CountingSystem>(), &brief);
    }
    EXPECT_EQ(e.systems().size(), 1u);
    e.run_frames(2, 0.02f);
    EXPECT_EQ(outlives.attached_engine(), &e);
  }
  EXPECT_EQ(outlives.attached_engine(), nullptr);
}

// get_system keeps its answers: each must stay the first added system of the class (a derived
// one included) through adds and removals.
TEST(Systems, TheFirstAddedOfTheClassOrADerivedOneUntilRemoved) {
  struct Base : EngineSystem {};
  struct Derived final : Base {};
  struct Other final : EngineSystem {};
  Engine e;
  Other other;
  Derived derived;
  // Asked before anything is added, so a remembered "none" has to give way once a matching system
  // arrives.
  EXPECT_EQ(e.get_system<Base>(), nullptr);
  e.add_system(&other);
  EXPECT_EQ(e.get_system<Base>(), nullptr);
  e.add_system(&derived);
  EXPECT_EQ(e.get_system<Base>(), &derived);
  EXPECT_EQ(e.get_system<Derived>(), &derived);
  EXPECT_EQ(e.get_system<Other>(), &other);
  EXPECT_EQ(e.get_system<EngineSystem>(), &other);
  {
    Base exact;
    e.add_system(&exact);
    EXPECT_EQ(e.get_system<Base>(), &derived);  // added first, though only derived from Base
    e.remove_system(&derived);
    EXPECT_EQ(e.get_system<Base>(), &exact);
    EXPECT_EQ(e.get_system<Derived>(), nullptr);
  }  // gone with its scope: it leaves the engine
  EXPECT_EQ(e.get_system<Base>(), nullptr);
  e.add_system(&derived);
  EXPECT_EQ(e.get_system<Base>(), &derived);
}
