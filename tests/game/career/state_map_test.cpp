// The career state map: the open rules as marker pictures, the first openings of states 2 and 3,
// what a tap selects and shows, the labels in both languages, the jam and free-style pictures and
// the selection blink.
#include <array>
#include <string>
#include <vector>

#include "game/common/keys.hpp"
#include "tests/game/career/career_rig.hpp"

namespace game::testing_career {
namespace {

namespace keys = game::keys;

// Checks what the career state map shows and stores for a given save. Tests that need a certain
// save write its keys before open(), because markers, labels and first-opening notices are worked
// out as the scene opens. The selection lives in static members of SellectControlDeck, so it
// outlives a scene load, and some tests set it beforehand or carry it into a second visit. The
// last two tests drive SelectionBlink alone, with no scene.
class StateMap : public CareerTest {
 protected:
  // Character n - 1 of the result stands for state n, and any picture other than Star counts as
  // locked: "oxoxxxxxx" means that only states 1 and 3 show a star.
  std::string markers() const {
    std::string s;
    for (int n = 1; n <= 9; ++n) s += map->marker(n)->sprite_name() == "Star" ? 'o' : 'x';
    return s;
  }
};

// Two independent ways open a state: player levels 10, 20, 30 and 40 open states 2 to 5 in turn,
// and a key on the save opens one state by itself. Level3 at player level 1 gives "oxoxxxxxx", so
// state 3 does not need state 2.
TEST_F(StateMap, OpenRules) {
  struct Case {
    int level;
    const char* key;   // a key present on the save, or null
    const char* open;  // states 1 to 9: o open, x locked
  };
  const Case cases[] = {
      {0, nullptr, "oxxxxxxxx"},
      {9, nullptr, "oxxxxxxxx"},
      {10, nullptr, "ooxxxxxxx"},
      {20, nullptr, "oooxxxxxx"},
      {30, nullptr, "ooooxxxxx"},
      {40, nullptr, "oooooxxxx"},
      {1, "Level2", "ooxxxxxxx"},
      {1, "Level3", "oxoxxxxxx"},
      {1, "NevadaLevel3Stars", "oxxxxoxxx"},
      {1, "OhioLevel3Stars", "oxxxxxoxx"},
      {1, "MontanaLevel3Stars", "oxxxxxxox"},
      {1, "NewYorkLevel3Stars", "oxxxxxxxo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " key " << (c.key ? c.key : "-"));
    // A new store for every case. Opening at level 10 writes a key for state 2, and presence alone
    // opens a state, so a leftover key would add a star to later rows.
    engine::prefs_use_memory();
    engine::prefs().set_int(keys::PlayerLevel, c.level);
    // Presence counts, whatever the value.
    if (c.key) engine::prefs().set_int(c.key, 0);
    open("Sellect");
    EXPECT_EQ(markers(), c.open);
    EXPECT_EQ(map->PlayerLevel, c.level);
  }
}

// The first-time flags of states 2 and 3 are set beforehand, so a notice here could only come from
// states 4 and 5.
TEST_F(StateMap, LevelsThirtyAndFortyOpenWithoutNoticeOrFlag) {
  engine::prefs().set_int(keys::PlayerLevel, 40);
  engine::prefs().set_int(keys::FirstTimeUnlock02, 1);
  engine::prefs().set_int(keys::FirstTimeUnlock03, 1);
  open("Sellect");
  EXPECT_EQ(markers(), "oooooxxxx");
  EXPECT_FALSE(popup_shown());
  EXPECT_FALSE(shown(map->Explosion02));
  EXPECT_FALSE(shown(map->Explosion03));
}

TEST_F(StateMap, FirstOpeningOfStateTwoShowsOnce) {
  engine::prefs().set_int(keys::PlayerLevel, 10);
  open("Sellect");
  EXPECT_TRUE(shown(map->Explosion02));
  EXPECT_FALSE(shown(map->Explosion03));
  EXPECT_TRUE(popup_shown());
  EXPECT_EQ(text(map->message), "Unlocked Level 2!");
  EXPECT_EQ(engine::prefs().get_int(keys::FirstTimeUnlock02), 1);
  EXPECT_EQ(engine::prefs().get_int(keys::Level2), 1);
  // The two runs bracket the 5 s limit: one frame short of it the notice must still be up, one
  // frame past it the notice must be gone.
  run(5 - kFrame);
  EXPECT_TRUE(popup_shown());
  run(2 * kFrame);
  EXPECT_FALSE(popup_shown()) << "the notice stays 5 s";

  open("Sellect");
  EXPECT_FALSE(shown(map->Explosion02));
  EXPECT_FALSE(popup_shown()) << "the second visit shows no notice";
  EXPECT_EQ(markers(), "ooxxxxxxx");
}

// Level 20 opens states 2 and 3 in the same visit. Both explosions show and all four keys are
// written, but the one message label ends with the text of state 3.
TEST_F(StateMap, BothFirstOpeningsInOneVisit) {
  for (bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "Arabic" : "English");
    engine::prefs_use_memory();
    engine::prefs().set_int(keys::PlayerLevel, 20);
    engine::prefs().set_int(keys::ArabicLanguage, arabic ? 1 : 0);
    open("Sellect");
    EXPECT_TRUE(shown(map->Explosion02));
    EXPECT_TRUE(shown(map->Explosion03));
    EXPECT_TRUE(popup_shown());
    EXPECT_EQ(text(map->message), arabic ? "لقد تم فتح المرحله الثالثه" : "Unlocked Level 3!");
    EXPECT_EQ(map->message->arabic_form.has_value(), arabic);
    for (std::string_view k : {keys::FirstTimeUnlock02, keys::Level2, keys::FirstTimeUnlock03, keys::Level3})
      EXPECT_EQ(engine::prefs().get_int(k), 1) << k;
  }
}

TEST_F(StateMap, FirstVisitOfARunSelectsStateOne) {
  open("Sellect");
  EXPECT_EQ(SellectControlDeck::CurrentState, 1);
  EXPECT_EQ(SellectControlDeck::currentlock, 0);
  EXPECT_EQ(text(map->LockedGUI), "Open");
  EXPECT_EQ(text(map->StateGUI), "C");
  EXPECT_TRUE(shown(map->Continue));
}

TEST_F(StateMap, Taps) {
  engine::prefs().set_int(keys::PlayerLevel, 10);
  engine::prefs().set_int(keys::FirstTimeUnlock02, 1);
  open("Sellect");
  // A second passes first, so a timer set while the scene opened could not equal tapped + 5 below;
  // only the tap can have set it.
  run(1);

  const float tapped = engine::Time::time();
  map->Level5Fun();
  EXPECT_EQ(SellectControlDeck::CurrentState, 5);
  EXPECT_EQ(SellectControlDeck::currentlock, 1);
  EXPECT_FALSE(shown(map->Continue));
  EXPECT_FALSE(popup_shown()) << "a locked tap shows no notice";
  EXPECT_FLOAT_EQ(map->timer, tapped + 5);

  map->Level2Fun();
  EXPECT_EQ(SellectControlDeck::CurrentState, 2);
  EXPECT_EQ(SellectControlDeck::currentlock, 0);
  EXPECT_TRUE(shown(map->Continue));

  map->Level9Fun();
  EXPECT_FALSE(shown(map->Continue));
  map->Level1Fun();
  EXPECT_TRUE(shown(map->Continue));
  EXPECT_EQ(SellectControlDeck::currentlock, 0);
}

TEST_F(StateMap, AnOpenTapHidesTheNotice) {
  engine::prefs().set_int(keys::PlayerLevel, 10);
  open("Sellect");
  ASSERT_TRUE(popup_shown());
  map->Level1Fun();
  EXPECT_FALSE(popup_shown());
}

// The lock is remembered, not worked out again on opening. The second visit reads state 5 as open
// for the label, yet currentlock stays 1 and Continue stays hidden until a new tap applies the
// open rule.
TEST_F(StateMap, ARememberedLockedStateKeepsContinueHidden) {
  open("Sellect");
  map->Level5Fun();
  ASSERT_EQ(SellectControlDeck::currentlock, 1);
  // State 5 opens before the next visit; the remembered selection is not made again.
  engine::prefs().set_int(keys::PlayerLevel, 40);
  engine::prefs().set_int(keys::FirstTimeUnlock02, 1);
  engine::prefs().set_int(keys::FirstTimeUnlock03, 1);
  open("Sellect");
  EXPECT_EQ(SellectControlDeck::CurrentState, 5);
  EXPECT_EQ(SellectControlDeck::currentlock, 1);
  EXPECT_FALSE(shown(map->Continue));
  EXPECT_EQ(text(map->StateGUI), "A");
  EXPECT_EQ(text(map->LockedGUI), "Open");
  map->Level5Fun();
  EXPECT_TRUE(shown(map->Continue));
}

TEST_F(StateMap, LabelsOfEveryState) {
  struct Row {
    const char* letter;
    const char* english;
    const char* arabic;
  };
  const std::array<Row, 9> rows = {{{"C", "Normal", "عادي"},
                                    {"B", "Medium", "متوسط"},
                                    {"A", "Hard", "صعب"},
                                    {"A", "Hard", "صعب"},
                                    {"A", "Hard", "صعب"},
                                    {"A", "Hard", "صعب"},
                                    {"A", "Hard", "صعب"},
                                    {"A", "Hard", "صعب"},
                                    {"A", "Hard", "صعب"}}};
  for (bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "Arabic" : "English");
    engine::prefs_use_memory();
    engine::prefs().set_int(keys::ArabicLanguage, arabic ? 1 : 0);
    engine::prefs().set_int(keys::PlayerLevel, 30);  // 1 to 4 open, 5 to 9 locked
    engine::prefs().set_int(keys::FirstTimeUnlock02, 1);
    engine::prefs().set_int(keys::FirstTimeUnlock03, 1);
    open("Sellect");
    for (int n = 1; n <= 9; ++n) {
      SCOPED_TRACE(n);
      map->select(n);
      e.step(kFrame);
      const Row& r = rows[static_cast<std::size_t>(n - 1)];
      EXPECT_EQ(text(map->StateGUI), r.letter);
      EXPECT_EQ(text(map->DifficultyGUI), arabic ? r.arabic : r.english);
      const bool open_state = n <= 4;
      EXPECT_EQ(text(map->LockedGUI), open_state ? (arabic ? "مفتوح" : "Open") : (arabic ? "مغلق" : "Locked"));
      EXPECT_EQ(map->LockedGUI->arabic_form.has_value(), arabic);
    }
  }
}

TEST_F(StateMap, LabelsOfARememberedState) {
  struct Case {
    int state;
    const char* letter;
    const char* difficulty;  // the scene's text stays for state 1
    const char* locked;
  };
  const Case cases[] = {{1, "C", "(scene)", "Open"},
                        {2, "B", "Medium", "Locked"},
                        {3, "A", "Hard", "Locked"},
                        {7, "A", "Hard", "Locked"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    SellectControlDeck::CurrentState = c.state;
    SellectControlDeck::currentlock = 0;
    // The scene is registered again with a builder that leaves a known text on the difficulty
    // label. For state 1 that text survives the opening, so the map writes no difficulty there;
    // for 2, 3 and 7 it is replaced.
    registry.add("Sellect", 3, [this](engine::Engine& eng) {
      build_map(eng);
      map->DifficultyGUI->set_text("(scene)");
    });
    open("Sellect");
    EXPECT_EQ(text(map->StateGUI), c.letter);
    EXPECT_EQ(text(map->DifficultyGUI), c.difficulty);
    EXPECT_EQ(text(map->LockedGUI), c.locked);
    EXPECT_EQ(SellectControlDeck::CurrentState, c.state);
  }
}

TEST_F(StateMap, ArenaPicturesInJamAndFreeStyle) {
  struct Case {
    bool racing, jam, free_style;
    std::array<const char*, 3> pictures;
  };
  const Case cases[] = {{false, false, false, {"City01", "City02", "City03"}},
                        {true, false, false, {"City01", "City02", "City03"}},
                        {false, true, false, {"Arena01", "Arena03", "Arena02"}},
                        {false, false, true, {"Arena01", "Arena03", "Arena02"}}};
  for (const Case& c : cases) {
    // The mode flags are static, so all three are set for each case; otherwise the jam flag would
    // still be on in the free-style row.
    SelectModeControl::IsRacing = c.racing;
    SelectModeControl::IsJam = c.jam;
    SelectModeControl::IsFreeStyle = c.free_style;
    open("Sellect");
    EXPECT_EQ(map->CitySprite01->sprite_name(), c.pictures[0]);
    EXPECT_EQ(map->CitySprite02->sprite_name(), c.pictures[1]);
    EXPECT_EQ(map->CitySprite03->sprite_name(), c.pictures[2]);
  }
}

// The alpha moves by 1 per second between 0.5 and 0. A frame is 0.0625 s, so the first gives 0.5 -
// 0.0625 = 0.4375 and the next 0.4375 s bring it to 0. A turn takes a frame of its own in which
// the alpha stands still, hence the extra run(kFrame) at each end.
TEST_F(StateMap, TheSelectedMarkerBlinks) {
  engine::prefs().set_int(keys::PlayerLevel, 10);
  open("Sellect");  // one frame of the fade out: 0.4375
  const auto alpha = [this](int n) { return map->marker(n)->alpha(); };
  EXPECT_FLOAT_EQ(alpha(1), 0.4375f);
  run(0.5f - kFrame);
  EXPECT_FLOAT_EQ(alpha(1), 0) << "0.5 to 0 in 0.5 s";
  run(kFrame);  // turns
  EXPECT_FLOAT_EQ(alpha(1), 0);
  run(0.25f);
  EXPECT_FLOAT_EQ(alpha(1), 0.25f);
  run(0.25f);
  EXPECT_FLOAT_EQ(alpha(1), 0.5f) << "back to 0.5 in 0.5 s";
  run(kFrame);  // turns
  run(0.25f);
  EXPECT_FLOAT_EQ(alpha(1), 0.25f);
  for (int n = 2; n <= 9; ++n) EXPECT_FLOAT_EQ(alpha(n), 1) << n;

  // A new selection goes on with the phase: a quarter second into the fade out.
  map->Level2Fun();
  // The fade goes on from 0.25: 0.25 - 0.0625 = 0.1875, where a fresh start would give 0.4375. The
  // marker left behind returns to full alpha.
  e.step(kFrame);
  EXPECT_FLOAT_EQ(alpha(1), 1);
  EXPECT_FLOAT_EQ(alpha(2), 0.1875f);
}

// A step returns the new alpha, or a negative number on the frame where the direction turns; the
// caller then keeps its old alpha. From 1 the first result is 0.375, as the fade begins at 0.5.
// Four steps of 0.125 and a turn make a half, so 20 frames hold four halves.
TEST(SelectionBlink, StepsAndTurns) {
  SelectionBlink b;
  float a = 1;
  std::string path;
  for (int frame = 0; frame < 20; ++frame) {
    const float next = b.step(a, 0.125f);
    if (next < 0) {
      path += '|';
    } else {
      a = next;
      path += std::to_string(static_cast<int>(a * 1000)) + ' ';
    }
  }
  EXPECT_EQ(path, "375 250 125 0 |125 250 375 500 |375 250 125 0 |125 250 375 500 |");
}

// Frame times that do not divide the half: the last step of a half overshoots, yet the alpha the
// map sets stays within 0 to 0.5, the turn comes on the frame after the bound, and every half
// lasts as long as the frames that cover 0.5 s plus that turning frame.
TEST(SelectionBlink, StaysWithinBoundsAndKeepsItsPeriodWithUnevenFrames) {
  // With 0.3 s frames the fade out goes to 0.2, then to 0 in place of -0.1, then turns: three
  // frames. With 1/60 s it takes 30 steps and the turn, 31 frames.
  struct Case {
    float dt;
    int half_frames;  // steps of one half, the turning frame included
  };
  const Case cases[] = {{0.3f, 3}, {1.0f / 60, 31}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.dt);
    SelectionBlink b;
    float a = 1;  // the marker as the map leaves an unselected one
    std::vector<int> turns;
    for (int frame = 0; frame < 20 * c.half_frames; ++frame) {
      // The direction is noted before the step because a change of fadein marks the turn, and at
      // that point a must still hold the bound that the finished half reached.
      const bool was_fadein = b.fadein;
      const float next = b.step(a, c.dt);
      if (b.fadein != was_fadein) {
        // Turns only once the bound of the half is reached.
        EXPECT_FLOAT_EQ(a, was_fadein ? 0.5f : 0.0f) << "frame " << frame;
        turns.push_back(frame);
      } else {
        ASSERT_GE(next, 0.0f) << "frame " << frame;
        ASSERT_LE(next, 0.5f) << "frame " << frame;
        a = next;
      }
    }
    // About 20 turns are expected. Asking for at least 10 keeps the loop below from passing with
    // nothing to compare.
    ASSERT_GE(turns.size(), 10u);
    for (std::size_t i = 1; i < turns.size(); ++i) EXPECT_EQ(turns[i] - turns[i - 1], c.half_frames) << i;
  }
}

}  // namespace
}  // namespace game::testing_career
