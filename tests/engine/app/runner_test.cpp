/*
 * Checks the way from command-line words to a finished headless run. parse_arguments turns the
 * words into RunOptions, or returns no value and fills the error string, which the tests search
 * for a telling part instead of comparing it whole. run takes those options and a SceneRegistry,
 * builds the chosen scene, steps it for the asked game time and writes its report and the log
 * lines to one stream, so a test can observe a scene by what it logs. Errors go to a second
 * stream, and a run refused for its scene or input file returns 2 with the first stream still
 * empty.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "engine/app/runner.hpp"
#include "engine/app/services_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/services/services.hpp"

using namespace engine;

TEST(Arguments, ParseTable) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    const char* error_has;
  };
  // error_has is only looked at in rows that must fail, so accepted rows leave it empty. The
  // --pref rows pin down KEY=N: a missing "=", an empty key, an empty number and a fraction are
  // all refused, while a negative whole number passes.
  const Case cases[] = {
      {{"--headless", "--scene", "Menu", "--seconds", "2.5"}, true, ""},
      {{}, true, ""},
      {{"--scene"}, false, "--scene needs"},
      {{"--seconds", "abc"}, false, "number of seconds"},
      {{"--seconds", "-1"}, false, "number of seconds"},
      {{"--frame-dt", "0"}, false, "frame time"},
      {{"--frame-dt", "0.02"}, true, ""},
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

  // Repeated keys are neither merged nor sorted. ForceHiQuality appears twice in the result, with
  // 1 and then 0, in the order given on the command line.
  o = parse_arguments({"--pref", "ForceHiQuality=1", "--pref", "QualityLevel=-2", "--pref", "ForceHiQuality=0"}, error);
  ASSERT_TRUE(o);
  using Pref = std::pair<std::string, int>;
  EXPECT_EQ(o->prefs, (std::vector<Pref>{{"ForceHiQuality", 1}, {"QualityLevel", -2}, {"ForceHiQuality", 0}}));
}

namespace {

// Logs what the stored flag reads when the scene is built.
void log_flag(Engine&) { log::debug("flag " + std::to_string(prefs().get_int("ForceHiQuality"))); }

}  // namespace

// The scene's builder logs the flag while it runs, so "flag 1" can only appear if the option was
// stored before the scene was built. Storing it later would log the value from before the run.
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

// Every numeric option must be a finite number within its range as the value the engine gets:
// a frame time of NaN or one that is 0 as a float never moves game time, and infinite seconds never
// end.
TEST(Arguments, NumbersOutsideTheirRangeAreRefused) {
  struct Case {
    const char* option;
    const char* value;
    bool ok;
  };
  // The rows sit on both sides of each limit. 1e-300 is above zero as a double but becomes 0 as a
  // float, and 1e999 is too large even for a double. 0.0001 and 1 are accepted as frame times
  // while 1e-5 and 1.5 are not; 86400 seconds pass and 86400.5 do not; 4294967295 is the largest
  // 32-bit seed and one more is refused. "-0" is accepted for seconds because it equals zero.
  const Case cases[] = {
      {"--frame-dt", "nan", false},    {"--frame-dt", "-nan", false},   {"--frame-dt", "inf", false},
      {"--frame-dt", "-inf", false},   {"--frame-dt", "1e-45", false},  {"--frame-dt", "1e-300", false},
      {"--frame-dt", "1e-5", false},   {"--frame-dt", "0", false},      {"--frame-dt", "-0.01", false},
      {"--frame-dt", "1.5", false},    {"--frame-dt", "1e30", false},   {"--frame-dt", "1e999", false},
      {"--frame-dt", "", false},       {"--frame-dt", " 0.02", false},  {"--frame-dt", "0.02s", false},
      {"--frame-dt", "0.0001", true},  {"--frame-dt", "1", true},       {"--frame-dt", "1e-2", true},
      {"--seconds", "nan", false},     {"--seconds", "inf", false},     {"--seconds", "1e30", false},
      {"--seconds", "86400.5", false}, {"--seconds", "-1", false},      {"--seconds", "-0", true},
      {"--seconds", "", false},        {"--seconds", "0", true},        {"--seconds", "86400", true},
      {"--seed", "-1", false},         {"--seed", "4294967296", false}, {"--seed", "1.5", false},
      {"--seed", "", false},           {"--seed", "4294967295", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " \"" + c.value + "\"");
    std::string error;
    const auto o = parse_arguments({c.option, c.value}, error);
    EXPECT_EQ(o.has_value(), c.ok) << error;
    if (!c.ok) {
      // The message must name both the option and the value in quotes, so with several options on
      // a command line the user can see which one was wrong.
      EXPECT_NE(error.find(c.option), std::string::npos) << error;
      EXPECT_NE(error.find(std::string("\"") + c.value + "\""), std::string::npos) << error;
    }
    if (o && std::string(c.option) == "--frame-dt") {
      // Compares the stored value, not the text: rounding on the way in must not push an accepted
      // value such as 0.0001 below the minimum.
      EXPECT_GE(o->frame_dt, kMinFrameDt);
      EXPECT_LE(o->frame_dt, kMaxFrameDt);
    }
    if (o && std::string(c.option) == "--seconds") {
      EXPECT_GE(o->seconds, 0.0);
      EXPECT_LE(o->seconds, kMaxRunSeconds);
    }
  }
}

namespace {

// The routine waits before it logs, so the first "second" comes one full second of game time after
// start, and the endless loop goes on until the run itself ends.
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
  // Searching again from at + 1 steps past the match just found; starting from at would find the
  // same one for ever.
  for (std::size_t at = text.find("[debug] second"); at != std::string::npos; at = text.find("[debug] second", at + 1))
    ++seconds;
  EXPECT_EQ(seconds, 3u) << text;
  // 3.5 s at the default rate of 60 frames a second makes 210 frames.
  EXPECT_NE(text.find("ran 210 frames"), std::string::npos) << text;
}

TEST(HeadlessRun, UnknownSceneIsExitCodeTwoWithTheNames) {
  SceneRegistry registry;
  registry.add("Menu", 1, [](Engine&) {});
  RunOptions o;
  o.headless = true;
  o.scene = "Nowhere";
  std::ostringstream out, err;
  EXPECT_EQ(run(o, registry, out, err), 2);
  EXPECT_NE(err.str().find("unknown scene \"Nowhere\""), std::string::npos);
  // The error also lists the registered scenes, so a mistyped name can be corrected from the
  // message alone.
  EXPECT_NE(err.str().find("Menu"), std::string::npos);
  EXPECT_EQ(out.str(), "");
}

// Names from the command line reach the terminal escaped: an escape sequence in a scene name, an
// argument or a value is printed as \xNN, never as the control byte itself.
TEST(HeadlessRun, OutsideTextInErrorsIsEscaped) {
  // With nothing registered, every scene name is unknown, which leads straight to the error that
  // quotes the name.
  SceneRegistry registry;
  RunOptions o;
  o.headless = true;
  // A hex escape in a literal takes in all hex digits that follow it. It ends here because "[" is
  // not one; a letter from a to f in that place would become part of the byte's value.
  o.scene = "No\x1b[2Jwhere";
  std::ostringstream out, err;
  EXPECT_EQ(run(o, registry, out, err), 2);
  EXPECT_NE(err.str().find("No\\x1b[2Jwhere"), std::string::npos) << err.str();
  EXPECT_EQ(err.str().find('\x1b'), std::string::npos);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--bad\x1b[31m"}, std::vector<std::string>{"--seconds", "5\x07"}}) {
    std::string error;
    EXPECT_FALSE(parse_arguments(args, error).has_value());
    EXPECT_EQ(error.find_first_of("\x1b\x07"), std::string::npos) << error;
    EXPECT_NE(error.find("\\x"), std::string::npos) << error;
  }
}

// Input files that cannot be a script: an error on the error stream, exit code 2, nothing run.
TEST(HeadlessRun, AnInputFileThatIsAFolderOrMissingIsAnError) {
  SceneRegistry registry;
  registry.add("Menu", 1, [](Engine&) {});
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  struct Case {
    std::string input;
    const char* why;
  };
  // The temporary folder exists but is no file, and the second path relies on no file of that name
  // lying there. Both rows share the "cannot read the input file" message and differ in the reason
  // given.
  const Case cases[] = {
      {folder.string(), "is a folder"},
      {(folder / "dunebrawl-no-such-script.txt").string(), "cannot read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    RunOptions o;
    o.headless = true;
    o.scene = "Menu";
    o.input_script = c.input;
    std::ostringstream out, err;
    EXPECT_EQ(run(o, registry, out, err), 2);
    EXPECT_NE(err.str().find("cannot read the input file"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(c.why), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
  }
}
