// Components the frame passes skip (disabled, inactive, not started) are passed over cheaply, and
// each comes back to every pass the frame it can be called again, in creation order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "tests/support/recorder.hpp"

using namespace engine;
using testing_support::count;
using testing_support::Journal;
using testing_support::Recorder;

namespace {

int calls(const Journal& j, const std::string& label) {
  return count(j, label + ":update") + count(j, label + ":fixed") + count(j, label + ":late") +
         count(j, label + ":gui");
}

// Runs `f` in its update.
class Hook : public Behaviour {
 public:
  std::function<void()> f;
  void update() override {
    if (f) f();
  }
};

}  // namespace

TEST(ParkedComponents, EachWayBackGivesEveryPassAgain) {
  struct Case {
    const char* name;
    std::function<void(GameObject&holder, GameObject&object, Recorder&r)> park, unpark;
  };
  const std::vector<Case> cases{
      {"disabled, enabled", [](GameObject&, GameObject&, Recorder& r) { r.set_enabled(false); },
       [](GameObject&, GameObject&, Recorder& r) { r.set_enabled(true); }},
      {"object off, on", [](GameObject&, GameObject& o, Recorder&) { o.set_active(false); },
       [](GameObject&, GameObject& o, Recorder&) { o.set_active(true); }},
      {"parent off, on", [](GameObject& h, GameObject&, Recorder&) { h.set_active(false); },
       [](GameObject& h, GameObject&, Recorder&) { h.set_active(true); }},
      {"moved out from under an inactive parent", [](GameObject& h, GameObject&, Recorder&) { h.set_active(false); },
       [](GameObject&, GameObject& o, Recorder&) { o.transform().set_parent(nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Journal j;
    Engine e;
    GameObject* holder = e.create_object("Holder");
    GameObject* object = e.create_object("Object");
    object->transform().set_parent(&holder->transform());
    auto* r = object->add_component<Recorder>(&j, "R");
    e.run_frames(2, 0.02f);
    EXPECT_EQ(count(j, "R:update"), 2);
    c.park(*holder, *object, *r);
    j.clear();
    e.run_frames(3, 0.02f);
    EXPECT_EQ(calls(j, "R"), 0);
    c.unpark(*holder, *object, *r);
    j.clear();
    e.run_frames(3, 0.02f);
    EXPECT_EQ(count(j, "R:update"), 3);
    EXPECT_EQ(count(j, "R:fixed"), 3);
    EXPECT_EQ(count(j, "R:late"), 3);
    EXPECT_EQ(count(j, "R:gui"), 3);
  }
}

TEST(ParkedComponents, BuiltInactiveOrAddedDisabledRunOnceStarted) {
  Journal j;
  Engine e;
  GameObject* off = nullptr;
  Recorder* disabled = nullptr;
  e.build([&] {
    off = e.create_object("Off");
    off->set_active(false);
    off->add_component<Recorder>(&j, "Off");
    disabled = e.create_object("Disabled")->add_component<Recorder>(&j, "Disabled");
    disabled->set_enabled(false);
  });
  e.run_frames(2, 0.02f);
  EXPECT_EQ(calls(j, "Off") + calls(j, "Disabled"), 0);
  off->set_active(true);
  disabled->set_enabled(true);
  j.clear();
  e.run_frames(2, 0.02f);
  EXPECT_EQ(count(j, "Off:start"), 1);
  EXPECT_EQ(count(j, "Disabled:start"), 1);
  EXPECT_EQ(count(j, "Off:update"), 2);
  EXPECT_EQ(count(j, "Disabled:gui"), 2);
}

// Past many words of the lists' bits, with holes closed between frames: every live component gets
// one update a frame, in creation order, and the parked ones none.
TEST(ParkedComponents, ManyComponentsKeepCreationOrderAcrossHolesAndParking) {
  Journal j;
  Engine e;
  std::vector<GameObject*> objects;
  for (int i = 0; i < 200; ++i) {
    objects.push_back(e.create_object("O" + std::to_string(i)));
    auto* r = objects.back()->add_component<Recorder>(&j, std::to_string(i));
    r->only = {"update"};
  }
  e.step(0.02f);
  for (int i = 0; i < 200; i += 3) e.destroy(objects[static_cast<std::size_t>(i)]);  // holes
  for (int i = 1; i < 200; i += 3) objects[static_cast<std::size_t>(i)]->set_active(false);
  e.run_frames(2, 0.02f);
  for (int i = 1; i < 200; i += 6) objects[static_cast<std::size_t>(i)]->set_active(true);
  j.clear();
  e.step(0.02f);
  Journal expected;
  for (int i = 0; i < 200; ++i)
    if (i % 3 == 2 || (i % 3 == 1 && i % 6 == 1)) expected.push_back(std::to_string(i) + ":update");
  EXPECT_EQ(j, expected);
  // A few holes more, left open a while, and components added after them.
  for (int i : {2, 5, 98, 197}) e.destroy(objects[static_cast<std::size_t>(i)]);
  auto* added = e.create_object("Added")->add_component<Recorder>(&j, "added");
  added->only = {"update"};
  e.step(0.02f);
  j.clear();
  e.step(0.02f);
  std::erase_if(expected, [](const std::string& s) {
    return s == "2:update" || s == "5:update" || s == "98:update" || s == "197:update";
  });
  expected.push_back("added:update");
  EXPECT_EQ(j, expected);
}

// Within one pass: a component switched on by an earlier one's update runs later in the same pass,
// as any component after the current one does; one behind it waits for the next frame.
TEST(ParkedComponents, SwitchedOnDuringAPassRunsWhenThePassReachesIt) {
  Journal j;
  Engine e;
  GameObject* before = e.create_object("Before");
  auto* early = before->add_component<Recorder>(&j, "Early");
  early->only = {"update"};
  GameObject* hook_object = e.create_object("Hook");
  auto* hook = hook_object->add_component<Hook>();
  GameObject* after = e.create_object("After");
  auto* late = after->add_component<Recorder>(&j, "Late");
  late->only = {"update"};
  e.step(0.02f);
  before->set_active(false);
  after->set_active(false);
  e.step(0.02f);
  hook->f = [&] {
    before->set_active(true);
    after->set_active(true);
    hook->f = nullptr;
  };
  j.clear();
  e.step(0.02f);
  EXPECT_EQ(j, (Journal{"Late:update"}));
  j.clear();
  e.step(0.02f);
  EXPECT_EQ(j, (Journal{"Early:update", "Late:update"}));
}
