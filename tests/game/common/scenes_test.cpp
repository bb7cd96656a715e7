/*
 * Pins down the scene names built from a mode and a state, and the fixed list that gives each
 * scene its build index. The name tests compare the builders with literal names; the list tests
 * walk the whole list once and then look up chosen names. Names and indexes have to agree, since a
 * scene can be looked up by its name and index limits are compared with plain numbers.
 */
#include "game/common/scenes.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace game::scene {
namespace {

struct SceneCase {
  Mode mode;
  int state;
  // An empty optional means that there is no scene name for this mode and state.
  std::optional<std::string> level;
  std::optional<std::string> event;
};

class SceneNames : public testing::TestWithParam<SceneCase> {};

TEST_P(SceneNames, FollowModeAndStateDigits) {
  const SceneCase& c = GetParam();
  EXPECT_EQ(level_scene(c.mode, c.state), c.level);
  EXPECT_EQ(event_scene(c.mode, c.state), c.event);
}

// Level names have a leading 0 for states 1 to 3 and none from 4 on, while event names keep it
// throughout: career state 4 pairs Scene4 with Event04. States outside 1 to 9 give no name at all.
INSTANTIATE_TEST_SUITE_P(Table, SceneNames,
                         testing::Values(SceneCase{Mode::Career, 1, "Scene01", "Event01"},
                                         SceneCase{Mode::Career, 2, "Scene02", "Event02"},
                                         SceneCase{Mode::Career, 3, "Scene03", "Event03"},
                                         SceneCase{Mode::Career, 4, "Scene4", "Event04"},
                                         SceneCase{Mode::Career, 9, "Scene9", "Event09"},
                                         SceneCase{Mode::Racing, 3, "RacingScene03", "RacingEvent03"},
                                         SceneCase{Mode::Racing, 4, "RacingScene4", "RacingEvent04"},
                                         SceneCase{Mode::Jam, 1, "RacingArenaScene01", "RacingJamEvent01"},
                                         SceneCase{Mode::Jam, 6, "RacingArenaScene6", "RacingJamEvent06"},
                                         SceneCase{Mode::FreeStyle, 3, "FreeStyleArenaScene03", "FreeStyleEvent03"},
                                         SceneCase{Mode::FreeStyle, 9, "FreeStyleArenaScene9", "FreeStyleEvent09"},
                                         // No state chosen yet, or a damaged value: the caller keeps its default.
                                         SceneCase{Mode::Career, 0, std::nullopt, std::nullopt},
                                         SceneCase{Mode::Jam, 10, std::nullopt, std::nullopt},
                                         SceneCase{Mode::Racing, -1, std::nullopt, std::nullopt}));

// Here the 0 is fixed for every number, so 9 gives Scene09 and 10 gives Scene010. level_scene
// gives Scene9 for career state 9, so the two builders are not interchangeable.
TEST(SceneNamesTest, NumberedLevelScenesOfTheAchievementTables) {
  EXPECT_EQ(numbered_level_scene(1), "Scene01");
  EXPECT_EQ(numbered_level_scene(9), "Scene09");
  EXPECT_EQ(numbered_level_scene(10), "Scene010");
  EXPECT_EQ(numbered_level_scene(21), "Scene021");
}

TEST(BuildList, NoNameOrIndexTwiceAndTheIndexesRunWithoutGaps) {
  std::set<std::string> names;
  std::set<int> indexes;
  int expected = 0;
  for (const ListedScene& s : build_list()) {
    EXPECT_TRUE(names.insert(s.name).second) << s.name;
    EXPECT_TRUE(indexes.insert(s.index).second) << s.index;
    // Stricter than uniqueness: the list itself must be in index order, starting at 0.
    EXPECT_EQ(s.index, expected++) << s.name;
    EXPECT_EQ(build_index(s.name), s.index);
  }
  // After the loop, expected equals the number of entries, 96, so RoomList at 95 has to be the
  // last one.
  EXPECT_EQ(expected, RoomListIndex + 1);  // 0 to 95 taken, 96 to 99 free for later screens
}

TEST(BuildList, IndexesOfTheRoadTheLevelsAndTheEvents) {
  struct Case {
    std::string name;
    std::optional<int> index;
  };
  // Each level and event family takes nine indexes in a row, so its ends fix the rest: Scene01 at
  // 10 and Scene9 at 18, then RacingScene01 at 19. The two city race families take three each,
  // from 82 and 85. Lookup is exact, including case and the leading 0.
  const Case cases[] = {
      {"Introduction", 0},
      {"Menu", 1},
      {"SellectMode", 2},
      {"Sellect", 3},
      {"Sellect2", 4},
      {"SellectClass", 5},
      {"SellectEventCity", 6},
      {"SellectEvent", 7},
      {"LevelUp", 8},
      {"Scene01Tether", 9},
      {"Scene01", 10},
      {"Scene9", 18},
      {"RacingScene01", 19},
      {"RacingScene9", 27},
      {"RacingArenaScene01", 28},
      {"RacingArenaScene9", 36},
      {"FreeStyleArenaScene01", 37},
      {"FreeStyleArenaScene9", 45},
      {"Event01", 46},
      {"Event09", 54},
      {"RacingEvent01", 55},
      {"RacingJamEvent01", 64},
      {"FreeStyleEvent09", 81},
      {"ARace01", 82},
      {"ANature01", 85},
      {"RacingStreetScene03", 90},
      {"OlderSplash", 91},
      {"OlderShowroom", 92},
      {"OlderGarage", 93},
      {"Shop", 94},
      {"RoomList", 95},
      // Not on the list: test scenes, misspelt or foreign names.
      {"DriveTest", std::nullopt},
      {"Scene1", std::nullopt},
      {"Scene04", std::nullopt},
      {"menu", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(build_index(c.name), c.index) << c.name;
  // The menu music keeper survives loads only from scenes below 6: the road up to the city screen.
  EXPECT_LT(SellectClassIndex, 6);
  // The city screen is the first index past that limit; a scene inserted ahead of it would move
  // the border.
  EXPECT_EQ(SellectEventCityIndex, 6);
}

}  // namespace
}  // namespace game::scene
