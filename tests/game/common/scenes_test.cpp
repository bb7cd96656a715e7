#include "game/common/scenes.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace game::scene {
namespace {

struct SceneCase {
  Mode mode;
  int state;
  std::optional<std::string> level;
  std::optional<std::string> event;
};

class SceneNames : public testing::TestWithParam<SceneCase> {};

TEST_P(SceneNames, FollowModeAndStateDigits) {
  const SceneCase& c = GetParam();
  EXPECT_EQ(level_scene(c.mode, c.state), c.level);
  EXPECT_EQ(event_scene(c.mode, c.state), c.event);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SceneNames,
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

TEST(SceneNamesTest, NumberedLevelScenesOfTheAchievementTables) {
  EXPECT_EQ(numbered_level_scene(1), "Scene01");
  EXPECT_EQ(numbered_level_scene(9), "Scene09");
  EXPECT_EQ(numbered_level_scene(10), "Scene010");
  EXPECT_EQ(numbered_level_scene(21), "Scene021");
}

}  // namespace
}  // namespace game::scene
