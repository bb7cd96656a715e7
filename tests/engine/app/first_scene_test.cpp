// Which scene a run opens: the engine names no game scene of its own, the caller gives the
// fallback.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/app/runner.hpp"
#include "engine/core/scene.hpp"

using namespace engine;

// Each row fixes one step of the choice. A given name is looked up as it is and nothing replaces
// it: "Nowhere" opens nothing even though the registry has a scene with build index 0 and the
// fallback "Drive" exists. Only an empty name moves on, first to build index 0 ("Start" beats
// "Drive"), then to the fallback, which must itself be registered.
TEST(FirstScene, NamedThenBuildIndexZeroThenTheCallersFallback) {
  SceneRegistry without_zero;
  without_zero.add("Drive", 3, [](Engine&) {});
  without_zero.add("Garage", 4, [](Engine&) {});
  SceneRegistry with_zero;
  with_zero.add("Start", 0, [](Engine&) {});
  with_zero.add("Drive", 3, [](Engine&) {});
  struct Case {
    const SceneRegistry* registry;
    const char* scene;
    const char* fallback;
    const char* opens;  // null: nothing to open
  };
  const Case cases[] = {
      {&without_zero, "Garage", "Drive", "Garage"},
      {&without_zero, "", "Drive", "Drive"},
      {&without_zero, "", "", nullptr},
      {&without_zero, "", "Nowhere", nullptr},
      {&with_zero, "", "Drive", "Start"},
      {&with_zero, "Nowhere", "Drive", nullptr},
  };
  for (const auto& c : cases) {
    RunOptions o;
    o.scene = c.scene;
    o.fallback_scene = c.fallback;
    const SceneInfo* s = first_scene(o, *c.registry);
    if (!c.opens) {
      EXPECT_EQ(s, nullptr) << c.scene << " / " << c.fallback;
    } else {
      // Fatal on purpose: the next line reads through the pointer.
      ASSERT_NE(s, nullptr) << c.scene << " / " << c.fallback;
      EXPECT_EQ(s->name, c.opens);
    }
  }
}

TEST(FirstScene, HeadlessRunOpensTheFallbackAndNamesItWhenUnknown) {
  SceneRegistry registry;
  registry.add("Drive", 3, [](Engine&) {});
  RunOptions o;
  o.headless = true;
  o.seconds = 0.1;
  o.fallback_scene = "Drive";
  std::ostringstream out;
  EXPECT_EQ(run(o, registry, out), 0);
  EXPECT_NE(out.str().find("scene: Drive (build index 3)"), std::string::npos) << out.str();

  o.fallback_scene = "Nowhere";
  std::ostringstream stdout_text, missing;
  // The error stream is passed separately here, so the test can tell that a refused run leaves its
  // normal output empty.
  EXPECT_EQ(run(o, registry, stdout_text, missing), 2);
  EXPECT_NE(missing.str().find("unknown scene \"Nowhere\""), std::string::npos) << missing.str();
  EXPECT_EQ(stdout_text.str(), "");
}
