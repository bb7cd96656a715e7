// The level builder: its tables, the worked first step, difficulty keys, the end of the track,
// the row counts, races and jam arenas, the row choice by quality, many seeds, and the shuffle.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/render_settings.hpp"
#include "game/common/handoff.hpp"
#include "game/common/messages.hpp"
#include "game/level/level_props.hpp"
#include "game/level/shuffle_array.hpp"
#include "game/level/stage_setup.hpp"

namespace game {
namespace {

using stage::Group;
using stage::Tier;

// Keeps the received values in order of arrival, so comparing `counts` with a one-element vector
// checks both the number and that it was sent exactly once.
class CountReceiver final : public engine::Behaviour {
 public:
  CountReceiver() { on(msg::carsCount, &CountReceiver::carsCount); }
  void carsCount(int n) { counts.push_back(n); }
  std::vector<int> counts;
};

// `what` is the name of the created object, while `z` is the position the builder asked for. The
// fake instancer does not move the object, so its own transform says nothing about the track.
struct Placed {
  std::string what;
  float z;
};

// A level scene with a truck that writes down "carsCount" and a builder whose templates are
// named by their array ("SingleEasy0", "Row", "NewRow"); the fake instancer records each copy.
class StageTest : public testing::Test {
 protected:
  // The state is set after the reset, which would otherwise undo it. State 1 is why the stored
  // difficulty keys in these tests end in 1, as in "DifLevel1".
  void SetUp() override {
    engine::prefs_use_memory();
    reset_handoff_values();
    handoff::SellectControlDeck::CurrentState = 1;
    e.set_scene_registry(&registry);
  }
  // The quality level is global and outlives the fixture. RowChoiceOnTheComponent changes it, so
  // it goes back to 3 for the tests that follow.
  void TearDown() override {
    reset_handoff_values();
    engine::QualitySettings::set_quality_level(3);
  }

  // The name is captured by value because the template is called long after this function has
  // returned.
  static engine::Template named(std::string name) {
    return [name](engine::Engine& eng) { return eng.create_object(name); };
  }

  // Appends to the arrays and does not clear them first. The two name lists must stand in the
  // order of the `Group` and `Tier` values, since the loop indices are cast straight to those
  // enums.
  void fill(StageSetup& s, int per_array) {
    const char* groups[] = {"Single", "Double", "Triple", "Quatre"};
    const char* tiers[] = {"Easy", "Med", "Hard"};
    for (int g = 0; g < stage::kGroups; ++g)
      for (int t = 0; t < stage::kTiers; ++t)
        for (int i = 0; i < per_array; ++i)
          s.ramps(static_cast<Group>(g), static_cast<Tier>(t))
              .push_back(named(std::string(groups[g]) + tiers[t] + std::to_string(i)));
    s.CarsOldDeform = named("Row");
    s.CarsNewDeform = named("NewRow");
  }

  // Loads `scene`; `edit` sets scene values before the builder wakes.
  void load(const std::string& scene, std::function<void(StageSetup&)> edit = {}) {
    // The truck exists before the builder because the builder gets it as `Player`. `edit` runs
    // last, after the templates, the instancer and the draw script are in place, so a test can
    // override each of them.
    registry.add(scene, 10, [this, edit](engine::Engine& eng) {
      truck = eng.create_object("Truck");
      truck->tag = "Player";
      receiver = truck->add_component<CountReceiver>();
      for (int i = 0; i < cars_in_scene; ++i) eng.create_object("Car")->tag = "Cars";
      builder = eng.create_object("StageSetup")->add_component<StageSetup>();
      builder->Player = truck;
      fill(*builder, 2);
      builder->Instancer = [this](const engine::Template& t, const engine::Vec3& at) {
        engine::GameObject* o = t(e);
        placed.push_back({o->name, at.z});
        return o;
      };
      // The script by what is drawn: the group roll (0..12), the template (0..n-1), the gap (15..19).
      builder->Draw = [this](int lo, int hi) {
        // The bounds tell which queue to use: 0..12 takes a roll, 15..19 a gap, and the rest, such
        // as 0..1 for two templates, a pick. An array of 13 templates would draw 0..12 and be
        // mistaken for a group roll. An empty queue falls back to a random number, so a test
        // scripts just the steps it cares about.
        std::deque<int>& q = hi == stage::kRollMax ? rolls : lo == stage::kRowGapMin ? gaps : picks;
        if (q.empty()) return engine::random::range_inclusive(lo, hi);
        const int v = q.front();
        q.pop_front();
        // A scripted number outside the range the builder asked for fails the test here, where the
        // cause is plain, and not later as an odd placement.
        EXPECT_GE(v, lo);
        EXPECT_LE(v, hi);
        return v;
      };
      if (edit) edit(*builder);
    });
    ASSERT_TRUE(e.load_scene(scene));
    e.step(1.0f / 60.0f);  // start() and the first build step
  }

