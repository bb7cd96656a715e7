// The scene-name classifier: every level name the slot screen and the event screens can load, and
// the names that look like levels but are not.
#include "game/common/level_kind.hpp"

#include <gtest/gtest.h>

#include <string>

#include "game/common/scenes.hpp"

namespace game {
namespace {

struct Case {
  const char* name;
  bool level;
  Mode mode;
  int state;
  bool event_scene, event, is_racing, is_arena;
};

constexpr Mode C = Mode::Career, R = Mode::Racing, J = Mode::Jam, F = Mode::FreeStyle;

// Every level name of states 1 to 3, a later state of each family, and near misses.
const Case Cases[] = {
    // name                    level mode st  evsc  event racing arena
    {"Scene01", true, C, 1, false, false, false, false},
    {"Scene03", true, C, 3, false, false, false, false},
    {"Scene4", true, C, 4, false, false, false, false},
    {"Scene9", true, C, 9, false, false, false, false},
    {"Event01", true, C, 1, true, true, false, false},
    {"Event02", true, C, 2, true, true, false, false},
    {"Event03", true, C, 3, true, true, false, false},
    {"Event04", true, C, 4, true, true, false, false},
    {"RacingEvent01", true, R, 1, true, true, true, false},
    {"RacingEvent02", true, R, 2, true, true, true, false},
    {"RacingEvent03", true, R, 3, true, true, true, false},
    {"RacingEvent09", true, R, 9, true, true, true, false},
    {"RacingScene01", true, R, 1, false, true, true, false},
    {"RacingScene02", true, R, 2, false, true, true, false},
    {"RacingScene03", true, R, 3, false, true, true, false},
    {"RacingScene4", true, R, 4, false, true, true, false},
    {"RacingArenaScene01", true, J, 1, false, true, true, true},
    {"RacingArenaScene02", true, J, 2, false, true, true, true},
    {"RacingArenaScene03", true, J, 3, false, true, true, true},
    {"RacingArenaScene4", true, J, 4, false, true, true, true},
    {"RacingJamEvent01", true, J, 1, true, true, true, true},
    {"RacingJamEvent02", true, J, 2, true, true, true, true},
    {"RacingJamEvent03", true, J, 3, true, true, true, true},
    {"RacingJamEvent05", true, J, 5, true, true, true, true},
    {"FreeStyleArenaScene01", true, F, 1, false, true, false, true},
    {"FreeStyleArenaScene02", true, F, 2, false, true, false, true},
    {"FreeStyleArenaScene03", true, F, 3, false, true, false, true},
    {"FreeStyleArenaScene4", true, F, 4, false, true, false, true},
    {"FreeStyleEvent01", true, F, 1, true, true, false, true},
    {"FreeStyleEvent02", true, F, 2, true, true, false, true},
    {"FreeStyleEvent03", true, F, 3, true, true, false, true},
    {"FreeStyleEvent06", true, F, 6, true, true, false, true},
    // Not levels: wrong digit form for the family, other numbers, suffixes, other scenes.
    {"Scene04", false, C, 0, false, false, false, false},
    {"Scene05", false, C, 0, false, false, false, false},  // a headlight name, but no slot level
    {"Scene1", false, C, 0, false, false, false, false},
    {"Scene00", false, C, 0, false, false, false, false},
    {"Scene0", false, C, 0, false, false, false, false},
    {"Scene10", false, C, 0, false, false, false, false},
    {"Scene010", false, C, 0, false, false, false, false},
    {"Scene01Tether", false, C, 0, false, false, false, false},
    {"Event4", false, C, 0, false, false, false, false},
    {"Event10", false, C, 0, false, false, false, false},
    {"RacingScene04", false, C, 0, false, false, false, false},
    {"RacingStreetScene01", false, C, 0, false, false, false, false},
    {"RacingArenaScene", false, C, 0, false, false, false, false},
    {"Scene", false, C, 0, false, false, false, false},
    {"Menu", false, C, 0, false, false, false, false},
    {"Sellect2", false, C, 0, false, false, false, false},
    {"DriveTest", false, C, 0, false, false, false, false},
    {"", false, C, 0, false, false, false, false},
};

TEST(LevelKind, ClassifiesEveryLevelNameByPrefixAndState) {
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.name);
    const LevelKind k = classify_level(c.name);
    EXPECT_EQ(k.level, c.level);
    EXPECT_EQ(k.mode, c.mode);
    EXPECT_EQ(k.state, c.state);
    EXPECT_EQ(k.event_scene, c.event_scene);
    EXPECT_EQ(k.event, c.event);
    EXPECT_EQ(k.is_racing, c.is_racing);
    EXPECT_EQ(k.is_arena, c.is_arena);
    EXPECT_EQ(k.steering_wheel_control(), c.is_arena);
  }
}

