// The component rules of engine/core/object.hpp, each pinned once.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "tests/support/recorder.hpp"

using namespace engine;
using testing_support::count;
using testing_support::Journal;
using testing_support::Recorder;

namespace {

// Reads a neighbour's value in awake(): only safe because every awake() follows the whole build.
class Reader : public Behaviour {
 public:
  int seen = -1;
  Ref<GameObject> other;
  void awake() override {
    // seen ends as -1 if find() returned null, 0 if the object was there without a Reader, and 1
    // if both were found, so a failing test shows which step went wrong.
    if (GameObject* g = engine().find("Writer")) seen = g->get_component<Reader>() ? 1 : 0;
  }
};

}  // namespace

TEST(Creation, AllAwakesOfABuildRunBeforeAnyStart) {
  Journal j;
  Engine e;
  e.build([&] {
    e.create_object("A")->add_component<Recorder>(&j, "A");
    e.create_object("B")->add_component<Recorder>(&j, "B");
    EXPECT_TRUE(j.empty());  // nothing wakes inside the build scope
  });
  // Awake and enable run as a pair per object, in creation order: B has not woken yet when A is
  // enabled.
  EXPECT_EQ(j, (Journal{"A:awake", "A:enable", "B:awake", "B:enable"}));
  j.clear();
  e.step(0.01f);
  // Both starts come ahead of the first update, so the two objects fill entries 0 and 1 of the
  // cleared journal.
  EXPECT_EQ(j[0], "A:start");
  EXPECT_EQ(j[1], "B:start");
  EXPECT_EQ(count(j, "A:update"), 1);
}

TEST(Creation, SceneValuesSetInTheBuilderAreSeenInAwake) {
  Engine e;
  Reader* r = nullptr;
  e.build([&] {
    r = e.create_object("Reader")->add_component<Reader>();
    // If awake() ran inside add_component here, the first Reader would look for "Writer" before it
    // existed and seen would stay -1.
    e.create_object("Writer")->add_component<Reader>();  // made after the reader
  });
  EXPECT_EQ(r->seen, 1);
}

TEST(Creation, OutsideABuildAwakeRunsAtOnceAndStartBeforeTheFirstFrame) {
  Journal j;
  Engine e;
  auto* rec = e.create_object("A")->add_component<Recorder>(&j, "A");
  EXPECT_EQ(j, (Journal{"A:awake", "A:enable"}));
  // Waking does not count as starting; started() turns true during the next step.
  EXPECT_FALSE(rec->started());
  e.step(0.01f);
  EXPECT_TRUE(rec->started());
}

TEST(Creation, TemplateCopyWakesAtOnceAtItsPose) {
  Journal j;
  Engine e;
  Template t = [&](Engine& en) {
    GameObject* root = en.create_object("Root");
    root->add_component<Recorder>(&j, "root");
    GameObject* kid = en.create_object("Kid");
    kid->transform().set_parent(&root->transform());
    kid->transform().set_local_position({0, 1, 0});
    kid->add_component<Recorder>(&j, "kid");
    return root;
  };
  GameObject* copy = e.instantiate(t, {5, 0, 0}, math::euler(0, 90, 0));
  // No step has run yet: instantiate() itself wakes the whole copy, root before child, before it
  // returns.
  EXPECT_EQ(j, (Journal{"root:awake", "root:enable", "kid:awake", "kid:enable"}));
  // The child sits on the y axis, so a turn about y leaves it in place and the move by (5, 0, 0)
  // does not change its height: 0 + 1 = 1. The tolerance absorbs float rounding in the rotation.
  EXPECT_NEAR(copy->transform().find("Kid")->position().y, 1.0f, 1e-5f);
  EXPECT_NEAR(copy->transform().position().x, 5.0f, 1e-5f);
}