  // Gives up after 40 rounds of half a second, 20 s of game time, so a builder that never finishes
  // fails the test and does not hang it. A failed ASSERT leaves this helper only; the calling test
  // runs on.
  void run_to_end() {
    for (int i = 0; i < 40 && !builder->finished(); ++i) e.run_for(0.5, 1.0f / 60.0f);
    ASSERT_TRUE(builder->finished());
  }

  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const Placed& p : placed) out.push_back(p.what);
    return out;
  }

  engine::Engine e;
  engine::SceneRegistry registry;
  std::deque<int> rolls, picks, gaps;
  // Pushes one entry to each queue per build step. The queues stay in line only while a step takes
  // all three draws, so a step that skips one needs its entry removed by the test.
  void script(int roll, int pick, int gap, int times = 1) {
    for (int i = 0; i < times; ++i) {
      rolls.push_back(roll);
      picks.push_back(pick);
      gaps.push_back(gap);
    }
  }
  // Tests that load several times call this first, or entries left from the previous round would
  // be drawn before the new ones.
  void clear_script() {
    rolls.clear();
    picks.clear();
    gaps.clear();
  }
  std::vector<Placed> placed;
  int cars_in_scene = 0;
  engine::GameObject* truck = nullptr;
  CountReceiver* receiver = nullptr;
  StageSetup* builder = nullptr;
};

TEST(StageRules, TablesOfTheBuilder) {
  // Four of the thirteen rolls give a single and three give each larger group, so singles come up
  // slightly more often.
  const Group by_roll[13] = {Group::Single,    Group::Single,    Group::Single,   Group::Single, Group::Double,
                             Group::Double,    Group::Double,    Group::Triple,   Group::Triple, Group::Triple,
                             Group::Quadruple, Group::Quadruple, Group::Quadruple};
  for (int r = 0; r <= 12; ++r) EXPECT_EQ(stage::group_of_roll(r), by_roll[r]) << r;

  // `first` marks the first group of the track and `race` a race track. `gap` is the distance
  // added before the group is placed.
  struct Gap {
    Group g;
    Tier t;
    bool first, race;
    float gap;
  };
  // The tier matters as well as the group: on a normal track a later triple stands 30 further at
  // medium but 40 at hard. On a race track a harder tier can mean a shorter gap, as with later
  // triples, 50 at easy and 30 at medium.
  const Gap gaps[] = {
      {Group::Single, Tier::Easy, true, false, 0},      {Group::Single, Tier::Hard, false, false, 10},
      {Group::Double, Tier::Medium, true, false, 0},    {Group::Double, Tier::Easy, false, false, 20},
      {Group::Triple, Tier::Easy, true, false, 10},     {Group::Triple, Tier::Medium, false, false, 30},
      {Group::Triple, Tier::Hard, false, false, 40},    {Group::Quadruple, Tier::Easy, true, false, 20},
      {Group::Quadruple, Tier::Hard, false, false, 60}, {Group::Single, Tier::Easy, true, true, 20},
      {Group::Single, Tier::Medium, true, true, 40},    {Group::Single, Tier::Easy, false, true, 30},
      {Group::Single, Tier::Hard, false, true, 50},     {Group::Double, Tier::Easy, true, true, 60},
      {Group::Double, Tier::Hard, false, true, 40},     {Group::Triple, Tier::Hard, true, true, 60},
      {Group::Triple, Tier::Medium, true, true, 40},    {Group::Triple, Tier::Easy, false, true, 50},
      {Group::Triple, Tier::Medium, false, true, 30},   {Group::Quadruple, Tier::Medium, true, true, 50},
      {Group::Quadruple, Tier::Easy, false, true, 50},
  };
  for (const Gap& c : gaps)
    EXPECT_EQ(stage::gap_before(c.g, c.t, c.first, c.race), c.gap)
        << static_cast<int>(c.g) << " " << static_cast<int>(c.t) << c.first << c.race;
  // The distance from a group to the row of cars behind it. A single at 130 therefore has its row
  // at 160.
  EXPECT_EQ(stage::gap_after(Group::Single), 30);
  EXPECT_EQ(stage::gap_after(Group::Double), 40);
  EXPECT_EQ(stage::gap_after(Group::Triple), 60);
  EXPECT_EQ(stage::gap_after(Group::Quadruple), 70);

  // The first flag is the race and the second the event. With both set the race wins, which the
  // last line checks.
  EXPECT_EQ(stage::difficulty_key(false, false, 4), "DifLevel4");
  EXPECT_EQ(stage::difficulty_key(false, true, 4), "EventDif4");
  EXPECT_EQ(stage::difficulty_key(true, true, 4), "RaceDif4");
}

