// CarDeck's set-up in a loaded level: the scene sets and what each mode shows at the start, the
// keys it reads by mode word and event flag, the difficulty, the first-run truck blocks, cash and
// the boost button, quality, and the first touch.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "game/level/level_setup.hpp"
#include "level_fixture.hpp"

namespace game::testing_level {
namespace {

using LevelSetupTest = LevelTest;

// The scene's name alone decides the mode here. A jam event counts as both racing and arena, a
// plain race hides the clock and the dashboard parts checked, and only race arenas announce their
// gates.
TEST_F(LevelSetupTest, SceneSetsAndWhatEachModeShowsAtTheStart) {
  struct Case {
    const char* scene;
    bool racing, arena;
    bool clock_shown;
    const char* cash_label;  // "" when the scene's text stays
    bool dash0_shown, dash2_shown;
    bool gates_sent;
  };
  const Case cases[] = {
      {"Scene01", false, false, true, "", true, true, false},
      {"Scene4", false, false, true, "", true, true, false},
      {"Event02", false, false, true, "", true, true, false},
      {"RacingScene02", true, false, false, "", false, false, false},
      {"RacingScene4", true, false, false, "", false, false, false},
      {"RacingEvent01", true, false, false, "", false, false, false},
      {"RacingJamEvent02", true, true, false, "0/2", false, false, true},
      {"RacingArenaScene5", true, true, false, "0/2", false, false, true},
      {"FreeStyleEvent01", false, true, true, "0/25", true, false, false},
      {"FreeStyleArenaScene03", false, true, true, "0/25", true, false, false},
      {"Scene01Tether", false, false, true, "", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    using handoff::SelectModeControl;
    // These flags are static and outlive a scene load. Cleared, they cannot decide a row in place
    // of the scene's name.
    SelectModeControl::IsRacing = SelectModeControl::IsJam = SelectModeControl::IsFreeStyle = false;
    handoff::SellectControlDeck::CurrentState = 1;
    // Every scene gets a gate count, so a TotalGates of 0 shows that the mode ignored it and not
    // that there was nothing to copy.
    load(c.scene, [](CarDeck& d) { d.GatesNumber = 8; });
    EXPECT_EQ(deck->IsRacing, c.racing);
    EXPECT_EQ(deck->IsArena, c.arena);
    EXPECT_EQ(active(deck->CurTime), c.clock_shown);
    if (*c.cash_label) {
      EXPECT_EQ(active(deck->Cash), !c.racing);  // the free-style points are shown; the position keeps the scene's
      EXPECT_EQ(text_of(deck->Cash), c.cash_label);
    } else {
      EXPECT_EQ(text_of(deck->Cash), "");
    }
    EXPECT_EQ(active(deck->DashToDisable[0]), c.dash0_shown);
    EXPECT_EQ(active(deck->DashToDisable[2]), c.dash2_shown);
    EXPECT_EQ(active(deck->DashToDisable[3]), c.dash2_shown);
    // Compares the whole list, so any further message to the receiver would fail the row as well.
    EXPECT_EQ(receiver->got, c.gates_sent ? std::vector<std::string>{"SetGates 8"} : std::vector<std::string>{});
    EXPECT_EQ(deck->TotalGates, c.gates_sent ? 8 : 0);
  }
}

TEST_F(LevelSetupTest, CopiesTheHandOffValues) {
  handoff::SellectControlDeck::CurrentState = 3;
  handoff::SelectClass::Class = 2;
  load("Scene03");
  EXPECT_EQ(deck->CurrentState, 3);
  EXPECT_EQ(deck->CurrentClass, 2);
  EXPECT_EQ(deck->PlayerTransform, &truck->transform());
}

// The keys are put together from parts. The slot is read from the mode word, "CurrentSlot" and the
// deck, 2; the prize from the mode word, "Slot", the slot, "Prize" and the deck, giving
// "Slot1Prize2". With an event flag the prize key is "EventPrize" with deck 2 and player level 4,
// so it ends in "24" and needs no slot.
TEST_F(LevelSetupTest, StakeKeysByModeWordAndEventFlag) {
  struct Case {
    bool racing, jam, free_style;
    const char* event_flag;  // "" for none
    const char* slot_key;
    const char* prize_key;
  };
  const Case cases[] = {
      {false, false, false, "", "CurrentSlot2", "Slot1Prize2"},
      {true, false, false, "", "RacingCurrentSlot2", "RacingSlot1Prize2"},
      {false, true, false, "", "JamCurrentSlot2", "JamSlot1Prize2"},
      {false, false, true, "", "FreeStyleCurrentSlot2", "FreeStyleSlot1Prize2"},
      {false, false, false, "IsEvent", "CurrentSlot2", "EventPrize24"},
      {true, false, false, "IsRacingEvent", "RacingCurrentSlot2", "RacingEventPrize24"},
      {false, true, false, "IsRacingJamEvent", "JamCurrentSlot2", "JamEventPrize24"},
      {false, false, true, "IsFreeStyleEvent", "FreeStyleCurrentSlot2", "FreeStyleEventPrize24"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prize_key);
    // Fresh settings for each row. A flag or prize left from the row before could answer in place
    // of the key under test.
    engine::prefs_use_memory();
    handoff::SelectModeControl::IsRacing = c.racing;
    handoff::SelectModeControl::IsJam = c.jam;
    handoff::SelectModeControl::IsFreeStyle = c.free_style;
    handoff::SellectControlDeck::CurrentState = 2;
    engine::prefs().set_int("PlayerLevel", 4);
    if (*c.event_flag) engine::prefs().set_bool(c.event_flag, true);
    engine::prefs().set_int(c.slot_key, 1);
    engine::prefs().set_int(c.prize_key, 640);
    // Has to exist before the load, since the line it looks for is written while the level starts.
    engine::log::Capture log;
    load("Scene02");
    EXPECT_EQ(deck->CurPrize, 640);
    // A slot of 1 is stored in every row, yet an event leaves WhichSlot at 0.
    EXPECT_EQ(deck->WhichSlot, *c.event_flag ? 0 : 1);
    EXPECT_EQ(text_of(deck->PrizeLabel), "$640");
    // The losing and offer labels show the same stake with a minus and without the dollar sign.
    EXPECT_EQ(text_of(deck->LosingAmountLabel), "-640");
    EXPECT_EQ(text_of(deck->RestartOfferAmount), "-640");
    EXPECT_EQ(text_of(deck->MenuOfferAmount), "-640");
    EXPECT_TRUE(log.contains(std::string("CurPrize: 640  IsEvent: ") + (*c.event_flag ? "True" : "False")));
  }
}

// The points asked for depend on the deck and its stored difficulty. Deck 1 asks for 25 without a
// key and for 35 at difficulty 3; deck 2 gives 30 both for a stored 0 and for no key. Deck 5 is
// given no number of its own, but its word and colour still follow the difficulty.
TEST_F(LevelSetupTest, DifficultyWordColourAndRequiredPoints) {
  struct Case {
    const char* scene;
    int state;
    int stored;  // -1: no key
    bool arabic;
    const char* word;
    bool red;
    int required;
  };
  const Case cases[] = {
      {"FreeStyleArenaScene02", 2, 0, false, "Normal", false, 30},
      {"FreeStyleArenaScene02", 2, -1, false, "Normal", false, 30},
      {"FreeStyleArenaScene01", 1, 3, false, "Required", true, 35},
      {"FreeStyleArenaScene03", 3, 2, true, "يستحب", false, 40},
      {"FreeStyleArenaScene5", 5, 3, false, "Required", true, 17},  // the scene's value stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    engine::prefs_use_memory();
    handoff::SelectModeControl::IsFreeStyle = true;
    handoff::SellectControlDeck::CurrentState = c.state;
    // The key ends in the deck's number, so each deck has its own difficulty. With -1 the key is
    // left out altogether, to tell a missing key from a stored 0.
    if (c.stored >= 0) engine::prefs().set_int("FreeStyleDifLevel" + std::to_string(c.state), c.stored);
    if (c.arabic) engine::prefs().set_bool("ArabicLanguage", true);
    // A number none of the decks asks for, so it can be seen whether the scene's value was
    // replaced or kept.
    load(c.scene, [](CarDeck& d) { d.RequiredPoints = 17; });
    EXPECT_EQ(text_of(deck->RequirementLevel), c.word);
    EXPECT_EQ(deck->RequirementLevel->arabic_form.has_value(), c.arabic);
    EXPECT_EQ(deck->RequirementColor->color, c.red ? level::kRequirementRed : level::kRequirementYellow);
    EXPECT_EQ(deck->RequiredPoints, c.required);
    // The label is written with the final number, whether it came from the difficulty or from the
    // scene.
    EXPECT_EQ(text_of(deck->Cash), "0/" + std::to_string(c.required));
  }
}

TEST_F(LevelSetupTest, ArabicArenaNamesTheGatesInArabic) {
  engine::prefs().set_bool("ArabicLanguage", true);
  load("RacingArenaScene01");
  // Every arena frame writes the gates still to pass after the words.
  EXPECT_EQ(text_of(deck->CarsLeftLabel), "البوابات المتبقيه/0");
  EXPECT_TRUE(deck->CarsLeftLabel->arabic_form.has_value());
  // The words are kept ready in display form, so a frame has only the number to add.
  EXPECT_FALSE(deck->GatesInArabic.empty());
  EXPECT_NE(deck->GatesInArabic, "البوابات المتبقيه");  // the display form, not the logical text
}

// The first start writes trucks 0 to 7 and marks both blocks as done. The third mark and trucks 8
// to 12 must stay absent after this load.
TEST_F(LevelSetupTest, FirstRunTruckBlocksOneAndTwoAreWrittenOnce) {
  load("Scene01");
  engine::Prefs& p = engine::prefs();
  EXPECT_TRUE(p.has_key("TrucksInitialValuesSat"));
  EXPECT_TRUE(p.has_key("TrucksInitialValuesSatAdd"));
  EXPECT_FALSE(p.has_key("TrucksInitialValuesSatAdd2"));
  for (int truck_index = 0; truck_index <= 7; ++truck_index)
    EXPECT_TRUE(p.has_key("Speed" + std::to_string(truck_index)));
  for (int truck_index = 8; truck_index <= 12; ++truck_index)
    EXPECT_FALSE(p.has_key("Speed" + std::to_string(truck_index)));

  p.set_float("Speed3", 99.5f);  // an upgrade bought since
  // The settings are kept between the two loads on purpose: the marks from the first one must stop
  // the second from writing its starting values over the 99.5.
  load("Scene01");
  EXPECT_EQ(p.get_float("Speed3"), 99.5f);
}

// The rows sit on both limits: 100 cash is enough by itself and 99 is not; with 99, two Geez are
// enough and one is not.
TEST_F(LevelSetupTest, AbsentCashIsStoredAsZeroAndTheBoostButtonNeedsCashOrGeez) {
  struct Case {
    int cash;  // -1: no key
    int geez;
    bool button;
  };
  for (const Case c : {Case{-1, 0, false}, Case{99, 2, true}, Case{99, 1, false}, Case{100, 0, true}}) {
    SCOPED_TRACE(c.cash);
    engine::prefs_use_memory();
    if (c.cash >= 0) engine::prefs().set_int("MyCash", c.cash);
    engine::prefs().set_int("Geez", c.geez);
    load("Scene01");
    EXPECT_TRUE(engine::prefs().has_key("MyCash"));
    // The default of -1 tells a stored zero from a missing key, which a default of 0 would hide.
    EXPECT_EQ(engine::prefs().get_int("MyCash", -1), c.cash < 0 ? 0 : c.cash);
    EXPECT_EQ(deck->cash, c.cash < 0 ? 0 : c.cash);
    EXPECT_EQ(deck->Geez, c.geez);
    EXPECT_EQ(active(deck->BoostPurchaseButton), c.button);
  }
}

TEST_F(LevelSetupTest, CountsTheCarsAndStartsTheClockAndTheFade) {
  // Set before the load, because the scene creates its cars while it is being built.
  car_objects = 5;
  load("Scene01");
  EXPECT_EQ(deck->cars, 5);
  EXPECT_EQ(deck->carsleft, 0);
  EXPECT_FLOAT_EQ(deck->curseconds, engine::Time::time());  // the first frame, where start() ran
  EXPECT_EQ(deck->MyScreenFader.get(), fader);
  EXPECT_TRUE(fader->fading());
  // Enough time for the fade to finish, so the screen must be clear by then and not just clearing.
  frames(0.6f);
  EXPECT_FALSE(fader->covered());
  EXPECT_FLOAT_EQ(fader->alpha(), 0.0f);
}

// The draws are scripted, so the opponent is the same on every run. Truck 9 against truck 4 gives
// a gap of 5. Truck 2 is below truck 4, and there the gap is 1, not -2.
TEST_F(LevelSetupTest, RaceReadsTheCurrentTruckAndTheOpponentGap) {
  engine::prefs().set_int("CurCar", 4);
  // No stored difficulty: the third band table; c 10 and s 5 take the second half, truck 9.
  load("RacingScene01", [](CarDeck& d) { d.race_draw = scripted_draws({10, 5, 9, 1, 1, 1, 1, 1}); });
  EXPECT_EQ(deck->AiCurCar, 9);
  EXPECT_EQ(deck->CurCar, 4);
  EXPECT_EQ(deck->RacingCarsDifference, 5);
  // Only the second and third draws change: 0 in place of 5 leads to the lower half, where 2 picks
  // truck 2.
  load("RacingScene01", [](CarDeck& d) { d.race_draw = scripted_draws({10, 0, 2, 1, 1, 1, 1, 1}); });
  EXPECT_EQ(deck->AiCurCar, 2);
  EXPECT_EQ(deck->RacingCarsDifference, 1);
}

TEST_F(LevelSetupTest, QualityKeepsOrDropsShadows) {
  {
    // Lives in its own block so that it stops listening before the later loads.
    engine::log::Capture log;
    load("Scene01");
    EXPECT_FALSE(deck->HighQualityDevice);
    EXPECT_EQ(light->shadows, engine::LightShadows::None);
    EXPECT_TRUE(log.contains("Should Disable Shadows here"));
  }
  engine::prefs().set_bool("ForceHiQuality", true);
  load("Scene01");
  EXPECT_TRUE(deck->HighQualityDevice);
  EXPECT_EQ(light->shadows, engine::LightShadows::Soft);
  // The setting outlasts a load. It has to be off again, or it would hide whether the scene's own
  // flag is enough to keep the shadows.
  engine::prefs().set_bool("ForceHiQuality", false);
  load("Scene01", [](CarDeck& d) { d.HighQualityDevice = true; });  // set in the scene
  EXPECT_EQ(light->shadows, engine::LightShadows::Soft);
}

TEST_F(LevelSetupTest, NetworkDecidesCanPurchase) {
  load("Scene01");
  EXPECT_TRUE(deck->CanPurchase);
  // Changed between two loads, and the second level must see it: the answer is worked out anew for
  // each one.
  fakes.reachability->value = engine::services::NetworkReachability::NotReachable;
  load("Scene01");
  EXPECT_FALSE(deck->CanPurchase);
}

// A touch starts the countdown only in a race that is not a tutorial and whose deck is enabled.
// Each of the other loads breaks one of these conditions.
TEST_F(LevelSetupTest, FirstTouchStartsTheRaceOnlyWhereThereIsARaceToStart) {
  // A tap: down and up at the same point a tenth of a second apart. The recognizer is looked up on
  // every call because the level is loaded again between touches. The assert only leaves the
  // lambda, not the test.
  auto touch = [&] {
    auto* kit = engine::ui::GestureKit::find();
    ASSERT_NE(kit, nullptr);
    kit->recognizer().feed({0, engine::ui::PointerPhase::Began, {100, 100}, 0});
    kit->recognizer().feed({0, engine::ui::PointerPhase::Ended, {100, 100}, 0.1});
  };
  load("Scene01");
  touch();
  EXPECT_FALSE(deck->CountDownStarted);  // a career level has nothing to start

  load("RacingScene01", [this](CarDeck& d) { give_race_references(d); });
  touch();
  EXPECT_TRUE(deck->CountDownStarted);

  // The same race with the same references, so the tutorial flag is the one thing that can hold
  // the countdown back.
  load("RacingScene01", [this](CarDeck& d) {
    give_race_references(d);
    d.IsTutorial = true;
  });
  touch();
  EXPECT_FALSE(deck->CountDownStarted);

  load("RacingScene01", [this](CarDeck& d) { give_race_references(d); });
  auto* kit = engine::ui::GestureKit::find();
  // Counted after the load, with the deck already listening, and compared as a difference because
  // others may listen too.
  const std::size_t listening = kit->recognizer().listener_count();
  // Disabling the deck must take its listener away, not just make it ignore the touch; otherwise
  // the recognizer would go on calling it.
  deck->set_enabled(false);
  EXPECT_EQ(kit->recognizer().listener_count(), listening - 1);
  touch();
  EXPECT_FALSE(deck->CountDownStarted);
}

}  // namespace
}  // namespace game::testing_level
