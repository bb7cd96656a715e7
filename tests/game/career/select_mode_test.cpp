// The mode screen: what each button writes into the class-wide mode flags and which scene follows,
// 0.5 s after the press.
#include <functional>

#include "tests/game/career/career_rig.hpp"

namespace game::testing_career {
namespace {

using Mode = game::Mode;

// Calls the mode screen's handlers directly and checks the flags, the fader and the load that
// follows. The flags are static, so they outlive the screen, and the mode recorded with a load
// comes from them. Each case opens the screen again, because the previous load replaced it.
class ModeScreen : public CareerTest {};

TEST_F(ModeScreen, EachModeButtonWritesAllThreeFlagsAndOpensTheMap) {
  struct Case {
    const char* button;
    void (SelectModeControl::*press)();
    bool racing, jam, free_style;
    Mode mode;
  };
  // Career has no flag of its own: Stunts clears all three.
  const Case cases[] = {
      {"Racing", &SelectModeControl::SelectRacing, true, false, false, Mode::Racing},
      {"Jam", &SelectModeControl::SelectJam, false, true, false, Mode::Jam},
      {"FreeStyle", &SelectModeControl::SelectFreeStyle, false, false, true, Mode::FreeStyle},
      {"Stunts", &SelectModeControl::SelectStunts, false, false, false, Mode::Career},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    open("SellectMode");
    // Every flag set before: each handler must write all three.
    SelectModeControl::IsRacing = SelectModeControl::IsJam = SelectModeControl::IsFreeStyle = true;
    const float pressed = engine::Time::time();
    std::invoke(c.press, mode);
    EXPECT_EQ(SelectModeControl::IsRacing, c.racing);
    EXPECT_EQ(SelectModeControl::IsJam, c.jam);
    EXPECT_EQ(SelectModeControl::IsFreeStyle, c.free_style);
    EXPECT_FALSE(shown(mode->Continue));
    // Stops one frame short of the wait, so the single frame after it pins the load to exactly 0.5
    // s.
    run(0.5f - kFrame);
    EXPECT_TRUE(loads.empty()) << "nothing loads before 0.5 s";
    EXPECT_GT(mode->MyScreenFader->alpha(), 0.8f) << "the screen is being covered";
    run(kFrame);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].scene, "Sellect");
    EXPECT_FLOAT_EQ(loads[0].time - pressed, 0.5f);
    EXPECT_EQ(loads[0].mode, c.mode);
  }
}

// The fader must be fully clear once the entry fade's half second is over.
TEST_F(ModeScreen, TheScreenComesIntoViewOnEntry) {
  open("SellectMode");
  ASSERT_TRUE(mode->MyScreenFader);
  run(0.5f);
  EXPECT_FLOAT_EQ(mode->MyScreenFader->alpha(), 0);
}

TEST_F(ModeScreen, BackAndEventsKeepTheFlags) {
  struct Case {
    void (SelectModeControl::*press)();
    const char* scene;
  };
  for (const Case& c :
       {Case{&SelectModeControl::loadmenu, "Menu"}, Case{&SelectModeControl::loadclass, "SellectClass"}}) {
    SCOPED_TRACE(c.scene);
    open("SellectMode");
    // Set after opening, so a handler that rewrote the flags would change the mode recorded with
    // the load.
    SelectModeControl::IsJam = true;
    std::invoke(c.press, mode);
    EXPECT_TRUE(shown(mode->Continue)) << "only a mode choice hides Continue";
    run(0.5f);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].scene, c.scene);
    EXPECT_EQ(loads[0].mode, Mode::Jam);
  }
}

// The second press comes at 0.25 s and rewrites the flags, but the first press's wait still runs
// out at 0.5 s. That load therefore carries the second choice.
TEST_F(ModeScreen, TheLastOfTwoPressesWins) {
  open("SellectMode");
  mode->SelectRacing();
  run(0.25f);
  mode->SelectFreeStyle();
  run(0.25f);
  ASSERT_EQ(loads.size(), 1u) << "the first routine loads at its 0.5 s";
  EXPECT_EQ(loads[0].scene, "Sellect");
  EXPECT_EQ(loads[0].mode, Mode::FreeStyle);
}

// With no flag set, the mode falls back to Career.
TEST_F(ModeScreen, AFreshRunIsTheCareer) {
  EXPECT_EQ(current_mode(), Mode::Career);
  open("SellectMode");
  mode->loadselect();
  run(0.5f);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].mode, Mode::Career);
}

}  // namespace
}  // namespace game::testing_career
