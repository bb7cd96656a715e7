#include <gtest/gtest.h>

#include <sstream>

#include "engine/app/runner.hpp"
#include "engine/app/services_system.hpp"
#include "engine/services/services.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"

using namespace engine;

TEST(Arguments, ParseTable) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    const char* error_has;
  };
  const Case cases[] = {
      {{"--headless", "--scene", "Menu", "--seconds", "2.5"}, true, ""},
      {{}, true, ""},
      {{"--scene"}, false, "--scene needs"},
      {{"--seconds", "abc"}, false, "number of seconds"},
      {{"--seconds", "-1"}, false, "number of seconds"},
      {{"--frame-dt", "0"}, false, "frame time"},
      {{"--seed", "12x"}, false, "whole number"},
      {{"--fly"}, false, "unknown argument \"--fly\""},
      {{"--pref"}, false, "--pref needs"},
      {{"--pref", "ForceHiQuality"}, false, "KEY=N"},
      {{"--pref", "=1"}, false, "KEY=N"},
      {{"--pref", "ForceHiQuality="}, false, "KEY=N"},
      {{"--pref", "ForceHiQuality=1.5"}, false, "KEY=N"},
      {{"--pref", "A=1", "--pref", "B=-2"}, true, ""},
  };
  for (const auto& c : cases) {
    std::string error;
    auto o = parse_arguments(c.args, error);
    EXPECT_EQ(o.has_value(), c.ok) << error;
    if (!c.ok) {
      EXPECT_NE(error.find(c.error_has), std::string::npos) << error;
    }
  }
  std::string error;
  auto o = parse_arguments({"--headless", "--scene", "Menu", "--seconds", "2.5", "--seed", "7"}, error);
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->scene, "Menu");
  EXPECT_DOUBLE_EQ(o->seconds, 2.5);
  EXPECT_EQ(o->seed, 7u);

  o = parse_arguments({"--pref", "ForceHiQuality=1", "--pref", "QualityLevel=-2", "--pref", "ForceHiQuality=0"}, error);
  ASSERT_TRUE(o);
  using Pref = std::pair<std::string, int>;
  EXPECT_EQ(o->prefs, (std::vector<Pref>{{"ForceHiQuality", 1}, {"QualityLevel", -2}, {"ForceHiQuality", 0}}));
}

namespace {

// Logs what the stored flag reads when the scene is built.
void log_flag(Engine&) { log::debug("flag " + std::to_string(prefs().get_int("ForceHiQuality"))); }

}  // namespace

TEST(HeadlessRun, PrefsAreStoredBeforeTheFirstScene) {
  SceneRegistry registry;
  registry.add("Flag", 1, log_flag);
  RunOptions o;
  o.headless = true;
  o.scene = "Flag";
  o.seconds = 0.1;
  o.prefs = {{"ForceHiQuality", 1}};
  std::ostringstream out;
  EXPECT_EQ(run(o, registry, out), 0);
  EXPECT_NE(out.str().find("[debug] flag 1"), std::string::npos) << out.str();
}

namespace {

struct Clock : Behaviour {
  void start() override { start_routine(Tick()); }
  Routine Tick() {
    for (;;) {
      co_await wait_seconds(1.0f);
      log::debug("second");
    }
  }
};

}  // namespace

TEST(HeadlessRun, RunsTheSceneForTheGameTimeAndPrintsLoadsAndLog) {
  SceneRegistry registry;
  registry.add("Clockwork", 5, [](Engine& e) { e.create_object("Clock")->add_component<Clock>(); });
  RunOptions o;
  o.headless = true;
  o.scene = "Clockwork";
  o.seconds = 3.5;  // the clock starts in the first frame, so its third second ends at 3.02 s
  std::ostringstream out;
  EXPECT_EQ(run(o, registry, out), 0);
  const std::string text = out.str();
  EXPECT_NE(text.find("scene: Clockwork (build index 5)"), std::string::npos) << text;
  std::size_t seconds = 0;
  for (std::size_t at = text.find("[debug] second"); at != std::string::npos; at = text.find("[debug] second", at + 1))
    ++seconds;
  EXPECT_EQ(seconds, 3u) << text;
  EXPECT_NE(text.find("ran 210 frames"), std::string::npos) << text;
}

TEST(HeadlessRun, UnknownSceneIsExitCodeTwoWithTheNames) {
  SceneRegistry registry;
  registry.add("Menu", 1, [](Engine&) {});
  RunOptions o;
  o.headless = true;
  o.scene = "Nowhere";
  std::ostringstream out;
  EXPECT_EQ(run(o, registry, out), 2);
  EXPECT_NE(out.str().find("unknown scene \"Nowhere\""), std::string::npos);
  EXPECT_NE(out.str().find("Menu"), std::string::npos);
}

namespace {

struct Replica : Behaviour {
  std::string last;
  Replica() { on("drivervalue", &Replica::drivervalue); }
  void drivervalue(const std::string& text) { last = text; }
};

}  // namespace

TEST(ServicesInTheLoop, RoomMessagesReachTheNamedObject) {
  auto fakes = services::use_fakes();
  Engine e;
  ServicesSystem system;
  e.add_system(&system);
  auto* replica = e.create_object("CarEnemyMultiPlayer")->add_component<Replica>();
  fakes.multiplayer->inject("CarEnemyMultiPlayer", "drivervalue", "1.5,2,3");
  fakes.multiplayer->inject("NoSuchObject", "drivervalue", "ignored");
  e.step(0.02f);
  EXPECT_EQ(replica->last, "1.5,2,3");
}