// Whatever the scene-name builders of the slot and event screens produce is recognised as the
// mode and state it was built from.
TEST(LevelKind, RecognisesEveryNameTheSelectionScreensBuild) {
  for (Mode mode : {Mode::Career, Mode::Racing, Mode::Jam, Mode::FreeStyle}) {
    for (int state = 1; state <= 9; ++state) {
      const std::string level = *scene::level_scene(mode, state);
      const std::string event = *scene::event_scene(mode, state);
      SCOPED_TRACE(level + " / " + event);
      const LevelKind lk = classify_level(level);
      const LevelKind ek = classify_level(event);
      EXPECT_TRUE(lk.level && ek.level);
      EXPECT_EQ(lk.mode, mode);
      EXPECT_EQ(ek.mode, mode);
      EXPECT_EQ(lk.state, state);
      EXPECT_EQ(ek.state, state);
      EXPECT_FALSE(lk.event_scene);
      EXPECT_TRUE(ek.event_scene);
      EXPECT_EQ(lk.career(), mode == Mode::Career);
      EXPECT_FALSE(ek.career());
    }
  }
}

// The six event-city races are side-view races of their own kind, with no mode or state; names
// close to them are not levels at all.
TEST(LevelKind, EventCityRacesAreSideViewRacesWithoutModeOrState) {
  struct CityCase {
    const char* name;
    bool event_city;
  };
  const CityCase cases[] = {
      {"ARace01", true},   {"ARace02", true},  {"ARace03", true},    {"ANature01", true},  {"ANature02", true},
      {"ANature03", true}, {"ARace04", false}, {"ARace1", false},    {"ANature00", false}, {"Arace01", false},
      {"ARace01x", false}, {"ARace", false},   {"ANature04", false}, {"aNature01", false}, {"ARace00", false},
  };
  for (const CityCase& c : cases) {
    SCOPED_TRACE(c.name);
    const LevelKind k = classify_level(c.name);
    EXPECT_EQ(k.event_city, c.event_city);
    EXPECT_EQ(k.level, c.event_city);
    EXPECT_EQ(k.event, c.event_city);
    EXPECT_EQ(k.is_racing, c.event_city);
    EXPECT_EQ(k.side_view_race(), c.event_city);
    EXPECT_FALSE(k.event_scene);
    EXPECT_FALSE(k.is_arena);
    EXPECT_FALSE(k.career());
    EXPECT_EQ(k.mode, Mode::Career);
    EXPECT_EQ(k.state, 0);
  }
  // No other level name is an event-city race.
  for (const Case& c : Cases) EXPECT_FALSE(classify_level(c.name).event_city) << c.name;
}

TEST(LevelKind, NamedKindsFollowTheFlags) {
  EXPECT_TRUE(classify_level("Scene6").career());
  EXPECT_TRUE(classify_level("RacingScene7").side_view_race());
  EXPECT_TRUE(classify_level("RacingJamEvent08").race_arena());
  EXPECT_TRUE(classify_level("FreeStyleArenaScene5").free_style_arena());
  EXPECT_FALSE(classify_level("Event05").career());
  EXPECT_FALSE(classify_level("Event05").side_view_race());
  EXPECT_FALSE(classify_level("Menu").career());  // not a level at all
}

}  // namespace
}  // namespace game