TEST(StageRules, RowChoiceByQuality) {
  struct Case {
    bool editor, auto_chose;
    int quality;
    bool force, expected;
  };
  // Outside the editor the new cars need the automatic choice together with quality 4 or more, or
  // else the force flag, which wins alone. Quality 3 and 4 stand on the two sides of that limit.
  // The editor rows give the new cars even at quality 3.
  const Case cases[] = {
      {false, false, 3, false, false}, {false, false, 4, false, false}, {false, true, 3, false, false},
      {false, true, 4, false, true},   {false, true, 5, false, true},   {false, false, 3, true, true},
      {false, true, 3, true, true},    {true, false, 3, false, true},   {true, true, 3, false, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(stage::new_cars(c.editor, c.auto_chose, c.quality, c.force), c.expected)
        << c.editor << c.auto_chose << c.quality << c.force;
}

TEST_F(StageTest, WorkedFirstStep) {
  script(0, 0, 15);  // a single group, its first template, a gap of 15
  load("Scene01");
  EXPECT_EQ(builder->DifLevel, 1);
  ASSERT_EQ(placed.size(), 2u);
  // The track starts at 130 and a first single adds no gap, so the group stands at 130. Its row
  // follows 30 later at 160, and the drawn gap of 15 leaves the position at 175 for the next step.
  EXPECT_EQ(placed[0].what, "SingleEasy0");
  EXPECT_EQ(placed[0].z, 130);
  EXPECT_EQ(placed[1].what, "Row");
  EXPECT_EQ(placed[1].z, 160);
  EXPECT_EQ(builder->ZPos.z, 175);
  EXPECT_EQ(builder->ItemCounter, 2);
  EXPECT_EQ(builder->CarsCounter, 1);
  EXPECT_FALSE(builder->finished());
}

TEST_F(StageTest, FirstGroupStandsByItsKind) {
  // These are the lowest rolls of the four groups. Their first gaps of 0, 0, 10 and 20 are added
  // to the start at 130.
  const std::pair<int, float> cases[] = {{0, 130}, {4, 130}, {7, 140}, {10, 150}};
  for (const auto& [roll, z] : cases) {
    placed.clear();
    clear_script();
    script(roll, 1, 15);
    load("Scene01");
    ASSERT_FALSE(placed.empty());
    EXPECT_EQ(placed[0].z, z) << roll;
    // Pick 1 must give the template whose name ends in 1, which shows that the drawn number is
    // used as the array index.
    EXPECT_EQ(placed[0].what.back(), '1');
  }
}

TEST_F(StageTest, DifficultyFromItsKey) {
  struct Case {
    std::map<std::string, int> stored;
    bool race;
    const char* first;  // the first group placed (a single from roll 0)
  };
  // An absent key or a stored 0 gives easy and 2 gives medium, while 3, 4 and -1 all end up hard.
  // `IsEvent` must be nonzero before the event key counts. A race reads its own key and ignores
  // `DifLevel1`, even when that is the only one stored.
  const Case cases[] = {
      {{}, false, "SingleEasy0"},
      {{{"DifLevel1", 0}}, false, "SingleEasy0"},
      {{{"DifLevel1", 2}}, false, "SingleMed0"},
      {{{"DifLevel1", 3}}, false, "SingleHard0"},
      {{{"DifLevel1", 4}}, false, "SingleHard0"},
      {{{"DifLevel1", -1}}, false, "SingleHard0"},
      {{{"IsEvent", 1}, {"EventDif1", 2}, {"DifLevel1", 3}}, false, "SingleMed0"},
      {{{"IsEvent", 0}, {"EventDif1", 2}, {"DifLevel1", 3}}, false, "SingleHard0"},
      {{{"RaceDif1", 2}, {"DifLevel1", 3}}, true, "SingleMed0"},
      {{{"DifLevel1", 3}}, true, "SingleEasy0"},  // nothing writes RaceDif: easy
  };
  for (const Case& c : cases) {
    // Without this the keys of earlier rows would stay stored and could decide the difficulty of a
    // later one.
    engine::prefs().delete_all();
    for (const auto& [k, v] : c.stored) engine::prefs().set_int(k, v);
    placed.clear();
    clear_script();
    script(0, 0, 15);
    load("Scene01", [&](StageSetup& s) { s.IsRace = c.race; });
    ASSERT_FALSE(placed.empty());
    EXPECT_EQ(placed[0].what, c.first) << (c.stored.empty() ? "absent" : c.stored.begin()->first);
  }
}

TEST_F(StageTest, NothingAtTheEndOfTheTrackYetTheCounterAdvances) {
  // The first quadruple stands at 130 + 20 = 150 and its row at 150 + 70 = 220. The gap of 19
  // leads to 239 and the next quadruple adds 60, so it stands at 299. Each further step repeats
  // the same 149.
  script(10, 0, 19, 10);  // quadruples only
  load("Scene01");
  run_to_end();
  for (const Placed& p : placed) EXPECT_LT(p.z, stage::kEndZ) << p.what;
  // Groups at 150, 299, 448, 597, 746; rows at 220, 369, 518, 667; nothing after.
  const std::vector<std::string> expected = {"QuatreEasy0", "Row",         "QuatreEasy0", "Row",        "QuatreEasy0",
                                             "Row",         "QuatreEasy0", "Row",         "QuatreEasy0"};
  EXPECT_EQ(names(), expected);
  EXPECT_EQ(builder->ItemCounter, 21);  // seven calls of three
  EXPECT_EQ(builder->CarsCounter, 4);
  // An old-style row counts as 24 cars, so four rows report 96.
  EXPECT_EQ(receiver->counts, std::vector<int>{4 * 24});
}

TEST_F(StageTest, NineRowsReportTheirCarsByRow) {
  for (bool newer : {false, true}) {
    placed.clear();
    clear_script();
    script(0, 0, 15);  // a single, then doubles: rows at 160, 235 ... 760, the tenth beyond
    // From the second step on, a double adds 20 before it, 40 to its row and 15 after it, so the
    // rows lie 75 apart. The ninth is at 160 + 8 * 75 = 760 and a tenth would be at 835.
    script(4, 0, 15, 9);
    load("Scene01", [&](StageSetup& s) { s.NewCars = newer; });
    run_to_end();
    EXPECT_EQ(builder->CarsCounter, 9);
    // Nine rows give 9 * 32 = 288 cars with the new row and 9 * 24 = 216 with the old one.
    EXPECT_EQ(receiver->counts, std::vector<int>{newer ? 288 : 216});
    int rows = 0;
    // Compares whole names, because "NewRow" also contains "Row" and a search for the part would
    // count both kinds.
    for (const Placed& p : placed) rows += p.what == (newer ? "NewRow" : "Row");
    EXPECT_EQ(rows, 9);
  }
}

TEST_F(StageTest, AnEmptyArrayPlacesNothingAndGoesOn) {
  script(0, 0, 15);
  picks.clear();  // no template draw: the array is empty
  load("Scene01", [](StageSetup& s) { s.SingleEasyRamps.clear(); });
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].what, "Row");
  // The row stands where it would with a group in front of it: the missing group still takes its
  // 30, so the layout does not depend on whether an array is filled.
  EXPECT_EQ(placed[0].z, 160);
  EXPECT_EQ(builder->ItemCounter, 2);
}