TEST(EnabledAndActive, DisabledComponentGetsNoFrameCallsButMessages) {
  Journal j;
  Engine e;
  GameObject* g = e.create_object("A");
  auto* rec = g->add_component<Recorder>(&j, "A");
  struct Ear : Behaviour {
    int heard = 0;
    // send() finds the handler by this string, so the name registered here has to match the one
    // sent below.
    Ear() { on("Ping", &Ear::Ping); }
    void Ping() { ++heard; }
  };
  auto* ear = g->add_component<Ear>();
  e.step(0.02f);
  rec->set_enabled(false);
  ear->set_enabled(false);
  // Cleared after the disabling, so the counts below cover just the three frames that follow.
  j.clear();
  e.run_frames(3, 0.02f);
  EXPECT_EQ(count(j, "A:update"), 0);
  EXPECT_EQ(count(j, "A:fixed"), 0);
  EXPECT_EQ(count(j, "A:late"), 0);
  EXPECT_EQ(count(j, "A:gui"), 0);
  // A disabled component still hears messages as long as its object is active; the next test shows
  // that an inactive object does not.
  g->send("Ping");
  EXPECT_EQ(ear->heard, 1);
  rec->set_enabled(true);
  // The enable callback runs inside set_enabled(), with no step in between.
  EXPECT_EQ(j.back(), "A:enable");
}

TEST(EnabledAndActive, InactiveObjectGetsNothingAndItsChildrenFollow) {
  Journal j;
  Engine e;
  GameObject* parent = e.create_object("P");
  GameObject* child = e.create_object("C");
  child->transform().set_parent(&parent->transform());
  child->add_component<Recorder>(&j, "C");
  struct Ear : Behaviour {
    int heard = 0;
    Ear() { on("Ping", &Ear::Ping); }
    void Ping() { ++heard; }
  };
  auto* ear = child->add_component<Ear>();
  e.step(0.02f);
  parent->set_active(false);
  EXPECT_EQ(j.back(), "C:disable");
  EXPECT_FALSE(child->active_in_hierarchy());
  // The parent's switch leaves the child's own flag alone, which is why reactivating the parent is
  // enough to bring the child back.
  EXPECT_TRUE(child->active_self());
  j.clear();
  e.run_frames(2, 0.02f);
  child->send("Ping");
  EXPECT_TRUE(j.empty());
  EXPECT_EQ(ear->heard, 0);
  EXPECT_EQ(e.find("C"), nullptr);  // look-ups skip inactive objects
  parent->set_active(true);
  // Coming back brings one enable and no second awake, since the component had already woken
  // before the parent was switched off.
  EXPECT_EQ(j, (Journal{"C:enable"}));
}

TEST(EnabledAndActive, ObjectBuiltInactiveWakesOnFirstActivation) {
  Journal j;
  Engine e;
  GameObject* g = nullptr;
  e.build([&] {
    g = e.create_object("Off");
    // Switched off before the build ends, so the object is already inactive when the build would
    // wake it, and awake is held back.
    g->set_active(false);
    g->add_component<Recorder>(&j, "Off");
  });
  e.step(0.02f);
  EXPECT_TRUE(j.empty());
  g->set_active(true);
  // Activation runs awake and enable at once, while start still waits for the next step.
  EXPECT_EQ(j, (Journal{"Off:awake", "Off:enable"}));
  e.step(0.02f);
  EXPECT_EQ(count(j, "Off:start"), 1);
}

TEST(EnabledAndActive, StartWaitsUntilTheComponentIsFirstEnabled) {
  Journal j;
  Engine e;
  auto* rec = e.create_object("A")->add_component<Recorder>(&j, "A");
  // Outside a build the component woke as it was added, so disabling it now holds back start but
  // not awake.
  rec->set_enabled(false);
  e.run_frames(2, 0.02f);
  EXPECT_EQ(count(j, "A:start"), 0);
  rec->set_enabled(true);
  e.step(0.02f);
  EXPECT_EQ(count(j, "A:start"), 1);
  EXPECT_EQ(count(j, "A:awake"), 1);
}

