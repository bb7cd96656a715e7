/*
 * Checks routines, which are coroutines run by a component, and invokes, which are timed calls.
 * Starting a routine runs it at once up to its first wait; after that the engine's steps resume it
 * when the wait is over. A routine is tied to its component: it ends when stopped, or when the
 * object goes inactive or is destroyed. The tests drive time by hand in steps of 0.02 s, so frames
 * and times can be predicted.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"

using namespace engine;

namespace {

struct Script : Behaviour {
  std::vector<std::string> log;
  // Tags the note with the current frame number, which frames_of reads back from behind the '@'.
  void note(const std::string& s) { log.push_back(s + "@" + std::to_string(engine().time().frame_count)); }
};

// Frame numbers of the notes, for easy comparison.
std::vector<std::uint64_t> frames_of(const std::vector<std::string>& log) {
  std::vector<std::uint64_t> out;
  for (const auto& s : log) out.push_back(std::stoull(s.substr(s.find('@') + 1)));
  return out;
}

}  // namespace

TEST(Routines, RunAtOnceToTheFirstWaitThenByGameTime) {
  Engine e;
  auto* s = e.create_object("S")->add_component<Script>();
  float resumed_at = -1;
  // The coroutine reaches its captures through this lambda object, so the lambda has to be a named
  // local that outlives the routine. A temporary would be gone by the first resume.
  auto body = [&]() -> Routine {
    s->note("begin");
    co_await wait_seconds(0.5f);
    resumed_at = Time::time();
  };
  s->start_routine(body());
  EXPECT_EQ(s->log.size(), 1u);  // ran synchronously up to the wait
  // This makes 24 steps, one short of the wait; the next call passes 0.5 s.
  e.run_for(0.48, 0.02f);
  EXPECT_LT(resumed_at, 0);
  e.run_for(0.04, 0.02f);
  // 25 steps of 0.02 s add up to slightly less than 0.5 in floating point: still on time.
  EXPECT_NEAR(resumed_at, 0.5f, 1e-4f);
}

TEST(Routines, ScaledWaitsTakeLongerInRealTime) {
  Engine e;
  auto* s = e.create_object("S")->add_component<Script>();
  double real_at = -1, real_only_at = -1;
  auto scaled = [&]() -> Routine {
    co_await wait_seconds(1.0f);
    real_at = e.time().real_time;
  };
  auto unscaled = [&]() -> Routine {
    co_await wait_real_seconds(1.0f);
    real_only_at = e.time().real_time;
  };
  // At half speed, 1 s of game time takes 2 s of real time. The 150 steps give 3 s real and 1.5 s
  // scaled, enough for both waits; the tolerance is about one step.
  e.time().time_scale = 0.5f;
  s->start_routine(scaled());
  s->start_routine(unscaled());
  for (int i = 0; i < 150; ++i) e.step(0.02f);
  EXPECT_NEAR(real_at, 2.0, 0.021);
  EXPECT_NEAR(real_only_at, 1.0, 0.021);
}

TEST(Routines, FrameWaitsAndEndOfFrame) {
  Engine e;
  auto* s = e.create_object("S")->add_component<Script>();
  std::vector<std::string> order;
  struct Late : Behaviour {
    std::vector<std::string>* order;
    void late_update() override { order->push_back("late"); }
  };
  e.create_object("L")->add_component<Late>()->order = &order;
  auto body = [&]() -> Routine {
    co_await next_frame();
    s->note("next");
    co_await end_of_frame();
    order.push_back("eof");
    s->note("eof");
    co_await end_of_frame();  // the next end of frame, not the same one again
    s->note("eof2");
  };
  e.step(0.02f);  // frame 1: starts run
  // Started between frames 1 and 2, so next_frame resumes in frame 2, the first end of frame falls
  // in frame 2 as well, and the second in frame 3.
  s->start_routine(body());
  e.step(0.02f);
  e.step(0.02f);
  EXPECT_EQ(frames_of(s->log), (std::vector<std::uint64_t>{2, 2, 3}));
  // End-of-frame resumes come after the frame's late updates.
  EXPECT_EQ(order, (std::vector<std::string>{"late", "late", "eof", "late"}));
}

TEST(Routines, PhysicsStepConditionAndChild) {
  Engine e;
  auto* s = e.create_object("S")->add_component<Script>();
  int steps_seen = 0;
  bool flag = false;
  bool child_done = false, parent_after_child = false;
  auto physics = [&]() -> Routine {
    for (;;) {
      co_await next_physics_step();
      ++steps_seen;
    }
  };
  auto child = [&]() -> Routine {
    co_await wait_seconds(0.1f);
    child_done = true;
  };
  auto parent = [&]() -> Routine {
    co_await wait_until([&] { return flag; });
    // Awaiting a routine runs it as a child, and the parent goes on only once the child has
    // finished.
    co_await child();
    parent_after_child = child_done;
  };
  s->start_routine(physics());
  s->start_routine(parent());
  e.run_for(1.0, 0.02f);
  // One second at 0.02 s a step gives 50 physics steps, one resume for each.
  EXPECT_EQ(steps_seen, 50);
  // The flag is still false, so the parent has not got as far as starting the child.
  EXPECT_FALSE(child_done);
  flag = true;
  e.run_for(0.2, 0.02f);
  EXPECT_TRUE(parent_after_child);
}

TEST(Routines, StopByNameByHandleAndWaitForAnother) {
  Engine e;
  auto* s = e.create_object("S")->add_component<Script>();
  int a = 0, b = 0;
  auto loop = [&](int* counter) -> Routine {
    for (;;) {
      co_await next_frame();
      ++*counter;
    }
  };
  s->start_routine("Loop", loop(&a));
  // Started without a name, so it is stopped through its handle.
  RoutineHandle hb = s->start_routine(loop(&b));
  EXPECT_TRUE(s->is_running("Loop"));
  e.run_frames(3, 0.02f);
  s->stop_routine("Loop");
  s->stop_routine(hb);
  EXPECT_FALSE(s->is_running("Loop"));
  e.run_frames(3, 0.02f);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 3);

  bool waited = false;
  auto worker = [&]() -> Routine { co_await wait_seconds(0.2f); };
  // The handle lets a second routine wait for this one without owning it: at 0.1 s the worker is
  // still waiting, by 0.3 s both are done.
  RoutineHandle hw = s->start_routine(worker());
  auto waiter = [&]() -> Routine {
    co_await wait_for(hw);
    waited = true;
  };
  s->start_routine(waiter());
  e.run_for(0.1, 0.02f);
  EXPECT_FALSE(waited);
  e.run_for(0.2, 0.02f);
  EXPECT_TRUE(waited);
}

TEST(Routines, StopWhenTheObjectGoesInactiveNotWhenDisabled) {
  Engine e;
  GameObject* g = e.create_object("S");
  auto* s = g->add_component<Script>();
  int ticks = 0;
  auto loop = [&]() -> Routine {
    for (;;) {
      co_await next_frame();
      ++ticks;
    }
  };
  s->start_routine(loop());
  s->set_enabled(false);
  e.run_frames(2, 0.02f);
  EXPECT_EQ(ticks, 2);
  // Switching off ends the routine at once, even with no frame in between, and switching on again
  // does not revive it. The count of 0 shows that it is gone and not merely paused.
  g->set_active(false);
  g->set_active(true);
  e.run_frames(2, 0.02f);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(e.routine_count(), 0u);
  // And a routine cannot start on an inactive object.
  g->set_active(false);
  // The handle returned is false when nothing was started.
  EXPECT_FALSE(s->start_routine(loop()));
}

TEST(Routines, AStoppedRoutineFinishesItsCurrentStepAndDestroyingTheOwnerEndsIt) {
  Engine e;
  GameObject* g = e.create_object("S");
  auto* s = g->add_component<Script>();
  int after_stop = 0;
  auto self_stopping = [&]() -> Routine {
    // The routine stops itself while it is running, so its frame has to stay alive until the next
    // co_await; only then does it end.
    s->stop_all_routines();
    ++after_stop;  // the rest of this step still runs
    co_await next_frame();
    ++after_stop;
  };
  s->start_routine(self_stopping());
  e.run_frames(2, 0.02f);
  EXPECT_EQ(after_stop, 1);

  bool resumed = false;
  auto waits = [&]() -> Routine {
    co_await wait_seconds(0.1f);
    resumed = true;
  };
  s->start_routine(waits());
  e.destroy(g);
  e.run_for(0.5, 0.02f);
  EXPECT_FALSE(resumed);
}

TEST(Invokes, FirstDelayPeriodCancelAndQuery) {
  Engine e;
  auto* s = e.create_object("S")->add_component<Script>();
  std::vector<float> times;
  int once = 0;
  // The first call comes after 0.5 s and then one each second: 0.5, 1.5 and 2.5 fit into the 2.6 s
  // run.
  s->invoke_repeating("CheckTickets", 0.5f, 1.0f, [&] { times.push_back(Time::time()); });
  s->invoke("Once", 0.25f, [&] { ++once; });
  EXPECT_TRUE(s->is_invoking("CheckTickets"));
  EXPECT_TRUE(s->is_invoking());
  EXPECT_FALSE(s->is_invoking("Other"));
  e.run_for(2.6, 0.02f);
  ASSERT_EQ(times.size(), 3u);
  EXPECT_NEAR(times[0], 0.5f, 0.021f);
  EXPECT_NEAR(times[2], 2.5f, 0.021f);
  EXPECT_EQ(once, 1);
  // A single invoke leaves the list once it has run.
  EXPECT_FALSE(s->is_invoking("Once"));
  s->cancel_invoke("CheckTickets");
  EXPECT_FALSE(s->is_invoking());
  e.run_for(2.0, 0.02f);
  EXPECT_EQ(times.size(), 3u);
}

// An invoke's call may add many invokes (the list grows and moves) and cancel itself: it runs to
// its end with what it holds, and the added ones run from the next frame.
TEST(Invokes, ACallThatAddsManyAndCancelsItselfRunsToItsEnd) {
  Engine e;
  auto* s = e.create_object("S")->add_component<Script>();
  const std::string held(200, 'x');  // a capture too large to sit inside the function object
  std::string seen;
  int added_runs = 0;
  // The long string is copied into the function object. It is read last, after the list has grown
  // and the invoke is cancelled, so a function destroyed or moved during its own call would show
  // up here.
  s->invoke_repeating("Grow", 0.0f, 0.02f, [&, held] {
    for (int i = 0; i < 100; ++i) s->invoke("Added" + std::to_string(i), 0.0f, [&] { ++added_runs; });
    s->cancel_invoke("Grow");
    seen = held;
  });
  e.step(0.02f);
  EXPECT_EQ(seen, held);
  // Even a delay of 0 does not run in the frame that added it.
  EXPECT_EQ(added_runs, 0);
  e.step(0.02f);
  EXPECT_EQ(added_runs, 100);
  EXPECT_FALSE(s->is_invoking());
}