TEST_F(StageTest, RaceTrackPlacesNoRowsAndCountsTheCars) {
  cars_in_scene = 7;
  load("RacingScene01", [](StageSetup& s) { s.IsRace = true; });
  run_to_end();
  // Looks for the part "Row", which catches the old and the new row alike.
  for (const Placed& p : placed) EXPECT_EQ(p.what.find("Row"), std::string::npos);
  // Without this check the loop above would also pass on a track where nothing was placed.
  EXPECT_FALSE(placed.empty());
  // Here the counter holds the number of objects tagged "Cars" and is sent as it is, with no
  // factor per row.
  EXPECT_EQ(builder->CarsCounter, 7);
  EXPECT_EQ(receiver->counts, std::vector<int>{7});
}

TEST_F(StageTest, JamArenaCountsTheCoinsAtOnce) {
  for (const char* scene : {"RacingJamEvent02", "RacingArenaScene5"}) {
    placed.clear();
    // The coins hang on the truck before the builder wakes, since the count is sent during the
    // load and not after a build.
    load(scene, [this](StageSetup&) {
      auto* chain = truck->add_component<JamCoinControl>();
      for (int i = 0; i < 25; ++i) chain->Coins.push_back(e.create_object("Coin"));
    });
    // Neither `load` nor this test sets `IsArena`; the builder has to find it out itself.
    EXPECT_TRUE(builder->IsArena) << scene;
    EXPECT_TRUE(placed.empty());
    EXPECT_EQ(receiver->counts, std::vector<int>{25}) << scene;
    // Two more seconds of frames show that the report is not repeated and no track building sends
    // a second one.
    e.run_for(2);
    EXPECT_EQ(receiver->counts.size(), 1u);
  }
}