TEST(Destruction, DeferredToTheEndOfTheFrameAndHandlesReadEmpty) {
  Journal j;
  Engine e;
  GameObject* g = e.create_object("Doomed");
  GameObject* kid = e.create_object("Kid");
  kid->transform().set_parent(&g->transform());
  auto* rec = kid->add_component<Recorder>(&j, "Kid");
  rec->only = {"update", "disable", "destroy"};
  Ref<GameObject> handle(g);
  Ref<Recorder> rec_handle(rec);
  struct Killer : Behaviour {
    Ref<GameObject> target;
    Journal* j = nullptr;
    void update() override {
      if (GameObject* t = target.get()) {
        engine().destroy(t);
        // Runs right after destroy() in the same update. The handle still reads as set because the
        // removal waits for the end of the frame. This entry goes straight into the journal, not
        // through a Recorder.
        j->push_back(std::string("after destroy: ") + (target ? "alive" : "gone"));
      }
    }
  };
  auto* killer = e.create_object("Killer")->add_component<Killer>();
  killer->target = g;
  killer->j = &j;
  e.step(0.02f);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(rec_handle);
  EXPECT_EQ(count(j, "after destroy: alive"), 1);  // still there for the rest of the frame
  EXPECT_EQ(count(j, "Kid:disable"), 1);
  EXPECT_EQ(count(j, "Kid:destroy"), 1);
  EXPECT_EQ(e.find("Kid"), nullptr);
  // Destroying the parent took the child with it, so of the three objects Killer alone is left.
  EXPECT_EQ(e.object_count(), 1u);
}

TEST(Destruction, EveryComponentOfTheTreeIsMarkedBeforeAnyCallback) {
  Engine e;
  struct Watcher : Behaviour {
    Ref<Behaviour> sibling;
    // Starts true, so it can turn false only if on_destroy() ran, the sibling handle still
    // resolved, and the sibling already reported itself inactive.
    bool sibling_looked_alive = true;
    void on_destroy() override {
      if (Behaviour* s = sibling.get()) sibling_looked_alive = s->is_active_and_enabled();
    }
  };
  struct Plain : Behaviour {};
  GameObject* g = e.create_object("G");
  auto* w = g->add_component<Watcher>();
  w->sibling = g->add_component<Plain>();  // added later, so its callbacks come later
  bool looked = true;
  // Carries the Watcher's result out to a local variable, because the Watcher can't be read once
  // destroy() returns. It is added last so that its on_destroy() follows the Watcher's, and its
  // raw pointer needs the Watcher's memory to outlast the callbacks of the whole tree.
  struct Probe : Behaviour {
    Watcher* w;
    bool* out;
    void on_destroy() override { *out = w->sibling_looked_alive; }
  };
  auto* probe = g->add_component<Probe>();
  probe->w = w;
  probe->out = &looked;
  e.destroy(g);
  EXPECT_FALSE(looked);
}

TEST(Destruction, DelayedImmediateAndComponentOnly) {
  Engine e;
  GameObject* a = e.create_object("A");
  GameObject* b = e.create_object("B");
  Ref<GameObject> ra(a), rb(b);
  e.destroy(a, 0.5f);
  // The delay counts simulated time: 0.4 s is short of the 0.5 s asked for, and the further 0.2 s
  // below brings the total to 0.6 s, past it.
  e.run_for(0.4, 0.02f);
  EXPECT_TRUE(ra);
  e.run_for(0.2, 0.02f);
  EXPECT_FALSE(ra);
  e.destroy_immediate(b);
  EXPECT_FALSE(rb);
  GameObject* c = e.create_object("C");
  struct Part : Behaviour {};
  Ref<Part> part(c->add_component<Part>());
  // Passing a component removes that component alone; its object stays and can still be found.
  e.destroy(part.get());
  EXPECT_FALSE(part);  // outside a frame the queue runs at once
  EXPECT_EQ(c->get_component<Part>(), nullptr);
  EXPECT_NE(e.find("C"), nullptr);
}

TEST(Destruction, AReusedSlotDoesNotReviveAnOldHandle) {
  Engine e;
  Ref<GameObject> old(e.create_object("Old"));
  e.destroy_immediate(old.get());
  GameObject* fresh = e.create_object("Fresh");  // likely reuses the slot
  // Should the slot be reused, the old handle must still read empty, so a handle can't identify
  // its object by slot alone.
  EXPECT_FALSE(old);
  EXPECT_EQ(Ref<GameObject>(fresh).get(), fresh);
}

