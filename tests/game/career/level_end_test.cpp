// The level-end writer that later screens' tests rely on, and one round trip: wins played back
// raise the player level, and the map opens state 2 with its notice.
#include "tests/game/career/level_end.hpp"

#include "game/common/keys.hpp"
#include "tests/game/career/career_rig.hpp"

namespace game::testing_career {
namespace {

namespace keys = game::keys;

class LevelEnd : public CareerTest {
 protected:
  engine::Prefs& prefs() { return engine::prefs(); }
};

TEST_F(LevelEnd, SlotWinsAndEvents) {
  prefs().set_int(keys::PlayerLevel, 3);
  EXPECT_FALSE(end_level(prefs(), {Mode::Jam, 4, true, false}));
  EXPECT_EQ(prefs().get_int(keys::WonGame(Mode::Jam, 4)), 1);
  EXPECT_FALSE(end_level(prefs(), {Mode::Career, 5, false, false}));
  EXPECT_FALSE(prefs().has_key(keys::WonGame(Mode::Career, 5))) << "a loss sets no won flag";

  // Events: played when won; a race also when lost. The event flag is cleared with it.
  struct Case {
    Mode mode;
    bool won;
    bool played;
  };
  const Case cases[] = {{Mode::Career, false, false},
                        {Mode::Career, true, true},
                        {Mode::Racing, false, true},
                        {Mode::Jam, false, false},
                        {Mode::FreeStyle, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(keys::EventFlag(c.mode));
    prefs().set_int(keys::EventFlag(c.mode), 1);
    end_level(prefs(), {c.mode, 2, c.won, false});
    EXPECT_EQ(prefs().has_key(keys::EventPlayed(c.mode, 2, 3)), c.played);
    EXPECT_EQ(prefs().get_int(keys::EventFlag(c.mode)), c.played ? 0 : 1);
    EXPECT_FALSE(prefs().has_key(keys::WonGame(c.mode, 2))) << "an event sets no slot flag";
  }
}

TEST_F(LevelEnd, EveryFifthCountedWinRaisesTheLevel) {
  prefs().set_int(keys::PlayerLevel, 9);
  prefs().set_int(keys::WonCount, 3);
  prefs().set_int(keys::LevelProgress, 3);
  EXPECT_FALSE(end_level(prefs(), {Mode::Career, 1, true, false})) << "a career win is not counted";
  EXPECT_EQ(prefs().get_int(keys::WonCount), 3);
  EXPECT_FALSE(end_level(prefs(), {Mode::Racing, 1, true, true}));
  EXPECT_EQ(prefs().get_int(keys::WonCount), 4);
  EXPECT_EQ(prefs().get_int(keys::PlayerLevel), 9);

  // The fifth is an event: it is marked played at the level before the raise.
  prefs().set_int(keys::IsRacingEvent, 1);
  EXPECT_EQ(end_level(prefs(), {Mode::Racing, 1, true, true}), "LevelUp");
  EXPECT_TRUE(prefs().has_key(keys::EventPlayed(Mode::Racing, 1, 9)));
  EXPECT_EQ(prefs().get_int(keys::WonCount), 5);
  EXPECT_EQ(prefs().get_int(keys::LevelProgress), 5);
  EXPECT_EQ(prefs().get_int(keys::PlayerLevel), 10);

  open("Sellect");
  EXPECT_EQ(map->marker(2)->sprite_name(), "Star");
  EXPECT_TRUE(popup_shown());
  EXPECT_EQ(text(map->message), "Unlocked Level 2!");
}

}  // namespace
}  // namespace game::testing_career