TEST_F(StageTest, JamArenaWithoutCoinChainReportsZero) {
  // The capture has to exist before the load, because the line is written while the scene starts.
  engine::log::Capture log;
  load("RacingArenaScene01");
  EXPECT_EQ(receiver->counts, std::vector<int>{0});
  EXPECT_EQ(log.count("no JamCoinControl"), 1u);
}

TEST_F(StageTest, RowChoiceOnTheComponent) {
  struct Case {
    bool auto_chose;
    int quality;
    int force;
    bool expected;
  };
  const Case cases[] = {{false, 3, 0, false}, {false, 4, 0, false}, {true, 3, 0, false}, {true, 4, 0, true},
                        {false, 3, 1, true},  {true, 3, 1, true},   {false, 4, 1, true}, {true, 4, 1, true}};
  // Both inputs outside the component are set before the load, as the builder makes its choice
  // when it starts. Writing them in every round keeps the previous case from leaking into the
  // next.
  for (const Case& c : cases) {
    engine::QualitySettings::set_quality_level(c.quality);
    engine::prefs().set_int("ForceHiQuality", c.force);
    load("Scene01", [&](StageSetup& s) { s.autoChoseQualityOnStart = c.auto_chose; });
    EXPECT_EQ(builder->NewCars, c.expected) << c.auto_chose << c.quality << c.force;
  }
}