TEST(Lookup, ByNameTagAndType) {
  Engine e;
  struct Truck : Behaviour {};
  struct Car : Behaviour {};
  GameObject* player = e.create_object("Truck");
  player->tag = "Player";
  player->add_component<Truck>();
  for (int i = 0; i < 3; ++i) {
    GameObject* c = e.create_object("Car" + std::to_string(i));
    c->tag = "Cars";
    c->add_component<Car>();
  }
  // Leaves two active cars, so the tag and type look-ups below give 2, and 3 when inactive objects
  // are asked for as well.
  e.find("Car2")->set_active(false);
  EXPECT_EQ(e.find_with_tag("Player"), player);
  EXPECT_EQ(e.find_all_with_tag("Cars").size(), 2u);
  EXPECT_EQ(e.find_with_tag("Nope"), nullptr);
  EXPECT_NE(e.find_object_of_type<Truck>(), nullptr);
  EXPECT_EQ(e.find_objects_of_type<Car>().size(), 2u);
  EXPECT_EQ(e.find_objects_of_type<Car>(true).size(), 3u);
}

TEST(Lookup, ComponentsOnSelfParentsAndChildren) {
  Engine e;
  struct Wheel : Behaviour {};
  struct Body : Behaviour {};
  GameObject* truck = e.create_object("Truck");
  truck->add_component<Body>();
  GameObject* w1 = e.create_object("W1");
  GameObject* w2 = e.create_object("W2");
  for (GameObject* w : {w1, w2}) {
    w->transform().set_parent(&truck->transform());
    w->add_component<Wheel>();
  }
  w2->set_active(false);
  EXPECT_EQ(truck->get_components_in_children<Wheel>().size(), 1u);
  EXPECT_EQ(truck->get_components_in_children<Wheel>(true).size(), 2u);
  EXPECT_NE(truck->get_component_in_children<Wheel>(), nullptr);
  // The plain look-up stays on the object itself and does not descend to the wheels.
  EXPECT_EQ(truck->get_component<Wheel>(), nullptr);
  EXPECT_NE(w1->get_component_in_parent<Body>(), nullptr);
  // Only active objects count: the inactive wheel's own component is skipped, its parent's is not.
  EXPECT_EQ(w2->get_component_in_parent<Wheel>(), nullptr);
  EXPECT_NE(w2->get_component_in_parent<Wheel>(true), nullptr);
  EXPECT_NE(w2->get_component_in_parent<Body>(), nullptr);
  // The search includes the starting object and matches by base type: its own Wheel plus the
  // truck's Body make 2.
  EXPECT_EQ(w1->get_components_in_parent<Behaviour>().size(), 2u);
}

TEST(Focus, ReachesActiveComponents) {
  Journal j;
  Engine e;
  auto* r = e.create_object("A")->add_component<Recorder>(&j, "A");
  r->only = {"focus", "blur"};
  // Drops the awake and enable entries written while the component was being added, before the
  // filter was set.
  j.clear();
  e.application_focus(false);
  e.application_focus(true);
  EXPECT_EQ(j, (Journal{"A:blur", "A:focus"}));
}

TEST(Callbacks, AThrowIsLoggedAndTheFrameGoesOn) {
  Engine e;
  struct Thrower : Behaviour {
    void update() override { throw std::runtime_error("boom"); }
  };
  struct Counter : Behaviour {
    int frames = 0;
    void update() override { ++frames; }
  };
  e.create_object("T")->add_component<Thrower>();
  auto* c = e.create_object("C")->add_component<Counter>();
  // Has to exist before the frames run in order to catch their log lines.
  log::Capture cap;
  e.run_frames(2, 0.02f);
  EXPECT_EQ(c->frames, 2);
  // One line per frame: a component that threw is not switched off and is called again in the next
  // frame.
  EXPECT_EQ(cap.count("threw: boom"), 2u);
}
