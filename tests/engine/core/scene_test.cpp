/*
 * Checks how scenes are loaded. The registry maps a name and an index to a function that builds
 * the scene; a load destroys the old objects and then runs that function. Outside a frame this
 * happens at once, within a frame at its end, and an asynchronous load advances over several
 * steps. The journal records awake and destroy, so the order of the two scenes can be checked.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "tests/support/recorder.hpp"

using namespace engine;
using testing_support::Journal;
using testing_support::Recorder;

namespace {

struct SceneTest : ::testing::Test {
  SceneRegistry registry;
  Journal j;
  // Declared last and so destroyed first: the engine holds a pointer to the registry, and its
  // recorders write to the journal.
  Engine e;
  void SetUp() override {
    e.set_scene_registry(&registry);
    registry.add("Menu", 1, [this](Engine& en) {
      en.create_object("MenuThing")->add_component<Recorder>(&j, "menu")->only = {"awake", "destroy"};
    });
    registry.add("Sellect", 3, [this](Engine& en) {
      en.create_object("MapThing")->add_component<Recorder>(&j, "map")->only = {"awake", "destroy"};
    });
  }
};

}  // namespace

TEST_F(SceneTest, SynchronousLoadByNameAndIndexReplacesTheScene) {
  EXPECT_TRUE(e.load_scene("Menu"));  // outside a frame: at once
  EXPECT_EQ(e.scene_name(), "Menu");
  EXPECT_EQ(e.scene_index(), 1);
  EXPECT_NE(e.find("MenuThing"), nullptr);
  // The number is the index given at registration, not a position in the list; only 1 and 3 exist
  // here.
  EXPECT_TRUE(e.load_scene(3));
  EXPECT_EQ(e.scene_name(), "Sellect");
  EXPECT_EQ(e.find("MenuThing"), nullptr);
  EXPECT_EQ(j, (Journal{"menu:awake", "menu:destroy", "map:awake"}));
}

TEST_F(SceneTest, LoadDuringAFrameHappensAtItsEnd) {
  e.load_scene("Menu");
  struct Loader : Behaviour {
    bool still_menu = false;
    void update() override {
      engine().load_scene("Sellect");
      // Read straight after the request, while the old scene must still be in place.
      still_menu = engine().scene_name() == "Menu";
    }
  };
  GameObject* keeper = e.create_object("Keeper");
  auto* loader = keeper->add_component<Loader>();
  // Without this the load would destroy the keeper, and the loader pointer read below would
  // dangle.
  e.dont_destroy_on_load(keeper);
  e.step(0.02f);
  EXPECT_TRUE(loader->still_menu);
  EXPECT_EQ(e.scene_name(), "Sellect");
  EXPECT_NE(e.find("Keeper"), nullptr);  // kept across the load
}

TEST_F(SceneTest, UnknownNameIsAnErrorAndChangesNothing) {
  e.load_scene("Menu");
  log::Capture cap;
  EXPECT_FALSE(e.load_scene("Nowhere"));
  EXPECT_FALSE(e.load_scene(42));
  EXPECT_EQ(e.scene_name(), "Menu");
  EXPECT_TRUE(cap.contains("Nowhere"));
  EXPECT_EQ(e.load_scene_async("Nowhere"), nullptr);
}

TEST_F(SceneTest, AsyncProgressHoldsAtNineTenthsUntilActivationIsAllowed) {
  e.load_scene("Sellect");
  auto op = e.load_scene_async("Menu");
  ASSERT_NE(op, nullptr);
  // Set before the first step, so the load cannot activate the scene before the test has seen it
  // held back.
  op->allow_scene_activation = false;
  float last = 0;
  for (int i = 0; i < 10; ++i) {
    e.step(0.02f);
    // Progress may stand still but must not go backwards.
    EXPECT_GE(op->progress, last);
    last = op->progress;
  }
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->is_done);
  EXPECT_EQ(e.scene_name(), "Sellect");
  op->allow_scene_activation = true;
  e.step(0.02f);
  EXPECT_TRUE(op->is_done);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(e.scene_name(), "Menu");
}

TEST_F(SceneTest, ReRegisteringANameReplacesIt) {
  registry.add("Menu", 1, [](Engine& en) { en.create_object("NewMenu"); });
  e.load_scene("Menu");
  EXPECT_NE(e.find("NewMenu"), nullptr);
  // "Menu" was already registered by SetUp, so there are still two names, not three.
  EXPECT_EQ(registry.names().size(), 2u);
}