// Straight calls, no scene: each seed builds a whole track.
TEST(StageSeeds, EveryTrackEndsInTimeWithinTheTrack) {
  engine::Engine e;
  engine::GameObject* o = e.create_object("StageSetup");
  int min_calls = 99, max_calls = 0, min_rows = 99, max_rows = 0;
  for (std::uint32_t seed = 1; seed <= 10000; ++seed) {
    auto* s = o->add_component<StageSetup>();
    // Templates that create nothing are enough, because only the requested positions and the
    // counters are checked.
    for (int g = 0; g < stage::kGroups; ++g)
      for (int t = 0; t < stage::kTiers; ++t)
        s->ramps(static_cast<Group>(g),
                 static_cast<Tier>(t)) = {engine::Template([](engine::Engine&) { return nullptr; })};
    s->CarsOldDeform = [](engine::Engine&) { return nullptr; };
    bool beyond = false;
    s->Instancer = [&](const engine::Template&, const engine::Vec3& at) {
      // Only sets a flag, because a gtest ASSERT returns without a value and cannot be used in a
      // lambda that returns one. The flag is asserted once the track is done.
      if (at.z >= stage::kEndZ) beyond = true;
      return nullptr;
    };
    // Cycles through the three tiers: seed 1 gives 2, seed 2 gives 3 and seed 3 gives 1. The
    // engine is never stepped here, so the difficulty and the start position are set by hand.
    s->DifLevel = static_cast<int>(seed % 3) + 1;
    s->ZPos = {0, 0, stage::kStartZ};
    engine::random::seed(seed);
    int calls = 0;
    // The limit of 50 calls turns a track that never ends into a failure of the `max_calls` check
    // below.
    while (!s->finished() && calls < 50) {
      s->GenerateStage();
      ++calls;
    }
    ASSERT_FALSE(beyond) << seed;
    min_calls = std::min(min_calls, calls);
    max_calls = std::max(max_calls, calls);
    min_rows = std::min(min_rows, s->CarsCounter);
    max_rows = std::max(max_rows, s->CarsCounter);
    // The object is shared by all seeds, so without this 10000 builders would pile up on it.
    e.destroy_immediate(s);
  }
  EXPECT_GE(min_calls, 7);
  EXPECT_LE(max_calls, 10);
  EXPECT_GE(min_rows, 4);
  EXPECT_LE(max_rows, 10);
}

TEST(ShuffleArray, EveryOrderEquallyLikely) {
  engine::random::seed(11);
  std::map<std::array<int, 3>, int> seen;
  // Six orders share 60000 shuffles, so about 10000 of each are expected and 9700 to 10300
  // accepted. A shuffle that swaps every place with any of the three has 27 equal paths, which
  // cannot split evenly over six orders: some would come near 8900 and others near 11100.
  constexpr int kShuffles = 60000;
  for (int i = 0; i < kShuffles; ++i) {
    std::vector<int> a = {0, 1, 2};
    ShuffleArray(a);
    ++seen[{a[0], a[1], a[2]}];
  }
  // The loop below visits only orders that came up, so an order that never appears has to be
  // caught here.
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [order, n] : seen) {
    EXPECT_GT(n, kShuffles / 6 * 0.97) << order[0] << order[1] << order[2];
    EXPECT_LT(n, kShuffles / 6 * 1.03) << order[0] << order[1] << order[2];
  }
}

TEST(ShuffleArray, ShortArraysStayAsTheyAre) {
  std::vector<std::string> none;
  ShuffleArray(none);
  EXPECT_TRUE(none.empty());
  std::vector<std::string> one = {"only"};
  engine::random::seed(3);
  // Takes the first number of seed 3 for reference, then seeds again. If the shuffle of one
  // element used a draw, the next number would be the second of the sequence and the last check
  // would fail.
  const std::uint32_t before = engine::random::next_u32();
  engine::random::seed(3);
  ShuffleArray(one);
  EXPECT_EQ(one, std::vector<std::string>{"only"});
  EXPECT_EQ(engine::random::next_u32(), before);  // no draw taken
}

}  // namespace
}  // namespace game
